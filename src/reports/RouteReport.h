#pragma once

#include "core/Result.h"
#include "reports/ReportPrintout.h"

#include <QStringList>

// The transport fee of the enrolled students, route by route.
namespace RouteReport
{

inline constexpr const char* AllRoutes = "All";

// The routes students are placed on, "All" first.
Result<QStringList> routes();

// The printout for the route chosen ("All" or empty for every route).
ReportPrintout printout(const QString& route);

} // namespace RouteReport
