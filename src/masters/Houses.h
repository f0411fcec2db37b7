#pragma once

#include <QString>
#include <optional>

// The school's houses; students hold their house by name.
namespace Houses
{

// Adds the house, or renames oldName to it (its students move with it). The name the list
// entry shows afterwards, or nothing when the name was refused.
std::optional<QString> save(const QString& name, const std::optional<QString>& oldName);

// Asks first; a house held by enrolled students stays.
bool remove(const QString& name);

} // namespace Houses
