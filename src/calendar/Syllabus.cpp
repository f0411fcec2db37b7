/*
 * Reads and replaces a class's syllabus, its ordered topics with their days, and cleans the days
 * text typed in the entry grid. save deletes the stored topics of the class and subject, then
 * inserts the kept rows numbered from 1 in roworder. topics sorts by roworder when reading them
 * back.
 */
#include "calendar/Syllabus.h"

#include "core/Db.h"
#include "core/DbRows.h"

#include <QRegularExpression>

namespace Syllabus
{
namespace
{

std::optional<double> number(const QString& text)
{
    // Blank space around the text is allowed. Anything else that is not wholly a number gives
    // nothing.
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

} // namespace

Result<QStringList> classes()
{
    return Db::texts(QStringLiteral("select class from class order by sortorder, class"));
}

Result<QStringList> subjects()
{
    return Db::texts(QStringLiteral(
        "select s.subname || ' ' || coalesce(st.subtype, '') from subjtype st, subjects s "
        "where s.subid = st.subid order by s.subid, st.subtype"));
}

Result<QList<Topic>> topics(const QString& cls, const QString& subject)
{
    return Db::rows(QStringLiteral("select topic, days from syllabus where class = ? and "
                                   "subject = ? order by roworder"),
                    {cls, subject}, [](const Recordset& r) {
                        return Topic{r.value(0).toString(), r.value(1).toDouble()};
                    });
}

Check save(const QString& cls, const QString& subject, const QList<Topic>& rows)
{
    if (cls.isEmpty())
        return Refusal{QStringLiteral("CmbClass"), QStringLiteral("Select class"),
                       QStringLiteral("Incomplete Data"), Msg::Icon::Critical};
    if (subject.isEmpty())
        return Refusal{QStringLiteral("CmbSubject"), QStringLiteral("Select subject"),
                       QStringLiteral("Incomplete Data"), Msg::Icon::Critical};
    return Db::save([&]() -> Check {
        if (auto failed = Db::exec(QStringLiteral("delete from syllabus where class='?' and "
                                                  "subject = '?'"),
                                   {cls, subject}))
            return failed;
        // order counts only kept rows: topics "A", "", "B" are stored with roworder 1 and 2.
        int order = 0;
        for (const Topic& row : rows) {
            if (row.topic.trimmed().isEmpty())
                continue;
            // The first failing statement's Check is returned from the body, which stops the
            // remaining inserts.
            if (auto failed =
                    Db::exec(QStringLiteral("insert into syllabus(class,subject,topic,days,"
                                            "roworder) values('?','?','?',?,?)"),
                             {cls, subject, row.topic, row.days, ++order}))
                return failed;
        }
        return {};
    });
}

double daysValue(const QString& text)
{
    // Only a leading number counts: "  2.5 days" gives 2.5, "-.5" gives -0.5, "3." gives 3, and
    // "abc" gives 0.
    static const QRegularExpression leading(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+))"));
    const auto match = leading.match(text);
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0;
}

QString daysOnLeaving(const QString& topic, const QString& days)
{
    // A non-zero number keeps the text as typed, even on a row without a topic. Otherwise "abc" or
    // "0" becomes "0" beside a topic and empty beside a blank topic.
    const auto value = number(days);
    if (value && *value != 0)
        return days;
    return topic.trimmed().isEmpty() ? QString() : QStringLiteral("0");
}

} // namespace Syllabus
