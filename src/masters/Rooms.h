#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>

// Class rooms by floor. Room numbers are unique over all floors.
namespace Rooms
{

struct Room {
    int roomId = 0;
    QString roomNo;
    qint64 strength = 0;
};

// The floor's rooms in the numeric order of their numbers.
Result<QList<Room>> ofFloor(int floor);
qint64 totalCapacity(const QList<Room>& rooms);

// Adds a room, or (changing) sets the capacity of the floor's room of that number.
Check save(const QString& roomNo, const QString& capacity, int floor, bool changing);

// Deletes the floor's room unless a class-section sits in it.
Check remove(const QString& roomNo, int floor);

} // namespace Rooms
