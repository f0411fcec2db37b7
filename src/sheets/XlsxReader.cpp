/*
 * Reads the first worksheet of an XLSX file into a Sheet. Zip unpacks one named part at a time
 * with a size cap. Workbook reads the parts in a fixed order: the workbook part for the first
 * sheet's relationship id, name and date system, the relationships part for that sheet's path,
 * then shared strings and cell styles. The worksheet comes last, because turning each cell into a
 * SheetCell looks up the strings and date styles already read. Each step sets the error text and
 * stops the read on its first failure.
 */
#include "XlsxReader.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <unzip.h>

#include <cmath>

namespace
{

// No part of a school's workbook comes near this; a larger one is refused, not unpacked.
constexpr qint64 MaxPartBytes = 256LL * 1024 * 1024;

// The zip file a workbook is, open for reading its parts.
class Zip
{
public:
    // unzOpen64 gives null for a file it cannot open as a zip; isOpen reports this.
    explicit Zip(const QString& path) : m_file(unzOpen64(QFile::encodeName(path).constData())) {}
    ~Zip()
    {
        if (m_file)
            unzClose(m_file);
    }
    Zip(const Zip&) = delete;
    Zip& operator=(const Zip&) = delete;

    bool isOpen() const { return m_file != nullptr; }
    bool has(const QString& name) const
    {
        // The final 1 asks for a case-sensitive name. Locating the name also makes that part the
        // current file, which part then opens.
        return unzLocateFile(m_file, name.toUtf8().constData(), 1) == UNZ_OK;
    }

    // The part unpacked; nothing when it is missing, damaged or larger than any workbook's.
    std::optional<QByteArray> part(const QString& name) const
    {
        if (!has(name) || unzOpenCurrentFile(m_file) != UNZ_OK)
            return std::nullopt;
        QByteArray bytes;
        // One 1 MiB buffer is reused. The loop stops once more than MaxPartBytes have gathered, so
        // memory grows at most one chunk past the cap.
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        int got = 0;
        while ((got = unzReadCurrentFile(m_file, chunk.data(), unsigned(chunk.size()))) > 0 &&
               bytes.size() <= MaxPartBytes)
            bytes.append(chunk.constData(), got);
        // Closing checks the part's CRC.
        const int closed = unzCloseCurrentFile(m_file);
        // A negative got is a read fault. A part cut off at the cap is refused rather than
        // returned short.
        if (got < 0 || closed != UNZ_OK || bytes.size() > MaxPartBytes)
            return std::nullopt;
        return bytes;
    }

private:
    unzFile m_file;
};

class Workbook
{
public:
    explicit Workbook(const QString& path) : m_zip(path) {}

    std::optional<Sheet> read(QString* error)
    {
        if (!m_zip.isOpen()) {
            *error = QStringLiteral("The file is not an XLSX workbook.");
            return std::nullopt;
        }
        const auto book = part(QStringLiteral("xl/workbook.xml"), error);
        if (!book)
            return std::nullopt;
        QString sheetId;
        Sheet sheet;
        // Besides the id and name, this sets m_date1904, which dateOf reads for every date cell.
        readWorkbook(*book, &sheetId, &sheet.name);
        const auto rels = part(QStringLiteral("xl/_rels/workbook.xml.rels"), error);
        if (!rels)
            return std::nullopt;
        const QString sheetPath = target(*rels, sheetId);
        if (sheetPath.isEmpty()) {
            *error = QStringLiteral("The workbook has no worksheet.");
            return std::nullopt;
        }
        // Strings and styles must be loaded before readSheet, since cell looks up both. Either
        // part may be absent.
        if (!readSharedStrings(error) || !readStyles(error))
            return std::nullopt;
        const auto data = part(sheetPath, error);
        if (!data || !readSheet(*data, &sheet, error))
            return std::nullopt;
        return sheet;
    }

private:
    bool has(const QString& name) const { return m_zip.has(name); }

    std::optional<QByteArray> part(const QString& name, QString* error) const
    {
        auto bytes = m_zip.part(name);
        if (!bytes)
            *error = QStringLiteral("The workbook cannot be read (%1).").arg(name);
        return bytes;
    }

    void readWorkbook(const QByteArray& xml, QString* sheetId, QString* sheetName)
    {
        QXmlStreamReader r(xml);
        while (!r.atEnd()) {
            if (r.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (r.name() == QLatin1String("workbookPr")) {
                const QString v = r.attributes().value(QLatin1String("date1904")).toString();
                m_date1904 = v == QLatin1String("1") || v == QLatin1String("true");
            } else if (r.name() == QLatin1String("sheet") && sheetId->isEmpty()) {
                for (const auto& a : r.attributes())
                    if (a.name() == QLatin1String("id"))
                        *sheetId = a.value().toString();
                *sheetName = r.attributes().value(QLatin1String("name")).toString();
            }
        }
    }

    static QString target(const QByteArray& xml, const QString& id)
    {
        QXmlStreamReader r(xml);
        while (!r.atEnd()) {
            if (r.readNext() != QXmlStreamReader::StartElement ||
                r.name() != QLatin1String("Relationship") ||
                r.attributes().value(QLatin1String("Id")) != id)
                continue;
            const QString t = r.attributes().value(QLatin1String("Target")).toString();
            // A target starting with / counts from the package root and loses the slash. Any other
            // target is relative to xl/, so worksheets/sheet1.xml gives xl/worksheets/sheet1.xml.
            return t.startsWith(u'/') ? t.mid(1) : QStringLiteral("xl/") + t;
        }
        return QString();
    }

    // Every text of a shared string, rich text runs joined; phonetic guides left out.
    static QString itemText(QXmlStreamReader& r, const QString& end)
    {
        QString text;
        // Counts how deep the reader is in rPh elements, so a t inside a phonetic run, even a
        // nested one, is skipped.
        int phonetic = 0;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (r.isEndElement() && r.name() == QLatin1String("rPh"))
                --phonetic;
            else if (r.isStartElement() && r.name() == QLatin1String("t") && phonetic == 0)
                text += r.readElementText();
            else if (r.isEndElement() && r.name() == end)
                break;
        }
        return text;
    }

    bool readSharedStrings(QString* error)
    {
        if (!has(QStringLiteral("xl/sharedStrings.xml")))
            return true;
        const auto xml = part(QStringLiteral("xl/sharedStrings.xml"), error);
        if (!xml)
            return false;
        QXmlStreamReader r(*xml);
        while (!r.atEnd()) {
            // The position of each si is the index a cell of type s gives as its value. An si with
            // no text still takes its place.
            if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("si"))
                m_strings.append(itemText(r, QStringLiteral("si")));
        }
        return !fault(r, error);
    }

    static bool isDateFormat(int id, const QString& code)
    {
        // Built-in format ids in these ranges count as dates without any code.
        if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
            return true;
        if (code.isEmpty())
            return false;
        QString plain = code;
        // Strips parts that print no date: quoted literals, bracketed parts, escaped characters,
        // and the _ and * padding pairs. So [h]:mm leaves :mm and is not a date, while dd/mm/yyyy
        // keeps its d and y. Only d or y marks a date, so a format of months alone does not.
        plain.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"|\\[[^\\]]*\\]|\\\\.|_.|\\*.")));
        return plain.contains(QRegularExpression(QStringLiteral("[dDyY]")));
    }

    bool readStyles(QString* error)
    {
        if (!has(QStringLiteral("xl/styles.xml")))
            return true;
        const auto xml = part(QStringLiteral("xl/styles.xml"), error);
        if (!xml)
            return false;
        // Custom codes are kept by id. An xf sees only the codes read before it.
        QHash<int, QString> codes;
        bool inCellXfs = false;
        QXmlStreamReader r(*xml);
        while (!r.atEnd()) {
            r.readNext();
            // The end of cellXfs is checked before the start-element filter below, which would
            // skip it. An xf outside cellXfs, such as one in cellStyleXfs, is not counted.
            if (r.isEndElement() && r.name() == QLatin1String("cellXfs"))
                inCellXfs = false;
            if (!r.isStartElement())
                continue;
            const auto a = r.attributes();
            if (r.name() == QLatin1String("numFmt"))
                codes.insert(a.value(QLatin1String("numFmtId")).toInt(),
                             a.value(QLatin1String("formatCode")).toString());
            else if (r.name() == QLatin1String("cellXfs"))
                inCellXfs = true;
            else if (inCellXfs && r.name() == QLatin1String("xf")) {
                const int id = a.value(QLatin1String("numFmtId")).toInt();
                // The list index is the xf's position in cellXfs, the same number a cell's s
                // attribute gives.
                m_dateStyles.append(isDateFormat(id, codes.value(id)));
            }
        }
        return !fault(r, error);
    }

    // "BC12" gives column 54 (from 0).
    static int columnOf(const QString& ref)
    {
        int column = 0;
        for (const QChar c : ref) {
            if (!c.isLetter())
                break;
            // Letters build a base-26 number with A as 1. For BC, B=2 and C=3 give 2*26+3 = 55,
            // which less one is 54. A ref starting with a digit gives -1.
            column = column * 26 + (c.toUpper().unicode() - u'A' + 1);
        }
        return column - 1;
    }

    QDate dateOf(double serial) const
    {
        // The time of day is floored away, so 45000.75 reads as day 45000.
        const qint64 days = qint64(std::floor(serial));
        // In the 1900 system, serial 1 gives the first of January 1900 and serial 59 the 28th of
        // February. Serial 61 counts from 30/12/1899 and gives the first of March, as serial 60
        // does too.
        if (m_date1904)
            return QDate(1904, 1, 1).addDays(days);
        // Serial 60 is 29/02/1900, a day that never was; days before it count from one later.
        return days < 61 ? QDate(1899, 12, 31).addDays(days) : QDate(1899, 12, 30).addDays(days);
    }

    SheetCell cell(const QString& type, int style, const QString& value,
                   const QString& inlineText) const
    {
        // Tested before the null check, because an inline string's text comes from is, not from v.
        if (type == QLatin1String("inlineStr"))
            return SheetCell::ofText(inlineText);
        // A c element with no v, such as a styled blank, becomes an Empty cell.
        if (value.isNull())
            return SheetCell();
        if (type == QLatin1String("s"))
            return SheetCell::ofText(m_strings.value(value.toInt()));
        if (type == QLatin1String("str") || type == QLatin1String("e"))
            return SheetCell::ofText(value);
        if (type == QLatin1String("b"))
            return SheetCell::ofText(value == QLatin1String("1") ? QStringLiteral("TRUE")
                                                                 : QStringLiteral("FALSE"));
        // Only the first 10 characters, the date part of an ISO date-time, are read.
        if (type == QLatin1String("d"))
            return SheetCell::ofDate(QDate::fromString(value.left(10), Qt::ISODate));
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            return SheetCell::ofText(value);
        // A style index past the list reads false. Negative numbers stay numbers even in a date
        // style.
        if (m_dateStyles.value(style) && number >= 0)
            return SheetCell::ofDate(dateOf(number));
        return SheetCell::ofNumber(number);
    }

    bool readSheet(const QByteArray& xml, Sheet* sheet, QString* error) const
    {
        QXmlStreamReader r(xml);
        int row = -1;
        while (!r.atEnd()) {
            r.readNext();
            if (!r.isStartElement())
                continue;
            if (r.name() == QLatin1String("row")) {
                const int given = r.attributes().value(QLatin1String("r")).toInt();
                // r counts from 1. A row without it follows the last one read, or is row 0 when it
                // comes first.
                row = given > 0 ? given - 1 : row + 1;
                continue;
            }
            if (r.name() != QLatin1String("c") || row < 0)
                continue;
            const auto a = r.attributes();
            const QString ref = a.value(QLatin1String("r")).toString();
            const QString type = a.value(QLatin1String("t")).toString();
            const int style = a.value(QLatin1String("s")).toInt();
            QString value;
            QString inlineText;
            // Reads the cell's children up to its end. A self-closing c still reports an end
            // element, so the loop then ends at once.
            while (!r.atEnd() && !(r.isEndElement() && r.name() == QLatin1String("c"))) {
                r.readNext();
                if (r.isStartElement() && r.name() == QLatin1String("v"))
                    value = r.readElementText();
                else if (r.isStartElement() && r.name() == QLatin1String("f"))
                    ++sheet->formulas;
                else if (r.isStartElement() && r.name() == QLatin1String("is"))
                    inlineText = itemText(r, QStringLiteral("is"));
            }
            // A cell without r goes just after its row's current last cell.
            const int column = ref.isEmpty() ? int(sheet->rows.value(row).size()) : columnOf(ref);
            // Refs beyond 1048576 rows or 16384 columns, counted from 0 here, are dropped. This
            // also bounds the padding below.
            if (column < 0 || row > 1048575 || column > 16383)
                continue;
            // Missing rows and cells are padded with Empty ones, so indexes match the worksheet's
            // own.
            while (sheet->rows.size() <= row)
                sheet->rows.append(QList<SheetCell>());
            auto& cells = sheet->rows[row];
            while (cells.size() <= column)
                cells.append(SheetCell());
            cells[column] = cell(type, style, value, inlineText);
        }
        return !fault(r, error);
    }

    static bool fault(const QXmlStreamReader& r, QString* error)
    {
        if (!r.hasError())
            return false;
        *error = QStringLiteral("The workbook is damaged: %1").arg(r.errorString());
        return true;
    }

    Zip m_zip;
    QStringList m_strings;
    QList<bool> m_dateStyles; // per cell style
    bool m_date1904 = false;
};

} // namespace

std::optional<Sheet> XlsxReader::read(const QString& path, QString* error)
{
    if (!QFileInfo(path).isFile()) {
        *error = QStringLiteral("%1 cannot be read: there is no such file.").arg(path);
        return std::nullopt;
    }
    return Workbook(path).read(error);
}
