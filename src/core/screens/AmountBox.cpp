/*
 * Fits a line edit for amounts: a key filter, a length limit and right alignment. The filter is a
 * child of the box and goes with it.
 */
#include "core/screens/AmountBox.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace
{

class AmountKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
            // A printable key that is neither a digit nor '.' is swallowed; keys with empty or
            // unprintable text (Backspace, arrows) and any key held with Ctrl or Alt pass on.
            if (!shortcut && !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isDigit() &&
                text.at(0) != u'.')
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void MakeAmountBox(QLineEdit* box, int maxLength)
{
    box->installEventFilter(new AmountKeys(box));
    box->setMaxLength(maxLength);
    box->setAlignment(Qt::AlignRight);
}
