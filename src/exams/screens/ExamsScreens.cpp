#include "exams/screens/ExamsScreens.h"

#include "app/ScreenRegistry.h"
#include "exams/screens/FrmCategoryMaster.h"
#include "exams/screens/FrmExamMaster.h"
#include "exams/screens/FrmGradeSheet.h"
#include "exams/screens/FrmMarkSheet.h"
#include "exams/screens/FrmMonthlySheet.h"
#include "exams/screens/FrmTestAnnounce.h"
#include "exams/screens/Frmmarksentry.h"
#include "exams/screens/frmDivisonMaster.h"
#include "exams/screens/frmclassperformance.h"
#include "exams/screens/frmgrademaster.h"

namespace
{

template <typename Screen> void add(ScreenRegistry& registry, const char* menuName)
{
    registry.add(QString::fromLatin1(menuName), [] { return new Screen; }); // the caller owns it
}

} // namespace

void registerExamsScreens(ScreenRegistry& registry)
{
    add<FrmCategoryMaster>(registry, "mnucategorymaster");
    add<FrmExamMaster>(registry, "mnutermmaster");
    add<frmgrademaster>(registry, "mnudefinegrade");
    add<frmDivisonMaster>(registry, "mnudivmaster");
    add<FrmTestAnnounce>(registry, "mnutestannounce");
    add<Frmmarksentry>(registry, "mnumarksentry");
    add<FrmGradeSheet>(registry, "mnugradeSheet");
    add<FrmMonthlySheet>(registry, "mnumonthly");
    add<FrmMarkSheet>(registry, "MnuMarkSheet");
    add<frmclassperformance>(registry, "mnuclassper");
}
