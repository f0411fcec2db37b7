#pragma once

#include "attendance/screens/AttendanceMonthScreen.h"

class QComboBox;

// Class Attendance: one class-section's month of marks.
class frmClassAttendance : public AttendanceMonthScreen
{
    Q_OBJECT
public:
    explicit frmClassAttendance(QWidget* parent = nullptr);

protected:
    Result<MonthGrid::Sheet> loadSheet(int year, int month, const QDate& today) override;
    Check saveSheet(const MonthGrid::Sheet& sheet) override;

private:
    void fillClasses();

    QComboBox* m_class = nullptr;
};
