/*
 * Screen for the route-wise transport fee report: a list of routes from RouteReport, refilled when
 * the studentmaster table changes, and Print passes the route shown to RouteReport::printout.
 */
#include "reports/screens/FrmRouteRep.h"

#include "core/DataEvents.h"
#include "core/screens/FieldGrid.h"
#include "core/screens/ScreenHelpers.h"
#include "reports/RouteReport.h"
#include "reports/screens/ReportScreenParts.h"

#include <QComboBox>
#include <QGridLayout>

FrmRouteRep::FrmRouteRep(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmRouteRep"));
    setWindowTitle(QStringLiteral("Route Wise Transport Fee"));
    m_route = ReportScreenParts::dropDown(this, QStringLiteral("CmbRoute"), 16);
    ReportScreenParts::layOut(this, FieldGrid(this, {{QStringLiteral("Route No"), m_route}}, 1), {},
                              [this] { print(); });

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
    // On a failed read the refusal is shown and the list keeps its current entries.
    if (!routes) {
        showRefusal(this, routes.refusal());
        return;
    }
    const QString shown = m_route->currentText();
    m_route->clear();
    m_route->addItems(*routes);
    // Keeps the route shown when it is still listed; findText gives -1 otherwise, so the first
    // route is shown.
    m_route->setCurrentIndex(std::max(0, int(m_route->findText(shown))));
}

void FrmRouteRep::print()
{
    ReportScreenParts::run(RouteReport::printout(m_route->currentText()));
}
