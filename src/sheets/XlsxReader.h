#pragma once

#include "Sheet.h"

#include <QString>

#include <optional>

// Reads the first worksheet of an XLSX workbook: texts (shared, inline, formula results) as
// text, numbers as numbers, numbers in a date format as dates, TRUE/FALSE as text; a formula
// gives the value it last showed.
class XlsxReader
{
public:
    // Nothing, with the fault in error, for a file that is not a readable workbook.
    static std::optional<Sheet> read(const QString& path, QString* error);
};
