#pragma once

#include "core/Result.h"

#include <QDate>
#include <QList>
#include <QString>

// The events and holidays of a session, and the month calendar that shows them.
namespace AcademicCalendar
{

inline constexpr int MaxEntries = 49; // rows of the entry grid

struct Entry {
    QString title;
    QDate from;
    QDate to;
};

// The entries of one kind in the order they were stored.
Result<QList<Entry>> entries(const QString& session, bool holiday);

// Refused (on the row's last day) when both days of the grid's row are given and the last is
// before the first: checked as the last day is typed.
Check checkDays(int row, const QDate& from, const QDate& to);

// Replaces the session's entries of the kind as a whole (one transaction); rows without a
// title are left out. Refused when a row's last day is before its first.
Check save(const QString& session, bool holiday, const QList<Entry>& entries);

// One cell of the month calendar: 5 week rows of 7 days (Sunday first); the days of a sixth
// week fill the empty cells of the first row.
struct Cell {
    int day = 0; // 0: empty
    QString title;
    bool holiday = false;
};
struct MonthView {
    Cell cells[5][7];
};
// Entries of every session are shown; a day covered by several shows the first stored.
Result<MonthView> monthView(int year, int month);

// What the calendar printout is asked for.
enum class Kind { Events, Holidays, Both };
struct Printout {
    QString file;
    QString title;
    QString selection;
};
// month 0: the whole session.
Printout printout(const QString& session, Kind kind, int month);
// The session that starts in this calendar year ("2026-2027").
QString sessionStartingIn(int year);

} // namespace AcademicCalendar
