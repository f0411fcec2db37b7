#pragma once

#include "core/Database.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

// The schema: each subsystem's schema.sql (the newest form) and seed.sql, and its upgrade steps
// src/<sub>/migrations/NNNN-what.sql, where NNNN is the schema version the step brings a database
// to. A step named NNNN-what.sqlite.sql or NNNN-what.pgsql.sql runs on that engine alone.
namespace Schema
{

// The subsystems in build order, from the list the build generates.
QStringList subsystems();

// The embedded SQL files that make a new database on the engine, in the order they run: each
// subsystem's schema.sql, then its part for that engine alone (schema.sqlite.sql or
// schema.pgsql.sql), then seed.sql.
QStringList files(Database::Engine engine);

// Splits a file into its statements (each ends with ';' at the end of a line). A trigger's body
// (BEGIN ... END;), a quoted text and a $$ body stay whole.
QStringList statements(const QString& sqlText);

struct Step {
    int version = 0;
    QString path; // the file, or the name of a step done in code
    // A step the SQL of a file cannot do; the reason when it failed.
    std::optional<QString> (*run)(const QSqlDatabase& db) = nullptr;
};

// The upgrade steps that run on the engine, in version order (files and steps done in code).
QList<Step> steps(Database::Engine engine);

// The version the program writes: the first release's 1, or the newest step's.
int currentVersion();

// Creates every table and the delivered rows in one transaction and stamps the current version;
// the reason on failure.
std::optional<QString> create(const QSqlDatabase& db);

// Runs the steps after version `from`, each in its own transaction with its version bump; a
// failing step is rolled back and named in the reason. Two steps with one number are refused
// before any runs.
std::optional<QString> upgrade(const QSqlDatabase& db, int from);
std::optional<QString> upgrade(const QSqlDatabase& db, int from, const QList<Step>& all);

// Why the steps cannot run: two of them carry one number (both named); nothing when none do.
std::optional<QString> sameNumber(const QList<Step>& all);

} // namespace Schema
