/*
 * Maps menu item names to a report file, window title and selection formula, and sets the shared
 * CryRep up for one of them. registerPrintouts binds each name to print, which prepares the report
 * and then sets it to run.
 */
#include "masters/screens/MasterPrintouts.h"

#include "core/Globals.h"
#include "core/screens/ScreenRegistry.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"

namespace MasterPrintouts
{
namespace
{

struct Printout {
    const char* menu;
    const char* file;
    const char* title;
    const char* selection;
};

// An empty selection means no filter; the transport printout lists only stoppages whose fee is not
// 0.
constexpr Printout printouts[] = {
    {"mnuRouteDetail", "routedetail.rpt", "Route Details", ""},
    {"MnuTrans", "transport.rpt", "Transport Charges", "{StoppageMaster.fee} <> 0"},
    {"mnuFloorRoom", "rooms.rpt", "Room Details", ""},
    {"mnuTeacher", "teachers.rpt", "Teachers' Details", ""},
};

const Printout* find(const QString& menuName)
{
    for (const Printout& p : printouts) {
        if (menuName == QLatin1String(p.menu))
            return &p;
    }
    return nullptr;
}

} // namespace

QStringList menuNames()
{
    QStringList names;
    for (const Printout& p : printouts)
        names << QLatin1String(p.menu);
    return names;
}

bool prepare(const QString& menuName)
{
    const Printout* p = find(menuName);
    if (!p)
        return false;
    CryRep& rep = PrepareReport();
    // Formula 1 is cleared and the selection set on every call, so one printout's filter does not
    // carry into the next.
    rep.clearFormula(1);
    rep.setSelectionFormula(QLatin1String(p->selection));
    rep.setReportFileName(globals().AppFolder + QLatin1String(p->file));
    rep.setWindowTitle(QString::fromUtf8(p->title));
    rep.setWindowState(CryRep::WindowState::Maximised);
    rep.setDestination(CryRep::Destination::Preview);
    return true;
}

void print(const QString& menuName)
{
    if (!prepare(menuName))
        return;
    CryRep& rep = *ReportComponent();
    rep.setAction(CryRep::Action::Run);
    // The teachers' list leaves no selection behind for the next printout.
    if (menuName == u"mnuTeacher")
        rep.setSelectionFormula(QString());
}

void registerPrintouts(ScreenRegistry& registry)
{
    // name is captured by value, so each lambda keeps its own menu item after the loop moves on.
    for (const QString& name : menuNames())
        registry.addPrintout(name, [name] { print(name); });
}

} // namespace MasterPrintouts
