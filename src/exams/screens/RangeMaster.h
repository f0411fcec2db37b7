#pragma once

#include "exams/Ranges.h"

#include <QWidget>

class FlexGrid;
class QKeyEvent;

// The range grid both the grade and the division screens are: a name and the percentages it
// runs from and to, typed highest first; each save rewrites the whole table.
class RangeMaster : public QWidget
{
    Q_OBJECT
public:
    RangeMaster(Ranges::Kind kind, const QString& name, const QString& caption,
                QWidget* parent = nullptr);

private:
    void fillGrid();
    bool typeKey(const QKeyEvent& key, int row, int col);
    void cellEntered(int row, int col);
    QList<Ranges::Row> rowsAbove(int row) const;
    void save();
    void deleteBelow();

    Ranges::Kind m_kind;
    FlexGrid* m_grid = nullptr;
};
