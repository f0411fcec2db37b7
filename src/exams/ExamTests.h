#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>

// Tests: one subject of one class-section in one term of a session, with its maximum and
// passing marks and whether it counts in the final credit.
namespace ExamTests
{

// A choice of a list: the text shown and its key.
struct Choice {
    QString text;
    int id = 0;
};

// The announcement form as typed.
struct Form {
    QString session;
    QString term;
    int classid = 0;
    int subjectid = 0; // subjtype.uniqueid
    QString maxMarks;
    QString minMarks;
    bool include = false;
};

// The columns of the session's list of tests as the screen shows it.
enum ListColumn {
    NumberColumn,
    TermColumn,
    ClassColumn,
    SubjectColumn,
    MaxColumn,
    MinColumn,
    IncludeColumn,
    TestIdColumn,
    ListColumns
};

// A row of the session's list of tests.
struct Listed {
    int testid = 0;
    QString term;
    QString className; // class "-" section
    QString subject;   // subject name and type text
    QString maxMarks;
    QString minMarks;
    QString include;
};

// Class-sections that have subjects, in class order.
Result<QList<Choice>> classesWithSubjects();
// The subjects of a class-section, name and type text, keyed by subject type.
Result<QList<Choice>> classSubjects(int classid);
// The session's terms in position order.
Result<QStringList> terms(const QString& session);

Result<QList<Listed>> list(const QString& session);

// Creates the test; gives its number.
Result<int> announce(const Form& form);

// Stores the list's marks and flags. A row whose passing marks exceed its maximum, or whose
// maximum is below marks already entered for the test, stays as it was and is given back as
// why, on its cell of the list (rows counted from 1 in the order given, under the headings);
// the other rows are stored together.
Result<QList<Refusal>> saveList(const QList<Listed>& rows);

// Removes the test with its marks.
Check remove(int testid);

} // namespace ExamTests
