#pragma once

#include "core/Result.h"

#include <QString>
#include <functional>

// A made-up school for trying the program: masters, two sessions, admitted students, a fee
// structure with dues, receipts and a month of attendance, all made through the program's own
// routines. The same seed and size give the same school.
namespace SampleSchool
{

struct Options {
    int students = 600;
    quint32 seed = 20260401;
};

// The previous and the current session of the sample school.
inline const QString PreviousSession = QStringLiteral("2025-2026");
inline const QString CurrentSession = QStringLiteral("2026-2027");

// Told one line per step.
using Progress = std::function<void(const QString&)>;

// Fills the program's database, which must be new (no classes placed, no students). Stops at
// the first step that is refused, naming it.
Check build(const Options& options, const Progress& progress = {});

// Makes the sample school as the folder's school.db. It is built under another name beside it
// and takes the name only when whole, so a build that fails or is stopped leaves no school
// that opens, and the next try starts afresh. A folder that holds a school.db is refused and
// left alone. Leaves the program's database closed.
Check makeInFolder(const QString& folder, const Options& options, const Progress& progress = {});

} // namespace SampleSchool
