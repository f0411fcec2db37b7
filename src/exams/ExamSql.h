#pragma once

#include "core/DataAccess.h"
#include "core/Db.h"
#include "core/Result.h"

#include <QString>

// Small pieces the examination logic shares.
namespace ExamSql
{

// The number a text starts with (blanks first are skipped); 0 when it starts with none.
qint64 leadingNumber(const QString& text);

// True when the text is a whole number of digits only.
bool isWholeNumber(const QString& text);

// Commits the transaction, or the refusal that says it could not.
Check commit(Transaction& tx);

// A transaction that could not start refuses the save before anything is written.
Check started(const Transaction& tx);

} // namespace ExamSql
