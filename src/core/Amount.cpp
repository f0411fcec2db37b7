#include "core/Amount.h"

namespace Amount
{

std::optional<qint64> whole(const QString& text)
{
    const QString t = text.trimmed();
    // Nine digits are more than any fee; more could overflow.
    if (t.isEmpty() || t.size() > 9)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : t) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace Amount
