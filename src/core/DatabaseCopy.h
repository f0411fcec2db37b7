#pragma once

#include "core/Progress.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Moving a school to the server: every table of the folder's school.db, as of one moment and
// while no other program has the file open, into an empty server database, in one
// transaction, with the row counts of every table checked afterwards.
namespace DatabaseCopy
{

struct TableCount {
    QString table;
    qint64 source = 0;
    qint64 copied = 0;
};

// The counts of every table in *counts; the reason when nothing was copied (a server database
// that is not empty is refused and left untouched). progress counts the tables copied; stopped,
// nothing is copied.
std::optional<QString> copyToServer(const QString& folder, const QString& conninfo,
                                    QList<TableCount>* counts, const Progress& progress = {});

// orvanta --data DIR --copy-to-server CONNINFO: copies, prints the counts of every table and
// returns the exit code.
int runCommandLine(const QStringList& arguments);

} // namespace DatabaseCopy
