/*
 * Writes a PDF file as it goes. The constructor opens a QSaveFile and writes the header. Each
 * addPage turns a Page's rectangles, images, lines, check boxes and texts into a deflated content
 * stream plus a page object. commit then writes the fonts, the shared resources, the page tree,
 * the catalog, the info, the cross-reference table and the trailer, and commits the file. Objects
 * 1–4 are reserved up front, so every page can refer to the page tree (2) and the resources (3)
 * before they exist. Fonts are read through HarfBuzz from Qt's tables and subset at commit with
 * their glyph numbers kept. Texts that show the page count become form XObjects, which are filled
 * in once the total is known.
 */
#include "pdf_writer.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>
#include <QSaveFile>
#include <charconv>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <zlib.h>

#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include "report_error.h"

namespace vrep {

namespace {

// Points per millimetre, at 72 pt and 25.4 mm per inch; e.g. 210 mm × 2.8346 ≈ 595.28 pt.
constexpr double kPtPerMm = 72.0 / 25.4;

// ------------------------------------------------------------------ number formatting

// Appends v with at most two decimals ("12", "12.5", "-0.25").
void appendNum(std::string& out, double v)
{
    // Rounds to hundredths first, so the integer part and the fraction come from one integer. For
    // example, -0.254 → h = -25 → "-0.25", and 12.5 → 1250 → "12.5". A value such as -0.004 rounds
    // to 0 and prints as "0" with no sign.
    long long h = std::llround(v * 100.0);
    if (h < 0) {
        out.push_back('-');
        h = -h;
    }
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, h / 100);
    out.append(buf, r.ptr);
    const int frac = static_cast<int>(h % 100);
    if (frac != 0) {
        out.push_back('.');
        out.push_back(static_cast<char>('0' + frac / 10));
        // Only a zero hundredths digit is dropped; a zero tenths digit is kept, so 0.05 → "0.05".
        if (frac % 10)
            out.push_back(static_cast<char>('0' + frac % 10));
    }
}

// Appends a value already in hundredths.
void appendCentis(std::string& out, long long h)
{
    // Prints hundredths through the same formatting as appendNum; e.g. h = -1500 → "-15".
    appendNum(out, static_cast<double>(h) / 100.0);
}

void appendInt(std::string& out, long long v)
{
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// Writes the three components scaled to 0–1, followed by the operator (rg for fill, RG for
// stroke). Alpha is ignored. For example, 0xff336699 → "0.2 0.4 0.6 rg".
void appendColor(std::string& out, QRgb c, const char* op)
{
    const auto comp = [&](int v) {
        appendNum(out, v / 255.0);
        out.push_back(' ');
    };
    comp(qRed(c));
    comp(qGreen(c));
    comp(qBlue(c));
    out.append(op);
    out.push_back('\n');
}

const char kHex[] = "0123456789ABCDEF";

// Writes the low 16 bits of v as four uppercase hex digits, the form that glyph numbers and UTF-16
// units take in hex strings; e.g. 0x1F → "001F".
void appendHex4(std::string& out, unsigned v)
{
    const char s[4] = {kHex[(v >> 12) & 15], kHex[(v >> 8) & 15], kHex[(v >> 4) & 15],
                       kHex[v & 15]};
    out.append(s, 4);
}

// A PDF text string: UTF-16BE with byte order mark, in hex.
std::string pdfTextString(const QString& s)
{
    // Each UTF-16 unit is written as is, so a character outside the BMP comes out as its surrogate
    // pair; e.g. "Aé" → <FEFF004100E9>.
    std::string out = "<FEFF";
    for (QChar c : s)
        appendHex4(out, c.unicode());
    out.push_back('>');
    return out;
}

std::string deflate(const char* data, size_t size, int level)
{
    // compressBound gives the worst-case size, so a single compress2 call is enough. The string is
    // then shrunk to the real length. Any zlib failure aborts the whole document with a
    // ReportError.
    uLongf len = compressBound(static_cast<uLong>(size));
    std::string out(len, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &len,
                  reinterpret_cast<const Bytef*>(data), static_cast<uLong>(size),
                  level) != Z_OK)
        throw ReportError(QStringLiteral("Falha ao compactar o conteúdo do PDF."));
    out.resize(len);
    return out;
}

// ------------------------------------------------------------------ fonts

// One font program as drawn by the screen and printer (the primary font Qt picks for the
// design font), read through HarfBuzz from its tables.
struct FontProgram {
    // Both handles are owned here and released in the destructor. The face also owns its
    // FontTables through the destroy callback set in loadProgram.
    hb_face_t* face = nullptr;
    hb_font_t* font = nullptr;
    // Units per em. Advances and kerning scale to points by size / upem, and to PDF glyph space by
    // 1000 / upem.
    int upem = 1000;
    // loadProgram rejects 0 and anything above 65535, so every glyph number fits the 16-bit codes
    // of Identity-H.
    unsigned glyphCount = 0;
    std::string postscriptName;
    int id = 0;  // /F<id> in the resources

    // UTF-16 unit -> glyph (+1; 0 = not looked up yet) and the glyphs' advances.
    std::vector<uint16_t> glyphOf = std::vector<uint16_t>(65536, 0);
    // Indexed by glyph number; -1 marks an advance that advance() has not fetched yet.
    std::vector<int32_t> advanceOf;
    // Zero means unused. writeFont keeps glyph 0 plus the glyphs with a nonzero entry, and builds
    // the ToUnicode map from the nonzero ones.
    std::vector<char32_t> unicodeOf;  // used glyphs: the character they were drawn for
    // Set by markUsed; commit embeds only programs that have it set.
    bool used = false;
    // True when the face has a GPOS or a kern table; buildContent calls kern() only when it is
    // set.
    bool hasKerning = false;
    bool cff = false;  // PostScript outlines (OpenType CFF) rather than TrueType ones
    // Caches the results of kern(), zeros included, so each pair is shaped at most once.
    std::unordered_map<uint32_t, int32_t> kerning;  // (first << 16 | second) UTF-16 units
    // Reused for every pair that kern() shapes, instead of creating a buffer per lookup.
    hb_buffer_t* pairBuffer = nullptr;

    // Releases the buffer, then the font, then the face; destroying the face also runs the
    // callback that deletes its FontTables.
    ~FontProgram()
    {
        if (pairBuffer)
            hb_buffer_destroy(pairBuffer);
        if (font)
            hb_font_destroy(font);
        if (face)
            hb_face_destroy(face);
    }

    // Maps a code point to its nominal glyph without shaping. BMP results are cached in glyphOf as
    // gid + 1, so 0 can mean "not looked up". A character the font lacks leaves gid at 0, so it
    // yields .notdef and is cached as 1. Code points above U+FFFF are looked up on every call.
    uint16_t glyph(char32_t c)
    {
        if (c < 0x10000) {
            uint16_t& g = glyphOf[c];
            if (g == 0) {
                hb_codepoint_t gid = 0;
                hb_font_get_nominal_glyph(font, c, &gid);
                g = static_cast<uint16_t>(gid + 1);
            }
            return static_cast<uint16_t>(g - 1);
        }
        hb_codepoint_t gid = 0;
        hb_font_get_nominal_glyph(font, c, &gid);
        return static_cast<uint16_t>(gid);
    }

    int32_t advance(uint16_t gid)
    {
        // Requires gid < glyphCount. The advance is in font units, because the font keeps
        // HarfBuzz's default scale of one unit per font unit.
        int32_t& a = advanceOf[gid];
        if (a < 0)
            a = hb_font_get_glyph_h_advance(font, gid);
        return a;
    }

    // The kerning the shaper applies between two BMP characters, in font units.
    int32_t kern(char16_t a, char16_t b)
    {
        // Packs the pair into one key; e.g. 'A','V' → 0x00410056.
        const uint32_t key = (uint32_t(a) << 16) | b;
        auto it = kerning.find(key);
        if (it != kerning.end())
            return it->second;
        // Shapes just the two characters as left-to-right Latin text in Portuguese, with standard
        // and contextual ligatures turned off so the pair stays two glyphs.
        hb_buffer_clear_contents(pairBuffer);
        const uint16_t text[2] = {a, b};
        hb_buffer_add_utf16(pairBuffer, text, 2, 0, 2);
        hb_buffer_set_direction(pairBuffer, HB_DIRECTION_LTR);
        hb_buffer_set_script(pairBuffer, HB_SCRIPT_LATIN);
        hb_buffer_set_language(pairBuffer, hb_language_from_string("pt", -1));
        static const hb_feature_t noLigatures[] = {
            {HB_TAG('l', 'i', 'g', 'a'), 0, 0, ~0u},
            {HB_TAG('c', 'l', 'i', 'g'), 0, 0, ~0u},
        };
        hb_shape(font, pairBuffer, noLigatures, 2);
        unsigned n = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(pairBuffer, &n);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(pairBuffer, nullptr);
        int32_t k = 0;
        // Kerning is the first glyph's shaped advance minus its plain advance; e.g. 540 − 600 =
        // -60. It is taken only when shaping returned the same two nominal glyphs that the content
        // stream will draw. Any substitution gives 0.
        if (n == 2 && info[0].codepoint == glyph(a) && info[1].codepoint == glyph(b))
            k = pos[0].x_advance - advance(static_cast<uint16_t>(info[0].codepoint));
        kerning.emplace(key, k);
        return k;
    }

    // .notdef (glyph 0) is embedded always and stands for no character.
    void markUsed(uint16_t gid, char32_t c)
    {
        // Keeps the first character a glyph was drawn for; later characters sharing that glyph
        // don't change its ToUnicode entry.
        if (gid != 0 && unicodeOf[gid] == 0)
            unicodeOf[gid] = c;
        // Set for glyph 0 as well, so a font that only ever drew missing glyphs is still embedded
        // with .notdef.
        used = true;
    }
};

// The tables of a font as Qt reads them. Each table is read once and kept until the face is
// destroyed: the blobs handed to HarfBuzz only point into them (the subsetter may still read
// a table after it has released the blob).
struct FontTables {
    // Source of the tables; fontTable is called only the first time a tag is asked for.
    QRawFont raw;
    // Keyed by tag. An empty array records a table the font lacks, so that table is not requested
    // again.
    std::unordered_map<hb_tag_t, QByteArray> tables;
};

hb_blob_t* tableOf(hb_face_t*, hb_tag_t tag, void* user)
{
    // HarfBuzz callback that serves table blobs. The cached bytes are wrapped read-only, without a
    // copy and without a destroy function. Entries are never erased, so the data stays valid while
    // the face lives. A missing table returns null.
    auto* source = static_cast<FontTables*>(user);
    auto it = source->tables.find(tag);
    if (it == source->tables.end()) {
        // Unpacks the tag into the four-character, zero-terminated name fontTable takes; e.g.
        // HB_TAG('h','e','a','d') → "head".
        const char name[5] = {char(tag >> 24), char(tag >> 16), char(tag >> 8), char(tag), 0};
        it = source->tables.emplace(tag, source->raw.fontTable(name)).first;
    }
    if (it->second.isEmpty())
        return nullptr;
    return hb_blob_create(it->second.constData(), static_cast<unsigned>(it->second.size()),
                          HB_MEMORY_MODE_READONLY, nullptr, nullptr);
}

std::unique_ptr<FontProgram> loadProgram(const QFont& qfont)
{
    // Allocated bare because the face takes ownership through its destroy callback. It is deleted
    // by hand only on the one return that happens before the face exists.
    auto* source = new FontTables{QRawFont::fromFont(qfont), {}};
    if (!source->raw.isValid()) {
        delete source;
        return nullptr;
    }
    auto p = std::make_unique<FontProgram>();
    p->face = hb_face_create_for_tables(tableOf, source,
                                        [](void* s) { delete static_cast<FontTables*>(s); });
    p->upem = static_cast<int>(hb_face_get_upem(p->face));
    p->glyphCount = hb_face_get_glyph_count(p->face);
    // From here on, returning null destroys p, and with it the face and the FontTables.
    if (p->glyphCount == 0 || p->glyphCount > 65535)
        return nullptr;
    p->font = hb_font_create(p->face);
    // -1 and 0 are the "not fetched" and "unused" markers that advance() and markUsed() test for.
    p->advanceOf.assign(p->glyphCount, -1);
    p->unicodeOf.assign(p->glyphCount, 0);
    p->pairBuffer = hb_buffer_create();
    hb_blob_t* gpos = hb_face_reference_table(p->face, HB_TAG('G', 'P', 'O', 'S'));
    hb_blob_t* kern = hb_face_reference_table(p->face, HB_TAG('k', 'e', 'r', 'n'));
    // Only the presence of either table matters; an absent table comes back as a blob of length 0.
    p->hasKerning = hb_blob_get_length(gpos) > 0 || hb_blob_get_length(kern) > 0;
    hb_blob_destroy(gpos);
    hb_blob_destroy(kern);
    hb_blob_t* glyf = hb_face_reference_table(p->face, HB_TAG('g', 'l', 'y', 'f'));
    hb_blob_t* cff = hb_face_reference_table(p->face, HB_TAG('C', 'F', 'F', ' '));
    // Counts as CFF only with a CFF table and no glyf table. This flag chooses FontFile3 and
    // CIDFontType0 over FontFile2 and CIDFontType2 in writeFont.
    p->cff = hb_blob_get_length(glyf) == 0 && hb_blob_get_length(cff) > 0;
    hb_blob_destroy(glyf);
    hb_blob_destroy(cff);
    char name[128];
    // len goes in as the buffer size and comes back as the number of bytes written.
    unsigned len = sizeof name;
    if (hb_ot_name_get_utf8(p->face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &len,
                            name) > 0) {
        for (unsigned i = 0; i < len; ++i) {
            const char c = name[i];
            // Keeps printable ASCII other than the PDF delimiters and '#', so the name can be
            // written as a PDF name unescaped; e.g. "Foo Bold(1)" → "FooBold1".
            if (c > 32 && c < 127 && !std::strchr("()<>[]{}/%#", c))
                p->postscriptName.push_back(c);
        }
    }
    if (p->postscriptName.empty())
        p->postscriptName = qfont.family().toLatin1().replace(' ', "").toStdString();
    return p;
}

// A design font as this writer uses it: the program, the size and the baseline offset.
struct UsedFont {
    // Owned by Impl::programs. Specs that resolve to the same family, weight and slant share it,
    // whatever their size.
    FontProgram* program = nullptr;
    double size = 8;       // points
    double ascentPt = 0;   // from the text box's top to the baseline
};

}  // namespace

// Holds all of the writer's state. An object's number is its index in offsets, and the value there
// is its byte offset once written.
struct PdfFileWriter::Impl {
    QString fileName;
    PageSetup setup;
    QString title;
    // Writes to a temporary location until commit; cancelWriting in the destructor discards it.
    QSaveFile file;
    std::string buffer;
    // xref offsets are read from this counter, so every byte of the file must pass through put().
    qint64 written = 0;  // bytes in the file plus the buffer
    // -1 marks a number handed out but not yet written; such entries become free entries in the
    // xref.
    std::vector<qint64> offsets{0};  // object number -> offset (0: the free entry)
    // Page dictionaries in page order. Its size is also the 0-based number of the page being
    // built.
    std::vector<int> pageIds;
    static constexpr size_t kFlushAt = 64u << 10;  // bytes held before they go to the file
    // Fixed numbers reserved by the constructor; every page refers to 2 and 3, and commit writes
    // them last.
    static constexpr int kCatalog = 1, kPages = 2, kResources = 3, kInfo = 4;

    // Owns every loaded program; a program's index here is its id.
    std::vector<std::unique_ptr<FontProgram>> programs;
    QHash<QString, FontProgram*> programByKey;  // "family|bold|italic"
    // Per-spec cache of program, size and ascent; different specs can map to one program through
    // programByKey.
    QHash<FontSpec, UsedFont> usedFonts;
    // A first value above 0 marks an index already resolved in this document.
    std::vector<std::pair<int, int>> imageIds;  // document image index -> (object, name no.)
    // Lets the same image under several indices or pages be written as one object.
    std::unordered_map<qint64, int> imageByKey;  // QImage cache key -> object
    // Each image object gets one /Im name, numbered from 0 in order of first use.
    std::vector<std::pair<int, int>> xobjects;   // (name number, object)
    // Scratch output of buildContent, reused for each page and each deferred form.
    std::string content;
    // Set only after the file is committed. After that, commit returns at once and the destructor
    // keeps the file.
    bool committed = false;

    // Texts that show the page count ("PageCount", "PageDescription") on pages written
    // before the count is known: each page draws a form of its own there, and the forms
    // are written with the final count when the file is committed.
    struct Deferred {
        // Allocated while the page is built and written by writeDeferred at commit.
        int object = 0;
        int page = 0;  // 0-based
        QRectF rect;   // mm on the page
        FontSpec font;
        Align align = Align::Left;
        QRgb color = 0xff000000;
        // The TextItem flag: PageCount or PageDescription.
        uint8_t flag = 0;
        QString text;  // the description's pattern ("Página %1 de %2")
    };
    std::vector<Deferred> deferred;

    int newObject()
    {
        // Numbers are handed out in sequence; the -1 stays until beginObject records the offset.
        offsets.push_back(-1);
        return static_cast<int>(offsets.size() - 1);
    }
    void reserve(int upTo)
    {
        // With upTo = kInfo = 4, the numbers 1–4 exist and the first newObject returns 5.
        while (static_cast<int>(offsets.size()) <= upTo)
            offsets.push_back(-1);
    }

    void flush()
    {
        if (buffer.empty())
            return;
        // A short write aborts with ReportError and leaves the buffer unchanged.
        if (file.write(buffer.data(), static_cast<qint64>(buffer.size())) !=
            static_cast<qint64>(buffer.size())) {
            throw ReportError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                                  .arg(fileName, file.errorString()));
        }
        buffer.clear();
    }
    void put(const std::string& s) { put(s.data(), s.size()); }
    void put(const char* s, size_t n)
    {
        // Bytes reach the file in chunks of at least kFlushAt. written counts them at once, which
        // is what beginObject relies on.
        buffer.append(s, n);
        written += static_cast<qint64>(n);
        if (buffer.size() >= kFlushAt)
            flush();
    }
    void put(const char* s) { put(s, std::strlen(s)); }

    void beginObject(int id)
    {
        // The offset is taken before the header, so the xref entry points at "N 0 obj".
        offsets[id] = written;
        std::string h;
        appendInt(h, id);
        h += " 0 obj\n";
        put(h);
    }
    void endObject() { put("endobj\n"); }
    void dictObject(int id, const std::string& dict)
    {
        beginObject(id);
        put(dict);
        put("\n");
        endObject();
    }
    void streamObject(int id, std::string dict, const std::string& data)
    {
        beginObject(id);
        // dict arrives still open, without its closing >>. The byte count of data goes in as
        // /Length, and the dictionary is closed here.
        dict += " /Length ";
        appendInt(dict, static_cast<long long>(data.size()));
        dict += " >>\nstream\n";
        put(dict);
        put(data);
        put("\nendstream\n");
        endObject();
    }

    UsedFont& fontFor(const FontSpec& spec)
    {
        // Each FontSpec is resolved once. After that, the stored UsedFont is returned.
        auto it = usedFonts.find(spec);
        if (it != usedFonts.end())
            return *it;
        const QFont qfont = deviceFont(spec, kDotsPerInch);
        const QString key = QStringLiteral("%1|%2|%3")
                                .arg(qfont.family())
                                .arg(spec.bold)
                                .arg(spec.italic);
        // Programs are shared by family, bold and italic, so different sizes of one face embed a
        // single font file.
        FontProgram* program = programByKey.value(key);
        if (!program) {
            std::unique_ptr<FontProgram> loaded = loadProgram(qfont);
            // A font that cannot be loaded aborts the whole document.
            if (!loaded) {
                throw ReportError(
                    QStringLiteral("A fonte \"%1\" não pode ser incorporada ao PDF.")
                        .arg(spec.family));
            }
            // The index in programs, so each program gets its own /F name.
            loaded->id = static_cast<int>(programs.size());
            program = loaded.get();
            programs.push_back(std::move(loaded));
            programByKey.insert(key, program);
        }
        // The baseline sits where the screen and the printer put it: the font's ascent
        // measured at the reference resolution.
        static QImage reference = [] {
            QImage img(8, 8, QImage::Format_ARGB32_Premultiplied);
            const int dpm = qRound(kDotsPerInch / 0.0254);
            img.setDotsPerMeterX(dpm);
            img.setDotsPerMeterY(dpm);
            return img;
        }();
        const QFontMetricsF fm(qfont, &reference);
        UsedFont used;
        used.program = program;
        used.size = spec.size;
        // Converts the ascent from device pixels to points; e.g. 20 px at 240 dpi → 20 / 240 × 72
        // = 6 pt.
        used.ascentPt = fm.ascent() / kDotsPerInch * 72.0;
        // The insert can invalidate references returned earlier, which is why buildContent copies
        // the UsedFont.
        return *usedFonts.insert(spec, used);
    }

    // The font for characters the design font lacks: DejaVu Sans in the same weight and
    // slant (wide coverage), unless that is the design font itself.
    FontProgram* fallbackFor(const FontSpec& spec)
    {
        // The same spec with only the family changed; fontFor loads and caches it like any other
        // font.
        FontSpec fb = spec;
        fb.family = QStringLiteral("Verdana");
        FontProgram* p = fontFor(fb).program;
        // Null when the fallback resolves to the design font's own program, so callers don't look
        // the same font up twice.
        return p == fontFor(spec).program ? nullptr : p;
    }

    int imageObject(int index, const QImage& image)
    {
        // Returns the /Im name number for a document image, writing its XObject on first use. The
        // index table answers repeated uses of one index. The cacheKey map lets different indices
        // holding the same QImage share one object.
        if (index < static_cast<int>(imageIds.size()) && imageIds[index].first > 0)
            return imageIds[index].second;
        if (static_cast<int>(imageIds.size()) <= index)
            imageIds.resize(index + 1, {0, 0});
        int obj = 0;
        auto known = imageByKey.find(image.cacheKey());
        if (known != imageByKey.end()) {
            obj = known->second;
        } else {
            obj = newObject();
            // Writes packed 8-bit RGB rows. Scan lines may be padded, so each row copies only
            // width × 3 bytes.
            const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
            std::string pixels;
            pixels.reserve(static_cast<size_t>(rgb.width()) * rgb.height() * 3);
            for (int y = 0; y < rgb.height(); ++y)
                pixels.append(reinterpret_cast<const char*>(rgb.constScanLine(y)),
                              static_cast<size_t>(rgb.width()) * 3);
            int smask = 0;
            // Alpha goes into a separate 8-bit DeviceGray soft mask, written before the image that
            // refers to it.
            if (image.hasAlphaChannel()) {
                smask = newObject();
                const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
                std::string alpha;
                alpha.reserve(static_cast<size_t>(argb.width()) * argb.height());
                for (int y = 0; y < argb.height(); ++y) {
                    const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
                    for (int x = 0; x < argb.width(); ++x)
                        alpha.push_back(static_cast<char>(qAlpha(line[x])));
                }
                std::string d = "<< /Type /XObject /Subtype /Image /Width ";
                appendInt(d, argb.width());
                d += " /Height ";
                appendInt(d, argb.height());
                d += " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode";
                streamObject(smask, d, deflate(alpha.data(), alpha.size(), 6));
            }
            std::string d = "<< /Type /XObject /Subtype /Image /Width ";
            appendInt(d, rgb.width());
            d += " /Height ";
            appendInt(d, rgb.height());
            d += " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode";
            if (smask) {
                d += " /SMask ";
                appendInt(d, smask);
                d += " 0 R";
            }
            streamObject(obj, d, deflate(pixels.data(), pixels.size(), 6));
            imageByKey.emplace(image.cacheKey(), obj);
        }
        int name = -1;
        // Looks for an /Im name already bound to this object; xobjects has one entry per distinct
        // image object.
        for (const auto& x : xobjects)
            if (x.second == obj)
                name = x.first;
        if (name < 0) {
            name = static_cast<int>(xobjects.size());
            xobjects.emplace_back(name, obj);
        }
        imageIds[index] = {obj, name};
        return name;
    }

    void writeFont(FontProgram& f, int type0, int cid, int descriptor, int file, int toUnicode);
    void writePage(const Page& page, const std::vector<FontSpec>& fonts,
                   const std::vector<QImage>& images);
    // Builds the content stream of a page (or of a form `heightMm` tall) into `content`.
    // With `defer`, texts waiting for the page count become form references.
    void buildContent(const Page& page, const std::vector<FontSpec>& fonts,
                      const std::vector<QImage>& images, double heightMm, bool defer);
    void writeDeferred(int total);
};

PdfFileWriter::PdfFileWriter(const QString& fileName, const PageSetup& setup,
                             const QString& title)
    : m_impl(std::make_unique<Impl>())
{
    // Checks the path before opening. A blank name, a folder, or a missing parent folder each
    // raise a ReportError before any file is created.
    if (fileName.trimmed().isEmpty())
        throw ReportError(QStringLiteral("Nenhum nome de arquivo foi informado para o PDF."));
    const QFileInfo info(fileName);
    if (info.isDir())
        throw ReportError(QStringLiteral("\"%1\" é uma pasta, não um arquivo.").arg(fileName));
    if (!info.absoluteDir().exists()) {
        throw ReportError(QStringLiteral("A pasta \"%1\" não existe.")
                              .arg(info.absoluteDir().path()));
    }
    Impl& d = *m_impl;
    d.fileName = fileName;
    d.setup = setup;
    d.title = title;
    d.file.setFileName(fileName);
    // Unbuffered, because Impl collects writes in buffer and flushes them in large chunks.
    if (!d.file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                              .arg(fileName, d.file.errorString()));
    }
    // Reserves 1–4 for the catalog, page tree, resources and info, so later objects start at 5.
    d.reserve(Impl::kInfo);
    d.buffer.reserve(Impl::kFlushAt * 2);
    // The header is followed by a comment of bytes above 127, the usual way of marking a PDF as
    // binary.
    d.put("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
}

PdfFileWriter::~PdfFileWriter()
{
    // Without a successful commit the temporary file is discarded, and any existing file at the
    // path is left as it was.
    if (!m_impl->committed)
        m_impl->file.cancelWriting();
}

// Pages written so far; commit adds a blank page when there are none.
int PdfFileWriter::pageCount() const { return static_cast<int>(m_impl->pageIds.size()); }

// Includes bytes still held in the buffer, so it can run ahead of what is on disk.
qint64 PdfFileWriter::bytesWritten() const { return m_impl->written; }

void PdfFileWriter::addPage(const Page& page, const std::vector<FontSpec>& fonts,
                            const std::vector<QImage>& images)
{
    m_impl->writePage(page, fonts, images);
}

void PdfFileWriter::Impl::writePage(const Page& page, const std::vector<FontSpec>& fonts,
                                    const std::vector<QImage>& images)
{
    // Builds at full page height with page-count texts deferred. Form numbers for those texts are
    // taken here, before the content stream's number.
    buildContent(page, fonts, images, setup.height, true);
    const std::string packed = deflate(content.data(), content.size(), kPdfDeflateLevel);
    const int contentId = newObject();
    streamObject(contentId, "<< /Filter /FlateDecode", packed);
    const int pageId = newObject();
    // Every page points at the fixed page tree (2) and the shared resources (3), which commit
    // writes later.
    std::string d = "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /Contents ";
    appendInt(d, contentId);
    d += " 0 R >>";
    dictObject(pageId, d);
    pageIds.push_back(pageId);
}

void PdfFileWriter::Impl::writeDeferred(int total)
{
    // Each deferred text is drawn as a one-text page inside a form sized to its box, now that
    // total is known; e.g. "Página %1 de %2" on the third of 5 pages → "Página 3 de 5".
    for (const Deferred& f : deferred) {
        Page one;
        TextItem t;
        // The form has its own origin, so the text box starts at 0,0 and the box height serves as
        // the page height.
        t.rect = QRectF(0, 0, f.rect.width(), f.rect.height());
        t.text = f.flag == TextItem::PageCount ? QString::number(total)
                                               : f.text.arg(f.page + 1).arg(total);
        t.align = f.align;
        t.color = f.color;
        // Font 0 of the one-element list passed to buildContent below.
        t.font = 0;
        one.texts.push_back(std::move(t));
        // defer = false, so these texts are drawn rather than deferred again. Drawing them also
        // marks their glyphs used before commit embeds the fonts.
        buildContent(one, {f.font}, {}, f.rect.height(), false);
        // The form inherits the page's fill colour at the point it is drawn: set its own.
        std::string cor;
        appendColor(cor, f.color | 0xff000000, "rg");
        // Needed even for black text: buildContent emits rg only when a colour differs from the
        // black it assumes at the start.
        content.insert(0, cor);
        std::string d = "<< /Type /XObject /Subtype /Form /BBox [0 0 ";
        appendNum(d, f.rect.width() * kPtPerMm);
        d += ' ';
        appendNum(d, f.rect.height() * kPtPerMm);
        // Forms share the document's resources, which list every font and every /Tx form.
        d += "] /Resources 3 0 R /Filter /FlateDecode";
        streamObject(f.object, d, deflate(content.data(), content.size(), kPdfDeflateLevel));
    }
    deferred.clear();
}

void PdfFileWriter::Impl::buildContent(const Page& page, const std::vector<FontSpec>& fonts,
                                       const std::vector<QImage>& images, double heightMm,
                                       bool defer)
{
    // PDF's y axis points up from the bottom, so each y is H minus the distance from the top. For
    // example, on A4 (841.89 pt) a point 10 mm down is at 841.89 − 28.35 = 813.54.
    const double H = heightMm * kPtPerMm;
    const double k = kPtPerMm;
    std::string& c = content;
    c.clear();
    QRgb fillColor = 0xff000000;  // the PDF's initial fill colour, used by texts as well

    for (const RectItem& it : page.rects) {
        const double x = it.rect.x() * k, y = H - it.rect.bottom() * k;
        const double w = it.rect.width() * k, h = it.rect.height() * k;
        // Fully transparent fills are skipped; any other alpha is drawn opaque, because colours
        // ignore alpha.
        if (it.filled && qAlpha(it.fill) > 0) {
            // rg is written only on change. Forcing alpha to full makes colours that differ only
            // in alpha count as equal.
            if ((it.fill | 0xff000000) != fillColor) {
                fillColor = it.fill | 0xff000000;
                appendColor(c, fillColor, "rg");
            }
            appendNum(c, x), c += ' ', appendNum(c, y), c += ' ';
            appendNum(c, w), c += ' ', appendNum(c, h), c += " re f\n";
        }
        if (it.border) {
            // Borders always set the stroke colour again, and use a 0.75 pt width with bevel
            // joins.
            appendColor(c, it.pen, "RG");
            c += "0.75 w 2 j ";
            appendNum(c, x), c += ' ', appendNum(c, y), c += ' ';
            appendNum(c, w), c += ' ', appendNum(c, h), c += " re S\n";
        }
    }
    for (const ImageItem& it : page.images) {
        // Out-of-range indices and null images are skipped silently.
        if (it.image < 0 || it.image >= static_cast<int>(images.size()))
            continue;
        const QImage& img = images[it.image];
        if (img.isNull())
            continue;
        QRectF dst = it.rect;
        // Without stretch, the image is scaled uniformly to fit and stays anchored at the box's
        // top-left. For example, a 200×100 image in a 50×50 mm box → s = 0.25 → 50×25 mm.
        if (!it.stretch && img.width() > 0 && img.height() > 0) {
            const double s = std::min(dst.width() / img.width(), dst.height() / img.height());
            dst.setSize(QSizeF(img.width() * s, img.height() * s));
        }
        const int name = imageObject(it.image, img);
        // Saves the state, maps the image's unit square onto the destination with cm (scale by w
        // and h, move to the bottom-left corner), draws it, and restores the state.
        c += "q ";
        appendNum(c, dst.width() * k), c += " 0 0 ", appendNum(c, dst.height() * k);
        c += ' ', appendNum(c, dst.x() * k), c += ' ', appendNum(c, H - dst.bottom() * k);
        c += " cm /Im", appendInt(c, name), c += " Do Q\n";
    }
    if (!page.lines.empty()) {
        // Butt caps for all lines. Width and stroke colour are written only when they change, and
        // the starting width of -1 forces the first one out.
        c += "0 J\n";
        double width = -1;
        QRgb color = 0;
        bool haveColor = false;
        for (const LineItem& it : page.lines) {
            if (it.weight != width) {
                appendNum(c, it.weight), c += " w\n";
                width = it.weight;
            }
            if (!haveColor || it.color != color) {
                appendColor(c, it.color, "RG");
                color = it.color;
                haveColor = true;
            }
            appendNum(c, it.from.x() * k), c += ' ', appendNum(c, H - it.from.y() * k);
            c += " m ";
            appendNum(c, it.to.x() * k), c += ' ', appendNum(c, H - it.to.y() * k);
            c += " l S\n";
        }
    }
    if (!page.checks.empty()) {
        // Black stroke, projecting square caps and bevel joins, set once for all boxes.
        c += "0 0 0 RG 2 J 2 j\n";
        for (const CheckItem& it : page.checks) {
            const QRectF& b = it.rect;
            // The width is set again for each box, because a checked box leaves it at 1.2.
            c += "0.75 w ";
            appendNum(c, b.x() * k), c += ' ', appendNum(c, H - b.bottom() * k), c += ' ';
            appendNum(c, b.width() * k), c += ' ', appendNum(c, b.height() * k);
            c += " re S\n";
            if (it.checked) {
                // The tick is three points placed at fractions of the box; e.g. in a 4 mm box at x
                // = 10, the first point is at 10 + 0.2 × 4 = 10.8 mm.
                const double w = b.width(), h = b.height();
                const auto pt = [&](double fx, double fy) {
                    appendNum(c, (b.left() + fx * w) * k);
                    c += ' ';
                    appendNum(c, H - (b.top() + fy * h) * k);
                };
                c += "1.2 w ";
                pt(0.2, 0.55), c += " m ", pt(0.42, 0.78), c += " l ", pt(0.82, 0.22);
                c += " l S\n";
            }
        }
    }

    // Texts: one text object; each text placed relative to the previous one. A character
    // the design font lacks is drawn from the fallback font, as a run of its own.
    struct Run {
        FontProgram* font;
        size_t begin, end;  // into glyphs
    };
    std::vector<uint16_t> glyphs;
    std::vector<int32_t> kernBefore;  // font units, between a glyph and the one before it
    std::vector<Run> runs;
    bool inText = false;
    // Font and size most recently set with Tf. They persist across text objects, so Tf is repeated
    // only when they change.
    const FontProgram* currentFont = nullptr;
    double currentSize = 0;
    long long lastX = 0, lastY = 0;  // hundredths of a point
    QString resolved;
    for (const TextItem& it : page.texts) {
        // Items naming a font outside the list are skipped.
        if (it.font >= fonts.size())
            continue;
        const QString* text = &it.text;
        // With defer, the page number is already known: the pages written so far plus one.
        if (defer && it.flag == TextItem::PageNo) {
            resolved = QString::number(pageIds.size() + 1);
            text = &resolved;
        } else if (defer && (it.flag == TextItem::PageCount ||
                             it.flag == TextItem::PageDescription)) {
            Deferred f;
            // The text is replaced by a reference to a form numbered here; writeDeferred fills the
            // form in at commit.
            f.object = newObject();
            f.page = static_cast<int>(pageIds.size());
            f.rect = it.rect;
            f.font = fonts[it.font];
            f.align = it.align;
            f.color = it.color;
            f.flag = it.flag;
            f.text = it.text;
            if (inText) {
                c += "ET\n";
                inText = false;
            }
            // The form is drawn outside any text object. The next BT starts again at the origin,
            // so the relative Td position is reset.
            lastX = lastY = 0;
            // Translates to the box's bottom-left corner, where the form's BBox starts.
            c += "q 1 0 0 1 ";
            appendNum(c, it.rect.left() * k), c += ' ', appendNum(c, H - it.rect.bottom() * k);
            c += " cm /Tx", appendInt(c, f.object), c += " Do Q\n";
            deferred.push_back(std::move(f));
            continue;
        }
        if (text->isEmpty())
            continue;
        const UsedFont uf = fontFor(fonts[it.font]);  // a copy: the fallback may add fonts
        FontProgram& f = *uf.program;
        // Glyphs, kerning and the advance width.
        glyphs.clear();
        kernBefore.clear();
        runs.clear();
        double widthPt = 0;
        // Works on UTF-16 units. A valid surrogate pair is combined into one code point; a lone
        // surrogate passes through as is.
        const char16_t* s = reinterpret_cast<const char16_t*>(text->utf16());
        const qsizetype n = text->size();
        char16_t prev = 0;
        for (qsizetype i = 0; i < n; ++i) {
            char32_t ch = s[i];
            if (QChar::isHighSurrogate(ch) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
                ch = QChar::surrogateToUcs4(s[i], s[i + 1]);
                ++i;
            }
            // Control characters (a tab or a line break from the data) print as a space,
            // not as the font's missing-glyph box.
            if (ch < 0x20 || ch == 0x7F)
                ch = U' ';
            FontProgram* p = &f;
            uint16_t g = f.glyph(ch);
            // A glyph the design font lacks comes from the fallback only if the fallback has it.
            // Otherwise .notdef is drawn from the design font.
            if (g == 0) {
                if (FontProgram* fb = fallbackFor(fonts[it.font]); fb && fb->glyph(ch) != 0) {
                    p = fb;
                    g = fb->glyph(ch);
                }
            }
            p->markUsed(g, ch);
            int32_t kv = 0;
            // Kerning is applied only between two consecutive BMP characters that are both drawn
            // from the design font. prev is cleared after a fallback or non-BMP character, so no
            // pair spans one.
            if (p == &f && prev != 0 && ch < 0x10000 && f.hasKerning && !runs.empty() &&
                runs.back().font == &f)
                kv = f.kern(prev, static_cast<char16_t>(ch));
            prev = p == &f && ch < 0x10000 ? static_cast<char16_t>(ch) : 0;
            // A new run starts whenever the program changes; all runs of one text share its size.
            if (runs.empty() || runs.back().font != p)
                runs.push_back({p, glyphs.size(), glyphs.size()});
            runs.back().end = glyphs.size() + 1;
            kernBefore.push_back(kv);
            glyphs.push_back(g);
            // Width in points is (advance + kerning) × size / upem; e.g. advance 600, kern -50,
            // size 10, upem 1000 → 5.5 pt.
            widthPt += static_cast<double>(p->advance(g) + kv) * uf.size / p->upem;
        }
        double x = it.rect.left() * k;
        // Right and centre alignment use the measured width. A text wider than its box extends
        // past its left edge (right) or past both edges (centre).
        if (it.align == Align::Right)
            x = it.rect.right() * k - widthPt;
        else if (it.align == Align::Center)
            x = it.rect.left() * k + (it.rect.width() * k - widthPt) / 2;
        // The baseline is the box top in PDF coordinates, lowered by the ascent measured in
        // fontFor.
        const double y = H - it.rect.top() * k - uf.ascentPt;
        // Rounded to hundredths so the Td differences below are exact; e.g. 56.693 → 5669.
        const long long X = std::llround(x * 100), Y = std::llround(y * 100);

        if (!inText) {
            c += "BT\n";
            inText = true;
        }
        if ((it.color | 0xff000000) != fillColor) {
            fillColor = it.color | 0xff000000;
            appendColor(c, fillColor, "rg");
        }
        // Td is relative to the previous text's start; e.g. from 5669,80000 to 5669,78500 → "0 -15
        // Td".
        appendCentis(c, X - lastX), c += ' ', appendCentis(c, Y - lastY), c += " Td";
        lastX = X;
        lastY = Y;
        for (const Run& run : runs) {
            // Tf is written when the program or the size changes; the resource name is /F plus the
            // program id.
            if (run.font != currentFont || uf.size != currentSize) {
                c += " /F", appendInt(c, run.font->id), c += ' ', appendNum(c, uf.size);
                c += " Tf";
                currentFont = run.font;
                currentSize = uf.size;
            }
            bool kerned = false;
            // A run uses plain Tj unless some glyph after its first one carries kerning.
            for (size_t g = run.begin + 1; g < run.end; ++g)
                kerned |= kernBefore[g] != 0;
            if (!kerned) {
                c += " <";
                for (size_t g = run.begin; g < run.end; ++g)
                    appendHex4(c, glyphs[g]);
                c += ">Tj";
            } else {
                c += " [<";
                for (size_t g = run.begin; g < run.end; ++g) {
                    if (g > run.begin && kernBefore[g] != 0) {
                        c += "> ";
                        // TJ numbers are thousandths of text space and are subtracted from the
                        // position, so kerning k in font units becomes -k × 1000 / upem; e.g. k =
                        // -50 at upem 2048 → 24.41.
                        appendNum(c, -static_cast<double>(kernBefore[g]) * 1000.0 /
                                         run.font->upem);
                        c += " <";
                    }
                    appendHex4(c, glyphs[g]);
                }
                c += ">]TJ";
            }
        }
        c += '\n';
    }
    if (inText)
        c += "ET\n";
}

void PdfFileWriter::Impl::writeFont(FontProgram& f, int type0, int cid, int descriptor,
                                    int fileId, int toUnicode)
{
    // The glyphs keep their numbers in the subset, so the content streams written earlier
    // stay valid.
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    // Embeds one program as a Type0 font with Identity-H encoding, using the five object numbers
    // commit allocated. It subsets the face, then writes the compressed font file, the descriptor,
    // the CID font with its widths, the ToUnicode map, and the Type0 dictionary.
    if (!input)
        throw ReportError(QStringLiteral("Sem memória para incorporar as fontes do PDF."));
    hb_set_t* glyphSet = hb_subset_input_glyph_set(input);
    // .notdef is kept in every subset.
    hb_set_add(glyphSet, 0);
    // A hash of the kept glyph numbers, turned into the six-letter subset tag below, so the tag
    // depends on which glyphs were kept.
    uint32_t hash = 2166136261u;
    for (unsigned g = 0; g < f.glyphCount; ++g) {
        if (f.unicodeOf[g] != 0 || g == 0) {
            hb_set_add(glyphSet, g);
            hash = (hash ^ g) * 16777619u;
        }
    }
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS);
    // Layout tables are left out of the embedded file, since the content stream already holds
    // positioned glyphs.
    hb_set_t* drop = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (hb_tag_t t : {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'),
                       HB_TAG('G', 'D', 'E', 'F'), HB_TAG('k', 'e', 'r', 'n'),
                       HB_TAG('D', 'S', 'I', 'G')})
        hb_set_add(drop, t);
    hb_face_t* subset = hb_subset_or_fail(f.face, input);
    hb_subset_input_destroy(input);
    if (!subset) {
        throw ReportError(
            QStringLiteral("A fonte \"%1\" não pode ser incorporada ao PDF.")
                .arg(QString::fromStdString(f.postscriptName)));
    }
    hb_blob_t* blob = hb_face_reference_blob(subset);
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    std::string fontFile = deflate(data, length, 6);
    hb_blob_destroy(blob);
    hb_face_destroy(subset);

    // Six capital letters from the hash in base 26, least significant first; e.g. hash % 26 = 2
    // gives 'C' first.
    std::string tag(6, 'A');
    for (int i = 0; i < 6; ++i) {
        tag[i] = static_cast<char>('A' + hash % 26);
        hash /= 26;
    }
    const std::string baseName = tag + "+" + f.postscriptName;
    // Scales font units to PDF glyph space at 1000 units per em; e.g. upem 2048 → 0.48828.
    const double toPdf = 1000.0 / f.upem;

    // TrueType outlines go in as FontFile2, PostScript ones as an OpenType FontFile3.
    std::string d;
    // CFF outlines go in whole as an OpenType file. TrueType needs /Length1, the uncompressed
    // length.
    if (f.cff) {
        d = "<< /Subtype /OpenType /Filter /FlateDecode";
    } else {
        d = "<< /Length1 ";
        appendInt(d, length);
        d += " /Filter /FlateDecode";
    }
    streamObject(fileId, d, fontFile);

    hb_font_extents_t ext{};
    hb_font_get_h_extents(f.font, &ext);
    hb_position_t capHeight = 0;
    // Without a cap height in the font, the ascender stands in for it.
    if (!hb_ot_metrics_get_position(f.font, HB_OT_METRICS_TAG_CAP_HEIGHT, &capHeight))
        capHeight = ext.ascender;
    // The default box is one em wide, from descender to ascender. It is replaced by the head
    // table's box when that table is at least 44 bytes long.
    int bbox[4] = {0, ext.descender, f.upem, ext.ascender};
    {
        hb_blob_t* head = hb_face_reference_table(f.face, HB_TAG('h', 'e', 'a', 'd'));
        unsigned hl = 0;
        const auto* h = reinterpret_cast<const unsigned char*>(hb_blob_get_data(head, &hl));
        // head stores xMin, yMin, xMax and yMax as big-endian signed 16-bit values at offsets
        // 36–43.
        if (hl >= 44) {
            for (int i = 0; i < 4; ++i)
                bbox[i] = static_cast<int16_t>((h[36 + 2 * i] << 8) | h[37 + 2 * i]);
        }
        hb_blob_destroy(head);
    }
    const float slant = hb_style_get_value(f.font, HB_STYLE_TAG_SLANT_ANGLE);
    d = "<< /Type /FontDescriptor /FontName /" + baseName + " /Flags ";
    // 32 is the Nonsymbolic flag and 64 the Italic flag, set for any nonzero slant angle.
    appendInt(d, 32 + (slant != 0 ? 64 : 0));
    d += " /FontBBox [";
    for (int i = 0; i < 4; ++i) {
        appendInt(d, std::lround(bbox[i] * toPdf));
        d += i < 3 ? " " : "]";
    }
    d += " /ItalicAngle ";
    // Always zero or negative, whatever sign the font gives.
    appendNum(d, -std::fabs(slant));
    d += " /Ascent ";
    appendInt(d, std::lround(ext.ascender * toPdf));
    d += " /Descent ";
    appendInt(d, std::lround(ext.descender * toPdf));
    d += " /CapHeight ";
    appendInt(d, std::lround(capHeight * toPdf));
    // StemV is a fixed 80 rather than measured from the glyphs.
    d += f.cff ? " /StemV 80 /FontFile3 " : " /StemV 80 /FontFile2 ";
    appendInt(d, fileId);
    d += " 0 R >>";
    dictObject(descriptor, d);

    d = std::string("<< /Type /Font /Subtype /") + (f.cff ? "CIDFontType0" : "CIDFontType2") +
        " /BaseFont /" + baseName +
        " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
        " /FontDescriptor ";
    appendInt(d, descriptor);
    // TrueType CIDs map straight to glyph numbers through /Identity. /DW 0 is followed by one "gid
    // [width]" entry per kept glyph; e.g. glyph 36 with advance 1366 at upem 2048 → "36 [666.99]".
    d += f.cff ? " 0 R /DW 0 /W [" : " 0 R /CIDToGIDMap /Identity /DW 0 /W [";
    for (unsigned g = 0; g < f.glyphCount; ++g) {
        if (f.unicodeOf[g] == 0 && g != 0)
            continue;
        appendInt(d, g);
        d += " [";
        appendNum(d, f.advance(static_cast<uint16_t>(g)) * toPdf);
        d += "] ";
    }
    d += "] >>";
    dictObject(cid, d);

    std::string cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // Only glyphs with a recorded character get a ToUnicode entry; .notdef has none.
    std::vector<unsigned> mapped;
    for (unsigned g = 0; g < f.glyphCount; ++g)
        if (f.unicodeOf[g] != 0)
            mapped.push_back(g);
    // Entries are written in bfchar blocks of at most 100, so 250 mapped glyphs become blocks of
    // 100, 100 and 50.
    for (size_t i = 0; i < mapped.size(); i += 100) {
        const size_t end = std::min(mapped.size(), i + 100);
        appendInt(cmap, static_cast<long long>(end - i));
        cmap += " beginbfchar\n";
        for (size_t j = i; j < end; ++j) {
            cmap += '<';
            appendHex4(cmap, mapped[j]);
            cmap += "> <";
            const char32_t u = f.unicodeOf[mapped[j]];
            // Characters beyond the BMP are written as their UTF-16 surrogate pair; e.g. U+1F600 →
            // D83D DE00.
            if (u < 0x10000) {
                appendHex4(cmap, u);
            } else {
                appendHex4(cmap, 0xD800 + ((u - 0x10000) >> 10));
                appendHex4(cmap, 0xDC00 + ((u - 0x10000) & 0x3FF));
            }
            cmap += ">\n";
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    streamObject(toUnicode, "<< /Filter /FlateDecode",
                 deflate(cmap.data(), cmap.size(), 6));

    d = "<< /Type /Font /Subtype /Type0 /BaseFont /" + baseName +
        " /Encoding /Identity-H /DescendantFonts [";
    appendInt(d, cid);
    d += " 0 R] /ToUnicode ";
    appendInt(d, toUnicode);
    d += " 0 R >>";
    dictObject(type0, d);
}

void PdfFileWriter::commit()
{
    Impl& d = *m_impl;
    // Finishes in a fixed order: deferred forms first, because drawing them marks glyphs, then the
    // fonts, resources, page tree, catalog and info, then the xref and trailer. A second call does
    // nothing.
    if (d.committed)
        return;
    // A document without pages gets one blank page, so the page tree is never empty.
    if (d.pageIds.empty())
        d.writePage(Page{}, {}, {});
    // Form names are gathered before writeDeferred clears the list; each name is /Tx plus the
    // form's object number.
    std::string forms;
    for (const Impl::Deferred& f : d.deferred) {
        forms += " /Tx";
        appendInt(forms, f.object);
        forms += ' ';
        appendInt(forms, f.object);
        forms += " 0 R";
    }
    d.writeDeferred(static_cast<int>(d.pageIds.size()));  // marks the glyphs they use

    std::string resources = "<< /ProcSet [/PDF /Text /ImageB /ImageC]";
    std::string fontDict;
    // Only programs that drew a glyph are embedded, each with five new objects.
    for (auto& f : d.programs) {
        if (!f->used)
            continue;
        const int type0 = d.newObject(), cid = d.newObject(), desc = d.newObject(),
                  file = d.newObject(), uni = d.newObject();
        d.writeFont(*f, type0, cid, desc, file, uni);
        fontDict += " /F";
        appendInt(fontDict, f->id);
        fontDict += ' ';
        appendInt(fontDict, type0);
        fontDict += " 0 R";
    }
    if (!fontDict.empty())
        resources += " /Font <<" + fontDict + " >>";
    if (!d.xobjects.empty() || !forms.empty()) {
        resources += " /XObject <<" + forms;
        for (const auto& [name, obj] : d.xobjects) {
            resources += " /Im";
            appendInt(resources, name);
            resources += ' ';
            appendInt(resources, obj);
            resources += " 0 R";
        }
        resources += " >>";
    }
    resources += " >>";
    d.dictObject(Impl::kResources, resources);

    // A single MediaBox in points on the page tree, inherited by every page; e.g. A4 → [0 0 595.28
    // 841.89].
    std::string pages = "<< /Type /Pages /MediaBox [0 0 ";
    appendNum(pages, d.setup.width * kPtPerMm);
    pages += ' ';
    appendNum(pages, d.setup.height * kPtPerMm);
    pages += "] /Count ";
    appendInt(pages, static_cast<long long>(d.pageIds.size()));
    pages += " /Kids [";
    for (size_t i = 0; i < d.pageIds.size(); ++i) {
        if (i > 0)
            pages += (i % 16 == 0) ? '\n' : ' ';
        appendInt(pages, d.pageIds[i]);
        pages += " 0 R";
    }
    pages += "] >>";
    d.dictObject(Impl::kPages, pages);
    d.dictObject(Impl::kCatalog, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string info = "<< /Producer " + pdfTextString(QStringLiteral("Velto report engine")) +
                       " /Creator " + pdfTextString(QStringLiteral("Velto report engine"));
    if (!d.title.isEmpty())
        info += " /Title " + pdfTextString(d.title);
    info += " >>";
    d.dictObject(Impl::kInfo, info);

    // startxref must point at the xref keyword, so the offset is read before the table is put.
    const qint64 xref = d.written;
    std::string t = "xref\n0 ";
    appendInt(t, static_cast<long long>(d.offsets.size()));
    t += "\n0000000000 65535 f \n";
    d.put(t);
    char entry[32];
    for (size_t i = 1; i < d.offsets.size(); ++i) {
        // Numbers that were never written get a free entry at offset 0.
        const qint64 off = d.offsets[i] < 0 ? 0 : d.offsets[i];
        std::snprintf(entry, sizeof entry, "%010lld 00000 %c \n", static_cast<long long>(off),
                      d.offsets[i] < 0 ? 'f' : 'n');
        // Each entry is exactly 20 bytes: a 10-digit offset, a space, a 5-digit generation, a
        // space, the type, a space and a newline.
        d.put(entry, 20);
    }
    t = "trailer\n<< /Size ";
    // /Size is the highest object number plus one, counting the free entry 0.
    appendInt(t, static_cast<long long>(d.offsets.size()));
    t += " /Root 1 0 R /Info 4 0 R >>\nstartxref\n";
    appendInt(t, xref);
    t += "\n%%EOF\n";
    d.put(t);
    d.flush();
    // The target is replaced only here. If this fails, committed stays false and the destructor
    // cancels the write.
    if (!d.file.commit()) {
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                              .arg(d.fileName, d.file.errorString()));
    }
    d.committed = true;
}

}  // namespace vrep
