/*
 * Keeps the message outbox in one table and moves each message through its states. queue checks
 * and normalises the recipient and inserts the message as Queued. claim marks queued messages, and
 * stale Sending ones, as Sending under a run name and returns them; recordSent and recordFailed
 * close each one, and release hands back a run's unfinished messages. resend queues chosen
 * messages again. Channels and states are stored as upper-case tags and read back ignoring case.
 */
#include "messages/Outbox.h"

#include "core/Db.h"
#include "core/DbRows.h"

#include <QRegularExpression>

namespace Outbox
{
namespace
{

// Fixed-width and zero-padded with the largest unit first, so comparing stamps as text compares
// the times, which the stale test in claim relies on.
const QString Stamp = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// A run that stopped halfway (the PC switched off) leaves its messages marked; after this long
// another run takes them.
constexpr int StaleMinutes = 30;

QString stamp(const QDateTime& when)
{
    return when.toString(Stamp);
}

// A null or unparsable column, such as triedat on a message never tried, reads back as an invalid
// QDateTime.
QDateTime time(const QVariant& v)
{
    return QDateTime::fromString(v.toString(), Stamp);
}

QString channelTag(Channel c)
{
    return c == Channel::Sms ? QStringLiteral("SMS") : QStringLiteral("MAIL");
}

Channel channelFrom(const QString& tag)
{
    // Anything but SMS, in any case, reads as Mail.
    return tag.compare(u"SMS", Qt::CaseInsensitive) == 0 ? Channel::Sms : Channel::Mail;
}

QString stateTag(State s)
{
    switch (s) {
    case State::Sending:
        return QStringLiteral("SENDING");
    case State::Sent:
        return QStringLiteral("SENT");
    case State::Failed:
        return QStringLiteral("FAILED");
    case State::Queued:
        break;
    }
    return QStringLiteral("QUEUED");
}

State stateFrom(const QString& tag)
{
    // Only the three other tags are tested; anything else, including an empty column, is Queued.
    for (State s : {State::Sending, State::Sent, State::Failed})
        if (tag.compare(stateTag(s), Qt::CaseInsensitive) == 0)
            return s;
    return State::Queued;
}

// wholeMessage reads these columns by position, so the two must change together.
const QString WholeColumns = QStringLiteral(
    "msgid, channel, recipient, subject, body, attachname, attachment, about, enrolno");

Message wholeMessage(const Recordset& r)
{
    return Message{r.value(0).toLongLong(),  channelFrom(r.value(1).toString()),
                   r.value(2).toString(),    r.value(3).toString(),
                   r.value(4).toString(),    r.value(5).toString(),
                   r.value(6).toByteArray(), r.value(7).toString(),
                   r.value(8).toString()};
}

Check refuseRecipient(const Message& m)
{
    if (reachable(m.channel, m.recipient))
        return std::nullopt;
    // The empty first member means the refusal names no box.
    return Refusal{{},
                   m.channel == Channel::Mail
                       ? QStringLiteral("\"%1\" is not an e-mail address.").arg(m.recipient)
                       : QStringLiteral("\"%1\" is not a phone number.").arg(m.recipient),
                   QStringLiteral("Outbox"),
                   Msg::Icon::Warning};
}

} // namespace

QString channelText(Channel channel)
{
    return channel == Channel::Sms ? QStringLiteral("SMS") : QStringLiteral("E-mail");
}

QString stateText(State state)
{
    const QString tag = stateTag(state);
    // SENT becomes Sent: the first letter is kept and the rest are lower-cased.
    return tag.left(1) + tag.mid(1).toLower();
}

bool reachable(Channel channel, const QString& recipient)
{
    static const QRegularExpression mail(
        QStringLiteral(R"(^[^@\s<>,;"]+@[^@\s<>,;"]+\.[^@\s<>,;"]+$)"));
    return channel == Channel::Mail ? mail.match(recipient.trimmed()).hasMatch()
                                    : !phoneNumber(recipient).isEmpty();
}

QString phoneNumber(const QString& typed)
{
    QString digits;
    // Keeps digits and a leading +, drops spaces, dashes and brackets, and gives an empty string
    // for any other character or for a + after anything kept. "(022) 555-1234" gives 0225551234,
    // which has 10 digits and passes; "12345" gives empty.
    for (const QChar c : typed.trimmed()) {
        if (c.isDigit())
            digits += c;
        else if (c == u'+' && digits.isEmpty())
            digits += c;
        else if (c != u' ' && c != u'-' && c != u'(' && c != u')')
            return {};
    }
    const qsizetype count = digits.size() - (digits.startsWith(u'+') ? 1 : 0);
    return count >= 10 && count <= 15 ? digits : QString();
}

// Refused before any write if the recipient is unusable. Phone numbers are stored normalised, mail
// addresses trimmed. The id is taken inside the same save as the insert and returned only if that
// save succeeded.
Result<qint64> queue(const Message& m, const QDateTime& now)
{
    if (const Check bad = refuseRecipient(m))
        return *bad;
    qint64 id = 0;
    const QString recipient =
        m.channel == Channel::Sms ? phoneNumber(m.recipient) : m.recipient.trimmed();
    const Check saved = Db::save([&]() -> Check {
        const auto next = Db::nextId(QStringLiteral("outbox"), QStringLiteral("msgid"));
        if (!next)
            return next.refusal();
        id = *next;
        return Db::change(
            QStringLiteral("insert into outbox (msgid, channel, recipient, subject, body, "
                           "attachname, attachment, about, enrolno, state, tries, queuedat) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
            {id, channelTag(m.channel), recipient, m.subject, m.body, m.attachName,
             m.attachName.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray))
                                    : QVariant(m.attachment),
             m.about, m.enrolNo, stateTag(State::Queued), stamp(now)});
    });
    if (saved)
        return *saved;
    return id;
}

Result<QList<Row>> rows(const Filter& f)
{
    // The list leaves out the attachment bytes; message loads them for a single id.
    QString sql = QStringLiteral(
        "select msgid, channel, recipient, subject, body, attachname, about, enrolno, state, "
        "reason, tries, queuedat, triedat, sentat from outbox where 1 = 1");
    QVariantList binds;
    // Only the filter parts that are set add a clause, each with its bound value. The upper bound
    // is to plus one day, compared with <, so the whole of the to day is included.
    if (f.state) {
        sql += QStringLiteral(" and state = ?");
        binds << stateTag(*f.state);
    }
    if (f.channel) {
        sql += QStringLiteral(" and channel = ?");
        binds << channelTag(*f.channel);
    }
    if (f.from.isValid()) {
        sql += QStringLiteral(" and queuedat >= ?");
        binds << f.from.toString(Qt::ISODate);
    }
    if (f.to.isValid()) {
        sql += QStringLiteral(" and queuedat < ?");
        binds << f.to.addDays(1).toString(Qt::ISODate);
    }
    sql += QStringLiteral(" order by queuedat desc, msgid desc");
    return Db::rows(sql, binds, [](const Recordset& r) {
        return Row{r.value(0).toLongLong(),
                   channelFrom(r.value(1).toString()),
                   r.value(2).toString(),
                   r.value(3).toString(),
                   r.value(4).toString(),
                   r.value(5).toString(),
                   r.value(6).toString(),
                   r.value(7).toString(),
                   stateFrom(r.value(8).toString()),
                   r.value(9).toString(),
                   r.value(10).toInt(),
                   time(r.value(11)),
                   time(r.value(12)),
                   time(r.value(13))};
    });
}

Result<Message> message(qint64 id)
{
    const auto found =
        Db::rows(QStringLiteral("select %1 from outbox where msgid = ?").arg(WholeColumns), {id},
                 wholeMessage);
    if (!found)
        return found.refusal();
    // A missing id gives a refusal rather than an empty result.
    if (found->isEmpty())
        return Refusal{{},
                       QStringLiteral("Message %1 is no longer in the outbox.").arg(id),
                       QStringLiteral("Outbox"),
                       Msg::Icon::Warning};
    return found->first();
}

Result<QList<Message>> claim(const QString& run, const QDateTime& now)
{
    // One update marks as Sending, under this run's name, every Queued message and every Sending
    // one whose last try is older than StaleMinutes; at 10:00, one tried at 09:29 is taken and one
    // tried at 09:31 is not. The select then returns only this run's messages, oldest first, so
    // each run needs its own name. tries is not counted here.
    const Check taken = Db::save([&] {
        return Db::change(QStringLiteral("update outbox set state = ?, claim = ?, triedat = ? "
                                         "where state = ? or (state = ? and triedat < ?)"),
                          {stateTag(State::Sending), run, stamp(now), stateTag(State::Queued),
                           stateTag(State::Sending), stamp(now.addSecs(-60 * StaleMinutes))});
    });
    if (taken)
        return *taken;
    return Db::rows(QStringLiteral("select %1 from outbox where state = ? and claim = ? "
                                   "order by queuedat, msgid")
                        .arg(WholeColumns),
                    {stateTag(State::Sending), run}, wholeMessage);
}

Check release(const QString& run)
{
    // Puts this run's messages still in Sending back in the queue, so the next claim takes them at
    // once instead of after StaleMinutes.
    return Db::save([&] {
        return Db::change(
            QStringLiteral(
                "update outbox set state = ?, claim = NULL where state = ? and claim = ?"),
            {stateTag(State::Queued), stateTag(State::Sending), run});
    });
}

Check recordSent(qint64 id, const QDateTime& when)
{
    // Both record functions count the try, clear the claim and match by id alone, whatever the
    // current state; a success also clears an earlier failure reason.
    return Db::save([&] {
        return Db::change(
            QStringLiteral("update outbox set state = ?, reason = NULL, claim = NULL, "
                           "tries = tries + 1, triedat = ?, sentat = ? "
                           "where msgid = ?"),
            {stateTag(State::Sent), stamp(when), stamp(when), id});
    });
}

Check recordFailed(qint64 id, const QString& reason, const QDateTime& when)
{
    return Db::save([&] {
        return Db::change(QStringLiteral("update outbox set state = ?, reason = ?, claim = NULL, "
                                         "tries = tries + 1, triedat = ? where msgid = ?"),
                          {stateTag(State::Failed), reason, stamp(when), id});
    });
}

Check resend(const QList<qint64>& ids)
{
    // Queues each listed message again, sent ones included, but leaves alone any that is being
    // sent. An unknown id changes nothing, and the first failing update stops the loop and is
    // returned.
    return Db::save([&]() -> Check {
        for (const qint64 id : ids)
            if (const Check c =
                    Db::change(QStringLiteral("update outbox set state = ?, claim = NULL "
                                              "where msgid = ? and state <> ?"),
                               {stateTag(State::Queued), id, stateTag(State::Sending)}))
                return c;
        return std::nullopt;
    });
}

} // namespace Outbox
