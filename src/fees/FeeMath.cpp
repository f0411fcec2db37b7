/*
 * Turns typed amounts and percentages into checked values and computes a percentage waiver.
 */
#include "fees/FeeMath.h"

#include "core/Amount.h"

#include <algorithm>
#include <cmath>

namespace FeeMath
{

qint64 waiver(qint64 amount, double percent)
{
    if (amount <= 0 || percent <= 0)
        return 0;
    // Example: 250 at 10% gives 25. The clamp keeps the result from going negative or past the
    // amount.
    return std::clamp<qint64>(Amount::rupees(double(amount) * percent / 100.0), 0, amount);
}

std::optional<int> parseAmount(const QString& text)
{
    const auto amount = Amount::whole(text);
    if (!amount || *amount < 1 || *amount > MaxAmount)
        return std::nullopt;
    return int(*amount);
}

std::optional<double> parsePercent(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    bool ok = false;
    const double p = t.toDouble(&ok);
    if (!ok || !std::isfinite(p) || p < 0 || p > 100)
        return std::nullopt;
    return p;
}

} // namespace FeeMath
