#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct CsvTable {
    QList<QStringList> rows;
    QChar separator = u',';
};

// Reads CSV as RFC 4180 has it: fields in double quotes may hold the separator, doubled quotes
// and line breaks. UTF-8 with or without a byte order mark; comma or semicolon separated (the
// one the first line has more of); CRLF or LF line ends. Fields are not trimmed.
class CsvReader
{
public:
    // Nothing, with the fault in error, when the text is not UTF-8 or a quote is never closed.
    static std::optional<CsvTable> parse(const QByteArray& bytes, QString* error);
    static std::optional<CsvTable> readFile(const QString& path, QString* error);
    // A text the writer guarded against being run as a formula, as it was ('=A1 gives =A1).
    static QString unguarded(const QString& field);
};
