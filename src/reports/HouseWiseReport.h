#pragma once

#include "reports/ReportPrintout.h"

#include <QString>

// The house-wise students screen: the enrolled students of a session by house, of one house,
// class or section when chosen.
namespace HouseWiseReport
{

struct Choice {
    QString session;
    QString cls;                             // empty (none chosen) or "All": every class
    QString section = QStringLiteral("All"); // taken only with a class; "All": every section
    QString house;                           // empty or "All": every house
};

ReportPrintout printout(const Choice& choice, const QString& schoolName);

} // namespace HouseWiseReport
