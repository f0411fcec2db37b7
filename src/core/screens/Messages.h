#pragma once

#include "core/MessageKinds.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

// Every message box and input box of the program goes through here, so tests can
// replace the real dialogs with a scripted answerer that records what was shown.
namespace Msg
{

struct Shown {
    QString text;
    QString title; // as given; empty means the program's own title
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
};

Answer box(const QString& text, const QString& title = {}, Icon icon = Icon::None,
           Buttons buttons = Buttons::Ok);

// Shorthands for the common kinds.
void info(const QString& text, const QString& title = {});
void error(const QString& text, const QString& title = {});
bool askYesNo(const QString& text, const QString& title = {});

// Input box: the text typed, or nothing when the user cancels.
std::optional<QString> input(const QString& prompt, const QString& title = {},
                             const QString& defaultText = {});

// The bell for a key refused where a box would be too much (a fifth digit in a marks cell).
void beep();

// The title a box without its own shows.
QString programTitle();

// Replaces the real dialogs (tests). Passing empty functions restores them.
struct Responder {
    std::function<Answer(const Shown&)> answer;
    std::function<std::optional<QString>(const Shown&, const QString&)> input;
    std::function<void()> beep;
};
void setResponder(Responder responder);

// Parent for real dialogs; the main window sets itself here.
void setDialogParent(QWidget* parent);

} // namespace Msg
