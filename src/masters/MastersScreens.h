#pragma once

class ScreenRegistry;

// The master screens under the main window's menu items.
void registerMastersScreens(ScreenRegistry& registry);
