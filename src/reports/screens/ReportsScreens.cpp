/*
 * Ties each report menu item to a factory for its screen in the registry. When several items share
 * a screen, each item gets a factory that passes the opening's report kind to the constructor. The
 * items are then grouped under the screen's key with share. The route, student list, house-wise
 * and at-a-glance screens have one item each and take no opening.
 */
#include "reports/screens/ReportsScreens.h"

#include "core/screens/ScreenRegistry.h"
#include "reports/screens/FrmFeeReport.h"
#include "reports/screens/FrmRep.h"
#include "reports/screens/FrmRepRegs.h"
#include "reports/screens/FrmRouteRep.h"
#include "reports/screens/FrmSchoolGlance.h"
#include "reports/screens/FrmStuRep.h"
#include "reports/screens/frmHoseWiseReport.h"
#include "reports/screens/frmReport.h"

namespace
{

// One screen for several kinds of report: each item opens it for its kind, and an open one
// takes the kind of the item chosen last.
template <typename Screen>
void addShared(ScreenRegistry& registry, const QString& key, const QStringList& menuNames)
{
    // The factory reads the kind from the ScreenOpening when the item is opened, so the same
    // lambda serves every name.
    for (const QString& name : menuNames)
        registry.add(name, [](const ScreenOpening& o) { return new Screen(o.reportKind); });
    registry.share(key, menuNames);
}

} // namespace

void registerReportsScreens(ScreenRegistry& registry)
{
    addShared<FrmRep>(registry, QStringLiteral("frmRep"),
                      {QStringLiteral("mnudatewise"), QStringLiteral("mnudetails")});
    addShared<FrmFeeReport>(
        registry, QStringLiteral("frmFeeReport"),
        {QStringLiteral("mnuDues"), QStringLiteral("mnuExempts"), QStringLiteral("mnucancel")});
    addShared<FrmRepRegs>(
        registry, QStringLiteral("frmRepRegs"),
        {QStringLiteral("mnuApply"), QStringLiteral("mnuRegrep"), QStringLiteral("mnuAdmission")});
    // The registry takes factories with or without the opening; screens with a single item use the
    // plain form.
    registry.add(QStringLiteral("mnuRoutewise"), [] { return new FrmRouteRep; });
    addShared<frmReport>(registry, QStringLiteral("frmReport"),
                         {QStringLiteral("MnuClassWise"), QStringLiteral("mnuStrength"),
                          QStringLiteral("mnuParent")});
    registry.add(QStringLiteral("mnuStudentList"), [] { return new FrmStuRep; });
    registry.add(QStringLiteral("housewisestudentreport"), [] { return new frmHoseWiseReport; });
    registry.add(QStringLiteral("mnuGlance"), [] { return new FrmSchoolGlance; });
}
