#pragma once

#include "core/Result.h"

#include <QString>
#include <optional>

// The mail server's password and the SMS gateway's key. Neither is ever kept in the database:
// each comes from an environment variable, or else from a file in the program's config folder
// on this PC that only its user may read. Nothing here logs or shows one.
namespace Secrets
{

enum class Kind { MailPassword, SmsKey };

// The environment variable that gives it (ORVANTA_MAIL_PASSWORD, ORVANTA_SMS_KEY).
QString variable(Kind kind);
// The file that keeps it when no variable gives it.
QString filePath(Kind kind);

// The secret, empty when none is kept. A file that others may read is refused, not used.
Result<QString> read(Kind kind);
// Whether one is kept (by the variable or the file), for the setup screen to say so.
bool isKept(Kind kind);

// Keeps a new one in the file, readable by this user alone; an empty value removes the file.
Check store(Kind kind, const QString& value);

// The text with every secret kept replaced by "***", for a reason or a line that could carry
// one (a server's or a library's error text).
QString scrub(const QString& text, const QStringList& secrets);

} // namespace Secrets
