/*
 * Wraps an import's work in a single Db::save and adds the closing progress check and the audit
 * row inside it. A refusal from any of these three keeps nothing.
 */
#include "core/ImportSave.h"

#include "core/AuditLog.h"
#include "core/Db.h"

namespace ImportSave
{

Refusal stopped(const SheetImport::Kind& kind)
{
    return {QString(), QStringLiteral("The import was stopped. No %1 was stored.").arg(kind.noun),
            kind.title, Msg::Icon::Information};
}

Refusal rowRefused(const SheetImport::Kind& kind, int line, const QString& why)
{
    return {QString(), QStringLiteral("Row %1: %2").arg(line).arg(why), kind.title,
            Msg::Icon::Critical};
}

Result<int> save(const SheetImport::Kind& kind, const Run& run, const std::function<Check()>& work)
{
    // An empty file is refused before any transaction is opened.
    if (run.count == 0)
        return Refusal{QString(), QStringLiteral("The file holds no %1 to import.").arg(kind.noun),
                       kind.title, Msg::Icon::Information};
    // When steps is 0 the progress ends at count: 120 rows give a final report of 120 of 120.
    const int steps = run.steps > 0 ? run.steps : run.count;
    const Check failed = Db::save([&]() -> Check {
        if (auto refused = work())
            return refused;
        // The progress is asked once more after the work, so a stop at the very end still undoes
        // every row.
        if (!SheetImport::keepsGoing(run.progress, steps, steps))
            return stopped(kind);
        return AuditLog::record(
            {run.auditKind, 0, 0, QString(), 0,
             QStringLiteral("%1 %2(s) from %3").arg(run.count).arg(kind.noun, run.fileName)});
    });
    if (failed)
        return *failed;
    return run.count;
}

} // namespace ImportSave
