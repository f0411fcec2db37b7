/*
 * Checks the transport masters: stoppages with fees, routes stored as comma-joined lists of
 * stoppage names, and a CSV import of stoppages. Each test seeds a fresh TestDb, either through
 * Transport::saveStoppage or by raw inserts into route and studentmaster. It records messages with
 * ScriptedMessages and drives FrmTransportMaster, FrmRoute or FrmImportStoppages through named
 * child widgets. Logic calls return results whose refusal carries a field name, a message and a
 * title; the tests check that the logic shows nothing itself, while the screens turn refusals into
 * message boxes. Several tests keep two objects open at once to check that a change made through
 * one appears in the other at once.
 */
#include "ScriptedMessages.h"
#include "TestDb.h"
#include "TestOutput.h"

#include "masters/Transport.h"
#include "masters/screens/FrmImportStoppages.h"
#include "masters/screens/FrmRoute.h"
#include "masters/screens/FrmTransportMaster.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

class TestTransport : public QObject
{
    Q_OBJECT
private slots:
    void stoppagesNumberedAndChecked();
    void stoppageFee_data();
    void stoppageFee();
    void editingAStoppage();
    void renamedStoppageStaysOnItsRoutes();
    void deletingTheStoppageBeingEdited();
    void stoppageDeletionChecks();
    void wholeNamesOnly();
    void buildingARoute();
    void choosingAStoredRoute();
    void routeSavingChecks();
    void routeWithStudentsStays();
    void typedNameOfAStoredRouteIsADuplicate_data();
    void typedNameOfAStoredRouteIsADuplicate();
    void commaInAStoppageNameIsRefused();
    void openRouteScreenFollowsARenamedStoppage();
    void longRouteShownWhole();
    void importedStoppagesReachTheOpenMaster();
};

namespace
{

// Each name is saved as a new stoppage with a fee of 100; nullopt means no existing stoppage
// number is being edited, so the numbers follow the list order from 1.
void stoppages(const QStringList& names)
{
    for (const QString& name : names)
        QVERIFY(Transport::saveStoppage(name, "100", std::nullopt).ok());
}

QString detailShown(const QWidget& screen)
{
    return screen.findChild<QPlainTextEdit*>("txtRouteDetail")->toPlainText();
}

// The user picks the route from the list.
void choose(QComboBox* box, int index)
{
    // setCurrentIndex alone does not emit activated, which Qt sends only on user interaction, so
    // the signal is emitted by hand.
    box->setCurrentIndex(index);
    emit box->activated(index);
}

void route(const TestDb& db, int id, const QString& name, const QString& detail)
{
    // Writes the route row directly with type BUS and bypasses the route checks, so a test can
    // seed any detail string and any id.
    db.exec("insert into route (routeid, route, routedetail, type) values (?, ?, ?, 'BUS')",
            {id, name, detail});
}

QTreeWidgetItem* stop(QTreeWidget* list, const QString& name)
{
    // Returns the first exact match, or null when there is none; value(0) avoids indexing an empty
    // list.
    return list->findItems(name, Qt::MatchExactly).value(0);
}

QStringList checked(QTreeWidget* list)
{
    // Collects checked names in list order, which need not match the order of the route's detail.
    QStringList names;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->checkState(0) == Qt::Checked)
            names << list->topLevelItem(i)->text(0);
    }
    return names;
}

} // namespace

void TestTransport::stoppagesNumberedAndChecked()
{
    TestDb db;
    ScriptedMessages msgs;
    FrmTransportMaster screen;
    auto* name = screen.findChild<QLineEdit*>("Text1");
    auto* fee = screen.findChild<QLineEdit*>("Text2");
    // Names are typed in lower case and expected to be stored in upper case.
    for (const char* s : {"a", "b", "c"}) {
        QTest::keyClicks(name, s);
        // The fee box refuses the x keystroke, so 1x50 arrives as 150.
        QTest::keyClicks(fee, "1x50"); // the letter is refused
        screen.findChild<QPushButton*>("CmdSave")->click();
    }
    QVERIFY(msgs.shown().isEmpty());
    // The stoppages are numbered in order of saving: A is 1, B is 2, C is 3.
    QCOMPARE(db.count("stoppagemaster", "stoppageno = 1 and location = 'A' and fee = 150"), 1);
    QCOMPARE(db.count("stoppagemaster", "stoppageno = 2 and location = 'B'"), 1);
    QCOMPARE(db.count("stoppagemaster", "stoppageno = 3 and location = 'C'"), 1);
    QCOMPARE(screen.findChild<QTreeWidget*>("lvwSimilar")->topLevelItemCount(), 3);

    // B matches the stored B, so it is refused as a duplicate.
    name->setText("B");
    fee->setText("20");
    screen.findChild<QPushButton*>("CmdSave")->click();
    QCOMPARE(msgs.last().text, QString("Stoppage Already exists"));
    QCOMPARE(msgs.last().title, QString("Duplicate Data"));
    name->setText("  ");
    screen.findChild<QPushButton*>("CmdSave")->click();
    QCOMPARE(msgs.last().text, QString("Enter The Stoppage"));
    QCOMPARE(msgs.last().title, QString("Incomplete Data"));

    // An apostrophe is stored and shown as typed.
    QVERIFY(Transport::saveStoppage("ST. MARY'S", "10", std::nullopt).ok());
    // A bound parameter keeps the apostrophe out of the filter's own quoting.
    QCOMPARE(db.count("stoppagemaster", "location = ?", {"ST. MARY'S"}), 1);
}

void TestTransport::stoppageFee_data()
{
    QTest::addColumn<QString>("fee");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("zero") << "0" << true;
    // The range is 0 to 32767, the largest signed 16-bit value; 32768 is one past it and refused.
    QTest::newRow("largest") << "32767" << true;
    QTest::newRow("too large") << "32768" << false;
    QTest::newRow("negative") << "-5" << false;
    QTest::newRow("not a number") << "1.2.3" << false;
    QTest::newRow("empty") << "" << false;
    // A fraction is refused, never rounded.
    QTest::newRow("paise") << "12.5" << false;
    QTest::newRow("devanagari digits") << QString::fromUtf8("\u0967\u0968") << false;
    // Surrounding spaces are trimmed before the check, and the trimmed text is what gets stored.
    QTest::newRow("spaces around") << " 12 " << true;
}

void TestTransport::stoppageFee()
{
    QFETCH(QString, fee);
    QFETCH(bool, accepted);
    TestDb db;
    ScriptedMessages msgs;
    const auto result = Transport::saveStoppage("GATE", fee, std::nullopt);
    QCOMPARE(result.ok(), accepted);
    QVERIFY(msgs.shown().isEmpty()); // the logic shows nothing itself
    QCOMPARE(db.count("stoppagemaster"), accepted ? 1 : 0);
    if (accepted) // whole rupees, as typed
        QCOMPARE(db.value("select cast(fee as text) from stoppagemaster").toString(),
                 fee.trimmed());
    else { // nothing rounded, nothing read as 0
        // The refusal names the fee box by its object name, the same one the screen uses.
        QCOMPARE(result.refusal().field, QString("Text2"));
        QCOMPARE(result.refusal().message, QString("Enter Fee between 0 to 32767"));
        QCOMPARE(result.refusal().title, QString("Invalid Data"));
    }
}

void TestTransport::editingAStoppage()
{
    TestDb db;
    ScriptedMessages msgs;
    stoppages({"GATE", "PARK"});
    FrmTransportMaster screen;
    auto* list = screen.findChild<QTreeWidget*>("lvwSimilar");
    auto* edit = screen.findChild<QPushButton*>("CmdEdit");
    // Edit with nothing selected does nothing, so the button keeps its Edit label.
    edit->click();
    QCOMPARE(edit->text(), QString("&Edit")); // nothing selected
    list->setCurrentItem(stop(list, "PARK"));
    edit->click();
    // In edit mode the button turns into Cancel and the stoppage is loaded into the boxes.
    QCOMPARE(edit->text(), QString("&Cancel"));
    QCOMPARE(screen.findChild<QLineEdit*>("Text1")->text(), QString("PARK"));
    screen.findChild<QLineEdit*>("Text2")->setText("250");
    screen.findChild<QPushButton*>("CmdSave")->click(); // under its own name
    QVERIFY(msgs.shown().isEmpty());
    // Saving under its own name is not a duplicate, and the stoppage keeps number 2.
    QCOMPARE(db.count("stoppagemaster", "location = 'PARK' and fee = 250 and stoppageno = 2"), 1);
    QCOMPARE(edit->text(), QString("&Edit"));

    list->setCurrentItem(stop(list, "PARK"));
    edit->click();
    // Renaming to another stored name is refused; clicking the Cancel label afterwards leaves edit
    // mode and clears the boxes.
    screen.findChild<QLineEdit*>("Text1")->setText("GATE");
    screen.findChild<QPushButton*>("CmdSave")->click();
    QCOMPARE(msgs.last().text, QString("Stoppage Already exists"));
    edit->click();
    QCOMPARE(edit->text(), QString("&Edit"));
    QVERIFY(screen.findChild<QLineEdit*>("Text1")->text().isEmpty());
}

void TestTransport::renamedStoppageStaysOnItsRoutes()
{
    TestDb db;
    ScriptedMessages msgs;
    stoppages({"GATE", "PARK", "CITY PARK"});
    // PARK is a whole stop on R1 and also part of the name CITY PARK; only the whole name may be
    // replaced.
    route(db, 1, "R1", "GATE,PARK,CITY PARK");
    route(db, 2, "R2", "CITY PARK,GATE");
    // Renames stoppage 2, PARK, to TOWN PARK; both routes are then checked.
    QVERIFY(Transport::saveStoppage("TOWN PARK", "10", 2).ok());
    QCOMPARE(db.value("select routedetail from route where routeid = 1").toString(),
             QString("GATE,TOWN PARK,CITY PARK"));
    QCOMPARE(db.value("select routedetail from route where routeid = 2").toString(),
             QString("CITY PARK,GATE"));
    QCOMPARE(*Transport::routesThrough("TOWN PARK"), QStringList({"R1"}));

    // All or nothing: a route that cannot be changed keeps the old name everywhere.
    db.failOn("update", "route");
    // Renames stoppage 1, GATE, while route updates fail; the result converts to false and carries
    // the error message.
    const auto failed = Transport::saveStoppage("MAIN GATE", "10", 1);
    QVERIFY(!failed);
    QVERIFY(failed.refusal().message.startsWith("Error :"));
    // Both the stoppage and the routes keep the old name.
    QCOMPARE(db.count("stoppagemaster", "location = 'GATE'"), 1);
    QCOMPARE(db.count("route", "routedetail like '%MAIN GATE%'"), 0);
}

void TestTransport::deletingTheStoppageBeingEdited()
{
    TestDb db;
    ScriptedMessages msgs;
    stoppages({"GATE", "PARK"});
    FrmTransportMaster screen;
    auto* list = screen.findChild<QTreeWidget*>("lvwSimilar");
    auto* edit = screen.findChild<QPushButton*>("CmdEdit");
    list->setCurrentItem(stop(list, "PARK"));
    edit->click();
    screen.findChild<QPushButton*>("CmdDelete")->click();
    QCOMPARE(msgs.last().text, QString("Stoppage Deleted"));
    QCOMPARE(edit->text(), QString("&Edit"));
    QVERIFY(screen.findChild<QLineEdit*>("Text1")->text().isEmpty());
}

void TestTransport::stoppageDeletionChecks()
{
    TestDb db;
    ScriptedMessages msgs;
    stoppages({"GATE", "PARK", "MARKET"});
    route(db, 1, "R1", "GATE,PARK");
    // MARKET is stoppage 3. Two enrolled students use it, one for pickup and one for drop, and the
    // third row is not enrolled, so the count is 2.
    db.exec("insert into studentmaster (enrolno, pickuppoint, droppoint, enrolled) values "
            "('2020-2021/0001', 3, 1, 'Y'), ('2020-2021/0002', 2, 3, 'Y'), "
            "('2019-2020/0003', 3, 3, 'N')");
    FrmTransportMaster screen;
    auto* list = screen.findChild<QTreeWidget*>("lvwSimilar");
    list->setCurrentItem(stop(list, "MARKET"));
    screen.findChild<QPushButton*>("CmdDelete")->click();
    // The first recorded message is the confirmation and the last is the refusal.
    QCOMPARE(msgs.shown().first().text, QString("Delete Stoppage MARKET?"));
    QCOMPARE(msgs.last().text, QString("Stoppage is assigned to 2 student(s). Can't be deleted"));
    QCOMPARE(msgs.last().title, QString("Deletion Error"));

    db.exec("update studentmaster set enrolled = 'N'");
    // With no enrolled students left, PARK is still refused because route R1 passes through it;
    // the returned Check is true when it holds a refusal.
    const Check onRoute = Transport::removeStoppage(2, "PARK");
    QVERIFY(onRoute);
    QCOMPARE(onRoute->message, QString("Route Exsists Can't be deleted"));
    QCOMPARE(onRoute->title, QString("Deletion Error\""));

    // A delete that fails keeps the stoppage.
    db.failOn("delete", "stoppagemaster");
    // A failed delete is reported as a refusal.
    QVERIFY(Transport::removeStoppage(3, "MARKET"));
    db.stopFailing();
    QCOMPARE(db.count("stoppagemaster"), 3);

    // With failures turned off, the screen deletes the still-selected MARKET and its item leaves
    // the list.
    screen.findChild<QPushButton*>("CmdDelete")->click();
    QCOMPARE(msgs.last().text, QString("Stoppage Deleted"));
    QCOMPARE(msgs.last().title, QString("Confirmed"));
    QVERIFY(!stop(list, "MARKET"));
    QCOMPARE(db.count("stoppagemaster"), 2);
}

void TestTransport::wholeNamesOnly()
{
    TestDb db;
    ScriptedMessages msgs;
    stoppages({"PARK", "CITY PARK", "GATE"});
    route(db, 1, "R1", "GATE,CITY PARK");
    route(db, 2, "R2", "PARK,GATE");
    // Matching is on whole comma-separated names, so PARK does not match CITY PARK on R1.
    QCOMPARE(*Transport::routesThrough("PARK"), QStringList({"R2"}));
    QCOMPARE(*Transport::routesThrough("CITY PARK"), QStringList({"R1"}));
    db.exec("delete from route where routeid = 2");
    // With R2 gone no route passes through PARK, so removing it gives no refusal.
    QVERIFY(!Transport::removeStoppage(1, "PARK"));

    FrmTransportMaster screen;
    auto* list = screen.findChild<QTreeWidget*>("lvwSimilar");
    // Clicking a stoppage lists the routes that pass through it; GATE is left only on R1.
    emit list->itemClicked(stop(list, "GATE"), 0);
    QCOMPARE(screen.findChild<QPlainTextEdit*>("TxtRoute")->toPlainText(),
             QString("Route Information                R1"));
    screen.show();
    TestOutput::keepShot(screen, "stoppages");
}

void TestTransport::buildingARoute()
{
    TestDb db;
    ScriptedMessages msgs;
    stoppages({"GATE", "PARK", "MARKET"});
    FrmRoute screen;
    auto* routeBox = screen.findChild<QComboBox*>("cmbRoute");
    auto* start = screen.findChild<QComboBox*>("cmbStops");
    auto* list = screen.findChild<QTreeWidget*>("lstStops");

    auto* save = screen.findChild<QPushButton*>("cmdSave");
    // The start point and Save stay disabled until there is a route name.
    QVERIFY(!start->isEnabled());
    QVERIFY(!save->isEnabled());

    stop(list, "PARK")->setCheckState(0, Qt::Checked); // no route yet: undone
    QCOMPARE(checked(list), QStringList());

    // Typed in lower case into the editable combo and shown in upper case; having a name enables
    // the start point.
    QTest::keyClicks(routeBox->lineEdit(), "r1");
    QCOMPARE(routeBox->currentText(), QString("R1"));
    QVERIFY(start->isEnabled());
    // The chosen start point becomes the first stop of the detail and enables Save.
    start->setCurrentIndex(start->findText("GATE"));
    QCOMPARE(detailShown(screen), QString("GATE"));
    QVERIFY(save->isEnabled());
    stop(list, "GATE")->setCheckState(0, Qt::Checked); // the starting point changes nothing
    stop(list, "PARK")->setCheckState(0, Qt::Checked);
    stop(list, "MARKET")->setCheckState(0, Qt::Checked);
    // Checked stops are appended after the start point in the order they were checked; unchecking
    // one removes only that one.
    QCOMPARE(detailShown(screen), QString("GATE, PARK, MARKET"));
    stop(list, "PARK")->setCheckState(0, Qt::Unchecked);
    QCOMPARE(detailShown(screen), QString("GATE, MARKET"));
    stop(list, "MARKET")->setCheckState(0, Qt::Unchecked);
    QCOMPARE(detailShown(screen), QString("GATE"));
    stop(list, "PARK")->setCheckState(0, Qt::Checked);
    screen.findChild<QComboBox*>("CmbTransType")->setCurrentText("BUS");
    screen.findChild<QLineEdit*>("TxtDriver")->setText("D'CRUZ");
    save->click();
    QVERIFY(msgs.shown().isEmpty());
    // The stored detail has no space after the commas, unlike the shown one, and R1 gets id 1 as
    // the first route.
    QCOMPARE(db.count("route",
                      "routeid = 1 and route = 'R1' and routedetail = 'GATE,PARK' and "
                      "type = 'BUS' and driver = ?",
                      {"D'CRUZ"}),
             1);
    // The route box holds its first entry plus R1; after saving it returns to that first entry and
    // Save is disabled again.
    QCOMPARE(routeBox->count(), 2);
    QCOMPARE(routeBox->currentIndex(), 0);
    QVERIFY(!save->isEnabled());

    // The list helpers work on the stored comma form: removing the last stop drops its comma, and
    // appending to empty gives just the name.
    QCOMPARE(Transport::removeStop("GATE,PARK,MARKET", "MARKET"), QString("GATE,PARK"));
    QCOMPARE(Transport::appendStop("", "PARK"), QString("PARK"));
}

void TestTransport::choosingAStoredRoute()
{
    TestDb db;
    ScriptedMessages msgs;
    stoppages({"GATE", "PARK", "MARKET", "CITY PARK"});
    route(db, 1, "R1", "GATE,CITY PARK,MARKET");
    FrmRoute screen;
    auto* routeBox = screen.findChild<QComboBox*>("cmbRoute");
    auto* list = screen.findChild<QTreeWidget*>("lstStops");
    // Index 1 is the first stored route, since index 0 is not a route.
    choose(routeBox, 1);
    QCOMPARE(screen.findChild<QComboBox*>("cmbStops")->currentText(), QString("GATE"));
    // The first stop becomes the start point; the checked items follow list order while the detail
    // follows the route's order.
    QCOMPARE(checked(list), QStringList({"GATE", "MARKET", "CITY PARK"}));
    QCOMPARE(detailShown(screen), QString("GATE, CITY PARK, MARKET"));

    // Changing a chosen route updates it in place.
    stop(list, "MARKET")->setCheckState(0, Qt::Unchecked);
    // The route is updated in place under its own id, and no second row is added.
    screen.findChild<QPushButton*>("cmdSave")->click();
    QCOMPARE(db.value("select routedetail from route where routeid = 1").toString(),
             QString("GATE,CITY PARK"));
    QCOMPARE(db.count("route"), 1);
    QCOMPARE(routeBox->currentIndex(), 0);
    QCOMPARE(checked(list), QStringList());

    // A route of one stoppage starts there.
    route(db, 2, "R2", "PARK");
    // A fresh screen is built so that R2, inserted after the first screen was made, is in its
    // route list.
    FrmRoute again;
    choose(again.findChild<QComboBox*>("cmbRoute"), 2);
    QCOMPARE(again.findChild<QComboBox*>("cmbStops")->currentText(), QString("PARK"));
    // A one-stop route still has a start point, so Save is enabled.
    QVERIFY(again.findChild<QPushButton*>("cmdSave")->isEnabled());
}

void TestTransport::routeSavingChecks()
{
    TestDb db;
    ScriptedMessages msgs;
    // The stored route has id 4, so the next new route gets 5.
    route(db, 4, "R1", "GATE,PARK");
    // Reduces a refusal to "field: message", or to an empty string when the route was saved.
    const auto refusedAt = [](const Transport::Route& r) {
        const auto saved = Transport::saveRoute(r, std::nullopt);
        return saved ? QString() : saved.refusal().field + ": " + saved.refusal().message;
    };
    Transport::Route r{"", "GATE", "GATE", "BUS", "", "", ""};
    QCOMPARE(refusedAt(r), QString("cmbRoute: Please enter a Route Number"));
    r.route = "R2";
    r.startingPoint.clear();
    QCOMPARE(refusedAt(r), QString("cmbStops: Select Starting Point"));
    r.startingPoint = "GATE";
    // A type made only of spaces counts as not selected.
    r.type = " ";
    QCOMPARE(refusedAt(r), QString("CmbTransType: Select Transport Type"));
    r.type = "AUTO";
    // The duplicate check ignores case: r1 matches the stored R1.
    r.route = "r1";
    QCOMPARE(refusedAt(r), QString("cmbRoute: There is already a Route with this RouteName "));
    r.route = "R2";
    // A successful save returns the new route id and raises no message box.
    QCOMPARE(*Transport::saveRoute(r, std::nullopt), 5);
    QCOMPARE(db.value("select routeid from route where route = 'R2'").toInt(), 5);
    QVERIFY(msgs.shown().isEmpty());
}

// Typing a stored route's name is a new route with a taken name, whether Save is clicked (the
// name box loses the focus) or pressed with Alt+S: refused, nothing loaded, nothing lost.
void TestTransport::typedNameOfAStoredRouteIsADuplicate()
{
    QFETCH(bool, byMouse);
    TestDb db;
    ScriptedMessages msgs;
    stoppages({"GATE", "PARK", "MARKET"});
    route(db, 1, "R1", "GATE,PARK");
    FrmRoute screen;
    screen.show();
    screen.activateWindow();
    // Focus changes and real mouse clicks need an active window.
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    auto* routeBox = screen.findChild<QComboBox*>("cmbRoute");
    auto* list = screen.findChild<QTreeWidget*>("lstStops");
    routeBox->setFocus();
    QTest::keyClicks(routeBox->lineEdit(), "r1");
    auto* start = screen.findChild<QComboBox*>("cmbStops");
    start->setCurrentIndex(start->findText("MARKET"));
    stop(list, "GATE")->setCheckState(0, Qt::Checked);
    screen.findChild<QComboBox*>("CmbTransType")->setCurrentText("AUTO");
    auto* save = screen.findChild<QPushButton*>("cmdSave");
    // Focus goes back to the name box, so the save starts from there as if the user had just typed
    // the name.
    routeBox->setFocus();
    if (byMouse)
        QTest::mouseClick(save, Qt::LeftButton);
    else
        save->click(); // as Alt+S: the focus stays in the name box
    QCOMPARE(msgs.last().text, QString("There is already a Route with this RouteName "));
    QCOMPARE(msgs.last().title, QString("Duplicate Data"));
    QCOMPARE(db.value("select routedetail from route where routeid = 1").toString(),
             QString("GATE,PARK"));
    QCOMPARE(db.count("route"), 1);
    // The new route stays as typed: its name above its own stoppages.
    QCOMPARE(routeBox->currentText(), QString("R1"));
    // MARKET, the start point, comes first, followed by the checked GATE.
    QCOMPARE(detailShown(screen), QString("MARKET, GATE"));
    QCOMPARE(checked(list), QStringList({"GATE"}));
}

void TestTransport::typedNameOfAStoredRouteIsADuplicate_data()
{
    QTest::addColumn<bool>("byMouse");
    // One row clicks Save with the mouse, which takes the focus from the name box; the other uses
    // click(), which leaves the focus there.
    QTest::newRow("Save clicked") << true;
    QTest::newRow("Save by its key") << false;
}

// A route lists its stoppages with commas between them: a comma inside a name is refused,
// so every stored stoppage is found on its routes.
void TestTransport::commaInAStoppageNameIsRefused()
{
    TestDb db;
    ScriptedMessages msgs;
    FrmTransportMaster screen;
    auto* name = screen.findChild<QLineEdit*>("Text1");
    name->setText("SECTOR 7, MALVIYA NAGAR");
    screen.findChild<QLineEdit*>("Text2")->setText("300");
    screen.findChild<QPushButton*>("CmdSave")->click();
    QCOMPARE(msgs.last().text, QString("A stoppage name cannot contain a comma (,)"));
    QCOMPARE(msgs.last().title, QString("Invalid Data"));
    QCOMPARE(db.count("stoppagemaster"), 0);
    QCOMPARE(name->text(), QString("SECTOR 7, MALVIYA NAGAR")); // kept to mend
    // The logic refuses a comma by itself, not only the screen.
    QVERIFY(!Transport::saveStoppage("A,B", "10", std::nullopt));
}

// A stoppage renamed on its own screen shows at once on an open route screen.
void TestTransport::openRouteScreenFollowsARenamedStoppage()
{
    TestDb db;
    ScriptedMessages msgs;
    stoppages({"GATE", "PARK"});
    route(db, 1, "R1", "GATE,PARK");
    // The route screen is open with R1 loaded before the rename happens.
    FrmRoute routes;
    choose(routes.findChild<QComboBox*>("cmbRoute"), 1);
    // The rename goes through the logic only, yet the open route screen must update both its
    // detail and its check list.
    QVERIFY(Transport::saveStoppage("TOWN PARK", "10", 2).ok());
    QCOMPARE(detailShown(routes), QString("GATE, TOWN PARK"));
    QCOMPARE(checked(routes.findChild<QTreeWidget*>("lstStops")),
             QStringList({"GATE", "TOWN PARK"}));
    QVERIFY(msgs.shown().isEmpty());
}

// The detail box shows a long route whole, over several lines, and cannot be typed into.
void TestTransport::longRouteShownWhole()
{
    TestDb db;
    ScriptedMessages msgs;
    QStringList names;
    // Fourteen long names, so the joined detail cannot fit on one line.
    for (int i = 1; i <= 14; ++i)
        names << QString("STOPPAGE NUMBER %1").arg(i);
    stoppages(names);
    route(db, 1, "R1", names.join(","));
    FrmRoute screen;
    // A fixed window size makes the detail wider than its box, so it has to wrap.
    screen.resize(620, 440);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    choose(screen.findChild<QComboBox*>("cmbRoute"), 1);
    auto* detail = screen.findChild<QPlainTextEdit*>("txtRouteDetail");
    QVERIFY(detail->isReadOnly());
    QCOMPARE(detail->toPlainText(), names.join(", "));
    // A plain-text document measures its height in lines, so more than 1 means the text wrapped;
    // the layout settles through events, hence the retry.
    QTRY_VERIFY(detail->document()->size().height() > 1); // wrapped
    // A scroll bar maximum of zero means every line is already visible.
    QCOMPARE(detail->verticalScrollBar()->maximum(), 0);  // every line in sight
    TestOutput::keepShot(screen, "routes-long-route");
}

void TestTransport::routeWithStudentsStays()
{
    TestDb db;
    ScriptedMessages msgs;
    route(db, 1, "R1", "GATE,PARK");
    // Only the enrolled student counts, so 1 of the 2 rows.
    db.exec("insert into studentmaster (enrolno, route, enrolled) values ('2020-2021/0001', 'R1', "
            "'Y'), ('2020-2021/0002', 'R1', 'N')");
    FrmRoute screen;
    auto* routeBox = screen.findChild<QComboBox*>("cmbRoute");
    // Delete is refused until a route is chosen.
    screen.findChild<QPushButton*>("CmdDelete")->click();
    QCOMPARE(msgs.last().text, QString("Select Route to Delete"));
    choose(routeBox, 1);
    screen.findChild<QPushButton*>("CmdDelete")->click();
    QCOMPARE(msgs.last().text, QString("Route is assigned to 1 student(s). Can't be deleted"));
    QCOMPARE(db.count("route"), 1);

    db.exec("update studentmaster set enrolled = 'N'");
    screen.findChild<QPushButton*>("CmdDelete")->click();
    QCOMPARE(msgs.last().text, QString("Route Deleted"));
    QCOMPARE(msgs.last().icon, Msg::Icon::Information);
    QCOMPARE(db.count("route"), 0);
    // After the deletion only the first entry, which is not a route, remains.
    QCOMPARE(routeBox->count(), 1);
}

// The import screen shows the file's refusals with Import held back; a mended file is stored
// whole and the stoppage master open beside it lists the new stoppages at once.
void TestTransport::importedStoppagesReachTheOpenMaster()
{
    TestDb::useOwnSettings();
    TestDb db;
    ScriptedMessages msgs;
    stoppages({"MALL ROAD"});
    QTemporaryDir dir;
    const QString path = dir.filePath("stops.csv");
    // Rewrites the same path each time; a QVERIFY failure inside the lambda leaves only the
    // lambda.
    const auto writeFile = [&](const QByteArray& bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // Semicolon-separated with a header row; Mall Road clashes with the stored MALL ROAD once
    // upper-cased.
    writeFile("Stoppage;Fee\nCivil Lines;250\nMall Road;300\n");
    // The master is opened before the import, so the test can see it pick up the new stoppages
    // without being reopened.
    FrmTransportMaster master;
    FrmImportStoppages screen;
    QVERIFY(screen.openFile(path));
    auto* grid = screen.findChild<QTableWidget*>("GrdRows");
    auto* import = screen.findChild<QPushButton*>("CmdImport");
    // The header is not counted, giving two data rows; column 3 holds each row's refusal text.
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->item(1, 3)->text(), QString("The school has the stoppage MALL ROAD already."));
    QCOMPARE(screen.findChild<QLabel*>("LblCount")->text(),
             QString("2 stoppage row(s): 1 ready, 1 refused."));
    // A single refused row holds back Import for the whole file.
    QVERIFY(!import->isEnabled());

    // Reopening the mended file replaces the grid's rows, and with no refusals Import is enabled.
    writeFile("Stoppage;Fee\nCivil Lines;250\nStation Road;300\n");
    QVERIFY(screen.openFile(path));
    QVERIFY(import->isEnabled());
    // Yes answers the confirmation that Import asks.
    msgs.answer(Msg::Answer::Yes);
    import->click();
    QVERIFY(msgs.contains("Add the 2 stoppage(s) of the file?"));
    QCOMPARE(msgs.last().text, QString("2 stoppage(s) added."));
    // The grid empties after a successful import.
    QCOMPARE(grid->rowCount(), 0);
    auto* list = master.findChild<QTreeWidget*>("lvwSimilar");
    QStringList listed;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        listed << list->topLevelItem(i)->text(0);
    // The open master lists the stored stoppage between the two new ones, all in upper case.
    QCOMPARE(listed, QStringList({"CIVIL LINES", "MALL ROAD", "STATION ROAD"}));
}

QTEST_MAIN(TestTransport)
#include "tst_transport.moc"
