/*
 * Registers one factory per examination screen with ScreenRegistry, each under a menu item name.
 * Each factory builds a new screen with no parent. The keys are passed exactly as written, mixed
 * case included ("mnugradeSheet", "MnuMarkSheet"), and the term master is registered under
 * mnutermmaster with class FrmExamMaster.
 */
#include "exams/screens/ExamsScreens.h"

#include "core/screens/ScreenRegistry.h"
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

void registerExamsScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("mnucategorymaster"), [] { return new FrmCategoryMaster; });
    registry.add(QStringLiteral("mnutermmaster"), [] { return new FrmExamMaster; });
    registry.add(QStringLiteral("mnudefinegrade"), [] { return new frmgrademaster; });
    registry.add(QStringLiteral("mnudivmaster"), [] { return new frmDivisonMaster; });
    registry.add(QStringLiteral("mnutestannounce"), [] { return new FrmTestAnnounce; });
    registry.add(QStringLiteral("mnumarksentry"), [] { return new Frmmarksentry; });
    registry.add(QStringLiteral("mnugradeSheet"), [] { return new FrmGradeSheet; });
    registry.add(QStringLiteral("mnumonthly"), [] { return new FrmMonthlySheet; });
    registry.add(QStringLiteral("MnuMarkSheet"), [] { return new FrmMarkSheet; });
    registry.add(QStringLiteral("mnuclassper"), [] { return new frmclassperformance; });
}
