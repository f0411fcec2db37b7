/*
 * Registers the school details and administrative settings screens under their menu keys, each
 * built anew when asked for.
 */
#include "masters/SettingsScreens.h"

#include "core/ScreenRegistry.h"
#include "masters/FrmGenAdmn.h"
#include "masters/FrmSchoolDtl.h"

void registerSettingsScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("MnuSch"), [] { return new FrmSchoolDtl; });
    registry.add(QStringLiteral("MnuAdmn"), [] { return new FrmGenAdmn; });
}
