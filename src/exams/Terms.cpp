/*
 * Keeps a session's terms in exammaster, each at a position within its category. save validates
 * the form, then inside Db::save looks the name up in the session to choose between insert, for a
 * new name, and change, for the same name in its own category. Both may shift the positions of
 * other terms of that session and category before writing. remove checks canRemove again, closes
 * up the positions above the term, then deletes its row.
 */
#include "exams/Terms.h"

#include "core/Amount.h"
#include "core/DateText.h"
#include "core/Db.h"
#include "core/DbRows.h"

namespace Terms
{

namespace
{

// With a title the refusal is critical. Without one it carries no icon, as for the category and
// session prompts.
Refusal incomplete(const QString& field, const QString& message, const QString& title = {})
{
    return {field, message, title, title.isEmpty() ? Msg::Icon::None : Msg::Icon::Critical};
}

// Checks run in the order name, sort order, category, session, and stop at the first gap, naming
// the widget to return to.
Check checkForm(const Form& form)
{
    if (form.name.trimmed().isEmpty())
        return incomplete(QStringLiteral("TxtExam"), QStringLiteral("Enter Term Name"),
                          QStringLiteral("Incomplete Data"));
    // A sort order reading as 0 is refused, so positions start at 1.
    if (Amount::leading(form.sortOrder) <= 0)
        return incomplete(QStringLiteral("TxtSortOrder"),
                          QStringLiteral("Enter a valid Sort Order"),
                          QStringLiteral("Incomplete Data"));
    if (form.category.trimmed().isEmpty())
        return incomplete(QStringLiteral("CmbCategory"), QStringLiteral("Select A Category"));
    if (form.session.trimmed().isEmpty())
        return incomplete(QStringLiteral("CmbSession"), QStringLiteral("Enter Session Details"));
    return {};
}

// How many terms of the category hold the position.
Result<qint64> holders(const Form& form, qint64 order)
{
    return Db::number(QStringLiteral("select count(*) from exammaster where session = ? and "
                                     "category = ? and sortorder = ?"),
                      {form.session, form.category, order});
}

// Adds change (for example "+1") to the sortorder of this session and category's terms matched by
// range. a fills the range's first value and b, when given, the second.
Check shift(const Form& form, const QString& change, const QString& range, qint64 a,
            std::optional<qint64> b = {})
{
    QVariantList values{form.session, form.category, a};
    if (b)
        values << *b;
    return Db::exec(QStringLiteral("update exammaster set sortorder=sortorder%1 where "
                                   "session='?' and category='?' and %2")
                        .arg(change, range),
                    values);
}

Check insert(const Form& form, qint64 order)
{
    const auto held = holders(form, order);
    if (!held)
        return held.refusal();
    // Later terms are pushed down only when exactly one term holds the position. For example,
    // inserting at 3 while one term is at 3 moves terms at 3 and above up by one, and the new row
    // then takes 3.
    if (*held == 1) {
        if (const auto why =
                shift(form, QStringLiteral("+1"), QStringLiteral("sortorder>= ?"), order))
            return why;
    }
    return Db::exec(QStringLiteral("insert into exammaster (examname,category,include,session,"
                                   "sortorder,date1,date2) values ('?','?',?,'?',?,#?#,#?#)"),
                    {form.name.trimmed(), form.category, form.include ? 1 : 0, form.session, order,
                     form.termDate, form.resultDate});
}

Check change(const Form& form, qint64 order, qint64 oldOrder)
{
    const auto held = holders(form, order);
    if (!held)
        return held.refusal();
    // Moving from 2 to 5 lowers terms at 3 to 5 by one, and moving from 5 to 2 raises terms at 2
    // to 4 by one. The moved term's own old position is outside both ranges.
    if (*held == 1 && order != oldOrder) {
        const auto why =
            order > oldOrder
                ? shift(form, QStringLiteral("-1"),
                        QStringLiteral("sortorder<= ? and sortorder > ?"), order, oldOrder)
                : shift(form, QStringLiteral("+1"),
                        QStringLiteral("sortorder>= ? and sortorder < ?"), order, oldOrder);
        if (why)
            return why;
    }
    // The row is found by its name, session and category, so neither the name nor the category
    // changes here.
    return Db::exec(QStringLiteral("update exammaster set include=?, sortorder=?, date1=#?#, "
                                   "date2=#?# where examname='?' and session='?' and category='?'"),
                    {form.include ? 1 : 0, order, form.termDate, form.resultDate,
                     form.name.trimmed(), form.session, form.category});
}

} // namespace

// A stored date that does not read as a date becomes a null QDate.
Result<QList<Term>> list(const QString& session)
{
    return Db::rows(
        QStringLiteral("select examname, category, include, session, sortorder, "
                       "date1, date2 from exammaster where session = ? "
                       "order by category desc, sortorder, examname"),
        {session}, [](const Recordset& r) {
            return Term{r.text(QStringLiteral("examname")),
                        r.text(QStringLiteral("category")),
                        r.value(QStringLiteral("include")).toInt() != 0,
                        r.text(QStringLiteral("session")),
                        r.value(QStringLiteral("sortorder")).toInt(),
                        DateText::fromStored(r.value(QStringLiteral("date1"))).value_or(QDate()),
                        DateText::fromStored(r.value(QStringLiteral("date2"))).value_or(QDate())};
        });
}

Check save(const Form& form)
{
    if (const auto why = checkForm(form))
        return why;
    // checkForm has already made sure this is positive.
    const qint64 order = Amount::leading(form.sortOrder);
    return Db::save([&]() -> Check {
        // A term's name is unique in its session; the same name in its own category is a change.
        const auto same = Db::records(QStringLiteral("select category, sortorder from exammaster "
                                                     "where session = ? and examname = ?"),
                                      {form.session, form.name.trimmed()});
        if (!same)
            return same.refusal();
        std::optional<qint64> oldOrder;
        // The name under a different category (compared case-insensitively) refuses the save.
        // Otherwise the stored position becomes oldOrder, marking a change.
        for (const QVariantList& row : *same) {
            if (row.value(0).toString().compare(form.category, Qt::CaseInsensitive) != 0)
                return Refusal{QStringLiteral("TxtExam"),
                               QStringLiteral("Duplicate Exam Names can't be Assigned."),
                               QStringLiteral("Duplicate Exam Names"), Msg::Icon::Critical};
            oldOrder = row.value(1).toLongLong();
        }
        // With no row for the name in the session, the term is new.
        return oldOrder ? change(form, order, *oldOrder) : insert(form, order);
    });
}

// Tests are counted by term name and session only, whatever the term's category.
Check canRemove(const QString& name, const QString& session)
{
    const auto tests =
        Db::number(QStringLiteral("select count(*) from test where term = ? and session = ?"),
                   {name, session});
    if (!tests)
        return tests.refusal();
    if (*tests > 0)
        return Refusal{{}, QStringLiteral("Test Created ! Cannot Delete "), {}, Msg::Icon::None};
    return {};
}

Check remove(const QString& name, const QString& session, const QString& category)
{
    return Db::save([&]() -> Check {
        // The check is repeated inside the save, so it runs together with the removal.
        if (const auto why = canRemove(name, session))
            return why;
        const auto order =
            Db::number(QStringLiteral("select sortorder from exammaster where "
                                      "examname = ? and session = ? and category = ?"),
                       {name, session, category});
        if (!order)
            return order.refusal();
        // Positions close up first. Removing the term at 2 from positions 1 to 4 turns 3 and 4
        // into 2 and 3, and then the term's row is deleted.
        const QList<QPair<QString, QVariantList>> steps = {
            {QStringLiteral("update exammaster set sortorder=sortorder-1 where session='?' and "
                            "category='?' and sortorder > ?"),
             {session, category, *order}},
            {QStringLiteral("delete from exammaster where examname='?' and session='?' and "
                            "category='?'"),
             {name, session, category}},
        };
        // The first failing statement stops the steps, and its refusal is returned.
        for (const auto& [sql, values] : steps) {
            if (const auto why = Db::exec(sql, values))
                return why;
        }
        return {};
    });
}

} // namespace Terms
