#pragma once

#include <QString>
#include <QStringList>

class ScreenRegistry;

// The master lists printed straight from the main window's menus.
namespace MasterPrintouts
{

// The menu items that print, by objectName.
QStringList menuNames();
// Prepares the shared report component for the item's printout; false for another item.
bool prepare(const QString& menuName);
// Prepares and runs it (the preview opens in the work area).
void print(const QString& menuName);
// Puts the printouts on their menu items.
void registerPrintouts(ScreenRegistry& registry);

} // namespace MasterPrintouts
