// PDF device benchmark on the report engine's workload: 445 A4 pages of about 1,080 short
// texts at 6 pt each (481,490 texts), Liberation Sans embedded. In one run:
//   1. the raw floor: the same texts at the same positions written as content streams,
//      deflated at the device's level, with the font subset and embedded as the device does;
//   2. the "PDFFile" device (Document::writePdf, the streaming writer);
//   3. a QPdfWriter loop drawing the same items through paintPage.
//   4. a long file: 14,000 pages streamed through the device's writer, memory watched.
// Targets: (2) at most 3 times (1) and at least 5 times faster than (3); memory of the
// writer in (4) grows by less than 16 MB from page 1,000 to the last page.
// Options: --pages N (default 445), --long-pages N (default 14000, 0 skips).
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <zlib.h>

#include <hb-subset.h>
#include <hb.h>

#include "document.h"
#include "pdf_writer.h"

using namespace vrep;

namespace {

constexpr int kRows = 90;
constexpr int kColumns = 12;
constexpr double kRowHeight = 3.0;  // mm
constexpr double kColumnWidth = 16.5;

const char* const kNames[] = {"AÇOUGUE SÃO JOSÉ",  "SUPERMERCADO BOA VI", "FARMÁCIA PARAÍSO",
                              "EMPÓRIO ESPERANÇA", "PADARIA CENTRAL ME",  "ATACADÃO DO POVO"};

// A page of the workload: a title, a page number and rows of names, numbers, dates and
// right-aligned amounts.
std::unique_ptr<Document> makeDocument(int pages)
{
    auto doc = std::make_unique<Document>(PageSetup::a4Portrait());
    const uint16_t small = doc->fontIndex(FontSpec{QStringLiteral("Arial"), 6});
    const uint16_t title = doc->fontIndex(FontSpec{QStringLiteral("Arial"), 6, true});
    long long n = 0;
    for (int p = 0; p < pages; ++p) {
        Page& page = doc->addPage();
        page.texts.reserve(kRows * kColumns + 2);
        page.texts.push_back({QRectF(6.35, 6.35, 120, 4),
                              QStringLiteral("Relatório Títulos Receber Geral"), title});
        page.texts.push_back({QRectF(150, 6.35, 53, 4),
                              QStringLiteral("Página %1 de %2").arg(p + 1).arg(pages), small,
                              Align::Right});
        for (int r = 0; r < kRows; ++r) {
            const double y = 12 + r * kRowHeight;
            for (int c = 0; c < kColumns; ++c, ++n) {
                TextItem t;
                t.rect = QRectF(6.35 + c * kColumnWidth, y, kColumnWidth - 0.5, kRowHeight);
                t.font = small;
                switch (c % 4) {
                case 0:
                    t.text = QString::fromUtf8(kNames[n % 6]).left(10);
                    break;
                case 1:
                    t.text = QStringLiteral("%1-%2").arg(100000 + n % 899999).arg(n % 9);
                    break;
                case 2:
                    t.text = QStringLiteral("%1/%2/2024")
                                 .arg(1 + n % 28, 2, 10, QLatin1Char('0'))
                                 .arg(1 + n % 12, 2, 10, QLatin1Char('0'));
                    break;
                default:
                    t.text = QLocale(QLocale::Portuguese, QLocale::Brazil)
                                 .toString((n * 7919 % 10000000) / 100.0, 'f', 2);
                    t.align = Align::Right;
                    break;
                }
                page.texts.push_back(std::move(t));
            }
        }
    }
    return doc;
}

double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

long statusKb(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(std::strlen(key)));
    return -1;
}

struct Timing {
    double wallMs = 0, cpuMs = 0;
};

template <typename F>
Timing timed(F&& f)
{
    QElapsedTimer t;
    t.start();
    const double c0 = cpuMs();
    f();
    return {t.nsecsElapsed() / 1e6, cpuMs() - c0};
}

// ------------------------------------------------------------------ the raw floor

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
        if (h % 10)
            out.push_back(char('0' + h % 10));
    }
}

// Glyphs straight from the font file's cmap, no kerning, one Td and one Tj per text: the
// least a PDF of these texts takes. Fonts are subset and embedded as the device does.
void rawFloor(const Document& doc, const QString& fileName)
{
    static const char* const files[] = {
        "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"};
    struct Font {
        hb_face_t* face;
        hb_font_t* font;
        int upem;
        std::vector<int32_t> glyph;    // UTF-16 unit -> glyph, -1 unknown
        std::vector<int32_t> advance;  // glyph -> advance
        std::vector<char16_t> used;
    };
    std::vector<Font> fonts;
    for (const char* f : files) {
        hb_blob_t* blob = hb_blob_create_from_file(f);
        Font font{hb_face_create(blob, 0), nullptr, 0, std::vector<int32_t>(65536, -1), {}, {}};
        hb_blob_destroy(blob);
        font.font = hb_font_create(font.face);
        font.upem = static_cast<int>(hb_face_get_upem(font.face));
        const unsigned n = hb_face_get_glyph_count(font.face);
        font.advance.resize(n);
        for (unsigned g = 0; g < n; ++g)
            font.advance[g] = hb_font_get_glyph_h_advance(font.font, g);
        font.used.assign(n, 0);
        fonts.push_back(std::move(font));
    }
    FILE* out = std::fopen(fileName.toLocal8Bit().constData(), "wb");
    long long pos = 0;
    std::vector<long long> offsets{0, 0, 0, 0};
    auto put = [&](const std::string& s) {
        std::fwrite(s.data(), 1, s.size(), out);
        pos += static_cast<long long>(s.size());
    };
    auto stream = [&](const std::string& dict, const std::string& data) {
        offsets.push_back(pos);
        put(std::to_string(offsets.size() - 1) + " 0 obj\n" + dict + " /Length " +
            std::to_string(data.size()) + " >>\nstream\n");
        put(data);
        put("\nendstream\nendobj\n");
        return static_cast<int>(offsets.size() - 1);
    };
    auto deflateStr = [](const std::string& s, int level) {
        uLongf len = compressBound(static_cast<uLong>(s.size()));
        std::string z(len, '\0');
        compress2(reinterpret_cast<Bytef*>(z.data()), &len,
                  reinterpret_cast<const Bytef*>(s.data()), static_cast<uLong>(s.size()), level);
        z.resize(len);
        return z;
    };
    put("%PDF-1.7\n");
    const double k = 72.0 / 25.4, H = doc.pageSetup().height * k;
    static const char hex[] = "0123456789ABCDEF";
    const auto hex4 = [](std::string& s, unsigned v) {
        for (int shift = 12; shift >= 0; shift -= 4)
            s += hex[(v >> shift) & 15];
    };
    std::string c;
    std::vector<int> pageIds;
    for (int p = 0; p < doc.pageCount(); ++p) {
        c.clear();
        c += "BT\n";
        int current = -1;
        long long lx = 0, ly = 0;
        for (const TextItem& t : doc.page(p).texts) {
            const int fi = doc.font(t.font).bold ? 1 : 0;
            Font& f = fonts[fi];
            if (t.font != current) {
                c += fi ? "/F1 " : "/F0 ";
                num(c, doc.font(t.font).size);
                c += " Tf\n";
                current = t.font;
            }
            double x = t.rect.left() * k;
            if (t.align == Align::Right) {
                long long w = 0;
                for (QChar ch : t.text) {
                    int32_t& g = f.glyph[ch.unicode()];
                    if (g < 0) {
                        hb_codepoint_t gid = 0;
                        hb_font_get_nominal_glyph(f.font, ch.unicode(), &gid);
                        g = static_cast<int32_t>(gid);
                    }
                    w += f.advance[g];
                }
                x = t.rect.right() * k - double(w) * doc.font(t.font).size / f.upem;
            }
            const long long X = std::llround(x * 100),
                            Y = std::llround((H - (t.rect.top() + 1.9) * k) * 100);
            num(c, (X - lx) / 100.0);
            c += ' ';
            num(c, (Y - ly) / 100.0);
            c += " Td <";
            lx = X;
            ly = Y;
            for (QChar ch : t.text) {
                int32_t& g = f.glyph[ch.unicode()];
                if (g < 0) {
                    hb_codepoint_t gid = 0;
                    hb_font_get_nominal_glyph(f.font, ch.unicode(), &gid);
                    g = static_cast<int32_t>(gid);
                }
                f.used[g] = ch.unicode();
                const char h4[4] = {hex[(g >> 12) & 15], hex[(g >> 8) & 15], hex[(g >> 4) & 15],
                                    hex[g & 15]};
                c.append(h4, 4);
            }
            c += ">Tj\n";
        }
        c += "ET\n";
        const int content = stream("<< /Filter /FlateDecode", deflateStr(c, kPdfDeflateLevel));
        offsets.push_back(pos);
        pageIds.push_back(static_cast<int>(offsets.size() - 1));
        put(std::to_string(pageIds.back()) + " 0 obj\n<< /Type /Page /Parent 2 0 R " +
            "/Resources 3 0 R /Contents " + std::to_string(content) + " 0 R >>\nendobj\n");
    }
    std::string fontRefs;
    for (size_t fi = 0; fi < fonts.size(); ++fi) {
        Font& f = fonts[fi];
        hb_subset_input_t* in = hb_subset_input_create_or_fail();
        hb_set_t* glyphs = hb_subset_input_glyph_set(in);
        hb_set_add(glyphs, 0);
        std::string widths, cmap = "/CIDInit /ProcSet findresource begin 12 dict begin "
                                   "begincmap 1 begincodespacerange <0000> <FFFF> "
                                   "endcodespacerange\n";
        for (size_t g = 0; g < f.used.size(); ++g) {
            if (!f.used[g])
                continue;
            hb_set_add(glyphs, static_cast<hb_codepoint_t>(g));
            widths += std::to_string(g) + " [" + std::to_string(f.advance[g] * 1000 / f.upem) +
                      "] ";
            cmap += "1 beginbfchar <";
            hex4(cmap, static_cast<unsigned>(g));
            cmap += "> <";
            hex4(cmap, f.used[g]);
            cmap += "> endbfchar\n";
        }
        cmap += "endcmap CMapName currentdict /CMap defineresource pop end end\n";
        hb_subset_input_set_flags(in, HB_SUBSET_FLAGS_RETAIN_GIDS);
        hb_set_t* drop = hb_subset_input_set(in, HB_SUBSET_SETS_DROP_TABLE_TAG);
        for (hb_tag_t t : {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'),
                           HB_TAG('G', 'D', 'E', 'F'), HB_TAG('k', 'e', 'r', 'n'),
                           HB_TAG('D', 'S', 'I', 'G')})
            hb_set_add(drop, t);
        hb_face_t* subset = hb_subset_or_fail(f.face, in);
        hb_subset_input_destroy(in);
        hb_blob_t* blob = hb_face_reference_blob(subset);
        unsigned len = 0;
        const char* data = hb_blob_get_data(blob, &len);
        const std::string program(data, len);
        hb_blob_destroy(blob);
        hb_face_destroy(subset);
        const int file = stream("<< /Filter /FlateDecode /Length1 " + std::to_string(len),
                                deflateStr(program, 6));
        const int uni = stream("<< /Filter /FlateDecode", deflateStr(cmap, 6));
        const std::string name = fi ? "AAAAAA+LiberationSans-Bold" : "AAAAAA+LiberationSans";
        auto obj = [&](const std::string& body) {
            offsets.push_back(pos);
            put(std::to_string(offsets.size() - 1) + " 0 obj\n" + body + "\nendobj\n");
            return static_cast<int>(offsets.size() - 1);
        };
        const int desc = obj("<< /Type /FontDescriptor /FontName /" + name +
                             " /Flags 32 /FontBBox [-544 -303 1302 980] /ItalicAngle 0 /Ascent "
                             "905 /Descent -212 /CapHeight 688 /StemV 80 /FontFile2 " +
                             std::to_string(file) + " 0 R >>");
        const int cid = obj("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                            " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) "
                            "/Supplement 0 >> /FontDescriptor " +
                            std::to_string(desc) + " 0 R /CIDToGIDMap /Identity /W [" + widths +
                            "] >>");
        const int type0 = obj("<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                              " /Encoding /Identity-H /DescendantFonts [" + std::to_string(cid) +
                              " 0 R] /ToUnicode " + std::to_string(uni) + " 0 R >>");
        fontRefs += " /F" + std::to_string(fi) + " " + std::to_string(type0) + " 0 R";
        hb_font_destroy(f.font);
        hb_face_destroy(f.face);
    }
    offsets[3] = pos;
    put("3 0 obj\n<< /Font <<" + fontRefs + " >> >>\nendobj\n");
    offsets[2] = pos;
    std::string kids;
    for (int id : pageIds)
        kids += std::to_string(id) + " 0 R ";
    put("2 0 obj\n<< /Type /Pages /MediaBox [0 0 595.28 841.89] /Count " +
        std::to_string(pageIds.size()) + " /Kids [" + kids + "] >>\nendobj\n");
    offsets[1] = pos;
    put("1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
    const long long xref = pos;
    std::string x = "xref\n0 " + std::to_string(offsets.size()) + "\n0000000000 65535 f \n";
    char e[32];
    for (size_t i = 1; i < offsets.size(); ++i) {
        std::snprintf(e, sizeof e, "%010lld 00000 n \n", offsets[i]);
        x += e;
    }
    x += "trailer\n<< /Size " + std::to_string(offsets.size()) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    put(x);
    std::fclose(out);
}

// ------------------------------------------------------------------ Qt's writer

void qtLoop(const Document& doc, const QString& file)
{
    QPdfWriter pdf(file);
    pdf.setResolution(static_cast<int>(kDotsPerInch));
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&pdf);
    for (int p = 0; p < doc.pageCount(); ++p) {
        if (p > 0)
            pdf.newPage();
        doc.paintPage(p, painter);
    }
}

qint64 fileSize(const QString& f) { return QFileInfo(f).size(); }

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int pages = 445, longPages = 14000;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--pages") == 0)
            pages = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--long-pages") == 0)
            longPages = std::max(0, std::atoi(argv[i + 1]));
    }
    QTemporaryDir dir;
    // BENCH_PDF_KEEP=1 keeps the files for a look (pdftotext, pdffonts, a viewer).
    if (qEnvironmentVariableIsSet("BENCH_PDF_KEEP")) {
        dir.setAutoRemove(false);
        std::printf("files in %s\n", qPrintable(dir.path()));
    }
    auto doc = makeDocument(pages);
    long long texts = 0;
    for (int p = 0; p < doc->pageCount(); ++p)
        texts += static_cast<long long>(doc->page(p).texts.size());
    const QString rawFile = dir.filePath("raw.pdf"), devFile = dir.filePath("device.pdf"),
                  qtFile = dir.filePath("qt.pdf");

    // Fonts are found and registered once, outside every measurement.
    resolveFamily(QStringLiteral("Arial"));
    const Timing raw = timed([&] { rawFloor(*doc, rawFile); });
    const Timing dev = timed([&] { doc->writePdf(devFile); });
    const Timing qt = timed([&] { qtLoop(*doc, qtFile); });

    std::printf("%d pages, %lld texts at 6 pt, Liberation Sans embedded\n", pages, texts);
    std::printf("                              wall ms    cpu ms    file KB\n");
    std::printf("raw PDF floor:              %9.1f %9.1f %10.0f\n", raw.wallMs, raw.cpuMs,
                fileSize(rawFile) / 1024.0);
    std::printf("PDF device (own writer):    %9.1f %9.1f %10.0f\n", dev.wallMs, dev.cpuMs,
                fileSize(devFile) / 1024.0);
    std::printf("QPdfWriter loop:            %9.1f %9.1f %10.0f\n", qt.wallMs, qt.cpuMs,
                fileSize(qtFile) / 1024.0);
    const double overFloor = dev.cpuMs / raw.cpuMs, speedup = qt.cpuMs / dev.cpuMs;
    std::printf("device / raw floor (cpu):   %9.2f  (target <= 3.00)\n", overFloor);
    std::printf("QPdfWriter / device (cpu):  %9.2f  (target >= 5.00)\n", speedup);
    bool ok = overFloor <= 3.0 && speedup >= 5.0;

    if (longPages > 0) {
        // Pages are the workload's pages over and over: the writer's own memory is what
        // grows, if anything.
        const QString longFile = dir.filePath("long.pdf");
        long rssAt1000 = -1, rssEnd = -1;
        const Timing t = timed([&] {
            PdfFileWriter writer(longFile, doc->pageSetup());
            for (int p = 0; p < longPages; ++p) {
                writer.addPage(doc->page(p % doc->pageCount()), doc->fonts(), doc->images());
                if (p + 1 == std::min(1000, longPages))
                    rssAt1000 = statusKb("VmRSS:");
            }
            writer.commit();
            rssEnd = statusKb("VmRSS:");
        });
        const double growthMb = (rssEnd - rssAt1000) / 1024.0;
        std::printf("%d pages streamed:        %9.1f %9.1f %10.0f\n", longPages, t.wallMs,
                    t.cpuMs, fileSize(longFile) / 1024.0);
        std::printf("memory from page 1,000 to the end: %+.1f MB (target < 16 MB)\n", growthMb);
        ok = ok && growthMb < 16.0;
    }
    std::printf("peak memory (VmHWM):        %8.1f MB\n", statusKb("VmHWM:") / 1024.0);
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
