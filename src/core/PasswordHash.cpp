/*
 * Makes and checks stored login passwords. New hashes are Argon2id strings from libsodium, and
 * older PBKDF2 strings and plain text still match. Every form compares the trimmed, upper-cased
 * text. needsRehash flags every stored form other than Argon2id at the current limits.
 */
#include "core/PasswordHash.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>
#include <sodium.h>

namespace
{

constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;

// Trimming and upper-casing make "  abc " and "ABC" the same password.
QString normalised(const QString& password)
{
    return password.trimmed().toUpper();
}

// PBKDF2 with HMAC-SHA256; one block is as long as the hash kept.
QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    // The normalised password is the HMAC key. The salt and PBKDF2's first block index start the
    // first round, and each later round hashes the previous output and XORs it into key.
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
    // HMAC-SHA256 already gives 32 bytes, so left keeps the whole block.
    return key.left(HashBytes);
}

// Compares without stopping at the first difference, so timing tells nothing.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    // A length mismatch returns at once; only equal-length values are compared byte by byte.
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
namespace
{

bool sodiumReady()
{
    // sodium_init runs once; when it fails, every Argon2id make and verify fails too.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

bool isArgon2id(const QString& value)
{
    return value.startsWith(QLatin1String(crypto_pwhash_STRPREFIX));
}

bool matchesPbkdf2(const QStringList& parts, const QString& typed)
{
    bool ok = false;
    // A count that does not parse, or is 0 or negative, never matches.
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations <= 0)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    return sameBytes(derive(typed, salt, iterations), expected);
}

} // namespace

QString make(const QString& password)
{
    const QByteArray text = normalised(password).toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // A failed sodium_init also gives an empty result, the same as out of memory.
    if (!sodiumReady() || crypto_pwhash_str(out, text.constData(), quint64(text.size()),
                                            crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                            crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {}; // out of memory: the caller stores nothing
    return QString::fromLatin1(out);
}

bool matches(const QVariant& stored, const QString& typed)
{
    // A null stored value is treated as empty text.
    const QString value = stored.isNull() ? QString() : stored.toString();
    if (value.isEmpty())
        return normalised(typed).isEmpty();
    if (isArgon2id(value)) {
        const QByteArray hash = value.toLatin1();
        const QByteArray text = normalised(typed).toUtf8();
        return sodiumReady() && crypto_pwhash_str_verify(hash.constData(), text.constData(),
                                                         quint64(text.size())) == 0;
    }
    const QStringList parts = value.split(u'$');
    // Only exactly four '$'-separated parts led by "pbkdf2" are read as PBKDF2. Anything else is
    // compared as plain text.
    if (parts.size() == 4 && parts[0] == u"pbkdf2")
        return matchesPbkdf2(parts, typed);
    // A row written before passwords were hashed holds the upper-cased text itself.
    return value.toUpper() == normalised(typed);
}

bool needsRehash(const QVariant& stored)
{
    const QString value = stored.isNull() ? QString() : stored.toString();
    // Anything not in Argon2id form, the empty value included, needs storing again.
    if (!isArgon2id(value))
        return true;
    const QByteArray hash = value.toLatin1();
    // A failed sodium_init also answers true.
    return !sodiumReady() ||
           crypto_pwhash_str_needs_rehash(hash.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0;
}

} // namespace PasswordHash
