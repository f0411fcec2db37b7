#pragma once

#include "core/Result.h"
#include "sheets/SheetImport.h"

#include <QList>
#include <QStringList>

// Stoppages taken in from a spreadsheet (XLSX or CSV): each row a name and a fee, checked as
// the Stoppage Details form checks them and against the school, and all rows stored in one
// save or none.
namespace StoppageImport
{

// Its fields, in the template's order, and its words.
const SheetImport::Kind& kind();

struct Row {
    int line = 0;         // the sheet's row, counting from 1 as a spreadsheet does
    QString name;         // as it will be stored: in capitals
    QString fee;          // as the file gives it
    QStringList refusals; // why the row cannot be taken; empty when it can
};

// Every stoppage row under the headings with its refusals: the form's own checks, then the
// school's (a stoppage of that name in the file or in the school). A failed read refuses the
// whole check.
Result<QList<Row>> check(const Sheet& sheet, const SheetImport::Layout& layout,
                         const SheetImport::Progress& progress = {});

// Stores every row in one save, numbered after the largest, with an audit row naming the file
// and the count. Refused, with nothing stored, when a row has a refusal (the school's checked
// again inside the save), when progress asks to stop, or when a change fails. Gives the number
// of stoppages stored.
Result<int> store(const QList<Row>& rows, const QString& fileName,
                  const SheetImport::Progress& progress = {});

} // namespace StoppageImport
