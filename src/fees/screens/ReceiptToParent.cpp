/*
 * Sends a fee receipt to the parent after a deposit. offer looks the receipt up, asks
 * ReceiptMessages for a plan, asks the clerk first when the plan says so, and queues the message
 * in the outbox. For e-mail, receiptPdf renders the receipt into a temporary folder and reads the
 * bytes back; SMS is queued with an empty attachment.
 */
#include "fees/screens/ReceiptToParent.h"

#include "core/screens/Messages.h"
#include "fees/ReceiptMessages.h"
#include "fees/screens/ReceiptsReport.h"

#include <QFile>
#include <QTemporaryDir>

namespace ReceiptToParent
{
namespace
{

Result<QByteArray> receiptPdf(const Receipts::Key& key)
{
    // The temporary folder and the PDF inside it are removed when dir goes out of scope, which is
    // after readAll has copied the bytes.
    const QTemporaryDir dir;
    const QString path = dir.filePath(ReceiptMessages::attachmentName(key));
    if (!dir.isValid())
        return Refusal{{},
                       QStringLiteral("No temporary folder can be made for the receipt."),
                       QStringLiteral("Error"),
                       Msg::Icon::Critical};
    if (const Check failed = ReceiptsReport::writePdf(key, path))
        return *failed;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Refusal{{},
                       QStringLiteral("The receipt's PDF cannot be read."),
                       QStringLiteral("Error"),
                       Msg::Icon::Critical};
    return file.readAll();
}

} // namespace

Check offer(const Receipts::Key& key)
{
    const auto found = Receipts::find(key);
    // The outer failure is a lookup refusal; an empty inner optional means no receipt has this
    // key.
    if (!found)
        return found.check();
    if (!found->has_value())
        return Receipts::noSuchReceipt({});
    const Receipts::Receipt& receipt = **found;
    const auto plan = ReceiptMessages::plan(receipt);
    if (!plan)
        return plan.check();
    // An empty plan means nothing is to be sent, and that counts as success.
    if (!plan->has_value())
        return {};
    const ReceiptMessages::Plan& p = **plan;
    const bool mail = p.channel == Outbox::Channel::Mail;
    // The question is asked only when the plan asks for it; any answer other than Yes returns
    // success without queueing.
    if (p.askFirst &&
        Msg::box(QStringLiteral("Send the receipt to the parent %1 %2?")
                     .arg(mail ? QStringLiteral("by e-mail to") : QStringLiteral("by SMS to"),
                          p.recipient),
                 QStringLiteral("Receipt to Parent"), Msg::Icon::Question,
                 Msg::Buttons::YesNo) != Msg::Answer::Yes)
        return {};
    QByteArray pdf;
    if (mail) {
        const auto made = receiptPdf(key);
        if (!made)
            return made.check();
        pdf = *made;
    }
    // The message is queued with the current time.
    return ReceiptMessages::queue(receipt, p, pdf, QDateTime::currentDateTime()).check();
}

} // namespace ReceiptToParent
