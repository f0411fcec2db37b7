#pragma once

#include "core/Result.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

// One month of daily marks of a list of people (the students of a class, or the teachers):
// what the month grids show, built and counted without a window.
namespace MonthGrid
{

// What the program painted into a cell by itself; the screen gives each its colour.
enum class Paint : quint8 { None, Sunday, Leave, Holiday };

struct Row {
    QString key; // enrolment number, or the teacher's id as text
    QString name;
    QList<QString> marks; // one per day of the month, index 0 is the 1st
    QList<Paint> paints;
};

struct Interval {
    QDate from;
    QDate to;
};

struct Sheet {
    int year = 0;
    int month = 0;
    QString session;
    int classid = 0; // class sheets only
    QDate today;     // the day it was made on: no mark of a later day is stored
    QList<Row> rows;

    int days() const { return QDate(year, month, 1).daysInMonth(); }
    QDate date(int day) const { return QDate(year, month, day); }
    QDate first() const { return date(1); }
    QDate last() const { return date(days()); }
};

// A sheet of the month with these people and empty cells.
Sheet blank(int year, int month, const QList<std::pair<QString, QString>>& people);

// Marks every day of the row that the interval overlaps (whatever month it starts or ends in).
void paintInterval(Sheet& sheet, int row, const Interval& interval, const QString& mark,
                   Paint paint);
void paintSundays(Sheet& sheet);
void paintHolidays(Sheet& sheet, const QList<Interval>& holidays);
// Today's "P" in every empty cell of today, only when the sheet is today's month.
void fillToday(Sheet& sheet, const QDate& today);

// The month as its screen shows it, painted in this order: the leaves, the Sundays, the stored
// marks (a Sunday stays a Sunday whatever was stored), the holidays, then today's "P".
Result<Sheet> compose(Sheet sheet, const std::function<Check(Sheet&)>& paintLeaves,
                      const std::function<Check(Sheet&)>& loadMarks, const QDate& today);

// A mark may be typed in the cell: not a painted day, not a day after today.
bool canType(const Sheet& sheet, int row, int day, const QDate& today);
// A click turns "P" into "A" and back; any other mark stays.
QString toggled(const QString& mark);

// The part of a day each mark counts as absence, by alias.
using Charges = QHash<QString, double>;
Result<Charges> charges();
// A mark typed in the grid must be the alias of a code: refused otherwise, the grid keeping
// its cell.
Check checkMark(const Charges& charges, const QString& mark);

struct Total {
    double attended = 0;
    int working = 0;
    QString text() const; // "22.5/25"
};
Total total(const Row& row, const Charges& charges);

// The condition that the stored day in dateColumn is no holiday or event: marks saved on a day
// before it became a holiday are no working day.
QString workingDay(const QString& dateColumn);

// Days of the school's holidays and events that overlap the month.
Result<QList<Interval>> holidays(const QDate& first, const QDate& last);

// Where a sheet is stored: a day table (one row per day, with the class when classColumn is
// set) and a mark table keyed by the person column. Names come from the code, never input.
struct Tables {
    QString days;        // atnmast
    QString marks;       // atndtl
    QString person;      // enrolno
    bool personIsNumber; // a teacher's id
    bool byClass;        // day rows carry the sheet's classid
};
// One transaction: a day row per day of the month (kept when there, else added), the marks of
// the people on the sheet replaced up to the sheet's today (none after it); the marks of anyone
// else stay.
Check store(const Sheet& sheet, const Tables& tables);

// A number as the grids write it: no trailing zeros ("22.5", "22").
QString plainNumber(double value);

} // namespace MonthGrid
