// The page viewer driven as a user would: paging, zoom, keys, status; lazy painting.
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "report.h"
#include "test_support.h"
#include "viewer.h"

using namespace vrep;
using vrep::test::clientRows;
using vrep::test::setUpSimpleReport;

namespace {

// Each test gets 300 rows whose client changes every 40 rows, shown in a 900×700 viewer. Nothing
// is produced until the test calls produce().
struct ViewerFixture : ::testing::Test {
    std::unique_ptr<MemoryPipeline> data;
    Report report;
    Viewer viewer;

    void SetUp() override
    {
        QStringList clients;
        // Integer division gives 8 names: rows 0–39 are "Cliente 0" and rows 280–299 are "Cliente
        // 7".
        for (int i = 0; i < 300; ++i)
            clients << QStringLiteral("Cliente %1").arg(i / 40);
        data = clientRows(clients, std::vector<double>(300, 1.0));
        setUpSimpleReport(report, *data);
        viewer.resize(900, 700);
        viewer.setReport(&report);
        viewer.show();
        // The PageWidth and WholePage sizes and the scroll ranges are computed from the viewport's
        // size, so the window must be exposed at its real size first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    }
};

TEST_F(ViewerFixture, ProducingShowsPageOneAtPageWidth)
{
    QSignalSpy pages(&viewer, &Viewer::pageChanged);
    QSignalSpy status(&viewer, &Viewer::statusChanged);
    // Both spies exist before produce(), so they catch the signals that setDocument sends through
    // pageShown.
    viewer.produce();
    const int count = viewer.pageCount();
    ASSERT_GE(count, 5);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    EXPECT_GE(pages.count(), 1);
    EXPECT_EQ(viewer.status(), QStringLiteral("Página 1 de %1").arg(count));
    ASSERT_GE(status.count(), 1);
    EXPECT_EQ(status.last().at(0).toString(), viewer.status());
    EXPECT_EQ(viewer.zoomSetting(), Viewer::ZoomSetting::PageWidth);
    // Page width: the page and its dead space fill the viewport's width.
    const int shown = viewer.currentPageImage().width();
    // pageSizePx is fractional and renderedPage rounds it, hence the 2 px tolerance.
    EXPECT_NEAR(shown + 2 * viewer.deadSpace(), viewer.viewport()->width(), 2);
}

TEST_F(ViewerFixture, PagingMovesThroughThePagesAndClampsAtTheEnds)
{
    viewer.produce();
    const int count = viewer.pageCount();
    QSignalSpy pages(&viewer, &Viewer::pageChanged);
    struct Step {
        std::function<void()> action;
        int expected;
    };
    // The last four cases in the first column of clamped moves are: nextPage at the last page,
    // gotoPage(999), gotoPage(-4) and priorPage at page 1.
    const Step steps[] = {
        {[&] { viewer.nextPage(); }, 2},     {[&] { viewer.nextPage(); }, 3},
        {[&] { viewer.priorPage(); }, 2},    {[&] { viewer.lastPage(); }, count},
        {[&] { viewer.nextPage(); }, count}, {[&] { viewer.gotoPage(3); }, 3},
        {[&] { viewer.gotoPage(999); }, count}, {[&] { viewer.gotoPage(-4); }, 1},
        {[&] { viewer.firstPage(); }, 1},    {[&] { viewer.priorPage(); }, 1},
    };
    int i = 0;
    for (const Step& s : steps) {
        s.action();
        EXPECT_EQ(viewer.absolutePageNo(), s.expected) << "step " << i++;
    }
    // Three of the ten steps leave the page where it is: nextPage at the last page, firstPage
    // after gotoPage(-4), and the final priorPage. That leaves 7 signals.
    EXPECT_EQ(pages.count(), 7);  // no signal when the page does not change
    EXPECT_EQ(viewer.status(), QStringLiteral("Página 1 de %1").arg(count));
}

TEST_F(ViewerFixture, ZoomSettingsChangeTheShownPageSize)
{
    viewer.produce();
    viewer.setZoomPercentage(100);
    const int at100 = viewer.currentPageImage().width();
    EXPECT_EQ(viewer.zoomPercentage(), 100);
    // A4 landscape is 297 mm wide; at 100% and 96 dpi that is about 1122.5 px.
    EXPECT_NEAR(at100, 297 / 25.4 * viewer.logicalDpiX(), 1.5);
    viewer.setZoomPercentage(50);
    EXPECT_NEAR(viewer.currentPageImage().width(), at100 / 2.0, 1.5);
    viewer.setZoomSetting(Viewer::ZoomSetting::WholePage);
    const QImage whole = viewer.currentPageImage();
    // +1 allows for rounding the page height to whole pixels.
    EXPECT_LE(whole.height() + 2 * viewer.deadSpace(), viewer.viewport()->height() + 1);
    EXPECT_EQ(viewer.verticalBottom(), 0);  // nothing to scroll
    viewer.setZoomPercentage(150);
    EXPECT_GT(viewer.verticalBottom(), 0);
    EXPECT_GT(viewer.horizontalScrollBar()->maximum(), 0);
}

TEST_F(ViewerFixture, KeysScrollAndPageAsTheUserExpects)
{
    viewer.produce();
    // At 150% the page is taller than the viewport, so vertical scrolling has room to move.
    viewer.setZoomPercentage(150);
    viewer.setFocus();
    ASSERT_GT(viewer.verticalBottom(), 0);
    QTest::keyClick(&viewer, Qt::Key_Down);
    EXPECT_EQ(viewer.verticalPosition(), viewer.verticalStep());
    QTest::keyClick(&viewer, Qt::Key_Up);
    EXPECT_EQ(viewer.verticalPosition(), 0);
    QTest::keyClick(&viewer, Qt::Key_Right);
    EXPECT_EQ(viewer.horizontalPosition(), viewer.horizontalStep());
    QTest::keyClick(&viewer, Qt::Key_Left);
    EXPECT_EQ(viewer.horizontalPosition(), 0);
    QTest::keyClick(&viewer, Qt::Key_PageDown);
    // Page Down away from the bottom moves ten single steps, clamped to the scroll maximum.
    EXPECT_EQ(viewer.verticalPosition(),
              std::min(10 * viewer.verticalStep(), viewer.verticalBottom()));
    QTest::keyClick(&viewer, Qt::Key_End);
    EXPECT_EQ(viewer.verticalPosition(), viewer.verticalBottom());
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    // Page Down at the bottom: top of the next page.
    QTest::keyClick(&viewer, Qt::Key_PageDown);
    EXPECT_EQ(viewer.absolutePageNo(), 2);
    EXPECT_EQ(viewer.verticalPosition(), 0);
    // Page Up at the top: bottom of the previous page.
    QTest::keyClick(&viewer, Qt::Key_PageUp);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    EXPECT_EQ(viewer.verticalPosition(), viewer.verticalBottom());
    // Home scrolls to the top only; Ctrl+End / Ctrl+Home change pages; Ctrl+Shift+Home
    // only scrolls.
    QTest::keyClick(&viewer, Qt::Key_Home);
    EXPECT_EQ(viewer.verticalPosition(), 0);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    QTest::keyClick(&viewer, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(viewer.absolutePageNo(), viewer.pageCount());
    // Ctrl+Shift is not an exact Ctrl match, so this key only scrolls to the top and the page
    // stays the same.
    QTest::keyClick(&viewer, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(viewer.absolutePageNo(), viewer.pageCount());
    QTest::keyClick(&viewer, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
}

// 36000 single-client rows give at least 1000 pages, and only the pages actually shown are
// expected to be rendered.
TEST(ViewerLazy, AThousandPageReportPaintsOnlyThePageShown)
{
    QStringList clients;
    for (int i = 0; i < 36000; ++i)
        clients << QStringLiteral("C");
    auto data = clientRows(clients, std::vector<double>(36000, 2.0));
    Report r;
    setUpSimpleReport(r, *data);
    Viewer viewer;
    viewer.resize(800, 600);
    viewer.setReport(&r);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    viewer.produce();
    ASSERT_GE(viewer.pageCount(), 1000);
    // repaint() runs paintEvent at once, and paintEvent renders the shown page and records its
    // index.
    viewer.viewport()->repaint();
    EXPECT_EQ(viewer.paintedPages(), std::set<int>{0});
    viewer.gotoPage(500);
    viewer.viewport()->repaint();
    // gotoPage(500) shows index 499. The painted set keeps index 0 because only setDocument clears
    // it.
    EXPECT_EQ(viewer.paintedPages(), (std::set<int>{0, 499}));
}

}  // namespace
