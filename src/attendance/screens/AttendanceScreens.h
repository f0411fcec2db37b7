#pragma once

class ScreenRegistry;

// The screens of the "Attendance" menu.
void registerAttendanceScreens(ScreenRegistry& registry);
