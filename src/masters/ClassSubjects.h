#pragma once

#include <QString>
#include <optional>

// Subjects taught in class-sections.
namespace ClassSubjects
{

// classid of a class-section text; a class without sections ("V-") matches an empty or
// missing section when allowNullSection, else only an empty one.
std::optional<int> classIdOf(const QString& classSection, bool allowNullSection);

// Writes the subject for the class-section with no periods and level 1.
bool assign(const QString& classSection, const QString& subject);

enum class Removal { Removed, Declined, Failed };
// Removes the subject from the class-section and its periods in the time table, asking first
// when the time table holds any.
Removal remove(const QString& classSection, const QString& subject);

} // namespace ClassSubjects
