/*
 * Checks that the deposit, fee, route and registration printouts turn a user's choices into the
 * expected selection formula, report formulas, layout file and title, and that the selection
 * screens pass those choices on when Print is pressed. The data-driven tests call the static
 * printout functions directly. The screen tests instead drive FrmRepRegs, FrmFeeReport and the
 * main window through child widgets found by object name. After each Print they read the shared
 * ReportComponent() to see what it received. The screen tests point globals().AppFolder at the
 * test database folder, so each Print adds one missing-layout message, and the tests compare that
 * list at the end.
 */
#include "ScriptedMessages.h"
#include "TestDb.h"
#include "TestOutput.h"

#include "app/MDIFeeMain.h"
#include "app/ProgramScreens.h"
#include "core/Globals.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"
#include "reports/DepositReport.h"
#include "reports/FeeReport.h"
#include "reports/RegistrationReport.h"
#include "reports/RouteReport.h"
#include "reports/screens/FrmFeeReport.h"
#include "reports/screens/FrmRep.h"
#include "reports/screens/FrmRepRegs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using Formulas = QList<ReportFormula>;
// Registers the formula list as a metatype so it can serve as a QTest data column and be compared
// with QTEST.
Q_DECLARE_METATYPE(Formulas)

namespace
{

// The test period is April 2002. Every deposit row keeps To fixed and varies only the start date.
const QDate From(2002, 4, 1);
const QDate To(2002, 4, 30);

// The selection screens open in the work area (the previews of what they print aside).
int screensOpen(const MDIFeeMain& main)
{
    // Counts only the three selection screen classes. Each cast that succeeds adds a bool, so a
    // preview window or any other sub-window adds 0.
    int n = 0;
    for (QMdiSubWindow* sub : main.workArea()->subWindowList())
        n += qobject_cast<FrmRep*>(sub->widget()) || qobject_cast<FrmFeeReport*>(sub->widget()) ||
             qobject_cast<FrmRepRegs*>(sub->widget());
    return n;
}

// These are the three formulas a deposit printout gets for a real period: the caption text, then
// both dates written as dd/MM/yyyy.
Formulas periodFormulas(const QString& period)
{
    return {{1, "period", period}, {2, "FromDate", "01/04/2002"}, {3, "ToDate", "30/04/2002"}};
}

} // namespace

// Pure data tests come first and screen tests last; each screen test builds its own database,
// message catcher and windows.
class TestFeeReportChoices : public QObject
{
    Q_OBJECT
private slots:
    void depositPrintouts_data();
    void depositPrintouts();
    void feePrintouts_data();
    void feePrintouts();
    void feePrintoutsNameTheirChoices();
    void routePrintouts_data();
    void routePrintouts();
    void registrationPrintouts_data();
    void registrationPrintouts();
    void registrationCaptions();
    void feeScreenListsAndHandsOverItsChoice();
    void sharedScreenTakesTheKindOfTheItemChosenLast();
};

// Each row gives the deposit kind and start date, plus the exact selection, formulas, layout file
// and title expected back.
void TestFeeReportChoices::depositPrintouts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<Formulas>("formulas");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    const QString period = "From Date : 01/04/2002   To Date : 30/04/2002";
    // The period caption has three blanks between its halves, and the comparison is exact, so the
    // spacing matters.
    QTest::newRow("summary") << "FEEDEPOSIT" << From
                             << "{Feemast.ReceiptDt}>=date(2002,04,01) and "
                                "{Feemast.ReceiptDt}<=date(2002,04,30)"
                             << periodFormulas(period) << "feedeposit.rpt"
                             << "Date Wise Deposit Summary";
    // The detail selection is pinned with its mixed "FEEmast" case and the blank after "<=". Any
    // change to those strings fails this row.
    QTest::newRow("detail") << "FEEDETAIL" << From
                            << "{FEEmast.ReceiptDt}>=date(2002,04,01) and "
                               "{Feemast.ReceiptDt}<= date(2002,04,30)"
                            << periodFormulas(period) << "feedetail.rpt"
                            << "Date Wise Deposit Detail";
    // A start date after the end date gives no filter at all. The printout then carries only an
    // empty period formula, so every receipt prints.
    QTest::newRow("from after to: every receipt, no period")
        << "FEEDEPOSIT" << QDate(2002, 5, 1) << "" << Formulas{{1, "period", ""}}
        << "feedeposit.rpt"
        << "Date Wise Deposit Summary";
    QTest::newRow("detail from after to")
        << "FEEDETAIL" << QDate(2002, 5, 1) << "" << Formulas{{1, "period", ""}} << "feedetail.rpt"
        << "Date Wise Deposit Detail";
    // When the start equals the end, the printout still filters on a one-day range and still
    // carries all three formulas.
    QTest::newRow("same day") << "FEEDEPOSIT" << To
                              << "{Feemast.ReceiptDt}>=date(2002,04,30) and "
                                 "{Feemast.ReceiptDt}<=date(2002,04,30)"
                              << Formulas{{1, "period",
                                           "From Date : 30/04/2002   To Date : 30/04/2002"},
                                          {2, "FromDate", "30/04/2002"},
                                          {3, "ToDate", "30/04/2002"}}
                              << "feedeposit.rpt"
                              << "Date Wise Deposit Summary";
}

// Only the kind and the start date come from the row; the end is always To.
void TestFeeReportChoices::depositPrintouts()
{
    QFETCH(QString, kind);
    QFETCH(QDate, from);
    const auto p = DepositReport::printout(kind, from, To);
    QVERIFY(p);
    QTEST(p->selection, "selection");
    QTEST(p->formulas, "formulas");
    QTEST(p->file, "file");
    QTEST(p->title, "title");
    // A kind the deposit report does not handle, such as the fee kind FEEDUE, gives an empty
    // result rather than a printout.
    QVERIFY(!DepositReport::printout("FEEDUE", From, To));
}

// Each row gives a fee kind, the three screen choices and the exact selection, layout file and
// title expected. An empty choice means that filter is left out.
void TestFeeReportChoices::feePrintouts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("installment");
    QTest::addColumn<QString>("classSection");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    // With nothing chosen, dues are limited only to rows whose total is above zero.
    QTest::newRow("dues, nothing chosen") << "FEEDUE"
                                          << ""
                                          << ""
                                          << ""
                                          << "{duemast.total} > 0"
                                          << "feedue.rpt"
                                          << "Due Fee Report";
    // The trailing blank in the session is gone in the selection ('2002-2003'). "VI-A" becomes
    // class VI and section A, with the blank before "=" kept in the section clause.
    QTest::newRow("dues, everything")
        << "FEEDUE"
        << "2002-2003 "
        << "APRIL-MAY"
        << "VI-A"
        << "{duemast.total} > 0 and {Duemast.session}='2002-2003' and "
           "{feebreakup.breakup}='APRIL-MAY' and {classsection.class}='VI' and "
           "{classsection.section} ='A'"
        << "feedue.rpt"
        << "Due Fee Report";
    // The class-section is split at its first dash only: "PRE-NUR-B" gives class PRE and section
    // NUR-B.
    QTest::newRow("dues, class split at its first dash")
        << "FEEDUE"
        << ""
        << ""
        << "PRE-NUR-B"
        << "{duemast.total} > 0 and {classsection.class}='PRE' and "
           "{classsection.section} ='NUR-B'"
        << "feedue.rpt"
        << "Due Fee Report";
    // The apostrophe is doubled ('') so the quoted value stays one value in the formula.
    QTest::newRow("dues, an apostrophe stays inside its value")
        << "FEEDUE"
        << ""
        << "ST. MARY'S TERM"
        << ""
        << "{duemast.total} > 0 and {feebreakup.breakup}='ST. MARY''S TERM'"
        << "feedue.rpt"
        << "Due Fee Report";
    // With no session chosen, the exempted selection joins the two session fields instead. The
    // title keeps a trailing blank.
    QTest::newRow("exempted, nothing chosen") << "EXEMPTFEE"
                                              << ""
                                              << ""
                                              << ""
                                              << "{ExemptedFeemast.session}= {feeheads.session}"
                                              << "exemptedfee.rpt"
                                              << "Exempted Fee Report ";
    // A chosen session replaces the join clause. Session and installment are added to the title
    // after two blanks rather than sent as formulas.
    QTest::newRow("exempted, session and installment")
        << "EXEMPTFEE"
        << "2002-2003"
        << "APRIL-MAY"
        << ""
        << "{ExemptedFeemast.session}='2002-2003' and {feebreakup.breakup}='APRIL-MAY'"
        << "exemptedfee.rpt"
        << "Exempted Fee Report  Session : 2002-2003 Installment : APRIL-MAY";
    // With only a class chosen, the join clause stays, the class filter follows, and the title
    // names the class.
    QTest::newRow("exempted, class only")
        << "EXEMPTFEE"
        << ""
        << ""
        << "X-B"
        << "{ExemptedFeemast.session}= {feeheads.session} and {classsection.class}='X' and "
           "{classsection.section} ='B'"
        << "exemptedfee.rpt"
        << "Exempted Fee Report  Class : X-B";
    // Cancelled receipts with nothing chosen have an empty selection.
    QTest::newRow("cancelled, nothing chosen") << "CANCELLED"
                                               << ""
                                               << ""
                                               << ""
                                               << ""
                                               << "receiptcancellation.rpt"
                                               << "Cancelled Receipts";
    // When the session is empty, the installment clause starts the selection with no "and" in
    // front of it.
    QTest::newRow("cancelled, installment only: no leading and")
        << "CANCELLED"
        << ""
        << "APRIL-MAY"
        << ""
        << "{feebreakup.breakup}='APRIL-MAY'"
        << "receiptcancellation.rpt"
        << "Cancelled Receipts";
    // The class choice is ignored for cancelled receipts. The selection starts with a blank that
    // the comparison pins.
    QTest::newRow("cancelled, session and installment; a class is not offered")
        << "CANCELLED"
        << "2002-2003"
        << "APRIL-MAY"
        << "VI-A"
        << " {feemast.session}='2002-2003' and {feebreakup.breakup}='APRIL-MAY'"
        << "receiptcancellation.rpt"
        << "Cancelled Receipts";
}

void TestFeeReportChoices::feePrintouts()
{
    QFETCH(QString, kind);
    QFETCH(QString, session);
    QFETCH(QString, installment);
    QFETCH(QString, classSection);
    // The choice is built in the order session, installment, class-section.
    const auto p = FeeReport::printout(kind, {session, installment, classSection});
    QVERIFY(p);
    QTEST(p->selection, "selection");
    QTEST(p->file, "file");
    QTEST(p->title, "title");
    QCOMPARE(p->formulas.size(), kind == u"EXEMPTFEE" ? 0 : 1); // its title names them
    // No fee printout asks for a sort order of its own.
    QVERIFY(p->sortFields.isEmpty());
}

// The due fee and cancelled receipts reports print what they were made for under the title.
void TestFeeReportChoices::feePrintoutsNameTheirChoices()
{
    // An empty installment is printed as "All". Parts are separated by three blanks.
    const auto dues = FeeReport::printout("FEEDUE", {"2002-2003", QString(), "VI-A"});
    QCOMPARE(dues->formulas,
             QList<ReportFormula>(
                 {{1, "choices", "Session : 2002-2003   Installment : All   Class : VI-A"}}));
    // The cancelled line names only session and installment; there is no class part.
    const auto cancelled = FeeReport::printout("CANCELLED", {QString(), "APRIL-MAY", QString()});
    QCOMPARE(cancelled->formulas,
             QList<ReportFormula>({{1, "choices", "Session : All   Installment : APRIL-MAY"}}));
}

void TestFeeReportChoices::routePrintouts_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("selection");
    // "All" adds no route clause, leaving only the enrolled filter.
    QTest::newRow("all") << "All"
                         << "{studentmaster.enrolled}='Y'";
    // There is no blank between 'Y' and "and"; the comparison pins this exact text.
    QTest::newRow("one route") << "R-12"
                               << "{studentmaster.enrolled}='Y'and {StudentMaster.Route}='R-12'";
    // The apostrophe in the route name is doubled inside the quoted value.
    QTest::newRow("a route named with an apostrophe")
        << "D'SOUZA RD"
        << "{studentmaster.enrolled}='Y'and {StudentMaster.Route}='D''SOUZA RD'";
}

void TestFeeReportChoices::routePrintouts()
{
    QFETCH(QString, route);
    // Unlike the other reports, this one returns a ReportPrintout by value, so there is nothing to
    // check for emptiness.
    const ReportPrintout p = RouteReport::printout(route);
    QTEST(p.selection, "selection");
    // The layout file and title stay the same whichever route is chosen.
    QCOMPARE(p.file, QString("routewise.rpt"));
    QCOMPARE(p.title, QString("Route Wise Transport Fee"));
}

void TestFeeReportChoices::registrationPrintouts_data()
{
    using RegistrationReport::Status;
    QTest::addColumn<QString>("kind");
    // The status is stored as an int column and turned back into a Status in the test.
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("fee");
    QTest::addColumn<bool>("byClass");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<Formulas>("formulas");
    QTest::addColumn<QString>("file");
    // The registration period caption has two blanks between its halves, not three as in the
    // deposit one.
    const ReportFormula period{1, "period", "From Date : 01/04/2002  To Date : 30/04/2002"};
    const QString regs = "{Registration.ReceiptDate}>=date(2002,04,01) and "
                         "{Registration.ReceiptDate}<=date(2002,04,30)";
    // With status All, the criteria formula is the only one added after the period.
    const ReportFormula all{3, "Criteria", "List of All Students"};
    // All students without the fee box uses registrationsall.rpt.
    QTest::newRow("registrations, all") << "REGISTRATION" << int(Status::All) << false << false
                                        << regs << Formulas{period, all} << "registrationsall.rpt";
    // Ticking fee changes only the layout file; the selection and formulas match the "all" row.
    QTest::newRow("registrations, fee collection")
        << "REGISTRATION" << int(Status::All) << true << false << regs << Formulas{period, all}
        << "registrationfee.rpt";
    // Admitted appends its clause straight after ")" with no blank. It adds criteria and caption
    // formulas and shares registrations.rpt with not-admitted.
    QTest::newRow("registrations, admitted")
        << "REGISTRATION" << int(Status::Admitted) << false << false
        << regs + "and {Registration.Admitted}='Y'"
        << Formulas{period,
                    {3, "Criteria", "List of Admitted Students"},
                    {4, "caption", "Admitted Students :"}}
        << "registrations.rpt";
    QTest::newRow("registrations, not admitted")
        << "REGISTRATION" << int(Status::NotAdmitted) << false << false
        << regs + "and {Registration.Admitted}='N'"
        << Formulas{period,
                    {3, "Criteria", "List of Not Admitted Students"},
                    {4, "caption", "Not Admitted Students :"}}
        << "registrations.rpt";
    // Applications filter on Application.ReceiptDate, written with a blank after "<=", and carry
    // only the period formula.
    QTest::newRow("applications") << "APPLICATION" << int(Status::All) << false << false
                                  << "{Application.ReceiptDate}>=date(2002,04,01) and "
                                     "{Application.ReceiptDate}<= date(2002,04,30)"
                                  << Formulas{period} << "application.rpt";
    // Both admission rows filter on the join date, so by-class changes only the layout file.
    const QString adm = "{StudentMaster.JoinDate}>=date(2002,04,01) and "
                        "{StudentMaster.JoinDate}<= date(2002,04,30)";
    QTest::newRow("admissions by date") << "ADMISSION" << int(Status::All) << false << false << adm
                                        << Formulas{period} << "admission.rpt";
    QTest::newRow("admissions by class") << "ADMISSION" << int(Status::All) << false << true << adm
                                         << Formulas{period} << "admclasswise.rpt";
}

void TestFeeReportChoices::registrationPrintouts()
{
    QFETCH(QString, kind);
    QFETCH(int, status);
    QFETCH(bool, fee);
    QFETCH(bool, byClass);
    // The caption passed in comes back unchanged as the title.
    const auto p = RegistrationReport::printout(
        kind, {From, To, RegistrationReport::Status(status), fee, byClass}, "the caption");
    QVERIFY(p);
    QTEST(p->selection, "selection");
    QTEST(p->formulas, "formulas");
    QTEST(p->file, "file");
    QCOMPARE(p->title, QString("the caption"));
}

// The caption changes as options are clicked, and that caption is what Print hands over as the
// title.
void TestFeeReportChoices::registrationCaptions()
{
    using RegistrationReport::Status;
    // The title printed is the screen's caption when Print is pressed.
    TestDb db;
    ScriptedMessages msgs;
    globals().AppFolder = db.folder() + '/'; // no layouts here: the engine says so
    // The screen is built with its report kind and shows the all-students caption from the start.
    FrmRepRegs regs("REGISTRATION");
    QCOMPARE(regs.windowTitle(), QString("Registration Report (All Students)"));
    // Clicking the radio button changes the caption at once, before any Print.
    regs.findChild<QRadioButton*>("optNotAdmitted")->click();
    QCOMPARE(regs.windowTitle(), QString("Registration Report (Not Admitted Students)"));
    regs.findChild<QPushButton*>("CmdPrint")->click();
    QCOMPARE(ReportComponent()->windowTitle(),
             QString("Registration Report (Not Admitted Students)"));
    // Not admitted chooses the shared registrations.rpt layout.
    QVERIFY(ReportComponent()->reportFileName().endsWith("/registrations.rpt"));
    // Ticking the fee report chooses All and locks the options until it is unticked.
    regs.findChild<QCheckBox*>("ChkFee")->click();
    QVERIFY(regs.findChild<QRadioButton*>("optAll")->isChecked());
    QVERIFY(!regs.findChild<QRadioButton*>("optAdmitted")->isEnabled());
    QCOMPARE(regs.windowTitle(), QString("Registration Report (All Students)"));
    regs.findChild<QPushButton*>("CmdPrint")->click();
    // With fee ticked, Print chooses the fee collection layout.
    QVERIFY(ReportComponent()->reportFileName().endsWith("/registrationfee.rpt"));
    regs.findChild<QCheckBox*>("ChkFee")->click();
    QVERIFY(regs.findChild<QRadioButton*>("optAdmitted")->isEnabled());

    // The admission screen opens with date-wise checked and Frame1 hidden. Its caption gains a
    // suffix only after an option is clicked.
    FrmRepRegs adm("ADMISSION");
    QCOMPARE(adm.windowTitle(), QString("Admission Report"));
    QVERIFY(adm.findChild<QRadioButton*>("OptDt")->isChecked());
    QVERIFY(adm.findChild<QWidget*>("Frame1")->isHidden());
    adm.findChild<QRadioButton*>("OptCls")->click();
    QCOMPARE(adm.windowTitle(), QString("Admission Report (Class-Wise)"));
    adm.findChild<QRadioButton*>("OptDt")->click();
    QCOMPARE(adm.windowTitle(), QString("Admission Report (Date-Wise)"));

    // The application screen hides both option frames.
    FrmRepRegs app("APPLICATION");
    QCOMPARE(app.windowTitle(), QString("Application Report"));
    QVERIFY(app.findChild<QWidget*>("Frame1")->isHidden());
    QVERIFY(app.findChild<QWidget*>("Frame2")->isHidden());
    // Exactly two messages are expected, one per Print and in order, so building or changing a
    // screen adds none.
    const QString missing = ": the layout file cannot be opened (No such file or directory)";
    QCOMPARE(msgs.texts(),
             QStringList({"registrations.rpt" + missing, "registrationfee.rpt" + missing}));
}

void TestFeeReportChoices::feeScreenListsAndHandsOverItsChoice()
{
    TestDb db;
    ScriptedMessages msgs;
    globals().AppFolder = db.folder() + '/'; // no layouts here: the engine says so
    // Sort orders 12 and 8 put VI-A before X-B in the class list.
    db.exec("insert into classsection (classid, class, section, sortorder) values "
            "(1, 'X', 'B', 12), (2, 'VI', 'A', 8)");
    // The seeded installments belong to the session the screen starts on. OLD belongs to another
    // session and must not be listed.
    const QString session = FeeReport::startingSession(QDate::currentDate());
    db.exec("insert into feebreakup (breakupid, session, breakup, sortorder) values "
            "(1, ?, 'JULY', 2), (2, ?, 'APRIL', 1), (3, '1999-2000', 'OLD', 1)",
            {session, session});
    FrmFeeReport screen("FEEDUE");
    auto* year = screen.findChild<QComboBox*>("CmbYear");
    auto* breakup = screen.findChild<QComboBox*>("cmbBreakup");
    auto* cls = screen.findChild<QComboBox*>("cmbclass");
    // The year list starts with a blank item but shows the starting session.
    QCOMPARE(year->currentText(), session);
    QCOMPARE(year->itemText(0), QString());
    QVERIFY(breakup->isEnabled());
    // There are three installments: the blank item, then APRIL (sort 1) and JULY (sort 2). OLD is
    // left out.
    QCOMPARE(breakup->count(), 3);
    QCOMPARE(breakup->itemText(1), QString("APRIL"));
    QCOMPARE(breakup->currentIndex(), 0);
    // There are three class entries: the blank item, VI-A and X-B.
    QCOMPARE(cls->count(), 3);
    QCOMPARE(cls->itemText(1), QString("VI-A"));
    // Index 2 picks JULY and X-B, the second entry of each list.
    breakup->setCurrentIndex(2);
    cls->setCurrentIndex(2);
    screen.findChild<QPushButton*>("CmdPrint")->click();
    CryRep& rep = *ReportComponent();
    QCOMPARE(rep.selectionFormula(),
             QString("{duemast.total} > 0 and {Duemast.session}='%1' and "
                     "{feebreakup.breakup}='JULY' and {classsection.class}='X' and "
                     "{classsection.section} ='B'")
                 .arg(session));
    QCOMPARE(rep.reportFileName(), globals().AppFolder + "feedue.rpt");
    QCOMPARE(rep.windowTitle(), QString("Due Fee Report"));
    // The engine window is maximised when Print hands it the report.
    QCOMPARE(rep.windowState(), CryRep::WindowState::Maximised);
    // Picking the blank year disables and empties the installment list, since installments belong
    // to a session.
    year->setCurrentIndex(0);
    QVERIFY(!breakup->isEnabled());
    QCOMPARE(breakup->count(), 0);
    // Only the one Print produced a message.
    QCOMPARE(
        msgs.texts(),
        QStringList("feedue.rpt: the layout file cannot be opened (No such file or directory)"));
}

// One window per screen: an item of another kind re-targets the open window and reloads it.
void TestFeeReportChoices::sharedScreenTakesTheKindOfTheItemChosenLast()
{
    TestDb db;
    ScriptedMessages msgs;
    // With one class-section, index 1 of the class list is VI-A.
    db.exec(
        "insert into classsection (classid, class, section, sortorder) values (1, 'VI', 'A', 8)");
    db.exec("insert into libdtl (libname) values ('KAVRO PUBLIC SCHOOL')"); // no details asked
    MDIFeeMain main{programScreens()};
    main.show();
    // All nine report menu items must be enabled for the test's database.
    for (const char* name : {"mnudatewise", "mnudetails", "mnuDues", "mnuExempts", "mnucancel",
                             "mnuRoutewise", "mnuApply", "mnuRegrep", "mnuAdmission"})
        QVERIFY2(main.menuAction(name)->isEnabled(), name);

    main.resize(900, 600);
    // The dues item opens a fee screen as the active sub-window.
    main.menuAction("mnuDues")->trigger();
    auto* fees = qobject_cast<FrmFeeReport*>(main.workArea()->activeSubWindow()->widget());
    QVERIFY(fees);
    TestOutput::keepShot(main, QStringLiteral("frmFeeReport-dues"));
    // A class is picked here so that the reload after returning to dues can be seen.
    fees->findChild<QComboBox*>("cmbclass")->setCurrentIndex(1);
    // The cancelled item reuses the open fee screen instead of opening a second one.
    main.menuAction("mnucancel")->trigger();
    QCOMPARE(screensOpen(main), 1);
    QCOMPARE(main.workArea()->activeSubWindow()->widget(), fees);
    QCOMPARE(fees->reportKind(), QString("CANCELLED"));
    QCOMPARE(fees->windowTitle(), QString("Cancelled Receipts"));
    // The cancelled kind hides the class list, matching the class choice being ignored in its
    // selection.
    QVERIFY(fees->findChild<QComboBox*>("cmbclass")->isHidden());
    TestOutput::keepShot(main, QStringLiteral("frmFeeReport-cancelled"));
    fees->findChild<QPushButton*>("CmdPrint")->click();
    QVERIFY(ReportComponent()->reportFileName().endsWith("/receiptcancellation.rpt"));
    // Returning to dues reloads the screen: the class list is shown again and the earlier pick is
    // reset to the blank item.
    main.menuAction("mnuDues")->trigger();
    QCOMPARE(fees->reportKind(), QString("FEEDUE"));
    QCOMPARE(fees->findChild<QComboBox*>("cmbclass")->currentIndex(), 0); // reloaded
    QVERIFY(!fees->findChild<QComboBox*>("cmbclass")->isHidden());

    // The date-wise item opens a separate deposit screen, the second counted window.
    main.menuAction("mnudatewise")->trigger();
    auto* deposits = qobject_cast<FrmRep*>(main.workArea()->activeSubWindow()->widget());
    QVERIFY(deposits);
    QCOMPARE(deposits->windowTitle(), QString("Date Wise Deposit Summary"));
    TestOutput::keepShot(main, QStringLiteral("frmRep"));
    // The detail item re-targets the same deposit screen, so the count stays at two.
    main.menuAction("mnudetails")->trigger();
    QCOMPARE(screensOpen(main), 2);
    QCOMPARE(deposits->windowTitle(), QString("Date Wise Deposit Detail"));
    deposits->findChild<QPushButton*>("CmdPrint")->click();
    QVERIFY(ReportComponent()->reportFileName().endsWith("/feedetail.rpt"));

    // The registration item opens the third screen class.
    main.menuAction("mnuRegrep")->trigger();
    auto* regs = qobject_cast<FrmRepRegs*>(main.workArea()->activeSubWindow()->widget());
    QVERIFY(regs);
    TestOutput::keepShot(main, QStringLiteral("frmRepRegs-registration"));
    // Applications reuse the registration screen and hide Frame1.
    main.menuAction("mnuApply")->trigger();
    QCOMPARE(regs->windowTitle(), QString("Application Report"));
    QVERIFY(regs->findChild<QWidget*>("Frame1")->isHidden());
    TestOutput::keepShot(main, QStringLiteral("frmRepRegs-application"));
    // Admissions reuse it too and show Frame2.
    main.menuAction("mnuAdmission")->trigger();
    QCOMPARE(regs->windowTitle(), QString("Admission Report"));
    QVERIFY(!regs->findChild<QWidget*>("Frame2")->isHidden());
    TestOutput::keepShot(main, QStringLiteral("frmRepRegs-admission"));
    main.menuAction("mnuRoutewise")->trigger();
    TestOutput::keepShot(main, QStringLiteral("FrmRouteRep"));
    // The count stays at three, so the route item added no further window of the three counted
    // classes.
    QCOMPARE(screensOpen(main), 3);
    // Closes the previews left open by the Print clicks, so they don't outlast the test.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("ReportPreview"))
            w->close();
}

QTEST_MAIN(TestFeeReportChoices)
#include "tst_feereportchoices.moc"
