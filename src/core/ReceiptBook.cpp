/*
 * Receipt numbers come from the highest of the kept counter and the receipts already stored, plus
 * one. take raises the counter to the number it hands out. The copy counts live in a separate
 * table keyed by kind, year and receipt number.
 */
#include "core/ReceiptBook.h"

#include "core/Db.h"
#include "core/DbRows.h"

namespace ReceiptBook
{
namespace
{

QString name(Kind kind)
{
    switch (kind) {
    case Kind::Fee:
        return QStringLiteral("FEE");
    case Kind::Application:
        return QStringLiteral("APPLICATION");
    case Kind::Registration:
        return QStringLiteral("REGISTRATION");
    }
    return {};
}

// Numbers of fee receipts start again in each financial year; the others run on.
int yearOf(Kind kind, int year)
{
    return kind == Kind::Fee ? year : 0;
}

// The highest number of the kind, given or stored, whichever is higher.
Result<qint64> highest(Kind kind, int year)
{
    QString stored;
    QVariantList binds{name(kind), yearOf(kind, year)};
    switch (kind) {
    case Kind::Fee:
        stored = QStringLiteral("select max(ReceiptNo) from feemast where Year = ?");
        binds << year;
        break;
    case Kind::Application:
        stored = QStringLiteral("select max(receiptno) from application");
        break;
    case Kind::Registration:
        stored = QStringLiteral("select max(receiptno) from registration");
        break;
    }
    // max over the union picks the higher of the two sources. When neither has a row the null
    // becomes 0, so the first number proposed is 1.
    return Db::number(QStringLiteral("select max(n) from (select lastno as n from receiptcounter "
                                     "where kind = ? and year = ? union all %1) t")
                          .arg(stored),
                      binds);
}

Check keep(const QString& kind, int year, qint64 last)
{
    // The quoted '?' binds kind as text. The upsert's where clause only ever raises lastno; a
    // lower value leaves the row as it was.
    return Db::exec(QStringLiteral("insert into receiptcounter (kind, year, lastno) values "
                                   "('?', ?, ?) on conflict (kind, year) do update set lastno = "
                                   "excluded.lastno where receiptcounter.lastno < excluded.lastno"),
                    {kind, year, last});
}

} // namespace

Result<qint64> proposed(Kind kind, int year)
{
    const auto last = highest(kind, year);
    if (!last)
        return last.refusal();
    return *last + 1;
}

// Needs an open save: keep goes through Db::exec, which refuses outside one, and the number read
// and the counter write share that transaction.
Result<qint64> take(Kind kind, int year)
{
    const auto next = proposed(kind, year);
    if (!next)
        return next;
    if (auto failed = keep(name(kind), yearOf(kind, year), *next))
        return *failed;
    return next;
}

Result<QList<Counter>> counters(const QSqlDatabase& db)
{
    return Db::rows(
        db,
        QStringLiteral("select kind, year, lastno from receiptcounter order by kind, "
                       "year"),
        {}, [](const Recordset& r) {
            return Counter{r.value(0).toString(), r.value(1).toInt(), r.value(2).toLongLong()};
        });
}

Check keepAtLeast(const QList<Counter>& before)
{
    // Every counter is raised in one save; a failure keeps none of them.
    return Db::save([&]() -> Check {
        for (const Counter& c : before)
            if (auto failed = keep(c.kind, c.year, c.last))
                return failed;
        return {};
    });
}

Result<int> copies(Kind kind, int year, qint64 receiptNo)
{
    // A receipt never counted has no row and gives 0.
    const auto n = Db::number(QStringLiteral("select copies from receiptcopies where kind = ? and "
                                             "year = ? and receiptno = ?"),
                              {name(kind), yearOf(kind, year), receiptNo});
    if (!n)
        return n.refusal();
    return int(*n);
}

Check countCopy(Kind kind, int year, qint64 receiptNo)
{
    return Db::save([&]() -> Check {
        // The first copy inserts 1; each later one adds one to the stored count.
        return Db::exec(QStringLiteral("insert into receiptcopies (kind, year, receiptno, "
                                       "copies) values ('?', ?, ?, 1) on conflict (kind, "
                                       "year, receiptno) do update set copies = "
                                       "receiptcopies.copies + 1"),
                        {name(kind), yearOf(kind, year), receiptNo});
    });
}

} // namespace ReceiptBook
