/*
 * Builds and saves the month attendance sheet of one class-section on top of MonthGrid. load reads
 * the students placed in the class for the session and makes a blank sheet. It hands that sheet to
 * MonthGrid::compose with two callbacks: paintLeaves, which paints each overlapping leave as "L",
 * and loadMarks, which copies stored marks into cells. compose calls them in its own order around
 * the Sunday and holiday painting. save passes the sheet to MonthGrid::store with the class's
 * tables: people keyed by enrolment number as text, and day rows carrying the classid.
 */
#include "attendance/ClassAttendance.h"

#include "core/DateText.h"
#include "core/Db.h"
#include "core/DbRows.h"

namespace ClassAttendance
{

namespace
{

using MonthGrid::Interval;
using MonthGrid::Paint;
using MonthGrid::Sheet;

// The query picks leaves of the class's students in the session whose span overlaps the month: one
// that starts on or before the month's last day and ends on or after its first. A leave from 28
// Jan to 3 Feb is found for February, and paintInterval clips it to 1–3 Feb.
Check paintLeaves(Sheet& sheet, const QString& session)
{
    const auto leaves = Db::records(
        QStringLiteral("select l.enrolno, l.startingdate, l.endingdate from studentleave l "
                       "inner join studentdetail d on d.enrolno = l.enrolno "
                       "where d.classid = ? and d.session = ? "
                       "and l.startingdate <= ? and l.endingdate >= ?"),
        {sheet.classid, session, DateText::toStored(sheet.last()),
         DateText::toStored(sheet.first())});
    if (!leaves)
        return leaves.refusal();
    // Enrolment numbers are matched without regard to case on both sides, so a leave stored under
    // "ab12" reaches the row keyed "AB12"; if two rows share a key, the later index wins in the
    // hash.
    QHash<QString, int> rowOf;
    for (int i = 0; i < sheet.rows.size(); ++i)
        rowOf.insert(sheet.rows[i].key.toUpper(), i);
    for (const QVariantList& r : *leaves) {
        const auto from = DateText::fromStored(r.value(1));
        const auto to = DateText::fromStored(r.value(2));
        // A leave of a student not on the sheet gives -1 and is skipped, as is one whose dates do
        // not parse.
        const int row = rowOf.value(r.value(0).toString().toUpper(), -1);
        if (row >= 0 && from && to)
            MonthGrid::paintInterval(sheet, row, {*from, *to}, QStringLiteral("L"), Paint::Leave);
    }
    return {};
}

// Copies each stored alias of the class's day rows in the month into that student's cell for that
// day, upper-cased. When a day has two day rows or a student two marks, the record read last wins.
Check loadMarks(Sheet& sheet)
{
    const auto marks = Db::records(
        QStringLiteral("select m.atndt, d.enrolno, d.alias from atnmast m "
                       "inner join atndtl d on m.atnid = d.atnid "
                       "where m.classid = ? and m.atndt >= ? and m.atndt <= ?"),
        {sheet.classid, DateText::toStored(sheet.first()), DateText::toStored(sheet.last())});
    if (!marks)
        return marks.refusal();
    QHash<QString, int> rowOf;
    for (int i = 0; i < sheet.rows.size(); ++i)
        rowOf.insert(sheet.rows[i].key.toUpper(), i);
    for (const QVariantList& r : *marks) {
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

// Each entry joins class and section with a dash, so class "V" and section "A" give "V-A", the
// form classIdOf splits back.
Result<QList<ClassSection>> classSections()
{
    return Db::rows(
        QStringLiteral("select classid, class, section from classsection order by class, section"),
        {}, [](const Recordset& r) {
            return ClassSection{r.value(0).toInt(), r.text(QStringLiteral("class")) + u'-' +
                                                        r.text(QStringLiteral("section"))};
        });
}

// Splits at the first dash only, so "X-A-1" looks up class "X" with section "A-1"; text with no
// dash gives 0 without a query.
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
    const auto people = Db::rows(
        QStringLiteral("select s.enrolno, s.fname, s.lname from studentmaster s "
                       "inner join studentdetail d on d.enrolno = s.enrolno "
                       "where d.classid = ? and d.session = ? order by s.fname, s.lname"),
        {classid, session}, [](const Recordset& r) {
            return std::pair{r.value(0).toString(),
                             (r.value(1).toString() + u' ' + r.value(2).toString()).trimmed()};
        });
    if (!people)
        return people.refusal();
    // blank makes one row per person, in the query's first-name order.
    Sheet sheet = MonthGrid::blank(year, month, *people);
    sheet.classid = classid;
    sheet.session = session;
    // The leave callback captures session because compose passes only the sheet.
    return MonthGrid::compose(
        std::move(sheet), [&](Sheet& s) { return paintLeaves(s, session); }, loadMarks, today);
}

// The tables are atnmast for days and atndtl for marks, with enrolno as the person column. The
// person is held as text, not a number, and day rows carry the sheet's classid.
Check save(const Sheet& sheet)
{
    return MonthGrid::store(sheet, {QStringLiteral("atnmast"), QStringLiteral("atndtl"),
                                    QStringLiteral("enrolno"), false, true});
}

} // namespace ClassAttendance
