/*
 * Converts dates between QDate, the screen form dd/MM/yyyy and the stored ISO form. An invalid
 * date becomes empty text, and input that reads as no date becomes nullopt. fromStored and ofCell
 * try ISO first and fall back to parseScreen for typed text.
 */
#include "core/DateText.h"

#include "sheets/Sheet.h"

#include <QDateTime>
#include <QRegularExpression>

namespace DateText
{

QString toScreen(const QDate& date)
{
    return date.isValid() ? date.toString(ScreenFormat) : QString();
}

QString toStored(const QDate& date)
{
    return date.isValid() ? date.toString(StoredFormat) : QString();
}

std::optional<QDate> parseScreen(const QString& text)
{
    // Day, month and a four-digit year, with spaces allowed around them; the two separators may
    // differ, so both "3.7.2024" and "3/7-2024" read as 3 July 2024. The pattern is static, so it
    // is compiled once.
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(\d{1,2})[/.\-](\d{1,2})[/.\-](\d{4})\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // QDate refuses impossible dates, so "31/02/2024" matches the pattern but gives nullopt.
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<QDate> fromStored(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().isValid() ? std::optional(value.toDate()) : std::nullopt;
    // The time of a QDateTime is dropped.
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QString text = value.toString().trimmed();
    // Only the first ten characters are read as ISO, so "2024-07-03 10:15:00" gives its date.
    const QDate iso = QDate::fromString(text.left(10), Qt::ISODate);
    if (iso.isValid())
        return iso;
    return parseScreen(text);
}

QString storedToScreen(const QVariant& value)
{
    const auto d = fromStored(value);
    return d ? toScreen(*d) : QString();
}

QString ofCell(const SheetCell& cell)
{
    // A cell of Date kind uses its QDate. A text cell is tried as ISO and then as typed, e.g.
    // "2024-07-03" becomes "03/07/2024".
    if (cell.kind == SheetCell::Kind::Date)
        return toScreen(cell.date);
    const QString text = cell.plainText().trimmed();
    const QDate iso = QDate::fromString(text.left(10), Qt::ISODate);
    if (iso.isValid())
        return toScreen(iso);
    if (const auto date = parseScreen(text))
        return toScreen(*date);
    return text;
}

} // namespace DateText
