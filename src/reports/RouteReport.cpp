/*
 * Lists the routes students are placed on, for the screen's drop-down, and builds the route-wise
 * transport fee printout over enrolled students, every route or one.
 */
#include "reports/RouteReport.h"

#include "core/Db.h"
#include "reportengine/FormulaText.h"

namespace RouteReport
{

Result<QStringList> routes()
{
    // Empty and null routes are left out, so no blank entry appears among the sorted names.
    auto list = Db::texts(QStringLiteral("select distinct route from studentmaster "
                                         "where route is not null and route <> '' order by route"));
    // "All" is put first only on a successful read; a failed read is returned as it came.
    if (list)
        list->prepend(QLatin1String(AllRoutes));
    return list;
}

ReportPrintout printout(const QString& route)
{
    ReportPrintout p;
    p.file = QStringLiteral("routewise.rpt");
    p.title = QStringLiteral("Route Wise Transport Fee");
    p.selection = QStringLiteral("{studentmaster.enrolled}='Y'");
    if (!route.isEmpty() && route != QLatin1String(AllRoutes))
        p.selection += QStringLiteral("and {StudentMaster.Route}=") + FormulaText::quoted(route);
    return p;
}

} // namespace RouteReport
