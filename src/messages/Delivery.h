#pragma once

#include "messages/MessageSetup.h"
#include "messages/Outbox.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <atomic>
#include <optional>

// Hands one message to the school's mail server (SMTP) or SMS gateway (HTTP GET). Runs in any
// thread: it touches no database. A reason never carries the password or the key.
namespace Delivery
{

struct Keys {
    QString mailPassword;
    QString smsKey;
};

// The mail as the server receives it: headers, the text, and the attachment in base64.
QByteArray mime(const Outbox::Message& message, const MessageSetup::MailServer& server,
                const QDateTime& date);

// The gateway's address for one SMS: {phone}, {text} and {key} replaced, each percent-encoded.
QString smsAddress(const QString& urlTemplate, const QString& phone, const QString& text,
                   const QString& key);

// Sends the message; the reason when it was not taken. `stop` set from another thread ends a
// transfer under way.
std::optional<QString> send(const Outbox::Message& message, const MessageSetup::Setup& setup,
                            const Keys& keys, const std::atomic_bool* stop = nullptr);

} // namespace Delivery
