/*
 * Reads and saves the school's single messages-setup row, and fills placeholders in SMS texts.
 * save checks the port, the sender, the gateway address and the text lengths in that order, and
 * returns the first refusal, naming the box at fault, before anything is written. The write first
 * makes sure a row exists, then sets every column, with both statements inside one Db::save. The
 * receipts choice is stored as a tag and read back ignoring case.
 */
#include "messages/MessageSetup.h"

#include "core/Db.h"

#include <QUrl>

namespace MessageSetup
{
namespace
{

const QString Title = QStringLiteral("Messages Setup");

// Ask breaks out of the switch and shares its "ASK" tag with any value not listed.
const char* receiptsTag(Receipts r)
{
    switch (r) {
    case Receipts::Always:
        return "ALWAYS";
    case Receipts::Never:
        return "NEVER";
    case Receipts::Ask:
        break;
    }
    return "ASK";
}

// Any tag other than ALWAYS or NEVER, in any case, reads as Ask; this includes an empty column.
Receipts receiptsFrom(const QString& tag)
{
    if (tag.compare(u"ALWAYS", Qt::CaseInsensitive) == 0)
        return Receipts::Always;
    if (tag.compare(u"NEVER", Qt::CaseInsensitive) == 0)
        return Receipts::Never;
    return Receipts::Ask;
}

// Every refusal here shares the dialog title and the warning icon; field names the box at fault.
Refusal refusal(const QString& field, const QString& message)
{
    return Refusal{field, message, Title, Msg::Icon::Warning};
}

Check checkGateway(const QString& url)
{
    if (url.isEmpty())
        return std::nullopt;
    const QUrl parsed(url);
    if (!parsed.isValid() || (parsed.scheme() != u"http" && parsed.scheme() != u"https") ||
        parsed.host().isEmpty())
        return refusal(
            QStringLiteral("TxtSmsUrl"),
            QStringLiteral("The gateway's address must begin with https:// or http://."));
    if (!url.contains(u"{phone}") || !url.contains(u"{text}"))
        return refusal(QStringLiteral("TxtSmsUrl"),
                       QStringLiteral("The gateway's address must hold {phone} and {text}."));
    return std::nullopt;
}

Check checkTexts(const Setup& s)
{
    // The three texts are checked in this order and the first one too long is refused; size counts
    // UTF-16 units, so a character outside the basic plane counts as two.
    const std::pair<const char*, const QString*> texts[] = {{"TxtReceiptText", &s.receiptText},
                                                            {"TxtAbsenceText", &s.absenceText},
                                                            {"TxtDueText", &s.dueText}};
    for (const auto& [field, text] : texts)
        if (text->size() > TextLimit)
            return refusal(QLatin1String(field),
                           QStringLiteral("An SMS text may have at most %1 characters; this "
                                          "one has %2.")
                               .arg(TextLimit)
                               .arg(text->size()));
    return std::nullopt;
}

} // namespace

Result<Setup> read()
{
    const auto rs = Db::read(QStringLiteral(
        "select mailhost, mailport, mailtls, mailuser, mailfrom, smsurl, receipts, receipttext, "
        "absencetext, duetext from msgsetup"));
    // A failed query passes its refusal on; an empty table gives a Setup with its defaults (port
    // 587, TLS on, Ask).
    if (!rs)
        return rs.refusal();
    Setup s;
    if (rs->isEmpty())
        return s;
    s.mail = {rs->text(QStringLiteral("mailhost")), rs->value(QStringLiteral("mailport")).toInt(),
              rs->value(QStringLiteral("mailtls")).toInt() != 0,
              rs->text(QStringLiteral("mailuser")), rs->text(QStringLiteral("mailfrom"))};
    s.smsUrl = rs->text(QStringLiteral("smsurl"));
    s.receipts = receiptsFrom(rs->text(QStringLiteral("receipts")));
    s.receiptText = rs->text(QStringLiteral("receipttext"));
    s.absenceText = rs->text(QStringLiteral("absencetext"));
    s.dueText = rs->text(QStringLiteral("duetext"));
    return s;
}

Check save(const Setup& s)
{
    // The port is checked even when no host is set, because it is always stored.
    if (s.mail.port < 1 || s.mail.port > 65535)
        return refusal(QStringLiteral("TxtMailPort"),
                       QStringLiteral("The port is a number from 1 to 65535."));
    // A sender with an @ is required only when a host is set.
    if (!s.mail.host.isEmpty() && !s.mail.from.contains(u'@'))
        return refusal(QStringLiteral("TxtMailFrom"),
                       QStringLiteral("Give the school's e-mail address that mail is sent from."));
    if (const Check bad = checkGateway(s.smsUrl))
        return bad;
    if (const Check bad = checkTexts(s))
        return bad;
    // Host, user, sender and gateway are trimmed before storing, while the three SMS texts are
    // stored exactly as typed. The update has no where clause, so it sets every row; the insert
    // above adds one only when the table is empty.
    return Db::save([&]() -> Check {
        // The row exists from the start; one deleted by hand comes back.
        if (const Check c = Db::change(QStringLiteral(
                "insert into msgsetup (mailport, mailtls, receipts) select 587, 1, 'ASK' "
                "where not exists (select 1 from msgsetup)")))
            return c;
        return Db::change(
            QStringLiteral("update msgsetup set mailhost = ?, mailport = ?, mailtls = ?, "
                           "mailuser = ?, mailfrom = ?, smsurl = ?, receipts = ?, receipttext = ?, "
                           "absencetext = ?, duetext = ?"),
            {s.mail.host.trimmed(), s.mail.port, s.mail.tls ? 1 : 0, s.mail.user.trimmed(),
             s.mail.from.trimmed(), s.smsUrl.trimmed(),
             QString::fromLatin1(receiptsTag(s.receipts)), s.receiptText, s.absenceText,
             s.dueText});
    });
}

// Replaces each {key} in the map's sorted key order, so a value that itself contains a later key's
// {name} gets replaced too; "{amount} due" with amount=500 gives "500 due".
QString fill(const QString& text, const QMap<QString, QString>& values)
{
    QString filled = text;
    for (auto it = values.begin(); it != values.end(); ++it)
        filled.replace(u'{' + it.key() + u'}', it.value());
    return filled;
}

} // namespace MessageSetup
