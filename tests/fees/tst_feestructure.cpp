/*
 * Qt Test cases that pin down how fee heads, installments, class fee allotment, copy-forward of a
 * session and due generation behave against a fresh TestDb. Each database test builds its own
 * TestDb, seeds rows through Builders or raw SQL, then calls the fee modules and checks both the
 * returned Check and the table contents. A Check that converts to false means the call went
 * through; a true one carries the refusal's message, field and title. Several tests add unique
 * indexes so that a later statement fails part way, then confirm that nothing of that save stayed.
 */
#include "Builders.h"
#include "TestDb.h"

#include "core/Database.h"
#include "fees/DueGeneration.h"
#include "fees/FeeAllotment.h"
#include "fees/FeeHeads.h"
#include "fees/FeeInstallments.h"

#include <QSqlDatabase>
#include <QTest>
#include <functional>

// QTest runs each private slot as one test, and a slot ending in _data supplies the rows for the
// slot of the same name.
class TestFeeStructure : public QObject
{
    Q_OBJECT
private slots:
    void headsAreCheckedBeforeAnythingIsStored_data();
    void headsAreCheckedBeforeAnythingIsStored();
    void renamedHeadKeepsItsIdentifierAndRemovedHeadIsDeleted();
    void headStillInUseIsKept();
    void sortOrderTypedTwicePushesTheOthersDown();
    void failingStatementLeavesHeadsAndInstallmentsAsTheyWere();
    void installmentsFallDueInWholeMonths();
    void installmentIdentifiersSurviveASave();
    void installmentWithDuesIsNotRemoved();
    void lockedCountChangesOnlyNamesAndDates();
    void amountsOutsideOneTo32767AreRefused_data();
    void amountsOutsideOneTo32767AreRefused();
    void addingCombinationsAndClashes();
    void savingReplacesTheSessionAndRollsBackOnFailure();
    void copyForwardMovesTheWholeStructureAYearOn();
    void copyForwardIsRefused();
    void saveWhileAnotherPcSavesSaysSoAndStoresNothing();
};

namespace
{

// Most tests use this session; the copy-forward tests treat 2003-2004 as the session that follows
// it.
const QString S = QStringLiteral("2002-2003");

// Identifier 0 marks a head not yet stored: the EXAM head appended with it later comes back with
// identifier 5.
FeeHeads::Head head(const QString& name, const QString& order, bool transport = false)
{
    return {0, name, order, transport, false};
}

// Keeps the order in which load returned the heads, so each comparison also checks the sort.
QStringList names(const QList<FeeHeads::Head>& heads)
{
    QStringList all;
    for (const auto& h : heads)
        all << h.name;
    return all;
}

} // namespace

// Each row gives the heads typed, the session, the refusal text expected and the field it names;
// an empty field means no single box is blamed.
void TestFeeStructure::headsAreCheckedBeforeAnythingIsStored_data()
{
    QTest::addColumn<QList<FeeHeads::Head>>("rows");
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    using H = QList<FeeHeads::Head>;
    // A name of only spaces counts as empty, and the field carries the row index: the bad head is
    // row 1, so TxtHead1.
    QTest::newRow("empty name") << H{head("TUITION FEE", "1"), head(" ", "2")} << S
                                << "Enter Fee Head"
                                << "TxtHead1";
    // Names are compared after trimming and ignoring case, and the message shows the later name
    // trimmed but in its own case.
    QTest::newRow("same name, other case and spaces")
        << H{head("TUITION FEE", "1"), head(" tuition fee ", "2")} << S
        << "Duplicate Heads Present\ntuition fee"
        << "TxtHead1";
    QTest::newRow("sort order not a number") << H{head("TUITION FEE", "1"), head("FEE", "2x")} << S
                                             << "Enter a whole number for Sort Order"
                                             << "TxtSortOrder1";
    QTest::newRow("two transport heads") << H{head("BUS", "1", true), head("VAN", "2", true)} << S
                                         << "Only one head can be the Transport Fee"
                                         << "";
    // The session is checked even with one valid head.
    QTest::newRow("no session") << H{head("TUITION FEE", "1")} << ""
                                << "Select Session"
                                << "CmbYear";
}

void TestFeeStructure::headsAreCheckedBeforeAnythingIsStored()
{
    QFETCH(QList<FeeHeads::Head>, rows);
    QFETCH(QString, session);
    QFETCH(QString, message);
    QFETCH(QString, field);
    TestDb db;
    const Check refused = FeeHeads::save(session, rows);
    QVERIFY(refused);
    QCOMPARE(refused->message, message);
    QCOMPARE(refused->field, field);
    // No row at all means every check runs before the first insert.
    QCOMPARE(db.count("feeheads"), 0);
}

void TestFeeStructure::renamedHeadKeepsItsIdentifierAndRemovedHeadIsDeleted()
{
    TestDb db;
    // A name inside another name is no duplicate.
    QVERIFY(
        !FeeHeads::save(S, {head("TUITION FEE", "1"), head("FEE", "2"), head("BUS", "3", true)}));
    // Identifiers are shared across sessions: the first save took 1 to 3, so this head gets 4.
    QVERIFY(!FeeHeads::save("2003-2004", {head("TUITION FEE", "1")}));
    auto heads = *FeeHeads::load(S);
    QCOMPARE(names(heads), QStringList({"TUITION FEE", "FEE", "BUS"}));
    QCOMPARE(heads[0].id, 1);
    QCOMPARE(db.value("select feeheadid from feeheads where session = '2003-2004'").toInt(), 4);
    QVERIFY(heads[2].transport);

    // Rename keeps identifier 1, FEE moves to order 10, BUS is dropped, and EXAM is new with order
    // 5.
    heads[0].name = "TUITION";
    heads[1].sortOrder = "10";
    heads.removeAt(2);
    heads.append(head("EXAM", "5"));
    QVERIFY(!FeeHeads::save(S, heads));
    const auto again = *FeeHeads::load(S);
    // Orders 1, 5 and 10 sort as numbers; sorted as text, "10" would come before "5".
    QCOMPARE(names(again), QStringList({"TUITION", "EXAM", "FEE"})); // numeric order
    QCOMPARE(again[0].id, 1);
    // 4 is already taken by the other session, so the new head gets 5.
    QCOMPARE(again[1].id, 5);
    QCOMPARE(db.count("feeheads", "feeheadid = 3"), 0);
}

void TestFeeStructure::headStillInUseIsKept()
{
    TestDb db;
    // The builder stores TUITION FEE as head 1 with a class fee; the save then adds EXAM as head
    // 2, and the receipt line refers to head 2.
    const int classid = Builders::classSection("X", "A");
    Builders::feeStructure(S, classid, "Installment 1", "2002-04-10", {{"TUITION FEE", 1000}});
    QVERIFY(!FeeHeads::save(S, {head("TUITION FEE", "1"), head("EXAM", "2")}));
    db.exec("insert into feedtl (receiptno, year, feeheadid, amount) values (1, 2002, 2, 50)");
    // Tuition has class fees, the exam head a receipt: neither may go.
    for (const int keptId : {2, 1}) {
        QList<FeeHeads::Head> rows{head(keptId == 1 ? "TUITION FEE" : "EXAM", "1")};
        rows[0].id = keptId;
        rows.append(head("LIBRARY", "3"));
        const Check refused = FeeHeads::save(S, rows);
        QVERIFY(refused);
        QCOMPARE(refused->message, QString("Realted Entries Exsist You Cannot Delete Head"));
        QCOMPARE(db.count("feeheads"), 2); // nothing of the save stayed
    }
}

void TestFeeStructure::sortOrderTypedTwicePushesTheOthersDown()
{
    // Index 3 repeats order 2, so every other order of 2 or more moves up by one: 2 becomes 3 and
    // 10 becomes 11, and the typed 2 stays.
    QCOMPARE(FeeHeads::makeRoom({"1", "2", "10", "2"}, 3), QStringList({"1", "3", "11", "2"}));
    // No other entry repeats the order at index 1, so nothing moves.
    QCOMPARE(FeeHeads::makeRoom({"1", "2", "3"}, 1), QStringList({"1", "2", "3"}));
    QCOMPARE(FeeHeads::makeRoom({"1", "", "x1"}, 0), QStringList({"1", "", "x1"}));
}

void TestFeeStructure::failingStatementLeavesHeadsAndInstallmentsAsTheyWere()
{
    TestDb db;
    QVERIFY(!FeeHeads::save(S, {head("TUITION FEE", "1")}));
    // One installment gives a single row named Installment 1.
    QVERIFY(!FeeInstallments::save(S, *FeeInstallments::generate("1", QDate(2002, 4, 1))));
    // A name taken in another session cannot be stored again: the second statement fails.
    for (const char* table : {"feeheads (feehead)", "feebreakup (breakup)"})
        db.exec(QStringLiteral("create unique index once_%1 on %2")
                    .arg(QString(table).section(' ', 0, 0), table));
    QVERIFY(!FeeHeads::save("2001-2002", {head("TAKEN", "1")}));
    QVERIFY(!FeeInstallments::save("2001-2002", {{0, "TAKEN", QDate(2001, 4, 1)}}));

    auto heads = *FeeHeads::load(S);
    heads[0].name = "TUITION";
    heads.append(head("TAKEN", "2"));
    // The rename runs first and the TAKEN insert then fails, so the refusal must also undo the
    // rename.
    QVERIFY(FeeHeads::save(S, heads));
    QCOMPARE(names(*FeeHeads::load(S)), QStringList({"TUITION FEE"}));

    auto rows = FeeInstallments::load(S)->rows;
    rows[0].name = "FIRST TERM";
    rows.append({0, "TAKEN", QDate(2002, 10, 1)});
    QVERIFY(FeeInstallments::save(S, rows));
    // The installment save behaves the same way: the added row is gone and the old name is back.
    QCOMPARE(FeeInstallments::load(S)->rows.size(), 1);
    QCOMPARE(FeeInstallments::load(S)->rows[0].name, QString("Installment 1"));
}

void TestFeeStructure::installmentsFallDueInWholeMonths()
{
    // Twelve months split four ways gives a step of 3 months from 15 April.
    const auto four = FeeInstallments::generate("4", QDate(2002, 4, 15));
    QVERIFY(four);
    QList<QDate> dates;
    for (const auto& i : *four)
        dates << i.dueDate;
    QCOMPARE(dates, QList<QDate>({QDate(2002, 4, 15), QDate(2002, 7, 15), QDate(2002, 10, 15),
                                  QDate(2003, 1, 15)}));
    QCOMPARE(four->last().name, QString("Installment 4"));
    const auto five = FeeInstallments::generate("5", QDate(2002, 4, 1));
    QCOMPARE(five->at(1).dueDate, QDate(2002, 6, 1)); // 12/5 = 2.4 months: 2
    QCOMPARE(five->at(4).dueDate, QDate(2003, 1, 1)); // 9.6 months: 9
    // The count runs up to 12. 13 and text that is not a whole number are refused, while 0 still
    // yields one installment.
    QCOMPARE(FeeInstallments::generate("12", QDate(2002, 4, 1))->size(), 12);
    QVERIFY(!FeeInstallments::generate("13", QDate(2002, 4, 1)));
    QVERIFY(!FeeInstallments::generate("4x", QDate(2002, 4, 1)));
    QCOMPARE(FeeInstallments::generate("0", QDate(2002, 4, 1))->size(), 1);
}

void TestFeeStructure::installmentIdentifiersSurviveASave()
{
    TestDb db;
    QVERIFY(!FeeInstallments::save(S, *FeeInstallments::generate("4", QDate(2002, 4, 15))));
    const auto stored = FeeInstallments::load(S)->rows;
    QCOMPARE(stored.size(), 4);
    QCOMPARE(stored[3].dueDate, QDate(2003, 1, 15));
    QCOMPARE(db.value("select duedate from feebreakup where breakupid = 4").toString(),
             QString("2003-01-15"));
    // Two installments instead of four: the first two keep their identifiers.
    QVERIFY(!FeeInstallments::save(S, *FeeInstallments::generate("2", QDate(2002, 4, 1), stored)));
    const auto two = FeeInstallments::load(S)->rows;
    QCOMPARE(two.size(), 2);
    QCOMPARE(two[0].id, 1);
    QCOMPARE(two[1].id, 2);
    // Twelve months split two ways puts the second installment 6 months after 1 April.
    QCOMPARE(two[1].dueDate, QDate(2002, 10, 1));
}

void TestFeeStructure::installmentWithDuesIsNotRemoved()
{
    TestDb db;
    QVERIFY(!FeeInstallments::save(S, *FeeInstallments::generate("2", QDate(2002, 4, 1))));
    // A due row on installment 2 is what blocks its removal.
    db.exec("insert into duemast (dueid, session, enrolno, breakupid, total) "
            "values (1, ?, '2002-2003/0001', 2, 100)",
            {S});
    const auto stored = FeeInstallments::load(S)->rows;
    const Check refused =
        FeeInstallments::save(S, *FeeInstallments::generate("1", QDate(2002, 4, 1), stored));
    QVERIFY(refused);
    QCOMPARE(refused->message, QString("Dues or receipts exist for Installment 2: it cannot be "
                                       "removed"));
    // Both installments are still there and the first keeps its date.
    QCOMPARE(db.count("feebreakup"), 2);
    QCOMPARE(db.value("select duedate from feebreakup where breakupid = 1").toString(),
             QString("2002-04-01"));
}

void TestFeeStructure::lockedCountChangesOnlyNamesAndDates()
{
    TestDb db;
    const int classid = Builders::classSection("X", "A");
    Builders::feeStructure(S, classid, "Installment 1", "2002-04-10", {{"TUITION FEE", 1000}});
    auto s = *FeeInstallments::load(S);
    // A class fee on the installment locks the count.
    QVERIFY(s.countLocked);
    s.rows[0].name = "FIRST TERM";
    s.rows[0].dueDate = QDate(2002, 4, 20);
    // The extra row is dropped and yet the save succeeds, so only the name and date of the
    // existing row change.
    s.rows.append({0, "EXTRA", QDate(2002, 9, 1)});
    QVERIFY(!FeeInstallments::save(S, s.rows));
    const auto after = FeeInstallments::load(S)->rows;
    QCOMPARE(after.size(), 1);
    QCOMPARE(after[0].id, 1);
    QCOMPARE(after[0].name, QString("FIRST TERM"));
    QCOMPARE(after[0].dueDate, QDate(2002, 4, 20));
}

void TestFeeStructure::amountsOutsideOneTo32767AreRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // Each of these reaches the same message: empty, zero, negative, letters, trailing letters and
    // a decimal.
    for (const char* bad : {"", "0", "-5", "abc", "12abc", "12.5"})
        QTest::newRow(bad) << bad << "Enter fee amount";
    // Digits from another script are refused, so only ASCII digits count as a number here.
    QTest::newRow("devanagari digits") << QString::fromUtf8("\u0967\u0968") << "Enter fee amount";
    QTest::newRow("40000") << "40000"
                           << "Fee amount cannot be more than 32767";
}

void TestFeeStructure::amountsOutsideOneTo32767AreRefused()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    const auto a = FeeAllotment::amount(typed);
    QVERIFY(!a);
    QCOMPARE(a.refusal().message, message);
    QCOMPARE(a.refusal().field, QString("TxtFee"));
    // Surrounding spaces are trimmed, and 32767 itself is accepted.
    QCOMPARE(*FeeAllotment::amount(" 32767 "), 32767);
}

void TestFeeStructure::addingCombinationsAndClashes()
{
    // Each tuple leaves one of the three lists empty.
    for (const auto& [installments, classes, heads] :
         {std::tuple<QList<int>, QList<int>, QList<int>>{{}, {10}, {5}},
          {{1}, {}, {5}},
          {{1}, {10}, {}}}) {
        const Check refused = FeeAllotment::checkChosen(installments, classes, heads);
        QVERIFY(refused);
        QCOMPARE(refused->message, QString("Select installments, classes and fee heads to add"));
        QCOMPARE(refused->title, QString("Incomplete Data"));
    }
    QVERIFY(!FeeAllotment::checkChosen({1}, {10}, {5}));

    QList<FeeAllotment::Row> rows;
    // 2 installments by 3 classes by 2 heads gives 12 rows, nested installment, then class, then
    // head. Row 1 is (1, 10, 6), row 2 is (1, 11, 5), and row 6 starts installment 2.
    auto clashes = FeeAllotment::add(rows, {1, 2}, {10, 11, 12}, {5, 6}, 500, false);
    QVERIFY(clashes.isEmpty());
    QCOMPARE(rows.size(), 12);
    QCOMPARE(rows[1].headId, 6); // installment, class, head order
    QCOMPARE(rows[2].classId, 11);
    QCOMPARE(rows[6].breakupId, 2);

    // Both combinations already exist, so with overwrite off they come back as clashes and the
    // rows keep 500.
    clashes = FeeAllotment::add(rows, {1}, {10}, {5, 6}, 700, false);
    QCOMPARE(clashes.size(), 2);
    QCOMPARE(clashes[0].oldAmount, 500);
    QCOMPARE(rows[0].amount, 500); // cancelled: the old amount stays
    // Only the chosen clash, head 6, takes the new 700.
    FeeAllotment::overwrite(rows, {clashes[1]});
    QCOMPARE(rows[0].amount, 500);
    QCOMPARE(rows[1].amount, 700);
    // With overwrite on, the existing row (2, 12, 6) is changed in place: no clash, and no extra
    // row.
    QVERIFY(FeeAllotment::add(rows, {2}, {12}, {6}, 900, true).isEmpty());
    QCOMPARE(rows.last().amount, 900);
    QCOMPARE(rows.size(), 12);
}

void TestFeeStructure::savingReplacesTheSessionAndRollsBackOnFailure()
{
    TestDb db;
    const int xa = Builders::classSection("X", "A");
    const auto f =
        Builders::feeStructure(S, xa, "Installment 1", "2002-04-10", {{"TUITION FEE", 1000}});
    // Head 9 is a transport head with its own class fee row for the same installment.
    db.exec("insert into feeheads (feeheadid, session, feehead, sortorder, transportfee, "
            "admissionfee) values (9, ?, 'BUS', 9, 'Y', 'N')",
            {S});
    db.exec("insert into classfee (session, classid, breakupid, feeheadid, amount) "
            "values (?, ?, ?, 9, 300)",
            {S, xa, f.breakupId});
    auto s = *FeeAllotment::load(S);
    QCOMPARE(s.heads.size(), 1); // never the transport head
    // The transport head's class fee is not among the loaded rows either.
    QCOMPARE(s.rows.size(), 1);
    // The class name joins class and section with a hyphen.
    QCOMPARE(s.className(xa), QString("X-A"));
    // Overwrite on changes the stored 1000 to 1200.
    FeeAllotment::add(s.rows, {f.breakupId}, {xa}, {f.headIds[0]}, 1200, true);
    s.rows.append(s.rows.first()); // a repeated row is stored once
    QVERIFY(!FeeAllotment::save(S, s.rows));
    // One row is left, so the transport row and the repeated row are both gone: the save replaces
    // the session's class fees.
    QCOMPARE(db.count("classfee"), 1);
    QCOMPARE(db.value("select amount from classfee").toInt(), 1200);

    // A failing insert leaves the stored allotment as it was.
    const int xb = Builders::classSection("X", "B");
    FeeAllotment::add(s.rows, {f.breakupId}, {xb}, {f.headIds[0]}, 800, false);
    // With classid unique and xb already used in another session, inserting the xb row fails.
    db.exec("create unique index classfee_once on classfee (classid)");
    db.exec("insert into classfee (session, classid, breakupid, feeheadid, amount) "
            "values ('2001-2002', ?, 1, 1, 5)",
            {xb});
    QVERIFY(FeeAllotment::save(S, s.rows));
    QCOMPARE(db.count("classfee", "session = ?", {S}), 1);
    // The failed save leaves the session with its single 1200 row.
    QCOMPARE(db.value("select amount from classfee where classid = ?", {xa}).toInt(), 1200);
}

void TestFeeStructure::copyForwardMovesTheWholeStructureAYearOn()
{
    TestDb db;
    const int xa = Builders::classSection("X", "A");
    // The builder stores TUITION FEE and EXAM as heads 1 and 2, on installment 1.
    Builders::feeStructure(S, xa, "Installment 1", "2002-04-10",
                           {{"TUITION FEE", 1000}, {"EXAM", 200}});
    // An old duplicate name: its class fees go to the first head of that name, where the
    // first one's amount stands.
    db.exec("insert into feeheads (feeheadid, session, feehead, sortorder, transportfee, "
            "admissionfee) values (3, ?, 'EXAM', 3, 'N', 'N')",
            {S});
    db.exec("insert into classfee (session, classid, breakupid, feeheadid, amount) "
            "values (?, ?, 1, 3, 70)",
            {S, xa});
    QCOMPARE(FeeAllotment::previousSession("2003-2004"), QString("2002-2003"));
    // The copy succeeds for the session that follows S.
    QVERIFY(!FeeAllotment::copyPrevious("2003-2004"));
    // The duplicate EXAM name is copied once, giving two heads.
    QCOMPARE(db.count("feeheads", "session = '2003-2004'"), 2);
    // The due date moves one year on: 2002-04-10 becomes 2003-04-10.
    QCOMPARE(db.value("select duedate from feebreakup where session = '2003-2004'").toString(),
             QString("2003-04-10"));
    const int newInstallment =
        db.value("select breakupid from feebreakup where session = '2003-2004'").toInt();
    QCOMPARE(newInstallment, 2);
    const int newExam =
        db.value("select feeheadid from feeheads where session = '2003-2004' and feehead = "
                 "'EXAM'")
            .toInt();
    // The new heads take 4 and 5 after the three already stored.
    QCOMPARE(newExam, 5);
    QCOMPARE(db.count("classfee", "session = '2003-2004' and breakupid = 2"), 2);
    // The copied EXAM amount is 200 from head 2, not 70 from head 3.
    QCOMPARE(db.value("select amount from classfee where feeheadid = ?", {newExam}).toInt(), 200);
}

void TestFeeStructure::copyForwardIsRefused()
{
    TestDb db;
    // With nothing in the previous session there is nothing to copy.
    const Check none = FeeAllotment::copyPrevious("2003-2004");
    QVERIFY(none);
    QCOMPARE(none->message, QString("No Class fee is defined for previous session"));
    QCOMPARE(none->title, QString("Error in Process"));

    const int xa = Builders::classSection("X", "A");
    Builders::feeStructure(S, xa, "Installment 1", "2002-04-10", {{"TUITION FEE", 1000}});
    QVERIFY(!FeeHeads::save("2003-2004", {head("OLD", "1")}));
    const Check twice = FeeAllotment::copyPrevious("2003-2004");
    QVERIFY(twice);
    QCOMPARE(twice->message, QString("Fee Heads are already defined for this session : 2003-2004"));
    QCOMPARE(twice->title, QString("Duplicate Data"));
    // The refusal comes before any installment is copied.
    QCOMPARE(db.count("feebreakup", "session = '2003-2004'"), 0);

    // A failure part way (the installment's insert) leaves nothing of the copy.
    db.exec("delete from feeheads where session = '2003-2004'");
    // Copying Installment 1 into the new session now clashes with the copy already in S.
    db.exec("create unique index feebreakup_once on feebreakup (breakup)");
    const Check failed = FeeAllotment::copyPrevious("2003-2004");
    QVERIFY(failed);
    QCOMPARE(failed->title, QString("Error"));
    // The heads inserted before the failing installment are rolled back as well.
    QCOMPARE(db.count("feeheads", "session = '2003-2004'"), 0);
    QCOMPARE(db.count("classfee", "session = '2003-2004'"), 0);
}

// Generates the main function that runs every slot of the class.
QTEST_MAIN(TestFeeStructure)
// The refusal of a save that could not begin reaches the screen in the data layer's words.
void TestFeeStructure::saveWhileAnotherPcSavesSaysSoAndStoresNothing()
{
    // The variable is set only while TestDb is built and removed right after, so only that
    // construction sees it.
    qputenv("ORVANTA_SAVE_WAIT", "1");
    TestDb db;
    qunsetenv("ORVANTA_SAVE_WAIT");
    const int xa = Builders::classSection("X", "A");
    const auto f =
        Builders::feeStructure(S, xa, "Installment 1", "2002-04-10", {{"TUITION FEE", 1000}});
    const QString otherPc = QStringLiteral("otherpc");
    // A second connection named otherpc; a false Check means it opened.
    QVERIFY(!Database::openExtra(otherPc));
    QString error;
    // This transaction stays open on otherpc while each of the four saves below runs.
    QVERIFY2(Database::begin(QSqlDatabase::database(otherPc), &error), qPrintable(error));
    const QList<std::pair<const char*, std::function<Check()>>> saves{
        {"heads",
         [] {
             return FeeHeads::save(S, {head("TUITION FEE", "1"), head("BUS", "2")});
         }},
        {"installments",
         [&] {
             return FeeInstallments::save(S, {{f.breakupId, "TERM 1", QDate(2002, 4, 10)}});
         }},
        {"allotment",
         [&] {
             return FeeAllotment::save(S, {{f.breakupId, xa, f.headIds[0], 1200}});
         }},
        {"dues",
         [&] {
             return DueGeneration::generate({S, f.breakupId, {}}, QDate(2002, 4, 20),
                                            QDate(2002, 4, 2));
         }},
    };
    // Every save must be refused with the same text, and the label names the one that was not.
    for (const auto& [what, save] : saves) {
        const Check refused = save();
        QVERIFY2(refused, what);
        QCOMPARE(refused->message,
                 QString("Error :Another PC is saving just now; nothing was stored. Try again."));
    }
    // The other connection's transaction is ended and the connection closed before the tables are
    // checked.
    Database::rollback(QSqlDatabase::database(otherPc));
    Database::close(otherPc);
    // The counts match what the builder stored, so none of the four saves left anything behind.
    QCOMPARE(db.count("feeheads"), 1);
    QCOMPARE(db.count("feebreakup", "breakup = 'Installment 1'"), 1);
    QCOMPARE(db.count("classfee", "amount = 1000"), 1);
    QCOMPARE(db.count("duegenlog"), 0);
}

#include "tst_feestructure.moc"
