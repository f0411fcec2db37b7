/*
 * Checks that MasterPrintouts::prepare sets up the shared report object for each masters menu
 * item, and that each layout then runs against the test database. Every test opens a fresh TestDb,
 * calls prepare with a menu name, takes the CryRep from ReportComponent and builds its page model
 * to read the printed texts. The data-driven case checks the layout file, title, selection
 * formula, maximised window and school-name formula. The other two cases insert rows and check
 * what a printout keeps, what it leaves out and what it sums.
 */
#include "ScriptedMessages.h"
#include "TestDb.h"

#include "core/Globals.h"
#include "masters/screens/MasterPrintouts.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"

#include <QTest>

class TestMasterPrintouts : public QObject
{
    Q_OBJECT
private slots:
    void settingsPerItem_data();
    void settingsPerItem();
    void transportLeavesOutFreeStoppages();
    void roomsByFloorWithCapacity();
};

// Each row gives the menu name, the layout file expected under the application folder, the window
// title and the selection formula. Only the transport item filters: it leaves out stoppages whose
// fee is zero.
void TestMasterPrintouts::settingsPerItem_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("selection");
    QTest::newRow("routes") << "mnuRouteDetail"
                            << "routedetail.rpt"
                            << "Route Details"
                            << "";
    QTest::newRow("transport") << "MnuTrans"
                               << "transport.rpt"
                               << "Transport Charges"
                               << "{StoppageMaster.fee} <> 0";
    QTest::newRow("rooms") << "mnuFloorRoom"
                           << "rooms.rpt"
                           << "Room Details"
                           << "";
    QTest::newRow("teachers") << "mnuTeacher"
                              << "teachers.rpt"
                              << "Teachers' Details"
                              << "";
}

// Each item prints its own layout under its title, and every layout runs on the real schema.
void TestMasterPrintouts::settingsPerItem()
{
    QFETCH(QString, menu);
    QFETCH(QString, file);
    QFETCH(QString, title);
    QFETCH(QString, selection);
    TestDb db;
    ScriptedMessages msgs;
    globals().SchoolName = "KAVRO PUBLIC SCHOOL";
    // A selection formula set before prepare must not survive it. Every item except transport
    // expects an empty one afterwards.
    PrepareReport().setSelectionFormula("{rooms.floor} = 9"); // left over from another printout
    QVERIFY(MasterPrintouts::prepare(menu));
    // prepare and ReportComponent share one report object, so the checks below read the object
    // that prepare configured.
    CryRep& rep = *ReportComponent();
    QCOMPARE(rep.reportFileName(), globals().AppFolder + file);
    QCOMPARE(rep.windowTitle(), title);
    QCOMPARE(rep.selectionFormula(), selection);
    QVERIFY(rep.windowState() == CryRep::WindowState::Maximised);
    // Formula 0 carries the school name set on globals a few lines above.
    QVERIFY(rep.formula(0) == (FormulaAssignment{"School", "KAVRO PUBLIC SCHOOL"}));
    const ReportOutcome out = rep.pageModel();
    QVERIFY2(out.ok(), qPrintable(out.error));
    QVERIFY(out.model->texts().contains("KAVRO PUBLIC SCHOOL"));
    // Neither prepare nor the run may show a message.
    QVERIFY(msgs.shown().isEmpty());
}

// Of three stoppages, the one with fee 0 must be absent and the two with fees 150 and 200 present.
// QStringList::contains matches whole strings, so "PARK" and "CITY PARK" are checked separately.
void TestMasterPrintouts::transportLeavesOutFreeStoppages()
{
    TestDb db;
    db.exec("insert into stoppagemaster (stoppageno, location, fee) values (1, 'GATE', 0), "
            "(2, 'PARK', 150), (3, 'CITY PARK', 200)");
    QVERIFY(MasterPrintouts::prepare("MnuTrans"));
    const ReportOutcome out = ReportComponent()->pageModel();
    QVERIFY2(out.ok(), qPrintable(out.error));
    const QStringList texts = out.model->texts();
    QVERIFY(texts.contains("PARK"));
    QVERIFY(texts.contains("CITY PARK"));
    QVERIFY(!texts.contains("GATE"));
}

// Room numbers are stored as text ('10', '2', '1'), so the order 1, 2, 10 shows the layout sorts
// them as numbers. Floor 1 holds 40 + 30 + 35 = 105 and all floors hold 105 + 50 = 155.
void TestMasterPrintouts::roomsByFloorWithCapacity()
{
    TestDb db;
    db.exec("insert into rooms (roomid, roomno, strength, floor) values (1, '10', 40, 1), (2, '2', "
            "30, 1), "
            "(3, '1', 35, 1), (4, '201', 50, 2)");
    QVERIFY(MasterPrintouts::prepare("mnuFloorRoom"));
    const ReportOutcome out = ReportComponent()->pageModel();
    QVERIFY2(out.ok(), qPrintable(out.error));
    const QStringList texts = out.model->texts();
    const auto at = [&](const QString& t) { return texts.indexOf(t); };
    QVERIFY(at("1") >= 0 && at("1") < at("2") && at("2") < at("10")); // numeric order
    QVERIFY(texts.contains("105"));                                   // floor 1 capacity
    QVERIFY(texts.contains("155"));                                   // all floors
}

QTEST_MAIN(TestMasterPrintouts)
#include "tst_masterprintouts.moc"
