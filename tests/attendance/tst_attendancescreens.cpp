/*
 * Drives the attendance screens as a user would, through their named child widgets, key clicks,
 * button clicks and emitted view signals, against a fresh TestDb with scripted message boxes. It
 * covers that each attendance menu name builds a screen, the class and teacher month grids, the
 * code and leave-reason editors, the student and teacher leave forms, the attendance report grid
 * and its printout, the termly class attendance screen, and how open screens react when other code
 * changes their rows. Messages are checked through ScriptedMessages, whose answer is scripted
 * before the click that asks the question.
 */
#include "Builders.h"
#include "ScriptedMessages.h"
#include "TestDb.h"

#include "attendance/LeaveReasons.h"
#include "attendance/screens/AttendanceScreens.h"
#include "attendance/screens/FrmCode.h"
#include "attendance/screens/FrmLeaveReason.h"
#include "attendance/screens/FrmLeaves.h"
#include "attendance/screens/FrmTeacherAttendance.h"
#include "attendance/screens/Frmclassmonthlyatten.h"
#include "attendance/screens/MonthGridModel.h"
#include "attendance/screens/frmAttendanceReport.h"
#include "attendance/screens/frmClassAttendance.h"
#include "attendance/screens/frmStudentLeave.h"
#include "core/Globals.h"
#include "core/screens/ScreenRegistry.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

class TestAttendanceScreens : public QObject
{
    Q_OBJECT
private slots:
    void everyMenuItemHasItsScreen();
    void classGridTypingClickingSaving();
    void teacherGridListsAndSaves();
    void codeScreenKeepsDeliveredCodes();
    void leaveReasonDuplicateKeepsText();
    void leaveReasonListFollowsChangesElsewhere();
    void studentLeaveFormStoresAndRefuses();
    void studentLeaveGoesOnlyToTheStudentNamed();
    void teacherLeaveClashIsShown();
    void reportGridAndPrintout();
    void monthlyClassAttendanceRefusesMoreThanTheClass();
    void gridsAndReportFollowChangesMadeElsewhere();
};

namespace
{

// Finds a child widget by object name; a missing one aborts the run with qFatal, so a renamed
// widget fails loudly instead of as a null pointer further on.
template <typename T> T* child(QWidget& screen, const char* name)
{
    auto* w = screen.findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

void choose(QComboBox* combo, const QString& text)
{
    // findText gives -1 for text not listed, and setCurrentIndex(-1) clears the selection instead
    // of failing, so a misspelt choice only shows up in later checks.
    combo->setCurrentIndex(combo->findText(text));
}

} // namespace

void TestAttendanceScreens::everyMenuItemHasItsScreen()
{
    TestDb db;
    ScreenRegistry registry;
    // Each menu name must produce a widget from the registry; unique_ptr deletes it straight away.
    registerAttendanceScreens(registry);
    for (const char* name :
         {"MnuLeaveRes", "MnuAbsCode", "mnumonthlystudentattendance", "MnuStuLeave", "MnuClassAtn",
          "mnuattandetail", "MnuTeachLeave", "MnuTeachAtn"}) {
        std::unique_ptr<QWidget> screen(registry.create(QString::fromLatin1(name)));
        QVERIFY2(screen, name);
    }
}

void TestAttendanceScreens::classGridTypingClickingSaving()
{
    TestDb db;
    ScriptedMessages msgs;
    // Set before the screen is created, matching the session of the students built below.
    globals().CurrentSession = "2002-2003";
    const int cls = Builders::classSection("V", "A");
    Builders::student("2002-2003/0001", cls, "ASHA");
    Builders::student("2002-2003/0002", cls, "BINA");
    frmClassAttendance screen;
    // Today is fixed at 15 April 2003 so which days are past, present or still to come does not
    // depend on the clock.
    screen.setToday(QDate(2003, 4, 15));
    choose(child<QComboBox>(screen, "cmbClass"), "V-A");
    choose(child<QComboBox>(screen, "CmbMonth"), "April");
    choose(child<QComboBox>(screen, "CmbYear"), "2003");
    // F5 loads the chosen class, month and year into the grid.
    QTest::keyClick(&screen, Qt::Key_F5);
    auto* grid = child<QTableView>(screen, "Msf1");
    auto* model = screen.model();
    QCOMPARE(model->rowCount(), 2);
    // Column 0 holds the name, column d holds day d as marks[d-1] for April's 30 days, and column
    // 31 the total.
    QCOMPARE(model->columnCount(), 32);
    QCOMPARE(grid->currentIndex().column(), 15); // today's column
    QCOMPARE(model->data(model->index(0, 15), Qt::DisplayRole).toString(), QString("P"));
    // 6 April 2003 is a Sunday, shown as * in the Sunday colour.
    QCOMPARE(model->data(model->index(0, 6), Qt::DisplayRole).toString(), QString("*"));
    QCOMPARE(model->data(model->index(0, 6), Qt::BackgroundRole).value<QBrush>().color(),
             MonthGridModel::SundayColour);

    QTest::keyClick(grid, Qt::Key_A); // a typed "a" is "A"; the cursor goes down
    QCOMPARE(model->sheet().rows[0].marks[14], QString("A"));
    QCOMPARE(grid->currentIndex().row(), 1);
    // ASHA's total column now reads 0 present of 1 counted day.
    QCOMPARE(model->data(model->index(0, 32 - 1), Qt::DisplayRole).toString(), QString("0/1"));
    QTest::keyClick(grid, Qt::Key_Z);
    // Z is no code: the message is shown, BINA's default P stays, and the cursor does not move.
    QCOMPARE(msgs.last().text, QString("Invalid Entry"));
    QCOMPARE(model->sheet().rows[1].marks[14], QString("P"));
    QCOMPARE(grid->currentIndex(), model->index(1, 15)); // the cursor stays on the cell
    grid->setCurrentIndex(model->index(1, 16));          // after today
    // Day 16 lies after today, so the typed A is ignored and the mark stays empty.
    QTest::keyClick(grid, Qt::Key_A);
    QCOMPARE(model->sheet().rows[1].marks[15], QString());
    grid->setCurrentIndex(model->index(0, 14));
    QTest::keyClick(grid, Qt::Key_Return); // Enter goes down a row, like a typed mark
    QCOMPARE(grid->currentIndex().row(), 1);
    QTest::keyClick(grid, Qt::Key_P);
    // Enter moved from ASHA's 14th to BINA's, where P was typed; the click on that cell then
    // toggles it to A.
    emit grid->clicked(model->index(1, 14)); // a click turns P to A
    QCOMPARE(model->sheet().rows[1].marks[13], QString("A"));
    QVERIFY(screen.isChanged());

    child<QPushButton>(screen, "CmdSave")->click();
    QVERIFY(!screen.isChanged());
    // Saving writes an atnmast row for each of April's 30 days and the two A marks, ASHA's 15th
    // and BINA's 14th, as atndtl rows.
    QCOMPARE(db.count("atnmast", "classid = ?", {cls}), 30);
    QCOMPARE(db.count("atndtl", "alias = 'A'"), 2);

    // A change left unsaved is offered for saving on refresh.
    QTest::keyClick(grid, Qt::Key_A);
    grid->setCurrentIndex(model->index(0, 10));
    QTest::keyClick(grid, Qt::Key_A);
    // Answering No to Save Changes drops the unsaved marks, so ASHA's 10th is empty again after
    // the refresh.
    msgs.answer(Msg::Answer::No);
    child<QPushButton>(screen, "CmdRefresh")->click();
    QCOMPARE(msgs.last().text, QString("Save Changes"));
    QCOMPARE(model->sheet().rows[0].marks[9], QString());

    // Saving on the way to another month stores the month refreshed, then shows the new one.
    grid->setCurrentIndex(model->index(0, 10));
    QTest::keyClick(grid, Qt::Key_A);
    choose(child<QComboBox>(screen, "CmbMonth"), "March");
    // Yes stores April before March is shown: March itself has no atnmast rows, and the new A on
    // ASHA's 10th makes three A marks.
    msgs.answer(Msg::Answer::Yes);
    QTest::keyClick(&screen, Qt::Key_F5);
    QCOMPARE(model->sheet().month, 3);
    QCOMPARE(db.count("atnmast",
                      "classid = ? and atndt >= '2003-03-01' and atndt <= "
                      "'2003-03-31'",
                      {cls}),
             0);
    QCOMPARE(db.count("atndtl", "alias = 'A'"), 3);
}

void TestAttendanceScreens::teacherGridListsAndSaves()
{
    TestDb db;
    ScriptedMessages msgs;
    db.exec("insert into teachers (teacherid, uniqueid, teachername, doj, stillworking) "
            "values (3, 'T3', 'ANIL', '2001-01-01', 'Y')");
    FrmTeacherAttendance screen;
    // Same fixed today as the class grid; one teacher, still working.
    screen.setToday(QDate(2003, 4, 15));
    choose(child<QComboBox>(screen, "CmbMonth"), "April");
    choose(child<QComboBox>(screen, "CmbYear"), "2003");
    screen.refresh();
    QCOMPARE(screen.model()->rowCount(), 1);
    QVERIFY(screen.save());
    // Saving the month writes its 30 day rows and a single P for ANIL.
    QCOMPARE(db.count("teacheratnmast"), 30);
    QCOMPARE(db.count("teacheratndtl", "teacherid = 3 and alias = 'P'"), 1);
}

void TestAttendanceScreens::codeScreenKeepsDeliveredCodes()
{
    TestDb db;
    ScriptedMessages msgs;
    FrmCode screen;
    auto* grid = child<QTableWidget>(screen, "MSFlex");
    // Clicking PRESENT loads it but leaves Save and Delete off, so a delivered code can be neither
    // changed nor removed; Exit reads Cancel while a row is loaded and clicking it clears the
    // form.
    QCOMPARE(grid->rowCount(), 15);
    emit grid->cellClicked(0, 0);
    QCOMPARE(child<QLineEdit>(screen, "TxtCode")->text(), QString("PRESENT"));
    QVERIFY(!child<QPushButton>(screen, "CmdSave")->isEnabled());
    QVERIFY(!child<QPushButton>(screen, "CmdDelete")->isEnabled());
    QCOMPARE(child<QPushButton>(screen, "CmdExit")->text(), QString("&Cancel"));
    child<QPushButton>(screen, "CmdExit")->click();
    QCOMPARE(child<QPushButton>(screen, "CmdExit")->text(), QString("E&xit"));

    auto* name = child<QLineEdit>(screen, "TxtCode");
    // Input is upper-cased and filtered: the alias keeps one letter, so hx gives H, and the charge
    // keeps only a number, so 0a.5 gives 0.5.
    QTest::keyClicks(name, "half day");
    QTest::keyClicks(child<QLineEdit>(screen, "TxtAlias"), "hx");
    QTest::keyClicks(child<QLineEdit>(screen, "TxtCharge"), "0a.5");
    QCOMPARE(child<QLineEdit>(screen, "TxtAlias")->text(), QString("H"));
    QCOMPARE(child<QLineEdit>(screen, "TxtCharge")->text(), QString("0.5"));
    child<QPushButton>(screen, "CmdSave")->click();
    QCOMPARE(db.value("select charge from codelist where name = 'HALF DAY'").toDouble(), 0.5);
    // The new code appears in the grid at row 2.
    QCOMPARE(grid->item(2, 0)->text(), QString("HALF DAY"));
    child<QPushButton>(screen, "CmdExit")->click();
    QTest::keyClicks(name, "late");
    QTest::keyClicks(child<QLineEdit>(screen, "TxtAlias"), "p");
    QTest::keyClicks(child<QLineEdit>(screen, "TxtCharge"), ".25");
    child<QPushButton>(screen, "CmdSave")->click();
    // An alias clashing with PRESENT in another letter case is refused and nothing is stored; the
    // alias stays in the box for correction.
    QCOMPARE(msgs.last().text,
             QString("The alias P is already given to PRESENT; please give another alias for "
                     "LATE!"));
    QCOMPARE(db.count("codelist", "name = 'LATE'"), 0);
    QCOMPARE(child<QLineEdit>(screen, "TxtAlias")->text(), QString("P")); // kept to be mended

    emit grid->cellClicked(2, 0);
    // A lone dot is no number: the save is refused as Invalid Data and the stored 0.5 is kept.
    child<QLineEdit>(screen, "TxtCharge")->setText(".");
    child<QPushButton>(screen, "CmdSave")->click();
    QCOMPARE(msgs.last().title, QString("Invalid Data"));
    QCOMPARE(db.value("select charge from codelist where name = 'HALF DAY'").toDouble(), 0.5);
    // Yes is scripted before Delete so its confirmation is answered.
    msgs.answer(Msg::Answer::Yes);
    child<QPushButton>(screen, "CmdDelete")->click();
    QCOMPARE(db.count("codelist", "name = 'HALF DAY'"), 0);
}

void TestAttendanceScreens::leaveReasonDuplicateKeepsText()
{
    TestDb db;
    ScriptedMessages msgs;
    FrmLeaveReason screen;
    auto* reason = child<QLineEdit>(screen, "TxtReason");
    QTest::keyClicks(reason, "medical");
    // Return stores the reason; the same reason in another case is then refused as Duplicate
    // Entry, the typed text stays and the list still holds one row.
    QTest::keyClick(reason, Qt::Key_Return);
    QTest::keyClicks(reason, "MEDICAL");
    QTest::keyClick(reason, Qt::Key_Return);
    QCOMPARE(msgs.last().text, QString("Duplicate Entry"));
    QCOMPARE(reason->text(), QString("MEDICAL"));
    QCOMPARE(child<QTreeWidget>(screen, "LvwReason")->topLevelItemCount(), 1);
}

// Reasons stored on another screen show at once; the reason being typed stays, and a reason
// being renamed that is deleted elsewhere makes what is typed a new one.
void TestAttendanceScreens::leaveReasonListFollowsChangesElsewhere()
{
    TestDb db;
    ScriptedMessages msgs;
    FrmLeaveReason screen;
    auto* reason = child<QLineEdit>(screen, "TxtReason");
    auto* list = child<QTreeWidget>(screen, "LvwReason");
    QTest::keyClicks(reason, "fever");
    // Added through LeaveReasons, not the screen: the list shows it at once, while the half-typed
    // reason, upper-cased, stays in the box.
    QVERIFY(LeaveReasons::add("MEDICAL"));
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(reason->text(), QString("FEVER"));

    emit list->itemClicked(list->topLevelItem(0), 0);
    reason->setText("ILLNESS");
    // remove returns no error; the reason being renamed is now gone, so Return stores ILLNESS as a
    // new reason without any message.
    QVERIFY(!LeaveReasons::remove("MEDICAL"));
    QCOMPARE(list->topLevelItemCount(), 0);
    QTest::keyClick(reason, Qt::Key_Return);
    QVERIFY(msgs.shown().isEmpty());
    QCOMPARE(db.count("leavereason"), 1);
    QCOMPARE(db.count("leavereason", "leavereason = 'ILLNESS'"), 1);
    QCOMPARE(list->topLevelItemCount(), 1);
}

void TestAttendanceScreens::studentLeaveFormStoresAndRefuses()
{
    TestDb db;
    ScriptedMessages msgs;
    globals().CurrentSession = "2002-2003";
    const int cls = Builders::classSection("V", "A");
    Builders::student("2002-2003/0001", cls, "ASHA");
    Builders::student("2002-2003/0002", cls, "BINA");
    db.exec("insert into leavereason (leavereason) values ('MEDICAL')");
    frmStudentLeave screen;
    // Today 15 March 2003; leave dates are judged against it.
    screen.setToday(QDate(2003, 3, 15));
    auto* students = child<QTreeWidget>(screen, "lvwStu");
    QCOMPARE(students->topLevelItemCount(), 2);
    auto* search = child<QLineEdit>(screen, "TxtList");
    // Typing bi selects BINA in the student list, and Return picks her for the leave.
    QTest::keyClicks(search, "bi");
    QCOMPARE(students->currentItem()->text(1), QString("2002-2003/0002"));
    QTest::keyClick(search, Qt::Key_Return);
    child<QDateEdit>(screen, "DTPicker1")->setDate(QDate(2003, 3, 10));
    child<QDateEdit>(screen, "DTPicker2")->setDate(QDate(2003, 3, 12));
    choose(child<QComboBox>(screen, "CmbReason"), "MEDICAL");
    QTest::keyClicks(child<QLineEdit>(screen, "txtReason"), "fever");
    child<QPushButton>(screen, "cmdSave")->click();
    QCOMPARE(msgs.last().text, QString("Your Record has been saved"));
    // The stored reason is the chosen reason followed by the typed text.
    QCOMPARE(db.value("select reason from studentleave").toString(), QString("MEDICAL FEVER"));
    QCOMPARE(child<QTreeWidget>(screen, "ListView1")->topLevelItemCount(), 1);

    child<QDateEdit>(screen, "DTPicker1")->setDate(QDate(2003, 3, 1));
    child<QDateEdit>(screen, "DTPicker2")->setDate(QDate(2003, 3, 31));
    QTest::keyClicks(child<QLineEdit>(screen, "txtReason"), "x");
    child<QPushButton>(screen, "cmdSave")->click();
    // 1 to 31 March overlaps the stored 10 to 12 March leave, so it is refused naming those dates
    // and nothing new is stored.
    QCOMPARE(msgs.last().text, QString("Already taken leave between10/03/2003 and 12/03/2003"));
    QCOMPARE(db.count("studentleave"), 1);

    // A day of the leave, over by today, saved for the class: the leave stays.
    auto* leaves = child<QTreeWidget>(screen, "ListView1");
    db.exec("insert into atnmast (atnid, classid, atndt, session, year) values "
            "(1, ?, '2003-03-11', '2002-2003', '2003')",
            {cls});
    db.exec("insert into atndtl (atnid, enrolno, alias) values (1, '2002-2003/0001', 'P')");
    leaves->setCurrentItem(leaves->topLevelItem(0));
    emit leaves->itemClicked(leaves->topLevelItem(0), 0);
    msgs.answer(Msg::Answer::Yes);
    // The class has a saved day, 11 March, inside the leave, so the cancel is refused as Critical
    // naming that date and the leave stays.
    child<QPushButton>(screen, "cmdCancelLeave")->click();
    QCOMPARE(msgs.last().text, QString("Leaves before date 11/03/2003 cannot be deleted "));
    QCOMPARE(msgs.last().title, QString("Deletion Error"));
    QCOMPARE(msgs.last().icon, Msg::Icon::Critical);
    QCOMPARE(db.count("studentleave"), 1);
    // With the class's saved days deleted, the same cancel removes the leave and its list row.
    db.exec("delete from atndtl");
    db.exec("delete from atnmast");

    // Nothing saved for the class: the leave goes whole.
    leaves->setCurrentItem(leaves->topLevelItem(0));
    emit leaves->itemClicked(leaves->topLevelItem(0), 0);
    msgs.answer(Msg::Answer::Yes);
    child<QPushButton>(screen, "cmdCancelLeave")->click();
    QCOMPARE(db.count("studentleave"), 0);
    QCOMPARE(leaves->topLevelItemCount(), 0);
}

void TestAttendanceScreens::studentLeaveGoesOnlyToTheStudentNamed()
{
    TestDb db;
    ScriptedMessages msgs;
    globals().CurrentSession = "2002-2003";
    const int cls = Builders::classSection("V", "A");
    Builders::student("2002-2003/0001", cls, "ASHA");
    Builders::student("2002-2003/0002", cls, "BINA");
    db.exec("insert into leavereason (leavereason) values ('MEDICAL')");
    frmStudentLeave screen;
    screen.setToday(QDate(2003, 3, 15));
    // The button toggles the leave list and its own caption between Show and Enter.
    auto* showLeaves = child<QPushButton>(screen, "cmdLeave");
    QCOMPARE(showLeaves->text(), QString("Show Leave &Details"));
    QVERIFY(!child<QTreeWidget>(screen, "ListView1")->isVisibleTo(&screen));
    showLeaves->click();
    QCOMPARE(showLeaves->text(), QString("Enter Leave &Details"));

    auto* students = child<QTreeWidget>(screen, "lvwStu");
    auto* search = child<QLineEdit>(screen, "TxtList");
    auto* save = child<QPushButton>(screen, "cmdSave");
    auto* reason = child<QComboBox>(screen, "CmbReason");
    QTest::keyClicks(search, "bi");
    QTest::keyClick(search, Qt::Key_Return);
    // The list still follows the box after Enter.
    search->clear();
    QTest::keyClicks(search, "as");
    QCOMPARE(students->currentItem()->text(1), QString("2002-2003/0001"));

    // Nobody is named KAR: nobody gets the leave.
    search->clear();
    // kar matches nobody, so Save is disabled and a click on it stores nothing even with a reason
    // filled in.
    QTest::keyClicks(search, "kar");
    choose(reason, "MEDICAL");
    QTest::keyClicks(child<QLineEdit>(screen, "txtReason"), "fever");
    QVERIFY(!save->isEnabled());
    QCOMPARE(child<QTreeWidget>(screen, "ListView1")->topLevelItemCount(), 0);
    save->click();
    QCOMPARE(db.count("studentleave"), 0);

    search->clear();
    QTest::keyClicks(search, "bina");
    QVERIFY(save->isEnabled());
    // The leave is stored for BINA alone, the one student the search names.
    save->click();
    QCOMPARE(msgs.last().text, QString("Your Record has been saved"));
    QCOMPARE(db.value("select enrolno from studentleave").toString(), QString("2002-2003/0002"));
    QCOMPARE(reason->currentIndex(), 0); // the next leave starts without the last one's reason
    QCOMPARE(child<QLineEdit>(screen, "txtReason")->text(), QString());
    QVERIFY(!save->isEnabled());
}

void TestAttendanceScreens::teacherLeaveClashIsShown()
{
    TestDb db;
    ScriptedMessages msgs;
    db.exec("insert into teachers (teacherid, uniqueid, teachername) values (3, 'T3', 'ANIL')");
    FrmLeaves screen;
    // 10 to 12 April is saved; 11 April onwards overlaps it, so the second save reports a clash
    // and the list still holds one leave.
    choose(child<QComboBox>(screen, "CmbTeacher"), "ANIL");
    child<QDateEdit>(screen, "DTPFrom")->setDate(QDate(2003, 4, 10));
    child<QDateEdit>(screen, "DTPTo")->setDate(QDate(2003, 4, 12));
    child<QPushButton>(screen, "CmdSave")->click();
    child<QDateEdit>(screen, "DTPFrom")->setDate(QDate(2003, 4, 11));
    child<QPushButton>(screen, "CmdSave")->click();
    QVERIFY(msgs.last().text.startsWith("Leave dates clashing"));
    QCOMPARE(child<QTreeWidget>(screen, "LvwLeave")->topLevelItemCount(), 1);
    // With From back at 10 April, Delete removes the stored leave after the scripted Yes and the
    // table is empty.
    child<QDateEdit>(screen, "DTPFrom")->setDate(QDate(2003, 4, 10));
    msgs.answer(Msg::Answer::Yes);
    child<QPushButton>(screen, "CmdDelete")->click();
    QCOMPARE(msgs.last().text, QString("Entry Deleted"));
    QCOMPARE(db.count("teacherattendence"), 0);
}

void TestAttendanceScreens::reportGridAndPrintout()
{
    TestDb db;
    ScriptedMessages msgs;
    globals().CurrentSession = "2002-2003";
    // Points at the test layouts so print can load the report layout.
    globals().AppFolder = TestDb::layoutsFolder();
    const int cls = Builders::classSection("V", "A");
    Builders::student("2002-2003/0001", cls, "ASHA");
    // One A for ASHA on 3 March: column 3 is ABSENT with 1, and no present day gives 0.00% in the
    // last column.
    db.exec("insert into atnmast (atnid, classid, atndt, session, year) values "
            "(1, ?, '2003-03-03', '2002-2003', '2003')",
            {cls});
    db.exec("insert into atndtl (atnid, enrolno, alias) values (1, '2002-2003/0001', 'A')");
    frmAttendanceReport screen;
    child<QDateEdit>(screen, "DTP1")->setDate(QDate(2003, 3, 1));
    child<QDateEdit>(screen, "DTP2")->setDate(QDate(2003, 3, 31));
    choose(child<QComboBox>(screen, "cmbClass"), "V-A");
    QTest::keyClick(&screen, Qt::Key_F5);
    auto* grid = child<QTableWidget>(screen, "Msf1");
    QCOMPARE(grid->horizontalHeaderItem(3)->text(), QString("ABSENT"));
    QCOMPARE(grid->item(0, 0)->text(), QString("ASHA KUMAR"));
    QCOMPARE(grid->item(0, 3)->text(), QString("1"));
    QCOMPARE(grid->item(0, grid->columnCount() - 1)->text(), QString("0.00%"));
    screen.print();
    QCOMPARE(db.count("atndisplay"), 0); // the run is gone once the preview holds it
    // The first formula handed to the report component carries the school name as libname.
    QVERIFY(ReportComponent()->formula(0) == (FormulaAssignment{"libname", globals().SchoolName}));
}

void TestAttendanceScreens::monthlyClassAttendanceRefusesMoreThanTheClass()
{
    TestDb db;
    ScriptedMessages msgs;
    globals().CurrentSession = "2002-2003";
    const int cls = Builders::classSection("V", "A");
    Builders::student("2002-2003/0001", cls, "ASHA");
    Frmclassmonthlyatten screen;
    auto* combo = child<QComboBox>(screen, "cmbClass");
    choose(combo, "V-A");
    // activated is emitted by hand because setCurrentIndex, used by choose, does not emit it, and
    // the class grid is loaded on activation.
    emit combo->activated(combo->currentIndex());
    auto* grid = child<QTableWidget>(screen, "MSF1");
    QCOMPARE(grid->rowCount(), 1);
    // The class met 60 days in the term; a student's 61 in column 2 is refused and nothing is
    // stored, while 58 is saved.
    child<QLineEdit>(screen, "TxtSept")->setText("60");
    grid->item(0, 2)->setText("61");
    screen.save();
    QCOMPARE(msgs.last().text, QString("Student Attendance Greater Than The Class Attendance"));
    QCOMPARE(db.count("classatn"), 0);
    grid->item(0, 2)->setText("58");
    screen.save();
    QCOMPARE(db.value("select julytosept from studentatn").toInt(), 58);
}

void TestAttendanceScreens::gridsAndReportFollowChangesMadeElsewhere()
{
    TestDb db;
    ScriptedMessages msgs;
    globals().CurrentSession = "2002-2003";
    const int cls = Builders::classSection("V", "A");
    Builders::student("2002-2003/0001", cls, "ASHA");
    db.exec("insert into teachers (teacherid, uniqueid, teachername, doj, stillworking) "
            "values (3, 'T3', 'ANIL', '2001-01-01', 'Y')");

    // Each screen shows its data before other code changes rows; the teacher screen has May chosen
    // but still shows April.
    FrmTeacherAttendance teachers;
    teachers.setToday(QDate(2003, 4, 15));
    choose(child<QComboBox>(teachers, "CmbMonth"), "April");
    choose(child<QComboBox>(teachers, "CmbYear"), "2003");
    teachers.refresh();
    choose(child<QComboBox>(teachers, "CmbMonth"), "May"); // chosen, not yet shown
    frmAttendanceReport report;
    child<QDateEdit>(report, "DTP1")->setDate(QDate(2003, 3, 1));
    child<QDateEdit>(report, "DTP2")->setDate(QDate(2003, 3, 31));
    choose(child<QComboBox>(report, "cmbClass"), "V-A");
    report.refresh();
    Frmclassmonthlyatten terms;
    auto* termClass = child<QComboBox>(terms, "cmbClass");
    choose(termClass, "V-A");
    emit termClass->activated(termClass->currentIndex());

    // Elsewhere: a teacher and a student join, a day is marked, a section is opened.
    Builders::exec("insert into teachers (teacherid, uniqueid, teachername, doj, stillworking) "
                   "values (4, 'T4', 'BALU', '2001-01-01', 'Y')");
    Builders::student("2002-2003/0002", cls, "BINA");
    Builders::exec("insert into atnmast (atnid, classid, atndt, session, year) values "
                   "(1, ?, '2003-03-03', '2002-2003', '2003')",
                   {cls});
    Builders::exec("insert into atndtl (atnid, enrolno, alias) values (1, '2002-2003/0001', 'A')");
    Builders::classSection("V", "B");

    // Two teachers now, and the grid re-read April, not the May left chosen.
    QCOMPARE(teachers.model()->rowCount(), 2);
    QCOMPARE(teachers.model()->sheet().month, 4); // the month shown, read again
    auto* grid = child<QTableWidget>(report, "Msf1");
    // The report picks up BINA and the newly marked A while keeping V-A chosen, and lists the new
    // V-B section.
    QCOMPARE(grid->item(1, 0)->text(), QString("BINA KUMAR"));
    QCOMPARE(grid->item(0, 3)->text(), QString("1"));
    QCOMPARE(child<QComboBox>(report, "cmbClass")->currentText(), QString("V-A"));
    QVERIFY(child<QComboBox>(report, "cmbClass")->findText("V-B") > 0);
    // The term screen lists the new student and keeps V-A chosen.
    QCOMPARE(child<QTableWidget>(terms, "MSF1")->rowCount(), 2);
    QCOMPARE(termClass->currentText(), QString("V-A"));
    QVERIFY(termClass->findText("V-B") >= 0);

    // Marks and days being typed are kept.
    QTest::keyClick(child<QTableView>(teachers, "Msf1"), Qt::Key_A);
    QVERIFY(teachers.isChanged());
    // A typed term figure and an unsaved grid mark must survive rows deleted elsewhere.
    child<QTableWidget>(terms, "MSF1")->item(0, 2)->setText("7");
    Builders::exec("delete from teachers where teacherid = 4");
    Builders::exec("delete from studentdetail where enrolno = '?'", {"2002-2003/0002"});
    // The teacher grid, with an unsaved change, keeps both rows.
    QCOMPARE(teachers.model()->rowCount(), 2);
    QCOMPARE(child<QTableWidget>(terms, "MSF1")->item(0, 2)->text(), QString("7"));
}

QTEST_MAIN(TestAttendanceScreens)
#include "tst_attendancescreens.moc"
