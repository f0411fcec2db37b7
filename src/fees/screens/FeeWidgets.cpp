/*
 * Factory functions that create, name and preset the controls the fee screens share. Each control
 * is parented to the widget passed in, which therefore owns it. None of them connects a signal, so
 * behaviour is left to each screen.
 */
#include "fees/screens/FeeWidgets.h"

#include "core/Amount.h"
#include "core/Globals.h"
#include "core/ValueHelpers.h"
#include "core/screens/ScreenData.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace FeeWidgets
{

QComboBox* sessionList(QWidget* parent, const QString& name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    // The blocker lasts only until return, so the box announces its changes again once it is
    // handed back.
    const QSignalBlocker quiet(box);
    FillSessions(box);
    box->setCurrentText(globals().CurrentSession);
    return box;
}

QDateEdit* dateBox(QWidget* parent, const QString& name)
{
    auto* box = new QDateEdit(QDate::currentDate(), parent);
    box->setObjectName(name);
    box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    box->setCalendarPopup(true);
    return box;
}

QTreeWidget* listView(QWidget* parent, const QString& name, const QStringList& columns)
{
    auto* view = new QTreeWidget(parent);
    view->setObjectName(name);
    view->setHeaderLabels(columns);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setAlternatingRowColors(true);
    view->header()->setStretchLastSection(false);
    // Every column takes an equal share of the width, and the last one stretches no more than the
    // others.
    view->header()->setSectionResizeMode(QHeaderView::Stretch);
    return view;
}

RowsArea rowsArea(QWidget* parent, const QString& name, const QStringList& headings)
{
    auto* rowsWidget = new QWidget(parent);
    auto* rowsColumn = new QVBoxLayout(rowsWidget);
    auto* rows = new QGridLayout;
    rowsColumn->addLayout(rows);
    // The stretch under the grid keeps a few rows together at the top instead of spreading them
    // over the area's height.
    rowsColumn->addStretch();
    for (int c = 0; c < headings.size(); ++c)
        rows->addWidget(new QLabel(headings[c], rowsWidget), 0, c);
    rows->setColumnStretch(0, 1);
    auto* area = new QScrollArea(parent);
    area->setObjectName(name);
    // The rows widget follows the area's width, and with the horizontal bar off, the rows scroll
    // only up and down.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(rowsWidget);
    return {area, rows};
}

QString rupees(qint64 amount)
{
    // The whole amount goes through double with zero decimals, so no paise part is ever shown.
    return Amount::grouped(double(amount), 0);
}

} // namespace FeeWidgets
