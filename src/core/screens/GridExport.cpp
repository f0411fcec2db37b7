/*
 * Adds a right-click Export menu to table and tree views and turns what a view shows into a Sheet
 * that SheetFile writes. install makes one GridExport the child of each view, and showMenu and ask
 * pick the format and path. sheetOf keeps the shown columns, adds bold headings from a visible
 * header, and hands the rows to addRows. addRows walks the model depth first, and cellOf types
 * each cell as a date, a number or text.
 */
#include "core/screens/GridExport.h"

#include "core/screens/FlexGrid.h"
#include "core/screens/Messages.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QRegularExpression>
#include <QTableView>
#include <QTreeView>

#include <algorithm>

namespace
{

SheetCell bold(SheetCell cell)
{
    cell.bold = true;
    return cell;
}

// A cell with no text but a check state exports as Y or N, so checkbox columns are not lost as
// blanks.
QString shownText(const QModelIndex& index)
{
    const QString text = index.data(Qt::DisplayRole).toString();
    const QVariant check = index.data(Qt::CheckStateRole);
    if (text.isEmpty() && check.isValid())
        return check.toInt() == Qt::Checked ? QStringLiteral("Y") : QStringLiteral("N");
    return text;
}

bool columnShown(const QAbstractItemView& view, int column)
{
    // A table column of zero width also counts as hidden, since it cannot be seen.
    if (const auto* table = qobject_cast<const QTableView*>(&view))
        return !table->isColumnHidden(column) && table->columnWidth(column) > 0;
    if (const auto* tree = qobject_cast<const QTreeView*>(&view))
        return !tree->isColumnHidden(column);
    return true;
}

bool rowShown(const QAbstractItemView& view, const QModelIndex& index)
{
    if (const auto* table = qobject_cast<const QTableView*>(&view))
        return !table->isRowHidden(index.row());
    if (const auto* tree = qobject_cast<const QTreeView*>(&view))
        return !tree->isRowHidden(index.row(), index.parent());
    return true;
}

const QHeaderView* headerOf(const QAbstractItemView& view)
{
    if (const auto* table = qobject_cast<const QTableView*>(&view))
        return table->horizontalHeader();
    if (const auto* tree = qobject_cast<const QTreeView*>(&view))
        return tree->header();
    return nullptr;
}

// The rows under parent, depth first (a tree's children follow their row).
void addRows(const QAbstractItemView& view, const QModelIndex& parent, const QList<int>& columns,
             int boldRows, Sheet* sheet)
{
    const QAbstractItemModel* model = view.model();
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex first = model->index(r, 0, parent);
        if (!rowShown(view, first))
            continue;
        QList<SheetCell> row;
        // Only top-level rows can be headings. The first boldRows rows under the root are the
        // grid's fixed rows, and the recursion passes 0, so child rows are never bold.
        const bool heading = parent == view.rootIndex() && r < boldRows;
        for (const int c : columns) {
            const QModelIndex index = model->index(r, c, parent);
            // Only the horizontal part of the alignment is kept, which cellOf uses to tell
            // right-aligned numbers from left-aligned digit text.
            const auto align =
                Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
            const QString text = shownText(index);
            row.append(heading ? bold(SheetCell::ofText(text)) : GridExport::cellOf(text, align));
        }
        // A grid's blank rows (room left for typing) are no part of the list.
        if (std::any_of(row.cbegin(), row.cend(), [](const SheetCell& c) { return !c.isEmpty(); }))
            sheet->rows.append(row);
        // Children are still visited when their parent row was blank and left out.
        if (model->hasChildren(first))
            addRows(view, first, columns, 0, sheet);
    }
}

} // namespace

GridExport::GridExport(QAbstractItemView* view) : QObject(view), m_view(view)
{
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, &GridExport::showMenu);
}

void GridExport::install(QAbstractItemView* view)
{
    // Only direct children are searched, so installing twice on the same view adds no second
    // helper or menu.
    if (view && !view->findChild<GridExport*>(QString(), Qt::FindDirectChildrenOnly))
        new GridExport(view);
}

void GridExport::installOnGrids(QWidget* screen)
{
    if (!screen)
        return;
    for (QAbstractItemView* view : screen->findChildren<QAbstractItemView*>()) {
        bool inCalendar = false;
        // Walks up the parents as far as the screen, so a view anywhere inside a QCalendarWidget
        // is skipped.
        for (QObject* up = view->parent(); up && up != screen && !inCalendar; up = up->parent())
            inCalendar = qobject_cast<QCalendarWidget*>(up) != nullptr;
        if (!inCalendar && (qobject_cast<QTableView*>(view) || qobject_cast<QTreeView*>(view)))
            install(view);
    }
}

SheetCell GridExport::cellOf(const QString& text, Qt::Alignment align)
{
    // Two digits, two digits and four digits with slashes become a date only if QDate parses them
    // as a real day; a text that matches but fails to parse falls through to the number tests.
    static const QRegularExpression date(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
    // Exactly two decimals are required. 1,250.00, 1,25,000.00 and -3.50 become numbers of two
    // places once the commas are removed, while 1250.5 matches neither pattern and stays text.
    static const QRegularExpression amount(
        QStringLiteral("^-?(\\d{1,3}(,\\d{2,3})*|\\d+)\\.\\d{2}$"));
    static const QRegularExpression whole(QStringLiteral("^-?\\d{1,15}$"));
    const QString t = text.trimmed();
    if (t.isEmpty())
        return SheetCell();
    if (date.match(t).hasMatch()) {
        const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        if (d.isValid())
            return SheetCell::ofDate(d);
    }
    if (amount.match(t).hasMatch())
        return SheetCell::ofNumber(QString(t).remove(u',').toDouble(), 2);
    // Enrolment and phone numbers are left-aligned: they stay text, leading zeros and all.
    if ((align & Qt::AlignRight) && whole.match(t).hasMatch())
        return SheetCell::ofNumber(t.toDouble(), 0);
    // A text cell keeps the untrimmed text; only the tests above use the trimmed copy.
    return SheetCell::ofText(text);
}

Sheet GridExport::sheetOf(const QAbstractItemView& view)
{
    Sheet sheet;
    sheet.name = view.window()->windowTitle();
    const QAbstractItemModel* model = view.model();
    if (!model)
        return sheet;
    QList<int> columns;
    // Columns are counted at the root, so the same column list is applied to every nested tree
    // row.
    for (int c = 0; c < model->columnCount(view.rootIndex()); ++c)
        if (columnShown(view, c))
            columns.append(c);
    const QHeaderView* header = headerOf(view);
    if (header && !header->isHidden()) {
        QList<SheetCell> headings;
        for (const int c : std::as_const(columns))
            headings.append(
                bold(SheetCell::ofText(model->headerData(c, Qt::Horizontal).toString())));
        sheet.rows.append(headings);
    }
    const auto* grid = qobject_cast<const FlexGrid*>(&view);
    // A FlexGrid's fixed rows become bold heading rows; other views pass 0, so only their header
    // row is bold.
    addRows(view, view.rootIndex(), columns, grid ? grid->fixedRows() : 0, &sheet);
    return sheet;
}

QString GridExport::write(const QAbstractItemView& view, SheetFile::Format format,
                          const QString& path)
{
    return SheetFile::write(sheetOf(view), format, path);
}

void GridExport::showMenu(const QPoint& at)
{
    QMenu menu(m_view);
    menu.addAction(tr("Export to XLSX..."), this, [this] { ask(SheetFile::Format::Xlsx); });
    menu.addAction(tr("Export to CSV..."), this, [this] { ask(SheetFile::Format::Csv); });
    // The requested point is relative to the viewport, so it is mapped from there to place the
    // menu under the cursor.
    menu.exec(m_view->viewport()->mapToGlobal(at));
}

void GridExport::ask(SheetFile::Format format)
{
    const bool xlsx = format == SheetFile::Format::Xlsx;
    const QString suffix = xlsx ? QStringLiteral("xlsx") : QStringLiteral("csv");
    QString name = m_view->window()->windowTitle().trimmed();
    // Characters that file names cannot hold become '-', so a title A/B offers A-B.xlsx; an empty
    // title offers list.xlsx.
    name.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("-"));
    QString path = QFileDialog::getSaveFileName(
        m_view, tr("Export"), (name.isEmpty() ? QStringLiteral("list") : name) + u'.' + suffix,
        xlsx ? tr("Excel workbook (*.xlsx)") : tr("CSV, comma separated (*.csv)"));
    if (path.isEmpty())
        return;
    // The suffix is added when the chosen name lacks it, so report becomes report.csv, while
    // Report.CSV is kept as typed.
    if (QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) != 0)
        path += u'.' + suffix;
    // write returns an empty string on success; otherwise the returned message is shown.
    const QString fault = write(*m_view, format, path);
    if (!fault.isEmpty())
        Msg::error(fault);
}
