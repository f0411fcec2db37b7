/*
 * Checks a parsed formula tree against the report's symbols and readies it for evaluation. Each
 * field gets the index of the column that carries it, each named formula becomes a constant value
 * or a link to its computed expression, and each call is checked for its name, argument count and
 * where it may be used. The walk goes depth first, children before parent, and compile() then
 * stores operator and function codes and whether the node's value depends on the current row
 * alone. Columns and memo slots are appended to the shared ReportSymbols, so formulas bound
 * through one binder share them.
 */
#include "FormulaBinder.h"

#include <QHash>

#include <cmath>

namespace
{

// Fewest and most arguments a function accepts.
struct Arity {
    int min;
    int max;
};

const QHash<QString, Arity>& functions()
{
    // Keys are lower case, and checkCall looks the node's name up as it stands; a name missing
    // here is refused as an unknown function.
    static const QHash<QString, Arity> table = {
        {QStringLiteral("date"), {1, 3}},         {QStringLiteral("month"), {1, 1}},
        {QStringLiteral("year"), {1, 1}},         {QStringLiteral("day"), {1, 1}},
        {QStringLiteral("trimright"), {1, 1}},    {QStringLiteral("trim"), {1, 1}},
        {QStringLiteral("upper"), {1, 1}},        {QStringLiteral("lower"), {1, 1}},
        {QStringLiteral("len"), {1, 1}},          {QStringLiteral("val"), {1, 1}},
        {QStringLiteral("totext"), {1, 2}},       {QStringLiteral("isnull"), {1, 1}},
        {QStringLiteral("runningsum"), {1, 1}},   {QStringLiteral("iif"), {3, 3}},
        {QStringLiteral("sum"), {1, 1}},          {QStringLiteral("count"), {0, 1}},
        {QStringLiteral("min"), {1, 1}},          {QStringLiteral("max"), {1, 1}},
        {QStringLiteral("avg"), {1, 1}},          {QStringLiteral("pagenumber"), {0, 0}},
        {QStringLiteral("totalpages"), {0, 0}},   {QStringLiteral("printdate"), {0, 0}},
        {QStringLiteral("recordnumber"), {0, 0}}, {QStringLiteral("repeated"), {0, 0}},
        {QStringLiteral("reporttitle"), {0, 0}}};
    return table;
}

using Op = FormulaNode::Op;
using Fn = FormulaNode::Fn;

Op opOf(const QString& name)
{
    static const QHash<QString, Op> table = {
        {QStringLiteral("and"), Op::And},  {QStringLiteral("or"), Op::Or},
        {QStringLiteral("="), Op::Eq},     {QStringLiteral("<>"), Op::Ne},
        {QStringLiteral("<"), Op::Lt},     {QStringLiteral(">"), Op::Gt},
        {QStringLiteral("<="), Op::Le},    {QStringLiteral(">="), Op::Ge},
        {QStringLiteral("+"), Op::Add},    {QStringLiteral("-"), Op::Sub},
        {QStringLiteral("*"), Op::Mul},    {QStringLiteral("/"), Op::Div},
        {QStringLiteral("&"), Op::Concat}, {QStringLiteral("not"), Op::Not}};
    // Unknown names give Op::None; "not" is listed too, though unary nodes set it directly in
    // compile().
    return table.value(name, Op::None);
}

Fn fnOf(const QString& name)
{
    static const QHash<QString, Fn> table = {{QStringLiteral("sum"), Fn::Sum},
                                             {QStringLiteral("count"), Fn::Count},
                                             {QStringLiteral("min"), Fn::Min},
                                             {QStringLiteral("max"), Fn::Max},
                                             {QStringLiteral("avg"), Fn::Avg},
                                             {QStringLiteral("pagenumber"), Fn::PageNumber},
                                             {QStringLiteral("totalpages"), Fn::TotalPages},
                                             {QStringLiteral("printdate"), Fn::PrintDate},
                                             {QStringLiteral("recordnumber"), Fn::RecordNumber},
                                             {QStringLiteral("runningsum"), Fn::RunningSum},
                                             {QStringLiteral("repeated"), Fn::Repeated},
                                             {QStringLiteral("reporttitle"), Fn::ReportTitle},
                                             {QStringLiteral("date"), Fn::Date},
                                             {QStringLiteral("month"), Fn::Month},
                                             {QStringLiteral("year"), Fn::Year},
                                             {QStringLiteral("day"), Fn::Day},
                                             {QStringLiteral("iif"), Fn::Iif},
                                             {QStringLiteral("isnull"), Fn::IsNull},
                                             {QStringLiteral("val"), Fn::Val},
                                             {QStringLiteral("trimright"), Fn::TrimRight},
                                             {QStringLiteral("trim"), Fn::Trim},
                                             {QStringLiteral("upper"), Fn::Upper},
                                             {QStringLiteral("lower"), Fn::Lower},
                                             {QStringLiteral("len"), Fn::Len},
                                             {QStringLiteral("totext"), Fn::ToText}};
    // Names not in the table give Fn::None.
    return table.value(name, Fn::None);
}

// Operators and functions by number, and whether the value depends on the row alone.
void compile(FormulaNode& node)
{
    // Row-only starts as the AND of the children's flags, so one summary anywhere below makes the
    // whole node depend on more than its row.
    bool rowOnly = true;
    for (const FormulaPtr& arg : std::as_const(node.args))
        rowOnly = rowOnly && arg->rowOnly;
    switch (node.kind) {
    case FormulaNode::Kind::Unary:
        // Any unary operator other than not is read as minus.
        node.op = node.name == QLatin1String("not") ? Op::Not : Op::Negate;
        break;
    case FormulaNode::Kind::Binary:
        node.op = opOf(node.name);
        // opsBefore keeps, for each argument after the first, the operator written before it: a +
        // b - c gives Add, Sub. Clearing it first keeps a second binding from appending the
        // operators twice.
        node.opsBefore.clear();
        for (qsizetype i = 1; i < node.args.size(); ++i)
            node.opsBefore.append(opOf(node.opBefore(i)));
        break;
    case FormulaNode::Kind::Call:
        node.fn = fnOf(node.name);
        // Summaries, page values and running sums draw on other rows or the page, so such a call
        // is never row-only, whatever its arguments.
        rowOnly = rowOnly && !FormulaBinder::isAggregate(node.name) &&
                  !FormulaBinder::isPageValue(node.name) && node.fn != Fn::RunningSum;
        break;
    case FormulaNode::Kind::FormulaRef:
        // A constant formula is row-only; a computed one takes its target's flag, already set
        // because bindFormulaRef binds the target first. A reference with no target reads as not
        // row-only.
        rowOnly = node.isConstant || (node.target && node.target->rowOnly);
        break;
    default:
        break;
    }
    node.rowOnly = rowOnly;
}

} // namespace

bool FormulaBinder::isAggregate(const QString& function)
{
    static const QStringList names = {QStringLiteral("sum"), QStringLiteral("count"),
                                      QStringLiteral("min"), QStringLiteral("max"),
                                      QStringLiteral("avg")};
    // Matches lower-case names exactly.
    return names.contains(function);
}

bool FormulaBinder::isPageValue(const QString& function)
{
    static const QStringList names = {QStringLiteral("pagenumber"), QStringLiteral("totalpages"),
                                      QStringLiteral("printdate"),  QStringLiteral("recordnumber"),
                                      QStringLiteral("repeated"),   QStringLiteral("reporttitle")};
    return names.contains(function);
}

bool FormulaBinder::bind(const FormulaPtr& tree, Use use, QString* error)
{
    // A null tree counts as bound, so an absent formula needs no separate check.
    return !tree || bindNode(*tree, use, false, 1, error);
}

// level counts the nodes above, through formulas named inside formulas.
bool FormulaBinder::bindNode(FormulaNode& node, Use use, bool insideAggregate, int level,
                             QString* error)
{
    // The level rises by one for each child and for each named formula, so a long chain of
    // formulas naming formulas fails here instead of recursing further.
    if (level > FormulaNode::MaxDepth) {
        *error = QStringLiteral("the formula nests more than %1 levels deep, counting the "
                                "formulas it names")
                     .arg(FormulaNode::MaxDepth);
        return false;
    }
    switch (node.kind) {
    case FormulaNode::Kind::Field:
        // Field and formula nodes have no arguments to walk, so they are compiled and returned at
        // once.
        if (!bindField(node, error))
            return false;
        compile(node);
        return true;
    case FormulaNode::Kind::FormulaRef:
        if (!bindFormulaRef(node, use, insideAggregate, level, error))
            return false;
        compile(node);
        return true;
    case FormulaNode::Kind::Call:
        if (!checkCall(node, use, insideAggregate, error))
            return false;
        // Once inside a summary, every node below carries the flag, so in sum(sum(x)) the inner
        // call is refused when it is checked.
        insideAggregate = insideAggregate || isAggregate(node.name);
        break;
    default:
        break;
    }
    // Children are bound before compile() runs, because compile() reads their row-only flags.
    for (const FormulaPtr& arg : std::as_const(node.args))
        if (!bindNode(*arg, use, insideAggregate, level + 1, error))
            return false;
    compile(node);
    return true;
}

bool FormulaBinder::bindField(FormulaNode& node, QString* error)
{
    // The catalog lookup ignores letter case.
    const FieldInfo* info = m_symbols.catalog.find(node.table, node.name);
    if (!info) {
        *error = m_symbols.catalog.tableName(node.table).isEmpty()
                     ? QStringLiteral("unknown field %1: the report has no table '%2'")
                           .arg(node.reference(), node.table)
                     : QStringLiteral("unknown field %1").arg(node.reference());
        return false;
    }
    // Columns are compared in the catalog's spelling, so {s.name} and {S.NAME} share one index.
    // The first field bound gets column 0, a second, different field gets 1, and the first field
    // named again gets 0.
    for (int i = 0; i < m_symbols.columns.size(); ++i) {
        const FieldInfo& c = m_symbols.columns.at(i);
        if (c.alias == info->alias && c.field == info->field) {
            node.column = i;
            return true;
        }
    }
    // A new column goes at the end, so its index is the size before the append.
    node.column = int(m_symbols.columns.size());
    m_symbols.columns.append(*info);
    return true;
}

bool FormulaBinder::bindFormulaRef(FormulaNode& node, Use use, bool insideAggregate, int level,
                                   QString* error)
{
    // Formula names ignore case, and a value in formulas is found before a computed formula of the
    // same name.
    const QString key = node.name.toLower();
    const auto formula = m_symbols.formulas.constFind(key);
    if (formula != m_symbols.formulas.cend()) {
        node.isConstant = true;
        node.constant = formula.value();
        return true;
    }
    const FormulaPtr expression = m_symbols.computed.value(key);
    if (!expression) {
        *error = QStringLiteral("unknown formula {@%1}").arg(node.name);
        return false;
    }
    // m_inProgress holds the formulas being bound on the current path, so meeting one again means
    // a cycle, such as @a naming @b naming @a. Removing the key afterwards lets two separate
    // references to one formula both bind.
    if (m_inProgress.contains(key)) {
        *error = QStringLiteral("the formula {@%1} refers to itself").arg(node.name);
        return false;
    }
    m_inProgress.insert(key);
    // The target is bound with the caller's use and summary flag, so every reference checks it
    // again under the rules of the place that names it.
    const bool ok = bindNode(*expression, use, insideAggregate, level + 1, error);
    m_inProgress.remove(key);
    // The link is set even when binding failed.
    node.target = expression.get();
    // A row-only computed formula gets one memo slot, where the evaluator keeps its value per row;
    // later references see memoSlot set and reuse it.
    if (ok && expression->rowOnly && expression->memoSlot < 0)
        expression->memoSlot = m_symbols.memoSlots++;
    return ok;
}

bool FormulaBinder::checkCall(const FormulaNode& node, Use use, bool insideAggregate,
                              QString* error) const
{
    const auto it = functions().constFind(node.name);
    if (it == functions().cend()) {
        *error = QStringLiteral("unknown function %1()").arg(node.name);
        return false;
    }
    const int count = int(node.args.size());
    // date() takes one or three arguments; two fits the 1 to 3 range, so it is refused on its own.
    if (count < it->min || count > it->max || (node.name == QLatin1String("date") && count == 2)) {
        *error = QStringLiteral("%1() does not take %2 argument(s)").arg(node.name).arg(count);
        return false;
    }
    // Only literal numbers can be checked here; for other arguments a fraction is caught when the
    // formula is evaluated, where it gives no date.
    if (node.name == QLatin1String("date") && count == 3) {
        for (const FormulaPtr& a : node.args) {
            if (a->kind == FormulaNode::Kind::Number && a->number != std::floor(a->number)) {
                *error = QStringLiteral("date() takes whole numbers for year, month and day, not "
                                        "%1")
                             .arg(a->number);
                return false;
            }
        }
    }
    // Summaries belong only in a band and never inside another summary; in a band the message
    // names the nesting, elsewhere the function.
    if (isAggregate(node.name) && (use != Use::Band || insideAggregate)) {
        *error = use == Use::Band ? QStringLiteral("a summary inside a summary")
                                  : QStringLiteral("%1() cannot be used here").arg(node.name);
        return false;
    }
    // runningsum() follows the same placement rule but is not a summary, so it does not mark the
    // nodes below it as inside one.
    if (node.name == QLatin1String("runningsum") && (use != Use::Band || insideAggregate)) {
        *error = QStringLiteral("runningsum() belongs in a band");
        return false;
    }
    // The format must be written as literal text; letter case is ignored, so "Money" is accepted.
    if (node.name == QLatin1String("totext") && count == 2) {
        static const QStringList formats = {QStringLiteral("money"), QStringLiteral("number"),
                                            QStringLiteral("integer"), QStringLiteral("date"),
                                            QStringLiteral("text")};
        const FormulaNode& f = *node.args.at(1);
        if (f.kind != FormulaNode::Kind::Text || !formats.contains(f.text.toLower())) {
            *error = QStringLiteral("totext() takes a format of money, number, integer, date or "
                                    "text as its second value");
            return false;
        }
    }
    // Page values pass in Row and Band use; only a selection refuses them.
    if (isPageValue(node.name) && use == Use::Selection) {
        *error = QStringLiteral("%1() cannot be used in a selection").arg(node.name);
        return false;
    }
    return true;
}
