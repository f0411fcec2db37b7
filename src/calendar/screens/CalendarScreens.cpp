/*
 * Binds each calendar menu item name to a factory that builds a new screen each time the registry
 * asks for one.
 */
#include "calendar/screens/CalendarScreens.h"

#include "calendar/screens/FrmAcadCal.h"
#include "calendar/screens/FrmFeedbackRep.h"
#include "calendar/screens/FrmHolidayRep.h"
#include "calendar/screens/FrmStuFeedBack.h"
#include "calendar/screens/FrmSyllabus.h"
#include "calendar/screens/FrmSyllabusRep.h"
#include "calendar/screens/FrmTeacherFeedback.h"
#include "core/screens/ScreenRegistry.h"

void registerCalendarScreens(ScreenRegistry& registry)
{
    // Menu names are matched exactly as they stand, so "MunSyll" must be kept as spelled.
    registry.add(QStringLiteral("MnuHoliday"), [] { return new FrmAcadCal; });
    registry.add(QStringLiteral("MnuAcadCalRep"), [] { return new FrmHolidayRep; });
    registry.add(QStringLiteral("MunSyll"), [] { return new FrmSyllabus; });
    registry.add(QStringLiteral("MnuFeedback"), [] { return new FrmStuFeedBack; });
    registry.add(QStringLiteral("MnuTeachFeedback"), [] { return new FrmTeacherFeedback; });
    registry.add(QStringLiteral("MnuSyllRep"), [] { return new FrmSyllabusRep; });
    // Each report item has a screen of its own kind.
    registry.add(QStringLiteral("MnuStufeedbackRep"),
                 [] { return new FrmFeedbackRep(Feedback::Kind::Student); });
    registry.add(QStringLiteral("MnuTeachFeedbackRep"),
                 [] { return new FrmFeedbackRep(Feedback::Kind::Teacher); });
}
