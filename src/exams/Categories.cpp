/*
 * Maintains exam categories: listing them, adding or renaming one, and deleting one with its exams
 * and tests. A rename also rewrites the category in `exammaster`. Writes run inside `Db::save`
 * callbacks, where the first step returning a Check ends the callback and that Check is returned.
 * A delete is refused when any test of the category already has marks.
 */
#include "exams/Categories.h"

#include "core/Db.h"

namespace Categories
{

namespace
{

// The tests of the category's terms: a test names its term and session only. The marker is
// the category, bare for a read and quoted for a change.
QString testsOfCategory(const QString& marker)
{
    return QStringLiteral("exists (select 1 from exammaster e where e.category = %1 and "
                          "e.examname = test.term and e.session = test.session)")
        .arg(marker);
}

} // namespace

Result<QStringList> list()
{
    return Db::texts(QStringLiteral("select category from category order by category"));
}

Result<QString> save(const QString& typed, const std::optional<QString>& oldName)
{
    // Leading and trailing spaces are dropped; blank input is refused before any query.
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return Refusal{QStringLiteral("TxtReason"), QStringLiteral("Enter Category"),
                       QStringLiteral("Incomplete Data"), Msg::Icon::Critical};
    // Case-insensitive: renaming "science" to "Science" counts as the same category, so its
    // existing row is not a duplicate.
    const bool renamingItself = oldName && oldName->compare(name, Qt::CaseInsensitive) == 0;
    const auto found =
        Db::number(QStringLiteral("select count(*) from category where category = ?"), {name});
    if (!found)
        return found.refusal();
    if (*found > 0 && !renamingItself)
        return Refusal{
            QStringLiteral("TxtReason"), QStringLiteral("Duplicate Category"), {}, Msg::Icon::None};
    // An unchanged name writes nothing. A case-only change goes on to the updates.
    if (renamingItself && oldName == name)
        return name;

    const Check failed = Db::save([&]() -> Check {
        if (!oldName)
            return Db::exec(QStringLiteral("insert into category (category) values ('?')"), {name});
        // The `exammaster` rows are renamed with the category, so its exams stay attached.
        for (const auto& sql :
             {QStringLiteral("update category set category='?' where category='?'"),
              QStringLiteral("update exammaster set category='?' where category='?'")}) {
            if (const auto why = Db::exec(sql, {name, *oldName}))
                return why;
        }
        return {};
    });
    if (failed)
        return *failed;
    return name;
}

Check remove(const QString& category)
{
    return Db::save([&]() -> Check {
        const auto marked = Db::read(
            QStringLiteral("select distinct term, session from test where ") +
                testsOfCategory(QStringLiteral("?")) +
                QStringLiteral(" and exists (select 1 from marks m where m.testid = test.testid) "
                               "order by session, term"),
            {category});
        if (!marked)
            return marked.refusal();
        // The message names the term and session read from the result, whose rows are ordered by
        // session, then term.
        if (!marked->isEmpty()) {
            return Refusal{
                QStringLiteral("LvwReason"),
                QStringLiteral("Marks are entered for the tests of %1 (%2). Cannot Delete")
                    .arg(marked->text(QStringLiteral("term")),
                         marked->text(QStringLiteral("session"))),
                QStringLiteral("Deletion Error"), Msg::Icon::Critical};
        }
        // Tests go first: they are found through the category's `exammaster` rows, so deleting
        // those first would leave the tests unmatched.
        const QList<QPair<QString, QVariantList>> steps = {
            {QStringLiteral("delete from test where ") + testsOfCategory(QStringLiteral("'?'")),
             {category}},
            {QStringLiteral("delete from exammaster where category = '?'"), {category}},
            {QStringLiteral("delete from category where category = '?'"), {category}},
        };
        for (const auto& [sql, values] : steps) {
            if (const auto why = Db::exec(sql, values))
                return why;
        }
        return {};
    });
}

} // namespace Categories
