/*
 * Keeps the list of leave reasons in the leavereason table. add and rename trim the typed text,
 * then run checkNew inside the same Db::save as their write, so the duplicate count and the write
 * happen together. remove deletes without any check.
 */
#include "attendance/LeaveReasons.h"

#include "core/Db.h"

namespace LeaveReasons
{

namespace
{

// An empty reason is refused. Renaming a reason to itself in another case passes without a query,
// so "sick" to "Sick" is allowed. Otherwise, any stored row with the same text refuses it.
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
    // Only the field and message are given here, with no title and no icon, unlike the
    // empty-reason refusal.
    if (*found > 0)
        return Refusal{
            QStringLiteral("TxtReason"), QStringLiteral("Duplicate Entry"), {}, Msg::Icon::None};
    return {};
}

} // namespace

Result<QStringList> all()
{
    return Db::texts(QStringLiteral("select leavereason from leavereason order by id"));
}

Result<QString> add(const QString& typed)
{
    const QString reason = typed.trimmed();
    const Check failed = Db::save([&]() -> Check {
        if (const auto why = checkNew(reason, {}))
            return why;
        return Db::exec(QStringLiteral("insert into leavereason (leavereason) values ('?')"),
                        {reason});
    });
    // On refusal the refusal is returned; on success, the trimmed text, which may differ from what
    // was typed.
    if (failed)
        return *failed;
    return reason;
}

Result<QString> rename(const QString& oldReason, const QString& typed)
{
    const QString reason = typed.trimmed();
    const Check failed = Db::save([&]() -> Check {
        if (const auto why = checkNew(reason, oldReason))
            return why;
        return Db::exec(
            QStringLiteral("update leavereason set leavereason = '?' where leavereason = '?'"),
            {reason, oldReason});
    });
    if (failed)
        return *failed;
    return reason;
}

Check remove(const QString& reason)
{
    // No existence or use check: removing a reason that is not stored just runs the delete.
    return Db::save([&] {
        return Db::exec(QStringLiteral("delete from leavereason where leavereason = '?'"),
                        {reason});
    });
}

} // namespace LeaveReasons
