#pragma once

#include "exams/ClassPerformance.h"

#include <QWidget>

class FlexGrid;
class PercentChart;
class QComboBox;
class QLineEdit;
class QPushButton;

// The students of a class-section ranked by their marks, with a bar per student, and a chart of
// one student against the class's best and average.
class frmclassperformance : public QWidget
{
    Q_OBJECT
public:
    explicit frmclassperformance(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fillTerms();
    void fillClasses();
    void classChosen();
    QString term() const;
    void writeHeadings(int students);
    void showRanks();
    void chartStudent(int row);
    void toggleChart();

    QComboBox* m_session = nullptr;
    QComboBox* m_term = nullptr;
    QComboBox* m_class = nullptr;
    QComboBox* m_subject = nullptr;
    FlexGrid* m_grid = nullptr;
    QPushButton* m_chartButton = nullptr;
    PercentChart* m_chartFrame = nullptr;
    QLineEdit* m_best = nullptr;
    QLineEdit* m_you = nullptr;
    QLineEdit* m_average = nullptr;
    QList<ClassPerformance::Row> m_rows;
    bool m_ranked = false; // the grid shows a ranking, to be redone when the marks change
};
