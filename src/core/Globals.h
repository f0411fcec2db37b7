#pragma once

#include <QString>

// The values every screen shares for the whole run. One instance, owned by the program;
// everything runs on the user-interface thread, so no locking.
struct ProgramValues {
    QString CurrentSession;
    int FinancialYear = 0;
    QString SchoolName;
    QString SchoolCity;
    QString LoginUser;
    QString AppFolder;  // folder of the layout files, ends in '/'
    QString DataFolder; // folder of school.db
};

ProgramValues& globals();
