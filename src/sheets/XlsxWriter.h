#pragma once

#include "Sheet.h"

#include <QString>

// Writes a sheet as an XLSX workbook of one worksheet: texts always as text cells (a text that
// starts with = is never a formula), numbers with their decimals (0.00 for amounts), dates as
// date cells shown dd/mm/yyyy, bold cells bold, columns about as wide as their texts.
class XlsxWriter
{
public:
    // Writes the file whole or not at all; returns the fault, empty when written.
    static QString write(const Sheet& sheet, const QString& path);
};
