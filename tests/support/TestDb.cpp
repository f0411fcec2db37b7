/*
 * Gives each test a fresh database with the real schema and installs it as the program's
 * connection: a SQLite file in a temporary folder, or a PostgreSQL database cloned from a shared
 * template. A separate admin connection to the server's postgres database builds that template
 * once under an advisory lock, clones one copy per TestDb and drops it in the destructor. The
 * constructor resets program-wide values and loads them from the new database. Helpers run
 * statements, inject trigger failures and hold a lock from a second connection. hold() shortens
 * the test connection's lock wait and stopHolding() restores the program's waits, so the
 * destructor ends any hold before closing.
 */
#include "TestDb.h"

#include "core/Database.h"
#include "core/DatabaseDialect.h"
#include "core/Globals.h"
#include "core/Startup.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace
{

// Stays registered for the whole test process, so every later TestDb reuses the same admin
// session.
const char* const AdminConnection = "testdb-admin";
// While it is being built, the template carries a "_build" suffix and is renamed only once it is
// whole.
const char* const Template = "orvanta_template";

// Logs the statement and the server's error on failure; callers read false as "not made".
bool adminExec(const QString& sql)
{
    QSqlQuery q(QSqlDatabase::database(QLatin1String(AdminConnection)));
    if (q.exec(sql))
        return true;
    qWarning("TestDb: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return false;
}

bool openAdmin()
{
    // Once registered, the connection is never re-opened here. If the first open failed, it stays
    // registered but closed, so every later call also returns false.
    if (QSqlDatabase::contains(QLatin1String(AdminConnection)))
        return QSqlDatabase::database(QLatin1String(AdminConnection)).isOpen();
    QSqlDatabase db =
        QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QLatin1String(AdminConnection));
    // Connects to the maintenance database because test databases are created and dropped from
    // outside themselves; server() supplies everything but the dbname.
    db.setConnectOptions(TestDb::server() + QStringLiteral(" dbname=postgres"));
    if (!db.open()) {
        qWarning("TestDb: the test server cannot be reached: %s",
                 qPrintable(db.lastError().text()));
        return false;
    }
    // Hides notices such as those from "drop database if exists" on a database that is not there.
    QSqlQuery(db).exec(QStringLiteral("set client_min_messages = warning"));
    return true;
}

// The template every test database is cloned from: the schema made once by the program's own
// start-up on an empty server database, under a lock so parallel tests make it once.
bool ensureTemplate()
{
    // A second test process blocks here until the first has found or built the template, so it is
    // made only once. The unlock below runs on every path once the lock was taken.
    if (!adminExec(QStringLiteral("select pg_advisory_lock(1)")))
        return false;
    QSqlQuery q(QSqlDatabase::database(QLatin1String(AdminConnection)));
    bool ok = q.exec(QStringLiteral("select count(*) from pg_database where datname = '%1'")
                         .arg(QLatin1String(Template))) &&
              q.next();
    // A count of 0 means no finished template exists yet.
    if (ok && q.value(0).toInt() == 0) {
        const QString building = QLatin1String(Template) + QStringLiteral("_build");
        // A leftover "_build" from an interrupted run is dropped first; template0 gives a database
        // with nothing added locally.
        ok = adminExec(QStringLiteral("drop database if exists %1").arg(building)) &&
             adminExec(QStringLiteral("create database %1 template template0").arg(building));
        if (ok) {
            // The program's own open creates the schema. It returns a reason on failure and
            // nothing on success. The connection is closed right away because a database with open
            // sessions cannot be renamed or cloned.
            const auto why =
                Database::openServer(TestDb::server() + QStringLiteral(" dbname=") + building);
            Database::close();
            if (why)
                qWarning("TestDb: %s", qPrintable(*why));
            // The rename happens only after the schema was made, so the template name never points
            // at a half-built database.
            ok = !why && adminExec(QStringLiteral("alter database %1 rename to %2")
                                       .arg(building, QLatin1String(Template)));
        }
    }
    adminExec(QStringLiteral("select pg_advisory_unlock(1)"));
    return ok;
}

// Fills in the new database's name and connection string, then returns the outcome of opening it
// as the program's connection.
std::optional<QString> openServerCopy(QString* database, QString* conninfo)
{
    // Together with the process id this makes names unique, e.g. the third TestDb of process 4312
    // gets t_4312_3; a leftover of the same name is dropped first.
    static int counter = 0;
    if (!openAdmin() || !ensureTemplate())
        return QStringLiteral("the test server's template cannot be made");
    *database = QStringLiteral("t_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    if (!adminExec(QStringLiteral("drop database if exists %1").arg(*database)) ||
        !adminExec(QStringLiteral("create database %1 template %2")
                       .arg(*database, QLatin1String(Template))))
        return QStringLiteral("the test database cannot be made");
    *conninfo = TestDb::server() + QStringLiteral(" dbname=") + *database;
    return Database::openServer(*conninfo);
}

} // namespace

QString TestDb::server()
{
    // Empty when the variable is unset, which makes onServer() false and selects SQLite
    // everywhere.
    return qEnvironmentVariable("ORVANTA_TEST_SERVER");
}

TestDb::TestDb()
{
    // Reset first, so values from an earlier test in the same process cannot leak into this one.
    globals() = ProgramValues{};
    const auto why =
        onServer() ? openServerCopy(&m_database, &m_conninfo) : Database::open(m_dir.path());
    if (why)
        qWarning("TestDb: %s", qPrintable(*why));
    // The values are loaded only when the open worked.
    m_ok = !why;
    if (m_ok)
        LoadProgramValues();
    // Set after loading, so these two always override whatever the database held.
    globals().DataFolder = m_dir.path();
    globals().AppFolder = layoutsFolder();
}

TestDb::~TestDb()
{
    // The holding connection is rolled back and removed before the program's connection closes.
    stopHolding();
    Database::close();
    // m_database is set only on the server path; "with (force)" drops the database even while
    // sessions remain.
    if (!m_database.isEmpty())
        adminExec(QStringLiteral("drop database if exists %1 with (force)").arg(m_database));
}

QSqlDatabase TestDb::connection() const
{
    return Database::connection();
}

QString TestDb::layoutsFolder()
{
    QString src = qEnvironmentVariable("ORVANTA_SOURCE_DIR");
    // When unset, the path is relative to the working directory.
    if (src.isEmpty())
        src = QStringLiteral(".");
    return src + QStringLiteral("/layouts/");
}

void TestDb::useOwnSettings()
{
    // Static, so one folder serves the whole process and lasts until exit.
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
}

void TestDb::exec(const QString& sql, const QVariantList& binds) const
{
    QSqlQuery q(connection());
    if (binds.isEmpty()) { // a schema change cannot be prepared on the server
        // QFAIL returns only from this helper; the calling test records the failure and keeps
        // running its own code.
        if (!q.exec(sql))
            QFAIL(qPrintable(QStringLiteral("exec: %1: %2").arg(sql, q.lastError().text())));
        return;
    }
    if (!q.prepare(sql))
        QFAIL(qPrintable(QStringLiteral("prepare: %1: %2").arg(sql, q.lastError().text())));
    for (const QVariant& v : binds)
        q.addBindValue(v);
    if (!q.exec())
        QFAIL(qPrintable(QStringLiteral("exec: %1: %2").arg(sql, q.lastError().text())));
}

QVariant TestDb::value(const QString& sql, const QVariantList& binds) const
{
    QSqlQuery q(connection());
    // The prepare result is not checked: a bad statement shows up as the exec failure below. A
    // failure and a query with no row both give an invalid QVariant, which toInt() reads as 0.
    q.prepare(sql);
    for (const QVariant& v : binds)
        q.addBindValue(v);
    if (!q.exec()) {
        qWarning("TestDb::value: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return {};
    }
    return q.next() ? q.value(0) : QVariant();
}

int TestDb::count(const QString& table, const QString& where, const QVariantList& binds) const
{
    // Table and condition are pasted into the text; binds fill only the ? in the condition. For
    // example, ("feemast", "cancelled = 'Y'") becomes "select count(*) from feemast where
    // cancelled = 'Y'".
    const QString sql =
        QStringLiteral("select count(*) from %1%2")
            .arg(table, where.isEmpty() ? QString() : QStringLiteral(" where ") + where);
    return value(sql, binds).toInt();
}

void TestDb::stopFailing()
{
    for (const QString& failure : std::as_const(m_failures)) {
        // Each entry is "trigger table". On PostgreSQL, triggers are named per table, so the table
        // must be given.
        const QStringList parts = failure.split(u' ');
        if (onServer())
            exec(QStringLiteral("drop trigger %1 on %2").arg(parts[0], parts[1]));
        else
            exec(QStringLiteral("drop trigger %1").arg(parts[0]));
    }
    m_failures.clear();
}

void TestDb::failOn(const QString& event, const QString& table, const QString& when)
{
    static int counter = 0;
    // Static across TestDbs, so names stay unique in the process; e.g. the second call on
    // stoppagemaster makes fail_stoppagemaster_2.
    const QString name = QStringLiteral("fail_%1_%2").arg(table).arg(++counter);
    m_failures << name + u' ' + table;
    if (!onServer()) {
        exec(QStringLiteral("create trigger %1 before %2 on %3 %4 begin select raise(abort, "
                            "'disk full'); end")
                 .arg(name, event, table,
                      when.isEmpty() ? QString() : QStringLiteral("when ") + when));
        return;
    }
    // PostgreSQL triggers call a function, so one function with the trigger's name is made per
    // failure. The trigger is row-level so that `when` can use new and old.
    exec(QStringLiteral("create function %1() returns trigger language plpgsql as "
                        "$$ begin raise exception 'disk full'; end $$")
             .arg(name));
    exec(QStringLiteral("create trigger %1 before %2 on %3 for each row %4 execute function %1()")
             .arg(name, event, table,
                  when.isEmpty() ? QString() : QStringLiteral("when (") + when + u')'));
}

void TestDb::hold(const QString& table)
{
    // The connection name is fixed, so an earlier hold must be ended before the name is registered
    // again.
    stopHolding();
    m_holder = QStringLiteral("testdb-holder");
    QSqlDatabase other = QSqlDatabase::addDatabase(
        onServer() ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), m_holder);
    if (onServer())
        other.setConnectOptions(m_conninfo);
    else
        other.setDatabaseName(m_dir.filePath(QStringLiteral("school.db")));
    if (!other.open())
        QFAIL(qPrintable(QStringLiteral("hold: ") + other.lastError().text()));
    QSqlQuery q(other);
    // The server locks just the table inside a transaction; SQLite can only lock the whole file,
    // with "begin exclusive".
    const QStringList steps =
        onServer()
            ? QStringList{QStringLiteral("begin"),
                          QStringLiteral("lock table %1 in access exclusive mode").arg(table)}
            : QStringList{QStringLiteral("begin exclusive")};
    for (const QString& step : steps) {
        if (!q.exec(step))
            QFAIL(qPrintable(QStringLiteral("hold: %1: %2").arg(step, q.lastError().text())));
    }
    // The test's own connection then waits only 200 ms for the lock. Code under test therefore
    // meets a lock failure instead of hanging.
    exec(onServer() ? QStringLiteral("set lock_timeout = 200")
                    : QStringLiteral("pragma busy_timeout = 200"));
}

void TestDb::stopHolding()
{
    if (m_holder.isEmpty())
        return;
    {
        // The handle is fetched without opening. It lives in an inner scope so it and the query
        // are gone before removeDatabase runs.
        QSqlDatabase other = QSqlDatabase::database(m_holder, false);
        QSqlQuery(other).exec(QStringLiteral("rollback"));
        other.close();
    }
    QSqlDatabase::removeDatabase(m_holder);
    m_holder.clear();
    QString error;
    // Puts back the program's own waits in place of the 200 ms; this is skipped when the test
    // connection never opened.
    if (connection().isOpen() &&
        !DatabaseDialect::applyWaits(connection(), Database::waits(), &error))
        QFAIL(qPrintable(QStringLiteral("stopHolding: ") + error));
}
