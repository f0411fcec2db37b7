#pragma once

#include "exams/MarkSheet.h"

#include <QWidget>
#include <optional>

class FlexGrid;
class QCheckBox;
class QComboBox;
class QLabel;

// A student's report card for the session, computed on a grid, printed for the student or the
// whole class.
class FrmMarkSheet : public QWidget
{
    Q_OBJECT
public:
    explicit FrmMarkSheet(QWidget* parent = nullptr);

private:
    void fillClasses();
    void classChosen();
    std::optional<MarkSheet::Sheet> chosenSheet();
    void reload();
    void showSheet();
    void display(const MarkSheet::Sheet& sheet);
    void showGrid(const MarkSheet::Sheet& sheet);
    void printSheets(const QList<MarkSheet::Sheet>& sheets);
    void printStudent();
    void printClass();

    QComboBox* m_session = nullptr;
    QComboBox* m_class = nullptr;
    FlexGrid* m_students = nullptr;
    FlexGrid* m_sheet = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_enrolno = nullptr;
    QLabel* m_father = nullptr;
    QLabel* m_className = nullptr;
    QLabel* m_percentage = nullptr;
    QLabel* m_rank = nullptr;
    QLabel* m_grade = nullptr;
    QLabel* m_supplementary = nullptr;
    QCheckBox* m_withoutResult = nullptr;
    std::optional<MarkSheet::ClassData> m_data; // the class chosen
    QHash<QString, int> m_ranks;
    std::optional<MarkSheet::Sheet> m_shown; // the sheet on the grid
};
