#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

// A student's marks in the session's monthly tests (the terms not counted on the mark sheet),
// with each term's total and percentage, and rows left to be filled in by hand.
namespace MonthlySheet
{

struct Student {
    QString enrolno;
    QString name;
    QString father;
};

struct Sheet {
    Student student;
    QString className;
    QStringList terms;       // monthly terms in position order
    QList<QStringList> grid; // the heading row, the subject rows and the eleven rows below
    QString session = {};
    bool tested = false; // the class has a test in one of the terms
};

// The sheet of each student, in enrolment number order; no students gives no sheets. Each
// term's percentage is taken against that term's own maximum marks.
Result<QList<Sheet>> build(const QString& session, int classid);

// A sheet without a monthly term, or without a test in one, is refused before it is shown or
// printed: it would only hold zeros. The message says what to change.
Check printable(const Sheet& sheet);

// Rewrites the work tables the monthly report prints from, in one transaction.
Check writeWorkTables(const QList<Sheet>& sheets);

} // namespace MonthlySheet
