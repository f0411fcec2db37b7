#pragma once

#include "core/Database.h"
#include "core/DatabaseCatalog.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

// What SQLite and PostgreSQL do differently: the schema's column types, the schema version, the
// list of tables, key sequences and the per-connection work tables. The rest of the program
// writes SQL that both engines run unchanged.
namespace DatabaseDialect
{

// The tables whose rows a printout fills and its layout reads. Each connection gets its own
// temporary copy, so two PCs printing at once never see or delete each other's rows.
QStringList workTables();

// The tables the database keeps itself, from triggers on the tables they count: a copy fills
// them by copying what they count, never row by row.
QStringList keptTables();

// A schema statement as the engine needs it. The files are written for SQLite: on PostgreSQL
// text that compares without regard to case becomes citext, an autoincrement key an identity
// column, REAL double precision, and every text column sorts by code point (C collation).
QString translate(Database::Engine engine, const QString& statement);

// The user tables (not the engine's own), in no particular order; nullopt when unreadable.
std::optional<QStringList> tables(const QSqlDatabase& db);

// The schema version stored in the database: 0 for a database without one, nullopt when it
// cannot be read (the reason in *error).
std::optional<int> schemaVersion(const QSqlDatabase& db, QString* error);
// Stores the version; runs inside the caller's transaction.
bool setSchemaVersion(const QSqlDatabase& db, int version, QString* error);

// Settings every connection needs (foreign keys, the waits) and the temporary work tables.
bool prepareConnection(const QSqlDatabase& db, QString* error);

// How long the connection's saves wait for another PC's (every lock wait on the server), and
// on the server how long a transaction may sit idle before its session is ended.
bool applyWaits(const QSqlDatabase& db, const Database::Waits& waits, QString* error);

// PostgreSQL, before the schema: the citext extension (case-insensitive text) and a collation
// named nocase, so "collate nocase" reads the same on both engines (citext already compares
// without regard to case; nocase sorts by character code like SQLite's).
bool prepareServer(const QSqlDatabase& db, QString* error);

// PostgreSQL: moves every identity sequence past the largest stored key (after rows were
// inserted with their keys). Nothing to do on SQLite.
bool syncKeySequences(const QSqlDatabase& db, QString* error);

} // namespace DatabaseDialect
