/*
 * Checks the teacher master two ways: through the Teachers logic calls directly, and through a
 * live frmTeacher screen driven by its named child widgets. In each case the test then inspects
 * what the database holds and which message boxes were raised. Every test builds a fresh TestDb
 * and ScriptedMessages before the screen, so the screen reads that database when it is built and
 * its messages are recorded rather than shown. Teachers are either saved with Teachers::save
 * before the screen opens, so the screen starts on the first stored teacher, or typed into the
 * screen. Clicks, keys and focus-out events are sent by hand in the order a user would cause them.
 */
#include "ScriptedMessages.h"
#include "TestDb.h"

#include "masters/Teachers.h"
#include "masters/screens/frmTeacher.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

// QTest runs each private slot as one test case, and runs a slot with a _data twin once per row
// that the twin adds.
class TestTeachers : public QObject
{
    Q_OBJECT
private slots:
    void nameIsCapitalisedAndIdentified();
    // Each row pairs a set of dates with the refusal expected for it; an empty message means the
    // dates are accepted.
    void dateChecks_data();
    void dateChecks();
    void saveWithoutANameIsRefusedOnTheName();
    void savingNewAndShownTeachers();
    void photographMustBeJpgOrBmp();
    void maritalStatusGovernsMarriageFields();
    void deletingTheLastTeacher();
    void marriageDateSurvivesShowingAfterASingleTeacher();
    void escInTheMarriageCalendarKeepsTheScreen();
    void shiftTabIntoTheListKeepsTheNewTeacher();
    void pictureWithLongDetails();
};

namespace
{

// Sends a bare focus-out event straight to the widget, so its leaving logic runs without a shown
// window or a real change of focus.
void leave(QWidget* field)
{
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(field, &out);
}

// Returns null when no push button has that object name, so a misspelt name shows up at the later
// click.
QPushButton* button(const QWidget& screen, const char* name)
{
    return screen.findChild<QPushButton*>(name);
}

} // namespace

void TestTeachers::nameIsCapitalisedAndIdentified()
{
    // The database and the message recorder must exist before the screen, which reads stored
    // teachers while it is being built.
    TestDb db;
    ScriptedMessages msgs;
    frmTeacher screen;
    auto* name = screen.findChild<QLineEdit*>("txtTeacherName");
    // Typed in lower case; the assertion below expects every word to be capitalised as it arrives.
    QTest::keyClicks(name, "ram kumar sharma");
    QCOMPARE(name->text(), QString("Ram Kumar Sharma"));
    leave(name);
    // The ID is the initials of the words plus a two-digit serial: the three words give RKS, and
    // with no RKS stored yet the serial is 01.
    QCOMPARE(screen.findChild<QLineEdit*>("txtUniqueID")->text(), QString("RKS-01"));
    // A birth date thirty years back passes the age check, so nothing but the save itself is being
    // tested.
    screen.findChild<QDateEdit*>("dtpDOB")->setDate(QDate::currentDate().addYears(-30));
    button(screen, "cmdSave")->click();
    QVERIFY(msgs.shown().isEmpty());
    // As the first stored teacher it gets teacherid 1 and is marked as still working.
    QCOMPARE(db.count("teachers", "uniqueid = 'RKS-01' and Teachername = 'Ram Kumar Sharma' and "
                                  "stillworking = 'Y' and teacherid = 1"),
             1);

    // After a save, Cancel returns to a blank new teacher in the same widgets, so the name pointer
    // stays valid.
    button(screen, "cmdCancel")->click(); // back to a new teacher
    QTest::keyClicks(name, "RAVI K. SINGH");
    QCOMPARE(name->text(), QString("Ravi K. Singh"));
    leave(name);
    // A different name with the same initials continues the serial: RKS-01 is stored, so this one
    // is RKS-02, and neither the upper-case input nor the period changes the initials.
    QCOMPARE(screen.findChild<QLineEdit*>("txtUniqueID")->text(), QString("RKS-02"));
    // Initials that are not yet stored start again at 01.
    QCOMPARE(*Teachers::nextUniqueId("Rita Sen"), QString("RS-01"));
}

void TestTeachers::dateChecks_data()
{
    // Every row is built relative to today, so the rows hold on whatever day the test runs.
    const QDate today = QDate::currentDate();
    QTest::addColumn<QDate>("dob");
    QTest::addColumn<QDate>("doj");
    QTest::addColumn<bool>("married");
    QTest::addColumn<QDate>("dom");
    QTest::addColumn<QString>("message");
    const QDate adult = today.addYears(-30);
    QTest::newRow("sound") << adult << today << true << adult.addYears(5) << QString();
    // Being too young and being too old both produce this same message.
    QTest::newRow("born four years ago") << today.addYears(-4) << today << false << QDate()
                                         << "Teacher must have been born to teach in this school";
    QTest::newRow("born 101 years ago") << today.addYears(-101) << today << false << QDate()
                                        << "Teacher must have been born to teach in this school";
    QTest::newRow("joins tomorrow") << adult << today.addDays(1) << false << QDate()
                                    << "Date of Join should not be more than current Date";
    // A marriage date equal to the birth date is refused as well, so the marriage date must fall
    // strictly after birth.
    QTest::newRow("married on birthday")
        << adult << today << true << adult << "Date of marriage can not be less than date of birth";
    QTest::newRow("married tomorrow") << adult << today << true << today.addDays(1)
                                      << "Date of marriage can not be more than current date";
    // For a single teacher, a marriage date that would otherwise be refused is ignored.
    QTest::newRow("single, date ignored") << adult << today << false << adult << QString();
}

void TestTeachers::dateChecks()
{
    QFETCH(QDate, dob);
    QFETCH(QDate, doj);
    QFETCH(bool, married);
    QFETCH(QDate, dom);
    QFETCH(QString, message);
    // An invalid QDate in the row stands for no marriage date and is passed as nullopt; today is
    // handed in explicitly.
    const auto wrong = Teachers::checkDates(
        dob, doj, married, dom.isValid() ? std::optional(dom) : std::nullopt, QDate::currentDate());
    // No refusal reads as an empty string, so it matches the rows that expect acceptance.
    QCOMPARE(wrong.value_or(QString()), message);

    // The screen shows the same refusal and writes nothing.
    TestDb db;
    ScriptedMessages msgs;
    frmTeacher screen;
    screen.findChild<QLineEdit*>("txtTeacherName")->setText("Asha Rao");
    screen.findChild<QDateEdit*>("dtpDOB")->setDate(dob);
    screen.findChild<QDateEdit*>("dtpDOJ")->setDate(doj);
    screen.findChild<QComboBox*>("cmbMaritalStatus")
        ->setCurrentText(married ? "Married" : "Single");
    // The marriage date is set only for married rows that carry one; otherwise the field keeps its
    // default.
    if (married && dom.isValid())
        screen.findChild<QDateEdit*>("DtpMarDt")->setDate(dom);
    button(screen, "cmdSave")->click();
    // The screen must agree with the logic: either it saves with no message, or it shows a
    // critical Invalid Data box and writes no row.
    if (message.isEmpty()) {
        QVERIFY(msgs.shown().isEmpty());
        QCOMPARE(db.count("teachers"), 1);
    } else {
        QCOMPARE(msgs.last().text, message);
        QCOMPARE(msgs.last().title, QString("Invalid Data"));
        QCOMPARE(msgs.last().icon, Msg::Icon::Critical);
        QCOMPARE(db.count("teachers"), 0);
    }
}

void TestTeachers::saveWithoutANameIsRefusedOnTheName()
{
    TestDb db;
    ScriptedMessages msgs;
    frmTeacher screen;
    auto* name = screen.findChild<QLineEdit*>("txtTeacherName");
    // A name of spaces only counts as empty.
    name->setText("   ");
    // A valid birth date rules out a date refusal, so the single message can only be about the
    // name.
    screen.findChild<QDateEdit*>("dtpDOB")->setDate(QDate(1985, 1, 1));
    button(screen, "cmdSave")->click();
    QCOMPARE(msgs.shown().size(), 1);
    QCOMPARE(msgs.last().text, QString("Enter Teacher Name"));
    QCOMPARE(msgs.last().title, QString("Incomplete Data"));
    QCOMPARE(msgs.last().icon, Msg::Icon::Information);
    // Focus goes back to the name box, so the user can type the name straight away.
    QCOMPARE(screen.focusWidget(), name);
    QCOMPARE(db.count("teachers"), 0);
}

void TestTeachers::savingNewAndShownTeachers()
{
    TestDb db;
    ScriptedMessages msgs;
    const QDate dob(1980, 5, 17);
    // Saved through the logic before the screen exists, so the screen opens showing this teacher.
    Teachers::Teacher t;
    t.name = "Meera D'Souza";
    t.dob = dob;
    t.doj = QDate(2010, 7, 1);
    t.gender = "Female";
    t.maritalStatus = "Single";
    t.photoPath = "/photos/meera.jpg";
    QVERIFY(Teachers::save(t, true));
    // The initials of the two words give MD, and this is the first MD, so the serial is 01.
    QCOMPARE(db.value("select uniqueid from teachers").toString(), QString("MD-01"));
    // Dates are stored as ISO text, and a single teacher is stored with a null marriage date.
    QCOMPARE(db.value("select dob from teachers").toString(), QString("1980-05-17"));
    QVERIFY(db.value("select dom from teachers").isNull());

    frmTeacher screen;
    // The list sits inside a group box whose title carries the count of teachers.
    auto* frame = screen.findChild<QTreeWidget*>("lvTeacherList")->parentWidget();
    QCOMPARE(qobject_cast<QGroupBox*>(frame)->title(), QString("Teachers (1)"));
    // Each list entry is the name followed by its ID in parentheses.
    QCOMPARE(screen.findChild<QTreeWidget*>("lvTeacherList")->topLevelItem(0)->text(0),
             QString("Meera D'Souza(MD-01)"));
    auto* name = screen.findChild<QLineEdit*>("txtTeacherName");
    QCOMPARE(name->text(), QString("Meera D'Souza"));
    QCOMPARE(screen.findChild<QDateEdit*>("dtpDOB")->date(), dob);
    // While a stored teacher is shown the button reads Cancel; with nothing shown it reads Exit,
    // as deletingTheLastTeacher checks.
    QCOMPARE(button(screen, "cmdCancel")->text(), QString("&Cancel"));
    QVERIFY(button(screen, "CmdDelete")->isEnabled());

    // Changing the name keeps the identification and the stored photograph.
    name->setText("Meera Dsouza Pinto");
    screen.findChild<QLineEdit*>("txtPayscale")->setText("5500-175-9000");
    button(screen, "cmdSave")->click();
    QVERIFY(msgs.shown().isEmpty());
    // Saving a shown teacher updates its row: the ID is not recomputed from the new name, the
    // stored photo path is kept, and the new pay scale is written.
    QCOMPARE(db.count("teachers", "uniqueid = 'MD-01' and Teachername = 'Meera Dsouza Pinto' and "
                                  "photopath = '/photos/meera.jpg' and payscale = '5500-175-9000'"),
             1);
    QCOMPARE(name->text(), QString("Meera Dsouza Pinto")); // shown again after saving
}

void TestTeachers::photographMustBeJpgOrBmp()
{
    TestDb db;
    ScriptedMessages msgs;
    frmTeacher screen;
    auto* photo = screen.findChild<QWidget*>("ImgPhoto");
    // Choosing a photo before a name is entered is refused.
    QTest::mouseClick(photo, Qt::LeftButton);
    QCOMPARE(msgs.last().text, QString("Enter Teacher Name First"));
    QCOMPARE(msgs.last().title, QString("Incomplete Data"));

    screen.findChild<QLineEdit*>("txtTeacherName")->setText("Asha Rao");
    screen.findChild<QDateEdit*>("dtpDOB")->setDate(QDate(1985, 1, 1));
    // The .gif choice that follows is the one that must raise the refusal checked below.
    screen.choosePhoto("/pictures/asha.JPG");
    screen.choosePhoto("/pictures/asha.gif");
    QCOMPARE(msgs.last().text, QString("Provide Bitmap File"));
    QCOMPARE(msgs.last().title, QString("Invalid File Format"));
    // The last accepted choice is the path that gets stored.
    screen.choosePhoto("/pictures/asha.bmp");
    button(screen, "cmdSave")->click();
    QCOMPARE(db.value("select photopath from teachers").toString(), QString("/pictures/asha.bmp"));
    // The case of the extension does not matter here, while .jpeg is refused.
    QVERIFY(Teachers::isPictureFile("a.Bmp"));
    QVERIFY(!Teachers::isPictureFile("a.jpeg"));
}

void TestTeachers::maritalStatusGovernsMarriageFields()
{
    TestDb db;
    ScriptedMessages msgs;
    frmTeacher screen;
    auto* status = screen.findChild<QComboBox*>("cmbMaritalStatus");
    auto* gender = screen.findChild<QComboBox*>("cmbGender");
    auto* dom = screen.findChild<QDateEdit*>("DtpMarDt");
    auto* husband = screen.findChild<QLineEdit*>("TxtHusband");
    // A new teacher defaults to Married and Female, so both marriage fields start enabled.
    QCOMPARE(status->currentText(), QString("Married"));
    QCOMPARE(gender->currentText(), QString("Female"));
    QVERIFY(dom->isEnabled() && husband->isEnabled());
    // A blank marriage date opens its calendar at this month.
    screen.show();
    // Clicks near the right edge, where the date edit's drop-down arrow sits; the popup needs the
    // screen to be shown.
    QTest::mouseClick(dom, Qt::LeftButton, {}, QPoint(dom->width() - 8, dom->height() / 2));
    // The popup appears through the event loop, so the check is retried until it becomes visible.
    QTRY_VERIFY(dom->calendarWidget()->isVisible());
    QCOMPARE(dom->calendarWidget()->yearShown(), QDate::currentDate().year());
    QCOMPARE(dom->calendarWidget()->monthShown(), QDate::currentDate().month());
    // The calendar is hidden so that it does not take the input that follows.
    dom->calendarWidget()->window()->hide();
    // A husband's name applies only to a married female teacher; the marriage date stays enabled
    // for a married male.
    gender->setCurrentText("Male");
    QVERIFY(dom->isEnabled() && !husband->isEnabled());
    // The date is set before switching to Single, to show that the saved row still drops it.
    dom->setDate(QDate(2005, 5, 5));
    status->setCurrentText("Single");
    QVERIFY(!dom->isEnabled() && !husband->isEnabled());

    // A single teacher is stored without a marriage date.
    screen.findChild<QLineEdit*>("txtTeacherName")->setText("Anil Joshi");
    screen.findChild<QDateEdit*>("dtpDOB")->setDate(QDate(1980, 1, 1));
    button(screen, "cmdSave")->click();
    QCOMPARE(db.count("teachers", "dom is null and maritalstatus = 'Single' and gender = 'Male'"),
             1);
}

void TestTeachers::deletingTheLastTeacher()
{
    TestDb db;
    ScriptedMessages msgs;
    Teachers::Teacher t;
    t.name = "Ram Kumar Sharma";
    t.dob = QDate(1970, 1, 1);
    t.doj = QDate(2000, 1, 1);
    QVERIFY(Teachers::save(t, true));
    frmTeacher screen;
    auto* list = screen.findChild<QTreeWidget*>("lvTeacherList");
    // The first confirmation is answered No; the second click below deletes, so the No affects
    // only the first question.
    msgs.answer(Msg::Answer::No);
    button(screen, "CmdDelete")->click();
    QCOMPARE(msgs.last().text, QString("Do you want to delete information of Ram Kumar Sharma"));
    QCOMPARE(msgs.last().title, QString("Delete Confirmation"));
    QCOMPARE(db.count("teachers"), 1);
    button(screen, "CmdDelete")->click();
    // With the last teacher gone the list is empty, Delete is disabled and the cancel button
    // becomes Exit.
    QCOMPARE(db.count("teachers"), 0);
    QCOMPARE(list->topLevelItemCount(), 0);
    QCOMPARE(qobject_cast<QGroupBox*>(list->parentWidget())->title(), QString("Teachers (0)"));
    QVERIFY(!button(screen, "CmdDelete")->isEnabled());
    QCOMPARE(button(screen, "cmdCancel")->text(), QString("E&xit"));
}

namespace
{

// Fixed birth and join dates that pass the date checks, so callers vary only the name, gender and
// marital fields. A QVERIFY failure inside this void helper returns from the helper only.
void storeTeacher(const QString& name, const QString& gender, const QString& status,
                  std::optional<QDate> dom)
{
    Teachers::Teacher t;
    t.name = name;
    t.gender = gender;
    t.maritalStatus = status;
    t.dom = dom;
    t.dob = QDate(1975, 3, 3);
    t.doj = QDate(2001, 4, 1);
    QVERIFY(Teachers::save(t, true));
}

} // namespace

void TestTeachers::marriageDateSurvivesShowingAfterASingleTeacher()
{
    TestDb db;
    ScriptedMessages msgs;
    storeTeacher("Anil Joshi", "Male", "Single", std::nullopt);
    storeTeacher("Meera Rao", "Female", "Married", QDate(2005, 5, 5));
    // The screen opens on the teacher stored first.
    frmTeacher screen; // shows Anil first
    QCOMPARE(screen.findChild<QComboBox*>("cmbMaritalStatus")->currentText(), QString("Single"));
    // Moving from a single teacher, whose marriage date is disabled, to a married one must still
    // load and enable the date.
    button(screen, "cmdNext")->click();
    auto* dom = screen.findChild<QDateEdit*>("DtpMarDt");
    QCOMPARE(dom->date(), QDate(2005, 5, 5));
    QVERIFY(dom->isEnabled());
    // Saving without any edit must keep the stored marriage date rather than blank it.
    button(screen, "cmdSave")->click();
    QVERIFY(msgs.shown().isEmpty());
    QCOMPARE(db.value("select dom from teachers where teachername = 'Meera Rao'").toString(),
             QString("2005-05-05"));
}

void TestTeachers::escInTheMarriageCalendarKeepsTheScreen()
{
    TestDb db;
    ScriptedMessages msgs;
    frmTeacher screen; // entering a new teacher: Esc on the screen would close it
    screen.show();
    auto* name = screen.findChild<QLineEdit*>("txtTeacherName");
    name->setText("Sunita Verma");
    auto* dom = screen.findChild<QDateEdit*>("DtpMarDt");
    // Same click on the drop-down arrow to pop the calendar.
    QTest::mouseClick(dom, Qt::LeftButton, {}, QPoint(dom->width() - 8, dom->height() / 2));
    QTRY_VERIFY(dom->calendarWidget()->isVisible());
    // Escape is sent to the popup calendar and must close only the popup, leaving the screen and
    // the typed name in place.
    QTest::keyClick(dom->calendarWidget(), Qt::Key_Escape);
    QVERIFY(screen.isVisible());
    QCOMPARE(name->text(), QString("Sunita Verma"));
}

void TestTeachers::shiftTabIntoTheListKeepsTheNewTeacher()
{
    TestDb db;
    ScriptedMessages msgs;
    storeTeacher("Anil Joshi", "Male", "Single", std::nullopt);
    frmTeacher screen;
    // Cancel on a shown teacher switches to entering a new one.
    button(screen, "cmdCancel")->click(); // a new teacher
    auto* name = screen.findChild<QLineEdit*>("txtTeacherName");
    name->setText("Sunita Verma");
    auto* list = screen.findChild<QTreeWidget*>("lvTeacherList");
    // The key leaves the name box on its press; its release reaches the list.
    QTest::keyRelease(list, Qt::Key_Backtab, Qt::ShiftModifier);
    // A plain Tab release is sent as well, so a release of either key on the list must not load a
    // stored teacher over the one being typed.
    QTest::keyRelease(list, Qt::Key_Tab);
    QCOMPARE(name->text(), QString("Sunita Verma"));
    // Still entering a new teacher, so the button keeps its Exit label.
    QCOMPARE(button(screen, "cmdCancel")->text(), QString("E&xit"));
    screen.findChild<QDateEdit*>("dtpDOB")->setDate(QDate(1985, 1, 1));
    button(screen, "cmdSave")->click();
    QVERIFY(msgs.shown().isEmpty());
    // The typed teacher is added as a second row, and the stored one is not overwritten.
    QCOMPARE(db.count("teachers"), 2);
    QCOMPARE(db.count("teachers", "teachername = 'Anil Joshi'"), 1);

    list->setCurrentItem(list->topLevelItem(0));
    // Arrow keys in the list do load the teacher under the cursor; the new teacher is second in
    // the list.
    QTest::keyClick(list, Qt::Key_Down); // moving in the list still shows the teacher
    QCOMPARE(name->text(), QString("Sunita Verma"));
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(name->text(), QString("Anil Joshi"));
}

// With ORVANTA_SHOTS set, the screen as a user sees it is kept there as a picture.
void TestTeachers::pictureWithLongDetails()
{
    // Skipped unless the environment variable names a folder; the folder is created if it is
    // missing.
    const QString folder = qEnvironmentVariable("ORVANTA_SHOTS");
    if (folder.isEmpty())
        QSKIP("ORVANTA_SHOTS not set");
    QDir().mkpath(folder);
    TestDb db;
    ScriptedMessages msgs;
    storeTeacher("Anil Joshi", "Male", "Single", std::nullopt);
    // Every field is filled with a long value, so the picture shows how the screen lays out text
    // that overflows.
    Teachers::Teacher t;
    t.name = "Venkataraghavan Subramaniam Chandrasekhara Iyer";
    t.shortName = "VSCI";
    t.designation = "Post Graduate Teacher (Mathematics) and Head of Department";
    t.gender = "Female";
    t.maritalStatus = "Married";
    t.dom = QDate(2004, 11, 21);
    t.address = "Flat 1204, Tower B, Shri Ganesh Residency,\nNear Old Railway Crossing, "
                "Malviya Nagar Sector 7";
    t.city = "Thiruvananthapuram";
    t.state = "Dadra and Nagar Haveli and Daman and Diu";
    t.phone = "+91 141 2345678 / 98290 12345";
    t.email = "venkataraghavan.subramaniam@school.example.in";
    t.dob = QDate(1978, 2, 14);
    t.doj = QDate(2003, 7, 1);
    t.fatherName = "Subramaniam Chandrasekhara Iyer";
    t.motherName = "Lakshmi Subramaniam Chandrasekhara";
    t.husbandName = "Raghunathan Krishnamurthy Venkatesan";
    t.motherTongue = "Tamil";
    t.qualification = "M.Sc. (Mathematics), M.Ed., Ph.D. (Applied Statistics), "
                      "Diploma in Computer Applications";
    t.religion = "Hindu";
    t.bloodGroup = "AB+";
    t.payScale = "9300-34800 + GP 4800";
    t.monthInc = "July";
    t.yearRetire = "2038";
    QVERIFY(Teachers::save(t, true));
    frmTeacher screen;
    screen.show();
    // The screen opens on the short teacher stored first; Next moves to the long one.
    button(screen, "cmdNext")->click();
    // Lets pending layout and paint events run before the screen is grabbed.
    QCoreApplication::processEvents();
    QVERIFY(screen.grab().save(folder + "/teachers.png"));
}

// Creates the application object and runs every test slot; the moc include supplies the
// meta-object code for the class declared in this source.
QTEST_MAIN(TestTeachers)
#include "tst_teachers.moc"
