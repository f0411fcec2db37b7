/*
 * Turns sorted rows into a PageModel whose pages hold positioned items. render resets the model,
 * computes group boundaries, opens the first page and walks the groups recursively. emitGroup
 * chooses page breaks with measureGroup and leadHeight. emitBands lays each band out through
 * layoutBand, which keeps the last four results, and placeBand or emitInColumns puts it at the
 * cursor, splitting bands taller than the room left. startPage and finishPage frame each page body
 * with headers, repeated group headers and footers, while append records items whose text needs
 * the page count so render can fill them in once every page exists.
 */
#include "ReportRenderer.h"

#include "PagePainter.h"

#include <QDir>
#include <QFileInfo>

ReportRenderer::ReportRenderer(const ReportLayout& layout, const ReportSymbols& symbols,
                               const ReportRows& rows, QDate printDate)
    : m_layout(layout), m_symbols(symbols), m_rows(rows), m_eval(symbols, rows),
      m_printDate(printDate)
{
    // Page footers sit above the bottom margin on every page, so their band heights are summed
    // once here and bodyBottom subtracts that sum from each page's body.
    for (const LayoutBand* band : bands(LayoutBand::Kind::PageFooter))
        m_footerHeight += band->height;
}

PageModel ReportRenderer::render(const QString& title)
{
    // Starts from an empty model. The title and page geometry come from the layout and the caller.
    m_model = PageModel();
    m_model.title = title;
    m_model.pageSize = m_layout.pageSize;
    m_model.landscape = m_layout.landscape;
    m_model.topHalf = m_layout.topHalf;
    computeGroups();
    startPage();
    // With no rows, no group or detail band is emitted, but the report header, page header, report
    // footer and page footers still are.
    if (!m_rows.isEmpty())
        emitGroup(0, 0, int(m_rows.size()));
    // The report footer sees all rows with the last one current. With no rows its scope is row -1
    // over 0..0.
    emitBands(LayoutBand::Kind::ReportFooter, QString(),
              scopeFor(int(m_rows.size()) - 1, 0, int(m_rows.size())));
    // newPage only closes the pages it leaves, so the last page gets its footers here.
    finishPage();

    // Second pass: the number of pages is known now.
    for (const Deferred& d : std::as_const(m_deferred)) {
        EvalScope scope = d.scope;
        scope.pages = int(m_model.pages.size());
        m_model.pages[d.page].items[d.item].text = itemText(*d.source, scope);
    }
    return m_model;
}

void ReportRenderer::computeGroups()
{
    // The boundaries in m_groups (start and end per level and row) drive emitGroup, emitRow,
    // leadHeight and measureGroup.
    m_groups = ReportGroups::compute(m_layout, m_eval, int(m_rows.size()));
}

// Bands are returned in layout order. Group names match without regard to case, and an empty name
// picks the bands that belong to no group.
QList<const LayoutBand*> ReportRenderer::bands(LayoutBand::Kind kind, const QString& group) const
{
    QList<const LayoutBand*> out;
    for (const LayoutBand& band : m_layout.bands)
        if (band.kind == kind && band.group.compare(group, Qt::CaseInsensitive) == 0)
            out.append(&band);
    return out;
}

EvalScope ReportRenderer::scopeFor(int row, int first, int last) const
{
    EvalScope scope;
    scope.row = row;
    scope.first = first;
    scope.last = last;
    // startPage appends the page before any band is laid out, so the page count here is the
    // current page's number, counted from 1.
    scope.page = int(m_model.pages.size());
    scope.printDate = m_printDate;
    return scope;
}

void ReportRenderer::newPage()
{
    // Footers go on the page being left, with m_lastRow as the last detail row placed on it.
    finishPage();
    startPage();
}

void ReportRenderer::startPage()
{
    const bool first = m_model.pages.isEmpty();
    m_model.pages.append(Page());
    // Pages of a long printout hold much the same number of items: no growing item by item.
    m_model.pages.last().items.reserve(m_itemsPerPage);
    m_cursor = m_layout.margins.top();
    // A band with columns starts a new row of columns on the new page.
    m_column = 0;
    const int n = int(m_rows.size());
    if (first)
        emitBands(LayoutBand::Kind::ReportHeader, QString(), scopeFor(n ? 0 : -1, 0, n), false);
    emitBands(LayoutBand::Kind::PageHeader, QString(),
              scopeFor(m_nextRow < n ? m_nextRow : -1, 0, n), false);
    repeatOpenHeaders();
    m_bodyEmpty = true;
    // placeBand measures a full page from m_bodyTop, so headers repeated at the top are not
    // counted as room. m_bodyEmpty keeps a break on a fresh page from only making another empty
    // page.
    m_bodyTop = m_cursor;
}

// A group that goes on over a page break shows its header again under the page header.
void ReportRenderer::repeatOpenHeaders()
{
    // m_open lists the outermost group first, so repeated headers come back nested in the same
    // order.
    for (const OpenGroup& open : std::as_const(m_open)) {
        const LayoutGroup& group = m_layout.groups.at(open.level);
        if (!group.repeatHeader)
            continue;
        EvalScope scope = scopeFor(open.first, open.first, open.last);
        // The repeated flag also keeps layoutBand from reusing the first showing's layout, since
        // sameScope compares it.
        scope.repeated = true;
        emitBands(LayoutBand::Kind::GroupHeader, group.name, scope, false);
    }
}

void ReportRenderer::finishPage()
{
    const int n = int(m_rows.size());
    // Footers see the last detail row placed so far. m_lastRow is 0 until a row is placed.
    const EvalScope scope = scopeFor(n ? m_lastRow : -1, 0, n);
    QList<Placed> footers;
    double height = 0;
    // Footers are laid out first to sum their real heights and then stacked up from the bottom
    // margin. For example, with page height 297, bottom margin 10 and footers of 8 and 5, the
    // first goes at 274 and the second at 282.
    for (const LayoutBand* band : bands(LayoutBand::Kind::PageFooter)) {
        footers.append(layoutBand(*band, scope));
        height += footers.last().height;
    }
    double top = m_layout.pageSize.height() - m_layout.margins.bottom() - height;
    for (const Placed& placed : std::as_const(footers)) {
        append(placed, 0, top, scope);
        top += placed.height;
    }
}

double ReportRenderer::bodyBottom() const
{
    return m_layout.pageSize.height() - m_layout.margins.bottom() - m_footerHeight;
}

void ReportRenderer::emitBands(LayoutBand::Kind kind, const QString& group, EvalScope scope,
                               bool breakable)
{
    for (const LayoutBand* band : bands(kind, group)) {
        // Columns are used only in the breakable body flow. Elsewhere a columned band takes one
        // full-width place.
        if (band->columns > 1 && breakable) {
            emitInColumns(*band, scope);
            continue;
        }
        // Any band that is not columned ends a row of columns, so the next columned band starts at
        // column 0 again.
        m_column = 0;
        // An earlier band of this call may have broken the page, so the page number is read again.
        scope.page = int(m_model.pages.size());
        Placed placed = layoutBand(*band, scope);
        // A hidden band comes back with height 0 and leaves the page as it was, including
        // m_bodyEmpty.
        if (placed.height <= 0)
            continue;
        if (!breakable) {
            append(placed, 0, m_cursor, scope);
            m_cursor += placed.height;
            continue;
        }
        placeBand(std::move(placed), *band, scope);
    }
}

// A band that fits on a page is kept whole, on the next page when this one is full; a taller
// one starts here and goes on over as many pages as it needs, under their headers.
void ReportRenderer::placeBand(Placed placed, const LayoutBand& band, EvalScope scope)
{
    // fullPage is the body height of a page after its headers. room is what is left below the
    // cursor.
    const double fullPage = bodyBottom() - m_bodyTop;
    const double room = bodyBottom() - m_cursor;
    const bool fitsOnAPage = placed.height <= fullPage + 1e-6;
    // A band moves to the next page only when something is already placed here and the band does
    // not fit the room. It must also either fit whole on a page, or find less than a fifth of the
    // page left. For example, with fullPage 200 and room 30, a band of 150 moves, and so does one
    // of 400 since 30 < 40. With room 60, a band of 400 starts here.
    if (!m_bodyEmpty && placed.height > room + 1e-6 && (fitsOnAPage || room < 0.2 * fullPage)) {
        newPage();
        scope.page = int(m_model.pages.size());
        // The band is laid out again because the page number in its scope has changed.
        placed = layoutBand(band, scope);
    }
    // The 1e-6 tolerance keeps rounding from splitting a band that fits exactly.
    while (m_cursor + placed.height > bodyBottom() + 1e-6) {
        const double here = bodyBottom() - m_cursor;
        // splitAt leaves in placed the part above here and returns the rest, measured from the top
        // of the next page.
        Placed rest = splitAt(&placed, here);
        append(placed, 0, m_cursor, scope);
        m_cursor += placed.height;
        m_bodyEmpty = false;
        newPage();
        scope.page = int(m_model.pages.size());
        placed = std::move(rest);
    }
    append(placed, 0, m_cursor, scope);
    m_cursor += placed.height;
    m_bodyEmpty = false;
}

// Cuts a band at the room left on the page: what lies above stays in placed, the rest is
// returned to start at the top of the next page. Wrapped text is cut between its lines; lines
// and boxes crossing the cut are drawn in two parts.
ReportRenderer::Placed ReportRenderer::splitAt(Placed* placed, double room)
{
    Placed above;
    Placed rest;
    // The part kept fills exactly the room. A negative room, with the cursor already past the
    // body, counts as 0.
    above.height = std::max(0.0, room);
    for (int i = 0; i < placed->items.size(); ++i) {
        PageItem item = placed->items.at(i);
        const LayoutItem* deferred = placed->deferred.at(i);
        QRectF r = item.rect;
        // Items wholly above the cut stay as they are; items wholly below are moved up by room, so
        // their top is measured from the next page's top.
        if (r.bottom() <= room + 1e-6) {
            above.items.append(item);
            above.deferred.append(deferred);
            continue;
        }
        if (r.top() >= room - 1e-6) {
            item.rect.translate(0, -room);
            rest.items.append(item);
            rest.deferred.append(deferred);
            continue;
        }
        PageItem next = item;
        if (item.kind == PageItem::Kind::Text && item.wrap) {
            // Wrapped text is cut between the lines that fit in the room below its own top. The
            // first lines keep their place, and the rest start at the top of the next page.
            const TextMeasure::Split split =
                m_measure.splitLines(item.text, item.font, r.width(), room - r.top());
            if (!split.first.isEmpty()) {
                item.text = split.first;
                item.rect.setHeight(split.firstHeight);
                above.items.append(item);
                above.deferred.append(deferred);
            }
            // When not even one line fits above the cut, the whole text moves with its full
            // height.
            next.text = split.first.isEmpty() ? item.text : split.rest;
            next.rect = QRectF(r.left(), 0, r.width(),
                               split.first.isEmpty() ? r.height() : split.restHeight);
        } else if (item.kind == PageItem::Kind::Line || item.kind == PageItem::Kind::Box) {
            // For example, a box from 10 to 50 cut at 30 keeps 10..30 here and continues as 0..20
            // on the next page.
            item.rect.setBottom(room);
            above.items.append(item);
            above.deferred.append(deferred);
            next.rect = QRectF(r.left(), 0, r.width(), r.bottom() - room);
        } else {
            // Pictures and unwrapped text that cross the cut move whole to the top of the next
            // page.
            next.rect.moveTop(0);
        }
        // A text remainder with no lines left is dropped. Other kinds always carry on.
        if (!next.text.isEmpty() || next.kind != PageItem::Kind::Text) {
            rest.items.append(next);
            rest.deferred.append(deferred);
        }
    }
    // The rest is as tall as its lowest item.
    for (const PageItem& item : std::as_const(rest.items))
        rest.height = std::max(rest.height, item.rect.bottom());
    // Nothing could move: the rest must be shorter than what came in, or no page would hold it.
    if (rest.height >= placed->height - 1e-6)
        rest.height = std::max(0.0, placed->height - room);
    *placed = std::move(above);
    return rest;
}

// Rows side by side (labels): across the page first, then down.
void ReportRenderer::emitInColumns(const LayoutBand& band, EvalScope scope)
{
    scope.page = int(m_model.pages.size());
    Placed placed = layoutBand(band, scope);
    if (placed.height <= 0)
        return;
    // Only the first band of a row checks for a page break. The others share that row's top in
    // m_rowTop.
    if (m_column == 0) {
        // A columned band is never split. A row that does not fit moves whole to the next page
        // unless the page body is still empty.
        if (!m_bodyEmpty && m_cursor + placed.height > bodyBottom() + 1e-6) {
            newPage();
            scope.page = int(m_model.pages.size());
            placed = layoutBand(band, scope);
        }
        m_rowTop = m_cursor;
    }
    const double width =
        m_layout.pageSize.width() - m_layout.margins.left() - m_layout.margins.right();
    // The pitch is band.across when set, else the body width shared out. For example, a width of
    // 190 in 3 columns puts bands 63.33 apart.
    const double pitch = band.across > 0 ? band.across : width / band.columns;
    append(placed, m_column * pitch, m_rowTop, scope);
    // The cursor drops to the bottom of the tallest band in the row so far.
    m_cursor = std::max(m_cursor, m_rowTop + placed.height);
    m_bodyEmpty = false;
    // After the last column the counter wraps to 0, so the next band opens a new row.
    m_column = (m_column + 1) % band.columns;
}

void ReportRenderer::append(const Placed& placed, double left, double top, const EvalScope& scope)
{
    Page& page = m_model.pages.last();
    for (int i = 0; i < placed.items.size(); ++i) {
        // A deferred item is recorded with its page index, its index on that page before it is
        // added and its own item scope, so render can rewrite its text in place afterwards.
        if (const LayoutItem* source = placed.deferred.value(i))
            m_deferred.append({int(m_model.pages.size()) - 1, int(page.items.size()), source,
                               itemScope(*source, scope)});
        page.items.append(placed.items.at(i));
        // Band items are relative to the band. They are moved by the left margin plus the column
        // offset, and by the band's top.
        page.items.last().rect.translate(m_layout.margins.left() + left, top);
    }
    m_itemsPerPage = std::max(m_itemsPerPage, page.items.size());
}

void ReportRenderer::emitGroup(int level, int first, int last)
{
    // Below the innermost group, rows are emitted one by one.
    if (level >= m_layout.groups.size()) {
        for (int r = first; r < last; ++r)
            emitRow(r);
        return;
    }
    const LayoutGroup& group = m_layout.groups.at(level);
    for (int start = first; start < last;) {
        // end is one past the last row of the group starting at start.
        const int end = m_groups.end[level][start];
        // If a break happens here, the new page's header shows this group's first row.
        m_nextRow = start;
        const double room = bodyBottom() - m_cursor;
        // With newPage set, each group starts on a fresh page unless the page body is still empty.
        if (!m_bodyEmpty && group.newPage) {
            newPage();
        } else if (!m_bodyEmpty && group.keepTogether) {
            const double height = measureGroup(level, start, end);
            // A group kept together moves only when it does not fit the room but would fit between
            // the top margin and bodyBottom. A taller group starts here anyway.
            if (height > room && height <= bodyBottom() - m_layout.margins.top())
                newPage();
        }
        // A header never stays alone at the foot of a page.
        if (!m_bodyEmpty && leadHeight(level, start) > room + 1e-6)
            newPage();
        emitBands(LayoutBand::Kind::GroupHeader, group.name, scopeFor(start, start, end));
        // The group stays open while its content is placed, so a page break inside it repeats its
        // header.
        m_open.append({level, start, end});
        emitGroup(level + 1, start, end);
        // The footer sees the whole group with its last row current.
        emitBands(LayoutBand::Kind::GroupFooter, group.name, scopeFor(end - 1, start, end));
        m_open.removeLast();
        start = end;
    }
}

void ReportRenderer::emitRow(int row)
{
    m_nextRow = row;
    const int levels = int(m_layout.groups.size());
    // A detail row sees the rows of its innermost group, or all rows when the layout has no
    // groups.
    const int first = levels ? m_groups.start[levels - 1][row] : 0;
    const int last = levels ? m_groups.end[levels - 1][row] : int(m_rows.size());
    emitBands(LayoutBand::Kind::Detail, QString(), scopeFor(row, first, last));
    // finishPage gives this row to the page footer.
    m_lastRow = row;
}

double ReportRenderer::bandsHeight(LayoutBand::Kind kind, const QString& group,
                                   const EvalScope& scope)
{
    double height = 0;
    // Measuring goes through layoutBand, so the same band and scope are not laid out twice when
    // placed right after.
    for (const LayoutBand* band : bands(kind, group))
        height += layoutBand(*band, scope).height;
    return height;
}

// The group headers from this level in, and the first row under them; an inner group kept
// together counts whole, since it will not start on this page without all of it.
double ReportRenderer::leadHeight(int level, int row)
{
    double height = 0;
    for (int g = level; g < m_layout.groups.size(); ++g) {
        // The group at each level starting at row ends at end. Since groups nest, row is the first
        // row of each inner group.
        const int end = m_groups.end[g][row];
        // An inner group kept together counts at full height as long as it could fit on one page.
        // A taller one is counted only by its header.
        if (g > level && m_layout.groups.at(g).keepTogether) {
            const double whole = measureGroup(g, row, end);
            if (whole <= bodyBottom() - m_layout.margins.top())
                return height + whole;
        }
        height += bandsHeight(LayoutBand::Kind::GroupHeader, m_layout.groups.at(g).name,
                              scopeFor(row, row, end));
    }
    // The first detail row is added under the innermost group's headers.
    return height + bandsHeight(LayoutBand::Kind::Detail, QString(),
                                scopeFor(row, row,
                                         m_groups.end.isEmpty() ? int(m_rows.size())
                                                                : m_groups.end.last()[row]));
}

double ReportRenderer::measureGroup(int level, int first, int last)
{
    double height = 0;
    if (level >= m_layout.groups.size()) {
        // For example, 10 rows in 3 columns lay out rows 0, 3, 6 and 9, which are four lines of
        // columns.
        for (const LayoutBand* band : bands(LayoutBand::Kind::Detail)) {
            // Rows in columns take the height of one row per line of columns.
            for (int r = first; r < last; r += std::max(1, band->columns))
                height += layoutBand(*band, scopeFor(r, first, last)).height;
        }
        return height;
    }
    const QString& name = m_layout.groups.at(level).name;
    // Same walk as emitGroup, summing headers, content and footers. Page breaks and repeated
    // headers are not counted.
    for (int start = first; start < last;) {
        const int end = m_groups.end[level][start];
        height += bandsHeight(LayoutBand::Kind::GroupHeader, name, scopeFor(start, start, end));
        height += measureGroup(level + 1, start, end);
        height += bandsHeight(LayoutBand::Kind::GroupFooter, name, scopeFor(end - 1, start, end));
        start = end;
    }
    return height;
}

EvalScope ReportRenderer::itemScope(const LayoutItem& item, const EvalScope& scope) const
{
    return m_groups.itemScope(m_layout, item, scope, int(m_rows.size()));
}

bool ReportRenderer::usesPageCount(const FormulaNode& node)
{
    // Answers are kept per node pointer, so a shared formula is walked once.
    const auto cached = m_pageCountUse.constFind(&node);
    if (cached != m_pageCountUse.cend())
        return cached.value();
    bool uses = node.kind == FormulaNode::Kind::Call && node.name == QLatin1String("totalpages");
    if (node.kind == FormulaNode::Kind::FormulaRef) {
        // A reference to a computed formula is followed by its lower-case name.
        const FormulaPtr expression = m_symbols.computed.value(node.name.toLower());
        // A formula that reaches itself again finds false here, so the walk ends.
        m_pageCountUse.insert(&node, false); // guards against a formula naming itself
        uses = expression && usesPageCount(*expression);
    }
    // Any argument that uses the page count makes the whole node use it.
    for (const FormulaPtr& arg : node.args)
        uses = uses || usesPageCount(*arg);
    m_pageCountUse.insert(&node, uses);
    return uses;
}

QString ReportRenderer::itemText(const LayoutItem& item, const EvalScope& scope) const
{
    using K = LayoutItem::Kind;
    switch (item.kind) {
    case K::PageNumber:
        // The item's text is a prefix to the page number.
        return item.text + QString::number(scope.page);
    case K::PageOfPages:
        // %1 takes the page number and %2 the page count. An item with no text of its own uses the
        // default wording.
        return (item.text.isEmpty() ? QStringLiteral("Page %1 of %2") : item.text)
            .arg(scope.page)
            .arg(scope.pages);
    case K::PrintDate:
        // The print date is written day/month/year whatever the locale.
        return item.text + scope.printDate.toString(QStringLiteral("dd/MM/yyyy"));
    case K::Field:
    case K::Formula:
    case K::Summary:
        // A bare field goes to fieldValue instead of a full evaluation.
        if (item.value->kind == FormulaNode::Kind::Field)
            return FormulaEvaluator::format(m_eval.fieldValue(*item.value, scope), item.format);
        return FormulaEvaluator::format(m_eval.evaluate(*item.value, scope), item.format);
    default:
        return item.text;
    }
}

// A relative path is taken from the layout's own folder.
QString ReportRenderer::picturePath(const QString& path) const
{
    // The path is trimmed before use. An empty or absolute path is returned as it is.
    if (path.trimmed().isEmpty() || QFileInfo(path).isAbsolute())
        return path.trimmed();
    return QFileInfo(m_layout.filePath).dir().filePath(path.trimmed());
}

namespace
{

bool sameScope(const EvalScope& a, const EvalScope& b)
{
    // Every field of the scope must match. Any difference gives the band a fresh layout.
    return a.row == b.row && a.first == b.first && a.last == b.last && a.page == b.page &&
           a.pages == b.pages && a.printDate == b.printDate && a.repeated == b.repeated &&
           a.firstOf == b.firstOf;
}

} // namespace

// A band's items depend on its scope alone: one laid out a moment ago is taken again.
ReportRenderer::Placed ReportRenderer::layoutBand(const LayoutBand& band, const EvalScope& scope)
{
    // The four most recent layouts are searched first, and a match is returned as a copy.
    for (const Recent& recent : m_recent)
        if (recent.band == &band && sameScope(recent.scope, scope))
            return recent.placed;
    // The slots are reused in turn, so the oldest layout is replaced.
    Recent& next = m_recent[m_nextRecent];
    m_nextRecent = (m_nextRecent + 1) % m_recent.size();
    next.band = &band;
    next.scope = scope;
    next.placed = layOut(band, scope);
    return next.placed;
}

ReportRenderer::Placed ReportRenderer::layOut(const LayoutBand& band, const EvalScope& scope)
{
    Placed placed;
    // A hidden band comes back empty with height 0, and the callers skip it.
    if (band.visible && !FormulaEvaluator::truth(m_eval.evaluate(*band.visible, scope)))
        return placed;
    QList<const LayoutItem*> sources;
    sources.reserve(band.items.size());
    placed.items.reserve(band.items.size());
    placed.deferred.reserve(band.items.size());
    for (const LayoutItem& item : band.items) {
        // Each item is evaluated in the scope itemScope gives it, and is left out when its own
        // visibility is false.
        const EvalScope s = itemScope(item, scope);
        if (item.visible && !FormulaEvaluator::truth(m_eval.evaluate(*item.visible, s)))
            continue;
        PageItem p;
        p.rect = item.rect;
        p.font = item.font;
        p.align = item.align;
        p.pen = item.pen;
        p.border = item.border;
        if (item.kind == LayoutItem::Kind::Cells) {
            appendCells(item, s, p, &placed, &sources);
            continue;
        }
        // An item waits for the page count when it is a PageOfPages item or its value reaches
        // totalpages.
        const bool deferred = item.kind == LayoutItem::Kind::PageOfPages ||
                              (item.value && usesPageCount(*item.value));
        if (item.kind == LayoutItem::Kind::Line || item.kind == LayoutItem::Kind::Box) {
            p.kind =
                item.kind == LayoutItem::Kind::Line ? PageItem::Kind::Line : PageItem::Kind::Box;
        } else if (item.kind == LayoutItem::Kind::Picture) {
            const QString path = picturePath(m_eval.evaluate(*item.value, s).toString());
            // Each path is loaded once. A missing file is remembered as a null image, and the item
            // is left out.
            if (!m_pictures.contains(path))
                m_pictures.insert(path, QFileInfo(path).isFile() ? QImage(path) : QImage());
            p.kind = PageItem::Kind::Picture;
            p.picture = m_pictures.value(path);
            if (p.picture.isNull())
                continue;
        } else {
            p.text = itemText(item, s);
        }
        placed.items.append(p);
        placed.deferred.append(deferred ? &item : nullptr);
        sources.append(&item);
    }
    // Empty cells are merged before text is fitted, so a spanning cell fits into its widened box.
    spanEmptyCells(&placed, &sources);
    // The band grows by as much as its tallest grown item, keeping the space below it.
    double growth = 0;
    for (int i = 0; i < placed.items.size(); ++i) {
        PageItem& p = placed.items[i];
        if (p.kind != PageItem::Kind::Text)
            continue;
        const double before = p.rect.bottom();
        fitText(&p, *sources.at(i));
        // For example, a text whose bottom goes from 10 to 16 gives a growth of 6, so a band of 20
        // becomes 26.
        growth = std::max(growth, p.rect.bottom() - before);
    }
    // Lines, boxes and bordered cells follow the band's growth as the layout says.
    placed.height = band.height + growth;
    for (int i = 0; i < placed.items.size(); ++i) {
        PageItem& p = placed.items[i];
        // A stretching item is at least its layout height plus the growth.
        if (sources.at(i)->stretch)
            p.rect.setHeight(std::max(p.rect.height(), sources.at(i)->rect.height() + growth));
        // A moving item is shifted down by the growth, keeping its distance from the text above
        // it.
        if (sources.at(i)->move)
            p.rect.translate(0, growth);
        // The band is never shorter than its lowest item after moves and stretches.
        placed.height = std::max(placed.height, p.rect.bottom());
    }
    return placed;
}

// The cells of a row share its width; those past the count are left out.
void ReportRenderer::appendCells(const LayoutItem& item, const EvalScope& scope,
                                 const PageItem& model, Placed* placed,
                                 QList<const LayoutItem*>* sources) const
{
    // The cell count is evaluated and clamped to 0..cells.size(). For example, 5.7 gives 5, and a
    // negative value gives none.
    const qsizetype count = std::clamp<qsizetype>(
        qsizetype(m_eval.evaluate(*item.cellCount, scope).toDouble()), 0, item.cells.size());
    if (count == 0)
        return;
    // A last cell of its own width (a remarks column) leaves the rest to the others.
    const bool ownLast = item.lastCellWidth > 0 && count > 1;
    // For example, with a width of 100, a last width of 40 and 4 cells, the first three take 20
    // each and the last takes 40.
    const double width = ownLast ? (item.rect.width() - item.lastCellWidth) / double(count - 1)
                                 : item.rect.width() / double(count);
    for (qsizetype k = 0; k < count; ++k) {
        PageItem cell = model;
        const bool last = ownLast && k == count - 1;
        cell.rect = QRectF(item.rect.left() + double(k) * width, item.rect.top(),
                           last ? item.lastCellWidth : width, item.rect.height());
        cell.text =
            FormulaEvaluator::format(m_eval.evaluate(*item.cells.at(k), scope), item.format);
        placed->items.append(cell);
        // Cells are never deferred, and each cell's source is the cells item itself. The three
        // lists stay the same length, index for index.
        placed->deferred.append(nullptr);
        sources->append(&item);
    }
}

// A cell marked span takes over the empty text cells that follow it on its line, as a heading
// over the columns it names.
void ReportRenderer::spanEmptyCells(Placed* placed, QList<const LayoutItem*>* sources) const
{
    QList<PageItem>* items = &placed->items;
    for (int i = 0; i < items->size(); ++i) {
        if (!sources->at(i)->span || items->at(i).kind != PageItem::Kind::Text)
            continue;
        bool merged = true;
        while (merged) {
            merged = false;
            PageItem& cell = (*items)[i];
            for (int j = 0; j < items->size(); ++j) {
                const PageItem& next = items->at(j);
                // A candidate is an empty text item on the same line (tops within 0.05) that
                // starts at the cell's right edge (within 0.5).
                if (j == i || next.kind != PageItem::Kind::Text || !next.text.isEmpty() ||
                    std::abs(next.rect.top() - cell.rect.top()) > 0.05 ||
                    std::abs(next.rect.left() - cell.rect.right()) > 0.5)
                    continue;
                // The cell's right edge moves over the absorbed cell. That cell is then removed
                // from all three lists so their indexes still match.
                cell.rect.setRight(next.rect.right());
                items->removeAt(j);
                sources->removeAt(j);
                placed->deferred.removeAt(j);
                // Removing an item before i shifts the spanning cell down by one.
                if (j < i)
                    --i;
                merged = true;
                // The scan starts over after each merge, so a run of empty cells is absorbed one
                // by one until none is adjacent.
                break;
            }
        }
    }
}

// Text that may grow wraps; other text wider than its box ends with "..." or is made smaller,
// never below the smallest size that can be read: what is still too wide then wraps.
void ReportRenderer::fitText(PageItem* p, const LayoutItem& source)
{
    // A bordered item loses the padding on both sides from its width.
    const double room = p->rect.width() - (p->border ? 2 * PagePainter::cellPadding : 0);
    if (source.fit == LayoutItem::Fit::Shrink && !source.grow && !source.wrap &&
        !p->text.isEmpty() && !m_measure.fits(p->text, p->font, room)) {
        // The smallest readable size is chosen by shrunkSize. Text that still does not fit wraps
        // and grows.
        p->font.size = m_measure.shrunkSize(p->text, p->font, room);
        if (m_measure.fits(p->text, p->font, room))
            return;
        growText(p, room);
        return;
    }
    if (source.grow) {
        growText(p, room);
        return;
    }
    if (source.wrap) {
        const std::optional<double> needed = m_measure.wrappedHeight(p->text, p->font, room);
        p->wrap = true; // from the top of its box, one line or several
        // Lines below the box are left out: a label never pushes the next one down.
        if (needed && *needed > p->rect.height())
            p->text = m_measure.splitLines(p->text, p->font, room, p->rect.height()).first;
        return;
    }
    // Clip leaves the text as it is, even when too wide.
    if (source.fit == LayoutItem::Fit::Clip || p->text.isEmpty() ||
        m_measure.fits(p->text, p->font, room))
        return;
    // Otherwise the text is cut short with an ellipsis to fit the room.
    p->text = m_measure.elided(p->text, p->font, room);
}

void ReportRenderer::growText(PageItem* p, double room)
{
    const std::optional<double> needed = m_measure.wrappedHeight(p->text, p->font, room);
    // Text that fits keeps the single-line alignment of its neighbours.
    p->wrap = needed.has_value();
    if (needed)
        p->rect.setHeight(std::max(p->rect.height(), *needed));
}
