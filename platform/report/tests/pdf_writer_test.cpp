// The PDF device's own writer: the same pages look as Qt's painter draws them into a PDF,
// every text (accents included) extracts, the fonts are embedded, pages go to the file as
// they are added, and a failed write leaves any existing file of that name intact.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include "document.h"
#include "pdf_writer.h"
#include "report_error.h"
#include "test_support.h"

using namespace vrep;

namespace {

// Starts the program, waits up to 60 seconds and returns its standard output decoded as UTF-8;
// standard error is dropped, and a program that fails to start gives an empty string, so the
// callers' contains checks fail instead of crashing.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The texts the sample pages show: one per font and alignment, accents of Portuguese and
// the other Latin letters a client's name may carry, kerned pairs, and characters only the
// fallback font has.
const char* const kTexts[] = {
    "Comércio Ávila Ltda",          "AÇOUGUE SÃO JOSÉ",       "Relatório Títulos Receber Geral",
    "Página 1 de 2",                "àáâãäç èéêë ìíîï òóôõö", "ÀÁÂÃÄÇ ÈÉÊË ÌÍÎÏ ÒÓÔÕÖ",
    "ùúûü ñ ÙÚÛÜ Ñ",                "Nº 1.234,56 ª §",        "AVATAR Tývä WAVE",
    "Vencimento 28/06/2024",        "R$ -12.345.678,90",      "Office fluff fifty",
    "Conferido ✓ ★ Ótimo",  // two characters Liberation Sans lacks: drawn from DejaVu Sans
};

// A small multi-page document that uses every kind of item.
std::unique_ptr<Document> sampleDocument()
{
    // Two A4 landscape pages; fonts and the image are registered once with the document, and the
    // items refer to them by the index fontIndex and imageIndex return.
    auto doc = std::make_unique<Document>(PageSetup::a4Landscape());
    const FontSpec specs[] = {
        {QStringLiteral("Arial"), 8, false, false},
        {QStringLiteral("Arial"), 10, true, false},
        {QStringLiteral("Arial"), 7, false, true},
        {QStringLiteral("Verdana"), 8, false, false},
        {QStringLiteral("Times New Roman"), 11, false, false},
        {QStringLiteral("Courier New"), 9, true, false},
        {QStringLiteral("Arial"), 6, false, false},
    };
    // A 40x20 logo on a transparent ground: a red square on the left and a blue bar 10 high on the
    // right, with transparent rows above and below it, so any mishandled alpha shows in the
    // rasterised comparison.
    QImage logo(40, 20, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    {
        // The painter lives in its own scope so its painting has ended before the image is handed
        // to imageIndex.
        QPainter p(&logo);
        p.fillRect(0, 0, 20, 20, QColor(200, 30, 30));
        p.fillRect(20, 5, 20, 10, QColor(30, 30, 200));
    }
    // Both placements below share this one index; the second draws the 2:1 logo into a 40x40 box,
    // so a stretched drawing is compared too.
    const int image = doc->imageIndex(logo);
    // pageNo shifts the font cycle, so each text is drawn in a different font on the second page.
    for (int pageNo = 0; pageNo < 2; ++pageNo) {
        Page& page = doc->addPage();
        page.rects.push_back({QRectF(10, 10, 277, 8), qRgb(233, 233, 233), true, false});
        page.rects.push_back({QRectF(10, 180, 60, 12), qRgb(255, 255, 255), false, true});
        page.images.push_back({QRectF(240, 20, 40, 20), image, true});
        page.images.push_back({QRectF(240, 45, 40, 40), image, false});
        page.lines.push_back({QPointF(10, 20), QPointF(287, 20), 0.75, qRgb(0, 0, 0)});
        page.lines.push_back({QPointF(10, 175), QPointF(200, 175), 2.0, qRgb(0, 0, 160)});
        page.checks.push_back({QRectF(10, 195, 3, 3), true});
        page.checks.push_back({QRectF(15, 195, 3, 3), false});
        double y = 11;
        int n = 0;
        for (const char* t : kTexts) {
            // The font cycles over the seven specs: the last text (n = 12) gets specs[5], Courier
            // New bold, on page 0 and specs[6], Arial 6, on page 1, since 13 % 7 = 6.
            const FontSpec& spec = specs[(n + pageNo) % std::size(specs)];
            // n % 3 steps the alignment through the enum's values 0, 1 and 2 in turn.
            const Align align = static_cast<Align>(n % 3);
            TextItem item;
            // x alternates between 12 and 122 with the parity of n, and y steps by 12 from 11, so
            // the 13 texts end at y = 155 (box bottom 161), above the line at y = 175.
            item.rect = QRectF(12 + (n % 2) * 110, y, 100, 6);
            item.text = QString::fromUtf8(t);
            item.font = doc->fontIndex(spec);
            item.align = align;
            // Every fourth text (n = 3, 7, 11) is dark red, so colour changes between texts are
            // compared too.
            item.color = n % 4 == 3 ? qRgb(160, 0, 0) : qRgb(0, 0, 0);
            page.texts.push_back(item);
            y += 12;
            ++n;
        }
        // A dense block of short detail texts, as long reports have.
        for (int row = 0; row < 20; ++row)
            for (int col = 0; col < 6; ++col) {
                TextItem item;
                // 20 rows by 6 columns make 120 right-aligned texts per page, spaced 3.2 apart
                // from y = 100 and spanning x from 120 to 269.
                item.rect = QRectF(120 + col * 25, 100 + row * 3.2, 24, 3);
                // For example, row 2, column 3 gives 2*731 + 3*17 = 1513 and so the text "1513,2";
                // row % 100 is just the row, since rows stay below 20.
                item.text = QStringLiteral("%1,%2").arg(row * 731 + col * 17).arg(row % 100);
                item.font = doc->fontIndex(specs[6]);
                item.align = Align::Right;
                page.texts.push_back(item);
            }
    }
    return doc;
}

// QPageSize takes its size in portrait order, so the shorter side goes first whatever the setup,
// and the orientation is set separately; FuzzyOrientationMatch lets a size close to a standard one
// be taken as that size, and zero margins make the paint area the whole sheet.
QPageLayout layoutOf(const PageSetup& s)
{
    return QPageLayout(QPageSize(QSizeF(std::min(s.width, s.height),
                                        std::max(s.width, s.height)),
                                 QPageSize::Millimeter, QString(),
                                 QPageSize::FuzzyOrientationMatch),
                       s.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(), QPageLayout::Millimeter);
}

// The pages painted by QPainter onto Qt's own PDF writer: the reference.
void writeWithPainter(const Document& doc, const QString& file)
{
    // The resolution is set to kDotsPerInch so that one painter unit is 1/kDotsPerInch inch, the
    // scale paintPage is given to work in.
    QPdfWriter pdf(file);
    pdf.setResolution(static_cast<int>(kDotsPerInch));
    pdf.setPageLayout(layoutOf(doc.pageSetup()));
    QPainter painter(&pdf);
    for (int p = 0; p < doc.pageCount(); ++p) {
        // QPdfWriter opens its first page by itself, so newPage comes only before the second and
        // later pages; calling it for page 0 too would put a blank first page in the reference.
        if (p > 0)
            pdf.newPage();
        doc.paintPage(p, painter);
    }
}

// pdftoppm renders one page at 100 dpi in grey, and -singlefile names the output stem.png with no
// page suffix; its exit code is ignored, so a failed render shows up as a null image, which the
// caller checks.
QImage rasterise(const QString& pdf, int page, const QString& stem)
{
    QProcess::execute("pdftoppm", {"-r", "100", "-gray", "-png", "-singlefile", "-f",
                                   QString::number(page), "-l", QString::number(page), pdf,
                                   stem});
    QImage img(stem + ".png");
    return img.convertToFormat(QImage::Format_Grayscale8);
}

TEST(PdfWriter, PagesLookAsQtsPainterDrawsThem)
{
    QTemporaryDir dir;
    auto doc = sampleDocument();
    const QString ours = dir.filePath("proprio.pdf"), qt = dir.filePath("qt.pdf");
    doc->writePdf(ours);
    writeWithPainter(*doc, qt);
    for (int page = 1; page <= doc->pageCount(); ++page) {
        SCOPED_TRACE(page);
        const QImage a = rasterise(ours, page, dir.filePath("a"));
        const QImage b = rasterise(qt, page, dir.filePath("b"));
        ASSERT_FALSE(a.isNull());
        // The pixel loop walks b with a's geometry, so equal sizes must hold before it runs.
        ASSERT_EQ(a.size(), b.size());
        // A pixel differs when no pixel of the other image within one pixel of it has about
        // its grey: the two rasterisations may place glyphs up to a pixel apart (poppler
        // rounds glyph origins), a missing, moved, resized or recoloured item may not.
        const auto near = [](const QImage& img, int x, int y, int value) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    if (xx < 0 || yy < 0 || xx >= img.width() || yy >= img.height())
                        continue;
                    if (std::abs(int(img.constScanLine(yy)[xx]) - value) <= 64)
                        return true;
                }
            return false;
        };
        // inked counts the reference's non-white pixels (below 250); differing counts pixels that
        // no nearby pixel explains.
        int inked = 0, differing = 0;
        for (int y = 0; y < a.height(); ++y) {
            const uchar* pa = a.constScanLine(y);
            const uchar* pb = b.constScanLine(y);
            for (int x = 0; x < a.width(); ++x) {
                if (pb[x] < 250)
                    ++inked;
                // The neighbourhood test runs in both directions, so ink that is present in only
                // one of the two files counts as a difference whichever file has it.
                if (pa[x] != pb[x] && (!near(b, x, y, pa[x]) || !near(a, x, y, pb[x])))
                    ++differing;
            }
        }
        // Requiring more than 20000 inked pixels keeps a blank pair of pages from passing; the
        // limit then allows, for example, 99 differing pixels when 40000 are inked.
        EXPECT_GT(inked, 20000);
        EXPECT_LT(differing, inked / 400) << differing << " of " << inked;
    }
}

TEST(PdfWriter, EveryTextExtractsWithItsAccentsAndTheFontsAreEmbeddedSubsets)
{
    QTemporaryDir dir;
    auto doc = sampleDocument();
    const QString file = dir.filePath("textos.pdf");
    doc->writePdf(file, QStringLiteral("Relatório Títulos Receber Geral"));
    for (int page = 1; page <= doc->pageCount(); ++page) {
        // -raw keeps the text in content stream order, so each sample text is extracted whole; it
        // is checked on each page, since fonts differ between the pages.
        const QString text = run("pdftotext", {"-raw", "-f", QString::number(page), "-l",
                                               QString::number(page), file, "-"});
        for (const char* t : kTexts)
            EXPECT_TRUE(text.contains(QString::fromUtf8(t)))
                << "page " << page << ": " << t << "\n" << text.toStdString();
    }
    const QString fonts = run("pdffonts", {file});
    // pdffonts shows a subset font as a tag, then "+", then the name; matching "+Name " with the
    // trailing space keeps LiberationSans from matching LiberationSans-Bold.
    for (const char* name : {"LiberationSans", "LiberationSans-Bold", "LiberationSans-Italic",
                             "DejaVuSans", "LiberationSerif", "LiberationMono-Bold"})
        EXPECT_TRUE(fonts.contains(QStringLiteral("+%1 ").arg(name))) << name << "\n"
                                                                      << fonts.toStdString();
    // The first two lines are pdffonts' heading and its dashed rule.
    for (const QString& line : fonts.split('\n').mid(2)) {
        if (line.trimmed().isEmpty())
            continue;
        // Columns: name type encoding emb sub uni object ID
        const QStringList cols = line.split(' ', Qt::SkipEmptyParts);
        ASSERT_GE(cols.size(), 7);
        EXPECT_EQ(cols[cols.size() - 5], "yes") << line.toStdString();  // embedded
        EXPECT_EQ(cols[cols.size() - 4], "yes") << line.toStdString();  // subset
        EXPECT_EQ(cols[cols.size() - 3], "yes") << line.toStdString();  // ToUnicode
    }
    // The title passed to writePdf must appear in the document information pdfinfo reads.
    EXPECT_TRUE(run("pdfinfo", {file}).contains("Relatório Títulos Receber Geral"));
}

TEST(PdfWriter, ControlCharactersFromTheDataPrintAsSpaces)
{
    QTemporaryDir dir;
    Document doc(PageSetup::a4Portrait());
    Page& page = doc.addPage();
    // The tab and the carriage return come from the data; only rect, text and font are set, with
    // the default FontSpec.
    page.texts.push_back({QRectF(10, 10, 150, 5), QStringLiteral("Observação:\tpagar\rna data"),
                          doc.fontIndex(FontSpec{})});
    const QString file = dir.filePath("controle.pdf");
    doc.writePdf(file);
    EXPECT_EQ(run("pdftotext", {"-raw", file, "-"}).trimmed(),
              QStringLiteral("Observação: pagar na data"));
}

TEST(PdfWriter, PagesGoToTheFileAsTheyAreAdded)
{
    QTemporaryDir dir;
    auto doc = sampleDocument();
    const QString file = dir.filePath("longo.pdf");
    // PdfFileWriter is used directly so the file can be inspected while pages are still being
    // added; 200 pages alternate between the two sample pages.
    PdfFileWriter writer(file, doc->pageSetup());
    for (int i = 0; i < 200; ++i)
        writer.addPage(doc->page(i % 2), doc->fonts(), doc->images());
    // Before the file is finished, its pages are already on disk (in the temporary file
    // beside the target), all but the last 64 KiB at most.
    qint64 onDisk = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)) {
        // The temporary file may have no name yet: find it among the open files.
        const QString target = QFileInfo(fds.filePath(fd)).symLinkTarget();
        // Only descriptors resolving into the test folder are counted, which leaves out standard
        // streams and anything else the process has open.
        if (target.startsWith(dir.path() + QLatin1Char('/')))
            onDisk += QFileInfo(fds.filePath(fd)).size();
    }
    // More than 256 KiB must already be written for the 64 KiB allowance to be a small share: at
    // 300 KiB written, at least 236 KiB must be on disk.
    EXPECT_GT(writer.bytesWritten(), 256 << 10);
    EXPECT_GE(onDisk, writer.bytesWritten() - (64 << 10));
    // Until commit the target name does not exist yet.
    EXPECT_FALSE(QFile::exists(file));
    writer.commit();
    // After commit the file holds exactly the bytes the writer counted.
    EXPECT_EQ(QFileInfo(file).size(), writer.bytesWritten());
    EXPECT_TRUE(run("pdfinfo", {file}).contains(QRegularExpression("Pages: +200\\b")));
    // Hidden entries are listed too, so a leftover dot-named temporary file would fail this.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"longo.pdf"});
}

// SetUp leaves a file with known content at the target name (the QFile closes when it leaves
// scope), and expectOldFileIntact checks both that content and that the folder holds nothing else.
struct OldFileFixture : ::testing::Test {
    QTemporaryDir dir;
    QString file;
    void SetUp() override
    {
        file = dir.filePath("relatorio.pdf");
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("conteudo anterior");
    }
    void expectOldFileIntact()
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("conteudo anterior"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"relatorio.pdf"});
    }
};

TEST_F(OldFileFixture, AnUnwritableFolderGivesAClearErrorAndKeepsTheOldFile)
{
    // The superuser ignores folder permissions, so the write would succeed and the test would
    // prove nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "folder permissions do not bind the superuser";
    // The folder keeps read and search but loses write, so nothing can be created or renamed in
    // it; the old file itself stays writable, so keeping it requires the writer not to overwrite
    // it in place.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    auto doc = sampleDocument();
    try {
        doc->writePdf(file);
        ADD_FAILURE() << "no error";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Não foi possível gravar o arquivo")))
            << e.what();
        EXPECT_TRUE(e.message().contains(file)) << e.what();
    }
    // Write permission is given back so the fixture's checks and QTemporaryDir's removal can work.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    expectOldFileIntact();
}

TEST(PdfWriter, AFolderNoOneMayWriteInGivesAClearError)
{
    // Not even the superuser creates files in /proc.
    auto doc = sampleDocument();
    try {
        doc->writePdf(QStringLiteral("/proc/relatorio.pdf"));
        ADD_FAILURE() << "no error";
    } catch (const ReportError& e) {
        // The message must quote the exact path it failed on.
        EXPECT_TRUE(e.message().contains(QStringLiteral(
            "Não foi possível gravar o arquivo \"/proc/relatorio.pdf\"")))
            << e.what();
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/relatorio.pdf")));
}

TEST_F(OldFileFixture, ADiskThatFillsUpMidwayKeepsTheOldFile)
{
    // The process may write no file beyond 256 KiB: the writer fails partway through.
    auto doc = sampleDocument();
    // The file size limit makes any write past 256 KiB fail; SIGXFSZ is ignored because its
    // default action would kill the test process instead of letting the write fail with an error.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    limited.rlim_cur = 256 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    QString message;
    try {
        // The writer lives inside the try, so its destructor runs while the limit still holds; 400
        // pages go well past 256 KiB, since 200 pages already exceed it in the test above.
        PdfFileWriter writer(file, doc->pageSetup());
        for (int i = 0; i < 400; ++i)
            writer.addPage(doc->page(i % 2), doc->fonts(), doc->images());
        writer.commit();
    } catch (const ReportError& e) {
        message = e.message();
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(message.contains(QStringLiteral("Não foi possível gravar o arquivo")))
        << message.toStdString();
    expectOldFileIntact();
}

}  // namespace
