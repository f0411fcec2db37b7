/*
 * Finds each subsystem's embedded SQL files and numbered upgrade steps, splits files into
 * statements, and runs them to create or upgrade a database. create runs every file from files()
 * in one transaction, then stamps currentVersion and syncs the key sequences. upgrade first
 * refuses duplicate step numbers. It then runs each step past the stored version in an inner
 * transaction together with its version stamp, all inside one outer transaction. finish commits or
 * rolls these back. Each statement is translated for the connection's engine before it runs.
 */
#include "core/Schema.h"

#include "core/DatabaseDialect.h"
#include "core/UserAccounts.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace Schema
{
namespace
{

// Returns the reason when the file cannot be opened and leaves *text untouched; nullopt means
// *text now holds the file read as UTF-8.
std::optional<QString> readText(const QString& path, QString* text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot read %1").arg(path);
    *text = QString::fromUtf8(file.readAll());
    return std::nullopt;
}

// Runs one statement; a step may use :currentyear for the year of today.
bool runStatement(QSqlQuery& q, const QString& statement)
{
    static const QString year = QStringLiteral(":currentyear");
    // A statement without the marker runs directly; only one that contains it is prepared, so the
    // year can be bound.
    if (!statement.contains(year))
        return q.exec(statement);
    if (!q.prepare(statement))
        return false;
    q.bindValue(year, QDate::currentDate().year());
    return q.exec();
}

std::optional<QString> runFile(const QSqlDatabase& db, const QString& path)
{
    QString text;
    if (auto why = readText(path, &text))
        return why;
    QSqlQuery q(db);
    const Database::Engine engine = Database::engine(db);
    // Stops at the first failing statement; the reason gives the file name, the driver's error and
    // the first 200 characters of the statement as written, before translation.
    for (const QString& statement : statements(text)) {
        if (!runStatement(q, DatabaseDialect::translate(engine, statement)))
            return QStringLiteral("%1: %2 in\n%3")
                .arg(QFileInfo(path).fileName(), q.lastError().text(), statement.left(200));
    }
    return std::nullopt;
}

bool appliesTo(const QString& fileName, Database::Engine engine)
{
    // "0005-x.pgsql.sql" is skipped on SQLite and "schema.sqlite.sql" on PostgreSQL; any other
    // name, such as "schema.sql", applies to both.
    if (fileName.endsWith(QStringLiteral(".sqlite.sql")))
        return engine == Database::Engine::SQLite;
    if (fileName.endsWith(QStringLiteral(".pgsql.sql")))
        return engine == Database::Engine::PostgreSQL;
    return true;
}

// Ends the transaction begun for a step or the creation; the reason when it could not commit.
std::optional<QString> finish(const QSqlDatabase& db, std::optional<QString> why)
{
    QString error;
    // A commit is tried only when there is no reason yet. When the commit fails, the rollback runs
    // and the commit's error becomes the reason. An earlier reason always wins over it.
    if (!why && Database::commit(db, &error))
        return std::nullopt;
    Database::rollback(db);
    return why ? why : std::optional<QString>(error);
}

// Steps done in code, for what the SQL of both engines cannot say: their upper() and their
// case-blind comparisons know the letters A to Z alone.
const Step CodeSteps[] = {
    {4, QStringLiteral("0004-user-names"), &UserAccounts::bringNamesIntoOneForm},
};

} // namespace

QStringList subsystems()
{
    QString text;
    // readText gives a value only on failure, so an unreadable list yields no subsystems at all.
    if (readText(QStringLiteral(":/schema/subsystems.txt"), &text))
        return {};
    return text.split(u'\n', Qt::SkipEmptyParts);
}

QStringList files(Database::Engine engine)
{
    QStringList list;
    for (const QString& sub : subsystems()) {
        for (const char* file :
             {"schema.sql", "schema.sqlite.sql", "schema.pgsql.sql", "seed.sql"}) {
            const QString path = QStringLiteral(":/schema/%1/%2").arg(sub, QLatin1String(file));
            // QFile::exists drops the files a subsystem does not ship, such as a missing seed.sql.
            if (appliesTo(path, engine) && QFile::exists(path))
                list << path;
        }
    }
    return list;
}

QStringList statements(const QString& sqlText)
{
    static const QRegularExpression endOfStatement(QStringLiteral(R"(;\s*$)"));
    static const QRegularExpression triggerHead(
        QStringLiteral(R"(^CREATE\s+(TEMP\s+|TEMPORARY\s+)?TRIGGER\b)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression triggerEnd(QStringLiteral(R"(^\s*END\s*;\s*$)"),
                                               QRegularExpression::CaseInsensitiveOption);
    QStringList result;
    QString current;
    for (const QString& line : sqlText.split(u'\n')) {
        // Measured on the text gathered before this line, so a "--" line inside an open quote or
        // $$ body stays part of that text.
        const bool quoted =
            current.count(u'\'') % 2 != 0 || current.count(QStringLiteral("$$")) % 2 != 0;
        if (!quoted && line.trimmed().startsWith(QStringLiteral("--")))
            continue;
        current += line + u'\n';
        if (!endOfStatement.match(line).hasMatch())
            continue;
        // Inside a quoted text or a $$ body the statement goes on.
        if (current.count(u'\'') % 2 != 0 || current.count(QStringLiteral("$$")) % 2 != 0)
            continue;
        // A trigger body holds statements ending in ';', so the trigger keeps gathering lines
        // until one holds only "END;".
        if (triggerHead.match(current.trimmed()).hasMatch() && !triggerEnd.match(line).hasMatch())
            continue;
        if (!current.trimmed().isEmpty())
            result << current.trimmed();
        current.clear();
    }
    // Text after the last ';' is kept as a final statement rather than dropped.
    if (!current.trimmed().isEmpty())
        result << current.trimmed();
    return result;
}

QList<Step> steps(Database::Engine engine)
{
    // "0004-user-names.sql" gives version 4; files without a leading number and dash are ignored.
    static const QRegularExpression name(QStringLiteral(R"(^(\d+)-.*\.sql$)"));
    QList<Step> list;
    for (const QString& sub : subsystems()) {
        const QDir dir(QStringLiteral(":/schema/%1/migrations").arg(sub));
        for (const QString& file : dir.entryList(QDir::Files, QDir::Name)) {
            const auto m = name.match(file);
            if (m.hasMatch() && appliesTo(file, engine))
                list.append({m.captured(1).toInt(), dir.filePath(file)});
        }
    }
    // Steps done in code are added for both engines.
    for (const Step& step : CodeSteps)
        list.append(step);
    // Ordered by version alone; a stable sort keeps equal numbers in subsystem and name order, so
    // sameNumber reports them as found.
    std::stable_sort(list.begin(), list.end(),
                     [](const Step& a, const Step& b) { return a.version < b.version; });
    return list;
}

int currentVersion()
{
    // Starts at 1 and takes the highest step over both engines, so a step for one engine still
    // raises the version for the other.
    int version = 1;
    for (const auto engine : {Database::Engine::SQLite, Database::Engine::PostgreSQL}) {
        for (const Step& s : steps(engine))
            version = std::max(version, s.version);
    }
    return version;
}

std::optional<QString> create(const QSqlDatabase& db)
{
    QString error;
    if (!Database::begin(db, &error))
        return error;
    std::optional<QString> why;
    for (const QString& path : files(Database::engine(db))) {
        if ((why = runFile(db, path)))
            break;
    }
    // The version stamp and the key-sequence sync share the create transaction, so a failure in
    // either leaves no tables behind.
    if (!why && (!DatabaseDialect::setSchemaVersion(db, currentVersion(), &error) ||
                 !DatabaseDialect::syncKeySequences(db, &error)))
        why = error;
    return finish(db, why);
}

std::optional<QString> sameNumber(const QList<Step>& all)
{
    // Reports the first pair found, the earlier step named first. With versions 3, 4, 4 it stops
    // at i = 2, j = 1.
    for (qsizetype i = 1; i < all.size(); ++i)
        for (qsizetype j = 0; j < i; ++j)
            if (all[i].version == all[j].version)
                return QStringLiteral("Two upgrade steps carry the number %1 (%2 and %3); the "
                                      "database was left as it was.")
                    .arg(all[i].version)
                    .arg(QFileInfo(all[j].path).fileName(), QFileInfo(all[i].path).fileName());
    return std::nullopt;
}

std::optional<QString> upgrade(const QSqlDatabase& db, int from)
{
    return upgrade(db, from, steps(Database::engine(db)));
}

std::optional<QString> upgrade(const QSqlDatabase& db, int from, const QList<Step>& all)
{
    // Checked before any transaction begins, so a duplicate leaves the database untouched.
    if (auto why = sameNumber(all))
        return why;
    // Each step is a transaction of its own with its version bump, nested in one around them
    // all, so a failing step leaves the file as it was before the upgrade began.
    QString error;
    if (!Database::begin(db, &error))
        return error;
    for (const Step& step : all) {
        // Steps at or below the stored version are skipped; from = 3 runs versions 4 and up.
        if (step.version <= from)
            continue;
        if (!Database::begin(db, &error))
            return finish(db, error);
        std::optional<QString> why = step.run ? step.run(db) : runFile(db, step.path);
        if (!why && !DatabaseDialect::setSchemaVersion(db, step.version, &error))
            why = error;
        // finish ends the step's own transaction. On failure, the extra rollback ends the outer
        // transaction, so earlier steps of this upgrade are undone too.
        if ((why = finish(db, why))) {
            Database::rollback(db);
            return QStringLiteral("The upgrade to data version %1 (%2) failed, and the database "
                                  "was left as it was: %3")
                .arg(step.version)
                .arg(QFileInfo(step.path).fileName(), *why);
        }
        // Tracks the last version reached, for the closing stamp below.
        from = step.version;
    }
    // The last steps may have been for the other engine alone.
    std::optional<QString> why;
    // On SQLite with steps up to 5 and a 6.pgsql.sql present, from ends at 5 while currentVersion
    // is 6, so 6 is stamped.
    if (from < currentVersion() && !DatabaseDialect::setSchemaVersion(db, currentVersion(), &error))
        why = error;
    return finish(db, why);
}

} // namespace Schema
