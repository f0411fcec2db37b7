/*
 * Paints one page of a PageModel and sizes itself to that page at its zoom.
 */
#include "reportengine/screens/ReportPageView.h"

#include "reportengine/PagePainter.h"

#include <QPainter>

ReportPageView::ReportPageView(QWidget* parent) : QWidget(parent)
{
    // paintEvent() fills the whole widget white first, so Qt need not clear it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

double ReportPageView::dotsPerMm() const
{
    return logicalDpiX() / 25.4 * m_zoom;
}

void ReportPageView::setPage(const PageModel* model, int page)
{
    m_model = model;
    m_page = page;
    // Resizes the widget to the new model's page size.
    setZoom(m_zoom);
}

void ReportPageView::setZoom(double zoom)
{
    m_zoom = zoom;
    if (m_model)
        setFixedSize((m_model->pageSize * dotsPerMm()).toSize());
    update();
}

void ReportPageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (m_model && m_page >= 0 && m_page < m_model->pages.size())
        PagePainter::paint(painter, m_model->pages.at(m_page), dotsPerMm());
}
