#pragma once

#include "core/Result.h"

#include <QStringList>

// The reasons offered on the student leave form; each reason is unique.
namespace LeaveReasons
{

Result<QStringList> all();
// Adds the reason (trimmed); refused when empty or already there. Gives what was stored.
Result<QString> add(const QString& reason);
// Renames a reason; renaming onto another existing reason is refused and the old one stays.
Result<QString> rename(const QString& oldReason, const QString& reason);
Check remove(const QString& reason);

} // namespace LeaveReasons
