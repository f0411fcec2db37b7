#include "fees/screens/FeesScreens.h"

#include "app/ScreenRegistry.h"
#include "fees/screens/FrmClassFee.h"
#include "fees/screens/FrmExemptScheme.h"
#include "fees/screens/FrmFeeBreakup.h"
#include "fees/screens/FrmFeeDeposit.h"
#include "fees/screens/FrmFeeHeads.h"
#include "fees/screens/FrmFeeHistory.h"
#include "fees/screens/FrmGenDues.h"
#include "fees/screens/FrmStuExmSch.h"

namespace
{

template <typename Screen> void add(ScreenRegistry& registry, const char* menuName)
{
    registry.add(QString::fromLatin1(menuName), [] { return new Screen; }); // the caller owns it
}

} // namespace

void registerFeesScreens(ScreenRegistry& registry)
{
    add<FrmFeeHeads>(registry, "MnuDefHeads");
    add<FrmFeeBreakup>(registry, "MnuDefBreakup");
    add<FrmClassFee>(registry, "MnuClassFee");
    add<FrmExemptScheme>(registry, "Mnuexesch");
    add<FrmStuExmSch>(registry, "MnuExSch");
    add<FrmGenDues>(registry, "MnuGenDues");
    add<FrmFeeDeposit>(registry, "MnuFeeDeposit");
    add<FrmFeeHistory>(registry, "MnuHist");
}
