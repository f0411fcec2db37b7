#pragma once

#include <QString>
#include <optional>

// Amounts typed into a box: whole rupees in the digits 0 to 9.
namespace Amount
{

// The whole amount the text holds (spaces around it are allowed); nothing for an empty text, a
// sign, a fraction, a letter or a digit of another script, which would otherwise be read as 0
// or rounded.
std::optional<qint64> whole(const QString& text);

} // namespace Amount
