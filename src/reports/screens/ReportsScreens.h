#pragma once

class ScreenRegistry;

// The report selection screens on their menu items.
void registerReportsScreens(ScreenRegistry& registry);
