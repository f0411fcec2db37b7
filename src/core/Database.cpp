/*
 * Opens the program's one connection, either a SQLite file in a data folder or a PostgreSQL
 * database named by a libpq connection string, and brings its schema to the program's version.
 * Opening a file runs in a fixed order: file and folder checks, a shared lock on the folder, an
 * integrity check, then the schema. Opening a server takes a session advisory lock around the
 * schema work instead. Connection-wide state (transaction depth, tables written per level, the
 * description, the folder lock) lives on the driver object, which every QSqlDatabase handle of one
 * connection shares. Nested begin/commit/rollback calls must pair up level by level.
 */
#include "core/Database.h"

#include "core/DatabaseBackup.h"
#include "core/DatabaseDialect.h"
#include "core/Schema.h"
#include "core/StatementCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>

#include <libpq-fe.h>
#include <memory>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Database
{
namespace
{

// Saves of every PC queue on this lock (PostgreSQL), and the first PC on an empty server
// database creates the schema under the other one.
constexpr qint64 SaveLock = 7230001;
constexpr qint64 SchemaLock = 7230002;

// SQLite: how long start-up waits for another program's lock before it says the file is locked
// (saves then wait longer, see the dialect).
constexpr int StartupBusyTimeoutMs = 2000;

// Dynamic property names on the driver object: being on the driver, the values follow the
// connection, not one QSqlDatabase handle.
const char* const DepthProperty = "orvantaTransactionDepth";
const char* const DescriptionProperty = "orvantaDescription";
// The tables each open level wrote, outermost first: announced when the outermost commits.
const char* const WrittenProperty = "orvantaWrittenTables";

// Without a driver there is no level: reads give 0 and the setters do nothing.
int depth(const QSqlDatabase& db)
{
    return db.driver() ? db.driver()->property(DepthProperty).toInt() : 0;
}

void setDepth(const QSqlDatabase& db, int value)
{
    if (db.driver())
        db.driver()->setProperty(DepthProperty, value);
}

// One QStringList per open level, held in a QVariantList.
QVariantList writtenLevels(const QSqlDatabase& db)
{
    return db.driver() ? db.driver()->property(WrittenProperty).toList() : QVariantList();
}

void setWrittenLevels(const QSqlDatabase& db, const QVariantList& levels)
{
    if (db.driver())
        db.driver()->setProperty(WrittenProperty, levels);
}

// error may be null; the failure text is stored only when it is given.
bool run(const QSqlDatabase& db, const QString& sql, QString* error)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

// Another PC's save held the lock for the whole wait (SQLite: busy or locked; PostgreSQL:
// lock_not_available).
bool waitedInVain(const QSqlDatabase& db, const QSqlError& error)
{
    if (engine(db) == Engine::PostgreSQL)
        return error.nativeErrorCode() == QLatin1String("55P03");
    // SQLite extended codes keep the primary code in the low byte, so for example 517 & 0xff = 5
    // counts as busy.
    const int code = error.nativeErrorCode().toInt() & 0xff;
    return code == 5 || code == 6;
}

// A step of a save that may wait for another PC's lock.
bool runWaiting(const QSqlDatabase& db, const QString& sql, QString* error)
{
    // Unlike run, error must be given here. A wait that ran out reads as BusyText; any other
    // failure keeps the driver's text.
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    *error = waitedInVain(db, q.lastError()) ? QString::fromLatin1(BusyText) : q.lastError().text();
    return false;
}

struct ConninfoOption {
    QString key;
    QString value;
};

// The keywords and values libpq reads in the string (a URI's parts too, decoded), in libpq's
// order; nothing when libpq cannot read it.
std::optional<QList<ConninfoOption>> parseConninfo(const QString& conninfo)
{
    // libpq's parse message is freed unread, and the option array is freed by the unique_ptr on
    // every return.
    char* error = nullptr;
    const std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(
        PQconninfoParse(conninfo.toUtf8().constData(), &error), &PQconninfoFree);
    PQfreemem(error);
    if (!options)
        return std::nullopt;
    QList<ConninfoOption> found;
    // The array ends at the entry whose keyword is null; keywords the string did not set have no
    // value and are left out.
    for (const PQconninfoOption* o = options.get(); o->keyword; ++o) {
        if (o->val)
            found.append({QString::fromUtf8(o->keyword), QString::fromUtf8(o->val)});
    }
    return found;
}

// keyword=value pairs libpq reads back as they were.
QString conninfoText(const QList<ConninfoOption>& options)
{
    // Non-empty values without whitespace, quotes or backslashes go bare; others are quoted with
    // backslash and quote escaped, so it's becomes 'it\'s'. An empty value does not match and
    // becomes ''.
    static const QRegularExpression plain(QStringLiteral(R"(^[^\s'\\]+$)"));
    QStringList pairs;
    for (const auto& [key, value] : options) {
        QString text = value;
        if (!plain.match(text).hasMatch())
            text =
                u'\'' +
                text.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'")) +
                u'\'';
        pairs << key + u'=' + text;
    }
    return pairs.join(u' ');
}

// Declared ahead because otherServerUsers calls it before its definition.
std::optional<QString> serverSessions(const QSqlDatabase& db);

// --- SQLite file checks -------------------------------------------------------------------

enum class FileFault { None, Locked, Damaged };

// Only the low byte is used, so extended result codes fall under their primary code.
FileFault classify(const QSqlError& error)
{
    const int code = error.nativeErrorCode().toInt();
    switch (code & 0xff) {
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return FileFault::Locked;
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return FileFault::Damaged;
    default:
        return FileFault::None;
    }
}

bool hasSqliteHeader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The first 16 bytes must be SQLite's header string with its closing NUL; a shorter file reads
    // fewer bytes and fails.
    return file.read(16) == QByteArray("SQLite format 3\0", 16);
}

bool writable(const QFileInfo& info)
{
    // The write bits as well, so a file marked read-only is reported as such also to root.
    const auto bits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return info.isWritable() && (info.permissions() & bits);
}

std::optional<QString> makePrivate(const QString& path)
{
    // Owner read and write only; the failure comes back as text.
    if (!QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return QStringLiteral("Cannot restrict access to %1").arg(path);
    return std::nullopt;
}

std::optional<QString> checkFile(const QString& folder, const QString& path)
{
    const QFileInfo dir(folder);
    // Missing file: created empty here and given its schema later by prepareSchema.
    if (!QFileInfo::exists(path)) {
        if (!writable(dir))
            return QStringLiteral("The data folder %1 is read-only, so the database cannot be "
                                  "created in it.")
                .arg(folder);
        QFile file(path);
        // NewOnly fails if the file appeared since the check, instead of taking it over.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return QStringLiteral("Cannot create %1: %2").arg(path, file.errorString());
        file.close();
        return makePrivate(path);
    }
    const QFileInfo info(path);
    if (!writable(info))
        return QStringLiteral("The database %1 is read-only. Orvanta needs to write to it: "
                              "allow writing to the file and start again.")
            .arg(path);
    if (!writable(dir))
        return QStringLiteral("The data folder %1 is read-only. Orvanta needs to write beside "
                              "the database while it saves: allow writing to the folder and "
                              "start again.")
            .arg(folder);
    if (info.size() == 0)
        return makePrivate(path); // an empty file is adopted as a new one, private like one
    // A non-empty file must begin with the SQLite header before any driver opens it.
    if (!hasSqliteHeader(path))
        return QStringLiteral("The file %1 is not an Orvanta database: it is not a database "
                              "file at all.")
            .arg(path);
    return std::nullopt;
}

// The detail is shown only for a damaged file or an unclassified fault.
QString faultText(FileFault fault, const QString& path, const QString& detail)
{
    if (fault == FileFault::Locked)
        return QStringLiteral("The database %1 is locked by another program. Close the other "
                              "program (or wait until it finishes) and start again.")
            .arg(path);
    if (fault == FileFault::Damaged)
        return QStringLiteral("The database %1 is damaged and cannot be read (%2). Restore it "
                              "from a backup.")
            .arg(path, detail);
    return QStringLiteral("The database %1 cannot be read: %2").arg(path, detail);
}

// --- Both engines ---------------------------------------------------------------------------

// A database that is Orvanta's holds its version and its two settings tables.
bool looksLikeOrvanta(const QStringList& tables, int version)
{
    // Table names are compared without regard to case.
    return version > 0 && tables.contains(QStringLiteral("users"), Qt::CaseInsensitive) &&
           tables.contains(QStringLiteral("generaladmn"), Qt::CaseInsensitive);
}

// Brings the schema to the program's version: creates it in an empty database, upgrades an
// older one, refuses a newer or a foreign one.
std::optional<QString> prepareSchema(const QSqlDatabase& db, const QString& where, FileFault* fault)
{
    QString error;
    const auto version = DatabaseDialect::schemaVersion(db, &error);
    const auto tables = version ? DatabaseDialect::tables(db) : std::nullopt;
    // Version or table list unreadable. On SQLite a probe of sqlite_master sets the fault (locked
    // or damaged) and the error text; on PostgreSQL the fault stays as passed in.
    if (!version || !tables) {
        if (engine(db) == Engine::SQLite) {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("select count(*) from sqlite_master"))) {
                *fault = classify(q.lastError());
                error = q.lastError().text();
            }
        }
        return faultText(*fault, where, error);
    }
    const int current = Schema::currentVersion();
    // Version 0 with no tables at all is a new database and gets the whole schema.
    if (*version == 0 && tables->isEmpty()) {
        if (auto why = Schema::create(db))
            return QStringLiteral("The database %1 could not be set up: %2").arg(where, *why);
        return std::nullopt;
    }
    // Version 0 with some tables, or missing either settings table, counts as foreign.
    if (!looksLikeOrvanta(*tables, *version))
        return QStringLiteral("%1 is not an Orvanta database: it belongs to another program.")
            .arg(where);
    if (*version > current)
        return QStringLiteral("The database %1 was written by a newer version of Orvanta "
                              "(data version %2; this program knows up to %3). Please use the "
                              "newer program.")
            .arg(where)
            .arg(*version)
            .arg(current);
    // For example stored version 3 with current 5 runs Schema::upgrade(db, 3).
    if (*version < current) {
        if (auto why = Schema::upgrade(db, *version))
            return QStringLiteral("The database %1 could not be upgraded. %2").arg(where, *why);
    }
    return std::nullopt;
}

// Any failure closes the default connection, so a refused open leaves none behind.
std::optional<QString> finishOpen(const QString& where, const std::optional<QString>& why)
{
    if (why) {
        close();
        return why;
    }
    QSqlDatabase db = connection();
    QString error;
    if (!DatabaseDialect::prepareConnection(db, &error)) {
        close();
        return QStringLiteral("The database %1 cannot be used: %2").arg(where, error);
    }
    // Read back by description() for the status bar.
    db.driver()->setProperty(DescriptionProperty, where);
    return std::nullopt;
}

// Every program that has the file open holds a shared lock on its folder (released by the
// system however the program ends); a restore replaces the file only when it holds it alone.
class FolderLock : public QObject
{
public:
    // Parented to the driver, so it is destroyed with the connection; closing its descriptor
    // releases the flock.
    FolderLock(int fd, QObject* parent) : QObject(parent), m_fd(fd)
    {
        setObjectName(QStringLiteral("orvantaFolderLock"));
    }
    ~FolderLock() override { ::close(m_fd); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

std::optional<QString> lockFolder(const QSqlDatabase& db, const QString& path)
{
    // The lock is taken on the folder, not on the file.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return QStringLiteral("The data folder of %1 cannot be opened.").arg(path);
    // Non-blocking: a program holding the folder exclusively makes start-up refuse rather than
    // wait.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        ::close(fd);
        return QStringLiteral("The database %1 is being restored from a backup or copied to a "
                              "server on another PC or in another program. Start again in a "
                              "moment.")
            .arg(path);
    }
    // Owned by the driver through Qt's parent, so not deleted here.
    new FolderLock(fd, db.driver()); // lives as long as the connection
    return std::nullopt;
}

FolderLock* folderLock(const QSqlDatabase& db)
{
    // Only a direct child of the driver with this object name counts.
    return db.driver() ? db.driver()->findChild<FolderLock*>(QStringLiteral("orvantaFolderLock"),
                                                             Qt::FindDirectChildrenOnly)
                       : nullptr;
}

// A damaged file is left as it is: no upgrade or save writes to it.
std::optional<QString> checkIntegrity(const QSqlDatabase& db, const QString& path)
{
    QSqlQuery q(db);
    QStringList found;
    // Other PCs' saves hold the file for moments; only a lock that outlasts a few waits counts.
    for (int attempt = 1;; ++attempt) {
        // quick_check returns the single row "ok" when nothing is wrong.
        if (q.exec(QStringLiteral("pragma quick_check"))) {
            while (q.next())
                found << q.value(0).toString();
            break;
        }
        if (classify(q.lastError()) != FileFault::Locked) {
            found << q.lastError().text();
            break;
        }
        // Three attempts, each of which may wait up to the start-up busy timeout, before the file
        // is reported locked.
        if (attempt == 3)
            return faultText(FileFault::Locked, path, QString());
    }
    if (found == QStringList{QStringLiteral("ok")})
        return std::nullopt;
    const QString folder = QFileInfo(path).absolutePath();
    const auto newest = DatabaseBackup::newest(folder);
    const QString how =
        newest ? QStringLiteral("The newest backup is %1. Restore it with:\n  orvanta --data %2 "
                                "--restore %1")
                     .arg(QDir::toNativeSeparators(*newest), QDir::toNativeSeparators(folder))
               : QStringLiteral("There is no backup in %1; restore one you keep elsewhere with:\n"
                                "  orvanta --data %2 --restore FILE")
                     .arg(QDir::toNativeSeparators(DatabaseBackup::folder(folder)),
                          QDir::toNativeSeparators(folder));
    // At most the first three problems reported are quoted.
    return QStringLiteral("The database %1 is damaged (%2). Nothing has been written to it.\n%3")
        .arg(path, found.mid(0, 3).join(QStringLiteral("; ")), how);
}

std::optional<QString> openSqlite(const QString& path)
{
    FileFault fault = FileFault::None;
    std::optional<QString> why;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(StartupBusyTimeoutMs));
        // Each step runs only if the one before returned no reason: folder lock, then integrity,
        // then schema.
        if (!db.open())
            why = faultText(classify(db.lastError()), path, db.lastError().text());
        else if (!(why = lockFolder(db, path)) && !(why = checkIntegrity(db, path)))
            why = prepareSchema(db, path, &fault);
    }
    return finishOpen(path, why);
}

std::optional<QString> openSqliteIn(const QString& folder, const QString& path)
{
    // Removes any earlier default connection first, so addDatabase can reuse the default name.
    close();
    if (auto why = checkFile(folder, path))
        return why;
    return openSqlite(path);
}

std::optional<QString> otherServerUsers(const QSqlDatabase& db)
{
    // A session that has just closed stays listed for a moment: look again before refusing.
    std::optional<QString> found;
    // Up to ten looks, 100 ms apart, about one second. A failed check also returns text and is
    // looked at again.
    for (int attempt = 0; attempt < 10; ++attempt) {
        found = serverSessions(db);
        if (!found)
            return std::nullopt;
        QThread::msleep(100);
    }
    return found;
}

std::optional<QString> serverSessions(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    // Counts the other backends on the same database, excluding this one. Each is named by client
    // host or address, else 'this computer', plus its application name or 'a program'.
    if (!q.exec(QStringLiteral(
            "select count(*), string_agg(distinct coalesce(client_hostname, host(client_addr), "
            "'this computer') || ' (' || coalesce(nullif(application_name, ''), 'a program') "
            "|| ')', ', ') from pg_stat_activity where datname = current_database() and pid <> "
            "pg_backend_pid()")) ||
        !q.next())
        return QStringLiteral("sessions that cannot be checked (%1)").arg(q.lastError().text());
    if (q.value(0).toInt() == 0)
        return std::nullopt;
    return QStringLiteral("%1 other session(s): %2")
        .arg(q.value(0).toInt())
        .arg(q.value(1).toString());
}

} // namespace

QString resolveDataFolder(const QStringList& arguments)
{
    // The two-word form wins over --data=DIR; a --data given as the last argument is ignored.
    const qsizetype i = arguments.indexOf(QStringLiteral("--data"));
    if (i >= 0 && i + 1 < arguments.size())
        return QDir(arguments[i + 1]).absolutePath();
    for (const QString& a : arguments) {
        if (a.startsWith(QStringLiteral("--data=")))
            return QDir(a.mid(7)).absolutePath();
    }
    const QString env = qEnvironmentVariable("ORVANTA_DATA");
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    // Used as the system returns it, without absolutePath.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

std::optional<QString> resolveServer(const QStringList& arguments)
{
    const qsizetype i = arguments.indexOf(QStringLiteral("--server"));
    if (i >= 0 && i + 1 < arguments.size())
        return arguments[i + 1];
    for (const QString& a : arguments) {
        if (a.startsWith(QStringLiteral("--server=")))
            return a.mid(9);
    }
    const QString env = qEnvironmentVariable("ORVANTA_SERVER");
    // Whitespace alone does not count, but a non-empty value is returned untrimmed.
    if (!env.trimmed().isEmpty())
        return env;
    return std::nullopt;
}

std::optional<QString> open(const QString& folder)
{
    // An empty folder name is refused before mkpath.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QStringLiteral("The data folder %1 cannot be created.").arg(folder);
    return openSqliteIn(folder, QDir(folder).filePath(QLatin1String(FileName)));
}

std::optional<QString> openFile(const QString& path)
{
    // The file's own folder is checked for writing, as in open.
    return openSqliteIn(QFileInfo(path).absolutePath(), path);
}

std::optional<QString> openServer(const QString& conninfo)
{
    close();
    // Only names the server in the description; falls back to the service name, then to localhost.
    QString host = conninfoValue(conninfo, QStringLiteral("host"));
    if (host.isEmpty())
        host = conninfoValue(conninfo, QStringLiteral("service"));
    std::optional<QString> why;
    QString where;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"));
        // A URI is handed to Qt's driver in decoded keyword=value form.
        db.setConnectOptions(conninfoKeywords(conninfo));
        if (!db.open()) {
            why = QStringLiteral("The database server (%1) cannot be reached or refused the "
                                 "login: %2")
                      .arg(conninfoShown(conninfo), loginFailure(db.lastError(), conninfo));
        } else {
            QSqlQuery q(db);
            // When the name cannot be read it stays empty in the description.
            const QString name = q.exec(QStringLiteral("select current_database()")) && q.next()
                                     ? q.value(0).toString()
                                     : QString();
            where = QStringLiteral("server %1, database %2")
                        .arg(host.isEmpty() ? QStringLiteral("localhost") : host, name);
            QString error;
            // Several PCs starting on an empty database at once: one creates the schema.
            if (!run(db, QStringLiteral("select pg_advisory_lock(%1)").arg(SchemaLock), &error)) {
                why = QStringLiteral("The database %1 cannot be used: %2").arg(where, error);
            } else {
                FileFault fault = FileFault::None;
                // Notices below warning level stay out of the results; failure here is ignored.
                run(db, QStringLiteral("set client_min_messages = warning"), nullptr);
                if (!DatabaseDialect::prepareServer(db, &error))
                    why =
                        QStringLiteral("The database %1 cannot be prepared: %2").arg(where, error);
                else
                    why = prepareSchema(db, where, &fault);
                // Released after the schema work whatever its outcome; another PC starting
                // meanwhile blocks in pg_advisory_lock until then.
                run(db, QStringLiteral("select pg_advisory_unlock(%1)").arg(SchemaLock), nullptr);
            }
        }
    }
    return finishOpen(where, why);
}

std::optional<QString> openExtra(const QString& name)
{
    // Copies the default connection's driver and settings under the new name.
    QSqlDatabase db = QSqlDatabase::cloneDatabase(connection(), name);
    if (!db.open()) {
        const QString why = db.lastError().text();
        // The handle is dropped before removeDatabase, so the connection is no longer referenced.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        return why;
    }
    QString error;
    if (!DatabaseDialect::prepareConnection(db, &error)) {
        db = QSqlDatabase();
        close(name);
        return error;
    }
    return std::nullopt;
}

QString conninfoValue(const QString& conninfo, const QString& key)
{
    // The first entry with the key wins; an unreadable string gives an empty value.
    for (const auto& o : parseConninfo(conninfo).value_or(QList<ConninfoOption>{})) {
        if (o.key == key)
            return o.value;
    }
    return {};
}

QString conninfoWithout(const QString& conninfo, const QString& key)
{
    auto options = parseConninfo(conninfo).value_or(QList<ConninfoOption>{});
    // Removes every entry with the key; an unreadable string comes back empty.
    options.removeIf([&key](const ConninfoOption& o) { return o.key == key; });
    return conninfoText(options);
}

QString conninfoKeywords(const QString& conninfo)
{
    const auto options = parseConninfo(conninfo);
    return options ? conninfoText(*options) : conninfo;
}

QString conninfoShown(const QString& conninfo)
{
    auto options = parseConninfo(conninfo);
    if (!options)
        return QStringLiteral("a connection string that cannot be read");
    for (auto& o : *options) {
        // Only the password keyword is masked; every other value is shown as libpq read it.
        if (o.key == QLatin1String("password"))
            o.value = QStringLiteral("***");
    }
    return conninfoText(*options);
}

QString loginFailure(const QSqlError& error, const QString& conninfo)
{
    // The server's text is quoted only when the string is readable.
    if (!parseConninfo(conninfo))
        return QStringLiteral("the connection string cannot be read (check its keywords and "
                              "quotes)");
    return error.databaseText().trimmed();
}

Waits waits()
{
    // Seconds as a decimal, accepted only above 0 and below a day: "2.5" gives 2500 ms, while "0"
    // or "abc" keep the default.
    const auto milliseconds = [](const char* name, int fallback) {
        bool ok = false;
        const double seconds = qEnvironmentVariable(name).toDouble(&ok);
        return ok && seconds > 0 && seconds < 24 * 3600 ? int(seconds * 1000) : fallback;
    };
    const Waits defaults;
    return {milliseconds("ORVANTA_SAVE_WAIT", defaults.saveMs),
            milliseconds("ORVANTA_IDLE_SAVE_LIMIT", defaults.idleSaveMs)};
}

std::optional<QString> holdAlone()
{
    FolderLock* lock = folderLock(connection());
    if (!lock)
        return QStringLiteral("a program whose use of the file cannot be checked");
    // Converts the shared folder lock to exclusive without waiting; on success the exclusive lock
    // is kept.
    if (::flock(lock->fd(), LOCK_EX | LOCK_NB) == 0)
        return std::nullopt;
    // errno is read right after flock, before another call can change it. EWOULDBLOCK means other
    // programs hold shared locks.
    const bool busy = errno == EWOULDBLOCK;
    ::flock(lock->fd(), LOCK_SH); // a failed conversion may have dropped the shared lock
    return busy ? QStringLiteral("another program or PC that has the file open")
                : QStringLiteral("a program whose use of the file cannot be checked");
}

std::optional<QString> otherUsers()
{
    const QSqlDatabase db = connection();
    if (engine(db) == Engine::PostgreSQL)
        return otherServerUsers(db);
    // Holding the file alone for a moment tells whether anyone else has it open.
    const auto others = holdAlone();
    // Alone: the exclusive lock is turned back to shared, so other programs may open the file
    // again.
    if (!others) {
        if (FolderLock* lock = folderLock(db))
            ::flock(lock->fd(), LOCK_SH);
    }
    return others;
}

QSqlDatabase connection()
{
    return QSqlDatabase::database();
}

Engine engine(const QSqlDatabase& db)
{
    // Any driver other than QPSQL counts as SQLite.
    return db.driverName() == QStringLiteral("QPSQL") ? Engine::PostgreSQL : Engine::SQLite;
}

QString description()
{
    const QSqlDatabase db = connection();
    // Empty when nothing is open or finishOpen did not complete.
    return db.driver() ? db.driver()->property(DescriptionProperty).toString() : QString();
}

void close(const QString& name)
{
    if (!QSqlDatabase::contains(name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        StatementCache::clear(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

bool begin(const QSqlDatabase& db, QString* error)
{
    // Depth before this call names the savepoint: the first nested begin at depth 1 makes level_1,
    // which commit and rollback at depth 2 address as level - 1.
    const int level = depth(db);
    if (level > 0) {
        if (!run(db, QStringLiteral("savepoint level_%1").arg(level), error))
            return false;
    } else if (engine(db) == Engine::SQLite) {
        if (!runWaiting(db, QStringLiteral("begin immediate"), error))
            return false;
    } else if (!run(db, QStringLiteral("begin"), error)) {
        return false;
    } else if (!runWaiting(db, QStringLiteral("select pg_advisory_xact_lock(%1)").arg(SaveLock),
                           error)) {
        run(db, QStringLiteral("rollback"), nullptr);
        return false;
    }
    setDepth(db, level + 1);
    QVariantList levels = writtenLevels(db);
    // resize drops any entries beyond the current depth before the new level's empty list is
    // appended.
    levels.resize(level);
    levels.append(QStringList());
    setWrittenLevels(db, levels);
    return true;
}

void noteWritten(const QSqlDatabase& db, const QString& table)
{
    QVariantList levels = writtenLevels(db);
    // With no open level the write is not recorded; a table already noted at this level is not
    // added again.
    if (levels.isEmpty())
        return;
    QStringList tables = levels.last().toStringList();
    if (tables.contains(table))
        return;
    tables.append(table);
    levels.last() = tables;
    setWrittenLevels(db, levels);
}

bool commit(const QSqlDatabase& db, QString* error, QStringList* written)
{
    const int level = depth(db);
    if (level <= 0) {
        *error = QStringLiteral("No transaction is open.");
        return false;
    }
    // Nested commit only releases its savepoint. The outermost one commits and may wait on the
    // lock like begin.
    const bool ok = level > 1 ? run(db, QStringLiteral("release level_%1").arg(level - 1), error)
                              : runWaiting(db, QStringLiteral("commit"), error);
    if (!ok)
        return false;
    setDepth(db, level - 1);
    QVariantList levels = writtenLevels(db);
    // A nested level's tables merge into the enclosing level without duplicates: outer [a] plus
    // inner [a, b] gives [a, b]. Only the outermost hands its list to written.
    const QStringList mine = levels.isEmpty() ? QStringList() : levels.takeLast().toStringList();
    if (levels.isEmpty()) {
        if (written)
            *written = mine;
    } else {
        QStringList outer = levels.last().toStringList();
        for (const QString& table : mine)
            if (!outer.contains(table))
                outer.append(table);
        levels.last() = outer;
    }
    setWrittenLevels(db, levels);
    return true;
}

void rollback(const QSqlDatabase& db)
{
    const int level = depth(db);
    if (level <= 0)
        return;
    if (level > 1) {
        // Undoes the savepoint's work, then releases it. Errors are ignored, and depth and this
        // level's tables are dropped either way.
        run(db, QStringLiteral("rollback to level_%1").arg(level - 1), nullptr);
        run(db, QStringLiteral("release level_%1").arg(level - 1), nullptr);
    } else {
        run(db, QStringLiteral("rollback"), nullptr);
    }
    setDepth(db, level - 1);
    QVariantList levels = writtenLevels(db);
    if (!levels.isEmpty())
        levels.removeLast();
    setWrittenLevels(db, levels);
}

bool inTransaction(const QSqlDatabase& db)
{
    return depth(db) > 0;
}

} // namespace Database
