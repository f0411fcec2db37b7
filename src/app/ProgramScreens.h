#pragma once

#include "app/ScreenRegistry.h"

// Every subsystem's screens and printouts on their menu items.
ScreenRegistry programScreens();
