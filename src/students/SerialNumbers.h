#pragma once

#include "core/Result.h"

#include <QString>

// Numbers of the form "2003-2004/0001": a session, "/" and a four-digit serial per session.
namespace SerialNumbers
{

inline constexpr int Largest = 9999;

// The number after last (the session's largest so far; empty when it has none). Refused with
// the message (%1 the session) and field when the serial would pass 9999.
Result<QString> next(const QString& session, const QString& last, const QString& fullMessage,
                     const QString& field);

// The number of a session with a serial, "0000" format.
QString compose(const QString& session, qint64 serial);

} // namespace SerialNumbers
