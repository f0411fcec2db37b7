#pragma once

#include "core/Progress.h"
#include "core/Result.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

// Copies of the school's data: a backup taken while the program runs, a restore that replaces
// the database only with a copy it has checked, and compacting. The SQLite file is copied page by
// page with SQLite's backup functions; the server database with pg_dump and pg_restore of the
// server's major version. Both count as they go, in pages of the file or tables of the server,
// and stop when told: a stopped backup leaves no file, a stopped restore changes nothing.
namespace DatabaseBackup
{

// What a backup holds, read from the copy itself.
struct BackupInfo {
    QString school;
    QDateTime taken;
    int version = 0;
    qint64 parts = 0; // what restoring it counts: pages of a file, tables of a server backup
};

// <data folder>/backups, where backups go unless the user chooses otherwise.
QString folder(const QString& dataFolder);
// school-YYYY-MM-DD-HHMM.db, or .dump for the server.
QString defaultName(const QDateTime& when);
// The newest backup in the data folder's backups folder, if there is one.
std::optional<QString> newest(const QString& dataFolder);

// Where the program's database is, taken in the thread that opened it.
struct Source {
    bool server = false;
    QString file;     // SQLite
    QString conninfo; // PostgreSQL
};
Source source();

// The count shown while a backup or restore runs, with %1 for what is done and %2 for the total.
QString backupCountText(const Source& from);
QString restoreCountText();

// Writes a consistent copy of the open database to path (an existing file there is replaced
// only by a copy that passed its check). The reason when no good copy was made. The second
// form runs in any thread: it opens its own connection to the source, and reports to progress
// from that thread. Stopped, it gives Progress::cancelled()'s message.
std::optional<QString> backup(const QString& path, const Progress& progress = {});
std::optional<QString> backup(const QString& path, const Source& from,
                              const Progress& progress = {});

// Opens a backup apart from the program's database and checks it: readable, undamaged, a school
// database of a version this program reads.
Result<BackupInfo> inspect(const QString& path);

// Who else uses the open database (other connections of this program, other programs or PCs),
// or nothing when this program is its only user.
std::optional<QString> otherUsers();

// Replaces the open database by the backup after checking it and keeping a safety copy of the
// current data in the backups folder, then opens it again (upgraded when it is older). Nothing
// changes when it is refused or stopped (Progress::cancelled()). Gives the safety copy's path.
// The count covers the safety copy and then the backup put in place.
Result<QString> restore(const QString& path, const QString& dataFolder,
                        const Progress& progress = {});

// The same for the SQLite file of a folder when no program has it open, damaged or not (the
// safety copy is then the file as it is). For the command line.
Check restoreFile(const QString& path, const QString& dataFolder);

// Runs VACUUM; gives the bytes freed.
Result<qint64> compact();

} // namespace DatabaseBackup
