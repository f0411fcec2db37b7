/*
 * Draws laid-out pages with QPainter onto any paged device, scaling the model's millimetres to
 * device dots, and turns a model into PDF bytes or a PDF file. print sets the sheet layout first,
 * then paints each chosen page in turn, asking the progress callback before each one and adding a
 * cut line on half-sheet layouts. writePdf tries PdfDocument first. Only when that reports
 * Unsupported does it fall back to paintedPdf, which prints through QPdfWriter into a memory
 * buffer. The bytes then go straight to a device, or through QSaveFile for a file.
 */
#include "PagePainter.h"

#include "PdfDocument.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>

// Copies family, point size and style. paint overrides the size in pixels afterwards, so only the
// other settings reach the device unchanged.
QFont PagePainter::font(const LayoutFont& font)
{
    QFont f(font.family);
    f.setPointSizeF(font.size);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

namespace
{

// Covers every field the font cache in paint depends on, so a match lets a Text item keep the
// painter's current font.
bool sameFont(const LayoutFont& a, const LayoutFont& b)
{
    return a.size == b.size && a.bold == b.bold && a.italic == b.italic && a.family == b.family;
}

// One outline of all the squares: neighbours merge, so no hairline shows between them.
void paintSquares(QPainter& painter, const PageItem& item, const QRectF& r)
{
    // Without a grid there is no square size, so nothing is drawn.
    if (item.grid <= 0)
        return;
    // The side comes from the width alone. For example, a 250-dot wide rect with a grid of 25
    // gives 10-dot squares.
    const double side = r.width() / item.grid;
    QPainterPath path;
    // With winding fill, a cell listed twice stays filled instead of cancelling itself out as it
    // would under odd-even fill.
    path.setFillRule(Qt::WindingFill);
    for (const QPoint& cell : item.filled)
        path.addRect(r.left() + cell.x() * side, r.top() + cell.y() * side, side, side);
    painter.fillPath(path.simplified(), Qt::black);
}

} // namespace

void PagePainter::paint(QPainter& painter, const Page& page, double dotsPerMm)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    auto toDevice = [dotsPerMm](const QRectF& mm) {
        return QRectF(mm.x() * dotsPerMm, mm.y() * dotsPerMm, mm.width() * dotsPerMm,
                      mm.height() * dotsPerMm);
    };
    // Rows repeat the same font and pen: the painter is told only of a change.
    const LayoutFont* lastFont = nullptr;
    // True only while the painter's pen is known to be the plain black text pen. Borders, lines
    // and boxes set wider pens and clear it.
    bool blackPen = false;
    for (const PageItem& item : page.items) {
        const QRectF r = toDevice(item.rect);
        switch (item.kind) {
        case PageItem::Kind::Text: {
            // lastFont points into page.items, so it is valid only within this loop over the same
            // page.
            if (!lastFont || !sameFont(*lastFont, item.font)) {
                // Fonts are sized for the device: points to device dots through the mm scale.
                QFont f = font(item.font);
                // For example, 10 pt at 600 dpi: 10 × 25.4 / 72 = 3.528 mm, × 23.622 dots per mm =
                // 83.3, which rounds to 83 pixels. The size is never below 1.
                f.setPixelSize(std::max(1, int(item.font.size * 25.4 / 72.0 * dotsPerMm + 0.5)));
                painter.setFont(f);
                lastFont = &item.font;
            }
            if (!blackPen)
                painter.setPen(Qt::black);
            blackPen = true;
            const int flags = int(item.align | Qt::AlignVCenter |
                                  (item.wrap ? Qt::TextWordWrap : Qt::TextSingleLine));
            // Padding applies only to bordered cells: 0.6 mm at 600 dpi is about 14 dots on each
            // side.
            const double pad = item.border ? cellPadding * dotsPerMm : 0;
            const QRectF box = r.adjusted(pad, 0, -pad, 0);
            // Wrapped text starts at the top of its box, while single-line text is centred
            // vertically. An empty text skips drawing but still gets its border.
            if (!item.text.isEmpty())
                painter.drawText(
                    box, item.wrap ? int(item.align | Qt::AlignTop | Qt::TextWordWrap) : flags,
                    item.text);
            if (item.border) {
                // The pen is at least one dot wide. The default 0.25 mm is about 5.9 dots at 600
                // dpi.
                painter.setPen(QPen(Qt::black, std::max(1.0, item.pen * dotsPerMm)));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(r);
                blackPen = false;
            }
            break;
        }
        case PageItem::Kind::Line:
            blackPen = false;
            painter.setPen(QPen(Qt::black, std::max(1.0, item.pen * dotsPerMm)));
            // Runs corner to corner, so a rect of zero height gives a horizontal line and zero
            // width a vertical one.
            painter.drawLine(r.topLeft(), QPointF(r.left() + r.width(), r.top() + r.height()));
            break;
        case PageItem::Kind::Box:
            blackPen = false;
            painter.setPen(QPen(Qt::black, std::max(1.0, item.pen * dotsPerMm)));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
            break;
        case PageItem::Kind::Picture: {
            // The picture is scaled to fit while keeping its aspect ratio, then centred. For
            // example, 200×100 into a 50×50 box gives 50×25, placed 12.5 down.
            const QSizeF fitted = QSizeF(item.picture.size()).scaled(r.size(), Qt::KeepAspectRatio);
            const QRectF target(r.topLeft() + QPointF((r.width() - fitted.width()) / 2,
                                                      (r.height() - fitted.height()) / 2),
                                fitted);
            painter.drawImage(target, item.picture);
            break;
        }
        case PageItem::Kind::Squares:
            paintSquares(painter, item, r);
            break;
        }
    }
    painter.restore();
}

// A dashed line across the sheet where the half with the page is cut off.
void PagePainter::paintCutLine(QPainter& painter, const QSizeF& page, double dotsPerMm)
{
    painter.save();
    QPen pen(Qt::black, std::max(1.0, 0.2 * dotsPerMm));
    pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    // On a topHalf sheet the page height is exactly where the upper half ends.
    const double y = page.height() * dotsPerMm;
    painter.drawLine(QPointF(0, y), QPointF(page.width() * dotsPerMm, y));
    painter.restore();
}

QPageLayout PagePainter::sheetLayout(const PageModel& model)
{
    // A half-sheet page is drawn on a sheet twice as tall: 210×297 becomes 210×594.
    const QSizeF sheet = model.topHalf ? QSizeF(model.pageSize.width(), model.pageSize.height() * 2)
                                       : model.pageSize;
    // The size is passed transposed and the Landscape orientation swaps it back, so the drawn
    // width stays the model's width.
    const QSizeF portrait = model.landscape ? sheet.transposed() : sheet;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                       model.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool PagePainter::print(const PageModel& model, QPagedPaintDevice& device, const QList<int>& pages,
                        const Progress& progress)
{
    // An empty list means every page, in order.
    QList<int> order = pages;
    if (order.isEmpty())
        for (int i = 0; i < model.pages.size(); ++i)
            order.append(i);
    // The layout is set before begin so that the first sheet already uses it.
    device.setPageLayout(sheetLayout(model));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // For example, 600 dpi gives 23.622 dots per mm.
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    const int total = int(order.size());
    int done = 0;
    bool first = true;
    for (int i : std::as_const(order)) {
        // Asked before each page with the number already done. A false answer ends the painter and
        // reports the print as stopped.
        if (progress && !progress(done, total)) {
            painter.end();
            return false;
        }
        ++done;
        // An index outside the model counts as done but paints nothing.
        if (i < 0 || i >= model.pages.size())
            continue;
        // A new sheet is started only between painted pages, so skipped indexes leave no blank
        // sheets.
        if (!first && !device.newPage())
            return false;
        paint(painter, model.pages.at(i), dotsPerMm);
        if (model.topHalf)
            paintCutLine(painter, model.pageSize, dotsPerMm);
        first = false;
    }
    // The closing report tells the count it is complete; its answer is not used.
    if (progress)
        progress(total, total);
    return painter.end();
}

PagePainter::Progress PagePainter::counted(const CountShown& shown, int pages, const QString& text,
                                           bool& stopped)
{
    stopped = false;
    // No count is shown for short printouts or when no display is given; stopped then stays false.
    if (!shown || pages <= CountedAbove)
        return {};
    // shown is called once here, and its Progress lives inside the returned lambda. stopped is
    // held by reference, so the caller's bool must outlive the returned Progress. An empty count
    // never stops.
    return [count = shown(text), &stopped](int done, int total) {
        stopped = count && !count(done, total);
        return !stopped;
    };
}

QByteArray PagePainter::paintedPdf(const PageModel& model, const Progress& progress)
{
    QByteArray bytes;
    {
        // The inner scope ends the writer and the buffer before bytes is returned. A stopped print
        // returns an empty array instead.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(pdfResolution);
        writer.setTitle(model.title);
        writer.setCreator(QStringLiteral("Orvanta"));
        if (!print(model, writer, {}, progress))
            return {};
    }
    return bytes;
}

// Written by PdfDocument from the model, or drawn through QPainter when it cannot.
QString PagePainter::writePdf(const PageModel& model, const QString& path, const Progress& progress)
{
    QByteArray bytes;
    int reached = 0;
    // reached keeps the last page count PdfDocument reported, for use if the fallback runs.
    const auto outcome = PdfDocument::write(model, bytes, [&](int done, int total) {
        reached = done;
        return !progress || progress(done, total);
    });
    if (outcome == PdfDocument::Outcome::Unsupported) {
        // Drawn again from the start; the count shown does not go back meanwhile.
        bytes = paintedPdf(model, [&](int done, int total) {
            // For example, if PdfDocument gave up at 40 of 100, the painter's 0 to 39 are shown as
            // 40, so the count never moves backwards.
            return !progress || progress(std::max(done, reached), total);
        });
    }
    // A stopped fallback also leaves bytes empty and ends here. The error names the file only, not
    // its folder.
    if (outcome == PdfDocument::Outcome::Stopped || bytes.isEmpty())
        return QStringLiteral("the PDF file %1 cannot be made").arg(QFileInfo(path).fileName());
    // A full disk or a short write is reported, never ignored.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile()) { // a device or a pipe: written straight through
        QFile device(path);
        if (!device.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
            device.write(bytes) != bytes.size())
            return QStringLiteral("the PDF file %1 cannot be written: %2")
                .arg(path, device.errorString());
        return QString();
    }
    // A file is replaced whole or not at all.
    QSaveFile file(path);
    // commit runs only after the whole array was written, so a partial write never replaces the
    // file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("the PDF file %1 cannot be written: %2")
            .arg(path, file.errorString());
    return QString();
}
