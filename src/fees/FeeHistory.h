#pragma once

#include "core/Result.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The fee deposit history printout: which receipts a choice of session, dates and students
// prints, and the students a class offers for choosing.
namespace FeeHistory
{

// The screen's caption, which is also the printout's title.
QString caption();

struct Choice {
    QString session; // empty: every session
    bool betweenDates = false;
    QDate from;
    QDate to;
    QStringList enrolNos; // the students chosen; none: every student
};

struct Printout {
    QString file;
    QString title;
    QString selection;     // empty prints every receipt, cancelled ones included
    QString periodFormula; // value of the formula "period"; empty with all dates
};

// Refused when the period ends before it begins.
Result<Printout> printout(const Choice& choice);

struct Student {
    QString enrolNo;
    QString name;
};

// The enrolled students of a class-section, by enrolment number.
Result<QList<Student>> students(int classId);

// The chosen list with the students added that it does not hold yet (same enrolment number).
QList<Student> added(QList<Student> chosen, const QList<Student>& adding);

// "Selected Students" when some are chosen, else "All Students".
QString chosenLabel(qsizetype chosen);

} // namespace FeeHistory
