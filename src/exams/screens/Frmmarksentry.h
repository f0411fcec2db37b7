#pragma once

#include "exams/Marks.h"

#include <QWidget>

class FlexGrid;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;

// Marks of one test for every student of the class-section, or "ABS" for an absent one.
class Frmmarksentry : public QWidget
{
    Q_OBJECT
public:
    explicit Frmmarksentry(QWidget* parent = nullptr);

private:
    void fillTerms();
    void termChosen();
    void classChosen();
    void writeHeadings(int rows);
    void showStudents();
    bool typeKey(const QKeyEvent& key, int row, int col);
    void colourMarks(int row);
    void save();

    QComboBox* m_session = nullptr;
    QComboBox* m_term = nullptr;
    QComboBox* m_class = nullptr;
    QComboBox* m_subject = nullptr;
    QCheckBox* m_include = nullptr;
    QLabel* m_max = nullptr;
    QLabel* m_min = nullptr;
    FlexGrid* m_grid = nullptr;
    Marks::Test m_test; // the test shown; testid 0 until students are shown
};
