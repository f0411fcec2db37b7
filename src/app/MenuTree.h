#pragma once

#include <QList>
#include <QString>

// The main window's menu tree: the one table the menu bar, the permission ids of the rights and
// what each item opens are taken from. Rows in menu-bar order, parents before their items.
struct MenuEntry {
    enum class Kind { Menu, Item, Separator };
    const char* name;    // objectName of the menu or item; nullptr for a separator
    const char* caption; // with its & key
    const char* parent;  // the menu it is in; nullptr for the menu bar
    int id;              // permission id (the menuid of its rights); 0 for an item without one
    Kind kind;
    const char* reportKind = nullptr;    // what a report selection screen makes
    const char* screenCaption = nullptr; // the window title the item gives its screen
};

const QList<MenuEntry>& menuTree();

// The entry of that objectName or permission id; nullptr when there is none.
const MenuEntry* menuEntry(const QString& name);
const MenuEntry* menuEntry(int id);
