#pragma once

#include "core/Result.h"
#include "fees/DueNotices.h"

#include <QDateTime>
#include <functional>

// Due notices sent to the parents through the outbox: by e-mail with the student's own notice
// as a PDF, or by SMS with the school's due reminder text.
namespace DueNoticeMessages
{

enum class Way { Mail, Sms };

struct Queued {
    int queued = 0;
    int unreachable = 0; // students whose parent has no e-mail address (or phone) on record
};

// Queues one message for each notice whose parent can be reached that way, in one save.
// `progress` hears of each notice done (a PDF takes a moment).
Result<Queued> queue(const DueNotices::Batch& batch, const DueNotices::Sender& sender, Way way,
                     const QDateTime& now, const std::function<void(int done)>& progress = {});

} // namespace DueNoticeMessages
