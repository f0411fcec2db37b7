#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>

// Which exemption scheme each student holds in a session (at most one).
namespace StudentSchemes
{

struct Student {
    QString enrolNo;
    QString name;
};

struct Assignment {
    QString enrolNo;
    QString name;
    QString scheme;
    int schemeId = 0;
};

// Enrolled students admitted in the session or earlier.
Result<QList<Student>> students(const QString& session);

Result<QList<Assignment>> assignments(const QString& session);

// The percentages of a scheme of the session: head and percentage.
Result<QList<QPair<QString, double>>> percentages(int schemeId, const QString& session);

// The students whose scheme of the session these assignments give, change or take away.
Result<QStringList> changedStudents(const QString& session, const QList<Assignment>& assignments);

// Replaces all of the session's assignments by these, all or nothing. With rebuildDues, the
// dues of every student whose scheme changed are rebuilt in the same save, as after a change of
// the student (unpaid installments with his schemes as saved; a part-paid one keeps its balance).
Check save(const QString& session, const QList<Assignment>& assignments, bool rebuildDues = false);

} // namespace StudentSchemes
