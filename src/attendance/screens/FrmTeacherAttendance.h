/*
 * Declares the teacher month attendance screen, which overrides the base month screen's load, save
 * and shown-tables hooks.
 */
#pragma once

#include "attendance/screens/AttendanceMonthScreen.h"

// Teacher Attendance: the working teachers' month of marks.
class FrmTeacherAttendance : public AttendanceMonthScreen
{
    Q_OBJECT
public:
    explicit FrmTeacherAttendance(QWidget* parent = nullptr);

protected:
    Result<MonthGrid::Sheet> loadSheet(const MonthGrid::Sheet& shape, const QDate& today) override;
    Check saveSheet(const MonthGrid::Sheet& sheet) override;
    QStringList shownTables() const override;
};
