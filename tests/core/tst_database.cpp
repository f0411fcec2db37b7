/*
 * Tests Database::open on the data folder, which returns an empty optional on success or the
 * reason it refused. cleanup closes the database after every test, since each open needs the
 * previous one closed. First-release files are built straight through the Qt SQLite driver under
 * their own connection name, from a script split by Schema::statements. They are then opened so
 * that the upgrade steps run, and helpers read counts and columns through Database::connection.
 * Other tests cover the statement splitter, duplicate step numbers, start-up faults, file
 * permissions and keeping a server password out of the text shown.
 */
#include "TestDb.h"

#include "core/Database.h"
#include "core/DatabaseDialect.h"
#include "core/ReceiptBook.h"
#include "core/Schema.h"
#include "core/UserAccounts.h"

#include <QDate>
#include <QFile>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// The SQLite file of the data folder: start-up faults, upgrades of older files, the splitter.
class TestDatabase : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void statementsKeepTriggersWhole_data();
    void statementsKeepTriggersWhole();
    void releaseOneFileKeepsItsRowsAndGetsItsUpgrades();
    void failedUpgradeStepLeavesTheFileAsItWas();
    void upgradeBringsUserNamesIntoOneForm();
    void twoStepsWithOneNumberAreRefused();
    void upgradeStartsReceiptCountersFromTheStoredReceipts();
    void upgradeReadsOlderReceiptsAsCashOrCheque();
    void upgradeLeavesRestoreAndAuditLogToUserManagers();
    void startupFaultsAreToldApart_data();
    void startupFaultsAreToldApart();
    void emptyFileIsAdoptedAndMadePrivate();
    void passwordIsHiddenInEveryConnectionForm_data();
    void passwordIsHiddenInEveryConnectionForm();
};

namespace
{

// Direct access to the file uses this connection name, kept apart from the default connection that
// Database opens. Each use removes it again.
const QString Raw = QStringLiteral("raw");

// A school.db as the first release wrote it: its schema and delivered rows, data version 1.
void writeReleaseOne(const QString& path, const QStringList& extra = {})
{
    {
        // The block around db ends the handle's life before removeDatabase, because Qt warns when
        // a connection that is still in use is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Raw);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        // The script comes from the source folder named by the environment. The extra statements
        // run after it in the same transaction, and user_version 1 marks the file as first-release
        // data.
        QFile file(qEnvironmentVariable("ORVANTA_SOURCE_DIR") +
                   QStringLiteral("/tests/core/data/release1.sql"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QSqlQuery q(db);
        QVERIFY(db.transaction());
        for (const QString& s : Schema::statements(QString::fromUtf8(file.readAll())) + extra)
            QVERIFY2(q.exec(s), qPrintable(s + ": " + q.lastError().text()));
        QVERIFY(q.exec(QStringLiteral("pragma user_version = 1")));
        QVERIFY(db.commit());
    }
    QSqlDatabase::removeDatabase(Raw);
}

int scalar(const QString& sql)
{
    QSqlQuery q(Database::connection());
    // This returns -1 when the query fails or gives no row, so a bad read shows up as a mismatch
    // in the comparison.
    return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
}

QMap<QString, int> rowCounts()
{
    QMap<QString, int> counts;
    // Table names become lower-case keys. If the tables cannot be listed, value_or gives an empty
    // list and the map comes back empty.
    const QStringList tables =
        DatabaseDialect::tables(Database::connection()).value_or(QStringList());
    for (const QString& t : tables)
        counts[t.toLower()] = scalar(QStringLiteral("select count(*) from main.%1").arg(t));
    counts.remove(QStringLiteral("schemaversion"));
    return counts;
}

// Sorted lower-case "table.column" names let two files whose tables and columns were made in a
// different order compare equal.
QStringList columnsOfEveryTable()
{
    QStringList all;
    const QStringList tables =
        DatabaseDialect::tables(Database::connection()).value_or(QStringList());
    for (const QString& t : tables) {
        const auto columns = DatabaseDialect::columns(Database::connection(), t)
                                 .value_or(QList<DatabaseDialect::ColumnInfo>());
        for (const auto& c : columns)
            all << t.toLower() + u'.' + c.name.toLower();
    }
    all.sort();
    return all;
}

} // namespace

void TestDatabase::init()
{
    // These tests are about the local file, so they are skipped when the suite runs against a
    // server.
    if (TestDb::onServer())
        QSKIP("the data folder's own file");
}

void TestDatabase::cleanup()
{
    Database::close();
}

void TestDatabase::statementsKeepTriggersWhole_data()
{
    // Each row gives the text, the number of statements expected and the exact second statement.
    // An empty second skips that check.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("second");
    // Semicolons inside a trigger's begin ... end must not split it. The second statement comes
    // back with its inner newlines and its final semicolon.
    QTest::newRow("trigger") << "create table a (x);\n"
                                "create trigger t after insert on a begin\n"
                                "  update a set x = 1;\n"
                                "  delete from a where x = 2;\n"
                                "end;\n"
                                "insert into a values (3);\n"
                             << 3
                             << "create trigger t after insert on a begin\n  update a set x = 1;\n"
                                "  delete from a where x = 2;\nend;";
    // A semicolon and a newline inside a quoted value stay in one statement. The $$ function body
    // below is kept whole in the same way.
    QTest::newRow("quoted semicolon") << "insert into a values ('one;\ntwo');\nselect 1;\n"
                                      << 2 << "select 1;";
    QTest::newRow("function body")
        << "create function f() returns trigger as $$\nbegin\n  return null;\nend;\n$$ "
           "language plpgsql;\nselect 2;\n"
        << 2 << "select 2;";
    // Comment lines are dropped along with their semicolons and apostrophes, leaving only the
    // select.
    QTest::newRow("comments") << "-- it's a note; with a semicolon;\nselect 1;\n-- end\n"
                              << 1 << "";
}

void TestDatabase::statementsKeepTriggersWhole()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QString, second);
    const QStringList parts = Schema::statements(text);
    QCOMPARE(parts.size(), count);
    if (!second.isEmpty())
        QCOMPARE(parts[1], second);
}

void TestDatabase::releaseOneFileKeepsItsRowsAndGetsItsUpgrades()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("school.db"));
    // The extra rows give a user with a stored password hash, rights rows, a generaladmn row with
    // an empty financial year, a name with an apostrophe, syllabus rows in insertion order and two
    // grades.
    writeReleaseOne(path, {"insert into users (user, password, permission) values ('ADMIN', "
                           "'pbkdf2$20000$c2FsdA==$aGFzaA==', 'ADMIN')",
                           "insert into userdtl (user, menu, show) values ('ADMIN', 'File', 'No')",
                           "insert into userdtl (user, menu, show) values ('CLERK', 'Backup "
                           "Database', 'No')",
                           "insert into generaladmn (session, Financialyear, latefee) values "
                           "('2025-2026', '', 10)",
                           "insert into teachers (teacherid, Teachername) values (4, 'D''SOUZA')",
                           "insert into syllabus (class, subject, topic, days) values "
                           "('V', 'MATHS', 'Zeta', 2), ('V', 'MATHS', 'Alpha', 1)",
                           "insert into grademaster (grade, marksfrom, marksto) values "
                           "('A', 80, 100), ('B', 60, 79)"});
    // before is counted only after the first open and upgrade, and is compared with the counts
    // after a second start.
    QVERIFY(!Database::open(dir.path()));
    const QMap<QString, int> before = rowCounts();
    const QStringList upgraded = columnsOfEveryTable();
    QCOMPARE(scalar("select version from schemaversion"), Schema::currentVersion());
    QCOMPARE(scalar("pragma user_version"), Schema::currentVersion()); // older programs refuse it
    QCOMPARE(scalar("select count(*) from users where \"user\" = 'ADMIN' and password = "
                    "'pbkdf2$20000$c2FsdA==$aGFzaA=='"),
             1);
    QCOMPARE(scalar("select count(*) from userdtl where \"user\" = 'ADMIN' and menu = 'File' and "
                    "show = 'No'"),
             1);
    // The upgrade fills the empty financial year with the current year and keeps the late fee.
    QCOMPARE(scalar("select Financialyear from generaladmn"), QDate::currentDate().year());
    QCOMPARE(scalar("select latefee from generaladmn"), 10);
    QCOMPARE(scalar("select count(*) from teachers where Teachername = 'D''SOUZA'"), 1);
    // The added roworder follows insertion order, so Zeta, with 2 days, comes first. grademaster's
    // seq numbers the grades so that B is 2.
    QCOMPARE(scalar("select days from syllabus order by roworder limit 1"), 2);
    QCOMPARE(scalar("select marksfrom from grademaster where seq = 2"), 60);
    QCOMPARE(scalar("select menuid from menu order by roworder limit 1"), 1);
    // A new file gets the same menu count, checked in emptyFileIsAdoptedAndMadePrivate.
    QCOMPARE(rowCounts()["menu"], 96);
    // The Tools items that restore and show the log stay only with those who manage the users.
    QCOMPARE(scalar("select count(*) from userdtl where \"user\" = 'CLERK' and menu in "
                    "('Restore Database', 'Audit Log') and show = 'No'"),
             2);
    QCOMPARE(scalar("select count(*) from userdtl where \"user\" = 'ADMIN' and menu in "
                    "('Restore Database', 'Audit Log') and show = 'No'"),
             2);
    // The one teacher is the row added above.
    QCOMPARE(before["teachers"], 1);

    // Every row is still there after a second start, and the upgraded file has the columns of
    // a new one.
    Database::close();
    QVERIFY(!Database::open(dir.path()));
    QCOMPARE(rowCounts(), before);
    QTemporaryDir fresh;
    Database::close();
    // A file made new in an empty folder must have exactly the columns of the upgraded one.
    QVERIFY(!Database::open(fresh.path()));
    QCOMPARE(upgraded, columnsOfEveryTable());
}

void TestDatabase::failedUpgradeStepLeavesTheFileAsItWas()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("school.db"));
    // The row-order step cannot add its column to a syllabus that is not there.
    writeReleaseOne(
        path, {"insert into generaladmn (Financialyear) values (null)", "drop table syllabus"});
    const auto why = Database::open(dir.path());
    QVERIFY(why);
    // The message names the step that failed and says that the file was left as it was. The
    // default connection is left closed.
    QVERIFY2(why->contains("0003-row-order"), qPrintable(*why));
    QVERIFY2(why->contains("left as it was"), qPrintable(*why));
    QVERIFY(!QSqlDatabase::database().isOpen());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Raw);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // Read directly, the file still has user_version 1, no roworder column on menu and no
        // schemaversion table: the steps run as one unit.
        QVERIFY(q.exec("pragma user_version") && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QVERIFY(q.exec("select Financialyear from generaladmn") && q.next());
        QVERIFY(q.value(0).isNull()); // the first step was undone too
        QVERIFY(!q.exec("select roworder from menu"));
        QVERIFY(!q.exec("select * from schemaversion"));
    }
    QSqlDatabase::removeDatabase(Raw);
}

// Rights stored under a name as it was typed ("müller") while the user row holds it in capitals
// reach the one form of the name, so they are applied again.
void TestDatabase::upgradeBringsUserNamesIntoOneForm()
{
    QTemporaryDir dir;
    // The user row holds the name in capitals while its rights are stored in lower case, and a
    // second rights row belongs to a name that has no user row.
    writeReleaseOne(
        dir.filePath(QStringLiteral("school.db")),
        {QString::fromUtf8("insert into users (user, password) values ('M\u00dcLLER', '')"),
         QString::fromUtf8("insert into userdtl (user, menu, show) values "
                           "('m\u00fcller', 'Tools', 'No'), ('clerk', 'File', 'No')")});
    QVERIFY(!Database::open(dir.path()));
    QSqlQuery q(Database::connection());
    QVERIFY(q.exec("select \"user\" from userdtl where menu in ('Tools', 'File') order by menu"));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    // After the upgrade both rights rows hold the names in capitals.
    QCOMPARE(names, QStringList({"CLERK", QString::fromUtf8("M\u00dcLLER")}));
    // A lookup with the lower-case name still finds the rights that were applied again.
    const auto hidden = UserAccounts::hiddenMenuIds(QString::fromUtf8("m\u00fcller"));
    QVERIFY(hidden);
    QCOMPARE(*hidden, QList<int>({92, 73}));
}

namespace
{
// markRun has the shape of an upgrade step: it takes the connection and returns nullopt for
// success or a message. stepRan records whether any step ran.
bool stepRan = false;
std::optional<QString> markRun(const QSqlDatabase&)
{
    stepRan = true;
    return std::nullopt;
}
} // namespace

// Steps added side by side may take one number: none of them runs, and the message names both.
void TestDatabase::twoStepsWithOneNumberAreRefused()
{
    // Neither engine's real step list repeats a number.
    for (const auto engine : {Database::Engine::SQLite, Database::Engine::PostgreSQL})
        QCOMPARE(Schema::sameNumber(Schema::steps(engine)), std::nullopt);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("school.db"));
    writeReleaseOne(path);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Raw);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        stepRan = false;
        // Two steps numbered 7 make the upgrade refuse before it runs anything, even step 2, so
        // user_version stays 1.
        const auto why = Schema::upgrade(db, 1,
                                         {{2, QStringLiteral("0002-first"), &markRun},
                                          {7, QStringLiteral("0007-late-fee"), &markRun},
                                          {7, QStringLiteral("0007-exam-terms"), &markRun}});
        QVERIFY(why);
        QVERIFY2(why->contains("0007-late-fee") && why->contains("0007-exam-terms"),
                 qPrintable(*why));
        QVERIFY(!stepRan);
        QSqlQuery q(db);
        QVERIFY(q.exec("pragma user_version") && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
    }
    QSqlDatabase::removeDatabase(Raw);
}

// The highest number of each kind given before the upgrade is the counter it starts from.
void TestDatabase::upgradeStartsReceiptCountersFromTheStoredReceipts()
{
    QTemporaryDir dir;
    // Fee receipts are counted per year: 2024's highest is 9. 2025's stored receipt is 3, but
    // generaladmn holds 7 for that year, and the counter starts from 7. Application and
    // registration counters carry year 0 and start from 12 and 4.
    writeReleaseOne(dir.filePath(QStringLiteral("school.db")),
                    {"insert into generaladmn (Financialyear, lastadmrecptno) values (2025, 7)",
                     "insert into feemast (ReceiptNo, Year, receiptdt) values (5, 2024, "
                     "'2024-05-01'), (9, 2024, '2024-06-01'), (3, 2025, '2025-04-01')",
                     "insert into application (receiptno) values (4), (12)",
                     "insert into registration (receiptno) values (4)"});
    QVERIFY(!Database::open(dir.path()));
    const QList<ReceiptBook::Counter> expected = {
        {"APPLICATION", 0, 12}, {"FEE", 2024, 9}, {"FEE", 2025, 7}, {"REGISTRATION", 0, 4}};
    QCOMPARE(ReceiptBook::counters().value(), expected);
    // The next proposed fee receipt for 2025 is the counter plus one: 7 + 1 = 8.
    QCOMPARE(*ReceiptBook::proposed(ReceiptBook::Kind::Fee, 2025), 8);
    // A receipt stored before ran its late fee to the day it was saved.
    QCOMPARE(scalar("select count(*) from feemast where latefeeto = receiptdt"), 3);
}

void TestDatabase::upgradeReadsOlderReceiptsAsCashOrCheque()
{
    QTemporaryDir dir;
    // bybank 1 with a cheque number becomes 'cheque'. Both 0 with an empty number and NULL with
    // NULL become 'cash'.
    writeReleaseOne(dir.filePath(QStringLiteral("school.db")),
                    {"insert into feemast (ReceiptNo, Year, bybank, chqno) values (1, 2024, 1, "
                     "'004512'), (2, 2024, 0, ''), (3, 2024, null, null)"});
    QVERIFY(!Database::open(dir.path()));
    QCOMPARE(scalar("select count(*) from feemast where ReceiptNo = 1 and paymode = 'cheque'"), 1);
    QCOMPARE(scalar("select count(*) from feemast where ReceiptNo > 1 and paymode = 'cash'"), 2);
}

// Restore Database and Audit Log stay only with those who may manage the software users, and
// they keep what they had; School at a Glance, added later, is nobody's until given.
void TestDatabase::upgradeLeavesRestoreAndAuditLogToUserManagers()
{
    QTemporaryDir dir;
    writeReleaseOne(dir.filePath(QStringLiteral("school.db")),
                    {"insert into users (user, password) values ('ADMIN', ''), ('CLERK', ''), "
                     "('CASHIER', ''), ('HEAD', '')",
                     "insert into userdtl (user, menu, show) values ('CLERK', 'File', 'No'), "
                     "('CASHIER', 'Software Users', 'No'), ('HEAD', 'Backup Database', 'No'), "
                     "('HEAD', 'Admission Form', 'No'), ('CASHIER', 'Stoppage Details', 'No'), "
                     "('HEAD', 'Teachers'' Details', 'No')"});
    QVERIFY(!Database::open(dir.path()));
    // Each import goes with the screen it fills: students with the Admission Form, teachers
    // with the Teachers' Details, stoppages with the Stoppage Details.
    const QMap<QString, QList<int>> expected{{"ADMIN", {92}},
                                             {"CLERK", {1, 88, 89, 92}},
                                             {"CASHIER", {5, 12, 88, 89, 92, 94}},
                                             {"HEAD", {10, 19, 76, 88, 89, 91, 92, 93}}};
    // hiddenMenuIds is not relied on for order, so each list is sorted before it is compared.
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        auto hidden = UserAccounts::hiddenMenuIds(it.key());
        QVERIFY(hidden);
        std::ranges::sort(*hidden);
        QCOMPARE(*hidden, it.value());
    }
}

void TestDatabase::startupFaultsAreToldApart_data()
{
    // Each row names how the file is spoiled and a piece of text the refusal must contain.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("said");
    QTest::newRow("locked") << "locked"
                            << "is locked by another program";
    QTest::newRow("read-only file") << "read-only file"
                                    << "is read-only. Orvanta needs to write to it";
    QTest::newRow("read-only folder") << "read-only folder"
                                      << "data folder";
    QTest::newRow("not a database") << "junk"
                                    << "is not an Orvanta database: it is not a database file";
    QTest::newRow("another program's") << "foreign"
                                       << "is not an Orvanta database: it belongs to another";
    QTest::newRow("damaged") << "damaged"
                             << "is damaged";
}

void TestDatabase::startupFaultsAreToldApart()
{
    QFETCH(QString, fault);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("school.db"));
    // 4096 bytes of 'x' give a file that is not a SQLite database. "foreign" is a real SQLite file
    // with user_version 1 but tables of its own. Every other case starts from a good file made by
    // a first open.
    if (fault == "junk") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    } else if (fault == "foreign") {
        // Another program's SQLite file that happens to carry version 1.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Raw);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec("create table invoices (no integer)"));
        QVERIFY(QSqlQuery(db).exec("pragma user_version = 1"));
        db.close();
    } else {
        QVERIFY(!Database::open(dir.path()));
        Database::close();
    }
    // The bytes are saved before the file is damaged or locked, so that the cases other than
    // "damaged" can check that the refused open wrote nothing.
    const QByteArray original = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    if (fault == "damaged") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // The write starts past SQLite's 100-byte header, so the file still opens as SQLite but
        // its content is spoiled.
        f.seek(100);
        f.write(QByteArray(2000, '\x5a'));
    }
    if (fault == "read-only file")
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    if (fault == "read-only folder")
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    std::optional<QSqlDatabase> holder;
    if (fault == "locked") {
        holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Raw);
        holder->setDatabaseName(path);
        QVERIFY(holder->open());
        // The exclusive transaction holds the lock until the rollback below.
        QVERIFY(QSqlQuery(*holder).exec("begin exclusive"));
    }
    const auto why = Database::open(dir.path());
    // Write access is given back right after the open, before any check, so QTemporaryDir can
    // still remove the folder even if a check fails.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(why);
    QVERIFY2(why->contains(said), qPrintable(*why));
    QVERIFY(!QSqlDatabase::database().isOpen());
    if (holder) {
        // The lock is released and the handle dropped before the connection name is removed.
        QSqlQuery(*holder).exec("rollback");
        holder->close();
        holder.reset();
    }
    QSqlDatabase::removeDatabase(Raw);
    if (fault != "damaged") { // left as it was
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), original);
    }
}

void TestDatabase::emptyFileIsAdoptedAndMadePrivate()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("school.db"));
    {
        QFile f(path);
        // The file is left at zero bytes, and the group and others are given read access.
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                            QFile::ReadOther));
    // The empty file is taken over: the open succeeds, the group and others lose every read and
    // write bit, and the full schema with its menu rows is created.
    QVERIFY(!Database::open(dir.path()));
    QCOMPARE(QFile::permissions(path) &
                 (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
    QCOMPARE(scalar("select count(*) from menu"), 96);
}

void TestDatabase::passwordIsHiddenInEveryConnectionForm_data()
{
    // The connection strings take libpq's forms: quoted values with escapes, spaces around =, and
    // URIs with or without a user, with percent-encoding or with query parameters.
    QTest::addColumn<QString>("conninfo");
    QTest::addColumn<QString>("password"); // as libpq reads it; empty: none, or unreadable
    QTest::addColumn<QString>("secret");   // a piece no message may show
    // The host is a socket folder that does not exist, so the login fails at once.
    QTest::newRow("quoted, escaped quote")
        << R"(host=/nonexistent password='Se\'cret99' dbname=school)"
        << "Se'cret99"
        << "cret99";
    QTest::newRow("escaped space") << R"(host=/nonexistent password=Se\ cret99)"
                                   << "Se cret99"
                                   << "cret99";
    QTest::newRow("spaces around =") << "host = /nonexistent password = Secret99 user = office"
                                     << "Secret99"
                                     << "Secret99";
    QTest::newRow("uri with user") << "postgresql://office:Secret99@%2Fnonexistent/school"
                                   << "Secret99"
                                   << "Secret99";
    QTest::newRow("uri without user") << "postgres://:Secret99@%2Fnonexistent/school"
                                      << "Secret99"
                                      << "Secret99";
    QTest::newRow("uri, percent-encoded")
        << "postgresql://office:Se%27cr%20et99@%2Fnonexistent/school"
        << "Se'cr et99"
        << "et99";
    QTest::newRow("uri, query parameter")
        << "postgresql:///school?host=/nonexistent&user=office&password=Secret99"
        << "Secret99"
        << "Secret99";
    QTest::newRow("no password") << "host=/nonexistent dbname=school"
                                 << ""
                                 << "";
    QTest::newRow("unreadable") << "host=/nonexistent password=Se cret99"
                                << ""
                                << "cret99";
}

// Messages and the status bar show a connection string without its password, whatever form
// libpq reads it in; the backup tools get the password apart from the rest.
void TestDatabase::passwordIsHiddenInEveryConnectionForm()
{
    QFETCH(QString, conninfo);
    QFETCH(QString, password);
    QFETCH(QString, secret);
    // Whatever the form, the value read must equal the password libpq would read.
    QCOMPARE(Database::conninfoValue(conninfo, "password"), password);
    const QString shown = Database::conninfoShown(conninfo);
    const QString without = Database::conninfoWithout(conninfo, "password");
    // The login must fail at once, because the host is a socket folder that does not exist. Its
    // message is checked along with the two rewritten strings.
    const auto refused = Database::openServer(conninfo);
    QVERIFY(refused);
    for (const QString& text : {shown, without, *refused}) {
        QVERIFY2(secret.isEmpty() || !text.contains(secret), qPrintable(text));
        QVERIFY2(password.isEmpty() || !text.contains(password), qPrintable(text));
    }
    // When there is a password, the shown form masks it as password=***. The form without it keeps
    // the host and has no password left to read.
    if (!password.isEmpty()) {
        QVERIFY2(shown.contains("password=***"), qPrintable(shown));
        QCOMPARE(Database::conninfoValue(without, "host"), QString("/nonexistent"));
        QCOMPARE(Database::conninfoValue(without, "password"), QString());
    }
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
