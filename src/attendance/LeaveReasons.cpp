#include "attendance/LeaveReasons.h"

#include "core/DataEvents.h"
#include "core/Db.h"

namespace LeaveReasons
{

namespace
{

Check checkNew(const QString& reason, const QString& oldReason)
{
    if (reason.isEmpty())
        return Refusal{QStringLiteral("TxtReason"), QStringLiteral("Enter reason"),
                       QStringLiteral("Incomplete Data")};
    if (reason.compare(oldReason, Qt::CaseInsensitive) == 0 && !oldReason.isEmpty())
        return {};
    const auto found = Db::number(
        QStringLiteral("select count(*) from leavereason where leavereason = ?"), {reason});
    if (!found)
        return found.refusal();
    if (*found > 0)
        return Refusal{
            QStringLiteral("TxtReason"), QStringLiteral("Duplicate Entry"), {}, Msg::Icon::None};
    return {};
}

} // namespace

Result<QStringList> all()
{
    const auto rs = Db::read(QStringLiteral("select leavereason from leavereason order by id"));
    if (!rs)
        return rs.refusal();
    QStringList reasons;
    Recordset r = *rs;
    for (r.moveFirst(); !r.eof(); r.moveNext())
        reasons << r.value(0).toString();
    return reasons;
}

Result<QString> add(const QString& typed)
{
    const QString reason = typed.trimmed();
    if (const auto why = checkNew(reason, {}))
        return *why;
    if (const auto why = Db::exec(
            QStringLiteral("insert into leavereason (leavereason) values ('?')"), {reason}))
        return *why;
    DataEvents::announce({QStringLiteral("leavereason")});
    return reason;
}

Result<QString> rename(const QString& oldReason, const QString& typed)
{
    const QString reason = typed.trimmed();
    if (const auto why = checkNew(reason, oldReason))
        return *why;
    if (const auto why = Db::exec(
            QStringLiteral("update leavereason set leavereason = '?' where leavereason = '?'"),
            {reason, oldReason}))
        return *why;
    DataEvents::announce({QStringLiteral("leavereason")});
    return reason;
}

Check remove(const QString& reason)
{
    const auto why =
        Db::exec(QStringLiteral("delete from leavereason where leavereason = '?'"), {reason});
    if (!why)
        DataEvents::announce({QStringLiteral("leavereason")});
    return why;
}

} // namespace LeaveReasons
