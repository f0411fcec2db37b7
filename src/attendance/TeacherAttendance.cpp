/*
 * Builds and stores the teachers' month sheet. load lists the working teachers as rows keyed by
 * their id as text, makes a blank MonthGrid sheet and hands it to MonthGrid::compose along with
 * paintLeaves and loadMarks, which both find a teacher's row through rowsByKey. save passes the
 * sheet to MonthGrid::store with the teacher master and detail tables and the teacherid column.
 */
#include "attendance/TeacherAttendance.h"

#include "core/DateText.h"
#include "core/Db.h"
#include "core/DbRows.h"

namespace TeacherAttendance
{

namespace
{

using MonthGrid::Paint;
using MonthGrid::Sheet;

// Maps each row's key to its index; if two rows share a key, QHash::insert keeps the later index.
QHash<QString, int> rowsByKey(const Sheet& sheet)
{
    QHash<QString, int> rowOf;
    for (int i = 0; i < sheet.rows.size(); ++i)
        rowOf.insert(sheet.rows[i].key, i);
    return rowOf;
}

// Reads every leave that overlaps the sheet's month: a leave from 25 January to 3 February starts
// on or before the month's last day and ends on or after its first, so it is painted onto a
// February sheet. Leaves of teachers with no row, or with an unreadable date, are skipped.
Check paintLeaves(Sheet& sheet)
{
    const auto leaves =
        Db::records(QStringLiteral("select teacherid, fromdate, todate from "
                                   "teacherattendence where fromdate <= ? and "
                                   "todate >= ?"),
                    {DateText::toStored(sheet.last()), DateText::toStored(sheet.first())});
    if (!leaves)
        return leaves.refusal();
    const auto rowOf = rowsByKey(sheet);
    for (const QVariantList& r : *leaves) {
        const auto from = DateText::fromStored(r.value(1));
        const auto to = DateText::fromStored(r.value(2));
        // The id is turned to text the same way load keys the rows; -1 marks a teacher not on the
        // sheet.
        const int row = rowOf.value(QString::number(r.value(0).toLongLong()), -1);
        if (row >= 0 && from && to)
            MonthGrid::paintInterval(sheet, row, {*from, *to}, QStringLiteral("L"), Paint::Leave);
    }
    return {};
}

Check loadMarks(Sheet& sheet)
{
    const auto marks =
        Db::records(QStringLiteral("select m.atndt, d.teacherid, d.alias from "
                                   "teacheratnmast m inner join teacheratndtl d on "
                                   "m.atnid = d.atnid where m.atndt >= ? and "
                                   "m.atndt <= ?"),
                    {DateText::toStored(sheet.first()), DateText::toStored(sheet.last())});
    if (!marks)
        return marks.refusal();
    const auto rowOf = rowsByKey(sheet);
    for (const QVariantList& r : *marks) {
        // Marks compare in upper case; blank, "L" and "*" marks are never copied onto the sheet.
        const QString mark = r.value(2).toString().toUpper();
        if (mark.isEmpty() || mark == u"L" || mark == u"*")
            continue;
        const auto day = DateText::fromStored(r.value(0));
        const int row = rowOf.value(QString::number(r.value(1).toLongLong()), -1);
        if (row < 0 || !day)
            continue;
        // The day of the month picks the cell: the 1st is marks[0].
        QString& cell = sheet.rows[row].marks[day->day() - 1];
        // A cell already holding "L", as paintLeaves writes it, keeps it, so when leaves are
        // painted first a stored mark never covers a leave.
        if (cell != u"L")
            cell = mark;
    }
    return {};
}

} // namespace

Result<Sheet> load(const QString& session, int year, int month, const QDate& today)
{
    // A teacher who joins after the 28th is counted from the next month; one whose date of
    // joining was never given is listed.
    const auto people = Db::rows(
        QStringLiteral("select teacherid, teachername from teachers where "
                       "stillworking = 'Y' and (doj is null or doj = '' or "
                       "doj <= ?) order by teachername"),
        {DateText::toStored(QDate(year, month, 28))}, [](const Recordset& r) {
            // Each row's key is the teacher id as text, which rowsByKey later matches against the
            // leave and mark rows.
            return std::pair{QString::number(r.value(0).toLongLong()), r.value(1).toString()};
        });
    if (!people)
        return people.refusal();
    Sheet sheet = MonthGrid::blank(year, month, *people);
    sheet.session = session;
    return MonthGrid::compose(std::move(sheet), paintLeaves, loadMarks, today);
}

Check save(const Sheet& sheet)
{
    return MonthGrid::store(sheet,
                            {QStringLiteral("teacheratnmast"), QStringLiteral("teacheratndtl"),
                             QStringLiteral("teacherid"), true, false});
}

} // namespace TeacherAttendance
