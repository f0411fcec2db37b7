/*
 * Builds an unparented row layout whose stretch pushes the buttons to the right edge; the caller
 * puts it into a parent layout.
 */
#include "core/screens/ButtonRow.h"

#include <QHBoxLayout>

QHBoxLayout* ButtonRow(const QList<QWidget*>& buttons, const QList<QWidget*>& before)
{
    auto* row = new QHBoxLayout;
    for (QWidget* w : before)
        row->addWidget(w);
    row->addStretch();
    for (QWidget* w : buttons)
        row->addWidget(w);
    return row;
}
