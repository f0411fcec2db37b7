/*
 * Routes every message box, input box and beep through a process-wide Responder that is checked
 * first: when its matching function is set, the call returns whatever that function answers and no
 * dialog appears. Otherwise a real modal QMessageBox or QInputDialog is shown over the widget
 * stored by setDialogParent, titled with programTitle when no title is given. The toQt and fromQt
 * helpers translate the program's own Icon, Buttons and Answer kinds to and from Qt's.
 */
#include "core/screens/Messages.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

namespace Msg
{
namespace
{

// Function-local statics are built on first use, so setResponder and setDialogParent work even
// before any box has been shown.
Responder& responder()
{
    static Responder r;
    return r;
}

// A QPointer turns null when its widget is destroyed, so a box shown after that gets no parent
// rather than a dangling one.
QPointer<QWidget>& dialogParent()
{
    static QPointer<QWidget> parent;
    return parent;
}

QMessageBox::Icon toQt(Icon icon)
{
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQt(Buttons buttons)
{
    switch (buttons) {
    case Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

// Any code not listed, Ok included, maps to Answer::Ok.
Answer fromQt(int button)
{
    switch (button) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        return Answer::Ok;
    }
}

} // namespace

QString programTitle()
{
    return QStringLiteral("Orvanta");
}

Answer box(const QString& text, const QString& title, Icon icon, Buttons buttons)
{
    const Shown shown{text, title, icon, buttons};
    if (responder().answer)
        return responder().answer(shown);
    QMessageBox box(toQt(icon), title.isEmpty() ? programTitle() : title, text, toQt(buttons),
                    dialogParent());
    // Pops one override-cursor level so that a wait cursor set by the caller does not hang over
    // the box while it waits for an answer.
    QApplication::restoreOverrideCursor();
    return fromQt(box.exec());
}

void info(const QString& text, const QString& title)
{
    box(text, title, Icon::Information);
}

void error(const QString& text, const QString& title)
{
    box(text, title, Icon::Critical);
}

bool askYesNo(const QString& text, const QString& title)
{
    return box(text, title, Icon::Question, Buttons::YesNo) == Answer::Yes;
}

std::optional<QString> input(const QString& prompt, const QString& title,
                             const QString& defaultText)
{
    const Shown shown{prompt, title, Icon::None, Buttons::OkCancel};
    if (responder().input)
        return responder().input(shown, defaultText);
    bool ok = false;
    const QString text =
        QInputDialog::getText(dialogParent(), title.isEmpty() ? programTitle() : title, prompt,
                              QLineEdit::Normal, defaultText, &ok);
    // Cancel or closing the dialog leaves ok false and gives nullopt, while OK on an empty box
    // returns an empty string.
    if (!ok)
        return std::nullopt;
    return text;
}

void beep()
{
    if (responder().beep)
        responder().beep();
    else
        QApplication::beep();
}

// All three functions are replaced together; a member left empty falls back to the real dialog for
// that kind only.
void setResponder(Responder r)
{
    responder() = std::move(r);
}

void setDialogParent(QWidget* parent)
{
    dialogParent() = parent;
}

} // namespace Msg
