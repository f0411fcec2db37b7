/*
 * Decides whether and how a receipt goes to the parent, then queues it in the outbox. plan reads
 * the message setup and the parent's contact and prefers mail over SMS. queue reads the setup
 * again, fills the school's receipt text, and for mail adds a subject, a closing line and the PDF.
 * A Plan from plan is meant to be passed to queue.
 */
#include "fees/ReceiptMessages.h"

#include "core/Amount.h"
#include "core/UserAccounts.h"
#include "fees/ParentContact.h"
#include "messages/MessageSetup.h"

namespace ReceiptMessages
{
namespace
{

QString receiptNo(const Receipts::Key& key)
{
    // Receipt number and year joined by a slash, e.g. 57/2025.
    return QStringLiteral("%1/%2").arg(key.receiptNo).arg(key.year);
}

} // namespace

Result<std::optional<Plan>> plan(const Receipts::Receipt& r)
{
    const auto setup = MessageSetup::read();
    if (!setup)
        return setup.refusal();
    // A cancelled receipt is never sent, whatever the setup says.
    if (setup->receipts == MessageSetup::Receipts::Never || r.cancelled)
        return std::optional<Plan>{};
    const auto contact = ParentContact::of(r.enrolNo);
    if (!contact)
        return contact.refusal();
    const bool ask = setup->receipts == MessageSetup::Receipts::Ask;
    // Mail needs both a mail host and an address Outbox accepts. SMS is tried only when mail is
    // not possible.
    if (!setup->mail.host.isEmpty() && Outbox::reachable(Outbox::Channel::Mail, contact->email))
        return std::optional<Plan>(Plan{Outbox::Channel::Mail, contact->email, ask});
    if (!setup->smsUrl.isEmpty() && !contact->phone.isEmpty())
        return std::optional<Plan>(Plan{Outbox::Channel::Sms, contact->phone, ask});
    return std::optional<Plan>{};
}

QString attachmentName(const Receipts::Key& key)
{
    return QStringLiteral("receipt-%1-%2.pdf").arg(key.receiptNo).arg(key.year);
}

Result<qint64> queue(const Receipts::Receipt& r, const Plan& p, const QByteArray& pdf,
                     const QDateTime& now)
{
    const auto setup = MessageSetup::read();
    if (!setup)
        return setup.refusal();
    const auto school = UserAccounts::schoolValues();
    if (!school)
        return school.refusal();
    Outbox::Message m;
    m.channel = p.channel;
    m.recipient = p.recipient;
    // Fills the amount (grouped, no decimals), name, date, receipt number, class and school
    // placeholders.
    m.body =
        MessageSetup::fill(setup->receiptText,
                           {{QStringLiteral("amount"), Amount::grouped(double(r.total), 0)},
                            {QStringLiteral("name"), r.name},
                            {QStringLiteral("date"), r.date.toString(QStringLiteral("dd/MM/yyyy"))},
                            {QStringLiteral("no"), receiptNo(r.key)},
                            {QStringLiteral("class"), r.classSection},
                            {QStringLiteral("school"), school->name}});
    // For SMS, the pdf argument is ignored and only the filled text is sent.
    if (p.channel == Outbox::Channel::Mail) {
        m.subject = QStringLiteral("Fee receipt %1 for %2").arg(receiptNo(r.key), r.name);
        m.body += QStringLiteral("\n\nThe receipt is attached.");
        m.attachName = attachmentName(r.key);
        m.attachment = pdf;
    }
    m.about = QStringLiteral("Receipt %1").arg(receiptNo(r.key));
    m.enrolNo = r.enrolNo;
    return Outbox::queue(m, now);
}

} // namespace ReceiptMessages
