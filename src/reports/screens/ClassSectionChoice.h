#pragma once

#include <QObject>

class QComboBox;
class QWidget;

// The class and section lists of the class and student reports: "All" first in each; the
// section list is enabled once a class other than "All" is chosen, and then shows its "All".
class ClassSectionChoice : public QObject
{
    Q_OBJECT
public:
    explicit ClassSectionChoice(QWidget* screen);

    QComboBox* classes() const { return m_class; }
    QComboBox* sections() const { return m_section; }

    // Fills both lists again; with `chooseAll` the class list shows "All", otherwise nothing.
    void load(bool chooseAll);
    // The class chosen ("All" or empty for every class) and the section ("All" while the
    // section list shows nothing).
    QString cls() const;
    QString section() const;

private:
    void refill();
    void classChosen(int index);

    QComboBox* m_class = nullptr;
    QComboBox* m_section = nullptr;
};
