#pragma once

#include "core/Result.h"
#include "masters/Teachers.h"
#include "sheets/SheetImport.h"

#include <QDate>
#include <QList>
#include <QStringList>

// Teachers taken in from a spreadsheet (XLSX or CSV): each row becomes what the Teachers'
// Details form would have held, checked as the form checks it and against the school, and all
// rows are stored in one save or none is.
namespace TeacherImport
{

// Its fields, in the template's order, and its words.
const SheetImport::Kind& kind();

struct Row {
    int line = 0; // the sheet's row, counting from 1 as a spreadsheet does
    Teachers::Teacher teacher;
    QString dobText, dojText; // the dates as the file gives them, dd/mm/yyyy when they are dates
    QStringList refusals;     // why the row cannot be taken; empty when it can
};

// Every teacher row under the headings with its refusals: the form's own checks (a name, dates
// that can be, the choices its lists offer), then the school's (the same name and date of birth
// in the file or among the teachers). A failed read refuses the whole check.
Result<QList<Row>> check(const Sheet& sheet, const SheetImport::Layout& layout, const QDate& today,
                         const SheetImport::Progress& progress = {});

// Stores every row in one save, each a new teacher with the next identification for his
// initials, and an audit row naming the file and the count. Refused, with nothing stored, when a
// row has a refusal (the school's checked again inside the save), when progress asks to stop,
// or when a change fails. Gives the number of teachers stored.
Result<int> store(const QList<Row>& rows, const QString& fileName, const QDate& today,
                  const SheetImport::Progress& progress = {});

} // namespace TeacherImport
