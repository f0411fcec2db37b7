#pragma once

class ScreenRegistry;

// The screens of the student records on their menu items.
void registerStudentsScreens(ScreenRegistry& registry);
