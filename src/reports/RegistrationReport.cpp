/*
 * Turns a screen's kind and choice into a caption and a printout for applications, registrations
 * or admissions of a date period. Each kind filters its own date field over the inclusive period
 * and shares the period formula at index 1; registrations add status criteria and captions. The
 * kind is matched case-sensitively against the upper-case constants, and any other kind gets no
 * printout.
 */
#include "reports/RegistrationReport.h"

#include "reportengine/FormulaText.h"

namespace RegistrationReport
{
namespace
{

// Both dates print as day/month/year, so 1 April 2026 shows as "01/04/2026".
QString period(const QDate& from, const QDate& to)
{
    return QStringLiteral("From Date : %1  To Date : %2")
        .arg(from.toString(QStringLiteral("dd/MM/yyyy")),
             to.toString(QStringLiteral("dd/MM/yyyy")));
}

} // namespace

QString caption(const QString& kind, Status status, bool byClass, bool groupingChosen)
{
    // Every status returns here; an out-of-range status value falls through to the plain
    // "Registration Report" at the end.
    if (kind == QLatin1String(Registration)) {
        switch (status) {
        case Status::All:
            return QStringLiteral("Registration Report (All Students)");
        case Status::Admitted:
            return QStringLiteral("Registration Report (Admitted Students)");
        case Status::NotAdmitted:
            return QStringLiteral("Registration Report (Not Admitted Students)");
        }
    }
    if (kind == QLatin1String(Admission)) {
        // Before the user picks class-wise or date-wise, the caption carries no grouping.
        if (!groupingChosen)
            return QStringLiteral("Admission Report");
        return byClass ? QStringLiteral("Admission Report (Class-Wise)")
                       : QStringLiteral("Admission Report (Date-Wise)");
    }
    if (kind == QLatin1String(Application))
        return QStringLiteral("Application Report");
    return QStringLiteral("Registration Report");
}

std::optional<ReportPrintout> printout(const QString& kind, const Choice& choice,
                                       const QString& title)
{
    ReportPrintout p;
    p.title = title;
    // The period is turned into formula date text once and shared by whichever kind's selection is
    // built below.
    const QString from = FormulaText::date(choice.from), to = FormulaText::date(choice.to);
    p.formulas = {{1, QStringLiteral("period"), period(choice.from, choice.to)}};
    if (kind == QLatin1String(Registration)) {
        // Both ends are inclusive: a receipt dated on the "to" day is still listed.
        p.selection = QStringLiteral("{Registration.ReceiptDate}>=") + from +
                      QStringLiteral(" and {Registration.ReceiptDate}<=") + to;
        // Formula 3 names the criteria for every status, while formula 4 (the caption) is set only
        // when the list is narrowed to admitted or not admitted students.
        switch (choice.status) {
        case Status::All:
            p.formulas << ReportFormula{3, QStringLiteral("Criteria"),
                                        QStringLiteral("List of All Students")};
            break;
        case Status::Admitted:
            p.selection += QStringLiteral("and {Registration.Admitted}='Y'");
            p.formulas << ReportFormula{3, QStringLiteral("Criteria"),
                                        QStringLiteral("List of Admitted Students")}
                       << ReportFormula{4, QStringLiteral("caption"),
                                        QStringLiteral("Admitted Students :")};
            break;
        case Status::NotAdmitted:
            p.selection += QStringLiteral("and {Registration.Admitted}='N'");
            p.formulas << ReportFormula{3, QStringLiteral("Criteria"),
                                        QStringLiteral("List of Not Admitted Students")}
                       << ReportFormula{4, QStringLiteral("caption"),
                                        QStringLiteral("Not Admitted Students :")};
            break;
        }
        // The fee collection layout wins over the status: an Admitted choice with feeCollection
        // set prints registrationfee.rpt, and without it registrations.rpt.
        p.file = choice.feeCollection           ? QStringLiteral("registrationfee.rpt")
                 : choice.status == Status::All ? QStringLiteral("registrationsall.rpt")
                                                : QStringLiteral("registrations.rpt");
        return p;
    }
    if (kind == QLatin1String(Application)) {
        p.selection = QStringLiteral("{Application.ReceiptDate}>=") + from +
                      QStringLiteral(" and {Application.ReceiptDate}<= ") + to;
        p.file = QStringLiteral("application.rpt");
        return p;
    }
    if (kind == QLatin1String(Admission)) {
        // Admissions are read from the students' join dates rather than a receipt date.
        p.selection = QStringLiteral("{StudentMaster.JoinDate}>=") + from +
                      QStringLiteral(" and {StudentMaster.JoinDate}<= ") + to;
        p.file =
            choice.byClass ? QStringLiteral("admclasswise.rpt") : QStringLiteral("admission.rpt");
        return p;
    }
    // Reached for any kind other than the three constants, including a lower-case spelling of one
    // of them.
    return std::nullopt;
}

} // namespace RegistrationReport
