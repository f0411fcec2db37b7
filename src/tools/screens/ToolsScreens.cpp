/*
 * Links the Tools menu items to what they open: the backup, restore and audit log screens are each
 * made new by their factories, and compacting runs as a plain action.
 */
#include "tools/screens/ToolsScreens.h"

#include "core/DatabaseBackup.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenRegistry.h"
#include "tools/screens/FrmAuditLog.h"
#include "tools/screens/FrmBackup.h"
#include "tools/screens/FrmRestore.h"

#include <QApplication>
#include <QLocale>

namespace
{

void compactDatabase()
{
    // The wait cursor covers only the compacting and is restored before any message box.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto freed = DatabaseBackup::compact();
    QApplication::restoreOverrideCursor();
    if (!freed) {
        // A refusal carries its own title and icon, which are shown as they are.
        Msg::box(freed.refusal().message, freed.refusal().title, freed.refusal().icon);
        return;
    }
    Msg::box(QStringLiteral("The database is compacted: %1 freed.")
                 .arg(QLocale().formattedDataSize(*freed)),
             QStringLiteral("Compact Database"), Msg::Icon::Information);
}

} // namespace

void registerToolsScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("MnuBackup"), [] { return new FrmBackup; });
    registry.add(QStringLiteral("MnuRestore"), [] { return new FrmRestore; });
    registry.add(QStringLiteral("MnuAuditLog"), [] { return new FrmAuditLog; });
    registry.addPrintout(QStringLiteral("MnuCompact"), compactDatabase);
}
