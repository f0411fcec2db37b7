#include "PdfDocument.h"

#include "PdfFont.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <QVarLengthArray>

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace
{

// Fast to deflate, and the pages' text compresses nearly as well as with the default level.
constexpr int compression = 1;

QByteArray deflated(const QByteArray& data)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()),
                  compression) != Z_OK)
        return {};
    out.truncate(qsizetype(size));
    return out;
}

QByteArray number(double value)
{
    return QByteArray::number(value, 'f', 3);
}

// A text in the document's information, as UTF-16 with its byte order mark.
QByteArray infoText(const QString& text)
{
    QByteArray hex = "<FEFF";
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
    return hex + '>';
}

// As QPainter::drawText prepares a text: returns, tabs and (on one line) new lines as spaces.
QString prepared(const QString& text, bool wrap)
{
    QString out = text;
    for (QChar& c : out)
        if (c == u'\r' || c == u'\t' || (!wrap && c == u'\n'))
            c = u' ';
        else if (c == u'\n')
            c = QChar::LineSeparator;
    return out;
}

enum class Script { Plain, Spaced, Other };

// Plain: Latin, punctuation and currency, which HarfBuzz shapes here as Qt does, one glyph
// each; Spaced: the same with returns, tabs or new lines. Anything else is laid out by Qt
// and its glyphs are taken from there.
Script scriptOf(QStringView text)
{
    Script script = Script::Plain;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x20 && u < 0x7f) || (u >= 0xa0 && u <= 0x24f && u != 0xad) ||
            (u >= 0x2010 && u <= 0x2027) || (u >= 0x2030 && u <= 0x205e) ||
            (u >= 0x20a0 && u <= 0x20cf) || (u >= 0x2100 && u <= 0x214f))
            continue;
        if (u != u'\r' && u != u'\t' && u != u'\n')
            return Script::Other;
        script = Script::Spaced;
    }
    return script;
}

// Thousandths as a decimal number, without trailing zeros; returns the end. At most 24 chars.
char* milliTo(char* p, qint64 milli)
{
    if (milli < 0) {
        *p++ = '-';
        milli = -milli;
    }
    p = std::to_chars(p, p + 20, milli / 1000).ptr;
    if (int part = int(milli % 1000)) {
        *p++ = '.';
        for (int unit = 100; part; unit /= 10) {
            *p++ = char('0' + part / unit);
            part %= unit;
        }
    }
    return p;
}

void appendMilli(QByteArray& out, qint64 milli)
{
    char buffer[32];
    out.append(buffer, milliTo(buffer, milli) - buffer);
}

// As QFixed::fromReal makes 64ths of a dot of a position: cut, not rounded.
qint64 fixed(double dots)
{
    return qint64(dots * 64.0);
}

char* hexTo(char* p, quint16 glyph)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    *p++ = digits[glyph >> 12];
    *p++ = digits[(glyph >> 8) & 15];
    *p++ = digits[(glyph >> 4) & 15];
    *p++ = digits[glyph & 15];
    return p;
}

} // namespace

// Deflates the pages' contents on a thread of its own while the next pages are made.
class PdfDocument::Deflater
{
public:
    using Stream = std::pair<int, QByteArray>; // object number, contents

    Deflater() : m_thread([this] { run(); }) {}
    ~Deflater() { stop(true); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    void add(int object, QByteArray contents)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_queue.emplace_back(object, std::move(contents));
        }
        m_wake.notify_one();
    }
    // Every stream added, deflated, in the order added.
    std::vector<Stream> finish()
    {
        stop(false);
        return std::move(m_done);
    }

private:
    void stop(bool dropping)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_closing = true;
            if (dropping)
                m_queue.clear();
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return !m_queue.empty() || m_closing; });
            if (m_queue.empty())
                return;
            Stream next = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            next.second = deflated(next.second);
            lock.lock();
            m_done.push_back(std::move(next));
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Stream> m_queue;
    std::vector<Stream> m_done;
    bool m_closing = false;
    std::thread m_thread; // last: it starts once the rest is made
};

PdfDocument::PdfDocument(const PageModel& model)
    : m_model(model), m_dotsPerMm(PagePainter::pdfResolution / 25.4)
{
}

PdfDocument::~PdfDocument() = default;

PdfDocument::Outcome PdfDocument::write(const PageModel& model, QByteArray& out,
                                        const PagePainter::Progress& progress)
{
    PdfDocument pdf(model);
    const Outcome outcome = pdf.pages(progress);
    if (outcome != Outcome::Made)
        return outcome;
    if (!pdf.finish())
        return Outcome::Unsupported;
    out = std::move(pdf.m_out);
    return Outcome::Made;
}

PdfDocument::Outcome PdfDocument::pages(const PagePainter::Progress& progress)
{
    m_out = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    for (int i = 0; i < 4; ++i) // catalog, page tree, resources, information
        reserve();
    m_deflater = std::make_unique<Deflater>();
    const int total = int(m_model.pages.size());
    for (int i = 0; i < total; ++i) {
        if (progress && !progress(i, total))
            return Outcome::Stopped;
        if (!page(m_model.pages.at(i)))
            return Outcome::Unsupported;
    }
    if (m_model.pages.isEmpty() && !page(Page())) // QPdfWriter's file always has a page
        return Outcome::Unsupported;
    for (const auto& [object, body] : m_deflater->finish())
        streamBody(object, QByteArray(), body, true);
    if (progress)
        progress(total, total);
    return Outcome::Made;
}

int PdfDocument::reserve()
{
    m_offsets.append(-1);
    return int(m_offsets.size());
}

void PdfDocument::begin(int object)
{
    m_offsets[object - 1] = m_out.size();
    m_out += QByteArray::number(object) + " 0 obj\n";
}

void PdfDocument::object(int number, const QByteArray& body)
{
    begin(number);
    m_out += body;
    m_out += "\nendobj\n";
}

void PdfDocument::stream(int number, const QByteArray& entries, const QByteArray& data,
                         bool compress)
{
    streamBody(number, entries, compress ? deflated(data) : data, compress);
}

void PdfDocument::streamBody(int number, const QByteArray& entries, const QByteArray& body,
                             bool deflated)
{
    begin(number);
    m_out += "<<" + entries + " /Length " + QByteArray::number(body.size()) +
             (deflated ? " /Filter /FlateDecode" : "") + " >>\nstream\n";
    m_out += body;
    m_out += "\nendstream\nendobj\n";
}

bool PdfDocument::page(const Page& page)
{
    const QPageLayout layout = PagePainter::sheetLayout(m_model);
    const QRect points = layout.fullRectPoints();
    m_content.clear();
    m_content.reserve(1 << 16);
    m_inText = false;
    m_textResource = -1;
    m_penWidth = 1;
    // Dots from the top-left corner, as QPainter draws onto the page.
    m_content += number(72.0 / PagePainter::pdfResolution) + " 0 0 " +
                 number(-72.0 / PagePainter::pdfResolution) + " 0 " +
                 QByteArray::number(points.height()) + " cm\n2 J 2 j\n";
    const auto dots = [this](const QRectF& mm) {
        return QRectF(mm.x() * m_dotsPerMm, mm.y() * m_dotsPerMm, mm.width() * m_dotsPerMm,
                      mm.height() * m_dotsPerMm);
    };
    for (const PageItem& item : page.items) {
        const QRectF r = dots(item.rect);
        switch (item.kind) {
        case PageItem::Kind::Text:
            if (!text(item, r))
                return false;
            break;
        case PageItem::Kind::Line:
            endText();
            pen(std::max(1.0, item.pen * m_dotsPerMm));
            put(r.left());
            put(r.top());
            m_content += "m ";
            put(r.left() + r.width());
            put(r.top() + r.height());
            m_content += "l S\n";
            break;
        case PageItem::Kind::Box:
            endText();
            pen(std::max(1.0, item.pen * m_dotsPerMm));
            rect(r, "re S\n");
            break;
        case PageItem::Kind::Picture:
            picture(item, r);
            break;
        case PageItem::Kind::Squares:
            squares(item, r);
            break;
        }
    }
    if (m_model.topHalf)
        cutLine();
    endText();
    const int contents = reserve();
    m_deflater->add(contents, std::exchange(m_content, QByteArray()));
    const int pageObject = reserve();
    object(pageObject, "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /MediaBox [0 0 " +
                           QByteArray::number(points.width()) + ' ' +
                           QByteArray::number(points.height()) + "] /Contents " +
                           QByteArray::number(contents) + " 0 R >>");
    m_pageObjects.append(pageObject);
    return true;
}

bool PdfDocument::text(const PageItem& item, const QRectF& cell)
{
    if (!item.text.isEmpty()) {
        FontUse* use = fontFor(item.font);
        if (!use)
            return false;
        const double pad = item.border ? PagePainter::cellPadding * m_dotsPerMm : 0;
        const QRectF box = cell.adjusted(pad, 0, -pad, 0);
        const Script script = scriptOf(item.text);
        Placed placed = Placed::Apart;
        if (script == Script::Plain)
            placed = shaped(item.text, *use, item.align, box, item.wrap);
        else if (script == Script::Spaced && !item.wrap)
            placed = shaped(prepared(item.text, false), *use, item.align, box, false);
        if (placed == Placed::Apart)
            placed = laidOut(item, *use, box) ? Placed::Done : Placed::Unsupported;
        if (placed == Placed::Unsupported)
            return false;
    }
    if (item.border) {
        endText();
        pen(std::max(1.0, item.pen * m_dotsPerMm));
        rect(cell, "re S\n");
    }
    return true;
}

// One line of plain text, placed to the 64th of a dot as QPainter::drawText places it.
PdfDocument::Placed PdfDocument::shaped(const QString& line, FontUse& use, Qt::Alignment align,
                                        const QRectF& box, bool wrap)
{
    const PdfFont::Shaped& shaped = m_fonts.at(use.face)->shape(line);
    if (!shaped.ok)
        return Placed::Unsupported;
    askAdvances(use, shaped.glyphs.constData(), shaped.glyphs.size());
    const qsizetype count = shaped.glyphs.size();
    QVarLengthArray<qint32, 64> advances(count);
    qint64 textAdvance = 0;
    for (qsizetype i = 0; i < count; ++i) {
        // Kerning scaled as HarfBuzz scales it for Qt, whose advances are in 64ths of a dot.
        const qint64 kerning = (shaped.kerning.at(i) * use.kerningScale + 32768) >> 16;
        advances[i] = qint32(use.advances.at(shaped.glyphs.at(i)) + kerning);
        if (i < shaped.counted)
            textAdvance += advances[i];
    }
    const double advance = textAdvance / 64.0;
    // A text to wrap that fits its box well is one line at its top; else Qt breaks it.
    if (wrap && advance + use.pixelSize / 4.0 > box.width())
        return Placed::Apart;
    const double height = use.ascent + use.descent;
    double xoff = 0;
    if (align & Qt::AlignRight)
        xoff = box.width() - advance;
    else if (align & Qt::AlignHCenter)
        xoff = (box.width() - advance) / 2;
    const double yoff = wrap ? 0 : (box.height() - height) / 2;
    // QPainter clips a text that overflows its box to the box.
    const bool clip = advance > box.width() || height > box.height();
    if (clip)
        clipTo(box);
    show(use, fixed(box.x() + xoff), fixed(box.y() + yoff) + std::llround(use.ascent * 64),
         shaped.glyphs.constData(), advances.constData(), count);
    if (clip)
        unclip();
    return Placed::Done;
}

// The lines as QPainter::drawText lays them out (word wrap, or characters HarfBuzz is not
// trusted with here), their glyphs placed where Qt places them.
bool PdfDocument::laidOut(const PageItem& item, const FontUse& use, const QRectF& box)
{
    const QString text = prepared(item.text, item.wrap);
    QTextLayout layout(text, use.font);
    QTextOption option;
    option.setWrapMode(item.wrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout.setTextOption(option);
    const double lineWidth = item.wrap ? std::max(0.0, box.width()) : double(0x01000000);
    double height = -use.leading;
    double width = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        height = std::ceil(height + use.leading);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        width = std::max(width, line.naturalTextWidth());
        if (height >= box.height())
            break;
    }
    layout.endLayout();
    const double yoff = item.wrap ? 0 : (box.height() - height) / 2;
    const bool clip = width > box.width() || height > box.height();
    if (clip)
        clipTo(box);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const double advance = line.horizontalAdvance();
        double xoff = 0;
        if (item.align & Qt::AlignRight)
            xoff = box.width() - advance;
        else if (item.align & Qt::AlignHCenter)
            xoff = (box.width() - advance) / 2;
        const QStringView lineText = QStringView(text).mid(line.textStart(), line.textLength());
        for (const QGlyphRun& run : line.glyphRuns())
            if (!glyphRun(run, use, fixed(box.x() + xoff), fixed(box.y() + yoff), lineText))
                return false;
    }
    if (clip)
        unclip();
    return true;
}

bool PdfDocument::glyphRun(const QGlyphRun& run, const FontUse& use, qint64 x, qint64 y,
                           QStringView text)
{
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> at = run.positions();
    if (glyphs.isEmpty())
        return true;
    // Qt drew part of it with another font, one that has characters this one lacks.
    if (faceOf(run.rawFont()) != use.face || !m_fonts.at(use.face)->use(glyphs, text))
        return false;
    QVarLengthArray<quint16, 64> ids(glyphs.size());
    QVarLengthArray<qint32, 64> advances(glyphs.size());
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        ids[i] = quint16(glyphs.at(i));
        advances[i] = i + 1 < glyphs.size()
                          ? qint32(std::llround((at.at(i + 1).x() - at.at(i).x()) * 64))
                          : 0;
    }
    // One TJ for each stretch of glyphs on the same baseline.
    qsizetype from = 0;
    for (qsizetype i = 1; i <= glyphs.size(); ++i)
        if (i == glyphs.size() || at.at(i).y() != at.at(from).y()) {
            show(use, x + std::llround(at.at(from).x() * 64),
                 y + std::llround(at.at(from).y() * 64), ids.constData() + from,
                 advances.constData() + from, i - from);
            from = i;
        }
    return true;
}

namespace
{

// An advance in 64ths of a dot as thousandths of the em, to the thousandth: the unit of the
// widths in a PDF font and of the moves between its glyphs.
qint64 perMille(qint64 advance, int pixelSize)
{
    return std::llround(advance * (1000000.0 / 64.0) / pixelSize);
}

} // namespace

// Glyphs from (x, y) on, in 64ths of a dot, each where Qt places it: the font's widths are
// those QPdfWriter gives, rounded to the thousandth of the em, so text copied out of the page
// breaks into the same words and columns; each glyph is moved by what Qt's advance differs.
void PdfDocument::show(const FontUse& use, qint64 x, qint64 y, const quint16* glyphs,
                       const qint32* advances, qsizetype count)
{
    const PdfFont& font = *m_fonts.at(use.face);
    textAt(use, x, y);
    // Written into a buffer of its own: appending piece by piece costs more than the rest.
    QVarLengthArray<char, 2048> run(count * 32 + 16);
    char* p = run.data();
    *p++ = '[';
    *p++ = '<';
    // Where the next glyph is in Qt's layout and in the file, in millionths of the em from the
    // first: each move is rounded towards Qt's place, so rounding never adds up along a text.
    qint64 qt = 0;
    qint64 written = 0;
    for (qsizetype i = 0; i < count; ++i) {
        p = hexTo(p, glyphs[i]);
        if (i + 1 == count)
            break;
        qt += advances[i];
        const qint64 next = perMille(qt, use.pixelSize);
        const qint64 shift = written + font.width(glyphs[i]) * 1000 - next;
        written = next;
        if (shift) {
            *p++ = '>';
            *p++ = ' ';
            p = milliTo(p, shift);
            *p++ = ' ';
            *p++ = '<';
        }
    }
    for (const char c : {'>', ']', ' ', 'T', 'J', '\n'})
        *p++ = c;
    m_content.append(run.data(), p - run.data());
}

void PdfDocument::picture(const PageItem& item, const QRectF& area)
{
    if (item.picture.isNull())
        return;
    const QSizeF fitted = QSizeF(item.picture.size()).scaled(area.size(), Qt::KeepAspectRatio);
    if (fitted.isEmpty())
        return;
    const QRectF target(area.topLeft() + QPointF((area.width() - fitted.width()) / 2,
                                                 (area.height() - fitted.height()) / 2),
                        fitted);
    const int index = image(item.picture);
    endText();
    // The image's unit square, its first row at the top.
    m_content += "q ";
    put(target.width());
    m_content += "0 0 ";
    put(-target.height());
    put(target.left());
    put(target.bottom());
    m_content += "cm /Im" + QByteArray::number(index + 1) + " Do Q\n";
}

// One outline of all the squares, filled: neighbours merge, so no hairline shows between them.
void PdfDocument::squares(const PageItem& item, const QRectF& area)
{
    if (item.grid <= 0)
        return;
    const double side = area.width() / item.grid;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const QPoint& cell : item.filled)
        path.addRect(area.left() + cell.x() * side, area.top() + cell.y() * side, side, side);
    const QPainterPath outline = path.simplified();
    endText();
    for (int i = 0; i < outline.elementCount(); ++i) {
        const QPainterPath::Element e = outline.elementAt(i);
        if (e.isMoveTo() && i > 0)
            m_content += "h ";
        put(e.x);
        put(e.y);
        m_content += e.isMoveTo() ? "m " : "l ";
    }
    if (outline.elementCount() > 0)
        m_content += outline.fillRule() == Qt::OddEvenFill ? "h f*\n" : "h f\n";
}

// A dashed line across the sheet where the half with the page is cut off.
void PdfDocument::cutLine()
{
    endText();
    const double width = std::max(1.0, 0.2 * m_dotsPerMm);
    pen(width);
    m_content += '[' + number(4 * width) + ' ' + number(2 * width) + "] 0 d 0 ";
    const double y = m_model.pageSize.height() * m_dotsPerMm;
    put(y);
    m_content += "m ";
    put(m_model.pageSize.width() * m_dotsPerMm);
    put(y);
    m_content += "l S [] 0 d\n";
}

PdfDocument::FontUse* PdfDocument::fontFor(const LayoutFont& layoutFont)
{
    if (m_lastLayoutFont && m_lastLayoutFont->size == layoutFont.size &&
        m_lastLayoutFont->bold == layoutFont.bold &&
        m_lastLayoutFont->italic == layoutFont.italic &&
        m_lastLayoutFont->family == layoutFont.family)
        return m_lastUse;
    auto it = std::find_if(m_uses.begin(), m_uses.end(), [&](const FontUse& use) {
        return use.layout.size == layoutFont.size && use.layout.bold == layoutFont.bold &&
               use.layout.italic == layoutFont.italic && use.layout.family == layoutFont.family;
    });
    if (it == m_uses.end()) {
        FontUse use;
        use.layout = layoutFont;
        use.font = PagePainter::font(layoutFont);
        // Sized for the page as QPainter sizes it: points to dots through the mm scale.
        use.pixelSize = std::max(1, int(layoutFont.size * 25.4 / 72.0 * m_dotsPerMm + 0.5));
        use.font.setPixelSize(use.pixelSize);
        use.raw = QRawFont::fromFont(use.font);
        // A style the family lacks is made up by Qt as it draws: left to it.
        const bool madeUp = (layoutFont.bold && use.raw.weight() < QFont::DemiBold) ||
                            (layoutFont.italic && use.raw.style() == QFont::StyleNormal);
        if (!madeUp)
            use.face = faceOf(use.raw);
        if (use.face >= 0) {
            const PdfFont& face = *m_fonts.at(use.face);
            use.advances.fill(-1, face.glyphCount());
            use.kerningScale = (qint64(use.pixelSize) * 64 << 16) / face.unitsPerEm();
            const auto same =
                std::find_if(m_resources.cbegin(), m_resources.cend(), [&](const FontUse* other) {
                    return other->face == use.face && other->pixelSize == use.pixelSize;
                });
            use.resource =
                int(same == m_resources.cend() ? m_resources.size() : same - m_resources.cbegin());
        }
        const QFontMetricsF metrics(use.font);
        use.ascent = metrics.ascent();
        use.descent = metrics.descent();
        use.leading = metrics.leading();
        m_uses.push_back(std::move(use));
        it = std::prev(m_uses.end());
        if (it->resource == m_resources.size())
            m_resources.append(&*it);
    }
    m_lastLayoutFont = &layoutFont;
    m_lastUse = it->face < 0 ? nullptr : &*it;
    return m_lastUse;
}

// Asks Qt for the advances of the glyphs it has not told yet, as its layout has them.
void PdfDocument::askAdvances(FontUse& use, const quint16* glyphs, qsizetype count)
{
    QList<quint32> unknown;
    for (qsizetype i = 0; i < count; ++i)
        if (use.advances.at(glyphs[i]) < 0 && !unknown.contains(glyphs[i]))
            unknown.append(glyphs[i]);
    if (unknown.isEmpty())
        return;
    const QList<QPointF> advances =
        use.raw.advancesForGlyphIndexes(unknown, QRawFont::UseDesignMetrics);
    for (qsizetype i = 0; i < unknown.size(); ++i)
        use.advances[unknown.at(i)] = qint32(std::llround(advances.value(i).x() * 64));
}

int PdfDocument::faceOf(const QRawFont& raw)
{
    const QString key = raw.familyName() + u'|' + raw.styleName();
    if (const auto found = m_faces.constFind(key); found != m_faces.constEnd())
        return *found;
    std::unique_ptr<PdfFont> font = PdfFont::open(raw);
    int index = -1;
    if (font) {
        index = int(m_fonts.size());
        m_fonts.push_back(std::move(font));
    }
    m_faces.insert(key, index);
    return index;
}

int PdfDocument::image(const QImage& picture)
{
    if (const auto found = m_images.constFind(picture.cacheKey()); found != m_images.constEnd())
        return *found;
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    QByteArray rgb;
    QByteArray alpha;
    rgb.reserve(qsizetype(rgba.width()) * rgba.height() * 3);
    alpha.reserve(qsizetype(rgba.width()) * rgba.height());
    bool opaque = true;
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* p = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x, p += 4) {
            rgb.append(reinterpret_cast<const char*>(p), 3);
            alpha.append(char(p[3]));
            opaque = opaque && p[3] == 255;
        }
    }
    const QByteArray size = " /Width " + QByteArray::number(rgba.width()) + " /Height " +
                            QByteArray::number(rgba.height()) + " /BitsPerComponent 8";
    QByteArray entries = " /Type /XObject /Subtype /Image /ColorSpace /DeviceRGB" + size;
    if (!opaque) {
        const int mask = reserve();
        stream(mask, " /Type /XObject /Subtype /Image /ColorSpace /DeviceGray" + size, alpha, true);
        entries += " /SMask " + QByteArray::number(mask) + " 0 R";
    }
    const int object = reserve();
    stream(object, entries, rgb, true);
    m_imageObjects.append(object);
    const int index = int(m_imageObjects.size()) - 1;
    m_images.insert(picture.cacheKey(), index);
    return index;
}

// Thousandths of a dot are far finer than any printer, and short to write.
void PdfDocument::put(double value)
{
    putMilli(std::llround(value * 1000));
}

void PdfDocument::putMilli(qint64 milli)
{
    appendMilli(m_content, milli);
    m_content += ' ';
}

// Writes 64ths of a dot exactly.
void PdfDocument::putFixed(qint64 sixtyFourths)
{
    char buffer[32];
    char* p = buffer;
    if (sixtyFourths < 0) {
        *p++ = '-';
        sixtyFourths = -sixtyFourths;
    }
    p = std::to_chars(p, buffer + sizeof buffer, sixtyFourths >> 6).ptr;
    if (int part = int(sixtyFourths & 63) * 15625) { // millionths
        *p++ = '.';
        for (int unit = 100000; part; unit /= 10) {
            *p++ = char('0' + part / unit);
            part %= unit;
        }
    }
    *p++ = ' ';
    m_content.append(buffer, p - buffer);
}

// Moves to a text's baseline: the text matrix flips the page's y back up for the glyphs.
void PdfDocument::textAt(const FontUse& use, qint64 x, qint64 y)
{
    if (!m_inText) {
        m_content += "BT\n1 0 0 -1 0 0 Tm ";
        m_inText = true;
        m_lineX = 0;
        m_lineY = 0;
    }
    putFixed(x - m_lineX);
    putFixed(m_lineY - y);
    m_content += "Td ";
    m_lineX = x;
    m_lineY = y;
    if (use.resource != m_textResource) {
        m_content += "/F" + QByteArray::number(use.resource + 1) + ' ' +
                     QByteArray::number(use.pixelSize) + " Tf ";
        m_textResource = use.resource;
    }
}

void PdfDocument::endText()
{
    if (m_inText)
        m_content += "ET\n";
    m_inText = false;
}

void PdfDocument::pen(double width)
{
    if (width == m_penWidth)
        return;
    put(width);
    m_content += "w\n";
    m_penWidth = width;
}

void PdfDocument::rect(const QRectF& r, const char* op)
{
    put(r.x());
    put(r.y());
    put(r.width());
    put(r.height());
    m_content += op;
}

void PdfDocument::clipTo(const QRectF& box)
{
    endText();
    m_content += "q ";
    rect(box, "re W n\n");
}

void PdfDocument::unclip()
{
    endText();
    m_content += "Q\n";
    // The font and the pen come back as they were before the clip.
    m_textResource = -1;
}

// The /W array of the glyphs used.
QByteArray PdfDocument::widths(const FontUse& use) const
{
    const PdfFont& font = *m_fonts.at(use.face);
    QByteArray w = "[";
    int previous = -2;
    for (const quint16 glyph : font.usedGlyphs()) {
        w += glyph == previous + 1 ? QByteArray(" ")
                                   : (previous < 0 ? QByteArray() : QByteArray("] ")) +
                                         QByteArray::number(glyph) + " [";
        w += QByteArray::number(font.width(glyph));
        previous = glyph;
    }
    return w + (previous < 0 ? "]" : "]]");
}

bool PdfDocument::finish()
{
    // Each face's program, descriptor and text once; a font for each size it is drawn at.
    QList<QByteArray> descriptors;
    QList<QByteArray> cmaps;
    QList<QByteArray> names;
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        const PdfFont& font = *m_fonts.at(i);
        const QByteArray program = font.subset();
        if (program.isEmpty())
            return false;
        const QByteArray name = font.baseName(int(i));
        const int file = reserve();
        stream(file, " /Length1 " + QByteArray::number(program.size()), program, true);
        const int descriptor = reserve();
        object(descriptor, "<< /Type /FontDescriptor /FontName /" + name + ' ' + font.descriptor() +
                               " /FontFile2 " + QByteArray::number(file) + " 0 R >>");
        const int cmap = reserve();
        stream(cmap, QByteArray(), font.toUnicode(), true);
        names.append(name);
        descriptors.append(QByteArray::number(descriptor) + " 0 R");
        cmaps.append(QByteArray::number(cmap) + " 0 R");
    }
    QByteArray fonts;
    for (qsizetype i = 0; i < m_resources.size(); ++i) {
        FontUse& use = *m_resources.at(i);
        const QByteArray& name = names.at(use.face);
        const int cidFont = reserve();
        object(cidFont, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                            " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) "
                            "/Supplement 0 >> /FontDescriptor " +
                            descriptors.at(use.face) + " /CIDToGIDMap /Identity /W " + widths(use) +
                            " >>");
        const int type0 = reserve();
        object(type0, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                          " /Encoding /Identity-H /DescendantFonts [" +
                          QByteArray::number(cidFont) + " 0 R] /ToUnicode " + cmaps.at(use.face) +
                          " >>");
        fonts += " /F" + QByteArray::number(i + 1) + ' ' + QByteArray::number(type0) + " 0 R";
    }
    QByteArray images;
    for (qsizetype i = 0; i < m_imageObjects.size(); ++i)
        images += " /Im" + QByteArray::number(i + 1) + ' ' +
                  QByteArray::number(m_imageObjects.at(i)) + " 0 R";
    object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    QByteArray kids;
    for (const int page : std::as_const(m_pageObjects))
        kids += QByteArray::number(page) + " 0 R ";
    object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                  QByteArray::number(m_pageObjects.size()) + " >>");
    object(3, "<< /ProcSet [/PDF /Text /ImageB /ImageC] /Font <<" + fonts + " >> /XObject <<" +
                  images + " >> >>");
    object(4, "<< /Title " + infoText(m_model.title) + " /Creator " +
                  infoText(QStringLiteral("Orvanta")) + " /Producer " +
                  infoText(QStringLiteral("Orvanta")) + " /CreationDate (D:" +
                  QDateTime::currentDateTimeUtc().toString(u"yyyyMMddHHmmss").toLatin1() + "Z) >>");
    const qint64 xref = m_out.size();
    m_out += "xref\n0 " + QByteArray::number(m_offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (const qint64 offset : std::as_const(m_offsets))
        m_out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    m_out += "trailer\n<< /Size " + QByteArray::number(m_offsets.size() + 1) +
             " /Root 1 0 R /Info 4 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return true;
}
