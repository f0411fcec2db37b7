#include "attendance/screens/FrmTeacherAttendance.h"

#include "attendance/TeacherAttendance.h"

#include <QComboBox>

FrmTeacherAttendance::FrmTeacherAttendance(QWidget* parent) : AttendanceMonthScreen(parent)
{
    build(QStringLiteral("Teacher Attendance"), QStringLiteral("FrmTeacherAttendance"));
}

Result<MonthGrid::Sheet> FrmTeacherAttendance::loadSheet(int year, int month, const QDate& today)
{
    return TeacherAttendance::load(session()->currentText(), year, month, today);
}

Check FrmTeacherAttendance::saveSheet(const MonthGrid::Sheet& sheet)
{
    return TeacherAttendance::save(sheet);
}
