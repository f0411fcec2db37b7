#include "fees/screens/FeeWidgets.h"

#include "core/Globals.h"
#include "core/ValueHelpers.h"
#include "core/screens/ScreenData.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLocale>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace FeeWidgets
{

QComboBox* sessionList(QWidget* parent, const QString& name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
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
    view->header()->setSectionResizeMode(QHeaderView::Stretch);
    return view;
}

QString rupees(qint64 amount)
{
    return QLocale(QLocale::English, QLocale::India).toString(amount);
}

} // namespace FeeWidgets
