#pragma once

#include "PageModel.h"
#include "PagePainter.h"

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QRectF>

#include <list>
#include <memory>
#include <vector>

class PdfFont;
class QGlyphRun;

// Writes a page model as a PDF file of its own making: each text as one run of glyphs in an
// embedded font subset, lines and boxes as strokes, pictures as images. Drawing the same pages
// through QPainter onto QPdfWriter shapes every text again and writes each glyph with its own
// move; this is many times faster and looks the same, with the same text to copy or search.
class PdfDocument
{
public:
    // Unsupported: a page holds what this writer cannot draw exactly as QPainter does (a
    // character its font lacks, a font that is not TrueType or is slanted or made bold by
    // Qt): the caller draws the whole file through Qt instead.
    enum class Outcome { Made, Stopped, Unsupported };
    static Outcome write(const PageModel& model, QByteArray& out,
                         const PagePainter::Progress& progress = {});

    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

private:
    // A layout font as drawn: its face, its size in dots, its metrics in dots and the advance
    // of each glyph as Qt lays it out, in 64ths of a dot (-1: not asked for yet).
    struct FontUse {
        LayoutFont layout;
        int face = -1;     // -1: drawn through Qt
        int resource = -1; // the PDF font of the face
        int pixelSize = 0;
        double ascent = 0;
        double descent = 0;
        double leading = 0;
        qint64 kerningScale = 0;
        QFont font;
        QRawFont raw;
        QList<qint32> advances;
    };

    class Deflater;

    explicit PdfDocument(const PageModel& model);
    Outcome pages(const PagePainter::Progress& progress);
    bool finish();

    int reserve();
    void begin(int object);
    void object(int number, const QByteArray& body);
    void stream(int number, const QByteArray& entries, const QByteArray& data, bool compress);
    void streamBody(int number, const QByteArray& entries, const QByteArray& body, bool deflated);

    bool page(const Page& page);
    bool text(const PageItem& item, const QRectF& cell);
    // Apart: laid out by Qt instead (a text to wrap that may not fit on one line).
    enum class Placed { Done, Unsupported, Apart };
    Placed shaped(const QString& line, FontUse& use, Qt::Alignment align, const QRectF& box,
                  bool wrap);
    bool laidOut(const PageItem& item, const FontUse& use, const QRectF& box);
    bool glyphRun(const QGlyphRun& run, const FontUse& use, qint64 x, qint64 y, QStringView text);
    void show(const FontUse& use, qint64 x, qint64 y, const quint16* glyphs, const qint32* advances,
              qsizetype count);
    void picture(const PageItem& item, const QRectF& area);
    void squares(const PageItem& item, const QRectF& area);
    void cutLine();

    FontUse* fontFor(const LayoutFont& font);
    void askAdvances(FontUse& use, const quint16* glyphs, qsizetype count);
    QByteArray widths(const FontUse& use) const;
    int faceOf(const QRawFont& raw);
    int image(const QImage& picture);

    // The page's content stream, in dots from the page's top-left corner.
    void put(double value);
    void putMilli(qint64 milli);
    void putFixed(qint64 sixtyFourths);
    void textAt(const FontUse& use, qint64 x, qint64 y);
    void endText();
    void pen(double width);
    void rect(const QRectF& r, const char* op);
    void clipTo(const QRectF& box);
    void unclip();

    const PageModel& m_model;
    const double m_dotsPerMm;
    QByteArray m_out;
    QList<qint64> m_offsets; // of each object, by its number - 1
    QList<int> m_pageObjects;
    std::vector<std::unique_ptr<PdfFont>> m_fonts;
    QHash<QString, int> m_faces;
    std::list<FontUse> m_uses;   // few, and they stay where they are
    QList<FontUse*> m_resources; // a use of each face, by its PDF font
    const LayoutFont* m_lastLayoutFont = nullptr;
    FontUse* m_lastUse = nullptr;
    QHash<qint64, int> m_images; // picture's cache key -> index into m_imageObjects
    QList<int> m_imageObjects;

    std::unique_ptr<Deflater> m_deflater;
    QByteArray m_content;
    bool m_inText = false;
    int m_textResource = -1;
    qint64 m_lineX = 0; // the text line's start, in 64ths of a dot
    qint64 m_lineY = 0;
    double m_penWidth = 1;
};
