#include "attendance/screens/AttendanceScreens.h"

#include "attendance/screens/FrmCode.h"
#include "attendance/screens/FrmLeaveReason.h"
#include "attendance/screens/FrmLeaves.h"
#include "attendance/screens/FrmTeacherAttendance.h"
#include "attendance/screens/Frmclassmonthlyatten.h"
#include "attendance/screens/frmAttendanceReport.h"
#include "attendance/screens/frmClassAttendance.h"
#include "attendance/screens/frmStudentLeave.h"
#include "app/ScreenRegistry.h"

namespace
{

template <typename Screen> void add(ScreenRegistry& registry, const char* menuName)
{
    registry.add(QString::fromLatin1(menuName), [] { return new Screen; }); // the caller owns it
}

} // namespace

void registerAttendanceScreens(ScreenRegistry& registry)
{
    add<FrmLeaveReason>(registry, "MnuLeaveRes");
    add<FrmCode>(registry, "MnuAbsCode");
    add<Frmclassmonthlyatten>(registry, "mnumonthlystudentattendance");
    add<frmStudentLeave>(registry, "MnuStuLeave");
    add<frmClassAttendance>(registry, "MnuClassAtn");
    add<frmAttendanceReport>(registry, "mnuattandetail");
    add<FrmLeaves>(registry, "MnuTeachLeave");
    add<FrmTeacherAttendance>(registry, "MnuTeachAtn");
}
