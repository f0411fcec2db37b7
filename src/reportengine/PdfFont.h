#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QRawFont>
#include <QString>

#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>

struct hb_blob_t;
struct hb_buffer_t;
struct hb_face_t;
struct hb_font_t;

// One TrueType face embedded in a PDF file: shapes texts with it, remembers the glyphs they use
// and gives the subset of the face that holds only those, with its widths and the text each
// glyph stands for. The glyphs keep their numbers, so a PDF shows them by their ids.
class PdfFont
{
public:
    // A text shaped as one line.
    struct Shaped {
        QList<quint16> glyphs;
        QList<qint32> kerning; // font units added to each glyph's advance
        qsizetype counted =
            0;           // glyphs before the trailing spaces, which do not count for alignment
        bool ok = false; // false: a character the face lacks, or glyphs placed off the line
    };

    // Null when the face is not TrueType (no glyf table) or has no glyphs.
    static std::unique_ptr<PdfFont> open(const QRawFont& raw);
    ~PdfFont();
    PdfFont(const PdfFont&) = delete;
    PdfFont& operator=(const PdfFont&) = delete;

    int unitsPerEm() const { return m_unitsPerEm; }
    // Shaped once per text; the glyphs are marked used.
    const Shaped& shape(const QString& text);
    // Glyphs placed by Qt's own layout of the text, marked used; false when one is not in the face.
    bool use(const QList<quint32>& glyphs, QStringView text);
    int glyphCount() const { return int(m_widths.size()); }
    // A glyph's advance in the thousandths of the em a PDF font counts in, rounded as Qt does.
    int width(quint16 glyph) const { return glyph < m_widths.size() ? m_widths.at(glyph) : 0; }
    QList<quint16> usedGlyphs() const { return m_used.keys(); }

    // The PDF objects' contents.
    QByteArray baseName(int index) const;
    QByteArray descriptor() const; // the FontDescriptor's entries but FontName and FontFile2
    QByteArray toUnicode() const;  // the CMap from glyphs used to their text
    QByteArray subset() const;     // the font program; empty when it cannot be cut

private:
    explicit PdfFont(const QRawFont& raw);
    static hb_blob_t* tableOf(hb_face_t* face, unsigned int tag, void* self);
    QByteArray table(const char* tag) const;
    bool markUsed(quint16 glyph, QStringView text);

    QRawFont m_raw;
    std::map<unsigned int, QByteArray> m_tables; // kept alive for HarfBuzz's blobs
    hb_face_t* m_face = nullptr;
    hb_font_t* m_font = nullptr;
    hb_buffer_t* m_buffer = nullptr;
    int m_unitsPerEm = 0;
    QList<int> m_widths;
    // Looked up for every text of a printout: hashed as plain bytes, faster than qHash.
    struct TextHash {
        size_t operator()(const QString& text) const
        {
            return std::hash<std::u16string_view>()(std::u16string_view(
                reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size())));
        }
    };
    std::unordered_map<QString, Shaped, TextHash> m_shaped;
    QMap<quint16, QString> m_used; // glyph -> the text it stood for where it was shaped
};
