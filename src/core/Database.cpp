#include "core/Database.h"

#include "core/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

namespace Database
{
namespace
{

std::optional<QString> createEmptyFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QStringLiteral("Cannot create %1: %2").arg(path, file.errorString());
    file.close();
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return QStringLiteral("Cannot restrict access to %1").arg(path);
    return std::nullopt;
}

int userVersion(QSqlDatabase& db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("pragma user_version")) && q.next() ? q.value(0).toInt() : -1;
}

int tableCount(QSqlDatabase& db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("select count(*) from sqlite_master where type='table'")) &&
                   q.next()
               ? q.value(0).toInt()
               : -1;
}

// Checks the file's data version and creates the schema in a new file.
std::optional<QString> prepare(QSqlDatabase& db, const QString& path)
{
    if (!db.open())
        return QStringLiteral("The database %1 cannot be opened: %2")
            .arg(path, db.lastError().text());
    QSqlQuery(db).exec(QStringLiteral("pragma foreign_keys = on"));
    const int version = userVersion(db);
    if (version < 0)
        return QStringLiteral("The file %1 is not a database.").arg(path);
    if (version > SchemaVersion) {
        return QStringLiteral(
                   "The database %1 was written by a newer version of Orvanta "
                   "(data version %2; this program knows up to %3). Please use the newer "
                   "program.")
            .arg(path)
            .arg(version)
            .arg(SchemaVersion);
    }
    if (version == 0) {
        if (tableCount(db) != 0)
            return QStringLiteral("The file %1 is not an Orvanta database.").arg(path);
        if (auto why = Schema::create(db, SchemaVersion))
            return QStringLiteral("The database %1 could not be set up: %2").arg(path, *why);
    }
    return std::nullopt;
}

} // namespace

QString resolveDataFolder(const QStringList& arguments)
{
    const qsizetype i = arguments.indexOf(QStringLiteral("--data"));
    if (i >= 0 && i + 1 < arguments.size())
        return QDir(arguments[i + 1]).absolutePath();
    for (const QString& a : arguments) {
        if (a.startsWith(QStringLiteral("--data=")))
            return QDir(a.mid(7)).absolutePath();
    }
    const QString env = qEnvironmentVariable("ORVANTA_DATA");
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

std::optional<QString> open(const QString& folder)
{
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QStringLiteral("The data folder %1 cannot be created.").arg(folder);
    const QString path = QDir(folder).filePath(QLatin1String(FileName));
    if (!QFileInfo::exists(path)) {
        if (auto why = createEmptyFile(path))
            return why;
    }
    close();
    std::optional<QString> why;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        db.setDatabaseName(path);
        why = prepare(db, path);
    }
    if (why)
        close();
    return why;
}

QSqlDatabase connection()
{
    return QSqlDatabase::database();
}

void close()
{
    const QString name = QLatin1String(QSqlDatabase::defaultConnection);
    if (!QSqlDatabase::contains(name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace Database
