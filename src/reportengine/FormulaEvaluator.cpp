/*
 * Evaluates bound formula trees over the report's rows, each held as a list of values indexed by
 * the column numbers the binder assigned, and formats values as text. evaluate() dispatches on the
 * node kind, with binary chains, comparisons, calls, running sums and summaries each handled by
 * their own method. An EvalScope supplies the current row, the row range of the group and the page
 * values. Two caches change inside const calls: the per-row memo of row-only formulas, and the
 * total each runningsum node has reached. Null and invalid values are treated alike as missing.
 */
#include "FormulaEvaluator.h"

#include <QRegularExpression>
#include <QVarLengthArray>

#include <cmath>

namespace
{

bool isNumber(const QVariant& v)
{
    // Bool counts as a number, so true compares and adds as 1.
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
    // Date types are used directly; text is read as yyyy-MM-dd and then as d/M/yyyy, day before
    // month.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString t = v.toString().trimmed();
    QDate d = FormulaEvaluator::isoDate(t);
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    return d;
}

QVariant number(double n)
{
    return QVariant(n);
}

// The text a variant holds, without a conversion when it holds one.
const QString* textOf(const QVariant& v)
{
    // Points into the variant's own storage, so it stays usable only while that variant lives
    // unchanged.
    return v.typeId() == QMetaType::QString ? static_cast<const QString*>(v.constData()) : nullptr;
}

// Leading number of a text, as a typed room number "12A" gives 12.
double leadingNumber(const QString& text)
{
    // "12A" gives 12, " -3.5 kg" gives -3.5, and "A12" matches nothing and gives 0.
    static const QRegularExpression re(QStringLiteral("^\\s*[-+]?\\d*\\.?\\d+"));
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0;
}

// dd/MM/yyyy, written digit by digit: a long printout writes thousands of dates.
QString dayMonthYear(QDate d)
{
    // Invalid dates and years outside 1 to 9999 go to Qt's own formatting, which gives empty text
    // for an invalid date.
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        return d.toString(QStringLiteral("dd/MM/yyyy"));
    // Starts as ten slashes; put() writes digits from the last one back, zero-padding, into 0-1,
    // 3-4 and 6-9, so the slashes stay at 2 and 5 and day 7 becomes "07".
    QString out(10, u'/');
    const auto put = [&out](qsizetype at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            out[at + i] = QChar(u'0' + value % 10);
    };
    put(0, d.day(), 2);
    put(3, d.month(), 2);
    put(6, d.year(), 4);
    return out;
}

QString plainNumber(double n)
{
    // Whole numbers below 1e15 print without decimals, and anything else, including infinity and
    // NaN, prints with two: 3.0 gives "3", 2.5 gives "2.50".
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
        // A comma goes before the digit with three digits left, then every two digits further
        // left. For 1234567.5, whole is "1234567": commas land before "34" and before "567",
        // giving "12,34,567.50".
        if (i > 0 && (remaining == 3 || (remaining > 3 && (remaining - 3) % 2 == 0)))
            grouped.append(u',');
        grouped.append(whole.at(i));
    }
    return (negative ? QStringLiteral("-") : QString()) + grouped + fixed.right(3);
}

} // namespace

bool FormulaEvaluator::truth(const QVariant& value)
{
    // Missing is false; numbers are true when not zero. After trimming and lowering, text is false
    // when empty, "0", "n" or "false", and any other text, such as "yes", is true.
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
    // Missing values sort first and equal each other.
    if (aNull || bNull)
        return aNull == bNull ? 0 : (aNull ? -1 : 1);
    if (isNumber(a) && isNumber(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // A date against text compares as dates only when both sides read as dates; otherwise the
    // later rules apply.
    if (a.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDate) {
        const QDate x = dateOf(a), y = dateOf(b);
        if (x.isValid() && y.isValid())
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    // A number against text compares numerically when the text reads as a number, so "10" against
    // 9 gives 1; otherwise it compares as text.
    if (isNumber(a) || isNumber(b)) {
        bool okA = false, okB = false;
        const double x = a.toString().toDouble(&okA), y = b.toString().toDouble(&okB);
        if (okA && okB)
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Two texts compare in place with no conversion; every text comparison ignores case.
    const QString* x = textOf(a);
    const QString* y = textOf(b);
    if (x && y)
        return x->compare(*y, Qt::CaseInsensitive);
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

QDate FormulaEvaluator::isoDate(const QString& text)
{
    // Plain digits are read here: a long printout reads thousands of dates.
    const auto digits = [&text](qsizetype from, qsizetype count) {
        int n = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < u'0' || c > u'9')
                return -1;
            n = n * 10 + (c - u'0');
        }
        return n;
    };
    // The fast path needs dashes at positions 4 and 7 and digits in all eight other places; an
    // impossible month or day makes an invalid QDate. Other text goes to QDate::fromString on its
    // first ten characters.
    if (text.size() >= 10 && text.at(4) == u'-' && text.at(7) == u'-') {
        const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
        if (y >= 0 && m >= 0 && d >= 0)
            return QDate(y, m, d);
    }
    return QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
}

QString FormulaEvaluator::format(const QVariant& value, const QString& format)
{
    // Missing values format as empty text whatever the format.
    if (!value.isValid() || value.isNull())
        return QString();
    // With no format, text is returned as it is; other types fall to the type checks at the end.
    if (format.isEmpty()) {
        if (const QString* text = textOf(value))
            return *text;
    }
    if (format == QLatin1String("text"))
        return value.toString();
    if (format == QLatin1String("date")) {
        const QDate d = dateOf(value);
        return d.isValid() ? dayMonthYear(d) : value.toString();
    }
    if (format == QLatin1String("money") || format == QLatin1String("number") ||
        format == QLatin1String("integer")) {
        // Numbers, and text that reads as a number after trimming, are accepted; any other text
        // comes back unchanged. The integer format rounds halves away from zero, so 2.5 gives "3".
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
        return dayMonthYear(value.toDate());
    // Bool has to be tested before isNumber, which counts Bool as a number and would print it
    // through plainNumber as 1 or 0.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("Y") : QStringLiteral("N");
    if (isNumber(value))
        return plainNumber(value.toDouble());
    return value.toString();
}

using Op = FormulaNode::Op;
using Fn = FormulaNode::Fn;

QVariant FormulaEvaluator::evaluate(const FormulaNode& node, const EvalScope& scope) const
{
    switch (node.kind) {
    case FormulaNode::Kind::Field:
        return fieldValue(node, scope);
    case FormulaNode::Kind::Text:
        return node.text;
    case FormulaNode::Kind::Number:
        return number(node.number);
    case FormulaNode::Kind::FormulaRef:
        return formulaRef(node, scope);
    case FormulaNode::Kind::Call:
        return call(node, scope);
    case FormulaNode::Kind::Unary: {
        // Not gives a bool; minus keeps a missing value missing and otherwise reads the value as a
        // double.
        const QVariant v = evaluate(*node.args.at(0), scope);
        if (node.op == Op::Not)
            return !truth(v);
        return v.isNull() ? QVariant() : number(-v.toDouble());
    }
    case FormulaNode::Kind::Binary:
        return binary(node, scope);
    }
    return QVariant();
}

const QVariant& FormulaEvaluator::fieldValue(const FormulaNode& node, const EvalScope& scope) const
{
    static const QVariant missing;
    // A row outside the loaded rows, or a field with no column, reads as missing; a static is
    // returned so the result can be a reference.
    if (scope.row < 0 || scope.row >= m_rows.size() || node.column < 0)
        return missing;
    const QVariantList& row = m_rows.at(scope.row);
    return node.column < row.size() ? row.at(node.column) : missing;
}

QVariant FormulaEvaluator::formulaRef(const FormulaNode& node, const EvalScope& scope) const
{
    if (node.isConstant)
        return node.constant;
    const FormulaNode* expression = node.target;
    if (!expression)
        return QVariant();
    // Formulas without a usable memo slot, and evaluations with no current row, are computed every
    // time.
    if (expression->memoSlot < 0 || size_t(expression->memoSlot) >= m_memo.size())
        return evaluate(*expression, scope);
    if (scope.row < 0 || scope.row >= m_rows.size())
        return evaluate(*expression, scope);
    Memo& memo = m_memo[size_t(expression->memoSlot)];
    // The slot's arrays are sized to the row count on first use; after that each row's value is
    // computed once and read back.
    if (memo.known.empty()) {
        memo.values.resize(size_t(m_rows.size()));
        memo.known.resize(size_t(m_rows.size()), false);
    }
    const auto row = size_t(scope.row);
    if (!memo.known[row]) {
        memo.values[row] = evaluate(*expression, scope);
        memo.known[row] = true;
    }
    return memo.values[row];
}

bool FormulaEvaluator::isLiteral(const FormulaNode& node)
{
    return node.kind == FormulaNode::Kind::Text || node.kind == FormulaNode::Kind::Number ||
           (node.kind == FormulaNode::Kind::FormulaRef && node.isConstant);
}

QVariant FormulaEvaluator::binary(const FormulaNode& node, const EvalScope& scope) const
{
    switch (node.op) {
    case Op::And:
    case Op::Or: {
        // Stops at the first argument whose truth differs from all: for And the first false gives
        // false, for Or the first true gives true, and later arguments are not evaluated.
        const bool all = node.op == Op::And;
        for (const FormulaPtr& arg : node.args)
            if (truth(evaluate(*arg, scope)) != all)
                return !all;
        return all;
    }
    case Op::Eq:
    case Op::Ne:
    case Op::Lt:
    case Op::Gt:
    case Op::Le:
    case Op::Ge:
        // Only the first two arguments are compared.
        return comparison(node, evaluate(*node.args.at(0), scope),
                          evaluate(*node.args.at(1), scope));
    default:
        break;
    }
    // A chain that turns into text is written into one string, as arithmetic() would join it
    // pair by pair.
    QVariant result = evaluate(*node.args.at(0), scope);
    QString text;
    bool textual = false;
    for (qsizetype i = 1; i < node.args.size(); ++i) {
        // Entry i - 1 of opsBefore is the operator before argument i; node.op is used when it is
        // absent.
        const Op op = node.opsBefore.value(i - 1, node.op);
        const QVariant next = evaluate(*node.args.at(i), scope);
        const bool joins = op == Op::Concat || op == Op::Add;
        // Once a chain becomes text, + and & keep appending: "Total: " & 3 + 4 gives "Total: 34".
        // Any other operator turns the text back into the running value and does arithmetic on it.
        if (textual && joins) {
            text += format(next, QString());
            continue;
        }
        if (textual) {
            result = text;
            textual = false;
        }
        // A + with text on either side joins, so 1 + "a" gives "1a".
        if (op == Op::Concat || (op == Op::Add && (result.typeId() == QMetaType::QString ||
                                                   next.typeId() == QMetaType::QString))) {
            text = format(result, QString());
            text += format(next, QString());
            textual = true;
            continue;
        }
        result = arithmetic(op, result, next);
    }
    return textual ? QVariant(text) : result;
}

QVariant FormulaEvaluator::arithmetic(Op op, const QVariant& a, const QVariant& b)
{
    const bool aNull = a.isNull() || !a.isValid(), bNull = b.isNull() || !b.isValid();
    // Joining comes before the missing check, so a missing value joins as empty text, while
    // arithmetic on a missing value gives missing.
    if (op == Op::Concat)
        return format(a, QString()) + format(b, QString());
    if (op == Op::Add && (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString))
        return format(a, QString()) + format(b, QString());
    if (aNull || bNull)
        return QVariant();
    // A date with another date gives the days from b to a; with a number it moves that many days,
    // forward for + and back for -, the number cut toward zero to whole days.
    if (a.typeId() == QMetaType::QDate && op != Op::Mul && op != Op::Div) {
        if (b.typeId() == QMetaType::QDate)
            return number(double(b.toDate().daysTo(a.toDate())));
        return a.toDate().addDays(qint64(op == Op::Add ? b.toDouble() : -b.toDouble()));
    }
    const double x = a.toDouble(), y = b.toDouble();
    switch (op) {
    case Op::Add:
        return number(x + y);
    case Op::Sub:
        return number(x - y);
    case Op::Mul:
        return number(x * y);
    default:
        // The default case divides, and a zero divisor gives a missing value.
        return y == 0 ? QVariant() : number(x / y);
    }
}

// A missing text reads as empty against a literal; a missing number or date never matches, and
// neither does a missing value compared with another column.
QVariant FormulaEvaluator::comparison(const FormulaNode& node, const QVariant& a,
                                      const QVariant& b) const
{
    const bool aNull = a.isNull() || !a.isValid(), bNull = b.isNull() || !b.isValid();
    const bool textual = a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString;
    const bool againstLiteral = isLiteral(*node.args.at(0)) || isLiteral(*node.args.at(1));
    // This holds for every operator, so a missing number is neither = 5 nor <> 5. Past it, a
    // missing side compares as empty text, so a missing text column equals "".
    if ((aNull || bNull) && (!textual || !againstLiteral))
        return false;
    const int c = compare(aNull ? QVariant(QString()) : a, bNull ? QVariant(QString()) : b);
    switch (node.op) {
    case Op::Eq:
        return c == 0;
    case Op::Ne:
        return c != 0;
    case Op::Lt:
        return c < 0;
    case Op::Gt:
        return c > 0;
    case Op::Le:
        return c <= 0;
    default:
        return c >= 0;
    }
}

QVariant FormulaEvaluator::call(const FormulaNode& node, const EvalScope& scope) const
{
    switch (node.fn) {
    case Fn::Sum:
    case Fn::Count:
    case Fn::Min:
    case Fn::Max:
    case Fn::Avg:
        // Summaries read the rows of the scope's range, not just the current row.
        return aggregate(node, scope);
    case Fn::PageNumber:
        return number(scope.page);
    case Fn::TotalPages:
        return number(scope.pages);
    case Fn::PrintDate:
        return scope.printDate;
    case Fn::RecordNumber: // within the innermost group
        // Row 12 in a group that starts at row 10 gives 3.
        return number(scope.row - scope.first + 1);
    case Fn::RunningSum:
        return runningSum(node, scope);
    case Fn::Repeated:
        return scope.repeated;
    case Fn::ReportTitle:
        return m_symbols.title;
    case Fn::Iif: // only the branch taken is evaluated: the other has no effect on the value
        // No further use of iif's arguments follows, so the branch not taken is never evaluated.
        return truth(evaluate(*node.args.at(0), scope)) ? evaluate(*node.args.at(1), scope)
                                                        : evaluate(*node.args.at(2), scope);
    default:
        break;
    }
    // Functions take at most three values: kept on the stack, not allocated per call.
    QVarLengthArray<QVariant, 3> a;
    for (const FormulaPtr& arg : node.args)
        a.append(evaluate(*arg, scope));
    switch (node.fn) {
    case Fn::Date: {
        // With one argument the value is read as a date; with three, a missing or fractional part
        // gives missing, as does an impossible date such as month 13.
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
    case Fn::Month:
    case Fn::Year:
    case Fn::Day: {
        const QDate d = dateOf(a.at(0));
        if (!d.isValid())
            return QVariant();
        return number(node.fn == Fn::Month ? d.month()
                                           : (node.fn == Fn::Year ? d.year() : d.day()));
    }
    case Fn::IsNull:
        return a.at(0).isNull() || !a.at(0).isValid();
    case Fn::Val:
        // Numbers stay as they are; anything else is read by its leading number.
        return number(isNumber(a.at(0)) ? a.at(0).toDouble() : leadingNumber(a.at(0).toString()));
    default:
        break;
    }
    // The text functions read their first argument in its formatted form, so upper(5) gives "5"
    // and len() of a date counts its dd/MM/yyyy form, 10.
    const QString text = format(a.at(0), QString());
    switch (node.fn) {
    case Fn::TrimRight: {
        QString t = text;
        while (!t.isEmpty() && t.back().isSpace())
            t.chop(1);
        return t;
    }
    case Fn::Trim:
        return text.trimmed();
    case Fn::Upper:
        return text.toUpper();
    case Fn::Lower:
        return text.toLower();
    case Fn::Len:
        return number(double(text.size()));
    default:
        break;
    }
    if (a.size() == 2) // totext(x, format)
        return format(a.at(0), a.at(1).toString().toLower());
    return text; // totext
}

QVariant FormulaEvaluator::runningSum(const FormulaNode& node, const EvalScope& scope) const
{
    // Rows before the group's first row give 0.
    if (scope.row < scope.first)
        return number(0);
    // Each node keeps its total and the last row added, and starts over when the group start
    // changes or the rows go backwards. Otherwise only the rows after the last one are added, so
    // asking for rows 10, 11 and 12 in turn evaluates each row once.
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
    qint64 count = 0;
    double sum = 0;
    QVariant best;
    for (int r = scope.first; r < scope.last; ++r) {
        // When firstOf is set, a row counts only if it maps to itself or is absent from the map;
        // every other row is skipped.
        if (scope.firstOf && scope.firstOf->value(r, r) != r)
            continue;
        EvalScope at = scope;
        at.row = r;
        // count() with no argument counts rows; with one, only rows whose value is not missing.
        if (node.args.isEmpty()) {
            ++count;
            continue;
        }
        const QVariant v = evaluate(*node.args.at(0), at);
        if (v.isNull() || !v.isValid())
            continue;
        ++count;
        sum += v.toDouble();
        // The sum is kept for every summary; best is tracked only for min and max, through
        // compare(), so texts and dates can be compared too.
        if (node.fn != Fn::Min && node.fn != Fn::Max)
            continue;
        if (!best.isValid() || (node.fn == Fn::Min ? compare(v, best) < 0 : compare(v, best) > 0))
            best = v;
    }
    if (node.fn == Fn::Count)
        return number(double(count));
    if (node.fn == Fn::Sum)
        return number(sum);
    // With no values, avg gives missing, sum gives 0, and min and max give missing.
    if (node.fn == Fn::Avg)
        return count ? number(sum / double(count)) : QVariant();
    return best;
}
