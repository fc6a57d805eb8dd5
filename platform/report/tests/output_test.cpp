// Devices: PDF file (text stays text, Arial resolved and embedded, written atomically),
// printer through the print-dialog seam, unknown devices; and one golden rendering.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "report.h"
#include "test_support.h"

using namespace vrep;
using vrep::test::clientRows;
using vrep::test::setUpSimpleReport;

namespace {

QString run(const QString& program, const QStringList& args)
{
    // The program's standard output is returned as UTF-8 after up to 30 s. A program that cannot
    // start gives empty output, so checks on that output fail instead of crashing.
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct PdfFixture : ::testing::Test {
    QTemporaryDir dir;
    std::unique_ptr<MemoryPipeline> data =
        clientRows({"Comércio Ávila Ltda", "Bia"}, {1234.5, -2});
    Report report{QStringLiteral("ppRelatorioCliente")};

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        setUpSimpleReport(report, *data);
        report.footer()
            .add<Label>(QStringLiteral("ppSoftware"), 0, 1, 60, 4)
            .setFont(QStringLiteral("Verdana"), 8)
            .setColor(Qt::black);
        report.elementAs<Label>(QStringLiteral("ppSoftware")).setText("QUORVANE Software");
        report.setDeviceType(QStringLiteral("PDFFile"));
        // With the dialog off, print() writes the file without asking.
        report.setShowPrintDialog(false);
    }
};

TEST_F(PdfFixture, WritesTextThatPdftotextReadsWithTheFontsEmbedded)
{
    const QString file = dir.filePath("saida.pdf");
    report.setTextFileName(file);
    report.print();
    ASSERT_TRUE(QFile::exists(file));
    // The "-" argument makes pdftotext write to standard output, which run() captures.
    const QString text = run("pdftotext", {"-layout", file, "-"});
    for (const char* s : {"Cabeçalho", "Comércio Ávila Ltda", "1.234,50", "-2,00",
                          "Página 1 de 1", "QUORVANE Software"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    const QString fonts = run("pdffonts", {file});
    EXPECT_TRUE(fonts.contains("LiberationSans")) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains("DejaVuSans")) << fonts.toStdString();
    // The first two lines of pdffonts' output are a header and a rule.
    for (const QString& line : fonts.split('\n').mid(2)) {
        if (line.trimmed().isEmpty())
            continue;
        // Columns: name type encoding emb sub uni object ID
        const QStringList cols = line.split(' ', Qt::SkipEmptyParts);
        ASSERT_GE(cols.size(), 5);
        // Columns are counted from the end because a font type can take two words. The last five
        // columns are emb, sub, uni and the two numbers of the object ID, so "yes" is the embedded
        // flag.
        EXPECT_EQ(cols[cols.size() - 5], "yes") << line.toStdString();  // embedded
    }
    // Nothing but the PDF is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"saida.pdf"});
}

// The PDF device writes each page as it is laid out, the page count ("Página 2 de 3")
// filled in when the file is finished; the pages look as the ones the document writes
// from memory, and the report keeps none of their items afterwards.
TEST(PdfStreaming, PagesWrittenAsLaidOutLookLikeTheDocumentsOwn)
{
    QTemporaryDir dir;
    QStringList clients;
    std::vector<double> values;
    for (int i = 0; i < 90; ++i) {
        clients << QStringLiteral("Cliente %1").arg(i);
        values.push_back(10.5 * i);
    }
    auto data = clientRows(clients, values);
    Report r;
    setUpSimpleReport(r, *data);
    // The same report is produced twice, once into memory and once streamed to the PDF device, and
    // the two outputs are compared.
    const auto inMemory = r.produce();
    ASSERT_GE(inMemory->pageCount(), 3);
    const QString fromMemory = dir.filePath("memoria.pdf");
    inMemory->writePdf(fromMemory);

    const QString streamed = dir.filePath("fluxo.pdf");
    r.setDeviceType(QStringLiteral("PDFFile"));
    r.setTextFileName(streamed);
    r.print();
    ASSERT_TRUE(r.document());
    EXPECT_EQ(r.document()->pageCount(), inMemory->pageCount());
    // After streaming, the document still knows how many pages there are but holds no page
    // content.
    for (int i = 0; i < r.document()->pageCount(); ++i)
        EXPECT_TRUE(r.document()->page(i).empty()) << "page " << i << " still held";

    const int pages = inMemory->pageCount();
    const QString text = run("pdftotext", {"-layout", streamed, "-"});
    for (int i = 1; i <= pages; ++i) {
        const QString d = QStringLiteral("Página %1 de %2").arg(i).arg(pages);
        EXPECT_TRUE(text.contains(d)) << d.toStdString();
    }
    EXPECT_TRUE(text.contains("Cliente 89"));
    // Every word at the same place in both files (the count's forms included).
    const auto boxes = [](const QString& pdf) {
        QStringList out;
        const QString html = run("pdftotext", {"-bbox", pdf, "-"});
        static const QRegularExpression word(
            QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
        for (auto m = word.globalMatch(html); m.hasNext();) {
            const auto w = m.next();
            out << QStringLiteral("%1@%2,%3")
                       .arg(w.captured(3))
                       .arg(qRound(w.captured(1).toDouble()))
                       .arg(qRound(w.captured(2).toDouble()));
        }
        return out;
    };
    // Each word becomes "text@x,y" with its rounded position in points, so equal lists mean the
    // same words at the same places.
    const QStringList a = boxes(fromMemory), b = boxes(streamed);
    EXPECT_GT(a.size(), 100);
    EXPECT_EQ(a, b);
    // The step of pages − 1 visits only the first and the last page. With 3 pages the loop takes
    // pages 1 and 3.
    for (int page = 1; page <= pages; page += pages - 1) {
        QImage img[2];
        int k = 0;
        for (const QString& pdf : {fromMemory, streamed}) {
            const QString base = dir.filePath(QStringLiteral("p%1-%2").arg(page).arg(k));
            QProcess::execute("pdftoppm", {"-r", "60", "-gray", "-png", "-singlefile", "-f",
                                           QString::number(page), "-l", QString::number(page),
                                           pdf, base});
            img[k++] = QImage(base + ".png");
        }
        ASSERT_FALSE(img[0].isNull());
        ASSERT_EQ(img[0].size(), img[1].size());
        int differing = 0, inked = 0;
        for (int y = 0; y < img[0].height(); ++y)
            for (int x = 0; x < img[0].width(); ++x) {
                // Pixels darker than 200 count as ink. A gray difference over 64 counts as a real
                // difference.
                const int a = qGray(img[0].pixel(x, y)), b = qGray(img[1].pixel(x, y));
                inked += a < 200;
                differing += std::abs(a - b) > 64;
            }
        EXPECT_GT(inked, 500) << "page " << page;
        // Up to 1% of the inked pixels plus 5 may differ, which allows for small rasterising
        // differences.
        EXPECT_LT(differing, inked / 100 + 5) << "page " << page;
    }
}

TEST_F(PdfFixture, FailingProductionLeavesTheExistingFileUntouched)
{
    const QString file = dir.filePath("existente.pdf");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    report.setTextFileName(file);
    // The failure happens during layout, after a file with this name already exists.
    report.detail().beforePrint = [] { throw ReportError("falhou"); };
    EXPECT_THROW(report.print(), ReportError);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
    // Neither a replacement nor a leftover temporary file is present after the failure.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"existente.pdf"});
}

TEST_F(PdfFixture, BadFileNamesGiveAClearMessage)
{
    struct Case {
        QString name;
        QString expectedPart;
    };
    // The three cases are an empty name, a folder that does not exist and a name that is a folder.
    // Each message must contain its own phrase.
    const Case cases[] = {
        {QString(), QStringLiteral("nome de arquivo")},
        {dir.filePath("nao/existe/x.pdf"), QStringLiteral("não existe")},
        {dir.path(), QStringLiteral("pasta")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        report.setTextFileName(c.name);
        try {
            report.print();
            ADD_FAILURE() << "no error";
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(c.expectedPart)) << e.what();
        }
    }
}

TEST_F(PdfFixture, UnknownDeviceIsRefused)
{
    // A refused device name leaves the previous device in place.
    EXPECT_THROW(report.setDeviceType(QStringLiteral("Fax")), ReportError);
    EXPECT_EQ(report.deviceType(), "PDFFile");
    // Device names are matched without regard to case and stored in their standard spelling.
    report.setDeviceType(QStringLiteral("printer"));
    EXPECT_EQ(report.deviceType(), "Printer");
}

TEST_F(PdfFixture, PrinterDeviceAsksTheDialogAndPrintsOnlyWhenAccepted)
{
    const QString file = dir.filePath("impresso.pdf");
    // The factory and the dialog handler are static, so they stay in force until they are reset at
    // the end.
    Report::setPrinterFactory([file] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(file);
        return p;
    });
    int asked = 0;
    bool accept = false;
    Report::setPrintDialogHandler([&](QPrinter&, Report& r) {
        ++asked;
        EXPECT_TRUE(r.allowPrintToFile());
        return accept;
    });
    int produced = 0;
    report.beforePrint = [&] { ++produced; };
    report.setDeviceType(QStringLiteral("Printer"));
    report.setShowPrintDialog(true);
    // When the dialog is cancelled, nothing is produced: beforePrint never runs and no file is
    // written.
    report.print();  // cancelled
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(produced, 0);
    EXPECT_FALSE(QFile::exists(file));
    accept = true;
    report.print();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(produced, 1);
    EXPECT_TRUE(run("pdftotext", {file, "-"}).contains("1.234,50"));
    report.setShowPrintDialog(false);  // dialog off: prints straight away
    report.print();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(produced, 2);
    // The seams are reset so that later tests get the default printer and dialog again.
    Report::setPrinterFactory(nullptr);
    Report::setPrintDialogHandler(nullptr);
}

// Renders page 1 of a small report that uses every primitive at 100 dpi.
QImage renderSample()
{
    auto data = clientRows({"Ana", "Ana", "Bia"}, {1234.5, 2, -3});
    Report r;
    setUpSimpleReport(r, *data);
    Group& g = r.addGroup("grp", "CLIENTE");
    g.header().setHeight(7);
    auto& shade = g.header().add<Shape>("ppShape", 0, 0, 290, 6);
    shade.setBrushColor(QColor(233, 233, 233));
    shade.setBorder(false);
    g.header().add<Label>("ppCap", 1, 1, 20, 5).setFont("Arial", 8, true, true);
    r.elementAs<Label>("ppCap").setText("Cliente:");
    g.header().add<DBText>("ppCli", 22, 1, 60, 5).setField("CLIENTE");
    g.footer().setHeight(6);
    g.footer().add<Line>("ppLinha", 0, 0, 290, 1);
    g.footer().add<TmyCheckBox>("myCheckBox1", 0, 1.5, 3, 3);
    r.elementAs<TmyCheckBox>("myCheckBox1").setChecked(true);
    g.footer().add<TmyCheckBox>("myCheckBox2", 5, 1.5, 3, 3);
    auto doc = r.produce();
    // A4 landscape at 100 dpi: 297/25.4*100 rounds to 1169 and 210/25.4*100 rounds to 827 pixels.
    QImage img(QSize(qRound(297 / 25.4 * 100), qRound(210 / 25.4 * 100)),
               QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(100 / 0.0254));
    img.setDotsPerMeterY(qRound(100 / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    doc->paintPage(0, p);
    return img;
}

TEST(GoldenRendering, PageOneMatchesTheReferenceImage)
{
    const QImage actual = renderSample();
    const QString golden = QStringLiteral(VREP_GOLDEN_DIR "/sample_page1.png");
    // Setting VREP_UPDATE_GOLDEN rewrites the reference image and skips the comparison.
    if (qEnvironmentVariableIsSet("VREP_UPDATE_GOLDEN")) {
        QDir().mkpath(QStringLiteral(VREP_GOLDEN_DIR));
        ASSERT_TRUE(actual.save(golden));
        GTEST_SKIP() << "golden image written";
    }
    QImage expected(golden);
    ASSERT_FALSE(expected.isNull()) << "missing " << golden.toStdString();
    expected = expected.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(expected.size(), actual.size());
    // Allow for anti-aliasing differences: count pixels that differ clearly.
    int differing = 0, inked = 0;
    for (int y = 0; y < actual.height(); ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const QRgb* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            // Anything darker than 250 in the reference counts as ink, so the 1% bound scales with
            // how much is drawn.
            if (qGray(e[x]) < 250)
                ++inked;
            if (std::abs(qGray(a[x]) - qGray(e[x])) > 64)
                ++differing;
        }
    }
    EXPECT_GT(inked, 1000);  // the reference is not blank
    EXPECT_LT(differing, inked / 100) << differing << " of " << inked;
}

TEST(GoldenRendering, PdfPageLooksLikeTheScreenPage)
{
    // The same page drawn on a PDF and rasterised by poppler matches the direct painting.
    QTemporaryDir dir;
    auto data = clientRows({"Ana", "Bia"}, {1234.5, -3});
    Report r;
    setUpSimpleReport(r, *data);
    auto doc = r.produce();
    const QString pdf = dir.filePath("p.pdf");
    doc->writePdf(pdf);
    QProcess::execute("pdftoppm", {"-r", "100", "-png", "-singlefile", pdf,
                                   dir.filePath("p")});
    QImage fromPdf(dir.filePath("p.png"));
    ASSERT_FALSE(fromPdf.isNull());
    fromPdf = fromPdf.convertToFormat(QImage::Format_RGB32);
    QImage direct(fromPdf.size(), QImage::Format_RGB32);
    direct.setDotsPerMeterX(qRound(100 / 0.0254));
    direct.setDotsPerMeterY(qRound(100 / 0.0254));
    direct.fill(Qt::white);
    {
        QPainter p(&direct);
        doc->paintPage(0, p);
    }
    // Compare ink per 24x24 cell, so that sub-pixel differences between the two
    // rasterisers do not count but a missing, moved or resized text does.
    const int c = 24;
    int cells = 0, mismatched = 0;
    // Only whole 24x24 cells are compared; a partial strip at the right or bottom edge is ignored.
    for (int cy = 0; cy + c <= direct.height(); cy += c) {
        for (int cx = 0; cx + c <= direct.width(); cx += c) {
            int a = 0, b = 0;
            for (int y = cy; y < cy + c; ++y)
                for (int x = cx; x < cx + c; ++x) {
                    a += 255 - qGray(direct.pixel(x, y));
                    b += 255 - qGray(fromPdf.pixel(x, y));
                }
            // A cell counts only if either image has more than 1500 units of ink in it. It
            // mismatches when the two sums differ by more than half of the larger, so 2000 against
            // 900 mismatches.
            if (a > 1500 || b > 1500) {
                ++cells;
                if (std::abs(a - b) > std::max(a, b) / 2)
                    ++mismatched;
            }
        }
    }
    EXPECT_GT(cells, 10);
    EXPECT_LT(mismatched, cells / 10) << mismatched << " of " << cells;
    // Setting VREP_KEEP_RENDERINGS keeps both images so they can be inspected.
    if (qEnvironmentVariableIsSet("VREP_KEEP_RENDERINGS")) {
        direct.save("/tmp/vrep_direct.png");
        fromPdf.save("/tmp/vrep_pdf.png");
    }
}

}  // namespace
