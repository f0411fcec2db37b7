/*
 * Translates a parsed report formula into a SQL condition with positional ? markers, worded to run
 * on SQLite and PostgreSQL. Translator walks the FormulaNode tree recursively. Each node becomes a
 * Piece holding its SQL, the values bound to its markers, its value type and flags for a literal,
 * a bare column or a yes/no value. Later steps read those flags to pick forms an index can serve.
 * The walk shares the first error message, the nesting depth and the set of computed fields being
 * expanded. translate requires the whole tree to be a yes/no condition and returns the SQL with
 * its values, or nothing and the error.
 */
#include "SqlCondition.h"

#include <QDate>
#include <QSet>

#include <cmath>

namespace
{

// One translated sub-expression. values holds, in order, what binds to each ? in sql, so joined
// pieces must concatenate their values in the same order as their SQL text; literalValue keeps a
// literal's content for later checks.
struct Piece {
    QString sql;
    QVariantList values;
    ValueType type = ValueType::Text;
    bool literal = false;
    bool column = false;    // a plain column, as an index can serve it
    bool condition = false; // a yes/no value
    QVariant literalValue;
};

// The case-insensitive comparison; the same phrase on SQLite and PostgreSQL (a collation of
// that name).
const QString caseless = QStringLiteral(" collate nocase");

// Before any real date; keeps an empty text out of date comparisons.
const QString noDate = QStringLiteral("0001-01-01");

// Whole numbers bind as 64-bit integers so they compare and print as integers: 3.0 gives 3, while
// 2.5 stays a double.
QVariant numberValue(double n)
{
    if (n == double(qint64(n)))
        return QVariant(qint64(n));
    return QVariant(n);
}

// The first ten characters are tried as yyyy-MM-dd, so a text with a time after the date still
// parses; failing that, the whole trimmed text is read as day/month/year. An unparsable text gives
// an invalid QDate, which callers check.
QDate parseDate(const QString& text)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    return d;
}

// These six operators go to comparison(); any other binary operator except and/or is treated as
// arithmetic.
bool isComparison(const QString& op)
{
    static const QSet<QString> ops = {QStringLiteral("="),  QStringLiteral("<>"),
                                      QStringLiteral("<"),  QStringLiteral(">"),
                                      QStringLiteral("<="), QStringLiteral(">=")};
    return ops.contains(op);
}

// a < b is b > a
QString mirrored(const QString& op)
{
    // = and <> are symmetric and come back unchanged.
    if (op == QLatin1String("<"))
        return QStringLiteral(">");
    if (op == QLatin1String(">"))
        return QStringLiteral("<");
    if (op == QLatin1String("<="))
        return QStringLiteral(">=");
    if (op == QLatin1String(">="))
        return QStringLiteral("<=");
    return op;
}

// A failing step calls fail(), which keeps only the first message, so callers just pass nullopt
// upward. error is never cleared, so one instance serves one translation.
class Translator
{
public:
    explicit Translator(const ReportSymbols& symbols) : m_symbols(symbols) {}

    std::optional<Piece> piece(const FormulaNode& n)
    {
        // Every node passes through here, computed-field expansions included, so the limit also
        // stops long chains of formula references; the counter is decremented on both paths to
        // stay balanced.
        if (++m_level > FormulaNode::MaxDepth) {
            --m_level;
            return fail(QStringLiteral("the formula nests more than %1 levels deep")
                            .arg(FormulaNode::MaxDepth));
        }
        auto p = dispatch(n);
        --m_level;
        return p;
    }

    // Used wherever SQL needs a boolean: a number, text or bare field would be true or false by
    // the database's own rules, so it is refused. The position in the message is one-based.
    std::optional<Piece> condition(const FormulaNode& n)
    {
        auto p = piece(n);
        if (p && !p->condition)
            return fail(QStringLiteral("a yes/no condition is needed at position %1, not %2")
                            .arg(n.position + 1)
                            .arg(describe(*p)));
        return p;
    }

    // The first failure message; it stays empty while every step succeeds.
    QString error;

private:
    std::optional<Piece> dispatch(const FormulaNode& n)
    {
        switch (n.kind) {
        case FormulaNode::Kind::Field:
            return field(n);
        case FormulaNode::Kind::Text:
            return literal(n.text, ValueType::Text);
        case FormulaNode::Kind::Number:
            return literal(numberValue(n.number), ValueType::Number);
        case FormulaNode::Kind::FormulaRef:
            return formulaRef(n);
        case FormulaNode::Kind::Call:
            return call(n);
        case FormulaNode::Kind::Unary:
            return unary(n);
        case FormulaNode::Kind::Binary:
            return binary(n);
        }
        return std::nullopt;
    }

    std::optional<Piece> fail(const QString& message)
    {
        if (error.isEmpty())
            error = message;
        return std::nullopt;
    }

    static QString describe(const Piece& p)
    {
        if (p.literal)
            return p.type == ValueType::Text
                       ? QStringLiteral("the text '%1'").arg(p.literalValue.toString())
                       : QStringLiteral("the value %1").arg(p.literalValue.toString());
        if (p.column)
            return QStringLiteral("a bare field");
        return p.type == ValueType::Text ? QStringLiteral("a text") : QStringLiteral("a number");
    }

    // Every literal becomes a bound ? marker and is never written into the SQL text.
    static Piece literal(QVariant value, ValueType type)
    {
        // An empty text binds as '' (a null QString would bind as NULL and match nothing).
        if (value.typeId() == QMetaType::QString && value.toString().isNull())
            value = QString(QLatin1String(""));
        Piece p;
        p.sql = QStringLiteral("?");
        p.values = {value};
        p.type = type;
        p.literal = true;
        p.literalValue = value;
        return p;
    }

    // Yes/no pieces carry type Number.
    static Piece condition(const QString& sql, const QVariantList& values)
    {
        Piece p;
        p.sql = sql;
        p.values = values;
        p.type = ValueType::Number;
        p.condition = true;
        return p;
    }

    std::optional<Piece> field(const FormulaNode& n)
    {
        // An index outside the symbols' column list is refused before it is used.
        if (n.column < 0 || n.column >= m_symbols.columns.size())
            return fail(QStringLiteral("unknown field %1").arg(n.reference()));
        const FieldInfo& info = m_symbols.columns.at(n.column);
        // A yes/no column reads as 1 for yes whatever number the database keeps for true.
        if (info.type == ValueType::Bool)
            return condition(QStringLiteral("(coalesce(%1,0) <> 0)").arg(info.sql()), {});
        // Other columns stay bare and flagged, which lets comparisons leave them unwrapped so an
        // index can serve them.
        Piece p;
        p.type = info.type;
        p.sql = info.sql();
        p.column = true;
        return p;
    }

    std::optional<Piece> formulaRef(const FormulaNode& n)
    {
        // Named formula values are texts and bind as text literals. A computed field is translated
        // in place from its expression. Its key stays in m_inProgress during the expansion, so a
        // field that reaches itself, directly or through another, fails instead of recursing
        // without end; using one field twice side by side is allowed.
        const QString key = n.name.toLower();
        if (m_symbols.formulas.contains(key))
            return literal(m_symbols.formulas.value(key), ValueType::Text);
        const FormulaPtr expression = m_symbols.computed.value(key);
        if (!expression || m_inProgress.contains(key))
            return fail(QStringLiteral("the formula {@%1} cannot be used here").arg(n.name));
        m_inProgress.insert(key);
        auto p = piece(*expression);
        m_inProgress.remove(key);
        return p;
    }

    std::optional<QList<Piece>> arguments(const FormulaNode& n)
    {
        QList<Piece> out;
        // Stops at the first argument that fails; its message is already in error.
        for (const FormulaPtr& a : n.args) {
            auto p = piece(*a);
            if (!p)
                return std::nullopt;
            out.append(*p);
        }
        return out;
    }

    // Each arg() call fills the lowest remaining %n, so args must come in the order of their
    // markers, and their values are appended in that same order.
    static Piece wrap(const QString& pattern, const QList<Piece>& args, ValueType type)
    {
        Piece p;
        p.sql = pattern;
        for (const Piece& a : args) {
            p.sql = p.sql.arg(a.sql);
            p.values += a.values;
        }
        p.type = type;
        return p;
    }

    // A literal keeps its bare ? because the bound value already is the text; other pieces read
    // NULL as an empty text.
    static QString textOf(const Piece& p)
    {
        if (p.literal)
            return p.sql;
        // A number joined to a text is cast first: the server has no implicit number-to-text.
        return p.type == ValueType::Text
                   ? QStringLiteral("coalesce(%1,'')").arg(p.sql)
                   : QStringLiteral("coalesce(cast(%1 as text),'')").arg(p.sql);
    }

    // Once wrapped, the piece is no longer a bare column.
    static Piece textPiece(Piece p)
    {
        p.sql = textOf(p);
        p.column = false;
        return p;
    }

    std::optional<Piece> call(const FormulaNode& n)
    {
        // date and iif look at their argument nodes themselves, so they bypass the common argument
        // translation.
        if (n.name == QLatin1String("date"))
            return dateCall(n);
        if (n.name == QLatin1String("iif"))
            return iif(n);
        auto args = arguments(n);
        if (!args)
            return std::nullopt;
        const QString& f = n.name;
        // Dates are kept as yyyy-mm-dd; the parts are read from that text on either database.
        static const QHash<QString, QString> parts = {
            {QStringLiteral("year"), QStringLiteral("1,4")},
            {QStringLiteral("month"), QStringLiteral("6,2")},
            {QStringLiteral("day"), QStringLiteral("9,2")}};
        // The date text is cut by position: month takes 2 characters from the 6th of yyyy-mm-dd.
        // asDate first reduces the argument to that ten-character form.
        if (parts.contains(f)) {
            auto date = asDate(args->at(0));
            if (!date)
                return std::nullopt;
            return wrap(QStringLiteral("cast(substr(%1,") + parts.value(f) +
                            QStringLiteral(") as integer)"),
                        {*date}, ValueType::Number);
        }
        // The argument is made text first, so a number is cast and a NULL trims to an empty text.
        if (f == QLatin1String("trimright") || f == QLatin1String("trim")) {
            (*args)[0].sql = textOf(args->at(0));
            return wrap(f == QLatin1String("trim") ? QStringLiteral("trim(%1)")
                                                   : QStringLiteral("rtrim(%1)"),
                        *args, ValueType::Text);
        }
        if (f == QLatin1String("upper") || f == QLatin1String("lower"))
            return wrap(f + QStringLiteral("(%1)"), *args, ValueType::Text);
        if (f == QLatin1String("len"))
            return wrap(QStringLiteral("length(%1)"), *args, ValueType::Number);
        if (f == QLatin1String("val"))
            return wrap(QStringLiteral("cast(%1 as double precision)"), *args, ValueType::Number);
        // With any other number of arguments, totext falls through to the refusal below.
        if (f == QLatin1String("totext") && args->size() == 1)
            return wrap(QStringLiteral("cast(%1 as text)"), *args, ValueType::Text);
        // Marked as yes/no, so it can stand alone as a condition.
        if (f == QLatin1String("isnull")) {
            Piece p = wrap(QStringLiteral("(%1 is null)"), *args, ValueType::Number);
            p.condition = true;
            return p;
        }
        return fail(QStringLiteral("%1() cannot be used in a selection").arg(f));
    }

    std::optional<Piece> iif(const FormulaNode& n)
    {
        // Each later part is translated only if the earlier ones succeeded, so the error names the
        // first fault. The result takes the then-branch's type and counts as a condition only when
        // both branches are conditions.
        auto test = condition(*n.args.at(0));
        auto a = test ? piece(*n.args.at(1)) : std::nullopt;
        auto b = a ? piece(*n.args.at(2)) : std::nullopt;
        if (!b)
            return std::nullopt;
        Piece p =
            wrap(QStringLiteral("(case when %1 then %2 else %3 end)"), {*test, *a, *b}, a->type);
        p.condition = a->condition && b->condition;
        return p;
    }

    std::optional<Piece> dateCall(const FormulaNode& n)
    {
        // One argument turns a text or date into a date.
        if (n.args.size() == 1) {
            auto args = arguments(n);
            if (!args)
                return std::nullopt;
            return asDate(args->at(0));
        }
        int ymd[3] = {0, 0, 0};
        // Three arguments must be number literals with no fraction, since the date is built here
        // and bound as an ISO text; QDate then refuses values such as month 13 or day 31 of a
        // 30-day month.
        for (int i = 0; i < 3; ++i) {
            const FormulaNode& a = *n.args.at(i);
            if (a.kind != FormulaNode::Kind::Number || a.number != std::floor(a.number))
                return fail(QStringLiteral("date() takes three whole numbers: year, month, day"));
            ymd[i] = int(a.number);
        }
        const QDate d(ymd[0], ymd[1], ymd[2]);
        if (!d.isValid())
            return fail(QStringLiteral("date(%1,%2,%3) is not a valid date")
                            .arg(ymd[0])
                            .arg(ymd[1])
                            .arg(ymd[2]));
        return literal(d.toString(Qt::ISODate), ValueType::Date);
    }

    // Dates compare by their date part only, whatever time a column may carry; an empty text
    // is no date.
    std::optional<Piece> asDate(const Piece& p)
    {
        if (p.type == ValueType::Number)
            return fail(QStringLiteral("a number cannot be compared with a date"));
        // Literal texts are parsed here and rebound as ISO dates, so a bad date is reported before
        // the query runs.
        if (p.literal) {
            if (p.type == ValueType::Date)
                return p;
            const QDate d = parseDate(p.literalValue.toString());
            if (!d.isValid())
                return fail(QStringLiteral("'%1' is not a date").arg(p.literalValue.toString()));
            return literal(d.toString(Qt::ISODate), ValueType::Date);
        }
        // The SQL repeats %1, so the piece's values are bound twice around the noDate marker, in
        // marker order. An empty text sorts below noDate and gives NULL, as NULL does; any other
        // value keeps its first ten characters, which drops a time.
        Piece out;
        out.sql =
            QStringLiteral("(case when %1 >= ? then substr(cast(%1 as text),1,10) end)").arg(p.sql);
        out.values = p.values + QVariantList{noDate} + p.values;
        out.type = ValueType::Date;
        return out;
    }

    std::optional<Piece> unary(const FormulaNode& n)
    {
        if (n.name == QLatin1String("not")) {
            // A missing value makes the inner condition false, so "not" is true, as in a band.
            auto inner = condition(*n.args.at(0));
            if (!inner)
                return std::nullopt;
            // is not true is true for both false and NULL, whereas a plain not would keep NULL.
            return condition(QStringLiteral("(%1 is not true)").arg(inner->sql), inner->values);
        }
        auto args = arguments(n);
        if (!args)
            return std::nullopt;
        // Any other unary operator is taken as negation.
        return wrap(QStringLiteral("(-%1)"), *args, ValueType::Number);
    }

    std::optional<Piece> binary(const FormulaNode& n)
    {
        const QString& op = n.name;
        if (op == QLatin1String("and") || op == QLatin1String("or"))
            return logical(n);
        if (isComparison(op)) {
            auto args = arguments(n);
            if (!args)
                return std::nullopt;
            return comparison(op, args->at(0), args->at(1));
        }
        return arithmetic(n);
    }

    // and/or over any number of conditions; x = 'a' or x = 'b' ... becomes x in ('a','b',...).
    std::optional<Piece> logical(const FormulaNode& n)
    {
        // Only or merges equalities into lists; with and, each argument must be a condition.
        const bool isOr = n.name == QLatin1String("or");
        QList<Piece> terms;
        QHash<QString, int> lists; // the value side's SQL -> index in terms
        QList<QVariantList> listValues;
        for (const FormulaPtr& a : n.args) {
            if (isOr) {
                // inListMember returns nothing both for an argument that cannot merge and for a
                // failed translation, so error tells the two apart.
                const auto member = inListMember(*a);
                if (!error.isEmpty())
                    return std::nullopt;
                if (member) {
                    // The key is the side's SQL plus its type; a match appends the value to the
                    // earlier group, which keeps its first position. Example: x = 'a' or y = 1 or
                    // x = 'b' gives two terms, x with values a and b, and y with 1.
                    const QString key =
                        member->first.sql + QString::number(int(member->first.type));
                    const auto it = lists.constFind(key);
                    if (it != lists.cend()) {
                        listValues[*it].append(member->second);
                        continue;
                    }
                    lists.insert(key, int(terms.size()));
                    terms.append(member->first);
                    listValues.append({member->second});
                    continue;
                }
            }
            auto p = condition(*a);
            if (!p)
                return std::nullopt;
            terms.append(*p);
            // Terms that are not lists carry an empty value list, keeping both lists in step by
            // index.
            listValues.append(QVariantList());
        }
        // Groups become = or in conditions only here, once all their values are known.
        for (int i = 0; i < terms.size(); ++i)
            if (!listValues.at(i).isEmpty())
                terms[i] = inList(terms.at(i), listValues.at(i));
        return joined(terms, 0, int(terms.size()),
                      isOr ? QStringLiteral(" or ") : QStringLiteral(" and "));
    }

    // A comparison x = literal whose x may share an in list: x's piece and the literal's value.
    std::optional<std::pair<Piece, QVariant>> inListMember(const FormulaNode& n)
    {
        // Only = with exactly one literal side qualifies.
        if (n.kind != FormulaNode::Kind::Binary || n.name != QLatin1String("="))
            return std::nullopt;
        auto args = arguments(n);
        if (!args)
            return std::nullopt;
        const Piece& a = args->at(0);
        const Piece& b = args->at(1);
        if (a.literal == b.literal)
            return std::nullopt;
        const Piece& side = a.literal ? b : a;
        const Piece& value = a.literal ? a : b;
        // The side must bind no values of its own, since inList keeps only its SQL and the list
        // values; it must also have the literal's type.
        if (!side.values.isEmpty() || side.condition || side.type != value.type)
            return std::nullopt;
        if (side.type == ValueType::Text && value.literalValue.toString().isEmpty())
            return std::nullopt; // a missing text matches '': compared on its own
        // Dates and other types are left to comparison(), which has its own range forms.
        if (side.type != ValueType::Text && side.type != ValueType::Number)
            return std::nullopt;
        return std::pair{side, value.literalValue};
    }

    static Piece inList(const Piece& side, const QVariantList& values)
    {
        // Text compares caselessly, as textComparison does, so merging keeps the result unchanged.
        // One value gives (x = ? collate nocase); several give (x collate nocase in (?,?,...)).
        QStringList markers(values.size(), QStringLiteral("?"));
        const QString collation = side.type == ValueType::Text ? caseless : QString();
        if (values.size() == 1)
            return condition(QStringLiteral("(%1 = ?%2)").arg(side.sql, collation), values);
        return condition(
            QStringLiteral("(%1%2 in (%3))").arg(side.sql, collation, markers.join(u',')), values);
    }

    // Long chains are split in halves, so neither database meets a deep expression.
    static Piece joined(const QList<Piece>& terms, int first, int last, const QString& op)
    {
        // Up to 16 terms join flat; longer lists split recursively, so 40 terms become halves of
        // 20, each split into 10 and 10, and nesting grows only with the logarithm of the count. A
        // single term is returned as it is.
        constexpr int flat = 16;
        if (last - first == 1)
            return terms.at(first);
        QStringList sql;
        QVariantList values;
        if (last - first <= flat) {
            for (int i = first; i < last; ++i) {
                sql.append(terms.at(i).sql);
                values += terms.at(i).values;
            }
        } else {
            const int middle = first + (last - first) / 2;
            for (const Piece& half :
                 {joined(terms, first, middle, op), joined(terms, middle, last, op)}) {
                sql.append(half.sql);
                values += half.values;
            }
        }
        return condition(QLatin1Char('(') + sql.join(op) + QLatin1Char(')'), values);
    }

    // + - * / & left to right, as a band computes them; a text on either side joins texts.
    std::optional<Piece> arithmetic(const FormulaNode& n)
    {
        auto args = arguments(n);
        if (!args)
            return std::nullopt;
        for (const Piece& a : *args)
            if (a.type == ValueType::Date)
                return fail(QStringLiteral("date arithmetic cannot be used in a selection"));
        // Any / in the chain casts only the first operand to double precision, unless that operand
        // is text.
        const bool divides = n.ops.contains(QStringLiteral("/"));
        Piece result = args->at(0);
        // Whole numbers divide as in a band: 7 / 2 is 3.5, and nothing for a division by 0.
        if (divides && result.type != ValueType::Text)
            result =
                wrap(QStringLiteral("cast(%1 as double precision)"), {result}, ValueType::Number);
        QStringList parts = {result.sql};
        QVariantList values = result.values;
        bool text = result.type == ValueType::Text;
        for (qsizetype i = 1; i < args->size(); ++i) {
            const QString op = n.opBefore(i);
            Piece next = args->at(i);
            // + becomes a text join once either the result so far or the next operand is text; &
            // always joins.
            const bool joinsText =
                op == QLatin1String("&") ||
                (op == QLatin1String("+") && (text || next.type == ValueType::Text));
            // At the first join after numbers, everything so far collapses into one text
            // expression. Example: a + 'x' with a number column a gives (coalesce(cast(a as
            // text),'') || ?).
            if (joinsText && (i == 1 || !text)) {
                // What came before becomes one text; a missing one reads as empty.
                Piece before;
                before.sql = parts.size() > 1
                                 ? QLatin1Char('(') + parts.join(QString()) + QLatin1Char(')')
                                 : parts.first();
                // Only a lone literal first operand stays a bare ?; anything else is coalesced or
                // cast.
                before.literal = i == 1 && result.literal;
                before.type = text ? ValueType::Text : ValueType::Number;
                parts = {textOf(before)};
            } else if (!joinsText && text && parts.size() > 1) {
                parts = {QLatin1Char('(') + parts.join(QString()) + QLatin1Char(')')};
            }
            if (joinsText) {
                parts.append(QStringLiteral(" || ") + textOf(next));
            } else {
                // nullif makes a division by zero give NULL instead of an error.
                if (op == QLatin1String("/"))
                    next.sql = QStringLiteral("nullif(%1,0)").arg(next.sql);
                parts.append(QLatin1Char(' ') + op + QLatin1Char(' ') + next.sql);
            }
            values += next.values;
            // After an arithmetic operator, the running result counts as a number again.
            text = joinsText;
        }
        Piece p;
        p.sql = QLatin1Char('(') + parts.join(QString()) + QLatin1Char(')');
        p.values = values;
        p.type = text ? ValueType::Text : ValueType::Number;
        return p;
    }

    std::optional<Piece> comparison(const QString& op, const Piece& left, const Piece& right)
    {
        if (left.condition || right.condition)
            return fail(QStringLiteral("a yes/no condition cannot be compared"));
        if (left.type == ValueType::Date || right.type == ValueType::Date)
            return dateComparison(op, left, right);
        // Two numbers compare plainly, two texts caselessly, and a number with a text goes through
        // mixedComparison.
        const bool leftText = left.type == ValueType::Text;
        const bool rightText = right.type == ValueType::Text;
        if (!leftText && !rightText)
            return compared(op, left, right, QString());
        if (leftText && rightText)
            return textComparison(op, left, right);
        return mixedComparison(op, left, right);
    }

    static Piece compared(const QString& op, const Piece& left, const Piece& right,
                          const QString& collation)
    {
        // The collation follows the right operand, as in (a = ? collate nocase); values go left
        // then right, as in the SQL.
        return condition(QStringLiteral("(%1 %2 %3%4)").arg(left.sql, op, right.sql, collation),
                         left.values + right.values);
    }

    // Two columns compare directly, so an index serves a join. Against a literal, a missing
    // text reads as empty: that matters only where '' could compare true.
    static Piece textComparison(const QString& op, const Piece& left, const Piece& right)
    {
        // Two literals, or two non-literals, compare bare.
        if (left.literal == right.literal)
            return compared(op, left, right, caseless);
        const Piece& value = left.literal ? left : right;
        // towardValue reads the comparison with the non-literal on the left, so 'x' > name is
        // checked as name < 'x'.
        const QString towardValue = left.literal ? mirrored(op) : op;
        // Only with =, > or >= against a non-empty literal can neither NULL nor '' match, so the
        // column stays bare; otherwise a missing text is coalesced to '', and name <> 'x' then
        // also finds rows without a name.
        const bool emptyCanMatch =
            value.literalValue.toString().isEmpty() || towardValue == QLatin1String("<>") ||
            towardValue == QLatin1String("<") || towardValue == QLatin1String("<=");
        if (!emptyCanMatch)
            return compared(op, left, right, caseless);
        return compared(op, textPiece(left), textPiece(right), caseless);
    }

    std::optional<Piece> dateComparison(const QString& op, const Piece& left, const Piece& right)
    {
        // The right side is converted only once the left side has succeeded.
        auto l = asDate(left);
        auto r = l ? asDate(right) : std::nullopt;
        if (!r)
            return std::nullopt;
        // A column against a date: a range on the column itself, which its index can serve.
        if (left.column != right.column && (left.literal || right.literal)) {
            // Exactly one side is a bare column and the other a literal, already turned into an
            // ISO date above; towardValue puts the column on the left.
            const Piece& column = left.column ? left : right;
            const QString towardValue = left.column ? op : mirrored(op);
            const QDate day =
                QDate::fromString((left.column ? *r : *l).literalValue.toString(), Qt::ISODate);
            if (auto range = dateRange(column, towardValue, day))
                return range;
        }
        // <> has no range form; it and the remaining cases compare the converted date texts.
        return compared(op, *l, *r, QString());
    }

    // Ranges on the raw column cover values that carry a time: > day becomes >= the next day, and
    // = day runs from the day up to just before the next, so a value later that day still matches.
    // The noDate lower bound keeps empty texts out of < and <=.
    static std::optional<Piece> dateRange(const Piece& column, const QString& op, QDate day)
    {
        const QString from = day.toString(Qt::ISODate);
        const QString next = day.addDays(1).toString(Qt::ISODate);
        const QString& c = column.sql;
        if (op == QLatin1String(">="))
            return condition(QStringLiteral("(%1 >= ?)").arg(c), {from});
        if (op == QLatin1String(">"))
            return condition(QStringLiteral("(%1 >= ?)").arg(c), {next});
        if (op == QLatin1String("<"))
            return condition(QStringLiteral("(%1 >= ? and %1 < ?)").arg(c), {noDate, from});
        if (op == QLatin1String("<="))
            return condition(QStringLiteral("(%1 >= ? and %1 < ?)").arg(c), {noDate, next});
        if (op == QLatin1String("="))
            return condition(QStringLiteral("(%1 >= ? and %1 < ?)").arg(c), {from, next});
        return std::nullopt;
    }

    // A number against a text: a typed number in quotes compares as a number, a number
    // against a text column as text.
    std::optional<Piece> mixedComparison(const QString& op, Piece left, Piece right)
    {
        // text and number refer into the copied left and right, so replacing one of them changes
        // what is compared below.
        Piece& text = left.type == ValueType::Text ? left : right;
        Piece& number = left.type == ValueType::Text ? right : left;
        bool isNumber = false;
        const double n =
            text.literal ? text.literalValue.toString().trimmed().toDouble(&isNumber) : 0;
        // A literal text that reads as a number, such as ' 12 ', becomes the number 12, and both
        // sides compare as numbers.
        if (text.literal && isNumber) {
            text = literal(numberValue(n), ValueType::Number);
        } else if (number.literal) {
            number = literal(number.literalValue.toString(), ValueType::Text);
            return compared(op, textPiece(left), textPiece(right), caseless);
        } else {
            // Otherwise the text side is cast to numeric.
            text.sql = QStringLiteral("cast(%1 as numeric)").arg(text.sql);
        }
        return compared(op, left, right, QString());
    }

    const ReportSymbols& m_symbols;
    // Computed fields being expanded, by lower-case name.
    QSet<QString> m_inProgress;
    // Current nesting depth within piece().
    int m_level = 0;
};

} // namespace

std::optional<SqlText> SqlCondition::translate(const FormulaNode& tree,
                                               const ReportSymbols& symbols, QString* error)
{
    Translator t(symbols);
    // The whole formula must be a yes/no condition.
    const auto p = t.condition(tree);
    if (!p) {
        *error = t.error;
        return std::nullopt;
    }
    // The values come in the order of the ? markers in the SQL.
    return SqlText{p->sql, p->values};
}
