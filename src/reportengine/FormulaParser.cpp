/*
 * Turns formula text into a FormulaNode tree in two passes: a Lexer cuts the text into tokens, and
 * a recursive-descent Parser builds nodes from them, keeping only the first error together with
 * its 1-based position. Operators of one precedence are collected into a single Binary node whose
 * ops list holds each operator in order. Tree depth is bounded twice: finish refuses trees deeper
 * than MaxDepth, and nested bounds the parser's own recursion. parse runs both passes, parseSort
 * first strips a leading sign that sets the sort direction, and parseAssignment splits "name =
 * 'text'" at the first '=' and unquotes the value.
 */
#include "FormulaParser.h"

#include <QList>
#include <QRegularExpression>

namespace
{

// A successful run always ends the list with an End token, and advance never steps past the last
// token, so the parser's current() stays in range.
struct Token {
    enum class Type { End, Field, FormulaRef, Text, Number, Word, Symbol };
    Type type = Type::End;
    QString text;  // symbol, word, literal text, formula name
    QString table; // field reference
    double number = 0;
    int position = 0;
};

// Word and Symbol tokens reach the default case and are shown quoted, just like text literals.
QString describe(const Token& t)
{
    switch (t.type) {
    case Token::Type::End:
        return QStringLiteral("the end of the formula");
    case Token::Type::Field:
        return QStringLiteral("{%1.%2}").arg(t.table, t.text);
    case Token::Type::FormulaRef:
        return QStringLiteral("{@%1}").arg(t.text);
    case Token::Type::Text:
        return QStringLiteral("'%1'").arg(t.text);
    default:
        return QStringLiteral("'%1'").arg(t.text);
    }
}

// Splits a formula into tokens; keywords may touch literals ('Y'and) and spaces are optional.
class Lexer
{
public:
    explicit Lexer(const QString& source) : m_src(source) {}

    // Each pass skips spaces and picks a reader by the first character; the End token takes the
    // position of the source's length. The first error stops the run, leaving the tokens read so
    // far in out.
    bool run(QList<Token>* out, QString* error)
    {
        while (true) {
            skipSpaces();
            Token t;
            t.position = m_pos;
            if (m_pos >= m_src.size()) {
                out->append(t);
                return true;
            }
            const QChar c = m_src.at(m_pos);
            bool ok = true;
            // A '.' followed by a digit starts a number, so ".5" reads as 0.5; a lone '.' falls
            // through to readSymbol and is refused there.
            if (c == u'{')
                ok = readBraces(&t, error);
            else if (c == u'\'' || c == u'"')
                ok = readText(&t, error);
            else if (c.isDigit() || (c == u'.' && peek(1).isDigit()))
                ok = readNumber(&t, error);
            else if (c.isLetter() || c == u'_')
                readWord(&t);
            else
                ok = readSymbol(&t, error);
            if (!ok)
                return false;
            out->append(t);
        }
    }

private:
    QChar peek(int ahead) const
    {
        const int i = m_pos + ahead;
        return i < m_src.size() ? m_src.at(i) : QChar();
    }
    void skipSpaces()
    {
        while (m_pos < m_src.size() && m_src.at(m_pos).isSpace())
            ++m_pos;
    }

    // Braces do not nest: the reference runs to the first '}'. "{@ Total }" gives FormulaRef
    // "Total"; "{orders.amount}" gives table "orders", field "amount"; only the first dot splits,
    // so "{a.b.c}" gives table "a", field "b.c". "{amount}" has no table and is refused.
    bool readBraces(Token* t, QString* error)
    {
        const int close = m_src.indexOf(u'}', m_pos);
        if (close < 0) {
            *error = QStringLiteral("a '{' at position %1 is never closed").arg(m_pos + 1);
            return false;
        }
        const QString inner = m_src.mid(m_pos + 1, close - m_pos - 1).trimmed();
        if (inner.startsWith(u'@')) {
            t->type = Token::Type::FormulaRef;
            t->text = inner.mid(1).trimmed();
        } else {
            const int dot = inner.indexOf(u'.');
            t->type = Token::Type::Field;
            t->table = dot < 0 ? QString() : inner.left(dot).trimmed();
            t->text = dot < 0 ? inner : inner.mid(dot + 1).trimmed();
            if (t->table.isEmpty() || t->text.isEmpty()) {
                *error = QStringLiteral("{%1} at position %2 is not a {table.field} reference")
                             .arg(inner)
                             .arg(m_pos + 1);
                return false;
            }
        }
        // Only "{@}" can reach this point, because an empty field name has already been refused
        // above.
        if (t->text.isEmpty()) {
            *error = QStringLiteral("an empty name in braces at position %1").arg(m_pos + 1);
            return false;
        }
        m_pos = close + 1;
        return true;
    }

    // A doubled quote inside a literal stands for one quote.
    bool readText(Token* t, QString* error)
    {
        // The literal must close with the same quote it opened with, so the other kind is an
        // ordinary character: "say 'hi'" keeps its single quotes, and 'it''s' reads as it's.
        const QChar quote = m_src.at(m_pos);
        const int start = m_pos++;
        QString value;
        while (m_pos < m_src.size()) {
            const QChar c = m_src.at(m_pos++);
            if (c != quote) {
                value.append(c);
                continue;
            }
            if (m_pos < m_src.size() && m_src.at(m_pos) == quote) {
                value.append(quote);
                ++m_pos;
                continue;
            }
            t->type = Token::Type::Text;
            t->text = value;
            return true;
        }
        *error =
            QStringLiteral("the text starting at position %1 has no closing quote").arg(start + 1);
        return false;
    }

    bool readNumber(Token* t, QString* error)
    {
        const int start = m_pos;
        while (m_pos < m_src.size() && (m_src.at(m_pos).isDigit() || m_src.at(m_pos) == u'.'))
            ++m_pos;
        t->type = Token::Type::Number;
        t->text = m_src.mid(start, m_pos - start);
        bool ok = false;
        t->number = t->text.toDouble(&ok);
        if (!ok)
            *error =
                QStringLiteral("'%1' at position %2 is not a number").arg(t->text).arg(start + 1);
        return ok;
    }

    // Words are lowercased, so keywords and function names match in any case: "AND" and "Sum"
    // compare as "and" and "sum".
    void readWord(Token* t)
    {
        const int start = m_pos;
        while (m_pos < m_src.size() &&
               (m_src.at(m_pos).isLetterOrNumber() || m_src.at(m_pos) == u'_'))
            ++m_pos;
        t->type = Token::Type::Word;
        t->text = m_src.mid(start, m_pos - start).toLower();
    }

    // Two-character operators are tried first so that "<=" is not read as "<" then "=". "!=" is
    // stored as "<>", so the Parser sees only one spelling of inequality; a lone "!" is an error.
    bool readSymbol(Token* t, QString* error)
    {
        static const QStringList two = {QStringLiteral("<>"), QStringLiteral("<="),
                                        QStringLiteral(">="), QStringLiteral("!=")};
        const QString pair = m_src.mid(m_pos, 2);
        t->type = Token::Type::Symbol;
        if (two.contains(pair)) {
            t->text = pair == QStringLiteral("!=") ? QStringLiteral("<>") : pair;
            m_pos += 2;
            return true;
        }
        const QChar c = m_src.at(m_pos);
        if (QStringLiteral("=<>()+-*/&,").contains(c)) {
            t->text = QString(c);
            ++m_pos;
            return true;
        }
        *error = QStringLiteral("unexpected character '%1' at position %2").arg(c).arg(m_pos + 1);
        return false;
    }

    // The Lexer keeps a reference to the source, so it must not outlive the text it reads.
    const QString& m_src;
    int m_pos = 0;
};

// Recursive descent: or < and < not < comparison < additive < multiplicative < unary < primary.
class Parser
{
public:
    explicit Parser(QList<Token> tokens) : m_tokens(std::move(tokens)) {}

    // The whole token list must be consumed: "1 2" fails with "expected an operator" at the '2'.
    // The tree is returned only when no error was recorded.
    FormulaPtr parseAll(QString* error)
    {
        FormulaPtr tree = parseOr();
        if (tree && current().type != Token::Type::End)
            fail(QStringLiteral("expected an operator"));
        *error = m_error;
        return m_error.isEmpty() ? tree : nullptr;
    }

    // Stops after one expression and leaves any remaining tokens, which current() then shows to
    // the caller.
    FormulaPtr parseOne(QString* error)
    {
        FormulaPtr tree = parseOr();
        *error = m_error;
        return m_error.isEmpty() ? tree : nullptr;
    }
    const Token& current() const { return m_tokens.at(m_index); }

private:
    bool isWord(const char* word) const
    {
        return current().type == Token::Type::Word && current().text == QLatin1String(word);
    }
    bool isSymbol(const char* symbol) const
    {
        return current().type == Token::Type::Symbol && current().text == QLatin1String(symbol);
    }
    // Advance stays on the last token, so advancing again at End is harmless, for example after a
    // failed ')' in parsePrimary.
    void advance()
    {
        if (m_index + 1 < m_tokens.size())
            ++m_index;
    }
    // Keeping only the first message matters because failures met while unwinding would otherwise
    // report later positions than the real one. Returning nullptr lets callers write return
    // fail(...).
    FormulaPtr fail(const QString& what)
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("%1 at position %2, found %3")
                          .arg(what)
                          .arg(current().position + 1)
                          .arg(describe(current()));
        return nullptr;
    }
    FormulaPtr node(FormulaNode::Kind kind, const QString& name, int position)
    {
        auto n = std::make_shared<FormulaNode>();
        n->kind = kind;
        n->name = name;
        n->position = position;
        return n;
    }
    // A node whose operands are complete: refused when the tree grows too deep.
    FormulaPtr finish(FormulaPtr n)
    {
        for (const FormulaPtr& arg : std::as_const(n->args))
            n->depth = std::max(n->depth, arg->depth + 1);
        if (n->depth > FormulaNode::MaxDepth)
            return tooDeep();
        return n;
    }
    FormulaPtr tooDeep()
    {
        return fail(QStringLiteral("the formula nests more than %1 levels deep")
                        .arg(FormulaNode::MaxDepth));
    }

    // Every way back into parseOr passes here, so the parser's own depth is bounded too.
    template <typename Parse> FormulaPtr nested(Parse parse)
    {
        if (m_nesting >= FormulaNode::MaxDepth)
            return tooDeep();
        ++m_nesting;
        FormulaPtr result = parse();
        --m_nesting;
        return result;
    }

    // Operands joined by operators of one precedence become one node holding them all.
    template <typename Next, typename IsOperator> FormulaPtr chain(Next next, IsOperator isOperator)
    {
        FormulaPtr first = (this->*next)();
        if (!first || !(this->*isOperator)())
            return first;
        auto n = node(FormulaNode::Kind::Binary, current().text, current().position);
        n->args = {first};
        while ((this->*isOperator)()) {
            n->ops.append(current().text);
            advance();
            FormulaPtr operand = (this->*next)();
            // A failed operand abandons the whole node; the message is already in m_error.
            if (!operand)
                return nullptr;
            n->args.append(operand);
        }
        return finish(n);
    }
    bool atOr() const { return isWord("or"); }
    bool atAnd() const { return isWord("and"); }
    bool atAdditive() const { return isSymbol("+") || isSymbol("-") || isSymbol("&"); }
    bool atMultiplicative() const { return isSymbol("*") || isSymbol("/"); }

    FormulaPtr parseOr() { return chain(&Parser::parseAnd, &Parser::atOr); }
    FormulaPtr parseAnd() { return chain(&Parser::parseNot, &Parser::atAnd); }
    // not binds more loosely than a comparison, so "not a = b" means not (a = b); "not not x"
    // recurses through nested.
    FormulaPtr parseNot()
    {
        if (!isWord("not"))
            return parseComparison();
        const int at = current().position;
        advance();
        FormulaPtr operand = nested([this] { return parseNot(); });
        if (!operand)
            return nullptr;
        auto n = node(FormulaNode::Kind::Unary, QStringLiteral("not"), at);
        n->args = {operand};
        return finish(n);
    }
    // At most one comparison is taken: in "a < b < c" parsing stops after b, and parseAll then
    // fails at the second '<' with "expected an operator".
    FormulaPtr parseComparison()
    {
        FormulaPtr left = parseAdditive();
        static const QStringList ops = {QStringLiteral("="),  QStringLiteral("<>"),
                                        QStringLiteral("<"),  QStringLiteral(">"),
                                        QStringLiteral("<="), QStringLiteral(">=")};
        if (left && current().type == Token::Type::Symbol && ops.contains(current().text)) {
            auto n = node(FormulaNode::Kind::Binary, current().text, current().position);
            advance();
            FormulaPtr right = parseAdditive();
            if (!right)
                return nullptr;
            n->args = {left, right};
            return finish(n);
        }
        return left;
    }
    FormulaPtr parseAdditive() { return chain(&Parser::parseMultiplicative, &Parser::atAdditive); }
    FormulaPtr parseMultiplicative()
    {
        return chain(&Parser::parseUnary, &Parser::atMultiplicative);
    }
    // Minus binds more tightly than '*', so "-a * b" is (-a) * b. There is no unary plus: "+1"
    // fails with "expected a value".
    FormulaPtr parseUnary()
    {
        if (!isSymbol("-"))
            return parsePrimary();
        const int at = current().position;
        advance();
        FormulaPtr operand = nested([this] { return parseUnary(); });
        if (!operand)
            return nullptr;
        auto n = node(FormulaNode::Kind::Unary, QStringLiteral("-"), at);
        n->args = {operand};
        return finish(n);
    }
    FormulaPtr parsePrimary()
    {
        // The token is copied because advance changes what current() returns.
        const Token t = current();
        switch (t.type) {
        case Token::Type::Field: {
            auto n = node(FormulaNode::Kind::Field, t.text, t.position);
            n->table = t.table;
            advance();
            return n;
        }
        case Token::Type::FormulaRef:
            advance();
            return node(FormulaNode::Kind::FormulaRef, t.text, t.position);
        case Token::Type::Text: {
            auto n = node(FormulaNode::Kind::Text, QString(), t.position);
            n->text = t.text;
            advance();
            return n;
        }
        case Token::Type::Number: {
            auto n = node(FormulaNode::Kind::Number, QString(), t.position);
            n->number = t.number;
            advance();
            return n;
        }
        case Token::Type::Word:
            return parseCall();
        case Token::Type::Symbol:
            if (t.text == QLatin1String("(")) {
                advance();
                // The inner node is returned directly, so parentheses add no node and no tree
                // depth, though they do count toward m_nesting.
                FormulaPtr inner = nested([this] { return parseOr(); });
                if (inner && !isSymbol(")"))
                    return fail(QStringLiteral("expected ')'"));
                // When inner is null, control falls through this advance and returns null; the
                // error is already set.
                advance();
                return inner;
            }
            break;
        case Token::Type::End:
            break;
        }
        return fail(QStringLiteral("expected a value"));
    }
    // "true" and "false" become the numbers 1 and 0. Any other word must be followed by '(' and
    // becomes a Call; "sum()" returns a Call with no arguments and depth 1. A reserved word here,
    // as in "a and and b", fails with "expected a value".
    FormulaPtr parseCall()
    {
        const Token t = current();
        static const QStringList reserved = {QStringLiteral("and"), QStringLiteral("or"),
                                             QStringLiteral("not")};
        if (reserved.contains(t.text))
            return fail(QStringLiteral("expected a value"));
        advance();
        if (t.text == QLatin1String("true") || t.text == QLatin1String("false")) {
            auto n = node(FormulaNode::Kind::Number, QString(), t.position);
            n->number = t.text == QLatin1String("true") ? 1 : 0;
            return n;
        }
        if (!isSymbol("("))
            return fail(QStringLiteral("expected '(' after %1").arg(t.text));
        advance();
        auto call = node(FormulaNode::Kind::Call, t.text, t.position);
        if (isSymbol(")")) {
            advance();
            return call;
        }
        while (true) {
            FormulaPtr arg = nested([this] { return parseOr(); });
            if (!arg)
                return nullptr;
            call->args.append(arg);
            if (isSymbol(",")) {
                advance();
                continue;
            }
            if (!isSymbol(")"))
                return fail(QStringLiteral("expected ',' or ')'"));
            advance();
            return finish(call);
        }
    }

    QList<Token> m_tokens;
    int m_index = 0;
    int m_nesting = 0;
    QString m_error;
};

// The text between the first and the last quote; doubled quotes are undone only when
// every quote inside is doubled, so a name with a single apostrophe survives as typed.
QString quotedValue(const QString& rest)
{
    const QString trimmed = rest.trimmed();
    if (trimmed.isEmpty())
        return QString();
    const QChar quote = trimmed.front();
    if ((quote != u'\'' && quote != u'"') || trimmed.size() < 2 || trimmed.back() != quote)
        return trimmed;
    const QString inner = trimmed.mid(1, trimmed.size() - 2);
    const QString doubled = QString(2, quote);
    QString undoubled = inner;
    undoubled.replace(doubled, QString(quote));
    // Each "''" pair that is replaced removes one quote, so the counts balance only when no lone
    // quote is left: "a'''b" has 3 quotes against 2 × 2 = 4 and is kept as typed.
    const bool allDoubled = inner.count(quote) == 2 * undoubled.count(quote);
    return allDoubled ? undoubled : inner;
}

} // namespace

// Blank text returns the default result without lexing, so it carries neither a tree nor an error
// message.
FormulaParse FormulaParser::parse(const QString& text)
{
    FormulaParse result;
    if (text.trimmed().isEmpty())
        return result;
    QList<Token> tokens;
    if (!Lexer(text).run(&tokens, &result.error))
        return result;
    result.tree = Parser(std::move(tokens)).parseAll(&result.error);
    return result;
}

// The split is at the first '=', so "Title = 'a=b'" gives the value a=b. The name must be an
// identifier, so "my title = 'x'" is refused. The value is not parsed as a formula; it is only
// unquoted.
std::optional<FormulaAssignment> FormulaParser::parseAssignment(const QString& text, QString* error)
{
    const int eq = text.indexOf(u'=');
    const QString name = text.left(eq).trimmed();
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (eq < 0 || !identifier.match(name).hasMatch()) {
        *error = QStringLiteral("\"%1\" is not a formula assignment (name = 'text')").arg(text);
        return std::nullopt;
    }
    return FormulaAssignment{name, quotedValue(text.mid(eq + 1))};
}

// A leading '-' sorts descending, while '+' or no sign sorts ascending. The sign is removed before
// parsing, so "-{orders.date}" is not read as a negation.
std::optional<SortKey> FormulaParser::parseSort(const QString& text, QString* error)
{
    QString body = text.trimmed();
    SortKey sortKey;
    if (body.startsWith(u'+') || body.startsWith(u'-')) {
        sortKey.descending = body.front() == u'-';
        body = body.mid(1);
    }
    FormulaParse parsed = parse(body);
    // A blank body parses to no tree and no error, which this reports as an empty sort field.
    if (!parsed.ok() || !parsed.tree) {
        *error = parsed.ok() ? QStringLiteral("an empty sort field") : parsed.error;
        return std::nullopt;
    }
    sortKey.expression = parsed.tree;
    return sortKey;
}
