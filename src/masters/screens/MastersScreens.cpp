/*
 * Binds each master screen to its menu item's objectName with a factory lambda that returns a
 * newly allocated screen with no parent, then adds the master printouts to the same registry. The
 * printouts' menu names (mnuRouteDetail, MnuTrans, mnuFloorRoom, mnuTeacher) differ from every
 * screen name registered here.
 */
#include "masters/screens/MastersScreens.h"

#include "core/screens/ScreenRegistry.h"
#include "masters/screens/FrmClassSection.h"
#include "masters/screens/FrmClassSubject.h"
#include "masters/screens/FrmGenAdmn.h"
#include "masters/screens/FrmHouseMaster.h"
#include "masters/screens/FrmImportStoppages.h"
#include "masters/screens/FrmImportTeachers.h"
#include "masters/screens/FrmRoute.h"
#include "masters/screens/FrmSchoolDtl.h"
#include "masters/screens/FrmTransportMaster.h"
#include "masters/screens/MasterPrintouts.h"
#include "masters/screens/frmRooms.h"
#include "masters/screens/frmSubject.h"
#include "masters/screens/frmTeacher.h"

void registerMastersScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("MnuSch"), [] { return new FrmSchoolDtl; });
    registry.add(QStringLiteral("MnuAdmn"), [] { return new FrmGenAdmn; });
    registry.add(QStringLiteral("mnuRooms"), [] { return new frmRooms; });
    registry.add(QStringLiteral("mnuHouseMaster"), [] { return new FrmHouseMaster; });
    registry.add(QStringLiteral("MnuFacultyMaster"), [] { return new frmTeacher; });
    registry.add(QStringLiteral("MnuImportTeachers"), [] { return new FrmImportTeachers; });
    registry.add(QStringLiteral("MnuTransMaster"), [] { return new FrmTransportMaster; });
    registry.add(QStringLiteral("MnuImportStoppages"), [] { return new FrmImportStoppages; });
    registry.add(QStringLiteral("mnuRoute"), [] { return new FrmRoute; });
    registry.add(QStringLiteral("MnuClassSec"), [] { return new FrmClassSection; });
    registry.add(QStringLiteral("MnuSub"), [] { return new frmSubject; });
    registry.add(QStringLiteral("mnuclasssubject"), [] { return new FrmClassSubject; });
    MasterPrintouts::registerPrintouts(registry);
}
