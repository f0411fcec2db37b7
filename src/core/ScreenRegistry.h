#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Which screen a menu item opens: each subsystem adds its screens under the menu item's
// objectName; the main window enables the items that have one.
class ScreenRegistry
{
public:
    using Factory = std::function<QWidget*()>;

    void add(const QString& menuName, Factory factory)
    {
        m_factories.insert(menuName, std::move(factory));
    }
    bool contains(const QString& menuName) const { return m_factories.contains(menuName); }
    QWidget* create(const QString& menuName) const
    {
        const auto it = m_factories.constFind(menuName);
        return it == m_factories.constEnd() ? nullptr : (*it)();
    }
    QStringList menuNames() const { return m_factories.keys(); }

private:
    QHash<QString, Factory> m_factories;
};
