#pragma once

#include <QFrame>

class UserControl2;

// The panel the fee counter opens to find a student by name; it hides again once a student is
// chosen or the search is left.
class FeeSearchPanel : public QFrame
{
    Q_OBJECT
public:
    explicit FeeSearchPanel(QWidget* parent = nullptr);

    // Shows the panel with the cursor in its name box.
    void open();
    // Chooses the student as if found here (the main window's find hands him over).
    void take(const QString& enrolNo);
    // Ctrl+F anywhere on the screen finds a student by any part of a name, phone or number.
    void findOnKey(QWidget* screen);

signals:
    void studentChosen(const QString& enrolNo);

private:
    void choose();

    UserControl2* m_finder = nullptr;
};
