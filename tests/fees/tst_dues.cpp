/*
 * Tests due generation for one installment of the 2002-2003 session. Each test opens its own
 * TestDb, builds a small school through Builders and the helpers below, runs GenerateDues,
 * GenerateDuesForStudent or DueGeneration, and then reads rows back from duemast, duedtl,
 * exemptedfeemast, exemptedfeedtl and duegenlog. A returned Check that is set means failure and
 * carries a title and message. checkTotals is the shared invariant check. Progress callbacks are
 * used to stop a generation partway and confirm that nothing is stored.
 */
#include "Builders.h"
#include "TestDb.h"

#include "core/Db.h"
#include "fees/DueGeneration.h"
#include "fees/Dues.h"
#include "fees/FeeMath.h"

#include <QTest>

// Each private slot is one QtTest case; roundsHalfToEven_data supplies the rows that
// roundsHalfToEven runs once each.
class TestDues : public QObject
{
    Q_OBJECT
private slots:
    void roundsHalfToEven_data();
    void roundsHalfToEven();
    void admissionOnlyHeadChargesStudentsAdmittedThisSession();
    void schemeWaivesItsPercentageBesideTheDue();
    void waiverNeverExceedsTheAmount();
    void fractionalClassFeeIsRoundedInEveryRow();
    void transportIsTheLargerStoppageFee();
    void receiptHolderKeepsPartPaidBalance();
    void generatingTwiceLeavesOneDuePerStudent();
    void leftStudentsDuesAreKept();
    void classComesFromThePlacementOfTheSession();
    void oneStudentScopeLeavesTheOthers();
    void studentAdmittedAfterGenerationOwesAtOnce();
    void movedStudentDuesFollowNewClassButPaidStayPaid();
    void failingStatementLeavesTablesAsTheyWere();
    void callersSaveRollsBackTheDues();
    void generationIsLoggedPerScope();
    void changingTheDueDateNeedsTheScopesLogRow();
    void dueDateShownFallsBackToTheInstallment();
    void summaryCountsClassesWithDues();
    void stoppedGenerationStoresNothing();
};

namespace
{

// The session that every helper writes and every generation in these tests targets.
const QString S = QStringLiteral("2002-2003");

// X-A with tuition 1000 and an admission-only head of 500 in installment 1 of 2002-2003.
struct School {
    // Ids returned by Builders: classid is the X-A section and breakupId is installment 1.
    int classid = 0;
    int breakupId = 0;
    // Fee head ids, not amounts; tests change the charged amounts through classfee rows keyed by
    // these ids.
    int tuition = 0;
    int admission = 0;
};

// Builds X-A with installment 1 and two heads. headIds follow the list order, so index 0 is
// tuition and index 1 is admission. The admission head is flagged afterwards, and the first test
// shows it charged to a 2002-2003 enrolment but not to a 2001-2002 one.
School school()
{
    School s;
    s.classid = Builders::classSection("X", "A");
    const auto f = Builders::feeStructure(S, s.classid, "Installment 1", "2002-04-10",
                                          {{"TUITION FEE", 1000}, {"ADMISSION FEE", 500}});
    s.breakupId = f.breakupId;
    s.tuition = f.headIds[0];
    s.admission = f.headIds[1];
    Builders::exec("update feeheads set admissionfee = 'Y' where feeheadid = ?", {s.admission});
    return s;
}

// Adds an enrolled student in the given class with every other Builders field left at its default.
void student(const QString& enrolNo, int classid)
{
    Builders::Student st;
    st.enrolno = enrolNo;
    st.classid = classid;
    Builders::student(st);
}

// Reads the stored total of the student's due for one installment.
int due(const TestDb& db, const QString& enrolNo, int breakupId)
{
    return db
        .value("select total from duemast where enrolno = ? and breakupid = ?",
               {enrolNo, breakupId})
        .toInt();
}

// Reads the waived amount on one head by joining the waiver detail to its master row for the
// student.
int waived(const TestDb& db, const QString& enrolNo, int head)
{
    return db
        .value("select d.amount from exemptedfeedtl d join exemptedfeemast m on "
               "m.exemptid = d.exemptid where m.enrolno = ? and d.feeheadid = ?",
               {enrolNo, head})
        .toInt();
}

// Creates scheme id with one head waived at percent and assigns the student to it. exemptamt holds
// a percentage: 25 on the 1000 tuition waives 250.
void scheme(const TestDb& db, int id, const QString& enrolNo, int head, double percent)
{
    db.exec("insert into exemptschmast (schemeid, schemename, session) values (?, 'STAFF', ?)",
            {id, S});
    db.exec("insert into exemptschdtl (schemeid, feeheadid, exemptamt, session) values (?,?,?,?)",
            {id, head, percent, S});
    db.exec("insert into exemptfee (enrolno, schemeid, session) values (?,?,?)", {enrolNo, id, S});
}

// Every due's total is the sum of its detail rows, and no detail row is left without its due.
void checkTotals(const TestDb& db)
{
    // A due whose rows are missing compares its total with NULL and is not counted here; the
    // orphan-row check below covers the detail side.
    QCOMPARE(db.count("duemast", "total <> (select sum(amount) from duedtl d where d.dueid = "
                                 "duemast.dueid)"),
             0);
    QCOMPARE(db.count("duedtl", "dueid not in (select dueid from duemast)"), 0);
}

// An empty enrolNo means the whole-session scope. A set Check fails the test and shows its
// message.
void generate(int breakupId, const QString& enrolNo = {})
{
    const Check failed = GenerateDues({S, breakupId, enrolNo});
    QVERIFY2(!failed, failed ? qPrintable(failed->message) : "");
}

// Records a 600 receipt for the student's installment; tests later mark it cancelled to show it
// stops counting.
void receipt(const TestDb& db, int no, const QString& enrolNo, int breakupId)
{
    db.exec("insert into feemast (ReceiptNo, Year, Session, breakupid, enrolno, total) "
            "values (?, 2002, ?, ?, ?, 600)",
            {no, S, breakupId, enrolNo});
}

} // namespace

void TestDues::roundsHalfToEven_data()
{
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<double>("percent");
    QTest::addColumn<qint64>("waived");
    // Half-way cases go to the even neighbour: 50 × 25% = 12.5 gives 12, and 30 × 25% = 7.5 gives
    // 8.
    QTest::newRow("12.5 to 12") << qint64(50) << 25.0 << qint64(12);
    QTest::newRow("7.5 to 8") << qint64(30) << 25.0 << qint64(8);
    QTest::newRow("250") << qint64(1000) << 25.0 << qint64(250);
    // Other fractions round to the nearest value: 63 × 20% = 12.6 gives 13.
    QTest::newRow("12.6 to 13") << qint64(63) << 20.0 << qint64(13);
    QTest::newRow("fraction of a percent") << qint64(1000) << 12.5 << qint64(125);
    // The percentage is clamped: 150% waives only the whole 40, and a negative percentage waives
    // nothing.
    QTest::newRow("above 100 is the amount") << qint64(40) << 150.0 << qint64(40);
    QTest::newRow("negative is none") << qint64(40) << -10.0 << qint64(0);
}

void TestDues::roundsHalfToEven()
{
    QFETCH(qint64, amount);
    QFETCH(double, percent);
    QFETCH(qint64, waived);
    QCOMPARE(FeeMath::waiver(amount, percent), waived);
}

void TestDues::admissionOnlyHeadChargesStudentsAdmittedThisSession()
{
    TestDb db;
    const School s = school();
    student("2002-2003/0015", s.classid);
    student("2001-2002/0102", s.classid);
    generate(s.breakupId);
    // 1000 tuition plus 500 admission for the student enrolled in 2002-2003.
    QCOMPARE(due(db, "2002-2003/0015", s.breakupId), 1500);
    // Only the 1000 tuition for the 2001-2002 enrolment.
    QCOMPARE(due(db, "2001-2002/0102", s.breakupId), 1000);
    // Two head rows plus one head row gives 3.
    QCOMPARE(db.count("duedtl"), 3);
    QCOMPARE(db.value("select classid from duemast where enrolno = '2002-2003/0015'").toInt(),
             s.classid);
    QCOMPARE(db.value("select min(dueid) from duemast").toInt(), 1); // fresh tables start at 1
    // With no scheme assigned, generation writes no waiver master row.
    QCOMPARE(db.count("exemptedfeemast"), 0);
    checkTotals(db);
}

void TestDues::schemeWaivesItsPercentageBesideTheDue()
{
    TestDb db;
    const School s = school();
    student("2002-2003/0015", s.classid);
    scheme(db, 1, "2002-2003/0015", s.tuition, 25);
    generate(s.breakupId);
    // 25% of 1000 gives 250 waived, so tuition is 750 and the total is 750 + 500 = 1250.
    QCOMPARE(due(db, "2002-2003/0015", s.breakupId), 1250);
    QCOMPARE(db.value("select amount from duedtl where feeheadid = ?", {s.tuition}).toInt(), 750);
    QCOMPARE(waived(db, "2002-2003/0015", s.tuition), 250);
    QCOMPARE(db.count("exemptedfeedtl"), 1); // nothing waived on the admission head
    // The waiver master row takes the first id and records the student's class.
    QCOMPARE(db.value("select exemptid from exemptedfeemast").toInt(), 1);
    QCOMPARE(db.value("select classid from exemptedfeemast").toInt(), s.classid);
    checkTotals(db);
}

void TestDues::waiverNeverExceedsTheAmount()
{
    TestDb db;
    const School s = school();
    student("2001-2002/0102", s.classid);
    // A 150% scheme on the only head this 2001-2002 student owes.
    scheme(db, 1, "2001-2002/0102", s.tuition, 150);
    generate(s.breakupId);
    // All of the tuition waived, no more: nothing is due, so there is no due at all.
    QCOMPARE(db.count("duemast"), 0);
    QCOMPARE(db.count("duedtl"), 0);
    QCOMPARE(waived(db, "2001-2002/0102", s.tuition), 1000);
}

// A class fee stored with a fraction (older or imported data) is charged in whole rupees, in
// the head rows as in the total, with a scheme and without.
void TestDues::fractionalClassFeeIsRoundedInEveryRow()
{
    TestDb db;
    const School s = school();
    db.exec("update classfee set amount = 45.5 where feeheadid = ?", {s.tuition});
    db.exec("update classfee set amount = 30 where feeheadid = ?", {s.admission});
    student("2002-2003/0001", s.classid);
    student("2002-2003/0002", s.classid);
    scheme(db, 1, "2002-2003/0002", s.admission, 50);
    generate(s.breakupId);
    checkTotals(db);
    QCOMPARE(due(db, "2002-2003/0001", s.breakupId), 76);
    QCOMPARE(due(db, "2002-2003/0002", s.breakupId), 61);
    // Tuition of 45.5 is stored as 46 for both students. 0001 owes 46 + 30 = 76. 0002's 30
    // admission is halved by the scheme to 15, giving 46 + 15 = 61.
    QCOMPARE(db.count("duedtl", "feeheadid = ? and amount = 46", {s.tuition}), 2);
}

void TestDues::transportIsTheLargerStoppageFee()
{
    TestDb db;
    const int classid = Builders::classSection("X", "A");
    // An installment with no heads, so the transport head inserted next is the only charge.
    const auto f = Builders::feeStructure(S, classid, "Installment 1", "2002-04-10", {});
    db.exec("insert into feeheads (feeheadid, session, feehead, sortorder, transportfee, "
            "admissionfee) values (7, ?, 'TRANSPORT', 1, 'Y', 'N')",
            {S});
    db.exec("insert into stoppagemaster (stoppageno, location, fee) values (1, 'GATE', 300)");
    db.exec("insert into stoppagemaster (stoppageno, location, fee) values (2, 'MALL', 450)");
    // Adds a student in X-A with the given pickup and drop stoppage numbers.
    const auto rider = [&](const QString& no, int pickup, int drop) {
        Builders::Student st;
        st.enrolno = no;
        st.classid = classid;
        st.pickuppoint = pickup;
        st.droppoint = drop;
        Builders::student(st);
    };
    rider("2002-2003/0001", 1, 2);
    rider("2002-2003/0002", 2, 1);
    // With no stoppages this rider has no transport charge and gets no due.
    rider("2002-2003/0003", 0, 0);
    rider("2002-2003/0004", 1, 9); // drop stoppage not found
    generate(f.breakupId);
    // For stoppages 1 and 2, the larger fee is 450 whichever way round they are set.
    QCOMPARE(due(db, "2002-2003/0001", f.breakupId), 450);
    QCOMPARE(due(db, "2002-2003/0002", f.breakupId), 450);
    // Only the first two riders get a due; 0003 has no stoppage and 0004's drop stoppage is
    // unknown.
    QCOMPARE(db.count("duemast"), 2);
    QCOMPARE(db.count("duedtl", "feeheadid = 7 and amount = 450"), 2);
    checkTotals(db);
}

void TestDues::receiptHolderKeepsPartPaidBalance()
{
    TestDb db;
    const School s = school();
    student("2002-2003/0015", s.classid);
    student("2001-2002/0102", s.classid);
    generate(s.breakupId);
    // He paid 600 of his 1500: his due now holds the 900 left.
    receipt(db, 1, "2002-2003/0015", s.breakupId);
    db.exec("update duemast set total = 900 where enrolno = '2002-2003/0015'");
    db.exec("update duedtl set amount = 400 where feeheadid = ?", {s.tuition});
    // The head is renamed and repriced after the first generation, so a regenerated due for this
    // student would show it.
    db.exec("update feeheads set feehead = 'TUITION' where feeheadid = ?", {s.tuition});
    db.exec("update classfee set amount = 1100 where feeheadid = ?", {s.tuition});

    generate(s.breakupId);
    // While an uncancelled receipt exists, his part-paid 900 survives regeneration, whereas the
    // other student is charged the new 1100.
    QCOMPARE(due(db, "2002-2003/0015", s.breakupId), 900);
    QCOMPARE(db.count("duemast", "enrolno = '2002-2003/0015'"), 1);
    QCOMPARE(due(db, "2001-2002/0102", s.breakupId), 1100);

    // A cancelled receipt no longer counts: he is charged in full again.
    db.exec("update feemast set cancelled = 'Y'");
    generate(s.breakupId);
    // With the receipt cancelled he is charged in full at the new price: 1100 + 500 = 1600, still
    // in one row.
    QCOMPARE(due(db, "2002-2003/0015", s.breakupId), 1600);
    QCOMPARE(db.count("duemast", "enrolno = '2002-2003/0015'"), 1);
}

void TestDues::generatingTwiceLeavesOneDuePerStudent()
{
    TestDb db;
    const School s = school();
    student("2002-2003/0015", s.classid);
    student("2001-2002/0102", s.classid);
    scheme(db, 1, "2002-2003/0015", s.tuition, 25);
    generate(s.breakupId);
    // Records the highest id so the test can show the second run wrote new rows.
    const int firstMax = db.value("select max(dueid) from duemast").toInt();
    generate(s.breakupId);
    QCOMPARE(db.count("duemast"), 2);
    QCOMPARE(db.count("duedtl"), 3);
    QCOMPARE(db.count("exemptedfeemast"), 1);
    QCOMPARE(db.count("exemptedfeedtl"), 1);
    // Every due has an id above the first run's maximum, so the old dues were replaced and the
    // counts show no duplicates.
    QVERIFY(db.value("select min(dueid) from duemast").toInt() > firstMax);
    checkTotals(db);
}

void TestDues::leftStudentsDuesAreKept()
{
    TestDb db;
    const School s = school();
    student("2001-2002/0102", s.classid);
    generate(s.breakupId);
    // Marks the student as no longer enrolled and then doubles every fee.
    db.exec("update studentmaster set enrolled = 'N'");
    db.exec("update classfee set amount = 2000");
    generate(s.breakupId);
    // His due stays at the old 1000 with its single row, so regeneration left it alone.
    QCOMPARE(due(db, "2001-2002/0102", s.breakupId), 1000);
    QCOMPARE(db.count("duedtl"), 1);
}

void TestDues::classComesFromThePlacementOfTheSession()
{
    TestDb db;
    const School s = school();
    const int xb = Builders::classSection("X", "B");
    Builders::exec("insert into classfee (session, classid, breakupid, feeheadid, amount) "
                   "values ('?', ?, ?, ?, 800)",
                   {S, xb, s.breakupId, s.tuition});
    student("2001-2002/0102", s.classid);
    // Promoted on the master row to X-B, but placed in X-A for 2002-2003.
    db.exec("update studentmaster set classid = ?", {xb});
    generate(s.breakupId);
    // He is still charged X-A's 1000 and the due records X-A, so the class comes from the session
    // placement rather than studentmaster.
    QCOMPARE(due(db, "2001-2002/0102", s.breakupId), 1000);
    QCOMPARE(db.value("select classid from duemast").toInt(), s.classid);
}

void TestDues::oneStudentScopeLeavesTheOthers()
{
    TestDb db;
    const School s = school();
    student("2002-2003/0015", s.classid);
    student("2001-2002/0102", s.classid);
    generate(s.breakupId);
    db.exec("update classfee set amount = 1200 where feeheadid = ?", {s.tuition});
    // Regenerates only 0102 after raising tuition to 1200.
    generate(s.breakupId, "2001-2002/0102");
    QCOMPARE(due(db, "2001-2002/0102", s.breakupId), 1200);
    // 0015 keeps the 1500 from before the price change, and no extra due appears.
    QCOMPARE(due(db, "2002-2003/0015", s.breakupId), 1500);
    QCOMPARE(db.count("duemast"), 2);
}

void TestDues::studentAdmittedAfterGenerationOwesAtOnce()
{
    TestDb db;
    const School s = school();
    // A second installment of 900 tuition for the same class.
    const auto second =
        Builders::feeStructure(S, s.classid, "Installment 2", "2002-10-10", {{"TUITION FEE", 900}});
    student("2001-2002/0102", s.classid);
    generate(s.breakupId);
    db.exec("insert into duegenlog (session, breakupid, gendate, duedate, enrolno) "
            "values (?, ?, '2002-04-01', '2002-04-20', '')",
            {S, s.breakupId});
    // Installment 2 was generated for someone else only: not for the whole session.
    db.exec("insert into duegenlog (session, breakupid, gendate, duedate, enrolno) "
            "values (?, ?, '2002-04-01', '2002-10-20', '2001-2002/0102')",
            {S, second.breakupId});

    student("2002-2003/0015", s.classid);
    // The new student receives installment 1, which was logged for the whole session (empty
    // enrolno), and nothing else.
    QVERIFY(!GenerateDuesForStudent("2002-2003/0015"));
    QCOMPARE(due(db, "2002-2003/0015", s.breakupId), 1500);
    // Installment 2 has only a single-student log row, so no second due is created for him.
    QCOMPARE(db.count("duemast", "enrolno = '2002-2003/0015'"), 1);
    // Generating for one new student leaves the existing student's due unchanged.
    QCOMPARE(due(db, "2001-2002/0102", s.breakupId), 1000);

    // Without a whole-session generation a new student is given nothing.
    student("2002-2003/0016", s.classid);
    db.exec("delete from duegenlog");
    QVERIFY(!GenerateDuesForStudent("2002-2003/0016"));
    QCOMPARE(db.count("duemast", "enrolno = '2002-2003/0016'"), 0);
}

void TestDues::movedStudentDuesFollowNewClassButPaidStayPaid()
{
    TestDb db;
    const School s = school();
    const auto second = Builders::feeStructure(S, s.classid, "Installment 2", "2002-10-10",
                                               {{"TUITION FEE", 1000}});
    const int xb = Builders::classSection("X", "B");
    // Gives X-B a 700 tuition fee in both installments.
    for (const int b : {s.breakupId, second.breakupId})
        Builders::exec("insert into classfee (session, classid, breakupid, feeheadid, amount) "
                       "values ('?', ?, ?, ?, 700)",
                       {S, xb, b, s.tuition});
    student("2001-2002/0102", s.classid);
    generate(s.breakupId);
    generate(second.breakupId);
    // Installment 1 paid in full: the deposit removed his due.
    receipt(db, 1, "2001-2002/0102", s.breakupId);
    // The detail rows go first, because their selection reads duemast before duemast is deleted.
    db.exec("delete from duedtl where dueid in (select dueid from duemast where breakupid = ?)",
            {s.breakupId});
    db.exec("delete from duemast where breakupid = ?", {s.breakupId});

    // Moves the student to X-B both in his placement and on the master row.
    db.exec("update studentdetail set classid = ?", {xb});
    db.exec("update studentmaster set classid = ?", {xb});
    // Only installment 2 is regenerated, at X-B's 700 with X-B as the class; installment 1 has a
    // receipt and no due, and no due is re-created for it.
    QVERIFY(!GenerateDuesForStudent("2001-2002/0102"));
    QCOMPARE(db.count("duemast"), 1);
    QCOMPARE(due(db, "2001-2002/0102", second.breakupId), 700);
    QCOMPARE(db.value("select classid from duemast").toInt(), xb);
}

void TestDues::failingStatementLeavesTablesAsTheyWere()
{
    TestDb db;
    const School s = school();
    student("2002-2003/0015", s.classid);
    student("2001-2002/0102", s.classid);
    generate(s.breakupId);
    // Fingerprints every due's id together with its total, so any replaced or changed row alters
    // the sum.
    const auto before = db.value("select sum(dueid * 100000 + total) from duemast").toLongLong();
    // The waiver rows are written last; their table is gone, so that insert fails.
    scheme(db, 1, "2002-2003/0015", s.tuition, 25);
    db.exec("update classfee set amount = 1200 where feeheadid = ?", {s.tuition});
    db.exec("drop table exemptedfeedtl");
    const Check failed = GenerateDues({S, s.breakupId, {}});
    QVERIFY(failed);
    QCOMPARE(failed->title, QString("Error"));
    QVERIFY(failed->message.startsWith("Error :"));
    // The same fingerprint, 3 detail rows and no waiver master show that the whole run was undone,
    // including the rows written before the failing insert.
    QCOMPARE(db.value("select sum(dueid * 100000 + total) from duemast").toLongLong(), before);
    QCOMPARE(db.count("duedtl"), 3);
    QCOMPARE(db.count("exemptedfeemast"), 0);
}

void TestDues::callersSaveRollsBackTheDues()
{
    TestDb db;
    const School s = school();
    student("2001-2002/0102", s.classid);
    // A whole-session log row, so GenerateDuesForStudent gives this student installment 1.
    db.exec("insert into duegenlog (session, breakupid, gendate, duedate, enrolno) "
            "values (?, ?, '2002-04-01', '2002-04-20', '')",
            {S, s.breakupId});
    // Stays -1 if the student generation fails before the count is taken.
    int duesInside = -1;
    // Db::save runs the lambda and returns its Check; a failure returned from the lambda also
    // undoes what GenerateDuesForStudent wrote inside it.
    const Check admission = Db::save([&]() -> Check {
        if (auto failed = GenerateDuesForStudent("2001-2002/0102"))
            return failed;
        duesInside = db.count("duemast");
        // The admission's own save fails after.
        return Db::failure(QStringLiteral("The admission failed"));
    });
    QVERIFY(admission);
    // The due existed inside the save and is gone after it, so the dues share the caller's
    // rollback.
    QCOMPARE(duesInside, 1);
    QCOMPARE(db.count("duemast"), 0);
    QCOMPARE(db.count("duedtl"), 0);
}

void TestDues::generationIsLoggedPerScope()
{
    TestDb db;
    const School s = school();
    student("2001-2002/0102", s.classid);
    const QDate today(2002, 4, 2);
    QVERIFY(
        !DueGeneration::generate({S, s.breakupId, "2001-2002/0102"}, QDate(2002, 4, 20), today));
    QVERIFY(!DueGeneration::generate({S, s.breakupId, {}}, QDate(2002, 4, 25), today));
    const Check again = DueGeneration::generate({S, s.breakupId, {}}, QDate(2002, 4, 30), today);
    QVERIFY2(!again, again ? qPrintable(again->message) : "");
    // One log row for each scope: the student scope and the whole session. The second
    // whole-session run overwrote the 2002-04-25 date rather than adding a row.
    QCOMPARE(db.count("duegenlog"), 2);
    QCOMPARE(db.value("select duedate from duegenlog where enrolno = ''").toString(),
             QString("2002-04-30"));
    QCOMPARE(db.value("select duedate from duegenlog where enrolno = '2001-2002/0102'").toString(),
             QString("2002-04-20"));

    // Breakup 0 is refused before anything runs, with a Check that names the installment combo to
    // focus.
    const Check none = DueGeneration::generate({S, 0, {}}, QDate(2002, 4, 30), today);
    QVERIFY(none);
    QCOMPARE(none->message, QString("Select installment to generate due"));
    QCOMPARE(none->title, QString("Insuffecient Parameters"));
    QCOMPARE(none->field, QString("CmbBreakup"));

    // A generation that fails writes no log row either.
    db.exec("delete from duegenlog");
    db.exec("drop table duedtl");
    // Dropping duedtl makes generation fail, and the failure must leave duegenlog empty.
    QVERIFY(DueGeneration::generate({S, s.breakupId, {}}, QDate(2002, 4, 30), today));
    QCOMPARE(db.count("duegenlog"), 0);
}

void TestDues::changingTheDueDateNeedsTheScopesLogRow()
{
    TestDb db;
    const School s = school();
    student("2001-2002/0102", s.classid);
    const QDate today(2002, 4, 2);
    // No generation has been logged yet, so changing the date is refused.
    const Check notYet =
        DueGeneration::changeDueDate({S, s.breakupId, {}}, QDate(2002, 5, 1), today);
    QVERIFY(notYet);
    QCOMPARE(notYet->message, QString("Due is not generated for given parameters"));
    QCOMPARE(notYet->title, QString("Due not generated"));

    QVERIFY(!DueGeneration::generate({S, s.breakupId, {}}, QDate(2002, 4, 20), today));
    // Generated for everybody, but this student has no date of his own to change.
    QVERIFY(
        DueGeneration::changeDueDate({S, s.breakupId, "2001-2002/0102"}, QDate(2002, 5, 1), today));
    QCOMPARE(db.count("duegenlog"), 1);
    QVERIFY(
        !DueGeneration::changeDueDate({S, s.breakupId, {}}, QDate(2002, 5, 1), QDate(2002, 4, 3)));
    QCOMPARE(db.value("select duedate from duegenlog").toString(), QString("2002-05-01"));
    QCOMPARE(db.value("select gendate from duegenlog").toString(), QString("2002-04-03"));
}

void TestDues::dueDateShownFallsBackToTheInstallment()
{
    TestDb db;
    const School s = school();
    const QDate today(2002, 4, 2);
    // Before any generation the shown date comes from the installment.
    QCOMPARE(*DueGeneration::dueDateShown({S, s.breakupId, {}}, today), QDate(2002, 4, 20));
    db.exec("update feebreakup set duedate = null");
    // With the installment's due date cleared, a different date is shown, 2002-04-12 here.
    QCOMPARE(*DueGeneration::dueDateShown({S, s.breakupId, {}}, today), QDate(2002, 4, 12));
    QVERIFY(!DueGeneration::generate({S, s.breakupId, "2002-2003/0001"}, QDate(2002, 6, 1), today));
    QVERIFY(!DueGeneration::generate({S, s.breakupId, {}}, QDate(2002, 5, 1), today));
    // Once a scope is logged, its own log date is shown: 05-01 for the session and 06-01 for the
    // student.
    QCOMPARE(*DueGeneration::dueDateShown({S, s.breakupId, {}}, today), QDate(2002, 5, 1));
    QCOMPARE(*DueGeneration::dueDateShown({S, s.breakupId, "2002-2003/0001"}, today),
             QDate(2002, 6, 1));
}

void TestDues::summaryCountsClassesWithDues()
{
    TestDb db;
    const School s = school();
    const int xb = Builders::classSection("X", "B");
    Builders::exec("insert into classfee (session, classid, breakupid, feeheadid, amount) "
                   "values ('?', ?, ?, ?, 800)",
                   {S, xb, s.breakupId, s.tuition});
    student("2002-2003/0015", s.classid);
    student("2001-2002/0102", s.classid);
    student("2001-2002/0103", xb);
    generate(s.breakupId);
    // A due re-created by a cancellation has no class and is not counted.
    db.exec("insert into duemast (dueid, session, enrolno, breakupid, total) "
            "values (99, ?, '2001-2002/0104', ?, 100)",
            {S, s.breakupId});
    const auto rows = *DueGeneration::summary(S, s.breakupId);
    // Rows are per class with dues, and the classless due above adds none.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].classSection, QString("X-A"));
    QCOMPARE(rows[0].students, 2);
    // X-A's two students owe 1500 + 1000 = 2500.
    QCOMPARE(rows[0].fee, 2500);
    QCOMPARE(rows[1].classSection, QString("X-B"));
    // X-B's student owes only the 800 tuition, since X-B has no admission fee row.
    QCOMPARE(rows[1].fee, 800);
    // The three generated students, in this order.
    QCOMPARE(*DueGeneration::enrolNumbers(S),
             QStringList({"2001-2002/0102", "2001-2002/0103", "2002-2003/0015"}));
}

// Counted student by student up to the total; stopped midway, neither a first generation nor
// a regeneration stores anything (the old dues stay whole).
void TestDues::stoppedGenerationStoresNothing()
{
    TestDb db;
    const School s = school();
    for (const char* e : {"2002-2003/0015", "2001-2002/0102", "2001-2002/0103"})
        student(e, s.classid);
    scheme(db, 1, "2002-2003/0015", s.tuition, 25);
    const QDate today(2002, 4, 2);
    // The callback gets (done, total) and returning false stops generation. Stopping at a value
    // stops at the first call whose done reaches it, so 0 stops at the very first call.
    const auto stopAt = [](qint64 at) {
        return Progress([at](qint64 done, qint64) { return done < at; });
    };

    const Check first = DueGeneration::generate({S, s.breakupId, {}}, today, today, stopAt(2));
    QVERIFY(Progress::isCancelled(first));
    // A stopped first run leaves even the generation log and audit log empty.
    for (const char* table : {"duemast", "duedtl", "exemptedfeemast", "duegenlog", "auditlog"})
        QCOMPARE(db.count(table), 0);

    QList<std::pair<qint64, qint64>> steps;
    const Progress counted([&](qint64 done, qint64 total) {
        steps.append({done, total});
        return true;
    });
    QVERIFY(!DueGeneration::generate({S, s.breakupId, {}}, today, today, counted));
    // With three students the callback is called at 0, 1, 2 and 3, so four steps, each with total
    // 3.
    QCOMPARE(steps.first(), std::make_pair(qint64(0), qint64(3)));
    QCOMPARE(steps.last(), std::make_pair(qint64(3), qint64(3)));
    QCOMPARE(steps.size(), 4);

    // Fingerprints the due count, total sum and highest id as one string.
    const QString shape = "select count(*) || ':' || sum(total) || ':' || max(dueid) from duemast";
    const QString dues = db.value(shape).toString();
    db.exec("update classfee set amount = 1200 where feeheadid = ?", {s.tuition});
    // Stopping at 3 happens on the final call, after all three students are counted, and it still
    // stores nothing: the old dues and their single waiver survive at the old price.
    for (const qint64 at : {0, 1, 3}) {
        const Check again = DueGeneration::generate({S, s.breakupId, {}}, today, today, stopAt(at));
        QVERIFY2(Progress::isCancelled(again), again ? qPrintable(again->message) : "went on");
        QCOMPARE(db.value(shape).toString(), dues);
        QCOMPARE(db.count("exemptedfeemast"), 1);
        checkTotals(db);
    }
}

// Generates main() so that it runs every TestDues slot.
QTEST_MAIN(TestDues)
#include "tst_dues.moc"
