#pragma once

class ScreenRegistry;

// The academic calendar, syllabus and feedback screens on their menu items.
void registerCalendarScreens(ScreenRegistry& registry);
