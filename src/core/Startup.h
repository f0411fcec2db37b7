#pragma once

#include "core/Result.h"

#include <QString>
#include <QStringList>
#include <optional>

// Start-up: finds the data folder, opens the database and reads the session, the financial year
// and the school's name into the program-wide values. Returns the reason when the program
// cannot go on.
std::optional<QString> InitApplication(const QStringList& arguments);

// Reads the values that live in the settings tables (steps shared with tests and re-reads).
Check LoadProgramValues();

// Reads again the values another PC can change (the session, the financial year); a saving
// transaction calls it once it holds the write lock.
void RefreshSharedValues();

// The financial year a save stores: the one generaladmn holds now (another PC may have closed
// the year since the form was filled), else the one shown. Read inside the saving transaction.
Result<int> StoredFinancialYear(int shown);

// Folder of the layout files, ending in '/'.
QString DefaultAppFolder();
