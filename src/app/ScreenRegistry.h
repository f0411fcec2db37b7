#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

// What the menu item that opens a screen tells it.
struct ScreenOpening {
    QString menuName;
    QString reportKind; // the report a report-selection screen makes; empty for other screens
    QString caption;    // the window title the item gives; empty keeps the screen's own
};

// A screen several menu items share (one report screen for several kinds of report): opened
// again from another of its items, it takes that item's kind and reloads instead of a second
// window opening.
class RetargetableScreen
{
public:
    virtual ~RetargetableScreen() = default;
    virtual void retarget(const ScreenOpening& opening) = 0;
};

// What each menu item does: each subsystem adds its screens and printouts under the menu item's
// objectName (register<Sub>Screens); the main window enables the items that have one.
class ScreenRegistry
{
public:
    using Factory = std::function<QWidget*(const ScreenOpening&)>;
    using Printout = std::function<void()>;

    // A screen that needs nothing from its menu item.
    void add(const QString& menuName, std::function<QWidget*()> factory)
    {
        m_factories.insert(menuName,
                           [f = std::move(factory)](const ScreenOpening&) { return f(); });
    }
    // A screen made for its menu item (a report screen takes the item's report kind).
    void add(const QString& menuName, Factory factory)
    {
        m_factories.insert(menuName, std::move(factory));
    }
    // The items that open one shared screen (a RetargetableScreen), under one key.
    void share(const QString& screenKey, const QStringList& menuNames)
    {
        for (const QString& name : menuNames)
            m_shared.insert(name, screenKey);
    }
    QString screenKey(const QString& menuName) const { return m_shared.value(menuName); }
    // A printout started straight from the menu item.
    void addPrintout(const QString& menuName, Printout printout)
    {
        m_printouts.insert(menuName, std::move(printout));
    }

    bool contains(const QString& menuName) const
    {
        return m_factories.contains(menuName) || m_printouts.contains(menuName);
    }
    bool isPrintout(const QString& menuName) const { return m_printouts.contains(menuName); }
    // A new screen for the item (the caller owns it), or nullptr when the item has none.
    QWidget* create(const ScreenOpening& opening) const
    {
        const auto it = m_factories.constFind(opening.menuName);
        return it == m_factories.constEnd() ? nullptr : (*it)(opening);
    }
    QWidget* create(const QString& menuName) const
    {
        return create(ScreenOpening{menuName, {}, {}});
    }
    void print(const QString& menuName) const
    {
        if (const auto it = m_printouts.constFind(menuName); it != m_printouts.constEnd())
            (*it)();
    }
    QStringList menuNames() const { return m_factories.keys() + m_printouts.keys(); }

private:
    QHash<QString, Factory> m_factories;
    QHash<QString, Printout> m_printouts;
    QHash<QString, QString> m_shared;
};
