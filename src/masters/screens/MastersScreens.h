#pragma once

class ScreenRegistry;

// The school settings and master screens and the master printouts, on their menu items.
void registerMastersScreens(ScreenRegistry& registry);
