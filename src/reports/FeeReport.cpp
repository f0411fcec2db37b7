/*
 * Builds the choice lists of the fee reports and turns a kind and a Choice into a printout. Each
 * kind sets its layout file, its title and its session condition; printout then joins the
 * installment and class-section conditions with add. It also sets the "choices" formula, except
 * for the exempted fee, whose title carries the choices instead.
 */
#include "reports/FeeReport.h"

#include "core/Db.h"
#include "core/ValueHelpers.h"
#include "reportengine/FormulaText.h"

namespace FeeReport
{
namespace
{

Result<QStringList> listWithEmptyFirst(const QString& sql, const QVariantList& binds = {})
{
    auto list = Db::texts(sql, binds);
    // The empty entry stands for "everything" in each list; a failed query passes its refusal on
    // unchanged.
    if (list)
        list->prepend(QString());
    return list;
}

// s followed by the condition, without its leading " and " while s is empty.
void add(QString& s, const QString& condition)
{
    // Holds for the cancelled receipts with no session, whose selection stays empty until an
    // installment or class is added.
    s += s.isEmpty() ? condition : QStringLiteral(" and ") + condition;
}

QString chosenOrAll(const QString& value)
{
    // A choice of blanks or nothing prints as "All", matching the empty list entry.
    return value.trimmed().isEmpty() ? QStringLiteral("All") : value.trimmed();
}

// The choices the report was made for, printed under its title.
QString choicesText(const QString& kind, const Choice& choice)
{
    QString text = QStringLiteral("Session : ") + chosenOrAll(choice.session) +
                   QStringLiteral("   Installment : ") + chosenOrAll(choice.installment);
    if (offersClass(kind))
        text += QStringLiteral("   Class : ") + chosenOrAll(choice.classSection);
    return text;
}

} // namespace

bool offersClass(const QString& kind)
{
    return kind != QLatin1String(Cancelled);
}

Result<QStringList> classes()
{
    // A null section gives "class-" with a trailing dash. printout splits at that dash, so "V-"
    // comes back as class "V" with an empty section.
    return listWithEmptyFirst(
        QStringLiteral("select class || '-' || coalesce(section, '') as cls, classid "
                       "from classsection order by sortorder, section"));
}

Result<QStringList> installments(const QString& session)
{
    // The session is trimmed before binding, as printout trims it before comparing.
    return listWithEmptyFirst(QStringLiteral("select breakup, breakupid from feebreakup "
                                             "where session = ? order by sortorder, breakupid"),
                              {session.trimmed()});
}

QStringList sessions()
{
    return QStringList{QString()} + SessionList();
}

QString startingSession(const QDate& today)
{
    // A day in year Y gives "Y-(Y+1)", whatever the month.
    return QStringLiteral("%1-%2").arg(today.year()).arg(today.year() + 1);
}

std::optional<ReportPrintout> printout(const QString& kind, const Choice& choice)
{
    ReportPrintout p;
    QString s;
    const QString session = choice.session.trimmed();
    if (kind == QLatin1String(Dues)) {
        p.file = QStringLiteral("feedue.rpt");
        p.title = QStringLiteral("Due Fee Report");
        s = QStringLiteral("{duemast.total} > 0");
        if (!session.isEmpty())
            s += QStringLiteral(" and {Duemast.session}=") + FormulaText::quoted(session);
    } else if (kind == QLatin1String(Exempted)) {
        p.file = QStringLiteral("exemptedfee.rpt");
        p.title = QStringLiteral("Exempted Fee Report ");
        // Without a session, the exempted fee is only tied to the fee heads of its own session; a
        // chosen session replaces that tie rather than joining it.
        s = QStringLiteral("{ExemptedFeemast.session}= {feeheads.session}");
        if (!session.isEmpty()) {
            s = QStringLiteral("{ExemptedFeemast.session}=") + FormulaText::quoted(session);
            p.title += QStringLiteral(" Session : ") + session;
        }
    } else if (kind == QLatin1String(Cancelled)) {
        p.file = QStringLiteral("receiptcancellation.rpt");
        p.title = QStringLiteral("Cancelled Receipts");
        // The leading space does no harm, because the selection is handed on as text.
        if (!session.isEmpty())
            s = QStringLiteral(" {feemast.session}=") + FormulaText::quoted(session);
    } else {
        return std::nullopt;
    }
    // The installment is used as given, not trimmed like the session.
    if (!choice.installment.isEmpty()) {
        add(s, QStringLiteral("{feebreakup.breakup}=") + FormulaText::quoted(choice.installment));
        if (kind == QLatin1String(Exempted))
            p.title += QStringLiteral(" Installment : ") + choice.installment;
    }
    if (offersClass(kind) && !choice.classSection.isEmpty()) {
        // The split is at the first dash, so "X-Y-Z" gives class "X" and section "Y-Z". With no
        // dash, the section is compared with the empty text.
        const qsizetype dash = choice.classSection.indexOf(u'-');
        const QString cls = dash < 0 ? choice.classSection : choice.classSection.left(dash);
        const QString section = dash < 0 ? QString() : choice.classSection.mid(dash + 1);
        add(s, QStringLiteral("{classsection.class}=") + FormulaText::quoted(cls) +
                   QStringLiteral(" and {classsection.section} =") + FormulaText::quoted(section));
        if (kind == QLatin1String(Exempted))
            p.title += QStringLiteral(" Class : ") + cls + u'-' + section;
    }
    p.selection = s;
    // The exempted fee report names its choices in its title.
    if (kind != QLatin1String(Exempted))
        p.formulas.append({1, QStringLiteral("choices"), choicesText(kind, choice)});
    return p;
}

} // namespace FeeReport
