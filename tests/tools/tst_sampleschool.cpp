/*
 * Checks that the sample-school generator makes the same school from the same seed, that its data
 * agrees with itself, and that it refuses a database that already has students. It also checks
 * that neither the command line nor the folder builder damages an existing school or leaves half
 * of one. Sameness is judged by a fingerprint: row counts of listed tables plus a SHA-256 over key
 * rows in a fixed order. The first test stores seed 7's checksum in a member for the second to
 * compare, and skips that comparison when the checksum is missing.
 */
#include "TestDb.h"

#include "core/Database.h"
#include "core/Globals.h"
#include "tools/SampleSchool.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

// The sample school: the same seed makes the same school, and the school agrees with itself.
class TestSampleSchool : public QObject
{
    Q_OBJECT
private slots:
    void sameSeedMakesTheSameConsistentSchool();
    void anotherSeedMakesAnotherSchool();
    void refusedOnADatabaseThatHoldsStudents();
    void commandLineLeavesAFolderWithADatabaseAlone();
    void failedBuildLeavesNoSchoolAndTheNextTryWorks();

private:
    // Stays empty unless the first test reached its end.
    QByteArray m_seedSeven; // the checksum of the school of seed 7
};

namespace
{

// Sixty students per build; with the "more than half" check below, Students / 2 means more than 30
// paid receipts.
constexpr int Students = 60;

// Only the row counts of these tables enter the fingerprint, not their contents.
const QStringList CountedTables = {
    QStringLiteral("libdtl"),          QStringLiteral("classsection"),
    QStringLiteral("subjects"),        QStringLiteral("teachers"),
    QStringLiteral("house"),           QStringLiteral("rooms"),
    QStringLiteral("stoppagemaster"),  QStringLiteral("route"),
    QStringLiteral("feeheads"),        QStringLiteral("feebreakup"),
    QStringLiteral("classfee"),        QStringLiteral("exemptschmast"),
    QStringLiteral("exemptfee"),       QStringLiteral("registration"),
    QStringLiteral("studentmaster"),   QStringLiteral("studentdetail"),
    QStringLiteral("duemast"),         QStringLiteral("duedtl"),
    QStringLiteral("exemptedfeemast"), QStringLiteral("feemast"),
    QStringLiteral("feedtl"),          QStringLiteral("atnmast"),
    QStringLiteral("atndtl")};

// The rows that make the school what it is, in a fixed order.
const QStringList KeyRows = {
    QStringLiteral("select enrolno, fname, lname, dob, sex, fathername, house, route, "
                   "pickuppoint, classid, currentsession from studentmaster order by enrolno"),
    QStringLiteral("select enrolno, session, classid from studentdetail order by enrolno, "
                   "session"),
    QStringLiteral("select enrolno, session, breakupid, classid, total from duemast order by "
                   "enrolno, session, breakupid, total"),
    QStringLiteral("select ReceiptNo, Year, receiptdt, enrolno, total, Latefee, bybank, "
                   "cancelled from feemast order by Year, ReceiptNo"),
    QStringLiteral("select a.enrolno, m.atndt, a.alias from atndtl a join atnmast m on "
                   "m.atnid = a.atnid order by a.enrolno, m.atndt"),
    QStringLiteral("select uniqueid, Teachername from teachers order by uniqueid")};

// The counts are kept as a map, so a mismatch in QCOMPARE shows which table differs.
struct Fingerprint {
    QMap<QString, int> counts;
    QByteArray checksum;
};

// Each value becomes text followed by '|', and each row ends with a newline, so row boundaries
// shape the hash: values A and B hash as "A|B|\n". A failing query ends the whole test program
// through qFatal.
Fingerprint fingerprint(const TestDb& db)
{
    Fingerprint f;
    for (const QString& table : CountedTables)
        f.counts[table] = db.count(table);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QSqlQuery q(db.connection());
    for (const QString& sql : KeyRows) {
        if (!q.exec(sql))
            qFatal("%s", qPrintable(sql));
        while (q.next()) {
            for (int c = 0; c < q.record().count(); ++c)
                hash.addData(q.value(c).toString().toUtf8() + '|');
            hash.addData("\n");
        }
    }
    f.checksum = hash.result().toHex();
    return f;
}

// Every due's total is its details, every receipt's total its heads and late fee, and every
// student on the rolls is placed in a class-section of his current session.
void checkConsistent(const TestDb& db)
{
    // coalesce gives a due with no details a sum of 0, so such a due is counted unless its own
    // total is 0.
    QCOMPARE(
        db.value(QStringLiteral("select count(*) from duemast m where total <> coalesce((select "
                                "sum(amount) from duedtl d where d.dueid = m.dueid), 0)"))
            .toInt(),
        0);
    // Receipt details are matched on number and year together, and a null late fee counts as 0.
    QCOMPARE(db.value(QStringLiteral(
                          "select count(*) from feemast m where total <> coalesce((select "
                          "sum(amount) from feedtl d where d.receiptno = m.ReceiptNo and d.year "
                          "= m.Year), 0) + coalesce(Latefee, 0)"))
                 .toInt(),
             0);
    // The join requires the class-section to exist, not just a studentdetail row for the session.
    QCOMPARE(db.value(QStringLiteral(
                          "select count(*) from studentmaster s where not exists (select 1 from "
                          "studentdetail d join classsection c on c.classid = d.classid where "
                          "d.enrolno = s.enrolno and d.session = s.currentsession and "
                          "d.classid = s.classid)"))
                 .toInt(),
             0);
}

} // namespace

void TestSampleSchool::sameSeedMakesTheSameConsistentSchool()
{
    Fingerprint first;
    QStringList steps;
    {
        TestDb db;
        QVERIFY(db.ok());
        // Build takes the student count and the seed; the callback collects each step's name to
        // check later that progress was reported.
        const auto why = SampleSchool::build({Students, 7}, [&](const QString& s) { steps << s; });
        QVERIFY2(!why, why ? qPrintable(why->message) : "");
        checkConsistent(db);
        first = fingerprint(db);
        QCOMPARE(first.counts.value(QStringLiteral("studentmaster")), Students);
        // Both sessions have pupils; some paid, some paid part, some receipts were cancelled.
        QVERIFY(db.count(QStringLiteral("studentmaster"), QStringLiteral("session = ?"),
                         {SampleSchool::PreviousSession}) > 0);
        QVERIFY(db.count(QStringLiteral("studentmaster"), QStringLiteral("session = ?"),
                         {SampleSchool::CurrentSession}) > 0);
        QVERIFY(db.count(QStringLiteral("feemast"), QStringLiteral("cancelled = 'Y'")) > 0);
        QVERIFY(db.count(QStringLiteral("feemast"), QStringLiteral("cancelled = 'N'")) >
                Students / 2);
        QVERIFY(db.count(QStringLiteral("exemptfee")) > 0);
        // April's receipts belong to the financial year that began in April.
        QCOMPARE(db.count(QStringLiteral("feemast"), QStringLiteral("Year <> 2026")), 0);
        QVERIFY(db.count(QStringLiteral("atndtl"), QStringLiteral("alias = 'A'")) > 0);
        QVERIFY(db.count(QStringLiteral("route")) == 3);
        QVERIFY(db.count(QStringLiteral("studentmaster"), QStringLiteral("pickuppoint > 0")) > 0);
        // A build also moves the program's current session to the sample's.
        QCOMPARE(globals().CurrentSession, SampleSchool::CurrentSession);
    }
    QVERIFY(steps.size() > 10);
    TestDb again;
    QVERIFY(again.ok());
    // The same build without a callback must give the same fingerprint.
    QVERIFY(!SampleSchool::build({Students, 7}));
    const Fingerprint second = fingerprint(again);
    QCOMPARE(second.counts, first.counts);
    QCOMPARE(second.checksum, first.checksum);
    // Stored only after every check above has passed.
    m_seedSeven = first.checksum;
}

void TestSampleSchool::anotherSeedMakesAnotherSchool()
{
    TestDb db;
    QVERIFY(db.ok());
    QVERIFY(!SampleSchool::build({Students, 8}));
    checkConsistent(db);
    const Fingerprint other = fingerprint(db);
    QCOMPARE(other.counts.value(QStringLiteral("studentmaster")), Students);
    if (m_seedSeven.isEmpty())
        QSKIP("compares with the school of the test before");
    QVERIFY(other.checksum != m_seedSeven);
}

void TestSampleSchool::refusedOnADatabaseThatHoldsStudents()
{
    TestDb db;
    QVERIFY(db.ok());
    // A single student is enough to make the build refuse.
    db.exec(
        QStringLiteral("insert into studentmaster (enrolno, session, fname) values (?, ?, ?)"),
        {QStringLiteral("2026-2027/0001"), SampleSchool::CurrentSession, QStringLiteral("Asha")});
    const auto why = SampleSchool::build({Students, 7});
    QVERIFY(why);
    // Empty class-sections and school details show the refusal came before anything was written.
    QCOMPARE(db.count(QStringLiteral("classsection")), 0);
    QCOMPARE(db.count(QStringLiteral("libdtl")), 0);
}

void TestSampleSchool::commandLineLeavesAFolderWithADatabaseAlone()
{
    const QString program = qEnvironmentVariable("ORVANTA_BINARY_DIR") + QStringLiteral("/orvanta");
    // Skipped when the environment gives no built program.
    if (!QFileInfo(program).isExecutable())
        QSKIP("the program is not built");
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("school.db"));
    QFile existing(file);
    QVERIFY(existing.open(QIODevice::WriteOnly));
    // The file is not a database at all, so the refusal must rest on the file existing, not on its
    // contents.
    existing.write("the school's own data");
    existing.close();
    QProcess p;
    p.start(program, {QStringLiteral("--data"), dir.path(), QStringLiteral("--sample-school")});
    QVERIFY(p.waitForFinished(60000));
    // Exit code 1 and an "already exists" message on standard error mark the refusal.
    QCOMPARE(p.exitCode(), 1);
    QVERIFY(p.readAllStandardError().contains("already exists"));
    QVERIFY(existing.open(QIODevice::ReadOnly));
    QCOMPARE(existing.readAll(), QByteArray("the school's own data"));
    // No build file or anything else may be left beside the existing one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{QStringLiteral("school.db")});
}

// A build that fails half way, or was stopped and left its half file, never leaves a school.db
// that would open as if whole; the next try makes the school.
void TestSampleSchool::failedBuildLeavesNoSchoolAndTheNextTryWorks()
{
    if (TestDb::onServer())
        QSKIP("the sample school is made in a data folder");
    QTemporaryDir dir;
    // A leftover building file, as from a build that was stopped.
    QFile stopped(QDir(dir.path()).filePath(QStringLiteral("school.db.building")));
    QVERIFY(stopped.open(QIODevice::WriteOnly));
    stopped.write("half a school");
    stopped.close();
    // When the step named "Dues..." starts, a temporary trigger makes every insert into duemast
    // abort. The trigger belongs only to that connection and is gone with it.
    const auto diskFullAtDues = [](const QString& step) {
        if (step.startsWith(QLatin1String("Dues")))
            QSqlQuery(Database::connection())
                .exec(QStringLiteral("create temp trigger full before insert on duemast begin "
                                     "select raise(abort, 'disk full'); end"));
    };
    const auto failed = SampleSchool::makeInFolder(dir.path(), {Students, 7}, diskFullAtDues);
    QVERIFY(failed);
    QVERIFY2(failed->message.contains(QLatin1String("disk full")), qPrintable(failed->message));
    // Neither the leftover file nor a partial school.db remains.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());

    const auto why = SampleSchool::makeInFolder(dir.path(), {Students, 7});
    QVERIFY2(!why, why ? qPrintable(why->message) : "");
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("school.db")});
    // Open returns nothing on success; there is no TestDb here, so the test closes the connection
    // itself.
    QVERIFY(!Database::open(dir.path()));
    QSqlQuery q(Database::connection());
    QVERIFY(q.exec(QStringLiteral("select count(*) from duemast")) && q.next());
    QVERIFY(q.value(0).toInt() > 0);
    Database::close();
}

QTEST_MAIN(TestSampleSchool)
#include "tst_sampleschool.moc"
