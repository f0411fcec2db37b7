/*
 * Ties the name of each Fee menu item to a factory that builds that screen on demand; registering
 * creates no screen.
 */
#include "fees/screens/FeesScreens.h"

#include "core/screens/ScreenRegistry.h"
#include "fees/screens/FrmClassFee.h"
#include "fees/screens/FrmDueNotices.h"
#include "fees/screens/FrmExemptScheme.h"
#include "fees/screens/FrmFeeBreakup.h"
#include "fees/screens/FrmFeeDeposit.h"
#include "fees/screens/FrmFeeHeads.h"
#include "fees/screens/FrmFeeHistory.h"
#include "fees/screens/FrmGenDues.h"
#include "fees/screens/FrmStuExmSch.h"

void registerFeesScreens(ScreenRegistry& registry)
{
    // Each lambda runs only when the registry asks for its screen, and each call builds a new
    // object with no arguments.
    registry.add(QStringLiteral("MnuDefHeads"), [] { return new FrmFeeHeads; });
    registry.add(QStringLiteral("MnuDefBreakup"), [] { return new FrmFeeBreakup; });
    registry.add(QStringLiteral("MnuClassFee"), [] { return new FrmClassFee; });
    registry.add(QStringLiteral("Mnuexesch"), [] { return new FrmExemptScheme; });
    registry.add(QStringLiteral("MnuExSch"), [] { return new FrmStuExmSch; });
    registry.add(QStringLiteral("MnuGenDues"), [] { return new FrmGenDues; });
    registry.add(QStringLiteral("MnuFeeDeposit"), [] { return new FrmFeeDeposit; });
    registry.add(QStringLiteral("MnuHist"), [] { return new FrmFeeHistory; });
    registry.add(QStringLiteral("MnuDueNotices"), [] { return new FrmDueNotices; });
}
