/*
 * Turns a report request into laid-out pages or a spreadsheet table. Preparer reads the layout,
 * fills the symbols, applies the program's formula values, binds every formula and sort key and
 * builds the select statement. load then runs that statement and sorts the rows in memory with
 * SortKey. render lays the sorted rows out into pages and attaches a callable that builds the
 * table later from the same shared data, while statement stops after preparation and reads no
 * rows.
 */
#include "ReportEngine.h"

#include "FormulaBinder.h"
#include "FormulaParser.h"
#include "LayoutReader.h"
#include "PagePainter.h"
#include "ReportQuery.h"
#include "ReportRenderer.h"
#include "ReportSheet.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <numeric>

namespace
{

// Everything a report needs before its rows are read; load moves it into a shared pointer so the
// pages and the table use one instance.
struct Prepared {
    ReportLayout layout;
    ReportSymbols symbols;
    FormulaPtr selection;
    QList<LayoutSort> sorts; // groups first, then the program's, then the layout's
    SqlText statement;
};

// Fills one Prepared in steps whose order matters: applyFormulas only accepts names loadSymbols
// put in the map, binding sees the applied values, and bindLayout runs before bindSorts so group
// keys lead the sort list. It holds the request by reference, so it must not outlive it.
class Preparer
{
public:
    explicit Preparer(const ReportRequest& request) : m_request(request) {}

    std::optional<Prepared> run(QSqlDatabase db, QString* error)
    {
        LayoutRead read = LayoutReader::readFile(m_request.layoutFile);
        if (!read.layout) {
            *error = read.error;
            return std::nullopt;
        }
        m_out.layout = *read.layout;
        QString fault;
        // The chain stops at the first failing step, so fault holds that step's message alone.
        const bool ok = loadSymbols(db, &fault) && applyFormulas(&fault) && bindLayout(&fault) &&
                        bindSelection(&fault) && bindSorts(&fault) && buildStatement(&fault);
        if (!ok) {
            *error =
                QStringLiteral("%1: %2").arg(QFileInfo(m_request.layoutFile).fileName(), fault);
            return std::nullopt;
        }
        return m_out;
    }

private:
    bool loadSymbols(QSqlDatabase db, QString* error)
    {
        auto catalog = FieldCatalog::load(m_out.layout, db, error);
        if (!catalog)
            return false;
        m_out.symbols.catalog = *catalog;
        m_out.symbols.title = m_request.title.isEmpty() ? m_out.layout.title : m_request.title;
        // Names are stored lower-cased so that applyFormulas, which lower-cases too, matches them
        // whatever their case.
        for (const LayoutFormula& f : std::as_const(m_out.layout.formulas))
            m_out.symbols.formulas.insert(f.name.toLower(), f.value);
        for (const LayoutComputed& c : std::as_const(m_out.layout.computed))
            m_out.symbols.computed.insert(c.name.toLower(), c.expression);
        return true;
    }

    bool applyFormulas(QString* error)
    {
        // Each assignment replaces the layout's default for its formula, and a later one for the
        // same name overwrites an earlier one. ' Term ' is trimmed and lower-cased to 'term', so
        // it sets the formula declared as 'Term'. A name the layout lacks fails the whole
        // preparation, reported by index i, which counts skipped blank entries too.
        for (int i = 0; i < m_request.formulas.size(); ++i) {
            const FormulaAssignment& assignment = m_request.formulas.at(i);
            if (assignment.name.trimmed().isEmpty())
                continue;
            const QString key = assignment.name.trimmed().toLower();
            if (!m_out.symbols.formulas.contains(key)) {
                *error = QStringLiteral("formula %1: the layout has no formula field '%2'")
                             .arg(i)
                             .arg(assignment.name);
                return false;
            }
            m_out.symbols.formulas.insert(key, assignment.value);
        }
        return true;
    }

    // A fresh binder over the current symbols sees the formula values already applied; on failure
    // its message gets ' in ' and the place appended.
    bool bind(const FormulaPtr& tree, FormulaBinder::Use use, const QString& where, QString* error)
    {
        FormulaBinder binder(m_out.symbols);
        QString fault;
        if (binder.bind(tree, use, &fault))
            return true;
        *error = QStringLiteral("%1 in %2").arg(fault, where);
        return false;
    }

    // Each formula is bound with the use its place allows: join conditions and the fixed where as
    // selections, group keys as row values, band and item formulas as band values.
    bool bindLayout(QString* error)
    {
        using U = FormulaBinder::Use;
        const ReportLayout& l = m_out.layout;
        for (const LayoutTable& t : l.tables)
            if (!bind(t.on, U::Selection, QStringLiteral("the join of %1").arg(t.alias), error))
                return false;
        if (!bind(l.where, U::Selection, QStringLiteral("the layout's 'where'"), error))
            return false;
        for (const LayoutComputed& c : l.computed)
            if (!bind(c.expression, U::Band, QStringLiteral("{@%1}").arg(c.name), error))
                return false;
        for (const LayoutGroup& g : l.groups) {
            if (!bind(g.key, U::Row, QStringLiteral("group %1").arg(g.name), error))
                return false;
            // Each group key becomes a sort key, so the rows of one group end up next to each
            // other before ReportGroups looks for breaks between neighbouring rows.
            m_out.sorts.append({g.key, g.descending});
        }
        for (const LayoutBand& band : l.bands) {
            if (!bind(band.visible, U::Band, QStringLiteral("a band's 'visible'"), error))
                return false;
            for (const LayoutItem& item : band.items) {
                const QString where = QStringLiteral("the item of line %1").arg(item.line);
                if (!bind(item.value, U::Band, where, error) ||
                    !bind(item.visible, U::Band, where, error) ||
                    !bind(item.cellCount, U::Band, where, error))
                    return false;
                for (const FormulaPtr& cell : item.cells)
                    if (!bind(cell, U::Band, where, error))
                        return false;
            }
        }
        return true;
    }

    bool bindSelection(QString* error)
    {
        // The selection comes from the request, so its syntax fault is reported apart from binding
        // faults.
        const FormulaParse parsed = FormulaParser::parse(m_request.selection);
        if (!parsed.ok()) {
            *error = QStringLiteral("syntax error in the selection formula: %1").arg(parsed.error);
            return false;
        }
        m_out.selection = parsed.tree;
        return bind(m_out.selection, FormulaBinder::Use::Selection,
                    QStringLiteral("the selection formula"), error);
    }

    bool bindSorts(QString* error)
    {
        // Blank entries are skipped, but i still counts them, so the index in messages matches the
        // position in the request's list.
        for (int i = 0; i < m_request.sortFields.size(); ++i) {
            if (m_request.sortFields.at(i).trimmed().isEmpty())
                continue;
            QString fault;
            const auto sortKey = FormulaParser::parseSort(m_request.sortFields.at(i), &fault);
            if (!sortKey) {
                *error = QStringLiteral("sort field %1: %2").arg(i).arg(fault);
                return false;
            }
            if (!bind(sortKey->expression, FormulaBinder::Use::Row,
                      QStringLiteral("sort field %1").arg(i), error))
                return false;
            m_out.sorts.append({sortKey->expression, sortKey->descending});
        }
        for (const LayoutSort& s : std::as_const(m_out.layout.sorts)) {
            if (!bind(s.expression, FormulaBinder::Use::Row, QStringLiteral("the layout's sort"),
                      error))
                return false;
            m_out.sorts.append(s);
        }
        return true;
    }

    bool buildStatement(QString* error)
    {
        const auto statement =
            ReportQuery::statement(m_out.layout, m_out.symbols, m_out.selection, error);
        if (statement)
            m_out.statement = *statement;
        return statement.has_value();
    }

    const ReportRequest& m_request;
    Prepared m_out;
};

// One sort key's values for every row. A key whose values are all numbers, all dates or all
// texts (or missing) is compared as such, as FormulaEvaluator::compare would, without going
// through QVariant for every pair.
class SortKey
{
public:
    // Evaluates the expression once per row, so sorting costs n evaluations per key rather than
    // one per comparison. Typed copies are kept only for the chosen kind, with dates stored as
    // Julian day numbers so they compare as doubles in calendar order; m_null is filled for every
    // kind.
    SortKey(const FormulaEvaluator& eval, const FormulaNode& expression, int rowCount)
    {
        m_values.reserve(rowCount);
        for (int r = 0; r < rowCount; ++r) {
            EvalScope scope;
            scope.row = r;
            m_values.append(eval.evaluate(expression, scope));
        }
        m_kind = kindOf(m_values);
        m_null.resize(size_t(rowCount));
        if (m_kind == Kind::Number || m_kind == Kind::Date)
            m_numbers.resize(size_t(rowCount));
        if (m_kind == Kind::Text)
            m_texts.resize(size_t(rowCount));
        for (int r = 0; r < rowCount; ++r) {
            const QVariant& v = m_values.at(r);
            const auto i = size_t(r);
            m_null[i] = isNull(v);
            if (m_null[i])
                continue;
            if (m_kind == Kind::Number)
                m_numbers[i] = v.toDouble();
            else if (m_kind == Kind::Date)
                m_numbers[i] = double(v.toDate().toJulianDay());
            else if (m_kind == Kind::Text)
                m_texts[i] = v.toString();
        }
        // Plain ASCII texts compare ignoring case as their lower-case forms compare.
        m_folded =
            m_kind == Kind::Text &&
            std::all_of(m_texts.begin(), m_texts.end(), [](const QString& t) {
                return std::all_of(t.begin(), t.end(), [](QChar c) { return c.unicode() < 0x80; });
            });
        // 'b' and 'A' become 'b' and 'a', and the case-sensitive compare then puts 'a' first, as a
        // case-insensitive compare would.
        if (m_folded)
            for (QString& t : m_texts)
                t = t.toLower();
    }

    // Returns negative, zero or positive. Except for Mixed, which defers wholly to
    // FormulaEvaluator::compare, a missing value sorts before any present one and two missing
    // values tie.
    int compare(int a, int b) const
    {
        const auto i = size_t(a), j = size_t(b);
        if (m_kind == Kind::Mixed)
            return FormulaEvaluator::compare(m_values.at(a), m_values.at(b));
        if (m_null[i] || m_null[j])
            return m_null[i] == m_null[j] ? 0 : (m_null[i] ? -1 : 1);
        if (m_kind == Kind::Text)
            return m_texts[i].compare(m_texts[j],
                                      m_folded ? Qt::CaseSensitive : Qt::CaseInsensitive);
        const double x = m_numbers[i], y = m_numbers[j];
        return x < y ? -1 : (x > y ? 1 : 0);
    }

private:
    enum class Kind { Number, Date, Text, Mixed };

    static bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

    // A kind holds only if every present value fits it; missing values are ignored and Number is
    // tried before Date. With no rows or only missing values all three flags stay true, so the key
    // is Number and every comparison ties on the null check.
    static Kind kindOf(const QVariantList& values)
    {
        bool numbers = true, dates = true, texts = true;
        for (const QVariant& v : values) {
            if (isNull(v))
                continue;
            numbers = numbers && FormulaEvaluator::isNumeric(v);
            dates = dates && v.typeId() == QMetaType::QDate && v.toDate().isValid();
            texts = texts && v.typeId() == QMetaType::QString;
        }
        if (numbers)
            return Kind::Number;
        if (dates)
            return Kind::Date;
        return texts ? Kind::Text : Kind::Mixed;
    }

    QVariantList m_values;
    Kind m_kind = Kind::Mixed;
    bool m_folded = false;
    std::vector<bool> m_null;
    std::vector<double> m_numbers;
    std::vector<QString> m_texts;
};

// The first key decides and later ones break ties. An index array is sorted, because the keys are
// looked up by original row index and the rows must not move until the order is known; stable_sort
// keeps the query's order for rows equal on every key.
void sortRows(const Prepared& p, ReportRows* rows)
{
    if (p.sorts.isEmpty() || rows->size() < 2)
        return;
    const FormulaEvaluator eval(p.symbols, *rows);
    const int n = int(rows->size());
    std::vector<SortKey> keys;
    keys.reserve(size_t(p.sorts.size()));
    for (const LayoutSort& s : p.sorts)
        keys.emplace_back(eval, *s.expression, n);
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (size_t k = 0; k < keys.size(); ++k) {
            const int c = keys[k].compare(a, b);
            if (c != 0)
                return p.sorts.at(qsizetype(k)).descending ? c > 0 : c < 0;
        }
        return false;
    });
    ReportRows sorted;
    sorted.reserve(n);
    for (int i : order)
        sorted.append(rows->at(i));
    *rows = std::move(sorted);
}

} // namespace

namespace
{

// A report's layout, symbols and sorted rows, shared by its pages and its table.
struct Loaded {
    std::shared_ptr<const Prepared> prepared;
    std::shared_ptr<const ReportRows> rows;
    QString title;
};

// A fault at any step leaves error set; query faults get the same file-name prefix as preparation
// faults.
std::optional<Loaded> load(const ReportRequest& request, QSqlDatabase db, QString* error)
{
    auto prepared = Preparer(request).run(db, error);
    if (!prepared)
        return std::nullopt;
    QString fault;
    auto rows = ReportQuery::run(prepared->statement, prepared->symbols, db, &fault);
    if (!rows) {
        *error = QStringLiteral("%1: %2").arg(QFileInfo(request.layoutFile).fileName(), fault);
        return std::nullopt;
    }
    sortRows(*prepared, &*rows);
    Loaded loaded;
    // Passed to both the page renderer and the sheet.
    loaded.title = request.title.isEmpty() ? prepared->layout.title : request.title;
    loaded.prepared = std::make_shared<const Prepared>(std::move(*prepared));
    loaded.rows = std::make_shared<const ReportRows>(std::move(*rows));
    return loaded;
}

// Used directly by renderSheet and, through the callable render attaches, on demand.
Sheet tableOf(const Loaded& loaded, QDate printDate)
{
    ReportSheet sheet(loaded.prepared->layout, loaded.prepared->symbols, *loaded.rows, printDate);
    return sheet.make(loaded.title);
}

} // namespace

// On a load fault the outcome keeps its error and no model, so ok() is false.
ReportOutcome ReportEngine::render(const ReportRequest& request, QSqlDatabase db)
{
    ReportOutcome outcome;
    const auto loaded = load(request, db, &outcome.error);
    if (!loaded)
        return outcome;
    const Prepared& prepared = *loaded->prepared;
    const ReportRows& rows = *loaded->rows;
    ReportRenderer renderer(prepared.layout, prepared.symbols, rows, request.printDate);
    outcome.model = renderer.render(loaded->title);
    // A half sheet's printout is never split: one that does not fit takes the whole sheet.
    if (prepared.layout.topHalf && outcome.model->pages.size() > 1) {
        ReportLayout whole = prepared.layout;
        whole.topHalf = false;
        // Doubling the height turns the half into the whole sheet, e.g. a 148.5 mm high half
        // becomes 297 mm.
        whole.pageSize.setHeight(whole.pageSize.height() * 2);
        ReportRenderer wholeSheet(whole, prepared.symbols, rows, request.printDate);
        outcome.model = wholeSheet.render(loaded->title);
    }
    const QDate printDate = request.printDate;
    // The copy of Loaded holds shared pointers that keep the prepared data and rows alive after
    // this call returns; the table is built only when the callable is invoked.
    outcome.model->table = [loaded = *loaded, printDate] { return tableOf(loaded, printDate); };
    return outcome;
}

QString ReportEngine::renderPdf(const ReportRequest& request, QSqlDatabase db,
                                const QString& pdfPath)
{
    const ReportOutcome outcome = render(request, db);
    if (!outcome.ok())
        return outcome.error;
    return PagePainter::writePdf(*outcome.model, pdfPath);
}

// No pages are laid out here; the table is built straight from the loaded rows.
QString ReportEngine::renderSheet(const ReportRequest& request, QSqlDatabase db,
                                  SheetFile::Format format, const QString& path)
{
    QString error;
    const auto loaded = load(request, db, &error);
    if (!loaded)
        return error;
    return SheetFile::write(tableOf(*loaded, request.printDate), format, path);
}

// The statement is built but never run.
std::optional<SqlText> ReportEngine::statement(const ReportRequest& request, QSqlDatabase db,
                                               QString* error)
{
    auto prepared = Preparer(request).run(db, error);
    if (!prepared)
        return std::nullopt;
    return prepared->statement;
}
