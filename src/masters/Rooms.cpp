/*
 * Reads, adds, changes and deletes class rooms floor by floor. save checks the typed number and
 * capacity. Inside Db::save it then either updates the capacity of the floor's room or, through
 * add, refuses a number used on any floor and inserts a row with the next roomid. remove uses
 * Db::removeUnlessUsed to refuse a room that does not exist or that a class-section sits in, and
 * otherwise deletes it.
 */
#include "masters/Rooms.h"

#include "core/Db.h"
#include "core/DbRows.h"

namespace Rooms
{
namespace
{

const QString RoomsTable = QStringLiteral("rooms");

Refusal incomplete(const QString& field, const QString& message)
{
    return {field, message, QStringLiteral("Incomplete Data"), Msg::Icon::Critical};
}

Check add(const QString& roomNo, qint64 strength, int floor)
{
    // The lookup is by number alone, so a number used on another floor is refused. That floor is
    // appended straight to the message: "…Exists on Floor2".
    const auto otherFloor =
        Db::value(QStringLiteral("select floor from rooms where roomno = ?"), {roomNo});
    if (!otherFloor)
        return otherFloor.refusal();
    if (!otherFloor->isNull())
        return Refusal{QStringLiteral("txtRoomNo"),
                       QStringLiteral("Room No Already Exists on Floor") + otherFloor->toString(),
                       QStringLiteral("Invalid Data"), Msg::Icon::Critical};
    // The new roomid comes from Db::nextId on the rooms table, taken inside the same save as the
    // insert.
    const auto roomId = Db::nextId(RoomsTable, QStringLiteral("roomid"));
    if (!roomId)
        return roomId.refusal();
    if (const Check failed =
            Db::exec(QStringLiteral(
                         "insert into rooms (roomid, roomno, strength, floor) values (?,'?',?,?)"),
                     {*roomId, roomNo, strength, floor}))
        return failed;
    return {};
}

} // namespace

Result<QList<Room>> ofFloor(int floor)
{
    // Numbers sort by their integer value first, so "9" comes before "101"; the text then breaks
    // ties.
    return Db::rows(QStringLiteral("select roomid, roomno, strength from rooms where "
                                   "floor = ? order by cast(roomno as integer), roomno"),
                    {floor}, [](const Recordset& r) {
                        return Room{r.value("roomid").toInt(), r.text("roomno"),
                                    r.value("strength").toLongLong()};
                    });
}

// Sums the rooms' capacities; an empty list gives 0.
qint64 totalCapacity(const QList<Room>& rooms)
{
    qint64 total = 0;
    for (const Room& room : rooms)
        total += room.strength;
    return total;
}

Check save(const QString& typedNo, const QString& capacity, int floor, bool changing)
{
    const QString roomNo = typedNo.trimmed();
    if (roomNo.isEmpty())
        return incomplete(QStringLiteral("txtRoomNo"), QStringLiteral("Enter Room Number "));
    if (capacity.trimmed().isEmpty())
        return incomplete(QStringLiteral("txtStrength"), QStringLiteral("Enter Room's Capacity "));
    // toLongLong yields 0 for text that is not a number, so "abc" is stored as capacity 0.
    const qint64 strength = capacity.trimmed().toLongLong();
    return Db::save([&] {
        return changing
                   ? Db::exec(QStringLiteral(
                                  "update rooms set strength=? where roomno = '?' and floor=?"),
                              {strength, roomNo, floor})
                   : add(roomNo, strength, floor);
    });
}

Check remove(const QString& typedNo, int floor)
{
    const QString roomNo = typedNo.trimmed();
    // The query inverts the count: it gives 1 when no room has the number. That makes a missing
    // room refuse the same way a room in use does. It checks the number on any floor.
    const Db::InUse missing{
        QStringLiteral("select case when count(*) = 0 then 1 else 0 end from rooms "
                       "where roomno = ?"),
        {roomNo},
        [](qint64) {
            return Refusal{{},
                           QStringLiteral("Room does not exists"),
                           QStringLiteral("Unavailable Data"),
                           Msg::Icon::Critical};
        }};
    const QString seated = QStringLiteral(
        "from classsection where roomid in (select roomid from rooms where roomno = ?)");
    const Db::InUse taken{
        QStringLiteral("select count(*) ") + seated, {roomNo}, [&](qint64) {
            const auto cls = Db::value(
                QStringLiteral("select class || ' ' || coalesce(section,'') ") + seated, {roomNo});
            if (!cls)
                return cls.refusal();
            return Refusal{{},
                           QStringLiteral("Room is assigned to class %1. Can't be deleted")
                               .arg(cls->toString()),
                           QStringLiteral("Deletion Error"),
                           Msg::Icon::Critical};
        }};
    // The existence check comes before the class check, so a missing room never reaches the class
    // lookup.
    return Db::removeUnlessUsed(
        {missing, taken},
        {{QStringLiteral("delete from rooms where roomno = '?' and floor=?"), {roomNo, floor}}});
}

} // namespace Rooms
