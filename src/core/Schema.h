#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace Schema
{

// The embedded SQL files in the order they run: each subsystem's schema.sql then seed.sql.
QStringList files();

// Splits a file into its statements (each ends with ';' at the end of a line).
QStringList statements(const QString& sqlText);

// Creates every table and the delivered rows in one transaction; the reason on failure.
std::optional<QString> create(QSqlDatabase& db, int version);

} // namespace Schema
