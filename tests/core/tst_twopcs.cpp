/*
 * Runs the database layer as several PCs would use it and checks what each one ends up storing.
 * The test binary starts copies of itself with a mode flag (writer, depositor, raw writer or
 * stopped saver), so a second process works on the same school.db folder or server database while
 * the test process checks the result. The children report through stderr and their exit codes. The
 * depositor, raw writer and stopped saver each print one line on stdout when they reach the point
 * the parent waits for with waitForReadyRead. Other cases open a second named connection,
 * "otherpc", in the same process to act as the other PC, and cleanup closes it and clears the wait
 * settings after each case.
 */
#include "TestDb.h"

#include "Builders.h"

#include "core/Database.h"
#include "core/DatabaseCopy.h"
#include "core/DatabaseDialect.h"
#include "core/Db.h"
#include "core/Globals.h"
#include "core/Startup.h"
#include "core/UserAccounts.h"
#include "core/screens/Messages.h"
#include "fees/Dues.h"
#include "fees/FeeDeposit.h"
#include "students/Applications.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdio>

// Several PCs on one database: on the server, or several programs on one school.db.
class TestTwoPcs : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every test function, including those that never opened the extra connection or
    // set any waits.
    void cleanup();
    void twoWritersNeverShareANumber();
    void saveUsesTheYearAnotherPcChanged();
    void twoPrintoutsAtOnceKeepTheirOwnRows();
    void softwareUserNamedLikeTheServerLogin();
    void copyToServerCopiesEveryRowOnce();
    void copyToServerWaitsUntilNoOtherProgramHasTheFile();
    void copyToServerReadsTheFileAsOfOneMoment();
    void saveGivesUpAfterTheWaitAndStoresNothing_data();
    void saveGivesUpAfterTheWaitAndStoresNothing();
    void stoppedPcHoldsTheOthersOnlyForAWhile();
};

namespace
{

// Each writer child takes this many numbers, so the parent expects 2 * 200 = 400 rows, 400
// distinct receipt numbers and a highest number of 400, which means numbering from 1 with no gap
// and no repeat.
constexpr int NumbersPerWriter = 200;

// A '=' marks a server connection string of key=value pairs rather than a folder path, so one
// command-line argument can carry either. The result is the reason for a failure, or empty when
// the database opened.
std::optional<QString> openWhere(const QString& where)
{
    return where.contains(u'=') ? Database::openServer(where) : Database::open(where);
}

// A second program: takes numbers through the program's own numbering, each in its own save.
int runWriter(const QString& where, const QString& tag)
{
    // Any message the program would show ends the writer with exit code 3, so no dialog can wait
    // for an answer in a child that nobody watches. The return after std::exit is never reached;
    // it only gives the lambda its answer type.
    Msg::Responder fail;
    fail.answer = [](const Msg::Shown& shown) {
        std::fprintf(stderr, "writer: %s\n", qPrintable(shown.text));
        std::exit(3);
        return Msg::Answer::Ok;
    };
    Msg::setResponder(fail);
    // Exit codes: 2 when opening fails, 3 from a shown message, 4 when a save is refused; the
    // parent requires 0.
    if (const auto why = openWhere(where)) {
        std::fprintf(stderr, "writer: %s\n", qPrintable(*why));
        return 2;
    }
    for (int i = 0; i < NumbersPerWriter; ++i) {
        // Each number is taken and its row inserted inside the same save, so the number and its
        // row commit together while the two writers' saves interleave on the shared database.
        const Check failed = Db::save([&]() -> Check {
            const auto no = Db::nextId(QStringLiteral("application"), QStringLiteral("receiptno"));
            if (!no)
                return no.refusal();
            return Db::exec(QStringLiteral("insert into application (receiptno, applicantname) "
                                           "values (?, '?')"),
                            {*no, tag});
        });
        if (failed)
            return 4;
    }
    Database::close();
    return 0;
}

// Server runs hand the children the connection string and file runs hand them the folder;
// openWhere in the child tells the two apart by the '='.
QString where(const TestDb& db)
{
    return TestDb::onServer() ? db.conninfo() : db.folder();
}

// A school whose students each owe 1000 of tuition for installment 1 of 2002-2003.
constexpr int DepositStudents = 30;
const QString DepositSession = QStringLiteral("2002-2003");

// Builds one class, a fee structure with a single 1000 tuition head for installment 1, and 30
// students numbered 2002-2003/0001 to 2002-2003/0030. It then adds the session's generaladmn row,
// reloads the program values and generates the dues. A failure in dues generation stops the whole
// test run through qFatal.
void dueSchool()
{
    const int classid = Builders::classSection("X", "A");
    const auto fees = Builders::feeStructure(DepositSession, classid, "Installment 1", "2002-04-10",
                                             {{"TUITION FEE", 1000}});
    for (int i = 1; i <= DepositStudents; ++i) {
        Builders::Student st;
        // The number is padded to four digits: i = 7 gives "2002-2003/0007". payTuition builds the
        // same string, so it finds the same student.
        st.enrolno = QStringLiteral("2002-2003/%1").arg(i, 4, 10, QLatin1Char('0'));
        st.classid = classid;
        Builders::student(st);
    }
    Builders::exec(QStringLiteral("insert into generaladmn (session, Financialyear, latefee, "
                                  "lastadmrecptno) values ('?', 2002, 2, 0)"),
                   {DepositSession});
    LoadProgramValues();
    if (const Check failed = GenerateDues({DepositSession, fees.breakupId, {}}))
        qFatal("dues: %s", qPrintable(failed->message));
}

// The tuition of student i, paid in whole.
Result<FeeDeposit::Stored> payTuition(int i)
{
    FeeDeposit::Payment p;
    p.session = DepositSession;
    p.breakupId = 1;
    p.enrolNo = QStringLiteral("2002-2003/%1").arg(i, 4, 10, QLatin1Char('0'));
    p.amounts = {{1, "TUITION FEE", "1000", "TxtFeeHead1_0"}};
    // The deposit is dated on the installment's own date, 2002-04-10.
    return FeeDeposit::deposit(p, QDate(2002, 4, 10));
}

// Another Orvanta at the fee counter: pays every student's tuition, one receipt each, then
// keeps the file open until its input ends.
int runDepositor(const QString& folder)
{
    // Opens only a folder, so this mode plays another program on the same file. It prints
    // "depositing" once the first receipt is stored, so the parent's copy starts while this
    // process has the file open. std::getchar then blocks until the parent closes the child's
    // input, which keeps the file open for as long as the parent needs it.
    if (const auto why = Database::open(folder)) {
        std::fprintf(stderr, "depositor: %s\n", qPrintable(*why));
        return 2;
    }
    LoadProgramValues();
    for (int i = 1; i <= DepositStudents; ++i) {
        const auto stored = payTuition(i);
        if (!stored) {
            std::fprintf(stderr, "depositor: %s\n", qPrintable(stored.refusal().message));
            return 4;
        }
        if (i == 1) {
            std::printf("depositing\n");
            std::fflush(stdout);
        }
    }
    std::getchar();
    Database::close();
    return 0;
}

// A program of another kind writing to the file: each transaction adds a house and a room of
// the same number, so a copy of one moment holds as many of each.
int runRawWriter(const QString& file)
{
    // Uses a plain SQLite connection on the file itself, without the program's own database layer.
    // The busy timeout of 60000 ms lets each write wait up to a minute for a lock held by the copy
    // instead of failing at once.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=60000"));
    if (!db.open())
        return 2;
    QSqlQuery q(db);
    q.exec(QStringLiteral("pragma synchronous = off"));
    // The bound of a million only means "until killed". "begin immediate" takes the write lock at
    // the start, and house i and room i commit in one transaction, so any single moment of the
    // file holds equal counts.
    for (int i = 1; i < 1000000; ++i) {
        if (!q.exec(QStringLiteral("begin immediate")) ||
            !q.exec(QStringLiteral("insert into house (house) values ('H%1')").arg(i)) ||
            !q.exec(QStringLiteral("insert into rooms (roomid, roomno, strength, floor) values "
                                   "(%1, '%1', 40, 1)")
                        .arg(i)) ||
            !q.exec(QStringLiteral("commit"))) {
            std::fprintf(stderr, "raw writer: %s\n", qPrintable(q.lastError().text()));
            return 4;
        }
        // The signal comes after 10 committed pairs, which is why the parent expects at least 10
        // houses in its copy.
        if (i == 10) {
            std::printf("writing\n");
            std::fflush(stdout);
        }
    }
    return 0;
}

// A PC that begins a save, writes in it, then stops (as a hung PC does) with the lock held.
int runStoppedSaver(const QString& where)
{
    if (const auto why = openWhere(where)) {
        std::fprintf(stderr, "saver: %s\n", qPrintable(*why));
        return 2;
    }
    // Killed while stopped: the save never ends.
    const Check failed = Db::save([]() -> Check {
        if (const Check why = Db::exec(QStringLiteral("insert into application (receiptno, "
                                                      "applicantname) values (900, 'STOPPED')")))
            return why;
        std::printf("holding\n");
        std::fflush(stdout);
        std::raise(SIGSTOP);
        return {};
    });
    return failed ? 4 : 0;
}

// The number columns of a table on the server.
QStringList numberColumns(const QSqlDatabase& server, const QString& table)
{
    QStringList names;
    for (const auto& c :
         DatabaseDialect::columns(server, table).value_or(QList<DatabaseDialect::ColumnInfo>{})) {
        if (c.type.contains(QLatin1String("int")) || c.type.contains(QLatin1String("double")))
            names << DatabaseDialect::quotedName(c.name);
    }
    return names;
}

// The row count and the sums of the columns of a table, to compare two copies.
QString figures(const QSqlDatabase& db, const QString& table, const QStringList& columns)
{
    // Builds one query of count(*) followed by a sum for each column. For columns a and b this is
    // "select count(*),sum(a),sum(b) from t", and an empty table yields "0 - -", where "-" stands
    // for a null sum.
    QStringList parts{QStringLiteral("count(*)")};
    for (const QString& c : columns)
        parts << QStringLiteral("sum(%1)").arg(c);
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select %1 from %2").arg(parts.join(u','), table)) || !q.next())
        return QStringLiteral("unreadable: ") + q.lastError().text();
    QStringList values;
    for (int i = 0; i < parts.size(); ++i)
        values << (q.isNull(i) ? QStringLiteral("-") : QString::number(q.value(i).toDouble()));
    return values.join(u' ');
}

// An empty database on the test server to copy into; its connection string.
QString emptyServerDatabase(const TestDb& target)
{
    // Dropping and recreating the public schema leaves the target database empty, as the copy
    // requires. The current connection is closed before the connection string is returned.
    target.exec("drop schema public cascade");
    target.exec("create schema public");
    Database::close();
    return target.conninfo();
}

// The waits of the connections opened from now on, in seconds; cleared by cleanup().
void setWaits(const char* save, const char* idleSave)
{
    // Call this before creating TestDb so that the test's own connection picks up these waits too.
    qputenv("ORVANTA_SAVE_WAIT", save);
    qputenv("ORVANTA_IDLE_SAVE_LIMIT", idleSave);
}

// The exact text a refused save shows, compared whole, including the "Error :" prefix.
const QString BusyMessage =
    QStringLiteral("Error :Another PC is saving just now; nothing was stored. Try again.");

} // namespace

void TestTwoPcs::cleanup()
{
    Database::close(QStringLiteral("otherpc"));
    qunsetenv("ORVANTA_SAVE_WAIT");
    qunsetenv("ORVANTA_IDLE_SAVE_LIMIT");
}

void TestTwoPcs::twoWritersNeverShareANumber()
{
    TestDb db;
    QVERIFY(db.ok());
    QList<QProcess*> writers;
    // Both children are started before either is waited on, so their saves really overlap.
    for (const QString tag : {"FIRST", "SECOND"}) {
        auto* p = new QProcess(this);
        // Forwarding stderr puts the children's error lines into the test log, while stdout stays
        // with the parent, where waitForReadyRead watches it.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(), {"--writer", where(db), tag});
        writers << p;
    }
    for (QProcess* p : writers) {
        QVERIFY(p->waitForFinished(120000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }
    QCOMPARE(db.count("application"), 2 * NumbersPerWriter);
    QCOMPARE(db.value("select count(distinct receiptno) from application").toInt(),
             2 * NumbersPerWriter);
    // With 400 distinct numbers, a highest number of 400 means the numbers are exactly 1 to 400
    // with no gap.
    QCOMPARE(db.value("select max(receiptno) from application").toInt(), 2 * NumbersPerWriter);
    QCOMPARE(db.count("application", "applicantname = 'FIRST'"), NumbersPerWriter);
}

// The form is filled with FinancialYear 2025, then the other connection moves the year to 2026
// before the save. The stored row carries 2026 and this process's globals follow, so the save
// reads the year when it runs rather than taking it from the form.
void TestTwoPcs::saveUsesTheYearAnotherPcChanged()
{
    TestDb db;
    db.exec("insert into generaladmn (session, Financialyear, applicationfee) values "
            "('2025-2026', 2025, 100)");
    LoadProgramValues();
    QCOMPARE(globals().FinancialYear, 2025);
    // The form is filled on this PC; meanwhile the office head's PC closes the year.
    Applications::Form form{QDate::currentDate(),     "ASHA", "RAVI",
                            globals().CurrentSession, "V",    100,
                            globals().FinancialYear};
    QVERIFY(!Database::openExtra(QStringLiteral("otherpc")));
    QSqlQuery other(QSqlDatabase::database(QStringLiteral("otherpc")));
    QVERIFY2(other.exec("update generaladmn set Financialyear = Financialyear + 1"),
             qPrintable(other.lastError().text()));
    const auto saved = Applications::save(form);
    QVERIFY2(saved, saved ? "" : qPrintable(saved.refusal().message));
    QCOMPARE(
        db.value("select financialyear from application where receiptno = ?", {*saved}).toInt(),
        2026);
    QCOMPARE(globals().FinancialYear, 2026); // and this PC works in the new year from now on
}

// Rows written to atndisplay through one connection are seen only through that connection, and a
// delete through the other leaves them in place, so two printouts at once do not mix.
void TestTwoPcs::twoPrintoutsAtOnceKeepTheirOwnRows()
{
    TestDb db;
    QVERIFY(!Database::openExtra(QStringLiteral("otherpc")));
    const QSqlDatabase mine = Database::connection();
    const QSqlDatabase theirs = QSqlDatabase::database(QStringLiteral("otherpc"));
    auto fill = [](const QSqlDatabase& c, const QString& name) {
        QSqlQuery q(c);
        q.prepare("insert into atndisplay (studentname, total, status) values (?, '1', '')");
        q.addBindValue(name);
        return q.exec();
    };
    auto names = [](const QSqlDatabase& c) {
        QSqlQuery q(c);
        QStringList list;
        q.exec("select studentname from atndisplay order by studentname");
        while (q.next())
            list << q.value(0).toString();
        return list;
    };
    QVERIFY(fill(mine, "ASHA") && fill(theirs, "BINU") && fill(mine, "CHARU"));
    QCOMPARE(names(mine), QStringList({"ASHA", "CHARU"}));
    QCOMPARE(names(theirs), QStringList({"BINU"}));
    // One PC clears its printout while the other is still printing.
    QVERIFY(QSqlQuery(theirs).exec("delete from atndisplay"));
    QCOMPARE(names(mine), QStringList({"ASHA", "CHARU"}));
}

void TestTwoPcs::softwareUserNamedLikeTheServerLogin()
{
    TestDb db;
    // On the server a bare user is the login role; a software user of that name must not be
    // mistaken for whoever logs in.
    const QString role = TestDb::onServer() ? db.value("select upper(current_user)").toString()
                                            : QStringLiteral("POSTGRES");
    const auto menus = *UserAccounts::menus();
    QList<UserAccounts::Right> clerkRights = UserAccounts::buildRights(menus, {});
    // The clerk gets every right except the rows whose menu is "File", so his hidden list cannot
    // be empty.
    for (auto& r : clerkRights)
        r.allowed = r.menu != QLatin1String("File");
    // A Check that converts to false means success, hence the negation.
    QVERIFY(!UserAccounts::saveUser(role, "secret", true, UserAccounts::buildRights(menus, {})));
    QVERIFY(!UserAccounts::saveUser("CLERK", "other", true, clerkRights));
    QCOMPARE(UserAccounts::checkLogin(role, "secret").value(), UserAccounts::LoginCheck::Accepted);
    QCOMPARE(UserAccounts::checkLogin(role, "other").value(),
             UserAccounts::LoginCheck::WrongPassword);
    QCOMPARE(UserAccounts::checkLogin("CLERK", "secret").value(),
             UserAccounts::LoginCheck::WrongPassword);
    QCOMPARE(UserAccounts::checkLogin("CLERK", "other").value(),
             UserAccounts::LoginCheck::Accepted);
    // Every right as a new user has them: all but those given only on purpose.
    QCOMPARE(UserAccounts::hiddenMenuIds(role).value(), QList<int>({92, 88, 89}));
    QVERIFY(!UserAccounts::hiddenMenuIds("CLERK").value().isEmpty());
}

void TestTwoPcs::copyToServerCopiesEveryRowOnce()
{
    if (!TestDb::onServer())
        QSKIP("needs the test server");
    // Prepares an empty server database to copy into, the same way emptyServerDatabase does.
    TestDb target; // an empty server database to copy into
    const QString conninfo = target.conninfo();
    target.exec("drop schema public cascade");
    target.exec("create schema public");
    Database::close();

    QTemporaryDir folder;
    QVERIFY(!Database::open(folder.path()));
    QSqlQuery q(Database::connection());
    // Quotes doubled inside values, such as 'ST. MARY''S', check that apostrophes survive the copy
    // as single characters.
    const QStringList rows = {
        "insert into libdtl (libname, city) values ('ST. MARY''S', 'PUNE')",
        "insert into generaladmn (session, Financialyear, latefee) values ('2025-2026', 2025, 5)",
        "insert into house (house) values ('RED'), ('BLUE')",
        "insert into rooms (roomid, roomno, strength, floor) values (1, '101', 40, 1)",
        "insert into classsection (class, section, sortorder, roomid) values ('V', 'A', 8, 1)",
        "insert into subjects (subname) values ('ENGLISH')",
        "insert into subjtype (subid, subtype) values (1, '')",
        "insert into teachers (teacherid, Teachername, uniqueid) values (1, 'D''SOUZA', 'DS-01')",
        "insert into stoppagemaster (stoppageno, location, fee) values (1, 'GATE', 10)",
        "insert into users (\"user\", password) values ('ADMIN', 'x')",
        "insert into atnmast (atnid, classid, atndt) values (1, 1, '2025-07-01')",
        "insert into atndtl (atnid, enrolno, alias) values (1, 'E1', 'P'), (1, 'E2', 'P'), "
        "(1, 'E3', 'A')",
    };
    for (const QString& sql : rows)
        QVERIFY2(q.exec(sql), qPrintable(sql + ": " + q.lastError().text()));
    Database::close();

    QList<DatabaseCopy::TableCount> counts;
    const auto why = DatabaseCopy::copyToServer(folder.path(), conninfo, &counts);
    QVERIFY2(!why, why ? qPrintable(*why) : "");
    // More than 40 tables are reported, each with as many rows copied as read.
    QVERIFY(counts.size() > 40);
    for (const auto& c : counts)
        QVERIFY2(c.source == c.copied, qPrintable(c.table));
    auto countOf = [&](const QString& table) {
        for (const auto& c : counts)
            if (c.table == table)
                return c.copied;
        return qint64(-1);
    };
    // No menu rows were inserted here, so the 96 copied rows come from creating the file database.
    QCOMPARE(countOf("menu"), qint64(96));
    QCOMPARE(countOf("house"), qint64(2));

    QVERIFY(!Database::openServer(conninfo));
    QSqlQuery s(Database::connection());
    QVERIFY(s.exec("select libname from libdtl") && s.next());
    QCOMPARE(s.value(0).toString(), QString("ST. MARY'S"));
    // The lookup by 'ds-01' finds the row inserted as 'DS-01', so this comparison on the server
    // ignores the case of those letters.
    QVERIFY(s.exec("select Teachername from teachers where uniqueid = 'ds-01'") && s.next());
    QCOMPARE(s.value(0).toString(), QString("D'SOUZA"));
    // The marks' counts come with the marks, once.
    QVERIFY(s.exec("select alias, marks from atncount order by alias") && s.next());
    QCOMPARE(s.value(0).toString() + s.value(1).toString(), QString("A1"));
    QVERIFY(s.next());
    QCOMPARE(s.value(0).toString() + s.value(1).toString(), QString("P2"));
    QVERIFY(!s.next());
    // A new class-section on the server gets the next key after the copied ones.
    QVERIFY(s.exec("insert into classsection (class, section) values ('V', 'B')"));
    QVERIFY(s.exec("select max(classid) from classsection") && s.next());
    QCOMPARE(s.value(0).toInt(), 2);
    Database::close();

    // The second run finds the server database in use and leaves it alone.
    counts.clear();
    // A second copy into the now filled database is refused with "not empty", and the
    // class-section count stays 2, so nothing was copied again.
    const auto again = DatabaseCopy::copyToServer(folder.path(), conninfo, &counts);
    QVERIFY(again);
    QVERIFY2(again->contains("not empty"), qPrintable(*again));
    QVERIFY(!Database::openServer(conninfo));
    QCOMPARE(QSqlQuery(Database::connection()).exec("select 1"), true);
    QSqlQuery t(Database::connection());
    QVERIFY(t.exec("select count(*) from classsection") && t.next());
    QCOMPARE(t.value(0).toInt(), 2);
}

void TestTwoPcs::copyToServerWaitsUntilNoOtherProgramHasTheFile()
{
    if (!TestDb::onServer())
        QSKIP("needs the test server");
    TestDb target;
    // Prepares the empty target, then fills a file school with the 30 students' dues that the
    // depositor will pay.
    const QString conninfo = emptyServerDatabase(target);
    QTemporaryDir folder;
    QVERIFY(!Database::open(folder.path()));
    dueSchool();
    Database::close();

    QProcess depositor;
    depositor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    depositor.start(QCoreApplication::applicationFilePath(), {"--depositor", folder.path()});
    QVERIFY(depositor.waitForReadyRead(60000));
    QList<DatabaseCopy::TableCount> counts;
    // The depositor still has the file open, so the copy is refused with "in use by another
    // program" and reports no table counts.
    const auto refused = DatabaseCopy::copyToServer(folder.path(), conninfo, &counts);
    // Closing the child's input ends its getchar wait, so it closes the file and exits with 0.
    depositor.closeWriteChannel();
    QVERIFY(depositor.waitForFinished(60000));
    QCOMPARE(depositor.exitCode(), 0);
    QVERIFY(refused);
    QVERIFY2(refused->contains("in use by another program"), qPrintable(*refused));
    QVERIFY(counts.isEmpty());

    // With no other program on the file, the same copy now succeeds.
    const auto why = DatabaseCopy::copyToServer(folder.path(), conninfo, &counts);
    QVERIFY2(!why, why ? qPrintable(*why) : "");
    QSqlDatabase file = QSqlDatabase::addDatabase("QSQLITE", "file");
    file.setDatabaseName(folder.filePath("school.db"));
    QVERIFY(file.open());
    QSqlDatabase server = QSqlDatabase::addDatabase("QPSQL", "server");
    server.setConnectOptions(conninfo);
    QVERIFY(server.open());
    for (const auto& c : counts) {
        // Column names come from the server for both sides, so each table's row count and number
        // sums must match between the server and the file.
        const QStringList columns = numberColumns(server, c.table);
        QCOMPARE(figures(server, c.table, columns), figures(file, c.table, columns));
    }
    QSqlQuery q(server);
    // Every one of the 30 receipts must arrive with its audit log row, matched by receipt number
    // and year.
    QVERIFY(q.exec("select count(*), sum(case when exists (select 1 from auditlog a where "
                   "a.receiptno = f.receiptno and a.year = f.year) then 1 else 0 end) "
                   "from feemast f") &&
            q.next());
    QCOMPARE(q.value(0).toInt(), DepositStudents);
    QCOMPARE(q.value(1).toInt(), DepositStudents);
    file.close();
    server.close();
    // Both handles are cleared before removeDatabase, which Qt expects when it removes a named
    // connection.
    file = server = QSqlDatabase();
    QSqlDatabase::removeDatabase("file");
    QSqlDatabase::removeDatabase("server");
}

void TestTwoPcs::copyToServerReadsTheFileAsOfOneMoment()
{
    if (!TestDb::onServer())
        QSKIP("needs the test server");
    TestDb target;
    const QString conninfo = emptyServerDatabase(target);
    QTemporaryDir folder;
    // Opening the empty folder creates school.db with the tables the raw writer fills; closing it
    // leaves the file to the raw writer and the copy alone.
    QVERIFY(!Database::open(folder.path()));
    Database::close();

    QProcess writer;
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    writer.start(QCoreApplication::applicationFilePath(),
                 {"--raw-writer", folder.filePath("school.db")});
    QVERIFY(writer.waitForReadyRead(60000));
    QList<DatabaseCopy::TableCount> counts;
    // The copy runs while the raw writer keeps committing pairs; the writer is killed only after
    // the copy returns.
    const auto why = DatabaseCopy::copyToServer(folder.path(), conninfo, &counts);
    writer.kill();
    writer.waitForFinished();
    QVERIFY2(!why, why ? qPrintable(*why) : "");
    QVERIFY(!Database::openServer(conninfo));
    QSqlQuery q(Database::connection());
    QVERIFY(q.exec("select (select count(*) from house), (select count(*) from rooms)") &&
            q.next());
    QVERIFY(q.value(0).toInt() >= 10);
    // Equal house and room counts show the copy read the file as of one moment, in between two of
    // the writer's transactions.
    QCOMPARE(q.value(0).toInt(), q.value(1).toInt());
}

void TestTwoPcs::saveGivesUpAfterTheWaitAndStoresNothing_data()
{
    QTest::addColumn<bool>("otherSaves");
    QTest::newRow("another PC is saving") << true;
    QTest::newRow("another program reads the file") << false;
}

// Another PC holds the lock: the deposit waits the set time, then says so; nothing is stored.
void TestTwoPcs::saveGivesUpAfterTheWaitAndStoresNothing()
{
    QFETCH(bool, otherSaves);
    // On the server an open read does not block a save, so that row is skipped there.
    if (!otherSaves && TestDb::onServer())
        QSKIP("on the server a reader holds no saver back");
    // A 1 s save wait and a 60 s idle limit, so the refusal comes from the save wait alone.
    setWaits("1", "60");
    TestDb db;
    dueSchool();
    QVERIFY(!Database::openExtra(QStringLiteral("otherpc")));
    const QSqlDatabase other = QSqlDatabase::database(QStringLiteral("otherpc"));
    QString error;
    QSqlQuery reading(other);
    // Either the other connection holds a real save open, or it keeps a read open inside a
    // transaction on the file.
    if (otherSaves)
        QVERIFY2(Database::begin(other, &error), qPrintable(error));
    else
        QVERIFY(reading.exec("begin") && reading.exec("select count(*) from feemast"));
    QElapsedTimer waited;
    waited.start();
    const auto refused = payTuition(1);
    const qint64 ms = waited.elapsed();
    QVERIFY(!refused);
    QCOMPARE(refused.refusal().message, BusyMessage);
    // The 1 s wait must be spent in full: at least 900 ms, and less than 5000 ms to allow for a
    // slow machine.
    QVERIFY2(ms >= 900 && ms < 5000, qPrintable(QString::number(ms)));
    // Nothing of the refused deposit remains: no receipt rows, no audit entry with a receipt, and
    // the due still 1000.
    QCOMPARE(db.count("feemast") + db.count("feedtl"), 0);
    QCOMPARE(db.count("auditlog", "receiptno is not null"), 0);
    QCOMPARE(db.value("select total from duemast").toInt(), 1000);

    if (otherSaves)
        Database::rollback(other);
    else
        reading.exec("rollback");
    const auto saved = payTuition(1);
    QVERIFY2(saved, saved ? "" : qPrintable(saved.refusal().message));
    // Once the other connection lets go, the deposit succeeds and gets receipt 1, so the refused
    // attempt used up no number.
    QCOMPARE(saved->receiptNo, 1);
}

// A PC stops in the middle of a save with the lock held. The file waits for it only the set
// time; the server ends its session after the idle limit, and the other PCs save again.
void TestTwoPcs::stoppedPcHoldsTheOthersOnlyForAWhile()
{
    // The file waits 1 s for the lock. The server waits 10 s, longer than the 1 s idle limit, so
    // the server ends the stopped session before the save gives up.
    setWaits(TestDb::onServer() ? "10" : "1", "1");
    TestDb db;
    dueSchool();
    QProcess saver;
    saver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    saver.start(QCoreApplication::applicationFilePath(), {"--stopped-saver", where(db)});
    QVERIFY(saver.waitForReadyRead(60000));
    QElapsedTimer waited;
    waited.start();
    const auto result = payTuition(1);
    const qint64 ms = waited.elapsed();
    saver.kill();
    QVERIFY(saver.waitForFinished(10000));
    // On the server the stopped session is ended after the idle limit and the deposit succeeds
    // within 8 s. On a file the deposit is refused after 1 s, and succeeds only once the stopped
    // process has been killed.
    if (TestDb::onServer()) {
        QVERIFY2(result, result ? "" : qPrintable(result.refusal().message));
        QVERIFY2(ms < 8000, qPrintable(QString::number(ms)));
    } else {
        QVERIFY(!result);
        QCOMPARE(result.refusal().message, BusyMessage);
        QCOMPARE(db.count("feemast"), 0);
        const auto saved = payTuition(1); // the stopped program is gone
        QVERIFY2(saved, saved ? "" : qPrintable(saved.refusal().message));
    }
    QCOMPARE(db.count("feemast"), 1);
    // Receipt 900 from the stopped save is absent in both cases.
    QCOMPARE(db.count("application"), 0); // the stopped save kept nothing
}

int main(int argc, char* argv[])
{
    // The application object is made before any mode is chosen, because arguments() and the SQL
    // drivers used by the children need it.
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    // Each mode needs its exact argument count. A run with no mode, or with other arguments, goes
    // to the test runner.
    if (args.size() == 4 && args[1] == QLatin1String("--writer"))
        return runWriter(args[2], args[3]);
    if (args.size() == 3 && args[1] == QLatin1String("--depositor"))
        return runDepositor(args[2]);
    if (args.size() == 3 && args[1] == QLatin1String("--raw-writer"))
        return runRawWriter(args[2]);
    if (args.size() == 3 && args[1] == QLatin1String("--stopped-saver"))
        return runStoppedSaver(args[2]);
    TestTwoPcs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_twopcs.moc"
