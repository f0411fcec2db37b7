#pragma once

#include <QString>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QScrollArea;
class QTreeWidget;
class QWidget;

// Controls the fee screens share.
namespace FeeWidgets
{

// The session list, filled and set to the current session without announcing the change.
QComboBox* sessionList(QWidget* parent, const QString& name);

// A dd/MM/yyyy date box with a calendar, set to today.
QDateEdit* dateBox(QWidget* parent, const QString& name);

// A list view with these columns; rows are whole, sorted only when asked.
QTreeWidget* listView(QWidget* parent, const QString& name, const QStringList& columns);

// A scrolling area of typed rows: the grid the rows go into, under the headings of its row 0
// (its first column stretching), and the area itself.
struct RowsArea {
    QScrollArea* area = nullptr;
    QGridLayout* rows = nullptr;
};
RowsArea rowsArea(QWidget* parent, const QString& name, const QStringList& headings);

// A text of a whole number of rupees grouped the Indian way (12,500; 1,25,000).
QString rupees(qint64 amount);

} // namespace FeeWidgets
