// Computes the mark sheets of a class of 60 with 10 subjects and 4 terms, and writes the work
// tables the printout reads, and prints the class's report cards to PDF, printing the seconds of
// each against a plain read of the rows the printout reads. An argument names where the PDF is
// kept.
#include "BenchSupport.h"

#include "core/Database.h"
#include "exams/MarkSheet.h"
#include "exams/Ranges.h"
#include "reportengine/ReportEngine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QTextStream>

namespace
{

// The three counts shape every generated table: test ids run from 1 to Terms * Subjects = 40, and
// each of the 60 students gets a mark for every test, so 2,400 marks rows.
constexpr int Students = 60;
constexpr int Subjects = 10;
constexpr int Terms = 4;
const QString Session = QStringLiteral("2002-2003");

// Re-prepares the shared query on each call and binds the values by position in list order, so the
// values must follow the order of the ? placeholders.
bool run(QSqlQuery& q, const QString& sql, const QVariantList& values)
{
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    return q.exec();
}

// All inserts run in one transaction, and each loop also tests ok, so the first failed insert
// stops every later one and the commit is tried only when all of them succeeded.
bool generateClass(QSqlDatabase db)
{
    db.transaction();
    QSqlQuery q(db);
    bool ok = run(q,
                  "insert into classsection (classid, class, section, sortorder) values "
                  "(1, 'X', 'A', 1)",
                  {});
    for (int s = 1; s <= Subjects && ok; ++s) {
        // The same id s is used as the subject id, the subjtype uniqueid and the classsubjects
        // subid, which ties the three rows of a subject together.
        ok = run(q, "insert into subjects (subid, subname) values (?, ?)",
                 {s, QStringLiteral("SUBJECT %1").arg(s)}) &&
             run(q, "insert into subjtype (uniqueid, subid, subtype) values (?, ?, '')", {s, s}) &&
             run(q, "insert into classsubjects (classid, subid) values (1, ?)", {s});
    }
    for (int t = 1; t <= Terms && ok; ++t) {
        ok = run(q,
                 "insert into exammaster (examname, category, include, session, sortorder) "
                 "values (?, 'TERM', 1, ?, ?)",
                 {QStringLiteral("TERM %1").arg(t), Session, t});
        for (int s = 1; s <= Subjects && ok; ++s) {
            // Test ids are numbered term by term: term 2, subject 3 gives (2 - 1) * 10 + 3 = 13.
            // The term is stored by name, in the same format as the exammaster examname inserted
            // just above.
            ok = run(q,
                     "insert into test (testid, term, classid, subjectid, maxmarks, minmarks, "
                     "include, session) values (?, ?, 1, ?, 100, 33, 'Y', ?)",
                     {(t - 1) * Subjects + s, QStringLiteral("TERM %1").arg(t), s, Session});
        }
    }
    for (int i = 1; i <= Students && ok; ++i) {
        // The serial is zero-padded to four digits: student 7 gets 2002-2003/0007.
        const QString enrolno = QStringLiteral("2002-2003/%1").arg(i, 4, 10, QLatin1Char('0'));
        ok = run(q,
                 "insert into studentmaster (enrolno, session, classid, fname, lname, "
                 "fathername, enrolled) values (?, ?, 1, 'STUDENT', ?, 'MR. FATHER', 'Y')",
                 {enrolno, Session, QString::number(i)}) &&
             run(q, "insert into studentdetail (enrolno, session, classid) values (?, ?, 1)",
                 {enrolno, Session});
        for (int test = 1; test <= Terms * Subjects && ok; ++test) {
            // Marks fall between 10 and 99: student 1, test 1 gives (37 + 11) % 90 + 10 = 58. A
            // mark divisible by 17, such as 68, is stored as 0 with present 'n', which gives the
            // sheets some absences.
            const int marks = (i * 37 + test * 11) % 90 + 10;
            ok = run(q, "insert into marks (testid, enrolno, marks, present) values (?, ?, ?, ?)",
                     {test, enrolno, marks % 17 == 0 ? 0 : marks, marks % 17 == 0 ? "n" : "y"});
        }
    }
    return ok && db.commit();
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    const Bench::Workspace workspace;
    if (!workspace.ok())
        return 1;
    if (!generateClass(Database::connection())) {
        out << "cannot generate the class" << Qt::endl;
        return 1;
    }
    // The grade and division bands are saved before the timer starts, so their writing is not
    // counted in the computed seconds.
    Ranges::save(Ranges::Kind::Grades, {{"A", "80", "100"}, {"B", "60", "79"}, {"C", "0", "59"}});
    Ranges::save(Ranges::Kind::Divisions,
                 {{"FIRST", "60", "100"}, {"SECOND", "45", "59"}, {"THIRD", "33", "44"}});

    QElapsedTimer timer;
    timer.start();
    const auto data = MarkSheet::load(Session, 1);
    if (!data) {
        out << data.refusal().message << Qt::endl;
        return 1;
    }
    // Ranks are computed once for the whole class. Each student's rank is then looked up by
    // enrolno, and value() gives a default-built entry for a student who has no rank.
    const auto ranks = MarkSheet::ranks(*data);
    QList<MarkSheet::Sheet> sheets;
    for (const MarkSheet::Student& s : data->students)
        sheets << MarkSheet::compute(*data, s, ranks.value(s.enrolno));
    // Only the load, the ranks and the per-student computation fall inside this figure. The
    // restart then times the writing of the work tables on its own.
    const double computed = timer.nsecsElapsed() / 1e9;
    timer.restart();
    if (const auto why = MarkSheet::writeWorkTables(sheets, false)) {
        out << why->message << Qt::endl;
        return 1;
    }
    const double written = timer.nsecsElapsed() / 1e9;
    ReportRequest request;
    request.layoutFile = QDir(Bench::layoutsFolder()).filePath(QStringLiteral("marksheet.rpt"));
    request.formulas = {{QStringLiteral("School"), QStringLiteral("KAVRO PUBLIC SCHOOL")}};
    // The first command-line argument, when given, replaces the default PDF path inside the
    // workspace.
    const QString pdf = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                 : workspace.filePath(QStringLiteral("marksheet.pdf"));
    const auto timing = Bench::timeReport(Database::connection(), request, pdf, out);
    if (!timing)
        return 1;
    out << QStringLiteral("Mark sheets of %1 students, %2 subjects, %3 terms: computed in %4 s "
                          "(target < 0.1 s), work tables written in %5 s")
               .arg(sheets.size())
               .arg(Subjects)
               .arg(Terms)
               .arg(computed, 0, 'f', 3)
               .arg(written, 0, 'f', 3)
        << Qt::endl;
    out << Bench::tableRow(
               QStringLiteral("%1 report cards, %2 rows").arg(sheets.size()).arg(timing->rows),
               *timing, Bench::Goal{0, 0.4})
        << Qt::endl;
    // A slow run exits with 2 and a failure exits with 1, so a calling script can tell a missed
    // 0.1 s target from a broken run.
    return computed < 0.1 ? 0 : 2;
}
