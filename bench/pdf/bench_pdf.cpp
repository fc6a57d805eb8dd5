// PDF device benchmark on the report engine's workload: 445 A4 pages of about 1,080 short
// texts at 6 pt each (481,490 texts), Liberation Sans embedded. In one run:
//   1. the raw floor (pdf_floor.h): the same texts at the same positions written as content
//      streams, deflated at the device's level, with the font subset and embedded as the
//      device does;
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
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include "document.h"
#include "pdf_floor.h"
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
    const Timing raw = timed([&] { vbench::writeRawPdfFloor(*doc, rawFile); });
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
