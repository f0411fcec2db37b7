/*
 * Turns a line-based layout text into a ReportLayout. readFile reads and decodes the file,
 * readText hands the text to a fresh Reader, and Reader::read walks it line by line, skipping
 * blank lines and lines starting with #. readLine picks a handler by the first word, and each
 * handler fills the shared m_layout. Order matters: item lines attach to the last band read and
 * copy the layout font as it stands then, and a formula line is an assignment only before the
 * first band. The first failure, tagged with its line, ends reading; checkStructure then checks
 * tables and group names.
 */
#include "LayoutReader.h"

#include "FormulaParser.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace
{

// One token of an attribute line; quoted lets a quoted "bold" count as text for an item rather
// than as the bold flag.
struct Attribute {
    QString key; // lower case; empty for a bare word or a quoted text
    QString value;
    bool quoted = false;
};

// Expects *pos on the opening quote and leaves it just past the closing one, so `"say ""hi"""`
// gives say "hi"; without a closing quote the rest of the line is taken and no error is raised.
QString readQuoted(const QString& line, int* pos)
{
    QString value;
    ++*pos;
    while (*pos < line.size()) {
        const QChar c = line.at((*pos)++);
        if (c != u'"') {
            value.append(c);
        } else if (*pos < line.size() && line.at(*pos) == u'"') {
            value.append(c);
            ++*pos;
        } else {
            return value;
        }
    }
    return value;
}

// key=value pairs, bare words and "quoted texts"; a doubled quote inside a quoted value is one.
QList<Attribute> splitAttributes(const QString& line)
{
    QList<Attribute> out;
    int pos = 0;
    while (true) {
        while (pos < line.size() && line.at(pos).isSpace())
            ++pos;
        if (pos >= line.size())
            return out;
        Attribute a;
        if (line.at(pos) == u'"') {
            a.value = readQuoted(line, &pos);
            a.quoted = true;
            out.append(a);
            continue;
        }
        // A word ends at whitespace or '=', so both "size=9" and a bare "bold" are read by the
        // same scan.
        const int start = pos;
        while (pos < line.size() && !line.at(pos).isSpace() && line.at(pos) != u'=')
            ++pos;
        const QString word = line.mid(start, pos - start);
        // Only the key is lower-cased; the value keeps its case because it may be a formula, a
        // family name or a text.
        if (pos < line.size() && line.at(pos) == u'=') {
            a.key = word.toLower();
            ++pos;
            if (pos < line.size() && line.at(pos) == u'"') {
                a.value = readQuoted(line, &pos);
                a.quoted = true;
            } else {
                // An unquoted value runs to the next whitespace and may itself contain '=', so a
                // value with spaces must be quoted.
                const int vstart = pos;
                while (pos < line.size() && !line.at(pos).isSpace())
                    ++pos;
                a.value = line.mid(vstart, pos - vstart);
            }
        } else {
            a.value = word;
        }
        out.append(a);
    }
}

// Used once per read: it holds the layout under construction, the first error met and the current
// line number that fail stamps into messages.
class Reader
{
public:
    explicit Reader(QString path) : m_path(std::move(path)) {}

    LayoutRead read(const QString& text)
    {
        m_layout.filePath = m_path;
        const QStringList lines = text.split(u'\n');
        // The loop stops at the first recorded error, so later lines are never parsed against a
        // half-built layout.
        for (int i = 0; i < lines.size() && m_error.isEmpty(); ++i) {
            // Numbering counts every line, including blank and # lines, so a message points at the
            // real line in the file.
            m_line = i + 1;
            const QString line = lines.at(i).trimmed();
            if (!line.isEmpty() && !line.startsWith(u'#'))
                readLine(line);
        }
        if (m_error.isEmpty())
            checkStructure();
        LayoutRead result;
        // A layout with any error is discarded whole; the caller gets either a complete layout or
        // a message prefixed with the file name.
        if (m_error.isEmpty())
            result.layout = m_layout;
        else
            result.error = QStringLiteral("%1: %2").arg(QFileInfo(m_path).fileName(), m_error);
        return result;
    }

private:
    // Only the first message is kept, because later failures usually follow from the first one.
    void fail(const QString& message)
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("line %1: %2").arg(m_line).arg(message);
    }

    // An empty text parses to a null tree without error, so required turns that case into a
    // failure. The tree is returned even after a failure, and callers rely on m_error to stop.
    FormulaPtr formula(const QString& text, bool required = true)
    {
        const FormulaParse parsed = FormulaParser::parse(text);
        if (!parsed.ok())
            fail(QStringLiteral("%1 in \"%2\"").arg(parsed.error, text));
        else if (!parsed.tree && required)
            fail(QStringLiteral("a formula is missing"));
        return parsed.tree;
    }

    // The first word, lower-cased, selects the handler and the trimmed rest is passed on. formula
    // is checked before the item kinds, so the same keyword is a layout assignment before any band
    // and a formula item after one.
    void readLine(const QString& line)
    {
        const int space = line.indexOf(QRegularExpression(QStringLiteral("\\s")));
        const QString word = (space < 0 ? line : line.left(space)).toLower();
        const QString rest = space < 0 ? QString() : line.mid(space + 1).trimmed();
        if (word == QLatin1String("title"))
            m_layout.title = quotedOrPlain(rest);
        else if (word == QLatin1String("page"))
            readPage(rest);
        else if (word == QLatin1String("font"))
            readFont(splitAttributes(rest), &m_layout.font);
        else if (word == QLatin1String("from") || word == QLatin1String("join"))
            readTable(word, rest);
        else if (word == QLatin1String("left"))
            readLeftJoin(rest);
        else if (word == QLatin1String("where"))
            m_layout.where = formula(rest);
        else if (word == QLatin1String("formula") && m_layout.bands.isEmpty())
            readFormula(rest);
        else if (word == QLatin1String("compute"))
            readComputed(rest);
        else if (word == QLatin1String("sort"))
            readSort(rest);
        else if (word == QLatin1String("group"))
            readGroup(rest);
        else if (word == QLatin1String("band"))
            readBand(rest);
        else if (itemKinds().contains(word))
            readItem(word, rest);
        else
            fail(QStringLiteral("unknown keyword '%1'").arg(word));
    }

    // `title "Sales"` gives Sales, while `title Sales by region` or a line with several tokens is
    // kept as written.
    static QString quotedOrPlain(const QString& rest)
    {
        const QList<Attribute> a = splitAttributes(rest);
        return a.size() == 1 && a.front().quoted ? a.front().value : rest;
    }

    // Built once and shared by readLine, which uses it to recognise an item keyword, and by
    // readItem, which uses it to set the kind.
    static const QHash<QString, LayoutItem::Kind>& itemKinds()
    {
        using K = LayoutItem::Kind;
        static const QHash<QString, K> kinds = {{QStringLiteral("text"), K::Text},
                                                {QStringLiteral("field"), K::Field},
                                                {QStringLiteral("formula"), K::Formula},
                                                {QStringLiteral("summary"), K::Summary},
                                                {QStringLiteral("pagenumber"), K::PageNumber},
                                                {QStringLiteral("pageofpages"), K::PageOfPages},
                                                {QStringLiteral("printdate"), K::PrintDate},
                                                {QStringLiteral("line"), K::Line},
                                                {QStringLiteral("box"), K::Box},
                                                {QStringLiteral("picture"), K::Picture},
                                                {QStringLiteral("cells"), K::Cells}};
        return kinds;
    }

    bool number(const QString& text, double* out)
    {
        bool ok = false;
        *out = text.toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("'%1' is not a number").arg(text));
        return ok;
    }

    // Tokens may come in any order because the size is kept upright and landscape is applied after
    // all of them. A custom 297x210 is stored as 210x297 and becomes 297x210 only with landscape;
    // tophalf then halves the final height, so A4 landscape tophalf is 297x105. Each page line
    // starts again from A4.
    void readPage(const QString& rest)
    {
        static const QRegularExpression custom(
            QStringLiteral("^(\\d+(?:\\.\\d+)?)x(\\d+(?:\\.\\d+)?)$"));
        QSizeF portrait(210, 297);
        for (const Attribute& a : splitAttributes(rest)) {
            const QString v = a.value.toLower();
            const QRegularExpressionMatch size = custom.match(v);
            if (a.key == QLatin1String("margins")) {
                readMargins(a.value);
            } else if (v == QLatin1String("portrait") || v == QLatin1String("landscape")) {
                m_layout.landscape = v == QLatin1String("landscape");
            } else if (v == QLatin1String("a4")) {
                portrait = QSizeF(210, 297);
            } else if (v == QLatin1String("a5")) {
                portrait = QSizeF(148, 210);
            } else if (v == QLatin1String("letter")) {
                portrait = QSizeF(215.9, 279.4);
            } else if (v == QLatin1String("tophalf")) {
                m_layout.topHalf = true;
            } else if (size.hasMatch() && size.captured(1).toDouble() >= 20 &&
                       size.captured(2).toDouble() >= 20) {
                portrait = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
                if (portrait.width() > portrait.height())
                    portrait.transpose();
            } else {
                fail(QStringLiteral("unknown page setting '%1' (A4, A5, Letter, WIDTHxHEIGHT in "
                                    "mm, portrait, landscape, tophalf, margins=)")
                         .arg(a.value));
            }
        }
        m_layout.pageSize = m_layout.landscape ? portrait.transposed() : portrait;
        if (m_layout.topHalf)
            m_layout.pageSize.setHeight(m_layout.pageSize.height() / 2);
    }

    // margins=10,15,10,15 sets left, top, right and bottom in that order; a wrong count or any bad
    // number leaves the margins unchanged.
    void readMargins(const QString& value)
    {
        const QStringList parts = value.split(u',');
        double m[4] = {0, 0, 0, 0};
        if (parts.size() != 4) {
            fail(QStringLiteral("margins need four numbers: left,top,right,bottom"));
            return;
        }
        for (int i = 0; i < 4; ++i)
            if (!number(parts.at(i).trimmed(), &m[i]))
                return;
        m_layout.margins = QMarginsF(m[0], m[1], m[2], m[3]);
    }

    // Fills the layout's default font; readItem copies that font into each item when it is read,
    // so a font line only affects items after it.
    void readFont(const QList<Attribute>& attributes, LayoutFont* font)
    {
        for (const Attribute& a : attributes) {
            if (a.key == QLatin1String("size"))
                readSize(a.value, font);
            else if (a.key == QLatin1String("family"))
                font->family = a.value;
            else if (a.key.isEmpty() && a.value == QLatin1String("bold"))
                font->bold = true;
            else if (a.key.isEmpty() && a.value == QLatin1String("italic"))
                font->italic = true;
            else
                fail(QStringLiteral("unknown font setting '%1'").arg(a.value));
        }
    }

    // A rejected size leaves the font's earlier size in place.
    void readSize(const QString& value, LayoutFont* font)
    {
        double size = 0;
        if (!number(value, &size))
            return;
        if (size < MinimumTextSize)
            fail(QStringLiteral("size=%1 is smaller than %2 points, too small to read on paper")
                     .arg(value)
                     .arg(MinimumTextSize));
        else
            font->size = size;
    }

    // TABLE [as ALIAS] [on CONDITION]
    void readTable(const QString& word, const QString& rest)
    {
        static const QRegularExpression re(
            QStringLiteral("^(\\w+)(?:\\s+as\\s+(\\w+))?(?:\\s+on\\s+(.+))?$"),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = re.match(rest);
        if (!m.hasMatch()) {
            fail(QStringLiteral("expected: %1 TABLE [as ALIAS] on CONDITION").arg(word));
            return;
        }
        LayoutTable t;
        // A plain join is stored as inner; readLeftJoin changes it to left afterwards.
        t.join = word == QLatin1String("from") ? LayoutTable::Join::From : LayoutTable::Join::Inner;
        t.table = m.captured(1);
        // Without "as", the table name serves as the alias.
        t.alias = m.captured(2).isEmpty() ? t.table : m.captured(2);
        if (t.join == LayoutTable::Join::From) {
            if (!m_layout.tables.isEmpty() || !m.captured(3).isEmpty())
                fail(QStringLiteral("'from' names the first table once, without a condition"));
        } else if (m_layout.tables.isEmpty() || m.captured(3).isEmpty()) {
            fail(QStringLiteral("a join needs a 'from' before it and an 'on' condition"));
        } else {
            t.on = formula(m.captured(3));
        }
        // The table is appended even after a failure; the recorded error makes read discard the
        // whole layout anyway.
        m_layout.tables.append(t);
    }

    // "left join orders as o on ..." loses its leading "join " and goes through readTable like an
    // inner join, then the last table is retyped as left.
    void readLeftJoin(const QString& rest)
    {
        if (!rest.startsWith(QLatin1String("join "), Qt::CaseInsensitive)) {
            fail(QStringLiteral("expected 'left join'"));
            return;
        }
        readTable(QStringLiteral("join"), rest.mid(5).trimmed());
        if (!m_layout.tables.isEmpty())
            m_layout.tables.last().join = LayoutTable::Join::Left;
    }

    // The assignment keeps its value as raw text, not a parsed tree.
    void readFormula(const QString& rest)
    {
        QString error;
        const auto assignment = FormulaParser::parseAssignment(rest, &error);
        if (!assignment)
            fail(error);
        else
            m_layout.formulas.append({assignment->name, assignment->value});
    }

    // "compute total = {a} * 2" takes the name before the first '=', which must be one word, and
    // parses the rest as a required formula.
    void readComputed(const QString& rest)
    {
        const int eq = rest.indexOf(u'=');
        const QString name = rest.left(eq).trimmed();
        if (eq < 0 || name.isEmpty() || name.contains(u' ')) {
            fail(QStringLiteral("expected: compute NAME = FORMULA"));
            return;
        }
        m_layout.computed.append({name, formula(rest.mid(eq + 1))});
    }

    // parseSort reads the optional leading + or - into descending.
    void readSort(const QString& rest)
    {
        QString error;
        const auto sortKey = FormulaParser::parseSort(rest, &error);
        if (!sortKey)
            fail(error);
        else
            m_layout.sorts.append({sortKey->expression, sortKey->descending});
    }

    // NAME [newpage] [keeptogether] [repeat] [descending] by FORMULA
    void readGroup(const QString& rest)
    {
        // The lazy flag list stops at the first " by ", so the key formula itself may contain
        // "by". "group cust newpage by {orders.customer}" gives name cust, flag newpage and that
        // key.
        static const QRegularExpression re(QStringLiteral("^(\\w+)((?:\\s+\\w+)*?)\\s+by\\s+(.+)$"),
                                           QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = re.match(rest);
        if (!m.hasMatch()) {
            fail(QStringLiteral(
                "expected: group NAME [newpage] [keeptogether] [repeat] [descending] by FORMULA"));
            return;
        }
        LayoutGroup g;
        g.name = m.captured(1);
        for (const QString& flag : m.captured(2).split(u' ', Qt::SkipEmptyParts)) {
            const QString f = flag.toLower();
            if (f == QLatin1String("newpage"))
                g.newPage = true;
            else if (f == QLatin1String("keeptogether"))
                g.keepTogether = true;
            else if (f == QLatin1String("descending"))
                g.descending = true;
            else if (f == QLatin1String("repeat"))
                g.repeatHeader = true;
            else
                fail(QStringLiteral("unknown group setting '%1'").arg(flag));
        }
        g.key = formula(m.captured(3));
        m_layout.groups.append(g);
    }

    // The first token names the band kind, in any case. A group band needs a bare second token
    // naming its group, which checkStructure checks only after all lines, so the group line may
    // come later. The appended band receives the item lines that follow.
    void readBand(const QString& rest)
    {
        using K = LayoutBand::Kind;
        static const QHash<QString, K> kinds = {{QStringLiteral("reportheader"), K::ReportHeader},
                                                {QStringLiteral("pageheader"), K::PageHeader},
                                                {QStringLiteral("groupheader"), K::GroupHeader},
                                                {QStringLiteral("detail"), K::Detail},
                                                {QStringLiteral("groupfooter"), K::GroupFooter},
                                                {QStringLiteral("reportfooter"), K::ReportFooter},
                                                {QStringLiteral("pagefooter"), K::PageFooter}};
        QList<Attribute> attributes = splitAttributes(rest);
        if (attributes.isEmpty() || !kinds.contains(attributes.front().value.toLower())) {
            fail(QStringLiteral("unknown band '%1'").arg(rest));
            return;
        }
        LayoutBand band;
        band.kind = kinds.value(attributes.takeFirst().value.toLower());
        if (band.kind == K::GroupHeader || band.kind == K::GroupFooter) {
            if (attributes.isEmpty() || !attributes.front().key.isEmpty()) {
                fail(QStringLiteral("a group band names its group"));
                return;
            }
            band.group = attributes.takeFirst().value;
        }
        for (const Attribute& a : attributes) {
            if (a.key == QLatin1String("height"))
                number(a.value, &band.height);
            else if (a.key == QLatin1String("visible"))
                band.visible = formula(a.value);
            else if (a.key == QLatin1String("columns") || a.key == QLatin1String("across"))
                readColumns(a, &band);
            else
                fail(QStringLiteral("unknown band setting '%1'").arg(a.value));
        }
        m_layout.bands.append(band);
    }

    // across takes any number as given, while columns must be a whole number from 1 up: 3 is kept,
    // but 2.5 or 0 fails.
    void readColumns(const Attribute& a, LayoutBand* band)
    {
        if (band->kind != LayoutBand::Kind::Detail) {
            fail(QStringLiteral("only a detail band has columns"));
            return;
        }
        double v = 0;
        if (!number(a.value, &v))
            return;
        if (a.key == QLatin1String("across")) {
            band->across = v;
        } else if (v < 1 || v != double(int(v))) {
            fail(QStringLiteral("columns is a whole number from 1 up, not '%1'").arg(a.value));
        } else {
            band->columns = int(v);
        }
    }

    // The item keeps its source line so checkStructure can report it later. Cell settings are
    // removed first so the general loop does not reject them, and checkItem runs once all
    // attributes are read.
    void readItem(const QString& word, const QString& rest)
    {
        if (m_layout.bands.isEmpty()) {
            fail(QStringLiteral("an item must follow a 'band' line"));
            return;
        }
        LayoutItem item;
        item.kind = itemKinds().value(word);
        item.font = m_layout.font;
        item.line = m_line;
        // Items start at 0,0 with no width and a height of 5; a line gets height 0.
        item.rect = QRectF(0, 0, 0, item.kind == LayoutItem::Kind::Line ? 0 : 5);
        QList<Attribute> attributes = splitAttributes(rest);
        if (item.kind == LayoutItem::Kind::Cells)
            readCells(&attributes, &item);
        for (const Attribute& a : std::as_const(attributes))
            readItemAttribute(a, &item);
        checkItem(&item);
        m_layout.bands.last().items.append(item);
    }

    // A row of cells: value="{table.col#}" with # standing for each number from 'from' to
    // 'to', count=FORMULA the number of them that print, lastw=MM the last one's own width.
    void readCells(QList<Attribute>* attributes, LayoutItem* item)
    {
        // The -1 starting values make a missing from or to fail the check below.
        double from = -1;
        double to = -1;
        QString pattern;
        for (auto a = attributes->begin(); a != attributes->end();) {
            if (a->key == QLatin1String("from"))
                number(a->value, &from);
            else if (a->key == QLatin1String("to"))
                number(a->value, &to);
            else if (a->key == QLatin1String("count"))
                item->cellCount = formula(a->value);
            else if (a->key == QLatin1String("lastw"))
                number(a->value, &item->lastCellWidth);
            else if (a->key == QLatin1String("value"))
                pattern = a->value;
            else {
                ++a;
                continue;
            }
            // Handled settings are erased and all others stay for readItemAttribute.
            a = attributes->erase(a);
        }
        // With from=1 to=3 value="{t.col#}", the cells become {t.col1}, {t.col2} and {t.col3}. to
        // - from below 200 caps the row at 200 cells, and from and to are truncated to whole
        // numbers.
        if (from < 0 || to < from || to - from >= 200 || !pattern.contains(u'#') ||
            !item->cellCount) {
            fail(QStringLiteral("cells need from=N to=M (at most 200 cells), count=FORMULA and "
                                "value=FORMULA with # for the cell's number"));
            return;
        }
        for (int i = int(from); i <= int(to) && m_error.isEmpty(); ++i)
            item->cells.append(formula(QString(pattern).replace(u'#', QString::number(i))));
    }

    // The first matching branch wins. A bad x, y, w or h fails in number, falls through the chain
    // and stops silently at the x y w h check. moveLeft and moveTop keep the size, and name=total
    // is short for value={@total}. Among shrink, ellipsis and clip, the last one given wins.
    void readItemAttribute(const Attribute& a, LayoutItem* item)
    {
        double v = 0;
        if (a.key == QLatin1String("x") && number(a.value, &v))
            item->rect.moveLeft(v);
        else if (a.key == QLatin1String("y") && number(a.value, &v))
            item->rect.moveTop(v);
        else if (a.key == QLatin1String("w") && number(a.value, &v))
            item->rect.setWidth(v);
        else if (a.key == QLatin1String("h") && number(a.value, &v))
            item->rect.setHeight(v);
        else if (a.key == QLatin1String("pen"))
            number(a.value, &item->pen);
        else if (a.key == QLatin1String("size"))
            readSize(a.value, &item->font);
        else if (a.key == QLatin1String("family"))
            item->font.family = a.value;
        else if (a.key == QLatin1String("align"))
            readAlign(a.value, item);
        else if (a.key == QLatin1String("format"))
            item->format = a.value.toLower();
        else if (a.key == QLatin1String("over"))
            item->over = a.value;
        else if (a.key == QLatin1String("each"))
            item->each = a.value;
        else if (a.key == QLatin1String("value"))
            item->value = formula(a.value);
        else if (a.key == QLatin1String("name"))
            item->value = formula(QStringLiteral("{@%1}").arg(a.value));
        else if (a.key == QLatin1String("visible"))
            item->visible = formula(a.value);
        else if (a.key == QLatin1String("text") || (a.key.isEmpty() && a.quoted))
            item->text = a.value;
        else if (a.key.isEmpty() && a.value == QLatin1String("bold"))
            item->font.bold = true;
        else if (a.key.isEmpty() && a.value == QLatin1String("italic"))
            item->font.italic = true;
        else if (a.key.isEmpty() && a.value == QLatin1String("grow"))
            item->grow = true;
        else if (a.key.isEmpty() && a.value == QLatin1String("wrap"))
            item->wrap = true;
        else if (a.key.isEmpty() && a.value == QLatin1String("shrink"))
            item->fit = LayoutItem::Fit::Shrink;
        else if (a.key.isEmpty() && a.value == QLatin1String("ellipsis"))
            item->fit = LayoutItem::Fit::Ellipsis;
        else if (a.key.isEmpty() && a.value == QLatin1String("clip"))
            item->fit = LayoutItem::Fit::Clip;
        else if (a.key.isEmpty() && a.value == QLatin1String("stretch"))
            item->stretch = true;
        else if (a.key.isEmpty() && a.value == QLatin1String("move"))
            item->move = true;
        else if (a.key.isEmpty() && a.value == QLatin1String("span"))
            item->span = true;
        else if (a.key.isEmpty() && a.value == QLatin1String("border"))
            item->border = true;
        else if (!a.key.isEmpty() && QStringLiteral("x y w h").split(u' ').contains(a.key))
            return; // the number was refused above
        else
            fail(
                QStringLiteral("unknown item setting '%1'").arg(a.key.isEmpty() ? a.value : a.key));
    }

    // centre is accepted as another spelling of center.
    void readAlign(const QString& value, LayoutItem* item)
    {
        const QString v = value.toLower();
        if (v == QLatin1String("left"))
            item->align = Qt::AlignLeft;
        else if (v == QLatin1String("center") || v == QLatin1String("centre"))
            item->align = Qt::AlignHCenter;
        else if (v == QLatin1String("right"))
            item->align = Qt::AlignRight;
        else
            fail(QStringLiteral("align is left, center or right, not '%1'").arg(value));
    }

    // Runs after every attribute is read, so their order on the line does not matter; an empty
    // format means no format= was given.
    void checkItem(LayoutItem* item)
    {
        using K = LayoutItem::Kind;
        const bool needsValue = item->kind == K::Field || item->kind == K::Formula ||
                                item->kind == K::Summary || item->kind == K::Picture;
        if (needsValue && !item->value)
            fail(QStringLiteral("this item needs value=FORMULA"));
        static const QStringList formats = {QString(),
                                            QStringLiteral("date"),
                                            QStringLiteral("money"),
                                            QStringLiteral("number"),
                                            QStringLiteral("integer"),
                                            QStringLiteral("text")};
        if (!formats.contains(item->format))
            fail(QStringLiteral("unknown format '%1'").arg(item->format));
    }

    bool knownGroup(const QString& name) const
    {
        // Names match regardless of case, so "groupheader CUST" finds a group named cust.
        return std::any_of(
            m_layout.groups.cbegin(), m_layout.groups.cend(),
            [&](const LayoutGroup& g) { return g.name.compare(name, Qt::CaseInsensitive) == 0; });
    }

    // Cross-checks that need the whole file. m_line is reset because these errors belong to no
    // single line, so m_error is written directly, each= messages use the item's stored line, and
    // the guards keep the first error.
    void checkStructure()
    {
        m_line = 0;
        if (m_layout.tables.isEmpty())
            m_error = QStringLiteral("the layout names no table ('from TABLE')");
        for (const LayoutBand& band : std::as_const(m_layout.bands)) {
            if (!band.group.isEmpty() && !knownGroup(band.group) && m_error.isEmpty())
                m_error = QStringLiteral("a band names the unknown group '%1'").arg(band.group);
            for (const LayoutItem& item : band.items) {
                if (!item.each.isEmpty() && !knownGroup(item.each) && m_error.isEmpty())
                    m_error = QStringLiteral("line %1: each= names the unknown group '%2'")
                                  .arg(item.line)
                                  .arg(item.each);
            }
        }
    }

    QString m_path;
    ReportLayout m_layout;
    QString m_error;
    // The current line number that fail puts into messages; it is 0 while checkStructure runs.
    int m_line = 0;
};

} // namespace

// Text mode translates line endings before the bytes are decoded as UTF-8. If the file cannot be
// opened, the result holds only an error naming the file and the system's reason.
LayoutRead LayoutReader::readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        LayoutRead result;
        result.error = QStringLiteral("%1: the layout file cannot be opened (%2)")
                           .arg(QFileInfo(path).fileName(), file.errorString());
        return result;
    }
    return readText(QString::fromUtf8(file.readAll()), path);
}

// A fresh Reader per call means nothing carries over between reads; path only sets filePath and
// names the file in messages.
LayoutRead LayoutReader::readText(const QString& text, const QString& path)
{
    return Reader(path).read(text);
}
