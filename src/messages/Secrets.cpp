/*
 * Reads, keeps and removes the mail password and the SMS gateway key, and masks them in text.
 * read() uses a non-empty environment variable first, and otherwise a file in the app config
 * location. It refuses that file if group or others have any read or write bit on it. store()
 * writes the file owner-only, or removes it for an empty value. isKept() reduces read() to yes or
 * no, and scrub() replaces each given secret, plain or percent-encoded, with "***".
 */
#include "messages/Secrets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace Secrets
{
namespace
{

const QString Title = QStringLiteral("Messages Setup");

QString fileName(Kind kind)
{
    return kind == Kind::MailPassword ? QStringLiteral("mail-password") : QStringLiteral("sms-key");
}

QString what(Kind kind)
{
    return kind == Kind::MailPassword ? QStringLiteral("mail password")
                                      : QStringLiteral("SMS gateway key");
}

// The only permission bits a kept file is given.
constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// If any one of these is set on the file, read() refuses it.
constexpr QFileDevice::Permissions Others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther;

} // namespace

QString variable(Kind kind)
{
    return kind == Kind::MailPassword ? QStringLiteral("ORVANTA_MAIL_PASSWORD")
                                      : QStringLiteral("ORVANTA_SMS_KEY");
}

QString filePath(Kind kind)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(fileName(kind));
}

Result<QString> read(Kind kind)
{
    // An empty variable counts as unset and falls through to the file.
    const QString given = qEnvironmentVariable(qPrintable(variable(kind)));
    if (!given.isEmpty())
        return given;
    QFile file(filePath(kind));
    // A missing file is not a refusal: the caller gets an empty secret.
    if (!file.exists())
        return QString();
    if (file.permissions() & Others)
        return Refusal{{},
                       QStringLiteral("The %1 file %2 may be read by others, so it is not used. "
                                      "Type the %1 again in Messages Setup.")
                           .arg(what(kind), QDir::toNativeSeparators(file.fileName())),
                       Title};
    if (!file.open(QIODevice::ReadOnly))
        return Refusal{{},
                       QStringLiteral("The %1 file %2 cannot be read.")
                           .arg(what(kind), QDir::toNativeSeparators(file.fileName())),
                       Title};
    // Trimmed, so a trailing newline left by editing the file by hand is not part of the secret.
    return QString::fromUtf8(file.readAll()).trimmed();
}

bool isKept(Kind kind)
{
    const auto secret = read(kind);
    // A refusal, such as a file that others may read, counts as not kept.
    return secret && !secret->isEmpty();
}

Check store(Kind kind, const QString& value)
{
    const QString path = filePath(kind);
    // Removing a file that is not there succeeds quietly.
    if (value.isEmpty()) {
        if (QFile::exists(path) && !QFile::remove(path))
            return Refusal{{},
                           QStringLiteral("The %1 file %2 cannot be removed.")
                               .arg(what(kind), QDir::toNativeSeparators(path)),
                           Title};
        return std::nullopt;
    }
    // If the folder cannot be made, the open() below fails and gives the refusal.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Made for the owner alone before a byte is written; an older file is narrowed first.
    if (file.exists() && !file.setPermissions(OwnerOnly))
        return Refusal{{},
                       QStringLiteral("The %1 file %2 cannot be made private.")
                           .arg(what(kind), QDir::toNativeSeparators(path)),
                       Title};
    // Opening with OwnerOnly sets those bits when the file is created. Truncate drops any longer
    // earlier value.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, OwnerOnly) ||
        file.write(value.toUtf8()) < 0 || !file.flush())
        return Refusal{{},
                       QStringLiteral("The %1 cannot be kept in %2.")
                           .arg(what(kind), QDir::toNativeSeparators(path)),
                       Title};
    return std::nullopt;
}

QString scrub(const QString& text, const QStringList& secrets)
{
    QString clean = text;
    for (const QString& secret : secrets) {
        // An empty entry stands for a secret that is not kept, and it is skipped.
        if (secret.isEmpty())
            continue;
        clean.replace(secret, QStringLiteral("***"));
        // The encoded form is masked too, for a secret that went into a URL; for example, a secret
        // "a b" is also matched as "a%20b".
        clean.replace(QString::fromLatin1(QUrl::toPercentEncoding(secret)), QStringLiteral("***"));
    }
    return clean;
}

} // namespace Secrets
