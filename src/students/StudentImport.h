#pragma once

#include "core/Result.h"
#include "sheets/Sheet.h"
#include "sheets/SheetImport.h"
#include "students/Admissions.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Students taken in from a spreadsheet (XLSX or CSV): each row becomes what the admission form
// would have held, checked as the admission checks it and against the school, and all rows are
// admitted in one save or none is.
namespace StudentImport
{

using Field = SheetImport::Field;
using Layout = SheetImport::Layout;
using Progress = SheetImport::Progress;

// Its fields, in the template's order, and its words.
const SheetImport::Kind& kind();

// Values for cells left blank, and the session the students join.
struct Options {
    QString session;
    QString joinDate; // dd/mm/yyyy; empty: none
    QString sex;      // "FEMALE", "MALE" or empty
};

struct Row {
    int line = 0; // the sheet's row, counting from 1 as a spreadsheet does
    Admissions::Form form;
    QString enrolNo;      // as given in the file (normalised); empty: the next serial
    QStringList refusals; // why the row cannot be taken; empty when it can
    QString note;         // what would make it a partial entry
};

// Every student row under the headings with its refusals: the admission's checks, then the
// school's (class-sections, routes and stoppages that exist, enrolment numbers of the session
// not taken, the same name, father and date of birth in the file or in the school). Rows of one
// cell or with no field filled (titles, group and total rows of an exported list) are passed
// over. A failed read refuses the whole check.
Result<QList<Row>> check(const Sheet& sheet, const Layout& layout, const Options& options,
                         const Progress& progress = {});

// Admits every row in one save, as the admission does: each his enrolment number (the given
// one, or the serials after the session's highest), his place in his class and his dues; an
// audit row names the file and the count. Refused, with nothing stored, when any row has a
// refusal (checked again inside the save), when progress asks to stop, or when a change fails.
// Gives the number of students admitted.
Result<int> admit(const QList<Row>& rows, const Options& options, const QString& fileName,
                  const Progress& progress = {});

} // namespace StudentImport
