/*
 * Drives the FrmAcadCal and FrmHolidayRep screens through their named child widgets.
 * ScriptedMessages catches each message box, and a fresh TestDb stands behind every test. In
 * FrmAcadCal the SSTab1 tabs switch the grid MSFlexGrid1 between events (tab 0) and holidays (tab
 * 1); tab 2 is a month calendar. The tests check that leaving a tab saves it, that a backwards row
 * holds the user on the tab, and that calendar cells carry titles. FrmHolidayRep is checked
 * through the CryRep that print leaves in ReportComponent.
 */
#include "Builders.h"
#include "ScriptedMessages.h"
#include "TestDb.h"

#include "calendar/AcademicCalendar.h"
#include "calendar/screens/FrmAcadCal.h"
#include "calendar/screens/FrmHolidayRep.h"
#include "core/Globals.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

class TestAcadCalScreen : public QObject
{
    Q_OBJECT
private slots:
    void tabsKeepTheirOwnEntries();
    void backwardsRowKeepsTheTab();
    void monthCalendarShowsTitles();
    void holidayReportPrintsItsChoice();
};

namespace
{

// Fills the title, first-day and last-day columns of one grid row with dd/MM/yyyy text. item()
// must find a cell there, so this works only on rows that already hold items.
void typeRow(QTableWidget* grid, int row, const QString& title, const QString& from,
             const QString& to)
{
    grid->item(row, 0)->setText(title);
    grid->item(row, 1)->setText(from);
    grid->item(row, 2)->setText(to);
}

} // namespace

void TestAcadCalScreen::tabsKeepTheirOwnEntries()
{
    TestDb db;
    ScriptedMessages msgs;
    // Sets the session before the screen is built, since the screen reads it from globals.
    globals().CurrentSession = "2003-2004";
    FrmAcadCal screen;
    auto* grid = screen.findChild<QTableWidget*>("MSFlexGrid1");
    auto* tabs = screen.findChild<QTabBar*>("SSTab1");
    QCOMPARE(grid->rowCount(), 49);
    typeRow(grid, 0, "SPORTS DAY", "05/12/2003", "05/12/2003");
    tabs->setCurrentIndex(1); // leaving the events saves them
    QCOMPARE(msgs.last().text, QString("Events Saved"));
    // The grid now shows the holidays of the session, and there are none yet, so the first title
    // is blank.
    QCOMPARE(grid->item(0, 0)->text(), QString());
    typeRow(grid, 0, "DIWALI", "01/11/2003", "01/11/2003");
    grid->item(0, 1)->setText("30/10/2003"); // a new first day moves the last day with it
    QCOMPARE(grid->item(0, 2)->text(), QString("30/10/2003"));
    grid->item(0, 2)->setText("02/11/2003");
    // cmdSave stores the holidays. Going back to tab 0 then shows the events again, which proves
    // the two kinds were kept apart.
    screen.findChild<QPushButton*>("cmdSave")->click();
    tabs->setCurrentIndex(0);
    QCOMPARE(grid->item(0, 0)->text(), QString("SPORTS DAY"));
    QCOMPARE(db.count("holidays", "holiday = 1"), 1);
    QCOMPARE(db.count("holidays", "holiday = 0"), 1);
    // Dates are typed as dd/MM/yyyy on screen but stored as ISO text: 02/11/2003 becomes
    // 2003-11-02.
    QCOMPARE(db.value("select endingdate from holidays where holiday = 1").toString(),
             QString("2003-11-02"));
}

void TestAcadCalScreen::backwardsRowKeepsTheTab()
{
    TestDb db;
    ScriptedMessages msgs;
    FrmAcadCal screen;
    auto* grid = screen.findChild<QTableWidget*>("MSFlexGrid1");
    auto* tabs = screen.findChild<QTabBar*>("SSTab1");
    // A last day before the first day on row 3 raises the message as soon as the cell is edited.
    typeRow(grid, 3, "FAIR", "05/12/2003", "04/12/2003");
    QCOMPARE(msgs.last().text, QString("To Date can't be less than from Date"));
    // The move to the calendar tab is undone. The tab stays at 0, the cursor stays on the bad row
    // and nothing is written.
    tabs->setCurrentIndex(2);
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(grid->currentRow(), 3);
    QCOMPARE(db.count("holidays"), 0);
}

void TestAcadCalScreen::monthCalendarShowsTitles()
{
    TestDb db;
    ScriptedMessages msgs;
    // HOLI is stored under 2002-2003, but the calendar tab finds it by date.
    QVERIFY(!AcademicCalendar::save("2002-2003", true,
                                    {{"HOLI", QDate(2003, 3, 18), QDate(2003, 3, 18)}}));
    FrmAcadCal screen;
    screen.findChild<QTabBar*>("SSTab1")->setCurrentIndex(2);
    auto* month = screen.findChild<QComboBox*>("CmbMonth");
    auto* year = screen.findChild<QComboBox*>("CmbYear");
    // The year list reaches at least one year past the current one.
    QVERIFY(year->findText(QString::number(QDate::currentDate().year() + 1)) >= 0);
    year->setCurrentIndex(year->findText("2003"));
    // Index 2 is March, so the month list starts at January.
    month->setCurrentIndex(2);
    auto* cal = screen.findChild<QTableWidget*>("MSFCal");
    QCOMPARE(cal->item(3, 2)->text(), QString("18\nHOLI")); // a Tuesday, fourth week row
    // Clicking a cell copies its title into TxtHead; clicking a cell with no entry clears it.
    emit cal->cellClicked(3, 2);
    QCOMPARE(screen.findChild<QLineEdit*>("TxtHead")->text(), QString("HOLI"));
    emit cal->cellClicked(3, 3);
    QCOMPARE(screen.findChild<QLineEdit*>("TxtHead")->text(), QString());
}

void TestAcadCalScreen::holidayReportPrintsItsChoice()
{
    TestDb db;
    ScriptedMessages msgs;
    // print looks for layouts under AppFolder, so it is pointed at the test layouts.
    globals().AppFolder = TestDb::layoutsFolder();
    FrmHolidayRep screen;
    const QString session =
        QString("%1-%2").arg(QDate::currentDate().year()).arg(QDate::currentDate().year() + 1);
    // The session list opens on the session that starts in the current year, written as that year,
    // a dash and the next year.
    QCOMPARE(screen.findChild<QComboBox*>("CmbSession")->currentText(), session);
    // CmbMonth stays disabled until OptMon is chosen. Index 10 is November, which the selection
    // then names as month 11.
    QVERIFY(!screen.findChild<QComboBox*>("CmbMonth")->isEnabled());
    screen.findChild<QRadioButton*>("OptMon")->setChecked(true);
    screen.findChild<QComboBox*>("CmbMonth")->setCurrentIndex(10);
    screen.findChild<QRadioButton*>("OptHoliday")->setChecked(true);
    screen.print();
    const CryRep& rep = *ReportComponent();
    QCOMPARE(rep.windowTitle(), QString("Holiday List (Session - %1)").arg(session));
    QVERIFY(rep.reportFileName().endsWith("calendar.rpt"));
    QVERIFY(rep.selectionFormula().contains("month({holidays.endingdate}) = 11"));
    QVERIFY(msgs.shown().isEmpty()); // the layout ran without a fault

    // A current session set on another screen is offered at once; the choice stays.
    auto* sessions = screen.findChild<QComboBox*>("CmbSession");
    globals().CurrentSession = "1985-1986";
    // With the session also written to generaladmn, the list offers 1985-1986, while the session
    // the user chose stays selected.
    Builders::exec("update generaladmn set session = '?'", {"1985-1986"});
    QVERIFY(sessions->findText("1985-1986") >= 0);
    QCOMPARE(sessions->currentText(), session);
}

QTEST_MAIN(TestAcadCalScreen)
#include "tst_acadcalscreen.moc"
