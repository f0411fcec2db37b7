/*
 * Chooses the reader or writer by format or by file ending, and turns a CSV table into a sheet of
 * text cells. save refuses a target that is a folder or device, then writes through QSaveFile;
 * both writers end in save.
 */
#include "SheetFile.h"

#include "CsvReader.h"
#include "CsvWriter.h"
#include "XlsxReader.h"
#include "XlsxWriter.h"

#include <QFileInfo>
#include <QSaveFile>

namespace SheetFile
{

QString write(const Sheet& sheet, Format format, const QString& path)
{
    return format == Format::Xlsx ? XlsxWriter::write(sheet, path) : CsvWriter::write(sheet, path);
}

std::optional<Sheet> read(const QString& path, QString* error)
{
    // Only the ending decides: any other name, even .xls, is read as CSV.
    if (path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        return XlsxReader::read(path, error);
    const auto table = CsvReader::readFile(path, error);
    if (!table)
        return std::nullopt;
    Sheet sheet;
    // completeBaseName keeps every dot but the last, so class.list.csv gives the sheet name
    // class.list.
    sheet.name = QFileInfo(path).completeBaseName();
    for (const QStringList& fields : table->rows) {
        QList<SheetCell> row;
        row.reserve(fields.size());
        // Empty fields stay Empty cells rather than empty Text. No CSV cell ever becomes a number
        // or a date.
        for (const QString& field : fields)
            row.append(field.isEmpty() ? SheetCell()
                                       : SheetCell::ofText(CsvReader::unguarded(field)));
        sheet.rows.append(row);
    }
    return sheet;
}

QString save(const QByteArray& bytes, const QString& path)
{
    if (const auto fault = targetFault(path))
        return *fault;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return cannotWrite(path, file.errorString());
    // A short write or a failed commit returns before anything is committed. The uncommitted
    // QSaveFile then drops its temporary file, and the target keeps its old contents.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return cannotWrite(path, file.errorString());
    return QString();
}

std::optional<QString> targetFault(const QString& path)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        return cannotWrite(path, QStringLiteral("it is not a plain file"));
    return std::nullopt;
}

QString cannotWrite(const QString& path, const QString& why)
{
    return QStringLiteral("%1 cannot be written: %2").arg(path, why);
}

} // namespace SheetFile
