/*
 * Tracks whether a screen holds input the user typed and has not saved. Line edits and text
 * documents are read through their own modified flags. Grids carry a dynamic bool that `watch`
 * maintains: it is set by typed keys and committed editors, and cleared when the model is reset or
 * emptied. `has` checks all of these unless the screen keeps its own account. `markSaved` clears
 * them after a save. `watch` connects to the delegate and model each grid has when it is called,
 * so those must be in place first.
 */
#include "core/screens/UnsavedInput.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextDocument>
#include <QTextEdit>
#include <QVariant>

namespace
{

// Set on a grid when the user commits a cell; cleared when the program refills it.
constexpr const char* TypedInto = "typedIntoByUser";
// When a screen sets this property, its value is the whole answer of `has`.
constexpr const char* OwnAccount = "unsavedInput";

bool userTyped(const QLineEdit* box)
{
    // A box counts only while it is editable, so a modified box that was later disabled or made
    // read-only is ignored. `QLineEdit::setText` clears the modified flag, so program-filled text
    // never counts.
    return box->isModified() && box->isEnabled() && !box->isReadOnly();
}

bool userTyped(const QTextDocument* text, bool readOnly)
{
    return text->isModified() && !readOnly;
}

// A key that puts text in a grid's cell, typed straight into the grid: some grids take their
// codes and marks this way, without an editor.
class GridKeys : public QObject
{
public:
    explicit GridKeys(QTableView* grid) : QObject(grid) { grid->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Any Ctrl, Alt or Meta press is a command, not input. Example: "5" or Delete marks
            // the grid; Ctrl+C or Tab, whose text is not printable, does not.
            const bool command =
                key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            const bool erase = key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace;
            if (!command && (erase || (!key->text().isEmpty() && key->text().at(0).isPrint())))
                watched->setProperty(TypedInto, true);
        }
        // Never consumes the key; the grid still handles it.
        return false;
    }
};

} // namespace

namespace UnsavedInput
{

void watch(QWidget* screen)
{
    for (QAbstractItemView* grid : screen->findChildren<QAbstractItemView*>()) {
        // Header views are item views too, but they hold no user input.
        if (qobject_cast<QHeaderView*>(grid))
            continue;
        if (auto* table = qobject_cast<QTableView*>(grid))
            new GridKeys(table); // owned by the grid
        if (QAbstractItemDelegate* cells = grid->itemDelegate())
            QObject::connect(cells, &QAbstractItemDelegate::commitData, grid,
                             [grid] { grid->setProperty(TypedInto, true); });
        if (QAbstractItemModel* model = grid->model()) {
            const auto refilled = [grid] { grid->setProperty(TypedInto, false); };
            QObject::connect(model, &QAbstractItemModel::modelReset, grid, refilled);
            // Removing rows counts as a refill only when the model ends empty. Deleting one of
            // three rows keeps the mark.
            QObject::connect(model, &QAbstractItemModel::rowsRemoved, grid,
                             [grid, model, refilled] {
                                 if (model->rowCount() == 0)
                                     refilled();
                             });
        }
    }
}

bool has(const QWidget* screen)
{
    // An invalid (unset) property falls through to the widget checks below.
    if (const QVariant own = screen->property(OwnAccount); own.isValid())
        return own.toBool();
    for (const QLineEdit* box : screen->findChildren<QLineEdit*>()) {
        if (userTyped(box))
            return true;
    }
    for (const QTextEdit* area : screen->findChildren<QTextEdit*>()) {
        if (userTyped(area->document(), area->isReadOnly()))
            return true;
    }
    for (const QPlainTextEdit* area : screen->findChildren<QPlainTextEdit*>()) {
        if (userTyped(area->document(), area->isReadOnly()))
            return true;
    }
    for (const QAbstractItemView* grid : screen->findChildren<QAbstractItemView*>()) {
        if (grid->property(TypedInto).toBool())
            return true;
    }
    return false;
}

void markSaved(QWidget* screen)
{
    for (QLineEdit* box : screen->findChildren<QLineEdit*>())
        box->setModified(false);
    for (QTextEdit* area : screen->findChildren<QTextEdit*>())
        area->document()->setModified(false);
    for (QPlainTextEdit* area : screen->findChildren<QPlainTextEdit*>())
        area->document()->setModified(false);
    // Only the grid marks are cleared; a screen's own "unsavedInput" property is left as it is.
    for (QAbstractItemView* grid : screen->findChildren<QAbstractItemView*>())
        grid->setProperty(TypedInto, false);
}

} // namespace UnsavedInput
