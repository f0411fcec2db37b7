#pragma once

class ScreenRegistry;

// The examination screens under the "Report Card" menu's items.
void registerExamsScreens(ScreenRegistry& registry);
