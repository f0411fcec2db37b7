/*
 * Measures text in mm by laying it out against a 1×1 image set to 600 dpi, so widths come out in
 * page dots and are divided by dotsPerMm. Each call finds the font's entry through a ring of eight
 * recent fonts, then the hash keyed by family, size, bold and italic. fits() tries a cheap sum of
 * cached character advances and shapes the text only when that sum comes near the room; the other
 * measures build on fits() and width().
 */
#include "TextMeasure.h"

#include "PagePainter.h"

#include <QImage>
#include <QTextLayout>

namespace
{

constexpr double measureDpi = 600.0;
// About 23.62 dots per mm: every mm value passed in is multiplied by it and every dot count
// divided by it.
constexpr double dotsPerMm = measureDpi / 25.4;

const QImage& measureDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // Dots per metre are whole numbers: 600 / 0.0254 gives 23622.
        image.setDotsPerMeterX(int(measureDpi / 0.0254));
        image.setDotsPerMeterY(int(measureDpi / 0.0254));
        return image;
    }();
    return device;
}

QString key(const LayoutFont& font)
{
    return QStringLiteral("%1|%2|%3|%4")
        .arg(font.family)
        .arg(font.size)
        .arg(int(font.bold))
        .arg(int(font.italic));
}

bool sameFont(const LayoutFont& a, const LayoutFont& b)
{
    return a.size == b.size && a.bold == b.bold && a.italic == b.italic && a.family == b.family;
}

// Kerning widens a pair by a small part of it (in DejaVu Sans at most 8.5 %, "-J"), so even a
// text widened at every pair stays well under the sum of its characters' advances divided by
// this share: a text whose sum stays below it fits without being shaped.
constexpr double plainlyFits = 0.8;

} // namespace

TextMeasure::Font& TextMeasure::entry(const LayoutFont& font)
{
    // Rows measure the same few fonts over and over.
    for (const Recent& recent : m_recent)
        if (recent.entry && sameFont(recent.font, font))
            return *recent.entry;
    // The Font lives behind a shared_ptr in the hash, so this pointer stays valid when the hash
    // rehashes; slots are overwritten round robin.
    Font& found = lookUp(font);
    m_recent[m_nextRecent] = {font, &found};
    m_nextRecent = (m_nextRecent + 1) % m_recent.size();
    return found;
}

TextMeasure::Font& TextMeasure::lookUp(const LayoutFont& font)
{
    const QString k = key(font);
    auto it = m_fonts.find(k);
    if (it == m_fonts.end())
        it = m_fonts.insert(
            k, std::make_shared<Font>(QFontMetricsF(PagePainter::font(font), &measureDevice())));
    return **it;
}

// The sum of the characters' own advances, or nothing when the text holds a character outside
// Latin-1 or a control character, whose width only shaping tells.
std::optional<double> TextMeasure::advanceSum(Font& font, const QString& text)
{
    double sum = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u > 0xff || u < 0x20 || (u >= 0x7f && u < 0xa0))
            return std::nullopt;
        // The check above keeps the code below 256; -1 marks a character not yet measured.
        double& advance = font.advances[u];
        if (advance < 0)
            advance = font.metrics.horizontalAdvance(c);
        sum += advance;
    }
    return sum;
}

double TextMeasure::dots(const QString& text, const LayoutFont& layoutFont)
{
    Font& f = entry(layoutFont);
    const auto known = f.widths.find(text);
    if (known != f.widths.end())
        return known->second;
    // Texts seen once (receipt numbers) are not kept past a bound.
    if (f.widths.size() > 50000)
        f.widths.clear();
    // Shaped width of the whole text, kerning included; a repeated text is shaped once until the
    // cache is cleared.
    const double width = f.metrics.horizontalAdvance(text);
    f.widths.emplace(text, width);
    return width;
}

double TextMeasure::width(const QString& text, const LayoutFont& font)
{
    return dots(text, font) / dotsPerMm;
}

bool TextMeasure::fits(const QString& text, const LayoutFont& font, double width)
{
    // Example: a 50 mm box gives about 1181 dots, so a Latin-1 text summing to 945 dots or less is
    // accepted unshaped; anything else is shaped by dots().
    const double room = width * dotsPerMm;
    const std::optional<double> sum = advanceSum(entry(font), text);
    if (sum && *sum <= plainlyFits * room)
        return true;
    return dots(text, font) <= room;
}

std::optional<double> TextMeasure::wrappedHeight(const QString& text, const LayoutFont& font,
                                                 double width)
{
    const double room = width * dotsPerMm;
    // A text with a line break always gets a height, however short.
    if (!text.contains(u'\n') && fits(text, font, width))
        return std::nullopt;
    // The 1e6 height leaves room for every line; the dots are turned into mm and half a mm is
    // added.
    const QRectF used =
        metrics(font).boundingRect(QRectF(0, 0, room, 1e6), int(Qt::TextWordWrap), text);
    return used.height() / dotsPerMm + 0.5;
}

TextMeasure::Split TextMeasure::splitLines(const QString& text, const LayoutFont& font,
                                           double width, double height)
{
    QString laid = text;
    // One character replaced by one keeps every index, so a line's textStart() is also an index
    // into the original text.
    laid.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(laid, PagePainter::font(font), &measureDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    Split out;
    double used = 0;
    int cut = -1;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width * dotsPerMm);
        const double h = line.height() / dotsPerMm;
        // The first line that would overrun fixes the cut and every later line goes to the rest;
        // if the first line is already too tall the cut is 0 and the first part is empty.
        if (cut < 0 && used + h > height)
            cut = line.textStart();
        if (cut < 0)
            used += h;
        else
            out.restHeight += h;
    }
    layout.endLayout();
    if (cut < 0) {
        out.first = text;
        out.firstHeight = used;
        return out;
    }
    out.first = text.left(cut);
    // Spaces where the wrap fell are dropped from the end of the first part only.
    while (!out.first.isEmpty() && out.first.back().isSpace())
        out.first.chop(1);
    out.rest = text.mid(cut);
    out.firstHeight = used;
    out.restHeight += 0.5;
    return out;
}

QString TextMeasure::elided(const QString& text, const LayoutFont& font, double width)
{
    return metrics(font).elidedText(text, Qt::ElideRight, width * dotsPerMm);
}

double TextMeasure::shrunkSize(const QString& text, const LayoutFont& font, double width)
{
    const double needed = TextMeasure::width(text, font);
    if (needed <= width || needed <= 0)
        return font.size;
    LayoutFont smaller = font;
    // Example: size 10 needing 50 mm in a 40 mm box starts at 8, then steps of 0.25 go down until
    // it fits or reaches MinimumTextSize.
    smaller.size = std::max(MinimumTextSize, font.size * width / needed);
    while (smaller.size > MinimumTextSize && TextMeasure::width(text, smaller) > width)
        smaller.size = std::max(MinimumTextSize, smaller.size - 0.25);
    return smaller.size;
}
