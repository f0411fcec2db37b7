/*
 * Exercises the attendance code list, leave reasons and term attendance, each test against a
 * TestDb it constructs itself, which already holds delivered codes such as PRESENT and ABSENT.
 * Calls that write return an empty optional when they succeed, or a refusal carrying the form
 * field, row, title and message. Calls that read return a result whose ok() and refusal() are
 * checked. Each check compares a call's outcome with the rows then stored.
 */
#include "Builders.h"
#include "TestDb.h"

#include "attendance/AttendanceCodes.h"
#include "attendance/LeaveReasons.h"
#include "attendance/TermAttendance.h"

#include <QTest>

class TestCodes : public QObject
{
    Q_OBJECT
private slots:
    void codesAreNumberedAndChecked();
    void deliveredCodesStay();
    void leaveReasonsAreUnique();
    void termAttendanceNeverExceedsTheClass();
};

namespace
{

// Fills only enrolment number, session, class and first name of a Builders::Student, leaving its
// other fields at their defaults, then stores it.
void addStudent(const QString& enrolno, const QString& session, int classid, const QString& fname)
{
    Builders::Student s;
    s.enrolno = enrolno;
    s.session = session;
    s.classid = classid;
    s.fname = fname;
    Builders::student(s);
}

} // namespace

void TestCodes::codesAreNumberedAndChecked()
{
    TestDb db;
    // The seeded codes are cleared so numbering starts from an empty list: the first new code gets
    // codeid 1 and the next 2.
    db.exec("delete from codelist");
    // An empty id means a new code. Name and alias are stored upper-cased, so "half day" and "h"
    // come back as HALF DAY and H.
    QVERIFY(!AttendanceCodes::save({}, "half day", "h", "0.5"));
    QCOMPARE(db.value("select codeid from codelist where name = 'HALF DAY'").toInt(), 1);
    QCOMPARE(db.value("select alias from codelist where codeid = 1").toString(), QString("H"));
    QVERIFY(!AttendanceCodes::save({}, "LATE", "T", "0.25"));
    QCOMPARE(db.value("select codeid from codelist where name = 'LATE'").toInt(), 2);

    // Each refused case gives the field the form should focus and the exact message. Charges ".",
    // "1a" and "1.2.3" are not numbers. The alias clash is found case-blind ("t" against LATE's
    // "T"). L, l and * are held back for leave and holidays.
    struct Case {
        QString name, alias, charge, field, message;
    } refused[] = {
        {"", "X", "1", "TxtCode", "Please give the code name!"},
        {"SICK", "", "1", "TxtAlias", "Please give the alias for SICK!"},
        {"SICK", "S", "", "TxtCharge", "Please give the charge duration for SICK!"},
        {"SICK", "S", ".", "TxtCharge", "The charge for SICK must be a number!"},
        {"SICK", "S", "1a", "TxtCharge", "The charge for SICK must be a number!"},
        {"SICK", "S", "1.2.3", "TxtCharge", "The charge for SICK must be a number!"},
        {"SICK", "t", "1", "TxtAlias",
         "The alias T is already given to LATE; please give another alias for SICK!"},
        {"SICK", "L", "1", "TxtAlias",
         "\"L\" and \"*\" are marked by the program for leave and holidays; please give "
         "another alias for SICK!"},
        {"SICK", "l", "1", "TxtAlias",
         "\"L\" and \"*\" are marked by the program for leave and holidays; please give "
         "another alias for SICK!"},
        {"SICK", "*", "1", "TxtAlias",
         "\"L\" and \"*\" are marked by the program for leave and holidays; please give "
         "another alias for SICK!"},
    };
    for (const Case& c : refused) {
        const auto why = AttendanceCodes::save({}, c.name, c.alias, c.charge);
        QVERIFY(why.has_value());
        QCOMPARE(why->field, c.field);
        QCOMPARE(why->message, c.message);
    }
    // None of the refusals stored a row, so only HALF DAY and LATE remain.
    QCOMPARE(db.count("codelist"), 2);
    // A code keeps its own alias when changed, and cannot take another's.
    QCOMPARE(AttendanceCodes::save(2, "LATE", "H", "1")->title, QString("Duplicate Data"));
    // Saving LATE under its own id with its own alias is no clash, and ".75" is read as 0.75.
    QVERIFY(!AttendanceCodes::save(2, "LATE", "T", ".75"));
    QCOMPARE(db.value("select charge from codelist where codeid = 2").toDouble(), 0.75);
    // remove takes the code's name, not its id.
    QVERIFY(!AttendanceCodes::remove("LATE"));
    QCOMPARE(db.count("codelist"), 1);
}

void TestCodes::deliveredCodesStay()
{
    TestDb db;
    // byName wraps an optional code: ok() reports the query, has_value() whether the name was
    // found, as the NONE check shows.
    const auto present = AttendanceCodes::byName("PRESENT");
    QVERIFY(present.ok() && present->has_value());
    QVERIFY((*present)->delivered);
    // Neither this save nor the remove below is refused, yet the count shows PRESENT and ABSENT
    // both still stored under their names.
    QVERIFY(!AttendanceCodes::save((*present)->codeid, "HERE", "H", "0"));
    QVERIFY(!AttendanceCodes::remove("ABSENT"));
    QCOMPARE(db.count("codelist", "name in ('PRESENT', 'ABSENT')"), 2);
    QVERIFY(!AttendanceCodes::byName("NONE")->has_value());
}

void TestCodes::leaveReasonsAreUnique()
{
    TestDb db;
    // add trims the reason, keeps its case and hands back the stored text.
    QCOMPARE(*LeaveReasons::add(" medical "), QString("medical"));
    QVERIFY(LeaveReasons::add("MARRIAGE").ok());
    // The clash with "medical" shows duplicates are found case-blind.
    const auto dup = LeaveReasons::add("MEDICAL");
    QVERIFY(!dup.ok());
    QCOMPARE(dup.refusal().message, QString("Duplicate Entry"));
    // A reason of only spaces is refused rather than stored empty.
    QCOMPARE(LeaveReasons::add("  ").refusal().message, QString("Enter reason"));
    // Renaming onto another reason keeps the old one.
    QVERIFY(!LeaveReasons::rename("MARRIAGE", "MEDICAL").ok());
    // The refused rename left both reasons as first stored.
    QCOMPARE(*LeaveReasons::all(), QStringList({"medical", "MARRIAGE"}));
    QVERIFY(LeaveReasons::rename("MARRIAGE", "WEDDING").ok());
    QVERIFY(LeaveReasons::rename("medical", "MEDICAL").ok()); // its own name, other case
    QCOMPARE(*LeaveReasons::all(), QStringList({"MEDICAL", "WEDDING"}));
    // An empty optional means the reason was removed.
    QVERIFY(!LeaveReasons::remove("WEDDING"));
    QCOMPARE(*LeaveReasons::all(), QStringList({"MEDICAL"}));
}

void TestCodes::termAttendanceNeverExceedsTheClass()
{
    TestDb db;
    const int cls = Builders::classSection("V", "A");
    addStudent("2002-2003/0001", "2002-2003", cls, "ASHA");
    addStudent("2002-2003/0002", "2002-2003", cls, "BINA");
    // No class row is stored yet, so hasClassRow is false and there is one entry per student of
    // the class and session.
    auto terms = TermAttendance::load(cls, "V-A", "2002-2003");
    QVERIFY(terms.ok());
    QVERIFY(!terms->hasClassRow);
    QCOMPARE(terms->students.size(), 2);
    terms->students[0].days = {60, 120, 0};
    terms->students[1].days = {61, 100, 0};
    // The class figures are 60, 120 and 200. The second student's 61 exceeds 60, so the refusal
    // points at field MSF1 of row 1, that student's index, and no class or student row is written.
    const auto over = TermAttendance::save("V-A", {60, 120, 200}, terms->students);
    QVERIFY(over.has_value());
    QCOMPARE(over->field, QString("MSF1"));
    QCOMPARE(over->row, 1);
    QCOMPARE(over->message, QString("Student Attendance Greater Than The Class Attendance"));
    QCOMPARE(db.count("classatn") + db.count("studentatn"), 0);

    // Every figure now lies within the class's: 59 ≤ 60, 100 ≤ 120, 180 ≤ 200.
    terms->students[1].days = {59, 100, 180};
    QVERIFY(!TermAttendance::save("V-A", {60, 120, 200}, terms->students));
    // A second identical save still leaves one class row and one row per student, so saving
    // replaces the stored figures.
    QVERIFY(!TermAttendance::save("V-A", {60, 120, 200}, terms->students));
    QCOMPARE(db.count("classatn"), 1);
    QCOMPARE(db.count("studentatn"), 2);
    terms = TermAttendance::load(cls, "V-A", "2002-2003");
    QVERIFY(terms->hasClassRow);
    // dec and may are the second and third of the three figures set above.
    QCOMPARE(terms->days.dec, 120);
    QCOMPARE(terms->students[1].days.may, 180);
}

QTEST_MAIN(TestCodes)
#include "tst_codes.moc"
