// Progress and cancel: the counts a production reports as it goes, and a cancelled
// production or PDF output that ends without output, with its pipeline closed, the file of
// that name as it was, and the next production complete.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

#include "report.h"
#include "test_support.h"

using namespace vrep;
using vrep::test::clientRows;
using vrep::test::setUpSimpleReport;

namespace {

// Enough rows for a dozen pages, so a cancel after the third page leaves rows unread.
constexpr int kRows = 400;  // about a dozen pages

// Builds a PDF-file report over 400 rows whose client changes every 7 rows (Cliente 0 to Cliente
// 57), with no print dialog; an interval of 0 has the handler called at every chance, and each
// call is recorded in seen.
struct ProgressFixture : ::testing::Test {
    QTemporaryDir dir;
    std::unique_ptr<MemoryPipeline> data;
    Report report{QStringLiteral("ppRelatorioCliente")};
    std::vector<Report::Progress> seen;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QStringList clients;
        std::vector<double> values;
        for (int i = 0; i < kRows; ++i) {
            clients << QStringLiteral("Cliente %1").arg(i / 7);
            values.push_back(i * 1.5);
        }
        data = clientRows(clients, values);
        setUpSimpleReport(report, *data);
        report.setDeviceType(QStringLiteral("PDFFile"));
        report.setShowPrintDialog(false);
        report.setProgressInterval(0);
        report.setProgressHandler([this](const Report::Progress& p) { seen.push_back(p); });
    }

    // Puts a file holding "old" at the given name and returns its path.
    QString writeOld(const QString& name)
    {
        const QString file = dir.filePath(name);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
        return file;
    }
};

TEST_F(ProgressFixture, CountsGrowToTheRowsAndPagesOfTheReport)
{
    report.setTextFileName(dir.filePath("r.pdf"));
    report.print();
    const int pages = report.document()->pageCount();
    ASSERT_GE(pages, 5);
    // With interval 0 there is at least one call per row read.
    ASSERT_GE(seen.size(), static_cast<size_t>(kRows));
    for (size_t i = 1; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(seen[i].rowsRead, seen[i - 1].rowsRead);
        EXPECT_GE(seen[i].pagesLaidOut, seen[i - 1].pagesLaidOut);
        EXPECT_GE(seen[i].pagesOutput, seen[i - 1].pagesOutput);
        EXPECT_EQ(seen[i].rowCount, kRows);
    }
    EXPECT_EQ(seen.front().rowsRead, 0);
    EXPECT_EQ(seen.front().pagesLaidOut, 0);
    const Report::Progress& last = seen.back();
    EXPECT_EQ(last.rowsRead, kRows);
    EXPECT_EQ(last.pagesLaidOut, pages);
    EXPECT_EQ(last.pagesOutput, pages);
    EXPECT_TRUE(last.finished);
    // finished must hold on exactly one call.
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const auto& p) { return p.finished; }),
              1)
        << "only the last call, after the output";
    // Every page output was told, after the layout had ended.
    std::vector<int> output;
    // This keeps each distinct pagesOutput value once, in order; since the counts never decrease,
    // pages entries starting at 1 means every page number from 1 up to pages was reported.
    for (const auto& p : seen)
        if (p.pagesOutput > 0 && (output.empty() || output.back() != p.pagesOutput))
            output.push_back(p.pagesOutput);
    ASSERT_EQ(static_cast<int>(output.size()), pages);
    EXPECT_EQ(output.front(), 1);
}

// An hour-long interval leaves no room for calls between the start and the end.
TEST_F(ProgressFixture, IntervalLimitsTheCalls)
{
    report.setProgressInterval(60 * 60 * 1000);
    report.produce();
    // The start and the end only.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.back().rowsRead, kRows);
}

enum class Moment { Layout, Output };
struct CancelCase {
    const char* name;
    Moment moment;
    bool existing;  // a file of that name is there before
};

// Runs the cancel test for each moment, with and without a file already at the target name.
class CancelledPdf : public ProgressFixture, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelledPdf, LeavesNoFileAndTheNextRunIsComplete)
{
    const CancelCase& c = GetParam();
    const QString file =
        c.existing ? writeOld(QStringLiteral("r.pdf")) : dir.filePath(QStringLiteral("r.pdf"));
    report.setTextFileName(file);
    // Cancels from inside the handler once three pages are laid out, or three are output,
    // depending on the case.
    report.setProgressHandler([&](const Report::Progress& p) {
        seen.push_back(p);
        if ((c.moment == Moment::Layout && p.pagesLaidOut >= 3) ||
            (c.moment == Moment::Output && p.pagesOutput >= 3))
            report.cancel();
    });
    EXPECT_THROW(report.print(), ReportCancelled);
    ASSERT_FALSE(seen.empty());
    // Fewer rows read than the 400 shows the production stopped midway, not at the end.
    EXPECT_LT(seen.back().rowsRead, kRows) << "stopped midway";
    if (c.moment == Moment::Output) {
        EXPECT_EQ(seen.back().pagesOutput, seen.back().pagesLaidOut)
            << "the PDF device writes each page as soon as it is laid out";
    }
    EXPECT_FALSE(data->active()) << "the pipeline is closed";
    if (c.existing) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("old"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"r.pdf"});
    } else {
        // Hidden entries are included, so a leftover temporary file also fails this.
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // The next run, uncancelled, is complete.
    seen.clear();
    report.setProgressHandler([&](const Report::Progress& p) { seen.push_back(p); });
    report.print();
    ASSERT_TRUE(report.document());
    const int pages = report.document()->pageCount();
    EXPECT_EQ(seen.back().rowsRead, kRows);
    EXPECT_EQ(seen.back().pagesOutput, pages);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("%PDF"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"r.pdf"});
}

// Each instance is named after its case's name field, so results read as, for example,
// DuringOutputOldFile.
INSTANTIATE_TEST_SUITE_P(
    Moments, CancelledPdf,
    ::testing::Values(CancelCase{"DuringLayoutNoFile", Moment::Layout, false},
                      CancelCase{"DuringLayoutOldFile", Moment::Layout, true},
                      CancelCase{"DuringOutputNoFile", Moment::Output, false},
                      CancelCase{"DuringOutputOldFile", Moment::Output, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A cancel requested before production starts is cleared by it: the run reads all rows and
// cancelRequested is false afterwards.
TEST_F(ProgressFixture, ACancelBeforeTheProductionDoesNotStopIt)
{
    report.cancel();
    const auto doc = report.produce();
    EXPECT_FALSE(report.cancelRequested());
    EXPECT_EQ(seen.back().rowsRead, kRows);
    EXPECT_EQ(seen.back().pagesLaidOut, doc->pageCount());
    EXPECT_TRUE(seen.back().finished) << "no device follows a bare production";
}

}  // namespace
