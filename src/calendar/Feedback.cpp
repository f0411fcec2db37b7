/*
 * Stores remarks in one of two tables chosen by Kind: stufeedback for Student and teacherfeedback
 * for any other kind. It also lists remarks and the choices the entry screen offers. save first
 * runs checked(), which validates the entry field by field and looks up the student. Inside
 * Db::save it then either updates the remark whose id is given or inserts a new one under the next
 * feedbackid. The class-section found by the check is what is stored as the remark's class.
 */
#include "calendar/Feedback.h"

#include "core/DateText.h"
#include "core/Db.h"
#include "core/DbRows.h"

namespace Feedback
{
namespace
{

Refusal missing(const QString& field, const QString& message)
{
    // Each refusal names the screen field to focus, the message, the box title and the icon.
    return {field, message, QStringLiteral("Incomplete Data"), Msg::Icon::Critical};
}

Refusal invalid(const QString& field, const QString& message)
{
    return {field, message, QStringLiteral("Invalid Data"), Msg::Icon::Critical};
}

Result<QList<Remark>> remarks(const QString& sql, const QString& key)
{
    // Columns are read by name, so ofStudent and ofTeacher may select them in different orders.
    return Db::rows(sql, {key}, [](const Recordset& r) {
        return Remark{r.value(QStringLiteral("feedbackid")).toLongLong(),
                      DateText::fromStored(r.value(QStringLiteral("feedbackdt"))).value_or(QDate()),
                      r.text(QStringLiteral("enrolno")),
                      r.text(QStringLiteral("class")),
                      r.text(QStringLiteral("subject")),
                      r.text(QStringLiteral("teacher")),
                      r.text(QStringLiteral("feedback"))};
    });
}

// The checks of a save, in the order the screen asks them; the student found on the way.
Result<StudentInfo> checked(Kind kind, const Entry& e, const QDate& today)
{
    // For the teacher kind the teacher is checked first; for the student kind it is checked after
    // the subject, with a different message.
    if (kind == Kind::Teacher && e.teacher.trimmed().isEmpty())
        return missing(QStringLiteral("CmbTeacher"), QStringLiteral("Select Teacher"));
    if (e.enrolno.trimmed().isEmpty())
        return missing(QStringLiteral("CmbEnrol"), QStringLiteral("Select Enrolment No."));
    const auto found = student(e.enrolno);
    if (!found)
        return found.refusal();
    // A database error passes through. An enrolment number with no matching student is refused as
    // invalid.
    if (!*found)
        return invalid(QStringLiteral("CmbEnrol"), QStringLiteral("Select valid Enrol No."));
    if (e.subject.trimmed().isEmpty())
        return missing(QStringLiteral("TxtSubject"), QStringLiteral("Enter Subject"));
    if (kind == Kind::Student && e.teacher.trimmed().isEmpty())
        return missing(QStringLiteral("CmbTeacher"), QStringLiteral("Enter Teacher Name"));
    if (e.feedback.trimmed().isEmpty())
        return missing(QStringLiteral("TxtFeedBack"), QStringLiteral("Enter Feedback"));
    // An unset date, or one after today, is refused.
    if (!e.date.isValid() || e.date > today)
        return invalid(QStringLiteral("dtpDt"),
                       QStringLiteral("Date can't be greater than current date"));
    return **found;
}

Check update(Kind kind, const Entry& e, const StudentInfo& s)
{
    // The teacher's list may move a remark to another student: his class goes with him.
    if (kind == Kind::Teacher)
        return Db::exec(QStringLiteral("update teacherfeedback set subject='?',enrolno='?',"
                                       "class='?',feedback='?' where feedbackid=?"),
                        {e.subject, e.enrolno, s.cls, e.feedback, *e.id});
    // A student's own remarks keep their student and class; only subject, teacher and feedback
    // change. Neither update touches the date.
    return Db::exec(QStringLiteral("update stufeedback set subject='?',teacher='?',feedback='?' "
                                   "where feedbackid=?"),
                    {e.subject, e.teacher, e.feedback, *e.id});
}

} // namespace

QString table(Kind kind)
{
    return kind == Kind::Student ? QStringLiteral("stufeedback")
                                 : QStringLiteral("teacherfeedback");
}

Result<std::optional<StudentInfo>> student(const QString& enrolno)
{
    // The student is joined to classsection by classid, so a student without a matching class row
    // is reported as not found. The name is "fname lname", and the class is "class-section": class
    // V, section A gives "V-A".
    auto rs =
        Db::read(QStringLiteral("select coalesce(sm.fname,'') || ' ' || coalesce(sm.lname,''), "
                                "coalesce(cs.class,'') || '-' || coalesce(cs.section,'') "
                                "from studentmaster sm, classsection cs "
                                "where sm.enrolno = ? and sm.classid = cs.classid"),
                 {enrolno});
    if (!rs)
        return rs.refusal();
    if (rs->isEmpty())
        return std::optional<StudentInfo>();
    return std::optional<StudentInfo>(
        StudentInfo{rs->value(0).toString(), rs->value(1).toString()});
}

Result<QStringList> enrolledStudents()
{
    return Db::texts(
        QStringLiteral("select enrolno from studentmaster where enrolled = 'Y' order by enrolno"));
}

Result<QStringList> subjects()
{
    // Each subject appears once per type, as the name, a space and the type. A missing type leaves
    // a trailing space.
    return Db::texts(QStringLiteral(
        "select s.subname || ' ' || coalesce(st.subtype, '') from subjtype st, subjects s "
        "where s.subid = st.subid order by s.subid, st.subtype"));
}

Result<QStringList> teachers()
{
    return Db::texts(
        QStringLiteral("select teachername from teachers where coalesce(teachername, '') <> '' "
                       "order by teachername"));
}

Result<QList<Remark>> ofStudent(const QString& enrolno)
{
    return remarks(QStringLiteral("select feedbackdt, subject, teacher, feedback, feedbackid, "
                                  "enrolno, class from stufeedback where enrolno = ? "
                                  "order by feedbackdt desc, feedbackid desc"),
                   enrolno);
}

Result<QList<Remark>> ofTeacher(const QString& teacher)
{
    return remarks(QStringLiteral("select feedbackdt, enrolno, class, subject, feedback, "
                                  "feedbackid, teacher from teacherfeedback where teacher = ? "
                                  "order by feedbackdt desc, feedbackid desc"),
                   teacher);
}

Result<qint64> save(Kind kind, const Entry& e, const QDate& today)
{
    const auto s = checked(kind, e, today);
    if (!s)
        return s.refusal();
    // An existing remark keeps its id. A new one gets the next feedbackid inside the same
    // Db::save, and that id is returned.
    qint64 id = e.id.value_or(0);
    const Check failed = Db::save([&]() -> Check {
        if (e.id)
            return update(kind, e, *s);
        const auto next = Db::nextId(table(kind), QStringLiteral("feedbackid"));
        if (!next)
            return next.refusal();
        id = *next;
        return Db::exec(
            QStringLiteral("insert into %1 (feedbackid,enrolno,class,subject,teacher,feedback,"
                           "feedbackdt) values (?,'?','?','?','?','?','?')")
                .arg(table(kind)),
            {id, e.enrolno, s->cls, e.subject, e.teacher, e.feedback, DateText::toStored(e.date)});
    });
    if (failed)
        return *failed;
    return id;
}

Check remove(Kind kind, qint64 id)
{
    return Db::save([&] {
        return Db::exec(QStringLiteral("delete from %1 where feedbackid = ?").arg(table(kind)),
                        {id});
    });
}

} // namespace Feedback
