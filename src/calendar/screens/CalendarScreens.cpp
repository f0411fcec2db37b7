#include "calendar/screens/CalendarScreens.h"

#include "calendar/screens/FrmAcadCal.h"
#include "calendar/screens/FrmFeedbackRep.h"
#include "calendar/screens/FrmHolidayRep.h"
#include "calendar/screens/FrmStuFeedBack.h"
#include "calendar/screens/FrmSyllabus.h"
#include "calendar/screens/FrmSyllabusRep.h"
#include "calendar/screens/FrmTeacherFeedback.h"
#include "app/ScreenRegistry.h"

namespace
{

template <typename Screen> void add(ScreenRegistry& registry, const char* menuName)
{
    registry.add(QString::fromLatin1(menuName), [] { return new Screen; }); // the caller owns it
}

} // namespace

void registerCalendarScreens(ScreenRegistry& registry)
{
    add<FrmAcadCal>(registry, "MnuHoliday");
    add<FrmHolidayRep>(registry, "MnuAcadCalRep");
    add<FrmSyllabus>(registry, "MunSyll");
    add<FrmStuFeedBack>(registry, "MnuFeedback");
    add<FrmTeacherFeedback>(registry, "MnuTeachFeedback");
    add<FrmSyllabusRep>(registry, "MnuSyllRep");
    // Each report item has a screen of its own kind.
    registry.add(QStringLiteral("MnuStufeedbackRep"),
                 [] { return new FrmFeedbackRep(Feedback::Kind::Student); });
    registry.add(QStringLiteral("MnuTeachFeedbackRep"),
                 [] { return new FrmFeedbackRep(Feedback::Kind::Teacher); });
}
