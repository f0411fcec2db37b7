#pragma once

#include <QString>
#include <optional>

// The school's houses; students hold their house by name.
namespace Houses
{

enum class Outcome { Saved, Refused, Failed };
struct SaveResult {
    Outcome outcome = Outcome::Refused;
    QString name; // what the list entry shows once saved
};

// Adds the house, or renames oldName to it (its students move with it). Refused: empty or
// already there; Failed: the store itself failed and nothing was written.
SaveResult save(const QString& name, const std::optional<QString>& oldName);

// Asks first; a house held by enrolled students stays.
bool remove(const QString& name);

} // namespace Houses
