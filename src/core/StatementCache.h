#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <memory>

// Statements prepared once per connection and kept. On a server every prepared statement
// otherwise costs three round trips (prepare, run, deallocate); kept, a repeat costs one.
// SQLite prepares in the library itself, so there a fresh query is as cheap.
namespace StatementCache
{

// A query of db prepared with sql, ready for its values; null with the driver's error in *error
// when the statement cannot be prepared.
std::shared_ptr<QSqlQuery> prepare(const QSqlDatabase& db, const QString& sql, QString* error);

// Forgets every statement kept for db: before it closes, or after its tables changed shape.
void clear(const QSqlDatabase& db);

} // namespace StatementCache
