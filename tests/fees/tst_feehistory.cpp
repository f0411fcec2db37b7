/*
 * Drives the fee deposit history screen and the FeeHistory printout it builds, then checks what
 * the report component receives and what the rendered report shows. Tests create FrmFeeHistory,
 * set its session, period buttons, dates and class, move students into the chosen list through the
 * helpers, and click CmdPrint. The selection formula, formulas, file name and title are then read
 * back from ReportComponent. Two tests call FeeHistory::printout directly, hand its result to
 * PrepareReport, and inspect either the PDF text or the page model. ScriptedMessages records each
 * message box so a test can require that none appeared, and preview windows opened by a print are
 * closed after every test.
 */
#include "Builders.h"
#include "ScriptedMessages.h"
#include "TestDb.h"
#include "TestOutput.h"

#include "core/Db.h"
#include "core/Globals.h"
#include "core/screens/ScreenRegistry.h"
#include "fees/FeeHistory.h"
#include "fees/screens/FeesScreens.h"
#include "fees/screens/FrmFeeHistory.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"
#include "reportengine/screens/ReportPresenter.h"
#include "reportengine/screens/ReportPreview.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>
#include <memory>

class TestFeeHistory : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void choicesGiveTheirPrintout_data();
    void choicesGiveTheirPrintout();
    void periodEndingBeforeItBeginsIsRefused();
    void studentsAreChosenOnceAndRemoved();
    void menuItemOpensTheScreen();
    void tabVisitsTheChoicesInOrder();
    void printedHistoryMarksCancelledReceiptsAndLeavesThemOutOfTotals();
    void threeHundredChosenStudentsPrintExactlyTheirReceiptsOfThePeriod();
};

namespace
{

const QString S = QStringLiteral("2002-2003");

// Finds a named control of the screen and stops the whole run with qFatal when it is missing, so
// callers never get a null pointer.
template <typename T> T* child(QWidget* screen, const QString& name)
{
    auto* w = screen->findChild<T*>(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return w;
}

// The class-section VI-A with three enrolled students and one who has left.
int classWithStudents()
{
    // Adds class-section VI-A. The three enrolled students get numbers 0001 to 0003 of 2002-2003,
    // and the fourth, 0004, is stored with enrolled false so that it is not offered.
    const int six = Builders::classSection("VI", "A");
    const QList<std::pair<QString, QString>> students = {
        {"2002-2003/0001", "ASHA"}, {"2002-2003/0002", "RAVI"}, {"2002-2003/0003", "MEENA"}};
    for (const auto& [enrolno, name] : students) {
        Builders::Student s;
        s.enrolno = enrolno;
        s.classid = six;
        s.fname = name;
        Builders::student(s);
    }
    Builders::Student left;
    left.enrolno = "2002-2003/0004";
    left.classid = six;
    left.enrolled = false;
    Builders::student(left);
    return six;
}

void chooseClass(QWidget* screen, int classid)
{
    auto* classes = child<QComboBox>(screen, "CmbClass");
    // Picks the combo entry whose item data is the class identifier; the screen fills its offered
    // list from that change.
    classes->setCurrentIndex(classes->findData(classid));
}

// Selects the rows of the class's list with these enrolment numbers and clicks "Add>".
void add(QWidget* screen, const QStringList& enrolNos)
{
    auto* list = child<QTreeWidget>(screen, "LvwStu");
    // Clearing first means only the listed rows end up selected, whatever an earlier call left.
    list->clearSelection();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setSelected(enrolNos.contains(list->topLevelItem(i)->text(0)));
    child<QPushButton>(screen, "CmdAdd")->click();
}

QStringList column0(const QTreeWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(0);
    return texts;
}

// The printed line that holds the text, with its runs of blanks made one.
QString lineWith(const QString& text, const QString& needle)
{
    // The expression is static, so it is compiled once for all calls.
    static const QRegularExpression blanks("\\s+");
    // Returns only the first matching line, with runs of whitespace made single blanks and the
    // ends trimmed, or an empty string when no line holds the needle.
    for (QString line : text.split('\n')) {
        if (line.contains(needle))
            return line.replace(blanks, " ").trimmed();
    }
    return {};
}

void receipt(const TestDb& db, int no, int year, const QString& date, const QString& enrolno,
             int breakupId, int total, int late, bool cancelled, bool byBank = false)
{
    // Writes one receipt of session S for class VI-A, with cancelled stored as Y or N. The cheque
    // number and bank are filled only for bank payments and the reason only for cancelled
    // receipts; otherwise they are null.
    db.exec("insert into feemast (receiptno, year, receiptdt, session, breakupid, enrolno, "
            "total, bybank, chqno, bank, latefee, class, cancelled, reason) "
            "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'VI-A', ?, ?)",
            {no, year, date, S, breakupId, enrolno, total, byBank ? 1 : 0,
             byBank ? QVariant("123456") : QVariant(), byBank ? QVariant("SBI") : QVariant(), late,
             cancelled ? "Y" : "N", cancelled ? QVariant("WRONG HEAD") : QVariant()});
}

} // namespace

void TestFeeHistory::cleanup()
{
    // Closing every ReportPreview left open means each test starts without previews from earlier
    // prints.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<ReportPreview*>(w))
            w->close();
    }
}

void TestFeeHistory::choicesGiveTheirPrintout_data()
{
    QTest::addColumn<QString>("session");
    QTest::addColumn<bool>("between");
    QTest::addColumn<QStringList>("students");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("period");
    // This is the date part that every row with a period expects, for 1 to 30 April 2002 as the
    // test sets on the screen.
    const QString dates = "{feemast.receiptdt} >= date(2002,04,01) and "
                          "{feemast.receiptdt} <= date(2002,04,30)";
    QTest::newRow("session, all dates, every student")
        << S << false << QStringList() << "{feemast.session} = '2002-2003'" << QString();
    // A blank session leaves the session out of the selection, and the two students are joined
    // with or inside brackets after the dates.
    QTest::newRow("no session, between dates, two students")
        << "" << true << QStringList{"2002-2003/0001", "2002-2003/0003"}
        << dates + " and  ({feemast.enrolno} = '2002-2003/0001' or "
                   "{feemast.enrolno} = '2002-2003/0003')"
        << "From Date : 01/04/2002  To Date : 30/04/2002";
    QTest::newRow("session, between dates, one student")
        << S << true << QStringList{"2002-2003/0002"}
        << "{feemast.session} = '2002-2003' and " + dates +
               " and  ({feemast.enrolno} = '2002-2003/0002')"
        << "From Date : 01/04/2002  To Date : 30/04/2002";
    QTest::newRow("session and dates")
        << S << true << QStringList() << "{feemast.session} = '2002-2003' and " + dates
        << "From Date : 01/04/2002  To Date : 30/04/2002";
    // With no session and no period, the student part stands alone, still with its leading blank.
    QTest::newRow("students alone") << "" << false << QStringList{"2002-2003/0002"}
                                    << " ({feemast.enrolno} = '2002-2003/0002')" << QString();
    // With nothing chosen, the selection is empty, so the report takes every receipt.
    QTest::newRow("nothing chosen prints every receipt")
        << "" << false << QStringList() << "" << QString();
    // A quote in the typed session is doubled inside the formula's quotes, so it cannot end the
    // string early.
    QTest::newRow("a typed session stays one value")
        << "2002'-2003" << false << QStringList() << "{feemast.session} = '2002''-2003'"
        << QString();
}

// The screen's choices, printed: the exact selection, formulas, file and title handed over.
void TestFeeHistory::choicesGiveTheirPrintout()
{
    QFETCH(QString, session);
    QFETCH(bool, between);
    QFETCH(QStringList, students);
    QFETCH(QString, selection);
    QFETCH(QString, period);
    TestDb db;
    ScriptedMessages msgs;
    // Points the shared report component at this test's database before the screen prints through
    // it.
    PrepareReport().setDatabase(db.connection());
    globals().CurrentSession = S;
    globals().SchoolName = "KAVRO PUBLIC SCHOOL";
    const int six = classWithStudents();
    FrmFeeHistory screen;
    child<QComboBox>(&screen, "CmbSession")->setCurrentText(session);
    // Only the range button enables the two date edits, as the checks just below show.
    child<QRadioButton>(&screen, between ? "OptRange" : "OptAll")->click();
    QCOMPARE(child<QDateEdit>(&screen, "DtpFrom")->isEnabled(), between);
    QCOMPARE(child<QDateEdit>(&screen, "DtpTo")->isEnabled(), between);
    // The dates are set in every row; with OptAll they must reach neither the selection nor the
    // period formula.
    child<QDateEdit>(&screen, "DtpFrom")->setDate(QDate(2002, 4, 1));
    child<QDateEdit>(&screen, "DtpTo")->setDate(QDate(2002, 4, 30));
    chooseClass(&screen, six);
    add(&screen, students);
    child<QPushButton>(&screen, "CmdPrint")->click();
    // Any message here would mean the print was refused or failed.
    QCOMPARE(msgs.texts(), QStringList());

    const CryRep& rep = *ReportComponent();
    QCOMPARE(rep.selectionFormula(), selection);
    QCOMPARE(rep.reportFileName(), globals().AppFolder + "feehistory.rpt");
    QCOMPARE(rep.windowTitle(), QString("Fee Deposit History"));
    QCOMPARE(rep.windowState(), CryRep::WindowState::Maximised);
    QCOMPARE(rep.formula(0).name, QString("School"));
    QCOMPARE(rep.formula(0).value, QString("KAVRO PUBLIC SCHOOL"));
    // Formula 1 is named period only when a range was chosen; otherwise both its name and its
    // value stay empty.
    QCOMPARE(rep.formula(1).name, period.isEmpty() ? QString() : QString("period"));
    QCOMPARE(rep.formula(1).value, period);
    QVERIFY(ReportPresenter::lastPreviewOf(rep)); // the printout ran
}

void TestFeeHistory::periodEndingBeforeItBeginsIsRefused()
{
    TestDb db;
    ScriptedMessages msgs;
    PrepareReport().setDatabase(db.connection());
    FrmFeeHistory screen;
    child<QRadioButton>(&screen, "OptRange")->click();
    child<QDateEdit>(&screen, "DtpFrom")->setDate(QDate(2002, 5, 1));
    child<QDateEdit>(&screen, "DtpTo")->setDate(QDate(2002, 4, 30));
    // This marker formula, set before the click, shows afterwards that the refused print never
    // touched the report component.
    PrepareReport().setSelectionFormula("untouched");
    child<QPushButton>(&screen, "CmdPrint")->click();
    // A period from 1 May to 30 April is refused with this one message.
    QCOMPARE(msgs.texts(), QStringList{"To Date cannot be before From Date"});
    QCOMPARE(ReportComponent()->selectionFormula(), QString("untouched"));
}

// The class's enrolled students are offered; adding one twice keeps one row, and the label
// tells whether some or all students print.
void TestFeeHistory::studentsAreChosenOnceAndRemoved()
{
    TestDb db;
    ScriptedMessages msgs;
    const int six = classWithStudents();
    FrmFeeHistory screen;
    auto* classes = child<QComboBox>(&screen, "CmbClass");
    // The first class entry is blank; while it is chosen, nobody is offered and the label reads
    // All Students.
    QCOMPARE(classes->itemText(0), QString());
    QCOMPARE(classes->itemText(1), QString("VI-A"));
    auto* offered = child<QTreeWidget>(&screen, "LvwStu");
    auto* chosen = child<QTreeWidget>(&screen, "lvwselected");
    auto* label = child<QLabel>(&screen, "LblStu");
    QCOMPARE(offered->topLevelItemCount(), 0);
    QCOMPARE(label->text(), QString("All Students"));

    chooseClass(&screen, six);
    // Only the three enrolled students are offered, in enrolment order.
    QCOMPARE(column0(offered), (QStringList{"2002-2003/0001", "2002-2003/0002", "2002-2003/0003"}));
    QCOMPARE(offered->topLevelItem(1)->text(1), QString("RAVI KUMAR"));
    // Adding 0002, then 0001 with 0002 again, gives 0002 followed by 0001: a student already
    // chosen is skipped, and new ones go to the end.
    add(&screen, {"2002-2003/0002"});
    add(&screen, {"2002-2003/0001", "2002-2003/0002"});
    QCOMPARE(column0(chosen), (QStringList{"2002-2003/0002", "2002-2003/0001"}));
    QCOMPARE(label->text(), QString("Selected Students"));
    offered->clearSelection();
    offered->topLevelItem(2)->setSelected(true);
    // Here Return adds 0003, the selected row, as the third chosen student.
    QTest::keyClick(offered, Qt::Key_Return); // Enter adds as "Add>" does
    QCOMPARE(chosen->topLevelItemCount(), 3);
    chosen->topLevelItem(2)->setSelected(true);
    // Removes 0003 in row 2; the next selection then removes 0002 in row 0, which leaves only
    // 0001.
    child<QPushButton>(&screen, "CmdRem")->click();

    chosen->topLevelItem(0)->setSelected(true);
    child<QPushButton>(&screen, "CmdRem")->click();
    QCOMPARE(column0(chosen), QStringList{"2002-2003/0001"});
    QCOMPARE(label->text(), QString("Selected Students"));
    chosen->topLevelItem(0)->setSelected(true);
    // Delete on the chosen list removes as CmdRem does, and once the list is empty the label goes
    // back to All Students.
    QTest::keyClick(chosen, Qt::Key_Delete);
    QCOMPARE(chosen->topLevelItemCount(), 0);
    QCOMPARE(label->text(), QString("All Students"));

    classes->setCurrentIndex(0); // the empty item offers nobody
    QCOMPARE(offered->topLevelItemCount(), 0);
    QCOMPARE(msgs.texts(), QStringList());
}

void TestFeeHistory::menuItemOpensTheScreen()
{
    TestDb db;
    ScriptedMessages msgs;
    ScreenRegistry registry;
    registerFeesScreens(registry);
    // The registry builds the screen from its menu item name, and the unique_ptr deletes it at the
    // end of the test.
    const std::unique_ptr<QWidget> opened(registry.create("MnuHist"));
    QVERIFY(qobject_cast<FrmFeeHistory*>(opened.get()));
    QCOMPARE(opened->windowTitle(), QString("Fee Deposit History"));
    QVERIFY(msgs.shown().isEmpty());
}

void TestFeeHistory::tabVisitsTheChoicesInOrder()
{
    TestDb db;
    ScriptedMessages msgs;
    FrmFeeHistory screen;
    screen.show();
    screen.activateWindow();
    // Keyboard focus needs an active window, so the test waits for activation before pressing Tab.
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    child<QComboBox>(&screen, "CmbSession")->setFocus();
    QStringList visited;
    // Ten presses cover the nine stops once and show the tenth wrapping back to the session combo.
    for (int i = 0; i < 10; ++i) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // The dates are skipped while "All" is chosen; the radio buttons are one stop.
    QCOMPARE(visited, (QStringList{"CmbSession", "OptAll", "CmbClass", "LvwStu", "CmdAdd", "CmdRem",
                                   "lvwselected", "CmdPrint", "CmdExit", "CmbSession"}));
}

// Receipts of two students: the cancelled one is printed with its mark and counted in no total;
// receipt 1 of two financial years prints twice; a student not chosen prints nothing.
void TestFeeHistory::printedHistoryMarksCancelledReceiptsAndLeavesThemOutOfTotals()
{
    // The PDF text is read through pdftotext, so the test is skipped when that tool cannot be
    // found.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("pdftotext is not installed");
    TestDb db;
    ScriptedMessages msgs;
    PrepareReport().setDatabase(db.connection());
    globals().SchoolName = "KAVRO PUBLIC SCHOOL";
    const int six = classWithStudents();
    // A single April fee structure gives the breakup that every receipt below refers to.
    const int april =
        Builders::feeStructure(S, six, "APRIL", "2002-04-10", {{"TUITION", 1000}}).breakupId;
    // Student 0001 has receipt 1 of 2002 with late fee 10, the cancelled receipt 2, and receipt 1
    // of 2003 paid by bank. Student 0002 has receipt 3, and 0003, who is not chosen, has receipt
    // 4.
    receipt(db, 1, 2002, "2002-04-15", "2002-2003/0001", april, 1460, 10, false);
    receipt(db, 2, 2002, "2002-04-16", "2002-2003/0001", april, 1000, 0, true);
    receipt(db, 1, 2003, "2003-04-02", "2002-2003/0001", april, 600, 0, false, true);
    receipt(db, 3, 2002, "2002-04-17", "2002-2003/0002", april, 1450, 0, false);
    receipt(db, 4, 2002, "2002-04-18", "2002-2003/0003", april, 999, 0, false);

    // Session S, no range, empty dates and the students 0001 and 0002 go straight to
    // FeeHistory::printout, without the screen.
    const auto printout =
        FeeHistory::printout({S, false, {}, {}, {"2002-2003/0001", "2002-2003/0002"}});
    QVERIFY(printout.ok());
    CryRep& rep = PrepareReport();
    rep.setReportFileName(globals().AppFolder + printout->file);
    rep.setWindowTitle(printout->title);
    rep.setSelectionFormula(printout->selection);
    const QString pdf = db.folder() + "/history.pdf";
    // On failure, the messages shown during rendering are printed as the reason.
    QVERIFY2(rep.renderToPdf(pdf), qPrintable(msgs.texts().join(" / ")));
    QCOMPARE(msgs.texts(), QStringList());
    const QString text = TestOutput::pdfText(pdf);

    QVERIFY(text.contains("KAVRO PUBLIC SCHOOL"));
    QVERIFY(text.contains("Fee Deposit History"));
    QCOMPARE(lineWith(text, "ASHA"), QString("2002-2003/0001 ASHA KUMAR Class : VI-A"));
    QCOMPARE(lineWith(text, "15/04/2002"),
             QString("1 2002 15/04/2002 2002-2003 APRIL Cash 10.00 1,460.00"));
    QCOMPARE(lineWith(text, "16/04/2002"),
             QString("2 2002 16/04/2002 2002-2003 APRIL Cash 0.00 1,000.00 CANCELLED"));
    // The bank receipt prints as Chq, followed by its cheque number and bank.
    QCOMPARE(lineWith(text, "02/04/2003"),
             QString("1 2003 02/04/2003 2002-2003 APRIL Chq 123456 SBI 0.00 600.00"));
    // Student 0001 totals 1,460 plus 600, which is 2,060, with late fee 10; the cancelled 1,000 is
    // counted separately and left out of the total.
    QCOMPARE(lineWith(text, "Receipts : 2"),
             QString("Receipts : 2 Cancelled : 1 (not in the total) 10.00 2,060.00"));
    QCOMPARE(lineWith(text, "Receipts : 1"), QString("Receipts : 1 0.00 1,450.00"));
    // The grand total counts 2 plus 1 receipts, the one cancelled receipt and the late fee of 10;
    // the amount, 2,060 plus 1,450, gives 3,510.
    QCOMPARE(lineWith(text, "Grand Total"),
             QString("Grand Total Receipts : 3 Cancelled : 1 Late Fee : 10.00"));
    QCOMPARE(lineWith(text, "Amount :"), QString("Amount : 3,510.00"));
    // Only receipt 2 carries the mark.
    QCOMPARE(text.count("CANCELLED"), 1);
    QVERIFY(!text.contains("MEENA")); // not chosen
}

// Session, period and 300 chosen students together select exactly the chosen students'
// receipts of the period, whatever the other sessions and dates hold.
void TestFeeHistory::threeHundredChosenStudentsPrintExactlyTheirReceiptsOfThePeriod()
{
    TestDb db;
    ScriptedMessages msgs;
    PrepareReport().setDatabase(db.connection());
    // No fee structure is needed, because the receipts are inserted directly without a breakup.
    const int six = Builders::classSection("VI", "A");
    QStringList chosen;
    QStringList expected;
    // The 400 students and 1,200 receipts are written inside Db::save; the lambda returns an empty
    // Check, and the test expects an empty result.
    QVERIFY(!Db::save([&]() -> Check {
        int no = 1;
        for (int i = 1; i <= 400; ++i) {
            // Enrolment numbers are padded to four digits, from 2002-2003/0001 to 2002-2003/0400.
            const QString enrolno = QString("2002-2003/%1").arg(i, 4, 10, QChar('0'));
            db.exec("insert into studentmaster (enrolno, classid, fname, lname, enrolled) "
                    "values (?, ?, 'STUDENT', ?, 'Y')",
                    {enrolno, six, QString::number(i)});
            // Every fourth student is left out, so 300 of the 400 are chosen.
            if (i % 4 != 0)
                chosen << enrolno;
            // One receipt in the period, one after it, one of another session.
            const QList<std::tuple<QString, QString, bool>> receipts = {
                {"2002-04-20", S, true},
                {"2002-05-02", S, false},
                {"2002-04-21", "2001-2002", false}};
            for (const auto& [date, session, inPeriod] : receipts) {
                db.exec("insert into feemast (receiptno, year, receiptdt, session, enrolno, total, "
                        "cancelled) values (?, 2002, ?, ?, ?, 100, 'N')",
                        {no, date, session, enrolno});
                if (inPeriod && i % 4 != 0)
                    expected << QString::number(no);
                ++no;
            }
        }
        return {};
    }));
    const auto printout =
        FeeHistory::printout({S, true, QDate(2002, 4, 1), QDate(2002, 4, 30), chosen});
    QVERIFY(printout.ok());
    // 300 students give 299 joining ors in the student part.
    QCOMPARE(printout->selection.count(" or "), 299);
    CryRep& rep = PrepareReport();
    rep.setReportFileName(globals().AppFolder + printout->file);
    rep.setSelectionFormula(printout->selection);
    // The period formula is handed over by hand, so the page carries the From Date line checked
    // below.
    rep.setFormula(1, "period", printout->periodFormula);
    const auto out = rep.pageModel();
    QVERIFY2(out.ok(), qPrintable(out.error));
    QStringList printed;
    for (const Page& page : out.model->pages) {
        for (const PageItem& item : page.items) {
            // The receipt number column: right-aligned at the left edge of the body.
            if (item.kind == PageItem::Kind::Text && item.rect.left() < 16 &&
                item.rect.width() < 15 && item.text != "Rcpt No")
                printed << item.text;
        }
    }
    // Both lists are sorted, so only which receipts are printed is compared, not their order.
    printed.sort();
    expected.sort();
    QCOMPARE(printed, expected);
    QVERIFY(out.model->texts().contains("From Date : 01/04/2002  To Date : 30/04/2002"));
    // The grand total counts the 300 receipts of the period and no cancelled ones.
    QVERIFY(out.model->texts().contains("Grand Total   Receipts : 300   Cancelled : 0"));
    QCOMPARE(msgs.texts(), QStringList());
}

QTEST_MAIN(TestFeeHistory)
#include "tst_feehistory.moc"
