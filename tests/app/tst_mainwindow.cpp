/*
 * Drives the main window through its menus, keys and message boxes, one Qt Test slot per
 * behaviour. Each test builds a TestDb first, then an MDIFeeMain from a ScreenRegistry whose
 * lambdas build the screens, so a test can count or inspect what a menu item opens.
 * ScriptedMessages records every message box and returns the answer queued with msgs.answer, so
 * the answer must be set before the action that asks. Three local helpers give simple screens
 * (labelScreen), a screen with Alt-key buttons (buildButtonScreen) and a timer that closes stray
 * popups (PopupGuard).
 */
#include "ScriptedMessages.h"
#include "TestDb.h"

#include "app/FrmGuide.h"
#include "app/Guide.h"
#include "app/MDIFeeMain.h"
#include "app/MenuAccess.h"
#include "app/ProgramLook.h"
#include "core/Database.h"
#include "core/Db.h"
#include "core/Globals.h"
#include "core/screens/ScreenHabits.h"
#include "masters/SchoolSettings.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

// QtTest runs each private slot as a separate test, in declaration order; a slot ending in _data
// feeds rows to the slot of the same name, which then runs once per row.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void everyPermissionIdHasItsItem();
    void menuBarAsDesigned();
    void itemsEnabledByRegistry();
    void hiddenItemsStayHidden();
    void screensCascadeAndOpenOnce();
    void windowMenuListsOpenScreens();
    void escClosesAskingWhenTyped();
    void f1OpensTheGuideAtTheScreensPage();
    void aboutNamesVersionDataAndLicence();
    void reportKindAndCaption();
    void exitQuestion();
    void firstActivationCaption();
    void failedSchoolReadAsksNothing();
    void calculatorMissing();
    void everyWindowShowsTheProgramIcon();
    void opensQuickly();
    void typingStartsInTheScreensChosenBox();
    void altLettersPressScreenButtons_data();
    void altLettersPressScreenButtons();
};

namespace
{

// The smallest screen a factory can return: only its window title matters, because the tests
// compare it with the sub-window caption. It is created with no parent.
QWidget* labelScreen(const QString& title)
{
    auto* w = new QLabel(QStringLiteral("screen"));
    w->setWindowTitle(title);
    return w;
}

// A data-entry screen: a box to type in and buttons whose Alt keys the menu bar uses too.
struct ButtonScreen {
    // Set by buildButtonScreen; the test reaches the screen's widgets through these fields after
    // the registry has built it.
    QWidget* widget = nullptr;
    QLineEdit* box = nullptr;
    // Keyed by the caption as set, ampersand included, so the data rows' "&Print" finds its
    // button.
    QHash<QString, QPushButton*> buttons;
    // Click counts per caption; a button added by the "add" change counts under "twin" instead.
    QHash<QString, int> pressed;
};

// The click lambdas capture screen by reference, so the ButtonScreen must outlive the widget; in
// the test it is declared before the main window and so is destroyed after it.
QWidget* buildButtonScreen(ButtonScreen& screen, bool habits)
{
    auto* w = new QWidget;
    w->setWindowTitle(QStringLiteral("Buttons"));
    auto* layout = new QVBoxLayout(w);
    // The box starts as "AB" so the test can check afterwards that an Alt letter never typed into
    // it.
    screen.box = new QLineEdit(QStringLiteral("AB"), w);
    layout->addWidget(screen.box);
    for (const char* caption : {"&Print", "&Refresh", "&Cancel", "&Edit", "&Find", "&Save"}) {
        auto* button = new QPushButton(QString::fromLatin1(caption), w);
        layout->addWidget(button);
        screen.buttons.insert(button->text(), button);
        QObject::connect(button, &QPushButton::clicked, w,
                         [&screen, button] { ++screen.pressed[button->text()]; });
    }
    // The Alt-key test runs once with these habits and once without them, so button handling must
    // not depend on them.
    if (habits)
        ScreenHabits::install(w, ScreenHabits::UpperCase | ScreenHabits::EnterAsTab);
    screen.widget = w;
    return w;
}

// Closes any menu or dialog a key opened, so that a fault fails the test instead of hanging it
// in the popup's or dialog's event loop.
class PopupGuard
{
public:
    // Polls every 200 ms, but only while some event loop runs (QTRY, qWait or a dialog's own
    // loop). It records the class of each popup or modal it closes, so the test can fail on that
    // list rather than hang. The timer is a member, so it stops when the guard is destroyed.
    PopupGuard()
    {
        m_timer.setInterval(200);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                m_closed << popup->metaObject()->className();
                popup->close();
            }
            if (QWidget* modal = QApplication::activeModalWidget()) {
                m_closed << modal->metaObject()->className();
                modal->close();
            }
        });
        m_timer.start();
    }
    QStringList closed() const { return m_closed; }

private:
    QTimer m_timer;
    QStringList m_closed;
};

} // namespace

// Ids 1 to 96 each need a named action in the window and exactly one row in the menu table; 0 and
// 97, just outside that range, must give an empty name.
void TestMainWindow::everyPermissionIdHasItsItem()
{
    TestDb db;
    // An empty registry: no screen is registered, yet every action must still exist.
    MDIFeeMain main{ScreenRegistry{}};
    for (int id = 1; id <= 96; ++id) {
        const QString name = MenuNameForId(id);
        QVERIFY2(main.menuAction(name), qPrintable(name));
        // The delivered menu tree agrees with the ids.
        QCOMPARE(db.count("menu", "menuid = ?", {id}), 1);
    }
    QVERIFY(MenuNameForId(0).isEmpty());
    QVERIFY(MenuNameForId(97).isEmpty());
    // These four actions must exist as well, whatever the id loop covers.
    for (const char* open :
         {"mnudivmaster", "mnumonthlystudentattendance", "mnumonthly", "mnucancel"})
        QVERIFY(main.menuAction(open));
}

// The top-level captions are compared in order and with their mnemonics, so moving or renaming a
// menu breaks this test.
void TestMainWindow::menuBarAsDesigned()
{
    TestDb db;
    MDIFeeMain main{ScreenRegistry{}};
    QStringList captions;
    for (QAction* top : main.menuBar()->actions())
        captions << top->text();
    QCOMPARE(captions, (QStringList{"&File", "&Masters", "&Transaction", "F&ee", "&Attendance",
                                    "Report &Card", "Mis&cellaneous", "&Reports (General)",
                                    "Re&ports (Fee)", "T&ools", "&Window", "&Help"}));
    QCOMPARE(main.menuAction("MnuExt")->shortcut(), QKeySequence("Ctrl+X"));
    QCOMPARE(main.menuAction("MnuFeeDeposit")->text(), QString("Fee &Deposit "));
    // The caption is expected with both ampersands exactly as listed.
    QCOMPARE(main.menuAction("mnuclassper")->text(), QString("&C&lass Performance"));
    QCOMPARE(main.menuAction("mnuParent")->text(), QString("&Parents' Details"));

    // Separators stand before these items.
    for (const char* name : {"MnuExt", "MnuGenDues", "mnumonthlystudentattendance", "MnuTeachLeave",
                             "mnutestannounce", "mnugradeSheet"}) {
        QAction* item = main.menuAction(name);
        // Assumes the first associated object is the menu that holds the item; at > 0 also fails
        // an item that is first in its menu.
        const auto siblings = item->associatedObjects();
        auto* menu = qobject_cast<QMenu*>(siblings.first());
        const auto actions = menu->actions();
        const auto at = actions.indexOf(item);
        QVERIFY2(at > 0 && actions[at - 1]->isSeparator(), name);
    }
    const auto* status = main.findChild<QStatusBar*>("StatusBar1");
    // The first label in the status bar must carry the date-format notice.
    QVERIFY(status->findChild<QLabel*>()->text() == "Date Format DD/MM/YYYY");
    QCOMPARE(main.windowTitle(), QString("Kavro Public School - KAVRO Orvanta"));
}

// A screen item is enabled only when the registry has its screen: MnuSch is registered, mnuRooms
// is not. Exit and calculator are on with no registration, while compact and backup stay off.
void TestMainWindow::itemsEnabledByRegistry()
{
    TestDb db;
    ScreenRegistry registry;
    registry.add("MnuSch", [] { return labelScreen("School Details"); });
    int runs = 0;
    // All four printouts share one counter, so triggering only mnuTeacher must make it exactly 1.
    for (const char* printout : {"mnuRouteDetail", "MnuTrans", "mnuFloorRoom", "mnuTeacher"})
        registry.addPrintout(printout, [&runs] { ++runs; });
    MDIFeeMain main{registry};
    QVERIFY(main.menuAction("MnuSch")->isEnabled());
    QVERIFY(!main.menuAction("mnuRooms")->isEnabled());
    QVERIFY(main.menuAction("MnuExt")->isEnabled());
    QVERIFY(main.menuAction("MnuCalc")->isEnabled());
    for (const char* off : {"MnuCompact", "MnuBackup"})
        QVERIFY2(!main.menuAction(off)->isEnabled(), off);
    for (const char* printout : {"mnuRouteDetail", "MnuTrans", "mnuFloorRoom", "mnuTeacher"})
        QVERIFY2(main.menuAction(printout)->isEnabled(), printout);
    main.menuAction("mnuTeacher")->trigger();
    QCOMPARE(runs, 1);
}

void TestMainWindow::hiddenItemsStayHidden()
{
    TestDb db;
    ScriptedMessages msgs;
    // A school row makes firstActivation find a name, as firstActivationCaption shows; without it
    // activation would take another path.
    db.exec("insert into libdtl (libname) values ('GREEN VALLEY')");
    MDIFeeMain main{ScreenRegistry{}};
    SetMenuAccess(&main, 6);
    SetMenuAccess(&main, 73);
    // 999 lies outside the 1 to 96 range that everyPermissionIdHasItsItem checks.
    SetMenuAccess(&main, 999); // unknown ids do nothing
    main.show();
    main.firstActivation();
    // A later activation must not bring the hidden items back.
    QCoreApplication::sendEvent(&main, new QEvent(QEvent::WindowActivate));
    QVERIFY(!main.menuAction("MnuExt")->isVisible());
    QVERIFY(!main.menuAction("mnutools")->isVisible());
    QVERIFY(main.menuAction("MnuSch")->isVisible());
    // The close box still asks.
    msgs.answer(Msg::Answer::No);
    QVERIFY(!main.close());
    QCOMPARE(msgs.last().text, QString("Would you like to exit from the application"));
}

// The three screens open in trigger order, so subWindowList gives them as Admin, School, Rooms.
void TestMainWindow::screensCascadeAndOpenOnce()
{
    TestDb db;
    ScriptedMessages msgs;
    db.exec("insert into libdtl (libname) values ('GREEN VALLEY')");
    int created = 0;
    ScreenRegistry registry;
    registry.add("MnuAdmn", [&created] {
        ++created;
        return labelScreen("Administrative Details");
    });
    registry.add("MnuSch", [] { return labelScreen("School Details"); });
    registry.add("mnuRooms", [] { return labelScreen("Room Details"); });
    MDIFeeMain main{registry};
    main.resize(1000, 700);
    main.show();
    for (const char* item : {"MnuAdmn", "MnuSch", "mnuRooms"})
        main.menuAction(item)->trigger();
    // Each lies one title bar below and right of the one before: every caption can be clicked.
    const auto open = main.workArea()->subWindowList();
    QCOMPARE(open.size(), 3);
    QCOMPARE(open[0]->pos(), QPoint(0, 0));
    // The inner widget's top inside the sub-window is the height of its title bar, the smallest
    // step that leaves each caption clickable.
    const int titleBar = open[0]->widget()->geometry().top();
    for (int i = 1; i < 3; ++i) {
        const QPoint step = open[i]->pos() - open[i - 1]->pos();
        QVERIFY2(step.x() >= titleBar && step.y() >= titleBar, qPrintable(QString::number(i)));
    }
    QCOMPARE(main.workArea()->activeSubWindow()->windowTitle(), QString("Room Details"));
    // Triggering an open screen again activates it without calling the factory: created stays 1
    // and three windows remain.
    main.menuAction("MnuAdmn")->trigger();
    QCOMPARE(created, 1);
    QCOMPARE(main.workArea()->subWindowList().size(), 3);
    QMdiSubWindow* admin = main.workArea()->activeSubWindow();
    QCOMPARE(admin->windowTitle(), QString("Administrative Details"));
    // A screen smaller than its caption still shows the whole caption.
    QVERIFY(admin->width() > admin->fontMetrics().horizontalAdvance(admin->windowTitle()) +
                                 admin->widget()->sizeHint().width());
    // Closed, it opens afresh, in the place it left free.
    admin->close();
    // QTRY polls, because the closed sub-window may leave the list only after further events.
    QTRY_COMPARE(main.workArea()->subWindowList().size(), 2);
    main.menuAction("MnuAdmn")->trigger();
    QCOMPARE(created, 2);
    // Reopened, the screen takes the free top-left slot rather than a step after the last window.
    QCOMPARE(main.workArea()->activeSubWindow()->pos(), QPoint(0, 0));
    // A work area too small for another step starts the cascade again at the top left.
    main.workArea()->closeAllSubWindows();
    QTRY_COMPARE(main.workArea()->subWindowList().size(), 0);
    // At 400 by 200 a third step would leave the viewport; every top-left corner must stay inside
    // it.
    main.resize(400, 200);
    QCoreApplication::processEvents();
    for (const char* item : {"MnuAdmn", "MnuSch", "mnuRooms"})
        main.menuAction(item)->trigger();
    for (const QMdiSubWindow* sub : main.workArea()->subWindowList())
        QVERIFY(main.workArea()->viewport()->rect().contains(sub->pos()));
}

void TestMainWindow::windowMenuListsOpenScreens()
{
    TestDb db;
    ScriptedMessages msgs;
    ScreenRegistry registry;
    registry.add("MnuAdmn", [] { return labelScreen("Administrative Details"); });
    registry.add("mnuParent", [] { return labelScreen("report"); });
    MDIFeeMain main{registry};
    main.resize(1000, 700);
    main.show();
    auto* menu = main.findChild<QMenu*>("mnuWindow");
    // Emitting aboutToShow makes the menu rebuild its list as it would before popping up.
    // Separators are written as "-" and checked entries get " *".
    const auto listed = [menu] {
        emit menu->aboutToShow();
        QStringList items;
        for (QAction* a : menu->actions())
            items << (a->isSeparator() ? QString("-")
                                       : a->text() + (a->isChecked() ? QString(" *") : QString()));
        return items;
    };
    QCOMPARE(listed(), (QStringList{"&Cascade", "&Tile"}));
    // With no screen open, Cascade is disabled.
    QVERIFY(!main.menuAction("mnuCascade")->isEnabled());
    main.menuAction("MnuAdmn")->trigger();
    main.menuAction("mnuParent")->trigger(); // its caption "&Parents' Details" keeps its &
    // Entries are numbered &1, &2 in opening order, and the caption's own & is doubled so it shows
    // literally. The active screen is checked. mnuParent's screen was titled "report" but is
    // listed under its menu caption.
    QCOMPARE(listed(), (QStringList{"&Cascade", "&Tile", "-", "&1 Administrative Details",
                                    "&2 &&Parents' Details *"}));
    // Index 3 is "&1 Administrative Details": Cascade, Tile and the separator come first.
    menu->actions().at(3)->trigger();
    QCOMPARE(main.workArea()->activeSubWindow()->windowTitle(), QString("Administrative Details"));
    // Tile puts them side by side; Cascade back in steps.
    main.menuAction("mnuTile")->trigger();
    const auto open = main.workArea()->subWindowList();
    QVERIFY(!open[0]->geometry().intersects(open[1]->geometry()));
    main.menuAction("mnuCascade")->trigger();
    QVERIFY(open[0]->pos() != open[1]->pos());
    // The Window and Help menus are every user's: no right hides them.
    for (int id = 1; id <= 96; ++id)
        SetMenuAccess(&main, id);
    QVERIFY(main.menuAction("mnuWindow")->isVisible());
    QVERIFY(main.menuAction("mnuHelp")->isVisible());
}

// The screen asks before closing only when the user typed something since the last save. Text set
// by the program, a save, or a grid refill clear that state, and a screen's own unsavedInput
// property overrides it. msgs.shown() counts every question so far: 0, 2, 2, 3, 3, 4 through the
// cases.
void TestMainWindow::escClosesAskingWhenTyped()
{
    TestDb db;
    ScriptedMessages msgs;
    // A form with a box, a text area and a grid, the way data-entry screens are made.
    struct Form {
        QLineEdit* box = nullptr;
        QTableWidget* grid = nullptr;
    };
    Form form;
    const auto makeForm = [&form] {
        auto* w = new QWidget;
        w->setObjectName("FrmForm");
        w->setWindowTitle("Form");
        auto* layout = new QVBoxLayout(w);
        form.box = new QLineEdit(w);
        form.grid = new QTableWidget(2, 2, w);
        // A grid that takes its codes itself, as the attendance grids do.
        form.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        layout->addWidget(form.box);
        layout->addWidget(form.grid);
        form.box->setFocus();
        return w;
    };
    ScreenRegistry registry;
    registry.add("MnuAdmn", makeForm);
    MDIFeeMain main{registry};
    main.resize(900, 600);
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    // openScreen returns before focus settles, so the helper waits until the box holds it.
    const auto open = [&] {
        main.openScreen(QStringLiteral("MnuAdmn"));
        QTRY_COMPARE(QApplication::focusWidget(), form.box);
    };
    const auto esc = [&] {
        // Esc goes to whatever holds the focus, the box or the grid, as a user's key would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCoreApplication::processEvents();
    };
    const auto windows = [&main] { return main.workArea()->subWindowList().size(); };
    const QString question("Close this screen without saving what you typed?");

    // Nothing typed, or only what the program showed: closes without a question.
    open();
    form.box->setText("SHOWN BY THE SCREEN");
    esc();
    QTRY_COMPARE(windows(), 0);
    QVERIFY(msgs.shown().isEmpty());

    // Typed: asks; No keeps the screen and the text, Yes closes.
    open();
    QTest::keyClicks(form.box, "RAM");
    // The answer is queued before Esc; No must keep both the window and the typed text.
    msgs.answer(Msg::Answer::No);
    esc();
    QCOMPARE(windows(), 1);
    QCOMPARE(msgs.last().text, question);
    QCOMPARE(msgs.last().buttons, Msg::Buttons::YesNo);
    QCOMPARE(form.box->text(), QString("RAM"));
    msgs.answer(Msg::Answer::Yes);
    esc();
    QTRY_COMPARE(windows(), 0);
    QCOMPARE(msgs.shown().size(), 2);

    // Typed, then saved from this screen: closes without a question.
    open();
    QTest::keyClicks(form.box, "RAM");
    // Db::save must return a false value here for the test to go on; after that save Esc closes
    // with no question, so the count stays 2.
    QVERIFY(!Db::save([] { return Db::exec("insert into house (house) values ('RED')"); }));
    esc();
    QTRY_COMPARE(windows(), 0);
    QCOMPARE(msgs.shown().size(), 2);

    // A grid cell typed into counts; refilled by the screen, it no longer does.
    open();
    form.grid->setFocus();
    form.grid->setCurrentCell(0, 0);
    QTest::keyClicks(form.grid, "P");
    msgs.answer(Msg::Answer::No);
    esc();
    QCOMPARE(windows(), 1);
    QCOMPARE(msgs.shown().size(), 3);
    // Emptying the grid, as a screen does when it refills, clears the typed state, so the next Esc
    // closes without a fourth question.
    form.grid->setRowCount(0);
    esc();
    QTRY_COMPARE(windows(), 0);
    QCOMPARE(msgs.shown().size(), 3);

    // A screen that keeps its own account decides alone.
    open();
    // Nothing is typed, yet the property alone makes Esc ask; after No the window stays.
    main.workArea()->activeSubWindow()->widget()->setProperty("unsavedInput", true);
    msgs.answer(Msg::Answer::No);
    esc();
    QCOMPARE(windows(), 1);
    QCOMPARE(msgs.shown().size(), 4);
}

void TestMainWindow::f1OpensTheGuideAtTheScreensPage()
{
    TestDb db;
    ScriptedMessages msgs;
    // Every page the guide lists opens, and the screens it names lead to it.
    QVERIFY(Guide::pages().size() > 10);
    const Guide::Page& deposit = Guide::pageForScreen("FrmFeeDeposit");
    QVERIFY(deposit.screens.contains("FrmFeeDeposit"));
    QCOMPARE(Guide::pageForScreen("NoSuchScreen").file, Guide::pages().first().file);

    ScreenRegistry registry;
    registry.add("MnuFeeDeposit", [] {
        auto* w = labelScreen("Fee Deposit");
        w->setObjectName("FrmFeeDeposit");
        return w;
    });
    MDIFeeMain main{registry};
    main.resize(900, 600);
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    // With no screen open, F1 opens the guide at its first page.
    QTest::keyClick(&main, Qt::Key_F1);
    // F1 with no screen open creates the guide, and the guide opens at its first page.
    QVERIFY(main.guide() && main.guide()->isVisible());
    QCOMPARE(main.guide()->currentPage(), Guide::pages().first().file);
    main.openScreen(QStringLiteral("MnuFeeDeposit"));
    // The guide window took the activation, so the main window is activated again before F1 goes
    // to the screen.
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    // F1 on the screen widget picks the page whose screens list holds the widget's objectName,
    // "FrmFeeDeposit".
    QTest::keyClick(main.workArea()->activeSubWindow()->widget(), Qt::Key_F1);
    QCOMPARE(main.guide()->currentPage(), deposit.file);
    QCOMPARE(main.guide()->contents()->currentItem()->text(), deposit.title);
    // The page is shown with its pictures.
    const QString html = main.guide()->browser()->toHtml();
    QVERIFY(html.contains(deposit.title));
    QVERIFY(html.contains("<img"));

    // The search lists only the pages that hold every word.
    main.guide()->searchBox()->setText("receipt reprint");
    // A search keeps only pages holding every word, so it finds at least one page and fewer than
    // all.
    QVERIFY(main.guide()->contents()->count() >= 1);
    QVERIFY(main.guide()->contents()->count() < Guide::pages().size());
    main.guide()->searchBox()->setText("zzzqqq");
    // With no match, the list holds a single placeholder item.
    QCOMPARE(main.guide()->contents()->item(0)->text(), QString("(nothing found)"));
    main.guide()->searchBox()->clear();
    // Clearing the search restores every page.
    QCOMPARE(main.guide()->contents()->count(), Guide::pages().size());
}

void TestMainWindow::aboutNamesVersionDataAndLicence()
{
    TestDb db;
    ScriptedMessages msgs;
    MDIFeeMain main{ScreenRegistry{}};
    main.menuAction("mnuAbout")->trigger();
    QCOMPARE(msgs.last().title, QString("About Orvanta"));
    const QString text = msgs.last().text;
    // The macros are joined to the literal at compile time, so the text must carry exactly the
    // built version and licence.
    QVERIFY2(text.contains(QStringLiteral("Orvanta " ORVANTA_VERSION)), qPrintable(text));
    QVERIFY2(text.contains(Database::description()), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Licence: " ORVANTA_LICENCE)), qPrintable(text));
}

void TestMainWindow::reportKindAndCaption()
{
    TestDb db;
    ScriptedMessages msgs;
    ScreenRegistry registry;
    QStringList kinds;
    // The three items share one factory that takes a ScreenOpening; kinds grows in trigger order,
    // so entry i belongs to the i-th trigger.
    for (const char* name : {"mnuParent", "mnuApply", "mnuDues"})
        registry.add(name, [&kinds](const ScreenOpening& opening) {
            kinds << opening.reportKind;
            return labelScreen("frmReport");
        });
    MDIFeeMain main{registry};
    main.show();
    main.menuAction("mnuParent")->trigger();
    // value() gives an empty string if the factory was never called, so a missing call fails the
    // comparison instead of crashing.
    QCOMPARE(kinds.value(0), QString("PARENT DETAIL"));
    // mnuParent's title is replaced by its menu caption, mnuApply keeps the title its factory set,
    // and mnuDues gets its own caption.
    QCOMPARE(main.workArea()->activeSubWindow()->widget()->windowTitle(),
             QString("&Parents' Details"));
    main.menuAction("mnuApply")->trigger();
    QCOMPARE(kinds.value(1), QString("APPLICATION"));
    QCOMPARE(main.workArea()->activeSubWindow()->widget()->windowTitle(), QString("frmReport"));
    main.menuAction("mnuDues")->trigger();
    QCOMPARE(kinds.value(2), QString("FEEDUE"));
    QCOMPARE(main.workArea()->activeSubWindow()->widget()->windowTitle(),
             QString("Due Fee Report"));
}

void TestMainWindow::exitQuestion()
{
    TestDb db;
    ScriptedMessages msgs;
    ScreenRegistry registry;
    registry.add("MnuSch", [] { return labelScreen("School Details"); });
    MDIFeeMain main{registry};
    main.show();
    main.menuAction("MnuSch")->trigger();
    // No must leave the window visible and the open screen in place.
    msgs.answer(Msg::Answer::No);
    main.menuAction("MnuExt")->trigger();
    QCOMPARE(msgs.last().title, QString("Exit Confirmation"));
    QCOMPARE(msgs.last().icon, Msg::Icon::Question);
    QCOMPARE(msgs.last().buttons, Msg::Buttons::YesNo);
    QVERIFY(main.isVisible());
    QCOMPARE(main.workArea()->subWindowList().size(), 1);
    msgs.answer(Msg::Answer::Yes);
    // Yes, queued before close(), lets the close succeed.
    QVERIFY(main.close());
}

void TestMainWindow::firstActivationCaption()
{
    TestDb db;
    ScriptedMessages msgs;
    {
        MDIFeeMain main{ScreenRegistry{}};
        // With no school row the default caption stays, and no screen is opened to ask for one.
        main.firstActivation(); // no school yet and no screen to ask with
        QCOMPARE(main.windowTitle(), QString("Kavro Public School - KAVRO Orvanta"));
    }
    // The doubled quote is SQL escaping: the stored name has one apostrophe.
    db.exec("insert into libdtl (libname) values ('ST. MARY''S')");
    MDIFeeMain main{ScreenRegistry{}};
    main.firstActivation();
    QCOMPARE(main.windowTitle(), QString("ST. MARY'S - KAVRO Orvanta"));
    db.exec("update libdtl set libname = 'OTHER'");
    // The name is read only on the first call, so the update does not show.
    main.firstActivation(); // only the first time
    QCOMPARE(main.windowTitle(), QString("ST. MARY'S - KAVRO Orvanta"));
    // A save of the school's details shows the new name at once.
    QVERIFY(!SchoolSettings::saveSchoolDetails(
        {"GREEN VALLEY", "1 MALL ROAD", "", "SHIMLA", "HP", "", "", ""}));
    QCOMPARE(main.windowTitle(), QString("GREEN VALLEY - KAVRO Orvanta"));
}

void TestMainWindow::failedSchoolReadAsksNothing()
{
    TestDb db;
    ScriptedMessages msgs;
    int asked = 0;
    ScreenRegistry registry;
    registry.add("MnuSch", [&asked] {
        ++asked;
        return labelScreen("School Details");
    });
    MDIFeeMain main{registry};
    // While libdtl is held, firstActivation's read of the school fails.
    db.hold("libdtl");
    main.firstActivation();
    db.stopHolding();
    // Asking would have written the details a second time.
    QCOMPARE(asked, 0);
    QCOMPARE(msgs.shown().size(), 1);
    QCOMPARE(main.windowTitle(), QString("Kavro Public School - KAVRO Orvanta"));
}

void TestMainWindow::everyWindowShowsTheProgramIcon()
{
    TestDb db;
    // Must run before the window is built, because the window is expected to take the application
    // icon set here.
    ApplyProgramLook();
    const QIcon icon = QApplication::windowIcon();
    QVERIFY(!icon.isNull()); // the picture is built into the program
    MDIFeeMain main{ScreenRegistry{}};
    // Equal cache keys show that the window carries the same icon data, not just a similar
    // picture.
    QCOMPARE(main.windowIcon().cacheKey(), icon.cacheKey());
    QCOMPARE(QApplication::applicationName(), QString("Orvanta"));
}

void TestMainWindow::calculatorMissing()
{
    TestDb db;
    ScriptedMessages msgs;
    QTemporaryDir empty;
    // PATH is pointed at an empty folder so no calculator program can be found. It is restored
    // right after the trigger and before the comparisons, so a failed check does not leave PATH
    // changed for later tests.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", empty.path().toLocal8Bit());
    MDIFeeMain main{ScreenRegistry{}};
    main.menuAction("MnuCalc")->trigger();
    qputenv("PATH", path);
    QCOMPARE(msgs.last().title, QString("Error in Running Calculator"));
    QCOMPARE(msgs.last().icon, Msg::Icon::Critical);
}

void TestMainWindow::opensQuickly()
{
    TestDb db;
    ScriptedMessages msgs;
    db.exec("insert into libdtl (libname) values ('GREEN VALLEY')");
    QElapsedTimer clock;
    // Timed from construction through access setup, maximised show, first activation and one event
    // pass; the limit is 500 ms.
    clock.start();
    MDIFeeMain main{ScreenRegistry{}};
    for (int id = 1; id <= 10; ++id)
        SetMenuAccess(&main, id);
    main.showMaximized();
    main.firstActivation();
    QCoreApplication::processEvents();
    const qint64 ms = clock.elapsed();
    qInfo("main window ready in %lld ms", ms);
    QVERIFY(ms < 500);
}

void TestMainWindow::typingStartsInTheScreensChosenBox()
{
    TestDb db;
    ScriptedMessages msgs;
    db.exec("insert into libdtl (libname) values ('GREEN VALLEY')");
    QHash<QString, QLineEdit*> boxes;
    // Builds a screen titled name with a label and two boxes. When chooseSecond is set, the second
    // box takes focus before the screen is shown; otherwise nothing is chosen and the first
    // focusable child, the first box, should win. The expected box is stored under the title.
    const auto twoBoxes = [&boxes](const QString& name, bool chooseSecond) {
        auto* w = new QWidget;
        w->setWindowTitle(name);
        auto* layout = new QVBoxLayout(w);
        auto* label = new QLabel(QStringLiteral("no keys here"), w);
        auto* first = new QLineEdit(w);
        auto* second = new QLineEdit(w);
        for (QWidget* child : {static_cast<QWidget*>(label), static_cast<QWidget*>(first),
                               static_cast<QWidget*>(second)})
            layout->addWidget(child);
        if (chooseSecond)
            second->setFocus();
        boxes.insert(name, chooseSecond ? second : first);
        return w;
    };
    ScreenRegistry registry;
    registry.add("MnuAdmn", [&] { return twoBoxes("chosen", true); });
    registry.add("mnuRooms", [&] { return twoBoxes("first", false); });
    MDIFeeMain main{registry};
    main.resize(900, 600);
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    for (const char* item : {"MnuAdmn", "mnuRooms"}) {
        QWidget* screen = main.openScreen(QString::fromLatin1(item));
        // Focus moves after the screen opens, so QTRY waits for it.
        QTRY_COMPARE(QApplication::focusWidget(), boxes.value(screen->windowTitle()));
        QTest::keyClicks(QApplication::focusWidget(), "42");
        QCOMPARE(boxes.value(screen->windowTitle())->text(), QString("42"));
    }
}

void TestMainWindow::altLettersPressScreenButtons_data()
{
    QTest::addColumn<int>("key");
    // The change is written as "verb caption": disable, hide or add, followed by the button
    // caption.
    QTest::addColumn<QString>("change"); // to the screen, for the row
    QTest::addColumn<QString>("button"); // the button pressed
    QTest::addColumn<QString>("menu");   // else the menu opened
    QTest::addColumn<QString>("focus");  // the button with the focus after, else the box
    const QString none;
    QTest::newRow("print") << int(Qt::Key_P) << none << "&Print" << none << none;
    QTest::newRow("refresh") << int(Qt::Key_R) << none << "&Refresh" << none << none;
    QTest::newRow("cancel") << int(Qt::Key_C) << none << "&Cancel" << none << none;
    QTest::newRow("edit") << int(Qt::Key_E) << none << "&Edit" << none << none;
    QTest::newRow("find") << int(Qt::Key_F) << none << "&Find" << none << none;
    QTest::newRow("save") << int(Qt::Key_S) << none << "&Save" << none << none;
    // With &Edit disabled, Alt+E falls through to the menu bar's F&ee.
    QTest::newRow("disabled edit: fee menu")
        << int(Qt::Key_E) << "disable &Edit" << none << "F&ee" << none;
    // A hidden &Find gives way to the &File menu.
    QTest::newRow("hidden find: file menu")
        << int(Qt::Key_F) << "hide &Find" << none << "&File" << none;
    QTest::newRow("masters menu") << int(Qt::Key_M) << none << none << "&Masters" << none;
    // Alt+Q matches no button and no menu: nothing may happen.
    QTest::newRow("neither") << int(Qt::Key_Q) << none << none << none << none;
    // As in a window of its own: a letter two buttons share moves the focus, presses none.
    QTest::newRow("two buttons") << int(Qt::Key_P) << "add &Preview" << none << none << "&Print";
}

void TestMainWindow::altLettersPressScreenButtons()
{
    // Each row runs twice, with and without screen habits, and each pass builds a fresh main
    // window and screen.
    QFETCH(int, key);
    QFETCH(QString, change);
    QFETCH(QString, button);
    QFETCH(QString, menu);
    QFETCH(QString, focus);
    TestDb db;
    ScriptedMessages msgs;
    db.exec("insert into libdtl (libname) values ('GREEN VALLEY')");
    for (const bool habits : {true, false}) {
        ButtonScreen screen;
        ScreenRegistry registry;
        registry.add("MnuAdmn", [&] { return buildButtonScreen(screen, habits); });
        MDIFeeMain main{registry};
        main.resize(900, 600);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        main.openScreen(QStringLiteral("MnuAdmn"));
        // section(' ', 1) takes the word after the verb, so "disable &Edit" gives "&Edit"; with no
        // change it is empty and unused.
        const QString caption = change.section(' ', 1);
        if (change.startsWith("disable"))
            screen.buttons[caption]->setEnabled(false);
        else if (change.startsWith("hide"))
            screen.buttons[caption]->hide();
        else if (change.startsWith("add")) {
            // The twin shares the P mnemonic with &Print, giving the ambiguous case the "two
            // buttons" row expects.
            auto* twin = new QPushButton(caption, screen.widget);
            screen.widget->layout()->addWidget(twin);
            twin->show();
            QObject::connect(twin, &QPushButton::clicked, [&screen] { ++screen.pressed["twin"]; });
        }
        screen.box->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), screen.box);

        // Created just before the key, so it watches only what this key opens.
        PopupGuard guard;
        QTest::keyClick(screen.box, Qt::Key(key), Qt::AltModifier);
        QString opened;
        // A menu the key opened is noted and closed here at once, before any event loop runs, so
        // the guard never counts it.
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            opened = popup->title();
            popup->close();
        }
        // A click may come only after the button is shown pressed, so QTRY waits for the count.
        if (!button.isEmpty())
            QTRY_COMPARE(screen.pressed.value(button), 1);
        // The wait gives any later, second click time to arrive before the counts are summed.
        QTest::qWait(150); // a pressed button shows itself down a moment before it clicks
        int presses = 0;
        for (const int count : std::as_const(screen.pressed))
            presses += count;
        // Exactly one press in total, across all buttons and the twin, when a button is expected;
        // none otherwise.
        QCOMPARE(presses, button.isEmpty() ? 0 : 1);
        QCOMPARE(opened, menu);
        if (menu.isEmpty()) // a closed menu gives no focus back here, with no window manager
            QCOMPARE(QApplication::focusWidget(),
                     focus.isEmpty() ? static_cast<QWidget*>(screen.box) : screen.buttons[focus]);
        // The Alt letter must never reach the box as text.
        QCOMPARE(screen.box->text(), QString("AB"));
        // Anything the guard had to close was left open by the key, and its class names are shown
        // in the failure.
        QVERIFY2(guard.closed().isEmpty(), qPrintable(guard.closed().join(',')));
    }
}

// Creates the application, runs the slots and returns their result; the moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
