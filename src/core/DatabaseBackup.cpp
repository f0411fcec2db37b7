/*
 * Makes, checks and restores backups of the school database for both engines. An SQLite file is
 * copied page by page with SQLite's online backup API, and a PostgreSQL database is dumped and
 * restored by running pg_dump and pg_restore as child processes. A backup is written to a ".part"
 * file, checked by the same inspection a restore uses, and only then renamed into place. A restore
 * inspects the backup, refuses while others use the database, takes a fresh safety copy through
 * backup, puts the backup in place, writes an audit row and raises the receipt counters again; a
 * failure after the swap puts the safety copy back. restoreFile does the same for a data folder
 * the program has not opened, guarded by an exclusive flock on that folder.
 */
#include "core/DatabaseBackup.h"

#include "core/AuditLog.h"
#include "core/Database.h"
#include "core/DatabaseDialect.h"
#include "core/Db.h"
#include "core/Globals.h"
#include "core/ReceiptBook.h"
#include "core/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

namespace DatabaseBackup
{
namespace
{

using Database::Engine;

// Every failure here that reaches the user is built this way: an empty first string, the message,
// a dialog title that defaults to "Backup", and the critical icon.
Refusal refused(const QString& message, const QString& title = QStringLiteral("Backup"))
{
    return Refusal{QString(), message, title, Msg::Icon::Critical};
}

// What stopped work answers with.
QString stopped()
{
    // Callers compare an error text with this one (why == stopped()) to tell a cancel from a real
    // fault, so every path that stops on request must return exactly this text.
    return Progress::cancelled().message;
}

// One piece of work shown as the part after `before` of one count to `total`.
Progress within(const Progress& whole, qint64 before, qint64 total)
{
    // Maps one sub-task's count onto the whole. With before 1000 and total 3000, a sub-task at 200
    // reports 1200 of 3000. The sub-task's own total is ignored, and the sum is capped at total.
    return Progress([whole, before, total](qint64 done, qint64) {
        return whole.step(std::min(before + done, total), total);
    });
}

QString uniqueName(const QString& what)
{
    // The random UUID in its 32-hex-digit form keeps names from colliding. This covers both Qt
    // connection names and server session names when several inspections, backups or restores run
    // at once.
    return QStringLiteral("orvanta-%1-%2").arg(what, QUuid::createUuid().toString(QUuid::Id128));
}

// A file name in the folder that no file has yet: stem-yyyy-MM-dd-HHmmss.ext, with -2, -3 ...
// added when that second is taken already (two restores in one second).
QString freshPath(const QString& folder, const QString& stem, const QString& ext)
{
    const QDir dir(folder);
    const QString base =
        stem + QDateTime::currentDateTime().toString(QStringLiteral("-yyyy-MM-dd-HHmmss"));
    QString name = base + u'.' + ext;
    // When base.db exists, this tries base-2.db, then base-3.db, and so on until a name is free.
    // The check looks only at the folder as it is right now.
    for (int n = 2; dir.exists(name); ++n)
        name = QStringLiteral("%1-%2.%3").arg(base).arg(n).arg(ext);
    return dir.filePath(name);
}

// Who restores: the user logged in, else (a restore from the command line) the system account.
QString restoredBy()
{
    // A logged-in user always wins, so a restore from the window is credited to that user and not
    // to the process account.
    if (!globals().LoginUser.isEmpty())
        return globals().LoginUser;
    const passwd* account = ::getpwuid(::geteuid());
    // Falls back to the numeric uid when the account has no password-file entry.
    return account ? QString::fromLocal8Bit(account->pw_name) : QString::number(::geteuid());
}

// The audit row in the restored data that says it was put back, and from what.
std::optional<QString> logRestore(const QString& path, const BackupInfo& info)
{
    AuditLog::Entry entry;
    entry.kind = AuditLog::Kind::Restore;
    entry.details =
        QStringLiteral("Restored from the backup %1 taken %2%3")
            .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()),
                 info.taken.toString(QStringLiteral("dd/MM/yyyy hh:mm")),
                 globals().LoginUser.isEmpty() ? QStringLiteral(", from the command line")
                                               : QString());
    // A non-empty Check means the insert failed. The result is turned into plain text so callers
    // treat it like any other restore fault, which brings the safety copy back.
    const Check logged = Db::save([&] { return AuditLog::record(entry, restoredBy()); });
    if (logged)
        return QStringLiteral("The restore could not be written into the audit log: %1")
            .arg(logged->message);
    return std::nullopt;
}

// A connection of its own for the current thread, removed when it goes out of scope.
class OwnConnection
{
public:
    // Each instance registers its connection under a unique name. That way a thread never borrows
    // a named connection that another thread opened.
    OwnConnection(const QString& driver, const QString& what) : m_name(uniqueName(what))
    {
        m_db = QSqlDatabase::addDatabase(driver, m_name);
    }
    // The order matters. Qt's removeDatabase warns while a QSqlDatabase still refers to the
    // connection, so the member is reset to an empty handle first.
    ~OwnConnection()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    // Not copyable, so exactly one destructor removes the registered name.
    OwnConnection(const OwnConnection&) = delete;
    OwnConnection& operator=(const OwnConnection&) = delete;
    QSqlDatabase& db() { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};

// Binds the values in order to the ? placeholders. It returns the driver's error text on a failed
// prepare or exec, and nothing on success.
std::optional<QString> exec(QSqlDatabase& db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return q.lastError().text();
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        return q.lastError().text();
    return std::nullopt;
}

// Returns the first column of the first row. It gives nothing both on a failed query and on an
// empty result, so callers cannot tell the two apart.
std::optional<QVariant> scalar(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        return std::nullopt;
    return q.value(0);
}

// --- SQLite -----------------------------------------------------------------------------------

bool isSchoolDatabase(const QStringList& tables, int version)
{
    // A schema version of 0 or less, or a missing one of the three tables (matched
    // case-insensitively), marks the file as belonging to another program.
    return version > 0 && tables.contains(QStringLiteral("users"), Qt::CaseInsensitive) &&
           tables.contains(QStringLiteral("generaladmn"), Qt::CaseInsensitive) &&
           tables.contains(QStringLiteral("libdtl"), Qt::CaseInsensitive);
}

// The Qt SQLite driver exposes its raw connection as a QVariant typed "sqlite3*". Any other driver
// or an invalid handle yields nullptr, and callers then skip the native calls.
sqlite3* handleOf(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// A copy's check leaves its count at the end, yet Cancel still stops it.
struct CheckWatch {
    // Held by reference, so a watch must not outlive the Progress it was built from. parts is the
    // page count, used as both done and total so the bar shows full during the check.
    const Progress& progress;
    qint64 parts = 0;
    bool stopped = false;
};

// A non-zero return from an SQLite progress handler interrupts the running statement. A Cancel
// therefore makes integrity_check fail, and stopped records that the failure was a cancel.
int watchCheck(void* data)
{
    auto* watch = static_cast<CheckWatch*>(data);
    watch->stopped = !watch->progress.step(watch->parts, watch->parts);
    return watch->stopped ? 1 : 0;
}

// Checks, in order: readable, SQLite header, opens, integrity, schema version and tables, school
// tables, not newer than this program. The first check that fails decides the message, and a
// cancel during the integrity check returns Progress::cancelled().
Result<BackupInfo> inspectFile(const QString& path, const Progress& progress = {})
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(
            QStringLiteral("The backup %1 cannot be read: %2").arg(path, file.errorString()),
            QStringLiteral("Restore"));
    // The 16-byte SQLite header is checked before opening, so a file of any other kind is called
    // "not a backup" rather than "damaged".
    if (file.read(16) != QByteArray("SQLite format 3\0", 16))
        return refused(QStringLiteral("%1 is not a backup of a school database.").arg(name),
                       QStringLiteral("Restore"));
    file.close();
    OwnConnection own(QStringLiteral("QSQLITE"), QStringLiteral("inspect"));
    QSqlDatabase& db = own.db();
    db.setDatabaseName(path);
    // Opened read-only, so inspecting a backup cannot change the file being checked.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    const auto damaged = [&](const QString& detail) {
        return refused(
            QStringLiteral("The backup %1 is damaged and cannot be used (%2).").arg(name, detail),
            QStringLiteral("Restore"));
    };
    if (!db.open())
        return damaged(db.lastError().text());
    const auto pages = scalar(db, QStringLiteral("select page_count from pragma_page_count()"));
    // A page count that cannot be read leaves parts at 0.
    CheckWatch watch{progress, pages ? pages->toLongLong() : 0};
    sqlite3* handle = handleOf(db);
    // The handler runs about every 10,000 SQLite virtual machine instructions, so a long check on
    // a large file still looks at Cancel.
    if (handle)
        sqlite3_progress_handler(handle, 10'000, watchCheck, &watch);
    QSqlQuery q(db);
    const bool checked = q.exec(QStringLiteral("pragma integrity_check"));
    // Removed before any later query on this connection, because the watch is a local that goes
    // out of scope on return.
    if (handle)
        sqlite3_progress_handler(handle, 0, nullptr, nullptr);
    // Tested before checked: an interrupted check also makes exec fail, and it must be reported as
    // a cancel, not as damage.
    if (watch.stopped)
        return Progress::cancelled();
    if (!checked)
        return damaged(q.lastError().text());
    QStringList problems;
    while (q.next())
        problems << q.value(0).toString();
    // An intact file yields exactly one row, "ok". Otherwise the first three problems are joined
    // into the message, for example "row 5 missing from index x; ...".
    if (problems != QStringList{QStringLiteral("ok")})
        return damaged(problems.mid(0, 3).join(QStringLiteral("; ")));
    QString error;
    // schemaVersion fills error on failure; damaged shows that text. A failed table list alone
    // leaves it empty.
    const auto version = DatabaseDialect::schemaVersion(db, &error);
    const auto tables = DatabaseDialect::tables(db);
    if (!version || !tables)
        return damaged(error);
    if (!isSchoolDatabase(*tables, *version))
        return refused(QStringLiteral("%1 is not a backup of a school database: it belongs to "
                                      "another program.")
                           .arg(name),
                       QStringLiteral("Restore"));
    if (*version > Schema::currentVersion())
        return refused(QStringLiteral("The backup %1 was written by a newer version of Orvanta "
                                      "(data version %2). Please use the newer program.")
                           .arg(name)
                           .arg(*version),
                       QStringLiteral("Restore"));
    BackupInfo info;
    info.version = *version;
    // Taken from the file's modification time, not from anything stored inside, so copying the
    // backup without keeping times changes the date shown.
    info.taken = QFileInfo(path).lastModified();
    if (const auto school = scalar(db, QStringLiteral("select libname from libdtl")))
        info.school = school->toString().trimmed();
    // The page count travels with the info so a restore can count its copy in the same pages.
    info.parts = watch.parts;
    return info;
}

// Pages copied between two looks at the count: 2 MB of 4 KB pages, so Cancel answers at once.
constexpr int PagesPerStep = 512;

// Copies the database open on from into the new file part, page by page.
std::optional<QString> copyPages(sqlite3* from, const QString& part, const Progress& progress)
{
    // The guard closes the new file on every return. sqlite3_close accepts null, and
    // sqlite3_open_v2 can leave a handle even when it fails, which is why errmsg is read from it.
    sqlite3* to = nullptr;
    const auto closeCopy = qScopeGuard([&to] { sqlite3_close(to); });
    if (sqlite3_open_v2(QFile::encodeName(part).constData(), &to,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(to));
    // Copies the source's main database onto the new file's main database; the new file's previous
    // content, if any, is overwritten.
    sqlite3_backup* copy = sqlite3_backup_init(to, "main", from, "main");
    if (!copy)
        return QString::fromUtf8(sqlite3_errmsg(to));
    int rc = SQLITE_OK;
    bool goOn = true;
    // Each step copies up to PagesPerStep pages. The loop ends on SQLITE_DONE, on any other code
    // (busy and locked included, which count as faults), or when progress returns false.
    while (goOn && rc == SQLITE_OK) {
        rc = sqlite3_backup_step(copy, PagesPerStep);
        const int total = sqlite3_backup_pagecount(copy);
        // The page total is read again each pass, since the backup object only knows it after the
        // first step and it can change if the source grows.
        goOn = progress.step(total - sqlite3_backup_remaining(copy), total);
    }
    // Always called, even after a stop or an error, so the backup object is freed and the source
    // is released.
    sqlite3_backup_finish(copy);
    if (rc == SQLITE_DONE)
        return std::nullopt;
    // rc still SQLITE_OK here means the loop left only because progress asked to stop.
    return rc == SQLITE_OK ? stopped() : QString::fromUtf8(sqlite3_errstr(rc));
}

std::optional<QString> backupFile(const QString& source, const QString& part,
                                  const Progress& progress)
{
    OwnConnection own(QStringLiteral("QSQLITE"), QStringLiteral("backup"));
    QSqlDatabase& db = own.db();
    db.setDatabaseName(source);
    // Waits up to 30 seconds (the value is in milliseconds) for a writer's lock instead of failing
    // at once.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
    if (!db.open())
        return db.lastError().text();
    sqlite3* handle = handleOf(db);
    if (!handle)
        return QStringLiteral("The SQLite driver does not give its connection to copy from.");
    // One read transaction: a save in progress is in the copy whole or not at all, and no save
    // in between makes the copy start over.
    if (!db.transaction())
        return db.lastError().text();
    // Rolling back ends the read transaction without changes on every return, including after the
    // copy.
    const auto endRead = qScopeGuard([&db] { db.rollback(); });
    // The first read inside the transaction. A source that is not a readable SQLite database fails
    // here, before any page is copied.
    if (!scalar(db, QStringLiteral("select count(*) from sqlite_master")))
        return QStringLiteral("The database cannot be read.");
    return copyPages(handle, part, progress);
}

// --- PostgreSQL -------------------------------------------------------------------------------

int serverMajor(QSqlDatabase& db)
{
    // server_version_num is an integer such as 160004, and 160004 / 10000 gives major 16. A failed
    // query gives 0, which makes tool() search the PATH.
    const auto v = scalar(db, QStringLiteral("select current_setting('server_version_num')"));
    return v ? v->toInt() / 10000 : 0;
}

// The client tools of the server's major version, which Debian keeps apart per version.
QString tool(const QString& name, int major)
{
    // For name pg_dump and major 16 this tries /usr/lib/postgresql/16/bin/pg_dump. Without it, the
    // PATH is searched; findExecutable returns an empty string when nothing is found, and runTool
    // reports that as tools not installed.
    const QString versioned = QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(major).arg(name);
    if (QFileInfo(versioned).isExecutable())
        return versioned;
    return QStandardPaths::findExecutable(name);
}

// The password travels in the child's environment, never on its command line. A session name
// lets the program find the tool's session on the server.
QStringList toolArguments(const QString& conninfo, QProcessEnvironment* env,
                          const QString& session = {})
{
    const QString password = Database::conninfoValue(conninfo, QStringLiteral("password"));
    if (!password.isEmpty())
        env->insert(QStringLiteral("PGPASSWORD"), password);
    // Any application_name already in conninfo is removed before the session name is appended as
    // one more key=value pair, so the server sees only the session name.
    QString target = Database::conninfoWithout(conninfo, QStringLiteral("password"));
    if (!session.isEmpty())
        target = Database::conninfoWithout(target, QStringLiteral("application_name")) +
                 QStringLiteral(" application_name=") + session;
    // All connection settings travel in the single --dbname argument, which the PostgreSQL tools
    // accept as a connection string.
    return {QStringLiteral("--dbname=") + target};
}

// Told each line a tool writes about its work, and an empty one every tick between; false
// stops the tool.
using LineSeen = std::function<bool(const QByteArray& line)>;

// What went wrong, out of a tool's running commentary.
QString faultsOf(const QByteArray& messages, bool verbose)
{
    // Without verbose output, all of stderr is the fault.
    const QString text = QString::fromLocal8Bit(messages).trimmed();
    if (!verbose)
        return text;
    // Verbose output is mostly progress lines. Only lines mentioning error, detail or hint are
    // kept; when none match, the last line stands for the fault.
    QStringList faults;
    for (const QString& line : text.split(u'\n')) {
        if (line.contains(QLatin1String("error"), Qt::CaseInsensitive) ||
            line.contains(QLatin1String("detail"), Qt::CaseInsensitive) ||
            line.contains(QLatin1String("hint"), Qt::CaseInsensitive))
            faults << line;
    }
    return faults.isEmpty() ? text.section(u'\n', -1) : faults.join(u'\n');
}

std::optional<QString> runTool(const QString& program, const QStringList& args,
                               const QProcessEnvironment& env, QByteArray* output = nullptr,
                               const LineSeen& seen = {})
{
    // An empty program is what tool() gives when no client tool was found.
    if (program.isEmpty())
        return QStringLiteral("The PostgreSQL client tools are not installed.");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForStarted())
        return QStringLiteral("%1 cannot be started: %2").arg(program, p.errorString());
    // Standard input is closed at once, so a tool never waits on it.
    p.closeWriteChannel();
    QByteArray out;
    QByteArray messages;
    // told is the offset in messages of the first line not yet passed to seen.
    qsizetype told = 0;
    bool goOn = true;
    // Reads all stderr, hands each complete line to seen and keeps a partial line for the next
    // call. It then sends an empty line as a tick, so progress is asked about Cancel even while
    // the tool is quiet. The first false stops further calls.
    const auto tell = [&] {
        messages += p.readAllStandardError();
        for (qsizetype end; goOn && seen && (end = messages.indexOf('\n', told)) >= 0;
             told = end + 1)
            goOn = seen(messages.mid(told, end - told));
        if (goOn && seen)
            goOn = seen({});
    };
    // Told lines as they come; otherwise waited for, ten looks a second.
    if (seen)
        p.setReadChannel(QProcess::StandardError);
    // With a watcher, each pass wakes on new stderr output or after 100 ms. Without one, each pass
    // waits up to 100 ms for the tool to finish. Stdout is collected on every pass.
    while (goOn && p.state() != QProcess::NotRunning) {
        if (seen)
            p.waitForReadyRead(100);
        else
            p.waitForFinished(100);
        out += p.readAllStandardOutput();
        tell();
    }
    // A stop while the tool runs kills it, waits for it to end and discards its output, answering
    // with the stop text.
    if (!goOn && p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(-1);
        return stopped();
    }
    out += p.readAllStandardOutput();
    tell(); // the last lines, once it has finished: too late to stop
    // output is filled only on success or on a fault with a normal exit path, never after a stop.
    if (output)
        *output = out;
    // A crash or a non-zero exit is a fault. verbose filtering applies when a watcher was given,
    // which matches the callers here that pass --verbose together with one.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return faultsOf(messages, bool(seen));
    return std::nullopt;
}

// Tables whose rows a dump holds: what a server backup counts.
std::optional<qint64> serverTables(QSqlDatabase& db)
{
    // Counts ordinary tables (relkind 'r') outside the system, toast and temporary schemas. This
    // is the total a dump's "dumping contents of table" lines are counted against.
    const auto count =
        scalar(db, QStringLiteral("select count(*) from pg_class c join pg_namespace n on n.oid = "
                                  "c.relnamespace where c.relkind = 'r' and n.nspname not in "
                                  "('pg_catalog', 'information_schema') and n.nspname not like "
                                  "'pg_toast%' and n.nspname not like 'pg_temp%'"));
    if (!count)
        return std::nullopt;
    return count->toLongLong();
}

// Counts the lines a tool writes when it reaches the next table.
LineSeen countingTables(const char* marker, qint64 total, const Progress& progress)
{
    // done lives in the mutable lambda, so each LineSeen built here counts from zero. Tick lines
    // never contain the marker and only report the count again, capped at total.
    return [marker, total, progress, done = qint64(0)](const QByteArray& line) mutable {
        if (line.contains(marker))
            ++done;
        return progress.step(std::min(done, total), total);
    };
}

QString conninfoOf(const QSqlDatabase& db)
{
    // The PostgreSQL connection keeps its conninfo as its connect options, so this is the string
    // it was opened with.
    return db.connectOptions();
}

// A connection of its own reads the server's major version and table count. Then pg_dump writes a
// custom-format dump to part, and each verbose "dumping contents of table" line advances the count
// by one.
std::optional<QString> dumpServer(const QString& part, const QString& conninfo,
                                  const Progress& progress)
{
    OwnConnection own(QStringLiteral("QPSQL"), QStringLiteral("backup"));
    QSqlDatabase& db = own.db();
    db.setConnectOptions(conninfo);
    if (!db.open())
        return db.lastError().text();
    const int major = serverMajor(db);
    const auto tables = serverTables(db);
    if (!tables)
        return QStringLiteral("The server's tables cannot be counted: %1")
            .arg(db.lastError().text());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QStringList args = toolArguments(conninfo, &env);
    args << QStringLiteral("--format=custom") << QStringLiteral("--verbose")
         << QStringLiteral("--file=") + part;
    return runTool(tool(QStringLiteral("pg_dump"), major), args, env, nullptr,
                   countingTables("dumping contents of table", *tables, progress));
}

// The rows of one table in a dump, as pg_restore writes them: tab-separated COPY lines.
std::optional<QList<QStringList>> dumpRows(const QString& path, const QString& table, int major)
{
    // pg_restore reads the dump file alone (no server) and writes one table's data as SQL to
    // stdout. Only the lines between a "COPY ..." header and the "\." terminator are rows.
    QByteArray out;
    const QStringList args{QStringLiteral("--data-only"), QStringLiteral("--table=") + table,
                           QStringLiteral("--file=-"), path};
    if (runTool(tool(QStringLiteral("pg_restore"), major), args,
                QProcessEnvironment::systemEnvironment(), &out))
        return std::nullopt;
    QList<QStringList> rows;
    bool inCopy = false;
    for (const QByteArray& line : out.split('\n')) {
        if (line.startsWith("COPY "))
            inCopy = true;
        else if (line == "\\.")
            inCopy = false;
        else if (inCopy)
            rows << QString::fromUtf8(line).split(u'\t');
    }
    return rows;
}

// Checks the "PGDMP" header, lets pg_restore list the dump's contents, requires data for four
// school tables, then reads the schema version and school name out of the dump itself.
Result<BackupInfo> inspectDump(const QString& path, const QString& conninfo)
{
    const QString name = QFileInfo(path).fileName();
    const auto refuse = [](const QString& text) {
        return refused(text, QStringLiteral("Restore"));
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.read(5) != "PGDMP")
        return refuse(QStringLiteral("%1 is not a backup of a school database.").arg(name));
    file.close();
    OwnConnection own(QStringLiteral("QPSQL"), QStringLiteral("inspect"));
    own.db().setConnectOptions(conninfo);
    // When the server cannot be reached, major is 0 and tool() falls back to the PATH; the listing
    // does not need the server.
    const int major = own.db().open() ? serverMajor(own.db()) : 0;
    QByteArray list;
    if (const auto why =
            runTool(tool(QStringLiteral("pg_restore"), major), {QStringLiteral("--list"), path},
                    QProcessEnvironment::systemEnvironment(), &list))
        return refuse(
            QStringLiteral("The backup %1 is damaged and cannot be used (%2).").arg(name, *why));
    // The surrounding spaces make each entry match one table name exactly, so data for a table
    // named usersx does not count as users.
    for (const char* table : {" TABLE DATA public users ", " TABLE DATA public generaladmn ",
                              " TABLE DATA public libdtl ", " TABLE DATA public schemaversion "}) {
        if (!list.contains(table))
            return refuse(QStringLiteral("%1 is not a backup of a school database: it belongs "
                                         "to another program.")
                              .arg(name));
    }
    const auto version = dumpRows(path, QStringLiteral("schemaversion"), major);
    const auto school = dumpRows(path, QStringLiteral("libdtl"), major);
    if (!version || version->isEmpty() || !school)
        return refuse(QStringLiteral("The backup %1 is damaged and cannot be used.").arg(name));
    BackupInfo info;
    // The first field of the first schemaversion row; text that is not a number gives 0.
    info.version = version->first().value(0).toInt();
    info.taken = QFileInfo(path).lastModified();
    // Each TABLE DATA entry is one table the restore reports through a "processing data for table"
    // line, so this is the restore's total.
    info.parts = list.count(" TABLE DATA ");
    if (info.version > Schema::currentVersion())
        return refuse(QStringLiteral("The backup %1 was written by a newer version of Orvanta "
                                     "(data version %2). Please use the newer program.")
                          .arg(name)
                          .arg(info.version));
    if (!school->isEmpty())
        info.school = school->first().value(0).trimmed();
    return info;
}

// Replacing every table needs the database's owner.
std::optional<QString> notOwner()
{
    // Compares the database owner's role name with the role of the current session. Equal names
    // mean the restore may go ahead.
    QSqlDatabase db = Database::connection();
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select pg_get_userbyid(datdba), current_user from pg_database "
                               "where datname = current_database()")) ||
        !q.next())
        return QStringLiteral("The database's owner cannot be read: %1").arg(q.lastError().text());
    // Equal names mean this session owns the database, and nothing is returned.
    if (q.value(0).toString() == q.value(1).toString())
        return std::nullopt;
    return QStringLiteral("Only the database's owner (%1) can restore it; you are connected as %2.")
        .arg(q.value(0).toString(), q.value(1).toString());
}

// A stopped restore's session is ended at once, so its transaction is rolled back before the
// program reads again (the server would notice the lost client only at its next message).
void endSession(const QString& session)
{
    // Terminates every other session carrying the restore's name. It then checks every 50 ms, up
    // to 200 times (10 seconds), until none is left. A failed check query also ends the wait.
    QSqlDatabase db = Database::connection();
    const QString sessions =
        QStringLiteral("from pg_stat_activity where application_name = ? and pid <> "
                       "pg_backend_pid()");
    // The terminate result is not read; the loop below is what confirms the session is gone.
    exec(db, QStringLiteral("select pg_terminate_backend(pid) ") + sessions, {session});
    for (int waited = 0; waited < 10'000; waited += 50) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("select count(*) ") + sessions);
        q.addBindValue(session);
        if (!q.exec() || !q.next() || q.value(0).toInt() == 0)
            return;
        QThread::msleep(50);
    }
}

// Puts the dump in place of every table in one transaction: a fault or a stop leaves the data
// as it was. tables is what the dump holds, for the count.
std::optional<QString> restoreServer(const QString& path, qint64 tables = 0,
                                     const Progress& progress = {})
{
    // Read while the main connection is still open, because Database::close follows. The inner
    // block lets the local copy of the connection go before the close.
    const QString conninfo = conninfoOf(Database::connection());
    int major = 0;
    {
        QSqlDatabase db = Database::connection();
        major = serverMajor(db);
    }
    Database::close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString session = uniqueName(QStringLiteral("restore"));
    // The session name goes into the tool's conninfo, which is how endSession finds this restore
    // on the server.
    QStringList args = toolArguments(conninfo, &env, session);
    // --clean with --if-exists drops each object before it is recreated and does not fail when one
    // is missing. --single-transaction makes the whole restore commit or roll back as one, and
    // --no-owner with --no-privileges make the restored objects belong to the connecting role,
    // which notOwner requires to be the owner.
    args << QStringLiteral("--clean") << QStringLiteral("--if-exists")
         << QStringLiteral("--single-transaction") << QStringLiteral("--exit-on-error")
         << QStringLiteral("--no-owner") << QStringLiteral("--no-privileges")
         << QStringLiteral("--verbose") << path;
    // With tables at its default 0, done >= tables is always true, so the watcher never stops. A
    // restore of the safety copy therefore cannot be cancelled.
    qint64 done = 0;
    const auto why = runTool(tool(QStringLiteral("pg_restore"), major), args, env, nullptr,
                             [&](const QByteArray& line) {
                                 if (line.contains("processing data for table"))
                                     ++done;
                                 const bool goOn = progress.step(std::min(done, tables), tables);
                                 // Once the last table's rows go in, it runs on to its commit:
                                 // a stop then could come after the server has committed.
                                 return goOn || done >= tables;
                             });
    // A failure to reopen is always reported, even after a successful restore, and it is appended
    // to a restore fault when there is one.
    if (const auto reopen = Database::openServer(conninfo))
        return why ? *why + u'\n' + *reopen : *reopen;
    // Only a stopped restore can leave a server session still working on its transaction.
    if (why && *why == stopped())
        endSession(session);
    return why;
}

// Copies the file from into target, counted in its parts (pages); target takes its place only
// when committed.
std::optional<QString> copyInto(QSaveFile& target, const QString& from, qint64 parts = 0,
                                const Progress& progress = {})
{
    // Copies in 1 MiB chunks and reports parts in proportion to bytes read. For an 8 MiB file of
    // 2048 pages, the count after 3 MiB is 768 of 2048.
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return source.errorString();
    // Clamped to 1 so an empty source cannot divide by zero. An empty source copies nothing and
    // succeeds.
    const qint64 size = std::max<qint64>(1, source.size());
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        // An empty read before the end counts as a failure, just like a short write.
        if (chunk.isEmpty() || target.write(chunk) != chunk.size())
            return target.errorString();
        // A stop after the last chunk is ignored, so a copy that has finished reading is never
        // thrown away.
        if (!progress.step(source.pos() * parts / size, parts) && !source.atEnd())
            return stopped();
    }
    return std::nullopt;
}

std::optional<QString> commit(QSaveFile& target)
{
    // QSaveFile writes to a temporary file and commit renames it over the target. The target is
    // untouched until then, and a discarded QSaveFile leaves it as it was.
    if (!target.commit())
        return target.errorString();
    // The new file is made readable and writable by its owner only.
    QFile::setPermissions(target.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return std::nullopt;
}

// Puts the checked copy in the database file's place, atomically: the old file stays whole
// until the new one is complete on disk.
std::optional<QString> replaceFile(const QString& from, const QString& to)
{
    // No progress and no cancel: this copy is used to put data back and must run to the end.
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        return target.errorString();
    if (const auto why = copyInto(target, from))
        return why;
    return commit(target);
}

// The receipt counters of a school file that is not open; none when it cannot be read (a
// damaged file, or one from before the counters).
QList<ReceiptBook::Counter> countersOfFile(const QString& file)
{
    // A fixed connection name, and the inner block, ensure the QSqlDatabase handle is gone before
    // removeDatabase runs.
    QList<ReceiptBook::Counter> found;
    const QString name = QStringLiteral("counters-before-restore");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        // A file without the receiptcounter table is from before the counters and yields an empty
        // list, not an error.
        if (db.open() && db.tables().contains(QStringLiteral("receiptcounter"))) {
            if (const auto read = ReceiptBook::counters(db))
                found = *read;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return found;
}

// A restore never lowers a receipt counter: numbers given since the backup stay given.
Check keepCounters(const QList<ReceiptBook::Counter>& before)
{
    // Runs after the data is already replaced, so the message says the restore itself succeeded.
    if (auto failed = ReceiptBook::keepAtLeast(before))
        return refused(QStringLiteral("The backup was restored, but the receipt numbers given "
                                      "since it was taken could not be kept: %1")
                           .arg(failed->message),
                       QStringLiteral("Restore"));
    return {};
}

std::optional<QString> restoreSqlite(const QString& path, const BackupInfo& info,
                                     const QString& dataFolder, const QString& safety,
                                     const Progress& progress)
{
    // The path of the open SQLite file; the backup's bytes are written over it through QSaveFile.
    const QString file = Database::connection().databaseName();
    // The copy is written beside the database while it stays open; only the swap needs it shut.
    QSaveFile target(file);
    if (!target.open(QIODevice::WriteOnly))
        return target.errorString();
    // A stop or fault here leaves the database open and unchanged, because nothing is committed.
    if (const auto why = copyInto(target, path, info.parts, progress))
        return why;
    Database::close();
    // If the swap fails, the old file is still in place and is reopened before the error returns.
    if (const auto why = commit(target)) {
        Database::open(dataFolder);
        return why;
    }
    // Opening the restored file, then writing the audit row into it, are the two checks that the
    // backup is usable in place.
    auto why = Database::open(dataFolder);
    if (!why)
        why = logRestore(path, info);
    if (why) {
        // The backup passed its check yet cannot be used: the data as it was comes back.
        Database::close();
        // The results of putting the safety copy back and reopening are not read; the first fault
        // is what is returned.
        replaceFile(safety, file);
        Database::open(dataFolder);
    }
    return why;
}

std::optional<QString> restoreAndLogServer(const QString& path, const BackupInfo& info,
                                           const QString& safety, const Progress& progress)
{
    // The backup's table count drives the progress. A fault inside restoreServer leaves the data
    // as it was, thanks to its single transaction.
    auto why = restoreServer(path, info.parts, progress);
    if (!why) {
        why = logRestore(path, info);
        if (why)
            restoreServer(safety);
    }
    return why;
}

// What a copy of the data in use counts: its pages, or its tables on the server.
std::optional<qint64> partsInUse()
{
    // On SQLite this is the page count of the open file, the same unit inspectFile gives a backup.
    QSqlDatabase db = Database::connection();
    if (Database::engine(db) == Engine::PostgreSQL)
        return serverTables(db);
    const auto pages = scalar(db, QStringLiteral("select page_count from pragma_page_count()"));
    if (!pages)
        return std::nullopt;
    return pages->toLongLong();
}

} // namespace

QString folder(const QString& dataFolder)
{
    // Backups, and the safety copies made before each restore, live in a "backups" folder inside
    // the data folder.
    return QDir(dataFolder).filePath(QStringLiteral("backups"));
}

QString defaultName(const QDateTime& when)
{
    // "school-" plus the time to the minute, with "dump" for a server and "db" for SQLite: the two
    // extensions newest looks for.
    const bool server = Database::engine() == Engine::PostgreSQL;
    return QStringLiteral("school-%1.%2")
        .arg(when.toString(QStringLiteral("yyyy-MM-dd-HHmm")),
             server ? QStringLiteral("dump") : QStringLiteral("db"));
}

std::optional<QString> newest(const QString& dataFolder)
{
    // QDir::Time lists the most recently modified file first. Safety copies share the folder and
    // extensions, so a recent before-restore copy can be the one returned.
    const QFileInfoList found =
        QDir(folder(dataFolder))
            .entryInfoList({QStringLiteral("*.db"), QStringLiteral("*.dump")}, QDir::Files,
                           QDir::Time);
    if (found.isEmpty())
        return std::nullopt;
    return found.first().absoluteFilePath();
}

Source source()
{
    // Captures engine, file and conninfo, so the backup overload taking a Source works only
    // through connections of its own, never through the main one.
    const QSqlDatabase main = Database::connection();
    return {Database::engine(main) == Engine::PostgreSQL, main.databaseName(), conninfoOf(main)};
}

QString backupCountText(const Source& from)
{
    // The placeholders take done and total, in pages for SQLite or tables for a server.
    return from.server ? QStringLiteral("Backed up %1 of %2 tables")
                       : QStringLiteral("Backed up %1 of %2 pages");
}

QString restoreCountText()
{
    // One count covers both stages, because restore joins the safety copy and the restore into one
    // total through within.
    return Database::engine() == Engine::PostgreSQL
               ? QStringLiteral("Copied %1 of %2 tables: the safety copy, then the backup")
               : QStringLiteral("Copied %1 of %2 pages: the safety copy, then the backup");
}

std::optional<QString> backup(const QString& path, const Progress& progress)
{
    return backup(path, source(), progress);
}

std::optional<QString> backup(const QString& path, const Source& from, const Progress& progress)
{
    // Writes the backup to path.part, checks it, then renames it over path. A fault or a stop
    // removes the part file and leaves any earlier file at path intact.
    const bool server = from.server;
    const QFileInfo target(path);
    if (!QDir().mkpath(target.absolutePath()))
        return QStringLiteral("The folder %1 cannot be created.").arg(target.absolutePath());
    // Refuses to copy an SQLite database onto itself; canonical paths also catch links and
    // relative paths to the same file.
    if (!server && QFileInfo(from.file).canonicalFilePath() == target.canonicalFilePath())
        return QStringLiteral("%1 is the school's database itself; choose another file.").arg(path);
    const QString part = path + QStringLiteral(".part");
    // A leftover part file from an earlier run is removed first, so each backup starts from no
    // file.
    QFile::remove(part);
    auto why =
        server ? dumpServer(part, from.conninfo, progress) : backupFile(from.file, part, progress);
    if (!why) {
        // The same inspection a restore runs, so a backup that a restore would refuse is never
        // kept. A cancel during the SQLite integrity check is mapped to the stop text.
        const auto checked =
            server ? inspectDump(part, from.conninfo) : inspectFile(part, progress);
        if (!checked)
            why = Progress::isCancelled(checked.refusal()) ? stopped() : checked.refusal().message;
    }
    // QFile::rename does not replace an existing file, so an earlier backup at path is removed
    // first.
    if (!why && QFile::exists(path) && !QFile::remove(path))
        why = QStringLiteral("%1 cannot be replaced.").arg(path);
    if (!why && !QFile::rename(part, path))
        why = QStringLiteral("%1 cannot be written.").arg(path);
    if (why) {
        QFile::remove(part);
        // SQLite may leave a journal beside the part file it wrote.
        QFile::remove(part + QStringLiteral("-journal"));
        // A stop returns the bare stop text so callers can still recognise it.
        if (*why == stopped())
            return why;
        return QStringLiteral("The backup could not be made: %1").arg(*why);
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return std::nullopt;
}

Result<BackupInfo> inspect(const QString& path)
{
    // Only regular files are inspected; a folder or a missing path is refused before any
    // engine-specific check.
    if (!QFileInfo(path).isFile())
        return refused(QStringLiteral("There is no backup file %1.").arg(path),
                       QStringLiteral("Restore"));
    return Database::engine() == Engine::PostgreSQL
               ? inspectDump(path, conninfoOf(Database::connection()))
               : inspectFile(path);
}

std::optional<QString> otherUsers()
{
    // Other connections in this process count as other users when they are open on the same
    // database with the same options. Only when there are none is Database::otherUsers asked about
    // other programs.
    const QSqlDatabase main = Database::connection();
    QStringList others;
    for (const QString& name : QSqlDatabase::connectionNames()) {
        if (name == main.connectionName())
            continue;
        const QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen() && db.databaseName() == main.databaseName() &&
            db.connectOptions() == main.connectOptions())
            others << QStringLiteral("another window of this program (%1)").arg(name);
    }
    if (!others.isEmpty())
        return others.join(QStringLiteral(", "));
    return Database::otherUsers();
}

Result<QString> restore(const QString& path, const QString& dataFolder, const Progress& progress)
{
    const auto info = inspect(path);
    if (!info)
        return info.refusal();
    const bool server = Database::engine() == Engine::PostgreSQL;
    // Owner rights are checked only on a server, where pg_restore drops and recreates every table.
    if (const auto why = server ? notOwner() : std::nullopt)
        return refused(*why + QStringLiteral(" Nothing was changed."), QStringLiteral("Restore"));
    if (const auto who = otherUsers())
        return refused(QStringLiteral("The database is in use by %1. Close the program there "
                                      "and try again; nothing was changed.")
                           .arg(*who),
                       QStringLiteral("Restore"));
    // Read before anything changes, so the counters can be raised back after the restore.
    const auto counters = ReceiptBook::counters();
    if (!counters)
        return counters.refusal();
    const auto current = partsInUse();
    if (!current)
        return refused(QStringLiteral("The database's size cannot be read; nothing was changed."),
                       QStringLiteral("Restore"));
    // If the data in use has 3000 pages and the backup 2500, total is 5500. The safety copy then
    // reports 0 to 3000 and the restore 3000 to 5500.
    const qint64 total = *current + info->parts;
    if (!QDir().mkpath(folder(dataFolder)))
        return refused(QStringLiteral("The backups folder %1 cannot be made, so no safety copy "
                                      "of the current data could be made; nothing was restored.")
                           .arg(folder(dataFolder)),
                       QStringLiteral("Restore"));
    // A new name each time, so no earlier safety copy is ever overwritten.
    const QString safety = freshPath(folder(dataFolder), QStringLiteral("before-restore-school"),
                                     server ? QStringLiteral("dump") : QStringLiteral("db"));
    // The safety copy goes through backup, so it is checked exactly like any other backup before
    // the restore starts.
    if (const auto why = backup(safety, within(progress, 0, total))) {
        if (*why == stopped())
            return Progress::cancelled();
        return refused(QStringLiteral("No safety copy of the current data could be made, so "
                                      "nothing was restored. %1")
                           .arg(*why),
                       QStringLiteral("Restore"));
    }
    const Progress putBack = within(progress, *current, total);
    if (const auto why = server ? restoreAndLogServer(path, *info, safety, putBack)
                                : restoreSqlite(path, *info, dataFolder, safety, putBack)) {
        if (*why == stopped()) {
            QFile::remove(safety); // nothing changed: the data in use is its own copy
            return Progress::cancelled();
        }
        // On any fault the message names the safety copy, so the data as it was can still be
        // found.
        return refused(QStringLiteral("The backup could not be restored: %1\nThe data as it was "
                                      "is kept in %2.")
                           .arg(*why, safety),
                       QStringLiteral("Restore"));
    }
    // After a successful restore, counters are raised to at least their old values; a failure here
    // returns a refusal even though the data was replaced.
    if (auto failed = keepCounters(*counters))
        return *failed;
    // A success returns the path of the safety copy.
    return safety;
}

// For SQLite only, with no connection open: the exclusive non-blocking flock on the data folder
// fails while another process holds a lock on it. The lock is held through the swap and released
// just before the program opens the file.
Check restoreFile(const QString& path, const QString& dataFolder)
{
    const auto info = inspectFile(path);
    if (!info)
        return info.refusal();
    const QString file = QDir(dataFolder).filePath(QLatin1String(Database::FileName));
    const int fd = ::open(QFile::encodeName(dataFolder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return refused(QStringLiteral("The data folder %1 cannot be opened.").arg(dataFolder),
                       QStringLiteral("Restore"));
    auto unlock = qScopeGuard([fd] { ::close(fd); });
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return refused(QStringLiteral("The database is in use by another program or PC that has "
                                      "the file open. Close the program there and try again; "
                                      "nothing was changed."),
                       QStringLiteral("Restore"));
    // The result is not checked; a folder that cannot be made shows up as a failed copy below.
    QDir().mkpath(folder(dataFolder));
    const QString safety = freshPath(folder(dataFolder), QStringLiteral("before-restore-school"),
                                     QStringLiteral("db"));
    // A missing database file (first use of the folder) is not an error and leaves no safety copy.
    if (QFileInfo::exists(file) && !QFile::copy(file, safety))
        return refused(QStringLiteral("No safety copy of the current data could be made in %1, "
                                      "so nothing was restored.")
                           .arg(folder(dataFolder)),
                       QStringLiteral("Restore"));
    // Read from the old file before it is replaced, since the counters are what the restored data
    // must not fall below.
    const auto counters =
        QFileInfo::exists(file) ? countersOfFile(file) : QList<ReceiptBook::Counter>();
    // A journal left beside the old file belongs to it, never to the restored one.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(file + QLatin1String(suffix));
    if (const auto why = replaceFile(path, file))
        return refused(QStringLiteral("The backup could not be restored: %1").arg(*why),
                       QStringLiteral("Restore"));
    // The guard is dismissed so the descriptor is closed exactly once, here.
    unlock.dismiss();
    ::close(fd); // the program's own open takes its shared lock
    // The file is opened only to write the audit row and keep the counters; it is closed again
    // below whatever happens.
    auto done = Database::open(dataFolder);
    if (!done)
        done = logRestore(path, *info);
    // Counters are kept only after a successful open and log. A failure there skips them and puts
    // the safety copy back.
    const Check kept = done ? Check() : keepCounters(counters);
    Database::close();
    if (done) {
        replaceFile(safety, file);
        return refused(QStringLiteral("The backup could not be used after the restore: %1\n"
                                      "The data as it was is back in place.")
                           .arg(*done),
                       QStringLiteral("Restore"));
    }
    return kept;
}

Result<qint64> compact()
{
    // Measures the size before and after VACUUM: pages times page size on SQLite, pg_database_size
    // on a server.
    QSqlDatabase db = Database::connection();
    const bool server = Database::engine(db) == Engine::PostgreSQL;
    const QString size =
        server ? QStringLiteral("select pg_database_size(current_database())")
               : QStringLiteral("select page_count * page_size from pragma_page_count(), "
                                "pragma_page_size()");
    const auto before = scalar(db, size);
    if (!before)
        return refused(QStringLiteral("The database's size cannot be read."),
                       QStringLiteral("Compact Database"));
    QSqlQuery vacuum(db); // not prepared: the server cannot prepare VACUUM
    if (!vacuum.exec(QStringLiteral("vacuum")))
        return refused(QStringLiteral("The database could not be compacted: %1")
                           .arg(vacuum.lastError().text()),
                       QStringLiteral("Compact Database"));
    const auto after = scalar(db, size);
    if (!after)
        return refused(QStringLiteral("The database's size cannot be read."),
                       QStringLiteral("Compact Database"));
    // Returns bytes freed, clamped at 0 because the size after can be larger. For example, 10 MB
    // before and 7 MB after gives 3 MB.
    return std::max<qint64>(0, before->toLongLong() - after->toLongLong());
}

} // namespace DatabaseBackup
