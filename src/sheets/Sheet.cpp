/*
 * Builds typed cells and renders each kind as plain text. It also gives a sheet's width and a
 * bounds-checked cell lookup, which CSV writing and heading matching rely on.
 */
#include "Sheet.h"

#include <algorithm>

SheetCell SheetCell::ofText(const QString& text)
{
    SheetCell cell;
    cell.kind = Kind::Text;
    cell.text = text;
    return cell;
}

SheetCell SheetCell::ofNumber(double number, int decimals)
{
    SheetCell cell;
    cell.kind = Kind::Number;
    cell.number = number;
    cell.decimals = decimals;
    return cell;
}

SheetCell SheetCell::ofDate(const QDate& date)
{
    SheetCell cell;
    cell.kind = Kind::Date;
    cell.date = date;
    return cell;
}

QString SheetCell::plainText() const
{
    switch (kind) {
    case Kind::Empty:
        return QString();
    case Kind::Text:
        return text;
    case Kind::Number:
        // With decimals 2, 1234.5 gives 1234.50. With -1 the number uses up to 15 significant
        // digits and no trailing zeros, so 0.1 stays 0.1.
        return decimals >= 0 ? QString::number(number, 'f', decimals)
                             : QString::number(number, 'g', 15);
    case Kind::Date:
        return date.toString(QStringLiteral("dd/MM/yyyy"));
    }
    return QString();
}

int Sheet::columnCount() const
{
    qsizetype count = 0;
    // The widest row sets the count, so shorter rows read as padded with Empty cells.
    for (const auto& row : rows)
        count = std::max(count, row.size());
    return int(count);
}

SheetCell Sheet::cell(int row, int column) const
{
    // A column past the end of an existing row is handled by value(), which also gives an Empty
    // cell.
    if (row < 0 || row >= rows.size() || column < 0)
        return SheetCell();
    return rows.at(row).value(column);
}
