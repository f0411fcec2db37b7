/*
 * Turns the feedback report screens' choices into a Printout made of the layout file, the caption
 * as title, and a selection formula built from FormulaText terms. The list queries read only rows
 * that have remarks. Each printout function checks its required choices in turn and returns a
 * Refusal naming the field to go back to. A choice covering every listed item adds no condition.
 */
#include "calendar/FeedbackReport.h"

#include "core/Db.h"
#include "core/DbRows.h"
#include "reportengine/FormulaText.h"

namespace FeedbackReport
{
namespace
{

// Every refusal here shares the "Incomplete Data" heading and the critical icon; only the field
// and message differ.
Refusal missing(const QString& field, const QString& message)
{
    return {field, message, QStringLiteral("Incomplete Data"), Msg::Icon::Critical};
}

// " {field} = 'value'" for each value, joined by " or ".
QString spacedAnyOf(const QString& field, const QStringList& values)
{
    QStringList terms;
    terms.reserve(values.size());
    for (const QString& value : values)
        terms << u' ' + FormulaText::equals(field, value);
    return terms.join(QStringLiteral(" or "));
}

} // namespace

QString caption(Feedback::Kind kind)
{
    return kind == Feedback::Kind::Student ? QStringLiteral("Student Feedback Report")
                                           : QStringLiteral("Teacher Feedback Report");
}

Result<QList<StudentRow>> students()
{
    // The joins drop remarks whose student or class-section row is missing, and distinct leaves
    // one row per student.
    return Db::rows(
        QStringLiteral(
            "select distinct sm.enrolno, coalesce(sm.fname,'') || ' ' || coalesce(sm.lname,''), "
            "coalesce(cs.class,'') || '-' || coalesce(cs.section,'') "
            "from stufeedback sf, studentmaster sm, classsection cs "
            "where sf.enrolno = sm.enrolno and sm.classid = cs.classid order by sm.enrolno"),
        {}, [](const Recordset& r) {
            return StudentRow{r.value(0).toString(), r.value(1).toString(), r.value(2).toString()};
        });
}

Result<QStringList> teachers()
{
    return Db::texts(
        QStringLiteral("select distinct teacher from teacherfeedback order by teacher"));
}

Result<QStringList> subjects(Feedback::Kind kind)
{
    // Feedback::table picks the kind's own remark table, so each report lists only its own
    // subjects.
    return Db::texts(QStringLiteral("select distinct subject from %1 order by subject")
                         .arg(Feedback::table(kind)));
}

Result<Printout> studentPrintout(const QStringList& ticked, const QStringList& listedSubjects,
                                 const QStringList& chosenSubjects)
{
    // Students are checked before subjects, so with neither chosen the student list gets the
    // focus.
    if (ticked.isEmpty())
        return missing(QStringLiteral("LvwEnrol"), QStringLiteral("Select Student"));
    if (chosenSubjects.isEmpty())
        return missing(QStringLiteral("LstSub"), QStringLiteral("Select Subject"));
    // The student condition is always present. Choosing 2 of 5 listed subjects wraps it as "
    // (students) and (subjects)", while choosing all 5 leaves the student condition alone.
    QString s = FormulaText::anyOf(QStringLiteral("{stufeedback.enrolno}"), ticked);
    if (chosenSubjects.size() < listedSubjects.size()) {
        const QString t = spacedAnyOf(QStringLiteral("{stufeedback.subject}"), chosenSubjects);
        s = QStringLiteral(" (") + s + QStringLiteral(") and (") + t + u')';
    }
    return Printout{QStringLiteral("stufeedback.rpt"), caption(Feedback::Kind::Student), s};
}

Result<Printout> teacherPrintout(const QStringList& listedTeachers,
                                 const QStringList& chosenTeachers,
                                 const QStringList& listedSubjects,
                                 const QStringList& chosenSubjects)
{
    if (chosenTeachers.isEmpty())
        return missing(QStringLiteral("LstTeach"), QStringLiteral("Select Teacher "));
    // With every teacher chosen s stays empty, so a subject condition stands alone. With all
    // subjects chosen as well, the selection is empty and the whole table prints.
    QString s;
    if (chosenTeachers.size() < listedTeachers.size())
        s = spacedAnyOf(QStringLiteral("{teacherfeedback.teacher}"), chosenTeachers);
    if (chosenSubjects.isEmpty())
        return missing(QStringLiteral("LstSub"), QStringLiteral("Select Subject"));
    if (chosenSubjects.size() < listedSubjects.size()) {
        const QString t = spacedAnyOf(QStringLiteral("{teacherfeedback.subject}"), chosenSubjects);
        s = s.isEmpty() ? t : QStringLiteral(" (") + s + QStringLiteral(") and (") + t + u')';
    }
    return Printout{QStringLiteral("teacherfeedback.rpt"), caption(Feedback::Kind::Teacher), s};
}

} // namespace FeedbackReport
