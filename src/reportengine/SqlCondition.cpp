#include "SqlCondition.h"

#include <QDate>
#include <QSet>

namespace
{

struct Piece {
    QString sql;
    QVariantList values;
    ValueType type = ValueType::Text;
    bool literal = false;
    QVariant literalValue;
};

QVariant numberValue(double n)
{
    if (n == double(qint64(n)))
        return QVariant(qint64(n));
    return QVariant(n);
}

QDate parseDate(const QString& text)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    return d;
}

class Translator
{
public:
    explicit Translator(const ReportSymbols& symbols) : m_symbols(symbols) {}

    std::optional<Piece> piece(const FormulaNode& n)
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

    QString error;

private:
    std::optional<Piece> fail(const QString& message)
    {
        if (error.isEmpty())
            error = message;
        return std::nullopt;
    }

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

    std::optional<Piece> field(const FormulaNode& n)
    {
        if (n.column < 0 || n.column >= m_symbols.columns.size())
            return fail(QStringLiteral("unknown field %1").arg(n.reference()));
        const FieldInfo& info = m_symbols.columns.at(n.column);
        Piece p;
        p.type = info.type == ValueType::Bool ? ValueType::Number : info.type;
        // A yes/no column reads as 1 for yes whatever number the database keeps for true.
        p.sql = info.type == ValueType::Bool
                    ? QStringLiteral("(coalesce(%1,0) <> 0)").arg(info.sql())
                    : info.sql();
        return p;
    }

    std::optional<Piece> formulaRef(const FormulaNode& n)
    {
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
        for (const FormulaPtr& a : n.args) {
            auto p = piece(*a);
            if (!p)
                return std::nullopt;
            out.append(*p);
        }
        return out;
    }

    static Piece wrap(const QString& pattern, const QList<Piece>& args, ValueType type)
    {
        Piece p;
        p.sql = pattern;
        for (int i = 0; i < args.size(); ++i) {
            p.sql = p.sql.arg(args.at(i).sql);
            p.values += args.at(i).values;
        }
        p.type = type;
        return p;
    }

    static QString textOf(const Piece& p)
    {
        return p.literal ? p.sql : QStringLiteral("coalesce(%1,'')").arg(p.sql);
    }

    std::optional<Piece> call(const FormulaNode& n)
    {
        if (n.name == QLatin1String("date"))
            return dateCall(n);
        auto args = arguments(n);
        if (!args)
            return std::nullopt;
        const QString& f = n.name;
        static const QHash<QString, QString> parts = {
            {QStringLiteral("year"), QStringLiteral("%Y")},
            {QStringLiteral("month"), QStringLiteral("%m")},
            {QStringLiteral("day"), QStringLiteral("%d")}};
        if (parts.contains(f))
            return wrap(QStringLiteral("cast(strftime('%1', %2) as integer)")
                            .arg(parts.value(f), QStringLiteral("%1")),
                        *args, ValueType::Number);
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
            return wrap(QStringLiteral("cast(%1 as real)"), *args, ValueType::Number);
        if (f == QLatin1String("totext"))
            return wrap(QStringLiteral("cast(%1 as text)"), *args, ValueType::Text);
        if (f == QLatin1String("isnull"))
            return wrap(QStringLiteral("(%1 is null)"), *args, ValueType::Number);
        if (f == QLatin1String("iif"))
            return wrap(QStringLiteral("(case when %1 then %2 else %3 end)"), *args,
                        args->at(1).type);
        return fail(QStringLiteral("%1() cannot be used in a selection").arg(f));
    }

    std::optional<Piece> dateCall(const FormulaNode& n)
    {
        if (n.args.size() == 1) {
            auto args = arguments(n);
            if (!args)
                return std::nullopt;
            return asDate(args->at(0));
        }
        int ymd[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            const FormulaNode& a = *n.args.at(i);
            if (a.kind != FormulaNode::Kind::Number)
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

    // Dates compare by their date part only, whatever time a column may carry.
    std::optional<Piece> asDate(const Piece& p)
    {
        if (p.type == ValueType::Number)
            return fail(QStringLiteral("a number cannot be compared with a date"));
        if (p.literal) {
            if (p.type == ValueType::Date)
                return p;
            const QDate d = parseDate(p.literalValue.toString());
            if (!d.isValid())
                return fail(QStringLiteral("'%1' is not a date").arg(p.literalValue.toString()));
            return literal(d.toString(Qt::ISODate), ValueType::Date);
        }
        return wrap(QStringLiteral("date(%1)"), {p}, ValueType::Date);
    }

    std::optional<Piece> unary(const FormulaNode& n)
    {
        auto args = arguments(n);
        if (!args)
            return std::nullopt;
        if (n.name == QLatin1String("not"))
            return wrap(QStringLiteral("(not %1)"), *args, ValueType::Number);
        return wrap(QStringLiteral("(-%1)"), *args, ValueType::Number);
    }

    std::optional<Piece> binary(const FormulaNode& n)
    {
        auto args = arguments(n);
        if (!args)
            return std::nullopt;
        const QString& op = n.name;
        if (op == QLatin1String("and") || op == QLatin1String("or"))
            return wrap(QStringLiteral("(%1 ") + op + QStringLiteral(" %2)"), *args,
                        ValueType::Number);
        if (op == QLatin1String("&") || (op == QLatin1String("+") && isText(*args)))
            return wrap(QStringLiteral("(%1 || %2)"),
                        {textPiece(args->at(0)), textPiece(args->at(1))}, ValueType::Text);
        if (op == QLatin1String("+") || op == QLatin1String("-") || op == QLatin1String("*") ||
            op == QLatin1String("/")) {
            if (args->at(0).type == ValueType::Date || args->at(1).type == ValueType::Date)
                return fail(QStringLiteral("date arithmetic cannot be used in a selection"));
            return wrap(QStringLiteral("(%1 ") + op + QStringLiteral(" %2)"), *args,
                        ValueType::Number);
        }
        return comparison(op, args->at(0), args->at(1));
    }

    static bool isText(const QList<Piece>& args)
    {
        return args.at(0).type == ValueType::Text || args.at(1).type == ValueType::Text;
    }

    static Piece textPiece(Piece p)
    {
        p.sql = textOf(p);
        return p;
    }

    std::optional<Piece> comparison(const QString& op, const Piece& left, const Piece& right)
    {
        const QString pattern = QStringLiteral("(%1 ") + op + QStringLiteral(" %2)");
        if (left.type == ValueType::Date || right.type == ValueType::Date) {
            auto l = asDate(left);
            auto r = l ? asDate(right) : std::nullopt;
            if (!r)
                return std::nullopt;
            return wrap(pattern, {*l, *r}, ValueType::Number);
        }
        const bool leftText = left.type == ValueType::Text;
        const bool rightText = right.type == ValueType::Text;
        if (!leftText && !rightText)
            return wrap(pattern, {left, right}, ValueType::Number);
        if (leftText && rightText)
            return wrap(QStringLiteral("(%1 ") + op + QStringLiteral(" %2 collate nocase)"),
                        {textPiece(left), textPiece(right)}, ValueType::Number);
        return mixedComparison(op, left, right);
    }

    // A number against a text: a typed number in quotes compares as a number, a number
    // against a text column as text.
    std::optional<Piece> mixedComparison(const QString& op, Piece left, Piece right)
    {
        const QString pattern = QStringLiteral("(%1 ") + op + QStringLiteral(" %2)");
        Piece& text = left.type == ValueType::Text ? left : right;
        Piece& number = left.type == ValueType::Text ? right : left;
        bool isNumber = false;
        const double n =
            text.literal ? text.literalValue.toString().trimmed().toDouble(&isNumber) : 0;
        if (text.literal && isNumber) {
            text = literal(numberValue(n), ValueType::Number);
        } else if (number.literal) {
            number = literal(number.literalValue.toString(), ValueType::Text);
            return wrap(QStringLiteral("(%1 ") + op + QStringLiteral(" %2 collate nocase)"),
                        {textPiece(left), textPiece(right)}, ValueType::Number);
        } else {
            text.sql = QStringLiteral("cast(%1 as numeric)").arg(text.sql);
        }
        return wrap(pattern, {left, right}, ValueType::Number);
    }

    const ReportSymbols& m_symbols;
    QSet<QString> m_inProgress;
};

} // namespace

std::optional<SqlText> SqlCondition::translate(const FormulaNode& tree,
                                               const ReportSymbols& symbols, QString* error)
{
    Translator t(symbols);
    const auto p = t.piece(tree);
    if (!p) {
        *error = t.error;
        return std::nullopt;
    }
    return SqlText{p->sql, p->values};
}
