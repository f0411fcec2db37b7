/*
 * Builds the attendance details: for each student, counts of each code's marks and of leave over a
 * period, plus an attendance percentage. run reads the code columns through codes and lists the
 * students matching the query. It then adds grouped mark counts into each student's line through
 * count. fillPrintRun writes the lines to the atndisplay work table under one run id, prepare
 * points the report component at that run, and clearPrintRun deletes it afterwards.
 */
#include "attendance/AttendanceReport.h"

#include "attendance/AttendanceCodes.h"
#include "attendance/MonthGrid.h"
#include "core/DateText.h"
#include "core/Db.h"
#include "core/DbRows.h"
#include "core/Globals.h"
#include "reportengine/CryRep.h"
#include "reportengine/FormulaText.h"

#include <QHash>
#include <QLocale>
#include <QRandomGenerator>

#include <limits>

namespace AttendanceReport
{

namespace
{

// Columns are all codes sorted by name; the stable sort keeps codeid order among equal names. A
// code gets an alias only if byAlias chose it for that mark. A code whose alias another code took
// keeps an empty one, and no mark counts under it.
Result<QList<Code>> codes()
{
    const auto all = AttendanceCodes::all();
    if (!all)
        return all.refusal();
    const auto byAlias = AttendanceCodes::byAlias();
    if (!byAlias)
        return byAlias.refusal();
    QList<Code> columns;
    for (const auto& c : *all)
        columns.append({c.codeid, c.name, {}, c.charge.toDouble()});
    std::stable_sort(columns.begin(), columns.end(),
                     [](const Code& a, const Code& b) { return a.name < b.name; });
    // Each mark counts under the code the grids give it.
    for (auto it = byAlias->cbegin(); it != byAlias->cend(); ++it) {
        for (Code& c : columns) {
            if (c.codeid == it->codeid)
                c.alias = it.key();
        }
    }
    return columns;
}

// Builds the where clause and appends its bind values in the order of its placeholders. run reuses
// both for the marks query and appends the dates after them, which matches because the date
// placeholders follow the clause there.
QString studentCondition(const Query& q, QVariantList* binds)
{
    QString where = QStringLiteral("s.currentsession = ?");
    *binds << q.session;
    if (q.classid != 0) {
        where += QStringLiteral(" and s.classid = ?");
        *binds << q.classid;
    }
    if (!q.enrolno.isEmpty()) {
        where += QStringLiteral(" and s.enrolno = ?");
        *binds << q.enrolno;
    }
    return where;
}

void count(Line& line, const QList<Code>& codes, const QString& alias, int n)
{
    double absence = 0;
    // Leave has its own column and counts as a whole day of absence.
    if (alias == u"L") {
        line.leave += n;
        line.total += n;
        absence = n;
    } else {
        const auto it = std::find_if(codes.begin(), codes.end(),
                                     [&](const Code& c) { return c.alias == alias; });
        // An alias matched by no column is dropped here, so it changes neither total nor counted.
        if (it == codes.end())
            return; // not a code: Sundays and holidays are no days at all
        line.byCode[int(it - codes.begin())] += n;
        line.total += n;
        // Any other code costs its charge for each day it was marked.
        absence = it->charge * n;
    }
    line.counted = true;
    // attended collects minus the absence here; run adds the total at the end.
    line.attended -= absence;
}

} // namespace

double Line::percent() const
{
    return total > 0 ? attended * 100.0 / total : 0.0;
}

Result<Report> run(const Query& q)
{
    const auto all = codes();
    if (!all)
        return all.refusal();
    Report report{*all, {}};
    QVariantList binds;
    const QString where = studentCondition(q, &binds);
    const auto students = Db::records(
        QStringLiteral("select s.enrolno, s.fname, s.lname, c.class || case when "
                       "coalesce(c.section, '') = '' then '' else '-' || c.section end, "
                       "c.sortorder from studentmaster s "
                       "left join classsection c on c.classid = s.classid where %1 "
                       "order by s.fname, s.lname, s.enrolno")
            .arg(where),
        binds);
    if (!students)
        return students.refusal();
    QHash<QString, int> lineOf;
    for (const QVariantList& r : *students) {
        Line line;
        line.enrolno = r.value(0).toString();
        line.name = (r.value(1).toString() + u' ' + r.value(2).toString()).trimmed();
        line.classSection = r.value(3).toString();
        // A class with no sort order, or a student with no class, takes the largest int, so it
        // ranks after every class that has one.
        line.classOrder =
            r.value(4).isNull() ? std::numeric_limits<int>::max() : r.value(4).toInt();
        line.byCode = QList<int>(report.codes.size(), 0);
        // The key is upper-cased so the marks query's enrolment numbers match in any letter case.
        // Marks of enrolments not in this list are dropped below.
        lineOf.insert(line.enrolno.toUpper(), int(report.lines.size()));
        report.lines.append(line);
    }
    binds << DateText::toStored(q.from) << DateText::toStored(q.to);
    const auto marks =
        Db::records(QStringLiteral("select s.enrolno, d.alias, count(*) from studentmaster s "
                                   "inner join atndtl d on d.enrolno = s.enrolno "
                                   "inner join atnmast m on m.atnid = d.atnid "
                                   "where %1 and m.atndt >= ? and m.atndt <= ? and %2 "
                                   "group by s.enrolno, d.alias")
                        .arg(where, MonthGrid::workingDay(QStringLiteral("m.atndt"))),
                    binds);
    if (!marks)
        return marks.refusal();
    for (const QVariantList& m : *marks) {
        const int i = lineOf.value(m.value(0).toString().toUpper(), -1);
        if (i >= 0)
            count(report.lines[i], report.codes, m.value(1).toString().toUpper(),
                  m.value(2).toInt());
    }
    // For example, 18 marks of a code charged 0, one of a code charged 1 and one L give total 20,
    // and attended -2 + 20 = 18. percent then gives 90.
    for (Line& line : report.lines)
        line.attended += line.total;
    return report;
}

QString percentText(const Line& line)
{
    if (!line.counted)
        return {};
    // The C locale keeps the decimal point whatever the system locale, so 90 gives "90.00%".
    return QLocale::c().toString(line.percent(), 'f', 2) + u'%';
}

QString status(const Report& report, const Line& line)
{
    // Each part is "heading:value" followed by three spaces. byCode.value(i) gives 0 if the list
    // is short.
    const auto part = [](const QString& heading, const QString& value) {
        return heading + u':' + value + QStringLiteral("   ");
    };
    QString text = part(QStringLiteral("LEAVE "), QString::number(line.leave));
    for (int i = 0; i < report.codes.size(); ++i)
        text += part(report.codes[i].name, QString::number(line.byCode.value(i)));
    text += part(QStringLiteral("ATTENDANCE"),
                 line.counted ? MonthGrid::plainNumber(line.attended) : QStringLiteral("0"));
    text += QStringLiteral("Per(%):") + percentText(line) + QStringLiteral("  ");
    return text;
}

Result<qint64> fillPrintRun(const Report& report)
{
    // A random run id: two PCs printing at once never share one, and no number is read first.
    const qint64 runid = QRandomGenerator::system()->bounded(1, 2147483647);
    const Check failed = Db::save([&]() -> Check {
        // seq numbers the lines from 1 in report order within this run.
        int seq = 0;
        for (const Line& line : report.lines) {
            // The total column is left blank for a line that counted nothing, as its percentage
            // is.
            if (const auto why = Db::exec(
                    QStringLiteral(
                        "insert into atndisplay (runid, seq, studentname, total, status, "
                        "enrolno, class, classorder) values (?, ?, '?', '?', '?', '?', "
                        "'?', ?)"),
                    {runid, ++seq, line.name,
                     line.counted ? QString::number(line.total) : QString(), status(report, line),
                     line.enrolno, line.classSection, line.classOrder}))
                return why;
        }
        return {};
    });
    if (failed)
        return *failed;
    return runid;
}

void prepare(CryRep& rep, qint64 runid, const QDate& from, const QDate& to,
             const QString& classText)
{
    // Formula slots 0, 1 and 2 carry the school name, the period and the class.
    rep.setFormula(0, QStringLiteral("libname"), globals().SchoolName);
    rep.setReportFileName(globals().AppFolder + QStringLiteral("atn.rpt"));
    rep.setWindowTitle(QStringLiteral("Attendance Details"));
    // The selection formula limits the printout to this run's rows of the work table.
    rep.setSelectionFormula(QStringLiteral("{atndisplay.runid} = ") + FormulaText::number(runid));
    rep.setFormula(
        1, QStringLiteral("period"),
        QStringLiteral("From %1 to %2").arg(DateText::toScreen(from), DateText::toScreen(to)));
    rep.setFormula(2, QStringLiteral("class"), QStringLiteral("Class: ") + classText);
    rep.setWindowState(CryRep::WindowState::Maximised);
    rep.setDestination(CryRep::Destination::Preview);
}

Check clearPrintRun(qint64 runid)
{
    return Db::save([&] {
        return Db::exec(QStringLiteral("delete from atndisplay where runid = ?"), {runid});
    });
}

Result<QList<Student>> findByName(const QString& session, const QString& name, bool exact)
{
    // exact compares fname as given. Otherwise the upper-cased text plus "%" is matched against
    // upper(fname), so "ra" finds every first name starting with "RA" in any case.
    return Db::rows(
        exact ? QStringLiteral("select enrolno, fname from studentmaster where currentsession = "
                               "? and fname = ? order by fname, enrolno")
              : QStringLiteral("select enrolno, fname from studentmaster where currentsession = "
                               "? and upper(fname) like ? order by fname, enrolno"),
        {session, exact ? name : name.toUpper() + u'%'}, [](const Recordset& r) {
            return Student{r.value(0).toString(), r.value(1).toString()};
        });
}

} // namespace AttendanceReport
