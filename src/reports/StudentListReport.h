#pragma once

#include "reports/ReportPrintout.h"

#include <QString>

// The students' list screen: the detail list in the order chosen, or mailing labels addressed
// to the father or to the student, of the enrolled students of a class or section.
namespace StudentListReport
{

enum class Type { Detail, FatherLabels, StudentLabels };

struct Choice {
    Type type = Type::Detail;
    QString cls = QStringLiteral("All"); // "All" or a class
    QString section =
        QStringLiteral("All"); // "All" or a section (maybe the empty one), taken only with a class
    QString sortOn = QStringLiteral("Name"); // "Enrolment No." or "Name"
    bool ascending = true;
};

ReportPrintout printout(const Choice& choice);

} // namespace StudentListReport
