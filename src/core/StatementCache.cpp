/*
 * Keeps prepared queries for a PostgreSQL connection in a hash keyed by SQL text. The hash is held
 * by a named child object of the connection's driver, so any handle to that connection finds it
 * again, and Qt deletes it with the driver. Other drivers get a freshly prepared query on every
 * call.
 */
#include "core/StatementCache.h"

#include <QHash>
#include <QObject>
#include <QSqlDriver>
#include <QSqlError>

namespace
{

// Kept on the connection's driver, so it goes with the connection.
class Kept : public QObject
{
public:
    explicit Kept(QObject* parent) : QObject(parent) { setObjectName(Name); }
    static constexpr auto Name = "orvanta-kept-statements";
    QHash<QString, std::shared_ptr<QSqlQuery>> queries;
};

// Enough for every statement a long task repeats; past it the oldest are not worth tracking.
constexpr qsizetype MaxKept = 256;

Kept* keptOf(const QSqlDatabase& db, bool make)
{
    QSqlDriver* driver = db.driver();
    if (!driver)
        return nullptr;
    auto* kept = dynamic_cast<Kept*>(
        driver->findChild<QObject*>(QLatin1String(Kept::Name), Qt::FindDirectChildrenOnly));
    if (!kept && make)
        kept = new Kept(driver);
    return kept;
}

bool worthKeeping(const QSqlDatabase& db)
{
    return db.driverName() == QLatin1String("QPSQL") && db.isOpen();
}

} // namespace

namespace StatementCache
{

std::shared_ptr<QSqlQuery> prepare(const QSqlDatabase& db, const QString& sql, QString* error)
{
    // An open QPSQL connection is the only case that gets a cache.
    Kept* kept = worthKeeping(db) ? keptOf(db, true) : nullptr;
    if (kept) {
        if (const auto it = kept->queries.constFind(sql); it != kept->queries.constEnd())
            return *it;
    }
    auto fresh = std::make_shared<QSqlQuery>(db);
    fresh->setForwardOnly(true);
    // A failed prepare is not kept, so the next call tries again.
    if (!fresh->prepare(sql)) {
        *error = fresh->lastError().text();
        return nullptr;
    }
    if (kept) {
        // At 256 entries the whole hash is dropped; callers still holding a shared pointer keep
        // their query alive.
        if (kept->queries.size() >= MaxKept)
            kept->queries.clear();
        kept->queries.insert(sql, fresh);
    }
    return fresh;
}

void clear(const QSqlDatabase& db)
{
    if (Kept* kept = keptOf(db, false))
        kept->queries.clear();
}

} // namespace StatementCache
