/*
 * Tests the screen helpers against a SmallForm that holds one control of each kind they tell
 * apart. The areas covered are painting, locking and clearing, filling controls from a recordset,
 * keyboard habits installed on a form, and the progress box. Each test builds its own form, so
 * nothing carries over between them. Tests that send keys or wait for a dialog first show a window
 * and wait until it is exposed, because focus and key delivery need a visible window.
 */
#include "ScriptedMessages.h"
#include "TestDb.h"

#include "TestOutput.h"
#include "core/Recordset.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/ProgressBox.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

// A small form with one control of each kind the helpers tell apart.
class SmallForm : public QWidget
{
public:
    // Member initialisers run before this body, so every widget already exists when the loop adds
    // it to the layout. The mask, the two list items and the tag give the later tests a masked
    // edit, a valid index 1 and one label PaintForm must skip.
    SmallForm()
    {
        auto* layout = new QVBoxLayout(this);
        for (QWidget* w :
             QList<QWidget*>{name, dob, year, list, editable, legend, plain, check, grid, view})
            layout->addWidget(w);
        dob->setInputMask("99/99/9999");
        list->addItems({"A", "B"});
        editable->setEditable(true);
        SetTag(legend, "*");
    }
    // Each control is parented to the form, so it is destroyed with it.
    QLineEdit* name = new QLineEdit(this);
    QLineEdit* dob = new QLineEdit(this);
    QLineEdit* year = new QLineEdit(this);
    QComboBox* list = new QComboBox(this);
    QComboBox* editable = new QComboBox(this);
    QLabel* legend = new QLabel("legend", this);
    QLabel* plain = new QLabel("plain", this);
    QCheckBox* check = new QCheckBox(this);
    FlexGrid* grid = new FlexGrid(this);
    QTreeWidget* view = new QTreeWidget(this);
};

class TestScreenHelpers : public QObject
{
    Q_OBJECT
private slots:
    void paintFormLeavesTaggedAlone();
    void lockAndClear();
    void showRecord();
    void habitsUpperCaseAndEnterAsTab();
    void habitsEscPanelAndF5();
    void progressBoxCountsAndStopsOnCancel();
};

// The legend is made red before painting so the test can tell whether PaintForm overwrote it. The
// untagged label, the form itself, the edit's base colour and the grid's cell at row 0, column 1
// are checked for the colours PaintForm gives.
void TestScreenHelpers::paintFormLeavesTaggedAlone()
{
    SmallForm f;
    QPalette red = f.legend->palette();
    red.setColor(QPalette::Window, Qt::red);
    f.legend->setPalette(red);
    PaintForm(&f);
    QCOMPARE(f.legend->palette().color(QPalette::Window), QColor(Qt::red));
    QCOMPARE(f.plain->palette().color(QPalette::Window), PaleGreen);
    QCOMPARE(f.palette().color(QPalette::Window), PaleGreen);
    QCOMPARE(f.name->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(f.grid->cellBackground(0, 1), FlexGrid::FixedColor);
}

void TestScreenHelpers::lockAndClear()
{
    SmallForm f;
    f.name->setText("X");
    // Eight digits typed into the 99/99/9999 mask, so ClearForm has masked content to empty.
    f.dob->setText("05091995");
    f.list->setCurrentIndex(1);
    f.editable->setEditText("typed");
    LockFields(&f);
    QVERIFY(!f.name->isEnabled() && !f.dob->isEnabled() && !f.list->isEnabled());
    // LockFields disables edits and combo boxes but, as checked here, leaves a check box enabled.
    QVERIFY(f.check->isEnabled());
    UnlockFields(&f);
    QVERIFY(f.name->isEnabled() && f.list->isEnabled());
    ClearForm(&f);
    QCOMPARE(f.name->text(), QString());
    QCOMPARE(f.dob->inputMask(), QString("99/99/9999"));
    // Clearing keeps the mask and leaves only its separators with blanks in place of the digits.
    QCOMPARE(f.dob->displayText(), QString("  /  /    "));
    QCOMPARE(f.list->currentIndex(), -1);
    QCOMPARE(f.editable->currentText(), QString());
}

void TestScreenHelpers::showRecord()
{
    TestDb db;
    db.exec("insert into teachers (teacherid, Teachername, dob, shortname) values (1, 'RAM', "
            "'1995-09-05', '2002')");
    SmallForm f;
    f.name->setText("old");
    f.list->setCurrentIndex(0);
    const Recordset rs =
        Recordset::open("select Teachername, dob, shortname, designation, 'B' from teachers");
    // Columns are handed to controls in order. The ISO date shows as dd/MM/yyyy, the null
    // designation empties the editable combo, and the literal 'B' selects that list item.
    ShowRecord(rs, {f.name, f.dob, f.year, f.editable, f.list});
    QCOMPARE(f.name->text(), QString("RAM"));
    QCOMPARE(f.name->toolTip(), QString("RAM"));
    QCOMPARE(f.dob->text(), QString("05/09/1995"));
    QCOMPARE(f.year->text(), QString("2002"));
    QCOMPARE(f.editable->currentText(), QString()); // null value empties it
    QCOMPARE(f.list->currentText(), QString("B"));
    // a missing control and a value not in a drop-down list are skipped
    const Recordset rs2 = Recordset::open("select 'ZZ', Teachername from teachers");
    // The null pointer stands for the second column's control, which must be skipped without a
    // crash.
    ShowRecord(rs2, {f.list, nullptr});
    QCOMPARE(f.list->currentText(), QString("B"));
}

void TestScreenHelpers::habitsUpperCaseAndEnterAsTab()
{
    SmallForm f;
    ScreenHabits::install(&f, ScreenHabits::UpperCase | ScreenHabits::EnterAsTab);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.name->setFocus();
    QTest::keyClicks(f.name, "ram kumar");
    QCOMPARE(f.name->text(), QString("RAM KUMAR"));
    // Alt+Q matches no button, and the text stays unchanged with no Q added in either case.
    QTest::keyClick(f.name, Qt::Key_Q, Qt::AltModifier); // no button's key: typed neither way
    QCOMPARE(f.name->text(), QString("RAM KUMAR"));
    // With EnterAsTab, Return moves focus to another control instead of being consumed by the
    // edit.
    QTest::keyClick(f.name, Qt::Key_Return);
    QVERIFY(!f.name->hasFocus());
}

void TestScreenHelpers::habitsEscPanelAndF5()
{
    SmallForm f;
    int refreshed = 0;
    // install returns the habits object, which is what takes the Esc panel and the F5 callback.
    auto* habits = ScreenHabits::install(&f, ScreenHabits::SelectOnEntry);
    habits->setEscPanel(f.view);
    habits->setF5Action([&] { ++refreshed; });
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.name->setText("typed");
    f.name->setFocus();
    // QTRY_COMPARE polls until its timeout, so a selection applied after the focus change still
    // passes.
    QTRY_COMPARE(f.name->selectedText(), QString("typed"));
    QTest::keyClick(f.name, Qt::Key_F5);
    QCOMPARE(refreshed, 1);
    // The panel is visible before Esc, so the next check shows that Esc hid it.
    QVERIFY(f.view->isVisible());
    QTest::keyClick(f.name, Qt::Key_Escape);
    QVERIFY(!f.view->isVisible());
    QTest::keyClicks(f.name, "abc"); // no upper-casing asked for
    QCOMPARE(f.name->text(), QString("abc"));
}

// The count in grouped digits, the bar at the count, and Cancel asks the work to stop.
void TestScreenHelpers::progressBoxCountsAndStopsOnCancel()
{
    QWidget screen;
    screen.resize(500, 300);
    screen.show();
    // The %1 and %2 in the label receive the current count and the total, with digits grouped.
    ProgressBox box(&screen, "Generating Dues", "Dues of %1 of %2 students");
    const Progress progress = box.progress();
    // step returns true while the work has not been cancelled, and the first step creates the
    // dialog as a child of the screen.
    QVERIFY(progress.step(0, 5000));
    auto* dialog = screen.findChild<QProgressDialog*>();
    QVERIFY(dialog);
    QTest::qWait(450); // past the moment it shows itself
    QVERIFY(progress.step(3120, 5000));
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->maximum(), 5000);
    QCOMPARE(dialog->value(), 3120);
    auto* label = dialog->findChild<QLabel*>();
    QVERIFY(label);
    QCOMPARE(label->text(), QString("Dues of 3,120 of 5,000 students"));
    TestOutput::keepShot(*dialog, "progressbox");
    // The dialog's only push button is Cancel, and after the click the next step reports false.
    dialog->findChild<QPushButton*>()->click();
    QVERIFY(!progress.step(3121, 5000));

    // A box whose work ended is gone from sight with it, before the message that follows.
    QPointer<QProgressDialog> ended;
    {
        ProgressBox finished(&screen, "Backup Database", "Backed up %1 of %2 pages");
        const Progress counted = finished.progress();
        QVERIFY(counted.step(0, 10));
        // The first box's dialog is still a child of the screen, so the newest dialog is the last
        // one found.
        ended = screen.findChildren<QProgressDialog*>().last();
        QTest::qWait(450);
        QVERIFY(counted.step(10, 10));
        QVERIFY(ended->isVisible());
    }
    // QPointer would be null had the dialog been deleted, so this asserts that it still exists but
    // was hidden when its box went out of scope.
    QVERIFY(ended && !ended->isVisible());
}

QTEST_MAIN(TestScreenHelpers)
#include "tst_screenhelpers.moc"
