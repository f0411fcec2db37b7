#pragma once

#include "exams/MonthlySheet.h"

#include <QWidget>

class FlexGrid;
class QComboBox;
class QLabel;

// A student's marks in the session's monthly tests, printed for the student or the class.
class FrmMonthlySheet : public QWidget
{
    Q_OBJECT
public:
    explicit FrmMonthlySheet(QWidget* parent = nullptr);

private:
    void reload();
    void classChosen();
    bool refused(); // shows why the class's sheets cannot be shown or printed
    void showSheet();
    void showGrid(const MonthlySheet::Sheet& sheet);
    void print();
    void printClass();

    QComboBox* m_session = nullptr;
    QComboBox* m_class = nullptr;
    FlexGrid* m_students = nullptr;
    FlexGrid* m_sheet = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_enrolno = nullptr;
    QLabel* m_father = nullptr;
    QLabel* m_className = nullptr;
    QList<MonthlySheet::Sheet> m_sheets; // the class's sheets, in the list's order
};
