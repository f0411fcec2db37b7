#pragma once

#include "core/Result.h"
#include "sheets/SheetImport.h"

#include <QString>

#include <functional>

// The save every import from a spreadsheet shares: all rows in one save or none, the progress
// asked as it goes (a stop refuses the whole save), and an audit row naming the count and file.
namespace ImportSave
{

// "The import was stopped. No teacher was stored."
Refusal stopped(const SheetImport::Kind& kind);
// Why the sheet's row (counting from 1) cannot be taken.
Refusal rowRefused(const SheetImport::Kind& kind, int line, const QString& why);

struct Run {
    QString auditKind;
    QString fileName;
    int count = 0; // the rows to store
    int steps = 0; // where the progress ends; 0: at count
    SheetImport::Progress progress;
};

// Runs work in one save, then asks the progress at its end and records the audit row. Refused,
// with nothing stored, when there is no row, when work refuses or when the progress asks to
// stop. Gives the count stored.
Result<int> save(const SheetImport::Kind& kind, const Run& run, const std::function<Check()>& work);

} // namespace ImportSave
