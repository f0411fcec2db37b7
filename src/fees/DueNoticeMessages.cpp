/*
 * Queues due notices as outbox messages, one for each notice whose parent can be reached by e-mail
 * or phone. queue reads the message setup and fills the due text for each student from the contact
 * and the figures. For mail it renders that student's notice to a PDF in a temporary folder and
 * attaches the bytes. The whole loop runs in one Db::save, so any refusal stops it and is returned
 * instead of the counts.
 */
#include "fees/DueNoticeMessages.h"

#include "core/Amount.h"
#include "core/Db.h"
#include "fees/DueNoticePages.h"
#include "fees/ParentContact.h"
#include "messages/MessageSetup.h"
#include "messages/Outbox.h"
#include "reportengine/PagePainter.h"

#include <QFile>
#include <QTemporaryDir>

namespace DueNoticeMessages
{
namespace
{

Result<QByteArray> pdfOf(const DueNotices::Batch& b, const DueNotices::Notice& n,
                         const DueNotices::Sender& s, const QTemporaryDir& dir)
{
    // Every notice is written to the same file in the temporary folder and read back whole, so
    // each call overwrites the previous PDF.
    const QString path = dir.filePath(QStringLiteral("notice.pdf"));
    const QString fault = PagePainter::writePdf(DueNoticePages::single(b, n, s), path);
    QFile file(path);
    // A painter fault is reported as given. A file that cannot be opened after a clean write gets
    // a general message instead.
    if (!fault.isEmpty() || !file.open(QIODevice::ReadOnly))
        return Refusal{{},
                       fault.isEmpty() ? QStringLiteral("The notice could not be made.") : fault,
                       QStringLiteral("Error"),
                       Msg::Icon::Critical};
    return file.readAll();
}

QString dateText(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

Result<Queued> queue(const DueNotices::Batch& b, const DueNotices::Sender& s, Way way,
                     const QDateTime& now, const std::function<void(int)>& progress)
{
    const auto setup = MessageSetup::read();
    if (!setup)
        return setup.refusal();
    // QTemporaryDir removes the folder and its PDF when queue returns.
    const QTemporaryDir dir;
    if (!dir.isValid())
        return Refusal{{},
                       QStringLiteral("No temporary folder can be made for the notices."),
                       QStringLiteral("Error"),
                       Msg::Icon::Critical};
    const QString about = QStringLiteral("Due notice, %1").arg(b.installment);
    Queued done;
    int seen = 0;
    const Check saved = Db::save([&]() -> Check {
        for (const DueNotices::Notice& n : b.notices) {
            // A failed contact lookup aborts the whole save, not just this notice.
            const auto contact = ParentContact::of(n.enrolNo);
            if (!contact)
                return contact.refusal();
            // These keys are the placeholders that MessageSetup::fill replaces in the due text;
            // the amount is grouped with no decimals.
            const QMap<QString, QString> values{
                {QStringLiteral("amount"), Amount::grouped(double(n.total()), 0)},
                {QStringLiteral("name"), n.name},
                {QStringLiteral("installment"), b.installment},
                {QStringLiteral("lastdate"), dateText(b.lastDate)},
                {QStringLiteral("date"), dateText(b.asOf)},
                {QStringLiteral("class"), n.classSection},
                {QStringLiteral("school"), s.school}};
            Outbox::Message m;
            m.about = about;
            m.enrolNo = n.enrolNo;
            m.body = MessageSetup::fill(setup->dueText, values);
            if (way == Way::Mail) {
                m.channel = Outbox::Channel::Mail;
                m.recipient = contact->email;
                m.subject = QStringLiteral("%1: fee due for %2").arg(s.school, n.name);
                m.attachName = DueNoticePages::fileName(n);
            } else {
                m.channel = Outbox::Channel::Sms;
                m.recipient = contact->phone;
            }
            // Progress counts every notice looked at, reachable or not, and is reported before any
            // PDF is made.
            if (progress)
                progress(++seen);
            // Unreachable parents are counted and skipped before their PDF is rendered.
            if (!Outbox::reachable(m.channel, m.recipient)) {
                ++done.unreachable;
                continue;
            }
            if (way == Way::Mail) {
                const auto pdf = pdfOf(b, n, s, dir);
                if (!pdf)
                    return pdf.refusal();
                m.attachment = *pdf;
            }
            if (const auto queued = Outbox::queue(m, now); !queued)
                return queued.refusal();
            ++done.queued;
        }
        return std::nullopt;
    });
    // A failed save returns its refusal, and the counts gathered so far are dropped.
    if (saved)
        return *saved;
    return done;
}

} // namespace DueNoticeMessages
