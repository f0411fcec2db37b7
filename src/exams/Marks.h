#pragma once

#include "core/Result.h"
#include "exams/ExamTests.h"

#include <QList>
#include <QString>

// Marks of the students of a class-section in one test.
namespace Marks
{

// What a test's marks are kept against.
struct Test {
    int testid = 0;
    int maxMarks = 0;
    int minMarks = 0;
    bool include = false;
};

// A student of the class and his marks as the grid shows them: a number, "ABS" or empty.
struct Entry {
    QString enrolno;
    QString name;
    QString marks;
};

// Class-sections with a test of the term, in class order.
Result<QList<ExamTests::Choice>> classesWithTest(const QString& term);
// The subjects the class-section has tests of in the term.
Result<QList<ExamTests::Choice>> testedSubjects(int classid, const QString& term);

// The test of the term, subject and class-section in the session. The fields are those of the
// marks entry screen (the term, class and subject choices).
Result<Test> findTest(const QString& session, const QString& term, int classid, int subjectid);

// The class-section's students of the session with their marks in the test, by enrolment number.
Result<QList<Entry>> students(int testid, int classid, const QString& session);

// Replaces the test's marks with the entries: every one needs marks ("ABS" for an absent
// student, stored as 0), none above the maximum.
Check save(int testid, const QList<Entry>& entries);

} // namespace Marks
