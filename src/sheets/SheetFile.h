#pragma once

#include "Sheet.h"

#include <QString>

#include <optional>

// Writing a sheet to a file of either kind, whole or not at all, and reading one back.
namespace SheetFile
{

enum class Format { Xlsx, Csv };

// The fault, empty when the file was written.
QString write(const Sheet& sheet, Format format, const QString& path);

// The first worksheet of an XLSX file, or a CSV file as text cells (the formula guard taken
// off); the kind by the file's ending. Nothing, with the fault in error, when it cannot be read.
std::optional<Sheet> read(const QString& path, QString* error);

// Writes the bytes under a passing name beside the target and renames them onto it once whole.
QString save(const QByteArray& bytes, const QString& path);

// A target that is there but is no plain file (a device, a folder) is never written over.
std::optional<QString> targetFault(const QString& path);
QString cannotWrite(const QString& path, const QString& why);

} // namespace SheetFile
