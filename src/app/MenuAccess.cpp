#include "app/MenuAccess.h"

#include "app/MenuTree.h"

#include <QAction>
#include <QWidget>

QString MenuNameForId(int menuid)
{
    const MenuEntry* entry = menuEntry(menuid);
    return entry ? QString::fromLatin1(entry->name) : QString();
}

void SetMenuAccess(QWidget* mainWindow, int menuid)
{
    const QString name = MenuNameForId(menuid);
    if (!mainWindow || name.isEmpty())
        return;
    // Hidden, not disabled: the user does not see what he may not use.
    for (QAction* action : mainWindow->findChildren<QAction*>(name))
        action->setVisible(false);
}
