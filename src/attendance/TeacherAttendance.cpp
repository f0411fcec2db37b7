#include "attendance/TeacherAttendance.h"

#include "core/DateText.h"
#include "core/Db.h"

namespace TeacherAttendance
{

namespace
{

using MonthGrid::Paint;
using MonthGrid::Sheet;

QHash<QString, int> rowsByKey(const Sheet& sheet)
{
    QHash<QString, int> rowOf;
    for (int i = 0; i < sheet.rows.size(); ++i)
        rowOf.insert(sheet.rows[i].key, i);
    return rowOf;
}

Check paintLeaves(Sheet& sheet)
{
    const auto rs = Db::read(QStringLiteral("select teacherid, fromdate, todate from "
                                            "teacherattendence where fromdate <= ? and "
                                            "todate >= ?"),
                             {DateText::toStored(sheet.last()), DateText::toStored(sheet.first())});
    if (!rs)
        return rs.refusal();
    const auto rowOf = rowsByKey(sheet);
    Recordset r = *rs;
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        const auto from = DateText::fromStored(r.value(1));
        const auto to = DateText::fromStored(r.value(2));
        const int row = rowOf.value(QString::number(r.value(0).toLongLong()), -1);
        if (row >= 0 && from && to)
            MonthGrid::paintInterval(sheet, row, {*from, *to}, QStringLiteral("L"), Paint::Leave);
    }
    return {};
}

Check loadMarks(Sheet& sheet)
{
    const auto rs = Db::read(QStringLiteral("select m.atndt, d.teacherid, d.alias from "
                                            "teacheratnmast m inner join teacheratndtl d on "
                                            "m.atnid = d.atnid where m.atndt >= ? and "
                                            "m.atndt <= ?"),
                             {DateText::toStored(sheet.first()), DateText::toStored(sheet.last())});
    if (!rs)
        return rs.refusal();
    const auto rowOf = rowsByKey(sheet);
    Recordset r = *rs;
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        const QString mark = r.value(2).toString().toUpper();
        if (mark.isEmpty() || mark == u"L" || mark == u"*")
            continue;
        const auto day = DateText::fromStored(r.value(0));
        const int row = rowOf.value(QString::number(r.value(1).toLongLong()), -1);
        if (row < 0 || !day)
            continue;
        QString& cell = sheet.rows[row].marks[day->day() - 1];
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
    const auto rs = Db::read(QStringLiteral("select teacherid, teachername from teachers where "
                                            "stillworking = 'Y' and (doj is null or doj = '' or "
                                            "doj <= ?) order by teachername"),
                             {DateText::toStored(QDate(year, month, 28))});
    if (!rs)
        return rs.refusal();
    QList<std::pair<QString, QString>> people;
    Recordset r = *rs;
    for (r.moveFirst(); !r.eof(); r.moveNext())
        people.append({QString::number(r.value(0).toLongLong()), r.value(1).toString()});
    Sheet sheet = MonthGrid::blank(year, month, people);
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
