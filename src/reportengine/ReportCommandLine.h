#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Prints a report to a PDF file from the command line:
//   --report NAME.rpt [--title TEXT] [--selection TEXT] [--formula 'name = text']...
//   [--sort +{table.field}]... --pdf OUT.pdf
// Returns 0 when the PDF was written; otherwise writes the fault to stderr and returns non-zero.
// Options it does not know are the caller's (such as --data DIR, which takes a value).
int runReportCommandLine(const QStringList& args, QSqlDatabase db, const QString& layoutsFolder,
                         const QString& schoolName);
