#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Due notices written from the command line, for a script:
//   --due-notices --session SESSION --installment NAME [--class CLASS] [--last-date dd/mm/yyyy]
//   (--pdf OUT.pdf | --folder DIR)
namespace DueNoticeCommand
{

// The usage fault of the arguments, checked before anything is opened; nothing when they are
// sound. --data DIR and --server CONNINFO are the caller's.
std::optional<QString> argumentsFault(const QStringList& args);

// Writes the notices on the open database: 0 when the file (or every file) was written whole;
// otherwise `tell` hears why and the code is 1 (2 for a fault of the arguments). Nobody owing
// anything writes no file and gives 1.
int run(const QStringList& args, const QSqlDatabase& db, const QDate& today,
        const std::function<void(const QString&)>& tell);

} // namespace DueNoticeCommand
