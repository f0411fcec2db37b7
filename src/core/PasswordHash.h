#pragma once

#include <QString>
#include <QVariant>

// Software users' passwords are kept as a salted, slow hash of the trimmed, upper-cased text:
// libsodium's Argon2id at its interactive limits, in its own text form ("$argon2id$...").
// Older rows may hold "pbkdf2$iterations$salt$hash" or the plain text; both still match, and
// the login stores them again in the current form.
namespace PasswordHash
{

// The stored form; empty only when the hash could not be made (out of memory).
QString make(const QString& password);

// Whether the typed password matches the stored value. A null or empty stored value accepts an
// empty or all-space password; letter case and outer spaces of the typed text do not matter.
bool matches(const QVariant& stored, const QString& typed);

// Whether a stored value that matched should be stored again (plain, PBKDF2 or weaker limits).
bool needsRehash(const QVariant& stored);

} // namespace PasswordHash
