#include "masters/Rooms.h"

#include "core/screens/Messages.h"
#include "core/screens/ScreenData.h"

namespace Rooms
{

QList<Room> ofFloor(int floor)
{
    QList<Room> rooms;
    Recordset rs = GetRecords(QStringLiteral("select roomid, roomno, strength from rooms where "
                                             "floor = ? order by cast(roomno as integer), roomno"),
                              {floor});
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        rooms.append(
            {rs.value("roomid").toInt(), rs.text("roomno"), rs.value("strength").toLongLong()});
    return rooms;
}

qint64 totalCapacity(const QList<Room>& rooms)
{
    qint64 total = 0;
    for (const Room& room : rooms)
        total += room.strength;
    return total;
}

bool save(const QString& typedNo, const QString& capacity, int floor, bool changing)
{
    const QString roomNo = typedNo.trimmed();
    if (roomNo.isEmpty()) {
        Msg::box(QStringLiteral("Enter Room Number "), QStringLiteral("Incomplete Data"),
                 Msg::Icon::Critical);
        return false;
    }
    if (capacity.trimmed().isEmpty()) {
        Msg::box(QStringLiteral("Enter Room's Capacity "), QStringLiteral("Incomplete Data"),
                 Msg::Icon::Critical);
        return false;
    }
    const qint64 strength = capacity.trimmed().toLongLong();
    if (changing)
        return ExecuteSql(
            QStringLiteral("update rooms set strength=? where roomno = '?' and floor=?"),
            {strength, roomNo, floor});
    const QVariant otherFloor =
        GetValue(QStringLiteral("select floor from rooms where roomno = ?"), {roomNo});
    if (otherFloor.isValid() && !otherFloor.isNull()) {
        Msg::box(QStringLiteral("Room No Already Exists on Floor") + otherFloor.toString(),
                 QStringLiteral("Invalid Data"), Msg::Icon::Critical);
        return false;
    }
    return ExecuteSql(
        QStringLiteral("insert into rooms values ( ?,'?',?,?)"),
        {NextId(QStringLiteral("rooms"), QStringLiteral("roomid")), roomNo, strength, floor});
}

bool remove(const QString& typedNo, int floor)
{
    const QString roomNo = typedNo.trimmed();
    if (Msg::box(QStringLiteral("Delete Room %1 ?").arg(roomNo),
                 QStringLiteral("Delete Confirmation"), Msg::Icon::Question,
                 Msg::Buttons::YesNo) != Msg::Answer::Yes)
        return false;
    const QVariant roomId =
        GetValue(QStringLiteral("select roomid from rooms where roomno = ?"), {roomNo});
    if (roomId.isNull()) {
        Msg::box(QStringLiteral("Room does not exists"), QStringLiteral("Unavailable Data"),
                 Msg::Icon::Critical);
        return false;
    }
    const QVariant cls = GetValue(QStringLiteral("select class || ' ' || coalesce(section,'') from "
                                                 "classsection where roomid = ?"),
                                  {roomId});
    if (!cls.isNull()) {
        Msg::box(
            QStringLiteral("Room is assigned to class %1. Can't be deleted").arg(cls.toString()),
            QStringLiteral("Deletion Error"), Msg::Icon::Critical);
        return false;
    }
    if (!ExecuteSql(QStringLiteral("delete from rooms where roomno = '?' and floor=?"),
                    {roomNo, floor}))
        return false;
    Msg::box(QStringLiteral("Deleted"), QStringLiteral("Confirmed"), Msg::Icon::Information);
    return true;
}

} // namespace Rooms
