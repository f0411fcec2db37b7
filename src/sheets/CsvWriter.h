#pragma once

#include "Sheet.h"

#include <QByteArray>
#include <QString>

// Writes a sheet as CSV (RFC 4180): UTF-8 with a byte order mark, so spreadsheet programs
// read Indian scripts right; comma separated, CRLF line ends, a field with a comma, quote or
// line break in double quotes. Numbers are plain (1234.50), dates dd/mm/yyyy.
// A text starting with =, +, -, @, a tab or a carriage return gets a leading apostrophe, so a
// spreadsheet shows it as text and never runs it as a formula (CsvReader::unguarded takes it off).
class CsvWriter
{
public:
    static QByteArray toCsv(const Sheet& sheet);
    static QString field(const SheetCell& cell);
    // Writes the file whole or not at all; returns the fault, empty when written.
    static QString write(const Sheet& sheet, const QString& path);
};
