/*
 * Turns the same layout and rows into one spreadsheet Sheet instead of pages. make computes the
 * group boundaries, finds the columns from the detail band's items and then walks the report
 * header, page header, groups with their detail rows and the report footer, each in order. A
 * detail band becomes one row with each item in its own column. Other bands become one row per
 * line of items, each placed by columnFor under the column it stands over. cellOf turns each value
 * into a date, number or text cell by its format, and rows with no content are dropped.
 */
#include "ReportSheet.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace
{

bool isContent(const LayoutItem& item)
{
    using K = LayoutItem::Kind;
    // Lines, boxes, pictures and page-number items give no cell.
    switch (item.kind) {
    case K::Text:
    case K::Field:
    case K::Formula:
    case K::Summary:
    case K::PrintDate:
    case K::Cells:
        return true;
    default:
        return false;
    }
}

// Items whose tops lie this close share a line of the band.
constexpr double LineTolerance = 1.5; // mm

} // namespace

ReportSheet::ReportSheet(const ReportLayout& layout, const ReportSymbols& symbols,
                         const ReportRows& rows, QDate printDate)
    : m_layout(layout), m_rows(rows), m_eval(symbols, rows), m_printDate(printDate)
{
}

Sheet ReportSheet::make(const QString& title)
{
    m_sheet = Sheet();
    m_sheet.name = title;
    const int n = int(m_rows.size());
    m_groups = ReportGroups::compute(m_layout, m_eval, n);
    findColumns();
    // Headers come once, at the top. The page header then reads as the column headings.
    emitBands(LayoutBand::Kind::ReportHeader, QString(), scopeFor(n ? 0 : -1, 0, n));
    emitBands(LayoutBand::Kind::PageHeader, QString(), scopeFor(n ? 0 : -1, 0, n));
    if (n > 0)
        emitGroup(0, 0, n);
    // With no rows the footer's scope is row -1 over 0..0.
    emitBands(LayoutBand::Kind::ReportFooter, QString(), scopeFor(n - 1, 0, n));
    return m_sheet;
}

SheetCell ReportSheet::cellOf(const QVariant& value, const QString& format)
{
    // An invalid or null value gives an empty cell.
    if (!value.isValid() || value.isNull())
        return SheetCell();
    if (format == QLatin1String("date")) {
        // A "date" value becomes a date cell when it reads as a date, else formatted text.
        const QDate d = FormulaEvaluator::dateValue(value);
        return d.isValid() ? SheetCell::ofDate(d)
                           : SheetCell::ofText(FormulaEvaluator::format(value, format));
    }
    if (format == QLatin1String("money") || format == QLatin1String("number") ||
        format == QLatin1String("integer")) {
        bool ok = FormulaEvaluator::isNumeric(value);
        // A value that is not numeric is read from its trimmed text. For example, " 12.5 " gives
        // 12.5. Anything unreadable or infinite stays text.
        const double n = ok ? value.toDouble() : value.toString().trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(n))
            return SheetCell::ofText(FormulaEvaluator::format(value, format));
        // An integer is rounded half away from zero, so 2.5 gives 3 with no decimals. Money and
        // numbers keep two decimals.
        return format == QLatin1String("integer") ? SheetCell::ofNumber(double(std::llround(n)), 0)
                                                  : SheetCell::ofNumber(n, 2);
    }
    // Without a format, dates stay dates and numbers stay numbers, but bools are written as text.
    if (format.isEmpty() &&
        (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime))
        return SheetCell::ofDate(FormulaEvaluator::dateValue(value));
    if (format.isEmpty() && FormulaEvaluator::isNumeric(value) && value.typeId() != QMetaType::Bool)
        return SheetCell::ofNumber(value.toDouble());
    return SheetCell::ofText(FormulaEvaluator::format(value, format));
}

EvalScope ReportSheet::scopeFor(int row, int first, int last) const
{
    EvalScope scope;
    scope.row = row;
    scope.first = first;
    scope.last = last;
    // A sheet counts as one page of one.
    scope.page = 1;
    scope.pages = 1;
    scope.printDate = m_printDate;
    return scope;
}

// A cells item's cells share its width, the last one perhaps of its own width.
QList<QRectF> ReportSheet::cellRects(const LayoutItem& item) const
{
    // Every item but a cells item takes one column.
    if (item.kind != LayoutItem::Kind::Cells)
        return {item.rect};
    // Every cell is counted, not the evaluated count, so the columns are the same for each row.
    const qsizetype count = item.cells.size();
    QList<QRectF> rects;
    if (count == 0)
        return rects;
    const bool ownLast = item.lastCellWidth > 0 && count > 1;
    const double width = ownLast ? (item.rect.width() - item.lastCellWidth) / double(count - 1)
                                 : item.rect.width() / double(count);
    for (qsizetype k = 0; k < count; ++k) {
        const bool last = ownLast && k == count - 1;
        rects.append(QRectF(item.rect.left() + double(k) * width, item.rect.top(),
                            last ? item.lastCellWidth : width, item.rect.height()));
    }
    return rects;
}

// Every item of the detail band is a column; a layout without one takes its columns from where
// the items of its other bands start.
void ReportSheet::findColumns()
{
    m_columns.clear();
    for (const LayoutBand& band : m_layout.bands) {
        if (band.kind != LayoutBand::Kind::Detail)
            continue;
        for (const LayoutItem& item : band.items) {
            if (!isContent(item))
                continue;
            const QList<QRectF> rects = cellRects(item);
            for (int k = 0; k < rects.size(); ++k)
                m_columns.append({rects.at(k), &band, &item, k});
        }
    }
    // A heading over no item of the detail band (the floor a group shows) is a column of its own.
    QList<Column> headings;
    for (const LayoutBand& band : m_layout.bands) {
        // Headings are added only once the detail band has columns.
        if (band.kind != LayoutBand::Kind::PageHeader || m_columns.isEmpty())
            continue;
        for (const LayoutItem& item : band.items) {
            const bool overAColumn =
                std::any_of(m_columns.cbegin(), m_columns.cend(), [&](const Column& c) {
                    return std::min(item.rect.right(), c.rect.right()) -
                               std::max(item.rect.left(), c.rect.left()) >
                           0.01;
                });
            // A heading over no detail column becomes a column with no band or item. emitDetail
            // leaves it empty, and emitLines fills it.
            if (isContent(item) && !overAColumn)
                headings.append({item.rect, nullptr, nullptr, 0});
        }
    }
    m_columns += headings;
    // When the detail band has no content, every content item outside the page footers gives a
    // column for each distinct left edge (within 1).
    if (m_columns.isEmpty()) {
        for (const LayoutBand& band : m_layout.bands) {
            if (band.kind == LayoutBand::Kind::PageFooter)
                continue;
            for (const LayoutItem& item : band.items) {
                for (const QRectF& r : cellRects(item)) {
                    const bool known =
                        std::any_of(m_columns.cbegin(), m_columns.cend(), [&](const Column& c) {
                            return std::abs(c.rect.left() - r.left()) < 1.0;
                        });
                    if (isContent(item) && !known)
                        m_columns.append({r, nullptr, nullptr, 0});
                }
            }
        }
    }
    // Columns run left to right, and at the same left edge the higher one comes first. The sort is
    // stable, so identical edges keep layout order.
    std::stable_sort(m_columns.begin(), m_columns.end(), [](const Column& a, const Column& b) {
        return a.rect.left() < b.rect.left() ||
               (a.rect.left() == b.rect.left() && a.rect.top() < b.rect.top());
    });
}

// The column an item of another band stands over: a left-aligned one the column its left edge
// is in, a right-aligned one the column its right edge is in, else the first (or last) column
// it covers; a centred one the column it covers most, or the first when it spans several (a
// title). An item over no column goes to the nearest.
int ReportSheet::columnFor(const QRectF& rect, Qt::Alignment align) const
{
    const bool right = align & Qt::AlignRight;
    const bool centred = align & Qt::AlignHCenter;
    const double edge = right ? rect.right() : rect.left();
    QList<int> covered;
    int best = -1;
    double bestOverlap = 0;
    // The nearest column is the one whose centre is closest to the item's centre.
    double nearest = 1e9;
    int nearestColumn = 0;
    for (int i = 0; i < m_columns.size(); ++i) {
        const QRectF& c = m_columns.at(i).rect;
        const double overlap = std::min(rect.right(), c.right()) - std::max(rect.left(), c.left());
        if (overlap > 0.01) {
            covered.append(i);
            if (overlap > bestOverlap) {
                bestOverlap = overlap;
                best = i;
            }
        }
        const double distance = std::abs(c.center().x() - rect.center().x());
        if (distance < nearest) {
            nearest = distance;
            nearestColumn = i;
        }
    }
    if (covered.isEmpty())
        return nearestColumn;
    // For example, a centred title over five columns goes to the first one. A centred item over
    // one or two goes where it overlaps most.
    if (centred)
        return covered.size() > 2 ? covered.first() : best;
    for (const int i : std::as_const(covered)) {
        const QRectF& c = m_columns.at(i).rect;
        // The edge may lie up to 0.5 outside a column. For example, a left-aligned item from 48 to
        // 120 over columns 0..50, 50..100 and 100..150 goes to column 0.
        if (edge >= c.left() - 0.5 && edge <= c.right() + 0.5)
            return i;
    }
    return right ? covered.last() : covered.first();
}

void ReportSheet::emitBands(LayoutBand::Kind kind, const QString& group, const EvalScope& scope)
{
    for (const LayoutBand& band : m_layout.bands) {
        if (band.kind != kind || band.group.compare(group, Qt::CaseInsensitive) != 0)
            continue;
        // A hidden band adds no rows.
        if (band.visible && !FormulaEvaluator::truth(m_eval.evaluate(*band.visible, scope)))
            continue;
        if (kind == LayoutBand::Kind::Detail)
            emitDetail(band, scope);
        else
            emitLines(band, scope);
    }
}

QList<SheetCell> ReportSheet::itemCells(const LayoutItem& item, const EvalScope& scope) const
{
    using K = LayoutItem::Kind;
    // Each item is evaluated in its own scope, and a hidden item gives no cells.
    const EvalScope s = m_groups.itemScope(m_layout, item, scope, int(m_rows.size()));
    if (item.visible && !FormulaEvaluator::truth(m_eval.evaluate(*item.visible, s)))
        return {};
    QList<SheetCell> cells;
    switch (item.kind) {
    case K::Text:
        cells.append(SheetCell::ofText(item.text));
        break;
    case K::PrintDate:
        // A bare print date becomes a real date cell. With a prefix it becomes text.
        cells.append(item.text.isEmpty()
                         ? SheetCell::ofDate(m_printDate)
                         : SheetCell::ofText(item.text +
                                             m_printDate.toString(QStringLiteral("dd/MM/yyyy"))));
        break;
    case K::Field:
    case K::Formula:
    case K::Summary:
        cells.append(cellOf(m_eval.evaluate(*item.value, s), item.format));
        break;
    case K::Cells: {
        const qsizetype count = std::clamp<qsizetype>(
            qsizetype(m_eval.evaluate(*item.cellCount, s).toDouble()), 0, item.cells.size());
        // Cells past the evaluated count stay empty, so every cell keeps its own column.
        for (qsizetype k = 0; k < item.cells.size(); ++k)
            cells.append(k < count ? cellOf(m_eval.evaluate(*item.cells.at(k), s), item.format)
                                   : SheetCell());
        break;
    }
    default:
        break;
    }
    // Bold comes from the item's font, the only style carried over.
    for (SheetCell& cell : cells)
        cell.bold = item.font.bold;
    return cells;
}

// One row per record, each item in its own column.
void ReportSheet::emitDetail(const LayoutBand& band, const EvalScope& scope)
{
    // One slot per column. Only columns belonging to this band are filled.
    QList<SheetCell> row(m_columns.size());
    QHash<const LayoutItem*, QList<SheetCell>> values;
    for (int i = 0; i < m_columns.size(); ++i) {
        const Column& column = m_columns.at(i);
        if (column.band != &band)
            continue;
        // An item that spans several columns is evaluated once.
        if (!values.contains(column.item))
            values.insert(column.item, itemCells(*column.item, scope));
        // value() gives an empty cell when a hidden item gave no cells.
        row[i] = values.value(column.item).value(column.cell);
    }
    addRow(row);
}

// Each line of the band is a row, its items under the columns they stand over.
void ReportSheet::emitLines(const LayoutBand& band, const EvalScope& scope)
{
    struct Placed {
        QRectF rect;
        Qt::Alignment align;
        SheetCell cell;
    };
    QList<Placed> placed;
    for (const LayoutItem& item : band.items) {
        if (!isContent(item))
            continue;
        const QList<SheetCell> cells = itemCells(item, scope);
        const QList<QRectF> rects = cellRects(item);
        for (int k = 0; k < cells.size() && k < rects.size(); ++k)
            placed.append({rects.at(k), item.align, cells.at(k)});
    }
    // Lines are found from the tops. An item joins a line while its top is within LineTolerance of
    // the line's first item. For example, tops 10, 11 and 12 give one line of 10 and 11, and 12
    // starts the next.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.rect.top() < b.rect.top(); });
    for (int start = 0; start < placed.size();) {
        int end = start;
        while (end < placed.size() &&
               placed.at(end).rect.top() < placed.at(start).rect.top() + LineTolerance)
            ++end;
        QList<Placed> line = placed.mid(start, end - start);
        std::stable_sort(line.begin(), line.end(), [](const Placed& a, const Placed& b) {
            return a.rect.left() < b.rect.left();
        });
        QList<SheetCell> row(m_columns.size());
        for (const Placed& p : std::as_const(line)) {
            // Empty cells take no column, and with no columns nothing can be placed.
            if (p.cell.isEmpty() || row.isEmpty())
                continue;
            int column = columnFor(p.rect, p.align);
            // Two items over one column: the nearest free one takes the second.
            for (int d = 1; !row.at(column).isEmpty() && d < row.size(); ++d) {
                const int ahead = (p.align & Qt::AlignRight) ? column - d : column + d;
                const int behind = (p.align & Qt::AlignRight) ? column + d : column - d;
                if (ahead >= 0 && ahead < row.size() && row.at(ahead).isEmpty())
                    column = ahead;
                else if (behind >= 0 && behind < row.size() && row.at(behind).isEmpty())
                    column = behind;
            }
            // With no column free, the text joins the cell already there after a space, keeping
            // that cell's bold.
            if (row.at(column).isEmpty()) {
                row[column] = p.cell;
            } else {
                const bool bold = row.at(column).bold;
                row[column] =
                    SheetCell::ofText(row.at(column).plainText() + u' ' + p.cell.plainText());
                row[column].bold = bold;
            }
        }
        addRow(row);
        start = end;
    }
}

void ReportSheet::emitGroup(int level, int first, int last)
{
    // Detail rows see the rows of their innermost group.
    if (level >= m_layout.groups.size()) {
        for (int r = first; r < last; ++r)
            emitBands(LayoutBand::Kind::Detail, QString(), scopeFor(r, first, last));
        return;
    }
    const QString& name = m_layout.groups.at(level).name;
    for (int start = first; start < last;) {
        const int end = m_groups.end[level][start];
        emitBands(LayoutBand::Kind::GroupHeader, name, scopeFor(start, start, end));
        emitGroup(level + 1, start, end);
        emitBands(LayoutBand::Kind::GroupFooter, name, scopeFor(end - 1, start, end));
        start = end;
    }
}

void ReportSheet::addRow(const QList<SheetCell>& row)
{
    // A row with no content at all is not added.
    if (std::all_of(row.cbegin(), row.cend(), [](const SheetCell& c) { return c.isEmpty(); }))
        return;
    m_sheet.rows.append(row);
}
