/*
 * Drives the exam screens through their widgets. Each test builds a fresh database, scripted
 * message boxes and the screens it needs. It then types, clicks and reads grids, line edits and
 * combos, finding each widget by its object name. The helpers look up children by name and record
 * a failure when a button or combo entry is missing. school() seeds one class section with one
 * subject type and a chosen number of students. The assertions check what each screen stores, the
 * message it shows when it refuses, and how the lists on other open screens follow a save made
 * elsewhere.
 */
#include "Builders.h"
#include "ScriptedMessages.h"
#include "TestDb.h"

#include "core/Globals.h"
#include "core/screens/FlexGrid.h"
#include "exams/Categories.h"
#include "exams/ExamTests.h"
#include "exams/Terms.h"
#include "exams/screens/FrmCategoryMaster.h"
#include "exams/screens/FrmExamMaster.h"
#include "exams/screens/FrmTestAnnounce.h"
#include "exams/screens/Frmmarksentry.h"
#include "exams/screens/frmDivisonMaster.h"
#include "exams/screens/frmgrademaster.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

// QTest runs each private slot as one test case, in the order they are declared.
class TestExamScreens : public QObject
{
    Q_OBJECT
private slots:
    void categoriesAddRenameDelete();
    void termMasterSavesClicksAndKeepsTestedTerms();
    void rangeGridTypingAndSaving();
    void announcingAndEditingTheList();
    void marksEntryForAClassOfForty();
    void openScreensFollowSavesElsewhere();
};

namespace
{

// Session every seeded test and term belongs to; tests that open term, test or marks screens also
// make it the current session in globals().
const QString Session = QStringLiteral("2002-2003");

// QVERIFY2 inside this void helper records the failure and returns only from here, so the calling
// test carries on after a missing button.
void click(QWidget* screen, const char* name)
{
    auto* button = screen->findChild<QPushButton*>(name);
    QVERIFY2(button, name);
    button->click();
}

// Returns null with a warning instead of failing, so a wrong object name shows in the log rather
// than as a recorded check.
template <typename T> T* child(QWidget* screen, const char* name)
{
    auto* w = screen->findChild<T*>(name);
    if (!w)
        qWarning("no child %s", name);
    return w;
}

// findText matches the whole text, case sensitively. A text that is not in the box records a
// failure and leaves the current index as it was.
void choose(QComboBox* box, const QString& text)
{
    const int i = box->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    box->setCurrentIndex(i);
}

// Keys of the seeded class section and of the subject-type row that tests, marks and class
// subjects point at.
struct School {
    int classid = 0;
    int subjectid = 0;
};

// Seeds class V-A with subject ENGLISH and subject type ' LIT', which gives the 'ENGLISH LIT'
// entry the screens' combos are chosen by, then enrols the given number of students.
School school(const TestDb& db, int students)
{
    School s;
    s.classid = Builders::classSection("V", "A");
    db.exec("insert into subjects (subname) values ('ENGLISH')");
    // A bare select is enough because the database is fresh and this is its only subject.
    const int subid = db.value("select subid from subjects").toInt();
    db.exec("insert into subjtype (subid, subtype) values (?, ' LIT')", {subid});
    // The class is linked to the subject-type key, not to subid, so tests and marks use
    // s.subjectid.
    s.subjectid = db.value("select uniqueid from subjtype").toInt();
    db.exec("insert into classsubjects (classid, subid) values (?, ?)", {s.classid, s.subjectid});
    for (int i = 1; i <= students; ++i) {
        Builders::Student st;
        // Enrolment numbers are the session prefix, a slash and a four-digit zero-padded count:
        // student 7 gets /0007 and student 40 gets /0040, which marks entry shows in its second
        // column.
        st.enrolno = QString("2002-2003/%1").arg(i, 4, 10, QChar('0'));
        st.classid = s.classid;
        st.fname = QString("STUDENT%1").arg(i);
        Builders::student(st);
    }
    return s;
}

} // namespace

void TestExamScreens::categoriesAddRenameDelete()
{
    TestDb db;
    ScriptedMessages msgs;
    FrmCategoryMaster screen;
    auto* name = child<QLineEdit>(&screen, "TxtReason");
    auto* list = child<QTreeWidget>(&screen, "LvwReason");
    // Return in the name box saves just as CmdSave does; the name is stored and listed
    // upper-cased, and the box empties for the next entry.
    QTest::keyClicks(name, "half");
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(0), QString("HALF"));
    QVERIFY(name->text().isEmpty());
    // Puts a term under HALF so that the later rename and delete must carry it along; save yields
    // an empty optional on success.
    QVERIFY(Terms::save({"FIRST", "HALF", true, Session, "1", {}, {}}) == std::nullopt);

    // UNIT is stored. Typing HALF again is then refused as a duplicate and the text stays in the
    // box.
    name->setText("UNIT");
    click(&screen, "CmdSave");
    name->setText("HALF");
    click(&screen, "CmdSave");
    QCOMPARE(msgs.last().text, QString("Duplicate Category"));
    QCOMPARE(name->text(), QString("HALF")); // a refused save keeps what was typed

    // Renaming the category clicked: its terms follow.
    QTreeWidgetItem* half = list->findItems("HALF", Qt::MatchExactly).first();
    // Emitting itemClicked runs the screen's click handler without a mouse event; after it, a save
    // renames HALF instead of adding a category.
    emit list->itemClicked(half, 0);
    name->setText("HALFYEARLY");
    click(&screen, "CmdSave");
    QCOMPARE(db.count("exammaster", "category = 'HALFYEARLY'"), 1);
    QVERIFY(!list->findItems("HALFYEARLY", Qt::MatchExactly).isEmpty());

    list->setCurrentItem(list->findItems("HALFYEARLY", Qt::MatchExactly).first());
    // With No scripted, the delete prompt leaves both categories. The second delete then goes
    // through, which shows the scripted No answered only the first prompt.
    msgs.answer(Msg::Answer::No);
    click(&screen, "CmdDelete");
    QCOMPARE(msgs.last().text, QString("Do you want to delete 'HALFYEARLY'?"));
    QCOMPARE(db.count("category"), 2);
    click(&screen, "CmdDelete");
    QCOMPARE(db.count("category"), 1);
    // Deleting the category also removes the term stored under it.
    QCOMPARE(db.count("exammaster"), 0);
    QCOMPARE(list->topLevelItemCount(), 1);
}

void TestExamScreens::termMasterSavesClicksAndKeepsTestedTerms()
{
    TestDb db;
    ScriptedMessages msgs;
    globals().CurrentSession = Session;
    const School s = school(db, 0);
    QVERIFY(Categories::save("HALF", std::nullopt));
    FrmExamMaster screen;
    auto* grid = child<FlexGrid>(&screen, "MSF1");
    // The grid opens with a header row and 20 blank rows; column 5 is the term date.
    QCOMPARE(grid->rowCount(), 21);
    QCOMPARE(grid->textMatrix(0, 5), QString("Term Dt."));

    // Fills and saves one term under HALF with include ticked; HALF is in the combo because it was
    // saved before the screen opened.
    const auto enter = [&](const QString& name, const QString& order) {
        child<QLineEdit>(&screen, "TxtExam")->setText(name);
        choose(child<QComboBox>(&screen, "CmbCategory"), "HALF");
        child<QLineEdit>(&screen, "TxtSortOrder")->setText(order);
        child<QCheckBox>(&screen, "Chkinclude")->setChecked(true);
        click(&screen, "CmdSave");
    };
    enter("FIRST", "1");
    enter("SECOND", "2");
    // MID asks for sort order 2, which SECOND already holds. The grid then lists MID in row 2 and
    // SECOND in row 3 with order 3, so a taken order pushes the later terms down by one.
    enter("MID", "2");
    QCOMPARE(grid->textMatrix(2, 0), QString("MID"));
    QCOMPARE(grid->textMatrix(3, 0), QString("SECOND"));
    QCOMPARE(grid->textMatrix(3, 4), QString("3"));
    QCOMPARE(grid->textMatrix(1, 2), QString("Yes"));
    // Column 2 shows include as Yes, and new terms are dated today in dd/MM/yyyy.
    QCOMPARE(grid->textMatrix(1, 5), QDate::currentDate().toString("dd/MM/yyyy"));

    // An empty sort order is refused under the title Incomplete Data, and FINAL is not added.
    child<QLineEdit>(&screen, "TxtSortOrder")->clear();
    child<QLineEdit>(&screen, "TxtExam")->setText("FINAL");
    click(&screen, "CmdSave");
    QCOMPARE(msgs.last().text, QString("Enter a valid Sort Order"));
    QCOMPARE(msgs.last().title, QString("Incomplete Data"));

    // A click fills the form; moving MID to 3 moves SECOND back.
    emit grid->cellClicked(2, 0);
    QCOMPARE(child<QLineEdit>(&screen, "TxtExam")->text(), QString("MID"));
    QCOMPARE(child<QLineEdit>(&screen, "TxtSortOrder")->text(), QString("2"));
    child<QLineEdit>(&screen, "TxtSortOrder")->setText("3");
    click(&screen, "CmdSave");
    QCOMPARE(grid->textMatrix(2, 0), QString("SECOND"));

    // A test announced for FIRST makes the term undeletable, so the delete shows a refusal instead
    // of a prompt.
    QVERIFY(ExamTests::announce({Session, "FIRST", s.classid, s.subjectid, "100", "33", true}));
    grid->setCurrentCell(1, 0);
    click(&screen, "CmdDelete");
    QCOMPARE(msgs.last().text, QString("Test Created ! Cannot Delete "));
    grid->setCurrentCell(2, 0);
    // SECOND has no test, so it is deleted and the orders close up: MID goes from 3 to 2 and moves
    // into row 2.
    click(&screen, "CmdDelete");
    QCOMPARE(msgs.last().text, QString(" Delete SECOND"));
    QCOMPARE(grid->textMatrix(2, 0), QString("MID"));
    QCOMPARE(grid->textMatrix(2, 4), QString("2"));
}

void TestExamScreens::rangeGridTypingAndSaving()
{
    TestDb db;
    ScriptedMessages msgs;
    frmgrademaster screen;
    QCOMPARE(screen.windowTitle(), QString("Define Grades"));
    auto* grid = child<FlexGrid>(&screen, "grdgrade");
    // Moves the grid cursor and types there, because the grade grid edits cells in place from key
    // presses.
    const auto type = [&](int row, int col, const QString& keys) {
        grid->setCurrentCell(row, col);
        QTest::keyClicks(grid, keys);
    };
    type(1, 0, "a");
    // Letters are dropped from the start column, so '8x0' becomes 80, and grade letters are
    // upper-cased.
    type(1, 1, "8x0");
    // After leaving the cell, the first row reads A, 80, 100, its end already filled.
    grid->setCurrentCell(1, 2);
    QCOMPARE(grid->textMatrix(1, 0), QString("A"));
    QCOMPARE(grid->textMatrix(1, 1), QString("80"));
    QCOMPARE(grid->textMatrix(1, 2), QString("100"));
    type(2, 0, "b");
    QCOMPARE(grid->textMatrix(2, 2), QString("79")); // one below the start above
    type(2, 1, "60");
    type(3, 0, "c");
    type(3, 2, "99"); // the end takes no keys
    QCOMPARE(grid->textMatrix(3, 2), QString("59"));
    // Return in the grid saves the three grades: A 80–100, B 60–79 and C ending at 59.
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(msgs.last().text, QString("Grades' Information Saved"));
    QCOMPARE(db.count("grademaster"), 3);

    grid->setCurrentCell(2, 1);
    // Backspace clears B's start so that 85 replaces 60. Since 85 is above A's start of 80, the
    // save is refused naming row 2, the cursor returns to that cell and the stored 60 stays.
    QTest::keyClick(grid, Qt::Key_Backspace);
    type(2, 1, "85");
    grid->setCurrentCell(4, 0);
    click(&screen, "cmdsave");
    QCOMPARE(msgs.last().text, QString("Value not permitted in Row no. 2"));
    QCOMPARE(QPair(grid->currentRow(), grid->currentColumn()), QPair(2, 1)); // on its start
    QCOMPARE(db.value("select marksfrom from grademaster where grade = 'B'").toInt(), 60);

    // A second screen loads the stored grades. Delete on B asks about every grade below B, and
    // another message follows that prompt; afterwards only A remains, both stored and shown.
    frmgrademaster again;
    auto* stored = child<FlexGrid>(&again, "grdgrade");
    QCOMPARE(stored->textMatrix(3, 0), QString("C"));
    stored->setCurrentCell(2, 0);
    QTest::keyClick(stored, Qt::Key_Delete);
    QCOMPARE(msgs.shown().at(msgs.shown().size() - 2).text, QString("Delete all Grades Below B"));
    QCOMPARE(db.count("grademaster"), 1);
    QCOMPARE(stored->textMatrix(2, 0), QString());

    // The division master uses the same grid object name; with none stored, deleting shows a
    // critical Deletion Error.
    frmDivisonMaster divisions;
    QCOMPARE(divisions.windowTitle(), QString("Division Master"));
    child<FlexGrid>(&divisions, "grdgrade")->setCurrentCell(1, 0);
    click(&divisions, "cmddel");
    QCOMPARE(msgs.last().text, QString("No Grades to delete"));
    QCOMPARE(msgs.last().title, QString("Deletion Error"));
    QCOMPARE(msgs.last().icon, Msg::Icon::Critical);
}

void TestExamScreens::announcingAndEditingTheList()
{
    TestDb db;
    ScriptedMessages msgs;
    globals().CurrentSession = Session;
    school(db, 0);
    // Terms::save yields an empty optional on success, hence the negation.
    QVERIFY(!Terms::save({"FIRST", "HALF", true, Session, "1", {}, {}}));
    FrmTestAnnounce screen;
    auto* grid = child<FlexGrid>(&screen, "grdtest");
    // The test list starts with 30 rows.
    QCOMPARE(grid->rowCount(), 30);
    choose(child<QComboBox>(&screen, "cmbterm"), "FIRST");
    choose(child<QComboBox>(&screen, "cmbclass"), "V-A");
    choose(child<QComboBox>(&screen, "cmbsub"), "ENGLISH LIT");
    // A non-numeric maximum is refused before anything is stored, so the test table stays empty.
    child<QLineEdit>(&screen, "txtmax")->setText("abc");
    child<QLineEdit>(&screen, "txtmin")->setText("33");
    click(&screen, "cmdsave");
    QCOMPARE(msgs.last().text, QString("Enter only Numeric Values in Marks Fields"));
    QCOMPARE(db.count("test"), 0);
    child<QLineEdit>(&screen, "txtmax")->setText("100");
    click(&screen, "cmdsave");
    QCOMPARE(msgs.last().text, QString("Test Created"));
    // The new test fills row 1, with the subject in column 3 and the flag column reading N.
    QCOMPARE(grid->textMatrix(1, 3), QString("ENGLISH LIT"));
    QCOMPARE(grid->textMatrix(1, 6), QString("N"));
    // Saving the same term, class and subject again is refused as a duplicate test.
    click(&screen, "cmdsave");
    QCOMPARE(msgs.last().title, QString("Duplicate Test"));

    // Typing in the list: digits only in the marks, y/n in the flag.
    grid->setCurrentCell(1, 5);
    // Backspace empties the 33 first. The x is dropped, leaving 40, and in the flag column 'Yy'
    // leaves a single upper-case Y.
    QTest::keyClick(grid, Qt::Key_Backspace);
    QTest::keyClicks(grid, "4x0");
    grid->setCurrentCell(1, 6);
    QTest::keyClicks(grid, "Yy");
    QCOMPARE(grid->textMatrix(1, 5), QString("40"));
    QCOMPARE(grid->textMatrix(1, 6), QString("Y"));
    // cmdchange writes the edited row back; minmarks joined to include reads 40Y.
    click(&screen, "cmdchange");
    QCOMPARE(db.value("select minmarks || include from test").toString(), QString("40Y"));
    grid->setCurrentCell(1, 5);
    // Typing 0 without Backspace appends to 40, giving 400, which is above the maximum of 100. The
    // change is refused and the row is reloaded from the store.
    QTest::keyClicks(grid, "0");
    grid->setCurrentCell(1, 1);
    click(&screen, "cmdchange");
    QCOMPARE(msgs.last().text, QString("Min. Marks are greater than Max. Marks!!!!"));
    QCOMPARE(db.value("select minmarks from test").toInt(), 40);
    // The list shows the row as stored, the cursor on the marks that kept it.
    QCOMPARE(grid->textMatrix(1, 5), QString("40"));
    QCOMPARE(QPair(grid->currentRow(), grid->currentColumn()), QPair(1, 5));

    grid->setCurrentCell(1, 1);
    // Deleting the test in row 1 empties both the table and that grid row.
    click(&screen, "cmddel");
    QCOMPARE(msgs.last().text, QString("Test Removed"));
    QCOMPARE(db.count("test"), 0);
    QVERIFY(grid->textMatrix(1, 0).isEmpty());
}

void TestExamScreens::marksEntryForAClassOfForty()
{
    TestDb db;
    ScriptedMessages msgs;
    globals().CurrentSession = Session;
    const School s = school(db, 40);
    QVERIFY(!Terms::save({"FIRST", "HALF", true, Session, "1", {}, {}}));
    QVERIFY(ExamTests::announce({Session, "FIRST", s.classid, s.subjectid, "50", "20", true}));
    Frmmarksentry screen;
    auto* grid = child<FlexGrid>(&screen, "grdstud");
    // With no term, class or subject chosen there is no test id, so save and show each refuse with
    // a message.
    click(&screen, "cmdsave");
    QCOMPARE(msgs.last().text, QString("Create Test Id First!"));
    click(&screen, "cmdshow");
    QCOMPARE(msgs.last().text, QString("Please EnterText Term"));

    choose(child<QComboBox>(&screen, "cmbterm"), "FIRST");
    choose(child<QComboBox>(&screen, "cmbclass"), "V-A");
    choose(child<QComboBox>(&screen, "cmbsub"), "ENGLISH LIT");
    // Show lists the 40 students under a header row, with the maximum and the include flag taken
    // from the announced test.
    click(&screen, "cmdshow");
    QCOMPARE(grid->rowCount(), 41);
    QCOMPARE(grid->textMatrix(40, 1), QString("2002-2003/0040"));
    QCOMPARE(child<QLabel>(&screen, "lblmax")->text(), QString("50"));
    QVERIFY(child<QCheckBox>(&screen, "chkinclude")->isChecked());

    // Keys: digits, Enter to the next student, "a" or "A" (Caps Lock) for absent, a digit
    // replacing ABS, and no fifth digit.
    for (int r = 1; r <= 40; ++r) {
        // Student r gets 10 + r % 40: 11 for row 1 up to 49 for row 39, and 10 for row 40 because
        // 40 % 40 is 0. Return then moves to the next student's marks cell.
        QTest::keyClicks(grid, QString::number(10 + r % 40));
        QTest::keyClick(grid, Qt::Key_Return);
    }
    grid->setCurrentCell(2, 4);
    // Capital A marks the student absent and shows ABS.
    QTest::keyClick(grid, 'A');
    QCOMPARE(grid->textMatrix(2, 4), QString("ABS"));
    grid->setCurrentCell(4, 4);
    // Row 4 held 14. The 5 and 6 append to give 1456, and the fifth digit, 7, is refused with one
    // beep.
    QTest::keyClicks(grid, "567");
    QCOMPARE(grid->textMatrix(4, 4), QString("1456"));
    QCOMPARE(msgs.beeps(), 1);
    QTest::keyClick(grid, Qt::Key_Backspace);
    QTest::keyClicks(grid, "14");
    grid->setCurrentCell(3, 4);
    // Backspace empties row 3's marks, so the save is refused as incomplete and no marks are
    // stored.
    QTest::keyClick(grid, Qt::Key_Backspace);
    click(&screen, "cmdsave");
    QCOMPARE(msgs.last().text, QString("Marks for some student(s) is(are) missing"));
    QCOMPARE(db.count("marks"), 0);
    // 'a' marks row 3 absent and the 5 replaces ABS; 5 is below the minimum of 20 announced for
    // the test.
    QTest::keyClicks(grid, "a5");
    QCOMPARE(grid->textMatrix(3, 4), QString("5"));
    QCOMPARE(grid->item(3, 4)->foreground().color(), QColor(0xFF, 0, 0)); // below passing
    click(&screen, "cmdsave");
    QCOMPARE(msgs.last().text, QString("Marks Entered"));
    QCOMPARE(db.count("marks"), 40);
    // An absence is stored as 0 marks with present 'n', and the reload after saving shows it as
    // ABS again.
    QCOMPARE(
        db.value("select marks || present from marks where enrolno = '2002-2003/0002'").toString(),
        QString("0n"));
    QCOMPARE(grid->textMatrix(2, 4), QString("ABS")); // shown again from the store
    QCOMPARE(grid->textMatrix(40, 4), QString("10"));
}

// What one screen saves shows at once in the lists of the others that are open.
void TestExamScreens::openScreensFollowSavesElsewhere()
{
    TestDb db;
    ScriptedMessages msgs;
    globals().CurrentSession = Session;
    school(db, 1);
    // All four screens are opened before the category, term or test they will later list exists.
    FrmCategoryMaster categories;
    FrmExamMaster terms;
    FrmTestAnnounce tests;
    Frmmarksentry marks;

    auto* category = child<QLineEdit>(&categories, "TxtReason");
    category->setText("HALF");
    click(&categories, "CmdSave");
    // The term screen's category combo gains HALF as soon as the category screen saves it.
    QVERIFY(child<QComboBox>(&terms, "CmbCategory")->findText("HALF") >= 0);

    child<QLineEdit>(&terms, "TxtExam")->setText("FIRST");
    choose(child<QComboBox>(&terms, "CmbCategory"), "HALF");
    child<QLineEdit>(&terms, "TxtSortOrder")->setText("1");
    click(&terms, "CmdSave");
    QVERIFY(child<QComboBox>(&tests, "cmbterm")->findText("FIRST") >= 0);
    QVERIFY(child<QComboBox>(&marks, "cmbterm")->findText("FIRST") >= 0);

    choose(child<QComboBox>(&marks, "cmbterm"), "FIRST");
    // Marks entry offers only classes that have a test for the chosen term, so none appear before
    // the announcement.
    QCOMPARE(child<QComboBox>(&marks, "cmbclass")->count(), 0); // no test yet
    choose(child<QComboBox>(&tests, "cmbterm"), "FIRST");
    choose(child<QComboBox>(&tests, "cmbclass"), "V-A");
    choose(child<QComboBox>(&tests, "cmbsub"), "ENGLISH LIT");
    child<QLineEdit>(&tests, "txtmax")->setText("100");
    child<QLineEdit>(&tests, "txtmin")->setText("33");
    click(&tests, "cmdsave");
    QCOMPARE(msgs.last().text, QString("Test Created"));
    // Once the test is created on the other screen, marks entry lists V-A and, after it is chosen,
    // its subject.
    choose(child<QComboBox>(&marks, "cmbclass"), "V-A");
    QVERIFY(child<QComboBox>(&marks, "cmbsub")->findText("ENGLISH LIT") >= 0);
}

// QTEST_MAIN creates a QApplication, which the widget tests need.
QTEST_MAIN(TestExamScreens)
#include "tst_examscreens.moc"
