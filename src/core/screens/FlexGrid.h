#pragma once

#include <QColor>
#include <QTableWidget>

// A cell grid with fixed (header) rows and columns that are ordinary cells, addressed by row and
// column from 0 like the rest of the grid; fixed cells are pale green and never selected.
class FlexGrid : public QTableWidget
{
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);

    int rows() const { return rowCount(); }
    int cols() const { return columnCount(); }
    void setRows(int rows);
    void setCols(int cols);
    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }
    void setFixedRows(int rows);
    void setFixedCols(int cols);

    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    QColor cellBackground(int row, int col) const;
    void setCellBackground(int row, int col, const QColor& color);
    void setCellForeground(int row, int col, const QColor& color);
    void setCellBold(int row, int col, bool bold);
    void setCellAlignment(int row, int col, Qt::Alignment alignment);

    // Column width in twips (1/1440 inch), as layouts are written.
    void setColWidthTwips(int col, int twips);
    int colWidthTwips(int col) const;

    // Adds a row from tab-separated cell texts, starting at column 0.
    void addItem(const QString& tabSeparated);
    // Removes every non-fixed row.
    void clearRows();

    static const QColor FixedColor;

private:
    QTableWidgetItem* cell(int row, int col);
    void styleFixed();
    int m_fixedRows = 1;
    int m_fixedCols = 1;
};
