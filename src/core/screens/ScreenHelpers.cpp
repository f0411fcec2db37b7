/*
 * Gathers shared screen helpers: painting every child in one colour scheme, locking, unlocking and
 * clearing fields, showing record values in controls, and showing a Refusal with the focus on the
 * field it names. Controls are found by walking all descendants and testing their class, so nested
 * widgets are reached too. ShowRecord sends each value through showField, which empties the
 * control for null or empty text and otherwise lets showValue convert the value by control type.
 * askAndDelete joins a yes/no question, a wait cursor and showRefusal around the caller's delete.
 */
#include "core/screens/ScreenHelpers.h"

#include "core/DateText.h"
#include "core/Recordset.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/Messages.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

namespace
{

// The Window role needs autoFillBackground, or the colour is stored in the palette but never
// painted behind the widget.
void setBackground(QWidget* w, QPalette::ColorRole role, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(role, color);
    if (role == QPalette::Window)
        w->setAutoFillBackground(true);
    w->setPalette(p);
}

bool isTextBox(const QWidget* w)
{
    const auto* edit = qobject_cast<const QLineEdit*>(w);
    // The line edit inside an editable combo box belongs to the combo box.
    return (edit && !qobject_cast<const QComboBox*>(w->parentWidget())) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

// A masked line edit is treated as a date box: PaintForm leaves its colours alone, and showValue
// converts long values to screen date text.
bool isMasked(const QWidget* w)
{
    const auto* edit = qobject_cast<const QLineEdit*>(w);
    return edit && !edit->inputMask().isEmpty();
}

// Only text boxes, combos and date edits change, so buttons such as Exit stay usable on a locked
// screen.
void setFieldsEnabled(QWidget* screen, bool enabled)
{
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        if (isTextBox(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QDateEdit*>(w))
            w->setEnabled(enabled);
    }
}

void emptyControl(QWidget* w)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->clear(); // a mask stays set
    else if (auto* text = qobject_cast<QTextEdit*>(w))
        text->clear();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        plain->clear();
    else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // An editable combo has its text emptied, while a fixed-list combo is set to index -1 so
        // that no item is shown.
        if (combo->isEditable())
            combo->setEditText(QString());
        else
            combo->setCurrentIndex(-1);
    }
}

// Converts by control type; a checkbox is checked when the value is non-zero or its text is Y in
// any case, so 1 or 'y' checks it and 0 or 'N' clears it.
void showValue(QWidget* w, const QVariant& value)
{
    const QString text = value.toString();
    if (isMasked(w)) {
        auto* edit = static_cast<QLineEdit*>(w);
        // A value longer than four characters is taken as a stored date and converted, so a
        // 10-character date is reformatted while a 4-character value is shown as it is.
        edit->setText(text.size() > 4 ? DateText::storedToScreen(value) : text);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(text);
        edit->setCursorPosition(0); // a text longer than its box is read from its start
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(w))
        rich->setPlainText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->isEditable())
            combo->setEditText(text);
        else {
            // A text missing from the list leaves both the current item and the tooltip untouched.
            const int i = combo->findText(text, Qt::MatchFixedString);
            if (i < 0)
                return;
            combo->setCurrentIndex(i);
        }
    } else if (auto* check = qobject_cast<QCheckBox*>(w))
        check->setChecked(value.toInt() != 0 ||
                          text.compare(QStringLiteral("Y"), Qt::CaseInsensitive) == 0);
    else if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
    else if (auto* date = qobject_cast<QDateEdit*>(w)) {
        // A value that fromStored cannot read leaves the date edit unchanged.
        if (const auto d = DateText::fromStored(value))
            date->setDate(*d);
    } else
        return;
    // The tooltip repeats the full text, so it can be read even when the box cuts it off.
    w->setToolTip(text);
}

} // namespace

void SetTag(QWidget* widget, const QString& tag)
{
    widget->setProperty("tag", tag);
}

QString Tag(const QWidget* widget)
{
    return widget->property("tag").toString();
}

void PaintForm(QWidget* screen)
{
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        // A tag of * leaves that widget's colours exactly as they are.
        if (Tag(w) == u"*")
            continue;
        // FlexGrid is tested before the other kinds and gets only a white cell background.
        if (auto* grid = qobject_cast<FlexGrid*>(w)) {
            setBackground(grid, QPalette::Base, Qt::white);
            continue;
        }
        if (qobject_cast<QGroupBox*>(w) || qobject_cast<QLabel*>(w) ||
            qobject_cast<QTabWidget*>(w) || qobject_cast<QCheckBox*>(w) ||
            qobject_cast<QRadioButton*>(w)) {
            setBackground(w, QPalette::Window, PaleGreen);
        } else if (qobject_cast<QPushButton*>(w)) {
            setBackground(w, QPalette::Button, Qt::white);
        } else if (isTextBox(w) && !isMasked(w)) {
            setBackground(w, QPalette::Base, Qt::white);
        } else if (qobject_cast<QComboBox*>(w) || qobject_cast<QListWidget*>(w) ||
                   qobject_cast<QTreeWidget*>(w)) {
            setBackground(w, QPalette::Base, Qt::white);
        }
    }
    // findChildren does not include the screen itself, so the screen is coloured separately here.
    setBackground(screen, QPalette::Window, PaleGreen);
}

void LockFields(QWidget* screen)
{
    setFieldsEnabled(screen, false);
}

void UnlockFields(QWidget* screen)
{
    setFieldsEnabled(screen, true);
}

void ClearForm(QWidget* screen)
{
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        // Checkboxes, date edits and labels keep their values.
        if (isTextBox(w) || qobject_cast<QComboBox*>(w))
            emptyControl(w);
    }
}

namespace
{

void showField(QWidget* w, const QVariant& value)
{
    if (!w)
        return;
    // Null and empty values both clear the control, so a field with no value does not keep the
    // previous record's text.
    if (value.isNull() || value.toString().isEmpty())
        emptyControl(w);
    else
        showValue(w, value);
}

} // namespace

void ShowRecord(const Recordset& rs, const QList<QWidget*>& controls)
{
    // Fields and controls pair by position, and extras on either side are ignored: 5 fields with 3
    // controls shows fields 0 to 2. A null control skips its field.
    for (int i = 0; i < rs.fieldCount() && i < controls.size(); ++i)
        showField(controls[i], rs.value(i));
}

void ShowRecord(const Recordset& rs, const QList<std::pair<QString, QWidget*>>& columns)
{
    for (const auto& [column, control] : columns)
        showField(control, rs.value(column));
}

void CloseScreen(QWidget* screen)
{
    // A screen inside an MDI area is closed through its subwindow, so the frame closes with it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget()))
        sub->close();
    else
        screen->close();
}

QLabel* RequiredMark(QWidget* parent)
{
    auto* mark = new QLabel(QStringLiteral("*"), parent);
    QPalette p = mark->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    mark->setPalette(p);
    return mark;
}

QPushButton* NamedButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QLineEdit* ReadOnlyBox(QWidget* parent, const QString& name)
{
    auto* box = Named<QLineEdit>(parent, name);
    box->setReadOnly(true);
    // NoFocus keeps Tab and Enter-as-Tab moving past this box.
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

void showRefusal(QWidget* screen, const Refusal& refusal)
{
    Msg::box(refusal.message, refusal.title, refusal.icon);
    // With no named field, or no screen to search, only the message is shown.
    if (refusal.field.isEmpty() || !screen)
        return;
    // The field is looked up by object name among the screen's descendants; a name that is not
    // found is ignored.
    if (auto* field = screen->findChild<QWidget*>(refusal.field)) {
        field->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->selectAll();
        // For an item view with a row of 0 or more, that cell becomes current; a row of -1 keeps
        // the view's position.
        if (auto* grid = qobject_cast<QAbstractItemView*>(field); grid && refusal.row >= 0)
            grid->setCurrentIndex(grid->model()->index(refusal.row, refusal.column));
    }
}

// Returns true when the check holds no refusal; otherwise it shows the refusal first and then
// returns false.
bool passed(QWidget* screen, const Check& check)
{
    if (check)
        showRefusal(screen, *check);
    return !check;
}

bool askAndDelete(QWidget* screen, const QString& question, const QString& title,
                  const std::function<Check()>& remove)
{
    if (Msg::box(question, title, Msg::Icon::Question, Msg::Buttons::YesNo) != Msg::Answer::Yes)
        return false;
    // The wait cursor covers remove(); if a refusal box follows, Msg::box pops the cursor before
    // showing it.
    const WaitCursor wait;
    return passed(screen, remove());
}
