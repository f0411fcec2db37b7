/*
 * Lays form fields into a grid of caption and control column pairs and finds a caption again from
 * its control; also makes the named value labels and text boxes screens put into such grids.
 */
#include "core/screens/FieldGrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

QGridLayout* FieldGrid(QWidget* parent, const QList<Field>& fields, int perRow)
{
    auto* grid = new QGridLayout;
    int row = 0;
    int col = 0;
    for (const Field& f : fields) {
        // Each field takes 1 + span columns. With perRow 2 and spans 1, 1, 2, the first two fill
        // columns 0 to 3; the third needs 4 + 1 + 2 = 7 > 4, so it starts row 1 with its control
        // over columns 1 and 2.
        if (col > 0 && col + 1 + f.span > perRow * 2) {
            ++row;
            col = 0;
        }
        grid->addWidget(new QLabel(f.caption, parent), row, col);
        if (f.span == 1)
            grid->addWidget(f.control, row, col + 1);
        else
            grid->addWidget(f.control, row, col + 1, 1, f.span);
        col += 1 + f.span;
    }
    // Only control columns, the odd ones, stretch, and no more pairs than there are fields.
    for (int c = 0; c < qMin(perRow, int(fields.size())); ++c)
        grid->setColumnStretch(c * 2 + 1, 1);
    return grid;
}

QLabel* CaptionOf(const QGridLayout* grid, const QWidget* control)
{
    int row = 0;
    int col = 0;
    int rowSpan = 0;
    int colSpan = 0;
    grid->getItemPosition(grid->indexOf(control), &row, &col, &rowSpan, &colSpan);
    // The caption is the item in the column just left of the control; null when that cell is empty
    // or holds no label.
    const QLayoutItem* caption = grid->itemAtPosition(row, col - 1);
    return caption ? qobject_cast<QLabel*>(caption->widget()) : nullptr;
}

QLabel* ValueLabel(QWidget* parent, const QString& name, int minimumWidth)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setMinimumWidth(minimumWidth);
    return label;
}

QLineEdit* TextBox(QWidget* parent, const QString& name, int maxLength)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    return box;
}
