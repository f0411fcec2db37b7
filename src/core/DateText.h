#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

struct SheetCell;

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

// A spreadsheet's date, or a text in it (ISO or as typed), as a screen shows it; a text that
// reads as no date is given as it is, for the form's own checks to refuse.
QString ofCell(const SheetCell& cell);

} // namespace DateText
