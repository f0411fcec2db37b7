/*
 * Registers each attendance screen under its menu item name. Each entry pairs the name with a
 * lambda that constructs a new screen of that class on every call, so nothing is built while
 * registering. Screens that share a base, such as the month grids, are still registered one by one
 * under their own names.
 */
#include "attendance/screens/AttendanceScreens.h"

#include "attendance/screens/FrmCode.h"
#include "attendance/screens/FrmLeaveReason.h"
#include "attendance/screens/FrmLeaves.h"
#include "attendance/screens/FrmTeacherAttendance.h"
#include "attendance/screens/Frmclassmonthlyatten.h"
#include "attendance/screens/frmAttendanceReport.h"
#include "attendance/screens/frmClassAttendance.h"
#include "attendance/screens/frmStudentLeave.h"
#include "core/screens/ScreenRegistry.h"

void registerAttendanceScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("MnuLeaveRes"), [] { return new FrmLeaveReason; });
    registry.add(QStringLiteral("MnuAbsCode"), [] { return new FrmCode; });
    registry.add(QStringLiteral("mnumonthlystudentattendance"),
                 [] { return new Frmclassmonthlyatten; });
    registry.add(QStringLiteral("MnuStuLeave"), [] { return new frmStudentLeave; });
    registry.add(QStringLiteral("MnuClassAtn"), [] { return new frmClassAttendance; });
    registry.add(QStringLiteral("mnuattandetail"), [] { return new frmAttendanceReport; });
    registry.add(QStringLiteral("MnuTeachLeave"), [] { return new FrmLeaves; });
    registry.add(QStringLiteral("MnuTeachAtn"), [] { return new FrmTeacherAttendance; });
}
