#pragma once

class ScreenRegistry;

// The fee structure, exemption and dues generation screens under the "Fee" menu's items.
void registerFeesScreens(ScreenRegistry& registry);
