/*
 * Registers the two messages screens with the screen registry, each under its menu name, with a
 * factory that builds a new window each time it is called.
 */
#include "messages/screens/MessagesScreens.h"

#include "core/screens/ScreenRegistry.h"
#include "messages/screens/FrmMessageSetup.h"
#include "messages/screens/FrmOutbox.h"

void registerMessagesScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("MnuOutbox"), [] { return new FrmOutbox; });
    registry.add(QStringLiteral("MnuMessagesSetup"), [] { return new FrmMessageSetup; });
}
