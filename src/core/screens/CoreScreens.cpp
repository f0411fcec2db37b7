/*
 * Adds the user screen to the registry with a factory that makes a new FrmCreateUser on each call.
 */
#include "core/screens/CoreScreens.h"

#include "core/screens/FrmCreateUser.h"
#include "core/screens/ScreenRegistry.h"

void registerCoreScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("MnuUsers"), [] { return new FrmCreateUser; });
}
