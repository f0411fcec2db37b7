#pragma once

// What every window of the program shares: the application's name and its icon, which the
// login, the main window and the message boxes all show.
void ApplyProgramLook();
