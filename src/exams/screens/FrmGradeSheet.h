#pragma once

#include "exams/GradeSheet.h"

#include <QWidget>
#include <optional>

class FlexGrid;
class PercentChart;
class QComboBox;
class QLabel;
class QPushButton;

// One term's marks of a class-section with totals, percentages and ranks, the class's and each
// subject's statistics, and a chart of one student's subjects.
class FrmGradeSheet : public QWidget
{
    Q_OBJECT
public:
    explicit FrmGradeSheet(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fillTerms();
    void fillClasses();
    void showSheet();
    void reload();
    void clearSheet();
    void display(GradeSheet::Sheet sheet);
    void showStatistics();
    void chartStudent(int row);
    void toggleChart();

    QComboBox* m_session = nullptr;
    QComboBox* m_term = nullptr;
    QComboBox* m_class = nullptr;
    QLabel* m_max = nullptr;
    QLabel* m_min = nullptr;
    QLabel* m_avg = nullptr;
    QLabel* m_hint = nullptr;
    FlexGrid* m_card = nullptr;
    FlexGrid* m_stats = nullptr;
    QPushButton* m_chartButton = nullptr;
    PercentChart* m_chartFrame = nullptr;
    std::optional<GradeSheet::Sheet> m_sheet;
};
