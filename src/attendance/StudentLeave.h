#pragma once

#include "core/Result.h"

#include <QDate>
#include <QList>
#include <QString>

// Leave of a student: stretches of days the class grid marks "L" by itself.
namespace StudentLeave
{

struct Leave {
    qint64 leaveid = 0;
    QDate from;
    QDate to;
    QString reason;
};

struct Student {
    QString enrolno;
    QString name;
};
// Where a student on the rolls is listed: his class-section and session now.
struct Place {
    int classid = 0;
    QString session;
};
// Refused when he is not on the rolls.
Result<Place> placeOf(const QString& enrolno);

// The enrolled students of the class-section in the session.
Result<QList<Student>> students(int classid, const QString& session);
// The class-sections in class order, the section after a "-" when it has one.
struct ClassItem {
    int classid = 0;
    QString text;
};
Result<QList<ClassItem>> classes();
Result<QList<Leave>> leaves(const QString& enrolno);

// Stores a leave: from not after to, no day shared with another leave of the student (a leave
// that encloses another shares its days). The reason is the chosen reason, a blank, the remark.
Check add(const QString& enrolno, const QDate& from, const QDate& to, const QString& reason,
          const QString& remark);

// What cancelling a leave may do, given the class's saved attendance. A leave that ends by today
// and has a day saved already is refused.
enum class CancelKind { Delete, CutToToday };
struct CancelPlan {
    CancelKind kind = CancelKind::Delete;
    QDate lastSaved; // the class's latest saved day on or after the leave's first day
};
Result<CancelPlan> planCancel(int classid, const Leave& leave, const QDate& today);
Check remove(qint64 leaveid);
// The leave ends today.
Check cutTo(qint64 leaveid, const QDate& today);

} // namespace StudentLeave
