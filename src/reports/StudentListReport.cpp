/*
 * Builds the students' list printout: enrolled students narrowed by class and section, laid out as
 * a sorted detail list or as labels for the father or for the student.
 */
#include "reports/StudentListReport.h"

#include "reports/ClassReports.h"

namespace StudentListReport
{

ReportPrintout printout(const Choice& choice)
{
    ReportPrintout p;
    p.selection = ClassReports::classPart(QStringLiteral("{studentmaster.enrolled} = 'Y'"),
                                          choice.cls, choice.section);
    switch (choice.type) {
    case Type::Detail:
        p.file = QStringLiteral("studentlist.rpt");
        p.title = QStringLiteral("Students' List");
        // The leading sign sets the direction, so a descending sort on enrolment number gives
        // "-{studentmaster.enrolno}". The choice is lower-cased before comparing, and any value
        // but enrolment number sorts on the name formula.
        p.sortFields = {QString(choice.ascending ? u'+' : u'-') +
                        (choice.sortOn.toLower() == u"enrolment no."
                             ? QStringLiteral("{studentmaster.enrolno}")
                             : QStringLiteral("{@name}"))};
        break;
    // The label layouts get no sort fields.
    case Type::FatherLabels:
        p.file = QStringLiteral("fatherlabel.rpt");
        p.title = QStringLiteral("Labels (Father Wise)");
        break;
    case Type::StudentLabels:
        p.file = QStringLiteral("stulabel1.rpt");
        p.title = QStringLiteral("Labels (Student Wise)");
        break;
    }
    return p;
}

} // namespace StudentListReport
