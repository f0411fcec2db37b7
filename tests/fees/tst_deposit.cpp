/*
 * Tests fee deposits, late fees, receipt cancellation and receipt listing against a real database.
 * Each test constructs its own TestDb and calls school() to set up one class with a two-head
 * installment, generated dues, financial year 2002 and a late fee of 2 a day. It then drives
 * FeeDeposit and Receipts and reads back feemast, feedtl, duemast, duedtl, generaladmn and
 * auditlog. The helpers payment() and pay() build and store payments, and headDue, dueTotal and
 * checkDuesAddUp read the dues back. The same executable also serves as a writer process: started
 * with --writer and a database location, main runs runWriter, so the concurrency test can start
 * two copies against one database.
 */
#include "Builders.h"
#include "TestDb.h"

#include "core/Database.h"
#include "core/Globals.h"
#include "core/Startup.h"
#include "core/screens/Messages.h"
#include "fees/Dues.h"
#include "fees/FeeDeposit.h"
#include "fees/Receipts.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <cstdio>

// Deposits with numbered receipts, their lookup, cancellation and listing.
class TestDeposit : public QObject
{
    Q_OBJECT
private slots:
    // Each slot whose name ends in _data fills a table of rows, and Qt Test runs the slot of the
    // same name without the suffix once per row, fetching the columns with QFETCH.
    void paymentReducesOrClearsTheDue_data();
    void paymentReducesOrClearsTheDue();
    void lateFeeCountsEachDayOnce_data();
    void lateFeeCountsEachDayOnce();
    void lateFeeIsReceivedWithoutReducingTheDue();
    void receiptMustPayTheInstallmentOfAStudent_data();
    void receiptMustPayTheInstallmentOfAStudent();
    void lateFeeOnlyReceiptDoesNotHoldTheInstallment();
    void installmentPaidMeanwhileIsToldWithItsReceipt();
    void everyModeButCashNeedsItsReference_data();
    void everyModeButCashNeedsItsReference();
    void refusedAmountsStoreNothing_data();
    void refusedAmountsStoreNothing();
    void typedAmountIsStoredWholeOrRefused_data();
    void typedAmountIsStoredWholeOrRefused();
    void chequeAndTransportAreKeptOnTheReceipt();
    void cancellingRecreatesTheDueWithTheClass();
    void cancellingAddsToTheOpenPartOfTheDue();
    void secondCancelIsRefused();
    void receiptNumbersStartAgainInEachFinancialYear();
    void failingDepositStoresNothing_data();
    void failingDepositStoresNothing();
    void failingCancelChangesNothingAndRetryAddsOnce();
    void receiptListMarksCancelledAndLeavesThemOutOfTheTotal();
    void dueDateIsTheStudentsOwnElseTheInstallments();
    void outstandingDuesOfEverySession();
    void twoWritersGetDistinctNumbersAndReduceEachDueOnce();
};

namespace
{

// The session that every helper and test uses for structures, dues, generaladmn and payments.
const QString S = QStringLiteral("2002-2003");
// The first student's number exactly as school() formats it: i = 1 padded to four digits gives
// "0001".
const QString Enrol = QStringLiteral("2002-2003/0001");
// How many students school() creates for the two-writer test and how many each writer walks
// through. With 25 students the parent expects 3 × 25 = 75 receipts.
constexpr int WriterStudents = 25;

// X-A pays tuition 1000 and transport 450 in installment 1 (due 10 April 2002); the dues are
// generated; the financial year is 2002 and the late fee 2 a day.
struct School {
    // The ids that Builders returns, kept so tests can query rows by id.
    int classid = 0;
    // The installment's id, passed to dues generation, deposits and due-date lookups.
    int breakupId = 0;
    // The fee head ids, in the order the heads were given to feeStructure: index 0 is tuition and
    // index 1 is transport.
    int tuition = 0;
    int transport = 0;
};

// The steps run in a fixed order: fee structure, stoppages, students, the generaladmn row,
// LoadProgramValues, dues generation, then the installment's due date. LoadProgramValues runs only
// after the generaladmn row exists and before GenerateDues. Any failure to generate dues aborts
// the whole run through qFatal, because no test can proceed without dues.
School school(const TestDb& db, int students = 1)
{
    School s;
    s.classid = Builders::classSection("X", "A");
    const auto f = Builders::feeStructure(S, s.classid, "Installment 1", "2002-04-10",
                                          {{"TUITION FEE", 1000}, {"TRANSPORT FEE", 450}});
    s.breakupId = f.breakupId;
    s.tuition = f.headIds[0];
    s.transport = f.headIds[1];
    // Stoppage 1 (GATE) is every student's pickup point and stoppage 2 (MALL) the drop point. The
    // cheque test expects these names on the receipt.
    db.exec("insert into stoppagemaster (stoppageno, location, fee) values (1, 'GATE', 300)");
    db.exec("insert into stoppagemaster (stoppageno, location, fee) values (2, 'MALL', 450)");
    for (int i = 1; i <= students; ++i) {
        Builders::Student st;
        // Pads the counter to four digits, so i = 7 gives "2002-2003/0007". This matches the
        // numbers runWriter builds.
        st.enrolno = QStringLiteral("2002-2003/%1").arg(i, 4, 10, QLatin1Char('0'));
        st.classid = s.classid;
        st.route = QStringLiteral("R1");
        st.pickuppoint = 1;
        st.droppoint = 2;
        Builders::student(st);
    }
    // The receipt counter starts at 0, so the first receipt proposed and stored is number 1.
    db.exec("insert into generaladmn (session, Financialyear, latefee, lastadmrecptno) values "
            "(?, 2002, 2, 0)",
            {S});
    LoadProgramValues();
    // A Check that tests true carries a failure; an empty one means success.
    const Check failed = GenerateDues({S, s.breakupId, {}});
    if (failed)
        qFatal("dues: %s", qPrintable(failed->message));
    // The row with an empty enrolno gives the installment-wide due date of 10 April. The due-date
    // test adds a per-student row that overrides it.
    db.exec("insert into duegenlog (session, breakupid, gendate, duedate, enrolno) values "
            "(?, ?, '2002-04-01', '2002-04-10', '')",
            {S, s.breakupId});
    return s;
}

// Builds a payment with one amount per head, passing the strings exactly as typed so the deposit
// code's own parsing is exercised. The last field of each amount names the screen box that a
// refusal points to. The late fee defaults to empty and the student to Enrol.
FeeDeposit::Payment payment(const School& s, const QString& tuition, const QString& transport,
                            const QString& late = {}, const QString& enrolNo = Enrol)
{
    FeeDeposit::Payment p;
    p.session = S;
    p.breakupId = s.breakupId;
    p.enrolNo = enrolNo;
    p.amounts = {{s.tuition, "TUITION FEE", tuition, "TxtFeeHead1_0"},
                 {s.transport, "TRANSPORT FEE", transport, "TxtFeeHead1_1"}};
    p.lateFee = late;
    return p;
}

// Stores on 15 April 2002, five days after the due date. On refusal it prints the message and
// returns a default-constructed Stored, so the caller's comparisons fail instead of dereferencing
// an empty result.
FeeDeposit::Stored pay(const FeeDeposit::Payment& p)
{
    const auto stored = FeeDeposit::deposit(p, QDate(2002, 4, 15));
    if (!stored)
        qWarning("deposit refused: %s", qPrintable(stored.refusal().message));
    return stored ? *stored : FeeDeposit::Stored{};
}

// Reads the amount still owed on one head of the student's due. Tests expect 0 when the head's row
// is gone, as after a full payment.
int headDue(const TestDb& db, int head, const QString& enrolNo = Enrol)
{
    return db
        .value("select d.amount from duedtl d join duemast m on m.dueid = d.dueid where "
               "m.enrolno = ? and d.feeheadid = ?",
               {enrolNo, head})
        .toInt();
}

// The student's running due total. Tests expect 0 once the due row has been removed.
int dueTotal(const TestDb& db, const QString& enrolNo = Enrol)
{
    return db.value("select total from duemast where enrolno = ?", {enrolNo}).toInt();
}

// Every due's total is the sum of its heads, and every head belongs to a due.
void checkDuesAddUp(const TestDb& db)
{
    // A duemast row with no detail rows has a NULL sum. Because <> against NULL is never true,
    // such a row is not counted here.
    QCOMPARE(db.count("duemast", "total <> (select sum(amount) from duedtl d where d.dueid = "
                                 "duemast.dueid)"),
             0);
    // Catches detail rows left behind after their due master was deleted.
    QCOMPARE(db.count("duedtl", "dueid not in (select dueid from duemast)"), 0);
}

// A second program at the fee counter: for each student, 100 of the tuition, then the whole
// transport, each its own deposit. The transport is refused when the other PC took it first.
int runWriter(const QString& where)
{
    // Nobody can answer a dialog in the child process, so any message the deposit code would show
    // ends the writer with exit code 3 after printing it. The return after std::exit is never
    // reached and only fixes the lambda's return type.
    Msg::Responder fail;
    fail.answer = [](const Msg::Shown& shown) {
        std::fprintf(stderr, "writer: %s\n", qPrintable(shown.text));
        std::exit(3);
        return Msg::Answer::Ok;
    };
    Msg::setResponder(fail);
    // A location containing '=' is taken as a server connection string and anything else as a
    // folder, matching how the parent chooses between conninfo and folder.
    const auto why = where.contains(u'=') ? Database::openServer(where) : Database::open(where);
    if (why) {
        std::fprintf(stderr, "writer: %s\n", qPrintable(*why));
        return 2;
    }
    LoadProgramValues();
    // The writer cannot receive the ids from the parent, so it assumes 1, 1 and 2. The parent test
    // checks that school() produced exactly these.
    School s;
    s.breakupId = 1;
    s.tuition = 1;
    s.transport = 2;
    for (int i = 1; i <= WriterStudents; ++i) {
        const QString no = QStringLiteral("2002-2003/%1").arg(i, 4, 10, QLatin1Char('0'));
        // Both writers pay 100 of tuition for every student, so each tuition due should end at
        // 1000 − 2 × 100 = 800.
        const auto part = FeeDeposit::deposit(payment(s, "100", "", {}, no));
        if (!part) {
            std::fprintf(stderr, "writer: %s\n", qPrintable(part.refusal().message));
            return 4;
        }
        // Whichever writer comes second finds transport already cleared and is refused with a
        // message ending in "exceeding due fee". Only that refusal is tolerated; any other exits
        // with 5.
        const auto whole = FeeDeposit::deposit(payment(s, "", "450", {}, no));
        if (!whole && !whole.refusal().message.endsWith(QLatin1String("exceeding due fee"))) {
            std::fprintf(stderr, "writer: %s\n", qPrintable(whole.refusal().message));
            return 5;
        }
    }
    // Exit codes 2, 4 and 5 tell the parent which step failed; 0 means every deposit went as
    // expected.
    Database::close();
    return 0;
}

} // namespace

void TestDeposit::paymentReducesOrClearsTheDue_data()
{
    QTest::addColumn<QString>("tuition");
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("details");
    QTest::addColumn<int>("tuitionLeft");
    QTest::addColumn<int>("transportLeft");
    QTest::addColumn<int>("dueLeft");
    // Paying both heads in full writes two detail rows and clears the whole due.
    QTest::newRow("in full") << "1000"
                             << "450" << 1450 << 2 << 0 << 0 << 0;
    // An empty transport box counts as nothing paid, so only one detail row is written. The due
    // drops from 1450 to 850.
    QTest::newRow("tuition 600") << "600"
                                 << "" << 600 << 1 << 400 << 450 << 850;
    // A typed "0" is also nothing paid: there is no detail row for transport, and its 450 stays
    // owed.
    QTest::newRow("tuition in full only") << "1000"
                                          << "0" << 1000 << 1 << 0 << 450 << 450;
}

void TestDeposit::paymentReducesOrClearsTheDue()
{
    QFETCH(QString, tuition);
    QFETCH(QString, transport);
    QFETCH(int, total);
    QFETCH(int, details);
    QFETCH(int, tuitionLeft);
    QFETCH(int, transportLeft);
    QFETCH(int, dueLeft);
    TestDb db;
    const School s = school(db);
    // Before any deposit the proposed number is the counter 0 plus 1.
    QCOMPARE(FeeDeposit::proposedReceiptNo().value(), 1);
    const auto stored = pay(payment(s, tuition, transport));
    QCOMPARE(stored.receiptNo, 1);
    QCOMPARE(stored.year, 2002);
    QCOMPARE(stored.total, total);
    QCOMPARE(db.value("select total from feemast where ReceiptNo = 1 and Year = 2002").toInt(),
             total);
    // receiptdt is the date passed to deposit by pay(), not today's date.
    QCOMPARE(db.value("select receiptdt from feemast").toString(), QString("2002-04-15"));
    QCOMPARE(db.count("feedtl", "receiptno = 1 and year = 2002"), details);
    QCOMPARE(headDue(db, s.tuition), tuitionLeft);
    QCOMPARE(headDue(db, s.transport), transportLeft);
    QCOMPARE(dueTotal(db), dueLeft);
    // A cleared due loses its master row entirely, while a part-paid one keeps a single row.
    QCOMPARE(db.count("duemast"), dueLeft ? 1 : 0);
    // A head paid in full loses its detail row instead of being kept at 0.
    QCOMPARE(db.count("duedtl", "amount = 0"), 0);
    QCOMPARE(db.value("select lastadmrecptno from generaladmn").toInt(), 1);
    // Once the counter is stored as 1, the next proposal is 2.
    QCOMPARE(FeeDeposit::proposedReceiptNo().value(), 2);
    checkDuesAddUp(db);
}

// A worked example: 10 April to 15 April is 5 days, and 5 × 2 = 10.
void TestDeposit::lateFeeCountsEachDayOnce_data()
{
    // Due 10/04/2002 at 2 a day; the earlier receipts of the installment pay 100 of tuition
    // each, charged as the counter reckons them.
    QTest::addColumn<QDate>("joined");
    QTest::addColumn<QList<QDate>>("earlier");
    QTest::addColumn<bool>("firstCancelled");
    QTest::addColumn<QDate>("receipt");
    QTest::addColumn<qint64>("late");
    QTest::addColumn<QString>("why");
    const QDate none;
    const QList<QDate> first;
    // Late days are counted from the due date up to the receipt date, excluding the due date
    // itself.
    QTest::newRow("five days") << none << first << false << QDate(2002, 4, 15) << qint64(10)
                               << "5 days late x 2";
    QTest::newRow("one day") << none << first << false << QDate(2002, 4, 11) << qint64(2)
                             << "1 day late x 2";
    QTest::newRow("on the due date")
        << none << first << false << QDate(2002, 4, 10) << qint64(0) << "";
    QTest::newRow("before it") << none << first << false << QDate(2002, 4, 1) << qint64(0) << "";
    // 20 days to 30 April plus 2 into May make 22 days, so 22 × 2 = 44.
    QTest::newRow("over a month end")
        << none << first << false << QDate(2002, 5, 2) << qint64(44) << "22 days late x 2";
    // A student admitted after the due date is counted from the join date: 20 April to 25 April
    // gives 5 days.
    QTest::newRow("admitted after the due date")
        << QDate(2002, 4, 20) << first << false << QDate(2002, 4, 25) << qint64(10)
        << "5 days late x 2";
    QTest::newRow("admitted the day he pays")
        << QDate(2002, 6, 1) << first << false << QDate(2002, 6, 1) << qint64(0) << "";
    // An earlier receipt already charged up to 15 April, so this one counts only 15 to 20 April: 5
    // days, 10.
    QTest::newRow("second part payment") << none << QList<QDate>{{2002, 4, 15}} << false
                                         << QDate(2002, 4, 20) << qint64(10) << "5 days late x 2";
    // Counting resumes from the last earlier receipt on 18 April: 2 days, 4.
    QTest::newRow("third part payment")
        << none << QList<QDate>{{2002, 4, 15}, {2002, 4, 18}} << false << QDate(2002, 4, 20)
        << qint64(4) << "2 days late x 2";
    // The cancelled receipt's days are charged again, so counting starts from the due date: 10
    // days, 20.
    QTest::newRow("first receipt cancelled, then paid again")
        << none << QList<QDate>{{2002, 4, 15}} << true << QDate(2002, 4, 20) << qint64(20)
        << "10 days late x 2";
    // A receipt dated before the last charged day owes nothing instead of a negative amount.
    QTest::newRow("receipt date before the previous receipt")
        << none << QList<QDate>{{2002, 4, 20}} << false << QDate(2002, 4, 15) << qint64(0) << "";
}

void TestDeposit::lateFeeCountsEachDayOnce()
{
    QFETCH(QDate, joined);
    QFETCH(QList<QDate>, earlier);
    QFETCH(bool, firstCancelled);
    QFETCH(QDate, receipt);
    QFETCH(qint64, late);
    QFETCH(QString, why);
    TestDb db;
    const School s = school(db);
    if (joined.isValid())
        db.exec("update studentmaster set joindate = ?", {joined.toString(Qt::ISODate)});
    // Each earlier receipt pays 100 of tuition with the late fee reckoned for its own date. The
    // lambda checks that latefeeto records that date, which the next reckoning starts from.
    const auto pay100 = [&](const QDate& on) {
        const auto reckoned = FeeDeposit::lateFee(S, s.breakupId, Enrol, {2002, 4, 10}, on);
        QVERIFY(reckoned);
        auto p = payment(s, "100", "", QString::number(reckoned->amount()));
        p.receiptDate = on;
        const auto stored = FeeDeposit::deposit(p, on);
        QVERIFY2(stored, stored ? "" : qPrintable(stored.refusal().message));
        QCOMPARE(db.value("select latefeeto from feemast where ReceiptNo = ?", {stored->receiptNo})
                     .toString(),
                 on.toString(Qt::ISODate));
    };
    for (const QDate& on : earlier)
        pay100(on);
    if (firstCancelled)
        QVERIFY(!Receipts::cancel({1, 2002}, {}));
    const auto reckoned = FeeDeposit::lateFee(S, s.breakupId, Enrol, {2002, 4, 10}, receipt);
    QVERIFY(reckoned);
    // The reckoning is checked before paying, and the same amount must then be stored on the new
    // receipt.
    QCOMPARE(reckoned->amount(), late);
    QCOMPARE(reckoned->why(), why);
    pay100(receipt);
    QCOMPARE(db.value("select Latefee from feemast where ReceiptNo = ?", {earlier.size() + 1})
                 .toLongLong(),
             late);
}

void TestDeposit::lateFeeIsReceivedWithoutReducingTheDue()
{
    TestDb db;
    const School s = school(db);
    // With no per-student row, the installment-wide date from duegenlog applies.
    const auto date = FeeDeposit::dueDate(S, s.breakupId, Enrol).value();
    QCOMPARE(date, QDate(2002, 4, 10));
    const qint64 late =
        FeeDeposit::lateFee(S, s.breakupId, Enrol, *date, QDate(2002, 4, 15))->amount();
    const auto stored = pay(payment(s, "1000", "450", QString::number(late)));
    // The late fee of 10 is added to the receipt total: 1450 + 10 = 1460.
    QCOMPARE(stored.total, 1460);
    QCOMPARE(db.value("select Latefee from feemast").toInt(), 10);
    QCOMPARE(db.value("select total from feemast").toInt(), 1460);
    // Detail rows hold only the heads, so the late fee never reduces any due. Paying 1450 clears
    // both heads and removes the due.
    QCOMPARE(db.value("select sum(amount) from feedtl").toInt(), 1450);
    QCOMPARE(db.count("duemast"), 0);
    QCOMPARE(db.count("duedtl"), 0);
}

void TestDeposit::receiptMustPayTheInstallmentOfAStudent_data()
{
    QTest::addColumn<QString>("enrolNo");
    QTest::addColumn<QString>("late");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    const QString alone = "A late fee is received only with an amount of the installment; enter "
                          "what is paid of it";
    const QString noStudent = "Choose the student whose fee is paid";
    // A late fee with no installment amount is refused at the first head's box.
    QTest::newRow("a late fee alone") << Enrol << "10"
                                      << "TxtFeeHead1_0" << alone;
    // With no student chosen, the refusal points at the student box before any amount is looked
    // at.
    QTest::newRow("a late fee without a student") << ""
                                                  << "100"
                                                  << "CmbEnrol" << noStudent;
    // 32767 is the largest late fee the amount checks accept, yet the refusal is still about the
    // missing student.
    QTest::newRow("the largest late fee without a student") << ""
                                                            << "32767"
                                                            << "CmbEnrol" << noStudent;
    // A student with no due gets the same refusal as a late fee alone, at the first head's box.
    QTest::newRow("a student who is not there") << "2002-2003/0099"
                                                << "100"
                                                << "TxtFeeHead1_0" << alone;
}

// Refused, and nothing written: no receipt, no number taken, the due whole.
void TestDeposit::receiptMustPayTheInstallmentOfAStudent()
{
    QFETCH(QString, enrolNo);
    QFETCH(QString, late);
    QFETCH(QString, field);
    QFETCH(QString, message);
    TestDb db;
    const School s = school(db);
    // Both head boxes are empty, so only the late fee is offered.
    const auto refused = FeeDeposit::deposit(payment(s, "", "", late, enrolNo));
    QVERIFY(!refused);
    QCOMPARE(refused.refusal().message, message);
    QCOMPARE(refused.refusal().field, field);
    QCOMPARE(db.count("feemast"), 0);
    QCOMPARE(db.count("auditlog", "kind = 'FEE DEPOSIT'"), 0);
    // The refusal took no receipt number, so the next proposal is still 1.
    QCOMPARE(FeeDeposit::proposedReceiptNo().value(), 1);
    QCOMPARE(dueTotal(db), 1450);
}

// A receipt of a late fee alone, stored before such receipts were refused, holds nothing of
// the installment: generating dues charges the student again.
void TestDeposit::lateFeeOnlyReceiptDoesNotHoldTheInstallment()
{
    TestDb db;
    const School s = school(db);
    // Written straight into feemast with no detail rows, as a late-fee-only receipt would look.
    db.exec("insert into feemast (ReceiptNo, Year, Session, breakupid, enrolno, total, Latefee, "
            "cancelled) values (1, 2002, ?, ?, ?, 100, 100, 'N')",
            {S, s.breakupId, Enrol});
    db.exec("delete from duedtl");
    db.exec("delete from duemast");
    // Dues are wiped and generated again; the late-fee-only receipt does not stop the full 1450
    // from being charged.
    QVERIFY(!GenerateDues({S, s.breakupId, {}}));
    QCOMPARE(dueTotal(db), 1450);
    // One that paid part of the installment keeps the part-paid balance as it is.
    pay(payment(s, "600", ""));
    // The student is moved to another class before generating again; the existing part-paid due of
    // 850 is left alone rather than charged again for the new class.
    db.exec("update studentdetail set classid = ?", {Builders::classSection("XI", "A")});
    QVERIFY(!GenerateDues({S, s.breakupId, {}}));
    QCOMPARE(dueTotal(db), 850);
}

// Another PC took money for the installment after this one showed its amounts: the payment is
// refused naming that receipt, and nothing is written.
void TestDeposit::installmentPaidMeanwhileIsToldWithItsReceipt()
{
    TestDb db;
    const School s = school(db);
    // Records the last receipt of the installment at the moment the screen is opened. The deposit
    // compares this record with the current last receipt.
    const auto opened = [&] {
        return FeeDeposit::Payment::Seen{FeeDeposit::lastReceipt(S, s.breakupId, Enrol).value()};
    };
    auto mine = payment(s, "1000", "450");
    mine.seen = opened();
    auto theirs = payment(s, "1000", "450");
    // Both payments were opened before any receipt existed, so both record the same state.
    theirs.seen = opened();
    QCOMPARE(pay(theirs).receiptNo, 1);
    // Mine is refused because receipt 1 appeared after it was opened.
    const auto refused = FeeDeposit::deposit(mine, QDate(2002, 4, 15));
    QVERIFY(!refused);
    QCOMPARE(refused.refusal().message,
             QString("This installment was paid on receipt 1/2002 after you opened it; nothing "
                     "was saved."));
    QCOMPARE(db.count("feemast"), 1);
    // The refused payment took no number: one receipt stored, and 2 proposed next.
    QCOMPARE(FeeDeposit::proposedReceiptNo().value(), 2);
    // Opened again after a cancellation, the installment is paid from this PC.
    QVERIFY(!Receipts::cancel({1, 2002}, {}));
    // Reopening records receipt 1, now cancelled, as the last receipt. The payment goes through
    // and takes number 2, so the cancelled number is not reused.
    mine.seen = opened();
    QCOMPARE(pay(mine).receiptNo, 2);
}

void TestDeposit::everyModeButCashNeedsItsReference_data()
{
    using M = PayMode::Mode;
    // The mode is kept as an int because the table column holds the enum's value.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("chequeNo");
    QTest::addColumn<QString>("bank");
    QTest::addColumn<QString>("field"); // the box refused; empty: accepted
    QTest::addColumn<QString>("stored");
    // Cash ignores whatever reference is typed.
    QTest::newRow("cash needs nothing") << int(M::Cash) << "x"
                                        << ""
                                        << ""
                                        << ""
                                        << "";
    // A cheque number of only a space counts as missing.
    QTest::newRow("cheque without number") << int(M::Cheque) << ""
                                           << " "
                                           << "SBI"
                                           << "txtchqDD"
                                           << "";
    QTest::newRow("cheque without bank") << int(M::Cheque) << ""
                                         << "77"
                                         << ""
                                         << "txtBankName"
                                         << "";
    QTest::newRow("cheque") << int(M::Cheque) << ""
                            << "77"
                            << "SBI"
                            << ""
                            << "";
    // UPI is refused at 11 digits and accepted at 12 digits.
    QTest::newRow("upi of 11 digits") << int(M::Upi) << "41234567890"
                                      << ""
                                      << ""
                                      << "txtPayRef"
                                      << "";
    QTest::newRow("upi with a letter") << int(M::Upi) << "41234567890A"
                                       << ""
                                       << ""
                                       << "txtPayRef"
                                       << "";
    // Twelve digits in another script are refused; only ASCII digits pass.
    QTest::newRow("upi in another script's digits")
        << int(M::Upi) << QString::fromUtf8("४१२३४५६७८९०१") << ""
        << ""
        << "txtPayRef"
        << "";
    // Spaces around and between digit groups are removed before checking and storing.
    QTest::newRow("upi typed in groups") << int(M::Upi) << " 4123 4567 8901 "
                                         << ""
                                         << ""
                                         << ""
                                         << "412345678901";
    QTest::newRow("card empty") << int(M::Card) << ""
                                << ""
                                << ""
                                << "txtPayRef"
                                << "";
    // A card reference is refused at 5 digits and accepted at 4.
    QTest::newRow("card of 5 digits") << int(M::Card) << "42424"
                                      << ""
                                      << ""
                                      << "txtPayRef"
                                      << "";
    QTest::newRow("card") << int(M::Card) << "4242"
                          << ""
                          << ""
                          << ""
                          << "4242";
    QTest::newRow("transfer empty") << int(M::Transfer) << "  "
                                    << ""
                                    << ""
                                    << "txtPayRef"
                                    << "";
    // A transfer reference of 31 characters is refused.
    QTest::newRow("transfer too long") << int(M::Transfer) << QString(31, u'7') << ""
                                       << ""
                                       << "txtPayRef"
                                       << "";
    // The surrounding spaces are trimmed from the stored reference.
    QTest::newRow("transfer") << int(M::Transfer) << " SBIN526071234567 "
                              << ""
                              << ""
                              << ""
                              << "SBIN526071234567";
}

// Checks only the typed fields through checkTyped, with no database. The cheque date is set on
// every row, so only the cheque number and bank decide the cheque rows.
void TestDeposit::everyModeButCashNeedsItsReference()
{
    QFETCH(int, mode);
    QFETCH(QString, reference);
    QFETCH(QString, chequeNo);
    QFETCH(QString, bank);
    QFETCH(QString, field);
    QFETCH(QString, stored);
    FeeDeposit::Payment p;
    p.amounts.append({1, "TUITION FEE", "100", "TxtFeeHead1_0"});
    p.mode = PayMode::Mode(mode);
    p.reference = reference;
    p.chequeNo = chequeNo;
    p.bank = bank;
    p.chequeDate = QDate(2002, 4, 12);
    const Check refused = FeeDeposit::checkTyped(p);
    QCOMPARE(refused ? refused->field : QString(), field);
    // The stored form is compared only when the reference was accepted.
    if (!refused)
        QCOMPARE(PayMode::storedReference(p.mode, reference), stored);
}

void TestDeposit::refusedAmountsStoreNothing_data()
{
    QTest::addColumn<QString>("tuition");
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QString>("late");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    // The title "Error in Free" is compared exactly as the deposit code returns it.
    QTest::newRow("1200 against 1000") << "1200"
                                       << "450"
                                       << ""
                                       << "TxtFeeHead1_0"
                                       << "TUITION FEE exceeding due fee"
                                       << "Error in Free";
    QTest::newRow("transport above") << "1000"
                                     << "451"
                                     << ""
                                     << "TxtFeeHead1_1"
                                     << "TRANSPORT FEE exceeding due fee"
                                     << "Error in Free";
    // A negative head is refused as invalid data, not as exceeding the due.
    QTest::newRow("negative head") << "-5"
                                   << "450"
                                   << ""
                                   << "TxtFeeHead1_0"
                                   << "TUITION FEE can not be negative"
                                   << "Invalid Data";
    QTest::newRow("negative late fee") << "100"
                                       << ""
                                       << "-1"
                                       << "txtLate"
                                       << "Late Fee can not be negative"
                                       << "Invalid Data";
    // 40000 is above the late fee limit of 32767.
    QTest::newRow("late fee too large") << "100"
                                        << ""
                                        << "40000"
                                        << "txtLate"
                                        << "Late Fee can not be more than 32767"
                                        << "Invalid Data";
    // A 20-digit amount is refused as exceeding the due, not as malformed.
    QTest::newRow("huge typed") << "99999999999999999999"
                                << ""
                                << ""
                                << "TxtFeeHead1_0"
                                << "TUITION FEE exceeding due fee"
                                << "Error in Free";
    // An empty tuition and a transport of "0" pay nothing, so the refusal names no box.
    QTest::newRow("nothing") << ""
                             << "0"
                             << ""
                             << ""
                             << "Enter Details"
                             << "Incomplete Data";
}

void TestDeposit::refusedAmountsStoreNothing()
{
    QFETCH(QString, tuition);
    QFETCH(QString, transport);
    QFETCH(QString, late);
    QFETCH(QString, field);
    QFETCH(QString, message);
    QFETCH(QString, title);
    TestDb db;
    const School s = school(db);
    const auto refused = FeeDeposit::deposit(payment(s, tuition, transport, late));
    QVERIFY(!refused);
    QCOMPARE(refused.refusal().field, field);
    QCOMPARE(refused.refusal().message, message);
    QCOMPARE(refused.refusal().title, title);
    QCOMPARE(db.count("feemast"), 0);
    QCOMPARE(db.count("feedtl"), 0);
    QCOMPARE(dueTotal(db), 1450);
    QCOMPARE(headDue(db, s.tuition), 1000); // what the screen puts back
    // The counter stays at 0, so a refused deposit takes no receipt number.
    QCOMPARE(db.value("select lastadmrecptno from generaladmn").toInt(), 0);
}

void TestDeposit::typedAmountIsStoredWholeOrRefused_data()
{
    // Typed into the tuition box or the late fee box, beside a transport payment of 450:
    // the amount stored, or the refusal (-1) with the box's own message.
    QTest::addColumn<bool>("late");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("message");
    const QString tuitionWhole = "TUITION FEE must be whole rupees, in the digits 0 to 9";
    const QString lateWhole = "Late Fee must be whole rupees, in the digits 0 to 9";
    // Only ASCII digits with optional surrounding spaces are accepted; signs, points, inner spaces
    // and other scripts are refused.
    QTest::newRow("500") << false << "500" << 500 << QString();
    QTest::newRow("empty is nothing paid") << false << "" << 0 << QString();
    QTest::newRow("spaces around") << false << " 500 " << 500 << QString();
    QTest::newRow("fraction") << false << "12.5" << -1 << tuitionWhole;
    QTest::newRow("whole with a point") << false << "500." << -1 << tuitionWhole;
    QTest::newRow("letters after") << false << "12abc" << -1 << tuitionWhole;
    QTest::newRow("rupee mark") << false << "500/-" << -1 << tuitionWhole;
    QTest::newRow("devanagari digits") << false << QString::fromUtf8("५००") << -1 << tuitionWhole;
    QTest::newRow("arabic-indic digits") << false << QString::fromUtf8("٥٠٠") << -1 << tuitionWhole;
    QTest::newRow("plus sign") << false << "+500" << -1 << tuitionWhole;
    QTest::newRow("space inside") << false << "5 00" << -1 << tuitionWhole;
    QTest::newRow("late fee 10") << true << "10" << 10 << QString();
    QTest::newRow("late fee fraction") << true << "2.5" << -1 << lateWhole;
    QTest::newRow("late fee devanagari") << true << QString::fromUtf8("१०") << -1 << lateWhole;
}

void TestDeposit::typedAmountIsStoredWholeOrRefused()
{
    QFETCH(bool, late);
    QFETCH(QString, typed);
    QFETCH(int, stored);
    QFETCH(QString, message);
    TestDb db;
    const School s = school(db);
    const auto p = late ? payment(s, "", "450", typed) : payment(s, typed, "450");
    // The audit rows written by school() are counted first, so a refusal can be checked to add no
    // new rows.
    const int logged = db.count("auditlog");
    const auto result = FeeDeposit::deposit(p, QDate(2002, 4, 15));
    if (stored >= 0) {
        QVERIFY2(result, qPrintable(result ? QString() : result.refusal().message));
        // Transport's 450 is always paid, so the tuition "500" gives 950, and the late fee "10"
        // gives 460.
        QCOMPARE(result->total, 450 + stored);
        QCOMPARE(db.value("select total from feemast").toInt(), 450 + stored);
        QCOMPARE(db.value("select Latefee from feemast").toInt(), late ? stored : 0);
        // coalesce turns the empty sum into 0 when the tuition head got no detail row, as for an
        // empty box or a late-fee row.
        QCOMPARE(
            db.value("select coalesce(sum(amount), 0) from feedtl where feeheadid = ?", {s.tuition})
                .toInt(),
            late ? 0 : stored);
        QCOMPARE(headDue(db, s.tuition), late ? 1000 : 1000 - stored);
        QCOMPARE(db.value("select lastadmrecptno from generaladmn").toInt(), 1);
        return;
    }
    QVERIFY(!result);
    QCOMPARE(result.refusal().field, QString(late ? "txtLate" : "TxtFeeHead1_0"));
    QCOMPARE(result.refusal().message, message);
    QCOMPARE(result.refusal().title, QString("Invalid Data"));
    // Nothing written: no receipt, no heads paid, the due whole, no number taken, no log.
    QCOMPARE(db.count("feemast"), 0);
    QCOMPARE(db.count("feedtl"), 0);
    QCOMPARE(dueTotal(db), 1450);
    QCOMPARE(headDue(db, s.tuition), 1000);
    QCOMPARE(db.value("select lastadmrecptno from generaladmn").toInt(), 0);
    QCOMPARE(FeeDeposit::proposedReceiptNo().value(), 1);
    QCOMPARE(db.count("auditlog"), logged);
    // The same payment typed right goes through with the first number.
    QCOMPARE(pay(payment(s, "500", "450")).receiptNo, 1);
}

void TestDeposit::chequeAndTransportAreKeptOnTheReceipt()
{
    TestDb db;
    const School s = school(db);
    auto p = payment(s, "1000", "450");
    p.mode = PayMode::Mode::Cheque;
    // The surrounding spaces are trimmed, but the leading zeros survive, so the cheque number is
    // kept as text.
    p.chequeNo = " 004512 ";
    p.bank = "STATE BANK";
    p.chequeDate = QDate(2002, 4, 12);
    const auto stored = pay(p);
    const auto r = Receipts::find({stored.receiptNo, stored.year}).value();
    QVERIFY(r.has_value());
    QVERIFY(r->mode == PayMode::Mode::Cheque);
    QCOMPARE(r->chequeNo, QString("004512"));
    QCOMPARE(r->bank, QString("STATE BANK"));
    QCOMPARE(r->chequeDate, QDate(2002, 4, 12));
    // The route and the stoppage names come from the student's record and stoppagemaster, not from
    // the payment.
    QCOMPARE(r->route, QString("R1"));
    QCOMPARE(r->pickup, QString("GATE"));
    QCOMPARE(r->drop, QString("MALL"));
    QCOMPARE(r->classSection, QString("X-A"));
    QCOMPARE(r->name, QString("RAM KUMAR"));
    QCOMPARE(r->heads.size(), 2);
    QCOMPARE(r->heads[0].head, QString("TUITION FEE"));
    QCOMPARE(r->heads[1].amount, 450);
    QVERIFY(!r->cancelled);
}

void TestDeposit::cancellingRecreatesTheDueWithTheClass()
{
    TestDb db;
    const School s = school(db);
    const auto stored = pay(payment(s, "1000", "450"));
    // The full payment removed the due.
    QCOMPARE(db.count("duemast"), 0);
    // The student has moved on since; the re-created due keeps the class of its session.
    const int other = Builders::classSection("XI", "B");
    // The student's current class is changed before cancelling.
    db.exec("update studentmaster set classid = ?", {other});
    QVERIFY(!Receipts::cancel({stored.receiptNo, stored.year}, "WRONG STUDENT"));
    QCOMPARE(dueTotal(db), 1450);
    QCOMPARE(db.count("duedtl"), 2);
    QCOMPARE(headDue(db, s.tuition), 1000);
    QCOMPARE(headDue(db, s.transport), 450);
    // The re-created due carries the class of the installment's session, X-A, not the student's
    // new class.
    QCOMPARE(db.value("select classid from duemast").toInt(), s.classid);
    QCOMPARE(db.value("select breakupid from duemast").toInt(), s.breakupId);
    QCOMPARE(db.value("select cancelled from feemast").toString(), QString("Y"));
    QCOMPARE(db.value("select Reason from feemast").toString(), QString("WRONG STUDENT"));
    // The cancelled receipt no longer holds the installment: dues generation charges it again.
    QVERIFY(!GenerateDues({S, s.breakupId, {}}));
    QCOMPARE(dueTotal(db), 1450);
    checkDuesAddUp(db);
}

void TestDeposit::cancellingAddsToTheOpenPartOfTheDue()
{
    TestDb db;
    const School s = school(db);
    // The first receipt pays 600 of tuition plus a late fee of 10, leaving 400 and 450.
    const auto first = pay(payment(s, "600", "", "10"));
    QCOMPARE(dueTotal(db), 850);
    const auto second = pay(payment(s, "100", "450"));
    // 400 − 100 = 300 left on tuition, and transport is cleared, so a single detail row remains.
    QCOMPARE(dueTotal(db), 300);
    QCOMPARE(db.count("duedtl"), 1);
    QVERIFY(!Receipts::cancel({second.receiptNo, second.year}, {}));
    // Cancelling the second receipt adds its 100 back to tuition and re-creates the transport row
    // of 450.
    QCOMPARE(headDue(db, s.tuition), 400);
    QCOMPARE(headDue(db, s.transport), 450);
    QCOMPARE(dueTotal(db), 850);
    QVERIFY(!Receipts::cancel({first.receiptNo, first.year}, {}));
    QCOMPARE(dueTotal(db), 1450); // the late fee is not put back
    // Dues put back on a cancellation join the student's existing due instead of opening a second
    // one.
    QCOMPARE(db.count("duemast"), 1);
    checkDuesAddUp(db);
}

void TestDeposit::secondCancelIsRefused()
{
    TestDb db;
    const School s = school(db);
    const auto stored = pay(payment(s, "1000", "450"));
    QVERIFY(!Receipts::cancel({stored.receiptNo, stored.year}, "FIRST"));
    // A second cancel is refused as a note; the reason and the dues from the first cancel stay as
    // they were.
    const Check again = Receipts::cancel({stored.receiptNo, stored.year}, "SECOND");
    QVERIFY(again);
    QCOMPARE(again->message, QString("Receipt already cancelled"));
    QCOMPARE(again->title, QString("Note"));
    QCOMPARE(dueTotal(db), 1450);
    QCOMPARE(db.value("select Reason from feemast").toString(), QString("FIRST"));
    const Check missing = Receipts::cancel({99, 2002}, {});
    QVERIFY(missing);
    QCOMPARE(missing->message, QString("No such Receipt exists"));
}

// Receipts are keyed by number and financial year, and the counter is per year.
void TestDeposit::receiptNumbersStartAgainInEachFinancialYear()
{
    TestDb db;
    const School s = school(db);
    const auto old = pay(payment(s, "600", ""));
    // The year is closed on another PC: the counter starts again.
    db.exec("update generaladmn set Financialyear = 2003, lastadmrecptno = 0");
    const auto fresh = pay(payment(s, "400", ""));
    QCOMPARE(old.receiptNo, 1);
    QCOMPARE(fresh.receiptNo, 1);
    QCOMPARE(old.year, 2002);
    QCOMPARE(fresh.year, 2003);
    QCOMPARE(Receipts::find({1, 2002}).value()->total, 600);
    QCOMPARE(Receipts::find({1, 2003}).value()->total, 400);
    QCOMPARE(Receipts::find({1, 2003}).value()->heads.size(), 1);
    // Cancelling 1/2003 leaves 1/2002 untouched.
    QVERIFY(!Receipts::cancel({1, 2003}, {}));
    QVERIFY(!Receipts::find({1, 2002}).value()->cancelled);
    // Tuition was 1000 − 600 − 400 = 0, so the cancel puts back only the 400.
    QCOMPARE(headDue(db, s.tuition), 400); // only the 400 of the new year came back
    // The year passed in is listed along with the stored years, latest first.
    QCOMPARE(Receipts::years(2004).value(), QList<int>({2004, 2003, 2002}));
    // A counter behind the stored receipts never hands out a number again.
    db.exec("update generaladmn set lastadmrecptno = 0");
    // The counter was set to 0, yet the next number is 2 because receipt 1/2003 is already stored,
    // even though it is cancelled.
    QCOMPARE(pay(payment(s, "100", "")).receiptNo, 2);
}

void TestDeposit::failingDepositStoresNothing_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("tuition");
    // The failure is limited to the transport row, so the tuition row is written first and must be
    // rolled back with it.
    QTest::newRow("second head row") << "insert"
                                     << "feedtl"
                                     << "1000";
    // Paying 600 updates the due instead of deleting it, so the failure hits that update.
    QTest::newRow("part payment's due") << "update"
                                        << "duemast"
                                        << "600";
    // Paying 1000 clears tuition, which deletes its detail row.
    QTest::newRow("clearing the due") << "delete"
                                      << "duedtl"
                                      << "1000";
    QTest::newRow("the counter") << "update"
                                 << "generaladmn"
                                 << "1000";
    QTest::newRow("its log row") << "insert"
                                 << "auditlog"
                                 << "1000";
}

void TestDeposit::failingDepositStoresNothing()
{
    QFETCH(QString, event);
    QFETCH(QString, table);
    QFETCH(QString, tuition);
    TestDb db;
    const School s = school(db);
    // Only the feedtl row gets a condition; every other row fails on any matching statement.
    db.failOn(event, table,
              table == "feedtl" ? "new.feeheadid = " + QString::number(s.transport) : QString());
    const auto failed = FeeDeposit::deposit(payment(s, tuition, "450"));
    QVERIFY(!failed);
    // Any database failure is reported with the title "Error", and every write of the deposit is
    // undone.
    QCOMPARE(failed.refusal().title, QString("Error"));
    QCOMPARE(db.count("feemast"), 0);
    QCOMPARE(db.count("feedtl"), 0);
    QCOMPARE(dueTotal(db), 1450);
    QCOMPARE(headDue(db, s.tuition), 1000);
    QCOMPARE(db.value("select lastadmrecptno from generaladmn").toInt(), 0);
    QCOMPARE(db.count("auditlog", "kind = 'FEE DEPOSIT'"), 0);
    db.stopFailing();
    // The retry after the failure writes exactly one audit row for the stored total.
    const auto stored = pay(payment(s, tuition, "450"));
    QCOMPARE(stored.receiptNo, 1); // the failed save took no number
    QCOMPARE(db.count("auditlog", "kind = 'FEE DEPOSIT' and receiptno = 1 and amount = ?",
                      {stored.total}),
             1);
}

void TestDeposit::failingCancelChangesNothingAndRetryAddsOnce()
{
    TestDb db;
    const School s = school(db);
    // Paying 600 leaves a due of 850, with 400 on tuition.
    pay(payment(s, "600", ""));
    // The database is made to fail when feemast.cancelled is updated, which happens after the dues
    // would be put back.
    db.failOn("update of cancelled", "feemast");
    const Check failed = Receipts::cancel({1, 2002}, "TYPO");
    QVERIFY(failed);
    QCOMPARE(failed->title, QString("Error"));
    // The dues are unchanged, so the add-back was rolled back along with the failed flag.
    QCOMPARE(dueTotal(db), 850);
    QCOMPARE(headDue(db, s.tuition), 400);
    QCOMPARE(db.value("select cancelled from feemast").toString(), QString("N"));
    QCOMPARE(db.count("auditlog", "kind = 'RECEIPT CANCELLED'"), 0);
    db.stopFailing();
    // The retry puts the 600 back only once: 1450 total and 1000 on tuition.
    QVERIFY(!Receipts::cancel({1, 2002}, "TYPO"));
    QCOMPARE(db.count("auditlog", "kind = 'RECEIPT CANCELLED' and details = 'TYPO'"), 1);
    QCOMPARE(dueTotal(db), 1450);
    QCOMPARE(headDue(db, s.tuition), 1000);
    checkDuesAddUp(db);
}

void TestDeposit::receiptListMarksCancelledAndLeavesThemOutOfTheTotal()
{
    TestDb db;
    const School s = school(db);
    pay(payment(s, "100", ""));
    auto cheque = payment(s, "200", "");
    cheque.mode = PayMode::Mode::Cheque;
    cheque.chequeNo = "77";
    cheque.bank = "UCO";
    cheque.chequeDate = QDate(2002, 4, 14);
    // The cheque receipt is dated 20 May, later than the other two, which pay() dates 15 April.
    FeeDeposit::deposit(cheque, QDate(2002, 5, 20));
    pay(payment(s, "300", ""));
    // Receipt 3 is the 300 one.
    QVERIFY(!Receipts::cancel({3, 2002}, {}));
    const auto rows = Receipts::list(Enrol, S).value();
    QCOMPARE(rows.size(), 3);
    // The cheque is listed first because it has the latest date.
    QCOMPARE(rows[0].key, (Receipts::Key{2, 2002})); // latest date first
    QCOMPARE(rows[0].chequeNo, QString("77"));
    QCOMPARE(rows[0].installment, QString("Installment 1"));
    // Receipts 1 and 3 share a date, so the test does not fix their order.
    QCOMPARE(rows[1].cancelled || rows[2].cancelled, true);
    // 100 + 200 = 300; the cancelled 300 is left out of the total.
    QCOMPARE(Receipts::validTotal(rows), 300);
    // Only the 20 May receipt falls in the May period.
    const auto may = Receipts::list(Enrol, S, Receipts::Period{{2002, 5, 1}, {2002, 5, 31}});
    QCOMPARE(may->size(), 1);
    QCOMPARE(Receipts::list(Enrol, "2003-2004").value().size(), 0);
}

void TestDeposit::dueDateIsTheStudentsOwnElseTheInstallments()
{
    TestDb db;
    const School s = school(db, 2);
    // Gives Enrol its own due date of 20 April, beside the installment-wide 10 April row.
    db.exec("insert into duegenlog (session, breakupid, gendate, duedate, enrolno) values "
            "(?, ?, '2002-04-02', '2002-04-20', ?)",
            {S, s.breakupId, Enrol});
    QCOMPARE(FeeDeposit::dueDate(S, s.breakupId, Enrol).value(), QDate(2002, 4, 20));
    QCOMPARE(FeeDeposit::dueDate(S, s.breakupId, "2002-2003/0002").value(), QDate(2002, 4, 10));
    // With no student given, the installment-wide date is used.
    QCOMPARE(FeeDeposit::dueDate(S, s.breakupId, {}).value(), QDate(2002, 4, 10));
    // An installment with no duegenlog rows has no due date at all.
    QVERIFY(!FeeDeposit::dueDate(S, s.breakupId + 1, Enrol).value().has_value());
}

void TestDeposit::outstandingDuesOfEverySession()
{
    TestDb db;
    const School s = school(db, 2);
    // The second student pays in full, so only the first still owes.
    pay(payment(s, "1000", "450", {}, "2002-2003/0002"));
    const auto rows = FeeDeposit::outstanding(Enrol).value();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].session, S);
    QCOMPARE(rows[0].installment, QString("Installment 1"));
    QCOMPARE(rows[0].total, 1450);
    QVERIFY(FeeDeposit::outstanding("2002-2003/0002").value().isEmpty());
    const auto due = FeeDeposit::due(S, Enrol, s.breakupId).value();
    QVERIFY(due.has_value());
    QCOMPARE(due->total(), 1450);
    QCOMPARE(due->heads[0].head, QString("TUITION FEE"));
    QVERIFY(!FeeDeposit::due(S, "2002-2003/0002", s.breakupId).value().has_value());
    // Both students of the session are counted, whether they owe or not.
    QCOMPARE(FeeDeposit::enrolNumbers(S).value().size(), 2);
    QCOMPARE(FeeDeposit::enrolNumbers("2001-2002").value().size(), 0);
}

void TestDeposit::twoWritersGetDistinctNumbersAndReduceEachDueOnce()
{
    TestDb db;
    const School s = school(db, WriterStudents);
    // runWriter assumes these ids, so the fresh database must produce exactly them.
    QCOMPARE(s.breakupId, 1);
    QCOMPARE(s.tuition, 1);
    QCOMPARE(s.transport, 2);
    // On a server the writers connect with the connection string, and otherwise with the database
    // folder, matching runWriter's check for '='.
    const QString where = TestDb::onServer() ? db.conninfo() : db.folder();
    QList<QProcess*> writers;
    for (int i = 0; i < 2; ++i) {
        auto* p = new QProcess(this);
        // Writer messages are printed to stderr, so forwarding them shows why a writer exited with
        // a nonzero code.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Each copy of this executable, started with --writer, runs runWriter instead of the
        // tests.
        p->start(QCoreApplication::applicationFilePath(), {"--writer", where});
        writers << p;
    }
    for (QProcess* p : writers) {
        // Each writer is allowed up to 180 seconds to finish.
        QVERIFY(p->waitForFinished(180000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }
    // Each writer pays tuition for every student, giving 2 × 25 receipts, and transport succeeds
    // once per student, giving 25 more.
    const int receipts = 3 * WriterStudents; // two parts and one transport each
    QCOMPARE(db.count("feemast"), receipts);
    // Distinct numbers that end at 75 mean the two writers never drew the same receipt number.
    QCOMPARE(db.value("select count(distinct ReceiptNo) from feemast").toInt(), receipts);
    QCOMPARE(db.value("select max(ReceiptNo) from feemast").toInt(), receipts);
    QCOMPARE(db.value("select lastadmrecptno from generaladmn").toInt(), receipts);
    QCOMPARE(db.count("feedtl", "feeheadid = ?", {s.transport}), WriterStudents);
    QCOMPARE(db.count("duemast"), WriterStudents);
    // Each tuition due is 1000 − 2 × 100 = 800, and transport is cleared for every student, so
    // only tuition rows remain.
    QCOMPARE(db.count("duemast", "total <> 800"), 0);
    QCOMPARE(db.count("duedtl", "feeheadid <> ? or amount <> 800", {s.tuition}), 0);
    checkDuesAddUp(db);
}

int main(int argc, char* argv[])
{
    // The application object is created before the arguments are checked, so a writer run has it
    // as well.
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    // Exactly "--writer <location>" selects the writer; any other arguments go to Qt Test
    // unchanged.
    if (args.size() == 3 && args[1] == QLatin1String("--writer"))
        return runWriter(args[2]);
    TestDeposit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_deposit.moc"
