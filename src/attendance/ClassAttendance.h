#pragma once

#include "attendance/MonthGrid.h"
#include "core/Result.h"

#include <QDate>
#include <QList>
#include <QString>

// The month grid of one class-section: its students, their leave, Sundays, holidays and the
// marks stored, and the save of a month.
namespace ClassAttendance
{

struct ClassSection {
    int classid = 0;
    QString text; // class, "-", section
};
// The class-sections in class order.
Result<QList<ClassSection>> classSections();
// The classid of a class-section text (split at its first "-"); 0 when there is none.
Result<int> classIdOf(const QString& text);

// The sheet of the class for the month: students placed in the class-section in the session,
// in first-name order, painted and marked; today's "P" filled in today's month.
Result<MonthGrid::Sheet> load(int classid, const QString& session, int year, int month,
                              const QDate& today);

// Stores the month of the students on the sheet, in one transaction: one day row per day of
// the month (kept when there), each shown student's marks replaced; other students' marks
// stay.
Check save(const MonthGrid::Sheet& sheet);

} // namespace ClassAttendance
