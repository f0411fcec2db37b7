/*
 * Builds the leave reasons screen on the shared name-list screen. It hands that screen the reason
 * table's read, save and remove functions, along with its captions and size.
 */
#include "attendance/screens/FrmLeaveReason.h"

#include "attendance/LeaveReasons.h"

namespace
{

// With an old reason the save renames that reason to the new text; without one it adds the text as
// a new reason.
Result<QString> saveReason(const QString& reason, const std::optional<QString>& oldReason)
{
    return oldReason ? LeaveReasons::rename(*oldReason, reason) : LeaveReasons::add(reason);
}

} // namespace

FrmLeaveReason::FrmLeaveReason(QWidget* parent)
    : NameListScreen(
          {QStringLiteral("FrmLeaveReason"), QStringLiteral("Leave Reasons"),
           QStringLiteral("Reason"), QStringLiteral("Leave Reason"), 0, QSize(360, 420)},
          {QStringLiteral("leavereason"), &LeaveReasons::all, &saveReason, &LeaveReasons::remove},
          parent)
{
}
