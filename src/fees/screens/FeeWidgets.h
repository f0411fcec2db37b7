#pragma once

#include <QString>

class QComboBox;
class QDateEdit;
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

// A text of a whole number of rupees with thousands apart (12,500).
QString rupees(qint64 amount);

} // namespace FeeWidgets
