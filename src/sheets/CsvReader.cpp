/*
 * Turns UTF-8 bytes, read from memory or from a file, into rows of text fields. parse guesses the
 * separator from the first record. It then walks the text once, tracking quoted and unquoted
 * fields, and ends a row on CR, LF or CRLF outside quotes. A failure gives an empty optional and
 * writes a message into error.
 */
#include "CsvReader.h"

#include <QFile>
#include <QStringDecoder>

namespace
{

// The separator is the one of comma and semicolon the first record holds more of.
QChar separatorOf(const QString& text)
{
    int commas = 0;
    int semicolons = 0;
    bool quoted = false;
    // A quote flips the quoted state, so separators and line breaks inside quotes are not counted;
    // a tie, including none of either, gives a comma.
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted && c == u',')
            ++commas;
        else if (!quoted && c == u';')
            ++semicolons;
    }
    return semicolons > commas ? QChar(u';') : QChar(u',');
}

} // namespace

std::optional<CsvTable> CsvReader::parse(const QByteArray& bytes, QString* error)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError()) {
        *error = QStringLiteral("The file is not UTF-8 text; save it as \"CSV UTF-8\".");
        return std::nullopt;
    }
    // A leading byte order mark is dropped so that the first field does not begin with it.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    CsvTable table;
    table.separator = separatorOf(text);
    QStringList row;
    QString field;
    bool quoted = false;     // inside a quoted field
    bool fieldBegun = false; // something of the current row was read
    int line = 1;
    int quoteLine = 0;
    const auto endRow = [&] {
        row.append(field);
        table.rows.append(row);
        row.clear();
        field.clear();
        fieldBegun = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // A doubled quote inside quotes is one literal quote, so "a""b" reads as a"b.
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field.append(u'"');
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                if (c == u'\n')
                    ++line;
                field.append(c);
            }
            continue;
        }
        // A quote opens a quoted field only at a field's start. Anywhere else it is kept as text,
        // and text after a closing quote is appended to the same field.
        if (c == u'"' && field.isEmpty()) {
            quoted = true;
            quoteLine = line;
            fieldBegun = true;
        } else if (c == table.separator) {
            row.append(field);
            field.clear();
            fieldBegun = true;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            ++line;
            endRow();
        } else {
            field.append(c);
            fieldBegun = true;
        }
    }
    if (quoted) {
        *error = QStringLiteral("A quote opened on line %1 is never closed.").arg(quoteLine);
        return std::nullopt;
    }
    // A last line with no line break still becomes a row, while a trailing break adds no empty
    // row: a,b, a break and c give two rows.
    if (fieldBegun || !row.isEmpty())
        endRow();
    return table;
}

std::optional<CsvTable> CsvReader::readFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return parse(file.readAll(), error);
}

QString CsvReader::unguarded(const QString& field)
{
    static const QString guarded = QStringLiteral("=+-@\t\r");
    // The apostrophe is dropped only before one of these characters and only when more follows:
    // '=1 becomes =1, while 'abc and a lone ' stay as they are.
    if (field.size() > 1 && field.front() == u'\'' && guarded.contains(field.at(1)))
        return field.mid(1);
    return field;
}
