#include "FormulaEvaluator.h"

#include <QRegularExpression>

#include <cmath>

namespace
{

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

QDate dateOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString t = v.toString().trimmed();
    QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    return d;
}

QVariant number(double n)
{
    return QVariant(n);
}

// Leading number of a text, as a typed room number "12A" gives 12.
double leadingNumber(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*[-+]?\\d*\\.?\\d+"));
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0;
}

QString plainNumber(double n)
{
    if (std::isfinite(n) && n == std::floor(n) && std::fabs(n) < 1e15)
        return QString::number(qint64(n));
    return QString::number(n, 'f', 2);
}

// Indian grouping: 1,23,456.00
QString money(double n)
{
    const bool negative = n < 0;
    const QString fixed = QString::number(std::fabs(n), 'f', 2);
    const QString whole = fixed.left(fixed.size() - 3);
    QString grouped;
    for (int i = 0; i < whole.size(); ++i) {
        const int remaining = int(whole.size()) - i;
        if (i > 0 && (remaining == 3 || (remaining > 3 && (remaining - 3) % 2 == 0)))
            grouped.append(u',');
        grouped.append(whole.at(i));
    }
    return (negative ? QStringLiteral("-") : QString()) + grouped + fixed.right(3);
}

} // namespace

bool FormulaEvaluator::truth(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return false;
    if (isNumber(value))
        return value.toDouble() != 0;
    const QString t = value.toString().trimmed().toLower();
    return !t.isEmpty() && t != QLatin1String("0") && t != QLatin1String("n") &&
           t != QLatin1String("false");
}

int FormulaEvaluator::compare(const QVariant& a, const QVariant& b)
{
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return aNull == bNull ? 0 : (aNull ? -1 : 1);
    if (isNumber(a) && isNumber(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDate) {
        const QDate x = dateOf(a), y = dateOf(b);
        if (x.isValid() && y.isValid())
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isNumber(a) || isNumber(b)) {
        bool okA = false, okB = false;
        const double x = a.toString().toDouble(&okA), y = b.toString().toDouble(&okB);
        if (okA && okB)
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    return a.toString().compare(b.toString(), Qt::CaseInsensitive);
}

bool FormulaEvaluator::isNumeric(const QVariant& value)
{
    return isNumber(value);
}

QDate FormulaEvaluator::dateValue(const QVariant& value)
{
    return dateOf(value);
}

QString FormulaEvaluator::format(const QVariant& value, const QString& format)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (format == QLatin1String("text"))
        return value.toString();
    if (format == QLatin1String("date")) {
        const QDate d = dateOf(value);
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : value.toString();
    }
    if (format == QLatin1String("money") || format == QLatin1String("number") ||
        format == QLatin1String("integer")) {
        bool ok = isNumber(value);
        const double n = ok ? value.toDouble() : value.toString().trimmed().toDouble(&ok);
        if (!ok)
            return value.toString();
        if (format == QLatin1String("money"))
            return money(n);
        return format == QLatin1String("integer") ? QString::number(qint64(std::llround(n)))
                                                  : QString::number(n, 'f', 2);
    }
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("Y") : QStringLiteral("N");
    if (isNumber(value))
        return plainNumber(value.toDouble());
    return value.toString();
}

QVariant FormulaEvaluator::evaluate(const FormulaNode& node, const EvalScope& scope) const
{
    switch (node.kind) {
    case FormulaNode::Kind::Field:
        if (scope.row < 0 || scope.row >= m_rows.size() || node.column < 0)
            return QVariant();
        return m_rows.at(scope.row).value(node.column);
    case FormulaNode::Kind::Text:
        return node.text;
    case FormulaNode::Kind::Number:
        return number(node.number);
    case FormulaNode::Kind::FormulaRef:
        return formulaRef(node, scope);
    case FormulaNode::Kind::Call:
        return call(node, scope);
    case FormulaNode::Kind::Unary: {
        const QVariant v = evaluate(*node.args.at(0), scope);
        if (node.name == QLatin1String("not"))
            return !truth(v);
        return v.isNull() ? QVariant() : number(-v.toDouble());
    }
    case FormulaNode::Kind::Binary:
        return binary(node, scope);
    }
    return QVariant();
}

QVariant FormulaEvaluator::formulaRef(const FormulaNode& node, const EvalScope& scope) const
{
    const QString key = node.name.toLower();
    const auto f = m_symbols.formulas.constFind(key);
    if (f != m_symbols.formulas.cend())
        return f.value();
    const FormulaPtr expression = m_symbols.computed.value(key);
    return expression ? evaluate(*expression, scope) : QVariant();
}

bool FormulaEvaluator::isLiteral(const FormulaNode& node) const
{
    return node.kind == FormulaNode::Kind::Text || node.kind == FormulaNode::Kind::Number ||
           (node.kind == FormulaNode::Kind::FormulaRef &&
            m_symbols.formulas.contains(node.name.toLower()));
}

QVariant FormulaEvaluator::binary(const FormulaNode& node, const EvalScope& scope) const
{
    const QString& op = node.name;
    if (op == QLatin1String("and") || op == QLatin1String("or")) {
        const bool all = op == QLatin1String("and");
        for (const FormulaPtr& arg : node.args)
            if (truth(evaluate(*arg, scope)) != all)
                return !all;
        return all;
    }
    static const QStringList comparisons = {QStringLiteral("="),  QStringLiteral("<>"),
                                            QStringLiteral("<"),  QStringLiteral(">"),
                                            QStringLiteral("<="), QStringLiteral(">=")};
    if (comparisons.contains(op))
        return comparison(node, evaluate(*node.args.at(0), scope),
                          evaluate(*node.args.at(1), scope));
    QVariant result = evaluate(*node.args.at(0), scope);
    for (qsizetype i = 1; i < node.args.size(); ++i)
        result = arithmetic(node.opBefore(i), result, evaluate(*node.args.at(i), scope));
    return result;
}

QVariant FormulaEvaluator::arithmetic(const QString& op, const QVariant& a, const QVariant& b)
{
    const bool aNull = a.isNull() || !a.isValid(), bNull = b.isNull() || !b.isValid();
    if (op == QLatin1String("&"))
        return format(a, QString()) + format(b, QString());
    if (op == QLatin1String("+") &&
        (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString))
        return format(a, QString()) + format(b, QString());
    if (aNull || bNull)
        return QVariant();
    if (a.typeId() == QMetaType::QDate && op != QLatin1String("*") && op != QLatin1String("/")) {
        if (b.typeId() == QMetaType::QDate)
            return number(double(b.toDate().daysTo(a.toDate())));
        return a.toDate().addDays(qint64(op == QLatin1String("+") ? b.toDouble() : -b.toDouble()));
    }
    const double x = a.toDouble(), y = b.toDouble();
    if (op == QLatin1String("+"))
        return number(x + y);
    if (op == QLatin1String("-"))
        return number(x - y);
    if (op == QLatin1String("*"))
        return number(x * y);
    return y == 0 ? QVariant() : number(x / y);
}

// A missing text reads as empty against a literal; a missing number or date never matches, and
// neither does a missing value compared with another column.
QVariant FormulaEvaluator::comparison(const FormulaNode& node, const QVariant& a,
                                      const QVariant& b) const
{
    const QString& op = node.name;
    const bool aNull = a.isNull() || !a.isValid(), bNull = b.isNull() || !b.isValid();
    const bool textual = a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString;
    const bool againstLiteral = isLiteral(*node.args.at(0)) || isLiteral(*node.args.at(1));
    if ((aNull || bNull) && (!textual || !againstLiteral))
        return false;
    const int c = compare(aNull ? QVariant(QString()) : a, bNull ? QVariant(QString()) : b);
    if (op == QLatin1String("="))
        return c == 0;
    if (op == QLatin1String("<>"))
        return c != 0;
    if (op == QLatin1String("<"))
        return c < 0;
    if (op == QLatin1String(">"))
        return c > 0;
    if (op == QLatin1String("<="))
        return c <= 0;
    return c >= 0;
}

QVariant FormulaEvaluator::call(const FormulaNode& node, const EvalScope& scope) const
{
    const QString& f = node.name;
    if (f == QLatin1String("sum") || f == QLatin1String("count") || f == QLatin1String("min") ||
        f == QLatin1String("max") || f == QLatin1String("avg"))
        return aggregate(node, scope);
    if (f == QLatin1String("pagenumber"))
        return number(scope.page);
    if (f == QLatin1String("totalpages"))
        return number(scope.pages);
    if (f == QLatin1String("printdate"))
        return scope.printDate;
    if (f == QLatin1String("recordnumber")) // within the innermost group
        return number(scope.row - scope.first + 1);
    if (f == QLatin1String("runningsum"))
        return runningSum(node, scope);
    if (f == QLatin1String("repeated"))
        return scope.repeated;
    if (f == QLatin1String("reporttitle"))
        return m_symbols.title;
    QVariantList a;
    for (const FormulaPtr& arg : node.args)
        a.append(evaluate(*arg, scope));
    if (f == QLatin1String("date")) {
        if (a.size() == 1) {
            const QDate d = dateOf(a.at(0));
            return d.isValid() ? QVariant(d) : QVariant();
        }
        for (const QVariant& part : a) {
            const double n = part.toDouble();
            if (part.isNull() || n != std::floor(n))
                return QVariant();
        }
        const QDate d(a.at(0).toInt(), a.at(1).toInt(), a.at(2).toInt());
        return d.isValid() ? QVariant(d) : QVariant();
    }
    if (f == QLatin1String("month") || f == QLatin1String("year") || f == QLatin1String("day")) {
        const QDate d = dateOf(a.at(0));
        if (!d.isValid())
            return QVariant();
        return number(f == QLatin1String("month")
                          ? d.month()
                          : (f == QLatin1String("year") ? d.year() : d.day()));
    }
    if (f == QLatin1String("iif"))
        return truth(a.at(0)) ? a.at(1) : a.at(2);
    if (f == QLatin1String("isnull"))
        return a.at(0).isNull() || !a.at(0).isValid();
    if (f == QLatin1String("val"))
        return number(isNumber(a.at(0)) ? a.at(0).toDouble() : leadingNumber(a.at(0).toString()));
    const QString text = format(a.at(0), QString());
    if (f == QLatin1String("trimright")) {
        QString t = text;
        while (!t.isEmpty() && t.back().isSpace())
            t.chop(1);
        return t;
    }
    if (f == QLatin1String("trim"))
        return text.trimmed();
    if (f == QLatin1String("upper"))
        return text.toUpper();
    if (f == QLatin1String("lower"))
        return text.toLower();
    if (f == QLatin1String("len"))
        return number(double(text.size()));
    if (a.size() == 2) // totext(x, format)
        return format(a.at(0), a.at(1).toString().toLower());
    return text; // totext
}

QVariant FormulaEvaluator::runningSum(const FormulaNode& node, const EvalScope& scope) const
{
    if (scope.row < scope.first)
        return number(0);
    Running& r = m_running[&node];
    if (r.first != scope.first || r.row > scope.row) {
        r = Running();
        r.first = scope.first;
        r.row = scope.first - 1;
    }
    for (int row = r.row + 1; row <= scope.row; ++row) {
        EvalScope at = scope;
        at.row = row;
        const QVariant v = evaluate(*node.args.at(0), at);
        if (!v.isNull() && v.isValid())
            r.sum += v.toDouble();
        r.row = row;
    }
    return number(r.sum);
}

QVariant FormulaEvaluator::aggregate(const FormulaNode& node, const EvalScope& scope) const
{
    const QString& f = node.name;
    qint64 count = 0;
    double sum = 0;
    QVariant best;
    for (int r = scope.first; r < scope.last; ++r) {
        if (scope.firstOf && scope.firstOf->value(r, r) != r)
            continue;
        EvalScope at = scope;
        at.row = r;
        if (node.args.isEmpty()) {
            ++count;
            continue;
        }
        const QVariant v = evaluate(*node.args.at(0), at);
        if (v.isNull() || !v.isValid())
            continue;
        ++count;
        sum += v.toDouble();
        if (!best.isValid() ||
            (f == QLatin1String("min") ? compare(v, best) < 0 : compare(v, best) > 0))
            best = v;
    }
    if (f == QLatin1String("count"))
        return number(double(count));
    if (f == QLatin1String("sum"))
        return number(sum);
    if (f == QLatin1String("avg"))
        return count ? number(sum / double(count)) : QVariant();
    return best;
}
