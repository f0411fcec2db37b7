#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The one way a value enters a selection or formula text: a text in quotes with its
// apostrophes doubled, so a name such as D'SOUZA stays one value and can never end the text.
// For ordinary values the result reads exactly as if written by hand.
namespace FormulaText
{

// 'D''SOUZA'
QString quoted(const QString& value);

// {table.field} = 'value'
QString equals(const QString& field, const QString& value);

// {table.field} = 'a' or {table.field} = 'b' ... (without parentheses)
QString anyOf(const QString& field, const QStringList& values);

// date(2002,04,01); an invalid date gives date(0,0,0), which the engine refuses.
QString date(const QDate& date);

QString number(qint64 value);

} // namespace FormulaText
