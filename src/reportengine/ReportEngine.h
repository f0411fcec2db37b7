#pragma once

#include "FormulaParser.h"
#include "PageModel.h"
#include "SqlCondition.h"
#include "sheets/SheetFile.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What the program hands to a printout.
struct ReportRequest {
    QString layoutFile;                // full path of the layout
    QString title;                     // empty: the layout's own title
    QString selection;                 // record selection; empty selects every record
    QList<FormulaAssignment> formulas; // by index; entries without a name are skipped
    QStringList sortFields;            // "+{table.field}", "-{table.field}", "{@name}" by index
    QDate printDate = QDate::currentDate();
};

struct ReportOutcome {
    std::optional<PageModel> model;
    QString error; // names the layout file and the fault
    bool ok() const { return model.has_value(); }
};

// A printout whose copies are counted (a receipt): `next` gives the pages the next copy carries
// (nothing: no copy is made, the fault already told), `made` counts a copy printed or saved as
// PDF. A preview is no copy.
struct ReportCopies {
    std::function<std::optional<PageModel>()> next;
    std::function<void()> made;
    bool counted() const { return bool(next); }
};

// Runs a layout against the database: reads it, checks and binds every formula, selects, sorts
// and lays the rows out into pages.
class ReportEngine
{
public:
    static ReportOutcome render(const ReportRequest& request, QSqlDatabase db);

    // Returns an error text, empty when the PDF was written.
    static QString renderPdf(const ReportRequest& request, QSqlDatabase db, const QString& pdfPath);

    // Writes the printout as a spreadsheet (XLSX or CSV), whole or not at all; returns an
    // error text, empty when the file was written.
    static QString renderSheet(const ReportRequest& request, QSqlDatabase db,
                               SheetFile::Format format, const QString& path);

    // The select statement the report runs, for measuring it on its own.
    static std::optional<SqlText> statement(const ReportRequest& request, QSqlDatabase db,
                                            QString* error);
};
