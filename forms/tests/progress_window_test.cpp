// The progress window of a production, driven as a user would: "Cancelar" clicked once a
// few pages were laid out ends the run quietly (no preview, no file, no message, the
// pipeline closed), and the next run is complete. Both ways a report runs: preview and
// printing (to a PDF file here).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QTimer>

#include "f_preview.h"
#include "f_progresso.h"
#include "print_test_support.h"
#include "ui/event_dispatch.h"
#include "viewer.h"

namespace {

// Enough rows for at least 10 pages, a count SetUp asserts.
constexpr int kRows = 1000;

// Finds the window by type and visibility among the top-level widgets, because the test holds no
// handle to it. Returns the first visible one.
TF_Progresso* visibleProgress()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TF_Progresso*>(w); p && p->isVisible())
            return p;
    return nullptr;
}

enum class Way { Preview, PrintToFile };

// Runs every test twice, once through the preview and once printing to a PDF file.
class ProgressWindow : public ::testing::TestWithParam<Way> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        data = printtest::clientRows(kRows);
        printtest::setUpReport(report, *data);
        // A first uncancelled production gives the full page count that the second run in the test
        // must match.
        fullPages = report.produce()->pageCount();
        ASSERT_GE(fullPages, 10);
        // Passes 0 to setEspera for these tests; TearDown passes 500 back so later tests see that
        // value again.
        TF_Progresso::setEspera(0);
        const QString file = pdf();
        // Every printer the report creates writes a PDF into the temporary folder, so the print
        // path needs no real printer and the file can be checked.
        vrep::Report::setPrinterFactory([file] {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(file);
            return p;
        });
        // Without the print dialog, the print path does not stop at a modal dialog the test would
        // have to answer.
        report.setShowPrintDialog(false);
        report.setDeviceType(GetParam() == Way::Preview ? QStringLiteral("Screen")
                                                        : QStringLiteral("Printer"));
        owner.show();
    }
    void TearDown() override
    {
        TF_Progresso::setEspera(500);
        vrep::Report::setPrinterFactory(nullptr);
    }

    QString pdf() const { return dir.filePath(QStringLiteral("relatorio.pdf")); }

    // One run as the report window does it.
    void run(TF_Preview& preview)
    {
        // Each run goes through ExecutaComProgresso, which wraps either opening the preview or
        // printing.
        ExecutaComProgresso(&owner, report, [&] {
            if (GetParam() == Way::Preview)
                preview.Execute(&report);
            else
                report.print();
        });
    }

    QTemporaryDir dir;
    QWidget owner;
    std::unique_ptr<vrep::MemoryPipeline> data;
    vrep::Report report{QStringLiteral("ppRelatorio")};
    int fullPages = 0;
};

TEST_P(ProgressWindow, CancelMidwayEndsQuietlyAndTheNextRunIsComplete)
{
    // Slow rows, so that the production takes a while.
    report.detail().beforePrint = [] { QThread::usleep(1000); };
    printtest::MessageAnswers answers;
    vrep::Report::Progress atClick;
    QString shownRows;
    bool clicked = false;
    QTimer clicker;
    clicker.setInterval(5);
    // Checks every 5 ms for the progress window.
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        TF_Progresso* p = visibleProgress();
        if (!clicked && !p) {
            // The production ended before the click: close the preview so the test fails
            // instead of waiting.
            if (auto* w = qobject_cast<TF_Preview*>(QApplication::activeModalWidget());
                w && w->executed())
                w->reject();
        }
        // Waits for at least 3 laid-out pages so the cancel lands mid-run, and clicks only once.
        if (clicked || !p || p->progresso().pagesLaidOut < 3)
            return;
        clicked = true;
        // Captures the progress and label before clicking, so the checks compare against what was
        // on screen at the click.
        atClick = p->progresso();
        shownRows = p->L_Linhas->text();
        QTest::mouseClick(p->B_Cancelar, Qt::LeftButton);
    });
    clicker.start();

    TF_Preview preview(&owner);
    // dispatch returns whether the run finished; a cancelled run must return false.
    const bool finished = vui::dispatch([&] { run(preview); });
    clicker.stop();

    ASSERT_TRUE(clicked) << "the progress window showed while pages were laid out";
    EXPECT_FALSE(finished);
    EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join('\n').toStdString();
    EXPECT_LT(atClick.rowsRead, kRows);
    EXPECT_EQ(atClick.rowCount, kRows);
    EXPECT_EQ(shownRows, QStringLiteral("Linhas lidas: %1 de %2").arg(atClick.rowsRead).arg(kRows));
    EXPECT_FALSE(preview.isVisible());
    EXPECT_FALSE(visibleProgress());
    EXPECT_FALSE(data->active());
    // Hidden files are listed too, so a half-written PDF under any name would be caught.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_FALSE(report.progressHandler()) << "the window's handler went with it";

    // Again, uncancelled: every page.
    report.detail().beforePrint = nullptr;
    TF_Preview again(&owner);
    int shownPages = -1;
    // The preview is modal, so whenModal waits until it has executed, reads its page count and
    // then closes it, which lets run return.
    if (GetParam() == Way::Preview) {
        printtest::whenModal<TF_Preview>([&](TF_Preview& p) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return p.executed(); }, 5000));
            shownPages = p.ppViewer1->pageCount();
        });
    }
    EXPECT_TRUE(vui::dispatch([&] { run(again); }));
    if (GetParam() == Way::Preview) {
        EXPECT_EQ(shownPages, fullPages);
    } else {
        // For printing, the report's document holds every page and the file begins with the PDF
        // header.
        EXPECT_EQ(report.document()->pageCount(), fullPages);
        EXPECT_TRUE(printtest::readFile(pdf()).startsWith("%PDF"));
    }
    EXPECT_FALSE(visibleProgress());
    EXPECT_TRUE(answers.texts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Ways, ProgressWindow,
                         ::testing::Values(Way::Preview, Way::PrintToFile),
                         [](const auto& info) {
                             return std::string(info.param == Way::Preview ? "Preview"
                                                                           : "PrintToFile");
                         });

// Leaves setEspera as it is and uses 20 rows on a single page.
TEST(ProgressWindowQuick, AShortRunShowsNoWindow)
{
    auto data = printtest::clientRows(20);
    vrep::Report report{QStringLiteral("ppRelatorio")};
    printtest::setUpReport(report, *data);
    bool sawWindow = false;
    // afterPrint runs for each detail row, so this samples the window's visibility throughout the
    // production.
    report.detail().afterPrint = [&] { sawWindow = sawWindow || visibleProgress(); };
    ExecutaComProgresso(nullptr, report, [&] { report.produce(); });
    EXPECT_FALSE(sawWindow);
    EXPECT_EQ(report.document()->pageCount(), 1);
}

TEST(ProgressWindowPreview, PrintingFromThePreviewShowsItsProgressToo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("impresso.pdf"));
    auto data = printtest::clientRows(kRows);
    vrep::Report report{QStringLiteral("ppRelatorio")};
    printtest::setUpReport(report, *data);
    report.setShowPrintDialog(false);
    vrep::Report::setPrinterFactory([file] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(file);
        return p;
    });
    TF_Progresso::setEspera(0);
    // The destructor puts back the globals even when an ASSERT leaves the test early.
    struct Restore {
        ~Restore()
        {
            TF_Progresso::setEspera(500);
            vrep::Report::setPrinterFactory(nullptr);
        }
    } restore;

    bool printing = false;
    int rowsWithWindow = 0;
    report.detail().afterPrint = [&] {
        if (printing && visibleProgress())
            ++rowsWithWindow;
    };
    // Runs inside the preview's modal loop. `printing` is set before the click and cleared after
    // it, so only rows laid out during that print count.
    printtest::whenModal<TF_Preview>([&](TF_Preview& p) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return p.executed(); }, 5000));
        EXPECT_FALSE(visibleProgress()) << "hidden once the pages were complete";
        printing = true;
        QTest::mouseClick(p.B_Imprime, Qt::LeftButton);
        printing = false;
        EXPECT_FALSE(visibleProgress());
    });
    TF_Preview preview;
    // A null owner, unlike the fixture's runs.
    ExecutaComProgresso(nullptr, report, [&] { preview.Execute(&report); });
    EXPECT_GT(rowsWithWindow, 0);
    EXPECT_TRUE(printtest::readFile(file).startsWith("%PDF"));
}

}  // namespace
