#pragma once

#include "core/Result.h"
#include "fees/Receipts.h"
#include "messages/Outbox.h"

#include <QByteArray>
#include <QDateTime>
#include <optional>

// A fee receipt sent to the parent through the outbox: by e-mail with the receipt as a PDF
// when the school has a mail server and the parent an address, else by SMS with the school's
// receipt text when it has a gateway and the parent a phone.
namespace ReceiptMessages
{

struct Plan {
    Outbox::Channel channel = Outbox::Channel::Mail;
    QString recipient;
    bool askFirst = true; // the school asks after each deposit
};

// How the receipt would go; nothing when the school sends none or the parent cannot be reached.
Result<std::optional<Plan>> plan(const Receipts::Receipt& receipt);

// The receipt's PDF is made by the screens; a mail needs it.
QString attachmentName(const Receipts::Key& key);

// Queues the receipt as planned; gives the outbox row.
Result<qint64> queue(const Receipts::Receipt& receipt, const Plan& plan, const QByteArray& pdf,
                     const QDateTime& now);

} // namespace ReceiptMessages
