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

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

namespace DatabaseBackup
{
namespace
{

using Database::Engine;

Refusal refused(const QString& message, const QString& title = QStringLiteral("Backup"))
{
    return Refusal{QString(), message, title, Msg::Icon::Critical};
}

QString uniqueName(const QString& what)
{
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
    for (int n = 2; dir.exists(name); ++n)
        name = QStringLiteral("%1-%2.%3").arg(base).arg(n).arg(ext);
    return dir.filePath(name);
}

// Who restores: the user logged in, else (a restore from the command line) the system account.
QString restoredBy()
{
    if (!globals().LoginUser.isEmpty())
        return globals().LoginUser;
    const passwd* account = ::getpwuid(::geteuid());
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
    OwnConnection(const QString& driver, const QString& what) : m_name(uniqueName(what))
    {
        m_db = QSqlDatabase::addDatabase(driver, m_name);
    }
    ~OwnConnection()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    OwnConnection(const OwnConnection&) = delete;
    OwnConnection& operator=(const OwnConnection&) = delete;
    QSqlDatabase& db() { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};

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
    return version > 0 && tables.contains(QStringLiteral("users"), Qt::CaseInsensitive) &&
           tables.contains(QStringLiteral("generaladmn"), Qt::CaseInsensitive) &&
           tables.contains(QStringLiteral("libdtl"), Qt::CaseInsensitive);
}

Result<BackupInfo> inspectFile(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(
            QStringLiteral("The backup %1 cannot be read: %2").arg(path, file.errorString()),
            QStringLiteral("Restore"));
    if (file.read(16) != QByteArray("SQLite format 3\0", 16))
        return refused(QStringLiteral("%1 is not a backup of a school database.").arg(name),
                       QStringLiteral("Restore"));
    file.close();
    OwnConnection own(QStringLiteral("QSQLITE"), QStringLiteral("inspect"));
    QSqlDatabase& db = own.db();
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    const auto damaged = [&](const QString& detail) {
        return refused(
            QStringLiteral("The backup %1 is damaged and cannot be used (%2).").arg(name, detail),
            QStringLiteral("Restore"));
    };
    if (!db.open())
        return damaged(db.lastError().text());
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("pragma integrity_check")))
        return damaged(q.lastError().text());
    QStringList problems;
    while (q.next())
        problems << q.value(0).toString();
    if (problems != QStringList{QStringLiteral("ok")})
        return damaged(problems.mid(0, 3).join(QStringLiteral("; ")));
    QString error;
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
    info.taken = QFileInfo(path).lastModified();
    if (const auto school = scalar(db, QStringLiteral("select libname from libdtl")))
        info.school = school->toString().trimmed();
    return info;
}

std::optional<QString> backupFile(const QString& source, const QString& part)
{
    OwnConnection own(QStringLiteral("QSQLITE"), QStringLiteral("backup"));
    QSqlDatabase& db = own.db();
    db.setDatabaseName(source);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
    if (!db.open())
        return db.lastError().text();
    // One read transaction: a save in progress is in the copy whole or not at all.
    return exec(db, QStringLiteral("vacuum into ?"), {part});
}

// --- PostgreSQL -------------------------------------------------------------------------------

int serverMajor(QSqlDatabase& db)
{
    const auto v = scalar(db, QStringLiteral("select current_setting('server_version_num')"));
    return v ? v->toInt() / 10000 : 0;
}

// The client tools of the server's major version, which Debian keeps apart per version.
QString tool(const QString& name, int major)
{
    const QString versioned = QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(major).arg(name);
    if (QFileInfo(versioned).isExecutable())
        return versioned;
    return QStandardPaths::findExecutable(name);
}

// The password travels in the child's environment, never on its command line.
QStringList toolArguments(const QString& conninfo, QProcessEnvironment* env)
{
    const QString password = Database::conninfoValue(conninfo, QStringLiteral("password"));
    if (!password.isEmpty())
        env->insert(QStringLiteral("PGPASSWORD"), password);
    return {QStringLiteral("--dbname=") +
            Database::conninfoWithout(conninfo, QStringLiteral("password"))};
}

std::optional<QString> runTool(const QString& program, const QStringList& args,
                               const QProcessEnvironment& env, QByteArray* output = nullptr)
{
    if (program.isEmpty())
        return QStringLiteral("The PostgreSQL client tools are not installed.");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForStarted())
        return QStringLiteral("%1 cannot be started: %2").arg(program, p.errorString());
    p.closeWriteChannel();
    QByteArray out;
    while (!p.waitForFinished(200))
        out += p.readAllStandardOutput();
    out += p.readAllStandardOutput();
    if (output)
        *output = out;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return std::nullopt;
}

QString conninfoOf(const QSqlDatabase& db)
{
    return db.connectOptions();
}

std::optional<QString> dumpServer(const QString& part, const QString& conninfo)
{
    OwnConnection own(QStringLiteral("QPSQL"), QStringLiteral("backup"));
    QSqlDatabase& db = own.db();
    db.setConnectOptions(conninfo);
    if (!db.open())
        return db.lastError().text();
    const int major = serverMajor(db);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QStringList args = toolArguments(conninfo, &env);
    args << QStringLiteral("--format=custom") << QStringLiteral("--file=") + part;
    return runTool(tool(QStringLiteral("pg_dump"), major), args, env);
}

// The rows of one table in a dump, as pg_restore writes them: tab-separated COPY lines.
std::optional<QList<QStringList>> dumpRows(const QString& path, const QString& table, int major)
{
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
    const int major = own.db().open() ? serverMajor(own.db()) : 0;
    QByteArray list;
    if (const auto why =
            runTool(tool(QStringLiteral("pg_restore"), major), {QStringLiteral("--list"), path},
                    QProcessEnvironment::systemEnvironment(), &list))
        return refuse(
            QStringLiteral("The backup %1 is damaged and cannot be used (%2).").arg(name, *why));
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
    info.version = version->first().value(0).toInt();
    info.taken = QFileInfo(path).lastModified();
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
    QSqlDatabase db = Database::connection();
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select pg_get_userbyid(datdba), current_user from pg_database "
                               "where datname = current_database()")) ||
        !q.next())
        return QStringLiteral("The database's owner cannot be read: %1").arg(q.lastError().text());
    if (q.value(0).toString() == q.value(1).toString())
        return std::nullopt;
    return QStringLiteral("Only the database's owner (%1) can restore it; you are connected as %2.")
        .arg(q.value(0).toString(), q.value(1).toString());
}

std::optional<QString> restoreServer(const QString& path)
{
    const QString conninfo = conninfoOf(Database::connection());
    int major = 0;
    {
        QSqlDatabase db = Database::connection();
        major = serverMajor(db);
    }
    Database::close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QStringList args = toolArguments(conninfo, &env);
    args << QStringLiteral("--clean") << QStringLiteral("--if-exists")
         << QStringLiteral("--single-transaction") << QStringLiteral("--exit-on-error")
         << QStringLiteral("--no-owner") << QStringLiteral("--no-privileges") << path;
    const auto why = runTool(tool(QStringLiteral("pg_restore"), major), args, env);
    if (const auto reopen = Database::openServer(conninfo))
        return why ? *why + u'\n' + *reopen : *reopen;
    return why;
}

// Puts the checked copy in the database file's place, atomically: the old file stays whole
// until the new one is complete on disk.
std::optional<QString> replaceFile(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return source.errorString();
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        return target.errorString();
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() || target.write(chunk) != chunk.size()) {
            target.cancelWriting();
            return target.errorString();
        }
    }
    if (!target.commit())
        return target.errorString();
    QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return std::nullopt;
}

// The receipt counters of a school file that is not open; none when it cannot be read (a
// damaged file, or one from before the counters).
QList<ReceiptBook::Counter> countersOfFile(const QString& file)
{
    QList<ReceiptBook::Counter> found;
    const QString name = QStringLiteral("counters-before-restore");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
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
    if (auto failed = ReceiptBook::keepAtLeast(before))
        return refused(QStringLiteral("The backup was restored, but the receipt numbers given "
                                      "since it was taken could not be kept: %1")
                           .arg(failed->message),
                       QStringLiteral("Restore"));
    return {};
}

std::optional<QString> restoreSqlite(const QString& path, const BackupInfo& info,
                                     const QString& dataFolder, const QString& safety)
{
    const QString file = Database::connection().databaseName();
    Database::close();
    if (const auto why = replaceFile(path, file)) {
        Database::open(dataFolder);
        return why;
    }
    auto why = Database::open(dataFolder);
    if (!why)
        why = logRestore(path, info);
    if (why) {
        // The backup passed its check yet cannot be used: the data as it was comes back.
        Database::close();
        replaceFile(safety, file);
        Database::open(dataFolder);
    }
    return why;
}

std::optional<QString> restoreAndLogServer(const QString& path, const BackupInfo& info,
                                           const QString& safety)
{
    auto why = restoreServer(path);
    if (!why) {
        why = logRestore(path, info);
        if (why)
            restoreServer(safety);
    }
    return why;
}

} // namespace

QString folder(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("backups"));
}

QString defaultName(const QDateTime& when)
{
    const bool server = Database::engine() == Engine::PostgreSQL;
    return QStringLiteral("school-%1.%2")
        .arg(when.toString(QStringLiteral("yyyy-MM-dd-HHmm")),
             server ? QStringLiteral("dump") : QStringLiteral("db"));
}

std::optional<QString> newest(const QString& dataFolder)
{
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
    const QSqlDatabase main = Database::connection();
    return {Database::engine(main) == Engine::PostgreSQL, main.databaseName(), conninfoOf(main)};
}

std::optional<QString> backup(const QString& path)
{
    return backup(path, source());
}

std::optional<QString> backup(const QString& path, const Source& from)
{
    const bool server = from.server;
    const QFileInfo target(path);
    if (!QDir().mkpath(target.absolutePath()))
        return QStringLiteral("The folder %1 cannot be created.").arg(target.absolutePath());
    if (!server && QFileInfo(from.file).canonicalFilePath() == target.canonicalFilePath())
        return QStringLiteral("%1 is the school's database itself; choose another file.").arg(path);
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    auto why = server ? dumpServer(part, from.conninfo) : backupFile(from.file, part);
    if (!why) {
        const auto checked = server ? inspectDump(part, from.conninfo) : inspectFile(part);
        if (!checked)
            why = checked.refusal().message;
    }
    if (!why && QFile::exists(path) && !QFile::remove(path))
        why = QStringLiteral("%1 cannot be replaced.").arg(path);
    if (!why && !QFile::rename(part, path))
        why = QStringLiteral("%1 cannot be written.").arg(path);
    if (why) {
        QFile::remove(part);
        return QStringLiteral("The backup could not be made: %1").arg(*why);
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return std::nullopt;
}

Result<BackupInfo> inspect(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return refused(QStringLiteral("There is no backup file %1.").arg(path),
                       QStringLiteral("Restore"));
    return Database::engine() == Engine::PostgreSQL
               ? inspectDump(path, conninfoOf(Database::connection()))
               : inspectFile(path);
}

std::optional<QString> otherUsers()
{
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

Result<QString> restore(const QString& path, const QString& dataFolder)
{
    const auto info = inspect(path);
    if (!info)
        return info.refusal();
    const bool server = Database::engine() == Engine::PostgreSQL;
    if (const auto why = server ? notOwner() : std::nullopt)
        return refused(*why + QStringLiteral(" Nothing was changed."), QStringLiteral("Restore"));
    if (const auto who = otherUsers())
        return refused(QStringLiteral("The database is in use by %1. Close the program there "
                                      "and try again; nothing was changed.")
                           .arg(*who),
                       QStringLiteral("Restore"));
    const auto counters = ReceiptBook::counters();
    if (!counters)
        return counters.refusal();
    if (!QDir().mkpath(folder(dataFolder)))
        return refused(QStringLiteral("The backups folder %1 cannot be made, so no safety copy "
                                      "of the current data could be made; nothing was restored.")
                           .arg(folder(dataFolder)),
                       QStringLiteral("Restore"));
    const QString safety = freshPath(folder(dataFolder), QStringLiteral("before-restore-school"),
                                     server ? QStringLiteral("dump") : QStringLiteral("db"));
    if (const auto why = backup(safety))
        return refused(QStringLiteral("No safety copy of the current data could be made, so "
                                      "nothing was restored. %1")
                           .arg(*why),
                       QStringLiteral("Restore"));
    if (const auto why = server ? restoreAndLogServer(path, *info, safety)
                                : restoreSqlite(path, *info, dataFolder, safety))
        return refused(QStringLiteral("The backup could not be restored: %1\nThe data as it was "
                                      "is kept in %2.")
                           .arg(*why, safety),
                       QStringLiteral("Restore"));
    if (auto failed = keepCounters(*counters))
        return *failed;
    return safety;
}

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
    QDir().mkpath(folder(dataFolder));
    const QString safety = freshPath(folder(dataFolder), QStringLiteral("before-restore-school"),
                                     QStringLiteral("db"));
    if (QFileInfo::exists(file) && !QFile::copy(file, safety))
        return refused(QStringLiteral("No safety copy of the current data could be made in %1, "
                                      "so nothing was restored.")
                           .arg(folder(dataFolder)),
                       QStringLiteral("Restore"));
    const auto counters =
        QFileInfo::exists(file) ? countersOfFile(file) : QList<ReceiptBook::Counter>();
    // A journal left beside the old file belongs to it, never to the restored one.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(file + QLatin1String(suffix));
    if (const auto why = replaceFile(path, file))
        return refused(QStringLiteral("The backup could not be restored: %1").arg(*why),
                       QStringLiteral("Restore"));
    unlock.dismiss();
    ::close(fd); // the program's own open takes its shared lock
    auto done = Database::open(dataFolder);
    if (!done)
        done = logRestore(path, *info);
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
    return std::max<qint64>(0, before->toLongLong() - after->toLongLong());
}

} // namespace DatabaseBackup
