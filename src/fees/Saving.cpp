#include "fees/Saving.h"

#include "core/DataAccess.h"
#include "core/DataEvents.h"
#include "core/Db.h"

#include <QSqlDatabase>
#include <QSqlError>

namespace Fees
{

Check inTransaction(const std::function<Check()>& work, const QStringList& changedTables)
{
    {
        Transaction tx;
        if (!tx.isActive())
            return Db::failure(QSqlDatabase::database().lastError().text());
        if (auto failed = work())
            return failed;
        if (!tx.commit())
            return Db::failure(QSqlDatabase::database().lastError().text());
    }
    if (!changedTables.isEmpty())
        DataEvents::announce(changedTables);
    return {};
}

Refusal selectSession(const QString& field)
{
    return {field, QStringLiteral("Select Session"), QStringLiteral("Incomplete Data"),
            Msg::Icon::Critical};
}

} // namespace Fees
