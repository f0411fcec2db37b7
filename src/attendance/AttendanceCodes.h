#pragma once

#include "core/Result.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// The attendance codes: a name, a one-character alias and the part of a day it counts as
// absence. Codes delivered with the database are shown but never changed or deleted.
namespace AttendanceCodes
{

struct Code {
    qint64 codeid = 0;
    QString name;
    QString alias;
    QString charge; // as typed
    bool delivered = false;
};

// The marks the grids paint by themselves: leave and Sundays or holidays. No code takes them.
inline bool isPainted(const QString& mark)
{
    return mark.compare(u"L", Qt::CaseInsensitive) == 0 || mark == u"*";
}

Result<QList<Code>> all();
// The code of that name, if any.
Result<std::optional<Code>> byName(const QString& name);
// The code each mark stands for, keyed by its alias in upper case: the one way the grids and
// the reports read a mark. Where older data gave one alias to two codes, the first code wins.
Result<QHash<QString, Code>> byAlias();
// Adds the code, or changes the one with codeid when given (only a user's own code changes).
// An alias is one code's alone, in any letter case, and never a painted mark.
Check save(std::optional<qint64> codeid, const QString& name, const QString& alias,
           const QString& charge);
// Deletes a user's code of that name; a delivered code stays.
Check remove(const QString& name);

} // namespace AttendanceCodes
