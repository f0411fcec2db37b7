#include "core/DataAccess.h"

#include "core/DataEvents.h"
#include "core/Database.h"
#include "core/Startup.h"

Transaction::Transaction(const QSqlDatabase& db) : m_db(db)
{
    const bool outermost = !Database::inTransaction(m_db);
    m_active = Database::begin(m_db, &m_error);
    if (!m_active)
        qWarning("Transaction: %s", qPrintable(m_error));
    // Another PC may have changed the session or closed the financial year meanwhile; the save
    // works with what is stored now.
    if (m_active && outermost && m_db.connectionName() == Database::connection().connectionName())
        RefreshSharedValues();
}

Transaction::~Transaction()
{
    if (m_active)
        Database::rollback(m_db);
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    QStringList written;
    if (!Database::commit(m_db, &m_error, &written))
        return false;
    m_active = false;
    // Only the outermost commit hands tables back: what a nested save wrote may still be undone.
    if (!written.isEmpty())
        DataEvents::announce(written);
    return true;
}
