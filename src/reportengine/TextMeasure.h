#pragma once

#include "ReportLayout.h"

#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <unordered_map>

// Measures texts as the pages will draw them (600 dots per inch, sizes in mm). Keeps one set of
// font metrics per font, as a long report measures the same few fonts many thousand times.
class TextMeasure
{
public:
    double width(const QString& text, const LayoutFont& font);

    // Whether the text fits the width on one line: as width() <= width, but a text plainly
    // shorter than its box is not shaped.
    bool fits(const QString& text, const LayoutFont& font, double width);

    // The height the text needs wrapped into the width, or nothing when it fits on one line.
    std::optional<double> wrappedHeight(const QString& text, const LayoutFont& font, double width);

    // Wrapped text cut after the lines that fit into the height: the part that fits (possibly
    // empty), the rest, and the height the first part takes.
    struct Split {
        QString first;
        QString rest;
        double firstHeight = 0;
        double restHeight = 0;
    };
    Split splitLines(const QString& text, const LayoutFont& font, double width, double height);

    // One line cut to the width with "..." at its end.
    QString elided(const QString& text, const LayoutFont& font, double width);

    // The largest size, down to the smallest readable size, at which the text fits the width on one
    // line.
    double shrunkSize(const QString& text, const LayoutFont& font, double width);

private:
    // A short text's hash, worked out inline; kept with each entry, so a look-up compares texts
    // only when their hashes match.
    struct TextHash {
        size_t operator()(const QString& text) const noexcept
        {
            size_t h = 14695981039346656037ULL;
            for (const QChar c : text)
                h = (h ^ c.unicode()) * 1099511628211ULL;
            return h;
        }
    };
    // One font's metrics and the widths of the texts measured in it: a long report measures the
    // same amounts, dates and names again and again.
    struct Font {
        explicit Font(const QFontMetricsF& m) : metrics(m) { advances.fill(-1); }
        QFontMetricsF metrics;
        std::unordered_map<QString, double, TextHash> widths; // dots
        std::array<double, 256> advances; // dots per Latin-1 character, -1 until measured
    };
    Font& entry(const LayoutFont& font);
    Font& lookUp(const LayoutFont& font);
    static std::optional<double> advanceSum(Font& font, const QString& text);
    const QFontMetricsF& metrics(const LayoutFont& layoutFont) { return entry(layoutFont).metrics; }
    double dots(const QString& text, const LayoutFont& layoutFont);

    QHash<QString, std::shared_ptr<Font>> m_fonts;
    // The fonts measured last, kept at hand: a row alternates between a few of them.
    struct Recent {
        LayoutFont font;
        Font* entry = nullptr;
    };
    std::array<Recent, 8> m_recent;
    size_t m_nextRecent = 0;
};
