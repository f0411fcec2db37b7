#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

// Subjects taught in class-sections.
namespace ClassSubjects
{

// classid of a class-section text; a class without sections ("V-") matches an empty or
// missing section when allowNullSection, else only an empty one. Nothing when there is none.
Result<std::optional<int>> classIdOf(const QString& classSection, bool allowNullSection);

// A class-section text and a subject text.
using Pair = std::pair<QString, QString>;

struct Assignment {
    QString classSection;
    QString group;
    QString subject;
    QString hours;
    QString level;
    int uniqueId = 0;
};
// Every subject taught, by class and group.
Result<QList<Assignment>> assignments();

// Writes, in one transaction, each pair not stored yet with no periods and level 1. A pair
// whose class-section or subject is gone is passed over.
Check assign(const QList<Pair>& pairs);

// The periods the time table holds for the subject in the class-section.
Result<qint64> periods(const QString& classSection, const QString& subject);

// Removes the subject from the class-section together with its periods in the time table.
Check remove(const QString& classSection, const QString& subject);

} // namespace ClassSubjects
