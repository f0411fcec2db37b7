#pragma once

#include "core/DatabaseBackup.h"

#include <QString>
#include <optional>

class QWidget;

// The backups the program takes and asks for by itself, around the login and the closing.
namespace AutomaticBackup
{

// Writes a checked backup in a thread of its own while the windows keep painting, its count
// shown on shown (which may stop it); the reason when it could not be made.
std::optional<QString> copyInBackground(const QString& path, const DatabaseBackup::Source& source,
                                        const Progress& shown = {});

// The same with a progress bar counting it, and Cancel.
std::optional<QString> copyCounted(QWidget* parent, const QString& path,
                                   const DatabaseBackup::Source& source);

// At login: a warning when no backup is recent.
void remind();

// When the program closes: the backup, when one is due, with its count; a fault or a stop is a
// warning and the program closes all the same.
void backUpOnClosing(QWidget* parent);

} // namespace AutomaticBackup
