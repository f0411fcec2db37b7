#pragma once

#include "core/screens/ScreenRegistry.h"

// Every subsystem's screens and printouts on their menu items.
ScreenRegistry programScreens();
