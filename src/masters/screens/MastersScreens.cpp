#include "masters/screens/MastersScreens.h"

#include "app/ScreenRegistry.h"
#include "masters/screens/FrmClassSection.h"
#include "masters/screens/FrmClassSubject.h"
#include "masters/screens/FrmGenAdmn.h"
#include "masters/screens/FrmHouseMaster.h"
#include "masters/screens/FrmRoute.h"
#include "masters/screens/FrmSchoolDtl.h"
#include "masters/screens/FrmTransportMaster.h"
#include "masters/screens/MasterPrintouts.h"
#include "masters/screens/frmRooms.h"
#include "masters/screens/frmSubject.h"
#include "masters/screens/frmTeacher.h"

namespace
{

template <typename Screen> void add(ScreenRegistry& registry, const char* menuName)
{
    registry.add(QString::fromLatin1(menuName), [] { return new Screen; }); // the caller owns it
}

} // namespace

void registerMastersScreens(ScreenRegistry& registry)
{
    add<FrmSchoolDtl>(registry, "MnuSch");
    add<FrmGenAdmn>(registry, "MnuAdmn");
    add<frmRooms>(registry, "mnuRooms");
    add<FrmHouseMaster>(registry, "mnuHouseMaster");
    add<frmTeacher>(registry, "MnuFacultyMaster");
    add<FrmTransportMaster>(registry, "MnuTransMaster");
    add<FrmRoute>(registry, "mnuRoute");
    add<FrmClassSection>(registry, "MnuClassSec");
    add<frmSubject>(registry, "MnuSub");
    add<FrmClassSubject>(registry, "mnuclasssubject");
    MasterPrintouts::registerPrintouts(registry);
}
