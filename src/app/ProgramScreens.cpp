/*
 * Builds the ScreenRegistry the main window opens its menu items from, by letting each subsystem
 * add its own screens and printouts. The registry is returned by value and handed to MDIFeeMain.
 */
#include "app/ProgramScreens.h"

#include "attendance/screens/AttendanceScreens.h"
#include "calendar/screens/CalendarScreens.h"
#include "core/screens/CoreScreens.h"
#include "exams/screens/ExamsScreens.h"
#include "fees/screens/FeesScreens.h"
#include "masters/screens/MastersScreens.h"
#include "messages/screens/MessagesScreens.h"
#include "reports/screens/ReportsScreens.h"
#include "students/screens/StudentsScreens.h"
#include "tools/screens/ToolsScreens.h"

// One line per subsystem.
ScreenRegistry programScreens()
{
    ScreenRegistry registry;
    // ScreenRegistry::add and addPrintout use QHash::insert, so if two subsystems registered the
    // same menu name, the one called later here would replace the earlier one.
    registerCoreScreens(registry);
    registerMastersScreens(registry);
    registerExamsScreens(registry);
    registerCalendarScreens(registry);
    registerAttendanceScreens(registry);
    registerStudentsScreens(registry);
    registerFeesScreens(registry);
    registerReportsScreens(registry);
    registerToolsScreens(registry);
    registerMessagesScreens(registry);
    return registry;
}
