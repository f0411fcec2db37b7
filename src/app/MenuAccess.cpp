#include "app/MenuAccess.h"

#include <QAction>
#include <QStringList>
#include <QWidget>

QString MenuNameForId(int menuid)
{
    // Permission ids 1 to 89 in order; index 0 is unused.
    static const QStringList names{
        QString(),
        QStringLiteral("MnuFile"),
        QStringLiteral("MnuSch"),
        QStringLiteral("mnuRooms"),
        QStringLiteral("MnuAdmn"),
        QStringLiteral("MnuUsers"),
        QStringLiteral("MnuExt"),
        QStringLiteral("mnuMasters"),
        QStringLiteral("mnuHouseMaster"),
        QStringLiteral("MnuStudentMaster"),
        QStringLiteral("MnuFacultyMaster"),
        QStringLiteral("MnuTransdtl"),
        QStringLiteral("MnuTransMaster"),
        QStringLiteral("mnuRoute"),
        QStringLiteral("MnuClassSec"),
        QStringLiteral("MnuSub"),
        QStringLiteral("MnuTrans1"),
        QStringLiteral("mnuApp"),
        QStringLiteral("MnuRegistration"),
        QStringLiteral("MnuStuMaster"),
        QStringLiteral("MnuClassAllot"),
        QStringLiteral("MnuTCIssue"),
        QStringLiteral("MnuFeeMaster"),
        QStringLiteral("MnuFeeStru"),
        QStringLiteral("MnuDefBreakup"),
        QStringLiteral("MnuClassFee"),
        QStringLiteral("MnuExemption"),
        QStringLiteral("Mnuexesch"),
        QStringLiteral("MnuExSch"),
        QStringLiteral("MnuGenDues"),
        QStringLiteral("MnuFeeDeposit"),
        QStringLiteral("MnuAtn"),
        QStringLiteral("MnuLeaveRes"),
        QStringLiteral("MnuAbsCode"),
        QStringLiteral("MnuStuLeave"),
        QStringLiteral("MnuClassAtn"),
        QStringLiteral("mnuattandetail"),
        QStringLiteral("MnuTeachLeave"),
        QStringLiteral("MnuTeachAtn"),
        QStringLiteral("MnuAcad"),
        QStringLiteral("MnuHoliday"),
        QStringLiteral("MunSyll"),
        QStringLiteral("MnuFeedback"),
        QStringLiteral("MnuTeachFeedback"),
        QStringLiteral("MnuStuRep"),
        QStringLiteral("MnuMasterRep"),
        QStringLiteral("mnuRouteDetail"),
        QStringLiteral("MnuTrans"),
        QStringLiteral("mnuFloorRoom"),
        QStringLiteral("mnuTeacher"),
        QStringLiteral("mnuApply"),
        QStringLiteral("mnuRegrep"),
        QStringLiteral("mnuAdmission"),
        QStringLiteral("MnuClassWiseRep"),
        QStringLiteral("mnuStrength"),
        QStringLiteral("housewisestudentreport"),
        QStringLiteral("mnuStudentList"),
        QStringLiteral("mnuParent"),
        QStringLiteral("FrmMiscRep"),
        QStringLiteral("MnuAcadCalRep"),
        QStringLiteral("MnuSyllRep"),
        QStringLiteral("MnuStufeedbackRep"),
        QStringLiteral("MnuTeachFeedbackRep"),
        QStringLiteral("mnurep"),
        QStringLiteral("mnuTransport"),
        QStringLiteral("MnuClassWise"),
        QStringLiteral("mnuRoutewise"),
        QStringLiteral("mnuDues"),
        QStringLiteral("mnuExempts"),
        QStringLiteral("MnuFee"),
        QStringLiteral("mnudatewise"),
        QStringLiteral("mnudetails"),
        QStringLiteral("MnuHist"),
        QStringLiteral("mnutools"),
        QStringLiteral("MnuCalc"),
        QStringLiteral("MnuCompact"),
        QStringLiteral("MnuBackup"),
        QStringLiteral("MnuDefHeads"),
        QStringLiteral("Mnuexam"),
        QStringLiteral("mnucategorymaster"),
        QStringLiteral("mnutermmaster"),
        QStringLiteral("mnudefinegrade"),
        QStringLiteral("mnutestannounce"),
        QStringLiteral("mnumarksentry"),
        QStringLiteral("mnugradeSheet"),
        QStringLiteral("MnuMarkSheet"),
        QStringLiteral("mnuclassper"),
        QStringLiteral("mnuclasssubject"),
        QStringLiteral("MnuRestore"),
        QStringLiteral("MnuAuditLog"),
    };
    return menuid > 0 && menuid < names.size() ? names[menuid] : QString();
}

void SetMenuAccess(QWidget* mainWindow, int menuid)
{
    const QString name = MenuNameForId(menuid);
    if (!mainWindow || name.isEmpty())
        return;
    // Hidden, not disabled: the user does not see what he may not use.
    for (QAction* action : mainWindow->findChildren<QAction*>(name))
        action->setVisible(false);
}
