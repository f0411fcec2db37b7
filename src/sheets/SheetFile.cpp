#include "SheetFile.h"

#include "CsvWriter.h"
#include "XlsxWriter.h"

#include <QFileInfo>

namespace SheetFile
{

QString write(const Sheet& sheet, Format format, const QString& path)
{
    return format == Format::Xlsx ? XlsxWriter::write(sheet, path) : CsvWriter::write(sheet, path);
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
