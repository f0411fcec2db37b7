#pragma once

class ScreenRegistry;

// Outbox and Messages Setup.
void registerMessagesScreens(ScreenRegistry& registry);
