#pragma once

#include "core/Result.h"

#include <QStringList>
#include <functional>

namespace Fees
{

// Runs the work in one transaction (a savepoint inside the caller's): kept when the work went
// through and the commit did, otherwise nothing of it stays. After a commit, the tables named
// are announced as changed.
Check inTransaction(const std::function<Check()>& work, const QStringList& changedTables = {});

// The refusal for a save that needs a session chosen in the list of that name.
Refusal selectSession(const QString& field);

} // namespace Fees
