/*
 * Reads numbers out of typed text for the examination code.
 */
#include "exams/ExamSql.h"

namespace ExamSql
{

qint64 leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype n = 0;
    // At most 18 digits are read, so toLongLong cannot overflow qint64.
    while (n < t.size() && n < 18 && t[n].isDigit())
        ++n;
    return n == 0 ? 0 : t.left(n).toLongLong();
}

bool isWholeNumber(const QString& text)
{
    // Nine digits at most keep the value within an int.
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace ExamSql
