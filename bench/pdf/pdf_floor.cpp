/*
 * Writes a PDF of a document's pages with as little work as the format allows. addPage turns one
 * page's filled rectangles, lines and texts into a content stream, deflates it and writes it at
 * once with its page object, while recording which glyphs of which font file were drawn. finish
 * then subsets each font file to those glyphs, writes the font objects, the resources, page tree,
 * catalog, cross-reference table and trailer. Objects 1 to 3 have their numbers reserved from the
 * start and are written last, so every page can point at them before they exist. The order of
 * calls is: construct, check ok, addPage any number of times, then finish once.
 */
#include "pdf_floor.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>
#include <zlib.h>

#include <hb-subset.h>
#include <hb.h>

#include "pdf_writer.h"
#include "text_metrics.h"

namespace vbench {

namespace {

using vrep::FontSpec;

// Appends v rounded to hundredths with trailing zeros dropped: 12.5 becomes h = 1250 and "12.5",
// 3.04 becomes "3.04", 7.0 becomes "7". A value that rounds to zero, such as -0.004, prints "0"
// with no sign.
void num(std::string& out, double v)
{
    long long h = std::llround(v * 100.0);
    if (h < 0) {
        out.push_back('-');
        h = -h;
    }
    char buf[24];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, h / 100).ptr);
    if (h % 100) {
        out.push_back('.');
        out.push_back(char('0' + h % 100 / 10));
        // The hundredths digit is written only when it is not zero; the tenths digit is always
        // written once there is a fraction, so 12.05 keeps its "0".
        if (h % 10)
            out.push_back(char('0' + h % 10));
    }
}

const char kHex[] = "0123456789ABCDEF";

// Writes the low 16 bits of v as four uppercase hex digits, high nibble first: glyph 300 gives
// "012C".
void hex4(std::string& s, unsigned v)
{
    for (int shift = 12; shift >= 0; shift -= 4)
        s += kHex[(v >> shift) & 15];
}

// compressBound sizes the buffer for the worst case; compress2 sets len to the real compressed
// size, and the string is cut to it.
std::string deflateStr(const std::string& s, int level)
{
    uLongf len = compressBound(static_cast<uLong>(s.size()));
    std::string z(len, '\0');
    compress2(reinterpret_cast<Bytef*>(z.data()), &len, reinterpret_cast<const Bytef*>(s.data()),
              static_cast<uLong>(s.size()), level);
    z.resize(len);
    return z;
}

// The font file that stands in for a design font (the families the engine resolves to).
std::string fontFile(const FontSpec& spec)
{
    // Each family lists its four files in the order that the index below expects: bold adds 1 and
    // italic adds 2, so bold italic is entry 3.
    struct Family {
        const char* name;
        const char* files[4];  // regular, bold, italic, bold italic
    };
    static const Family families[] = {
        {"Liberation Sans",
         {"liberation/LiberationSans-Regular.ttf", "liberation/LiberationSans-Bold.ttf",
          "liberation/LiberationSans-Italic.ttf", "liberation/LiberationSans-BoldItalic.ttf"}},
        {"Liberation Serif",
         {"liberation/LiberationSerif-Regular.ttf", "liberation/LiberationSerif-Bold.ttf",
          "liberation/LiberationSerif-Italic.ttf", "liberation/LiberationSerif-BoldItalic.ttf"}},
        {"Liberation Mono",
         {"liberation/LiberationMono-Regular.ttf", "liberation/LiberationMono-Bold.ttf",
          "liberation/LiberationMono-Italic.ttf", "liberation/LiberationMono-BoldItalic.ttf"}},
        {"DejaVu Sans",
         {"dejavu/DejaVuSans.ttf", "dejavu/DejaVuSans-Bold.ttf", "dejavu/DejaVuSans-Oblique.ttf",
          "dejavu/DejaVuSans-BoldOblique.ttf"}},
    };
    const QString family = vrep::resolveFamily(spec.family);
    // A family that matches no entry falls back to the first one.
    const Family* f = &families[0];
    for (const Family& candidate : families)
        if (family == QLatin1String(candidate.name))
            f = &candidate;
    return std::string("/usr/share/fonts/truetype/") +
           f->files[(spec.bold ? 1 : 0) + (spec.italic ? 2 : 0)];
}

// One font file opened through HarfBuzz, with the lookups that content streams, widths and
// ToUnicode need cached in plain vectors.
struct Font {
    std::string file;
    hb_face_t* face = nullptr;
    hb_font_t* font = nullptr;
    int upem = 1000;
    double ascender = 0;           // font units
    // 65536 entries, so any UTF-16 unit indexes the table without a bounds check.
    std::vector<int32_t> glyph;    // UTF-16 unit -> glyph, -1 not looked up
    std::vector<int32_t> advance;  // glyph -> advance
    // Zero means the glyph was never drawn; finish subsets only glyphs with a non-zero entry. When
    // several characters share a glyph, the last one drawn is kept.
    std::vector<char16_t> used;    // glyph -> character drawn with it

    explicit Font(const std::string& path) : file(path), glyph(65536, -1)
    {
        hb_blob_t* blob = hb_blob_create_from_file(path.c_str());
        face = hb_face_create(blob, 0);
        // The face keeps its own reference to the blob, so releasing it here is fine.
        hb_blob_destroy(blob);
        font = hb_font_create(face);
        upem = static_cast<int>(hb_face_get_upem(face));
        hb_font_extents_t ext{};
        hb_font_get_h_extents(font, &ext);
        ascender = ext.ascender;
        const unsigned n = hb_face_get_glyph_count(face);
        advance.resize(n);
        // Advances of every glyph are read once up front, so measuring text is only a table
        // lookup.
        for (unsigned g = 0; g < n; ++g)
            advance[g] = hb_font_get_glyph_h_advance(font, g);
        used.assign(n, 0);
    }
    ~Font()
    {
        hb_font_destroy(font);
        hb_face_destroy(face);
    }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Looks a character up on first use and caches the result. A character the font cannot map
    // keeps gid 0, the notdef glyph, and that is cached too.
    int32_t glyphOf(char16_t c)
    {
        int32_t& g = glyph[c];
        if (g < 0) {
            hb_codepoint_t gid = 0;
            hb_font_get_nominal_glyph(font, c, &gid);
            g = static_cast<int32_t>(gid);
        }
        return g;
    }
};

}  // namespace

// offsets is indexed by object number and holds each object's byte position. Slot 0 is the free
// entry of the xref table, and slots 1 to 3 belong to the catalog, page tree and resources that
// finish writes.
struct RawPdfFloor::Impl {
    FILE* out = nullptr;
    vrep::PageSetup setup;
    std::vector<std::unique_ptr<Font>> fonts;
    std::map<std::string, int> byFile;
    std::vector<int> fontOf;  // design font index -> font file
    // Bytes written so far, which becomes the offset of the next object.
    long long pos = 0;
    std::vector<long long> offsets{0, 0, 0, 0};
    std::vector<int> pageIds;
    // Content buffer reused from page to page.
    std::string c;

    void put(const std::string& s)
    {
        std::fwrite(s.data(), 1, s.size(), out);
        pos += static_cast<long long>(s.size());
    }
    // Numbers come from the size of offsets, so the first object written here is 4.
    int object(const std::string& body)
    {
        offsets.push_back(pos);
        put(std::to_string(offsets.size() - 1) + " 0 obj\n" + body + "\nendobj\n");
        return static_cast<int>(offsets.size() - 1);
    }
    // dict arrives open and is closed here after /Length, which counts the data as given, that is
    // already deflated.
    int stream(const std::string& dict, const std::string& data)
    {
        offsets.push_back(pos);
        put(std::to_string(offsets.size() - 1) + " 0 obj\n" + dict + " /Length " +
            std::to_string(data.size()) + " >>\nstream\n");
        put(data);
        put("\nendstream\nendobj\n");
        return static_cast<int>(offsets.size() - 1);
    }
    // The font files of the document's design fonts (the list grows while a report runs).
    void mapFonts(const vrep::Document& doc)
    {
        for (size_t i = fontOf.size(); i < doc.fonts().size(); ++i) {
            const std::string file = fontFile(doc.fonts()[i]);
            auto it = byFile.find(file);
            if (it == byFile.end()) {
                it = byFile.emplace(file, static_cast<int>(fonts.size())).first;
                fonts.push_back(std::make_unique<Font>(file));
            }
            fontOf.push_back(it->second);
        }
    }
};

RawPdfFloor::RawPdfFloor(const QString& fileName, const vrep::PageSetup& setup)
    : d(std::make_unique<Impl>())
{
    d->setup = setup;
    d->out = std::fopen(fileName.toLocal8Bit().constData(), "wb");
    if (d->out)
        d->put("%PDF-1.7\n");
}

RawPdfFloor::~RawPdfFloor()
{
    if (d->out)
        std::fclose(d->out);
}

bool RawPdfFloor::ok() const { return d->out != nullptr; }

// k converts millimetres to points. PDF measures y from the bottom of the page, so each y becomes
// H - y * k.
void RawPdfFloor::addPage(const vrep::Page& page, const vrep::Document& doc)
{
    Impl& f0 = *d;
    f0.mapFonts(doc);
    auto& fonts = f0.fonts;
    auto& fontOf = f0.fontOf;
    auto& pageIds = f0.pageIds;
    auto& c = f0.c;
    auto stream = [&](const std::string& dict, const std::string& data) { return f0.stream(dict, data); };
    auto object = [&](const std::string& body) { return f0.object(body); };
    const double k = 72.0 / 25.4, H = f0.setup.height * k;
    c.clear();
    for (const vrep::RectItem& r : page.rects) {
        if (!r.filled)
            continue;
        num(c, qRed(r.fill) / 255.0), c += ' ', num(c, qGreen(r.fill) / 255.0), c += ' ';
        num(c, qBlue(r.fill) / 255.0), c += " rg ";
        // re takes the lower-left corner, hence the rectangle's bottom rather than its top.
        num(c, r.rect.x() * k), c += ' ', num(c, H - r.rect.bottom() * k), c += ' ';
        num(c, r.rect.width() * k), c += ' ', num(c, r.rect.height() * k), c += " re f\n";
    }
    for (const vrep::LineItem& l : page.lines) {
        num(c, l.weight), c += " w ";
        num(c, l.from.x() * k), c += ' ', num(c, H - l.from.y() * k), c += " m ";
        num(c, l.to.x() * k), c += ' ', num(c, H - l.to.y() * k), c += " l S\n";
    }
    // Every text is drawn in black, inside a single text block for the whole page.
    c += "0 g BT\n";
    int current = -1;
    long long lx = 0, ly = 0;
    for (const vrep::TextItem& t : page.texts) {
        if (t.text.isEmpty())
            continue;
        const int fi = fontOf[t.font];
        Font& f = *fonts[fi];
        const double size = doc.font(t.font).size;
        // Tf is written only when the design font changes from the previous text.
        if (t.font != current) {
            c += "/F" + std::to_string(fi) + ' ';
            num(c, size);
            c += " Tf\n";
            current = t.font;
        }
        double x = t.rect.left() * k;
        // Width is the sum of glyph advances in font units, scaled by size / upem: four glyphs of
        // 1139 at upem 2048 and 6 pt give 4556 * 6 / 2048, about 13.35 pt.
        if (t.align != vrep::Align::Left) {
            long long w = 0;
            for (QChar ch : t.text)
                w += f.advance[f.glyphOf(ch.unicode())];
            const double wPt = double(w) * size / f.upem;
            x = t.align == vrep::Align::Right ? t.rect.right() * k - wPt
                                              : x + (t.rect.width() * k - wPt) / 2;
        }
        // Positions are kept as whole hundredths of a point. Each Td moves by the difference from
        // the previous text, so rounding does not pile up across a page. The baseline sits one
        // scaled ascender below the top of the rectangle.
        const long long X = std::llround(x * 100),
                        Y = std::llround((H - t.rect.top() * k - f.ascender * size / f.upem) *
                                         100);
        num(c, (X - lx) / 100.0);
        c += ' ';
        num(c, (Y - ly) / 100.0);
        c += " Td <";
        lx = X;
        ly = Y;
        // Each UTF-16 unit becomes one two-byte glyph id, as the Identity-H encoding written in
        // finish reads it.
        for (QChar ch : t.text) {
            const int32_t g = f.glyphOf(ch.unicode());
            f.used[g] = ch.unicode();
            hex4(c, static_cast<unsigned>(g));
        }
        c += ">Tj\n";
    }
    c += "ET\n";
    const int content =
        stream("<< /Filter /FlateDecode", deflateStr(c, vrep::kPdfDeflateLevel));
    // Every page points at the fixed objects 2 and 3, which hold the page tree and the shared font
    // resources.
    pageIds.push_back(object("<< /Type /Page /Parent 2 0 R /Resources 3 0 R /Contents " +
                             std::to_string(content) + " 0 R >>"));
}

// Returns false when the file never opened. Otherwise it returns whether closing the file
// succeeded.
bool RawPdfFloor::finish()
{
    Impl& f0 = *d;
    if (!f0.out)
        return false;
    auto& fonts = f0.fonts;
    auto& pageIds = f0.pageIds;
    auto& offsets = f0.offsets;
    auto& pos = f0.pos;
    auto put = [&](const std::string& s) { f0.put(s); };
    auto stream = [&](const std::string& dict, const std::string& data) { return f0.stream(dict, data); };
    auto object = [&](const std::string& body) { return f0.object(body); };
    const double k = 72.0 / 25.4, H = f0.setup.height * k;
    std::string fontRefs;
    for (size_t fi = 0; fi < fonts.size(); ++fi) {
        Font& f = *fonts[fi];
        hb_subset_input_t* in = hb_subset_input_create_or_fail();
        hb_set_t* glyphs = hb_subset_input_glyph_set(in);
        // Glyph 0 is always kept in the subset.
        hb_set_add(glyphs, 0);
        std::string widths, cmap = "/CIDInit /ProcSet findresource begin 12 dict begin "
                                   "begincmap 1 begincodespacerange <0000> <FFFF> "
                                   "endcodespacerange\n";
        for (size_t g = 0; g < f.used.size(); ++g) {
            if (!f.used[g])
                continue;
            hb_set_add(glyphs, static_cast<hb_codepoint_t>(g));
            // Widths are scaled to 1000 units per em with integer division, so an advance of 1139
            // at upem 2048 gives 556.
            widths += std::to_string(g) + " [" + std::to_string(f.advance[g] * 1000 / f.upem) +
                      "] ";
            // Each drawn glyph gets its own bfchar entry that maps the glyph id back to the
            // character drawn with it.
            cmap += "1 beginbfchar <";
            hex4(cmap, static_cast<unsigned>(g));
            cmap += "> <";
            hex4(cmap, f.used[g]);
            cmap += "> endbfchar\n";
        }
        cmap += "endcmap CMapName currentdict /CMap defineresource pop end end\n";
        // RETAIN_GIDS keeps glyph numbers unchanged, so the ids in the content streams and the
        // /Identity CIDToGIDMap still match. The layout tables are dropped because nothing is
        // shaped.
        hb_subset_input_set_flags(in, HB_SUBSET_FLAGS_RETAIN_GIDS);
        hb_set_t* drop = hb_subset_input_set(in, HB_SUBSET_SETS_DROP_TABLE_TAG);
        for (hb_tag_t t : {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'),
                           HB_TAG('G', 'D', 'E', 'F'), HB_TAG('k', 'e', 'r', 'n'),
                           HB_TAG('D', 'S', 'I', 'G')})
            hb_set_add(drop, t);
        hb_face_t* subset = hb_subset_or_fail(f.face, in);
        hb_subset_input_destroy(in);
        std::string program;
        // When subsetting fails, the program stays empty but the font objects are still written.
        if (subset) {
            hb_blob_t* blob = hb_face_reference_blob(subset);
            unsigned len = 0;
            const char* data = hb_blob_get_data(blob, &len);
            program.assign(data, len);
            hb_blob_destroy(blob);
            hb_face_destroy(subset);
        }
        const int file = stream("<< /Filter /FlateDecode /Length1 " +
                                    std::to_string(program.size()),
                                deflateStr(program, 6));
        const int uni = stream("<< /Filter /FlateDecode", deflateStr(cmap, 6));
        const std::string name = "AAAAAA+F" + std::to_string(fi);
        // The descriptor's metrics are the same constants for every font; they are not read from
        // the file.
        const int desc = object("<< /Type /FontDescriptor /FontName /" + name +
                                " /Flags 32 /FontBBox [-600 -300 1300 1000] /ItalicAngle 0 "
                                "/Ascent 905 /Descent -212 /CapHeight 700 /StemV 80 "
                                "/FontFile2 " +
                                std::to_string(file) + " 0 R >>");
        const int cid = object("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                               " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) "
                               "/Supplement 0 >> /FontDescriptor " +
                               std::to_string(desc) + " 0 R /CIDToGIDMap /Identity /W [" +
                               widths + "] >>");
        const int type0 = object("<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                                 " /Encoding /Identity-H /DescendantFonts [" +
                                 std::to_string(cid) + " 0 R] /ToUnicode " +
                                 std::to_string(uni) + " 0 R >>");
        fontRefs += " /F" + std::to_string(fi) + " " + std::to_string(type0) + " 0 R";
    }
    // The reserved objects are written last and their offsets filled into slots 3, 2 and 1.
    offsets[3] = pos;
    put("3 0 obj\n<< /Font <<" + fontRefs + " >> >>\nendobj\n");
    offsets[2] = pos;
    std::string kids;
    for (int id : pageIds)
        kids += std::to_string(id) + " 0 R ";
    std::string box;
    num(box, f0.setup.width * k);
    box += ' ';
    num(box, H);
    put("2 0 obj\n<< /Type /Pages /MediaBox [0 0 " + box + "] /Count " +
        std::to_string(pageIds.size()) + " /Kids [" + kids + "] >>\nendobj\n");
    offsets[1] = pos;
    put("1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
    const long long xref = pos;
    // The xref table has one entry per slot; entry 0 is the free head. Each entry is padded to the
    // fixed 20-byte form.
    std::string x = "xref\n0 " + std::to_string(offsets.size()) + "\n0000000000 65535 f \n";
    char e[32];
    for (size_t i = 1; i < offsets.size(); ++i) {
        std::snprintf(e, sizeof e, "%010lld 00000 n \n", offsets[i]);
        x += e;
    }
    x += "trailer\n<< /Size " + std::to_string(offsets.size()) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
    put(x);
    const bool closed = std::fclose(f0.out) == 0;
    // Clearing out keeps the destructor from closing the file a second time.
    f0.out = nullptr;
    return closed;
}

// Feeds the document's pages in order to a single RawPdfFloor and finishes it. Returns false when
// the file cannot be opened or cannot be closed.
bool writeRawPdfFloor(const vrep::Document& doc, const QString& fileName)
{
    RawPdfFloor floor(fileName, doc.pageSetup());
    if (!floor.ok())
        return false;
    for (int p = 0; p < doc.pageCount(); ++p)
        floor.addPage(doc.page(p), doc);
    return floor.finish();
}

}  // namespace vbench
