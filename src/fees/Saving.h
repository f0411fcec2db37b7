#pragma once

#include "core/Result.h"

#include <QString>

namespace Fees
{

// The refusal for a save that needs a session chosen in the list of that name.
Refusal selectSession(const QString& field);

} // namespace Fees
