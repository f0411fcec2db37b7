/*
 * Checks the exempt scheme store and the student assignment store against a fresh test database in
 * each test. Each test fills the fee heads of session S through the heads helper. It builds scheme
 * lines with ExemptSchemes::newLines or reads them back with lines, saves with saveNew or
 * saveEdit, and then queries exemptschmast, exemptschdtl and exemptfee directly. saveNew gives a
 * result that is true on success and holds a refusal otherwise, while saveEdit and
 * StudentSchemes::save give a Check that is empty on success. Two tests add unique indexes so that
 * a later write fails, showing that a failed save leaves the stored rows as they were.
 */
#include "Builders.h"
#include "TestDb.h"

#include "fees/ExemptSchemes.h"
#include "fees/FeeMath.h"
#include "fees/StudentSchemes.h"

#include <QTest>

class TestExemptions : public QObject
{
    Q_OBJECT
private slots:
    void percentagesOutsideZeroToHundredAreRefused_data();
    void percentagesOutsideZeroToHundredAreRefused();
    void newSchemeStoresEveryHeadOfTheSession();
    void editKeepsTheIdentifierAndTheStoredHeadsOnly();
    void schemeHeldByAStudentCannotChange();
    void failedEditLeavesTheSchemeAsItWas();
    void assignmentsReplaceTheSessionsAssignments();
};

namespace
{

const QString S = QStringLiteral("2002-2003");

// Inserts fee heads 1 to count of session S, named HEAD 1, HEAD 2 and so on, sorted by their
// number and marked neither transport nor admission fee; a count of zero inserts nothing.
void heads(const TestDb& db, int count)
{
    for (int i = 1; i <= count; ++i)
        db.exec("insert into feeheads (feeheadid, session, feehead, sortorder, transportfee, "
                "admissionfee) values (?, ?, ?, ?, 'N', 'N')",
                {i, S, QStringLiteral("HEAD %1").arg(i), i});
}

} // namespace

void TestExemptions::percentagesOutsideZeroToHundredAreRefused_data()
{
    QTest::addColumn<QString>("typed");
    // Plain text, a number with trailing letters, a value below 0, one above 100 and one too large
    // for a double each make a row.
    for (const char* bad : {"abc", "12abc", "-5", "101", "1e400"})
        QTest::newRow(bad) << bad;
}

void TestExemptions::percentagesOutsideZeroToHundredAreRefused()
{
    QFETCH(QString, typed);
    TestDb db;
    heads(db, 2);
    // The typed percentage goes on the second line, HEAD 2, so the refusal must name that head.
    auto lines = *ExemptSchemes::newLines(S);
    lines[1].percent = typed;
    const auto saved = ExemptSchemes::saveNew(S, "STAFF WARD", lines);
    QVERIFY(!saved);
    QCOMPARE(saved.refusal().message,
             QString("Exempt (%) of HEAD 2 must be a number from 0 to 100"));
    QCOMPARE(saved.refusal().title, QString("Invalid Data"));
    // The refusal leaves no scheme master row behind.
    QCOMPARE(db.count("exemptschmast"), 0);
    // Surrounding blanks are trimmed, and an empty text counts as 0.
    QCOMPARE(*FeeMath::parsePercent(" 12.5 "), 12.5);
    QCOMPARE(*FeeMath::parsePercent(""), 0.0);
}

void TestExemptions::newSchemeStoresEveryHeadOfTheSession()
{
    TestDb db;
    heads(db, 6);
    auto lines = *ExemptSchemes::newLines(S);
    QCOMPARE(lines.size(), 6);
    lines[2].percent = "50";
    const auto id = ExemptSchemes::saveNew(S, "STAFF WARD", lines);
    QVERIFY(id);
    // The first scheme of an empty database gets identifier 1.
    QCOMPARE(*id, 1);
    // There is one detail row per head of the session, six here, and only HEAD 3, at index 2, is
    // not 0.
    QCOMPARE(db.count("exemptschdtl", "schemeid = 1"), 6);
    QCOMPARE(db.count("exemptschdtl", "schemeid = 1 and exemptamt = 0"), 5);
    QCOMPARE(db.value("select exemptamt from exemptschdtl where feeheadid = 3").toDouble(), 50.0);

    // A name made only of blanks is refused, and the refusal points at the TxtScheme field.
    const auto empty = ExemptSchemes::saveNew(S, "  ", lines);
    QVERIFY(!empty);
    QCOMPARE(empty.refusal().message, QString("Enter Scheme Name"));
    QCOMPARE(empty.refusal().field, QString("TxtScheme"));
}

void TestExemptions::editKeepsTheIdentifierAndTheStoredHeadsOnly()
{
    TestDb db;
    heads(db, 2);
    QVERIFY(ExemptSchemes::saveNew(S, "SIBLING", *ExemptSchemes::newLines(S)));
    db.exec("insert into feeheads (feeheadid, session, feehead, sortorder, transportfee, "
            "admissionfee) values (3, ?, 'LATER', 3, 'N', 'N')",
            {S});
    // lines reads back the rows stored under scheme 1 rather than the session's current heads.
    auto lines = *ExemptSchemes::lines(1);
    QCOMPARE(lines.size(), 2); // a head added later is not part of the scheme
    lines[0].percent = "12.5";
    // Renames SIBLING to SIBLINGS and stores 12.5 on the first head in place, without a second
    // master row.
    QVERIFY(!ExemptSchemes::saveEdit(1, S, "SIBLINGS", lines));
    QCOMPARE(db.value("select schemename from exemptschmast where schemeid = 1").toString(),
             QString("SIBLINGS"));
    QCOMPARE(ExemptSchemes::lines(1)->at(0).percent.toDouble(), 12.5);
    QCOMPARE(db.count("exemptschmast"), 1);
    const auto overview = *ExemptSchemes::overview(S);
    QCOMPARE(overview.size(), 1);
    QCOMPARE(overview[0].lines.size(), 2);
}

void TestExemptions::schemeHeldByAStudentCannotChange()
{
    TestDb db;
    heads(db, 1);
    QVERIFY(ExemptSchemes::saveNew(S, "STAFF", *ExemptSchemes::newLines(S)));
    // Links a student to scheme 1 in session S, which makes the scheme refuse edits.
    db.exec("insert into exemptfee (enrolno, schemeid, session) values ('2002-2003/0001', 1, ?)",
            {S});
    auto lines = *ExemptSchemes::lines(1);
    lines[0].percent = "40";
    const Check refused = ExemptSchemes::saveEdit(1, S, "STAFF", lines);
    QVERIFY(refused);
    QCOMPARE(refused->message,
             QString("Related Entries Exsist,Remove Related Entries ! Try Again"));
    // The refused edit did not store 40 on the scheme's only head.
    QCOMPARE(db.value("select exemptamt from exemptschdtl").toDouble(), 0.0);
}

void TestExemptions::failedEditLeavesTheSchemeAsItWas()
{
    TestDb db;
    heads(db, 2);
    auto lines = *ExemptSchemes::newLines(S);
    lines[0].percent = "10";
    QVERIFY(ExemptSchemes::saveNew(S, "STAFF", lines));
    // The new name cannot be stored: the scheme keeps its old rows.
    db.exec("create unique index exemptschmast_once on exemptschmast (schemename)");
    db.exec("insert into exemptschmast (schemeid, schemename, session) values (9, 'TAKEN', ?)",
            {S});
    lines = *ExemptSchemes::lines(1);
    lines[0].percent = "90";
    // The non-empty Check is the refusal, and the queries after it show that the 90 was not
    // written either.
    QVERIFY(ExemptSchemes::saveEdit(1, S, "TAKEN", lines));
    QCOMPARE(db.count("exemptschdtl", "schemeid = 1"), 2);
    QCOMPARE(db.value("select exemptamt from exemptschdtl where schemeid = 1 and feeheadid = 1")
                 .toDouble(),
             10.0);
    QCOMPARE(db.value("select schemename from exemptschmast where schemeid = 1").toString(),
             QString("STAFF"));
}

void TestExemptions::assignmentsReplaceTheSessionsAssignments()
{
    TestDb db;
    heads(db, 1);
    const int xa = Builders::classSection("X", "A");
    // The enrolment numbers belong to an earlier session, to S itself and to a later session; the
    // later one is the student left out of the offer.
    for (const char* no : {"2001-2002/0001", "2002-2003/0001", "2003-2004/0001"}) {
        Builders::Student st;
        st.enrolno = no;
        st.classid = xa;
        Builders::student(st);
    }
    QVERIFY(ExemptSchemes::saveNew(S, "STAFF", *ExemptSchemes::newLines(S)));
    QVERIFY(ExemptSchemes::saveNew(S, "SIBLING", *ExemptSchemes::newLines(S)));
    // Adds one assignment in S and one of 2001-2002 for the same student; only the S row shows in
    // assignments and is replaced by save.
    db.exec("insert into exemptfee (enrolno, schemeid, session) values ('2001-2002/0001', 1, ?)",
            {S});
    db.exec("insert into exemptfee (enrolno, schemeid, session) values ('2001-2002/0001', 1, "
            "'2001-2002')");
    const auto students = *StudentSchemes::students(S);
    QCOMPARE(students.size(), 2); // admitted in the session or earlier
    QCOMPARE(students[0].name, QString("RAM KUMAR"));
    auto assigned = *StudentSchemes::assignments(S);
    QCOMPARE(assigned.size(), 1);
    QCOMPARE(assigned[0].scheme, QString("STAFF"));

    // Replaces the session's assignments with a single row giving 2002-2003/0001 scheme 2,
    // SIBLING; afterwards S holds that row alone and the 2001-2002 row is untouched.
    assigned = {{"2002-2003/0001", "RAM KUMAR", "SIBLING", 2}};
    QVERIFY(!StudentSchemes::save(S, assigned));
    QCOMPARE(db.count("exemptfee", "session = ?", {S}), 1);
    QCOMPARE(db.value("select schemeid from exemptfee where session = ?", {S}).toInt(), 2);
    QCOMPARE(db.count("exemptfee", "session = '2001-2002'"), 1);
    // Scheme 2 has one percentage, because the session has one head.
    QCOMPARE(StudentSchemes::percentages(2, S)->size(), 1);

    // A failing insert keeps the assignments stored before.
    db.exec("drop index exemptfee_schemeid");
    // With a unique index on schemeid, the second row for scheme 2 cannot be inserted, so save
    // returns a refusal.
    db.exec("create unique index exemptfee_one_each on exemptfee (schemeid)");
    assigned << StudentSchemes::Assignment{"2001-2002/0001", "RAM KUMAR", "SIBLING", 2};
    QVERIFY(StudentSchemes::save(S, assigned));
    QCOMPARE(db.count("exemptfee", "session = ?", {S}), 1);
}

QTEST_MAIN(TestExemptions)
#include "tst_exemptions.moc"
