#pragma once

#include "core/Result.h"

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

Result<QList<Code>> all();
// The code of that name, if any.
Result<std::optional<Code>> byName(const QString& name);
// Adds the code, or changes the one with codeid when given (only a user's own code changes).
Check save(std::optional<qint64> codeid, const QString& name, const QString& alias,
           const QString& charge);
// Deletes a user's code of that name; a delivered code stays.
Check remove(const QString& name);

} // namespace AttendanceCodes
