#pragma once

class ScreenRegistry;

// The Software Users screen on its menu item.
void registerCoreScreens(ScreenRegistry& registry);
