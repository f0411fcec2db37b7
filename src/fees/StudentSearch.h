#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>

// Finding a student by the beginning of his first name, for the fee counter when the
// enrolment number is not known.
namespace StudentSearch
{

struct Match {
    QString enrolNo;
    QString name; // first name, a blank, last name
    QString fatherName;
    QString cls; // class, a blank, section; empty when the class is not found
};

// Every student, enrolled or not, whose first name begins with the text (letter case ignored),
// in first-name order. An empty text finds every student. The text is matched as typed:
// apostrophes, '%' and '_' are ordinary characters.
Result<QList<Match>> find(const QString& beginning);

} // namespace StudentSearch
