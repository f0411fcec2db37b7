#include "core/Amount.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace Amount
{

namespace
{

constexpr qint64 Ceiling = 999'999'999'999'999'999;

} // namespace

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

qint64 leading(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    const bool negative = t.startsWith(u'-');
    if (negative || t.startsWith(u'+'))
        ++i;
    qint64 n = 0;
    for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i)
        n = std::min(Ceiling, n * 10 + (t[i].unicode() - u'0'));
    return negative ? -n : n;
}

double roundHalfEven(double value, int places)
{
    const double scale = std::pow(10.0, places);
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    // Rid of the binary error below a millionth of the last place, then to the even neighbour.
    const double scaled = std::nearbyint(std::round(value * scale * 1e6) / 1e6);
    std::fesetround(mode);
    return scaled / scale;
}

qint64 rupees(double value)
{
    return qint64(roundHalfEven(value));
}

QString grouped(double value, int places)
{
    const bool negative = value < 0;
    const QString fixed = QString::number(std::fabs(value), 'f', places);
    const qsizetype point = places > 0 ? fixed.size() - places - 1 : fixed.size();
    const QString digits = fixed.left(point);
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const qsizetype remaining = digits.size() - i;
        // Thousands first, then every two digits: lakh, crore.
        if (i > 0 && (remaining == 3 || (remaining > 3 && (remaining - 3) % 2 == 0)))
            out.append(u',');
        out.append(digits.at(i));
    }
    // A value that rounds to nothing shows no sign.
    const bool shown =
        std::any_of(fixed.cbegin(), fixed.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    return (negative && shown ? QStringLiteral("-") : QString()) + out + fixed.mid(point);
}

} // namespace Amount
