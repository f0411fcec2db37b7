#pragma once

class QWidget;

// Whether a screen holds typed text it has not saved, for every screen alike: a box, a text
// area or a grid cell the user changed since the screen last filled it or last saved. Text the
// program puts in a box (showing a record, clearing the form) is not the user's.
namespace UnsavedInput
{

// Follows the screen's grids from now on, so a cell typed into counts; done once per screen.
void watch(QWidget* screen);
// True when the user typed something the screen has not saved. A screen that keeps its own
// account sets the property "unsavedInput" (a bool), which then decides alone.
bool has(const QWidget* screen);
// After a save: what the screen shows is stored.
void markSaved(QWidget* screen);

} // namespace UnsavedInput
