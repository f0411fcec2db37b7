/*
 * Fills the class reports' choice lists from the classsection table and turns a Choice into a
 * printout. The kind picks the layout file and the title, and sets the selection's starting
 * condition; classPart then joins the class and section conditions onto it. A kind the four
 * branches do not name yields no printout.
 */
#include "reports/ClassReports.h"

#include "core/Db.h"
#include "reportengine/FormulaText.h"

namespace ClassReports
{

Result<QStringList> classes()
{
    // Grouping by class lists a class once however many sections it has, placed by the smallest
    // sortorder among its sections, with the name breaking ties.
    return Db::texts(QStringLiteral(
        "select class from classsection group by class order by min(sortorder), class"));
}

Result<QStringList> sections()
{
    // Coalesce turns a null section into the empty text, so distinct folds null and '' into a
    // single entry.
    return Db::texts(QStringLiteral(
        "select distinct coalesce(section,'') as section from classsection order by section"));
}

bool showsSession(const QString& kind)
{
    return kind == u"CLASSSTRENGTH";
}

QString classPart(const QString& before, const QString& cls, const QString& section)
{
    // An empty class counts as All, so the text before comes back unchanged. The students' list
    // and parents' details, which start from nothing, then print with an empty selection.
    if (cls.isEmpty() || cls == All)
        return before;
    QString s = before;
    if (!s.isEmpty())
        s += QStringLiteral("and ");
    s += QStringLiteral("{ClassSection.Class}=") + FormulaText::quoted(cls);
    // Only "All" drops the section condition; an empty section still adds a test for the empty
    // section.
    if (section != All)
        s += QStringLiteral("and {ClassSection.section}=") + FormulaText::quoted(section);
    return s;
}

std::optional<ReportPrintout> printout(const Choice& choice)
{
    ReportPrintout p;
    if (choice.kind == u"CLASS-WISE") {
        p.selection =
            classPart(QStringLiteral("{Studentmaster.enrolled}='Y'"), choice.cls, choice.section);
        p.file = QStringLiteral("classroute.rpt");
        p.title = QStringLiteral("Class Wise Transport Fee");
    } else if (choice.kind == u"CLASSSTRENGTH") {
        // The class strength starts from the session condition, so with a chosen class the class
        // part is joined to it with "and".
        p.selection = classPart(QStringLiteral("{studentdetail.session} = ") +
                                    FormulaText::quoted(choice.session),
                                choice.cls, choice.section);
        // Takes the place of the school's name: the layout reads the name itself.
        p.formulas = {{0, QStringLiteral("session"), choice.session}};
        p.file = QStringLiteral("classstrength.rpt");
        p.title = QStringLiteral("Class Strength Report");
    } else if (choice.kind == u"STUDENT LIST") {
        p.selection = classPart({}, choice.cls, choice.section);
        p.file = QStringLiteral("studentlist.rpt");
        p.title = QStringLiteral("Students' List");
    } else if (choice.kind == u"PARENT DETAIL") {
        p.selection = classPart({}, choice.cls, choice.section);
        p.file = QStringLiteral("parentdetail.rpt");
        p.title = QStringLiteral("Parents' Details");
    } else {
        return std::nullopt;
    }
    return p;
}

} // namespace ClassReports
