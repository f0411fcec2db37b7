/*
 * Opens each fee setup screen on a fresh test database and drives it through its controls,
 * checking messages, control states and the rows stored. The structure helper gives a shared start
 * of three X sections, four heads saved through FeeHeads::save and two installments; other tests
 * build what they need with Builders. Several tests call the stores directly while a screen is
 * open, to show that open screens reload what another save wrote. ScriptedMessages records every
 * message box and supplies answers to questions, and TestOutput::keepShot keeps screenshots of the
 * screens.
 */
#include "Builders.h"
#include "ScriptedMessages.h"
#include "TestDb.h"
#include "TestOutput.h"

#include "core/Globals.h"
#include "core/screens/ScreenRegistry.h"
#include "fees/Dues.h"
#include "fees/ExemptSchemes.h"
#include "fees/FeeAllotment.h"
#include "fees/FeeHeads.h"
#include "fees/FeeInstallments.h"
#include "fees/screens/FeesScreens.h"
#include "fees/screens/FrmClassFee.h"
#include "fees/screens/FrmDueNotices.h"
#include "fees/screens/FrmExemptScheme.h"
#include "fees/screens/FrmFeeBreakup.h"
#include "fees/screens/FrmFeeHeads.h"
#include "fees/screens/FrmGenDues.h"
#include "fees/screens/FrmStuExmSch.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"
#include "reportengine/screens/ReportPresenter.h"
#include "reportengine/screens/ReportPreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <memory>

class TestFeesScreens : public QObject
{
    Q_OBJECT
private slots:
    void menuItemsOpenTheirScreens_data();
    void menuItemsOpenTheirScreens();
    void feeHeadsAreTypedCheckedAndSaved();
    void installmentsAreGeneratedAndSaved();
    void allotmentIsBuiltInBulkWithClashesSettled();
    void allotmentCopiesThePreviousSession();
    void allotmentKeepsRowsBeingBuiltWhenHeadsChangeElsewhere();
    void schemeIsEnteredAndEdited();
    void studentsAreGivenSchemes();
    void changedSchemeRebuildsUnpaidDuesWhenAsked();
    void duesAreGeneratedAndSummed();
    void openScreensFollowSavesMadeElsewhere();
    void dueNoticesListWhoOwesAndPrintThem();
};

namespace
{

const QString S = QStringLiteral("2002-2003");

// Looks a control up by object name and, when none has that name, warns and returns null to the
// caller.
template <typename T> T* child(QWidget* screen, const QString& name)
{
    auto* w = screen->findChild<T*>(name);
    if (!w)
        qWarning("no control %s", qPrintable(name));
    return w;
}

void click(QWidget* screen, const QString& button)
{
    child<QPushButton>(screen, button)->click();
}

void selectRows(QListWidget* list, const QList<int>& rows)
{
    // Adds to any selection already there; each row must exist in the list.
    for (const int r : rows)
        list->item(r)->setSelected(true);
}

QStringList column(QTreeWidget* view, int col)
{
    QStringList all;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        all << view->topLevelItem(i)->text(col);
    return all;
}

// Two installments, X-A X-B X-C, tuition and exam heads and a transport head.
void structure(const TestDb& db)
{
    // Creates classes X-A, X-B and X-C in that order.
    for (const char* section : {"A", "B", "C"})
        Builders::classSection("X", section);
    // The heads are saved with identifier 0 and sort orders 1 to 4. The third is the transport
    // head and the fourth the admission fee head, and an empty result means the save went through.
    QVERIFY(!FeeHeads::save(S, {{0, "TUITION FEE", "1", false, false},
                                {0, "EXAM FEE", "2", false, false},
                                {0, "TRANSPORT", "3", true, false},
                                {0, "ADMISSION FEE", "4", false, true}}));
    // Installment 1, due 10 April 2002, and Installment 2, due 10 October 2002, get identifiers 1
    // and 2.
    db.exec("insert into feebreakup (breakupid, session, breakup, duedate, sortorder) values "
            "(1, ?, 'Installment 1', '2002-04-10', 1), (2, ?, 'Installment 2', '2002-10-10', 2)",
            {S, S});
}

} // namespace

void TestFeesScreens::menuItemsOpenTheirScreens_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("caption");
    // Each row pairs a menu item name with the window title its screen must carry.
    QTest::newRow("heads") << "MnuDefHeads"
                           << "Fee Heads";
    QTest::newRow("installments") << "MnuDefBreakup"
                                  << "Fee Installments";
    QTest::newRow("allotment") << "MnuClassFee"
                               << "Fee Allotment";
    QTest::newRow("schemes") << "Mnuexesch"
                             << "Exempt Schemes";
    QTest::newRow("student schemes") << "MnuExSch"
                                     << "Student Exemption Scheme";
    QTest::newRow("dues") << "MnuGenDues"
                          << "Generate Dues";
    QTest::newRow("notices") << "MnuDueNotices"
                             << "Due Notices";
}

void TestFeesScreens::menuItemsOpenTheirScreens()
{
    QFETCH(QString, menu);
    QFETCH(QString, caption);
    TestDb db;
    ScriptedMessages msgs;
    globals().CurrentSession = S;
    ScreenRegistry registry;
    registerFeesScreens(registry);
    // The registry must know the name and build the screen without showing any message.
    const std::unique_ptr<QWidget> opened(registry.create(menu));
    QVERIFY(opened);
    QCOMPARE(opened->windowTitle(), caption);
    QVERIFY(msgs.shown().isEmpty());
}

void TestFeesScreens::feeHeadsAreTypedCheckedAndSaved()
{
    TestDb db;
    ScriptedMessages msgs;
    globals().CurrentSession = S;
    FrmFeeHeads screen;
    screen.show();
    // With no heads stored for the session, the screen opens ready for entry: the exit button
    // reads Done, the year cannot be changed, and row 0 already has sort order 1.
    QCOMPARE(child<QPushButton>(&screen, "CmdExit")->text(), QString("&Done"));
    QVERIFY(!child<QComboBox>(&screen, "CmbYear")->isEnabled());
    QCOMPARE(child<QLineEdit>(&screen, "TxtSortOrder0")->text(), QString("1"));

    QTest::keyClicks(child<QLineEdit>(&screen, "TxtHead0"), "tuition fee");
    // Typed head names are turned into capitals.
    QCOMPARE(child<QLineEdit>(&screen, "TxtHead0")->text(), QString("TUITION FEE"));
    click(&screen, "CmdAdd");
    click(&screen, "CmdAdd"); // the new row is still blank
    QCOMPARE(msgs.last().text, QString("Don't Leave Blank any Box"));
    child<QLineEdit>(&screen, "TxtHead1")->setText("TUITION FEE");
    child<QLineEdit>(&screen, "TxtSortOrder1")->setText("2");
    click(&screen, "CmdSave");
    // Both rows are named TUITION FEE, so the save is refused with the repeated name and nothing
    // is stored.
    QCOMPARE(msgs.last().text, QString("Duplicate Heads Present\nTUITION FEE"));
    QCOMPARE(db.count("feeheads"), 0);

    child<QLineEdit>(&screen, "TxtHead1")->setText("BUS FEE");
    child<QCheckBox>(&screen, "optTrans1")->setChecked(true);
    click(&screen, "CmdAdd");
    child<QLineEdit>(&screen, "TxtHead2")->setText("VAN FEE");
    child<QLineEdit>(&screen, "TxtSortOrder2")->setText("3");
    // Checking transport on row 2 clears it on row 1, so only VAN FEE is stored as a transport
    // head.
    child<QCheckBox>(&screen, "optTrans2")->setChecked(true);
    QVERIFY(!child<QCheckBox>(&screen, "optTrans1")->isChecked()); // one transport head
    // Head 1, TUITION FEE, is marked as the admission fee head.
    child<QCheckBox>(&screen, "ChkAdm0")->setChecked(true);
    TestOutput::keepShot(screen, "FrmFeeHeads");
    click(&screen, "CmdSave");
    QCOMPARE(db.count("feeheads", "session = ?", {S}), 3);
    QCOMPARE(db.value("select feehead from feeheads where transportfee = 'Y'").toString(),
             QString("VAN FEE"));
    QCOMPARE(db.value("select admissionfee from feeheads where feeheadid = 1").toString(),
             QString("Y"));

    // Done ends entry: the button turns to Exit and the year is enabled again.
    click(&screen, "CmdExit");
    QCOMPARE(child<QPushButton>(&screen, "CmdExit")->text(), QString("E&xit"));
    QVERIFY(child<QComboBox>(&screen, "CmbYear")->isEnabled());
}

void TestFeesScreens::installmentsAreGeneratedAndSaved()
{
    TestDb db;
    ScriptedMessages msgs;
    globals().CurrentSession = S;
    FrmFeeBreakup screen;
    screen.show();
    // The installment count starts at 0 while nothing is stored.
    QCOMPARE(child<QLineEdit>(&screen, "TxtNo")->text(), QString("0"));
    child<QLineEdit>(&screen, "TxtNo")->setText("4");
    child<QDateEdit>(&screen, "FirstInstall")->setDate(QDate(2002, 4, 15));
    // Four installments starting 15 April 2002 come three months apart, so the fourth falls on 15
    // January 2003.
    click(&screen, "CmdGen");
    QCOMPARE(child<QLineEdit>(&screen, "TxtInstall3")->text(), QString("Installment 4"));
    QCOMPARE(child<QDateEdit>(&screen, "InstallDt3")->date(), QDate(2003, 1, 15));
    child<QLineEdit>(&screen, "TxtInstall0")->setText("FIRST TERM");
    TestOutput::keepShot(screen, "FrmFeeBreakup");
    click(&screen, "CmdSave");
    // The renamed first installment is stored with the other three, without any message.
    QCOMPARE(db.count("feebreakup", "session = ?", {S}), 4);
    QCOMPARE(db.value("select breakup from feebreakup where sortorder = 1").toString(),
             QString("FIRST TERM"));
    QVERIFY(msgs.shown().isEmpty());

    // With class fees the number stays and the identifiers with it.
    db.exec("insert into classfee (session, classid, breakupid, feeheadid, amount) "
            "values (?, 1, 1, 1, 100)",
            {S});
    FrmFeeBreakup again;
    // Once in use, the count cannot change. Saving a new date for the second installment updates
    // breakupid 2 in place, and the highest identifier stays 4, so no rows were added.
    QVERIFY(!child<QLineEdit>(&again, "TxtNo")->isEnabled());
    child<QDateEdit>(&again, "InstallDt1")->setDate(QDate(2002, 8, 1));
    click(&again, "CmdSave");
    QCOMPARE(db.value("select duedate from feebreakup where breakupid = 2").toString(),
             QString("2002-08-01"));
    QCOMPARE(db.value("select max(breakupid) from feebreakup").toInt(), 4);
}

void TestFeesScreens::allotmentIsBuiltInBulkWithClashesSettled()
{
    TestDb db;
    ScriptedMessages msgs;
    globals().CurrentSession = S;
    structure(db);
    FrmClassFee screen;
    screen.show();
    auto* heads = child<QListWidget>(&screen, "LstFeeHead");
    QCOMPARE(heads->count(), 3); // never the transport head
    auto* amount = child<QLineEdit>(&screen, "TxtFee");
    selectRows(child<QListWidget>(&screen, "LstBreakup"), {0, 1});
    selectRows(child<QListWidget>(&screen, "LstClass"), {0, 1, 2});
    selectRows(heads, {0, 1});
    // Text with letters, zero, a negative number and a blank are each refused as a missing amount.
    for (const char* bad : {"12abc", "0", "-5", ""}) {
        amount->setText(bad);
        click(&screen, "CmdAdd");
        QCOMPARE(msgs.last().text, QString("Enter fee amount"));
        QCOMPARE(msgs.last().title, QString("Incomplete Data"));
    }
    amount->setText("40000");
    click(&screen, "CmdAdd");
    // 40000 is refused for being above 32767.
    QCOMPARE(msgs.last().text, QString("Fee amount cannot be more than 32767"));
    amount->setText("500");
    QTest::keyClick(amount, Qt::Key_Return); // Enter adds
    auto* list = child<QTreeWidget>(&screen, "Lvw");
    // 2 installments, 3 classes and 2 heads give the 12 rows.
    QCOMPARE(list->topLevelItemCount(), 12);
    QCOMPARE(list->topLevelItem(1)->text(2), QString("EXAM FEE"));

    // The same combinations again: the panel asks; only the row marked Yes takes 700.
    heads->item(1)->setSelected(false);
    child<QListWidget>(&screen, "LstBreakup")->item(1)->setSelected(false);
    amount->setText("700");
    click(&screen, "CmdAdd");
    auto* panel = child<QFrame>(&screen, "Frame1");
    QVERIFY(panel->isVisible());
    // The panel's grid lists the three clashes, with the amount already there, 500, in column 3.
    auto* grid = child<QTableWidget>(&screen, "Msf1");
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(grid->item(0, 3)->text(), QString("500"));
    // Y marks row 0 to take the new amount, while Space pressed twice on row 2, column 5, leaves
    // that row as it was.
    QTest::keyClick(grid, Qt::Key_Y);
    grid->setCurrentCell(2, 5);
    QTest::keyClick(grid, Qt::Key_Space);
    QTest::keyClick(grid, Qt::Key_Space);
    TestOutput::keepShot(screen, "FrmClassFee-overwrite");
    click(&screen, "CmdOk");
    QVERIFY(!panel->isVisible());
    // After OK, only row 0 of the list shows 700, and the other eleven keep 500.
    QCOMPARE(column(list, 3).count("700"), 1);
    QCOMPARE(list->topLevelItem(0)->text(3), QString("700"));

    click(&screen, "CmdSave");
    QCOMPARE(db.count("classfee", "session = ?", {S}), 12);
    // Eleven rows at 500 and one at 700 give 6,200.
    QCOMPARE(db.value("select sum(amount) from classfee").toInt(), 11 * 500 + 700);
    auto* view = child<QTreeWidget>(&screen, "LvwSelected");
    // The stored view shows the 12 rows plus a total row whose column 3 reads 6,200.
    QCOMPARE(view->topLevelItemCount(), 13);
    QCOMPARE(view->topLevelItem(12)->text(3), QString("6,200"));
    auto* filter = child<QComboBox>(&screen, "CmbClass");
    filter->setCurrentIndex(filter->findText("X-A"));
    // Filtered to X-A, the view shows that class's 4 rows, 2 installments by 2 heads, and the
    // total row.
    QCOMPARE(view->topLevelItemCount(), 5);
    filter->setCurrentIndex(0);
    TestOutput::keepShot(screen, "FrmClassFee");
    // Switches to the second tab for its screenshot.
    child<QTabWidget>(&screen, "SSTab1")->setCurrentIndex(1);
    TestOutput::keepShot(screen, "FrmClassFee-view");
}

void TestFeesScreens::allotmentCopiesThePreviousSession()
{
    TestDb db;
    ScriptedMessages msgs;
    globals().CurrentSession = S;
    // The current session becomes 2003-2004, while the stored structure belongs to 2002-2003.
    globals().CurrentSession = QStringLiteral("2003-2004");
    const int xa = Builders::classSection("X", "A");
    Builders::feeStructure(S, xa, "Installment 1", "2002-04-10", {{"TUITION FEE", 1000}});
    FrmClassFee screen;
    // The first question is answered No; the screen then shows the select the session message, and
    // only the 2002-2003 head exists.
    msgs.answer(Msg::Answer::No);
    click(&screen, "CmdSame");
    QCOMPARE(msgs.last().text, QString("select the session"));
    QCOMPARE(db.count("feeheads"), 1);
    // With the answer Yes, the 2002-2003 class fee is copied into 2003-2004 and shown in the list.
    click(&screen, "CmdSame"); // Yes
    QCOMPARE(msgs.shown()[msgs.shown().size() - 1].title, QString("Process Confirmation"));
    QCOMPARE(db.count("classfee", "session = '2003-2004'"), 1);
    QCOMPARE(child<QTreeWidget>(&screen, "Lvw")->topLevelItemCount(), 1);
    // A second copy is refused, because 2003-2004 now has fee heads.
    click(&screen, "CmdSame");
    QCOMPARE(msgs.last().text,
             QString("Fee Heads are already defined for this session : 2003-2004"));
}

void TestFeesScreens::allotmentKeepsRowsBeingBuiltWhenHeadsChangeElsewhere()
{
    TestDb db;
    ScriptedMessages msgs;
    globals().CurrentSession = S;
    structure(db);
    FrmClassFee screen;
    selectRows(child<QListWidget>(&screen, "LstBreakup"), {0, 1});
    selectRows(child<QListWidget>(&screen, "LstClass"), {0});
    selectRows(child<QListWidget>(&screen, "LstFeeHead"), {0, 1});
    child<QLineEdit>(&screen, "TxtFee")->setText("500");
    click(&screen, "CmdAdd");
    auto* list = child<QTreeWidget>(&screen, "Lvw");
    // 2 installments, 1 class and 2 heads give 4 rows being built.
    QCOMPARE(list->topLevelItemCount(), 4);

    // On the fee heads screen the clerk adds a head he forgot and deletes the exam fee.
    auto heads = *FeeHeads::load(S);
    // removeAt(1) drops EXAM FEE, and the new head goes in with identifier 0 and sort order 5.
    heads.removeAt(1);
    heads.append({0, "LIBRARY FEE", "5", false, false});
    QVERIFY(!FeeHeads::save(S, heads));
    // The open screen reloads its heads: three are offered, with LIBRARY FEE last.
    QCOMPARE(child<QListWidget>(&screen, "LstFeeHead")->count(), 3);
    QCOMPARE(child<QListWidget>(&screen, "LstFeeHead")->item(2)->text(), QString("LIBRARY FEE"));
    // The tuition rows being built are still there; the exam fee's are gone with their head.
    QCOMPARE(column(list, 2), QStringList({"TUITION FEE", "TUITION FEE"}));
    click(&screen, "CmdSave");
    // Only the two tuition rows are stored.
    QCOMPARE(db.count("classfee", "session = ? and amount = 500", {S}), 2);

    // With nothing being built, the list shows what is stored.
    db.exec("update classfee set amount = 600");
    QVERIFY(!FeeHeads::save(S, *FeeHeads::load(S)));
    QCOMPARE(column(list, 3), QStringList({"600", "600"}));
}

void TestFeesScreens::schemeIsEnteredAndEdited()
{
    TestDb db;
    ScriptedMessages msgs;
    globals().CurrentSession = S;
    structure(db);
    FrmExemptScheme screen;
    screen.show();
    // Save stays disabled until cmdadds starts a new scheme, which also turns Exit into Cancel.
    QVERIFY(!child<QPushButton>(&screen, "CmdSave")->isEnabled());
    click(&screen, "cmdadds");
    QCOMPARE(child<QPushButton>(&screen, "CmdExit")->text(), QString("&Cancel"));
    auto* grid = child<QTableWidget>(&screen, "Msf1");
    QCOMPARE(grid->item(3, 0)->text(), QString("ADMISSION FEE"));
    // The grid has 10 rows; the session's four heads fill the first ones, with ADMISSION FEE in
    // row 3.
    QCOMPARE(grid->rowCount(), 10);
    QTest::keyClicks(child<QLineEdit>(&screen, "TxtScheme"), "staff ward");
    // 101 on TUITION FEE is refused, with the head named in the message.
    grid->item(0, 1)->setText("101");
    click(&screen, "CmdSave");
    QCOMPARE(msgs.last().text, QString("Exempt (%) of TUITION FEE must be a number from 0 to 100"));
    grid->item(0, 1)->setText("50");
    grid->setFocus();
    grid->setCurrentCell(1, 0);
    QTest::keyClick(grid, Qt::Key_Return); // to the percentage
    QCOMPARE(grid->currentColumn(), 1);
    grid->editItem(grid->item(1, 1));
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QTest::keyClicks(editor, "12.5");
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets the edit be committed and the current cell move before the checks.
    QCoreApplication::processEvents();
    QCOMPARE(grid->item(1, 1)->text(), QString("12.5"));
    QCOMPARE(grid->currentRow(), 2); // Enter went on to the next head
    TestOutput::keepShot(screen, "FrmExemptScheme-new");
    click(&screen, "CmdSave");
    // The save stores four detail rows, one per head, under the capitalised name; Save is disabled
    // again and MSF2 lists the scheme.
    QCOMPARE(db.count("exemptschdtl", "schemeid = 1"), 4);
    QCOMPARE(db.value("select schemename from exemptschmast").toString(), QString("STAFF WARD"));
    QVERIFY(!child<QPushButton>(&screen, "CmdSave")->isEnabled());
    QCOMPARE(child<QTableWidget>(&screen, "MSF2")->item(0, 0)->text(), QString("STAFF WARD"));

    click(&screen, "CmdEdit");
    // Edit loads the stored name and percentages back into the same controls.
    QCOMPARE(child<QLineEdit>(&screen, "TxtScheme")->text(), QString("STAFF WARD"));
    QCOMPARE(grid->item(0, 1)->text(), QString("50"));
    grid->item(2, 1)->setText("25");
    click(&screen, "CmdSave");
    // The 25 on row 2 is stored for head 3, and no second master row is made.
    QCOMPARE(db.value("select exemptamt from exemptschdtl where feeheadid = 3").toDouble(), 25.0);
    QCOMPARE(db.count("exemptschmast"), 1);
    TestOutput::keepShot(screen, "FrmExemptScheme");
}

void TestFeesScreens::studentsAreGivenSchemes()
{
    TestDb db;
    ScriptedMessages msgs;
    globals().CurrentSession = S;
    structure(db);
    // All three students go in class 1, and each first name ends in the last two digits of its
    // enrolment number.
    for (const char* no : {"2001-2002/0007", "2002-2003/0015", "2002-2003/0016"}) {
        Builders::Student st;
        st.enrolno = no;
        st.classid = 1;
        st.fname = QStringLiteral("ASHA %1").arg(QString(no).right(2));
        Builders::student(st);
    }
    QVERIFY(ExemptSchemes::saveNew(S, "STAFF WARD", *ExemptSchemes::newLines(S)));
    QVERIFY(ExemptSchemes::saveNew(S, "SIBLING", *ExemptSchemes::newLines(S)));
    FrmStuExmSch screen;
    screen.show();
    auto* students = child<QTreeWidget>(&screen, "lvwStudent");
    // All three are offered, including the one admitted in 2001-2002.
    QCOMPARE(students->topLevelItemCount(), 3);
    auto* typed = child<QLineEdit>(&screen, "TxtEnrolno");
    // A number that matches no student exactly checks nobody, while the full 2002-2003/0015 checks
    // row 1.
    typed->setText("2002-2003/001");
    QCOMPARE(students->topLevelItem(1)->checkState(0), Qt::Unchecked);
    typed->setText("2002-2003/0015");
    QCOMPARE(students->topLevelItem(1)->checkState(0), Qt::Checked);
    students->topLevelItem(0)->setCheckState(0, Qt::Checked);
    auto* scheme = child<QComboBox>(&screen, "CmbScheme");
    scheme->setCurrentIndex(scheme->findText("STAFF WARD"));
    // Choosing a scheme lists its four head lines.
    QCOMPARE(child<QTreeWidget>(&screen, "lvwScheme")->topLevelItemCount(), 4);
    click(&screen, "CmdAssign");
    auto* assigned = child<QTreeWidget>(&screen, "lvwStuExempt");
    // Both checked students are assigned.
    QCOMPARE(assigned->topLevelItemCount(), 2);
    // A student who has a scheme keeps it.
    students->topLevelItem(0)->setCheckState(0, Qt::Checked);
    scheme->setCurrentIndex(scheme->findText("SIBLING"));
    click(&screen, "CmdAssign");
    QCOMPARE(column(assigned, 2), QStringList({"STAFF WARD", "STAFF WARD"}));
    TestOutput::keepShot(screen, "FrmStuExmSch");
    // Command2 stores the list, which puts two students in scheme 1.
    click(&screen, "Command2");
    QCOMPARE(db.count("exemptfee", "session = ? and schemeid = 1", {S}), 2);

    assigned->topLevelItem(0)->setCheckState(0, Qt::Checked);
    // Removing one checked row and saving again leaves one assignment.
    click(&screen, "CmdRem");
    click(&screen, "Command2");
    QCOMPARE(db.count("exemptfee"), 1);
}

void TestFeesScreens::changedSchemeRebuildsUnpaidDuesWhenAsked()
{
    TestDb db;
    ScriptedMessages msgs;
    globals().CurrentSession = S;
    const int xa = Builders::classSection("X", "A");
    // Installments 1 and 2 of X-A each charge TUITION FEE 1000.
    const auto first =
        Builders::feeStructure(S, xa, "Installment 1", "2002-04-10", {{"TUITION FEE", 1000}});
    const auto second =
        Builders::feeStructure(S, xa, "Installment 2", "2002-10-10", {{"TUITION FEE", 1000}});
    for (const char* no : {"2002-2003/0001", "2002-2003/0002"}) {
        Builders::Student st;
        st.enrolno = no;
        st.classid = xa;
        Builders::student(st);
    }
    // Dues are generated for both installments; an empty result means the generation went through.
    for (const int b : {first.breakupId, second.breakupId})
        QVERIFY(!GenerateDues({S, b, {}}));
    // 0001 has paid installment 1: his receipt took that due away.
    db.exec("insert into feemast (ReceiptNo, Year, Session, breakupid, enrolno, total) values "
            "(1, 2002, ?, ?, '2002-2003/0001', 1000)",
            {S, first.breakupId});
    db.exec("insert into feedtl (receiptno, year, feeheadid, amount) values (1, 2002, ?, 1000)",
            {first.headIds.first()});
    // The paid due's detail rows are deleted before its master row.
    db.exec("delete from duedtl where dueid in (select dueid from duemast where enrolno = "
            "'2002-2003/0001' and breakupid = ?)",
            {first.breakupId});
    db.exec("delete from duemast where enrolno = '2002-2003/0001' and breakupid = ?",
            {first.breakupId});
    auto lines = *ExemptSchemes::newLines(S);
    // The scheme exempts 50% of its first line, TUITION FEE.
    lines.first().percent = QStringLiteral("50");
    QVERIFY(ExemptSchemes::saveNew(S, "STAFF WARD", lines));
    // Sums the totals of all of a student's dues, giving 0 when there are none.
    const auto owed = [&](const char* enrolNo) {
        return db.value("select coalesce(sum(total), 0) from duemast where enrolno = ?", {enrolNo})
            .toInt();
    };

    FrmStuExmSch screen;
    auto* students = child<QTreeWidget>(&screen, "lvwStudent");
    auto* assigned = child<QTreeWidget>(&screen, "lvwStuExempt");
    const auto assignTo = [&](int row) {
        // Checks one student row and assigns the scheme the combo shows.
        students->topLevelItem(row)->setCheckState(0, Qt::Checked);
        click(&screen, "CmdAssign");
    };
    // No: the scheme is stored, the dues stay until the next generation.
    assignTo(1);
    msgs.answer(Msg::Answer::No);
    // Saving asks whether to rebuild the dues and names the student with the enrolment number.
    // With No, 0002 keeps both dues of 1,000, which is 2,000.
    click(&screen, "Command2");
    QCOMPARE(msgs.last().title, QString("Rebuild Dues"));
    QVERIFY2(msgs.last().text.contains("RAM KUMAR (2002-2003/0002)"), qPrintable(msgs.last().text));
    QCOMPARE(db.count("exemptfee"), 1);
    QCOMPARE(owed("2002-2003/0002"), 2000);

    // Yes: only the student whose scheme changed is asked about and rebuilt; a paid
    // installment stays paid.
    assignTo(0);
    msgs.clear();
    msgs.answer(Msg::Answer::Yes);
    // Only 0001, newly assigned, is asked about. Once rebuilt, that student owes half of
    // installment 2, which is 500, and installment 1 stays paid with no due, while 0002 still owes
    // 2,000.
    click(&screen, "Command2");
    QCOMPARE(msgs.shown().size(), 1);
    QVERIFY(msgs.last().text.contains("(2002-2003/0001)"));
    QCOMPARE(owed("2002-2003/0001"), 500);
    QCOMPARE(db.count("duemast", "enrolno = '2002-2003/0001'"), 1);
    QCOMPARE(owed("2002-2003/0002"), 2000);
    // The 500 taken off is recorded in exemptedfeedtl.
    QCOMPARE(db.value("select sum(d.amount) from exemptedfeedtl d join exemptedfeemast m on "
                      "m.exemptid = d.exemptid where m.enrolno = '2002-2003/0001'")
                 .toInt(),
             500);

    // Taking the scheme away, with Yes, charges the whole fee again.
    for (int i = 0; i < assigned->topLevelItemCount(); ++i)
        assigned->topLevelItem(i)->setCheckState(0, Qt::Checked);
    click(&screen, "CmdRem");
    msgs.clear();
    // The question now counts 2 students. Rebuilding puts 0001 back at 1,000 and removes the
    // exemption records, while 0002's dues were never reduced and stay at 2,000.
    click(&screen, "Command2");
    QVERIFY(msgs.last().text.contains("2 students"));
    QCOMPARE(owed("2002-2003/0001"), 1000);
    QCOMPARE(owed("2002-2003/0002"), 2000);
    QCOMPARE(db.count("exemptedfeemast"), 0);

    // Saving without a change asks nothing.
    msgs.clear();
    click(&screen, "Command2");
    QCOMPARE(msgs.shown().size(), 0);
}

void TestFeesScreens::duesAreGeneratedAndSummed()
{
    TestDb db;
    ScriptedMessages msgs;
    globals().CurrentSession = S;
    const int xa = Builders::classSection("X", "A");
    const int xb = Builders::classSection("X", "B");
    // X-A is charged TUITION FEE 1000 and EXAM FEE 250, and X-B only TUITION FEE 1200.
    const auto f = Builders::feeStructure(S, xa, "Installment 1", "2002-04-10",
                                          {{"TUITION FEE", 1000}, {"EXAM FEE", 250}});
    db.exec("insert into classfee (session, classid, breakupid, feeheadid, amount) "
            "values (?, ?, ?, ?, 1200)",
            {S, xb, f.breakupId, f.headIds[0]});
    for (int i = 1; i <= 5; ++i) {
        Builders::Student st;
        st.enrolno = QStringLiteral("2002-2003/%1").arg(i, 4, 10, QChar('0'));
        // Students 1 to 3 go to X-A, and 4 and 5 to X-B.
        st.classid = i <= 3 ? xa : xb;
        Builders::student(st);
    }
    FrmGenDues screen;
    screen.show();
    QCOMPARE(child<QComboBox>(&screen, "CmbBreakup")->currentText(), QString("Installment 1"));
    // The enrolment combo holds one entry more than the five students.
    QCOMPARE(child<QComboBox>(&screen, "CmbEnrolNo")->count(), 6);
    QCOMPARE(child<QDateEdit>(&screen, "DtDue")->date(), QDate(2002, 4, 20));

    // Changing the date before any generation is refused.
    click(&screen, "cmdChangeDate");
    QCOMPARE(msgs.last().text, QString("Due is not generated for given parameters"));
    child<QDateEdit>(&screen, "DtDue")->setDate(QDate(2002, 4, 25));
    click(&screen, "CmdGenDue");
    QCOMPARE(msgs.last().text, QString("Dues Generated"));
    QCOMPARE(msgs.last().title, QString("Process Over"));
    // Each student gets one due.
    QCOMPARE(db.count("duemast"), 5);
    auto* dues = child<QTreeWidget>(&screen, "lvwDues");
    QCOMPARE(column(dues, 0), QStringList({"X-A", "X-B", "Total Dues"}));
    QCOMPARE(column(dues, 1), QStringList({"3", "2", ""}));
    // X-A gives 3 x 1,250 = 3,750 and X-B gives 2 x 1,200 = 2,400, together 6,150.
    QCOMPARE(column(dues, 2), QStringList({"3,750", "2,400", "6,150"}));
    TestOutput::keepShot(screen, "FrmGenDues");

    child<QDateEdit>(&screen, "DtDue")->setDate(QDate(2002, 5, 1));
    // The new date is shown as dd/MM/yyyy in the message and stored in duegenlog as yyyy-MM-dd
    // text.
    click(&screen, "cmdChangeDate");
    QCOMPARE(msgs.last().text, QString("Due Date Changed to 01/05/2002"));
    QCOMPARE(db.value("select duedate from duegenlog").toString(), QString("2002-05-01"));

    // Nothing stored and no "Dues Generated" when the generation fails.
    msgs.clear();
    // Dropping duedtl makes the next generation fail.
    db.exec("drop table duedtl");
    click(&screen, "CmdGenDue");
    QCOMPARE(msgs.last().title, QString("Error"));
    QVERIFY(!msgs.contains("Dues Generated"));
    QCOMPARE(db.count("duemast"), 5);
}

// X-A owes TUITION FEE 900 of Installment 1 (due 10/04/2002, 2 a day late); X-B owes nothing.
void TestFeesScreens::dueNoticesListWhoOwesAndPrintThem()
{
    TestDb db;
    ScriptedMessages msgs;
    globals().CurrentSession = S;
    // Gives the school name and address that head the notice.
    db.exec("insert into libdtl (libname, add1, city) values ('KAVRO PUBLIC SCHOOL', '12 CIVIL "
            "LINES', 'JAIPUR')");
    // Settings for session S, with a late fee of 2 a day and the payment identifier the screen
    // shows.
    db.exec("insert into generaladmn (session, Financialyear, latefee, upiid, upiname) values "
            "(?, 2002, 2, 'kavro@sbi', 'KAVRO SCHOOL')",
            {S});
    const int xa = Builders::classSection("X", "A");
    Builders::classSection("X", "B");
    const auto f =
        Builders::feeStructure(S, xa, "Installment 1", "2002-04-10", {{"TUITION FEE", 900}});
    Builders::Student st;
    st.enrolno = "2002-2003/0001";
    st.classid = xa;
    Builders::student(st);
    // The one X-A student owes TUITION FEE 900 of installment 1.
    QVERIFY(!GenerateDues({S, f.breakupId, {}}));

    FrmDueNotices screen;
    screen.resize(760, 520);
    const QDate lastDate = child<QDateEdit>(&screen, "DtLastDate")->date();
    child<QDateEdit>(&screen, "DtNotice")->setDate(QDate(2002, 4, 15));
    // The last date keeps its week after the notice's date.
    QCOMPARE(child<QDateEdit>(&screen, "DtLastDate")->date(),
             lastDate.addDays(QDate::currentDate().daysTo(QDate(2002, 4, 15))));
    auto* list = child<QTreeWidget>(&screen, "LvwNotices");
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(column(list, 1), QStringList{"RAM KUMAR"});
    QCOMPARE(column(list, 2), QStringList{"X-A"});
    QCOMPARE(column(list, 4), QStringList{"10"}); // 5 days late x 2
    // The late fee of 10 added to the 900 due gives 910.
    QCOMPARE(column(list, 5), QStringList{"910"});
    QVERIFY(child<QLabel>(&screen, "LblUpi")->text().contains("kavro@sbi"));
    TestOutput::keepShot(screen, "due-notices");

    auto* cls = child<QComboBox>(&screen, "CmbClass");
    cls->setCurrentIndex(cls->findText("X-B"));
    // setCurrentIndex does not raise activated, which only a user's choice emits, so the signal is
    // emitted by hand for the screen to reload.
    emit cls->activated(cls->currentIndex());
    QCOMPARE(list->topLevelItemCount(), 0);
    QCOMPARE(child<QLabel>(&screen, "LblSummary")->text(),
             QString("Nobody owes anything of this installment."));
    // With nobody listed, the summary says so and printing is disabled.
    QVERIFY(!child<QPushButton>(&screen, "CmdPrint")->isEnabled());

    // Index 0 is All Classes, which lists the X-A student again.
    cls->setCurrentIndex(0); // All Classes
    emit cls->activated(0);
    click(&screen, "CmdPrint");
    ReportPreview* preview = ReportPresenter::lastPreviewOf(*ReportComponent());
    QVERIFY(preview);
    QCOMPARE(preview->model().pages.size(), 1);
    // The single notice prints on one page, which holds the total 910.00.
    QCOMPARE(preview->model().pageOf("910.00"), 0);

    QTemporaryDir folder;
    child<QLineEdit>(&screen, "TxtFolder")->setText(folder.path());
    // Each notice is saved as its own PDF, named by the enrolment number with the slash made an
    // underscore, followed by the student's name.
    click(&screen, "CmdSaveEach");
    QVERIFY(QFileInfo::exists(folder.filePath("2002-2003_0001 RAM KUMAR.pdf")));
    QCOMPARE(
        msgs.last().text,
        QString("1 of 1 notices were saved in %1.").arg(QDir::toNativeSeparators(folder.path())));
}

// Builds the main function that runs every private slot of TestFeesScreens.
QTEST_MAIN(TestFeesScreens)
// Each open screen hears the tables another screen's save wrote and shows what is stored now.
void TestFeesScreens::openScreensFollowSavesMadeElsewhere()
{
    TestDb db;
    ScriptedMessages msgs;
    globals().CurrentSession = S;
    structure(db);
    FrmStuExmSch schemes;
    FrmGenDues dues;
    FrmFeeBreakup installments;
    auto* schemeList = child<QComboBox>(&schemes, "CmbScheme");
    QCOMPARE(schemeList->count(), 0);
    // A new scheme saved through the store appears in the open assignment screen's combo.
    QVERIFY(ExemptSchemes::saveNew(S, "STAFF WARD", {{1, "TUITION FEE", "50"}}).ok());
    QCOMPARE(schemeList->count(), 1);

    QCOMPARE(child<QComboBox>(&dues, "CmbBreakup")->count(), 2);
    auto stored = FeeInstallments::load(S)->rows;
    stored.append({0, "Installment 3", QDate(2003, 1, 10)});
    // A third installment saved through the store adds a third entry to the open dues screen.
    QVERIFY(!FeeInstallments::save(S, stored));
    QCOMPARE(child<QComboBox>(&dues, "CmbBreakup")->count(), 3);

    // The installment count stays editable until an allotment uses an installment; after
    // FeeAllotment::save stores one row of 500, it is disabled.
    QVERIFY(child<QLineEdit>(&installments, "TxtNo")->isEnabled());
    const auto allotted = *FeeAllotment::load(S);
    QVERIFY(!FeeAllotment::save(
        S, {{allotted.installments[0].id, allotted.classes[0].id, allotted.heads[0].id, 500}}));
    QVERIFY(!child<QLineEdit>(&installments, "TxtNo")->isEnabled());
    // None of these reloads shows a message.
    QVERIFY(msgs.shown().isEmpty());
}

#include "tst_feesscreens.moc"
