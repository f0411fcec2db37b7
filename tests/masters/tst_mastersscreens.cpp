/*
 * Checks that each menu name registered by registerMastersScreens opens a screen with the expected
 * object name and window caption. The data table supplies one row per menu. Each row builds a
 * fresh registry against its own TestDb and asks it to create the screen. It then checks that no
 * message was shown through ScriptedMessages while the screen opened.
 */
#include "ScriptedMessages.h"
#include "TestDb.h"

#include "core/screens/ScreenRegistry.h"
#include "masters/screens/MastersScreens.h"

#include <QTest>
#include <memory>

class TestMastersScreens : public QObject
{
    Q_OBJECT
private slots:
    void menuItemsOpenTheirScreens_data();
    void menuItemsOpenTheirScreens();
};

// Each row pairs a menu name with the object name and caption its screen must have; both are
// compared exactly, so case and punctuation matter.
void TestMastersScreens::menuItemsOpenTheirScreens_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("caption");
    QTest::newRow("rooms") << "mnuRooms"
                           << "frmRooms"
                           << "Room Details";
    QTest::newRow("houses") << "mnuHouseMaster"
                            << "FrmHouseMaster"
                            << "House Master";
    QTest::newRow("teachers") << "MnuFacultyMaster"
                              << "frmTeacher"
                              << "Teachers' Details";
    QTest::newRow("stoppages") << "MnuTransMaster"
                               << "FrmTransportMaster"
                               << "Stoppage Details";
    QTest::newRow("import teachers") << "MnuImportTeachers"
                                     << "FrmImportTeachers"
                                     << "Import Teachers";
    QTest::newRow("import stoppages") << "MnuImportStoppages"
                                      << "FrmImportStoppages"
                                      << "Import Stoppages";
    QTest::newRow("routes") << "mnuRoute"
                            << "FrmRoute"
                            << "Route Details";
    QTest::newRow("class-sections") << "MnuClassSec"
                                    << "FrmClassSection"
                                    << "Class Section";
    QTest::newRow("subjects") << "MnuSub"
                              << "frmSubject"
                              << "Subjects";
    QTest::newRow("class subjects") << "mnuclasssubject"
                                    << "FrmClassSubject"
                                    << "Class Subject";
}

void TestMastersScreens::menuItemsOpenTheirScreens()
{
    QFETCH(QString, menu);
    QFETCH(QString, screen);
    QFETCH(QString, caption);
    TestDb db;
    ScriptedMessages msgs;
    ScreenRegistry registry;
    registerMastersScreens(registry);
    // The total is checked on every row, so it also covers menu names that have no row in this
    // table.
    QCOMPARE(registry.menuNames().size(), 16); // twelve screens, four printouts
    // The unique_ptr owns the created widget so it is deleted when the row ends; a null result
    // fails the next check.
    const std::unique_ptr<QWidget> opened(registry.create(menu));
    QVERIFY(opened);
    QCOMPARE(opened->objectName(), screen);
    QCOMPARE(opened->windowTitle(), caption);
    // Opening a screen must not raise any message.
    QVERIFY(msgs.shown().isEmpty());
}

QTEST_MAIN(TestMastersScreens)
#include "tst_mastersscreens.moc"
