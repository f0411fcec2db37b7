#include "attendance/ClassAttendance.h"

#include "core/DateText.h"
#include "core/Db.h"

namespace ClassAttendance
{

namespace
{

using MonthGrid::Interval;
using MonthGrid::Paint;
using MonthGrid::Sheet;

Check paintLeaves(Sheet& sheet, const QString& session)
{
    const auto rs = Db::read(
        QStringLiteral("select l.enrolno, l.startingdate, l.endingdate from studentleave l "
                       "inner join studentdetail d on d.enrolno = l.enrolno "
                       "where d.classid = ? and d.session = ? "
                       "and l.startingdate <= ? and l.endingdate >= ?"),
        {sheet.classid, session, DateText::toStored(sheet.last()),
         DateText::toStored(sheet.first())});
    if (!rs)
        return rs.refusal();
    QHash<QString, int> rowOf;
    for (int i = 0; i < sheet.rows.size(); ++i)
        rowOf.insert(sheet.rows[i].key.toUpper(), i);
    Recordset r = *rs;
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        const auto from = DateText::fromStored(r.value(1));
        const auto to = DateText::fromStored(r.value(2));
        const int row = rowOf.value(r.value(0).toString().toUpper(), -1);
        if (row >= 0 && from && to)
            MonthGrid::paintInterval(sheet, row, {*from, *to}, QStringLiteral("L"), Paint::Leave);
    }
    return {};
}

Check loadMarks(Sheet& sheet)
{
    const auto rs = Db::read(
        QStringLiteral("select m.atndt, d.enrolno, d.alias from atnmast m "
                       "inner join atndtl d on m.atnid = d.atnid "
                       "where m.classid = ? and m.atndt >= ? and m.atndt <= ?"),
        {sheet.classid, DateText::toStored(sheet.first()), DateText::toStored(sheet.last())});
    if (!rs)
        return rs.refusal();
    QHash<QString, int> rowOf;
    for (int i = 0; i < sheet.rows.size(); ++i)
        rowOf.insert(sheet.rows[i].key.toUpper(), i);
    Recordset r = *rs;
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        const QString mark = r.value(2).toString().toUpper();
        // Leave and the painted days are painted afresh from their own tables.
        if (mark.isEmpty() || mark == u"L" || mark == u"*")
            continue;
        const auto day = DateText::fromStored(r.value(0));
        const int row = rowOf.value(r.value(1).toString().toUpper(), -1);
        if (row >= 0 && day)
            sheet.rows[row].marks[day->day() - 1] = mark;
    }
    return {};
}

} // namespace

Result<QList<ClassSection>> classSections()
{
    const auto rs = Db::read(
        QStringLiteral("select classid, class, section from classsection order by class, section"));
    if (!rs)
        return rs.refusal();
    QList<ClassSection> all;
    Recordset r = *rs;
    for (r.moveFirst(); !r.eof(); r.moveNext())
        all.append({r.value(0).toInt(),
                    r.text(QStringLiteral("class")) + u'-' + r.text(QStringLiteral("section"))});
    return all;
}

Result<int> classIdOf(const QString& text)
{
    const qsizetype dash = text.indexOf(u'-');
    if (dash < 0)
        return 0;
    const auto id = Db::number(
        QStringLiteral("select classid from classsection where class = ? and section = ?"),
        {text.left(dash), text.mid(dash + 1)});
    if (!id)
        return id.refusal();
    return int(*id);
}

Result<Sheet> load(int classid, const QString& session, int year, int month, const QDate& today)
{
    const auto rs =
        Db::read(QStringLiteral("select s.enrolno, s.fname, s.lname from studentmaster s "
                                "inner join studentdetail d on d.enrolno = s.enrolno "
                                "where d.classid = ? and d.session = ? order by s.fname, s.lname"),
                 {classid, session});
    if (!rs)
        return rs.refusal();
    QList<std::pair<QString, QString>> people;
    Recordset r = *rs;
    for (r.moveFirst(); !r.eof(); r.moveNext())
        people.append({r.value(0).toString(),
                       (r.value(1).toString() + u' ' + r.value(2).toString()).trimmed()});
    Sheet sheet = MonthGrid::blank(year, month, people);
    sheet.classid = classid;
    sheet.session = session;
    return MonthGrid::compose(
        std::move(sheet), [&](Sheet& s) { return paintLeaves(s, session); }, loadMarks, today);
}

Check save(const Sheet& sheet)
{
    return MonthGrid::store(sheet, {QStringLiteral("atnmast"), QStringLiteral("atndtl"),
                                    QStringLiteral("enrolno"), false, true});
}

} // namespace ClassAttendance
