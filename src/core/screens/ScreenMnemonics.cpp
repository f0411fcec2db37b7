#include "core/screens/ScreenMnemonics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiSubWindow>

namespace
{

bool isAltKey(const QKeyEvent* key)
{
    return (key->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier &&
           key->key() != Qt::Key_Alt && key->key() != Qt::Key_unknown;
}

// The screen's visible, enabled buttons answering this Alt key, in the order they were made.
QList<QAbstractButton*> buttonsFor(const QWidget* screen, const QKeyEvent* key)
{
    const QKeySequence wanted(QKeyCombination(Qt::AltModifier, Qt::Key(key->key())));
    QList<QAbstractButton*> found;
    for (QAbstractButton* button : screen->findChildren<QAbstractButton*>()) {
        if (button->shortcut() == wanted && button->isVisible() && button->isEnabled() &&
            button->window() == screen->window())
            found << button;
    }
    return found;
}

// As a window does with its own mnemonics: one button is clicked; several share the focus in
// turn, none clicked.
void press(const QList<QAbstractButton*>& buttons)
{
    if (buttons.size() == 1) {
        if (!buttons.first()->isDown())
            buttons.first()->animateClick();
        return;
    }
    const qsizetype at =
        buttons.indexOf(qobject_cast<QAbstractButton*>(QApplication::focusWidget()));
    buttons.at((at + 1) % buttons.size())->setFocus(Qt::ShortcutFocusReason);
}

} // namespace

ScreenMnemonics::ScreenMnemonics(QWidget* scope) : QObject(scope), m_scope(scope)
{
    qApp->installEventFilter(this);
}

void ScreenMnemonics::install(QWidget* scope)
{
    if (!scope->findChild<ScreenMnemonics*>(QString(), Qt::FindDirectChildrenOnly))
        new ScreenMnemonics(scope); // owned by the scope
}

// The screen a key sent to `watched` belongs to: its sub-window's, else the scope itself.
QWidget* ScreenMnemonics::screenOf(QObject* watched) const
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !m_scope || (w != m_scope && !m_scope->isAncestorOf(w)))
        return nullptr;
    for (QWidget* up = w; up && up != m_scope; up = up->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(up))
            return sub->widget();
    }
    return m_scope;
}

bool ScreenMnemonics::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!isAltKey(key) || QApplication::activePopupWidget())
        return false;
    const QWidget* screen = screenOf(watched);
    if (!screen)
        return false;
    const QList<QAbstractButton*> buttons = buttonsFor(screen, key);
    if (type == QEvent::ShortcutOverride) {
        // Claimed here, the key comes back as a key press instead of reaching the menu bar.
        if (buttons.isEmpty())
            return false;
        key->accept();
        return true;
    }
    if (!buttons.isEmpty()) {
        press(buttons);
        return true;
    }
    // Neither a button nor the menu bar took it: the letter is not typed.
    return !key->text().isEmpty();
}
