/*
 * Reads and changes student leave in studentleave, keeping the "L" marks in atndtl in step when a
 * leave is removed or shortened. students, placeOf, classes and leaves feed the leave form, and
 * add checks and inserts a leave only when it overlaps none of the student's. planCancel decides,
 * from the class's marked days, whether a leave may be deleted or must be cut. remove and cutTo
 * share changeLeave, which changes the leave row and deletes the "L" marks of the days it no
 * longer covers, in one Db::save.
 */
#include "attendance/StudentLeave.h"

#include "core/DateText.h"
#include "core/Db.h"
#include "core/DbRows.h"

namespace StudentLeave
{

Result<QList<Student>> students(int classid, const QString& session)
{
    // Only enrolled students whose current session and classid match, in first-name order.
    return Db::rows(QStringLiteral("select enrolno, fname, lname from studentmaster "
                                   "where enrolled = 'Y' and currentsession = ? and "
                                   "classid = ? order by fname, lname"),
                    {session, classid}, [](const Recordset& r) {
                        return Student{
                            r.value(0).toString(),
                            (r.value(1).toString() + u' ' + r.value(2).toString()).trimmed()};
                    });
}

Result<Place> placeOf(const QString& enrolno)
{
    const auto found = Db::rows(QStringLiteral("select classid, currentsession from studentmaster "
                                               "where enrolno = ? and enrolled = 'Y'"),
                                {enrolno}, [](const Recordset& r) {
                                    return Place{r.value(0).toInt(), r.value(1).toString()};
                                });
    if (!found)
        return found.refusal();
    // A student not enrolled or not stored is refused with a message naming the enrolment number;
    // with several matching rows, the first is used.
    if (found->isEmpty())
        return Refusal{
            {},
            QStringLiteral("%1 is not on the rolls: he has left or is not stored.").arg(enrolno),
            QStringLiteral("Invalid Data"),
            Msg::Icon::Critical};
    return found->first();
}

Result<QList<ClassItem>> classes()
{
    return Db::rows(QStringLiteral("select cs.classid, cs.class, cs.section from classsection cs "
                                   "inner join class c on cs.class = c.class order by "
                                   "c.sortorder, cs.section"),
                    {}, [](const Recordset& r) {
                        const QString section = r.value(2).toString();
                        // Classes follow the class table's sortorder, then section; an empty
                        // section gives the class alone, "V" and not "V-".
                        return ClassItem{r.value(0).toInt(),
                                         r.value(1).toString() +
                                             (section.isEmpty() ? QString() : u'-' + section)};
                    });
}

Result<QList<Leave>> leaves(const QString& enrolno)
{
    // Newest first; a date that does not parse becomes an invalid QDate instead of failing the
    // whole list.
    return Db::rows(QStringLiteral("select leaveid, startingdate, endingdate, reason "
                                   "from studentleave where enrolno = ? order by "
                                   "startingdate desc, leaveid desc"),
                    {enrolno}, [](const Recordset& r) {
                        return Leave{r.value(0).toLongLong(),
                                     DateText::fromStored(r.value(1)).value_or(QDate()),
                                     DateText::fromStored(r.value(2)).value_or(QDate()),
                                     r.value(3).toString()};
                    });
}

Check add(const QString& enrolno, const QDate& from, const QDate& to, const QString& reason,
          const QString& remark)
{
    // These checks need no database: a student, a reason or a remark, and from not after to. from
    // equal to to is a one-day leave.
    if (enrolno.isEmpty())
        return Refusal{QStringLiteral("TxtList"), QStringLiteral("Select Student"),
                       QStringLiteral("Incomplete Data")};
    if (reason.trimmed().isEmpty() && remark.trimmed().isEmpty())
        return Refusal{QStringLiteral("CmbReason"),
                       QStringLiteral("Either Select Reason or Give Reason for Leave"),
                       QStringLiteral("Incomplete Data")};
    if (from > to)
        return Refusal{QStringLiteral("DTPicker1"),
                       QStringLiteral("'To date' should be greater than 'from date'"),
                       QStringLiteral("Invalid Data")};
    return Db::save([&]() -> Check {
        // The overlap test runs in the same save as the insert. A stored leave clashes when it
        // starts by the new end and ends on or after the new start, so a stored 1–5 March clashes
        // with a new 5–8 March; the message names the earliest clash.
        const auto clash = Db::read(QStringLiteral("select startingdate, endingdate from "
                                                   "studentleave where enrolno = ? and "
                                                   "startingdate <= ? and endingdate >= ? "
                                                   "order by startingdate"),
                                    {enrolno, DateText::toStored(to), DateText::toStored(from)});
        if (!clash)
            return clash.refusal();
        if (!clash->isEmpty())
            return Refusal{QStringLiteral("DTPicker1"),
                           QStringLiteral("Already taken leave between%1 and %2")
                               .arg(DateText::storedToScreen(clash->value(0)),
                                    DateText::storedToScreen(clash->value(1))),
                           QStringLiteral("Duplicate Data"), Msg::Icon::Information};
        const auto id = Db::nextId(QStringLiteral("studentleave"), QStringLiteral("leaveid"));
        if (!id)
            return id.refusal();
        // The reason and remark are stored as one text joined by a space.
        return Db::exec(QStringLiteral("insert into studentleave (enrolno, startingdate, "
                                       "endingdate, reason, leaveid) values ('?', #?#, #?#, "
                                       "'?', ?)"),
                        {enrolno, from, to, reason + u' ' + remark, *id});
    });
}

Result<CancelPlan> planCancel(int classid, const Leave& leave, const QDate& today)
{
    // Days with a code marked: day rows and painted marks of days not yet come are no
    // attendance taken.
    const auto last = Db::value(
        QStringLiteral("select max(m.atndt) from atnmast m where m.classid = ? and m.atndt >= ? "
                       "and exists (select 1 from atndtl d where d.atnid = m.atnid and "
                       "d.alias <> 'L' and d.alias <> '*')"),
        {classid, DateText::toStored(leave.from)});
    if (!last)
        return last.refusal();
    const auto lastSaved = DateText::fromStored(*last);
    if (!lastSaved)
        return CancelPlan{CancelKind::Delete, {}};
    // With such a day, a leave that ended by today is refused. One still running is planned to be
    // cut, carrying the last marked day. Example: a leave of 1–20 March with today 10 March and
    // the last mark on 9 March gives CutToToday with 9 March.
    if (leave.to <= today)
        return Refusal{{},
                       QStringLiteral("Leaves before date %1 cannot be deleted ")
                           .arg(DateText::toScreen(*lastSaved)),
                       QStringLiteral("Deletion Error"),
                       Msg::Icon::Critical};
    return CancelPlan{CancelKind::CutToToday, *lastSaved};
}

namespace
{

// Runs the change of the leave and removes its "L" marks from the days from..to, which it no
// longer covers, in one transaction.
Check changeLeave(qint64 leaveid, const Db::Change& change,
                  const std::function<std::pair<QDate, QDate>(const Leave&)>& uncovered)
{
    return Db::save([&]() -> Check {
        // Reads the leave before changing it, to know the student and the old dates; an id no
        // longer stored is a success that does nothing.
        const auto rs = Db::read(QStringLiteral("select enrolno, startingdate, endingdate "
                                                "from studentleave where leaveid = ?"),
                                 {leaveid});
        if (!rs)
            return rs.refusal();
        if (rs->isEmpty())
            return {};
        const Leave leave{leaveid,
                          DateText::fromStored(rs->value(1)).value_or(QDate()),
                          DateText::fromStored(rs->value(2)).value_or(QDate()),
                          {}};
        // The leave row changes first, and the mark deletion below runs inside the same save.
        if (const auto why = Db::exec(change.sql, change.values))
            return why;
        const auto [from, to] = uncovered(leave);
        // An empty or inverted uncovered range deletes no marks, for example when a leave is cut
        // whose end is already today or earlier.
        if (!from.isValid() || !to.isValid() || from > to)
            return {};
        // Only this student's "L" marks in day rows dated within the range are deleted; the day
        // rows are not filtered by class, and other marks stay.
        return Db::exec(QStringLiteral("delete from atndtl where enrolno = '?' and alias = "
                                       "'L' and atnid in (select atnid from atnmast where "
                                       "atndt >= #?# and atndt <= #?#)"),
                        {rs->value(0).toString(), from, to});
    });
}

} // namespace

Check remove(qint64 leaveid)
{
    return changeLeave(leaveid,
                       {QStringLiteral("delete from studentleave where leaveid = ?"), {leaveid}},
                       [](const Leave& l) {
                           return std::pair{l.from, l.to};
                       });
}

// The leave's end becomes today. The days from tomorrow, or from the leave's start if later, to
// the old end lose their "L": a leave of 5–15 March cut on 10 March clears 11–15 March.
Check cutTo(qint64 leaveid, const QDate& today)
{
    return changeLeave(
        leaveid,
        {QStringLiteral("update studentleave set endingdate = #?# where leaveid = ?"),
         {today, leaveid}},
        [&](const Leave& l) {
            return std::pair{std::max(l.from, today.addDays(1)), l.to};
        });
}

} // namespace StudentLeave
