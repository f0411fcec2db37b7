#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// Prints a report to a PDF file, or writes it as a spreadsheet, from the command line:
//   --report NAME.rpt [--title TEXT] [--selection TEXT] [--formula 'name = text']...
//   [--sort +{table.field}]... (--pdf OUT.pdf | --xlsx OUT.xlsx | --csv OUT.csv)
// Returns 0 when the file was written whole; otherwise writes the fault to stderr and returns
// non-zero. --data DIR is read by the caller; any other option, or --selection=TEXT, is refused
// with the usage line. The output is never written onto the database file.
// The usage fault of the arguments, checked before anything is opened; nothing when they are sound.
std::optional<QString> reportArgumentsFault(const QStringList& args);

// Whether the output would land on the database file, its journal or its write-ahead log.
bool isDatabaseFile(const QString& output, const QSqlDatabase& db);

// The fault is also handed back in faultText when given.
int runReportCommandLine(const QStringList& args, QSqlDatabase db, const QString& layoutsFolder,
                         const QString& schoolName, QString* faultText = nullptr);
