/*
 * Tests the student master logic (search, saving corrections, deleting) and its FrmStudentMaster
 * screen on a fresh TestDb per test. The school fixture loads two class-sections, a route with two
 * stops and three students; one has a complete record and an admitted registration. init resets
 * the shared program values and the current session before every test. For the delete tests,
 * tablesWithEnrolNo asks the database which tables have a student column, rowsEverywhere puts a
 * row for the student in each, and rowsOf and headRowsOf count those rows before and after. Screen
 * tests press buttons and fill boxes by object name, while ScriptedMessages records the messages
 * shown and supplies queued answers and input.
 */
#include "Builders.h"
#include "ScriptedMessages.h"
#include "TestDb.h"
#include "TestOutput.h"

#include "core/screens/ScreenRegistry.h"

#include "core/DatabaseDialect.h"
#include "core/Globals.h"
#include "core/ValueHelpers.h"
#include "fees/Dues.h"
#include "students/StudentMaster.h"
#include "students/screens/FrmStudentMaster.h"
#include "students/screens/StudentsScreens.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTest>

// Lets Criteria be a column of QTest data and be read back with QFETCH.
Q_DECLARE_METATYPE(StudentMaster::Criteria)

// Finding, correcting and deleting admitted students.
class TestStudentMaster : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void emptyCriteriaFindEveryoneWithOrWithoutTransport();
    void eachCriterionMatchesTheStartOfItsColumn_data();
    void eachCriterionMatchesTheStartOfItsColumn();
    void shortEnrolmentNumberExpands();
    void savedCorrectionsKeepNumbersAndClassApplied();
    void classChangeReachesTheStudentsDues();
    void editChecksUseTheAdmissionSession();
    void failingStatementInTheSaveStoresNothing();
    void deletingLeavesNoRowOfHisAndKeepsOthers();
    void failingStatementInTheDeleteStoresNothing();
    void screenFindsAndBrowses();
    void oneHitEnablesSaveOnly();
    void screenSavesAClassChange();
    void deleteAsksTwiceForAStudentWithReceipts();
    void menuItemOpensTheScreen();
    void addNewStudentOpensOneAdmissionForm();
};

namespace
{

// The current session that init sets; two of the three fixture students belong to it.
const QString Session = QStringLiteral("2002-2003");

// Sets only the member the pointer names and leaves every other member default, so each data row
// tests one criterion at a time.
StudentMaster::Criteria by(QString StudentMaster::Criteria::*field, const QString& value)
{
    StudentMaster::Criteria c;
    c.*field = value;
    return c;
}

// Stores one student through the builder. Without the optional arguments the student gets the
// default surname, no route and stops 0.
void student(const QString& enrol, int cls, const QString& fname, const QString& lname = "KUMAR",
             const QString& route = {}, int pickup = 0, int drop = 0)
{
    Builders::Student s;
    s.enrolno = enrol;
    s.classid = cls;
    s.fname = fname;
    s.lname = lname;
    s.route = route;
    s.pickuppoint = pickup;
    s.droppoint = drop;
    Builders::student(s);
}

// Class ids of the two class-sections the fixture creates.
struct School {
    int ia = 0;
    int ib = 0;
};

// Two class-sections, two stoppages, three students: one rides the bus, one has no transport
// (stoppage 0), one has no stoppage stored at all.
School school(const TestDb& db)
{
    School s;
    s.ia = Builders::classSection("I", "A");
    s.ib = Builders::classSection("I", "B");
    db.exec("insert into stoppagemaster (stoppageno, location, fee) values (1, 'GATE', 100), "
            "(2, 'MALL ROAD', 150)");
    db.exec("insert into route (routeid, route, routedetail) values (1, 'R1', 'GATE,MALL ROAD')");
    // The first student rides route R1, with pickup at stop 1 and drop at stop 2.
    student("2002-2003/0002", s.ia, "ASHA", "VERMA", "R1", 1, 2);
    student("2002-2003/0007", s.ia, "BINA", "D'SOUZA");
    // The second has stops written as 0, the value for no transport.
    db.exec("update studentmaster set pickuppoint = 0, droppoint = 0 where enrolno = ?",
            {"2002-2003/0007"});
    student("2001-2002/0004", s.ib, "CHARU");
    // Only the first student gets a full record, so each search criterion below matches that
    // student alone. The registration number ties the record to the registration row added next.
    db.exec("update studentmaster set fathername = 'RAJ VERMA', mothername = 'SITA', "
            "permaddress1 = '12 MAIN ROAD', permcity = 'JAIPUR', religion = 'HINDU', "
            "nationality = 'INDIAN', whomlives = 'PARENTS', fphone = '2551', mphone = '9414', dob "
            "= '1996-09-05', "
            "joindate = '2002-07-01', sex = 'F', classapplied = 'I-A', registrationno = "
            "'2002-2003/0011' where enrolno = ?",
            {"2002-2003/0002"});
    // An admitted registration, so the delete tests can see it set back to N.
    db.exec("insert into registration (receiptno, session, registrationno, admitted) values "
            "(1, '2002-2003', '2002-2003/0011', 'Y')");
    return s;
}

QStringList enrolNos(const QList<StudentMaster::Student>& found)
{
    QStringList list;
    for (const auto& s : found)
        list << s.enrolNo;
    return list;
}

// Finds the first student by exact enrolment number; any result other than one hit aborts the
// whole run.
StudentMaster::Student asha()
{
    const auto found =
        StudentMaster::search(by(&StudentMaster::Criteria::enrolNo, "2002-2003/0002"));
    if (!found || found->size() != 1)
        qFatal("ASHA not found");
    return found->first();
}

// Tables whose rows belong to a student by his enrolment number, as the database has them; the
// log of money operations only names him.
QStringList tablesWithEnrolNo()
{
    QStringList found;
    const QSqlDatabase db = QSqlDatabase::database();
    const auto tables = DatabaseDialect::tables(db);
    for (const QString& table : *tables) {
        // A table is kept when any of its columns is named enrolno in any letter case. Names are
        // lowered so they compare with studentTables and with the fixed names in rowsEverywhere.
        const auto columns = DatabaseDialect::columns(db, table);
        for (const auto& column : *columns) {
            if (column.name.compare(u"enrolno", Qt::CaseInsensitive) == 0 &&
                table.compare(u"auditlog", Qt::CaseInsensitive) != 0)
                found << table.toLower();
        }
    }
    return found;
}

// The table's own number column when it leads the table (dueid, leaveid...), which the server
// does not fill by itself. The marks of a day (atndtl) lead with the day they belong to.
QString numberedKey(const QString& table)
{
    if (table == "atndtl")
        return {};
    const auto columns = DatabaseDialect::columns(QSqlDatabase::database(), table);
    const auto& first = columns->first();
    // Only an integer-typed first column whose name ends in id counts, such as an integer dueid.
    // Otherwise the empty result makes rowsEverywhere insert the enrolment number alone.
    const bool number = first.type.contains("int", Qt::CaseInsensitive);
    return number && first.name.endsWith("id", Qt::CaseInsensitive) ? first.name : QString();
}

// A row for the student in every table that holds one, and his receipt, due and waiver heads.
void rowsEverywhere(const TestDb& db, const QString& enrol, int receiptNo)
{
    // studentmaster and studentdetail are skipped because the fixture already holds the student's
    // rows there. receiptNo also serves as each table's leading number, so two students seeded
    // with 1 and 2 never share a key.
    for (const QString& table : tablesWithEnrolNo()) {
        if (table == "studentmaster" || table == "studentdetail")
            continue;
        // outbox and feemast rows get more columns filled: a queued message for the first, and a
        // receipt of 50 under the given number for the second.
        if (table == "outbox")
            db.exec("insert into outbox (msgid, channel, recipient, state, queuedat, enrolno) "
                    "values (?, 'SMS', '9829012345', 'QUEUED', '2002-07-01 10:00:00', ?)",
                    {receiptNo, enrol});
        else if (table == "feemast")
            db.exec("insert into feemast (receiptno, year, enrolno, total) values (?, 2002, ?, 50)",
                    {receiptNo, enrol});
        else if (const QString key = numberedKey(table); !key.isEmpty())
            db.exec(QString("insert into %1 (%2, enrolno) values (?, ?)").arg(table, key),
                    {receiptNo, enrol});
        else
            db.exec(QString("insert into %1 (enrolno) values (?)").arg(table), {enrol});
    }
    // Detail rows attach to the master rows through receipt and year, through dueid and through
    // exemptid. They have no enrolno of their own, which is why headRowsOf counts them separately.
    db.exec("insert into feedtl (receiptno, year, feeheadid, amount) values (?, 2002, 1, 50)",
            {receiptNo});
    // The log entry for the student's deposit; it is the one row of the student that the delete
    // must keep.
    db.exec("insert into auditlog (logid, loggedat, kind, receiptno, year, enrolno, amount) "
            "values (?, '2002-07-01 10:00:00', 'FEE DEPOSIT', ?, 2002, ?, 50)",
            {receiptNo, receiptNo, enrol});
    // The due and waiver details reuse the master rows that the loop just gave the student.
    const int due = db.value("select dueid from duemast where enrolno = ?", {enrol}).toInt();
    db.exec("insert into duedtl (dueid, feeheadid, amount) values (?, 1, 10)", {due});
    const int exempt =
        db.value("select exemptid from exemptedfeemast where enrolno = ?", {enrol}).toInt();
    db.exec("insert into exemptedfeedtl (exemptid, feeheadid, amount) values (?, 1, 5)", {exempt});
}

int rowsOf(const TestDb& db, const QString& enrol)
{
    // Sums the student's rows over every discovered table, studentmaster and studentdetail
    // included.
    int rows = 0;
    for (const QString& table : tablesWithEnrolNo())
        rows += db.count(table, "enrolno = ?", {enrol});
    return rows;
}

int headRowsOf(const TestDb& db, const QString& enrol)
{
    // Counts the detail rows reached through the student's receipts, dues and waivers. rowsOf
    // cannot see these rows because their tables have no student column.
    return db.value("select count(*) from feedtl d join feemast f on f.receiptno = d.receiptno "
                    "and f.year = d.year where f.enrolno = ?",
                    {enrol})
               .toInt() +
           db.value("select count(*) from duedtl d join duemast m on m.dueid = d.dueid where "
                    "m.enrolno = ?",
                    {enrol})
               .toInt() +
           db.value("select count(*) from exemptedfeedtl d join exemptedfeemast m on m.exemptid "
                    "= d.exemptid where m.enrolno = ?",
                    {enrol})
               .toInt();
}

} // namespace

// QTest calls this before each test, so a session changed by one test (as
// editChecksUseTheAdmissionSession does) never reaches the next.
void TestStudentMaster::init()
{
    globals() = ProgramValues{};
    globals().CurrentSession = Session;
}

// Results come back in enrolment-number order. A student whose class-section row is gone is still
// found, with an empty class text. Stored values become what the form shows: the ISO birth date as
// day/month/year, F as FEMALE, and stop numbers as stoppage names.
void TestStudentMaster::emptyCriteriaFindEveryoneWithOrWithoutTransport()
{
    TestDb db;
    const School s = school(db);
    // A class-section removed under a student does not hide him either.
    db.exec("delete from classsection where classid = ?", {s.ib});
    const auto found = StudentMaster::search({});
    QVERIFY(found);
    QCOMPARE(enrolNos(*found), QStringList({"2001-2002/0004", "2002-2003/0002", "2002-2003/0007"}));
    const auto& a = found->at(1);
    QCOMPARE(a.form.classText, QString("I-A"));
    QCOMPARE(a.form.pickupText, QString("GATE"));
    QCOMPARE(a.form.dropPoint, 2);
    QCOMPARE(a.form.dropText, QString("MALL ROAD"));
    QCOMPARE(a.form.dob, QString("05/09/1996"));
    QCOMPARE(a.form.sex, QString("FEMALE"));
    QCOMPARE(a.classApplied, QString("I-A"));
    QVERIFY(a.enrolled);
    QCOMPARE(found->at(2).form.pickupPoint, 0);
    QCOMPARE(found->at(0).form.classText, QString());
}

// Each row sets one criterion, or two, and lists the enrolment numbers expected. Matching is on
// the start of the column: a session prefix finds both students of that session, a name is trimmed
// and matched in any case, and an apostrophe is taken as an ordinary character. Letters from the
// middle of a name find nobody, and when two criteria are set both must hold.
void TestStudentMaster::eachCriterionMatchesTheStartOfItsColumn_data()
{
    QTest::addColumn<StudentMaster::Criteria>("criteria");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("enrolment session") << by(&StudentMaster::Criteria::enrolNo, "2002-2003")
                                       << QStringList{"2002-2003/0002", "2002-2003/0007"};
    QTest::newRow("first name, any case")
        << by(&StudentMaster::Criteria::firstName, " bi ") << QStringList{"2002-2003/0007"};
    QTest::newRow("apostrophe") << by(&StudentMaster::Criteria::lastName, "D'S")
                                << QStringList{"2002-2003/0007"};
    QTest::newRow("father") << by(&StudentMaster::Criteria::fatherName, "RAJ")
                            << QStringList{"2002-2003/0002"};
    QTest::newRow("mother") << by(&StudentMaster::Criteria::motherName, "SI")
                            << QStringList{"2002-2003/0002"};
    QTest::newRow("address") << by(&StudentMaster::Criteria::address, "12 MA")
                             << QStringList{"2002-2003/0002"};
    QTest::newRow("mother's phone")
        << by(&StudentMaster::Criteria::phone, "94") << QStringList{"2002-2003/0002"};
    QTest::newRow("route") << by(&StudentMaster::Criteria::route, "R1")
                           << QStringList{"2002-2003/0002"};
    QTest::newRow("two criteria, one fails") << [] {
        auto c = by(&StudentMaster::Criteria::firstName, "ASHA");
        c.route = "R2";
        return c;
    }() << QStringList{};
    QTest::newRow("the middle of a name")
        << by(&StudentMaster::Criteria::firstName, "SHA") << QStringList{};
}

void TestStudentMaster::eachCriterionMatchesTheStartOfItsColumn()
{
    // Every data row builds its own fixture.
    QFETCH(StudentMaster::Criteria, criteria);
    QFETCH(QStringList, found);
    TestDb db;
    school(db);
    const auto result = StudentMaster::search(criteria);
    QVERIFY(result);
    QCOMPARE(enrolNos(*result), found);
}

void TestStudentMaster::shortEnrolmentNumberExpands()
{
    TestDb db;
    school(db);
    // NormalizeEnrolNo turns the short form into the full enrolment number, as the comparison
    // shows, and that number finds the student.
    QCOMPARE(NormalizeEnrolNo("2-3/7"), QString("2002-2003/0007"));
    const auto found =
        StudentMaster::search(by(&StudentMaster::Criteria::enrolNo, NormalizeEnrolNo("2-3/7")));
    QCOMPARE(enrolNos(*found), QStringList{"2002-2003/0007"});
}

// Corrections to name, address, transport and previous-school year are saved, while the birth
// date, registration number and session stay as they were. The save with true as its last argument
// leaves partialentry Y, and enrolled stays Y.
void TestStudentMaster::savedCorrectionsKeepNumbersAndClassApplied()
{
    TestDb db;
    school(db);
    StudentMaster::Student a = asha();
    a.form.firstName = "ASHA RANI";
    a.form.permAddress = "14 MAIN ROAD";
    a.form.classText = "I-A"; // what the class box shows
    a.form.route.clear();
    a.form.pickupPoint = a.form.dropPoint = 0;
    a.form.pickupText = a.form.dropText = QString();
    a.form.yearFrom1 = "1999";
    QVERIFY(!StudentMaster::save(a.enrolNo, a.form, true));
    const StudentMaster::Student b = asha();
    QCOMPARE(b.form.firstName, QString("ASHA RANI"));
    QCOMPARE(b.form.permAddress, QString("14 MAIN ROAD"));
    QCOMPARE(b.form.pickupPoint, 0);
    QCOMPARE(b.form.yearFrom1, QString("1999"));
    QCOMPARE(b.form.dob, QString("05/09/1996"));
    QCOMPARE(b.registrationNo, QString("2002-2003/0011"));
    QCOMPARE(b.form.session, Session);
    QCOMPARE(db.value("select partialentry from studentmaster where enrolno = ?", {a.enrolNo})
                 .toString(),
             QString("Y"));
    QCOMPARE(
        db.value("select enrolled from studentmaster where enrolno = ?", {a.enrolNo}).toString(),
        QString("Y"));
}

// Class I-B charges 700 for the same April breakup and head that class I-A charges 500. With April
// generated for the session, the first student owes 500. After the class changes to I-B, the save
// rewrites that due to 700 with the new class id and moves the studentdetail row to I-B. The class
// applied for stays I-A, and the second student's due stays 500.
void TestStudentMaster::classChangeReachesTheStudentsDues()
{
    TestDb db;
    const School s = school(db);
    const auto ia =
        Builders::feeStructure(Session, s.ia, "APRIL", "2002-04-10", {{"TUITION", 500}});
    db.exec("insert into classfee (session, classid, breakupid, feeheadid, amount) values "
            "(?, ?, ?, ?, 700)",
            {Session, s.ib, ia.breakupId, ia.headIds.first()});
    QVERIFY(!GenerateDues({Session, ia.breakupId, ""}));
    db.exec("insert into duegenlog (session, breakupid, gendate, duedate, enrolno) values (?, ?, "
            "'2002-04-01', '2002-04-10', '')",
            {Session, ia.breakupId});
    QCOMPARE(db.value("select total from duemast where enrolno = ?", {"2002-2003/0002"}).toInt(),
             500);

    StudentMaster::Student a = asha();
    a.form.classId = s.ib;
    a.form.classText = "I-B";
    QVERIFY(!StudentMaster::save(a.enrolNo, a.form, false));
    QCOMPARE(db.value("select total from duemast where enrolno = ?", {a.enrolNo}).toInt(), 700);
    QCOMPARE(db.value("select classid from duemast where enrolno = ?", {a.enrolNo}).toInt(), s.ib);
    QCOMPARE(db.value("select classid from studentdetail where enrolno = ? and session = ?",
                      {a.enrolNo, Session})
                 .toInt(),
             s.ib);
    QCOMPARE(asha().form.classText, QString("I-B"));
    QCOMPARE(asha().classApplied, QString("I-A"));
    // The others keep theirs.
    QCOMPARE(db.value("select total from duemast where enrolno = ?", {"2002-2003/0007"}).toInt(),
             500);
}

// Validating an edit judges the join date against the student's admission session, not the current
// one; the registration number is cleared to show it is not required for an edit. The join date
// set below lies outside that session and is refused, and a date that is no calendar day gets the
// same message. A blank first name is refused by save itself, and the stored name is unchanged.
void TestStudentMaster::editChecksUseTheAdmissionSession()
{
    TestDb db;
    school(db);
    globals().CurrentSession = "2005-2006";
    StudentMaster::Student a = asha();
    a.form.registrationNo.clear();
    // Joined in 2002, his admission session: accepted though the program is in 2005-2006.
    QVERIFY(!StudentMaster::validate(a.form));
    a.form.joinDate = "01/07/2004";
    QCOMPARE(StudentMaster::validate(a.form)->message,
             QString("Please enter the Date of Current Session"));
    a.form.joinDate = "31/02/2003";
    QCOMPARE(StudentMaster::validate(a.form)->message,
             QString("Please enter the Date of Current Session"));
    a.form.joinDate = "01/07/2003";
    a.form.firstName = " ";
    QCOMPARE(StudentMaster::save(a.enrolNo, a.form, false)->message,
             QString("Please Enter the First Name"));
    QCOMPARE(asha().form.firstName, QString("ASHA"));
}

void TestStudentMaster::failingStatementInTheSaveStoresNothing()
{
    TestDb db;
    const School s = school(db);
    const auto april =
        Builders::feeStructure(Session, s.ia, "APRIL", "2002-04-10", {{"TUITION", 500}});
    db.exec("insert into classfee (session, classid, breakupid, feeheadid, amount) values "
            "(?, ?, ?, ?, 700)",
            {Session, s.ib, april.breakupId, april.headIds.first()});
    QVERIFY(!GenerateDues({Session, april.breakupId, ""}));
    StudentMaster::Student a = asha();
    a.form.firstName = "CHANGED";
    a.form.classId = s.ib;
    a.form.classText = "I-B";
    for (const auto& [event, table] : QList<QPair<QString, QString>>{
             {"update", "studentdetail"}, {"insert", "duemast"}, {"delete", "duedtl"}}) {
        // failOn makes statements of the given kind on the given table fail until stopFailing.
        // Three points of the save are tried in turn, and each time the save returns a Check whose
        // message starts with "Error :". The name, the studentdetail class and the due total all
        // stay as before, so the save's writes were undone together.
        db.failOn(event, table);
        const Check failed = StudentMaster::save(a.enrolNo, a.form, false);
        // Failing is turned off at once, before anything else runs.
        db.stopFailing();
        QVERIFY2(failed, qPrintable(event + " " + table));
        QVERIFY(failed->message.startsWith("Error :"));
        QCOMPARE(asha().form.firstName, QString("ASHA"));
        QCOMPARE(
            db.value("select classid from studentdetail where enrolno = ?", {a.enrolNo}).toInt(),
            s.ia);
        QCOMPARE(db.value("select total from duemast where enrolno = ?", {a.enrolNo}).toInt(), 500);
    }
}

// Both students get a row in every student table; the student who is kept uses key 2. The check of
// more than 20 rows shows the fixture reached many tables. receiptCount counts a student's fee
// receipts: one for the student to be deleted, none for the third.
void TestStudentMaster::deletingLeavesNoRowOfHisAndKeepsOthers()
{
    TestDb db;
    school(db);
    const QString gone = "2002-2003/0002";
    const QString kept = "2002-2003/0007";
    rowsEverywhere(db, gone, 1);
    rowsEverywhere(db, kept, 2);
    const int keptRows = rowsOf(db, kept);
    const int keptHeads = headRowsOf(db, kept);
    QVERIFY(keptRows > 20);
    QCOMPARE(*StudentMaster::receiptCount(gone), 1);
    QCOMPARE(*StudentMaster::receiptCount("2001-2002/0004"), 0);

    // After remove, nothing of the deleted student is left in any student table or detail table,
    // and receipt 1's fee heads are gone. Every row of the other student is still there, and the
    // registration is back to N.
    QVERIFY(!StudentMaster::remove(gone));
    QCOMPARE(rowsOf(db, gone), 0);
    QCOMPARE(headRowsOf(db, gone), 0);
    QCOMPARE(db.count("feedtl", "receiptno = 1"), 0);
    QCOMPARE(rowsOf(db, kept), keptRows);
    QCOMPARE(headRowsOf(db, kept), keptHeads);
    QCOMPARE(db.count("studentmaster"), 2);
    QCOMPARE(
        db.value("select admitted from registration where registrationno = ?", {"2002-2003/0011"})
            .toString(),
        QString("N"));
    // The log keeps his deposit and tells of the deletion.
    QCOMPARE(db.count("auditlog", "enrolno = ? and kind = 'FEE DEPOSIT'", {gone}), 1);
    // The deletion entry carries an amount of 50, the value of the deleted student's one receipt.
    QCOMPARE(db.value("select amount from auditlog where enrolno = ? and kind = 'STUDENT DELETED'",
                      {gone})
                 .toInt(),
             50);
    QCOMPARE(db.value("select details from auditlog where kind = 'STUDENT DELETED'").toString(),
             QString("ASHA VERMA; 1 receipt(s) and 1 due(s) deleted with him"));
    // Every table the database holds with a student column is cleared by the delete.
    for (const QString& table : tablesWithEnrolNo())
        QVERIFY2(StudentMaster::studentTables().contains(table), qPrintable(table));
}

// Failures are placed at points across the delete: the detail rows, a student table, the student
// row, the registration flag and the log entry. Whichever statement fails, the student's rows and
// detail rows keep their counts, the registration stays Y and the log holds only the deposit
// entry, so the delete takes effect completely or not at all.
void TestStudentMaster::failingStatementInTheDeleteStoresNothing()
{
    TestDb db;
    school(db);
    const QString gone = "2002-2003/0002";
    rowsEverywhere(db, gone, 1);
    const int rows = rowsOf(db, gone);
    const int heads = headRowsOf(db, gone);
    for (const auto& [event, table] : QList<QPair<QString, QString>>{{"delete", "duedtl"},
                                                                     {"delete", "teacherfeedback"},
                                                                     {"delete", "studentmaster"},
                                                                     {"update", "registration"},
                                                                     {"insert", "auditlog"}}) {
        db.failOn(event, table);
        const Check failed = StudentMaster::remove(gone);
        db.stopFailing();
        QVERIFY2(failed, qPrintable(event + " " + table));
        QVERIFY(failed->message.startsWith("Error :"));
        QCOMPARE(rowsOf(db, gone), rows);
        QCOMPARE(headRowsOf(db, gone), heads);
        QCOMPARE(db.value("select admitted from registration").toString(), QString("Y"));
        QCOMPARE(db.count("auditlog"), 1);
    }
}

namespace
{

template <typename T> T* child(QWidget& screen, const char* name)
{
    // A missing control name aborts the run and reports the name, instead of failing later on a
    // null pointer.
    auto* w = screen.findChild<T*>(QLatin1String(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

void click(QWidget& screen, const char* button)
{
    child<QPushButton>(screen, button)->click();
}

QString text(QWidget& screen, const char* box)
{
    return child<QLineEdit>(screen, box)->text();
}

QStringList enabledButtons(QWidget& screen)
{
    // Collects buttons that can be pressed, meaning enabled and visible as far as the screen goes.
    // The names are sorted so the expected lists do not depend on widget order.
    QStringList names;
    for (const QPushButton* b : screen.findChildren<QPushButton*>()) {
        if (b->isEnabled() && b->isVisibleTo(&screen))
            names << b->objectName();
    }
    names.sort();
    return names;
}

} // namespace

void TestStudentMaster::screenFindsAndBrowses()
{
    TestDb db;
    school(db);
    // The rest of a complete record, as the office keeps it.
    db.exec("insert into house (house) values ('BLUE'), ('RED')");
    db.exec("update studentmaster set house = 'RED', foccupation = 'TEACHER', moccupation = "
            "'DOCTOR', permstate = 'Rajasthan', language = 'HINDI, ENGLISH', caste = 'GENERAL', "
            "healthstatus = 'GOOD', schoolname1 = 'LITTLE STARS SCHOOL', yearfrom1 = 1999, "
            "yearto1 = 2002, classleft1 = 'PREP', photopath = ? where enrolno = ?",
            {QFINDTESTDATA("../../src/app/pictures/background.png"), "2002-2003/0002"});
    // The third student is no longer enrolled and shows as Ex-Student.
    db.exec("update studentmaster set enrolled = 'N' where enrolno = '2001-2002/0004'");
    ScriptedMessages msgs;
    FrmStudentMaster screen;
    screen.show();
    QCOMPARE(screen.windowTitle(), QString("Student Master"));
    // Before any search only Add New, Edit and Exit can be pressed, and the registration box is
    // hidden.
    QCOMPARE(enabledButtons(screen), QStringList({"CmdAddNew", "CmdEdit", "CmdExit"}));
    QVERIFY(!child<QLineEdit>(screen, "TxtReg")->isVisible());

    click(screen, "CmdEdit");
    QVERIFY(child<QFrame>(screen, "FrameFind")->isVisible());
    QCOMPARE(enabledButtons(screen), QStringList({"CmdAddNew", "CmdCancel", "CmdFind"}));
    TestOutput::keepShot(screen, "FrmStudentMaster-find");
    // No student has this first name: the not-found message is shown and the find panel stays
    // open.
    child<QLineEdit>(screen, "TxtFindFname")->setText("ZZ");
    click(screen, "CmdFind");
    QCOMPARE(msgs.last().text, QString("No record found"));
    QCOMPARE(msgs.last().title, QString("Anavailable Data"));
    QVERIFY(child<QFrame>(screen, "FrameFind")->isVisible());
    // Esc closes the panel as its Cancel does.
    QTest::keyClick(child<QLineEdit>(screen, "TxtFindFname"), Qt::Key_Escape);
    QVERIFY(!child<QFrame>(screen, "FrameFind")->isVisible());
    QCOMPARE(enabledButtons(screen), QStringList({"CmdAddNew", "CmdEdit", "CmdExit"}));
    click(screen, "CmdEdit");

    // An empty find lists all three students. The title shows position and count, and Exit becomes
    // Cancel while a list is open.
    child<QLineEdit>(screen, "TxtFindFname")->clear();
    click(screen, "CmdFind");
    QCOMPARE(screen.windowTitle(), QString("Student Master (1/3)"));
    QVERIFY(!child<QFrame>(screen, "FrameFind")->isVisible());
    QCOMPARE(text(screen, "txtenrollment"), QString("2001-2002/0004"));
    QCOMPARE(child<QComboBox>(screen, "CmbStatus")->currentText(), QString("Ex-Student"));
    QCOMPARE(child<QPushButton>(screen, "CmdExit")->text(), QString("&Cancel"));
    // Next and Prev move one record at a time. None of the moves passes the ends: Next from the
    // last record stays at 3/3, and Prev from the first stays at 1/3.
    click(screen, "CmdNext");
    QCOMPARE(screen.windowTitle(), QString("Student Master (2/3)"));
    QCOMPARE(text(screen, "txtfname"), QString("ASHA"));
    // The registration box now shows the registration number, and the class box tooltip names the
    // class the student was admitted to.
    QCOMPARE(text(screen, "TxtReg"), QString("2002-2003/0011"));
    QCOMPARE(text(screen, "MskDOB"), QString("05/09/1996"));
    QCOMPARE(child<QComboBox>(screen, "cmbclass")->currentText(), QString("I-A"));
    QCOMPARE(child<QComboBox>(screen, "cmbclass")->toolTip(), QString("Admitted in Class I-A"));
    QCOMPARE(child<QComboBox>(screen, "CmbPickup")->currentText(), QString("GATE"));
    QCOMPARE(child<QComboBox>(screen, "CmbDrop")->currentText(), QString("MALL ROAD"));
    QCOMPARE(child<QComboBox>(screen, "CmbStatus")->currentText(), QString("Enrolled"));
    QCOMPARE(child<QComboBox>(screen, "CmbHome")->currentText(), QString("RED"));
    QCOMPARE(text(screen, "MskYfrom1"), QString("1999"));
    TestOutput::keepShot(screen, "FrmStudentMaster-student");
    click(screen, "Command2");
    QCOMPARE(screen.windowTitle(), QString("Student Master (3/3)"));
    QCOMPARE(child<QComboBox>(screen, "CmbPickup")->currentText(), QString());
    click(screen, "CmdNext");
    QCOMPARE(screen.windowTitle(), QString("Student Master (3/3)"));
    click(screen, "Command1");
    QCOMPARE(screen.windowTitle(), QString("Student Master (1/3)"));
    click(screen, "CmdPrev");
    QCOMPARE(screen.windowTitle(), QString("Student Master (1/3)"));

    // Goto reads a number from an input box. The short form finds the second student; an unknown
    // number shows Record not Found and keeps the current record; a cancelled input shows nothing
    // after the box itself.
    msgs.input(QString("2-3/2"));
    click(screen, "CmdGoto");
    QCOMPARE(text(screen, "txtenrollment"), QString("2002-2003/0002"));
    QCOMPARE(screen.windowTitle(), QString("Student Master (2/3)"));
    msgs.input(QString("2002-2003/0099"));
    click(screen, "CmdGoto");
    QCOMPARE(msgs.last().text, QString("Record not Found"));
    QCOMPARE(text(screen, "txtenrollment"), QString("2002-2003/0002"));
    msgs.input(std::nullopt);
    msgs.clear();
    click(screen, "CmdGoto");
    QCOMPARE(msgs.shown().size(), 1); // the input box alone

    // Cancel ends browsing: the boxes clear and the starting buttons return.
    click(screen, "CmdExit");
    QCOMPARE(screen.windowTitle(), QString("Student Master"));
    QCOMPARE(child<QPushButton>(screen, "CmdExit")->text(), QString("E&xit"));
    QCOMPARE(text(screen, "txtfname"), QString());
    QCOMPARE(enabledButtons(screen), QStringList({"CmdAddNew", "CmdEdit", "CmdExit"}));
}

void TestStudentMaster::oneHitEnablesSaveOnly()
{
    TestDb db;
    school(db);
    ScriptedMessages msgs;
    FrmStudentMaster screen;
    screen.show();
    click(screen, "CmdEdit");
    auto* enrol = child<QLineEdit>(screen, "TxtfindEnrolNo");
    enrol->setFocus();
    QTest::keyClicks(enrol, "2-3/7");
    // keyClicks alone does not emit editingFinished, so the signal is sent by hand to run the
    // expansion of the short number.
    emit enrol->editingFinished();
    QCOMPARE(enrol->text(), QString("2002-2003/0007"));
    click(screen, "CmdFind");
    QCOMPARE(screen.windowTitle(), QString("Student Master (1/1)"));
    QCOMPARE(text(screen, "txtlname"), QString("D'SOUZA"));
    // A single hit opens directly onto the student, and only Add New, Exit and Save can be
    // pressed.
    QCOMPARE(enabledButtons(screen), QStringList({"CmdAddNew", "CmdExit", "CmdSave"}));
    QVERIFY(msgs.shown().isEmpty());
}

void TestStudentMaster::screenSavesAClassChange()
{
    TestDb db;
    const School s = school(db);
    ScriptedMessages msgs;
    FrmStudentMaster screen;
    screen.show();
    click(screen, "CmdEdit");
    child<QLineEdit>(screen, "TxtFindFname")->setText("ASHA");
    click(screen, "CmdFind");
    // The class and caste are changed, and clearing the city makes the record incomplete.
    auto* cls = child<QComboBox>(screen, "cmbclass");
    cls->setCurrentIndex(cls->findText("I-B"));
    child<QLineEdit>(screen, "txtcaste")->setText("GENERAL");
    // Incomplete: asked first, and No keeps everything as it was.
    child<QLineEdit>(screen, "TxtCity")->clear();
    // Two answers are queued: Ok for the first box shown, and No for the question about partial
    // information, which is the last one shown. After No, the class in the table is unchanged.
    msgs.answer(Msg::Answer::Ok);
    msgs.answer(Msg::Answer::No);
    click(screen, "CmdSave");
    QCOMPARE(msgs.last().text, QString("Do you want to store partial information"));
    QCOMPARE(db.value("select classid from studentmaster where enrolno = '2002-2003/0002'").toInt(),
             s.ia);
    // With the city back the record is complete, so save asks nothing. It stores the new class,
    // the caste and the unchanged pickup stop 1, and the screen stays on the same student showing
    // the new class.
    child<QLineEdit>(screen, "TxtCity")->setText("JAIPUR");
    msgs.clear();
    click(screen, "CmdSave");
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.texts().join(" | ")));
    QCOMPARE(db.value("select classid from studentdetail where enrolno = '2002-2003/0002'").toInt(),
             s.ib);
    QCOMPARE(
        db.value("select caste from studentmaster where enrolno = '2002-2003/0002'").toString(),
        QString("GENERAL"));
    QCOMPARE(
        db.value("select pickuppoint from studentmaster where enrolno = '2002-2003/0002'").toInt(),
        1);
    QCOMPARE(screen.windowTitle(), QString("Student Master (1/1)"));
    QCOMPARE(cls->currentText(), QString("I-B"));
}

// The first student has one fee receipt, so delete asks twice: once to confirm, and once naming
// the receipts. Answering No to the second question keeps all three students.
void TestStudentMaster::deleteAsksTwiceForAStudentWithReceipts()
{
    TestDb db;
    school(db);
    db.exec("insert into feemast (receiptno, year, enrolno, total) values (1, 2002, "
            "'2002-2003/0002', 50)");
    ScriptedMessages msgs;
    FrmStudentMaster screen;
    screen.show();
    click(screen, "CmdEdit");
    click(screen, "CmdFind");
    click(screen, "CmdNext");
    msgs.answer(Msg::Answer::Yes);
    msgs.answer(Msg::Answer::No);
    click(screen, "Command3");
    QCOMPARE(msgs.shown().size(), 2);
    QCOMPARE(msgs.shown().at(0).text, QString("Delete  Record of Enrol No 2002-2003/0002 (ASHA "
                                              "VERMA)"));
    QCOMPARE(msgs.shown().at(0).title, QString("Delete Confirmation"));
    QVERIFY(msgs.shown().at(1).text.contains("1 fee receipt(s)"));
    QCOMPARE(db.count("studentmaster"), 3);

    // With no answers queued, the same two questions appear and the delete goes through, removing
    // the receipt too; the list closes up to 1/2.
    msgs.clear();
    click(screen, "Command3");
    QCOMPARE(msgs.shown().size(), 2);
    QCOMPARE(db.count("studentmaster"), 2);
    QCOMPARE(db.count("feemast"), 0);
    QCOMPARE(screen.windowTitle(), QString("Student Master (1/2)"));

    // Without receipts one question is enough.
    msgs.clear();
    // Command2 moves to the other remaining student, who has no receipts; one question is enough.
    // The last student left gets the buttons of a single hit.
    click(screen, "Command2");
    click(screen, "Command3");
    QCOMPARE(msgs.shown().size(), 1);
    QCOMPARE(db.count("studentmaster"), 1);
    QCOMPARE(screen.windowTitle(), QString("Student Master (1/1)"));
    QCOMPARE(enabledButtons(screen), QStringList({"CmdAddNew", "CmdExit", "CmdSave"}));
}

// registerStudentsScreens fills the registry, and creating the menu item gives a widget named
// FrmStudentMaster without any message; the unique_ptr deletes it at the end.
void TestStudentMaster::menuItemOpensTheScreen()
{
    TestDb db;
    ScriptedMessages msgs;
    ScreenRegistry registry;
    registerStudentsScreens(registry);
    std::unique_ptr<QWidget> opened(registry.create("MnuStudentMaster"));
    QVERIFY(opened);
    QCOMPARE(opened->objectName(), QString("FrmStudentMaster"));
    QVERIFY(msgs.shown().isEmpty());
}

void TestStudentMaster::addNewStudentOpensOneAdmissionForm()
{
    TestDb db;
    ScriptedMessages msgs;
    QMdiArea area;
    auto* master = new FrmStudentMaster;
    area.addSubWindow(master)->show();
    area.show();
    // Add New opens the admission form in the screen's MDI area. A second click opens no other
    // form, and the admission form is left as the active window.
    click(*master, "CmdAddNew");
    click(*master, "CmdAddNew");
    QStringList open;
    for (const QMdiSubWindow* sub : area.subWindowList())
        open << sub->widget()->objectName();
    open.sort();
    QCOMPARE(open, QStringList({"FrmAdmission", "FrmStudentMaster"}));
    QCOMPARE(area.activeSubWindow()->widget()->objectName(), QString("FrmAdmission"));
    QVERIFY(msgs.shown().isEmpty());
}

// A full application main, needed for the widgets these tests create.
QTEST_MAIN(TestStudentMaster)
#include "tst_studentmaster.moc"
