#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>
#include <optional>

// One term of a class-section: every student's marks per subject, total, percentage and rank,
// and the class's and each subject's highest, lowest and average.
namespace GradeSheet
{

struct Subject {
    int key = 0;                 // subjtype.uniqueid
    QString heading;             // subject name and type text
    std::optional<int> maxMarks; // none without a test in the term
    bool counted = true;         // false for a test that does not count (grey)
};

struct Student {
    int number = 0; // running number in first-name order
    QString enrolno;
    QString name;
    QStringList marks; // per subject: marks, "ABS" or empty
    qint64 total = 0;
    double percentage = 0; // two decimals, half to even; 0 without counted maximum marks
    int rank = 0;
};

struct Statistic {
    qint64 highest = 0;
    qint64 lowest = 0;
    double average = 0;
};

struct Sheet {
    QList<Subject> subjects;
    QList<Student> students;
    qint64 maximumTotal = 0; // the counted maximum marks
    Statistic totals;        // of the students' totals
    QList<Statistic> perSubject;
};

// The refusals name the screen's boxes: "Select Session", "Select Term", "Select Class",
// "Student Not Found For This Class" for a class without students, and a term none of whose
// tests counts (the sheet would be all zeros with ranks).
Result<Sheet> build(const QString& session, const QString& term, int classid);

// The student's marks in each subject as a percentage of its maximum (0 without one).
QList<double> subjectPercentages(const Sheet& sheet, int student);


} // namespace GradeSheet
