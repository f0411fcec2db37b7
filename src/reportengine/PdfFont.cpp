/*
 * Wraps one TrueType face, read through QRawFont, for HarfBuzz. HarfBuzz fetches the face's tables
 * from Qt on demand, and they are kept in m_tables while its blobs point into them; each glyph's
 * advance becomes thousandths of the em once, at construction. shape and use record every glyph
 * they accept in m_used, with the text it stood for. toUnicode and subset cover only the glyphs
 * recorded so far, so every text must be shaped or used before they are called. descriptor reads
 * the head, hhea and post tables directly, and shaped results are cached per text, so a repeated
 * string costs one lookup.
 */
#include "PdfFont.h"

#include <hb-subset.h>
#include <hb.h>

#include <cmath>

namespace
{

// Reads a big-endian unsigned 16-bit value at byte offset at. A read that would run past the
// table's end gives 0, so a short or missing table yields zero metrics.
quint16 u16(const QByteArray& table, int at)
{
    if (at + 2 > table.size())
        return 0;
    return quint16((quint8(table.at(at)) << 8) | quint8(table.at(at + 1)));
}

// The same two bytes read as two's complement: 0xFF38 gives -200.
qint16 s16(const QByteArray& table, int at)
{
    return qint16(u16(table, at));
}

// Font units as thousandths of the em, the unit of metrics in a PDF file, written as
// QPdfWriter writes them (nine digits, cut): text tools place the glyphs by these metrics.
QByteArray perMille(double units, int unitsPerEm)
{
    // Worked example: 1229 units at 2048 per em give 600.09765625; whole is 600 and fraction is
    // 97656250. The loop below drops three digits for the three digits of 600, which leaves 97656,
    // printed as 600.097656 (nine digits, truncated).
    double value = units * 1000.0 / unitsPerEm;
    QByteArray out;
    if (value < 0) {
        out += '-';
        value = -value;
    }
    auto whole = quint32(value);
    int fraction = int((value - whole) * 1000000000);
    // Guards against the product rounding up to a full billion; that amount is carried into the
    // whole part.
    if (fraction == 1000000000) {
        ++whole;
        fraction = 0;
    }
    // Drops one fractional digit per digit of the whole part, so both together keep nine digits.
    // unit ends as the place value of the first fractional digit kept.
    int unit = 100000000;
    for (quint32 n = whole; n; n /= 10) {
        unit /= 10;
        fraction /= 10;
    }
    out += QByteArray::number(whole);
    // A zero fraction writes the whole part alone: 1000 units at 1000 per em give 1000.
    if (fraction) {
        out += '.';
        for (; unit; unit /= 10)
            out += char('0' + (fraction / unit) % 10);
    }
    return out;
}

// Four upper-case hex digits, zero-padded: 0x41 gives 0041. Larger values come out longer, not
// cut.
QByteArray hex16(uint value)
{
    return QByteArray::number(value, 16).toUpper().rightJustified(4, '0');
}

} // namespace

// A face is refused before HarfBuzz is involved if Qt gives no glyf or head table, and afterwards
// if HarfBuzz reads zero units per em or no glyphs.
std::unique_ptr<PdfFont> PdfFont::open(const QRawFont& raw)
{
    if (!raw.isValid() || raw.fontTable("glyf").isEmpty() || raw.fontTable("head").isEmpty())
        return nullptr;
    std::unique_ptr<PdfFont> font(new PdfFont(raw));
    if (font->m_unitsPerEm <= 0 || font->m_widths.isEmpty())
        return nullptr;
    return font;
}

PdfFont::PdfFont(const QRawFont& raw) : m_raw(raw)
{
    // m_face calls back into this object for every table it reads, so the object must stay at one
    // address while m_face lives.
    m_face = hb_face_create_for_tables(&PdfFont::tableOf, this, nullptr);
    m_unitsPerEm = int(hb_face_get_upem(m_face));
    m_font = hb_font_create(m_face); // scaled to font units
    m_buffer = hb_buffer_create();
    // An advance of 1229 units at 2048 per em is stored as qRound(600.098) = 600.
    const unsigned int count = hb_face_get_glyph_count(m_face);
    m_widths.resize(count);
    for (unsigned int g = 0; g < count; ++g)
        m_widths[g] = qRound(hb_font_get_glyph_h_advance(m_font, g) * 1000.0 / m_unitsPerEm);
}

PdfFont::~PdfFont()
{
    hb_buffer_destroy(m_buffer);
    hb_font_destroy(m_font);
    hb_face_destroy(m_face);
}

// HarfBuzz reads the face's tables as it needs them, straight from Qt's copy of the font.
hb_blob_t* PdfFont::tableOf(hb_face_t*, unsigned int tag, void* self)
{
    // Each table is copied out of Qt once. std::map keeps earlier entries in place as new ones are
    // added, so blobs already handed out, which point into these arrays without a copy, stay
    // valid. A table Qt lacks is cached empty and returned as no blob.
    auto* font = static_cast<PdfFont*>(self);
    auto it = font->m_tables.find(tag);
    if (it == font->m_tables.end()) {
        // Zero-filled, so the four characters written by hb_tag_to_string end with a terminator.
        char name[5] = {};
        hb_tag_to_string(tag, name);
        it = font->m_tables.emplace(tag, font->m_raw.fontTable(name)).first;
    }
    if (it->second.isEmpty())
        return nullptr;
    return hb_blob_create(it->second.constData(), unsigned(it->second.size()),
                          HB_MEMORY_MODE_READONLY, nullptr, nullptr);
}

QByteArray PdfFont::table(const char* tag) const
{
    return m_raw.fontTable(tag);
}

const PdfFont::Shaped& PdfFont::shape(const QString& text)
{
    // A text shaped before returns its cached result, ok flag included, without marking any glyph
    // again. unordered_map never moves its elements, so the returned reference stays valid.
    if (const auto found = m_shaped.find(text); found != m_shaped.end())
        return found->second;
    hb_buffer_clear_contents(m_buffer);
    hb_buffer_add_utf16(m_buffer, reinterpret_cast<const uint16_t*>(text.utf16()), int(text.size()),
                        0, int(text.size()));
    // Script, language and direction are guessed from the text. BOT and EOT mark the buffer as the
    // whole paragraph, with no context at either end.
    hb_buffer_guess_segment_properties(m_buffer);
    hb_buffer_set_flags(m_buffer, hb_buffer_flags_t(HB_BUFFER_FLAG_BOT | HB_BUFFER_FLAG_EOT));
    hb_shape(m_font, m_buffer, nullptr, 0);
    unsigned int count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(m_buffer, &count);
    const hb_glyph_position_t* at = hb_buffer_get_glyph_positions(m_buffer, &count);
    // For "ab  ", last stops at index 1, so the glyphs of clusters 0 and 1 set counted to 2.
    qsizetype last = text.size() - 1; // trailing spaces do not count for alignment
    while (last >= 0 && text.at(last) == u' ')
        --last;
    Shaped s;
    s.ok = true;
    s.glyphs.reserve(count);
    s.kerning.reserve(count);
    for (unsigned int i = 0; i < count; ++i) {
        const qsizetype cluster = info[i].cluster;
        // The glyph covers text[cluster, next). When next is not past cluster, several glyphs
        // share one cluster or the order runs backwards. Glyph 0 is the one given for a character
        // the face lacks.
        const qsizetype next = i + 1 < count ? info[i + 1].cluster : text.size();
        // One glyph per cluster, on the line: anything else is drawn through Qt.
        if (info[i].codepoint == 0 || next <= cluster || at[i].x_offset || at[i].y_offset ||
            at[i].y_advance)
            s.ok = false;
        const auto glyph = quint16(info[i].codepoint);
        s.glyphs.append(glyph);
        // Zero where shaping left the glyph's own advance unchanged.
        s.kerning.append(at[i].x_advance - hb_font_get_glyph_h_advance(m_font, glyph));
        if (cluster <= last)
            s.counted = i + 1;
        // Once ok turns false, later glyphs are not marked, but those marked earlier stay in
        // m_used.
        if (s.ok)
            markUsed(glyph, QStringView(text).mid(cluster, next - cluster));
    }
    return m_shaped.emplace(text, std::move(s)).first->second;
}

bool PdfFont::use(const QList<quint32>& glyphs, QStringView text)
{
    // Each glyph stands for the first character of the text that maps to it.
    QHash<quint32, QString> nominal;
    // A glyph reached from several characters keeps the first in text order. Glyphs that no
    // character of text reaches through the cmap get an empty text.
    for (const char32_t c : text.toUcs4()) {
        hb_codepoint_t glyph = 0;
        if (hb_font_get_nominal_glyph(m_font, c, &glyph) && !nominal.contains(glyph))
            nominal.insert(glyph, QString::fromUcs4(&c, 1));
    }
    // Glyph 0, or an id past the face's glyph count, fails the call, though the glyphs before it
    // are already marked.
    for (const quint32 glyph : glyphs)
        if (glyph == 0 || glyph >= quint32(m_widths.size()) ||
            !markUsed(quint16(glyph), nominal.value(glyph)))
            return false;
    return true;
}

// The first text recorded for a glyph is kept, unless it was empty and a non-empty one arrives
// later.
bool PdfFont::markUsed(quint16 glyph, QStringView text)
{
    const auto it = m_used.find(glyph);
    if (it == m_used.end())
        m_used.insert(glyph, text.toString());
    else if (it->isEmpty() && !text.isEmpty())
        *it = text.toString();
    return true;
}

QByteArray PdfFont::baseName(int index) const
{
    QByteArray name;
    // Family "Ab Cd" with style "Bold Italic" gives AbCd-BoldItalic. A part named Book or Regular
    // is left out, and only ASCII letters and digits are kept.
    for (const QString& part : {m_raw.familyName(), m_raw.styleName()})
        if (part != u"Book" && part != u"Regular") {
            if (!name.isEmpty())
                name += '-';
            for (const QChar c : part)
                if (c.isLetterOrNumber() && c.unicode() < 128)
                    name += char(c.unicode());
        }
    // A subset's name starts with six capitals of its own.
    QByteArray tag = "ORV";
    // The index in base 26, least significant digit first: 0 gives AAA and 27 gives BBA. Only
    // 17576 tags exist before they repeat.
    for (int i = 0, n = index; i < 3; ++i, n /= 26)
        tag += char('A' + n % 26);
    return tag + '+' + name;
}

QByteArray PdfFont::descriptor() const
{
    const QByteArray head = table("head");
    const QByteArray hhea = table("hhea");
    const QByteArray post = table("post");
    const auto em = [this](double units) { return perMille(units, m_unitsPerEm); };
    // post holds the italic angle as 16.16 fixed point: 0xFFF40000 gives -12.00. StemV takes the
    // 16-bit value at post offset 10.
    const quint32 angle = (quint32(u16(post, 4)) << 16) | u16(post, 6);
    const QByteArray ascent = em(s16(hhea, 4));
    return "/Flags 4 /FontBBox [" + em(s16(head, 36)) + ' ' + em(s16(head, 38)) + ' ' +
           em(s16(head, 40)) + ' ' + em(s16(head, 42)) + "] /ItalicAngle " +
           QByteArray::number(qint32(angle) / 65536.0, 'f', 2) + " /Ascent " + ascent +
           " /Descent " + em(s16(hhea, 6)) + " /CapHeight " + ascent + " /StemV " +
           em(s16(post, 10));
}

QByteArray PdfFont::toUnicode() const
{
    // As QPdfWriter tells it, for the same text to be copied out: a glyph stands for the lowest
    // character that maps to it; a tab or no-break space the face lacks stands for the space.
    QHash<quint16, char16_t> lowest;
    // Walks the whole Basic Multilingual Plane on each call. Only glyphs already used get an
    // entry, and the lowest code point found first wins.
    for (char32_t c = 1; c < 0x10000; ++c) {
        hb_codepoint_t glyph = 0;
        if (!hb_font_get_nominal_glyph(m_font, c, &glyph) && (c == 0x9 || c == 0xa0))
            hb_font_get_nominal_glyph(m_font, 0x20, &glyph);
        if (glyph && glyph < 0x10000 && m_used.contains(quint16(glyph)) &&
            !lowest.contains(quint16(glyph)))
            lowest.insert(quint16(glyph), char16_t(c));
    }
    QList<QByteArray> entries;
    // A glyph that no BMP character reaches falls back to its recorded text, which may be several
    // UTF-16 codes. A glyph with no text at all gets no entry.
    for (auto it = m_used.cbegin(); it != m_used.cend(); ++it) {
        const QString text =
            lowest.contains(it.key()) ? QString(QChar(lowest.value(it.key()))) : *it;
        if (text.isEmpty())
            continue;
        QByteArray hex;
        for (const QChar c : text)
            hex += hex16(c.unicode());
        entries.append('<' + hex16(it.key()) + "> <" + hex + ">\n");
    }
    QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // Blocks hold at most 100 entries each: 250 glyphs give blocks of 100, 100 and 50.
    for (qsizetype i = 0; i < entries.size(); i += 100) {
        const auto block = entries.mid(i, 100);
        cmap += QByteArray::number(block.size()) + " beginbfchar\n" + block.join() + "endbfchar\n";
    }
    return cmap + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

QByteArray PdfFont::subset() const
{
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (!input)
        return {};
    hb_set_t* glyphs = hb_subset_input_glyph_set(input);
    for (auto it = m_used.cbegin(); it != m_used.cend(); ++it)
        hb_set_add(glyphs, it.key());
    // Kept ids let the content streams and the widths go on using the face's own glyph numbers.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS);
    // A PDF file shows glyphs by their ids: the shaping tables are of no use in it.
    hb_set_t* dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const char* tag : {"GSUB", "GPOS", "GDEF", "BASE", "JSTF", "kern", "MATH"})
        hb_set_add(dropped, hb_tag_from_string(tag, 4));
    hb_face_t* cut = hb_subset_or_fail(m_face, input);
    hb_subset_input_destroy(input);
    if (!cut)
        return {};
    // The bytes are copied out before the blob and the cut face are destroyed, since data points
    // into them.
    hb_blob_t* blob = hb_face_reference_blob(cut);
    unsigned int length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    QByteArray program(data, qsizetype(length));
    hb_blob_destroy(blob);
    hb_face_destroy(cut);
    return program;
}
