/*
 * Builds pieces of formula text from program values. quoted is the single step that wraps a text
 * and doubles its apostrophes; equals and anyOf build on it, while date and number render their
 * values as literals.
 */
#include "FormulaText.h"

namespace FormulaText
{

QString quoted(const QString& value)
{
    QString inner = value;
    inner.replace(u'\'', QStringLiteral("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

QString equals(const QString& field, const QString& value)
{
    return field + QStringLiteral(" = ") + quoted(value);
}

QString anyOf(const QString& field, const QStringList& values)
{
    QStringList terms;
    terms.reserve(values.size());
    for (const QString& v : values)
        terms.append(equals(field, v));
    // An empty list gives an empty string, not a formula that matches nothing.
    return terms.join(QStringLiteral(" or "));
}

QString date(const QDate& date)
{
    if (!date.isValid())
        return QStringLiteral("date(0,0,0)");
    return QStringLiteral("date(%1)").arg(date.toString(QStringLiteral("yyyy,MM,dd")));
}

QString number(qint64 value)
{
    return QString::number(value);
}

} // namespace FormulaText
