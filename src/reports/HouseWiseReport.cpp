/*
 * Builds the house-wise printout: a selection of enrolled students of the session, narrowed to one
 * house when one is chosen and then by class and section, with the school name and session as
 * formulas 0 and 1.
 */
#include "reports/HouseWiseReport.h"

#include "reportengine/FormulaText.h"
#include "reports/ClassReports.h"

namespace HouseWiseReport
{

namespace
{

// An empty value and "All" both mean no narrowing, so neither adds a condition to the selection.
bool chosen(const QString& value)
{
    return !value.isEmpty() && value != ClassReports::All;
}

} // namespace

ReportPrintout printout(const Choice& choice, const QString& schoolName)
{
    ReportPrintout p;
    // The trailing space keeps the session's quoted value apart from the house condition appended
    // after it.
    p.selection =
        QStringLiteral("{Studentmaster.enrolled}='Y' and {studentmaster.currentsession} = ") +
        FormulaText::quoted(choice.session) + u' ';
    if (chosen(choice.house))
        p.selection +=
            QStringLiteral("and {studentmaster.house}=") + FormulaText::quoted(choice.house);
    p.selection = ClassReports::classPart(p.selection, choice.cls, choice.section);
    p.formulas = {{0, QStringLiteral("schname"), schoolName},
                  {1, QStringLiteral("session"), choice.session}};
    p.file = QStringLiteral("housewisestudent.rpt");
    p.title = QStringLiteral("Hose Wise Student Report");
    return p;
}

} // namespace HouseWiseReport
