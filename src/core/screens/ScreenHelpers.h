#pragma once

#include "core/Result.h"
#include "core/screens/Messages.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class QTreeWidget;
class Recordset;

// Colours and field routines every screen shares.
inline const QColor PaleGreen(0xB6, 0xD1, 0xB6);

// Pale green for frames, labels, tabs, check boxes and option buttons, white for buttons and
// input boxes, then the screen itself; a widget whose "tag" property is "*" keeps its colours.
void PaintForm(QWidget* screen);
// Disable or enable every text box, combo box and masked box of the screen.
void LockFields(QWidget* screen);
void UnlockFields(QWidget* screen);
// Empty the input fields; a masked box keeps its mask, a drop-down list loses its selection.
void ClearForm(QWidget* screen);
// Show the current row, column i in controls[i]; null or empty values empty the control.
void ShowRecord(const Recordset& rs, const QList<QWidget*>& controls);
// Show the current row column by name: each control gets its column's value.
void ShowRecord(const Recordset& rs, const QList<std::pair<QString, QWidget*>>& columns);

// Marks a widget to be left alone by PaintForm.
void SetTag(QWidget* widget, const QString& tag);
QString Tag(const QWidget* widget);

// Closes a screen: its sub-window in the main window's work area, or the screen itself.
void CloseScreen(QWidget* screen);

// The red "*" that marks a required field.
QLabel* RequiredMark(QWidget* parent);

// A button with its caption and the objectName tests and automation find it by.
QPushButton* NamedButton(QWidget* parent, const QString& name, const QString& caption);

// A control of the given kind with the objectName tests and automation find it by.
template <typename W> W* Named(QWidget* parent, const QString& name)
{
    auto* w = new W(parent);
    w->setObjectName(name);
    return w;
}

// A box that shows what the screen looked up: not typed in, skipped by Tab.
QLineEdit* ReadOnlyBox(QWidget* parent, const QString& name);

// Shows the refusal's message box and puts the cursor in its field (a child of screen named so).
void showRefusal(QWidget* screen, const Refusal& refusal);
// Shows the refusal when there is one; true when the step went through.
bool passed(QWidget* screen, const Check& check);

// The delete of a master row: asks the question (Yes/No), then runs the logic's removal and
// shows its refusal. True when the row was deleted.
bool askAndDelete(QWidget* screen, const QString& question, const QString& title,
                  const std::function<Check()>& remove);

// The busy pointer for as long as it lives.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
