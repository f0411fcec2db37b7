/*
 * Reads the choices and listing the test announcement screen needs, and writes tests. It creates a
 * test after checking the form and looking for a duplicate, stores edits of the session's list row
 * by row, and removes a test with its marks. Each write runs its queries inside one Db::save call
 * and returns the first Refusal met. Refusals name the screen's box or list cell, so the caller
 * can point at it.
 */
#include "exams/ExamTests.h"

#include "core/Amount.h"
#include "core/Db.h"
#include "core/DbRows.h"

namespace ExamTests
{

namespace
{

// Every choice query must select the shown text first and the integer key second.
Result<QList<Choice>> choices(const QString& sql, const QVariantList& binds = {})
{
    return Db::rows(sql, binds, [](const Recordset& r) {
        return Choice{r.value(0).toString(), r.value(1).toInt()};
    });
}

Check checkForm(const Form& form)
{
    // Checked in this order, the first empty entry wins. fields holds each entry's box name at the
    // same index, so the two lists must stay aligned.
    const QList<QPair<bool, QString>> required = {
        {form.term.trimmed().isEmpty(), QStringLiteral("Test Term")},
        {form.classid == 0, QStringLiteral(" Class ")},
        {form.subjectid == 0, QStringLiteral(" Subject ")},
        {form.maxMarks.trimmed().isEmpty(), QStringLiteral("Max. Marks")},
        {form.minMarks.trimmed().isEmpty(), QStringLiteral("Min. Marks")},
    };
    const QStringList fields = {QStringLiteral("cmbterm"), QStringLiteral("cmbclass"),
                                QStringLiteral("cmbsub"), QStringLiteral("txtmax"),
                                QStringLiteral("txtmin")};
    for (qsizetype i = 0; i < required.size(); ++i) {
        if (required[i].first)
            return Refusal{fields[i], QStringLiteral("Please Enter ") + required[i].second,
                           QStringLiteral("Unfilled Field "), Msg::Icon::Information};
    }
    for (const auto& [field, text] : {qMakePair(QStringLiteral("txtmax"), form.maxMarks),
                                      qMakePair(QStringLiteral("txtmin"), form.minMarks)}) {
        if (!Amount::whole(text))
            return Refusal{field, QStringLiteral("Enter only Numeric Values in Marks Fields"),
                           QStringLiteral("Marks Error"), Msg::Icon::Critical};
    }
    // Equal maximum and passing marks are accepted; only a passing mark above the maximum is
    // refused, for example max 50 with min 60.
    if (form.maxMarks.trimmed().toInt() < form.minMarks.trimmed().toInt())
        return Refusal{QStringLiteral("txtmin"),
                       QStringLiteral("Passing Marks can not be Greater than Max. Marks"),
                       QStringLiteral("Marks Error"), Msg::Icon::Critical};
    return {};
}

// A row left as it was: why, on the list's cell that holds it back.
Refusal kept(qsizetype index, ListColumn column, const QString& message)
{
    // The row number is counted from 1 to match the list's numbering; the title is empty and no
    // icon is shown.
    return {QStringLiteral("grdtest"), message, {}, Msg::Icon::None, int(index) + 1, column};
}

} // namespace

Result<QList<Choice>> classesWithSubjects()
{
    // Only class-sections that appear in classsubjects are offered; coalesce keeps a class without
    // a section as its name followed by '-' instead of null text.
    return choices(QStringLiteral(
        "select class || '-' || coalesce(section, ''), classid from classsection where classid in "
        "(select distinct classid from classsubjects) order by sortorder, section"));
}

Result<QList<Choice>> classSubjects(int classid)
{
    return choices(
        QStringLiteral("select s.subname || coalesce(st.subtype, ''), st.uniqueid from "
                       "classsubjects cs inner join subjtype st on st.uniqueid = cs.subid "
                       "inner join subjects s on s.subid = st.subid where cs.classid = ? "
                       "order by s.subname, st.subtype"),
        {classid});
}

Result<QStringList> terms(const QString& session)
{
    return Db::texts(
        QStringLiteral("select examname from exammaster where session = ? order by sortorder"),
        {session});
}

Result<QList<Listed>> list(const QString& session)
{
    // The inner joins leave out any test whose class-section, subject type or subject row is not
    // found.
    return Db::rows(
        QStringLiteral(
            "select t.testid, t.term, cs.class || '-' || coalesce(cs.section, '') as classname, "
            "s.subname || coalesce(st.subtype, '') as subject, t.maxmarks, "
            "t.minmarks, t.include from test t inner join classsection cs on "
            "t.classid = cs.classid inner join subjtype st on t.subjectid = "
            "st.uniqueid inner join subjects s on st.subid = s.subid where "
            "t.session = ? order by t.testid"),
        {session}, [](const Recordset& r) {
            return Listed{
                r.value(QStringLiteral("testid")).toInt(), r.text(QStringLiteral("term")),
                r.text(QStringLiteral("classname")),       r.text(QStringLiteral("subject")),
                r.text(QStringLiteral("maxmarks")),        r.text(QStringLiteral("minmarks")),
                r.text(QStringLiteral("include"))};
        });
}

Result<int> announce(const Form& form)
{
    // Form errors are refused before any database work.
    if (const auto why = checkForm(form))
        return *why;
    qint64 id = 0;
    const Check failed = Db::save([&]() -> Check {
        // The duplicate check, the new number and the insert run inside the same save. Term,
        // subject, class and session together identify a test.
        const auto existing =
            Db::number(QStringLiteral("select count(*) from test where term = ? and subjectid = ? "
                                      "and classid = ? and session = ?"),
                       {form.term, form.subjectid, form.classid, form.session});
        if (!existing)
            return existing.refusal();
        if (*existing > 0)
            return Refusal{QStringLiteral("grdtest"),
                           QStringLiteral("This Test already exists, Please alter prefrences in "
                                          "the Table below"),
                           QStringLiteral("Duplicate Test"), Msg::Icon::Critical};
        const auto next = Db::nextId(QStringLiteral("test"), QStringLiteral("testid"));
        if (!next)
            return next.refusal();
        // id is set inside the callback and is returned only when the whole save succeeded.
        id = *next;
        // Marks are stored as integers taken from the trimmed text, and the include flag as Y or
        // N.
        return Db::exec(
            QStringLiteral("insert into test (testid, term, classid, subjectid, maxmarks, "
                           "minmarks, include, session) values (?, '?', ?, ?, ?, ?, '?', '?')"),
            {id, form.term, form.classid, form.subjectid, form.maxMarks.trimmed().toInt(),
             form.minMarks.trimmed().toInt(), form.include ? "Y" : "N", form.session});
    });
    if (failed)
        return *failed;
    return int(id);
}

Result<QList<Refusal>> saveList(const QList<Listed>& rows)
{
    QList<Refusal> left;
    // Rows are checked and updated in the given order inside one save. A row refused for its
    // values is added to left and skipped, while a database error ends the save and is returned
    // instead of the list.
    const Check failed = Db::save([&]() -> Check {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const Listed& row = rows[i];
            const qint64 max = Amount::leading(row.maxMarks);
            const qint64 min = Amount::leading(row.minMarks);
            // For example, maximum 50 with passing 60 keeps the row as it was and reports it on
            // the passing-marks cell.
            if (min > max) {
                left << kept(i, MinColumn,
                             QStringLiteral("Min. Marks are greater than Max. Marks!!!!"));
                continue;
            }
            // Lowered below marks already entered, the test would give percentages above 100.
            const auto highest = Db::value(
                QStringLiteral("select max(marks) from marks where testid = ?"), {row.testid});
            if (!highest)
                return highest.refusal();
            // A test without marks gives a null highest and passes this check. With a highest of
            // 72 and a new maximum of 50, the row is kept and reported on the maximum cell.
            if (!highest->isNull() && highest->toLongLong() > max) {
                left << kept(i, MaxColumn,
                             QStringLiteral("Max. Marks of %1 %2 %3 cannot be less than %4, the "
                                            "highest marks entered.")
                                 .arg(row.term, row.className, row.subject, highest->toString()));
                continue;
            }
            const auto why = Db::exec(QStringLiteral("update test set maxmarks = ?, minmarks = ?, "
                                                     "include = '?' where testid = ?"),
                                      {max, min, row.include.toUpper(), row.testid});
            if (why)
                return why;
        }
        return {};
    });
    if (failed)
        return *failed;
    // Empty when every row was stored.
    return left;
}

Check remove(int testid)
{
    return Db::save([&]() -> Check {
        // Marks go first, then the test; the first failing delete ends the save with its refusal.
        for (const auto& sql : {QStringLiteral("delete from marks where testid = ?"),
                                QStringLiteral("delete from test where testid = ?")}) {
            if (const auto why = Db::exec(sql, {testid}))
                return why;
        }
        return {};
    });
}

} // namespace ExamTests
