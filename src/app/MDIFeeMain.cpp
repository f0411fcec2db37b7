#include "app/MDIFeeMain.h"

#include "app/FrmBkGround.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenData.h"
#include "core/screens/ScreenHelpers.h"
#include "reportengine/CryRep.h"
#include "reportengine/screens/ReportAccess.h"
#include "reportengine/screens/ReportPresenter.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>

namespace
{

const QString TitleSuffix = QStringLiteral(" - KAVRO Orvanta");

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
    Msg::setDialogParent(this);

    // The report component every printout shares; previews open in the work area.
    auto* cryRep = new CryRep(this);
    cryRep->setObjectName(QStringLiteral("CryRep"));
    new ReportPresenter(cryRep, m_area);
    SetReportComponent(cryRep);
}

QMenu* MDIFeeMain::addMenu(QMenu* parent, const char* name, const QString& caption)
{
    QMenu* menu = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

void MDIFeeMain::addItems(QMenu* menu, std::initializer_list<Item> items)
{
    for (const Item& item : items) {
        if (!item.name) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromUtf8(item.caption));
        const QString name = QString::fromLatin1(item.name);
        action->setObjectName(name);
        action->setEnabled(m_registry.contains(name) || name == u"MnuExt" || name == u"MnuCalc");
        connect(action, &QAction::triggered, this, [this, item] { dispatch(item); });
    }
}

void MDIFeeMain::buildMenus()
{
    const Item separator{nullptr, nullptr};
    QMenu* file = addMenu(nullptr, "MnuFile", QStringLiteral("&File"));
    addItems(file, {{"MnuSch", "&School Details"},
                    {"mnuRooms", "Roo&m Details"},
                    {"MnuAdmn", "&Administrative Details"},
                    {"MnuUsers", "Software &Users"},
                    separator,
                    {"MnuExt", "E&xit Application"}});
    menuAction(QStringLiteral("MnuExt"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));

    QMenu* masters = addMenu(nullptr, "mnuMasters", QStringLiteral("&Masters"));
    addItems(masters, {{"mnuHouseMaster", "&House Master"},
                       {"MnuStudentMaster", "&Student Master"},
                       {"MnuFacultyMaster", "&Teachers' Details"}});
    addItems(addMenu(masters, "MnuTransdtl", QStringLiteral("T&ransport Details")),
             {{"MnuTransMaster", "&Stoppage Details"}, {"mnuRoute", "&Route Details"}});
    addItems(masters, {{"MnuClassSec", "&Class Section"},
                       {"MnuSub", "Su&bjects"},
                       {"mnuclasssubject", "&Class S&ubject"}});

    addItems(addMenu(nullptr, "MnuTrans1", QStringLiteral("&Transaction")),
             {{"mnuApp", "&Application Form"},
              {"MnuRegistration", "&Registration Form"},
              {"MnuStuMaster", "&Admission Form"},
              {"MnuClassAllot", "&Class Promotion"},
              {"MnuTCIssue", "&TC Issue"}});

    QMenu* fee = addMenu(nullptr, "MnuFeeMaster", QStringLiteral("F&ee"));
    addItems(addMenu(fee, "MnuFeeStru", QStringLiteral("&Fee Structure")),
             {{"MnuDefHeads", "Fee &Heads"},
              {"MnuDefBreakup", "Fee &Installments"},
              {"MnuClassFee", "Fee &Allotment"}});
    addItems(addMenu(fee, "MnuExemption", QStringLiteral("&Exemption Details")),
             {{"Mnuexesch", "&Exempt Schemes"}, {"MnuExSch", "&Student Exemption Scheme"}});
    addItems(fee,
             {separator, {"MnuGenDues", "&Generate Dues"}, {"MnuFeeDeposit", "Fee &Deposit "}});

    addItems(addMenu(nullptr, "MnuAtn", QStringLiteral("&Attendance")),
             {{"MnuLeaveRes", "Leave &Reasons"},
              {"MnuAbsCode", "Absent &Code"},
              separator,
              {"mnumonthlystudentattendance", "&Monthly Student Attendance"},
              {"MnuStuLeave", "S&tudent Leave Form"},
              {"MnuClassAtn", "Clas&s Attendance"},
              {"mnuattandetail", "Student Attendance &Details"},
              separator,
              {"MnuTeachLeave", "Teacher &Leave"},
              {"MnuTeachAtn", "Teacher &Attendance"}});

    addItems(addMenu(nullptr, "Mnuexam", QStringLiteral("Report &Card")),
             {{"mnucategorymaster", "&Category Master"},
              {"mnutermmaster", "&Term Master"},
              {"mnudefinegrade", "&Define Grade"},
              {"mnudivmaster", "Di&vision Master"},
              separator,
              {"mnutestannounce", "&Test Announcement"},
              {"mnumarksentry", "&Marks Entry"},
              separator,
              {"mnugradeSheet", "&Grade sheet"},
              {"mnumonthly", "Monthly &Performance Report"},
              {"MnuMarkSheet", "&Mark-Sheet"},
              {"mnuclassper", "&C&lass Performance"}});

    addItems(addMenu(nullptr, "MnuAcad", QStringLiteral("Mis&cellaneous")),
             {{"MnuHoliday", "&Academic Calendar"},
              {"MunSyll", "&Syllabus"},
              {"MnuFeedback", "Student &Feedback"},
              {"MnuTeachFeedback", "&Teacher Feedback"}});

    QMenu* general = addMenu(nullptr, "MnuStuRep", QStringLiteral("&Reports (General)"));
    addItems(addMenu(general, "MnuMasterRep", QStringLiteral("&Master Reports")),
             {{"mnuRouteDetail", "&Route Details"},
              {"MnuTrans", "&Transport Charges"},
              {"mnuFloorRoom", "Roo&m Details"},
              {"mnuTeacher", "Teachers' &Details"}});
    addItems(general, {{"mnuApply", "&Application Report", "APPLICATION"},
                       {"mnuRegrep", "&Registration Report", "REGISTRATION"},
                       {"mnuAdmission", "A&dmission Report", "ADMISSION"}});
    addItems(addMenu(general, "MnuClassWiseRep", QStringLiteral("&Class Related Reports")),
             {{"mnuStrength", "&Class Strength Report", "CLASSSTRENGTH", "Class Strength Report"},
              {"housewisestudentreport", "&House Wise Student Report"},
              {"mnuStudentList", "&Students' List", "STUDENT LIST"},
              {"mnuParent", "&Parents' Details", "PARENT DETAIL", "&Parents' Details"}});
    addItems(addMenu(general, "FrmMiscRep", QStringLiteral("&Miscellaneous")),
             {{"MnuAcadCalRep", "&Academic Calendar"},
              {"MnuSyllRep", "&Syllabus"},
              {"MnuStufeedbackRep", "Student &Feedback"},
              {"MnuTeachFeedbackRep", "&Teacher Feedback"}});

    QMenu* feeReports = addMenu(nullptr, "mnurep", QStringLiteral("Re&ports (Fee)"));
    addItems(addMenu(feeReports, "mnuTransport", QStringLiteral("&Transport Fee Details")),
             {{"MnuClassWise", "&Class-wise", "CLASS-WISE", "Class Wise Transport Fee"},
              {"mnuRoutewise", "&Route-wise", "ROUTE-WISE", "Route Wise Transport Fee"}});
    addItems(feeReports,
             {{"mnuDues", "&Due Fee Report", "FEEDUE", "Due Fee Report"},
              {"mnuExempts", "&Exempted Fee Report", "EXEMPTFEE", "Exempted Fee Report"},
              {"mnucancel", "&Cancelled Receipts", "CANCELLED", "Cancelled Receipts"}});
    addItems(addMenu(feeReports, "MnuFee", QStringLiteral("&Fee Deposits")),
             {{"mnudatewise", "Date-wise Deposit &Summary", "FEEDEPOSIT"},
              {"mnudetails", "Date-wise Deposit &Details", "FEEDETAIL"},
              {"MnuHist", "&Fee Deposit History"}});

    addItems(addMenu(nullptr, "mnutools", QStringLiteral("T&ools")),
             {{"MnuCalc", "&Calculator"},
              {"MnuCompact", "Compact &Database"},
              {"MnuBackup", "&Backup Database"},
              {"MnuRestore", "&Restore Database..."},
              {"MnuAuditLog", "&Audit Log"}});
}

QAction* MDIFeeMain::menuAction(const QString& menuName) const
{
    return findChild<QAction*>(menuName);
}

void MDIFeeMain::dispatch(const Item& item)
{
    const QString name = QString::fromLatin1(item.name);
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
    openScreen({name, QString::fromLatin1(item.reportKind), QString::fromUtf8(item.screenCaption)});
}

QWidget* MDIFeeMain::openScreen(const QString& menuName)
{
    return openScreen(ScreenOpening{menuName, {}, {}});
}

QWidget* MDIFeeMain::openScreen(const ScreenOpening& opening)
{
    const QString& menuName = opening.menuName;
    // A closed window may live a moment longer before it is deleted: it no longer counts.
    QMdiSubWindow* open = m_open.value(menuName);
    if (!open || !m_area->subWindowList().contains(open))
        open = openSharing(menuName);
    if (open && m_area->subWindowList().contains(open)) {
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
    QWidget* screen = m_registry.create(opening);
    if (!screen)
        return nullptr;
    if (!opening.caption.isEmpty())
        screen->setWindowTitle(opening.caption);
    QMdiSubWindow* sub = m_area->addSubWindow(screen);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A screen that chose its own size keeps it; the others get their layout's size.
    const QSize content = screen->testAttribute(Qt::WA_Resized) ? screen->size() : QSize();
    sub->adjustSize();
    const QSize frame = sub->size() - screen->size();
    const QSize wanted =
        content.isValid() ? content.expandedTo(screen->minimumSizeHint()) + frame : sub->size();
    sub->resize(wanted.boundedTo(m_area->viewport()->size().expandedTo(QSize(200, 100))));
    sub->move(0, 0);
    sub->showNormal();
    m_area->setActiveSubWindow(sub);
    screen->setFocus();
    m_open.insert(menuName, sub);
    return screen;
}

// The open window of another item that shares this item's screen, if any.
QMdiSubWindow* MDIFeeMain::openSharing(const QString& menuName) const
{
    const QString key = m_registry.screenKey(menuName);
    if (key.isEmpty())
        return nullptr;
    for (auto it = m_open.constBegin(); it != m_open.constEnd(); ++it) {
        if (it.value() && m_area->subWindowList().contains(it.value()) &&
            m_registry.screenKey(it.key()) == key)
            return it.value();
    }
    return nullptr;
}

bool MDIFeeMain::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate && !m_activated)
        QTimer::singleShot(0, this, &MDIFeeMain::firstActivation);
    else if (event->type() == QEvent::Show && !m_activated)
        QTimer::singleShot(0, this, &MDIFeeMain::firstActivation); // a desktop without focus
    return handled;
}

void MDIFeeMain::firstActivation()
{
    if (m_activated)
        return;
    m_activated = true;
    const Recordset school = GetRecords(QStringLiteral("select libname from libdtl"));
    if (school.isEmpty())
        askSchoolDetails();
    else
        setWindowTitle(school.text(QStringLiteral("libname")) + TitleSuffix);
}

// The school's details come before anything else: their screen is shown on its own, modal.
void MDIFeeMain::askSchoolDetails()
{
    QWidget* screen = m_registry.create(QStringLiteral("MnuSch"));
    if (!screen)
        return;
    screen->setParent(this, Qt::Dialog);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    connect(screen, &QObject::destroyed, &loop, &QEventLoop::quit);
    screen->move(mapToGlobal(m_area->geometry().topLeft()));
    screen->show();
    loop.exec();
    // The keyboard comes back to the menus once the details are in.
    activateWindow();
}

void MDIFeeMain::runCalculator()
{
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
        why = QStringLiteral("%1 could not be started").arg(name);
    }
    Msg::box(why, QStringLiteral("Error in Running Calculator"), Msg::Icon::Critical);
}

void MDIFeeMain::closeEvent(QCloseEvent* event)
{
    if (!Msg::askYesNo(QStringLiteral("Would you like to exit from the application"),
                       QStringLiteral("Exit Confirmation"))) {
        event->ignore();
        return;
    }
    event->accept();
    QCoreApplication::exit(0);
}
