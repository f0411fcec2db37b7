#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Stoppages with their fee, and routes as the list of stoppages they pass.
namespace Transport
{

// A route detail is its stoppage names joined by ",", the starting point first.
QStringList stops(const QString& routeDetail);
bool passes(const QString& routeDetail, const QString& stoppage);
QString appendStop(const QString& routeDetail, const QString& stoppage);
QString removeStop(const QString& routeDetail, const QString& stoppage);
// The detail with every stop of that whole name renamed.
QString renameStop(const QString& routeDetail, const QString& from, const QString& to);

// Routes whose stoppages include the stoppage (the whole name).
Result<QStringList> routesThrough(const QString& stoppage);

struct Stoppage {
    int number = 0;
    QString name;
    qint64 fee = 0;
};
enum class StoppageOrder { ByName, ByNumber };
// The named stoppages, by name or in the order they were added.
Result<QList<Stoppage>> stoppages(StoppageOrder order = StoppageOrder::ByName);

// The stoppage form's checks of a name (as stored: trimmed, in capitals) and a fee.
Check checkStoppage(const QString& name, const QString& feeText);
// Adds a stoppage (numbered one past the largest) or changes the one being edited; a renamed
// stoppage is renamed in the routes through it. Fees are whole rupees. Gives the number stored.
Result<int> saveStoppage(const QString& name, const QString& fee, std::optional<int> editingNo);
// Deletes the stoppage unless enrolled students or a route use it.
Check removeStoppage(int stoppageNo, const QString& name);

struct Route {
    QString route;
    QString startingPoint;
    QString detail;
    QString type;
    QString vehicleNo;
    QString driver;
    QString conductor;
};
struct RouteName {
    int id = 0;
    QString name;
};
// The route names in name order.
Result<QStringList> routeNames();
// Every route's id and name, in the order they were added.
Result<QList<RouteName>> routes();
// The route of that id; a null route name when there is none.
Result<Route> route(int routeId);
// Adds a route typed as new, or changes the route of that id (not its name). Gives its id.
Result<int> saveRoute(const Route& route, std::optional<int> routeId);
// Deletes the route unless enrolled students use it.
Check removeRoute(const QString& route);

} // namespace Transport
