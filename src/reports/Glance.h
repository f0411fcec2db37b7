#pragma once

#include "core/Result.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The school on one page: money taken and owed, the rolls, attendance and the days ahead, read
// for a session as they stand on a given day. Every figure is worked out in SQL that both
// engines run as it stands; a read that fails refuses the whole view, never shows a zero.
namespace Glance
{

// Money taken in one way of paying.
struct ModeTotal {
    QString mode; // as the counter names it ("Cash", "UPI")
    qint64 amount = 0;
    int receipts = 0;
};

struct Collection {
    QList<ModeTotal> byMode; // in the counter's order of modes, only those used
    qint64 amount() const;
    int receipts() const;
};

// What fell due on an installment (the head amounts of dues whose due date has passed, paid on
// a valid receipt or still owed, late fees left out) and how much of it valid receipts paid.
struct Installment {
    QString name;
    std::optional<QDate> dueDate; // the installment's own; a student's may be later
    qint64 fellDue = 0;
    qint64 collected = 0;
    // Collected as a part of what fell due, 0 to 100; none while nothing fell due.
    std::optional<double> percent() const;
};

struct ClassAmount {
    QString cls; // the class, all its sections together; empty for dues of no class
    qint64 amount = 0;
};

struct Balance {
    QString enrolNo;
    QString name;
    QString classSection;
    QString phone;
    qint64 amount = 0;
};

struct Cancelled {
    qint64 receiptNo = 0;
    int year = 0;
    std::optional<QDate> receiptDate;
    QDate cancelledOn;
    QString enrolNo;
    QString name;
    qint64 amount = 0;
    QString reason;
};

struct Fees {
    Collection today;
    Collection month; // from the first of the month to the day
    QList<Installment> installments;
    QList<ClassAmount> outstandingByClass; // dues fell due and still owed, in class order
    QList<Balance> largest;                // the twenty largest of them, largest first
    QList<Cancelled> cancelled;            // cancelled from the first of the month
    qint64 fellDue() const;
    qint64 collected() const;
};

struct Roll {
    int classid = 0;
    QString classSection;
    int boys = 0;
    int girls = 0;
    int others = 0; // sex not recorded
    int total() const { return boys + girls + others; }
};

struct Students {
    QList<Roll> rolls; // class-sections with students on the rolls, in class order
    int admissions = 0;
    int tcs = 0;
    int registrationsWaiting = 0; // registered for the session or a later one, not admitted
    int onRolls() const;
};

// Marks of a class-section summed: days or students marked, and the days attended (absence
// charged by each code's part of a day, a day of leave counting absent).
struct Marks {
    int marked = 0;
    double attended = 0;
    std::optional<double> percent() const;
};

struct ClassDay {
    int classid = 0;
    QString classSection;
    int onRolls = 0;
    std::optional<Marks> today; // none: not yet marked
};

struct ClassMonth {
    QString classSection;
    Marks marks;
};

struct SchoolDay {
    QDate day;
    Marks marks;
};

struct TeacherLeave {
    QString teacher;
    QString kind;
    QDate from;
    QDate to;
};

struct Attendance {
    std::optional<QString> holiday; // why the day is no school day (Sunday, a holiday's title)
    QList<ClassDay> today;
    QList<ClassMonth> month;
    QList<SchoolDay> lastDays; // the last 30 days with marks, oldest first
    QList<TeacherLeave> teachersOnLeave;
    int marked() const;
};

struct CalendarDay {
    QString title;
    QDate from;
    QDate to;
    bool holiday = false;
};

struct AnnouncedTest {
    QDate date;
    QString term;
    QString classSection;
    QString subject;
};

struct Calendar {
    QList<CalendarDay> coming;  // holidays and events of the next 14 days
    QList<AnnouncedTest> tests; // tests whose term falls in the coming week
};

// A step of setting up a new school that has not been done, and the guide page telling how.
struct SetupStep {
    QString what;
    QString page;
};

struct View {
    QString session;
    QDate today;
    QList<SetupStep> toSetUp; // filled only for a school with no student on the rolls
    Fees fees;
    Students students;
    Attendance attendance;
    Calendar calendar;
};

inline constexpr int LargestBalances = 20;
inline constexpr int SchoolDays = 30;
inline constexpr int CalendarDays = 14;
inline constexpr int TestDays = 7;

// The first and last day of a session ("2026-2027": 1 April 2026 to 31 March 2027).
std::optional<std::pair<QDate, QDate>> sessionSpan(const QString& session);

Result<Fees> fees(const QString& session, const QDate& today);
Result<Students> students(const QString& session, const QDate& today);
Result<Attendance> attendance(const QString& session, const QDate& today);
Result<Calendar> calendar(const QString& session, const QDate& today);
Result<QList<SetupStep>> setupSteps(const QString& session);

// The whole view; an empty school gets only its steps to set up.
Result<View> read(const QString& session, const QDate& today);

// The tables the view is read from: a change to any of them is read again.
const QStringList& tables();

} // namespace Glance
