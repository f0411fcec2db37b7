/*
 * Offers the classes and subjects that have a syllabus and turns a choice into the syllabus
 * printout's selection. "All" or an empty class adds no class condition, and choosing every listed
 * subject adds no subject condition. With both, the selection is empty and the whole syllabus
 * prints.
 */
#include "calendar/SyllabusReport.h"

#include "core/Db.h"
#include "reportengine/FormulaText.h"

namespace SyllabusReport
{
namespace
{

QString trimmedRight(QString text)
{
    // Only trailing whitespace is dropped, matching the trimright applied to the stored fields in
    // the formula.
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

bool isAll(const QString& cls)
{
    return cls.isEmpty() || cls == QLatin1String(AllClasses);
}

} // namespace

Result<QStringList> classes()
{
    auto list = Db::texts(QStringLiteral("select distinct class from syllabus order by class"));
    // "All" is added only when the query succeeded; a failed result passes through unchanged.
    if (list)
        list->prepend(QLatin1String(AllClasses));
    return list;
}

Result<QStringList> subjects(const QString& cls)
{
    if (isAll(cls))
        return Db::texts(QStringLiteral("select distinct subject from syllabus order by subject"));
    return Db::texts(QStringLiteral("select distinct subject from syllabus where class = ? "
                                    "order by subject"),
                     {cls});
}

Result<Printout> printout(const QString& cls, const QStringList& listed, const QStringList& chosen)
{
    if (listed.isEmpty())
        return Refusal{QStringLiteral("lstsub"), QStringLiteral("No detail to print"),
                       QStringLiteral("No data Found"), Msg::Icon::Information};
    if (chosen.isEmpty())
        return Refusal{QStringLiteral("lstsub"), QStringLiteral("Select subject to print syllabus"),
                       QStringLiteral("Incomplete Data"), Msg::Icon::Critical};
    QStringList terms;
    if (chosen.size() < listed.size()) {
        for (const QString& subject : chosen)
            terms << QStringLiteral(" trimright({syllabus.subject}) = ") +
                         FormulaText::quoted(trimmedRight(subject));
    }
    QString selection = terms.join(QStringLiteral(" or "));
    // Class "VI" with 1 of 3 subjects chosen gives the class condition followed by " and (" and
    // the subject term and ")". With all 3 chosen, only the class condition remains.
    if (!isAll(cls)) {
        const QString onClass = QStringLiteral("trimright({syllabus.class})= ") +
                                FormulaText::quoted(trimmedRight(cls));
        selection = selection.isEmpty()
                        ? onClass
                        : onClass + QStringLiteral(" and (") + selection + QStringLiteral(")");
    }
    return Printout{QStringLiteral("syllabus.rpt"), QStringLiteral("Syllabus"), selection};
}

} // namespace SyllabusReport
