// Report engine benchmark: 20,000 detail rows over a 24-column A4-landscape design with two
// group levels.
//   1. a bare loop places the same texts and lines by hand and writes them with the PDF
//      writer of the "PDFFile" device (the fastest plain way to the same file);
//   2. the engine lays the report out and writes its PDF;
//   3. a page viewer shows page 1 of the same report.
// Targets: (2) at most twice (1), peak memory (VmHWM) under 300 MB, (3) under 1 second.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

#include "data_pipeline.h"
#include "display_format.h"
#include "pdf_writer.h"
#include "report.h"
#include "viewer.h"

using namespace vrep;

namespace {

// With these two constants the data has 20,000 rows of 26 fields: the two group keys and then the
// 24 printed columns.
constexpr int kRows = 20000;
constexpr int kColumns = 24;
// 24 columns at 11.8 mm take 283.2 mm, which is inside the 290 mm rules drawn across the page.
// Each cell is 0.3 mm narrower than its column, which leaves a gap between neighbours.
constexpr double kColumnWidth = 11.8;  // mm
constexpr double kRowHeight = 3.2;     // mm

// The two group keys come first, so printed column c is field c + 2. The bare loop reads the row
// with exactly that offset.
QStringList fieldNames()
{
    QStringList f{QStringLiteral("COD_OBJ_CUSTO"), QStringLiteral("SACADO")};
    for (int c = 0; c < kColumns; ++c)
        f << QStringLiteral("C%1").arg(c);
    return f;
}

std::unique_ptr<MemoryPipeline> makeData()
{
    auto p = std::make_unique<MemoryPipeline>(QStringLiteral("ppBDERelatorio"), fieldNames());
    std::vector<std::vector<Value>> rows;
    rows.reserve(kRows);
    const double base = toDays(QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    // Rows arrive already sorted by both group keys. r / 5000 gives 4 cost objects (0 to 3), and r
    // / 25 gives 800 clients of 25 rows each. Because 5000 is a multiple of 25, no client spans
    // two cost objects.
    for (int r = 0; r < kRows; ++r) {
        std::vector<Value> row;
        row.reserve(kColumns + 2);
        row.push_back(Value::number(r / 5000));
        row.push_back(Value::text(QStringLiteral("Cliente %1").arg(r / 25)));
        for (int c = 0; c < kColumns; ++c) {
            // Column kind follows c % 6: 0 is text, 1 is a date, and 2 to 5 are amounts. That
            // gives 4 text, 4 date and 16 amount columns. For example, row 10 of column 2 holds
            // (370 + 202) % 100000 / 100 = 5.72.
            if (c % 6 == 0)
                row.push_back(Value::text(QStringLiteral("T%1-%2").arg(r).arg(c)));
            else if (c % 6 == 1)
                row.push_back(Value::date(base + (r % 365)));
            else
                row.push_back(Value::number((r * 37 + c * 101) % 100000 / 100.0));
        }
        rows.push_back(std::move(row));
    }
    p->setRows(std::move(rows));
    return p;
}

// The kind test must match the one in makeData. Text columns get an empty format, dates get a
// day-first pattern, and amounts get a grouped two-decimal pattern.
QString formatOf(int c)
{
    return c % 6 == 0 ? QString() : c % 6 == 1 ? QStringLiteral("dd/mm/yyyy")
                                               : QStringLiteral(",0.00");
}

void buildDesign(Report& r, DataPipeline& data)
{
    // The bare loop hard-codes these margins as absolute offsets: 3.81 on the left, 6.35 at the
    // top and 11.684 at the bottom. Any change here must be repeated there.
    PageSetup ps = PageSetup::a4Landscape();
    ps.marginTop = 6.35;
    ps.marginBottom = 11.684;
    ps.marginLeft = 3.81;
    ps.marginRight = 1.27;
    r.setPageSetup(ps);
    r.setPipeline(&data);
    r.header().setHeight(12);
    r.header().add<Label>("ppTitulo", 200, 0, 90, 8).setFont("Arial", 20, true).setAlignment(
        Align::Right);
    // add returns the new element, but the text is set afterwards by looking the element up under
    // its name. The name must therefore be unique in the report.
    r.elementAs<Label>("ppTitulo").setText("Títulos Receber");
    r.header().add<Line>("ppLinhaTopo", 0, 10, 290, 1);
    r.footer().setHeight(6);
    r.footer().add<Line>("ppLinhaRodape", 0, 0, 290, 1);
    r.footer().add<Label>("ppSoftware", 0, 1, 60, 4).setFont("Verdana", 8);
    r.elementAs<Label>("ppSoftware").setText("QUORVANE Software");
    r.footer().add<SystemVar>("ppEmissao", 120, 1, 40, 4);
    r.footer()
        .add<SystemVar>("ppPagina", 240, 1, 50, 4)
        .setVariable(SystemVar::Variable::PageDescription)
        .setAlignment(Align::Right);
    // Groups nest in the order they are added: cost object outside, client inside. The data must
    // be sorted by both keys, as makeData produces it.
    Group& g1 = r.addGroup("grpObjCusto", "COD_OBJ_CUSTO");
    g1.setKeepTogether(true);
    g1.header().setHeight(6);
    g1.header().add<Line>("ppL1", 0, 0, 290, 1);
    g1.header().add<Label>("ppCapObj", 0, 1, 30, 4).setFont("Arial", 7, true, true);
    r.elementAs<Label>("ppCapObj").setText("Objeto de Custo:");
    g1.header().add<DBText>("ppObj", 32, 1, 40, 4).setField("COD_OBJ_CUSTO").setFont(
        "Arial", 7, false, true);
    Group& g2 = r.addGroup("grpCliente", "SACADO");
    g2.header().setHeight(5);
    auto& shade = g2.header().add<Shape>("ppShape", 0, 0, 290, 5);
    shade.setBrushColor(QColor(233, 233, 233));
    shade.setBorder(false);
    g2.header().add<DBText>("ppCli", 2, 0.5, 80, 4).setField("SACADO").setFont("Arial", 8);
    g2.footer().setHeight(5);
    g2.footer().add<Line>("ppL2", 0, 0, 290, 1);
    // Sums exist only for the amount columns (c % 6 >= 2), 16 of them. Each is reset at every
    // client, so it totals that client's 25 rows.
    for (int c = 2; c < kColumns; ++c) {
        if (c % 6 < 2)
            continue;
        g2.footer()
            .add<DBCalc>(QStringLiteral("ppSoma%1").arg(c), c * kColumnWidth, 0.5,
                         kColumnWidth - 0.3, 4)
            .setField(QStringLiteral("C%1").arg(c))
            .setResetGroup(&g2)
            .setDisplayFormat("#,0.00;-#,0.00")
            .setFont("Arial", 5)
            .setAlignment(Align::Right);
    }
    r.detail().setHeight(kRowHeight);
    for (int c = 0; c < kColumns; ++c) {
        r.detail()
            .add<DBText>(QStringLiteral("ppDBText%1").arg(c), c * kColumnWidth, 0,
                         kColumnWidth - 0.3, kRowHeight)
            .setField(QStringLiteral("C%1").arg(c))
            .setDisplayFormat(formatOf(c))
            .setFont("Arial", 5)
            .setAlignment(c % 6 >= 2 ? Align::Right : Align::Left);
    }
}

// The floor: the same texts and lines (group headers, rows, client sums), placed by hand
// onto pages that go one by one to the same PDF writer the engine's "PDFFile" device uses.
// No layout, no measuring (the writer aligns right-aligned texts itself), every value
// formatted once by the engine's formatters (the texts must be the same), with the column's
// kind known beforehand.
int bareLoop(const QString& file, DataPipeline& data)
{
    // Coordinates below are absolute page millimetres with the design's margins added by hand. The
    // PageSetup only passes the paper size to the writer.
    PageSetup ps = PageSetup::a4Landscape();
    PdfFileWriter pdf(file, ps);
    // The order of this list is the meaning of the indices kSmall to kClient declared just below.
    // Reordering one without the other changes the fonts used.
    std::vector<FontSpec> fonts{FontSpec{"Arial", 5}, FontSpec{"Arial", 20, true},
                                FontSpec{"Verdana", 8}, FontSpec{"Arial", 7, true, true},
                                FontSpec{"Arial", 7, false, true}, FontSpec{"Arial", 8}};
    const std::vector<QImage> images;
    constexpr uint16_t kSmall = 0, kTitle = 1, kFoot = 2, kObjCaption = 3, kObj = 4,
                       kClient = 5;
    const QString sumFormat = QStringLiteral("#,0.00;-#,0.00");
    // 210 - 11.684 - 6 = 192.316 mm, which is the page height minus the bottom margin minus the 6
    // mm footer. Body content must end above it.
    const double bottom = 210 - 11.684 - 6;
    QString format[kColumns];
    for (int c = 0; c < kColumns; ++c)
        format[c] = formatOf(c);
    // Each column's kind is known: texts as they are, dates and amounts straight to their
    // formatter.
    auto text = [&format](int c, const Value& v) {
        if (v.isNull())
            return QString();
        switch (c % 6) {
        case 0: return v.toString();
        case 1: return formatDateTime(format[c], v.toDouble());
        default: return formatNumber(format[c], v.toDouble());
        }
    };
    int pages = 0;
    // An impossible y forces the first row's page-space check to open page 1 before anything is
    // placed.
    double y = 1e9;
    Page page;
    QString lastClient;
    double lastObject = -1;
    double sums[kColumns] = {};
    // Before starting a new page, this closes the current one with the footer label, which sits 1
    // mm under the body's end as in the design. The page is then handed to the writer, so only one
    // page is held at a time. The new page's body starts under the 12 mm header, at 18.35 mm.
    auto newPage = [&] {
        if (pages > 0) {
            page.texts.push_back({QRectF(3.81, bottom + 1, 60, 4),
                                  QStringLiteral("QUORVANE Software"), kFoot});
            pdf.addPage(page, fonts, images);
            page = Page();
        }
        ++pages;
        page.texts.push_back({QRectF(203.81, 6.35, 90, 8), QStringLiteral("Títulos Receber"),
                              kTitle, Align::Right});
        page.lines.push_back({QPointF(3.81, 16.35), QPointF(294, 16.35)});
        y = 6.35 + 12;
    };
    // The client's footer: a line and the sums of its amounts.
    auto clientFooter = [&] {
        // The footer is 5 mm high. If it does not fit, it moves to the next page alone, and the
        // sums go with it.
        if (y + 5 > bottom)
            newPage();
        page.lines.push_back({QPointF(3.81, y), QPointF(294, y)});
        for (int c = 2; c < kColumns; ++c) {
            if (c % 6 < 2)
                continue;
            page.texts.push_back({QRectF(3.81 + c * kColumnWidth, y + 0.5, kColumnWidth - 0.3,
                                         4),
                                  formatNumber(sumFormat, sums[c]), kSmall, Align::Right});
            sums[c] = 0;
        }
        y += 5;
    };
    // Group changes are found by comparing each row with the previous one. The client footer is
    // emitted before the new headers so that the previous client's sums close first.
    for (int r = 0; r < data.rowCount(); ++r) {
        const QString client = data.value(r, 1).toString();
        const double object = data.value(r, 0).toDouble();
        if (r > 0 && client != lastClient)
            clientFooter();
        if (object != lastObject) {
            // The space check for a cost-object header reserves room for its 6 mm, the client
            // header's 5 mm and one row. This way a header is never left at the bottom of a page
            // without its first row.
            if (y + 6 + 5 + kRowHeight > bottom)
                newPage();
            page.lines.push_back({QPointF(3.81, y), QPointF(294, y)});
            page.texts.push_back({QRectF(3.81, y + 1, 30, 4), QStringLiteral("Objeto de Custo:"),
                                  kObjCaption});
            page.texts.push_back({QRectF(35.81, y + 1, 40, 4),
                                  formatNumber(QString(), object), kObj});
            y += 6;
            lastObject = object;
        }
        if (client != lastClient) {
            if (y + 5 + kRowHeight > bottom)
                newPage();
            page.rects.push_back({QRectF(3.81, y, 290, 5), qRgb(233, 233, 233)});
            page.texts.push_back({QRectF(5.81, y + 0.5, 80, 4), client, kClient});
            y += 5;
            lastClient = client;
        }
        if (y + kRowHeight > bottom)
            newPage();
        for (int c = 0; c < kColumns; ++c) {
            const Value v = data.value(r, c + 2);
            if (c % 6 >= 2)
                sums[c] += v.toDouble();
            page.texts.push_back({QRectF(3.81 + c * kColumnWidth, y, kColumnWidth - 0.3,
                                         kRowHeight),
                                  text(c, v), kSmall, c % 6 >= 2 ? Align::Right : Align::Left});
        }
        y += kRowHeight;
    }
    // The last client's footer is never triggered by a change, so it is emitted here. It is
    // skipped when there are no rows, because there are then no sums to close.
    if (data.rowCount() > 0)
        clientFooter();
    pdf.addPage(page, fonts, images);
    pdf.commit();
    return pages;
}

// CPU time of this process: the machine may be shared, so both clocks are printed.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    // Returns milliseconds of CPU time used by the whole process. Callers take differences between
    // two readings.
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

long peakMemoryKb()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    auto data = makeData();
    data->open();

    // The font files are registered once per process, before either side is timed.
    for (const char* family : {"Arial", "Verdana"})
        resolveFamily(QString::fromLatin1(family));

    QElapsedTimer t;
    t.start();
    const double bareCpu0 = cpuMs();
    const int barePages = bareLoop(dir.filePath("bare.pdf"), *data);
    const double bareMs = t.nsecsElapsed() / 1e6;
    const double bareCpuMs = cpuMs() - bareCpu0;

    Report report(QStringLiteral("bench"));
    buildDesign(report, *data);
    // The pipeline is kept open after the engine's run because the viewer produces the same report
    // from it again later.
    data->setCloseOnReportEnd(false);
    t.restart();
    const double cpu0 = cpuMs();
    auto doc = report.produce();
    // Both readings come from the same start, so engineMs includes layoutMs. The PDF writing alone
    // is their difference.
    const double layoutMs = t.nsecsElapsed() / 1e6;
    const double layoutCpuMs = cpuMs() - cpu0;
    doc->writePdf(dir.filePath("engine.pdf"));
    const double engineMs = t.nsecsElapsed() / 1e6;
    const double engineCpuMs = cpuMs() - cpu0;
    const int pages = doc->pageCount();
    // VmHWM is a high-water mark, so freeing the document here does not lower it. Freeing it does
    // keep the viewer's own run from adding to it.
    doc.reset();

    Viewer viewer;
    viewer.resize(1200, 800);
    viewer.setReport(&report);
    viewer.show();
    // Showing the window and its first events are handled before the clock starts, so only
    // producing and painting are timed.
    QApplication::processEvents();
    t.restart();
    const double viewerCpu0 = cpuMs();
    viewer.produce();
    viewer.viewport()->repaint();
    const double viewerMs = t.nsecsElapsed() / 1e6;
    const double viewerCpuMs = cpuMs() - viewerCpu0;
    // The target requires that the viewer painted page 1 (index 0) and no other page, not just
    // that it finished quickly.
    const bool onlyFirstPainted = viewer.paintedPages() == std::set<int>{0};

    const long peakKb = peakMemoryKb();
    // The ratio uses CPU times, not wall times, so other load on a shared machine does not count
    // against the engine.
    const double ratio = engineCpuMs / bareCpuMs;  // CPU: the machine may be shared
    std::printf("rows %d, columns %d, engine pages %d (bare loop %d)\n", kRows, kColumns, pages,
                barePages);
    std::printf("                            wall ms    cpu ms\n");
    std::printf("bare loop to PDF:         %9.1f %9.1f\n", bareMs, bareCpuMs);
    std::printf("engine layout:            %9.1f %9.1f\n", layoutMs, layoutCpuMs);
    std::printf("engine layout + PDF:      %9.1f %9.1f  cpu ratio %.2f (target <= 2.00)\n",
                engineMs, engineCpuMs, ratio);
    std::printf("viewer shows page 1:      %9.1f %9.1f  (target < 1000 ms)%s\n", viewerMs,
                viewerCpuMs, onlyFirstPainted ? "" : "  [painted more than page 1]");
    std::printf("peak memory (VmHWM):      %8.1f MB  (target < 300 MB)\n", peakKb / 1024.0);
    // Passing needs all four targets: CPU ratio, viewer time, a readable peak below 300 MB, and
    // only page 1 painted.
    const bool ok = ratio <= 2.0 && viewerMs < 1000 && peakKb > 0 && peakKb < 300 * 1024 &&
                    onlyFirstPainted;
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
