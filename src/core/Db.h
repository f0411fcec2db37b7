#pragma once

#include "core/Recordset.h"
#include "core/Result.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

// The data layer for logic: reads and changes that report a failure as a Refusal ("Error :"
// and the description, title "Error") and never show anything. A read that fails is never
// "nothing found": callers stop what depends on it and hand the refusal to the screen.
namespace Db
{

// All rows of a select with bound values.
Result<Recordset> read(const QString& sql, const QVariantList& binds = {});

// First column of the first row; a null value when there is no row.
Result<QVariant> value(const QString& sql, const QVariantList& binds = {});

// First column of the first row as a whole number (a count, a sum); 0 when there is no row or
// it is null.
Result<qint64> number(const QString& sql, const QVariantList& binds = {});

// Runs a change with the markers of ExecuteSql: '?' a text (empty binds ''), #?# a date typed
// as dd/mm/yyyy (empty binds NULL), a bare ? a number (empty binds NULL).
Check exec(const QString& sql, const QVariantList& values = {});

// The largest value of the column plus one (1 for an empty table). Read it inside the saving
// transaction. Table and column names come from the code, never from input.
Result<qint64> nextId(const QString& table, const QString& column);

// The refusal a failed statement gives.
Refusal failure(const QString& description);

} // namespace Db
