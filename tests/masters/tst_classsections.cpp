/*
 * Tests the class-section master screen FrmClassSection. With classes ticked in LvwClass and
 * sections in LvwSec, cmdAssign stores each class and section pair in the classsection table and
 * lists it in LvwCS as class-section, and cmdDel removes the selected entries. The tests check
 * that assigning twice adds nothing and that a class with no ticked section is stored with an
 * empty section. They also check that one failed insert leaves the whole batch unstored, and that
 * deletion is refused while students are placed and reports rows removed elsewhere.
 */
#include "ScriptedMessages.h"
#include "TestDb.h"

#include "masters/ClassSections.h"
#include "masters/screens/FrmClassSection.h"

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

class TestClassSections : public QObject
{
    Q_OBJECT
private slots:
    void savingCreatesTickedClassSectionsOnce();
    void classWithoutSections();
    void noClassTicked();
    void failedInsertStoresNone();
    void deletionRefusedWhileStudentsArePlaced();
    void deletionOfSelectedItems();
};

namespace
{

// Checks every top-level item whose first-column text is listed; the others keep their state.
void tick(QTreeWidget* list, const QStringList& texts)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        if (texts.contains(item->text(0)))
            item->setCheckState(0, Qt::Checked);
    }
}

QStringList texts(QTreeWidget* list)
{
    QStringList all;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        all << list->topLevelItem(i)->text(0);
    return all;
}

// Selects exactly the listed items and deselects all others.
void select(QTreeWidget* list, const QStringList& wanted)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setSelected(wanted.contains(list->topLevelItem(i)->text(0)));
}

} // namespace

void TestClassSections::savingCreatesTickedClassSectionsOnce()
{
    TestDb db;
    ScriptedMessages msgs;
    FrmClassSection screen;
    auto* classes = screen.findChild<QTreeWidget*>("LvwClass");
    auto* sections = screen.findChild<QTreeWidget*>("LvwSec");
    auto* listed = screen.findChild<QTreeWidget*>("LvwCS");
    QCOMPARE(texts(sections), QStringList({"A", "B", "C", "D", "E", "F", "G"}));
    // Two classes by two sections give four pairs, listed class by class.
    tick(classes, {"V", "VI"});
    tick(sections, {"A", "B"});
    screen.findChild<QPushButton*>("cmdAssign")->click();

    QCOMPARE(texts(listed), QStringList({"V-A", "V-B", "VI-A", "VI-B"}));
    QCOMPARE(db.count("classsection"), 4);
    // sortorder follows the class: 8 for V and 9 for VI, the same for each of its sections.
    QCOMPARE(db.count("classsection", "class = 'V' and section = 'B' and sortorder = 8"), 1);
    QCOMPARE(db.count("classsection", "class = 'VI' and sortorder = 9"), 2);

    // Pressing again with the same ticks adds neither rows nor list items and shows no message.
    screen.findChild<QPushButton*>("cmdAssign")->click();
    QCOMPARE(db.count("classsection"), 4);
    QCOMPARE(listed->topLevelItemCount(), 4);
    QVERIFY(msgs.shown().isEmpty());

    // A second screen reads them back in class order.
    FrmClassSection again;
    QCOMPARE(texts(again.findChild<QTreeWidget*>("LvwCS")),
             QStringList({"V-A", "V-B", "VI-A", "VI-B"}));
    // The lookup by listed text is case-sensitive.
    QVERIFY(again.FindClassSec("V-A"));
    QVERIFY(!again.FindClassSec("v-a"));
}

void TestClassSections::classWithoutSections()
{
    TestDb db;
    ScriptedMessages msgs;
    FrmClassSection screen;
    tick(screen.findChild<QTreeWidget*>("LvwClass"), {"NURSERY"});
    screen.findChild<QPushButton*>("cmdAssign")->click();
    // With no section ticked the class is stored with an empty section and listed with a trailing
    // dash, and classIdOf finds its id by that text.
    QCOMPARE(texts(screen.findChild<QTreeWidget*>("LvwCS")), QStringList({"NURSERY-"}));
    QCOMPARE(db.count("classsection", "class = 'NURSERY' and section = ''"), 1);
    QCOMPARE(*ClassSections::classIdOf("NURSERY-"),
             std::optional<int>(db.value("select classid from classsection").toInt()));
}

void TestClassSections::noClassTicked()
{
    TestDb db;
    ScriptedMessages msgs;
    FrmClassSection screen;
    // Even after cmdAllSec is clicked, assigning with no class ticked only shows a message and
    // stores nothing.
    screen.findChild<QPushButton*>("cmdAllSec")->click();
    screen.findChild<QPushButton*>("cmdAssign")->click();
    QCOMPARE(msgs.last().text, QString("Please select at least 1 class to assign!"));
    QCOMPARE(msgs.last().title, QString("Incomplete Data"));
    QCOMPARE(msgs.last().icon, Msg::Icon::Information);
    QCOMPARE(db.count("classsection"), 0);
}

void TestClassSections::failedInsertStoresNone()
{
    TestDb db;
    ScriptedMessages msgs;
    FrmClassSection screen;
    // VI cannot be stored; V-B was stored elsewhere after the screen opened.
    db.failOn("insert", "classsection", "new.class = 'VI'");
    db.exec("insert into classsection (class, section, sortorder) values ('V', 'B', 8)");
    auto* classes = screen.findChild<QTreeWidget*>("LvwClass");
    tick(classes, {"V", "VI"});
    tick(screen.findChild<QTreeWidget*>("LvwSec"), {"A", "B"});
    screen.findChild<QPushButton*>("cmdAssign")->click();
    // A single failure message is shown, not one per pair.
    QCOMPARE(msgs.shown().size(), 1);
    QVERIFY(msgs.last().text.startsWith("Error :"));
    QCOMPARE(db.count("classsection"), 1); // V-A went with the failed VI
    QCOMPARE(classes->findItems("VI", Qt::MatchExactly).first()->checkState(0),
             Qt::Checked); // ticks kept

    db.stopFailing();
    // The retry stores the three missing pairs and skips V-B already present, so the count is 4,
    // and the list shows V-B as well.
    screen.findChild<QPushButton*>("cmdAssign")->click();
    QCOMPARE(texts(screen.findChild<QTreeWidget*>("LvwCS")),
             QStringList({"V-A", "V-B", "VI-A", "VI-B"}));
    QCOMPARE(db.count("classsection"), 4);
}

void TestClassSections::deletionRefusedWhileStudentsArePlaced()
{
    TestDb db;
    ScriptedMessages msgs;
    db.exec("insert into classsection (class, section, sortorder) values ('V', 'A', 8)");
    const int classId = db.value("select classid from classsection").toInt();
    // Placed in an earlier session too: any session counts.
    for (const char* row : {"1", "2", "3"})
        db.exec("insert into studentdetail (enrolno, session, classid) values (?, ?, ?)",
                {QString("2020-2021/000") + row, row == QString("3") ? "2019-2020" : "2020-2021",
                 classId});
    FrmClassSection screen;
    auto* listed = screen.findChild<QTreeWidget*>("LvwCS");
    select(listed, {"V-A"});
    screen.findChild<QPushButton*>("cmdDel")->click();
    // Student 3's 2019-2020 placement counts with the other two, giving 3 in the message.
    QCOMPARE(msgs.last().text, QString("Class assigned to 3 student(s). Can't be Deleted"));
    QCOMPARE(msgs.last().title, QString("Deletion Error"));
    QCOMPARE(msgs.last().icon, Msg::Icon::Critical);
    // The refused class stays both in the list and in the table.
    QCOMPARE(listed->topLevelItemCount(), 1);
    QCOMPARE(db.count("classsection"), 1);
}

void TestClassSections::deletionOfSelectedItems()
{
    TestDb db;
    ScriptedMessages msgs;
    for (const char* s : {"A", "B", "C"})
        db.exec("insert into classsection (class, section, sortorder) values ('V', ?, 8)", {s});
    FrmClassSection screen;
    auto* listed = screen.findChild<QTreeWidget*>("LvwCS");
    // The list still shows V-C, whose row no longer exists.
    db.exec("delete from classsection where section = 'C'"); // gone behind the screen's back
    select(listed, {"V-A", "V-C"});
    screen.findChild<QPushButton*>("cmdDel")->click();
    // The missing V-C is reported first, then one Class Deleted message for V-A; V-B was not
    // selected and stays.
    QCOMPARE(msgs.texts(), QStringList({"Record not found", "Class Deleted"}));
    QCOMPARE(msgs.shown().first().title, QString("Anavailable Data"));
    QCOMPARE(msgs.shown().last().title, QString("Confirmed"));
    QCOMPARE(texts(listed), QStringList({"V-B"}));
    QCOMPARE(db.count("classsection"), 1);
}

QTEST_MAIN(TestClassSections)
#include "tst_classsections.moc"
