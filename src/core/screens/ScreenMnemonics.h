#pragma once

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QKeyEvent;
class QWidget;

// Alt+letter presses the screen's own button with that mnemonic even where the window's menu
// bar has the same letter (a screen in the main window's work area), and an Alt+letter that
// nothing takes is never typed into a box. Where no visible, enabled button of the screen has
// the letter, the menu bar's mnemonic works as usual.
class ScreenMnemonics : public QObject
{
    Q_OBJECT
public:
    // Watches the widgets inside `scope`: a screen, or a work area whose sub-windows are
    // screens. Once per scope; lives as long as the scope (it is the scope's child).
    static void install(QWidget* scope);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ScreenMnemonics(QWidget* scope);
    QWidget* screenOf(QObject* watched) const;

    QPointer<QWidget> m_scope;
};
