/*
 * Draws a bar chart of one student's percentages inside a frame that starts hidden and that the
 * owning screen fills and shows. Screens stack their own rows above the chart with addAbove() and
 * redraw the bars with showBars(). The student's name label is created here, but the screen places
 * it.
 */
#include "exams/screens/PercentChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QVBoxLayout>
#include <QValueAxis>

PercentChart::PercentChart(QWidget* parent, const QString& studentName) : QWidget(parent)
{
    m_chart = new QChart;
    m_chart->legend()->setVisible(false);
    auto* view = new QChartView(m_chart, this); // the view owns the chart
    view->setObjectName(QStringLiteral("chart1"));
    view->setRenderHint(QPainter::Antialiasing);
    m_student = new QLabel(this);
    m_student->setObjectName(studentName);
    QFont bold = m_student->font();
    bold.setBold(true);
    m_student->setFont(bold);
    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(view, 1);
    m_layout->addWidget(new QLabel(QStringLiteral("***Press Esc To Cancel"), this));
    hide();
}

void PercentChart::addAbove(QWidget* row)
{
    // Each row goes in at the next index, so rows stack in call order above the chart: the first
    // at 0, the second at 1, pushing the chart to 2.
    m_layout->insertWidget(m_rowsAbove++, row);
}

void PercentChart::addAbove(QLayout* row)
{
    m_layout->insertLayout(m_rowsAbove++, row);
}

void PercentChart::showBars(const QList<double>& percentages, const QStringList& names)
{
    // Old series and axes are removed first, so each call replaces the previous bars instead of
    // adding to them.
    m_chart->removeAllSeries();
    for (QAbstractAxis* axis : m_chart->axes())
        m_chart->removeAxis(axis);
    auto* set = new QBarSet(QStringLiteral("Per"));
    for (const double p : percentages)
        *set << p;
    set->setColor(QColor(0x00, 0x00, 0x80));
    auto* series = new QBarSeries;
    series->append(set);
    series->setLabelsVisible(true);
    m_chart->addSeries(series); // the chart owns the series
    auto* namesAxis = new QBarCategoryAxis;
    namesAxis->append(names);
    auto* percentAxis = new QValueAxis;
    // The scale is fixed at 0 to 100 with whole-number labels; percentages and names pair by
    // position.
    percentAxis->setRange(0, 100);
    percentAxis->setLabelFormat(QStringLiteral("%d"));
    m_chart->addAxis(namesAxis, Qt::AlignBottom);
    m_chart->addAxis(percentAxis, Qt::AlignLeft);
    series->attachAxis(namesAxis);
    series->attachAxis(percentAxis);
}
