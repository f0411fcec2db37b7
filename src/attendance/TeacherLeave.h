#pragma once

#include "core/Result.h"

#include <QDate>
#include <QList>
#include <QString>

// Teachers' leave, by teacher id; a leave is the teacher and its first day.
namespace TeacherLeave
{

struct Leave {
    qint64 teacherid = 0;
    QString teacher;
    QDate from;
    QDate to;
};

struct Teacher {
    qint64 teacherid = 0;
    QString name;
};
Result<QList<Teacher>> teachers();
// Every leave, newest first.
Result<QList<Leave>> all();
// Stores a leave: from not after to, no day shared with another leave of the teacher.
Check add(qint64 teacherid, const QDate& from, const QDate& to);
Check remove(qint64 teacherid, const QDate& from);

} // namespace TeacherLeave
