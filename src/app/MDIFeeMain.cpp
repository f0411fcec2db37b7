/*
 * Builds the main window: a work area of child screens over a background picture, menus built from
 * menuTree, and a status bar showing the database in use along with a Find button. Menu items go
 * through dispatch, which exits, runs a calculator, prints through the registry or opens a screen.
 * openScreen brings forward a window already open for that item, or for another item with the same
 * screen key. Otherwise it creates, sizes and cascades a new window and records it in m_open. On
 * its first activation the window loads the school's details and asks for them in a modal screen
 * when there are none.
 */
#include "app/MDIFeeMain.h"

#include "app/FrmBkGround.h"
#include "app/FrmGuide.h"
#include "app/MenuTree.h"
#include "core/DataEvents.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenHelpers.h"
#include "core/screens/ScreenMnemonics.h"
#include "core/screens/StudentFindBox.h"
#include "core/screens/StudentFindDialog.h"
#include "core/screens/StudentTaker.h"
#include "core/screens/UnsavedInput.h"
#include "masters/SchoolSettings.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"
#include "reportengine/screens/ReportPresenter.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace
{

const QString TitleSuffix = QStringLiteral(" - KAVRO Orvanta");

// Typing starts where the screen chose, else in its first box in tab order; never on the
// bare screen, which takes no keys.
void focusFirstBox(QWidget* screen)
{
    // Starts from the widget the screen last focused; if that cannot take keys, it walks the focus
    // chain from the screen to the first widget that can, e.g. past a label and a disabled box to
    // a line edit.
    QWidget* start = screen->focusWidget();
    const auto takesKeys = [screen](const QWidget* w) {
        // A widget takes keys only if it is a visible, enabled descendant of the screen that
        // accepts Tab focus.
        return w && w != screen && screen->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
               (w->focusPolicy() & Qt::TabFocus);
    };
    // The walk stops on coming back round to the screen, so a screen with no such box keeps the
    // focus itself.
    for (QWidget* w = screen->nextInFocusChain(); !takesKeys(start) && w && w != screen;
         w = w->nextInFocusChain())
        start = w;
    (takesKeys(start) ? start : screen)->setFocus();
}

} // namespace

MDIFeeMain::MDIFeeMain(ScreenRegistry registry, QWidget* parent)
    : QMainWindow(parent), m_registry(std::move(registry))
{
    setObjectName(QStringLiteral("MDIFeeMain"));
    setWindowTitle(QString::fromLatin1(DesignCaption));
    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("MdiArea"));
    m_area->setBackground(PaleGreen);
    // A maximised report preview must not stretch the next data screen over the work area.
    m_area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_area);
    // Esc closes any window of the work area, the report previews too.
    connect(m_area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        if (sub)
            sub->installEventFilter(this); // once: installing again only moves it first
    });
    // The active screen's buttons come before the menu bar's letters.
    ScreenMnemonics::install(m_area);
    new FrmBkGround(m_area->viewport()); // owned by the work area

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->addWidget(new QLabel(QStringLiteral("Date Format DD/MM/YYYY"), status));
    // Which database is open: the file, or the server several PCs share.
    auto* where = new QLabel(Database::description(), status);
    where->setObjectName(QStringLiteral("DatabaseField"));
    status->addWidget(where);
    setStatusBar(status);

    buildMenus();
    buildFindAction();
    Msg::setDialogParent(this);
    // A renamed school shows in the caption at once.
    connect(&DataEvents::instance(), &DataEvents::changed, this, [this](const QStringList& tables) {
        // The caption follows changes to libdtl only after the first activation has set it.
        if (m_activated && tables.contains(QStringLiteral("libdtl")))
            showSchoolName();
        // Saves are made from the screen in use: what it shows is stored now.
        if (QMdiSubWindow* current = m_area->currentSubWindow(); current && current->widget())
            UnsavedInput::markSaved(current->widget());
    });

    // The report component every printout shares; previews open in the work area.
    auto* cryRep = new CryRep(this);
    cryRep->setObjectName(QStringLiteral("CryRep"));
    (new ReportPresenter(cryRep, m_area))->setCountShown(PrintoutCount());
    SetReportComponent(cryRep);
}

void MDIFeeMain::buildMenus()
{
    // Menus are keyed by name as they are built, so menuTree must list each menu before any entry
    // that names it as parent; separators and items always need a parent.
    QHash<QString, QMenu*> menus;
    for (const MenuEntry& entry : menuTree()) {
        QMenu* parent = entry.parent ? menus.value(QString::fromLatin1(entry.parent)) : nullptr;
        const QString caption = QString::fromUtf8(entry.caption);
        switch (entry.kind) {
        case MenuEntry::Kind::Menu: {
            QMenu* menu = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
            const QString name = QString::fromLatin1(entry.name);
            menu->setObjectName(name);
            menu->menuAction()->setObjectName(name);
            menus.insert(name, menu);
            break;
        }
        case MenuEntry::Kind::Separator:
            parent->addSeparator();
            break;
        case MenuEntry::Kind::Item: {
            QAction* action = parent->addAction(caption);
            const QString name = QString::fromLatin1(entry.name);
            action->setObjectName(name);
            // An item is enabled only if the registry knows its name, or it is the exit or
            // calculator item that dispatch handles itself.
            action->setEnabled(m_registry.contains(name) || name == u"MnuExt" ||
                               name == u"MnuCalc");
            // The lambda keeps a reference to the entry in menuTree, so that list must outlive the
            // actions.
            connect(action, &QAction::triggered, this, [this, &entry] { dispatch(entry); });
            break;
        }
        }
    }
    // Looked up by name once all menus exist; MnuExt must be in menuTree, as the result is used
    // without a check.
    menuAction(QStringLiteral("MnuExt"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    buildWindowMenu();
    buildHelpMenu();
}

void MDIFeeMain::buildWindowMenu()
{
    QMenu* menu = menuBar()->addMenu(QStringLiteral("&Window"));
    menu->setObjectName(QStringLiteral("mnuWindow"));
    menu->menuAction()->setObjectName(QStringLiteral("mnuWindow"));
    // The list of open screens is rebuilt each time the menu is about to show, so it matches the
    // work area.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { listOpenScreens(menu); });
    listOpenScreens(menu);
}

void MDIFeeMain::listOpenScreens(QMenu* menu)
{
    // clear removes the previous actions, and their connections go with them.
    menu->clear();
    QAction* cascade = menu->addAction(QStringLiteral("&Cascade"));
    cascade->setObjectName(QStringLiteral("mnuCascade"));
    connect(cascade, &QAction::triggered, m_area, &QMdiArea::cascadeSubWindows);
    QAction* tile = menu->addAction(QStringLiteral("&Tile"));
    tile->setObjectName(QStringLiteral("mnuTile"));
    connect(tile, &QAction::triggered, m_area, &QMdiArea::tileSubWindows);
    const QList<QMdiSubWindow*> open = m_area->subWindowList();
    cascade->setEnabled(!open.isEmpty());
    tile->setEnabled(!open.isEmpty());
    if (open.isEmpty())
        return;
    menu->addSeparator();
    QMdiSubWindow* current = m_area->currentSubWindow();
    for (qsizetype i = 0; i < open.size(); ++i) {
        QMdiSubWindow* sub = open.at(i);
        // The number is the Alt key for the first nine; a caption's own & is shown as it is.
        QString caption = sub->windowTitle().replace(u'&', QStringLiteral("&&"));
        // E.g. the third window, titled "Fees & Dues", becomes "&3 Fees && Dues", shown as "3 Fees
        // & Dues" and reached with its number; the tenth and later windows get no number.
        if (i < 9)
            caption = QStringLiteral("&%1 %2").arg(i + 1).arg(caption);
        QAction* item = menu->addAction(caption);
        item->setCheckable(true);
        item->setChecked(sub == current);
        // The window is held by a QPointer, so choosing an entry for a window deleted since the
        // menu was built does nothing.
        connect(item, &QAction::triggered, this, [this, sub = QPointer<QMdiSubWindow>(sub)] {
            if (sub)
                m_area->setActiveSubWindow(sub);
        });
    }
}

void MDIFeeMain::buildHelpMenu()
{
    QMenu* menu = menuBar()->addMenu(QStringLiteral("&Help"));
    menu->setObjectName(QStringLiteral("mnuHelp"));
    menu->menuAction()->setObjectName(QStringLiteral("mnuHelp"));
    QAction* guide = menu->addAction(QStringLiteral("&Guide"));
    guide->setObjectName(QStringLiteral("mnuGuide"));
    // The standard help key works anywhere in the main window, whichever screen has the focus.
    guide->setShortcut(QKeySequence::HelpContents);
    guide->setShortcutContext(Qt::WindowShortcut);
    connect(guide, &QAction::triggered, this, &MDIFeeMain::showGuide);
    QAction* about = menu->addAction(QStringLiteral("&About Orvanta"));
    about->setObjectName(QStringLiteral("mnuAbout"));
    connect(about, &QAction::triggered, this, &MDIFeeMain::showAbout);
}

void MDIFeeMain::buildFindAction()
{
    auto* find = new QAction(QStringLiteral("&Find a Student..."), this);
    find->setObjectName(QStringLiteral("mnuFindStudent"));
    find->setShortcut(QKeySequence::Find);
    find->setShortcutContext(Qt::WindowShortcut);
    addAction(find);
    connect(find, &QAction::triggered, this, &MDIFeeMain::findStudent);
    // Seen at all times, so the office learns the key.
    auto* button = new QPushButton(QStringLiteral("Find a student (Ctrl+F)"), statusBar());
    button->setObjectName(QStringLiteral("CmdFindStudent"));
    button->setFlat(true);
    // The button never takes the focus, so pressing it leaves the keyboard in the screen in use.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, find, &QAction::trigger);
    statusBar()->addPermanentWidget(button);
}

bool MDIFeeMain::mayOpen(const QString& menuName) const
{
    // An item may be opened only if the registry has it and the item and every menu above it
    // exist, are visible and are enabled.
    if (!m_registry.contains(menuName))
        return false;
    for (QString name = menuName; !name.isEmpty();) {
        const QAction* action = menuAction(name);
        if (!action || !action->isVisible() || !action->isEnabled())
            return false;
        const MenuEntry* entry = menuEntry(name);
        // The walk climbs through parent names until an entry has none, e.g. an item, then its
        // submenu, then its top menu.
        name = entry && entry->parent ? QString::fromLatin1(entry->parent) : QString();
    }
    return true;
}

void MDIFeeMain::findStudent()
{
    // Enter takes the first: the fee counter, where most students are looked for.
    const QList<std::pair<QString, StudentFindDialog::Choice>> places = {
        {QStringLiteral("MnuFeeDeposit"),
         {QStringLiteral("CmdFeeDeposit"), QStringLiteral("Fee &Deposit")}},
        {QStringLiteral("MnuStudentMaster"),
         {QStringLiteral("CmdStudentMaster"), QStringLiteral("&Student Master")}}};
    // Only the places the user may open are offered, in the order of places, so Fee Deposit comes
    // first whenever it is allowed.
    QList<StudentFindDialog::Choice> choices;
    for (const auto& [menu, choice] : places)
        if (mayOpen(menu))
            choices << choice;
    if (choices.isEmpty()) {
        Msg::box(QStringLiteral("A student found opens in Fee Deposit or Student Master, and you "
                                "have no right to either."),
                 QStringLiteral("Find a Student"), Msg::Icon::Information);
        return;
    }
    StudentFindDialog dialog(choices, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The chosen place is matched by its choice name, and a screen that is a StudentTaker receives
    // dialog.enrolNo() together with the list the find box shows.
    for (const auto& [menu, choice] : places)
        if (choice.name == dialog.choice())
            if (auto* taker = dynamic_cast<StudentTaker*>(openScreen(menu)))
                taker->takeStudent(dialog.enrolNo(), dialog.findBox()->listedEnrolNos());
}

void MDIFeeMain::showGuide()
{
    // The guide window is made on first use and then reused.
    if (!m_guide)
        m_guide = new FrmGuide(this);
    QMdiSubWindow* current = m_area->currentSubWindow();
    // The guide opens at the page that names the active screen's objectName, or at the first page
    // when no screen is active.
    const QString screen =
        current && current->widget() ? current->widget()->objectName() : QString();
    m_guide->showScreenPage(screen);
    m_guide->show();
    m_guide->raise();
    // The guide is a top-level window of its own, so it is raised and activated to come in front
    // of the main window.
    m_guide->activateWindow();
}

FrmGuide* MDIFeeMain::guide() const
{
    return m_guide;
}

void MDIFeeMain::showAbout()
{
    Msg::info(QStringLiteral("Orvanta %1\n"
                             "The office program of one school.\n\n"
                             "Data in use: %2\n\n"
                             "Licence: %3")
                  .arg(QStringLiteral(ORVANTA_VERSION), Database::description(),
                       QStringLiteral(ORVANTA_LICENCE)),
              QStringLiteral("About Orvanta"));
}

QAction* MDIFeeMain::menuAction(const QString& menuName) const
{
    // Menus and items are found by objectName among the window's children; the first child with
    // that name is used.
    return findChild<QAction*>(menuName);
}

void MDIFeeMain::dispatch(const MenuEntry& item)
{
    const QString name = QString::fromLatin1(item.name);
    // The exit and calculator items are handled here and never reach the registry.
    if (name == u"MnuExt") {
        close();
        return;
    }
    if (name == u"MnuCalc") {
        runCalculator();
        return;
    }
    if (m_registry.isPrintout(name)) {
        m_registry.print(name);
        return;
    }
    // Everything else opens a screen, passing the item's report kind and screen caption from
    // menuTree.
    openScreen({name, QString::fromLatin1(item.reportKind), QString::fromUtf8(item.screenCaption)});
}

QWidget* MDIFeeMain::openScreen(const QString& menuName)
{
    // Opening by name alone leaves the report kind and caption empty, so the screen keeps its own
    // caption.
    return openScreen(ScreenOpening{menuName, {}, {}});
}

QWidget* MDIFeeMain::openScreen(const ScreenOpening& opening)
{
    const QString& menuName = opening.menuName;
    // A closed window may live a moment longer before it is deleted: it no longer counts.
    QMdiSubWindow* open = m_open.value(menuName);
    // When this item's own window is gone, an open window of another item with the same screen key
    // is looked for.
    if (!open || !m_area->subWindowList().contains(open))
        open = openSharing(menuName);
    if (open && m_area->subWindowList().contains(open)) {
        // A shared window found this way is retargeted to the new item and recorded under its name
        // too; any other open window is only brought to the front.
        if (auto* shared = dynamic_cast<RetargetableScreen*>(open->widget())) {
            shared->retarget(opening);
            if (!opening.caption.isEmpty())
                open->widget()->setWindowTitle(opening.caption);
            m_open.insert(menuName, open);
        }
        m_area->setActiveSubWindow(open);
        open->raise();
        return open->widget();
    }
    // Otherwise the registry builds a fresh screen; a null result means it cannot, and nothing
    // opens.
    QWidget* screen = m_registry.create(opening);
    if (!screen)
        return nullptr;
    if (!opening.caption.isEmpty())
        screen->setWindowTitle(opening.caption);
    QMdiSubWindow* sub = m_area->addSubWindow(screen);
    // The window and its screen are deleted when closed, which is why recorded windows are checked
    // against subWindowList.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A screen that chose its own size keeps it; the others get their layout's size.
    const QSize content = screen->testAttribute(Qt::WA_Resized) ? screen->size() : QSize();
    // adjustSize gives the layout's size, and the frame is the difference between window and
    // screen, e.g. a 600x400 window around a 592x370 screen gives an 8x30 frame, which is added
    // back to a size the screen chose.
    sub->adjustSize();
    const QSize frame = sub->size() - screen->size();
    QSize wanted =
        content.isValid() ? content.expandedTo(screen->minimumSizeHint()) + frame : sub->size();
    // Wide enough to read its caption beside the icon and the three title-bar buttons.
    const int titleBar = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    // E.g. with a 24-pixel title bar, a caption 180 pixels wide needs a window of at least 180 +
    // 120 = 300.
    wanted.setWidth(
        std::max(wanted.width(),
                 sub->fontMetrics().horizontalAdvance(screen->windowTitle()) + 5 * titleBar));
    // The window never exceeds the work area, which counts as at least 200x100 even when it is
    // smaller.
    sub->resize(wanted.boundedTo(m_area->viewport()->size().expandedTo(QSize(200, 100))));
    // Placed in the first free cascade slot, then shown normal rather than maximised.
    sub->move(cascadeSlot(sub));
    sub->showNormal();
    UnsavedInput::watch(screen);
    m_area->setActiveSubWindow(sub);
    focusFirstBox(screen);
    // Recorded under the item's name so that the next call for it brings this window forward.
    m_open.insert(menuName, sub);
    return screen;
}

QPoint MDIFeeMain::cascadeSlot(const QMdiSubWindow* fresh) const
{
    const QSize size = fresh->size();
    // One title bar down and across, so every open screen's caption stays in reach.
    const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4;
    const QSize room = m_area->viewport()->size();
    // Only other visible windows' positions count; a slot is taken only if a window sits exactly
    // on it.
    QList<QPoint> taken;
    for (const QMdiSubWindow* sub : m_area->subWindowList()) {
        if (sub != fresh && sub->isVisible())
            taken << sub->pos();
    }
    // With a step of 28 the slots are (0,0), (28,28), (56,56) and so on; in a 400-pixel-high area
    // the slot at i = 12 (336 + 84 > 400) goes back to (0,0), even if that slot is taken.
    for (int i = 0;; ++i) {
        const QPoint slot(i * step, i * step);
        // Past the work area's edge the cascade starts again at the top left.
        if (i > 0 && (slot.y() + std::min(size.height(), 3 * step) > room.height() ||
                      slot.x() + std::min(size.width(), 10 * step) > room.width()))
            return {0, 0};
        if (!taken.contains(slot))
            return slot;
    }
}

bool MDIFeeMain::eventFilter(QObject* watched, QEvent* event)
{
    // Esc reaches the screen's window only when the screen itself did nothing with it.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        // Escape is consumed so nothing else acts on it once the close has been asked for.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(watched)) {
            closeAsking(sub);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MDIFeeMain::closeAsking(QMdiSubWindow* sub)
{
    // The question is asked only when the screen has input not yet saved; answering No keeps it
    // open.
    if (sub->widget() && UnsavedInput::has(sub->widget()) &&
        !Msg::askYesNo(QStringLiteral("Close this screen without saving what you typed?"),
                       QStringLiteral("Close Screen")))
        return;
    sub->close();
}

// The open window of another item that shares this item's screen, if any.
QMdiSubWindow* MDIFeeMain::openSharing(const QString& menuName) const
{
    // Items without a screen key never share a window.
    const QString key = m_registry.screenKey(menuName);
    if (key.isEmpty())
        return nullptr;
    for (auto it = m_open.constBegin(); it != m_open.constEnd(); ++it) {
        // A recorded window counts only while it still exists and is in the work area.
        if (it.value() && m_area->subWindowList().contains(it.value()) &&
            m_registry.screenKey(it.key()) == key)
            return it.value();
    }
    return nullptr;
}

bool MDIFeeMain::event(QEvent* event)
{
    // The base class handles the event first; the first WindowActivate, or a Show where the
    // desktop gives no focus, schedules firstActivation for when the event loop is next free.
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate && !m_activated)
        QTimer::singleShot(0, this, &MDIFeeMain::firstActivation);
    else if (event->type() == QEvent::Show && !m_activated)
        QTimer::singleShot(0, this, &MDIFeeMain::firstActivation); // a desktop without focus
    return handled;
}

void MDIFeeMain::firstActivation()
{
    // Show and WindowActivate may both have scheduled a call before the first one runs; the flag
    // lets only one through.
    if (m_activated)
        return;
    m_activated = true;
    // There are three cases: a failed read, no details yet, or the details themselves.
    const auto school = SchoolSettings::loadSchoolDetails();
    // A failed read is not a school without details: asking for them would write a second row.
    if (!school) {
        showRefusal(this, school.refusal());
        return;
    }
    if (!school->has_value())
        askSchoolDetails();
    else
        setWindowTitle((*school)->name + TitleSuffix);
}

void MDIFeeMain::showStartScreen()
{
    const QString name = QStringLiteral("mnuGlance");
    // mnuGlance opens only when it and every menu above it are present, visible and enabled.
    const MenuEntry* entry = menuEntry(name);
    // The item and every menu above it must be the user's.
    for (const MenuEntry* e = entry; e;
         e = e->parent ? menuEntry(QString::fromLatin1(e->parent)) : nullptr) {
        const QAction* action = menuAction(QString::fromLatin1(e->name));
        if (!action || !action->isVisible() || !action->isEnabled())
            return;
    }
    QWidget* screen = openScreen(name);
    // The screen's parent widget is its window in the work area; the start screen then fills the
    // whole work area from its top left.
    auto* sub = screen ? qobject_cast<QMdiSubWindow*>(screen->parentWidget()) : nullptr;
    if (!sub)
        return;
    sub->move(0, 0);
    sub->resize(m_area->viewport()->size());
}

void MDIFeeMain::showSchoolName()
{
    // The caption is only a reminder: on a failed read it keeps the name it shows.
    if (const auto school = SchoolSettings::loadSchoolDetails(); school && school->has_value())
        setWindowTitle((*school)->name + TitleSuffix);
}

// The school's details come before anything else: their screen is shown on its own, modal.
void MDIFeeMain::askSchoolDetails()
{
    // Created straight from the registry rather than through openScreen, so it is neither a window
    // of the work area nor recorded in m_open.
    QWidget* screen = m_registry.create(QStringLiteral("MnuSch"));
    if (!screen)
        return;
    // As a Dialog it is a separate window over the main window, and application modality blocks
    // every other window until it closes.
    screen->setParent(this, Qt::Dialog);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // The local loop runs until the screen is deleted on close, so this call returns only once the
    // details screen is gone.
    connect(screen, &QObject::destroyed, &loop, &QEventLoop::quit);
    // Placed at the work area's top left on screen.
    screen->move(mapToGlobal(m_area->geometry().topLeft()));
    screen->show();
    loop.exec();
    // The keyboard comes back to the menus once the details are in.
    activateWindow();
}

void MDIFeeMain::runCalculator()
{
    // Known calculator programs are tried in order, and the first one that starts ends the search.
    static const QStringList candidates{
        QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
        QStringLiteral("galculator"),       QStringLiteral("mate-calc"),
        QStringLiteral("qalculate-gtk"),    QStringLiteral("xcalc")};
    QString why = QStringLiteral("No calculator program was found");
    for (const QString& name : candidates) {
        const QString path = QStandardPaths::findExecutable(name);
        if (path.isEmpty())
            continue;
        if (QProcess::startDetached(path, {}))
            return;
        // A program that was found but did not start becomes the reason, and the next one is
        // tried; the last such reason is shown.
        why = QStringLiteral("%1 could not be started").arg(name);
    }
    Msg::box(why, QStringLiteral("Error in Running Calculator"), Msg::Icon::Critical);
}

void MDIFeeMain::closeEvent(QCloseEvent* event)
{
    // Every close of the main window asks first, whether it comes from the exit item, Ctrl+X or
    // the title bar; No keeps the program running.
    if (!Msg::askYesNo(QStringLiteral("Would you like to exit from the application"),
                       QStringLiteral("Exit Confirmation"))) {
        event->ignore();
        return;
    }
    event->accept();
    // Accepting also ends the event loop with code 0.
    QCoreApplication::exit(0);
}
