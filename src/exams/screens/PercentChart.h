#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QChart;
class QLabel;
class QLayout;
class QVBoxLayout;

// The frame a screen shows in place of its grid to chart one student: bars of percentages
// (0 to 100) under what the screen puts above them, and "***Press Esc To Cancel" under them.
// It starts hidden.
class PercentChart : public QWidget
{
    Q_OBJECT
public:
    // The student's name is a bold label named `studentName`, for the screen to place.
    PercentChart(QWidget* parent, const QString& studentName);

    QChart* chart() const { return m_chart; }
    QLabel* student() const { return m_student; }

    // Adds a row above the chart, under those added before.
    void addAbove(QWidget* row);
    void addAbove(QLayout* row);

    // One navy bar a name, its figure written on it.
    void showBars(const QList<double>& percentages, const QStringList& names);

private:
    QChart* m_chart = nullptr;
    QLabel* m_student = nullptr;
    QVBoxLayout* m_layout = nullptr;
    int m_rowsAbove = 0;
};
