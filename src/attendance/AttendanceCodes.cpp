/*
 * Reads, checks, adds, changes and deletes the attendance codes in the codelist table. Rows become
 * Code values through codeAt, and byAlias builds on all. save runs validate before its transaction
 * and aliasIsFree inside it, then updates or inserts. Names are stored trimmed and upper-cased,
 * and aliases are cut to their first character in upper case, so lookups by alias compare
 * upper-case text.
 */
#include "attendance/AttendanceCodes.h"

#include "core/Db.h"
#include "core/DbRows.h"

#include <QRegularExpression>

namespace AttendanceCodes
{

namespace
{

// The charge is read as a number and turned back into text, so a stored 1.50 reads "1.5". A code
// counts as delivered unless permanent is "N" in any letter case, so an empty or other flag also
// counts as delivered.
Code codeAt(const Recordset& r)
{
    return {r.value(QStringLiteral("codeid")).toLongLong(), r.text(QStringLiteral("name")),
            r.text(QStringLiteral("alias")),
            QString::number(r.value(QStringLiteral("charge")).toDouble()),
            r.text(QStringLiteral("permanent")).compare(u"N", Qt::CaseInsensitive) != 0};
}

// Checks run in order: name, alias, charge present, charge a number, alias not painted. The first
// failure is returned with the field to focus and a dialog title.
Check validate(const QString& name, const QString& alias, const QString& charge)
{
    if (name.trimmed().isEmpty())
        return Refusal{QStringLiteral("TxtCode"), QStringLiteral("Please give the code name!"),
                       QStringLiteral("Incomplete Data")};
    if (alias.trimmed().isEmpty())
        return Refusal{QStringLiteral("TxtAlias"),
                       QStringLiteral("Please give the alias for %1!").arg(name),
                       QStringLiteral("Invalid Data")};
    if (charge.trimmed().isEmpty())
        return Refusal{QStringLiteral("TxtCharge"),
                       QStringLiteral("Please give the charge duration for %1!").arg(name),
                       QStringLiteral("Invalid Data")};
    // Accepts digits with an optional fraction, or a leading point. "2", "0.5", "1." and ".5"
    // pass; "-1", "1e2" and "1,5" fail.
    static const QRegularExpression number(QStringLiteral("^(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (!number.match(charge.trimmed()).hasMatch())
        return Refusal{QStringLiteral("TxtCharge"),
                       QStringLiteral("The charge for %1 must be a number!").arg(name),
                       QStringLiteral("Invalid Data")};
    // Only the first character is tested, because save keeps only that one.
    if (isPainted(alias.trimmed().left(1)))
        return Refusal{QStringLiteral("TxtAlias"),
                       QStringLiteral("\"L\" and \"*\" are marked by the program for leave and "
                                      "holidays; please give another alias for %1!")
                           .arg(name),
                       QStringLiteral("Invalid Data")};
    return {};
}

// Read inside the save, so two PCs cannot give one alias twice.
Check aliasIsFree(std::optional<qint64> codeid, const QString& name, const QString& alias)
{
    // The mark arrives upper-cased and is compared with upper(alias), so "a" and "A" collide. The
    // code's own row is excluded by its codeid, and a new code passes 0. The holder reported is
    // the one with the lowest codeid.
    const auto rs = Db::read(QStringLiteral("select name from codelist where upper(alias) = ? "
                                            "and codeid <> ? order by codeid"),
                             {alias, codeid.value_or(0)});
    if (!rs)
        return rs.refusal();
    if (rs->isEmpty())
        return {};
    return Refusal{QStringLiteral("TxtAlias"),
                   QStringLiteral("The alias %1 is already given to %2; please give another "
                                  "alias for %3!")
                       .arg(alias, rs->text(QStringLiteral("name")), name),
                   QStringLiteral("Duplicate Data")};
}

} // namespace

Result<QList<Code>> all()
{
    return Db::rows(
        QStringLiteral(
            "select codeid, name, alias, permanent, charge from codelist order by codeid"),
        {}, [](const Recordset& r) { return codeAt(r); });
}

Result<std::optional<Code>> byName(const QString& name)
{
    const auto rs = Db::read(QStringLiteral("select codeid, name, alias, permanent, charge from "
                                            "codelist where name = ? order by codeid"),
                             {name});
    if (!rs)
        return rs.refusal();
    if (rs->isEmpty())
        return std::optional<Code>{};
    return std::optional<Code>{codeAt(*rs)};
}

Result<QHash<QString, Code>> byAlias()
{
    // all is ordered by codeid, so when two codes share an alias the lower codeid is kept. Codes
    // with an empty alias are left out.
    const auto codes = all(); // by codeid
    if (!codes)
        return codes.refusal();
    QHash<QString, Code> found;
    for (const Code& c : *codes) {
        const QString mark = c.alias.toUpper();
        if (!mark.isEmpty() && !found.contains(mark))
            found.insert(mark, c);
    }
    return found;
}

Check save(std::optional<qint64> codeid, const QString& name, const QString& alias,
           const QString& charge)
{
    if (const auto why = validate(name, alias, charge))
        return why;
    // These normalised values are what both the alias check and the write use.
    const QString code = name.trimmed().toUpper();
    const QString mark = alias.trimmed().left(1).toUpper();
    const double part = charge.trimmed().toDouble();
    return Db::save([&]() -> Check {
        if (const auto taken = aliasIsFree(codeid, code, mark))
            return taken;
        // The update is limited to permanent = 'N', so a delivered code's row stays as it was.
        if (codeid)
            return Db::exec(QStringLiteral("update codelist set name = '?', alias = '?', "
                                           "charge = ? where codeid = ? and permanent = 'N'"),
                            {code, mark, part, *codeid});
        // The next id is taken inside the same save as the insert that uses it.
        const auto next = Db::nextId(QStringLiteral("codelist"), QStringLiteral("codeid"));
        if (!next)
            return next.refusal();
        return Db::exec(QStringLiteral("insert into codelist (codeid, name, alias, "
                                       "permanent, charge) values (?, '?', '?', 'N', ?)"),
                        {*next, code, mark, part});
    });
}

Check remove(const QString& name)
{
    return Db::save([&] {
        // Only rows with permanent = 'N' match, so deleting a delivered code's name removes
        // nothing.
        return Db::exec(QStringLiteral("delete from codelist where name = '?' and permanent = 'N'"),
                        {name});
    });
}

} // namespace AttendanceCodes
