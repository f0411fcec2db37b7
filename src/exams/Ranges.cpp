/*
 * Reads and rewrites the grade or division range tables. save checks the typed rows down to the
 * first nameless one, turns them into ranges with filled, then inside one Db::save deletes the
 * whole table and inserts the ranges numbered by seq, so list reads them back in the typed order.
 * canRemoveFrom guards the grid's row deletion.
 */
#include "exams/Ranges.h"

#include "core/Amount.h"
#include "core/Db.h"
#include "core/DbRows.h"

namespace Ranges
{

namespace
{

// Grades go to grademaster and divisions to divmaster; both tables are read and written with the
// same columns grade, marksfrom, marksto and seq.
QString table(Kind kind)
{
    return kind == Kind::Grades ? QStringLiteral("grademaster") : QStringLiteral("divmaster");
}

QList<Range> filled(const QList<Row>& rows)
{
    QList<Range> ranges;
    for (const Row& row : rows) {
        // The first row with a blank grade ends the list, and any filled rows below it are
        // dropped.
        if (row.grade.trimmed().isEmpty())
            break;
        Range r{row.grade.trimmed(), int(Amount::leading(row.from)), 0};
        // A blank end comes from the range above. For example, if A starts at 90 and B starts at
        // 75 with its end blank, B gets 89.
        if (!row.to.trimmed().isEmpty())
            r.to = int(Amount::leading(row.to));
        else
            r.to = ranges.isEmpty() ? 100 : ranges.last().from - 1;
        ranges << r;
    }
    return ranges;
}

} // namespace

Result<QList<Range>> list(Kind kind)
{
    return Db::rows(
        QStringLiteral("select grade, marksfrom, marksto from %1 order by seq").arg(table(kind)),
        {}, [](const Recordset& r) {
            return Range{r.text(QStringLiteral("grade")),
                         r.value(QStringLiteral("marksfrom")).toInt(),
                         r.value(QStringLiteral("marksto")).toInt()};
        });
}

Check save(Kind kind, const QList<Row>& rows)
{
    // This uses the same stop rule as filled, so only rows above the first nameless one are
    // checked. The refusal points at the From column of that row, counted from 1.
    for (qsizetype i = 0; i < rows.size() && !rows[i].grade.trimmed().isEmpty(); ++i) {
        // All rows are checked before anything is written, so a refusal leaves the table
        // untouched.
        if (Amount::leading(rows[i].to) < Amount::leading(rows[i].from))
            return Refusal{QStringLiteral("grdgrade"),
                           QStringLiteral("Value not permitted in Row no. %1").arg(i + 1),
                           QStringLiteral("Improper Grade Assignment"),
                           Msg::Icon::Critical,
                           int(i) + 1,
                           FromColumn};
    }
    const QList<Range> ranges = filled(rows);
    return Db::save([&]() -> Check {
        if (const auto why = Db::exec(QStringLiteral("delete from %1").arg(table(kind))))
            return why;
        // seq counts from 1 in list order, and list sorts by it.
        int seq = 0;
        for (const Range& r : ranges) {
            const auto why = Db::exec(QStringLiteral("insert into %1 (grade, marksfrom, marksto, "
                                                     "seq) values ('?', ?, ?, ?)")
                                          .arg(table(kind)),
                                      {r.grade, r.from, r.to, ++seq});
            if (why)
                return why;
        }
        return {};
    });
}

Check canRemoveFrom(const QList<Row>& rows, int row)
{
    // row is counted from 1. A row out of range, or one whose grade is empty (untrimmed), is
    // refused.
    if (row < 1 || row > rows.size() || rows[row - 1].grade.isEmpty())
        return Refusal{QStringLiteral("grdgrade"), QStringLiteral("No Grades to delete"),
                       QStringLiteral("Deletion Error"), Msg::Icon::Critical};
    return {};
}

} // namespace Ranges
