#pragma once

#include "core/Result.h"

#include <QString>
#include <optional>

// Rupee arithmetic shared by the fee screens and dues generation.
namespace FeeMath
{

// The largest amount of one head in one installment.
inline constexpr int MaxAmount = 32767;

// What a percentage waives of an amount: amount x percent / 100 rounded half to even, never
// below 0 nor above the amount.
qint64 waiver(qint64 amount, double percent);

// A typed amount: a whole number from 1 to 32767, or nothing.
std::optional<int> parseAmount(const QString& text);

// A typed percentage: empty is 0, else a number from 0 to 100 (fractions allowed), or nothing.
std::optional<double> parsePercent(const QString& text);

} // namespace FeeMath
