/*
 * Builds the refusal a fees save gives when no session has been chosen.
 */
#include "fees/Saving.h"

namespace Fees
{

Refusal selectSession(const QString& field)
{
    return {field, QStringLiteral("Select Session"), QStringLiteral("Incomplete Data"),
            Msg::Icon::Critical};
}

} // namespace Fees
