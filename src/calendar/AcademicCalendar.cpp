/*
 * Reads and writes the holidays table, where each row is an event (holiday 0) or a holiday
 * (holiday 1) of a session, with a title and a first and last day. It builds a five-row month grid
 * from those rows and describes the calendar printout as a report file, a title and a selection
 * formula. save checks every titled row before replacing the session's rows of that kind inside
 * Db::save. checkDays is the single-row check the grid uses as days are typed.
 */
#include "calendar/AcademicCalendar.h"

#include "core/DateText.h"
#include "core/Db.h"
#include "core/DbRows.h"
#include "reportengine/FormulaText.h"

namespace AcademicCalendar
{

Result<QList<Entry>> entries(const QString& session, bool holiday)
{
    return Db::rows(QStringLiteral("select holidaytitle, startingdate, endingdate from "
                                   "holidays where session = ? and holiday = ? "
                                   "order by holidayid"),
                    {session, holiday ? 1 : 0}, [](const Recordset& r) {
                        // A stored date that cannot be read becomes a null QDate.
                        return Entry{r.value(0).toString(),
                                     DateText::fromStored(r.value(1)).value_or(QDate()),
                                     DateText::fromStored(r.value(2)).value_or(QDate())};
                    });
}

namespace
{

Refusal backwards(int row)
{
    return Refusal{QStringLiteral("MSFlexGrid1"),
                   QStringLiteral("To Date can't be less than from Date"),
                   QStringLiteral("Invalid Data"),
                   Msg::Icon::Critical,
                   row,
                   2};
}

} // namespace

Check checkDays(int row, const QDate& from, const QDate& to)
{
    // If either day is missing the row passes; only a fully given backwards range is refused.
    if (from.isValid() && to.isValid() && to < from)
        return backwards(row);
    return {};
}

Check save(const QString& session, bool holiday, const QList<Entry>& entries)
{
    // All rows are checked before anything is deleted, and a refusal carries the row's index in
    // the list. Untitled rows are skipped without checking their dates.
    for (int i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (e.title.trimmed().isEmpty())
            continue;
        if (!e.from.isValid() || !e.to.isValid() || e.to < e.from)
            return backwards(i);
    }
    return Db::save([&]() -> Check {
        if (const auto why =
                Db::exec(QStringLiteral("delete from holidays where session = '?' and holiday = ?"),
                         {session, holiday ? 1 : 0}))
            return why;
        for (const Entry& e : entries) {
            if (e.title.trimmed().isEmpty())
                continue;
            if (const auto why = Db::exec(
                    QStringLiteral("insert into holidays (startingdate, endingdate, holidaytitle, "
                                   "session, holiday) values (#?#, #?#, '?', '?', ?)"),
                    {e.from, e.to, e.title.trimmed(), session, holiday ? 1 : 0}))
                return why;
        }
        return {};
    });
}

Result<MonthView> monthView(int year, int month)
{
    const QDate first(year, month, 1);
    const QDate last(year, month, first.daysInMonth());
    // This picks every entry that overlaps the month, meaning it starts on or before the month's
    // last day and ends on or after its first.
    const auto rs = Db::records(QStringLiteral("select holidaytitle, startingdate, endingdate, "
                                               "holiday from holidays where startingdate <= ? and "
                                               "endingdate >= ? order by holidayid"),
                                {DateText::toStored(last), DateText::toStored(first)});
    if (!rs)
        return rs.refusal();
    struct Span {
        QString title;
        QDate from, to;
        bool holiday;
    };
    QList<Span> spans;
    for (const QVariantList& r : *rs) {
        const auto from = DateText::fromStored(r.value(1));
        const auto to = DateText::fromStored(r.value(2));
        // Rows with an unreadable day are dropped.
        if (from && to)
            spans.append({r.value(0).toString(), *from, *to, r.value(3).toInt() != 0});
    }
    MonthView view;
    int week = 0;
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        const int col = d.dayOfWeek() % 7; // Sunday 0
        Cell& cell = view.cells[week][col];
        cell.day = d.day();
        for (const Span& s : spans) {
            if (s.from <= d && d <= s.to) {
                cell.title = s.title;
                cell.holiday = s.holiday;
                break;
            }
        }
        // Saturday ends a row. Take a 31-day month starting on a Friday: days 1 and 2 fill row 0
        // and days 3 to 30 fill rows 1 to 4. Day 30 is a Saturday, so week wraps to 0 and day 31
        // lands in row 0's empty Sunday cell.
        if (col == 6)
            week = (week + 1) % 5;
    }
    return view;
}

Printout printout(const QString& session, Kind kind, int month)
{
    QString s = QStringLiteral("{holidays.session}=") + FormulaText::quoted(session);
    Printout p;
    switch (kind) {
    case Kind::Both:
        p.file = QStringLiteral("calendar2.rpt");
        p.title = QStringLiteral("Academic Calendar (Session - %1)").arg(session);
        break;
    case Kind::Events:
        p.file = QStringLiteral("calendar.rpt");
        p.title = QStringLiteral("Event List (Session - %1)").arg(session);
        s += QStringLiteral(" and {holidays.holiday}=0");
        break;
    case Kind::Holidays:
        p.file = QStringLiteral("calendar.rpt");
        p.title = QStringLiteral("Holiday List (Session - %1)").arg(session);
        s += QStringLiteral(" and {holidays.holiday}=1");
        break;
    }
    // Months outside 1 to 12, such as 0, keep the whole session. Otherwise an entry is picked when
    // its first or last day falls in that month.
    if (month >= 1 && month <= 12)
        s += QStringLiteral(" and ( month({holidays.startingdate}) = %1 or "
                            "month({holidays.endingdate}) = %1 ) ")
                 .arg(month);
    p.selection = s;
    return p;
}

QString sessionStartingIn(int year)
{
    return QStringLiteral("%1-%2").arg(year).arg(year + 1);
}

} // namespace AcademicCalendar
