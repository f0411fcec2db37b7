#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// Every mail and SMS to a parent is a row from the moment it is queued until it is sent, and a
// failed one stays with its reason until it is sent again.
namespace Outbox
{

enum class Channel { Mail, Sms };
enum class State { Queued, Sending, Sent, Failed };

QString channelText(Channel channel); // "E-mail", "SMS"
QString stateText(State state);       // "Queued", "Sending", "Sent", "Failed"

struct Message {
    qint64 id = 0;
    Channel channel = Channel::Mail;
    QString recipient; // an e-mail address, or a phone number
    QString subject;   // mail only
    QString body;
    QString attachName; // mail only; empty: no attachment
    QByteArray attachment;
    QString about;   // "Receipt 12/2026", "Absence 10/12/2026", ...
    QString enrolNo; // the student whose parent it goes to
};

// What the outbox list shows of a message (its attachment only by name).
struct Row {
    qint64 id = 0;
    Channel channel = Channel::Mail;
    QString recipient;
    QString subject;
    QString body;
    QString attachName;
    QString about;
    QString enrolNo;
    State state = State::Queued;
    QString reason;
    int tries = 0;
    QDateTime queuedAt;
    QDateTime triedAt;
    QDateTime sentAt;
};

struct Filter {
    std::optional<State> state;
    std::optional<Channel> channel;
    QDate from; // queued on or after; invalid: no bound
    QDate to;   // queued on or before; invalid: no bound
};

// The phone number a gateway is given: its digits, with a leading '+' kept; empty when it is
// not a phone number of 10 to 15 digits.
QString phoneNumber(const QString& typed);

// Whether the channel can reach the recipient: an e-mail address, or a phone number.
bool reachable(Channel channel, const QString& recipient);

// Queues the message (inside the caller's save, or a save of its own); refuses one without a
// recipient the channel can reach. Gives its number.
Result<qint64> queue(const Message& message, const QDateTime& now);

Result<QList<Row>> rows(const Filter& filter);
// The message whole, attachment too.
Result<Message> message(qint64 id);

// Takes every queued message for this run to send, marked so another PC's run leaves them
// alone; gives them whole, oldest first.
Result<QList<Message>> claim(const QString& run, const QDateTime& now);
// Gives back to the queue what a run took and did not try (the program closed under it).
Check release(const QString& run);
Check recordSent(qint64 id, const QDateTime& when);
Check recordFailed(qint64 id, const QString& reason, const QDateTime& when);

// Puts the messages back in the queue to be sent again (a failed one, or one sent that did not
// arrive).
Check resend(const QList<qint64>& ids);

} // namespace Outbox
