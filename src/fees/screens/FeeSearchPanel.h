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

signals:
    void studentChosen(const QString& enrolNo);

private:
    void choose();

    UserControl2* m_finder = nullptr;
};
