#pragma once

#include "reportengine/PageModel.h"

#include <QWidget>

// Shows one page of a report at a zoom factor.
class ReportPageView : public QWidget
{
    Q_OBJECT

public:
    explicit ReportPageView(QWidget* parent = nullptr);

    void setPage(const PageModel* model, int page);
    void setZoom(double zoom); // 1.0: true size on the screen
    double zoom() const { return m_zoom; }
    double dotsPerMm() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const PageModel* m_model = nullptr;
    int m_page = 0;
    double m_zoom = 1.0;
};
