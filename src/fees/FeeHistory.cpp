/*
 * Builds the fee deposit history printout's record selection from a session, an optional period
 * and chosen students, and supplies the student lists the screen picks from. printout adds each
 * condition that applies and joins them through a shared lambda, so a missing condition never
 * leaves a dangling " and ". students reads a class's enrolled students, and added merges new
 * picks into the chosen list without repeating an enrolment number.
 */
#include "fees/FeeHistory.h"

#include "core/Db.h"
#include "core/DbRows.h"
#include "reportengine/FormulaText.h"

namespace FeeHistory
{

QString caption()
{
    return QStringLiteral("Fee Deposit History");
}

Result<Printout> printout(const Choice& choice)
{
    // Equal dates pass, so a one-day period is allowed; the refusal points at the DtpTo control.
    if (choice.betweenDates && choice.from > choice.to)
        return Refusal{QStringLiteral("DtpTo"),
                       QStringLiteral("To Date cannot be before From Date"), caption(),
                       Msg::Icon::Warning};
    Printout p{QStringLiteral("feehistory.rpt"), caption(), {}, {}};
    QString& s = p.selection;
    // Puts " and " in front only when a condition already precedes. With no session but a period,
    // the selection starts directly with the receipt date test.
    const auto andThen = [&s] {
        if (!s.isEmpty())
            s += QStringLiteral(" and ");
    };
    if (!choice.session.isEmpty())
        s = FormulaText::equals(QStringLiteral("{feemast.session}"), choice.session);
    if (choice.betweenDates) {
        andThen();
        s += QStringLiteral("{feemast.receiptdt} >= ") + FormulaText::date(choice.from) +
             QStringLiteral(" and {feemast.receiptdt} <= ") + FormulaText::date(choice.to);
        // The period line shown on the printout uses day/month/year, independent of how
        // FormulaText writes dates into the selection.
        const QString shown = QStringLiteral("dd/MM/yyyy");
        p.periodFormula = QStringLiteral("From Date : %1  To Date : %2")
                              .arg(choice.from.toString(shown), choice.to.toString(shown));
    }
    if (!choice.enrolNos.isEmpty()) {
        andThen();
        // The parentheses keep the whole list of students as one term next to the other conditions
        // joined by " and ".
        s += QStringLiteral(" (") +
             FormulaText::anyOf(QStringLiteral("{feemast.enrolno}"), choice.enrolNos) + u')';
    }
    return p;
}

Result<QList<Student>> students(int classId)
{
    return Db::rows(QStringLiteral("select enrolno, fname, lname from studentmaster "
                                   "where classid = ? and enrolled = 'Y' order by enrolno"),
                    {classId}, [](const Recordset& r) {
                        return Student{r.value(0).toString(),
                                       r.value(1).toString() + u' ' + r.value(2).toString()};
                    });
}

QList<Student> added(QList<Student> chosen, const QList<Student>& adding)
{
    for (const Student& s : adding) {
        // Matches on enrolment number only. Because chosen grows inside the loop, a student listed
        // twice in adding is also added just once.
        const bool held = std::any_of(chosen.cbegin(), chosen.cend(),
                                      [&s](const Student& c) { return c.enrolNo == s.enrolNo; });
        if (!held)
            chosen << s;
    }
    return chosen;
}

QString chosenLabel(qsizetype chosen)
{
    // Zero chosen means the empty list, which the printout treats as every student.
    return chosen > 0 ? QStringLiteral("Selected Students") : QStringLiteral("All Students");
}

} // namespace FeeHistory
