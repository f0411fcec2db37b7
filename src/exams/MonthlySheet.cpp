/*
 * Builds a monthly progress sheet for each student of a class-section from the terms left out of
 * the mark sheet. load reads the class name, terms, subjects, tests, marks and students once into
 * lookup tables. sheetOf then lays each student's grid out as text: a heading row, one row per
 * subject, and the labelled rows filled in by hand, with the term totals and percentages written
 * into two of them. build makes one sheet per student, printable refuses a class with nothing to
 * show, and writeWorkTables clears the monthmaster and monthdetail tables and writes every sheet
 * back in one Db::save call.
 */
#include "exams/MonthlySheet.h"

#include "core/Amount.h"
#include "core/Db.h"
#include "core/DbRows.h"
#include "exams/MarkSheet.h"

#include <QHash>

namespace MonthlySheet
{

namespace
{

// A row is cut to its first 40 cells when written, so more than 36 terms would lose the trailing
// term columns.
constexpr int WorkColumns = 40; // col0..col39 of monthdetail
// The order matters: sheetOf writes the totals three rows after the first of these, into "Total
// Marks", and the percentages into "Percentage" just below it.
const QStringList HandRows = {"Attendance",        "Conduct",       "Grade",
                              "Total Marks",       "Percentage",    "Rank",
                              "Remarks",           "Sign. of C.T.", "Sign. of Principal",
                              "Sign. of Gaurdian", "Date"};

struct Subject {
    int key = 0;
    // coalesce leaves a trailing blank after a subject with no type.
    QString text; // name, a blank, type text
};

struct ClassData {
    QString session;
    QString className;
    QStringList terms;
    QList<Subject> subjects;
    // Filled with QHash::insert, so when two tests share a term and subject, the one read last
    // wins.
    QHash<QString, int> tests; // "term|subject key" -> testid, the session's only
    QHash<int, int> maxMarks;  // testid -> maximum marks
    QHash<QString, int> marks; // "testid|enrolno" -> marks
    QList<Student> students;
};

QString testKey(const QString& term, int subject)
{
    // The term is upper-cased, so a term spelled in a different case in the test table still
    // matches the term master.
    return term.toUpper() + u'|' + QString::number(subject);
}

QString markKey(int testid, const QString& enrolno)
{
    return QString::number(testid) + u'|' + enrolno.toUpper();
}

Result<ClassData> load(const QString& session, int classid)
{
    ClassData d;
    d.session = session;
    const auto name = Db::value(QStringLiteral("select class || '-' || coalesce(section, '') "
                                               "from classsection where classid = ?"),
                                {classid});
    if (!name)
        return name.refusal();
    d.className = name->toString();
    // Only terms with include = 0 are monthly terms, the ones printable describes as not ticked
    // for the mark sheet. sortorder sets the order of the term columns.
    auto terms = Db::records(QStringLiteral("select examname from exammaster where session = ? and "
                                            "include = 0 order by sortorder"),
                             {session});
    if (!terms)
        return terms.refusal();
    for (const QVariantList& row : *terms)
        d.terms << row.value(0).toString();
    // cs.subid is joined to the subjtype unique id, so a subject's key is its subject-and-type
    // entry, and rows follow that id.
    auto subjects = Db::records(
        QStringLiteral("select st.uniqueid, s.subname || ' ' || coalesce(st.subtype, '') from "
                       "classsubjects cs inner join subjtype st on st.uniqueid = cs.subid inner "
                       "join subjects s on s.subid = st.subid where cs.classid = ? "
                       "order by st.uniqueid"),
        {classid});
    if (!subjects)
        return subjects.refusal();
    for (const QVariantList& row : *subjects)
        d.subjects << Subject{row.value(0).toInt(), row.value(1).toString()};
    auto tests = Db::records(QStringLiteral("select testid, term, subjectid, maxmarks from test "
                                            "where classid = ? and session = ?"),
                             {classid, session});
    if (!tests)
        return tests.refusal();
    for (const QVariantList& row : *tests) {
        const int id = row.value(0).toInt();
        d.tests.insert(testKey(row.value(1).toString(), row.value(2).toInt()), id);
        d.maxMarks.insert(id, row.value(3).toInt());
    }
    // Marks of every test of the class in the session are loaded at once. Absent students were
    // saved as 0, so they show 0 here.
    auto marks =
        Db::records(QStringLiteral("select m.testid, m.enrolno, m.marks from marks m inner "
                                   "join test t on t.testid = m.testid where t.classid = "
                                   "? and t.session = ?"),
                    {classid, session});
    if (!marks)
        return marks.refusal();
    for (const QVariantList& row : *marks)
        d.marks.insert(markKey(row.value(0).toInt(), row.value(1).toString()),
                       row.value(2).toInt());
    auto students =
        Db::records(QStringLiteral("select sm.enrolno, sm.fname, sm.lname, sm.fathername from "
                                   "studentmaster sm inner join studentdetail sd on "
                                   "sd.enrolno = sm.enrolno where sd.classid = ? and "
                                   "sd.session = ? order by sm.enrolno"),
                    {classid, session});
    if (!students)
        return students.refusal();
    for (const QVariantList& row : *students) {
        d.students << Student{row.value(0).toString(),
                              (row.value(1).toString() + u' ' + row.value(2).toString()).trimmed(),
                              row.value(3).toString()};
    }
    return d;
}

// A cell's marks; text that is not a number (a heading, "2ND UNIT") counts 0.
qint64 marksIn(const QString& text)
{
    return Amount::whole(text).value_or(0);
}

Sheet sheetOf(const ClassData& d, const Student& student)
{
    // The grid and the tested flag start empty and false. tested depends only on the class's
    // tests, not on the student, so every sheet of a class agrees on it.
    Sheet s{student, d.className, d.terms, {}, d.session, false};
    const int termCols = int(d.terms.size());
    // Column 0 holds the subject text, 1 the maximum, 2 the subject key, then one column per term
    // and one empty column at the end. Two terms give 6 columns, with the terms in columns 3 and
    // 4.
    const int cols = 3 + termCols + 1;
    QStringList heading(cols);
    heading[0] = QStringLiteral("Subject");
    heading[1] = QStringLiteral("Max. Marks");
    for (int t = 0; t < termCols; ++t)
        heading[3 + t] = d.terms[t];
    s.grid << heading;
    QList<qint64> termMaximum(termCols, 0);
    for (const Subject& subject : d.subjects) {
        QStringList row(cols);
        row[0] = subject.text;
        row[2] = QString::number(subject.key);
        // The maximum column shows the first term's test only, and stays empty when that term has
        // no test of the subject.
        if (!d.terms.isEmpty()) {
            const int first = d.tests.value(testKey(d.terms.first(), subject.key));
            if (first != 0)
                row[1] = QString::number(d.maxMarks.value(first));
        }
        for (int t = 0; t < termCols; ++t) {
            const int test = d.tests.value(testKey(d.terms[t], subject.key));
            if (test == 0)
                continue;
            s.tested = true;
            // The maximum counts for every tested subject, even one where the student has no mark,
            // so a missing mark weighs as 0 in the percentage.
            termMaximum[t] += d.maxMarks.value(test);
            const auto it = d.marks.constFind(markKey(test, student.enrolno));
            if (it != d.marks.constEnd())
                row[3 + t] = QString::number(*it);
        }
        s.grid << row;
    }
    // Excludes the heading row, so with 5 subjects the grid has 6 rows, subjectRows is 5, and
    // totalRow is 9: the fourth hand row, "Total Marks".
    const qsizetype subjectRows = s.grid.size() - 1;
    const qsizetype totalRow = s.grid.size() + 3;
    for (const QString& label : HandRows) {
        QStringList row(cols);
        row[0] = label;
        s.grid << row;
    }
    // The subject rows only: the heading row holds the terms' names.
    const auto columnTotal = [&s, subjectRows](int c) {
        qint64 sum = 0;
        for (qsizetype r = 1; r <= subjectRows; ++r)
            sum += marksIn(s.grid[r][c]);
        return sum;
    };
    // Sums the first-term maxima shown in column 1. Empty cells add 0.
    s.grid[totalRow][1] = QString::number(columnTotal(1));
    for (int t = 0; t < termCols; ++t) {
        const int c = 3 + t;
        const qint64 total = columnTotal(c);
        s.grid[totalRow][c] = QString::number(total);
        // A term with no test gets "0" and avoids a division by zero. For example, maxima 50 and
        // 50 with marks 40 and none give 40 * 100 / 100, printed as "40.00".
        s.grid[totalRow + 1][c] =
            termMaximum[t] == 0
                ? QStringLiteral("0")
                : MarkSheet::percentText(double(total) * 100.0 / double(termMaximum[t]));
    }
    return s;
}

// A student's row of the work tables and the rows of the student's grid.
Check writeSheet(const Sheet& s)
{
    auto why = Db::exec(QStringLiteral("insert into monthmaster (enrolno, name, class) "
                                       "values ('?', '?', '?')"),
                        {s.student.enrolno, s.student.name, s.className});
    if (why)
        return why;
    // Each grid row becomes one monthdetail row, with its row index as sortorder, so the layout
    // can restore the grid's order.
    for (qsizetype r = 0; r < s.grid.size(); ++r) {
        const qsizetype n = qMin(s.grid[r].size(), qsizetype(WorkColumns));
        QStringList names;
        QStringList markers;
        // The values go in the same order as the placeholders: the enrolment number, the row's
        // cells, then the sortorder.
        QVariantList values{s.student.enrolno};
        for (qsizetype c = 0; c < n; ++c) {
            names << QStringLiteral("col%1").arg(c);
            markers << QStringLiteral("'?'");
            values << s.grid[r][c];
        }
        values << r;
        why = Db::exec(QStringLiteral("insert into monthdetail (enrolno, %1, sortorder) "
                                      "values ('?', %2, ?)")
                           .arg(names.join(u','), markers.join(u',')),
                       values);
        if (why)
            return why;
    }
    return {};
}

} // namespace

Result<QList<Sheet>> build(const QString& session, int classid)
{
    // The class is read once. Each student, in enrolment order, then gets a sheet from the same
    // data, and an empty class gives an empty list.
    const auto data = load(session, classid);
    if (!data)
        return data.refusal();
    QList<Sheet> sheets;
    for (const Student& st : data->students)
        sheets << sheetOf(*data, st);
    return sheets;
}

Check printable(const Sheet& sheet)
{
    // The missing-term check comes first, because with no term there can be no test either.
    if (sheet.terms.isEmpty())
        return Refusal{QStringLiteral("cmbsession"),
                       QStringLiteral("Session %1 has no monthly term. The monthly sheet shows the "
                                      "terms not counted on the mark sheet: in the Term Master, "
                                      "leave \"Include In MarkSheet\" unticked for them.")
                           .arg(sheet.session),
                       QStringLiteral("No Monthly Term"), Msg::Icon::Information};
    if (!sheet.tested)
        return Refusal{
            QStringLiteral("cmbclass"),
            QStringLiteral("%1 has no test in the monthly terms of session %2 (%3). "
                           "Announce them in the Test Announcement.")
                .arg(sheet.className, sheet.session, sheet.terms.join(QStringLiteral(", "))),
            QStringLiteral("No Monthly Test"), Msg::Icon::Information};
    return {};
}

Check writeWorkTables(const QList<Sheet>& sheets)
{
    return Db::save([&]() -> Check {
        // The detail rows are deleted before the master rows, inside the same transaction as the
        // inserts.
        for (const auto& sql : {QStringLiteral("delete from monthdetail"),
                                QStringLiteral("delete from monthmaster")}) {
            if (const auto why = Db::exec(sql))
                return why;
        }
        // The first sheet that fails to write stops the loop, and its Check is returned.
        for (const Sheet& s : sheets) {
            if (const auto why = writeSheet(s))
                return why;
        }
        return {};
    });
}

} // namespace MonthlySheet
