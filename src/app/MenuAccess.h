#pragma once

#include <QString>

class QWidget;

// objectName of the main-window menu item that carries the permission id; empty for an
// unknown id.
QString MenuNameForId(int menuid);

// Hides the main window's menu item of that permission id; any other id does nothing.
void SetMenuAccess(QWidget* mainWindow, int menuid);
