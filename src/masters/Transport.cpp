#include "masters/Transport.h"

#include "core/screens/Messages.h"
#include "core/screens/ScreenData.h"

namespace Transport
{
namespace
{

const QString Incomplete = QStringLiteral("Incomplete Data");
const QString DeletionError = QStringLiteral("Deletion Error");

bool sameName(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Routes name their stoppages: a new name must reach them too, or the routes would lose the
// stoppage (and it could be deleted under them).
bool renameStoppage(int stoppageNo, const QString& name, qint64 fee)
{
    const QString oldName =
        GetValue(QStringLiteral("select location from stoppagemaster where stoppageno = ?"),
                 {stoppageNo})
            .toString();
    Transaction tx;
    if (!ExecuteSql(QStringLiteral("update stoppagemaster set location = '?', fee = ? where "
                                   "stoppageno = ?"),
                    {name, fee, stoppageNo}))
        return false;
    if (!oldName.isEmpty() && oldName != name) {
        Recordset rs = GetRecords(QStringLiteral("select routeid, routedetail from route"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const QString detail = rs.text("routedetail");
            if (passes(detail, oldName) &&
                !ExecuteSql(QStringLiteral("update route set routedetail = '?' where routeid = ?"),
                            {renameStop(detail, oldName, name), rs.value("routeid")}))
                return false;
        }
    }
    return tx.commit();
}

} // namespace

QStringList stops(const QString& routeDetail)
{
    return routeDetail.split(u',', Qt::SkipEmptyParts);
}

bool passes(const QString& routeDetail, const QString& stoppage)
{
    for (const QString& stop : stops(routeDetail)) {
        if (sameName(stop, stoppage))
            return true;
    }
    return false;
}

QString appendStop(const QString& routeDetail, const QString& stoppage)
{
    return routeDetail.isEmpty() ? stoppage : routeDetail + u',' + stoppage;
}

QString removeStop(const QString& routeDetail, const QString& stoppage)
{
    QStringList list = routeDetail.split(u',');
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (sameName(list[i], stoppage)) {
            list.removeAt(i);
            break;
        }
    }
    return list.join(u',');
}

QString renameStop(const QString& routeDetail, const QString& from, const QString& to)
{
    QStringList list = routeDetail.split(u',');
    for (QString& stop : list) {
        if (sameName(stop, from))
            stop = to;
    }
    return list.join(u',');
}

QStringList routesThrough(const QString& stoppage)
{
    QStringList routes;
    Recordset rs =
        GetRecords(QStringLiteral("select route, routedetail from route order by route"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        if (passes(rs.text("routedetail"), stoppage))
            routes << rs.text("route");
    }
    return routes;
}

Field saveStoppage(const QString& typedName, const QString& feeText, std::optional<int> editingNo)
{
    const QString name = typedName.trimmed().toUpper();
    if (name.isEmpty()) {
        Msg::box(QStringLiteral("Enter The Stoppage"), Incomplete, Msg::Icon::Information);
        return Field::Stoppage;
    }
    bool isNumber = false;
    const double fee = feeText.trimmed().toDouble(&isNumber);
    if (!isNumber || fee < 0 || fee > 32767) {
        Msg::box(QStringLiteral("Enter Fee between 0 to 32767"), QStringLiteral("Invalid Data"),
                 Msg::Icon::Critical);
        return Field::Fee;
    }
    const QVariant found = GetValue(
        QStringLiteral("select stoppageno from stoppagemaster where location = ?"), {name});
    if (!found.isNull() && (!editingNo || found.toInt() != *editingNo)) {
        Msg::box(QStringLiteral("Stoppage Already exists"), QStringLiteral("Duplicate Data"),
                 Msg::Icon::Critical);
        return Field::Stoppage;
    }
    if (!editingNo)
        return ExecuteSql(QStringLiteral("insert into stoppagemaster (stoppageno,location,fee) "
                                         "values (?,'?',?)"),
                          {NextId(QStringLiteral("stoppagemaster"), QStringLiteral("stoppageno")),
                           name, qRound64(fee)})
                   ? Field::None
                   : Field::Stoppage;
    return renameStoppage(*editingNo, name, qRound64(fee)) ? Field::None : Field::Stoppage;
}

bool removeStoppage(int stoppageNo, const QString& name)
{
    if (Msg::box(QStringLiteral("Delete Stoppage ") + name + u'?',
                 QStringLiteral("Delete Confirmation"), Msg::Icon::Question,
                 Msg::Buttons::YesNo) != Msg::Answer::Yes)
        return false;
    const int students =
        GetValue(QStringLiteral("select count(*) from studentmaster where enrolled = 'Y' and "
                                "(pickuppoint = ? or droppoint = ?)"),
                 {stoppageNo, stoppageNo})
            .toInt();
    if (students > 0) {
        Msg::box(
            QStringLiteral("Stoppage is assigned to %1 student(s). Can't be deleted").arg(students),
            DeletionError, Msg::Icon::Critical);
        return false;
    }
    if (!routesThrough(name).isEmpty()) {
        Msg::box(QStringLiteral("Route Exsists Can't be deleted"), DeletionError + u'"',
                 Msg::Icon::Critical);
        return false;
    }
    if (!ExecuteSql(QStringLiteral("delete from stoppagemaster where stoppageno = ?"),
                    {stoppageNo}))
        return false;
    Msg::box(QStringLiteral("Stoppage Deleted"), QStringLiteral("Confirmed"));
    return true;
}

Field saveRoute(const Route& r, std::optional<int> routeId)
{
    const QString name = r.route.trimmed();
    const QList<std::pair<Field, QString>> required{
        {Field::Route, name.isEmpty() ? QStringLiteral("Please enter a Route Number") : QString()},
        {Field::StartingPoint,
         r.startingPoint.trimmed().isEmpty() ? QStringLiteral("Select Starting Point") : QString()},
        {Field::TransportType,
         r.type.trimmed().isEmpty() ? QStringLiteral("Select Transport Type") : QString()}};
    for (const auto& [field, message] : required) {
        if (!message.isEmpty()) {
            Msg::box(message, Incomplete, Msg::Icon::Critical);
            return field;
        }
    }
    if (routeId)
        return ExecuteSql(QStringLiteral("update route set routedetail='?',type='?',vehicleno='?',"
                                         "driver='?',conductor='?' where routeid = ?"),
                          {r.detail, r.type.trimmed(), r.vehicleNo.trimmed(), r.driver.trimmed(),
                           r.conductor.trimmed(), *routeId})
                   ? Field::None
                   : Field::Route;
    if (GetValue(QStringLiteral("select count(*) from route where route = ?"), {name}).toInt() >
        0) {
        Msg::box(QStringLiteral("There is already a Route with this RouteName "),
                 QStringLiteral("Duplicate Data"), Msg::Icon::Critical);
        return Field::Route;
    }
    return ExecuteSql(QStringLiteral("insert into route (routeid,route,routedetail,type,vehicleno,"
                                     "driver,conductor) values ( ?,'?','?','?','?','?','?')"),
                      {NextId(QStringLiteral("route"), QStringLiteral("routeid")), name, r.detail,
                       r.type.trimmed(), r.vehicleNo.trimmed(), r.driver.trimmed(),
                       r.conductor.trimmed()})
               ? Field::None
               : Field::Route;
}

bool removeRoute(const QString& typed)
{
    const QString route = typed.trimmed();
    if (route.isEmpty()) {
        Msg::box(QStringLiteral("Select Route to Delete"), Incomplete, Msg::Icon::Critical);
        return false;
    }
    if (Msg::box(QStringLiteral("Delete Route ") + route + u'?',
                 QStringLiteral("Delete Confirmation"), Msg::Icon::Question,
                 Msg::Buttons::YesNo) != Msg::Answer::Yes)
        return false;
    const int students = GetValue(QStringLiteral("select count(*) from studentmaster where "
                                                 "route = ? and enrolled = 'Y'"),
                                  {route})
                             .toInt();
    if (students > 0) {
        Msg::box(
            QStringLiteral("Route is assigned to %1 student(s). Can't be deleted").arg(students),
            DeletionError, Msg::Icon::Critical);
        return false;
    }
    if (!ExecuteSql(QStringLiteral("delete from route where route = '?'"), {route}))
        return false;
    Msg::box(QStringLiteral("Route Deleted"), QStringLiteral("Confirmed"), Msg::Icon::Information);
    return true;
}

} // namespace Transport
