/*
 * Builds and sends one outbox message with libcurl. send picks the mail path or the SMS path by
 * the message's channel, and each path opens its own easy handle, held by a unique_ptr so it is
 * freed on every return. Both paths use common, which sets the error buffer, the timeouts and a
 * progress callback that polls the caller's stop flag. Both also use perform, which turns a failed
 * transfer into a reason with the password or key scrubbed out. Mail is uploaded from the buffer
 * that mime builds; an SMS is a request to the address that smsAddress builds, judged by its HTTP
 * status.
 */
#include "messages/Delivery.h"

#include "messages/Secrets.h"

#include <QUrl>
#include <QUuid>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace Delivery
{
namespace
{

// These are the seconds allowed to connect and for the whole transfer, connect included; going
// past either ends the transfer with a curl error that perform reports.
constexpr long ConnectSeconds = 20;
constexpr long TransferSeconds = 120;

// curl_global_init must run before the first handle and is not thread-safe; call_once lets the
// first caller on any thread run it while concurrent callers wait.
void initialiseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Deleters so the handle and the recipient list are released on every early return in sendMail and
// sendSms.
struct CurlFree {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListFree {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using Curl = std::unique_ptr<CURL, CurlFree>;
using List = std::unique_ptr<curl_slist, ListFree>;

// An encoded-word for a header that is not plain ASCII.
QByteArray headerText(const QString& text)
{
    // Plain ASCII goes out unchanged; a single byte at 0x80 or above, or a CR or LF that would
    // split the header line, turns the whole text into one base64 encoded-word.
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\r' || c == '\n')
            return "=?UTF-8?B?" + utf8.toBase64() + "?=";
    return utf8;
}

// Splits base64 into CRLF-ended lines of at most 76 characters, as MIME requires for a base64
// body; 200 characters give lines of 76, 76 and 48, and empty input gives an empty result.
QByteArray wrapped(const QByteArray& base64)
{
    QByteArray lines;
    for (qsizetype i = 0; i < base64.size(); i += 76)
        lines += base64.mid(i, 76) + "\r\n";
    return lines;
}

// Holds the whole mail for curl's read callback, with a mark for how much of it curl has already
// taken.
struct Upload {
    QByteArray data;
    qsizetype at = 0;
};

// Copies as much of the remaining mail as fits in size*count bytes and moves the mark on; once
// everything is taken it returns 0, which curl reads as the end of the upload.
size_t readUpload(char* buffer, size_t size, size_t count, void* user)
{
    auto* up = static_cast<Upload*>(user);
    const size_t n = std::min(size * count, size_t(up->data.size() - up->at));
    memcpy(buffer, up->data.constData() + up->at, n);
    up->at += qsizetype(n);
    return n;
}

// Accepts each piece of the gateway's answer without keeping it; returning less than size*count
// would make curl abort the transfer.
size_t ignoreBody(char*, size_t size, size_t count, void*)
{
    return size * count;
}

// A nonzero return makes curl abort with a callback error, so setting the flag ends a send already
// under way; a null flag never stops one.
int stopCheck(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* stop = static_cast<const std::atomic_bool*>(user);
    return stop && stop->load() ? 1 : 0;
}

// Runs the transfer; the reason when it failed, with no secret in it.
std::optional<QString> perform(CURL* c, const char* errors, const QStringList& secrets)
{
    const CURLcode code = curl_easy_perform(c);
    if (code == CURLE_OK)
        return std::nullopt;
    // curl's error buffer holds the more specific text when it was filled; if it stayed empty, the
    // generic text for the code is used.
    const QString detail =
        *errors ? QString::fromUtf8(errors) : QString::fromUtf8(curl_easy_strerror(code));
    return Secrets::scrub(detail, secrets);
}

// NOSIGNAL keeps curl from using signals for its timeouts, since send may run on any thread.
// NOPROGRESS must be 0, or the stop callback is never called. The errors buffer must outlive
// perform, because curl writes into it during the transfer.
void common(CURL* c, char* errors, const std::atomic_bool* stop)
{
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errors);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, ConnectSeconds);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, TransferSeconds);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, stopCheck);
    // curl takes a plain void pointer here; stopCheck only reads through it.
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic_bool*>(stop));
}

std::optional<QString> sendMail(const Outbox::Message& m, const MessageSetup::MailServer& server,
                                const QString& password, const std::atomic_bool* stop)
{
    // An empty host means mail is switched off, so no handle is made.
    if (server.host.isEmpty())
        return QStringLiteral("No mail server is set in Messages Setup.");
    const Curl c(curl_easy_init());
    if (!c)
        return QStringLiteral("The mail could not be prepared.");
    // Zeroed so that perform can tell an untouched buffer from a filled one.
    char errors[CURL_ERROR_SIZE] = {};
    common(c.get(), errors, stop);
    const bool tlsFromStart = server.tls && server.port == 465;
    const QByteArray url =
        QStringLiteral("%1://%2:%3")
            .arg(tlsFromStart ? QStringLiteral("smtps") : QStringLiteral("smtp"), server.host)
            .arg(server.port)
            .toUtf8();
    curl_easy_setopt(c.get(), CURLOPT_URL, url.constData());
    if (server.tls && !tlsFromStart)
        curl_easy_setopt(c.get(), CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    const QByteArray user = server.user.toUtf8();
    const QByteArray secret = password.toUtf8();
    // A login is set only when a user is given; otherwise the password is never handed to curl.
    if (!server.user.isEmpty()) {
        curl_easy_setopt(c.get(), CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c.get(), CURLOPT_PASSWORD, secret.constData());
    }
    // These are the SMTP envelope sender and recipient in angle brackets; they are separate from
    // the From and To headers that mime writes.
    const QByteArray from = "<" + server.from.toUtf8() + ">";
    const QByteArray to = "<" + m.recipient.toUtf8() + ">";
    curl_easy_setopt(c.get(), CURLOPT_MAIL_FROM, from.constData());
    // One recipient per message; the list must stay alive until perform returns, because curl
    // keeps the pointer.
    const List recipients(curl_slist_append(nullptr, to.constData()));
    curl_easy_setopt(c.get(), CURLOPT_MAIL_RCPT, recipients.get());
    // The whole mail is built in memory before the transfer, stamped with the current local time.
    Upload upload{mime(m, server, QDateTime::currentDateTime()), 0};
    curl_easy_setopt(c.get(), CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(c.get(), CURLOPT_READDATA, &upload);
    curl_easy_setopt(c.get(), CURLOPT_UPLOAD, 1L);
    return perform(c.get(), errors, {password});
}

std::optional<QString> sendSms(const Outbox::Message& m, const QString& urlTemplate,
                               const QString& key, const std::atomic_bool* stop)
{
    if (urlTemplate.isEmpty())
        return QStringLiteral("No SMS gateway is set in Messages Setup.");
    const Curl c(curl_easy_init());
    if (!c)
        return QStringLiteral("The SMS could not be prepared.");
    char errors[CURL_ERROR_SIZE] = {};
    common(c.get(), errors, stop);
    const QByteArray url = smsAddress(urlTemplate, m.recipient, m.body, key).toUtf8();
    curl_easy_setopt(c.get(), CURLOPT_URL, url.constData());
    // Only http and https may be fetched, so a template that resolves to another scheme fails
    // instead of being requested.
    curl_easy_setopt(c.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, ignoreBody);
    // A transport failure is reported first; only a finished transfer is judged by its status.
    if (const auto failed = perform(c.get(), errors, {key}))
        return failed;
    long status = 0;
    curl_easy_getinfo(c.get(), CURLINFO_RESPONSE_CODE, &status);
    // Any status outside 200–299 is a failure; 403 gives "The SMS gateway answered 403.", and a
    // 302 fails as well because redirects are not followed.
    if (status >= 200 && status < 300)
        return std::nullopt;
    return QStringLiteral("The SMS gateway answered %1.").arg(status);
}

} // namespace

// Without an attachment, the text part's headers follow the common headers directly. With one, the
// mail becomes multipart/mixed: the text part and a PDF part each follow a boundary line, and a
// final boundary ending in two dashes closes it. The boundary starts with "=_", and "_" never
// occurs in base64, so the encoded parts cannot contain it.
QByteArray mime(const Outbox::Message& m, const MessageSetup::MailServer& server,
                const QDateTime& date)
{
    const QByteArray boundary = "=_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    // Everything after the first @ of the sender goes into the Message-ID; a sender with no @
    // gives an empty domain.
    const QByteArray domain = server.from.section(u'@', 1).toUtf8();
    QByteArray out;
    out += "Date: " + date.toString(Qt::RFC2822Date).toUtf8() + "\r\n";
    out += "From: <" + server.from.toUtf8() + ">\r\n";
    out += "To: <" + m.recipient.toUtf8() + ">\r\n";
    out += "Subject: " + headerText(m.subject) + "\r\n";
    out += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::Id128) + "@" + domain + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    const QByteArray text = "Content-Type: text/plain; charset=UTF-8\r\n"
                            "Content-Transfer-Encoding: base64\r\n\r\n" +
                            wrapped(m.body.toUtf8().toBase64());
    if (m.attachName.isEmpty())
        return out + text;
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n" + text;
    // The attachment name follows the same encoded-word rule as the subject, inside the quotes of
    // both name and filename.
    const QByteArray name = headerText(m.attachName);
    out += "--" + boundary + "\r\n";
    out += "Content-Type: application/pdf; name=\"" + name + "\"\r\n";
    out += "Content-Transfer-Encoding: base64\r\n";
    out += "Content-Disposition: attachment; filename=\"" + name + "\"\r\n\r\n";
    out += wrapped(m.attachment.toBase64());
    out += "--" + boundary + "--\r\n";
    return out;
}

QString smsAddress(const QString& urlTemplate, const QString& phone, const QString& text,
                   const QString& key)
{
    // Braces are percent-encoded too, so a phone or text that contains "{key}" cannot be
    // substituted again by a later replace; a "+" in a phone number becomes %2B.
    const auto encoded = [](const QString& s) {
        return QString::fromLatin1(QUrl::toPercentEncoding(s));
    };
    QString url = urlTemplate;
    url.replace(QStringLiteral("{phone}"), encoded(phone));
    url.replace(QStringLiteral("{text}"), encoded(text));
    url.replace(QStringLiteral("{key}"), encoded(key));
    return url;
}

std::optional<QString> send(const Outbox::Message& m, const MessageSetup::Setup& setup,
                            const Keys& keys, const std::atomic_bool* stop)
{
    initialiseOnce();
    // Any channel other than Mail takes the SMS path.
    return m.channel == Outbox::Channel::Mail ? sendMail(m, setup.mail, keys.mailPassword, stop)
                                              : sendSms(m, setup.smsUrl, keys.smsKey, stop);
}

} // namespace Delivery
