#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>

// The working days of a class-section and the days each of its students attended, for the
// report card periods: July to September, July to December, July to May.
namespace TermAttendance
{

struct Days {
    int sept = 0;
    int dec = 0;
    int may = 0;
};

struct Student {
    QString enrolno;
    QString name;
    Days days;
};

struct ClassItem {
    int classid = 0;
    QString text; // class, "-", section
};
Result<QList<ClassItem>> classes(); // in sort order

struct ClassTerms {
    bool hasClassRow = false; // without one the screen keeps the days it shows
    Days days;
    QList<Student> students;
};
Result<ClassTerms> load(int classid, const QString& classText, const QString& session);

// Replaces the class's row and its students' rows in one transaction; refused (field
// the grid's row N, nothing written) when student N attended more days than the class had.
Check save(const QString& classText, const Days& classDays, const QList<Student>& students);

} // namespace TermAttendance
