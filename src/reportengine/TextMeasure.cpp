#include "TextMeasure.h"

#include "PagePainter.h"

#include <QImage>
#include <QTextLayout>

namespace
{

constexpr double measureDpi = 600.0;
constexpr double dotsPerMm = measureDpi / 25.4;

const QImage& measureDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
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

} // namespace

TextMeasure::Font& TextMeasure::entry(const LayoutFont& font)
{
    // Rows measure the same font over and over: the last one is kept at hand.
    if (m_last && font.size == m_lastFont.size && font.bold == m_lastFont.bold &&
        font.italic == m_lastFont.italic && font.family == m_lastFont.family)
        return *m_last;
    const QString k = key(font);
    auto it = m_fonts.find(k);
    if (it == m_fonts.end())
        it = m_fonts.insert(k, std::make_shared<Font>(Font{
                                   QFontMetricsF(PagePainter::font(font), &measureDevice()), {}}));
    m_last = it->get();
    m_lastFont = font;
    return **it;
}

double TextMeasure::dots(const QString& text, const LayoutFont& layoutFont)
{
    Font& f = entry(layoutFont);
    const auto known = f.widths.constFind(text);
    if (known != f.widths.cend())
        return known.value();
    // Texts seen once (receipt numbers) are not kept past a bound.
    if (f.widths.size() > 50000)
        f.widths.clear();
    const double width = f.metrics.horizontalAdvance(text);
    f.widths.insert(text, width);
    return width;
}

double TextMeasure::width(const QString& text, const LayoutFont& font)
{
    return dots(text, font) / dotsPerMm;
}

std::optional<double> TextMeasure::wrappedHeight(const QString& text, const LayoutFont& font,
                                                 double width)
{
    const double room = width * dotsPerMm;
    if (!text.contains(u'\n') && dots(text, font) <= room)
        return std::nullopt;
    const QRectF used =
        metrics(font).boundingRect(QRectF(0, 0, room, 1e6), int(Qt::TextWordWrap), text);
    return used.height() / dotsPerMm + 0.5;
}

TextMeasure::Split TextMeasure::splitLines(const QString& text, const LayoutFont& font,
                                           double width, double height)
{
    QString laid = text;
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
    smaller.size = std::max(MinimumTextSize, font.size * width / needed);
    while (smaller.size > MinimumTextSize && TextMeasure::width(text, smaller) > width)
        smaller.size = std::max(MinimumTextSize, smaller.size - 0.25);
    return smaller.size;
}
