#pragma once

#include "core/Result.h"

#include <QString>
#include <QStringList>
#include <optional>

// The categories terms belong to.
namespace Categories
{

Result<QStringList> list();

// Adds the category, or renames oldName to it with its terms. Gives the name the list shows.
// A name already there is refused and the old name stays.
Result<QString> save(const QString& typed, const std::optional<QString>& oldName);

// Removes the category, its terms and the tests of those terms (same term name and session).
// Refused while any of those tests has marks, so no marks are lost with it.
Check remove(const QString& category);

} // namespace Categories
