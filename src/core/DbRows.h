#pragma once

#include "core/Db.h"

#include <QList>
#include <type_traits>
#include <utility>

// Typed reads: every row of a select made into a value. A read that fails is its refusal, never
// an empty list, so what depends on it stops.
namespace Db
{

// Every row of the select as make(row) gives it, in the select's order.
template <typename Make,
          typename T = std::remove_cvref_t<std::invoke_result_t<Make&, const Recordset&>>>
Result<QList<T>> rows(const QString& sql, const QVariantList& binds, Make make)
{
    auto rs = Db::read(sql, binds);
    if (!rs)
        return rs.refusal();
    QList<T> all;
    all.reserve(rs->recordCount());
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        all << make(std::as_const(*rs));
    return all;
}

// The same read on another connection (a copy being made or checked).
template <typename Make,
          typename T = std::remove_cvref_t<std::invoke_result_t<Make&, const Recordset&>>>
Result<QList<T>> rows(const QSqlDatabase& db, const QString& sql, const QVariantList& binds,
                      Make make)
{
    Recordset rs = Recordset::open(sql, binds, db);
    if (!rs.isOpen())
        return Db::failure(rs.error());
    QList<T> all;
    all.reserve(rs.recordCount());
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        all << make(std::as_const(rs));
    return all;
}

// Every row of the select as its column values, in the select's order: for a caller that works
// row by row (a save per row, a running total) on values it passes on as they are.
inline Result<QList<QVariantList>> records(const QString& sql, const QVariantList& binds = {})
{
    return rows(sql, binds, [](const Recordset& r) {
        QVariantList values;
        values.reserve(r.fieldCount());
        for (int i = 0; i < r.fieldCount(); ++i)
            values << r.value(i);
        return values;
    });
}

} // namespace Db
