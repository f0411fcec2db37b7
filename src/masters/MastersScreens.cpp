/*
 * Registers each master screen's constructor with the ScreenRegistry under the object name of its
 * menu item, so the main window can build that screen when the item is chosen.
 */
#include "masters/MastersScreens.h"

#include "core/ScreenRegistry.h"
#include "masters/FrmClassSection.h"
#include "masters/FrmClassSubject.h"
#include "masters/FrmHouseMaster.h"
#include "masters/FrmRoute.h"
#include "masters/FrmTransportMaster.h"
#include "masters/frmRooms.h"
#include "masters/frmSubject.h"
#include "masters/frmTeacher.h"

namespace
{

template <typename Screen> void add(ScreenRegistry& registry, const char* menuName)
{
    // The factory builds a new screen with no parent on each call, giving a separate top-level
    // widget every time.
    registry.add(QString::fromLatin1(menuName), [] { return new Screen; }); // the caller owns it
}

} // namespace

void registerMastersScreens(ScreenRegistry& registry)
{
    add<frmRooms>(registry, "mnuRooms");
    add<FrmHouseMaster>(registry, "mnuHouseMaster");
    add<frmTeacher>(registry, "MnuFacultyMaster");
    add<FrmTransportMaster>(registry, "MnuTransMaster");
    add<FrmRoute>(registry, "mnuRoute");
    add<FrmClassSection>(registry, "MnuClassSec");
    add<frmSubject>(registry, "MnuSub");
    add<FrmClassSubject>(registry, "mnuclasssubject");
}
