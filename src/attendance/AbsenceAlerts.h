#pragma once

#include "attendance/MonthGrid.h"
#include "core/Result.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// After a class's attendance is saved, the parents of the students absent on the day may be
// told by SMS: one message each, queued in the outbox.
namespace AbsenceAlerts
{

struct Absent {
    QString enrolNo;
    QString name;
    QString phone; // the father's, else the mother's
};

// The day an alert is about: the last day of the sheet, up to today, on which any student has
// a mark. Nothing when none has.
std::optional<QDate> day(const MonthGrid::Sheet& sheet, const QDate& today);

// The students of the sheet absent on the day (a mark that counts as a whole day of absence, on a
// day not painted as leave or holiday) whose parent has a phone and has not been told of that day
// yet. None while the school has no SMS gateway set.
Result<QList<Absent>> absentees(const MonthGrid::Sheet& sheet, const QDate& day);

// Queues one SMS each, the school's absence text filled in; gives how many were queued.
Result<int> queue(const QList<Absent>& absent, const QDate& day, const QString& classText,
                  const QDateTime& now);

// What the outbox row says the message is about.
QString about(const QDate& day);

} // namespace AbsenceAlerts
