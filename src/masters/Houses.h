#pragma once

#include "core/Result.h"

#include <QString>
#include <QStringList>
#include <optional>

// The school's houses; students hold their house by name.
namespace Houses
{

// The houses, in the order they were made.
Result<QStringList> list();

// Adds the house, or renames oldName to it (its students move with it, in one transaction).
// Gives the name stored.
Result<QString> save(const QString& name, const std::optional<QString>& oldName);

// Deletes the house unless enrolled students hold it.
Check remove(const QString& name);

} // namespace Houses
