/*
 * Keeps the backup settings and the last-backup date in the backupplan table, and takes and
 * rotates automatic backups when the program closes. backUpOnClosing reads the settings and uses
 * lastBackup to decide whether a backup is due. It then checks the folder, lets the caller's
 * Copier write the file, notes the date and, only if that succeeded, removes old automatic
 * backups. lastBackup takes the latest of the stored date and the newest backup files in the
 * default and chosen folders, so a file copied by hand also counts. ensureRow runs before each
 * write, so the updates, which have no where, find a row.
 */
#include "core/BackupPlan.h"

#include "core/Database.h"
#include "core/Db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace BackupPlan
{
namespace
{

const QString Stamp = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString Title = QStringLiteral("Backup Database");
// Only files with this prefix are rotated. Their names carry a zero-padded stamp, so sorting them
// by name sorts them by time.
const QString AutomaticPrefix = QStringLiteral("school-auto-");

QString defaultFolder(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("backups"));
}

QStringList backupPatterns(const QString& prefix)
{
    // With an empty prefix, as newestIn passes it, this matches every .db and .dump file,
    // hand-taken backups included.
    return {prefix + QStringLiteral("*.db"), prefix + QStringLiteral("*.dump")};
}

// The newest backup file in the folder, by the time it was written.
std::optional<QDateTime> newestIn(const QString& folder)
{
    const QFileInfoList found =
        QDir(folder).entryInfoList(backupPatterns(QString()), QDir::Files, QDir::Time);
    if (found.isEmpty())
        return std::nullopt;
    return found.first().lastModified();
}

// The row exists from the start; one deleted by hand comes back with the defaults.
Check ensureRow()
{
    // Inserts the defaults (automatic, every day, 10 kept) only when the table is empty, so
    // calling it before every write adds no second row.
    return Db::exec(QStringLiteral("insert into backupplan (automatic, everydays, keepcount) "
                                   "select 1, 1, 10 where not exists (select 1 from backupplan)"));
}

// Removes the oldest automatic backups beyond the number kept; backups taken by hand and
// safety copies are never removed.
std::optional<QString> rotate(const QString& folder, int keep)
{
    const QStringList automatic =
        QDir(folder).entryList(backupPatterns(AutomaticPrefix), QDir::Files, QDir::Name);
    QStringList notRemoved;
    // Sorted oldest first, so the first size minus keep names are removed: with 12 automatic
    // backups and 10 kept, indexes 0 and 1 go. A file that cannot be removed is named in the
    // warning, and the rest are still tried.
    for (qsizetype i = 0; i + keep < automatic.size(); ++i) {
        if (!QFile::remove(QDir(folder).filePath(automatic.at(i))))
            notRemoved << automatic.at(i);
    }
    if (notRemoved.isEmpty())
        return std::nullopt;
    return QStringLiteral("The older automatic backups %1 could not be removed from %2.")
        .arg(notRemoved.join(QStringLiteral(", ")), QDir::toNativeSeparators(folder));
}

// The folder is there and takes files: a USB disk that is not plugged in is never made as an
// empty folder on this PC's own disk.
std::optional<QString> unreachable(const Settings& s, const QString& folder)
{
    // Only the default folder is created; a chosen folder must already exist and be writable.
    if (s.folder.isEmpty() && QDir().mkpath(folder))
        return std::nullopt;
    const QFileInfo info(folder);
    if (info.isDir() && info.isWritable())
        return std::nullopt;
    return QStringLiteral("The backup folder %1 cannot be reached.")
        .arg(QDir::toNativeSeparators(folder));
}

QString closingWarning(const QString& why)
{
    return QStringLiteral("The automatic backup was not made. %1\nOrvanta closes all the same; "
                          "take a backup with Tools, Backup Database when you can.")
        .arg(why);
}

} // namespace

Result<Settings> settings()
{
    const auto rs =
        Db::read(QStringLiteral("select automatic, everydays, keepcount, folder from backupplan"));
    if (!rs)
        return rs.refusal();
    Settings s;
    // With no row yet, the Settings defaults are returned.
    if (rs->isEmpty())
        return s;
    s.automatic = rs->value(0).toInt() != 0;
    s.everyDays = rs->value(1).toInt();
    s.keep = rs->value(2).toInt();
    s.folder = rs->value(3).toString().trimmed();
    return s;
}

Check save(const Settings& s)
{
    // Both ranges are checked before the database is touched, and each Refusal names the box to go
    // back to.
    if (s.everyDays < 1 || s.everyDays > 365)
        return Refusal{QStringLiteral("TxtEveryDays"),
                       QStringLiteral("Give the days between automatic backups, 1 to 365."), Title,
                       Msg::Icon::Warning};
    if (s.keep < 1 || s.keep > 999)
        return Refusal{QStringLiteral("TxtKeep"),
                       QStringLiteral("Give how many automatic backups to keep, 1 to 999."), Title,
                       Msg::Icon::Warning};
    return Db::save([&]() -> Check {
        if (Check failed = ensureRow())
            return failed;
        // There is no where, so every row of the table takes the settings.
        return Db::exec(QStringLiteral("update backupplan set automatic = ?, everydays = ?, "
                                       "keepcount = ?, folder = '?'"),
                        {s.automatic ? 1 : 0, s.everyDays, s.keep, s.folder.trimmed()});
    });
}

QString folderFor(const Settings& s, const QString& dataFolder)
{
    return s.folder.isEmpty() ? defaultFolder(dataFolder) : s.folder;
}

Result<std::optional<QDateTime>> lastBackup(const QString& dataFolder)
{
    const auto s = settings();
    if (!s)
        return s.refusal();
    const auto stored = Db::value(QStringLiteral("select max(lastbackup) from backupplan"));
    if (!stored)
        return stored.refusal();
    std::optional<QDateTime> last;
    const auto later = [&last](const std::optional<QDateTime>& when) {
        if (when && when->isValid() && (!last || *when > *last))
            last = when;
    };
    // A null or unreadable stored date gives an invalid QDateTime, which later skips.
    later(QDateTime::fromString(stored->toString(), Stamp));
    later(newestIn(defaultFolder(dataFolder)));
    // With no folder chosen this is the default folder again, which changes nothing.
    later(newestIn(folderFor(*s, dataFolder)));
    return last;
}

Check noteBackup(const QDateTime& when)
{
    return Db::save([&]() -> Check {
        if (Check failed = ensureRow())
            return failed;
        // Another PC may have noted a later one meanwhile.
        return Db::exec(QStringLiteral("update backupplan set lastbackup = '?' where "
                                       "lastbackup is null or lastbackup < '?'"),
                        {when.toString(Stamp), when.toString(Stamp)});
    });
}

Result<std::optional<QString>> reminder(const QString& dataFolder, const QDateTime& now)
{
    const auto last = lastBackup(dataFolder);
    if (!last)
        return last.refusal();
    // When no backup was ever taken, the first message is given, worded differently from the one
    // for an old backup.
    if (!*last)
        return std::optional<QString>(QStringLiteral(
            "No backup of the school's data has been taken yet. Take one with Tools, Backup "
            "Database, and keep a copy away from this PC (on a USB disk)."));
    // With 7 days, a last backup at 10:00 on the 1st silences the reminder until 10:00 on the 8th;
    // from that moment on it shows.
    if ((*last)->addDays(ReminderDays) > now)
        return std::optional<QString>();
    return std::optional<QString>(
        QStringLiteral("No backup of the school's data is newer than %1 days: the last was taken "
                       "on %2. Take one now with Tools, Backup Database.")
            .arg(ReminderDays)
            .arg((*last)->toString(QStringLiteral("dd/MM/yyyy"))));
}

Closing backUpOnClosing(const QString& dataFolder, const QDateTime& now, const Copier& copy)
{
    const auto s = settings();
    // A failed read of the settings becomes a warning, not a refusal, so closing goes on.
    if (!s)
        return {std::nullopt, closingWarning(s.refusal().message)};
    if (!s->automatic)
        return {};
    const auto last = lastBackup(dataFolder);
    if (!last)
        return {std::nullopt, closingWarning(last.refusal().message)};
    // With no known backup one is always due. Otherwise it is due once everyDays have passed: with
    // everyDays 1 and a backup at 18:00 yesterday, one is due from 18:00 today.
    if (*last && (*last)->addDays(s->everyDays) > now)
        return {};
    const QString folder = folderFor(*s, dataFolder);
    if (const auto why = unreachable(*s, folder))
        return {std::nullopt, closingWarning(*why)};
    // A PostgreSQL database is backed up as a .dump and any other engine as a .db; both match the
    // rotation patterns.
    const bool server = Database::engine() == Database::Engine::PostgreSQL;
    const QString path =
        QDir(folder).filePath(AutomaticPrefix + now.toString(QStringLiteral("yyyy-MM-dd-HHmmss")) +
                              (server ? QStringLiteral(".dump") : QStringLiteral(".db")));
    if (const auto why = copy(path))
        return {std::nullopt, closingWarning(*why)};
    Closing done{path, std::nullopt};
    // The date is noted only after the copy succeeded. When noting fails, rotation is skipped, but
    // made still names the file written.
    if (const Check failed = noteBackup(now))
        done.warning = QStringLiteral("The automatic backup %1 was made, but its date could not "
                                      "be kept: %2")
                           .arg(QDir::toNativeSeparators(path), failed->message);
    else if (const auto why = rotate(folder, s->keep))
        done.warning = *why;
    return done;
}

} // namespace BackupPlan
