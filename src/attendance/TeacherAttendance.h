#pragma once

#include "attendance/MonthGrid.h"
#include "core/Result.h"

#include <QDate>

// The month grid of the teachers: those still working who joined by the 28th, their leave,
// Sundays, holidays and the marks stored; a stored mark never covers a leave.
namespace TeacherAttendance
{

Result<MonthGrid::Sheet> load(const QString& session, int year, int month, const QDate& today);

// Stores the month of the teachers on the sheet in one transaction; other teachers' marks stay.
Check save(const MonthGrid::Sheet& sheet);

} // namespace TeacherAttendance
