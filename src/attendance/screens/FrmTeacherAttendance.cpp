/*
 * Fills the shared month attendance screen with teachers' data. The constructor hands the base
 * screen its title and object name. The overrides supply loading and saving of a sheet through
 * TeacherAttendance, along with the tables whose changes concern the sheet.
 */
#include "attendance/screens/FrmTeacherAttendance.h"

#include "attendance/TeacherAttendance.h"

#include <QComboBox>

FrmTeacherAttendance::FrmTeacherAttendance(QWidget* parent) : AttendanceMonthScreen(parent)
{
    build(QStringLiteral("Teacher Attendance"), QStringLiteral("FrmTeacherAttendance"));
}

Result<MonthGrid::Sheet> FrmTeacherAttendance::loadSheet(const MonthGrid::Sheet& shape,
                                                         const QDate& today)
{
    // From the shape only the session, year and month are passed on, together with today's date.
    return TeacherAttendance::load(shape.session, shape.year, shape.month, today);
}

QStringList FrmTeacherAttendance::shownTables() const
{
    return {QStringLiteral("teachers"),       QStringLiteral("teacherattendence"),
            QStringLiteral("teacheratnmast"), QStringLiteral("teacheratndtl"),
            QStringLiteral("holidays"),       QStringLiteral("codelist")};
}

Check FrmTeacherAttendance::saveSheet(const MonthGrid::Sheet& sheet)
{
    return TeacherAttendance::save(sheet);
}
