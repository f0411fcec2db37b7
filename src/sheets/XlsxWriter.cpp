/*
 * Writes a sheet as XLSX through libxlsxwriter. Writer opens a workbook on a file name and puts
 * each non-empty cell as a number, date or string with a cached format. It sets column widths and
 * keeps the first library fault, and close writes the file. XlsxWriter::write checks the target
 * and the worksheet limits, has Writer fill a temporary file, then reads it back and saves it onto
 * the target through SheetFile::save.
 */
#include "XlsxWriter.h"

#include "SheetFile.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>

namespace
{

constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;
constexpr int MaxText = 32767; // characters a cell holds

// A worksheet name is at most 31 characters, without []:*?/\ .
QString sheetName(const QString& name)
{
    QString clean = name;
    // Class 5/A becomes Class 5-A, and a name of spaces alone becomes Sheet1.
    clean.replace(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")), QStringLiteral("-"));
    clean = clean.trimmed().left(31);
    return clean.isEmpty() ? QStringLiteral("Sheet1") : clean;
}

// 0.00 for amounts; a number without decimals given shows as it is.
QByteArray numberFormat(int decimals)
{
    if (decimals < 0)
        return QByteArray();
    // decimals 2 gives 0.00 and 0 gives 0. The empty result means no number format is set.
    return decimals == 0 ? QByteArray("0") : "0." + QByteArray(decimals, '0');
}

class Writer
{
public:
    // workbook_new gives null when the workbook cannot be made, and write reports this.
    explicit Writer(const QString& path) : m_book(workbook_new(QFile::encodeName(path).constData()))
    {
    }

    QString write(const Sheet& sheet)
    {
        if (!m_book)
            return QStringLiteral("the workbook could not be started");
        m_sheet = workbook_add_worksheet(m_book, sheetName(sheet.name).toUtf8().constData());
        if (!m_sheet)
            return QStringLiteral("the worksheet could not be added");
        // Every column starts at width 8, and a cell raises it to its text length plus 2, capped
        // at 60. A 10-character text gives 12.
        QList<int> widths(sheet.columnCount(), 8);
        // Rows stop at the first fault noted; the widths are still set and the fault is returned.
        for (int r = 0; r < sheet.rows.size() && m_error == LXW_NO_ERROR; ++r) {
            const auto& row = sheet.rows.at(r);
            // A title or a group's heading alone on its row runs on over the empty cells: it
            // sets no column's width.
            const auto filled = std::count_if(
                row.cbegin(), row.cend(), [](const SheetCell& cell) { return !cell.isEmpty(); });
            for (int c = 0; c < row.size(); ++c) {
                put(r, c, row.at(c));
                if (filled > 1)
                    widths[c] =
                        std::min(60, std::max(widths[c], int(row.at(c).plainText().size()) + 2));
            }
        }
        for (int c = 0; c < widths.size(); ++c)
            worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c), widths.at(c), nullptr);
        return m_error == LXW_NO_ERROR ? QString() : QString::fromUtf8(lxw_strerror(m_error));
    }

    // Writes the file; the fault, empty when written.
    QString close()
    {
        const lxw_error closed = workbook_close(m_book);
        // Cleared so the destructor does not close the workbook a second time. If close is never
        // called, the destructor still closes it.
        m_book = nullptr;
        return closed == LXW_NO_ERROR ? QString() : QString::fromUtf8(lxw_strerror(closed));
    }

    ~Writer()
    {
        if (m_book)
            workbook_close(m_book);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

private:
    void note(lxw_error error)
    {
        // Only the first fault is kept, so later calls cannot hide it.
        if (m_error == LXW_NO_ERROR)
            m_error = error;
    }

    void putText(int r, int c, const QString& text, lxw_format* format)
    {
        // left counts UTF-16 units, so at most 32767 units are converted and written.
        note(worksheet_write_string(m_sheet, lxw_row_t(r), lxw_col_t(c),
                                    text.left(MaxText).toUtf8().constData(), format));
    }

    void put(int r, int c, const SheetCell& cell)
    {
        using K = SheetCell::Kind;
        if (cell.isEmpty())
            return;
        // NaN and infinity fall through to the text branch and are written as plainText prints
        // them.
        if (cell.kind == K::Number && std::isfinite(cell.number)) {
            note(worksheet_write_number(m_sheet, lxw_row_t(r), lxw_col_t(c), cell.number,
                                        format(numberFormat(cell.decimals), cell.bold)));
        } else if (cell.kind == K::Date && cell.date.year() >= 1900 && cell.date.year() <= 9999) {
            // Dates outside the years 1900 to 9999 also fall through and are written as dd/mm/yyyy
            // text.
            lxw_datetime when{cell.date.year(), cell.date.month(), cell.date.day(), 0, 0, 0};
            note(worksheet_write_datetime(m_sheet, lxw_row_t(r), lxw_col_t(c), &when,
                                          format("dd/mm/yyyy", cell.bold)));
        } else {
            // Text is a string cell whatever it starts with: never a formula.
            putText(r, c, cell.plainText(), format(QByteArray(), cell.bold));
        }
    }

    lxw_format* format(const QByteArray& numberFormat, bool bold)
    {
        // A plain cell gets no format at all and takes the workbook's default.
        if (numberFormat.isEmpty() && !bold)
            return nullptr;
        // 0.00 in bold gives the key 0.00|b, so each mix of number format and bold is added to the
        // workbook once.
        const QByteArray key = numberFormat + (bold ? "|b" : "");
        if (lxw_format* known = m_formats.value(key))
            return known;
        lxw_format* made = workbook_add_format(m_book);
        if (!numberFormat.isEmpty())
            format_set_num_format(made, numberFormat.constData());
        if (bold)
            format_set_bold(made);
        m_formats.insert(key, made);
        return made;
    }

    lxw_workbook* m_book;
    lxw_worksheet* m_sheet = nullptr;
    QHash<QByteArray, lxw_format*> m_formats; // owned by the workbook
    lxw_error m_error = LXW_NO_ERROR;
};

} // namespace

QString XlsxWriter::write(const Sheet& sheet, const QString& path)
{
    if (const auto fault = SheetFile::targetFault(path))
        return *fault;
    if (sheet.rows.size() > MaxRows || sheet.columnCount() > MaxColumns)
        return SheetFile::cannotWrite(path, QStringLiteral("more rows or columns than a "
                                                           "worksheet holds"));
    // libxlsxwriter writes a file by name: a private temporary one, then copied to the target
    // under a passing name and renamed once whole, as any saved file.
    QTemporaryFile temp(QDir::temp().filePath(QStringLiteral("orvanta-XXXXXX.xlsx")));
    // Opening creates the file under a unique name. It is closed again so the library can write it
    // by name, and it is removed when temp goes out of scope.
    if (!temp.open())
        return SheetFile::cannotWrite(path, temp.errorString());
    temp.close();
    Writer writer(temp.fileName());
    QString fault = writer.write(sheet);
    // close runs even after a fault in write, and the earlier fault is the one reported.
    const QString closed = writer.close();
    if (fault.isEmpty())
        fault = closed;
    if (!fault.isEmpty())
        return SheetFile::cannotWrite(path, fault);
    if (!temp.open())
        return SheetFile::cannotWrite(path, temp.errorString());
    return SheetFile::save(temp.readAll(), path);
}
