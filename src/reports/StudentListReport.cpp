#include "reports/StudentListReport.h"

#include "reportengine/FormulaText.h"
#include "reports/ClassReports.h"

namespace StudentListReport
{

namespace
{

QString selection(const Choice& choice)
{
    QString s = QStringLiteral("{studentmaster.enrolled} = 'Y'");
    if (choice.cls.isEmpty() || choice.cls == ClassReports::All)
        return s;
    s += QStringLiteral("and {ClassSection.Class}=") + FormulaText::quoted(choice.cls);
    if (choice.section != ClassReports::All)
        s += QStringLiteral("and {ClassSection.section}=") + FormulaText::quoted(choice.section);
    return s;
}

} // namespace

ReportPrintout printout(const Choice& choice)
{
    ReportPrintout p;
    p.selection = selection(choice);
    switch (choice.type) {
    case Type::Detail:
        p.file = QStringLiteral("studentlist.rpt");
        p.title = QStringLiteral("Students' List");
        p.sortFields = {QString(choice.ascending ? u'+' : u'-') +
                        (choice.sortOn.toLower() == u"enrolment no."
                             ? QStringLiteral("{studentmaster.enrolno}")
                             : QStringLiteral("{@name}"))};
        break;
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
