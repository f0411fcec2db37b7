/*
 * Tests the subject groups screen, the class subject assignment screen and the Subjects and
 * ClassSubjects calls behind them against a TestDb. A group is stored in subjects and owns a row
 * in subjtype with an empty subtype, its own subject. Every subject is shown as the group name, a
 * space and the subject name, so a group's own subject reads like "SCIENCE ". Tests set up data
 * through the static calls, which return an empty Check on success and a message on refusal, or
 * with direct SQL. They then drive the screens by widget object names and compare grid text,
 * message text and table counts.
 */
#include "ScriptedMessages.h"
#include "TestDb.h"

#include "core/screens/FlexGrid.h"
#include "masters/ClassSubjects.h"
#include "masters/Subjects.h"
#include "masters/screens/FrmClassSubject.h"
#include "masters/screens/frmSubject.h"

#include <QDir>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

class TestSubjects : public QObject
{
    Q_OBJECT
private slots:
    void newGroupHasItsOwnSubjectAndWaitsForIt();
    void addingSubjectsAndDuplicates();
    void subjectGoesToTheChosenGroupOnly();
    void assignedSubjectCannotBeDeleted();
    void renamingRefusesExistingNames();
    void apostropheInNames();
    void assignWritesEachPairOnce();
    void classWithoutSectionsIsFound();
    void declinedScheduleStopsRemoval();
    void headersShowSortDirection();
    void subjectGridStaysFilled();
    void subjectIsNotFiledUnderADeletedGroup();
    void assignedGridFitsItsColumns();
    void picturesWithLongNames();
};

namespace
{

// Finds the subjtype uniqueid of one subject by its group's name and its own name; an empty
// subject finds the group's own subject.
int subjectId(const TestDb& db, const QString& group, const QString& subject)
{
    return db
        .value("select uniqueid from subjtype st join subjects s on s.subid = st.subid "
               "where subname = ? and subtype = ?",
               {group, subject})
        .toInt();
}

// Looks up a group's subid by its name.
int groupId(const TestDb& db, const QString& group)
{
    return db.value("select subid from subjects where subname = ?", {group}).toInt();
}

// A click on a cell as the mouse gives it: the cell becomes current, then the grid says so.
void clickCell(FlexGrid* grid, int row, int col)
{
    // visualRect gives the cell in viewport coordinates, which is where the click is sent, so the
    // screen must be shown first, as subjectGridStaysFilled does.
    const QRect cell = grid->visualRect(grid->model()->index(row, col));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// Returns the non-empty cells of one column from top to bottom; the grids keep padding rows, for
// example twenty rows for a single group, and those blank cells are skipped.
QStringList column(const FlexGrid* grid, int col)
{
    QStringList cells;
    for (int r = 0; r < grid->rows(); ++r) {
        if (!grid->textMatrix(r, col).isEmpty())
            cells << grid->textMatrix(r, col);
    }
    return cells;
}

// Selects exactly the items whose text is listed and clears the selection of all others.
void selectItems(QListWidget* list, const QStringList& texts)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setSelected(texts.contains(list->item(i)->text()));
}

// Each top-level row becomes "class|subject", which is enough to check both the order and the
// content of the assignment list.
QStringList rows(QTreeWidget* view)
{
    QStringList all;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        all << view->topLevelItem(i)->text(0) + "|" + view->topLevelItem(i)->text(1);
    return all;
}

// Reads the header texts, including any sort marker the screen appends.
QStringList headers(QTreeWidget* view)
{
    QStringList all;
    for (int c = 0; c < view->columnCount(); ++c)
        all << view->headerItem()->text(c);
    return all;
}

} // namespace

void TestSubjects::newGroupHasItsOwnSubjectAndWaitsForIt()
{
    TestDb db;
    ScriptedMessages msgs;
    frmSubject screen;
    auto* group = screen.findChild<QLineEdit*>("txtSubGrp");
    auto* groups = screen.findChild<FlexGrid*>("MSF1");
    auto* subjects = screen.findChild<FlexGrid*>("Msf2");
    // Enter in the group box adds the group and empties the box; the group arrives with its own
    // subject, shown in the subject grid with a trailing space.
    group->setText("SCIENCE");
    QTest::keyClick(group, Qt::Key_Return);
    QVERIFY(group->text().isEmpty());
    QCOMPARE(column(groups, 0), QStringList({"SCIENCE"}));
    QCOMPARE(column(subjects, 0), QStringList({"SCIENCE "}));
    // The group grid keeps twenty rows although it holds one group.
    QCOMPARE(groups->rows(), 20);
    QCOMPARE(db.count("subjtype", "subtype = '' and subid = ?", {groupId(db, "SCIENCE")}), 1);

    // The add button refuses the same name again with an untitled message and stores no second
    // group.
    group->setText("SCIENCE");
    screen.findChild<QPushButton*>("cmdAdd")->click();
    QCOMPARE(msgs.last().text, QString("Duplicate Subject Group Name"));
    QCOMPARE(msgs.last().title, QString());
    QCOMPARE(db.count("subjects"), 1);

    // The group waits for its own subject.
    groups->setCurrentCell(0, 0);
    // The delete button first asks for confirmation, which is the second-to-last message, then
    // refuses because the group's own subject still exists.
    screen.findChild<QPushButton*>("cmdDelSubGrp")->click();
    QCOMPARE(msgs.shown().at(msgs.shown().size() - 2).text,
             QString("Sure About Deletion SCIENCE   Group"));
    QCOMPARE(msgs.last().text, QString("Subject In Group Exist ! Cannot Delete"));
    QCOMPARE(db.count("subjects"), 1);

    // The Delete key on the own subject asks first and then removes it, after which the group
    // itself can be deleted from its grid with the same key.
    subjects->setCurrentCell(0, 0);
    QTest::keyClick(subjects, Qt::Key_Delete);
    QCOMPARE(msgs.last().text, QString("Sure About Deletion SCIENCE "));
    QCOMPARE(db.count("subjtype"), 0);
    groups->setCurrentCell(0, 0);
    QTest::keyClick(groups, Qt::Key_Delete);
    QCOMPARE(db.count("subjects"), 0);
}

void TestSubjects::addingSubjectsAndDuplicates()
{
    TestDb db;
    ScriptedMessages msgs;
    // Groups are created directly; the grid lists them by name, ENGLISH before SCIENCE, not in the
    // order they were added.
    QVERIFY(!Subjects::addGroup("SCIENCE"));
    QVERIFY(!Subjects::addGroup("ENGLISH"));
    frmSubject screen;
    auto* groups = screen.findChild<FlexGrid*>("MSF1");
    auto* subjects = screen.findChild<FlexGrid*>("Msf2");
    auto* title = screen.findChild<QLineEdit*>("txtSubTitle");
    QCOMPARE(column(groups, 0), QStringList({"ENGLISH", "SCIENCE"}));

    // Without a chosen group, Enter in the subject box is refused and the typed title stays.
    title->setText("PHYSICS");
    QTest::keyClick(title, Qt::Key_Return);
    QCOMPARE(msgs.last().text, QString("Select Subject Group Name"));

    // The current cell and the clicked signal together choose SCIENCE: the group box is filled and
    // the subject grid narrows to that group.
    groups->setCurrentCell(1, 0);
    emit groups->cellClicked(1, 0);
    QCOMPARE(screen.findChild<QLineEdit*>("txtSubGrp")->text(), QString("SCIENCE"));
    QCOMPARE(column(subjects, 0), QStringList({"SCIENCE "}));
    // The title typed earlier is still in the box, so this Enter adds PHYSICS to SCIENCE and then
    // clears the box.
    QTest::keyClick(title, Qt::Key_Return);
    QCOMPARE(column(subjects, 0), QStringList({"SCIENCE ", "SCIENCE PHYSICS"}));
    QVERIFY(title->text().isEmpty());

    // An empty title is refused with its own message, and a repeat within the group gets the
    // duplicate message, leaving one PHYSICS row.
    QTest::keyClick(title, Qt::Key_Return);
    QCOMPARE(msgs.last().text, QString("Select Subject Name"));
    title->setText("PHYSICS");
    QTest::keyClick(title, Qt::Key_Return);
    QCOMPARE(msgs.last().text, QString("Duplicate Subject Group Name"));
    QCOMPARE(db.count("subjtype", "subtype = 'PHYSICS'"), 1);

    // The same name in another group is another subject.
    QVERIFY(!Subjects::addSubject("ENGLISH", groupId(db, "ENGLISH"), "PHYSICS"));
    // The button shows every subject of every group: two own subjects and two PHYSICS rows make
    // four.
    screen.findChild<QPushButton*>("Command4")->click();
    QCOMPARE(column(subjects, 0).size(), 4);
}

void TestSubjects::subjectGoesToTheChosenGroupOnly()
{
    TestDb db;
    ScriptedMessages msgs;
    QVERIFY(!Subjects::addGroup("ENGLISH"));
    QVERIFY(!Subjects::addGroup("SCIENCE"));
    frmSubject screen;
    auto* groups = screen.findChild<FlexGrid*>("MSF1");
    auto* group = screen.findChild<QLineEdit*>("txtSubGrp");
    auto* title = screen.findChild<QLineEdit*>("txtSubTitle");
    // The click chooses SCIENCE, and typing another group name over the box does not change that
    // choice, so the mismatch is refused and nothing is stored.
    emit groups->cellClicked(1, 0); // SCIENCE
    group->setText("ENGLISH");      // typed over, not chosen
    title->setText("GRAMMAR");
    QTest::keyClick(title, Qt::Key_Return);
    QCOMPARE(msgs.last().text, QString("Select Subject Group Name"));
    QCOMPARE(db.count("subjtype", "subtype = 'GRAMMAR'"), 0);

    // Chosen from the keyboard: the row and Enter.
    groups->setFocus();
    groups->setCurrentCell(0, 0);
    // Enter on the grid's current row chooses ENGLISH just as a click would, filling the box,
    // after which the still typed GRAMMAR is filed under ENGLISH.
    QTest::keyClick(groups, Qt::Key_Return);
    QCOMPARE(group->text(), QString("ENGLISH"));
    QTest::keyClick(title, Qt::Key_Return);
    QCOMPARE(db.count("subjtype", "subtype = 'GRAMMAR' and subid = ?", {groupId(db, "ENGLISH")}),
             1);
}

void TestSubjects::assignedSubjectCannotBeDeleted()
{
    TestDb db;
    ScriptedMessages msgs;
    QVERIFY(!Subjects::addGroup("MATHS"));
    // The group's own subject is the one assigned to a class here.
    const int id = subjectId(db, "MATHS", "");
    db.exec("insert into classsubjects (classid, subid, hours, level1) values (1, ?, 0, 1)", {id});
    // A class assignment that refers to the subject's uniqueid blocks removal and the refusal
    // carries its message; once the assignment is gone the same call succeeds.
    const Check refused = Subjects::removeSubject(id);
    QVERIFY(refused);
    QCOMPARE(refused->message, QString("Subject Assign To Class ! Cannot Delete"));
    QCOMPARE(db.count("subjtype"), 1);
    db.exec("delete from classsubjects");
    QVERIFY(!Subjects::removeSubject(id));
    QCOMPARE(db.count("subjtype"), 0);
}

void TestSubjects::renamingRefusesExistingNames()
{
    TestDb db;
    ScriptedMessages msgs;
    QVERIFY(!Subjects::addGroup("ENGLISH"));
    QVERIFY(!Subjects::addGroup("HINDI"));
    QVERIFY(!Subjects::addSubject("ENGLISH", groupId(db, "ENGLISH"), "GRAMMAR"));
    QVERIFY(!Subjects::addSubject("ENGLISH", groupId(db, "ENGLISH"), "LITERATURE"));
    frmSubject screen;
    auto* groups = screen.findChild<FlexGrid*>("MSF1");
    auto* subjects = screen.findChild<FlexGrid*>("Msf2");

    // Command1 opens the group rename panel, filled from the current group row.
    groups->setCurrentCell(1, 0); // HINDI
    screen.findChild<QPushButton*>("Command1")->click();
    auto* groupPanel = screen.findChild<QLineEdit*>("TxtSubGroup");
    QVERIFY(groupPanel->isVisibleTo(&screen));
    QCOMPARE(groupPanel->text(), QString("HINDI"));
    groupPanel->setText("ENGLISH");
    // Command2 saves the panel: a name already used by another group is refused and HINDI stays,
    // and an empty name gets its own message.
    screen.findChild<QPushButton*>("Command2")->click();
    QCOMPARE(msgs.last().text, QString("Duplicate Subject Group Name"));
    QCOMPARE(db.count("subjects", "subname = 'HINDI'"), 1);
    groupPanel->clear();
    screen.findChild<QPushButton*>("Command2")->click();
    QCOMPARE(msgs.last().text, QString("Enter SubGroup Name"));
    // Escape closes the panel without saving.
    QTest::keyClick(groupPanel, Qt::Key_Escape);
    QVERIFY(!groupPanel->isVisibleTo(&screen));

    const int row = column(subjects, 0).indexOf("ENGLISH LITERATURE");
    subjects->setCurrentCell(row, 0);
    // CmdShowAll opens the subject rename panel for the current subject row and shows its group
    // beside it.
    screen.findChild<QPushButton*>("CmdShowAll")->click();
    auto* subjectPanel = screen.findChild<QLineEdit*>("TxtSub");
    QCOMPARE(screen.findChild<QLineEdit*>("TxtSubgrup")->text(), QString("ENGLISH"));
    subjectPanel->setText("GRAMMAR");
    // Command3 saves the subject name: GRAMMAR already exists in the group and is refused, while
    // POETRY replaces LITERATURE and closes the panel.
    screen.findChild<QPushButton*>("Command3")->click();
    QCOMPARE(msgs.last().text, QString("Duplicate Subject Group Name"));
    subjectPanel->setText("POETRY");
    screen.findChild<QPushButton*>("Command3")->click();
    QVERIFY(!subjectPanel->isVisibleTo(&screen));
    QCOMPARE(db.count("subjtype", "subtype in ('POETRY', 'GRAMMAR')"), 2);
    QCOMPARE(db.count("subjtype", "subtype = 'LITERATURE'"), 0);
}

void TestSubjects::apostropheInNames()
{
    TestDb db;
    ScriptedMessages msgs;
    // Names containing apostrophes are stored and read back into the grid without any message.
    QVERIFY(!Subjects::addGroup("CHILDREN'S LIT"));
    QVERIFY(!Subjects::addSubject("CHILDREN'S LIT", groupId(db, "CHILDREN'S LIT"), "O'HENRY"));
    frmSubject screen;
    QCOMPARE(column(screen.findChild<FlexGrid*>("Msf2"), 0),
             QStringList({"CHILDREN'S LIT ", "CHILDREN'S LIT O'HENRY"}));
    QVERIFY(msgs.shown().isEmpty());
}

void TestSubjects::assignWritesEachPairOnce()
{
    TestDb db;
    ScriptedMessages msgs;
    // Both sections share sortorder 8, and the class list shows them as class-section text.
    db.exec("insert into classsection (class, section, sortorder) values ('V', 'A', 8)");
    db.exec("insert into classsection (class, section, sortorder) values ('V', 'B', 8)");
    QVERIFY(!Subjects::addGroup("SCIENCE"));
    QVERIFY(!Subjects::addGroup("MATHS"));
    QVERIFY(!Subjects::addSubject("SCIENCE", groupId(db, "SCIENCE"), "PHYSICS"));
    FrmClassSubject screen;
    auto* classes = screen.findChild<QListWidget*>("LstClass");
    auto* subjects = screen.findChild<QListWidget*>("LstSubject");
    QCOMPARE(classes->count(), 2);
    // There are three subjects: the two own subjects and PHYSICS.
    QCOMPARE(subjects->count(), 3);
    selectItems(classes, {"V-A", "V-B"});
    selectItems(subjects, {"SCIENCE ", "SCIENCE PHYSICS", "MATHS "});
    // Two classes by three subjects give six pairs, each stored with hours 0 and level1 1 and
    // listed once in the view.
    screen.findChild<QPushButton*>("cmdAssign")->click();
    QCOMPARE(db.count("classsubjects"), 6);
    QCOMPARE(db.count("classsubjects", "hours = 0 and level1 = 1"), 6);
    auto* view = screen.findChild<QTreeWidget*>("LvwClassSubject");
    QCOMPARE(view->topLevelItemCount(), 6);
    // Spaces around the class text do not stop a match, and an unknown class gives false.
    QVERIFY(screen.AlreadyExists(" V-A ", "SCIENCE"));
    QVERIFY(!screen.AlreadyExists("V-C", "SCIENCE"));

    // Assigning the same selection again writes no row and shows no message.
    screen.findChild<QPushButton*>("cmdAssign")->click();
    QCOMPARE(db.count("classsubjects"), 6);
    QVERIFY(msgs.shown().isEmpty());
}

void TestSubjects::classWithoutSectionsIsFound()
{
    TestDb db;
    ScriptedMessages msgs;
    // One class has a null section and the other an empty one; both are written as the class name
    // followed by a dash.
    db.exec("insert into classsection (class, section, sortorder) values ('LKG', null, 2)");
    db.exec("insert into classsection (class, section, sortorder) values ('UKG', '', 3)");
    // With the flag true, both forms are found from "LKG-" and "UKG-"; with it false, the
    // null-section class is not found.
    QVERIFY(ClassSubjects::classIdOf("LKG-", true)->has_value());
    QVERIFY(ClassSubjects::classIdOf("UKG-", true)->has_value());
    QVERIFY(!ClassSubjects::classIdOf("LKG-", false)->has_value());
    QVERIFY(!Subjects::addGroup("ART"));
    // The pair names the group's own subject, "ART " with its trailing space.
    QVERIFY(!ClassSubjects::assign({{"UKG-", "ART "}}));
    QCOMPARE(db.count("classsubjects"), 1);
}

void TestSubjects::declinedScheduleStopsRemoval()
{
    TestDb db;
    ScriptedMessages msgs;
    db.exec("insert into classsection (class, section, sortorder) values ('V', 'A', 8)");
    QVERIFY(!Subjects::addGroup("ART"));
    QVERIFY(!Subjects::addGroup("MUSIC"));
    QVERIFY(!Subjects::addGroup("PT"));
    // Three own subjects are assigned to V-A one pair at a time.
    for (const char* s : {"ART ", "MUSIC ", "PT "})
        QVERIFY(!ClassSubjects::assign({{"V-A", s}}));
    const int classId = db.value("select classid from classsection").toInt();
    // MUSIC gets two scheduled periods, which the removal must ask about.
    for (int period = 1; period <= 2; ++period)
        db.exec("insert into timeschedule (classid, subid, period) values (?, ?, ?)",
                {classId, subjectId(db, "MUSIC", ""), period});

    FrmClassSubject screen;
    auto* view = screen.findChild<QTreeWidget*>("LvwClassSubject");
    QCOMPARE(rows(view), QStringList({"V-A|ART ", "V-A|MUSIC ", "V-A|PT "}));
    view->selectAll();
    // The answer to the next question is No.
    msgs.answer(Msg::Answer::No);
    // Removal goes through the selected rows in list order: ART has no schedule and goes, then
    // MUSIC asks about its two periods, and the refusal stops the whole removal, so PT stays too
    // and both schedule rows remain.
    screen.findChild<QPushButton*>("CmbRemove")->click();
    QCOMPARE(msgs.last().text,
             QString("A schedule of 2 periods has been allocated to V-A class for MUSIC subject."
                     "\nDo you want to delete that schedule ?"));
    QCOMPARE(rows(view), QStringList({"V-A|MUSIC ", "V-A|PT "}));
    QCOMPARE(db.count("classsubjects"), 2);
    QCOMPARE(db.count("timeschedule"), 2);

    view->selectAll();
    // The Delete key runs the same removal over every row, and this time the assignments and the
    // schedule all go.
    QTest::keyClick(view, Qt::Key_Delete); // Yes this time
    QCOMPARE(view->topLevelItemCount(), 0);
    QCOMPARE(db.count("classsubjects"), 0);
    QCOMPARE(db.count("timeschedule"), 0);
}

void TestSubjects::headersShowSortDirection()
{
    TestDb db;
    ScriptedMessages msgs;
    db.exec("insert into classsection (class, section, sortorder) values ('V', 'A', 8)");
    db.exec("insert into classsection (class, section, sortorder) values ('IV', 'A', 7)");
    QVERIFY(!Subjects::addGroup("ART"));
    QVERIFY(!Subjects::addGroup("MUSIC"));
    QVERIFY(!ClassSubjects::assign({{"V-A", "ART "}}));
    QVERIFY(!ClassSubjects::assign({{"IV-A", "MUSIC "}}));
    FrmClassSubject screen;
    auto* view = screen.findChild<QTreeWidget*>("LvwClassSubject");
    auto* header = view->header();

    // Clicking the Subject header sorts ascending by subject and marks it with "^"; a second click
    // reverses the order and the mark becomes "v".
    emit header->sectionClicked(1);
    QCOMPARE(headers(view).mid(0, 3), QStringList({"Class", "Subject ^", "Periods"}));
    QCOMPARE(rows(view), QStringList({"V-A|ART ", "IV-A|MUSIC "}));
    emit header->sectionClicked(1);
    QCOMPARE(headers(view).mid(0, 3), QStringList({"Class", "Subject v", "Periods"}));
    QCOMPARE(rows(view), QStringList({"IV-A|MUSIC ", "V-A|ART "}));
    // Sorting by Class moves the mark to that header and clears it from Subject.
    emit header->sectionClicked(0);
    QCOMPARE(headers(view).mid(0, 3), QStringList({"Class ^", "Subject", "Periods"}));
    // Column 3 sorts without a marker and leaves Class marked; the view has five columns.
    emit header->sectionClicked(3); // sorts, headers stay
    QCOMPARE(headers(view),
             QStringList({"Class ^", "Subject", "Periods", "Level", "Subject UniqueID"}));
}

void TestSubjects::subjectGridStaysFilled()
{
    TestDb db;
    ScriptedMessages msgs;
    QVERIFY(!Subjects::addGroup("ENGLISH"));
    QVERIFY(!Subjects::addGroup("SCIENCE"));
    QVERIFY(!Subjects::addSubject("SCIENCE", groupId(db, "SCIENCE"), "PHYSICS"));
    frmSubject screen;
    auto* groups = screen.findChild<FlexGrid*>("MSF1");
    auto* subjects = screen.findChild<FlexGrid*>("Msf2");
    auto* title = screen.findChild<QLineEdit*>("txtSubTitle");
    const QStringList all{"ENGLISH ", "SCIENCE ", "SCIENCE PHYSICS"};
    screen.show();
    // A real mouse click on the SCIENCE row narrows the subject grid to that group.
    clickCell(groups, 1, 0); // SCIENCE
    QCOMPARE(column(subjects, 0), QStringList({"SCIENCE ", "SCIENCE PHYSICS"}));

    screen.findChild<QPushButton*>("Command4")->click(); // Show All
    // Every subject of both groups is listed, grouped by group.
    QCOMPARE(column(subjects, 0), all);

    // Added after Show All: the chosen group's subjects, the new one among them.
    title->setText("CHEMISTRY");
    QTest::keyClick(title, Qt::Key_Return);
    QVERIFY(msgs.shown().isEmpty());
    QCOMPARE(column(subjects, 0),
             QStringList({"SCIENCE ", "SCIENCE PHYSICS", "SCIENCE CHEMISTRY"}));

    // Renamed: the grid shows what it showed, under the new name.
    subjects->setCurrentCell(1, 0);
    screen.findChild<QPushButton*>("CmdShowAll")->click();
    screen.findChild<QLineEdit*>("TxtSub")->setText("BIOLOGY");
    screen.findChild<QPushButton*>("Command3")->click();
    QCOMPARE(column(subjects, 0),
             QStringList({"SCIENCE ", "SCIENCE BIOLOGY", "SCIENCE CHEMISTRY"}));
    // Renaming the group rewrites the text of every subject shown under it.
    groups->setCurrentCell(1, 0);
    screen.findChild<QPushButton*>("Command1")->click();
    screen.findChild<QLineEdit*>("TxtSubGroup")->setText("SCIENCES");
    screen.findChild<QPushButton*>("Command2")->click();
    QCOMPARE(column(subjects, 0),
             QStringList({"SCIENCES ", "SCIENCES BIOLOGY", "SCIENCES CHEMISTRY"}));
    screen.findChild<QPushButton*>("Command4")->click();
    // Show All lists ENGLISH's own subject and the three SCIENCES subjects.
    QCOMPARE(column(subjects, 0).size(), 4);
    screen.findChild<QPushButton*>("Command1")->click(); // the row stays chosen after Show All
    QCOMPARE(screen.findChild<QLineEdit*>("TxtSubGroup")->text(), QString("SCIENCES"));
}

void TestSubjects::subjectIsNotFiledUnderADeletedGroup()
{
    TestDb db;
    ScriptedMessages msgs;
    QVERIFY(!Subjects::addGroup("SCIENCE"));
    const int science = groupId(db, "SCIENCE");
    frmSubject screen;
    auto* groups = screen.findChild<FlexGrid*>("MSF1");
    // SCIENCE is chosen on the screen before the calls below remove it.
    emit groups->cellClicked(0, 0);
    // Deleted elsewhere after it was chosen here, its own subject first.
    QVERIFY(!Subjects::removeSubject(subjectId(db, "SCIENCE", "")));
    QVERIFY(!Subjects::removeGroup(science));
    // The box text still matches the chosen row, so the refusal can come only from the group being
    // gone.
    screen.findChild<QLineEdit*>("txtSubGrp")->setText("SCIENCE");
    auto* title = screen.findChild<QLineEdit*>("txtSubTitle");
    title->setText("PHYSICS");
    QTest::keyClick(title, Qt::Key_Return);
    QCOMPARE(msgs.last().text, QString("Select Subject Group Name"));
    QCOMPARE(db.count("subjtype"), 0);
    // However the group's number reaches the save.
    const Check refused = Subjects::addSubject("SCIENCE", science, "PHYSICS");
    QVERIFY(refused);
    QCOMPARE(refused->message, QString("Select Subject Group Name"));
    QCOMPARE(db.count("subjtype"), 0);
}

void TestSubjects::assignedGridFitsItsColumns()
{
    TestDb db;
    ScriptedMessages msgs;
    // The long group and subject names make the subject text much wider than its header.
    db.exec("insert into classsection (class, section, sortorder) values ('VIII', 'A', 11)");
    QVERIFY(!Subjects::addGroup("ENVIRONMENTAL STUDIES"));
    QVERIFY(!Subjects::addSubject("ENVIRONMENTAL STUDIES", groupId(db, "ENVIRONMENTAL STUDIES"),
                                  "AND SOCIAL SCIENCE PRACTICALS"));
    QVERIFY(!ClassSubjects::assign(
        {{"VIII-A", "ENVIRONMENTAL STUDIES AND SOCIAL SCIENCE PRACTICALS"}}));
    FrmClassSubject screen;
    // The screen is shown so the columns are sized before their widths are read.
    screen.show();
    auto* view = screen.findChild<QTreeWidget*>("LvwClassSubject");
    const QFontMetrics metrics(view->font());
    const QHeaderView* header = view->header();
    // Each column must be wider than its widest text: the subject text in column 1 and the header
    // text elsewhere; a failure names the column.
    for (int c = 0; c < view->columnCount(); ++c) {
        const QString widest =
            c == 1 ? view->topLevelItem(0)->text(1) : view->headerItem()->text(c);
        QVERIFY2(header->sectionSize(c) > metrics.horizontalAdvance(widest),
                 qPrintable(view->headerItem()->text(c)));
    }
}

// With ORVANTA_SHOTS set, the screens as a user sees them are kept there as pictures.
void TestSubjects::picturesWithLongNames()
{
    // The test is skipped unless the variable names a folder, which is created if absent.
    const QString folder = qEnvironmentVariable("ORVANTA_SHOTS");
    if (folder.isEmpty())
        QSKIP("ORVANTA_SHOTS not set");
    QDir().mkpath(folder);
    TestDb db;
    ScriptedMessages msgs;
    // Each class's sortorder is copied from the class table by its name, giving six class
    // sections.
    for (const char* cls : {"NURSERY", "VIII", "XII"})
        for (const char* section : {"A", "B"})
            db.exec("insert into classsection (class, section, sortorder) values (?, ?, "
                    "(select sortorder from class where class = ?))",
                    {cls, section, cls});
    const QList<QPair<QString, QStringList>> groups{
        {"ENVIRONMENTAL STUDIES", {"AND SOCIAL SCIENCE PRACTICALS", "PROJECT WORK"}},
        {"ENGLISH", {"LITERATURE", "GRAMMAR AND COMPOSITION"}},
        {"COMPUTER SCIENCE", {"PROGRAMMING IN C++ AND DATA STRUCTURES"}},
        {"MATHEMATICS", {}}};
    QList<ClassSubjects::Pair> pairs;
    for (const auto& [group, subjects] : groups) {
        QVERIFY(!Subjects::addGroup(group));
        // Each group's own subject goes to VIII-A only, while each named subject goes to both
        // VIII-A and XII-B.
        pairs.append({"VIII-A", group + " "});
        for (const QString& subject : subjects) {
            QVERIFY(!Subjects::addSubject(group, groupId(db, group), subject));
            // Pairs refer to subjects by their display text, built here by Subjects::text.
            pairs.append({"VIII-A", Subjects::text(group, subject)});
            pairs.append({"XII-B", Subjects::text(group, subject)});
        }
    }
    QVERIFY(!ClassSubjects::assign(pairs));

    frmSubject subjects;
    subjects.show();
    // The first group is chosen and then Show All fills the grid with every subject.
    emit subjects.findChild<FlexGrid*>("MSF1")->cellClicked(0, 0);
    subjects.findChild<QPushButton*>("Command4")->click();
    // Pending events are handled so layout and painting are done before the window is grabbed.
    QCoreApplication::processEvents();
    QVERIFY(subjects.grab().save(folder + "/subjects.png"));

    FrmClassSubject classSubjects;
    classSubjects.show();
    // Sorting by subject puts the marker into the header that the picture shows.
    emit classSubjects.findChild<QTreeWidget*>("LvwClassSubject")->header()->sectionClicked(1);
    QCoreApplication::processEvents();
    QVERIFY(classSubjects.grab().save(folder + "/classsubjects.png"));
}

QTEST_MAIN(TestSubjects)
#include "tst_subjects.moc"
