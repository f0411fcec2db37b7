/*
 * Keeps stoppages with their fees and routes whose detail is the stoppage names joined by commas.
 * The text helpers here read and rewrite such a detail, and the stoppage and route functions use
 * them to keep the routes in step. A renamed stoppage is renamed in every route through it, inside
 * the same save as the rename. A stoppage is refused deletion while a route names it or enrolled
 * students use it. Names are compared trimmed and without case, so " gate" and "GATE" count as one
 * stop.
 */
#include "masters/Transport.h"

#include "core/Amount.h"
#include "core/Db.h"
#include "core/DbRows.h"

namespace Transport
{
namespace
{

const QString Incomplete = QStringLiteral("Incomplete Data");
const QString DeletionError = QStringLiteral("Deletion Error");
// Field names given with a refusal, so the form knows which input to point the user at.
const QString StoppageField = QStringLiteral("Text1");
const QString FeeField = QStringLiteral("Text2");
const QString RouteField = QStringLiteral("cmbRoute");

bool sameName(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Routes name their stoppages: a new name must reach them too, or the routes would lose the
// stoppage (and it could be deleted under them). Runs inside the save's transaction.
Check renameOnRoutes(const QString& oldName, const QString& name)
{
    // Nothing to do for an unknown old name or an unchanged one. A stoppage number with no row
    // reads as an empty old name and is skipped here.
    if (oldName.isEmpty() || oldName == name)
        return {};
    // Every route is read and tested in code, because the stoppage names sit inside one text
    // column.
    auto routes = Db::rows(QStringLiteral("select routeid, routedetail from route"), {},
                           [](const Recordset& r) {
                               return std::pair{r.value("routeid"), r.text("routedetail")};
                           });
    if (!routes)
        return routes.refusal();
    for (const auto& [routeId, detail] : *routes) {
        if (!passes(detail, oldName))
            continue;
        // Only routes that pass the old name are rewritten. The first failed update returns its
        // refusal, so the save fails as a whole.
        if (Check failed =
                Db::exec(QStringLiteral("update route set routedetail = '?' where routeid = ?"),
                         {renameStop(detail, oldName, name), routeId}))
            return failed;
    }
    return {};
}

} // namespace

QStringList stops(const QString& routeDetail)
{
    // Empty pieces are dropped: "A,,B" gives A and B, and an empty detail gives no stops.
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
    // The first stop of an empty detail takes no comma: "" with GATE gives "GATE"; "GATE,MARKET"
    // with PARK gives "GATE,MARKET,PARK".
    return routeDetail.isEmpty() ? stoppage : routeDetail + u',' + stoppage;
}

QString removeStop(const QString& routeDetail, const QString& stoppage)
{
    // Unlike stops, empty pieces are kept here so the rest of the detail joins back as it was.
    // Only the first match goes: "A,B,A" without "a" gives "B,A".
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
    // Every match is replaced, not just the first: "A,B,A" from "a" to "Z" gives "Z,B,Z".
    for (QString& stop : list) {
        if (sameName(stop, from))
            stop = to;
    }
    return list.join(u',');
}

Result<QStringList> routesThrough(const QString& stoppage)
{
    auto all = Db::rows(QStringLiteral("select route, routedetail from route order by route"), {},
                        [](const Recordset& r) {
                            return std::pair{r.text("route"), r.text("routedetail")};
                        });
    if (!all)
        return all.refusal();
    QStringList routes;
    for (const auto& [route, detail] : *all) {
        if (passes(detail, stoppage))
            routes << route;
    }
    return routes;
}

Check checkStoppage(const QString& name, const QString& feeText)
{
    // The checks run in order: name, comma, then fee. The first refusal wins.
    if (name.isEmpty())
        return Refusal{StoppageField, QStringLiteral("Enter The Stoppage"), Incomplete,
                       Msg::Icon::Information};
    // A route is its stoppages joined by commas: a comma in a name would split it in two.
    if (name.contains(u','))
        return Refusal{StoppageField, QStringLiteral("A stoppage name cannot contain a comma (,)"),
                       QStringLiteral("Invalid Data"), Msg::Icon::Critical};
    const auto fee = Amount::whole(feeText);
    // The fee is refused when Amount::whole cannot read it or when it is above 32767.
    if (!fee || *fee > 32767)
        return Refusal{FeeField, QStringLiteral("Enter Fee between 0 to 32767"),
                       QStringLiteral("Invalid Data"), Msg::Icon::Critical};
    return {};
}

Result<QList<Stoppage>> stoppages(StoppageOrder order)
{
    const QString by =
        order == StoppageOrder::ByName ? QStringLiteral("location") : QStringLiteral("stoppageno");
    // Rows with a blank location are left out. ByName sorts by location and ByNumber by
    // stoppageno.
    return Db::rows(QStringLiteral("select stoppageno, location, fee from stoppagemaster "
                                   "where location <> '' order by ") +
                        by,
                    {}, [](const Recordset& r) {
                        return Stoppage{r.value("stoppageno").toInt(), r.text("location"),
                                        r.value("fee").toLongLong()};
                    });
}

Result<int> saveStoppage(const QString& typedName, const QString& feeText,
                         std::optional<int> editingNo)
{
    // The name is stored trimmed and in capitals, so the duplicate test below matches typed
    // variants of one name.
    const QString name = typedName.trimmed().toUpper();
    if (const Check refused = checkStoppage(name, feeText))
        return *refused;
    // checkStoppage has already refused a fee Amount::whole cannot read, so this optional holds a
    // value.
    const qint64 fee = *Amount::whole(feeText);
    int number = 0;
    const Check failed = Db::save([&]() -> Check {
        // Looked up inside the save, so the test for a duplicate and the write happen in one step.
        const auto found = Db::value(
            QStringLiteral("select stoppageno from stoppagemaster where location = ?"), {name});
        if (!found)
            return found.refusal();
        // A null value means no stoppage has that name. A found one is a duplicate unless it is
        // the one being edited: editing 4 and finding 4 passes, finding 7 is refused.
        if (!found->isNull() && (!editingNo || found->toInt() != *editingNo))
            return Refusal{StoppageField, QStringLiteral("Stoppage Already exists"),
                           QStringLiteral("Duplicate Data"), Msg::Icon::Critical};
        if (!editingNo) {
            const auto next =
                Db::nextId(QStringLiteral("stoppagemaster"), QStringLiteral("stoppageno"));
            if (!next)
                return next.refusal();
            number = int(*next);
            return Db::exec(QStringLiteral("insert into stoppagemaster (stoppageno,location,fee) "
                                           "values (?,'?',?)"),
                            {number, name, fee});
        }
        number = *editingNo;
        // The old name is read before the update overwrites it, since the routes still hold the
        // old name.
        const auto oldName = Db::value(
            QStringLiteral("select location from stoppagemaster where stoppageno = ?"), {number});
        if (!oldName)
            return oldName.refusal();
        if (Check failed = Db::exec(QStringLiteral("update stoppagemaster set location = '?', "
                                                   "fee = ? where stoppageno = ?"),
                                    {name, fee, number}))
            return failed;
        return renameOnRoutes(oldName->toString(), name);
    });
    if (failed)
        return *failed;
    return number;
}

Check removeStoppage(int stoppageNo, const QString& name)
{
    // The routes name their stoppages in a text: read inside the delete's save.
    return Db::save([&]() -> Check {
        // The route test uses the name given, so the caller must pass the stoppage's stored name.
        const auto routes = routesThrough(name);
        if (!routes)
            return routes.refusal();
        if (!routes->isEmpty())
            return Refusal{{},
                           QStringLiteral("Route Exsists Can't be deleted"),
                           DeletionError + u'"',
                           Msg::Icon::Critical};
        // Counts enrolled students picked up or dropped at this stoppage number. The lambda turns
        // the count into the refusal: 3 gives "assigned to 3 student(s)".
        const Db::InUse students{
            QStringLiteral("select count(*) from studentmaster where enrolled = 'Y' and "
                           "(pickuppoint = ? or droppoint = ?)"),
            {stoppageNo, stoppageNo},
            [](qint64 count) {
                return Refusal{
                    {},
                    QStringLiteral("Stoppage is assigned to %1 student(s). Can't be deleted")
                        .arg(count),
                    DeletionError,
                    Msg::Icon::Critical};
            }};
        return Db::removeUnlessUsed(
            {students},
            {{QStringLiteral("delete from stoppagemaster where stoppageno = ?"), {stoppageNo}}});
    });
}

Result<QStringList> routeNames()
{
    return Db::texts(QStringLiteral("select route from route order by route"));
}

Result<QList<RouteName>> routes()
{
    return Db::rows(QStringLiteral("select routeid, route from route order by routeid"), {},
                    [](const Recordset& r) {
                        return RouteName{r.value("routeid").toInt(), r.text("route")};
                    });
}

Result<Route> route(int routeId)
{
    auto rs = Db::read(QStringLiteral("select route, routedetail, type, vehicleno, driver, "
                                      "conductor from route where routeid = ?"),
                       {routeId});
    if (!rs)
        return rs.refusal();
    // No route of that id gives a default Route, whose name is null.
    if (rs->isEmpty())
        return Route{};
    const QString detail = rs->text("routedetail");
    // A route of one stoppage starts there too.
    return Route{rs->text("route"),    detail.section(u',', 0, 0), detail,
                 rs->text("type"),     rs->text("vehicleno"),      rs->text("driver"),
                 rs->text("conductor")};
}

Result<int> saveRoute(const Route& r, std::optional<int> routeId)
{
    const QString name = r.route.trimmed();
    // An empty message means the field is filled. The loop gives the first missing field in this
    // order: route, starting point, type.
    const std::pair<QString, QString> required[] = {
        {RouteField, name.isEmpty() ? QStringLiteral("Please enter a Route Number") : QString()},
        {QStringLiteral("cmbStops"),
         r.startingPoint.trimmed().isEmpty() ? QStringLiteral("Select Starting Point") : QString()},
        {QStringLiteral("CmbTransType"),
         r.type.trimmed().isEmpty() ? QStringLiteral("Select Transport Type") : QString()}};
    for (const auto& [field, message] : required) {
        if (!message.isEmpty())
            return Refusal{field, message, Incomplete, Msg::Icon::Critical};
    }
    // One list in the order of both statements. The update appends the id, and the insert puts the
    // id and name in front.
    const QVariantList details{r.detail, r.type.trimmed(), r.vehicleNo.trimmed(),
                               r.driver.trimmed(), r.conductor.trimmed()};
    int id = 0;
    const Check failed = Db::save([&]() -> Check {
        // An update keeps the route's name, so only a new route is tested for a duplicate name.
        if (routeId) {
            id = *routeId;
            return Db::exec(QStringLiteral("update route set routedetail='?',type='?',"
                                           "vehicleno='?',driver='?',conductor='?' "
                                           "where routeid = ?"),
                            details + QVariantList{id});
        }
        // Matches the trimmed name exactly.
        const auto found =
            Db::number(QStringLiteral("select count(*) from route where route = ?"), {name});
        if (!found)
            return found.refusal();
        if (*found > 0)
            return Refusal{RouteField,
                           QStringLiteral("There is already a Route with this RouteName "),
                           QStringLiteral("Duplicate Data"), Msg::Icon::Critical};
        const auto next = Db::nextId(QStringLiteral("route"), QStringLiteral("routeid"));
        if (!next)
            return next.refusal();
        id = int(*next);
        return Db::exec(QStringLiteral("insert into route (routeid,route,routedetail,"
                                       "type,vehicleno,driver,conductor) values "
                                       "(?,'?','?','?','?','?','?')"),
                        QVariantList{id, name} + details);
    });
    if (failed)
        return *failed;
    return id;
}

Check removeRoute(const QString& typed)
{
    // Both the student count and the delete match the trimmed name.
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return Refusal{RouteField, QStringLiteral("Select Route to Delete"), Incomplete,
                       Msg::Icon::Critical};
    const Db::InUse students{
        QStringLiteral("select count(*) from studentmaster where route = ? and enrolled = 'Y'"),
        {name},
        [](qint64 count) {
            return Refusal{
                {},
                QStringLiteral("Route is assigned to %1 student(s). Can't be deleted").arg(count),
                DeletionError,
                Msg::Icon::Critical};
        }};
    return Db::removeUnlessUsed({students},
                                {{QStringLiteral("delete from route where route = '?'"), {name}}});
}

} // namespace Transport
