#include "core/screens/CoreScreens.h"

#include "app/ScreenRegistry.h"
#include "core/screens/FrmCreateUser.h"

void registerCoreScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("MnuUsers"), [] { return new FrmCreateUser; });
}
