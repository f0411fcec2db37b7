/*
 * Attaches one-key shortcuts to a widget through an event filter object parented to that widget,
 * so the filter is destroyed along with it. Each filter looks only at key presses. A listed key
 * runs the action and is consumed, and any other key passes on. OnEscKey installs the same filter
 * on every child that exists at call time, so Esc pressed in a focused child still reaches it.
 */
#include "core/screens/KeyActions.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace
{

class KeyAction : public QObject
{
public:
    KeyAction(QWidget* widget, QList<int> keys, std::function<void()> action)
        : QObject(widget), m_keys(std::move(keys)), m_action(std::move(action))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keys outside the list return false, so the widget and any other filters still receive
        // them.
        if (!m_keys.contains(key->key()))
            return false;
        // Esc in a drop-down calendar or list closes that, not the screen behind it.
        const auto* target = qobject_cast<QWidget*>(watched);
        if (key->key() == Qt::Key_Escape && target && target->window()->windowType() == Qt::Popup)
            return false;
        m_action();
        return true;
    }

private:
    QList<int> m_keys;
    std::function<void()> m_action;
};

} // namespace

void OnDeleteKey(QWidget* widget, std::function<void()> action)
{
    new KeyAction(widget, {Qt::Key_Delete}, std::move(action)); // owned by the widget
}

void OnEnterKey(QWidget* widget, std::function<void()> action)
{
    new KeyAction(widget, {Qt::Key_Return, Qt::Key_Enter}, std::move(action));
}

void OnEscKey(QWidget* widget, std::function<void()> action)
{
    auto* filter = new KeyAction(widget, {Qt::Key_Escape}, std::move(action));
    // Only children present now are covered; a child created after this call does not get the
    // filter.
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->installEventFilter(filter);
}
