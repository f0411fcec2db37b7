#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

// The one place that turns dates into text and back. Screens show and take dd/MM/yyyy;
// the database keeps ISO yyyy-MM-dd so that dates compare and sort as dates.
namespace DateText
{

inline constexpr const char* ScreenFormat = "dd/MM/yyyy";
inline constexpr const char* StoredFormat = "yyyy-MM-dd";

QString toScreen(const QDate& date);
QString toStored(const QDate& date);

// A typed date: d/m/yyyy with '/', '-' or '.', one or two digits for day and month.
std::optional<QDate> parseScreen(const QString& text);

// A stored value: ISO text, a QDate/QDateTime, or (for old rows) dd/mm/yyyy text.
std::optional<QDate> fromStored(const QVariant& value);

// Stored value shown as dd/MM/yyyy; empty when it is no date.
QString storedToScreen(const QVariant& value);

} // namespace DateText
