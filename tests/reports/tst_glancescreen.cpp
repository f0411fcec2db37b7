/*
 * Exercises the school-at-a-glance screen against a sample school built once in initTestCase. It
 * covers the figures and lists the screen shows, how receipts reach it when saved here, on F5 or
 * from its reread timer, printing to one PDF page, its place as the start screen, and the buttons
 * that open the reports behind each figure. The test database and the scripted message boxes are
 * members, so every slot reads the same data. The empty-school slot drops that shared database,
 * and QtTest runs slots in declaration order, so it comes last.
 */
#include "ScriptedMessages.h"
#include "TestDb.h"
#include "TestOutput.h"
#include "WholeDue.h"

#include "app/FrmGuide.h"
#include "app/Guide.h"
#include "app/MDIFeeMain.h"
#include "app/MenuAccess.h"
#include "app/ProgramScreens.h"
#include "core/Globals.h"
#include "fees/DueGeneration.h"
#include "fees/FeeDeposit.h"
#include "reports/screens/FrmSchoolGlance.h"
#include "tools/SampleSchool.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

// The school at a glance as the principal sees it: built from the logic's figures, following
// the changes of this PC at once and those of others on F5 and by the clock, printed on one
// page, shown after the login to those who may see it, and opening what each figure comes from.
namespace
{

const QString Session = SampleSchool::CurrentSession;
// A fixed day passed to the screen and to every deposit, so the today figures and the coming-week
// calendar do not follow the clock; the holiday row added in initTestCase falls a week later.
const QDate Today(2026, 7, 31);

// Text of one cell of the named table, or "(none)" when the table or the item is missing, so a
// failed comparison shows what was absent instead of dereferencing null.
QString cell(const QWidget& screen, const char* list, int row, int column)
{
    const auto* t = screen.findChild<QTableWidget*>(list);
    return t && t->item(row, column) ? t->item(row, column)->text() : QString("(none)");
}

// The "Total" row of a collection list: receipts and amount.
QString totalOf(const QWidget& screen, const char* list)
{
    const auto* t = screen.findChild<QTableWidget*>(list);
    if (!t)
        return "(none)";
    // The total is read from the last row, with column 1 holding the receipt count and column 2
    // the amount, so an empty day reads "0 0".
    const int last = t->rowCount() - 1;
    return t->item(last, 1)->text() + " " + t->item(last, 2)->text();
}

} // namespace

class TestGlanceScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void showsTheFiguresAndFollowsChanges();
    void printsOnOneA4Page();
    void shownAfterLoginToThoseWithTheRight();
    void figuresOpenWhatTheyComeFrom();
    void failedReadShowsNoFigures();
    void emptySchoolSaysWhatToSetUpFirst();

private:
    void depositToday(int which);

    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<ScriptedMessages> m_msgs;
};

void TestGlanceScreen::initTestCase()
{
    m_db = std::make_unique<TestDb>();
    m_msgs = std::make_unique<ScriptedMessages>();
    // An empty Check means the sample school was built; a non-empty one fails the run with its
    // message.
    const Check built = SampleSchool::build({60, 11});
    QVERIFY2(!built, built ? qPrintable(built->message) : "");
    // The deposits, the holiday row and the direct fee rows all use this same session.
    globals().CurrentSession = Session;
    m_db->exec("insert into holidays (holidaytitle, startingdate, endingdate, session, holiday) "
               "values ('FOUNDERS DAY', '2026-08-07', '2026-08-07', ?, 1)",
               {Session});
}

void TestGlanceScreen::depositToday(int which)
{
    const auto students = DueGeneration::enrolNumbers(Session);
    const auto terms = FeeDeposit::installments(Session);
    QVERIFY(students && terms);
    const QString enrolNo = students->at(which);
    // Pays the whole due of the session's second installment (index 1). A failing QVERIFY returns
    // from this helper only, but the test is still marked failed.
    const int term = terms->at(1).id;
    const auto p = wholeDuePayment(Session, enrolNo, term, Today);
    QVERIFY(p);
    QVERIFY(FeeDeposit::deposit(*p, Today));
}

void TestGlanceScreen::showsTheFiguresAndFollowsChanges()
{
    FrmSchoolGlance screen(nullptr, Today);
    screen.resize(1400, 1000);
    screen.show();
    // shown() holds the figures of the last successful read and is null after a failed one, as
    // failedReadShowsNoFigures checks.
    QVERIFY(screen.shown());
    QCOMPARE(totalOf(screen, "LvwToday"), QString("0 0"));
    QVERIFY(screen.findChild<QWidget*>("ChartOutstanding"));
    QVERIFY(screen.findChild<QWidget*>("ChartLastDays"));
    // One list row for each roll in the figures that were read.
    QCOMPARE(screen.findChild<QTableWidget*>("LvwRolls")->rowCount(),
             screen.shown()->students.rolls.size());
    QCOMPARE(cell(screen, "LvwCalendar", 0, 0), QString("FOUNDERS DAY"));

    // A receipt saved on this PC shows at once.
    depositToday(0);
    // The amount expected in the list comes from the screen's own figures after the deposit, and
    // it is formatted with Indian grouping, so 123456 must appear as "1,23,456".
    const auto& today = screen.shown()->fees.today;
    QCOMPARE(today.receipts(), 1);
    QCOMPARE(totalOf(screen, "LvwToday"),
             "1 " + QLocale(QLocale::English, QLocale::India).toString(today.amount()));

    // Another PC's receipt shows on F5, and at the next reading by the clock.
    const auto otherPc = [&](qint64 receiptNo) {
        // Writes the receipt row straight into the fee table, skipping the fee logic, so the
        // screen gets no notice and sees it only when it rereads.
        m_db->exec("insert into feemast (ReceiptNo, receiptdt, Year, Session, breakupid, "
                   "enrolno, total, bybank, cancelled, paymode) values (?, ?, 2026, ?, 0, "
                   "'X', 500, 0, 'N', 'cash')",
                   {receiptNo, Today.toString(Qt::ISODate), Session});
    };
    otherPc(90001);
    // Still one receipt: the direct insert is not seen until a reread.
    QCOMPARE(screen.shown()->fees.today.receipts(), 1);
    QTest::keyClick(&screen, Qt::Key_F5);
    QCOMPARE(screen.shown()->fees.today.receipts(), 2);
    auto* clock = screen.findChild<QTimer*>("TmrReread");
    QVERIFY(clock && clock->isActive());
    // The timer rereads every five minutes (300000 ms).
    QCOMPARE(clock->interval(), 5 * 60 * 1000);
    otherPc(90002);
    // A short interval lets QTRY_COMPARE, which polls until its timeout, see the timer's reread
    // without waiting five minutes.
    clock->setInterval(10);
    QTRY_COMPARE(screen.shown()->fees.today.receipts(), 3);
    // Removing both rows, restoring the interval and reloading leaves only this PC's deposit in
    // the saved picture.
    m_db->exec("delete from feemast where ReceiptNo in (90001, 90002)");
    clock->setInterval(5 * 60 * 1000);
    screen.reload();
    TestOutput::keepShot(screen, "FrmSchoolGlance-sample");
}

void TestGlanceScreen::printsOnOneA4Page()
{
    FrmSchoolGlance screen(nullptr, Today);
    screen.resize(1200, 800);
    screen.show();
    const QSize before = screen.findChild<QWidget*>("GlancePage")->size();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("glance.pdf");
    QVERIFY(screen.printTo(pdf));
    // Printing must leave the on-screen page at its size after printing.
    QCOMPARE(screen.findChild<QWidget*>("GlancePage")->size(), before);
    const QString text = TestOutput::pdfText(pdf);
    // pdfText gives a null string when the text tool is missing, and the page checks are then
    // skipped.
    if (text.isNull())
        QSKIP("pdftotext is not installed");
    // The extracted text ends each page with a form feed, so exactly one means one page.
    QCOMPARE(text.count(u'\f'), 1); // one page
    for (const char* words : {"Collected today", "Outstanding dues by class", "On the rolls",
                              "Attendance this month", "Tests in the coming week"})
        QVERIFY2(text.contains(words), words);
    // Every one of the largest balances is on the paper, where the screen scrolls them.
    const auto& largest = screen.shown()->fees.largest;
    // Exactly Glance::LargestBalances entries are read; each of them must appear in the PDF text.
    QCOMPARE(largest.size(), Glance::LargestBalances);
    for (const auto& b : largest)
        QVERIFY2(text.contains(b.enrolNo), qPrintable(b.enrolNo));
    TestOutput::keepPdf(pdf, "FrmSchoolGlance.pdf");
}

void TestGlanceScreen::shownAfterLoginToThoseWithTheRight()
{
    MDIFeeMain main{programScreens()};
    main.resize(1200, 800);
    main.show();
    main.showStartScreen();
    auto* sub = main.workArea()->activeSubWindow();
    QVERIFY(sub);
    QCOMPARE(sub->widget()->objectName(), QString("FrmSchoolGlance"));
    // The start screen is placed at the origin and sized to the whole work-area viewport.
    QCOMPARE(sub->pos(), QPoint(0, 0));
    QCOMPARE(sub->size(), main.workArea()->viewport()->size());

    // Without the right, or without its menu, the logo stays alone.
    for (const int hidden : {92, 44}) {
        MDIFeeMain other{programScreens()};
        SetMenuAccess(&other, hidden);
        other.show();
        other.showStartScreen();
        QVERIFY(other.workArea()->subWindowList().isEmpty());
    }
}

void TestGlanceScreen::figuresOpenWhatTheyComeFrom()
{
    MDIFeeMain main{programScreens()};
    main.resize(1200, 800);
    main.show();
    main.menuAction("mnuGlance")->trigger();
    auto* glance = main.workArea()->activeSubWindow()->widget();
    QCOMPARE(glance->objectName(), QString("FrmSchoolGlance"));
    // Each pair is the button on the glance screen and the object name of the screen it must bring
    // to the front.
    const QList<std::pair<const char*, const char*>> links{
        {"FraRollsOpen", "frmReport"},
        {"FraOutstandingOpen", "frmFeeReport"},
        {"FraTodayOpen", "frmRep"},
        {"LblAdmissionsOpen", "frmRepRegs"},
    };
    for (const auto& [link, screen] : links) {
        auto* button = glance->findChild<QPushButton*>(link);
        QVERIFY2(button, link);
        button->click();
        QCOMPARE(main.workArea()->activeSubWindow()->widget()->objectName(), QString(screen));
    }
    // A report the user may not use is not offered.
    MDIFeeMain limited{programScreens()};
    SetMenuAccess(&limited, 54); // Class Strength Report
    limited.show();
    limited.menuAction("mnuGlance")->trigger();
    auto* other = limited.workArea()->activeSubWindow()->widget();
    // With that access the rolls button is not created at all, while the outstanding-dues button
    // remains.
    QVERIFY(!other->findChild<QPushButton*>("FraRollsOpen"));
    QVERIFY(other->findChild<QPushButton*>("FraOutstandingOpen"));
}

void TestGlanceScreen::failedReadShowsNoFigures()
{
    FrmSchoolGlance screen(nullptr, Today);
    screen.show();
    QVERIFY(screen.findChild<QTableWidget*>("LvwToday"));
    // Renaming the fee table makes the next read fail; it is renamed back before the checks so
    // later slots find it.
    m_db->exec("alter table feemast rename to feemast_away");
    screen.reload();
    m_db->exec("alter table feemast_away rename to feemast");
    QVERIFY(!screen.shown());
    // After a failed read the lists are removed as well as the figures, a problem label is shown
    // and printing is disabled.
    QVERIFY(!screen.findChild<QTableWidget*>("LvwToday"));
    auto* problem = screen.findChild<QLabel*>("LblProblem");
    QVERIFY(problem->isVisible());
    QVERIFY(problem->text().contains("could not be read"));
    QVERIFY(!screen.findChild<QPushButton*>("CmdPrint")->isEnabled());
    // Asked for, the refusal is shown in its box too.
    m_db->exec("alter table feemast rename to feemast_away");
    // Cleared first so last() is the box raised by this reload.
    m_msgs->clear();
    // With true the failure is also shown in a message box titled "Error".
    screen.reload(true);
    m_db->exec("alter table feemast_away rename to feemast");
    QCOMPARE(m_msgs->last().title, QString("Error"));
}

void TestGlanceScreen::emptySchoolSaysWhatToSetUpFirst()
{
    // The shared sample database is dropped before an empty one is opened for this test.
    m_db.reset();
    TestDb empty;
    {
        // Built without a date, on an empty school it shows the setup steps instead of any list.
        FrmSchoolGlance glance;
        glance.resize(900, 520);
        glance.show();
        auto* steps = glance.findChild<QLabel*>("LblSetUp");
        QVERIFY(steps);
        for (const char* step : {"School details", "Classes and sections", "Admit the students"})
            QVERIFY2(steps->text().contains(step), step);
        QVERIFY(steps->text().contains("F1"));
        QVERIFY(!glance.findChild<QTableWidget*>("LvwToday"));
        TestOutput::keepShot(glance, "FrmSchoolGlance-empty");
    }
    // Once the school's name is in, the list starts further on, and the guide is a click away.
    empty.exec("insert into libdtl (libname) values ('KAVRO PUBLIC SCHOOL')");
    MDIFeeMain main{programScreens()};
    main.resize(1200, 800);
    main.show();
    main.menuAction("mnuGlance")->trigger();
    auto* glance = main.workArea()->activeSubWindow()->widget();
    auto* steps = glance->findChild<QLabel*>("LblSetUp");
    QVERIFY(steps);
    QVERIFY(!steps->text().contains("School details"));
    QVERIFY(steps->text().contains("Classes and sections"));
    auto* guide = glance->findChild<QPushButton*>("CmdGuide");
    QVERIFY(guide->isVisible());
    guide->click();
    QVERIFY(main.guide() && main.guide()->isVisible());
    // The guide opens on the page tied to this screen.
    QCOMPARE(main.guide()->currentPage(), Guide::pageForScreen("FrmSchoolGlance").file);
}

QTEST_MAIN(TestGlanceScreen)
#include "tst_glancescreen.moc"
