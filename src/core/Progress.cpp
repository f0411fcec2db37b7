/*
 * cancelled() and isCancelled() recognise each other only by the "Stopped" title and an empty
 * field.
 */
#include "core/Progress.h"

namespace
{
const QString StoppedTitle = QStringLiteral("Stopped");
}

Refusal Progress::cancelled()
{
    return {{},
            QStringLiteral("The work was stopped before it finished. Nothing has been saved."),
            StoppedTitle,
            Msg::Icon::Information};
}

bool Progress::isCancelled(const Check& outcome)
{
    // A Check holding no refusal is never a cancellation.
    return outcome && outcome->title == StoppedTitle && outcome->field.isEmpty();
}
