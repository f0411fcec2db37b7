#pragma once

#include "core/screens/ScreenRegistry.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
struct MenuEntry;
class QAction;
class FrmGuide;

// The frame of the program: the menus, the work area holding the child screens, the status bar.
class MDIFeeMain : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr const char* DesignCaption = "Kavro Public School - KAVRO Orvanta";

    explicit MDIFeeMain(ScreenRegistry registry, QWidget* parent = nullptr);

    // Opens the screen of the menu item, cascaded below the screens already open, or brings it
    // forward when it is open already; nullptr when the item has no screen.
    QWidget* openScreen(const QString& menuName);
    // The same with what the menu item tells the screen (its report kind and caption).
    QWidget* openScreen(const ScreenOpening& opening);
    // Done once, on the first activation: the school's name in the caption, or the school
    // details asked for first.
    void firstActivation();
    // Starts the desktop's calculator.
    void runCalculator();
    // After the login: the school at a glance fills the work area, for a user who may see it.
    void showStartScreen();

    QMdiArea* workArea() const { return m_area; }
    QAction* menuAction(const QString& menuName) const;
    // Shows the guide at the page of the screen in use (F1).
    void showGuide();
    // The guide's window; null until it is first shown.
    FrmGuide* guide() const;
    // Version, data in use and licence, in a message box.
    void showAbout();
    // Ctrl+F: finds a student and opens him in Student Master, when the user's rights allow.
    void findStudent();
    // Whether the user may open the item: it and the menus above it are shown to him.
    bool mayOpen(const QString& menuName) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The menu bar from the one menu table.
    void buildMenus();
    // Window and Help: for every user, so they are not in the menu tree of the rights.
    void buildWindowMenu();
    void buildHelpMenu();
    void buildFindAction();
    void listOpenScreens(QMenu* menu);
    // Where a new screen goes: the first step of the cascade no open screen stands on.
    QPoint cascadeSlot(const QMdiSubWindow* fresh) const;
    // Esc: closes the screen, asking first when it holds typed text not saved.
    void closeAsking(QMdiSubWindow* sub);
    void dispatch(const MenuEntry& item);
    void askSchoolDetails();
    void showSchoolName();
    QMdiSubWindow* openSharing(const QString& menuName) const;

    ScreenRegistry m_registry;
    QMdiArea* m_area = nullptr;
    QHash<QString, QPointer<QMdiSubWindow>> m_open;
    QPointer<FrmGuide> m_guide;
    bool m_activated = false;
};
