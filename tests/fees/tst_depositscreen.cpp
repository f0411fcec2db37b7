/*
 * A Qt Test suite for the fee-deposit screen. It drives FrmFeeDeposit through its child controls,
 * looked up by object name, against a fresh TestDb that school() fills with one class, two
 * installments and one student. The tests then check three things: the rows written to feemast and
 * duemast, the messages caught by ScriptedMessages, and the receipts printed or rendered to PDF
 * and read back as text. Each test builds its database first, then calls school(), then creates
 * the message catcher and the screen. main also serves as a second counter when started with
 * --pay, so one test launches this same program to pay at the same time.
 */
#include "Builders.h"
#include "ScriptedMessages.h"
#include "TestDb.h"
#include "TestOutput.h"

#include "app/MDIFeeMain.h"
#include "core/Amount.h"
#include "core/Database.h"
#include "core/Globals.h"
#include "core/ReceiptBook.h"
#include "core/Startup.h"
#include "core/screens/ScreenRegistry.h"
#include "fees/Dues.h"
#include "fees/FeeDeposit.h"
#include "fees/screens/FeesScreens.h"
#include "fees/screens/FrmFeeDeposit.h"
#include "fees/screens/ReceiptsReport.h"
#include "fees/screens/UserControl2.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"
#include "reportengine/screens/ReportPresenter.h"
#include "reportengine/screens/ReportPreview.h"
#include "reports/DepositReport.h"
#include "reports/screens/ReportScreenParts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>

// The fee counter's screen as the clerk uses it, and the receipt it prints.
class TestDepositScreen : public QObject
{
    Q_OBJECT
private slots:
    // QTest::qExec runs each private slot below as one test function, in the order declared here.
    void roadOfOneFeeDeposit();
    void exceedingAmountPutsTheDueBack();
    void refusedAmountKeepsItsBoxAndWritesNothing();
    void lateFeeShowsWhyAndLeavesWithTheStudent();
    void installmentPaidOnAnotherPcIsToldWithItsReceipt();
    void searchPanelFindsTheStudentByName();
    void showModeLooksUpByNumberAndYear();
    void cancelFromTheScreenAsksAndRefusesTwice();
    void depositsTabMarksCancelledReceipts();
    void cancelledReceiptPrintsCancelled();
    void upiPaymentIsStoredShownPrintedAndSummedUnderUpi();
    void cardPaymentWithoutItsFourDigitsIsRefused();
    void olderReceiptPaidByBankReadsAsCheque();
    void receiptPrintsOnceAfterSavingAndReprintsAsDuplicate();
    void withoutAPrinterNothingIsPrintedOrCounted();
};

namespace
{

// The session used by every fee structure, due, log row and CurrentSession in these tests.
const QString S = QStringLiteral("2002-2003");
// The single student school() creates and generates dues for.
const QString Enrol = QStringLiteral("2002-2003/0001");
// The confirmation shown after a successful save; comparing the last message to it is how a test
// knows a receipt was stored.
const QString Deposited = QStringLiteral("Fee Deposited\n\nPrint the receipt?");

// A missing control stops the whole run with qFatal rather than failing just one test.
template <typename T> T* child(QWidget& screen, const char* name)
{
    auto* w = screen.findChild<T*>(QLatin1String(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// A disabled button fails the check with the button's name as its message, where a plain click()
// on it would quietly do nothing.
void click(QWidget& screen, const char* button)
{
    QPushButton* b = child<QPushButton>(screen, button);
    QVERIFY2(b->isEnabled(), button);
    b->click();
}

// The text arrives as key events, so the box's validator and edit signals react as they would to a
// clerk. setText would skip them.
void type(QWidget& screen, const char* box, const QString& text)
{
    auto* edit = child<QLineEdit>(screen, box);
    edit->clear();
    QTest::keyClicks(edit, text);
}

// Typed key by key with each key's own text, as a keyboard of another script types it.
void typeText(QWidget& screen, const char* box, const QString& text)
{
    // Each character goes as a key event whose code is Key_unknown and whose text is that
    // character, so any filtering must judge the text, not the key code.
    auto* edit = child<QLineEdit>(screen, box);
    edit->clear();
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Setting the index by hand does not emit activated, which Qt sends only for user picks, so it is
// emitted here to make the screen load the student.
void chooseStudent(QWidget& screen, const QString& enrol)
{
    auto* combo = child<QComboBox>(screen, "CmbEnrol");
    const int i = combo->findText(enrol);
    QVERIFY2(i >= 0, qPrintable(enrol));
    combo->setCurrentIndex(i);
    emit combo->activated(i);
}

// The counter's default printer prints into the PDF given (or there is none: an empty name).
void counterPrinter(const QString& pdf)
{
    ReportPresenter::of(PrepareReport())->setDefaultPrinter([pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // Returning false for an empty name is how the no-printer case is produced.
        return !pdf.isEmpty();
    });
}

// Every print to the counter's printer writes this one file, so a test deletes it and then checks
// it is absent to show nothing was printed.
QString printedPdf(const TestDb& db)
{
    return db.folder() + QStringLiteral("/printed.pdf");
}

// Ids that school() created and the tests need later. breakupId, tuition and transport belong to
// the April installment.
struct School {
    int classid = 0;
    int breakupId = 0;
    int tuition = 0;
    int transport = 0;
};

// X-A pays tuition 1000 and transport 450 in the first installment, 800 in the second; the
// dues of the first are generated, logged due ten days ago, at 2 a day.
School school(const TestDb& db)
{
    // Two single quotes make one apostrophe in SQL, so the father's name is stored as RAJ D'SOUZA.
    db.exec("insert into libdtl (libname, add1, city, phone) values ('KAVRO PUBLIC SCHOOL', "
            "'12 CIVIL LINES', 'JAIPUR', '0141-2222')");
    // A late fee of 2 a day. lastadmrecptno 0 makes the first receipt number 1, and Financialyear
    // 2002 is the year receipts are keyed under.
    db.exec("insert into generaladmn (session, Financialyear, latefee, lastadmrecptno) values "
            "(?, 2002, 2, 0)",
            {S});
    LoadProgramValues();
    globals().CurrentSession = S;
    globals().SchoolName = "KAVRO PUBLIC SCHOOL";
    globals().AppFolder = TestDb::layoutsFolder();
    // Every test starts with the default printer writing printedPdf; some tests replace it.
    counterPrinter(printedPdf(db));
    School s;
    // The class is shown as X-A on the screen and the receipt.
    s.classid = Builders::classSection("X", "A");
    // April's heads total 1000 + 450 = 1450, the April duemast total several tests check. July's
    // single head is 800.
    const auto f = Builders::feeStructure(S, s.classid, "APRIL", "2002-04-10",
                                          {{"TUITION FEE", 1000}, {"TRANSPORT FEE", 450}});
    const auto july =
        Builders::feeStructure(S, s.classid, "JULY", "2002-07-10", {{"TUITION FEE", 800}});
    s.breakupId = f.breakupId;
    s.tuition = f.headIds[0];
    s.transport = f.headIds[1];
    // Stoppage 1 (GATE) is the student's pickup and stoppage 2 (MALL) the drop, so both names
    // appear on the receipt.
    db.exec("insert into stoppagemaster (stoppageno, location, fee) values (1, 'GATE', 300)");
    db.exec("insert into stoppagemaster (stoppageno, location, fee) values (2, 'MALL', 450)");
    Builders::Student st;
    st.enrolno = Enrol;
    st.classid = s.classid;
    st.fname = "ASHA";
    st.lname = "D'SOUZA";
    st.route = "R1";
    st.pickuppoint = 1;
    st.droppoint = 2;
    Builders::student(st);
    db.exec("update studentmaster set fathername = 'RAJ D''SOUZA'");
    // A true result from either call is treated as failure and stops the run.
    if (GenerateDues({S, s.breakupId, {}}) || GenerateDues({S, july.breakupId, {}}))
        qFatal("dues not generated");
    // July's due date is thirty days ahead, so it carries no late fee.
    db.exec("insert into duegenlog (session, breakupid, gendate, duedate, enrolno) values "
            "(?, ?, ?, ?, '')",
            {S, july.breakupId, QDate::currentDate().toString(Qt::ISODate),
             QDate::currentDate().addDays(30).toString(Qt::ISODate)});
    // April fell due five days ago. At 2 a day that is the late fee of 10 ("5 days late x 2"), and
    // with 1450 the total on the screen is 1460.
    db.exec("insert into duegenlog (session, breakupid, gendate, duedate, enrolno) values "
            "(?, ?, ?, ?, '')",
            {S, s.breakupId, QDate::currentDate().addDays(-12).toString(Qt::ISODate),
             QDate::currentDate().addDays(-5).toString(Qt::ISODate)});
    return s;
}

// A deposit of the whole due from the screen; the receipt number it took.
void depositInFull(FrmFeeDeposit& screen, ScriptedMessages& msgs)
{
    // Nothing is typed, so the save takes the dues as loaded: 1000 + 450 + 10 = 1460 on receipt 1
    // of 2002.
    chooseStudent(screen, Enrol);
    QCOMPARE(child<QLineEdit>(screen, "TxtFeeHead1_0")->text(), QString("1000"));
    click(screen, "CmdSave");
    QCOMPARE(msgs.last().text, Deposited);
}

void choosePayMode(QWidget& screen, const QString& name)
{
    // Only the index is set. The UPI test checks the reference label right after, which shows the
    // screen follows the index change itself.
    auto* mode = child<QComboBox>(screen, "cmbPayMode");
    const int i = mode->findText(name);
    QVERIFY2(i >= 0, qPrintable(name));
    mode->setCurrentIndex(i);
}

// The printed lines of a PDF with their runs of spaces made one.
QStringList pdfLines(const QString& pdf)
{
    // Blank lines are dropped and simplified() folds runs of spaces, so report columns compare as
    // single-spaced text. A null text gives an empty list.
    QStringList lines;
    for (const QString& line : TestOutput::pdfText(pdf).split(u'\n'))
        if (!line.trimmed().isEmpty())
            lines << line.simplified();
    return lines;
}

} // namespace

void TestDepositScreen::roadOfOneFeeDeposit()
{
    TestDb db;
    const School s = school(db);
    ScriptedMessages msgs;
    ScreenRegistry registry;
    registerFeesScreens(registry);
    // Only the screens registered here are offered by the main window's menu.
    MDIFeeMain main{registry};
    main.resize(1100, 760);
    main.show();
    // The main window has its own report component, so the printer is set again for it.
    counterPrinter(printedPdf(db)); // the main window's own report component
    QVERIFY(main.menuAction("MnuFeeDeposit")->isEnabled());
    main.menuAction("MnuFeeDeposit")->trigger();
    auto* screen = main.findChild<FrmFeeDeposit*>();
    QVERIFY(screen);
    QCOMPARE(screen->windowTitle(), QString("Fee Deposit"));
    QCOMPARE(child<QComboBox>(*screen, "CmbYear")->currentText(), S);
    QCOMPARE(child<QComboBox>(*screen, "CmbInstalment")->currentText(), QString("APRIL"));

    // The clerk types the short form of the number and moves on with Enter.
    auto* enrol = child<QComboBox>(*screen, "CmbEnrol");
    // The short form "2-3/1" must expand to the full number 2002-2003/0001, and Return moves focus
    // to the first fee box.
    enrol->setFocus();
    QTest::keyClicks(enrol->lineEdit(), "2-3/1");
    QTest::keyClick(enrol->lineEdit(), Qt::Key_Return);
    QCOMPARE(enrol->currentText(), Enrol);
    QCOMPARE(screen->focusWidget(), child<QLineEdit>(*screen, "TxtFeeHead1_0"));
    QCOMPARE(child<QLineEdit>(*screen, "TxtName")->text(), QString("ASHA D'SOUZA"));
    QCOMPARE(child<QLineEdit>(*screen, "TxtClass")->text(), QString("X-A"));
    QCOMPARE(child<QLineEdit>(*screen, "TxtRoute")->text(), QString("R1"));
    QCOMPARE(child<QLineEdit>(*screen, "txtPickup")->text(), QString("GATE"));
    QCOMPARE(child<QLineEdit>(*screen, "TxtFeeHead1_0")->text(), QString("1000"));
    QCOMPARE(child<QLineEdit>(*screen, "TxtFeeHead1_1")->text(), QString("450"));
    QCOMPARE(child<QLineEdit>(*screen, "txtLate")->text(), QString("10"));
    QCOMPARE(child<QLineEdit>(*screen, "TxtTotal")->text(), QString("1460"));
    QCOMPARE(child<QLabel>(*screen, "lblInWords")->text(),
             QString("One Thousand Four Hundred Sixty Only"));
    QCOMPARE(child<QLineEdit>(*screen, "txtRecptNo")->text(), QString("1"));
    QCOMPARE(child<QTreeWidget>(*screen, "LvwDue")->topLevelItemCount(), 2);
    // Index 1 of the pay mode box is the cheque mode, whose cheque number and bank are typed next.
    child<QComboBox>(*screen, "cmbPayMode")->setCurrentIndex(1);
    type(*screen, "txtchqDD", "004512");
    type(*screen, "txtBankName", "state bank");
    // The parent is the MDI sub-window holding the screen; it is resized so the screenshot has a
    // fixed size.
    screen->parentWidget()->resize(1000, 660);
    TestOutput::keepShot(*screen, "FrmFeeDeposit-entry");

    click(*screen, "CmdSave");
    QCOMPARE(msgs.last().text, Deposited);
    QCOMPARE(msgs.last().title, QString("Confirmed"));
    // Receipts are keyed by number and financial year. The bank name typed in lower case is stored
    // upper-cased.
    QCOMPARE(db.value("select total from feemast where ReceiptNo = 1 and Year = 2002").toInt(),
             1460);
    QCOMPARE(db.value("select bank from feemast").toString(), QString("STATE BANK"));
    // April's due row is gone once paid in full. Only July's row is left.
    QCOMPARE(db.count("duemast", "breakupid = ?", {s.breakupId}), 0);
    QCOMPARE(db.count("duemast"), 1); // July's is still owed
    QCOMPARE(child<QLineEdit>(*screen, "txtRecptNo")->text(), QString("1"));
    QVERIFY(child<QComboBox>(*screen, "CmbEnrol")->currentText().isEmpty());
    QVERIFY(child<QLineEdit>(*screen, "TxtFeeHead1_0")->text().isEmpty());

    // "&Print" proposes the receipt just stored and its year: the clerk only confirms.
    msgs.clear();
    click(*screen, "CmdPrint");
    // The two prompts take the proposed answers, which the selection formula shows as receipt 1
    // and year 2002.
    QCOMPARE(msgs.texts(), QStringList({"enter the ReceiptNo", "enter the Financial Year"}));
    CryRep* rep = ReportComponent();
    QCOMPARE(rep->windowTitle(), QString("Fee receipt"));
    QCOMPARE(rep->selectionFormula(), QString("{feemast.ReceiptNo}=1 and {feemast.Year}=2002"));
    const QString pdf = db.folder() + "/feerec.pdf";
    QVERIFY(rep->renderToPdf(pdf));
    TestOutput::keepPdf(pdf, "feerec.pdf");
    const QString text = TestOutput::pdfText(pdf);
    // Without pdftotext the text is null. Everything checked before this still counts.
    if (text.isNull())
        QSKIP("pdftotext is not installed");
    for (const char* expected : {"KAVRO PUBLIC SCHOOL", "FEE RECEIPT", "ASHA D'SOUZA",
                                 "2002-2003/0001", "X-A", "APRIL", "TUITION FEE", "TRANSPORT FEE",
                                 "Late Fee", "1,460.00", "One Thousand Four Hundred Sixty Only",
                                 "004512", "STATE BANK", "GATE", "MALL", "Cashier's Signature"})
        QVERIFY2(text.contains(expected), expected);
    // The \b keeps "1" from matching the start of a longer receipt number.
    QVERIFY(text.contains(QRegularExpression("Receipt No :\\s+1\\b")));
    QVERIFY(!text.contains("CANCELLED"));
}

void TestDepositScreen::exceedingAmountPutsTheDueBack()
{
    TestDb db;
    school(db);
    ScriptedMessages msgs;
    FrmFeeDeposit screen;
    chooseStudent(screen, Enrol);
    type(screen, "TxtFeeHead1_0", "1200");
    // 1200 + 450 + 10 = 1660: the total adds what is typed, even above the due.
    QCOMPARE(child<QLineEdit>(screen, "TxtTotal")->text(), QString("1660"));
    click(screen, "CmdSave");
    QCOMPARE(msgs.last().text, QString("TUITION FEE exceeding due fee"));
    QCOMPARE(msgs.last().title, QString("Error in Free"));
    // After the refusal the tuition box is put back to the due of 1000, while the rest of the form
    // stays.
    QCOMPARE(child<QLineEdit>(screen, "TxtFeeHead1_0")->text(), QString("1000"));
    QCOMPARE(child<QComboBox>(screen, "CmbEnrol")->currentText(), Enrol); // the form is kept
    QCOMPARE(db.count("feemast"), 0);
    // 1450 is still April's full due, so nothing was taken.
    QCOMPARE(db.value("select total from duemast").toInt(), 1450);
    // Nothing typed: nothing saved, the form is emptied.
    child<QLineEdit>(screen, "TxtFeeHead1_0")->clear();
    child<QLineEdit>(screen, "TxtFeeHead1_1")->clear();
    child<QLineEdit>(screen, "txtLate")->clear();
    click(screen, "CmdSave");
    QCOMPARE(msgs.last().text, QString("Enter Details"));
    QVERIFY(child<QComboBox>(screen, "CmbEnrol")->currentText().isEmpty());
    QCOMPARE(db.count("feemast"), 0);
}

void TestDepositScreen::refusedAmountKeepsItsBoxAndWritesNothing()
{
    TestDb db;
    const School s = school(db);
    ScriptedMessages msgs;
    FrmFeeDeposit screen;
    screen.show();
    chooseStudent(screen, Enrol);
    auto* tuition = child<QLineEdit>(screen, "TxtFeeHead1_0");
    auto* total = child<QLineEdit>(screen, "TxtTotal");
    // Letters and signs do not go in; digits and the point do, to be refused on saving.
    typeText(screen, "TxtFeeHead1_0", "12abc-+");
    // Letters and signs are filtered out as typed; only the digits remain.
    QCOMPARE(tuition->text(), QString("12"));
    const QString tuitionWhole = "TUITION FEE must be whole rupees, in the digits 0 to 9";
    const QString lateWhole = "Late Fee must be whole rupees, in the digits 0 to 9";
    // Each case is a decimal amount or digits of another script in one box; each gets past typing
    // but is refused on save with that box's message.
    const struct {
        const char* box;
        QString typed;
        QString message;
    } refused[] = {{"TxtFeeHead1_0", "12.5", tuitionWhole},
                   {"TxtFeeHead1_0", QString::fromUtf8("५००"), tuitionWhole},
                   {"txtLate", "2.5", lateWhole},
                   {"txtLate", QString::fromUtf8("१०"), lateWhole}};
    for (const auto& r : refused) {
        // Each pass first sets both boxes to valid amounts, so only the box under test is wrong.
        type(screen, "TxtFeeHead1_0", "1000");
        type(screen, "txtLate", "10");
        typeText(screen, r.box, r.typed);
        auto* box = child<QLineEdit>(screen, r.box);
        QCOMPARE(box->text(), r.typed);
        QVERIFY(total->text().isEmpty()); // no total while a box holds no amount
        click(screen, "CmdSave");
        QCOMPARE(msgs.last().text, r.message);
        QCOMPARE(msgs.last().title, QString("Invalid Data"));
        // Focus goes back to the refused box with its text selected, ready to be typed over.
        QCOMPARE(screen.focusWidget(), box);
        QCOMPARE(box->selectedText(), r.typed); // kept, to be typed again
        if (r.typed == "12.5")
            TestOutput::keepShot(screen, "FrmFeeDeposit-refused-amount");
        QCOMPARE(child<QComboBox>(screen, "CmbEnrol")->currentText(), Enrol);
        // A refusal writes no receipt, touches no due and uses no receipt number, since
        // lastadmrecptno stays 0.
        QCOMPARE(db.count("feemast"), 0);
        QCOMPARE(db.count("feedtl"), 0);
        QCOMPARE(db.value("select total from duemast where breakupid = ?", {s.breakupId}).toInt(),
                 1450);
        QCOMPARE(db.value("select lastadmrecptno from generaladmn").toInt(), 0);
    }
    // Typed again in rupees, the receipt is saved with the first number.
    type(screen, "txtLate", "10");
    QCOMPARE(total->text(), QString("1460"));
    click(screen, "CmdSave");
    QCOMPARE(msgs.last().text, Deposited);
    QCOMPARE(db.value("select ReceiptNo from feemast").toInt(), 1);
    QCOMPARE(db.value("select total from feemast").toInt(), 1460);
}

void TestDepositScreen::lateFeeShowsWhyAndLeavesWithTheStudent()
{
    TestDb db;
    school(db);
    ScriptedMessages msgs;
    FrmFeeDeposit screen;
    screen.resize(900, 600);
    screen.show();
    auto* late = child<QLineEdit>(screen, "txtLate");
    auto* why = child<QLabel>(screen, "lblLateWhy");
    chooseStudent(screen, Enrol);
    QVERIFY(late->isVisible() && late->isEnabled());
    QCOMPARE(late->text(), QString("10"));
    QCOMPARE(why->text(), QString("5 days late x 2"));
    QVERIFY(why->isVisible());
    // The receipt number and the cheque number show whole.
    child<QLineEdit>(screen, "txtRecptNo")->setText("123456");
    // Each box must be at least 8 pixels wider than its text in its own font, so the number is not
    // clipped.
    for (const auto& [box, text] :
         {std::pair{"txtRecptNo", "123456"}, {"txtchqDD", "0045120045"}}) {
        auto* edit = child<QLineEdit>(screen, box);
        QVERIFY2(edit->width() > edit->fontMetrics().horizontalAdvance(text) + 8, box);
    }
    TestOutput::keepShot(screen, "FrmFeeDeposit-late");
    click(screen, "CmdSave");
    QCOMPARE(msgs.last().text, Deposited);

    // With the student gone, so is his late fee: nothing to type it into.
    QVERIFY(late->text().isEmpty());
    QVERIFY(!late->isVisible() && !late->isEnabled());
    QVERIFY(!why->isVisible());
    // Whatever reaches the box, the save refuses a receipt of no student.
    late->setText("100");
    click(screen, "CmdSave");
    QCOMPARE(msgs.last().text, QString("Choose the student whose fee is paid"));
    QCOMPARE(db.count("feemast"), 1);
}

void TestDepositScreen::searchPanelFindsTheStudentByName()
{
    TestDb db;
    school(db);
    ScriptedMessages msgs;
    FrmFeeDeposit screen;
    screen.show();
    // The search panel is hidden until Command1 opens it.
    auto* panel = child<QFrame>(screen, "Frame5");
    QVERIFY(!panel->isVisible());
    click(screen, "Command1");
    QVERIFY(panel->isVisible());
    auto* finder = child<UserControl2>(screen, "Enrol");
    QLineEdit* box = finder->searchBox();
    // Down moves from the search box into the result table, and Return there picks the row, closes
    // the panel and loads the student's dues.
    QTest::keyClicks(box, "ash");
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(finder->findChild<QTableWidget*>(), Qt::Key_Return);
    QVERIFY(!panel->isVisible());
    QCOMPARE(child<QComboBox>(screen, "CmbEnrol")->currentText(), Enrol);
    QCOMPARE(child<QLineEdit>(screen, "TxtName")->text(), QString("ASHA D'SOUZA"));
    QCOMPARE(child<QLineEdit>(screen, "TxtFeeHead1_0")->text(), QString("1000"));
    // Escape closes the panel without choosing.
    click(screen, "Command1");
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(!panel->isVisible());
    // Neither choosing nor escaping shows any message.
    QVERIFY(msgs.shown().isEmpty());
}

void TestDepositScreen::showModeLooksUpByNumberAndYear()
{
    TestDb db;
    school(db);
    ScriptedMessages msgs;
    FrmFeeDeposit screen;
    depositInFull(screen, msgs);
    // Moving to financial year 2003 and resetting the counter makes the next receipt number 1
    // again, under a different year.
    db.exec("update generaladmn set Financialyear = 2003, lastadmrecptno = 0");
    chooseStudent(screen, Enrol); // the July installment of the same session
    // Index 1 is the July installment. 600 is part of its 800.
    child<QComboBox>(screen, "CmbInstalment")->setCurrentIndex(1);
    emit child<QComboBox>(screen, "CmbInstalment")->activated(1);
    type(screen, "TxtFeeHead1_0", "600");
    click(screen, "CmdSave");
    QCOMPARE(msgs.last().text, Deposited);
    QCOMPARE(db.value("select total from feemast where ReceiptNo = 1 and Year = 2003").toInt(),
             600);

    click(screen, "CmdShow");
    QVERIFY(screen.inShow());
    QCOMPARE(child<QPushButton>(screen, "CmdExit")->text(), QString("&Done"));
    auto* number = child<QLineEdit>(screen, "txtRecptNo");
    auto* year = child<QComboBox>(screen, "CmbFinYear");
    QVERIFY(number->isEnabled() && year->isEnabled());
    // Show mode proposes the current financial year, so receipt 1 first finds the 2003 receipt of
    // 600.
    QCOMPARE(year->currentText(), QString("2003"));
    type(screen, "txtRecptNo", "1");
    QTest::keyClick(number, Qt::Key_Return);
    QCOMPARE(child<QLineEdit>(screen, "TxtTotal")->text(), QString("600"));
    QCOMPARE(child<QComboBox>(screen, "CmbInstalment")->currentText(), QString("JULY"));
    // The same number under year 2002 finds the April receipt of 1460.
    year->setCurrentText("2002");
    QTest::keyClick(number, Qt::Key_Return);
    QCOMPARE(child<QLineEdit>(screen, "TxtTotal")->text(), QString("1460"));
    QCOMPARE(child<QLineEdit>(screen, "TxtFeeHead1_1")->text(), QString("450"));
    QCOMPARE(child<QLineEdit>(screen, "txtLate")->text(), QString("10"));
    // In show mode the amounts and Save are locked. Only cancelling stays open.
    QVERIFY(!child<QLineEdit>(screen, "TxtFeeHead1_0")->isEnabled());
    QVERIFY(!child<QPushButton>(screen, "CmdSave")->isEnabled());
    QVERIFY(child<QPushButton>(screen, "CmdCancel")->isEnabled());
    screen.resize(1000, 640);
    screen.show();
    QApplication::processEvents();
    TestOutput::keepShot(screen, "FrmFeeDeposit-show");

    // An unknown number leaves show mode and gives the Exit button back its label.
    type(screen, "txtRecptNo", "9");
    QTest::keyClick(number, Qt::Key_Return);
    QCOMPARE(msgs.last().text, QString("No such Receipt exists"));
    QCOMPARE(msgs.last().title, QString("Unavailable Data"));
    QVERIFY(!screen.inShow());
    QCOMPARE(child<QPushButton>(screen, "CmdExit")->text(), QString("E&xit"));
}

void TestDepositScreen::cancelFromTheScreenAsksAndRefusesTwice()
{
    TestDb db;
    const School s = school(db);
    ScriptedMessages msgs;
    FrmFeeDeposit screen;
    depositInFull(screen, msgs);
    click(screen, "CmdShow");
    type(screen, "txtRecptNo", "1");
    QTest::keyClick(child<QLineEdit>(screen, "txtRecptNo"), Qt::Key_Return);
    msgs.clear();
    // The scripted input answers the reason prompt. It is stored upper-cased.
    msgs.input(QString("wrong student"));
    click(screen, "CmdCancel");
    QCOMPARE(msgs.texts(), QStringList({"are you sure about cancelling?",
                                        "Enter Reason to cancel receipt", "Receipt Cancelled"}));
    QCOMPARE(db.value("select cancelled from feemast").toString(), QString("Y"));
    QCOMPARE(db.value("select Reason from feemast").toString(), QString("WRONG STUDENT"));
    // Cancelling gives the amounts back: April's due row returns with its 1450 and the class id.
    QCOMPARE(db.value("select total from duemast where breakupid = ?", {s.breakupId}).toInt(),
             1450);
    QCOMPARE(db.value("select classid from duemast where breakupid = ?", {s.breakupId}).toInt(),
             s.classid);
    // The screen stays in show mode after the cancel, with Cancel disabled.
    QVERIFY(screen.inShow());
    QVERIFY(!child<QPushButton>(screen, "CmdCancel")->isEnabled());

    // Shown again, after the question, and a second cancel is refused.
    msgs.clear();
    type(screen, "txtRecptNo", "1");
    QTest::keyClick(child<QLineEdit>(screen, "txtRecptNo"), Qt::Key_Return);
    // Opening a cancelled receipt asks first. The scripted answer here lets its details show.
    QCOMPARE(msgs.last().text,
             QString("This Receipt has been cancelled, Do you want to see details"));
    QCOMPARE(child<QLineEdit>(screen, "TxtTotal")->text(), QString("1460"));
    click(screen, "CmdCancel");
    QCOMPARE(msgs.last().text, QString("Receipt already cancelled"));
    QCOMPARE(msgs.last().title, QString("Note"));
    // The refused second cancel leaves the due at 1450, not given back twice.
    QCOMPARE(db.value("select total from duemast where breakupid = ?", {s.breakupId}).toInt(),
             1450);

    // Declining to see a cancelled receipt leaves show mode.
    click(screen, "CmdShow");
    type(screen, "txtRecptNo", "1");
    // Answering No to that question leaves show mode.
    msgs.answer(Msg::Answer::No);
    QTest::keyClick(child<QLineEdit>(screen, "txtRecptNo"), Qt::Key_Return);
    QVERIFY(!screen.inShow());
}

void TestDepositScreen::depositsTabMarksCancelledReceipts()
{
    TestDb db;
    school(db);
    ScriptedMessages msgs;
    FrmFeeDeposit screen;
    // Three tuition-only receipts, numbered 1 to 3, with the transport and late boxes emptied.
    for (const char* amount : {"100", "200", "300"}) {
        chooseStudent(screen, Enrol);
        type(screen, "TxtFeeHead1_0", amount);
        child<QLineEdit>(screen, "TxtFeeHead1_1")->clear();
        child<QLineEdit>(screen, "txtLate")->clear();
        click(screen, "CmdSave");
        QCOMPARE(msgs.last().text, Deposited);
    }
    click(screen, "CmdShow");
    type(screen, "txtRecptNo", "2");
    QTest::keyClick(child<QLineEdit>(screen, "txtRecptNo"), Qt::Key_Return);
    click(screen, "CmdCancel");
    // Exit leaves show mode, so the student can be chosen and the deposits list filled.
    click(screen, "CmdExit");
    chooseStudent(screen, Enrol);
    auto* list = child<QTreeWidget>(screen, "lvwdetail");
    // Three receipts and a total row. The total 100 + 300 = 400 leaves out cancelled receipt 2.
    QCOMPARE(list->topLevelItemCount(), 4);
    const QTreeWidgetItem* total = list->topLevelItem(3);
    QCOMPARE(total->text(0), QString("Total "));
    QCOMPARE(total->text(4), QString("400"));
    int orange = 0;
    for (int i = 0; i < 3; ++i)
        if (list->topLevelItem(i)->foreground(0).color() == QColor(0xFF, 0x80, 0x00)) {
            ++orange;
            QCOMPARE(list->topLevelItem(i)->text(1), QString("2"));
        }
    QCOMPARE(orange, 1);
    child<QTabWidget>(screen, "SSTab1")->setCurrentIndex(1);
    screen.resize(1000, 640);
    screen.show();
    QApplication::processEvents();
    TestOutput::keepShot(screen, "FrmFeeDeposit-deposits");
}

void TestDepositScreen::cancelledReceiptPrintsCancelled()
{
    TestDb db;
    school(db);
    ScriptedMessages msgs;
    FrmFeeDeposit screen;
    depositInFull(screen, msgs);
    click(screen, "CmdShow");
    type(screen, "txtRecptNo", "1");
    QTest::keyClick(child<QLineEdit>(screen, "txtRecptNo"), Qt::Key_Return);
    msgs.input(QString("paid twice"));
    click(screen, "CmdCancel");
    // A false Check means success. A true one carries the refusal message, as the lookup of 1/2003
    // shows.
    QVERIFY(!ReceiptsReport::prepare({1, 2002}));
    const QString pdf = db.folder() + "/cancelled.pdf";
    QVERIFY(ReportComponent()->renderToPdf(pdf));
    TestOutput::keepPdf(pdf, "feerec-cancelled.pdf");
    const Check missing = ReceiptsReport::prepare({1, 2003});
    QVERIFY(missing);
    QCOMPARE(missing->message, QString("No such Receipt exists"));
    const QString text = TestOutput::pdfText(pdf);
    if (text.isNull())
        QSKIP("pdftotext is not installed");
    for (const char* expected : {"CANCELLED", "PAID TWICE", "One Thousand Four Hundred Sixty Only"})
        QVERIFY2(text.contains(expected), expected);
    // A cancelled receipt shows no remaining-dues lines.
    QVERIFY(!text.contains("still due")); // it took nothing of the dues
}

void TestDepositScreen::upiPaymentIsStoredShownPrintedAndSummedUnderUpi()
{
    TestDb db;
    school(db);
    ScriptedMessages msgs;
    FrmFeeDeposit screen;
    chooseStudent(screen, Enrol);
    choosePayMode(screen, "UPI");
    // The UPI mode hides the cheque number box and relabels the reference box.
    QVERIFY(!child<QLineEdit>(screen, "txtchqDD")->isVisibleTo(&screen));
    QCOMPARE(child<QLabel>(screen, "lblPayRef")->text(), QString("UPI Transaction ID"));
    // The spaces typed in the id are not stored: it is kept as 412345678901, and bybank is 1.
    type(screen, "txtPayRef", "4123 4567 8901");
    click(screen, "CmdSave");
    QCOMPARE(msgs.last().text, Deposited);
    QCOMPARE(db.value("select paymode || ' ' || payref || ' ' || bybank from feemast").toString(),
             QString("upi 412345678901 1"));
    // After saving, the pay mode goes back to Cash for the next receipt.
    QCOMPARE(child<QComboBox>(screen, "cmbPayMode")->currentText(), QString("Cash"));

    click(screen, "CmdShow");
    type(screen, "txtRecptNo", "1");
    QTest::keyClick(child<QLineEdit>(screen, "txtRecptNo"), Qt::Key_Return);
    QCOMPARE(child<QComboBox>(screen, "cmbPayMode")->currentText(), QString("UPI"));
    QCOMPARE(child<QLineEdit>(screen, "txtPayRef")->text(), QString("412345678901"));
    // In show mode the stored mode and id come back, and the mode cannot be changed.
    QVERIFY(!child<QComboBox>(screen, "cmbPayMode")->isEnabled());
    screen.resize(1000, 640);
    screen.show();
    QApplication::processEvents();
    TestOutput::keepShot(screen, "FrmFeeDeposit-show-upi");

    QVERIFY(!ReceiptsReport::prepare({1, 2002}));
    const QString receipt = db.folder() + "/upi.pdf";
    QVERIFY(ReportComponent()->renderToPdf(receipt));
    TestOutput::keepPdf(receipt, "feerec-upi.pdf");
    const QString today = QDate::currentDate().toString("dd/MM/yyyy");
    // The summary report of today's deposits must put the UPI receipt's 1,460.00 in the UPI column
    // and in the all-but-cash and total columns, with 0.00 for cash and cheque.
    const auto summary =
        DepositReport::printout(DepositReport::Summary, QDate::currentDate(), QDate::currentDate());
    QVERIFY(summary);
    CryRep& rep = ReportScreenParts::prepare(*summary);
    rep.setDatabase(db.connection());
    const QString deposits = db.folder() + "/deposits.pdf";
    QVERIFY(rep.renderToPdf(deposits));
    TestOutput::keepPdf(deposits, "feedeposit-modes.pdf");
    const QString text = TestOutput::pdfText(receipt);
    if (text.isNull())
        QSKIP("pdftotext is not installed");
    QVERIFY2(text.contains("UPI, transaction ID 412345678901"), qPrintable(text));
    // Cash, cheque, UPI, card, transfer, all but cash, total.
    QVERIFY(pdfLines(deposits).contains(today +
                                        " 1 10.00 0.00 0.00 1,460.00 0.00 0.00 1,460.00 1,460.00"));
    const auto detail =
        DepositReport::printout(DepositReport::Detail, QDate::currentDate(), QDate::currentDate());
    QVERIFY(detail);
    CryRep& detailRep = ReportScreenParts::prepare(*detail);
    detailRep.setDatabase(db.connection());
    const QString listed = db.folder() + "/detail.pdf";
    QVERIFY(detailRep.renderToPdf(listed));
    TestOutput::keepPdf(listed, "feedetail-modes.pdf");
    // The narrow column wraps the id under the way of paying.
    const QStringList detailLines = pdfLines(listed);
    QVERIFY(std::ranges::any_of(detailLines, [](const QString& l) { return l.contains("UPI"); }));
    QVERIFY(std::ranges::any_of(detailLines,
                                [](const QString& l) { return l.contains("412345678901"); }));

    // A cancelled receipt keeps how it was paid.
    msgs.input(QString("wrong student"));
    click(screen, "CmdCancel");
    // Concatenated, the row shows cancelled Y with the mode and id still in place.
    QCOMPARE(db.value("select cancelled || paymode || payref from feemast").toString(),
             QString("Yupi412345678901"));
}

void TestDepositScreen::cardPaymentWithoutItsFourDigitsIsRefused()
{
    TestDb db;
    school(db);
    ScriptedMessages msgs;
    FrmFeeDeposit screen;
    screen.show();
    chooseStudent(screen, Enrol);
    choosePayMode(screen, "Card");
    // An empty box, three digits and a non-digit are each refused, and focus goes back to the box
    // each time.
    for (const char* typed : {"", "424", "42a4"}) {
        type(screen, "txtPayRef", typed);
        click(screen, "CmdSave");
        QCOMPARE(msgs.last().text,
                 QString("Enter the last 4 digits of the card, as on the card slip"));
        QCOMPARE(screen.focusWidget(), child<QLineEdit>(screen, "txtPayRef"));
    }
    QCOMPARE(db.count("feemast"), 0);
    // Both installments are still owed, so nothing was taken.
    QCOMPARE(db.count("duemast"), 2);
    type(screen, "txtPayRef", "4242");
    click(screen, "CmdSave");
    QCOMPARE(msgs.last().text, Deposited);
    QCOMPARE(db.value("select paymode || payref from feemast").toString(), QString("card4242"));
}

void TestDepositScreen::olderReceiptPaidByBankReadsAsCheque()
{
    TestDb db;
    const School s = school(db);
    // As the program wrote a cheque receipt before it kept the way of paying.
    db.exec("insert into feemast (ReceiptNo, receiptdt, Year, Session, breakupid, enrolno, total, "
            "bybank, chqno, bank, chqdate, Latefee, cancelled) values (1, '2002-04-12', 2002, ?, "
            "?, ?, 1450, 1, '004512', 'UCO BANK', '2002-04-11', 0, 'N')",
            {S, s.breakupId, Enrol});
    db.exec("insert into feemast (ReceiptNo, receiptdt, Year, Session, breakupid, enrolno, total, "
            "bybank, Latefee, cancelled) values (2, '2002-04-13', 2002, ?, ?, ?, 50, 0, 0, 'N')",
            {S, s.breakupId, Enrol});
    ScriptedMessages msgs;
    FrmFeeDeposit screen;
    // Show mode works straight away, with no student chosen first.
    click(screen, "CmdShow");
    type(screen, "txtRecptNo", "1");
    QTest::keyClick(child<QLineEdit>(screen, "txtRecptNo"), Qt::Key_Return);
    // bybank 1 with cheque data reads as Cheque/DD. Receipt 2, with bybank 0, reads as Cash.
    QCOMPARE(child<QComboBox>(screen, "cmbPayMode")->currentText(), QString("Cheque/DD"));
    QCOMPARE(child<QLineEdit>(screen, "txtchqDD")->text(), QString("004512"));
    QCOMPARE(child<QLineEdit>(screen, "txtBankName")->text(), QString("UCO BANK"));
    type(screen, "txtRecptNo", "2");
    QTest::keyClick(child<QLineEdit>(screen, "txtRecptNo"), Qt::Key_Return);
    QCOMPARE(child<QComboBox>(screen, "cmbPayMode")->currentText(), QString("Cash"));
}

// Saved, then printed at once on the counter's printer after one question; every later copy is
// marked a duplicate and gives the dues as they were after the receipt, not as they are now.
void TestDepositScreen::receiptPrintsOnceAfterSavingAndReprintsAsDuplicate()
{
    TestDb db;
    const School s = school(db);
    ScriptedMessages msgs;
    FrmFeeDeposit screen;
    chooseStudent(screen, Enrol);
    type(screen, "TxtFeeHead1_0", "600"); // part of April's tuition; July's stays due too
    click(screen, "CmdSave");
    // Only the deposit question is shown. Its default answer prints at once and counts one copy.
    QCOMPARE(msgs.texts(), QStringList{Deposited});
    QCOMPARE(msgs.last().title, QString("Confirmed"));
    QVERIFY(msgs.last().buttons == Msg::Buttons::YesNo);
    QCOMPARE(*ReceiptBook::copies(ReceiptBook::Kind::Fee, 2002, 1), 1);
    const qint64 installmentDue =
        db.value("select total from duemast where enrolno = ? and breakupid = ?",
                 {Enrol, s.breakupId})
            .toLongLong();
    const qint64 sessionDue =
        db.value("select sum(total) from duemast where enrolno = ? and session = ?", {Enrol, S})
            .toLongLong();
    QVERIFY(installmentDue > 0 && sessionDue > installmentDue);
    // Both lines are computed after this receipt. Every later copy of receipt 1 must repeat them
    // unchanged.
    const QString installmentLine =
        "Installment still due: Rs. " + Amount::grouped(double(installmentDue));
    const QString sessionLine = "Session still due: Rs. " + Amount::grouped(double(sessionDue));
    TestOutput::keepPdf(printedPdf(db), "feerec-after-save.pdf");
    const QString original = TestOutput::pdfText(printedPdf(db));
    if (original.isNull())
        QSKIP("pdftotext is not installed");
    for (const QString& expected : {QString("FEE RECEIPT"), installmentLine, sessionLine})
        QVERIFY2(original.contains(expected), qPrintable(expected));
    QVERIFY(!original.contains("DUPLICATE"));

    // A second receipt, not printed: No prints nothing and counts no copy.
    QFile::remove(printedPdf(db));
    chooseStudent(screen, Enrol);
    type(screen, "TxtFeeHead1_0", "100");
    child<QLineEdit>(screen, "txtLate")->clear();
    msgs.answer(Msg::Answer::No);
    click(screen, "CmdSave");
    QCOMPARE(msgs.last().text, Deposited);
    QVERIFY(!QFile::exists(printedPdf(db)));
    QCOMPARE(*ReceiptBook::copies(ReceiptBook::Kind::Fee, 2002, 2), 0);

    // The reprint of the first from "&Print" shows it marked, with its dues as printed first.
    msgs.clear();
    // The scripted input answers the receipt number prompt. The year prompt keeps its proposal.
    msgs.input(QString("1"));
    click(screen, "CmdPrint");
    QCOMPARE(msgs.texts(), QStringList({"enter the ReceiptNo", "enter the Financial Year"}));
    ReportPreview* preview = ReportPresenter::lastPreviewOf(*ReportComponent());
    QVERIFY(preview);
    const QStringList shown = preview->model().texts();
    // The preview's texts are read before it is closed.
    preview->close();
    for (const QString& expected : {QString("DUPLICATE"), installmentLine, sessionLine})
        QVERIFY2(shown.contains(expected), qPrintable(expected));
    // Printed again, it is a duplicate too, and counted.
    QVERIFY(!ReceiptsReport::printNow({1, 2002}));
    QCOMPARE(*ReceiptBook::copies(ReceiptBook::Kind::Fee, 2002, 1), 2);
    const QString again = TestOutput::pdfText(printedPdf(db));
    for (const QString& expected : {QString("DUPLICATE"), installmentLine, sessionLine})
        QVERIFY2(again.contains(expected), qPrintable(expected));
    // A later receipt cancelled gives its amounts back to the dues: the first still says the same.
    QVERIFY(!Receipts::cancel({2, 2002}, "WRONG AMOUNT"));
    QVERIFY(!ReceiptsReport::prepare({1, 2002}));
    const ReportOutcome reprinted = ReportComponent()->pageModel();
    QVERIFY(reprinted.ok());
    QVERIFY(reprinted.model->texts().contains(sessionLine));
}

// A computer with no printer says so; the copy not printed is not counted, so the first one
// printed later is the original.
void TestDepositScreen::withoutAPrinterNothingIsPrintedOrCounted()
{
    TestDb db;
    school(db);
    ScriptedMessages msgs;
    // An empty name makes the printer callback return false, which the screen reports as no
    // printer.
    counterPrinter({});
    FrmFeeDeposit screen;
    chooseStudent(screen, Enrol);
    click(screen, "CmdSave");
    QCOMPARE(msgs.texts(), QStringList({Deposited, "No printer is set up on this computer: "
                                                   "nothing was printed."}));
    QCOMPARE(db.count("feemast"), 1);
    // The unprinted copy is not counted, so the first real print below is the original, without
    // DUPLICATE.
    QCOMPARE(*ReceiptBook::copies(ReceiptBook::Kind::Fee, 2002, 1), 0);
    counterPrinter(printedPdf(db));
    QVERIFY(!ReceiptsReport::printNow({1, 2002}));
    QCOMPARE(*ReceiptBook::copies(ReceiptBook::Kind::Fee, 2002, 1), 1);
    const QString text = TestOutput::pdfText(printedPdf(db));
    if (text.isNull())
        QSKIP("pdftotext is not installed");
    QVERIFY(text.contains("FEE RECEIPT") && !text.contains("DUPLICATE"));
    // The whole installment paid, what is left of the session is July's.
    const qint64 sessionDue =
        db.value("select sum(total) from duemast where enrolno = ? and session = ?", {Enrol, S})
            .toLongLong();
    QVERIFY(sessionDue > 0);
    // April was paid in full, so its line is 0.00 and the session line shows July's 800.
    QVERIFY(text.contains("Installment still due: Rs. 0.00"));
    QVERIFY(text.contains("Session still due: Rs. " + Amount::grouped(double(sessionDue))));
}

void TestDepositScreen::installmentPaidOnAnotherPcIsToldWithItsReceipt()
{
    TestDb db;
    const School s = school(db);
    ScriptedMessages msgs;
    FrmFeeDeposit screen;
    chooseStudent(screen, Enrol);
    // The screen has loaded April's dues before the other counter pays them.
    QCOMPARE(child<QLineEdit>(screen, "TxtTotal")->text(), QString("1460"));
    // Meanwhile the other PC takes the whole installment.
    QProcess other;
    other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // This same program is started with --pay. It gets the server connection string when the tests
    // run on a server, otherwise the database folder.
    other.start(QCoreApplication::applicationFilePath(),
                {"--pay", TestDb::onServer() ? db.conninfo() : db.folder()});
    // Waits up to sixty seconds. Exit code 0 means the other counter stored its receipt.
    QVERIFY(other.waitForFinished(60000));
    QCOMPARE(other.exitCode(), 0);
    QCOMPARE(db.count("feemast"), 1);
    click(screen, "CmdSave");
    // The save sees the installment already paid and names that receipt instead of storing a
    // second one.
    QCOMPARE(msgs.last().text, QString("This installment was paid on receipt 1/2002 after you "
                                       "opened it; nothing was saved."));
    QCOMPARE(db.count("feemast"), 1);
    QCOMPARE(db.count("duemast", "breakupid = ?", {s.breakupId}), 0);
    // The screen shows what is due now: nothing of that installment.
    QVERIFY(child<QLineEdit>(screen, "TxtFeeHead1_0")->text().isEmpty());
    QCOMPARE(child<QComboBox>(screen, "CmbEnrol")->currentText(), Enrol);
}

namespace
{

// The other PC: pays the first installment of the student in full, as its clerk would.
int payOnOtherPc(const QString& where)
{
    // An argument containing '=' is taken as a server connection string, anything else as a
    // database folder. A non-empty result means opening failed.
    const auto why = where.contains(u'=') ? Database::openServer(where) : Database::open(where);
    if (why) {
        std::fprintf(stderr, "other pc: %s\n", qPrintable(*why));
        return 2;
    }
    LoadProgramValues();
    // Installment 1 must be April's, the first fee structure school() builds. The lookup failing
    // or giving nothing due exits with 3.
    const auto due = FeeDeposit::due(S, Enrol, 1);
    if (!due || !*due)
        return 3;
    FeeDeposit::Payment p;
    p.session = S;
    p.breakupId = 1;
    p.enrolNo = Enrol;
    // Each head is paid its full due amount, given as text as the screen's boxes would give it.
    for (const FeeDeposit::HeadDue& h : (*due)->heads)
        p.amounts.append({h.headId, h.head, QString::number(h.amount), {}});
    const auto stored = FeeDeposit::deposit(p);
    // A refused deposit prints its reason and exits with 4, which fails the waiting test.
    if (!stored) {
        std::fprintf(stderr, "other pc: %s\n", qPrintable(stored.refusal().message));
        return 4;
    }
    // The database is closed before the process ends.
    Database::close();
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    // The --pay check comes before qExec, so the child process pays and exits without running any
    // test.
    if (args.size() == 3 && args[1] == QLatin1String("--pay"))
        return payOnOtherPc(args[2]);
    TestDepositScreen test;
    // argc and argv are passed on so the usual QTest command-line options apply.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_depositscreen.moc"
