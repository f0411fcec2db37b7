#pragma once

#include "ReportLayout.h"

#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

// Measures texts as the pages will draw them (600 dots per inch, sizes in mm). Keeps one set of
// font metrics per font, as a long report measures the same few fonts many thousand times.
class TextMeasure
{
public:
    double width(const QString& text, const LayoutFont& font);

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
    // One font's metrics and the widths of the texts measured in it: a long report measures the
    // same amounts, dates and names again and again.
    struct Font {
        QFontMetricsF metrics;
        QHash<QString, double> widths; // dots
    };
    Font& entry(const LayoutFont& font);
    const QFontMetricsF& metrics(const LayoutFont& layoutFont) { return entry(layoutFont).metrics; }
    double dots(const QString& text, const LayoutFont& layoutFont);

    QHash<QString, std::shared_ptr<Font>> m_fonts;
    Font* m_last = nullptr;
    LayoutFont m_lastFont;
};
