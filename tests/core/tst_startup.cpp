/*
 * Tests start-up: InitApplication on a data folder creates the database with its schema and
 * delivered rows, and a second start leaves them as they were. It refuses a newer schema or a file
 * that is not a database, and loads the program settings into globals(). InitApplication yields
 * nothing on success and a reason text on failure, which is why success is checked with ! and
 * failures with why->contains. cleanup closes the database and resets globals after every test, so
 * each one starts from no open connection and default values.
 */
#include "TestDb.h"

#include "core/Database.h"
#include "core/Globals.h"
#include "core/Schema.h"
#include "core/Startup.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void newFolderGetsSchemaAndDeliveredRows();
    void secondStartChangesNothing();
    void newerSchemaIsRefused();
    void foreignFileIsRefused();
    void dataFolderChoice();
    void settings_data();
    void settings();
};

namespace
{

// Builds a command line of the program name followed by --data and the folder.
QStringList argsFor(const QString& dir)
{
    return {QStringLiteral("orvanta"), QStringLiteral("--data"), dir};
}

// Returns the first column of the first row as an int, or -1 when the query fails or returns no
// row. This keeps a broken query from passing a count check that expects 0.
int scalar(const QString& sql)
{
    QSqlQuery q(Database::connection());
    return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
}

} // namespace

// QtTest calls this after every test function, so a test that opened the database cannot leak it
// into the next one.
void TestStartup::cleanup()
{
    Database::close();
    globals() = ProgramValues{};
}

void TestStartup::newFolderGetsSchemaAndDeliveredRows()
{
    QTemporaryDir dir;
    // The nested path does not exist yet, so start-up has to create the intermediate folders as
    // well.
    const QString folder = dir.filePath("new/school");
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!InitApplication(argsFor(folder)));
    const qint64 ms = timer.elapsed();
    qInfo("start-up on an empty folder, schema included: %lld ms", ms);
    QVERIFY(ms < 1000);

    const QFile file(folder + "/school.db");
    QVERIFY(file.exists());
    // The database file must carry no read or write permission for group or others.
    QCOMPARE(file.permissions() &
                 (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
    QCOMPARE(scalar("select version from schemaversion"), Schema::currentVersion());
    // Fifteen delivered classes, ordered from NURSERY at sortorder 1 to XII at 15.
    QCOMPARE(scalar("select count(*) from class"), 15);
    QCOMPARE(scalar("select sortorder from class where class = 'NURSERY'"), 1);
    QCOMPARE(scalar("select sortorder from class where class = 'XII'"), 15);
    QCOMPARE(scalar("select count(*) from menu"), 96);
    // Together with the total of 96, this shows that every menu id lies in 1..96.
    QCOMPARE(scalar("select count(*) from menu where menuid between 1 and 96"), 96);
    // every parent exists and no menu is more than three levels deep
    QCOMPARE(scalar("select count(*) from menu m where parentid <> 0 and not exists "
                    "(select 1 from menu p where p.menuid = m.parentid)"),
             0);
    // c is a's grandparent. If c still has a parent, a sits four levels deep; for example a chain
    // 4→3→2→1 with 1 under another menu would count. Zero rows means no menu is deeper than three
    // levels.
    QCOMPARE(scalar("select count(*) from menu a join menu b on a.parentid = b.menuid "
                    "join menu c on b.parentid = c.menuid where c.parentid <> 0"),
             0);
    QCOMPARE(scalar("select count(*) from codelist"), 2);
    const QStringList tables = {"libdtl",
                                "generaladmn",
                                "users",
                                "userdtl",
                                "menu",
                                "class",
                                "classsection",
                                "subjects",
                                "subjtype",
                                "classsubjects",
                                "timeschedule",
                                "house",
                                "rooms",
                                "teachers",
                                "stoppagemaster",
                                "route",
                                "dues",
                                "application",
                                "registration",
                                "studentmaster",
                                "studentdetail",
                                "tc",
                                "tcmaster",
                                "tcdetail",
                                "feeheads",
                                "feebreakup",
                                "classfee",
                                "exemptschmast",
                                "exemptschdtl",
                                "exemptfee",
                                "duemast",
                                "duedtl",
                                "exemptedfeemast",
                                "exemptedfeedtl",
                                "duegenlog",
                                "feemast",
                                "feedtl",
                                "codelist",
                                "leavereason",
                                "atnmast",
                                "atndtl",
                                "studentleave",
                                "classatn",
                                "studentatn",
                                "atndisplay",
                                "teacherattendence",
                                "teacheratnmast",
                                "teacheratndtl",
                                "category",
                                "exammaster",
                                "test",
                                "marks",
                                "grademaster",
                                "divmaster",
                                "markmaster",
                                "markdetail",
                                "monthmaster",
                                "monthdetail",
                                "holidays",
                                "syllabus",
                                "stufeedback",
                                "teacherfeedback"};
    // Each listed table must appear exactly once, with its name compared without regard to case.
    for (const QString& t : tables) {
        QSqlQuery q(Database::connection());
        q.prepare(
            "select count(*) from sqlite_master where type = 'table' and name = ? collate nocase");
        q.addBindValue(t);
        QVERIFY(q.exec() && q.next());
        QVERIFY2(q.value(0).toInt() == 1, qPrintable("missing table " + t));
    }
}

void TestStartup::secondStartChangesNothing()
{
    QTemporaryDir dir;
    QVERIFY(!InitApplication(argsFor(dir.path())));
    // One user row is added before the restart. A count of 1 afterwards shows the second start
    // neither wiped the data nor seeded it again, and the unchanged menu and class counts show no
    // delivered rows were doubled.
    QSqlQuery(Database::connection()).exec("insert into house (house) values ('RED')");
    Database::close();
    QVERIFY(!InitApplication(argsFor(dir.path())));
    QCOMPARE(scalar("select count(*) from house"), 1);
    QCOMPARE(scalar("select count(*) from menu"), 96);
    QCOMPARE(scalar("select count(*) from class"), 15);
}

void TestStartup::newerSchemaIsRefused()
{
    QTemporaryDir dir;
    QVERIFY(!InitApplication(argsFor(dir.path())));
    // Puts the stored version one past what the program knows, which start-up must refuse.
    QSqlQuery(Database::connection())
        .exec(QString("update schemaversion set version = %1").arg(Schema::currentVersion() + 1));
    Database::close();
    const auto why = InitApplication(argsFor(dir.path()));
    QVERIFY(why);
    QVERIFY(why->contains("newer version"));
    // A refused start must leave the default connection closed.
    QVERIFY(!QSqlDatabase::database().isOpen());
}

void TestStartup::foreignFileIsRefused()
{
    QTemporaryDir dir;
    QFile junk(dir.filePath("school.db"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' are not an SQLite file, and the unchanged size afterwards shows start-up
    // neither overwrote nor recreated it.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    const auto why = InitApplication(argsFor(dir.path()));
    QVERIFY(why);
    QCOMPARE(QFile(dir.filePath("school.db")).size(), qint64(4096)); // left as it was
}

void TestStartup::dataFolderChoice()
{
    // Checks the order: a --data argument beats the environment variable, the variable is used
    // when there is no argument, and with neither some non-empty default is returned. The variable
    // is removed before the test ends because it would otherwise stay set for the rest of the
    // process.
    qputenv("ORVANTA_DATA", "/tmp/from-env");
    QCOMPARE(Database::resolveDataFolder({"orvanta", "--data", "/tmp/from-arg"}),
             QString("/tmp/from-arg"));
    QCOMPARE(Database::resolveDataFolder({"orvanta"}), QString("/tmp/from-env"));
    qunsetenv("ORVANTA_DATA");
    QVERIFY(!Database::resolveDataFolder({"orvanta"}).isEmpty());
}

void TestStartup::settings_data()
{
    QTest::addColumn<QString>("admin");  // insert into generaladmn, or empty for no row
    QTest::addColumn<QString>("school"); // insert into libdtl, or empty
    QTest::addColumn<QString>("session");
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("schoolName");
    const int y = QDate::currentDate().year();
    // The session that start-up computes when none is stored: last year and this year joined by a
    // dash.
    const QString computed = QString("%1-%2").arg(y - 1).arg(y);
    // With no rows, the session is computed, the year is the current one and the school name is
    // empty. A stored session with a null year gives year 0, not the current year. A null session
    // is computed, and a null school name reads as empty.
    QTest::newRow("empty tables") << ""
                                  << "" << computed << y << "";
    QTest::newRow("filled")
        << "insert into generaladmn (session, Financialyear) values ('2002-2003', 2002)"
        << "insert into libdtl (libname) values ('ST. MARY''S')"
        << "2002-2003" << 2002 << "ST. MARY'S";
    QTest::newRow("null year") << "insert into generaladmn (session) values ('2004-2005')"
                               << ""
                               << "2004-2005" << 0 << "";
    QTest::newRow("null session") << "insert into generaladmn (Financialyear) values (2003)"
                                  << "insert into libdtl (libname) values (null)" << computed
                                  << 2003 << "";
}

void TestStartup::settings()
{
    QFETCH(QString, admin);
    QFETCH(QString, school);
    QFETCH(QString, session);
    QFETCH(int, year);
    QFETCH(QString, schoolName);
    QTemporaryDir dir;
    // Database::open also yields nothing on success. It gives a fresh database into which the
    // row's raw inserts go before start-up reads them.
    QVERIFY(!Database::open(dir.path()));
    for (const QString& sql : {admin, school}) {
        if (!sql.isEmpty())
            QVERIFY(QSqlQuery(Database::connection()).exec(sql));
    }
    Database::close();
    // Reset again so that every checked value can only have come from InitApplication.
    globals() = ProgramValues{};
    QVERIFY(!InitApplication(argsFor(dir.path())));
    QCOMPARE(globals().CurrentSession, session);
    QCOMPARE(globals().FinancialYear, year);
    QCOMPARE(globals().SchoolName, schoolName);
    QVERIFY(globals().AppFolder.endsWith('/'));
    QCOMPARE(globals().DataFolder, dir.path());
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
