#pragma once

#include "core/Db.h"

#include <QString>

// Small pieces the examination logic shares.
namespace ExamSql
{

// The number a text starts with (blanks first are skipped); 0 when it starts with none.
qint64 leadingNumber(const QString& text);

// True when the text is a whole number of digits only.
bool isWholeNumber(const QString& text);

} // namespace ExamSql
