#include "reports/RouteReport.h"

#include "core/Db.h"
#include "reportengine/FormulaText.h"

namespace RouteReport
{

Result<QStringList> routes()
{
    auto rs = Db::read(QStringLiteral("select distinct route from studentmaster "
                                      "where route is not null and route <> '' order by route"));
    if (!rs)
        return rs.refusal();
    QStringList list{QLatin1String(AllRoutes)};
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        list << rs->value(0).toString();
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
