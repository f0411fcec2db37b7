/*
 * Turns a sheet into CSV bytes. field guards and quotes one cell's text, toCsv joins each row's
 * fields behind the byte order mark, and write passes the result to SheetFile::save.
 */
#include "CsvWriter.h"

#include "SheetFile.h"

namespace
{

bool looksLikeFormula(const QString& text)
{
    static const QString starts = QStringLiteral("=+-@\t\r");
    return !text.isEmpty() && starts.contains(text.front());
}

} // namespace

QString CsvWriter::field(const SheetCell& cell)
{
    QString text = cell.plainText();
    // Only Text cells are guarded, so a Number such as -5 stays -5. For example, =A1 becomes '=A1,
    // and since it holds no separator or quote it is returned unquoted.
    if (cell.kind == SheetCell::Kind::Text && looksLikeFormula(text))
        text.prepend(u'\'');
    // A semicolon is quoted as well, so a reader that picks the semicolon as separator still keeps
    // the field whole.
    const bool quote = text.contains(u',') || text.contains(u';') || text.contains(u'"') ||
                       text.contains(u'\n') || text.contains(u'\r');
    if (!quote)
        return text;
    // Quotes inside the field are doubled before it is wrapped, so a"b is written as "a""b".
    text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + text + u'"';
}

QByteArray CsvWriter::toCsv(const Sheet& sheet)
{
    QByteArray out("\xEF\xBB\xBF");
    const int columns = sheet.columnCount();
    for (const auto& row : sheet.rows) {
        QStringList fields;
        // row.value(c) gives an Empty cell past the end of a short row, so every line has as many
        // fields as the widest row.
        for (int c = 0; c < columns; ++c)
            fields.append(field(row.value(c)));
        out += fields.join(u',').toUtf8();
        out += "\r\n";
    }
    return out;
}

QString CsvWriter::write(const Sheet& sheet, const QString& path)
{
    return SheetFile::save(toCsv(sheet), path);
}
