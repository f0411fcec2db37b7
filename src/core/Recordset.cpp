/*
 * Recordset reads a select's rows into memory through StatementCache and keeps a list of the
 * visible row indexes, which setFilter narrows. The current position moves over that list. find
 * and setFilter parse a small criterion language of field comparisons joined by and. addNew,
 * setValue and update insert a row into the table named after the first from.
 */
#include "core/Recordset.h"

#include "core/StatementCache.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace
{

// The name after the first from that is followed by one, an opening bracket allowed. "from
// [Students] where" gives Students, with its case kept.
QString tableOf(const QString& sql)
{
    static const QRegularExpression re(QStringLiteral(R"(\bfrom\s+\[?([A-Za-z_][A-Za-z0-9_]*))"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Nulls sort before every value. Numbers compare as numbers only when both sides convert and b is
// no string; otherwise text is compared ignoring case. So field "10" against literal '5' compares
// as text and comes before it.
int compareValues(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    bool okA = false;
    bool okB = false;
    const double x = a.toDouble(&okA);
    const double y = b.toDouble(&okB);
    if (okA && okB && b.typeId() != QMetaType::QString)
        return x < y ? -1 : (x > y ? 1 : 0);
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
}

} // namespace

Recordset Recordset::open(const QString& sql, const QVariantList& binds, const QSqlDatabase& db)
{
    Recordset rs;
    rs.m_db = db;
    rs.m_sql = sql;
    rs.m_binds = binds;
    rs.m_table = tableOf(sql);
    // A failed load leaves the recordset not open, with the reason in m_error.
    rs.load();
    return rs;
}

bool Recordset::load()
{
    // Cleared first, so a failed load or requery leaves no rows.
    m_rows.clear();
    m_visible.clear();
    m_open = false;
    const auto kept = StatementCache::prepare(m_db, m_sql, &m_error);
    if (!kept)
        return false;
    QSqlQuery& q = *kept;
    for (int i = 0; i < m_binds.size(); ++i)
        q.bindValue(i, m_binds.at(i));
    if (!q.exec()) {
        m_error = q.lastError().text();
        return false;
    }
    const QSqlRecord rec = q.record();
    m_names.clear();
    m_index.clear();
    for (int i = 0; i < rec.count(); ++i) {
        m_names << rec.fieldName(i);
        // Keys are lower-cased, so fieldIndex finds a column in any case.
        m_index.insert(rec.fieldName(i).toLower(), i);
    }
    while (q.next()) {
        QVariantList row;
        row.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            row << (q.isNull(i) ? QVariant() : q.value(i)); // one null on both engines
        m_rows << row;
    }
    // finish frees the kept statement for its next use before the rows are handed out.
    q.finish();
    m_visible.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i)
        m_visible << i;
    // Position 0 is the first visible row; recordCount is past the end.
    m_pos = 0;
    m_open = true;
    m_error.clear();
    return true;
}

void Recordset::moveNext()
{
    // Stops one past the last row and goes no further.
    if (m_pos < recordCount())
        ++m_pos;
}

void Recordset::movePrevious()
{
    // Stops at -1, before the first row.
    if (m_pos >= 0)
        --m_pos;
}

void Recordset::setAbsolutePosition(int position)
{
    // The position is 1-based and is not checked against the rows.
    m_pos = position - 1;
}

bool Recordset::requery()
{
    // Reloading clears any filter. The old position is kept but bounded: position 7 with 5 rows
    // reloaded becomes 5, past the end.
    const int keep = m_pos;
    const bool ok = load();
    m_pos = qBound(0, keep, qMax(0, recordCount()));
    return ok;
}

int Recordset::fieldIndex(const QString& name) const
{
    return m_index.value(name.trimmed().toLower(), -1);
}

QVariant Recordset::value(int index) const
{
    const int row = rowAt(m_pos);
    if (row < 0 || index < 0 || index >= m_names.size())
        return {};
    return m_rows[row][index];
}

QVariant Recordset::value(const QString& name) const
{
    return value(fieldIndex(name));
}

// Each part is a field name (brackets allowed), an operator and a literal, and parts are joined
// only by and. A quoted literal undoubles '', #...# keeps its inner text, and a bare literal
// becomes a double. "Class = 'V' and Roll >= 10" gives two conditions; an unknown field or any
// other text gives std::nullopt.
std::optional<QList<Recordset::Condition>> Recordset::parseCriterion(const QString& criterion)
{
    static const QRegularExpression part(
        QStringLiteral(R"(^\s*\[?([A-Za-z_][A-Za-z0-9_]*)\]?\s*(<>|<=|>=|=|<|>)\s*)"
                       R"(('(?:[^']|'')*'|#[^#]*#|[-+]?\d+(?:\.\d+)?)\s*(?:\band\b|$))"),
        QRegularExpression::CaseInsensitiveOption);
    QList<Condition> conditions;
    QString rest = criterion;
    while (!rest.trimmed().isEmpty()) {
        const auto m = part.match(rest);
        if (!m.hasMatch())
            return std::nullopt;
        Condition c;
        c.field = fieldIndex(m.captured(1));
        if (c.field < 0)
            return std::nullopt;
        c.op = m.captured(2);
        QString literal = m.captured(3);
        if (literal.startsWith(u'\''))
            c.value = literal.mid(1, literal.size() - 2)
                          .replace(QStringLiteral("''"), QStringLiteral("'"));
        else if (literal.startsWith(u'#'))
            c.value = literal.mid(1, literal.size() - 2);
        else
            c.value = literal.toDouble();
        conditions << c;
        rest = rest.mid(m.capturedEnd());
    }
    return conditions;
}

bool Recordset::matches(int row, const QList<Condition>& conditions) const
{
    for (const Condition& c : conditions) {
        const int cmp = compareValues(m_rows[row][c.field], c.value);
        // Every condition must hold; any operator outside the six never holds.
        const bool ok = (c.op == u"=" && cmp == 0) || (c.op == u"<>" && cmp != 0) ||
                        (c.op == u"<" && cmp < 0) || (c.op == u">" && cmp > 0) ||
                        (c.op == u"<=" && cmp <= 0) || (c.op == u">=" && cmp >= 0);
        if (!ok)
            return false;
    }
    return true;
}

bool Recordset::find(const QString& criterion)
{
    const auto conditions = parseCriterion(criterion);
    if (!conditions) {
        m_error = QStringLiteral("Invalid criterion: %1").arg(criterion);
        m_pos = recordCount();
        return false;
    }
    // The search starts at the current row, not the first, so find again after a match returns
    // that same row.
    for (int pos = qMax(0, m_pos); pos < recordCount(); ++pos) {
        if (matches(rowAt(pos), *conditions)) {
            m_pos = pos;
            return true;
        }
    }
    // No match, like an invalid criterion, leaves the position past the end.
    m_pos = recordCount();
    return false;
}

bool Recordset::setFilter(const QString& criterion)
{
    // The visible rows are cleared before parsing, so an invalid criterion leaves none visible.
    m_visible.clear();
    m_pos = 0;
    if (criterion.trimmed().isEmpty()) {
        for (int i = 0; i < m_rows.size(); ++i)
            m_visible << i;
        return true;
    }
    const auto conditions = parseCriterion(criterion);
    if (!conditions) {
        m_error = QStringLiteral("Invalid criterion: %1").arg(criterion);
        return false;
    }
    for (int i = 0; i < m_rows.size(); ++i) {
        if (matches(i, *conditions))
            m_visible << i;
    }
    return true;
}

void Recordset::addNew()
{
    // The pending row has one null per column; update skips nulls, so columns left unset take the
    // table's defaults.
    m_pending = QVariantList(m_names.size());
}

void Recordset::setValue(const QString& name, const QVariant& value)
{
    const int i = fieldIndex(name);
    if (i < 0)
        return;
    // While a row is pending every setValue goes to it; otherwise it changes only the current row
    // held in memory.
    if (m_pending) {
        (*m_pending)[i] = value;
        return;
    }
    const int row = rowAt(m_pos);
    if (row >= 0)
        m_rows[row][i] = value;
}

bool Recordset::update()
{
    if (!m_pending)
        return true;
    if (m_table.isEmpty()) {
        m_error = QStringLiteral("No table to add the row to");
        return false;
    }
    QStringList columns;
    QStringList marks;
    QVariantList values;
    for (int i = 0; i < m_names.size(); ++i) {
        if ((*m_pending)[i].isNull())
            continue;
        columns << QStringLiteral("\"%1\"").arg(m_names[i]);
        marks << QStringLiteral("?");
        values << (*m_pending)[i];
    }
    // The insert runs as its own prepared statement on m_db, not through StatementCache.
    QSqlQuery q(m_db);
    const QString sql = columns.isEmpty()
                            ? QStringLiteral("insert into \"%1\" default values").arg(m_table)
                            : QStringLiteral("insert into \"%1\" (%2) values (%3)")
                                  .arg(m_table, columns.join(u','), marks.join(u','));
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    // On failure the pending row stays, so it can be changed and updated again.
    if (!q.exec()) {
        m_error = q.lastError().text();
        return false;
    }
    m_rows << *m_pending;
    m_visible << int(m_rows.size() - 1);
    // The new row becomes current and visible even when the filter would not match it.
    m_pos = int(m_visible.size() - 1);
    m_pending.reset();
    return true;
}
