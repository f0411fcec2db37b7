#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

// The keyboard habits of the data-entry screens, switched on per screen:
// upper-case typing, Enter moving to the next field, select-all on entry,
// Esc closing a pop-up panel and F5 repeating a refresh. Alt+letter presses the screen's
// button of that letter (see ScreenMnemonics).
class ScreenHabits : public QObject
{
    Q_OBJECT
public:
    enum Habit {
        UpperCase = 0x1,
        EnterAsTab = 0x2,
        SelectOnEntry = 0x4,
    };
    Q_DECLARE_FLAGS(Habits, Habit)

    // Lives as long as the screen (it is the screen's child).
    static ScreenHabits* install(QWidget* screen, Habits habits);

    // Esc hides this panel while it is shown.
    void setEscPanel(QWidget* panel) { m_escPanel = panel; }
    // F5 runs this action.
    void setF5Action(std::function<void()> action) { m_f5 = std::move(action); }
    // Leave one field out of upper-casing (a password shown as typed, a free note...).
    static void exemptFromUpperCase(QWidget* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ScreenHabits(QWidget* screen, Habits habits);
    bool belongsToScreen(QObject* watched) const;
    bool handleKey(QWidget* target, class QKeyEvent* key);

    QPointer<QWidget> m_screen;
    Habits m_habits;
    QPointer<QWidget> m_escPanel;
    std::function<void()> m_f5;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ScreenHabits::Habits)

// Select the whole text when a field gets the focus (for screens without the other habits).
void SelectAllOnEntry(QWidget* field);
