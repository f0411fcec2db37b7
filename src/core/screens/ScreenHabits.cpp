/*
 * Applies per-screen keyboard habits through one filter on the whole application, which sees key
 * and focus events for every widget before they arrive; belongsToScreen narrows these to the
 * screen and its descendants. Key presses pass through handleKey in a fixed order: Esc hiding the
 * pop-up panel, F5, Enter turned into Tab, then upper-casing of typed letters. Focus-in only
 * selects line-edit text. The filter is the screen's child, so it ends with the screen; it also
 * installs ScreenMnemonics on that screen.
 */
#include "core/screens/ScreenHabits.h"

#include "core/screens/ScreenMnemonics.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

namespace
{

bool isMultiLine(const QWidget* w)
{
    return qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

// Widgets where typed characters land as text. Combo and spin boxes count here, so Enter-as-Tab
// and upper-casing reach them too.
bool takesText(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || isMultiLine(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

class SelectAllFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            // The selection is deferred to the next event-loop turn, because a mouse click that
            // gave the focus would otherwise place the cursor and undo it.
            if (auto* edit = qobject_cast<QLineEdit*>(watched))
                QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        }
        return false;
    }
};

} // namespace

ScreenHabits::ScreenHabits(QWidget* screen, Habits habits)
    : QObject(screen), m_screen(screen), m_habits(habits)
{
    // Filtering at the application level also reaches child widgets added after install, with no
    // per-child filter needed.
    qApp->installEventFilter(this);
    ScreenMnemonics::install(screen);
}

ScreenHabits* ScreenHabits::install(QWidget* screen, Habits habits)
{
    return new ScreenHabits(screen, habits); // owned by the screen
}

void ScreenHabits::exemptFromUpperCase(QWidget* field)
{
    field->setProperty("keepCase", true);
}

bool ScreenHabits::belongsToScreen(QObject* watched) const
{
    auto* w = qobject_cast<QWidget*>(watched);
    // m_screen is a QPointer, so once the screen is gone no event matches.
    return w && m_screen && (w == m_screen || m_screen->isAncestorOf(w));
}

bool ScreenHabits::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::FocusIn)
        return false;
    if (!belongsToScreen(watched))
        return false;
    auto* target = static_cast<QWidget*>(watched);
    if (type == QEvent::FocusIn) {
        if (m_habits.testFlag(SelectOnEntry)) {
            if (auto* edit = qobject_cast<QLineEdit*>(target))
                QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        }
        // Focus events are never consumed, so the widget still takes the focus normally.
        return false;
    }
    return handleKey(target, static_cast<QKeyEvent*>(event));
}

bool ScreenHabits::handleKey(QWidget* target, QKeyEvent* key)
{
    // Esc is consumed only while the panel is visible; otherwise it falls through, for example to
    // an OnEscKey filter on the screen.
    if (key->key() == Qt::Key_Escape && m_escPanel && m_escPanel->isVisible()) {
        m_escPanel->hide();
        return true;
    }
    if (key->key() == Qt::Key_F5 && m_f5) {
        m_f5();
        return true;
    }
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // A box that acts on Enter itself (a find box choosing its student) keeps it.
    if (enter && m_habits.testFlag(EnterAsTab) && takesText(target) && !isMultiLine(target) &&
        !target->property("ownEnter").toBool()) {
        // The synthetic Tab goes to the same widget, which moves the focus to the next field just
        // as a typed Tab would.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &tab);
        return true;
    }
    // An Alt+letter is a button's or a menu's key, never text to type.
    const bool alt = key->modifiers().testFlag(Qt::AltModifier);
    if (m_habits.testFlag(UpperCase) && !alt && takesText(target) &&
        !target->property("keepCase").toBool()) {
        const QString text = key->text();
        const QString upper = text.toUpper();
        // Keys with no upper form, such as digits or an empty text, pass unchanged. Typing 'a'
        // sends a copy with text 'A' and the same key code, modifiers and repeat flag, and the
        // original press is swallowed.
        if (!text.isEmpty() && text != upper) {
            QKeyEvent changed(key->type(), key->key(), key->modifiers(), upper, key->isAutoRepeat(),
                              ushort(key->count()));
            QCoreApplication::sendEvent(target, &changed);
            return true;
        }
    }
    return false;
}

void SelectAllOnEntry(QWidget* field)
{
    // The filter is parented to the field, so it is deleted with the field, and it never consumes
    // the focus event.
    field->installEventFilter(new SelectAllFilter(field));
}
