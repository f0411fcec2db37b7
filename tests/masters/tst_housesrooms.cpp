/*
 * Exercises the house and room master screens, and the Rooms save and remove functions, against a
 * test database. The house tests drive the FrmHouseMaster name box and list: Return or Save adds a
 * name, clicking a listed house switches to renaming it, and Delete removes a house only when no
 * enrolled student holds it. The room tests work per floor, chosen in cmbFloor: clicking a room
 * puts the screen into changing it, with the room number locked, and a failure leaves the boxes
 * and the mode as they were. Database faults are injected with failOn and hold, to check that
 * failed writes leave nothing behind.
 */
#include "ScriptedMessages.h"
#include "TestDb.h"

#include "masters/Rooms.h"
#include "masters/screens/FrmHouseMaster.h"
#include "masters/screens/frmRooms.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

class TestHousesRooms : public QObject
{
    Q_OBJECT
private slots:
    void addingHousesAndDuplicates();
    void renamingMovesStudents();
    void failedRenameWritesNothing();
    void renamingOntoExistingHouseIsRefused();
    void deletingHouses();
    void roomsListInNumericOrderWithTotal();
    void roomNumberIsUniqueOverFloors();
    void changingAndDeletingRooms();
    void capacityTakesDigitsOnly();
    void failedRoomChangeKeepsWhatWasTyped();
    void roomIsNotDeletedWhenItsGuardCannotBeRead_data();
    void roomIsNotDeletedWhenItsGuardCannotBeRead();
};

namespace
{

// Returns column col of each top-level item in list order, for comparing what a list shows.
QStringList texts(QTreeWidget* list, int col = 0)
{
    QStringList all;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        all << list->topLevelItem(i)->text(col);
    return all;
}

// findItems searches column 0 only. Returns the first exact match, or null when the text is not
// listed.
QTreeWidgetItem* itemNamed(QTreeWidget* list, const QString& text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

// Inserts one studentmaster row, binding enrolNo first and then values in the order of columns.
// For values {"RED","Y"} and columns "house, enrolled", the statement is insert into studentmaster
// (enrolno, house, enrolled) values (?, ?,?). values and columns must have the same count.
void student(const TestDb& db, const QString& enrolNo, const QVariantList& values,
             const QString& columns)
{
    // One placeholder per value, joined without spaces.
    QStringList marks(values.size(), "?");
    db.exec(QString("insert into studentmaster (enrolno, %1) values (?, %2)")
                .arg(columns, marks.join(",")),
            QVariantList{enrolNo} + values);
}

} // namespace

// Covers adding by Return and by Save, refusal of a duplicate and of a blank name, and storing a
// name that contains an apostrophe.
void TestHousesRooms::addingHousesAndDuplicates()
{
    TestDb db;
    ScriptedMessages msgs;
    FrmHouseMaster screen;
    auto* name = screen.findChild<QLineEdit*>("TxtReason");
    auto* list = screen.findChild<QTreeWidget*>("LvwReason");
    QTest::keyClicks(name, "red");
    QCOMPARE(name->text(), QString("RED")); // typed in upper case
    // Return saves the name and empties the box.
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(texts(list), QStringList({"RED"}));
    QVERIFY(name->text().isEmpty());

    name->setText("RED");
    screen.findChild<QPushButton*>("CmdSave")->click();
    QCOMPARE(msgs.last().text, QString("Dupicate House Entry"));
    // The duplicate message carries no title, unlike the blank-name message below.
    QCOMPARE(msgs.last().title, QString());
    QCOMPARE(db.count("house"), 1);

    // A name of only spaces counts as blank.
    name->setText("   ");
    screen.findChild<QPushButton*>("CmdSave")->click();
    QCOMPARE(msgs.last().text, QString("Enter House"));
    QCOMPARE(msgs.last().title, QString("Incomplete Data"));

    // The apostrophe must reach the table unchanged; the count below matches it with a bound
    // parameter.
    name->setText("O'NEIL");
    screen.findChild<QPushButton*>("CmdSave")->click();
    QCOMPARE(db.count("house", "house = ?", {"O'NEIL"}), 1);
    // A fresh screen lists RED before O'NEIL, the order in which they were added, rather than
    // alphabetical order, where O'NEIL would come first.
    FrmHouseMaster again;
    QCOMPARE(texts(again.findChild<QTreeWidget*>("LvwReason")), QStringList({"RED", "O'NEIL"}));
}

// Renaming a house through the list moves every student of that house to the new name, whether
// their enrolled flag is Y or N.
void TestHousesRooms::renamingMovesStudents()
{
    TestDb db;
    ScriptedMessages msgs;
    db.exec("insert into house (house) values ('RED')");
    student(db, "2020-2021/0001", {"RED", "Y"}, "house, enrolled");
    student(db, "2020-2021/0002", {"RED", "N"}, "house, enrolled");
    FrmHouseMaster screen;
    auto* list = screen.findChild<QTreeWidget*>("LvwReason");
    auto* name = screen.findChild<QLineEdit*>("TxtReason");
    // The signal is emitted directly, so the screen loads RED for renaming without a mouse event
    // or a current item.
    emit list->itemClicked(itemNamed(list, "RED"), 0);
    QCOMPARE(name->text(), QString("RED"));
    name->setText("BLUE");
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(texts(list), QStringList({"BLUE"}));
    QCOMPARE(db.count("house", "house = 'BLUE'"), 1);
    QCOMPARE(db.count("studentmaster", "house = 'BLUE'"), 2);
    // Back in adding mode.
    name->setText("GREEN");
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(texts(list), QStringList({"BLUE", "GREEN"}));
}

// The update of studentmaster is made to fail. The house and the student must both stay RED, so
// the two writes stand or fall together.
void TestHousesRooms::failedRenameWritesNothing()
{
    TestDb db;
    ScriptedMessages msgs;
    db.exec("insert into house (house) values ('RED')");
    student(db, "2020-2021/0001", {"RED", "Y"}, "house, enrolled");
    db.failOn("update of house", "studentmaster");
    FrmHouseMaster screen;
    auto* list = screen.findChild<QTreeWidget*>("LvwReason");
    auto* name = screen.findChild<QLineEdit*>("TxtReason");
    emit list->itemClicked(itemNamed(list, "RED"), 0);
    name->setText("BLUE");
    QTest::keyClick(name, Qt::Key_Return);
    QVERIFY(msgs.last().text.startsWith("Error :"));
    QCOMPARE(db.count("house", "house = 'RED'"), 1);
    QCOMPARE(db.count("studentmaster", "house = 'RED'"), 1);
    QCOMPARE(texts(list), QStringList({"RED"}));
    QCOMPARE(name->text(), QString("BLUE")); // kept to try again

    // With the fault lifted, Return retries the rename of RED, still the chosen house, rather than
    // adding BLUE as a new house; the list then holds BLUE alone.
    db.stopFailing();
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(texts(list), QStringList({"BLUE"}));
    QCOMPARE(db.count("studentmaster", "house = 'BLUE'"), 1);
}

// Renaming RED to a name already listed is refused as a duplicate, and neither the house rows nor
// the student are touched.
void TestHousesRooms::renamingOntoExistingHouseIsRefused()
{
    TestDb db;
    ScriptedMessages msgs;
    db.exec("insert into house (house) values ('RED')");
    db.exec("insert into house (house) values ('GREEN')");
    student(db, "2020-2021/0001", {"RED", "Y"}, "house, enrolled");
    FrmHouseMaster screen;
    auto* list = screen.findChild<QTreeWidget*>("LvwReason");
    auto* name = screen.findChild<QLineEdit*>("TxtReason");
    emit list->itemClicked(itemNamed(list, "RED"), 0);
    name->setText("GREEN");
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(msgs.last().text, QString("Dupicate House Entry"));
    QCOMPARE(texts(list), QStringList({"RED", "GREEN"}));
    QCOMPARE(db.count("house", "house = 'RED'"), 1);
    QCOMPARE(db.count("studentmaster", "house = 'RED'"), 1);
}

// Two enrolled students keep RED from being deleted after the confirmation is answered. BLUE, held
// only by a student whose enrolled flag is N, can be deleted. The first delete of BLUE is answered
// No and keeps both rows; the second goes ahead, so the scripted No covers one question only.
void TestHousesRooms::deletingHouses()
{
    TestDb db;
    ScriptedMessages msgs;
    for (const char* h : {"RED", "BLUE"})
        db.exec("insert into house (house) values (?)", {h});
    student(db, "2020-2021/0001", {"RED", "Y"}, "house, enrolled");
    student(db, "2020-2021/0002", {"RED", "Y"}, "house, enrolled");
    student(db, "2019-2020/0009", {"BLUE", "N"}, "house, enrolled"); // left the school
    FrmHouseMaster screen;
    auto* list = screen.findChild<QTreeWidget*>("LvwReason");

    list->setCurrentItem(itemNamed(list, "RED"));
    screen.findChild<QPushButton*>("CmdDelete")->click();
    // The confirmation comes first and the refusal last, so both ends of the recorded messages are
    // checked.
    QCOMPARE(msgs.shown().first().text, QString("Do you want to delete 'RED'?"));
    QCOMPARE(msgs.shown().first().title, QString("Delete confirmation"));
    QCOMPARE(msgs.last().text, QString("House is assigned to 2 student(s). Can't be deleted"));
    QCOMPARE(msgs.last().title, QString("Deletion Error"));
    QCOMPARE(db.count("house"), 2);

    list->setCurrentItem(itemNamed(list, "BLUE"));
    msgs.answer(Msg::Answer::No);
    // The Delete key on the list does the same as the CmdDelete button.
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(db.count("house"), 2);
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(texts(list), QStringList({"RED"}));
    QCOMPARE(db.count("house"), 1);
}

// Rooms::save returns an empty result on success, hence the negations. Saved in the order 10, 2,
// 1, room 10 gets roomid 1, yet the list shows 1, 2, 10: numeric order, where text order would
// give 1, 10, 2. The total for floor 0 is 3 × 40 = 120; floor 1 holds room 3 alone, with a total
// of 35.
void TestHousesRooms::roomsListInNumericOrderWithTotal()
{
    TestDb db;
    ScriptedMessages msgs;
    for (const char* no : {"10", "2", "1"})
        QVERIFY(!Rooms::save(no, "40", 0, false));
    QCOMPARE(db.value("select roomid from rooms where roomno = '10'").toInt(), 1);
    QVERIFY(!Rooms::save("3", "35", 1, false));
    frmRooms screen;
    auto* list = screen.findChild<QTreeWidget*>("lvwRooms");
    QCOMPARE(texts(list), QStringList({"1", "2", "10"}));
    QCOMPARE(texts(list, 1), QStringList({"40", "40", "40"}));
    QVERIFY(screen.findChild<QLabel*>("lblTotal")->text().endsWith(" 120"));
    // Index 1 of cmbFloor is floor 1, matching the floor argument of 1 given to Rooms::save for
    // room 3.
    screen.findChild<QComboBox*>("cmbFloor")->setCurrentIndex(1);
    QCOMPARE(texts(list), QStringList({"3"}));
    QVERIFY(screen.findChild<QLabel*>("lblTotal")->text().endsWith(" 35"));
    QVERIFY(screen.findChild<QLabel*>("lblFloor")->text().endsWith(" 1"));
}

// A room number may be used on one floor only. 101 on floor 1 is refused on floor 2, with a
// message naming floor 1, and the refused number is cleared from its box.
void TestHousesRooms::roomNumberIsUniqueOverFloors()
{
    TestDb db;
    ScriptedMessages msgs;
    frmRooms screen;
    screen.findChild<QComboBox*>("cmbFloor")->setCurrentIndex(1);
    auto* roomNo = screen.findChild<QLineEdit*>("txtRoomNo");
    auto* strength = screen.findChild<QLineEdit*>("txtStrength");
    auto* add = screen.findChild<QPushButton*>("cmdAdd");
    // Add is disabled with both boxes empty, enabled once both are filled, and disabled again
    // after a room has been added.
    QVERIFY(!add->isEnabled());
    QTest::keyClicks(roomNo, "101");
    QTest::keyClicks(strength, "30");
    QVERIFY(add->isEnabled());
    // Return in the strength box adds the room, just as cmdAdd does.
    QTest::keyClick(strength, Qt::Key_Return);
    QCOMPARE(db.count("rooms", "roomno = '101' and floor = 1 and strength = 30"), 1);
    QVERIFY(!add->isEnabled());

    screen.findChild<QComboBox*>("cmbFloor")->setCurrentIndex(2);
    roomNo->setText("101");
    strength->setText("25");
    add->click();
    QCOMPARE(msgs.last().text, QString("Room No Already Exists on Floor1"));
    QCOMPARE(msgs.last().title, QString("Invalid Data"));
    QVERIFY(roomNo->text().isEmpty());
    QCOMPARE(db.count("rooms"), 1);
}

// Walks a room through change mode: a click loads it with the number box locked and Delete
// enabled, editing a box disables Delete, and saving returns to add mode. Room 5 is tied to class
// V A through classsection.roomid and cannot be deleted; room 6 can.
void TestHousesRooms::changingAndDeletingRooms()
{
    TestDb db;
    ScriptedMessages msgs;
    QVERIFY(!Rooms::save("5", "40", 0, false));
    QVERIFY(!Rooms::save("6", "30", 0, false));
    db.exec("insert into classsection (class, section, sortorder, roomid) values ('V', 'A', 8, "
            "(select roomid from rooms where roomno = '5'))");
    frmRooms screen;
    auto* list = screen.findChild<QTreeWidget*>("lvwRooms");
    auto* roomNo = screen.findChild<QLineEdit*>("txtRoomNo");
    auto* strength = screen.findChild<QLineEdit*>("txtStrength");
    auto* add = screen.findChild<QPushButton*>("cmdAdd");
    auto* del = screen.findChild<QPushButton*>("CmdDelete");

    // Rooms are listed 5 then 6, so index 0 is room 5.
    emit list->itemClicked(list->topLevelItem(0), 0);
    QCOMPARE(add->text(), QString("&Save"));
    QVERIFY(!roomNo->isEnabled());
    QVERIFY(del->isEnabled());
    del->click();
    QCOMPARE(msgs.shown().first().text, QString("Delete Room 5 ?"));
    QCOMPARE(msgs.last().text, QString("Room is assigned to class V A. Can't be deleted"));
    QCOMPARE(db.count("rooms"), 2);

    emit list->itemClicked(list->topLevelItem(1), 0);
    strength->setText("45");
    QVERIFY(!del->isEnabled()); // a change to the boxes takes Delete away
    // Save in change mode updates the strength of room 6 from 30 to 45, then returns to &Add with
    // the number box unlocked.
    add->click();
    QCOMPARE(db.value("select strength from rooms where roomno = '6'").toInt(), 45);
    QCOMPARE(add->text(), QString("&Add"));
    QVERIFY(roomNo->isEnabled());
    QCOMPARE(texts(list, 1), QStringList({"40", "45"}));

    emit list->itemClicked(list->topLevelItem(1), 0);
    del->click();
    QCOMPARE(msgs.last().text, QString("Deleted"));
    QCOMPARE(msgs.last().title, QString("Confirmed"));
    QCOMPARE(texts(list), QStringList({"5"}));
    QVERIFY(!del->isEnabled());

    // Chosen from the keyboard, then another floor: back to adding a room there.
    list->setFocus();
    list->setCurrentItem(list->topLevelItem(0));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(add->text(), QString("&Save"));
    // Choosing another floor drops change mode and empties both boxes.
    screen.findChild<QComboBox*>("cmbFloor")->setCurrentText("2");
    QCOMPARE(add->text(), QString("&Add"));
    QVERIFY(roomNo->isEnabled());
    QVERIFY(!del->isEnabled());
    QVERIFY(roomNo->text().isEmpty() && strength->text().isEmpty());
}

// Typing filters the strength box to digits and caps it at five characters. Rooms::save itself
// refuses a blank room number or a blank strength, naming the box to focus in field.
void TestHousesRooms::capacityTakesDigitsOnly()
{
    TestDb db;
    ScriptedMessages msgs;
    frmRooms screen;
    auto* strength = screen.findChild<QLineEdit*>("txtStrength");
    QTest::keyClicks(strength, "4a5");
    QCOMPARE(strength->text(), QString("45"));
    strength->clear();
    QTest::keyClicks(strength, "99999999999999999999");
    QCOMPARE(strength->text(), QString("99999"));
    QCOMPARE(Rooms::save("", "45", 0, false)->message, QString("Enter Room Number "));
    QCOMPARE(Rooms::save("7", "", 0, false)->field, QString("txtStrength"));
}

// A failed update keeps room 6's number, its typed strength and the &Save mode, and the stored
// strength stays 30. A second click with the fault lifted therefore saves the same values.
void TestHousesRooms::failedRoomChangeKeepsWhatWasTyped()
{
    TestDb db;
    ScriptedMessages msgs;
    QVERIFY(!Rooms::save("6", "30", 0, false));
    frmRooms screen;
    auto* list = screen.findChild<QTreeWidget*>("lvwRooms");
    auto* roomNo = screen.findChild<QLineEdit*>("txtRoomNo");
    auto* strength = screen.findChild<QLineEdit*>("txtStrength");
    auto* add = screen.findChild<QPushButton*>("cmdAdd");
    emit list->itemClicked(list->topLevelItem(0), 0);
    strength->setText("45");
    db.failOn("update", "rooms");
    add->click();
    QVERIFY(msgs.last().text.startsWith("Error :"));
    QCOMPARE(roomNo->text(), QString("6"));
    QCOMPARE(strength->text(), QString("45"));
    QCOMPARE(add->text(), QString("&Save"));
    QCOMPARE(db.value("select strength from rooms where roomno = '6'").toInt(), 30);

    db.stopFailing();
    add->click(); // tried again as typed
    QCOMPARE(db.value("select strength from rooms where roomno = '6'").toInt(), 45);
    QCOMPARE(add->text(), QString("&Add"));
}

// Two ways of making classsection unreadable: another connection holding it locked, or the table
// renamed away.
void TestHousesRooms::roomIsNotDeletedWhenItsGuardCannotBeRead_data()
{
    QTest::addColumn<bool>("heldByAnotherProgram");
    QTest::newRow("held lock") << true;
    QTest::newRow("guard unreadable") << false;
}

// The class-sections that would keep the room cannot be read: the room stays.
void TestHousesRooms::roomIsNotDeletedWhenItsGuardCannotBeRead()
{
    QFETCH(bool, heldByAnotherProgram);
    TestDb db;
    ScriptedMessages msgs;
    QVERIFY(!Rooms::save("5", "40", 0, false));
    db.exec("insert into classsection (class, section, sortorder, roomid) values ('V', 'A', 8, 1)");
    if (heldByAnotherProgram)
        db.hold("classsection");
    else
        db.exec("alter table classsection rename to classsection_away");
    // Rooms::remove returns a value that tests true when the removal is refused.
    const Check refused = Rooms::remove("5", 0);
    // The table is restored before any check, since a failing QVERIFY returns at once and would
    // leave the table held or renamed.
    if (heldByAnotherProgram)
        db.stopHolding();
    else
        db.exec("alter table classsection_away rename to classsection");
    QVERIFY(refused);
    QVERIFY2(refused->message.startsWith("Error :"), qPrintable(refused->message));
    QCOMPARE(db.count("rooms"), 1);
}

// QTEST_MAIN runs every private slot of TestHousesRooms under a QApplication.
QTEST_MAIN(TestHousesRooms)
#include "tst_housesrooms.moc"
