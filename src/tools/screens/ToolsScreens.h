#pragma once

class ScreenRegistry;

// Backup, restore, compact and the audit log, on the Tools menu.
void registerToolsScreens(ScreenRegistry& registry);
