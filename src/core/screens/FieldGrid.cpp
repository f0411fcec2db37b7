#include "core/screens/FieldGrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

QGridLayout* FieldGrid(QWidget* parent, const QList<Field>& fields, int perRow)
{
    auto* grid = new QGridLayout;
    for (int i = 0; i < fields.size(); ++i) {
        const int row = i / perRow;
        const int col = (i % perRow) * 2;
        grid->addWidget(new QLabel(fields[i].caption, parent), row, col);
        grid->addWidget(fields[i].control, row, col + 1);
    }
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
