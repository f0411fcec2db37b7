/*
 * Builds and advances numbers of the form "session/serial". compose pads the serial to four
 * digits, and next adds one to the last number's final four digits.
 */
#include "students/SerialNumbers.h"

namespace SerialNumbers
{

QString compose(const QString& session, qint64 serial)
{
    return session + u'/' + QStringLiteral("%1").arg(serial, 4, 10, QLatin1Char('0'));
}

Result<QString> next(const QString& session, const QString& last, const QString& fullMessage,
                     const QString& field)
{
    if (last.isEmpty())
        return compose(session, 1);
    const qint64 serial = last.right(4).toLongLong() + 1;
    if (serial > Largest)
        return Refusal{field, fullMessage.arg(session), QStringLiteral("Invalid Data"),
                       Msg::Icon::Critical};
    // left(10) keeps the nine-character session and its slash. For example, "2003-2004/0041" gives
    // serial 42 and becomes "2003-2004/0042".
    return last.left(10) + QStringLiteral("%1").arg(serial, 4, 10, QLatin1Char('0'));
}

} // namespace SerialNumbers
