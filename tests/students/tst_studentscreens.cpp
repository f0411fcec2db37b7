/*
 * Drives the student office's three screens (application sale, registration and admission) the way
 * a clerk would, and checks what reaches the tables, the audit log, the printed receipts and the
 * message boxes. Each test builds its own TestDb and seeds it with settings() before any screen is
 * constructed, because the screens show the next receipt number, the fee and the list contents as
 * soon as they open. Message boxes are scripted through ScriptedMessages: answers and input texts
 * are queued before the click that raises them, and are used in queue order. Controls are reached
 * only by object name through the child, click, type and choose helpers.
 */
#include "Builders.h"
#include "ScriptedMessages.h"
#include "TestDb.h"
#include "TestOutput.h"

#include "core/DataEvents.h"
#include "core/Globals.h"
#include "core/screens/ScreenRegistry.h"
#include "fees/Dues.h"
#include "masters/ClassSections.h"
#include "masters/Houses.h"
#include "masters/Transport.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"
#include "students/Applications.h"
#include "students/screens/FrmAdmission.h"
#include "students/screens/FrmRegistration.h"
#include "students/screens/StudentReceipts.h"
#include "students/screens/StudentsScreens.h"
#include "students/screens/frmApplication.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>
#include <QTreeWidget>

// The three counters' screens as the clerk uses them, and the receipts they print.
class TestStudentScreens : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void applicationSaveDeleteAndPrint();
    void applicationFollowsSalesElsewhere();
    void busyStoreRefusalReachesTheScreen();
    void registrationNumbersListAndDelete();
    void registrationRefusesBadExamDates();
    void admissionAsksBeforeAPartialSave();
    void admissionChecksTransportAndBirthDate();
    void admissionListsFollowMastersSavedElsewhere();
    void receiptsCarryTheAmountInWords();
    void roadOfANewStudent();
    void admissionTakesWhatTheRegistrationHolds();
    void registrationTakesWhatTheApplicationHolds();
    void menuItemsOpenTheScreens();
    void registrationListFollowsFocusAndSession();
};

namespace
{

// Searches the screen's whole child tree by object name. A missing name calls qFatal and stops the
// entire run, so a control renamed on a screen fails loudly rather than giving a null pointer.
template <typename T> T* child(QWidget& screen, const char* name)
{
    auto* w = screen.findChild<T*>(QLatin1String(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

void click(QWidget& screen, const char* button)
{
    // click() runs the button's clicked handler synchronously, so the test can check the database
    // and the messages on the very next line.
    child<QPushButton>(screen, button)->click();
}

void type(QWidget& screen, const char* box, const QString& text)
{
    auto* edit = child<QLineEdit>(screen, box);
    // Clearing first makes a second type() on the same box replace its text instead of appending
    // to it.
    edit->clear();
    // Real key events pass through the screen's own input handling; the later checks that typed
    // lower case comes back in capitals depend on this.
    QTest::keyClicks(edit, text);
}

void choose(QWidget& screen, const char* box, const QString& text)
{
    auto* combo = child<QComboBox>(screen, box);
    const int i = combo->findText(text);
    // Inside this helper the check returns only from choose(); the failure is still recorded, but
    // the calling test carries on.
    QVERIFY2(i >= 0, qPrintable(text));
    combo->setCurrentIndex(i);
    // setCurrentIndex alone does not emit activated, which Qt raises only for user picks, so it is
    // emitted by hand for handlers connected to it.
    emit combo->activated(i);
}

void settings(const TestDb& db)
{
    // A single settings row: session 2003-2004 with an application fee of 150 and a registration
    // fee of 250, which the screens show as their opening amounts.
    db.exec("insert into generaladmn (session, Financialyear, applicationfee, registrationfee) "
            "values ('2003-2004', 2003, 150, 250)");
    // The school's name and address appear on printed receipts; the registration receipt is
    // checked for "12 CIVIL LINES, JAIPUR".
    db.exec("insert into libdtl (libname, add1, city) values ('KAVRO PUBLIC SCHOOL', "
            "'12 CIVIL LINES', 'JAIPUR')");
    // BLUE is inserted first, and the admission form is expected to open with BLUE as its house.
    db.exec("insert into house (house) values ('BLUE'), ('RED')");
    // The screens read the session, financial year and school name from the program globals, so
    // these must agree with the seeded rows.
    globals().CurrentSession = "2003-2004";
    globals().FinancialYear = 2003;
    globals().SchoolName = "KAVRO PUBLIC SCHOOL";
}

// Fills the admission form with a complete student.
void fillStudent(FrmAdmission& screen, const QString& registrationNo)
{
    // The registration has to exist and still be open, and class I-A must already have been built
    // with Builders::classSection, or the choose() below fails.
    auto* list = child<QTreeWidget>(screen, "LvwReg");
    const auto found = list->findItems(registrationNo, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    // Picking the registration is what links the new student to it; itemClicked is emitted by
    // hand, as a mouse click would do.
    emit list->itemClicked(found.first(), 0);
    // Masked dates are typed as ddMMyyyy digits: "01072003" is 1 July 2003, and "05091996" is 5
    // September 1996 for the birth date.
    type(screen, "MskJDate", "01072003");
    type(screen, "txtfname", "asha");
    type(screen, "txtlname", "verma");
    type(screen, "MskDOB", "05091996");
    choose(screen, "cmbclass", "I-A");
    choose(screen, "CmbSex", "FEMALE");
    type(screen, "TxtFatherName", "raj verma");
    type(screen, "TxtAddress1", "12 main road");
}

} // namespace

void TestStudentScreens::init()
{
    // QtTest calls init before every test, so resetting the globals here keeps one test's session
    // or school name out of the next.
    globals() = ProgramValues{};
}

void TestStudentScreens::applicationSaveDeleteAndPrint()
{
    TestDb db;
    settings(db);
    ScriptedMessages msgs;
    frmApplication screen;
    // With no sales yet the first receipt number is 1, the amount is the 150 application fee and
    // the date is today.
    QCOMPARE(child<QLineEdit>(screen, "TxtReceiptNo")->text(), QString("1"));
    QCOMPARE(child<QLineEdit>(screen, "TxtAmount")->text(), QString("150"));
    QCOMPARE(child<QDateEdit>(screen, "DTPicker1")->date(), QDate::currentDate());

    type(screen, "TxtName", "o'neil kumar");
    click(screen, "CmdSave");
    // A save without a father's name is refused: nothing is stored and the typed name stays,
    // already in capitals.
    QCOMPARE(msgs.last().text, QString("Enter Father Name"));
    QCOMPARE(db.count("application"), 0);
    QCOMPARE(child<QLineEdit>(screen, "TxtName")->text(), QString("O'NEIL KUMAR")); // kept

    type(screen, "TxtFatherName", "suresh o'neil");
    TestOutput::keepShot(screen, "frmApplication");
    // This No is kept for the "Print Receipt" yes/no question asked after saving, so no report
    // opens.
    msgs.answer(Msg::Answer::No);
    click(screen, "CmdSave");
    QCOMPARE(msgs.last().text, QString("Saved with Receipt No. 1.\nPrint Receipt"));
    QCOMPARE(msgs.last().buttons, Msg::Buttons::YesNo);
    QCOMPARE(db.value("select applicantname from application where receiptno = 1").toString(),
             QString("O'NEIL KUMAR"));
    // After the save the form is blank for the next sale and the receipt number has moved on to 2.
    QCOMPARE(child<QLineEdit>(screen, "TxtReceiptNo")->text(), QString("2"));
    QVERIFY(child<QLineEdit>(screen, "TxtName")->text().isEmpty());

    // Print asks for the number; nothing or 0 prints nothing.
    msgs.input(QString("0"));
    // Input "0" is consumed by the number prompt and prints nothing; "1" then sets up the report
    // for receipt 1 only.
    click(screen, "CmdPrint");
    msgs.input(QString("1"));
    click(screen, "CmdPrint");
    QCOMPARE(ReportComponent()->windowTitle(), QString("Application Form receipt"));
    QCOMPARE(ReportComponent()->selectionFormula(), QString("{Application.ReceiptNo}=1"));

    // Clearing the record here lets shown() count only the messages raised by the delete attempts
    // below.
    msgs.clear();
    msgs.input(QString(""));
    click(screen, "CmdDelete");
    QCOMPARE(msgs.shown().size(), 1); // only the input box
    // An unknown receipt number is reported with the title "Unavailable Data" and nothing is
    // asked.
    msgs.input(QString("9"));
    click(screen, "CmdDelete");
    QCOMPARE(msgs.last().text, QString("Receipt does not exists"));
    QCOMPARE(msgs.last().title, QString("Unavailable Data"));
    msgs.input(QString("1"));
    // The number comes first, then Yes to the confirmation that names the applicant and the
    // receipt date as dd/MM/yyyy.
    msgs.answer(Msg::Answer::Yes);
    click(screen, "CmdDelete");
    // The confirmation is the second-to-last message, because "Receipt Deleted" follows it.
    QCOMPARE(msgs.shown().at(msgs.shown().size() - 2).text,
             QString("Applicant Name : O'NEIL KUMAR\nReceipt Date : %1\nDo you want to delete "
                     "receipt 1")
                 .arg(QDate::currentDate().toString("dd/MM/yyyy")));
    QCOMPARE(msgs.last().text, QString("Receipt Deleted"));
    QCOMPARE(db.count("application"), 0);
    // The money taken back is in the audit log, with whom it was for.
    QCOMPARE(db.count("auditlog", "kind = 'APPLICATION DELETED' and receiptno = 1 and year = "
                                  "2003 and amount = 150 and details like 'O''NEIL KUMAR%'"),
             1);
}

void TestStudentScreens::applicationFollowsSalesElsewhere()
{
    TestDb db;
    settings(db);
    ScriptedMessages msgs;
    frmApplication screen;
    // The name is typed before the outside change to prove the refresh keeps what the clerk has
    // already entered.
    type(screen, "TxtName", "asha");
    // Another PC sells a form and the fee goes up.
    Builders::exec("insert into application (receiptno, receiptdate, session, applicantname, "
                   "amount, financialyear) values (1, '2003-06-10', '2003-2004', 'BINA', 150, "
                   "2003)");
    // No button is pressed after these writes, so the checks below need the open screen to follow
    // the outside changes by itself: receipt 2 after the sale of 1, fee 175.
    Builders::exec("update generaladmn set applicationfee = 175");
    QCOMPARE(child<QLineEdit>(screen, "TxtReceiptNo")->text(), QString("2"));
    QCOMPARE(child<QLineEdit>(screen, "TxtAmount")->text(), QString("175"));
    QCOMPARE(child<QLineEdit>(screen, "TxtName")->text(), QString("ASHA"));
}

// Another program holds the store: the sale is refused with the store's own reason, and the
// form keeps what was typed.
void TestStudentScreens::busyStoreRefusalReachesTheScreen()
{
    TestDb db;
    settings(db);
    ScriptedMessages msgs;
    frmApplication screen;
    type(screen, "TxtName", "asha");
    type(screen, "TxtFatherName", "raj");
    // The hold lasts only for the one click and is released at once, so the test's own count below
    // is not blocked.
    db.hold("application");
    click(screen, "CmdSave");
    db.stopHolding();
    // Exactly one message, the refusal; no print question follows, because nothing was saved.
    QCOMPARE(msgs.shown().size(), 1);
    const QString busy =
        QStringLiteral("Error :Another PC is saving just now; nothing was stored. Try again.");
    // On a server the text is the database's own words after "Error :", so only that prefix can be
    // checked.
    if (TestDb::onServer()) // a held table, not another save: the server's own words
        QVERIFY2(msgs.last().text.startsWith("Error :"), qPrintable(msgs.last().text));
    else
        QCOMPARE(msgs.last().text, busy);
    QCOMPARE(db.count("application"), 0);
    QCOMPARE(child<QLineEdit>(screen, "TxtName")->text(), QString("ASHA"));
    // The receipt number stays 1 because the refused sale used no number.
    QCOMPARE(child<QLineEdit>(screen, "TxtReceiptNo")->text(), QString("1"));
}

void TestStudentScreens::registrationNumbersListAndDelete()
{
    TestDb db;
    settings(db);
    Builders::classSection("I", "A");
    ScriptedMessages msgs;
    FrmRegistration screen;
    // Registration numbers are the session followed by a four-digit serial, so the first of
    // 2003-2004 is 2003-2004/0001, and the amount is the 250 registration fee.
    QCOMPARE(child<QLineEdit>(screen, "TxtRegistrationNo")->text(), QString("2003-2004/0001"));
    QCOMPARE(child<QLineEdit>(screen, "TxtAmount")->text(), QString("250"));
    for (const char* name : {"asha", "bina"}) {
        type(screen, "TxtFName", name);
        type(screen, "TxtLName", "verma");
        type(screen, "TxtFatherName", "raj verma");
        type(screen, "TxtAddress", "12 main road");
        type(screen, "TxtCity", "jaipur");
        choose(screen, "CmbClass", "I-A");
        // The No answers each save's print question; it is queued again on every turn of the loop
        // because each answer is used once.
        msgs.answer(Msg::Answer::No);
        click(screen, "CmdSave");
    }
    // Two saves later the serial and the receipt are both on 3.
    QCOMPARE(child<QLineEdit>(screen, "TxtRegistrationNo")->text(), QString("2003-2004/0003"));
    QCOMPARE(child<QLineEdit>(screen, "TxtReceiptNo")->text(), QString("3"));
    QCOMPARE(child<QLineEdit>(screen, "TxtCity")->text(), QString("JAIPUR")); // kept for the next
    choose(screen, "CmbSession", "2004-2005");
    // Numbering runs per session: a new session starts again at /0001. Switching back keeps the
    // rest of the test in 2003-2004.
    QCOMPARE(child<QLineEdit>(screen, "TxtRegistrationNo")->text(), QString("2004-2005/0001"));
    choose(screen, "CmbSession", "2003-2004");

    // One of them is admitted.
    Builders::Student s;
    s.enrolno = "2003-2004/0001";
    Builders::student(s);
    // Linking the student to 2003-2004/0001 makes that registration count as admitted, which the
    // delete below must refuse.
    db.exec("update studentmaster set registrationno = '2003-2004/0001'");

    auto* list = child<QTreeWidget>(screen, "lvwReg");
    // Show opens the list and locks the session and Save until it is closed.
    click(screen, "CmdShow");
    QVERIFY(!list->isHidden());
    QVERIFY(!child<QComboBox>(screen, "CmbSession")->isEnabled());
    QVERIFY(!child<QPushButton>(screen, "CmdSave")->isEnabled());
    QCOMPARE(list->topLevelItemCount(), 2);
    // The newer registration, 0002, is the first row; column 3 holds the full name.
    QCOMPARE(list->topLevelItem(0)->text(0), QString("2003-2004/0002"));
    QCOMPARE(list->topLevelItem(0)->text(3), QString("BINA VERMA"));
    TestOutput::keepShot(screen, "FrmRegistration-list");

    // Delete with no row selected only asks for a selection.
    click(screen, "CmdDelete");
    QCOMPARE(msgs.last().text, QString("Select Receipt to Delete"));
    list->setCurrentItem(list->topLevelItem(1));
    click(screen, "CmdDelete");
    // An admitted registration cannot be deleted, and the refusal writes no audit row.
    QCOMPARE(msgs.last().text, QString("Student is admitted, can't delete"));
    QCOMPARE(db.count("registration"), 2);
    QCOMPARE(db.count("auditlog"), 0);
    list->setCurrentItem(list->topLevelItem(0));
    msgs.answer(Msg::Answer::Yes);
    click(screen, "CmdDelete");
    QCOMPARE(msgs.last().text, QString("Receipt Deleted"));
    QCOMPARE(db.count("registration"), 1);
    // A deletion logs the receipt, financial year, fee and the name with the registration number.
    QCOMPARE(db.count("auditlog", "kind = 'REGISTRATION DELETED' and receiptno = 2 and year = "
                                  "2003 and amount = 250 and details like "
                                  "'BINA VERMA, 2003-2004/0002%'"),
             1);
    QCOMPARE(list->topLevelItemCount(), 1);
    // A second Show hides the list and restores the entry buttons; Delete stays off until the list
    // is shown again.
    click(screen, "CmdShow");
    QVERIFY(list->isHidden());
    QVERIFY(child<QPushButton>(screen, "CmdSave")->isEnabled());
    QVERIFY(!child<QPushButton>(screen, "CmdDelete")->isEnabled());
}

void TestStudentScreens::registrationRefusesBadExamDates()
{
    TestDb db;
    settings(db);
    Builders::classSection("I", "A");
    ScriptedMessages msgs;
    FrmRegistration screen;
    type(screen, "TxtFName", "asha");
    type(screen, "TxtFatherName", "raj");
    choose(screen, "CmbClass", "I-A");
    // 31 February 2004 is rejected as not a date before any other rule is checked.
    type(screen, "MskExamDate", "31022004");
    click(screen, "CmdSave");
    QCOMPARE(msgs.last().text, QString("Entered Date is not a valid Date"));
    QCOMPARE(msgs.last().title, QString("Invalid Data"));
    // 1 January 2001 is a real date but earlier than today, so it is refused too, and nothing is
    // stored.
    type(screen, "MskExamDate", "01012001");
    click(screen, "CmdSave");
    QVERIFY(msgs.last().text.startsWith("Exam Date can not be earlier then Today i. e. "));
    QCOMPARE(db.count("registration"), 0);
    QCOMPARE(child<QLineEdit>(screen, "TxtFName")->text(), QString("ASHA"));

    // A date after today goes back to today when the picker is left.
    auto* date = child<QDateEdit>(screen, "txtDate");
    date->setDate(QDate::currentDate().addDays(1));
    // A FocusOut sent straight to the picker runs the screen's leave check without needing a shown
    // window.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(date, &out);
    QCOMPARE(date->date(), QDate::currentDate());
}

void TestStudentScreens::admissionAsksBeforeAPartialSave()
{
    TestDb db;
    settings(db);
    const int cls = Builders::classSection("I", "A");
    // Both registrations are inserted directly, with only the fields the list shows and the form
    // takes over.
    db.exec("insert into registration (receiptno, session, registrationno, applicantfname, "
            "fathername) values (1, '2003-2004', '2003-2004/0001', 'ASHA', 'RAJ'), "
            "(2, '2003-2004', '2003-2004/0002', 'BINA', 'RAM')");
    ScriptedMessages msgs;
    FrmAdmission screen;
    // A new form offers the session's first enrolment number, nationality INDIAN and the first
    // house.
    QCOMPARE(child<QLineEdit>(screen, "txtenrollment")->text(), QString("2003-2004/0001"));
    QCOMPARE(child<QLineEdit>(screen, "txtnation")->text(), QString("INDIAN"));
    QCOMPARE(child<QComboBox>(screen, "CmbHome")->currentText(), QString("BLUE"));
    QCOMPARE(child<QTreeWidget>(screen, "LvwReg")->topLevelItemCount(), 2);
    fillStudent(screen, "2003-2004/0001");
    QCOMPARE(child<QLineEdit>(screen, "TxtRegistration")->text(), QString("2003-2004/0001"));
    // The address is cleared after fillStudent so the save finds it missing.
    child<QLineEdit>(screen, "TxtAddress1")->clear();
    // Where the school mails the parent receipts and notices.
    type(screen, "TxtEmail", " asha.parents@home.example ");

    // Queued in order: OK for the missing-address warning, then No to storing partial information.
    msgs.answer(Msg::Answer::Ok);
    msgs.answer(Msg::Answer::No);
    click(screen, "CmdSave");
    QCOMPARE(msgs.shown().at(0).text, QString("Please Enter the Address"));
    QCOMPARE(msgs.last().text, QString("Do you want to store partial information"));
    QCOMPARE(msgs.last().title, QString("Partial Data Save"));
    QCOMPARE(db.count("studentmaster"), 0);
    QCOMPARE(child<QLineEdit>(screen, "txtfname")->text(), QString("ASHA")); // kept

    msgs.clear();
    // The photograph is chosen before the second save so its path can be checked on the stored
    // row.
    screen.choosePhoto(QFINDTESTDATA("../../src/app/pictures/background.png"));
    click(screen, "CmdSave"); // Yes to the question, OK to the rest
    QCOMPARE(msgs.last().text, QString("Record Saved"));
    // Saved with the address missing, the student is flagged as a partial entry, "Y".
    QCOMPARE(db.value("select partialentry from studentmaster").toString(), QString("Y"));
    // Typed as every box of the form, in capitals; mail takes an address in any case.
    QCOMPARE(db.value("select email from studentmaster").toString(),
             QString("ASHA.PARENTS@HOME.EXAMPLE"));
    QCOMPARE(db.value("select classid from studentdetail").toInt(), cls);
    QVERIFY(db.value("select photopath from studentmaster").toString().endsWith("background.png"));
    // The next blank record: the next number, the registration gone, no photograph.
    QCOMPARE(child<QLineEdit>(screen, "txtenrollment")->text(), QString("2003-2004/0002"));
    QCOMPARE(child<QTreeWidget>(screen, "LvwReg")->topLevelItemCount(), 1);
    QVERIFY(child<QLineEdit>(screen, "TxtRegistration")->text().isEmpty());
    // Another office PC admits a student meanwhile (nothing is announced on this PC): the
    // clerk is told the number given.
    Builders::Student other;
    other.enrolno = "2003-2004/0002";
    other.session = "2003-2004";
    {
        // Blocking the event hub's signals writes the second student without telling the open
        // form, so it still offers 2003-2004/0002.
        const QSignalBlocker elsewhere(&DataEvents::instance());
        Builders::student(other);
    }
    fillStudent(screen, "2003-2004/0002");
    // On save the form gives the next free number, 0003, and says so in the message.
    click(screen, "CmdSave");
    QCOMPARE(msgs.last().text,
             QString("Record Saved\nThe student's enrolment number is 2003-2004/0003."));
    // The photograph is not carried over from the previous save, and this student is complete, so
    // partial entry is "N".
    QVERIFY(db.value("select photopath from studentmaster where enrolno = '2003-2004/0003'")
                .toString()
                .isEmpty());
    QCOMPARE(db.value("select partialentry from studentmaster where enrolno = '2003-2004/0003'")
                 .toString(),
             QString("N"));
}

void TestStudentScreens::admissionChecksTransportAndBirthDate()
{
    TestDb db;
    settings(db);
    Builders::classSection("I", "A");
    db.exec("insert into registration (receiptno, session, registrationno, applicantfname, "
            "fathername) values (1, '2003-2004', '2003-2004/0001', 'ASHA', 'RAJ')");
    // Stop numbers 4 and 7 are what the student row stores; the names are what the lists show.
    db.exec("insert into stoppagemaster (stoppageno, location, fee) values (4, 'GATE', 100), "
            "(7, 'MALL ROAD', 150)");
    // The route lists its stops by name, separated by a comma.
    db.exec("insert into route (routeid, route, routedetail) values (1, 'R1', 'GATE,MALL ROAD')");
    ScriptedMessages msgs;
    FrmAdmission screen;
    fillStudent(screen, "2003-2004/0001");
    choose(screen, "TxtRoute", "R1");
    auto* pickup = child<QComboBox>(screen, "CmbPickup");
    auto* drop = child<QComboBox>(screen, "CmbDrop");
    // The pickup list holds an empty entry plus the route's two stops.
    QCOMPARE(pickup->count(), 3);
    choose(screen, "CmbPickup", "MALL ROAD");
    QCOMPARE(drop->currentText(), QString("MALL ROAD")); // copied while the drop was empty
    // Index 0 is the empty entry, so the save below finds no drop point.
    drop->setCurrentIndex(0);
    click(screen, "CmdSave");
    QCOMPARE(msgs.last().text, QString("Please Provide Drop Point"));
    QCOMPARE(db.count("studentmaster"), 0);
    choose(screen, "CmbDrop", "GATE");
    // Choosing GUARDIANS shows the guardian frame; isVisibleTo is used because the screen itself
    // is never shown.
    choose(screen, "CmbWhom", "GUARDIANS");
    QVERIFY(child<QWidget>(screen, "FraGuardian")->isVisibleTo(&screen));
    type(screen, "TxtGar", "uncle");
    TestOutput::keepShot(screen, "FrmAdmission-guardian");
    click(screen, "CmdSave");
    QCOMPARE(msgs.last().text, QString("Record Saved"));
    // After the save the form is reset and the guardian frame hidden again.
    QVERIFY(!child<QWidget>(screen, "FraGuardian")->isVisibleTo(&screen));
    // The stops are stored by number: pickup MALL ROAD is 7, drop GATE is 4.
    QCOMPARE(db.value("select pickuppoint from studentmaster").toInt(), 7);
    QCOMPARE(db.value("select droppoint from studentmaster").toInt(), 4);
    QCOMPARE(db.value("select grname from studentmaster").toString(), QString("UNCLE"));

    // Leaving the date of birth with a month of 13.
    Builders::exec("insert into registration (receiptno, session, registrationno, "
                   "applicantfname) values (2, '2003-2004', '2003-2004/0002', 'BINA')");
    // The first registration is admitted by now, so the list's first row is the newly inserted
    // 0002.
    emit child<QTreeWidget>(screen, "LvwReg")
        ->itemClicked(child<QTreeWidget>(screen, "LvwReg")->topLevelItem(0), 0);
    type(screen, "MskDOB", "10131996");
    // The birth date is checked when the box is left, so a FocusOut with a tab reason is sent.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(child<QLineEdit>(screen, "MskDOB"), &out);
    QCOMPARE(msgs.last().text, QString("The Month should be between 1 to 12 only"));
    QCOMPARE(msgs.last().title, QString("Invalid Data"));
}

// Houses, routes and class-sections stored on their own screens show in an open admission
// form at once, what was chosen staying chosen.
void TestStudentScreens::admissionListsFollowMastersSavedElsewhere()
{
    TestDb db;
    settings(db);
    ScriptedMessages msgs;
    FrmAdmission screen;
    choose(screen, "CmbHome", "RED");
    // Each master is saved through its own module while the form is open; std::nullopt stands for
    // a new record rather than an edit.
    QVERIFY(Houses::save("GREEN", std::nullopt));
    QVERIFY(Transport::saveStoppage("GATE", "100", std::nullopt));
    QVERIFY(Transport::saveRoute({"R1", "GATE", "GATE", "BUS", "", "", ""}, std::nullopt));
    // The new section's class has to be passed with its existing sort order, read from the class
    // table.
    const int order = db.value("select sortorder from class where class = 'II'").toInt();
    QVERIFY(ClassSections::create({{"II", order}}, {"B"}));
    QVERIFY(child<QComboBox>(screen, "CmbHome")->findText("GREEN") >= 0);
    // Refreshing the house list must keep RED, which the clerk chose before the change.
    QCOMPARE(child<QComboBox>(screen, "CmbHome")->currentText(), QString("RED"));
    QVERIFY(child<QComboBox>(screen, "TxtRoute")->findText("R1") >= 0);
    QVERIFY(child<QComboBox>(screen, "cmbclass")->findText("II-B") >= 0);
    // The refreshes show no message at all.
    QVERIFY(msgs.shown().isEmpty());
}

void TestStudentScreens::receiptsCarryTheAmountInWords()
{
    TestDb db;
    settings(db);
    // Apostrophes are doubled in the SQL literals; the receipts must print them single.
    db.exec("insert into application (receiptno, receiptdate, session, applicantname, "
            "fathername, class, amount, totalinwords, financialyear) values (1, '2003-06-10', "
            "'2003-2004', 'O''NEIL KUMAR', 'SURESH O''NEIL', '', 1512, "
            "'One Thousand Five Hundred Twelve Only', 2003)");
    db.exec("insert into registration (receiptno, receiptdate, session, registrationno, "
            "applicantfname, applicantlname, fathername, class, examdate, amount, totalinwords) "
            "values (1, '2003-06-10', '2003-2004', '2003-2004/0001', 'ASHA', 'D''SOUZA', 'RAJ', "
            "'I-A', '2003-06-20', 250, 'Two Hundred Fifty Only')");
    ScriptedMessages msgs;
    const QString folder = db.folder();
    // Each prepare call sets up the shared report component for one receipt number and title, and
    // the render that follows writes it out as a PDF.
    StudentReceipts::prepareApplication(1, "Application Fee receipt");
    QVERIFY(ReportComponent()->renderToPdf(folder + "/app.pdf"));
    StudentReceipts::prepareRegistration(1, "Registration Fee Receipt");
    QVERIFY(ReportComponent()->renderToPdf(folder + "/reg.pdf"));
    QVERIFY(msgs.shown().isEmpty());
    const QString app = TestOutput::pdfText(folder + "/app.pdf");
    const QString reg = TestOutput::pdfText(folder + "/reg.pdf");
    // pdfText gives a null string when the external pdftotext tool is missing, and the test is
    // then skipped rather than failed.
    if (app.isNull())
        QSKIP("pdftotext is not installed");
    // Dates print as dd/MM/yyyy and the amount as "Rs. 1512/-", beside the words kept in
    // totalinwords.
    for (const char* text : {"KAVRO PUBLIC SCHOOL", "O'NEIL KUMAR", "SURESH O'NEIL",
                             "One Thousand Five Hundred Twelve Only", "Rs. 1512/-", "10/06/2003",
                             "Cashier's Signature"})
        QVERIFY2(app.contains(text), text);
    QVERIFY(!app.contains("O''NEIL"));
    // The registration receipt joins first and last name, and the school's address line as "add1,
    // city".
    for (const char* text : {"2003-2004/0001", "ASHA D'SOUZA", "Two Hundred Fifty Only", "I-A",
                             "20/06/2003", "12 CIVIL LINES, JAIPUR"})
        QVERIFY2(reg.contains(text), text);
    TestOutput::keepPdf(folder + "/app.pdf", "applicationReceipt.pdf");
    TestOutput::keepPdf(folder + "/reg.pdf", "regReceipt.pdf");
}

void TestStudentScreens::roadOfANewStudent()
{
    TestDb db;
    settings(db);
    const int cls = Builders::classSection("I", "A");
    // An April fee structure for class I-A: tuition 500 plus library 50, so 550 is due.
    const auto april = Builders::feeStructure("2003-2004", cls, "APRIL", "2003-04-10",
                                              {{"TUITION", 500}, {"LIBRARY", 50}});
    // The check expects GenerateDues to return a false value for the session and breakup.
    QVERIFY(!GenerateDues({"2003-2004", april.breakupId, ""}));
    // The generation log row records that dues for this breakup were generated on 1 April; the 550
    // checked at the end is expected to follow it.
    db.exec("insert into duegenlog (session, breakupid, gendate, duedate, enrolno) "
            "values ('2003-2004', ?, '2003-04-01', '2003-04-10', '')",
            {april.breakupId});
    ScriptedMessages msgs;

    frmApplication application;
    type(application, "TxtName", "asha verma");
    type(application, "TxtFatherName", "raj verma");
    msgs.answer(Msg::Answer::No);
    click(application, "CmdSave");
    QCOMPARE(db.count("application"), 1);

    FrmRegistration registration;
    type(registration, "TxtFName", "asha");
    type(registration, "TxtLName", "verma");
    type(registration, "TxtFatherName", "raj verma");
    type(registration, "TxtAddress", "12 main road");
    type(registration, "TxtCity", "jaipur");
    type(registration, "TxtPhone", "98290 12345");
    choose(registration, "CmbClass", "I-A");
    // The exam date is set a week ahead so it passes the not-before-today rule.
    type(registration, "MskExamDate", QDate::currentDate().addDays(7).toString("ddMMyyyy"));
    TestOutput::keepShot(registration, "FrmRegistration");
    msgs.answer(Msg::Answer::No);
    click(registration, "CmdSave");
    QCOMPARE(db.value("select registrationno from registration").toString(),
             QString("2003-2004/0001"));

    FrmAdmission admission;
    fillStudent(admission, "2003-2004/0001");
    type(admission, "TxtMotherName", "sita verma");
    // The occupation and previous-class boxes are editable combos, so their text is set directly
    // rather than chosen.
    child<QComboBox>(admission, "TxtOccupation")->setCurrentText("ENGINEER");
    type(admission, "TxtPhone", "98290 12345");
    type(admission, "TxtCAddress", "12 main road");
    type(admission, "TxtCCity", "jaipur");
    type(admission, "TxtPrevSch1", "little angels school");
    type(admission, "MskYfrom1", "2001");
    type(admission, "MskYTo1", "2003");
    child<QComboBox>(admission, "CmbClass1")->setEditText("LKG");
    admission.choosePhoto(QFINDTESTDATA("../../src/app/pictures/background.png"));
    admission.resize(1000, 720);
    TestOutput::keepShot(admission, "FrmAdmission");
    click(admission, "CmdSave");
    QCOMPARE(msgs.last().text, QString("Record Saved"));

    const QString enrol = "2003-2004/0001";
    // Admission marks the registration as admitted.
    QCOMPARE(db.value("select admitted from registration").toString(), QString("Y"));
    QCOMPARE(db.value("select fname || ' ' || lname from studentmaster where enrolno = ?", {enrol})
                 .toString(),
             QString("ASHA VERMA"));
    // The class list of the session reads him through his detail row.
    QCOMPARE(db.value("select count(*) from studentmaster sm join studentdetail sd on "
                      "sd.enrolno = sm.enrolno where sd.session = '2003-2004' and sd.classid = ? "
                      "and sm.enrolled = 'Y'",
                      {cls})
                 .toInt(),
             1);
    // 550 is 500 tuition plus 50 library for the new student.
    QCOMPARE(db.value("select total from duemast where enrolno = ?", {enrol}).toInt(), 550);
}

// Choosing the registration fills every box it holds; the clerk adds the rest, may change
// what was filled, and the student is stored with both.
void TestStudentScreens::admissionTakesWhatTheRegistrationHolds()
{
    TestDb db;
    settings(db);
    const int cls = Builders::classSection("I", "A");
    Builders::classSection("II", "B");
    // Saving through Registrations::save stores the registration as the registration screen would,
    // with a date of 10 June 2003.
    Registrations::Form reg = Builders::registrationForm();
    reg.address = "12 MAIN ROAD";
    reg.city = "JAIPUR";
    reg.phone = "98290 12345";
    QVERIFY(Registrations::save(reg, QDate(2003, 6, 10)).ok());
    ScriptedMessages msgs;

    FrmAdmission screen;
    auto* list = child<QTreeWidget>(screen, "LvwReg");
    emit list->itemClicked(list->findItems("2003-2004/0001", Qt::MatchExactly).first(), 0);
    // The permanent address and city are also copied into the current-address boxes.
    const QList<QPair<const char*, QString>> filled = {{"TxtRegistration", "2003-2004/0001"},
                                                       {"txtfname", "ASHA"},
                                                       {"txtlname", "VERMA"},
                                                       {"TxtFatherName", "RAJ VERMA"},
                                                       {"TxtAddress1", "12 MAIN ROAD"},
                                                       {"TxtCity", "JAIPUR"},
                                                       {"TxtCAddress", "12 MAIN ROAD"},
                                                       {"TxtCCity", "JAIPUR"},
                                                       {"TxtPhone", "98290 12345"}};
    for (const auto& [box, text] : filled)
        QCOMPARE(child<QLineEdit>(screen, box)->text(), text);
    // The class is compared by its stored id rather than by its text.
    QCOMPARE(child<QComboBox>(screen, "cmbclass")->currentData().toInt(), cls);
    QCOMPARE(child<QLineEdit>(screen, "txtnation")->text(), QString("INDIAN")); // default kept
    TestOutput::keepShot(screen, "FrmAdmissionFromRegistration");

    type(screen, "txtlname", "sharma"); // still the clerk's to change
    type(screen, "MskJDate", "01072003");
    type(screen, "MskDOB", "05091996");
    choose(screen, "CmbSex", "FEMALE");
    // Three answers are queued in order for the prompts this save raises; each is used once.
    msgs.answer(Msg::Answer::Ok);
    msgs.answer(Msg::Answer::Yes);
    msgs.answer(Msg::Answer::Ok);
    click(screen, "CmdSave");
    QCOMPARE(msgs.last().text, QString("Record Saved"));
    // The stored row carries both the registration's values and the clerk's change of last name to
    // SHARMA.
    QCOMPARE(db.value("select fname || ' ' || lname || ', ' || fathername || ', ' || permaddress1 "
                      "|| ', ' || permcity || ', ' || curraddress1 || ', ' || fphone || ', ' || "
                      "classid || ', ' || registrationno from studentmaster")
                 .toString(),
             QString("ASHA SHARMA, RAJ VERMA, 12 MAIN ROAD, JAIPUR, 12 MAIN ROAD, 98290 12345, "
                     "%1, 2003-2004/0001")
                 .arg(cls));
}

void TestStudentScreens::registrationTakesWhatTheApplicationHolds()
{
    TestDb db;
    settings(db);
    ScriptedMessages msgs;
    Applications::Form sold;
    sold.date = QDate(2003, 6, 1);
    // The double space is deliberate: the name is split at its first space, so the first name is
    // ASHA and the rest, RANI VERMA, is the last name.
    sold.applicantName = "ASHA  RANI VERMA";
    sold.fatherName = "RAJ VERMA";
    sold.session = "2003-2004";
    sold.amount = 150;
    sold.financialYear = 2003;
    QVERIFY(Applications::save(sold, QDate(2003, 6, 1)).ok());
    // The same form object is saved again under the previous session; only the current session's
    // form may be offered.
    sold.session = "2002-2003"; // another session's form is not offered
    sold.applicantName = "OLD";
    QVERIFY(Applications::save(sold, QDate(2003, 6, 1)).ok());

    FrmRegistration screen;
    auto* forms = child<QComboBox>(screen, "CmbApplication");
    QCOMPARE(forms->count(), 2); // an empty entry, then the one form of the session
    // The address is typed before the form is picked, to prove picking keeps fields the
    // application does not hold.
    type(screen, "TxtAddress", "12 main road");
    forms->setCurrentIndex(1);
    emit forms->activated(1);
    QCOMPARE(child<QLineEdit>(screen, "TxtFName")->text(), QString("ASHA"));
    QCOMPARE(child<QLineEdit>(screen, "TxtLName")->text(), QString("RANI VERMA"));
    QCOMPARE(child<QLineEdit>(screen, "TxtFatherName")->text(), QString("RAJ VERMA"));
    QCOMPARE(child<QLineEdit>(screen, "TxtAddress")->text(), QString("12 MAIN ROAD"));
}

void TestStudentScreens::menuItemsOpenTheScreens()
{
    TestDb db;
    ScriptedMessages msgs;
    ScreenRegistry registry;
    registerStudentsScreens(registry);
    const QList<QPair<QString, QString>> items = {{"mnuApp", "frmApplication"},
                                                  {"MnuRegistration", "FrmRegistration"},
                                                  {"MnuStuMaster", "FrmAdmission"},
                                                  {"MnuImportStudents", "FrmImportStudents"}};
    for (const auto& [menu, screen] : items) {
        // The unique_ptr owns each created screen and deletes it at the end of the loop turn.
        std::unique_ptr<QWidget> opened(registry.create(menu));
        QVERIFY(opened);
        // Each menu name opens a screen whose object name is the one listed; the database is
        // empty, and opening must show no message.
        QCOMPARE(opened->objectName(), screen);
    }
    QVERIFY(msgs.shown().isEmpty());
}

void TestStudentScreens::registrationListFollowsFocusAndSession()
{
    TestDb db;
    settings(db);
    db.exec("insert into registration (receiptno, session, registrationno, applicantfname) "
            "values (1, '2002-2003', '2002-2003/0001', 'ASHA'), "
            "(2, '2003-2004', '2003-2004/0001', 'BINA'), (3, '2003-2004', '2003-2004/0002', "
            "'CHARU')");
    ScriptedMessages msgs;
    FrmAdmission screen;
    // Focus only moves inside a shown, active window, so the test waits for activation before
    // setting focus.
    screen.show();
    QApplication::setActiveWindow(&screen);
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    auto* list = child<QTreeWidget>(screen, "LvwReg");
    child<QLineEdit>(screen, "txtfname")->setFocus();
    // QTRY_VERIFY retries for a while, since focus changes arrive as queued events.
    QTRY_VERIFY(list->isHidden());
    child<QLineEdit>(screen, "TxtRegistration")->setFocus();
    QTRY_VERIFY(list->isVisible());
    // Only the current session's registrations are listed: 2 of the 3 rows.
    QCOMPARE(list->topLevelItemCount(), 2);
    TestOutput::keepShot(screen, "FrmAdmission-registrations");
    // Down in the registration box moves focus into the list; Down again and Return pick
    // 2003-2004/0002 and close the list.
    QTest::keyClick(child<QLineEdit>(screen, "TxtRegistration"), Qt::Key_Down);
    QTRY_VERIFY(list->hasFocus());
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(list->isHidden());
    QCOMPARE(child<QLineEdit>(screen, "TxtRegistration")->text(), QString("2003-2004/0002"));

    // Changing the session changes both the offered enrolment number and the list, which now holds
    // only ASHA, with the first name in column 1.
    choose(screen, "cmbsession", "2002-2003");
    QCOMPARE(child<QLineEdit>(screen, "txtenrollment")->text(), QString("2002-2003/0001"));
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(1), QString("ASHA"));
}

// QTEST_MAIN supplies a QApplication and main(), and the moc include is needed because the
// Q_OBJECT test class is defined in this file.
QTEST_MAIN(TestStudentScreens)
#include "tst_studentscreens.moc"
