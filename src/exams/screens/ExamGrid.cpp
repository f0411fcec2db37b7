/*
 * Helpers for the exam grids. OnCellKey sends each key press on a table to a handler through an
 * event filter parented to the grid. FitColumns widens the shown columns to fit their content.
 */
#include "exams/screens/ExamGrid.h"

#include <QHeaderView>

#include <QEvent>
#include <QKeyEvent>
#include <QTableWidget>

namespace
{

class CellKeys : public QObject
{
public:
    CellKeys(QTableWidget* grid, CellKeyHandler handler)
        : QObject(grid), m_grid(grid), m_handler(std::move(handler))
    {
        grid->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Other events, or events on other objects, pass on unchanged. For a key press, the
        // handler's answer decides whether the key is consumed.
        if (event->type() != QEvent::KeyPress || watched != m_grid)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        return m_handler(*key, m_grid->currentRow(), m_grid->currentColumn());
    }

private:
    QTableWidget* m_grid;
    CellKeyHandler m_handler;
};

} // namespace

void OnCellKey(QTableWidget* grid, CellKeyHandler handler)
{
    new CellKeys(grid, std::move(handler)); // owned by the grid
}

void FitColumns(QTableWidget* grid)
{
    const QAbstractItemView* view = grid; // where the width hint is public
    for (int c = 0; c < grid->columnCount(); ++c) {
        // Columns only grow: each takes the larger of its current width and its content hint plus
        // 8 pixels. Hidden columns are skipped.
        if (!grid->isColumnHidden(c))
            grid->setColumnWidth(c, qMax(grid->columnWidth(c), view->sizeHintForColumn(c) + 8));
    }
    grid->horizontalHeader()->setStretchLastSection(true);
}
