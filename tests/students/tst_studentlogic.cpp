/*
 * Exercises the application, registration and admission logic against a fresh TestDb in each test.
 * It covers receipt, registration and enrolment numbering, the order in which form checks refuse
 * input, how text and dates are stored, and what an admission writes or undoes. Forms come from
 * Builders and are saved with the fixed Today date, so date checks do not depend on the clock.
 * Save and admit return either the new number or a refusal carrying field, message and title;
 * remove, completeness and checkBirthDate return nothing on success and a refusal otherwise. Most
 * tests register first, because admission takes a registration number.
 */
#include "Builders.h"
#include "TestDb.h"

#include "core/Globals.h"
#include "fees/Dues.h"
#include "students/Admissions.h"
#include "students/Applications.h"
#include "students/Registrations.h"

#include <QTest>

// Numbering, checks and saves of the application, registration and admission counters.
class TestStudentLogic : public QObject
{
    Q_OBJECT
private slots:
    void firstReceiptsAreOneAndKeepRising();
    void deletingTheHighestReceiptFreesNoNumber();
    void applicationChecksInOrder();
    void registrationNumbersPerSession();
    void registrationChecks();
    void awkwardTextIsStoredAsTyped();
    void admittedRegistrationCannotBeDeleted();
    void enrolmentSerialsFollowTheLargest();
    void serialsStopAt9999();
    void admissionChecksInOrder();
    void birthDateOnLeavingItsBox();
    void admissionStoresStudentDetailAndFlag();
    void incompleteRecordIsPartial();
    void failingStatementLeavesNoTraceOfTheAdmission();
    void openRegistrationsAndRouteStops();
    void admittedStudentOwesTheSessionsGeneratedDues();
};

namespace
{

// Passed to every save as the current date, so checks against today give the same answer on any
// day; the refusal for an earlier exam date quotes it back.
const QDate Today(2003, 6, 10);

// Returns the registration number the save gave. On a refusal it prints the message and returns an
// empty string, so a later admission or comparison fails with the reason in the log instead of
// dereferencing an empty result.
QString registerOne(const QString& session, const QString& name = "ASHA")
{
    const auto saved = Registrations::save(Builders::registrationForm(session, name), Today);
    if (!saved) {
        qWarning("%s", qPrintable(saved.refusal().message));
        return {};
    }
    return saved->registrationNo;
}

// A student admitted straight into the table with the serial given.
void studentWithSerial(int serial, int classId)
{
    Builders::Student s;
    // The serial is padded to four digits with zeros, so 999 gives a number ending in /0999;
    // writing the row directly skips the admission checks and needs no registration.
    s.enrolno = QString("2003-2004/%1").arg(serial, 4, 10, QChar('0'));
    s.session = "2003-2004";
    s.classid = classId;
    Builders::student(s);
}

} // namespace

// Fees come from the generaladmn row: with no row the application fee reads as 0. The first
// receipt of each kind is 1. A later save in another session and financial year gets 2 rather than
// starting again. The stored row holds the amount in words, the receipt date in ISO form and, for
// a registration, the admitted flag N; lastapprecptno holds the last application receipt given.
void TestStudentLogic::firstReceiptsAreOneAndKeepRising()
{
    TestDb db;
    QCOMPARE(*Applications::applicationFee(), 0);
    db.exec("insert into generaladmn (session, applicationfee, registrationfee) "
            "values ('2003-2004', 100, 250)");
    QCOMPARE(*Applications::applicationFee(), 100);
    QCOMPARE(*Registrations::registrationFee(), 250);
    QCOMPARE(*Applications::proposedReceiptNo(), 1);
    QCOMPARE(*Registrations::proposedReceiptNo(), 1);
    Applications::Form a{Today, "MOHAN", "SOHAN", "2003-2004", "", 100, 2003};
    QCOMPARE(*Applications::save(a, Today), 1);
    QCOMPARE(Registrations::save(Builders::registrationForm("2003-2004"), Today)->receiptNo, 1);
    // Another session and financial year go on counting.
    a.session = "2004-2005";
    a.financialYear = 2004;
    QCOMPARE(*Applications::save(a, Today), 2);
    QCOMPARE(Registrations::save(Builders::registrationForm("2004-2005"), Today)->receiptNo, 2);
    QCOMPARE(db.value("select totalinwords from application where receiptno = 1").toString(),
             QString("One Hundred Only"));
    QCOMPARE(db.value("select receiptdate from application where receiptno = 1").toString(),
             QString("2003-06-10"));
    QCOMPARE(db.value("select lastapprecptno from generaladmn").toInt(), 2);
    QCOMPARE(db.value("select admitted from registration where receiptno = 1").toString(),
             QString("N"));
}

// The receipt number of a deleted application or registration is never given again; the
// registration number of the highest one is.
void TestStudentLogic::deletingTheHighestReceiptFreesNoNumber()
{
    TestDb db;
    db.exec("insert into generaladmn (session, applicationfee, registrationfee) "
            "values ('2003-2004', 100, 250)");
    const Applications::Form a{Today, "MOHAN", "SOHAN", "2003-2004", "", 100, 2003};
    QCOMPARE(*Applications::save(a, Today), 1);
    QCOMPARE(*Applications::save(a, Today), 2);
    // Removing the highest application (2) returns an empty result, yet the next proposal is 3,
    // not 2: the counter does not step back over a deleted receipt.
    QVERIFY(!Applications::remove(2));
    QCOMPARE(*Applications::proposedReceiptNo(), 3);
    QCOMPARE(*Applications::save(a, Today), 3);

    const auto form = Builders::registrationForm("2003-2004");
    QCOMPARE(Registrations::save(form, Today)->receiptNo, 1);
    const auto second = Registrations::save(form, Today);
    QCOMPARE(second->receiptNo, 2);
    // The second registration is removed. Its receipt number 2 is not given again, since the third
    // gets 3, but its registration number is: the third registration gets the same number the
    // removed one had.
    QVERIFY(!Registrations::remove(second->receiptNo, second->registrationNo));
    QCOMPARE(*Registrations::proposedReceiptNo(), 3);
    const auto third = Registrations::save(form, Today);
    QCOMPARE(third->receiptNo, 3);
    QCOMPARE(third->registrationNo, second->registrationNo);
    // A new financial year does not start them again.
    db.exec("update generaladmn set Financialyear = 2004, lastapprecptno = 0");
    // Resetting the financial year and the application counter leaves registration receipts going
    // on at 4 after the three already given.
    QCOMPARE(*Registrations::proposedReceiptNo(), 4);
}

void TestStudentLogic::applicationChecksInOrder()
{
    TestDb db;
    // Each case leaves one more field wrong than the earlier cases put right, so the refusal names
    // the first check that fails. A name of one space counts as blank. The father name is checked
    // next, then an application date one day after Today, whose refusal has no title. No refused
    // save may write a row.
    const struct {
        Applications::Form form;
        const char* field;
        const char* message;
        const char* title;
    } cases[] = {
        {{Today, " ", "", "2003-2004", "", 100, 2003},
         "TxtName",
         "Enter Applicant Name",
         "Incomplete Data"},
        {{Today, "A", "", "2003-2004", "", 100, 2003},
         "TxtFatherName",
         "Enter Father Name",
         "Incomplete Data"},
        {{Today.addDays(1), "A", "B", "2003-2004", "", 100, 2003},
         "DTPicker1",
         "Date Should Be Less Then Current Date",
         ""},
    };
    for (const auto& c : cases) {
        const auto saved = Applications::save(c.form, Today);
        QVERIFY(!saved);
        QCOMPARE(saved.refusal().field, QString(c.field));
        QCOMPARE(saved.refusal().message, QString(c.message));
        QCOMPARE(saved.refusal().title, QString(c.title));
    }
    QCOMPARE(db.count("application"), 0);
}

// A registration number is the session label, a slash and a four-digit serial counted per session.
// A second session starts at 0001 and does not disturb the first, whose next number is then 0003.
void TestStudentLogic::registrationNumbersPerSession()
{
    TestDb db;
    QCOMPARE(*Registrations::proposedRegistrationNo("2003-2004"), QString("2003-2004/0001"));
    QCOMPARE(registerOne("2003-2004"), QString("2003-2004/0001"));
    QCOMPARE(*Registrations::proposedRegistrationNo("2003-2004"), QString("2003-2004/0002"));
    QCOMPARE(registerOne("2003-2004"), QString("2003-2004/0002"));
    QCOMPARE(*Registrations::proposedRegistrationNo("2004-2005"), QString("2004-2005/0001"));
    QCOMPARE(registerOne("2004-2005"), QString("2004-2005/0001"));
    QCOMPARE(registerOne("2003-2004"), QString("2003-2004/0003"));
    // The number is taken at the save: a number shown on another PC does not repeat.
    const auto rows = Registrations::list("2003-2004");
    QCOMPARE(rows->size(), 3);
    QCOMPARE(rows->first().registrationNo, QString("2003-2004/0003"));
    QCOMPARE(rows->first().applicantName, QString("ASHA VERMA"));
    QCOMPARE(rows->first().receiptDate, Today);
}

void TestStudentLogic::registrationChecks()
{
    TestDb db;
    // Each case spoils one field of an otherwise valid form. Empty and whitespace-only names are
    // refused. An exam date that is no calendar day (31 February, all zeros) is refused as
    // invalid. A real date before Today gets its own message, which quotes Today in day/month/year
    // form.
    const struct {
        const char* change;
        const char* field;
        const char* message;
    } cases[] = {
        {"first", "TxtFName", "Enter Applicant Name"},
        {"father", "TxtFatherName", "Enter Father Name"},
        {"class", "CmbClass", "Enter Class"},
        {"31/02/2004", "MskExamDate", "Entered Date is not a valid Date"},
        {"00/00/0000", "MskExamDate", "Entered Date is not a valid Date"},
        {"09/06/2003", "MskExamDate", "Exam Date can not be earlier then Today i. e. 10/06/2003"},
    };
    for (const auto& c : cases) {
        auto f = Builders::registrationForm("2003-2004");
        const QString change = c.change;
        if (change == "first")
            f.firstName.clear();
        else if (change == "father")
            f.fatherName = "  ";
        else if (change == "class")
            f.cls.clear();
        else
            f.examDate = change;
        const auto saved = Registrations::save(f, Today);
        QVERIFY2(!saved, c.change);
        QCOMPARE(saved.refusal().field, QString(c.field));
        QCOMPARE(saved.refusal().message, QString(c.message));
    }
    QCOMPARE(db.count("registration"), 0);
    // An untouched exam-date mask, all underscores, means no exam date: the save succeeds and the
    // column is stored as NULL.
    auto noExam = Builders::registrationForm("2003-2004");
    noExam.examDate = "__/__/____";
    QVERIFY(Registrations::save(noExam, Today));
    QVERIFY(db.value("select examdate from registration").isNull());
}

void TestStudentLogic::awkwardTextIsStoredAsTyped()
{
    TestDb db;
    // The texts carry apostrophes, question marks and hashes, which mean something in SQL text and
    // placeholders, as well as a 200-character run and non-Latin letters. Each must come back from
    // its column exactly as entered.
    const QStringList texts = {"O'NEIL", "WHAT? #1", QString(200, 'X'),
                               QString::fromUtf8("राम ŁÓDŹ"), "A'?'B #?# ?"};
    for (const QString& t : texts) {
        Applications::Form a{Today, t, t, "2003-2004", "", 100, 2003};
        const auto receipt = Applications::save(a, Today);
        QVERIFY(receipt);
        QCOMPARE(db.value("select applicantname from application where receiptno = ?", {*receipt})
                     .toString(),
                 t);
        auto r = Builders::registrationForm("2003-2004", t);
        r.address = t;
        const auto reg = Registrations::save(r, Today);
        QVERIFY(reg);
        QCOMPARE(db.value("select address from registration where receiptno = ?", {reg->receiptNo})
                     .toString(),
                 t);
    }
    // Receipt 1 belongs to the first text of the list, and find returns it with its apostrophe
    // intact.
    QCOMPARE(Applications::find(1)->applicantName, QString("O'NEIL"));

    // Admission: names keep their 20 characters, the other texts all of theirs.
    const int cls = Builders::classSection("I", "A");
    for (const QString& t : texts) {
        // Each admission uses a fresh registration, because a registration that has admitted one
        // student refuses a second.
        auto f = Builders::admissionForm(registerOne("2003-2004"), cls);
        f.firstName = t;
        f.fatherName = t;
        f.permAddress = t;
        f.caste = t;
        const auto enrol = Admissions::admit(f, "2003-2004");
        QVERIFY2(enrol, qPrintable(enrol ? QString() : enrol.refusal().message));
        const auto stored = [&](const char* column) {
            return db
                .value(QString("select %1 from studentmaster where enrolno = ?").arg(column),
                       {*enrol})
                .toString();
        };
        // The first name is cut to its first 20 characters, so the 200-character text keeps 20 X
        // and the shorter texts are unchanged; father name, address and caste keep every
        // character.
        QCOMPARE(stored("fname"), t.left(20));
        QCOMPARE(stored("fathername"), t);
        QCOMPARE(stored("permaddress1"), t);
        QCOMPARE(stored("caste"), t);
    }
}

void TestStudentLogic::admittedRegistrationCannotBeDeleted()
{
    TestDb db;
    const int cls = Builders::classSection("I", "A");
    const QString first = registerOne("2003-2004");
    registerOne("2003-2004", "BINA");
    QVERIFY(Admissions::admit(Builders::admissionForm(first, cls), "2003-2004"));
    // An admitted registration refuses deletion with a message and title, and both rows stay. The
    // second registration, never admitted, is then removed by its receipt 2 and registration
    // number together.
    const auto refused = Registrations::remove(1, first);
    QVERIFY(refused);
    QCOMPARE(refused->message, QString("Student is admitted, can't delete"));
    QCOMPARE(refused->title, QString("Deletion Error"));
    QCOMPARE(db.count("registration"), 2);
    QVERIFY(!Registrations::remove(2, "2003-2004/0002"));
    QCOMPARE(db.count("registration"), 1);
    // Applications are deleted by their receipt.
    Applications::Form a{Today, "MOHAN", "SOHAN", "2003-2004", "", 100, 2003};
    QVERIFY(Applications::save(a, Today));
    // The only application has receipt 1, so looking up 7 yields the refusal; removing 1 then
    // empties the table.
    QCOMPARE(Applications::find(7).refusal().message, QString("Receipt does not exists"));
    QVERIFY(!Applications::remove(1));
    QCOMPARE(db.count("application"), 0);
}

// The proposed enrolment number is one more than the largest serial stored for the session, not a
// count of rows. With 0001 to 0005 admitted, deleting 0003 still proposes 0006; deleting the top
// one, 0005, brings the proposal back to 0005. A session with no students starts at 0001.
void TestStudentLogic::enrolmentSerialsFollowTheLargest()
{
    TestDb db;
    const int cls = Builders::classSection("I", "A");
    QCOMPARE(*Admissions::proposedEnrolNo("2003-2004"), QString("2003-2004/0001"));
    for (int i = 1; i <= 5; ++i)
        QCOMPARE(
            *Admissions::admit(Builders::admissionForm(registerOne("2003-2004"), cls), "2003-2004"),
            QString("2003-2004/000%1").arg(i));
    db.exec("delete from studentmaster where enrolno = '2003-2004/0003'");
    QCOMPARE(*Admissions::proposedEnrolNo("2003-2004"), QString("2003-2004/0006"));
    db.exec("delete from studentmaster where enrolno = '2003-2004/0005'");
    QCOMPARE(*Admissions::proposedEnrolNo("2003-2004"), QString("2003-2004/0005"));
    QCOMPARE(*Admissions::proposedEnrolNo("2004-2005"), QString("2004-2005/0001"));
    // The 1000th student of a session.
    studentWithSerial(999, cls);
    // With /0999 stored the largest serial is 999, and 999 + 1 = 1000 still fits the four digits.
    QCOMPARE(*Admissions::proposedEnrolNo("2003-2004"), QString("2003-2004/1000"));
}

// With 9998 stored, the next admission gets 9999, the last four-digit serial. The one after is
// refused with a message naming 9999; it adds no student and leaves its registration at N.
void TestStudentLogic::serialsStopAt9999()
{
    TestDb db;
    const int cls = Builders::classSection("I", "A");
    studentWithSerial(9998, cls);
    QCOMPARE(
        *Admissions::admit(Builders::admissionForm(registerOne("2003-2004"), cls), "2003-2004"),
        QString("2003-2004/9999"));
    const QString reg = registerOne("2003-2004");
    const auto refused = Admissions::admit(Builders::admissionForm(reg, cls), "2003-2004");
    QVERIFY(!refused);
    QVERIFY(refused.refusal().message.contains("9999"));
    QCOMPARE(db.count("studentmaster"), 2);
    QCOMPARE(
        db.value("select admitted from registration where registrationno = ?", {reg}).toString(),
        QString("N"));

    // Registration numbers reach the same ceiling: once a registration of the session holds 9999,
    // no number is proposed and the save is refused without adding a row.
    db.exec("update registration set registrationno = '2003-2004/9999' where registrationno = ?",
            {reg});
    QVERIFY(!Registrations::proposedRegistrationNo("2003-2004"));
    const auto regRefused = Registrations::save(Builders::registrationForm("2003-2004"), Today);
    QVERIFY(!regRefused);
    QVERIFY(regRefused.refusal().message.contains("9999"));
    QCOMPARE(db.count("registration"), 2);
}

// Cases follow the order in which admit checks the form. Each changes one field of an otherwise
// valid form, so the refusal names the first failing check. A join date outside the session and a
// join date that is no calendar day share one message. A birth date too near the join date is
// reported on the join-date box, but an all-zero birth date on the birth-date box.
void TestStudentLogic::admissionChecksInOrder()
{
    TestDb db;
    const int cls = Builders::classSection("I", "A");
    const struct {
        const char* name;
        std::function<void(Admissions::Form&)> change;
        const char* field;
        const char* message;
    } cases[] = {
        {"no registration", [](auto& f) { f.registrationNo.clear(); }, "TxtRegistration",
         "Not a valid Registration No."},
        {"no class", [](auto& f) { f.classId = 0, f.classText.clear(); }, "cmbclass",
         "Please select the Class applied for"},
        {"no birth date", [](auto& f) { f.dob = "__/__/____"; }, "MskDOB",
         "Please enter the Date of Birth"},
        {"no admission date", [](auto& f) { f.joinDate = "__/__/____"; }, "MskJDate",
         "Please enter the Date of Admission"},
        {"admitted outside the session", [](auto& f) { f.joinDate = "01/07/2005"; }, "MskJDate",
         "Please enter the Date of Current Session"},
        {"admission date no date", [](auto& f) { f.joinDate = "31/02/2004"; }, "MskJDate",
         "Please enter the Date of Current Session"},
        {"born 2001 admitted 2003", [](auto& f) { f.dob = "01/01/2002"; }, "MskJDate",
         "Please Valid Birth Date"},
        {"birth date no date", [](auto& f) { f.dob = "00/00/0000"; }, "MskDOB",
         "Please Valid Birth Date"},
        {"no first name", [](auto& f) { f.firstName = " "; }, "txtfname",
         "Please Enter the First Name"},
        {"no last name", [](auto& f) { f.lastName.clear(); }, "txtlname",
         "Please Enter the Last Name"},
        {"no gender", [](auto& f) { f.sex.clear(); }, "CmbSex", "Please Select Gender"},
        {"no father", [](auto& f) { f.fatherName.clear(); }, "TxtFatherName",
         "Please Enter the Father's Name"},
        {"route without pickup",
         [](auto& f) {
             // A route with a drop point but no pickup is refused on the pickup box; the next
             // case, with a pickup but no drop, is refused on the drop box.
             f.route = "R1";
             f.dropText = "GATE";
         },
         "CmbPickup", "Please Provide Pickup Point"},
        {"pickup without drop",
         [](auto& f) {
             f.route = "R1";
             f.pickupText = "GATE";
         },
         "CmbDrop", "Please Provide Drop Point"},
    };
    // One registration serves every case, since no refused case admits it.
    const QString reg = registerOne("2003-2004");
    for (const auto& c : cases) {
        auto f = Builders::admissionForm(reg, cls);
        c.change(f);
        const auto saved = Admissions::admit(f, "2003-2004");
        QVERIFY2(!saved, c.name);
        QCOMPARE(saved.refusal().field, QString(c.field));
        QCOMPARE(saved.refusal().message, QString(c.message));
    }
    // Born in 2001 and admitted in 2002 (session 2002-2003).
    auto f = Builders::admissionForm(reg, cls);
    // Both the form's session and the session passed to admit are moved back one session, so this
    // case is judged within that earlier session.
    f.session = "2002-2003";
    f.dob = "10/10/2001";
    f.joinDate = "01/07/2002";
    QCOMPARE(Admissions::admit(f, "2002-2003").refusal().message,
             QString("Please Valid Birth Date"));
    // No refused case may leave a student row.
    QCOMPARE(db.count("studentmaster"), 0);
}

// checkBirthDate takes the text of the box and the current year and returns a refusal or nothing.
// The day is checked before the month, so 00/00/0000 fails on the day, and the month before the
// year. A birth year equal to the current year is refused under the title Invalid Data. A day that
// does not exist in its month passes here, and so does the untouched mask.
void TestStudentLogic::birthDateOnLeavingItsBox()
{
    QCOMPARE(Admissions::checkBirthDate("32/01/1996", 2003)->message,
             QString("The Date should be between 1 to 31 only"));
    QCOMPARE(Admissions::checkBirthDate("00/00/0000", 2003)->message,
             QString("The Date should be between 1 to 31 only"));
    QCOMPARE(Admissions::checkBirthDate("10/13/1996", 2003)->message,
             QString("The Month should be between 1 to 12 only"));
    QCOMPARE(Admissions::checkBirthDate("10/12/2003", 2003)->message,
             QString("The year cannot be the current or after current year"));
    QCOMPARE(Admissions::checkBirthDate("10/12/2003", 2003)->title, QString("Invalid Data"));
    QVERIFY(!Admissions::checkBirthDate("31/02/2002", 2003)); // caught at the save
    QVERIFY(!Admissions::checkBirthDate("__/__/____", 2003));
}

// A full admission stores the father name with its apostrophe and question mark as typed. Birth
// and join dates go from day/month/year to ISO form, the class is stored by id and by its text,
// and the pickup stop number is kept. The student gets enrolled Y, partialentry N and a
// studentdetail row for the session with the class, and the registration is marked admitted.
void TestStudentLogic::admissionStoresStudentDetailAndFlag()
{
    TestDb db;
    const int cls = Builders::classSection("I", "A");
    const QString reg = registerOne("2003-2004");
    auto f = Builders::admissionForm(reg, cls);
    f.fatherName = "D'SOUZA ?";
    f.route = "R1";
    f.pickupText = "GATE";
    f.pickupPoint = 3;
    f.dropText = "GATE";
    f.dropPoint = 3;
    f.photoPath = "/home/office/asha.png";
    QCOMPARE(*Admissions::admit(f, "2003-2004"), QString("2003-2004/0001"));
    const auto row = [&](const char* column) {
        return db.value(
            QString("select %1 from studentmaster where enrolno = '2003-2004/0001'").arg(column));
    };
    QCOMPARE(row("fathername").toString(), QString("D'SOUZA ?"));
    QCOMPARE(row("dob").toString(), QString("1996-09-05"));
    QCOMPARE(row("joindate").toString(), QString("2003-07-01"));
    QCOMPARE(row("sex").toString(), QString("F"));
    QCOMPARE(row("classid").toInt(), cls);
    QCOMPARE(row("classapplied").toString(), QString("I-A"));
    QCOMPARE(row("currentsession").toString(), QString("2003-2004"));
    QCOMPARE(row("enrolled").toString(), QString("Y"));
    QCOMPARE(row("partialentry").toString(), QString("N"));
    QCOMPARE(row("pickuppoint").toInt(), 3);
    QCOMPARE(row("yearfrom1").toInt(), 0);
    QCOMPARE(row("yearto1").toInt(), 2002);
    QCOMPARE(row("yearfrom2").toInt(), 0);
    QCOMPARE(row("photopath").toString(), QString("/home/office/asha.png"));
    QCOMPARE(db.value("select classid from studentdetail where enrolno = '2003-2004/0001' "
                      "and session = '2003-2004'")
                 .toInt(),
             cls);
    QCOMPARE(
        db.value("select admitted from registration where registrationno = ?", {reg}).toString(),
        QString("Y"));
    // The same registration cannot give a second student.
    const auto again = Admissions::admit(Builders::admissionForm(reg, cls), "2003-2004");
    QVERIFY(!again);
    // The refusal points at the registration box, and no second student is stored.
    QCOMPARE(again.refusal().field, QString("TxtRegistration"));
    QCOMPARE(db.count("studentmaster"), 1);
}

// completeness returns the message for an item missing from the form and nothing for a complete
// form. A gap does not stop admit: the student is stored with partialentry Y.
void TestStudentLogic::incompleteRecordIsPartial()
{
    TestDb db;
    const int cls = Builders::classSection("I", "A");
    auto f = Builders::admissionForm(registerOne("2003-2004"), cls);
    const struct {
        std::function<void(Admissions::Form&)> change;
        const char* message;
    } cases[] = {
        {[](auto& f) { f.religion.clear(); }, "Please select any religion"},
        {[](auto& f) { f.nationality.clear(); }, "Please Enter the Nationality"},
        {[](auto& f) { f.permAddress.clear(); }, "Please Enter the Address"},
        {[](auto& f) { f.permCity.clear(); }, "Please Enter the Name of City"},
        {[](auto& f) { f.livesWith.clear(); }, "Please select with whom the applicant is staying"},
    };
    for (const auto& c : cases) {
        // A copy per case, so each check sees only one gap.
        auto g = f;
        c.change(g);
        QCOMPARE(Admissions::completeness(g)->message, QString(c.message));
    }
    QVERIFY(!Admissions::completeness(f));
    f.permAddress.clear();
    QVERIFY(Admissions::admit(f, "2003-2004"));
    QCOMPARE(db.value("select partialentry from studentmaster").toString(), QString("Y"));
}

void TestStudentLogic::failingStatementLeavesNoTraceOfTheAdmission()
{
    TestDb db;
    const int cls = Builders::classSection("I", "A");
    const QString reg = registerOne("2003-2004");
    // The student's class row collides with another row of the session.
    db.exec("insert into studentdetail (enrolno, session, classid) values ('X', '2003-2004', 1)");
    // The index allows one studentdetail row per session, and the seeded row already uses it, so
    // the admission's own row for that session fails.
    db.exec("create unique index studentdetail_one_per_session on studentdetail (session)");
    // The refusal carries the database error after "Error :". Nothing of the admission remains: no
    // student, only the seeded studentdetail row, and the registration still N, so the admission's
    // writes were undone together.
    const auto failed = Admissions::admit(Builders::admissionForm(reg, cls), "2003-2004");
    QVERIFY(!failed);
    QVERIFY(failed.refusal().message.startsWith("Error :"));
    QCOMPARE(failed.refusal().title, QString("Error"));
    QCOMPARE(db.count("studentmaster"), 0);
    QCOMPARE(db.count("studentdetail"), 1);
    QCOMPARE(db.value("select admitted from registration").toString(), QString("N"));
    // Dropping the index and the seeded row removes the cause. The same registration can admit
    // again because it stayed N.
    db.exec("drop index studentdetail_one_per_session");
    db.exec("delete from studentdetail");
    // No number was used up by the failure.
    QCOMPARE(*Admissions::admit(Builders::admissionForm(reg, cls), "2003-2004"),
             QString("2003-2004/0001"));
}

// openRegistrations lists a session's registrations that are not yet admitted. The first is
// admitted, so only the second is listed; the registration of the other session is found under its
// own session.
void TestStudentLogic::openRegistrationsAndRouteStops()
{
    TestDb db;
    const int cls = Builders::classSection("I", "A");
    const QString first = registerOne("2003-2004");
    registerOne("2003-2004", "BINA");
    registerOne("2002-2003", "CHARU");
    QVERIFY(Admissions::admit(Builders::admissionForm(first, cls), "2003-2004"));
    const auto open = Admissions::openRegistrations("2003-2004");
    QCOMPARE(open->size(), 1);
    QCOMPARE(open->first().registrationNo, QString("2003-2004/0002"));
    QCOMPARE(open->first().applicantName, QString("BINA VERMA"));
    QCOMPARE(Admissions::openRegistrations("2002-2003")->first().applicantName,
             QString("CHARU VERMA"));

    db.exec("insert into stoppagemaster (stoppageno, location, fee) values (4, 'GATE', 100)");
    db.exec("insert into stoppagemaster (stoppageno, location, fee) values (7, 'MALL ROAD', 150)");
    db.exec("insert into route (routeid, route, routedetail) values (1, 'R1', "
            "'GATE,MALL ROAD,OLD MILL')");
    // routeStops splits the route's comma-separated routedetail into stops, in order, and takes
    // each stop's number from stoppagemaster by location. A location with no stoppage row gets 0,
    // and an empty route name gives an empty list.
    const auto stops = Admissions::routeStops("R1");
    QCOMPARE(stops->size(), 3);
    QCOMPARE(stops->at(1).name, QString("MALL ROAD"));
    QCOMPARE(stops->at(1).stoppageNo, 7);
    QCOMPARE(stops->at(2).stoppageNo, 0);
    QVERIFY(Admissions::routeStops("")->isEmpty());
}

// GenerateDues returns nothing on success. Dues for April are generated for the session while it
// has no admitted student, and the log row with an empty enrolment number records that generation.
// The admission then gives the new student exactly one duemast row, for April, totalling 500 + 50
// = 550; the May breakup, never generated, adds nothing.
void TestStudentLogic::admittedStudentOwesTheSessionsGeneratedDues()
{
    TestDb db;
    const int cls = Builders::classSection("I", "A");
    const auto april = Builders::feeStructure("2003-2004", cls, "APRIL", "2003-04-10",
                                              {{"TUITION", 500}, {"LIBRARY", 50}});
    const auto may =
        Builders::feeStructure("2003-2004", cls, "MAY", "2003-05-10", {{"TUITION", 500}});
    // April was generated for the whole session before he came; May was not.
    QVERIFY(!GenerateDues({"2003-2004", april.breakupId, ""}));
    db.exec("insert into duegenlog (session, breakupid, gendate, duedate, enrolno) "
            "values ('2003-2004', ?, '2003-04-01', '2003-04-10', '')",
            {april.breakupId});
    const auto enrol =
        Admissions::admit(Builders::admissionForm(registerOne("2003-2004"), cls), "2003-2004");
    QVERIFY(enrol);
    QCOMPARE(db.count("duemast", "enrolno = ?", {*enrol}), 1);
    QCOMPARE(db.value("select total from duemast where enrolno = ? and breakupid = ?",
                      {*enrol, april.breakupId})
                 .toInt(),
             550);
    QCOMPARE(db.count("duemast", "enrolno = ? and breakupid = ?", {*enrol, may.breakupId}), 0);
}

// A GUI-less main is enough, since these tests open no widgets.
QTEST_GUILESS_MAIN(TestStudentLogic)
#include "tst_studentlogic.moc"
