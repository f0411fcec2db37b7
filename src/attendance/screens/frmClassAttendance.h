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
    Result<MonthGrid::Sheet> loadSheet(const MonthGrid::Sheet& shape, const QDate& today) override;
    Check saveSheet(const MonthGrid::Sheet& sheet) override;
    // Offers to tell the parents of the day's absent students by SMS.
    void afterSave(const MonthGrid::Sheet& sheet) override;
    int chosenClass() const override;
    QStringList shownTables() const override;

private:
    void fillClasses();

    QComboBox* m_class = nullptr;
};
