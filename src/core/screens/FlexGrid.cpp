/*
 * Wraps QTableWidget with a row and column API in which the first fixedRows rows and fixedCols
 * columns are header cells. Items are made lazily by cell(), which colours and locks any fixed
 * cell it makes; styleFixed() runs after every change of size or fixed count so every current
 * fixed cell exists with that style. Setters go through cell(); readers use item() and never make
 * one.
 */
#include "core/screens/FlexGrid.h"

#include "core/screens/GridExport.h"

#include <QHeaderView>

const QColor FlexGrid::FixedColor(0xB6, 0xD1, 0xB6);

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Rows are six pixels taller than the font's line.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setAlternatingRowColors(false);
    // Tab goes on to the next control, as everywhere else on a screen; the arrow keys move
    // from cell to cell.
    setTabKeyNavigation(false);
    // Starts 2 by 2 with one fixed row and column, leaving one ordinary cell.
    setRowCount(2);
    setColumnCount(2);
    styleFixed();
    GridExport::install(this);
}

void FlexGrid::setRows(int rows)
{
    // A negative count is taken as zero; new fixed cells are styled at once.
    setRowCount(qMax(0, rows));
    styleFixed();
}

void FlexGrid::setCols(int cols)
{
    setColumnCount(qMax(0, cols));
    styleFixed();
}

void FlexGrid::setFixedRows(int rows)
{
    m_fixedRows = rows;
    styleFixed();
}

void FlexGrid::setFixedCols(int cols)
{
    m_fixedCols = cols;
    styleFixed();
}

QTableWidgetItem* FlexGrid::cell(int row, int col)
{
    // Outside the grid there is no cell, and every setter then does nothing.
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount())
        return nullptr;
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem; // owned by the table
        // Fixed cells get only ItemIsEnabled, so they can be neither selected nor edited; ordinary
        // cells keep the default flags.
        if (row < m_fixedRows || col < m_fixedCols) {
            it->setBackground(FixedColor);
            it->setFlags(Qt::ItemIsEnabled);
        }
        setItem(row, col, it);
    }
    return it;
}

void FlexGrid::styleFixed()
{
    // First the fixed rows across all columns, then the fixed columns of the other rows; cell()
    // leaves existing items alone, so their text and colours stay.
    for (int r = 0; r < qMin(m_fixedRows, rowCount()); ++r) {
        for (int c = 0; c < columnCount(); ++c)
            cell(r, c);
    }
    for (int r = m_fixedRows; r < rowCount(); ++r) {
        for (int c = 0; c < qMin(m_fixedCols, columnCount()); ++c)
            cell(r, c);
    }
}

QString FlexGrid::textMatrix(int row, int col) const
{
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    if (QTableWidgetItem* it = cell(row, col))
        it->setText(text);
}

QColor FlexGrid::cellBackground(int row, int col) const
{
    const QTableWidgetItem* it = item(row, col);
    // With no item or no brush set, the cell reports the colour it shows by default, without
    // making an item, since this method is const.
    if (it && it->background().style() != Qt::NoBrush)
        return it->background().color();
    return (row < m_fixedRows || col < m_fixedCols) ? FixedColor : QColor(Qt::white);
}

void FlexGrid::setCellBackground(int row, int col, const QColor& color)
{
    if (QTableWidgetItem* it = cell(row, col))
        it->setBackground(color);
}

void FlexGrid::setCellForeground(int row, int col, const QColor& color)
{
    if (QTableWidgetItem* it = cell(row, col))
        it->setForeground(color);
}

void FlexGrid::setCellBold(int row, int col, bool bold)
{
    if (QTableWidgetItem* it = cell(row, col)) {
        QFont f = it->font();
        f.setBold(bold);
        it->setFont(f);
    }
}

void FlexGrid::setCellAlignment(int row, int col, Qt::Alignment alignment)
{
    if (QTableWidgetItem* it = cell(row, col))
        it->setTextAlignment(alignment);
}

void FlexGrid::setColWidthTwips(int col, int twips)
{
    // 1440 twips to the inch: at 96 dpi, 3800 twips give 3800 * 96 / 1440 = 253 pixels, by integer
    // division.
    setColumnWidth(col, twips * logicalDpiX() / 1440);
}

int FlexGrid::colWidthTwips(int col) const
{
    // The way back loses the remainder, so 253 pixels at 96 dpi read as 3795 twips; qMax keeps a
    // zero dpi from dividing by zero.
    return columnWidth(col) * 1440 / qMax(1, logicalDpiX());
}

void FlexGrid::addItem(const QString& tabSeparated)
{
    const int row = rowCount();
    setRowCount(row + 1);
    const QStringList cells = tabSeparated.split(u'\t');
    // Texts beyond the column count are dropped; fixed columns get their styled item even when
    // empty, and empty texts write nothing.
    for (int c = 0; c < columnCount(); ++c) {
        if (c < m_fixedCols)
            cell(row, c);
        if (c < cells.size() && !cells[c].isEmpty())
            setTextMatrix(row, c, cells[c]);
    }
}

void FlexGrid::clearRows()
{
    // Only the fixed rows and their texts stay; rows added later are new and empty.
    setRowCount(m_fixedRows);
}
