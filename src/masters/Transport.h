#pragma once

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
QStringList routesThrough(const QString& stoppage);

enum class Field { None, Stoppage, Fee, Route, StartingPoint, TransportType };

// Adds a stoppage (numbered one past the largest) or changes the one being edited; a renamed
// stoppage is renamed in the routes through it. Fees are whole rupees. On refusal, the field
// to go back to.
Field saveStoppage(const QString& name, const QString& fee, std::optional<int> editingNo);
// Asks first; a stoppage of enrolled students or of a route stays.
bool removeStoppage(int stoppageNo, const QString& name);

struct Route {
    QString route;
    QString startingPoint;
    QString detail;
    QString type;
    QString vehicleNo;
    QString driver;
    QString conductor;
};
// Adds a route typed as new, or changes the route of that id (not its name).
Field saveRoute(const Route& route, std::optional<int> routeId);
// Asks first; a route of enrolled students stays.
bool removeRoute(const QString& route);

} // namespace Transport
