/*
 * Backs the marks entry screen: it fills the term, class and subject choices, finds the one test
 * those choices name, lists the class-section's students with their stored marks, and writes the
 * grid back. Marks travel as text, so "ABS" and an empty cell can stand beside numbers. save
 * checks every entry against the test's maximum before it touches the table, then replaces all the
 * test's marks in one Db::save call.
 */
#include "exams/Marks.h"

#include "core/Amount.h"
#include "core/Db.h"
#include "core/DbRows.h"

namespace Marks
{

namespace
{

// Compared case-insensitively everywhere, so "abs" or "Abs" typed in the grid also marks a student
// absent.
const QString Absent = QStringLiteral("ABS");

// Each row gives a Choice from column 0 as the shown text and column 1 as the id.
Result<QList<ExamTests::Choice>> choices(const QString& sql, const QVariantList& binds)
{
    return Db::rows(sql, binds, [](const Recordset& r) {
        return ExamTests::Choice{r.value(0).toString(), r.value(1).toInt()};
    });
}

// Two passes, so a missing mark is always reported before a bad one, wherever each sits in the
// grid. For example, entries "" and "150" with a maximum of 100 give the missing-marks refusal.
Check checkEntries(const QList<Entry>& entries, int maxMarks)
{
    for (const Entry& e : entries) {
        if (e.marks.trimmed().isEmpty())
            return Refusal{QStringLiteral("grdstud"),
                           QStringLiteral("Marks for some student(s) is(are) missing"),
                           QStringLiteral("Incomplete Information"), Msg::Icon::Critical};
    }
    for (const Entry& e : entries) {
        const QString m = e.marks.trimmed();
        // Text that Amount::whole does not read as a whole number gets the same refusal as marks
        // above the maximum.
        if (m.compare(Absent, Qt::CaseInsensitive) != 0 &&
            (!Amount::whole(m) || *Amount::whole(m) > maxMarks))
            return Refusal{
                QStringLiteral("grdstud"),
                QStringLiteral("Marks for some student(s)is(are) greater than Max. Marks"),
                QStringLiteral("Marks entry not Valid"), Msg::Icon::Critical};
    }
    return {};
}

} // namespace

Result<QList<ExamTests::Choice>> classesWithTest(const QString& term)
{
    // coalesce keeps a class without a section in the list as "X-" instead of turning the whole
    // text null.
    return choices(QStringLiteral("select class || '-' || coalesce(section, ''), classid from "
                                  "classsection where classid in (select classid from test "
                                  "where term = ?) order by sortorder, section"),
                   {term});
}

Result<QList<ExamTests::Choice>> testedSubjects(int classid, const QString& term)
{
    return choices(
        QStringLiteral("select s.subname || coalesce(st.subtype, ''), st.uniqueid from subjtype "
                       "st inner join subjects s on s.subid = st.subid where st.uniqueid in "
                       "(select subjectid from test where classid = ? and term = ?) "
                       "order by s.subname, st.subtype"),
        {classid, term});
}

Result<Test> findTest(const QString& session, const QString& term, int classid, int subjectid)
{
    // required and fields run in parallel. The first empty choice, checked in the order term,
    // class, subject, decides the message and the field that takes the focus.
    const QList<QPair<bool, QString>> required = {
        {term.trimmed().isEmpty(), QStringLiteral("Text Term")},
        {classid == 0, QStringLiteral(" Class ")},
        {subjectid == 0, QStringLiteral(" Subject ")}};
    const QStringList fields = {QStringLiteral("cmbterm"), QStringLiteral("cmbclass"),
                                QStringLiteral("cmbsub")};
    for (qsizetype i = 0; i < required.size(); ++i) {
        if (required[i].first)
            return Refusal{fields[i], QStringLiteral("Please Enter") + required[i].second,
                           QStringLiteral("Incomplete Data"), Msg::Icon::Critical};
    }
    auto rs = Db::read(QStringLiteral("select testid, maxmarks, minmarks, include from test "
                                      "where term = ? and subjectid = ? and classid = ? and "
                                      "session = ?"),
                       {term, subjectid, classid, session});
    if (!rs)
        return rs.refusal();
    // No test for these choices in the session points the user at the session, with no title and
    // no icon.
    if (rs->isEmpty())
        return Refusal{QStringLiteral("cmbsession"),
                       QStringLiteral("Please check the Session "),
                       {},
                       Msg::Icon::None};
    // Only the first row is read if several tests match.
    rs->moveFirst();
    return Test{
        rs->value(QStringLiteral("testid")).toInt(), rs->value(QStringLiteral("maxmarks")).toInt(),
        rs->value(QStringLiteral("minmarks")).toInt(),
        rs->text(QStringLiteral("include")).compare(QStringLiteral("Y"), Qt::CaseInsensitive) == 0};
}

Result<QList<Entry>> students(int testid, int classid, const QString& session)
{
    return Db::rows(
        QStringLiteral("select sm.enrolno, sm.fname, sm.lname, m.marks, m.present from "
                       "studentmaster sm inner join studentdetail sd on sm.enrolno = sd.enrolno "
                       "left join marks m on m.enrolno = sm.enrolno and m.testid = ? "
                       "where sd.classid = ? and sd.session = ? order by sm.enrolno"),
        {testid, classid, session}, [](const Recordset& r) {
            // The name is trimmed, so a student with an empty last name gets no trailing blank.
            Entry e{r.text(QStringLiteral("enrolno")),
                    (r.text(QStringLiteral("fname")) + u' ' + r.text(QStringLiteral("lname")))
                        .trimmed(),
                    {}};
            // A student marked not present shows "ABS" whatever the stored marks. A student with
            // no marks row, which the left join still lists, keeps an empty cell, and checkEntries
            // refuses that cell on save.
            if (r.text(QStringLiteral("present"))
                    .compare(QStringLiteral("n"), Qt::CaseInsensitive) == 0)
                e.marks = Absent;
            else if (!r.isNull(QStringLiteral("marks")))
                e.marks = r.text(QStringLiteral("marks"));
            return e;
        });
}

Check save(int testid, const QList<Entry>& entries)
{
    // A zero id and a test whose maximum lookup comes back null get the same refusal.
    if (testid == 0)
        return Refusal{{},
                       QStringLiteral("Create Test Id First!"),
                       QStringLiteral("Test Id not Found"),
                       Msg::Icon::Critical};
    const auto max =
        Db::value(QStringLiteral("select maxmarks from test where testid = ?"), {testid});
    if (!max)
        return max.refusal();
    if (max->isNull())
        return Refusal{{},
                       QStringLiteral("Create Test Id First!"),
                       QStringLiteral("Test Id not Found"),
                       Msg::Icon::Critical};
    // Validation runs before the transaction, so refused input leaves the stored marks untouched.
    if (const auto why = checkEntries(entries, max->toInt()))
        return why;
    return Db::save([&]() -> Check {
        // The old marks are deleted first, so students dropped from the grid lose their marks and
        // no student gets two rows.
        if (const auto why =
                Db::exec(QStringLiteral("delete from marks where testid = ?"), {testid}))
            return why;
        for (const Entry& e : entries) {
            const bool absent = e.marks.trimmed().compare(Absent, Qt::CaseInsensitive) == 0;
            const auto why = Db::exec(
                QStringLiteral("insert into marks (testid, enrolno, marks, "
                               "present) values (?, '?', ?, '?')"),
                {testid, e.enrolno, absent ? 0 : e.marks.trimmed().toInt(), absent ? "n" : "y"});
            // The first failing statement ends the closure and its Check is returned, so the later
            // entries are not inserted.
            if (why)
                return why;
        }
        return {};
    });
}

} // namespace Marks
