#pragma once

#include "core/Result.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

// The backups a school keeps without thinking of them: one taken when the program closes if the
// last is older than a set number of days, the newest few of those kept (on a USB disk, if the
// school chooses a folder there), and a reminder at login when no backup is recent. The date of
// the last backup is kept in the database, so on a server every PC knows it.
namespace BackupPlan
{

struct Settings {
    bool automatic = true;
    int everyDays = 1; // a backup at closing when the last is at least this old
    int keep = 10;     // automatic backups kept, the newest
    QString folder;    // empty: the data folder's backups folder
};

// Days without a backup after which the login reminds.
inline constexpr int ReminderDays = 7;

Result<Settings> settings();
// Refuses days or a count out of range, naming the box.
Check save(const Settings& settings);

// Where automatic backups go.
QString folderFor(const Settings& settings, const QString& dataFolder);

// When the last backup was taken: the later of the date the database keeps and the newest
// backup file in the folders. Nothing when none is known.
Result<std::optional<QDateTime>> lastBackup(const QString& dataFolder);

// Keeps the date of a backup just taken (by any means) in the database.
Check noteBackup(const QDateTime& when);

// The warning at login when no backup is newer than ReminderDays days.
Result<std::optional<QString>> reminder(const QString& dataFolder, const QDateTime& now);

// What closing did: the backup made, or the warning to show. Neither when none was due.
struct Closing {
    std::optional<QString> made;
    std::optional<QString> warning;
};
// Writes a checked backup to the path; the reason when it could not.
using Copier = std::function<std::optional<QString>(const QString& path)>;
// The backup taken when the program closes, when one is due, and the rotation of the folder.
// Nothing here stops the program from closing: every fault becomes the warning.
Closing backUpOnClosing(const QString& dataFolder, const QDateTime& now, const Copier& copy);

} // namespace BackupPlan
