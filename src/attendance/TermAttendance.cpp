/*
 * Reads and replaces the term attendance of a class-section. load reads the class's working days
 * from classatn by the class text and each enrolled student's attended days from studentatn by
 * enrolment number. save first checks every student against the class, then deletes and re-inserts
 * the class row and each student's row inside one Db::save. The class text given to load and save
 * is the key of the classatn row.
 */
#include "attendance/TermAttendance.h"

#include "core/Db.h"
#include "core/DbRows.h"

namespace TermAttendance
{

Result<QList<ClassItem>> classes()
{
    return Db::rows(
        QStringLiteral(
            "select classid, class, section from classsection order by sortorder, section"),
        {}, [](const Recordset& r) {
            // The dash is added even when the section is blank.
            return ClassItem{r.value(0).toInt(),
                             r.value(1).toString() + u'-' + r.value(2).toString()};
        });
}

Result<ClassTerms> load(int classid, const QString& classText, const QString& session)
{
    ClassTerms terms;
    const auto cls = Db::read(QStringLiteral("select julytosept, julytodec, julytomay from "
                                             "classatn where class = ?"),
                              {classText});
    if (!cls)
        return cls.refusal();
    // With no classatn row the days stay at zero and hasClassRow stays false.
    if (!cls->isEmpty()) {
        terms.hasClassRow = true;
        terms.days = {cls->value(0).toInt(), cls->value(1).toInt(), cls->value(2).toInt()};
    }
    const auto rs = Db::records(
        QStringLiteral("select s.enrolno, s.fname, s.lname, a.julytosept, a.julytodec, "
                       "a.julytomay from studentmaster s inner join studentdetail d on "
                       "s.enrolno = d.enrolno left join studentatn a on a.enrolno = s.enrolno "
                       "where d.classid = ? and d.session = ? order by s.fname, s.lname"),
        {classid, session});
    if (!rs)
        return rs.refusal();
    // A student with no studentatn row still appears through the left join, and the null columns
    // read as 0 through toInt. The name is trimmed so a missing last name leaves no trailing
    // space.
    for (const QVariantList& r : *rs)
        terms.students.append({r.value(0).toString(),
                               (r.value(1).toString() + u' ' + r.value(2).toString()).trimmed(),
                               {r.value(3).toInt(), r.value(4).toInt(), r.value(5).toInt()}});
    return terms;
}

Check save(const QString& classText, const Days& c, const QList<Student>& students)
{
    // Each period is checked separately, and the first offending student stops the save before
    // anything is written: with 60 class days for July to September, a student with 62 refuses at
    // that student's index i.
    for (int i = 0; i < students.size(); ++i) {
        const Days& s = students[i].days;
        if (s.sept > c.sept || s.dec > c.dec || s.may > c.may)
            return Refusal{QStringLiteral("MSF1"),
                           QStringLiteral("Student Attendance Greater Than The Class Attendance"),
                           {},
                           Msg::Icon::None,
                           i,
                           2};
    }
    return Db::save([&]() -> Check {
        // Any failing statement's refusal is returned at once, ending the Db::save body without
        // running the statements after it.
        if (const auto why =
                Db::exec(QStringLiteral("delete from classatn where class = '?'"), {classText}))
            return why;
        if (const auto why = Db::exec(QStringLiteral("insert into classatn (class, julytosept, "
                                                     "julytodec, julytomay) values ('?', ?, ?, ?)"),
                                      {classText, c.sept, c.dec, c.may}))
            return why;
        // Each student's row is replaced: deleted by enrolment number, then inserted with the days
        // shown.
        for (const Student& s : students) {
            if (const auto why = Db::exec(
                    QStringLiteral("delete from studentatn where enrolno = '?'"), {s.enrolno}))
                return why;
            if (const auto why = Db::exec(
                    QStringLiteral("insert into studentatn (enrolno, julytosept, julytodec, "
                                   "julytomay) values ('?', ?, ?, ?)"),
                    {s.enrolno, s.days.sept, s.days.dec, s.days.may}))
                return why;
        }
        return {};
    });
}

} // namespace TermAttendance
