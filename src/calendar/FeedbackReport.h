#pragma once

#include "calendar/Feedback.h"
#include "core/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

// Choosing which feedback to print: the students, teachers and subjects with remarks, and the
// printout a choice makes.
namespace FeedbackReport
{

struct Printout {
    QString file;
    QString title;
    QString selection;
};

// The screen's caption, which is also the printout's title.
QString caption(Feedback::Kind kind);

struct StudentRow {
    QString enrolno;
    QString name;
    QString cls;
};
// Students with remarks in the student list, by enrolment number.
Result<QList<StudentRow>> students();
// Teachers with remarks in the teacher list.
Result<QStringList> teachers();
// Subjects with remarks in the kind's list.
Result<QStringList> subjects(Feedback::Kind kind);

// The students ticked, and the subjects chosen among those listed (all chosen: no condition).
Result<Printout> studentPrintout(const QStringList& ticked, const QStringList& listedSubjects,
                                 const QStringList& chosenSubjects);
// The teachers and subjects chosen among those listed.
Result<Printout> teacherPrintout(const QStringList& listedTeachers,
                                 const QStringList& chosenTeachers,
                                 const QStringList& listedSubjects,
                                 const QStringList& chosenSubjects);

} // namespace FeedbackReport
