#pragma once

#include "core/Result.h"

#include <QMap>
#include <QString>

// The school's mail server, SMS gateway and SMS texts, kept in one row. The password and the
// key are not here: see Secrets.
namespace MessageSetup
{

// An SMS text: at most this many characters, as the school types it.
inline constexpr int TextLimit = 160;

struct MailServer {
    QString host; // empty: no mail is sent
    int port = 587;
    bool tls = true; // 465 speaks TLS from the start, any other port asks for STARTTLS
    QString user;    // empty: the server takes mail without a login
    QString from;    // the school's address
};

// After a deposit the parent's receipt is mailed or sent by SMS: on a question, always, or never.
enum class Receipts { Ask, Always, Never };

struct Setup {
    MailServer mail;
    // The gateway's address, with {phone}, {text} and, when it takes one, {key} in it.
    QString smsUrl;
    Receipts receipts = Receipts::Ask;
    QString receiptText;
    QString absenceText;
    QString dueText;
};

Result<Setup> read();
// Refuses a port out of range, a server without a sender, a gateway without {phone} or {text}
// or not http(s), and a text longer than TextLimit, naming the box.
Check save(const Setup& setup);

// The text with each {name} replaced by its value; names not given stay as they are.
QString fill(const QString& text, const QMap<QString, QString>& values);

} // namespace MessageSetup
