#pragma once

#include "core/Result.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Remarks about a student in a subject, kept in two lists: the student's own and the teacher's.
namespace Feedback
{

enum class Kind { Student, Teacher };

// The table that keeps the kind's remarks.
QString table(Kind kind);

struct StudentInfo {
    QString name;
    QString cls; // class-section as "class-section"
};
// The student of the enrolment number, or nothing when there is none.
Result<std::optional<StudentInfo>> student(const QString& enrolno);

// The lists the entry screens offer.
Result<QStringList> enrolledStudents();
Result<QStringList> subjects();
Result<QStringList> teachers();

struct Remark {
    qint64 id = 0;
    QDate date;
    QString enrolno;
    QString cls;
    QString subject;
    QString teacher;
    QString feedback;
};
// The remarks about a student (student list) or by a teacher (teacher list), latest first.
Result<QList<Remark>> ofStudent(const QString& enrolno);
Result<QList<Remark>> ofTeacher(const QString& teacher);

struct Entry {
    std::optional<qint64> id; // the remark being edited
    QDate date;
    QString enrolno;
    QString subject;
    QString teacher;
    QString feedback;
};
// Adds the remark, or changes the one edited (its date stays); gives its id.
Result<qint64> save(Kind kind, const Entry& entry, const QDate& today = QDate::currentDate());

Check remove(Kind kind, qint64 id);

} // namespace Feedback
