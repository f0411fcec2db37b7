#pragma once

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
QList<Room> ofFloor(int floor);
qint64 totalCapacity(const QList<Room>& rooms);

// Adds a room, or (changing) sets the capacity of the floor's room of that number.
bool save(const QString& roomNo, const QString& capacity, int floor, bool changing);

// Asks first; a room a class-section sits in stays.
bool remove(const QString& roomNo, int floor);

} // namespace Rooms
