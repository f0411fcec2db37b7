#pragma once

#include <QString>
#include <QVariant>

// Software users' passwords are kept as a salted, slow hash of the trimmed, upper-cased text,
// written as one text "pbkdf2$iterations$salt$hash" (salt and hash in base 64).
namespace PasswordHash
{

inline constexpr int Iterations = 20000;

QString make(const QString& password);

// Whether the typed password matches the stored value. A null or empty stored value accepts an
// empty or all-space password; letter case and outer spaces of the typed text do not matter.
bool matches(const QVariant& stored, const QString& typed);

} // namespace PasswordHash
