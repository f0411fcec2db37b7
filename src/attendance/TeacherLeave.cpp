/*
 * Reads and writes teachers' leave in teacherattendence. add checks the dates, then within one
 * Db::save looks for any leave of the teacher that overlaps the new days and inserts only when
 * none is found. remove deletes by teacher and first day, so a leave is identified by those two
 * values.
 */
#include "attendance/TeacherLeave.h"

#include "core/DateText.h"
#include "core/Db.h"
#include "core/DbRows.h"

namespace TeacherLeave
{

Result<QList<Teacher>> teachers()
{
    return Db::rows(QStringLiteral("select teacherid, teachername from teachers order by "
                                   "teachername"),
                    {}, [](const Recordset& r) {
                        return Teacher{r.value(0).toLongLong(), r.value(1).toString()};
                    });
}

// A stored date that cannot be read comes back as a null QDate rather than dropping the row.
Result<QList<Leave>> all()
{
    return Db::rows(
        QStringLiteral(
            "select ta.teacherid, t.teachername, ta.fromdate, ta.todate from teacherattendence ta "
            "inner join teachers t on ta.teacherid = t.teacherid order by ta.fromdate desc"),
        {}, [](const Recordset& r) {
            return Leave{r.value(0).toLongLong(), r.value(1).toString(),
                         DateText::fromStored(r.value(2)).value_or(QDate()),
                         DateText::fromStored(r.value(3)).value_or(QDate())};
        });
}

Check add(qint64 teacherid, const QDate& from, const QDate& to)
{
    // Equal dates pass: a one-day leave has from equal to to.
    if (from > to)
        return Refusal{QStringLiteral("DTPFrom"),
                       QStringLiteral("'To date' should be greater than 'from date'"),
                       QStringLiteral("Invalid Data")};
    return Db::save([&]() -> Check {
        // Two stretches share a day when each starts on or before the other's end: with a stored
        // leave of 10 to 15 March, a new 15 to 20 March matches on the 15th, while 16 to 20 March
        // does not.
        const auto clash = Db::read(QStringLiteral("select fromdate, todate from teacherattendence "
                                                   "where teacherid = ? and fromdate <= ? and "
                                                   "todate >= ? order by fromdate"),
                                    {teacherid, DateText::toStored(to), DateText::toStored(from)});
        if (!clash)
            return clash.refusal();
        // The refusal shows the dates of the clashing leave that was read, and returning it from
        // the Db::save body stops before the insert.
        if (!clash->isEmpty())
            return Refusal{QStringLiteral("DTPFrom"),
                           QStringLiteral("Leave dates clashing already entered leave information\n"
                                          "Leave from date %1 to date %2")
                               .arg(DateText::storedToScreen(clash->value(0)),
                                    DateText::storedToScreen(clash->value(1))),
                           QStringLiteral("Invalid Data")};
        return Db::exec(
            QStringLiteral("insert into teacherattendence (teacherid, modetype, "
                           "fromperiod, toperiod, fromdate, todate) values (?, 'Leave', "
                           "'0', '8', #?#, #?#)"),
            {teacherid, from, to});
    });
}

Check remove(qint64 teacherid, const QDate& from)
{
    return Db::save([&] {
        // Every leave of the teacher starting on that day is deleted.
        return Db::exec(
            QStringLiteral("delete from teacherattendence where teacherid = ? and fromdate = #?#"),
            {teacherid, from});
    });
}

} // namespace TeacherLeave
