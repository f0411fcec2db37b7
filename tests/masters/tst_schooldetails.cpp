/*
 * Drives the school details screen through its Edit/Save button and checks what reaches the libdtl
 * table, the global school name and the main window title. SchoolScreen wraps one screen and finds
 * its widgets by object name. Each test first clicks the button to unlock the fields, fills them,
 * then clicks again to save. The validation rows check which missing field is reported first. The
 * other tests cover a first insert followed by an update of the same row, keeping or replacing the
 * stored logo path, and a failed update that leaves the screen editing with the old name in place.
 */
#include "ScriptedMessages.h"
#include "TestDb.h"

#include "app/MDIFeeMain.h"
#include "core/Globals.h"
#include "masters/screens/FrmSchoolDtl.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TestSchoolDetails : public QObject
{
    Q_OBJECT
private slots:
    void checksInOrder_data();
    void checksInOrder();
    void firstSaveInsertsAndRenamesMainWindow();
    void textEditKeepsStoredLogo();
    void chosenLogoIsSaved();
    void failedSaveKeepsEditing();
};

namespace
{

// The edit button is looked up once because the same button both starts editing and saves, its
// text switching between &Edit and &Save; field returns null for an unknown name, as findChild
// does.
struct SchoolScreen {
    FrmSchoolDtl screen;
    QPushButton* edit = screen.findChild<QPushButton*>("Command1");
    QLineEdit* field(const char* name) const { return screen.findChild<QLineEdit*>(name); }
    void fill(const QString& name, const QString& add1, const QString& city, const QString& state)
    {
        field("TxtName")->setText(name);
        field("TxtAdd1")->setText(add1);
        field("TxtCity")->setText(city);
        field("TxtState")->setText(state);
    }
};

} // namespace

void TestSchoolDetails::checksInOrder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("add1");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("all empty") << ""
                               << ""
                               << ""
                               << ""
                               << "Enter School Name"
                               << "TxtName";
    QTest::newRow("name spaces") << "  "
                                 << "A"
                                 << "C"
                                 << "S"
                                 << "Enter School Name"
                                 << "TxtName";
    QTest::newRow("address") << "N"
                             << " "
                             << ""
                             << "S"
                             << "Enter Address Line 1"
                             << "TxtAdd1";
    QTest::newRow("city") << "N"
                          << "A"
                          << ""
                          << ""
                          << "Enter city"
                          << "TxtCity";
    QTest::newRow("state") << "N"
                           << "A"
                           << "C"
                           << ""
                           << "Enter State"
                           << "TxtState";
}

void TestSchoolDetails::checksInOrder()
{
    QFETCH(QString, name);
    QFETCH(QString, add1);
    QFETCH(QString, city);
    QFETCH(QString, state);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TestDb db;
    ScriptedMessages msgs;
    SchoolScreen s;
    s.screen.show();
    // The fields start locked; the first click unlocks them and turns the button into Save.
    QVERIFY(!s.field("TxtName")->isEnabled());
    s.edit->click();
    QCOMPARE(s.edit->text(), QString("&Save"));
    QVERIFY(s.field("TxtName")->isEnabled());
    s.fill(name, add1, city, state);
    // This second click attempts the save, which must be refused.
    s.edit->click();
    QCOMPARE(msgs.shown().size(), 1);
    QCOMPARE(msgs.last().text, message);
    QCOMPARE(msgs.last().title, QString("Incomplete Data"));
    QCOMPARE(msgs.last().icon, Msg::Icon::Critical);
    // Focus moves to the field named in the message while the button still reads Save.
    QCOMPARE(s.screen.focusWidget()->objectName(), focus);
    QCOMPARE(s.edit->text(), QString("&Save")); // still editing
    // Nothing is written while a field is missing.
    QCOMPARE(db.count("libdtl"), 0);
}

void TestSchoolDetails::firstSaveInsertsAndRenamesMainWindow()
{
    TestDb db;
    ScriptedMessages msgs;
    // An empty registry is enough here, since only the title and the global name are checked.
    MDIFeeMain main{ScreenRegistry{}};
    main.firstActivation(); // no school yet, and no screen to ask with
    SchoolScreen s;
    s.edit->click();
    s.fill("ST. MARY'S SCHOOL", "MALL ROAD", "AGRA", "UP");
    s.field("TxtPhone")->setText("0562-22");
    s.edit->click();
    QVERIFY(msgs.shown().isEmpty());
    // A successful save returns the button to Edit and locks the fields again.
    QCOMPARE(s.edit->text(), QString("&Edit"));
    QVERIFY(!s.field("TxtCity")->isEnabled());
    QCOMPARE(db.count("libdtl"), 1);
    QCOMPARE(db.value("select libname from libdtl").toString(), QString("ST. MARY'S SCHOOL"));
    QCOMPARE(db.value("select phone from libdtl").toString(), QString("0562-22"));
    QCOMPARE(globals().SchoolName, QString("ST. MARY'S SCHOOL"));
    // The main window title is rebuilt from the saved name followed by a fixed suffix.
    QCOMPARE(main.windowTitle(), QString("ST. MARY'S SCHOOL - KAVRO Orvanta"));

    // Shown back with one apostrophe; a second save updates the one row.
    SchoolScreen again;
    // A fresh screen loads the stored row, so the apostrophe survives both the insert and the read
    // back.
    QCOMPARE(again.field("TxtName")->text(), QString("ST. MARY'S SCHOOL"));
    again.edit->click();
    // Only the second address line changes; the count of one row shows the save updated rather
    // than inserted.
    again.field("TxtAdd2")->setText("NEAR O'BRIEN PARK");
    again.edit->click();
    QCOMPARE(db.count("libdtl"), 1);
    QCOMPARE(db.value("select add2 from libdtl").toString(), QString("NEAR O'BRIEN PARK"));
}

void TestSchoolDetails::textEditKeepsStoredLogo()
{
    TestDb db;
    ScriptedMessages msgs;
    // The stored logo path names a file that does not exist.
    db.exec("insert into libdtl (libname, add1, city, state, logopath) values "
            "('A', 'B', 'C', 'D', '/gone/logo.png')");
    SchoolScreen s;
    s.edit->click();
    s.field("TxtAdd1")->setText("NEW ADDRESS");
    s.edit->click();
    QCOMPARE(db.value("select add1 from libdtl").toString(), QString("NEW ADDRESS"));
    // Saving a text change writes the other fields but keeps the stored path even though its file
    // is gone.
    QCOMPARE(db.value("select logopath from libdtl").toString(), QString("/gone/logo.png"));
}

void TestSchoolDetails::chosenLogoIsSaved()
{
    TestDb db;
    ScriptedMessages msgs;
    // A real 20 by 20 image is written beside the database so chooseLogo has a readable picture.
    const QString picture = db.folder() + "/logo.png";
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QVERIFY(image.save(picture));
    // The database file itself serves as a file that exists but is not an image.
    const QString notPicture = db.folder() + "/school.db";
    db.exec("insert into libdtl (libname, add1, city, state) values ('A', 'B', 'C', 'D')");
    SchoolScreen s;
    s.edit->click();
    // chooseLogo returns false for a file it cannot use as a picture and true for the image, and
    // the accepted path is what the save writes to logopath.
    QVERIFY(!s.screen.chooseLogo(notPicture));
    QVERIFY(s.screen.chooseLogo(picture));
    s.edit->click();
    QCOMPARE(db.value("select logopath from libdtl").toString(), picture);
}

void TestSchoolDetails::failedSaveKeepsEditing()
{
    TestDb db;
    ScriptedMessages msgs;
    // The global name and the stored row agree before the main window takes its title from them.
    globals().SchoolName = "OLD NAME";
    db.exec("insert into libdtl (libname, add1, city, state) values ('OLD NAME', 'B', 'C', 'D')");
    MDIFeeMain main{ScreenRegistry{}};
    main.firstActivation();
    // From here updates of libdtl fail, so the save below meets a database error.
    db.failOn("update", "libdtl");
    SchoolScreen s;
    s.edit->click();
    s.field("TxtName")->setText("NEW NAME");
    s.edit->click();
    // The failure is reported under an Error title; the checks after it show the screen still
    // editing with the typed name kept, while the global name and window title keep the old value.
    QCOMPARE(msgs.last().title, QString("Error"));
    QCOMPARE(s.edit->text(), QString("&Save"));
    QVERIFY(s.field("TxtName")->isEnabled());
    QCOMPARE(s.field("TxtName")->text(), QString("NEW NAME"));
    QCOMPARE(globals().SchoolName, QString("OLD NAME"));
    QCOMPARE(main.windowTitle(), QString("OLD NAME - KAVRO Orvanta"));
}

QTEST_MAIN(TestSchoolDetails)
#include "tst_schooldetails.moc"
