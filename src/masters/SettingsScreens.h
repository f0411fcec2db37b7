#pragma once

class ScreenRegistry;

// The school details and administrative settings screens, under their menu items.
void registerSettingsScreens(ScreenRegistry& registry);
