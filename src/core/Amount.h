#pragma once

#include <QString>
#include <optional>

// Amounts and numbers typed into boxes, and their rounding and printing: every screen and rule
// reads typed numbers through here, so "12A", " 5" and "٣" mean the same everywhere.
namespace Amount
{

// The whole amount the text holds (spaces around it are allowed); nothing for an empty text, a
// sign, a fraction, a letter or a digit of another script, which would otherwise be read as 0
// or rounded.
std::optional<qint64> whole(const QString& text);

// The number a text starts with, as an office reads "12A" or "3 days": an optional sign, then
// the digits 0 to 9; none counts 0. Values beyond a billion billion are held there.
qint64 leading(const QString& text);

// To the nearest multiple of 10^-places; a value exactly halfway goes to the even neighbour.
// The binary error of a decimal fraction (12.345 held as 12.3449999...) is taken off first, so
// the halfway cases that were typed as such round as typed.
double roundHalfEven(double value, int places = 0);

// Whole rupees, rounded half to even.
qint64 rupees(double value);

// Indian digit grouping with the given decimals: 1,23,45,678.50.
QString grouped(double value, int places = 2);

} // namespace Amount
