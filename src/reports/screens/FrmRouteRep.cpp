#include "reports/screens/FrmRouteRep.h"

#include "core/DataEvents.h"
#include "core/screens/ScreenHelpers.h"
#include "reports/RouteReport.h"
#include "reports/screens/ReportScreenParts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

FrmRouteRep::FrmRouteRep(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmRouteRep"));
    setWindowTitle(QStringLiteral("Route Wise Transport Fee"));
    m_route = new QComboBox(this);
    m_route->setObjectName(QStringLiteral("CmbRoute"));
    m_route->setMinimumContentsLength(16);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Route No"), this), 0, 0);
    grid->addWidget(m_route, 0, 1);
    grid->setColumnStretch(1, 1);
    auto* box = new QVBoxLayout(this);
    box->addLayout(grid);
    box->addStretch();
    box->addLayout(ReportScreenParts::printAndExit(this, [this] { print(); }));

    connect(&DataEvents::instance(), &DataEvents::changed, this, [this](const QStringList& t) {
        if (t.contains(QStringLiteral("studentmaster")))
            fillRoutes();
    });
    PaintForm(this);
    fillRoutes();
}

void FrmRouteRep::fillRoutes()
{
    const auto routes = RouteReport::routes();
    if (!routes) {
        showRefusal(this, routes.refusal());
        return;
    }
    const QString shown = m_route->currentText();
    m_route->clear();
    m_route->addItems(*routes);
    m_route->setCurrentIndex(std::max(0, int(m_route->findText(shown))));
}

void FrmRouteRep::print()
{
    ReportScreenParts::run(RouteReport::printout(m_route->currentText()));
}
