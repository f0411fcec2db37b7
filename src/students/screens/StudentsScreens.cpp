/*
 * Registers, under each students menu item's name, a factory for that item's screen; each call of
 * a factory makes a new screen with no parent.
 */
#include "students/screens/StudentsScreens.h"

#include "core/screens/ScreenRegistry.h"
#include "students/screens/FrmAdmission.h"
#include "students/screens/FrmClassAllot.h"
#include "students/screens/FrmImportStudents.h"
#include "students/screens/FrmRegistration.h"
#include "students/screens/FrmStudentMaster.h"
#include "students/screens/FrmTc.h"
#include "students/screens/frmApplication.h"

void registerStudentsScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("mnuApp"), [] { return new frmApplication; });
    registry.add(QStringLiteral("MnuRegistration"), [] { return new FrmRegistration; });
    // MnuStuMaster opens the admission screen, while the student master screen sits under
    // MnuStudentMaster; both names are matched exactly as written.
    registry.add(QStringLiteral("MnuStuMaster"), [] { return new FrmAdmission; });
    registry.add(QStringLiteral("MnuClassAllot"), [] { return new FrmClassAllot; });
    registry.add(QStringLiteral("MnuTCIssue"), [] { return new FrmTc; });
    registry.add(QStringLiteral("MnuImportStudents"), [] { return new FrmImportStudents; });
    registry.add(QStringLiteral("MnuStudentMaster"), [] { return new FrmStudentMaster; });
}
