#include "core/PasswordHash.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

namespace
{

constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;

QString normalised(const QString& password)
{
    return password.trimmed().toUpper();
}

// PBKDF2 with HMAC-SHA256; one block is as long as the hash kept.
QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, normalised(password).toUtf8());
    mac.addData(salt);
    mac.addData(QByteArray::fromHex("00000001"));
    QByteArray u = mac.result();
    QByteArray key = u;
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (qsizetype k = 0; k < key.size(); ++k)
            key[k] = static_cast<char>(key[k] ^ u[k]);
    }
    return key.left(HashBytes);
}

// Compares without stopping at the first difference, so timing tells nothing.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

namespace PasswordHash
{

QString make(const QString& password)
{
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    for (auto& byte : salt)
        byte = static_cast<char>(QRandomGenerator::system()->bounded(256));
    const QByteArray hash = derive(password, salt, Iterations);
    return QStringLiteral("pbkdf2$%1$%2$%3")
        .arg(Iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool matches(const QVariant& stored, const QString& typed)
{
    const QString value = stored.isNull() ? QString() : stored.toString();
    if (value.isEmpty())
        return normalised(typed).isEmpty();
    const QStringList parts = value.split(u'$');
    if (parts.size() != 4 || parts[0] != u"pbkdf2") {
        // A row written before passwords were hashed holds the upper-cased text itself.
        return value.toUpper() == normalised(typed);
    }
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations <= 0)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    return sameBytes(derive(typed, salt, iterations), expected);
}

} // namespace PasswordHash
