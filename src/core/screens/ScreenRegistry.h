#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <concepts>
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

    // The one way to add a screen: `make` returns a new screen the caller owns, made from the
    // menu item's opening (a report screen takes its report kind) or from nothing.
    template <typename Make> void add(const QString& menuName, Make make)
    {
        if constexpr (std::invocable<Make, const ScreenOpening&>)
            m_factories.insert(menuName, Factory(std::move(make)));
        else
            m_factories.insert(
                menuName, [m = std::move(make)](const ScreenOpening&) -> QWidget* { return m(); });
    }
    // The items that open one shared screen (a RetargetableScreen), under one key.
    void share(const QString& screenKey, const QStringList& menuNames);
    QString screenKey(const QString& menuName) const { return m_shared.value(menuName); }
    // A printout started straight from the menu item.
    void addPrintout(const QString& menuName, Printout printout);

    bool contains(const QString& menuName) const;
    bool isPrintout(const QString& menuName) const { return m_printouts.contains(menuName); }
    // A new screen for the item (the caller owns it), or nullptr when the item has none.
    QWidget* create(const ScreenOpening& opening) const;
    QWidget* create(const QString& menuName) const;
    void print(const QString& menuName) const;
    QStringList menuNames() const { return m_factories.keys() + m_printouts.keys(); }

private:
    QHash<QString, Factory> m_factories;
    QHash<QString, Printout> m_printouts;
    QHash<QString, QString> m_shared;
};
