/*
 * Drives a DataGrid bound to a vdb::Query over a small five-row table and checks what it shows and
 * does: cell texts per field type, alignment, read-only cells, hidden and designed columns, column
 * selection, signals, row following between grid and query, the row-count footer, and behaviour
 * with a closed, failed or missing query. Each TEST_F opens the same query in SetUp and shows the
 * grid before acting. Failures inside slots are captured by installing a recording exception
 * handler and restoring the default with an empty one. The last suite calls
 * QueryModel::formatFloat directly, without a grid.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

#include "data_grid.h"
#include "db/query.h"
#include "event_dispatch.h"
#include "grid_test_db.h"
#include "test_support.h"
#include "query_model.h"

using namespace vui;

namespace {

// Five titles: an integer key, a text, an amount, a due date, a posting moment.
const char* const kTitles = R"SQL(
CREATE TABLE TITULO (
    ID INTEGER, CLIENTE VARCHAR(40), VALOR NUMBER(15,2), VENCIMENTO DATE, LANCADO TIMESTAMP);
INSERT INTO TITULO VALUES (1, 'Cobrança Ltda', 1234.56, 45235, 45235.6041666667);
INSERT INTO TITULO VALUES (2, 'Beta', -0.5, 45236, 45236);
INSERT INTO TITULO VALUES (3, NULL, NULL, NULL, NULL);
INSERT INTO TITULO VALUES (4, 'Delta', 1000000, 2, 0.5);
INSERT INTO TITULO VALUES (1234567, 'Epsilon', 0.1, 36526, 36526.999999);
)SQL";

class DataGridTest : public ::testing::Test {
protected:
    // db is declared before query, so the table exists before the query on the same database is
    // built. grid is declared last, so it is destroyed first and never outlives the query it
    // reads.
    DataGridTest() : db("GridTest", kTitles), query("GridTest") {}

    void SetUp() override
    {
        // The query is opened before setQuery so the model finds its fields and five rows at once;
        // ORDER BY ID makes row n the n-th inserted title, and row 4 is ID 1234567.
        query.setSqlText("SELECT ID, CLIENTE, VALOR, VENCIMENTO, LANCADO FROM TITULO ORDER BY ID");
        query.open();
        grid.resize(640, 300);
        grid.setQuery(&query);
        grid.show();
        // The grid must be the active, exposed window with focus for QTest key clicks to reach it;
        // without the wait, early key events can be lost.
        QApplication::setActiveWindow(&grid);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        grid.setFocus();
    }
    QString cell(int row, int column) const
    {
        // Reads Qt::DisplayRole through the model, the same text the view paints for that cell.
        return grid.model()->index(row, column).data().toString();
    }
    QPoint cellCenter(int row, int column) const
    {
        // Centre of the cell's rectangle in viewport coordinates, which is what the mouse helpers
        // expect when they are given grid.viewport().
        return grid.visualRect(grid.model()->index(row, column)).center();
    }

    test::GridDatabase db;
    vdb::Query query;
    DataGrid grid;
};

struct CellCase {
    const char* name;
    int row;
    int column;
    const char* text;
    // Makes gtest print just the case name for a failing parameter instead of the struct's raw
    // bytes.
    friend void PrintTo(const CellCase& c, std::ostream* os) { *os << c.name; }
};

class GridCellText : public DataGridTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(GridCellText, IsFormattedByFieldType)
{
    const CellCase& c = GetParam();
    EXPECT_EQ(cell(c.row, c.column), QString::fromUtf8(c.text));
}

// Dates are engine days. In 45235.6041666667 the fraction is 0.6041666667 × 24 = 14.5 hours, hence
// 14:30:00. 45236 has no fraction, so no time is shown. 0.5 on day 0 is noon of 30/12/1899.
// 36526.999999 leaves 0.999999 × 86400 ≈ 86399.91 seconds, which rounds up to a whole day. The
// third row is all NULL, so its text, number and date cells show empty.
INSTANTIATE_TEST_SUITE_P(
    Types, GridCellText,
    ::testing::Values(
        CellCase{"IntegerPlain", 4, 0, "1234567"},
        CellCase{"Text", 0, 1, "Cobrança Ltda"},
        CellCase{"FloatBrazilian", 0, 2, "1.234,56"},
        CellCase{"FloatNegative", 1, 2, "-0,5"},
        CellCase{"FloatMillion", 3, 2, "1.000.000"},
        CellCase{"FloatFraction", 4, 2, "0,1"},
        CellCase{"DateMidnight", 0, 3, "05/11/2023"},
        CellCase{"DateTimeWithTime", 0, 4, "05/11/2023 14:30:00"},
        CellCase{"DateTimeMidnightNoTime", 1, 4, "06/11/2023"},
        CellCase{"TimeOnlyDay", 3, 4, "30/12/1899 12:00:00"},
        // 0.999999 of a day rounds to the next midnight, never to 24:00:00.
        CellCase{"RoundsIntoNextDay", 4, 4, "02/01/2000"},
        CellCase{"NullText", 2, 1, ""},
        CellCase{"NullNumber", 2, 2, ""},
        CellCase{"NullDate", 2, 3, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST_F(DataGridTest, ColumnsAndTitlesComeFromTheQuery)
{
    // Without designed columns, each query field becomes one visible column, titled by its field
    // name, in SELECT order.
    ASSERT_EQ(grid.columnCountVisible(), 5);
    EXPECT_EQ(grid.model()->rowCount(), 5);
    const QStringList expected{"ID", "CLIENTE", "VALOR", "VENCIMENTO", "LANCADO"};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(grid.columnFieldName(c), expected[c]);
        EXPECT_EQ(grid.model()->headerData(c, Qt::Horizontal).toString(), expected[c]);
    }
}

TEST_F(DataGridTest, NumbersAreRightAlignedTextsLeft)
{
    const auto align = [&](int column) {
        return Qt::Alignment(grid.model()->index(0, column).data(Qt::TextAlignmentRole).toInt())
               & Qt::AlignHorizontal_Mask;
    };
    // ID and VALOR are numeric and right-aligned; CLIENTE and the DATE column VENCIMENTO are
    // left-aligned. Only the horizontal bits are compared, so a vertical flag added by the model
    // does not matter.
    EXPECT_EQ(align(0), Qt::AlignRight);
    EXPECT_EQ(align(2), Qt::AlignRight);
    EXPECT_EQ(align(1), Qt::AlignLeft);
    EXPECT_EQ(align(3), Qt::AlignLeft);
}

TEST_F(DataGridTest, CellsAreReadOnly)
{
    // Double-click and typing are the usual ways to start an editor; the text must stay and the
    // flags must lack ItemIsEditable.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cellCenter(1, 1));
    QTest::keyClicks(&grid, "xyz");
    EXPECT_EQ(cell(1, 1), QStringLiteral("Beta"));
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(1, 1)) & Qt::ItemIsEditable);
}

TEST_F(DataGridTest, HiddenColumnsLeaveTheVisibleIndexesAndSurviveAReopen)
{
    // Hiding CLIENTE by its lower-case name shifts every later column left by one, so visible
    // column 1 becomes VALOR and CLIENTE has no column.
    grid.setColumnHidden(QStringLiteral("cliente"), true);  // names are case-insensitive
    ASSERT_EQ(grid.columnCountVisible(), 4);
    EXPECT_EQ(grid.columnFieldName(1), QStringLiteral("VALOR"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("1.234,56"));
    EXPECT_EQ(grid.columnOfField(QStringLiteral("CLIENTE")), -1);
    // The hidden state is kept by field name, not by column position, so it still applies after
    // the query is reopened and the columns are rebuilt.
    grid.reopenQuery();
    EXPECT_EQ(grid.columnCountVisible(), 4);
    EXPECT_TRUE(grid.isColumnHidden(QStringLiteral("CLIENTE")));
    grid.setColumnHidden(QStringLiteral("CLIENTE"), false);
    EXPECT_EQ(grid.columnCountVisible(), 5);
    EXPECT_EQ(grid.columnFieldName(1), QStringLiteral("CLIENTE"));
}

TEST_F(DataGridTest, DesignedColumnsGiveOrderTitlesWidthsAndFormats)
{
    const auto column = [](const char* field, const char* title, int width, bool visible = true,
                           const char* format = "") {
        GridColumn c;
        c.fieldName = QString::fromUtf8(field);
        c.title = QString::fromUtf8(title);
        c.width = width;
        c.visible = visible;
        c.displayFormat = QString::fromUtf8(format);
        return c;
    };
    // ID is hidden and NAO_EXISTE names no field in the query. The visible columns are therefore
    // VALOR, CLIENTE and NAO_EXISTE, in the designed order rather than the query's.
    grid.setColumns({
        column("VALOR", "Valor", 90, true, "#,0.00;-#,0.00"),
        column("ID", "Chave", 0, false),
        column("CLIENTE", "", 150),  // no title: the field name
        column("NAO_EXISTE", "Sem campo", 40),
    });
    ASSERT_EQ(grid.columnCountVisible(), 3);
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Valor"));
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("CLIENTE"));
    EXPECT_EQ(grid.columnWidth(0), 90);
    EXPECT_EQ(grid.columnWidth(1), 150);
    // The designed negative section applies: -0.5 with "-#,0.00" gives "-0,50", and 1000000 with
    // the positive section gives "1.000.000,00".
    EXPECT_EQ(cell(1, 0), QStringLiteral("-0,50"));
    EXPECT_EQ(cell(3, 0), QStringLiteral("1.000.000,00"));
    EXPECT_EQ(cell(0, 2), QString());  // a column without its field shows nothing
    grid.viewport()->repaint();        // and paints without trouble
}

TEST_F(DataGridTest, SelectedColumnMovesTheCurrentCellAndWraps)
{
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_Down);
    ASSERT_EQ(grid.currentRow(), 2);
    // From row 2, setting the column keeps the row. Next-column from the last visible column (4)
    // wraps to 0, and an index past the end is ignored.
    grid.setSelectedColumn(3);
    EXPECT_EQ(grid.selectedColumn(), 3);
    EXPECT_EQ(grid.currentIndex().column(), 3);
    EXPECT_EQ(grid.currentRow(), 2);  // the row stays
    grid.selectNextColumn();
    EXPECT_EQ(grid.selectedColumn(), 4);
    grid.selectNextColumn();  // from the last back to the first
    EXPECT_EQ(grid.selectedColumn(), 0);
    grid.setSelectedColumn(9);  // no such column: nothing moves
    EXPECT_EQ(grid.selectedColumn(), 0);
    // The selected column follows the current index, so a user's Right arrow changes it as well.
    QTest::keyClick(&grid, Qt::Key_Right);  // the user's arrow moves it too
    EXPECT_EQ(grid.selectedColumn(), 1);
}

TEST_F(DataGridTest, TitleClickSignalsTheFieldName)
{
    QSignalSpy spy(&grid, &DataGrid::titleClicked);
    QHeaderView* header = grid.horizontalHeader();
    // Clicks the middle of the third header section, VALOR; the signal carries the visible column
    // and the field name.
    const int x = header->sectionViewportPosition(2) + header->sectionSize(2) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 2);
    EXPECT_EQ(spy.at(0).at(1).toString(), QStringLiteral("VALOR"));
}

TEST_F(DataGridTest, DoubleClickSignalsTheCell)
{
    QSignalSpy spy(&grid, &DataGrid::cellDoubleClicked);
    // The single click selects the cell first; the double-click then emits exactly one
    // cellDoubleClicked with row 3, column 1.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCenter(3, 1));
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cellCenter(3, 1));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 3);
    EXPECT_EQ(spy.at(0).at(1).toInt(), 1);
}

TEST_F(DataGridTest, MovingTheGridRowMovesTheQuery)
{
    QSignalSpy rows(&grid, &DataGrid::currentRowChanged);
    EXPECT_EQ(grid.currentRow(), 0);
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(query.recNo(), 2);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCenter(4, 0));
    EXPECT_EQ(query.recNo(), 4);
    EXPECT_EQ(query.fieldByName("CLIENTE").asString(), "Epsilon");
    // Three row changes: two Down presses (0 to 1, 1 to 2) and the click on row 4. The query's
    // record number follows each one, so the grid row equals recNo here.
    ASSERT_EQ(rows.count(), 3);
    EXPECT_EQ(rows.last().at(0).toInt(), 4);
    QTest::keyClick(&grid, Qt::Key_Right);  // same row: no move, no signal
    EXPECT_EQ(rows.count(), 3);
}

TEST_F(DataGridTest, RefreshPutsTheGridOnTheQuerysRow)
{
    query.moveTo(3);
    EXPECT_EQ(grid.currentRow(), 0);  // the grid follows on refresh, not by itself
    grid.refresh();
    EXPECT_EQ(grid.currentRow(), 3);
    query.last();
    // followQuery also brings the grid to the query's row: after last() both read 4.
    grid.followQuery();
    EXPECT_EQ(grid.currentRow(), 4);
    EXPECT_EQ(query.recNo(), 4);
}

TEST_F(DataGridTest, AfterScrollFailureIsReportedAndTheGridGoesOn)
{
    QStringList handled;
    setExceptionHandler([&](std::exception_ptr e) { handled.append(exceptionText(e)); });
    // afterScroll runs when the grid moves the query. Throwing there must reach the handler, while
    // the grid still lands on row 1.
    query.afterScroll = [](vdb::Query&) { throw std::runtime_error("after scroll failed"); };
    QTest::keyClick(&grid, Qt::Key_Down);
    // Cleared before the handler is restored, so no later move calls the throwing callback.
    query.afterScroll = nullptr;
    setExceptionHandler({});
    EXPECT_EQ(handled, QStringList{QStringLiteral("after scroll failed")});
    EXPECT_EQ(grid.currentRow(), 1);
}

// A handler bound to the grid's own signals without the guard (as a host might bind one):
// its failure still ends at the exception handler, never in Qt's event loop.
TEST_F(DataGridTest, FailuresOfHandlersOnTheGridsSignalsAreReported)
{
    QStringList handled;
    setExceptionHandler([&](std::exception_ptr e) { handled.append(exceptionText(e)); });
    // ctx receives the three connections. Its destruction at the end of the test drops them, so
    // the throwing lambdas cannot fire during fixture teardown.
    QObject ctx;
    QObject::connect(&grid, &DataGrid::titleClicked, &ctx,
                     [](int, const QString&) { throw std::runtime_error("title"); });
    QObject::connect(&grid, &DataGrid::cellDoubleClicked, &ctx,
                     [](int, int) { throw std::runtime_error("double click"); });
    QObject::connect(&grid, &DataGrid::currentRowChanged, &ctx,
                     [](int) { throw std::runtime_error("row"); });
    QHeaderView* header = grid.horizontalHeader();
    EXPECT_NO_THROW(QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2)));
    EXPECT_NO_THROW(QTest::keyClick(&grid, Qt::Key_Down));
    EXPECT_NO_THROW(QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCenter(3, 1)));
    EXPECT_NO_THROW(QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cellCenter(3, 1)));
    setExceptionHandler({});
    // The check uses contains() rather than an exact list, because the Down key and the click on
    // row 3 both change the row, so "row" is recorded more than once.
    EXPECT_TRUE(handled.contains(QStringLiteral("title")));
    EXPECT_TRUE(handled.contains(QStringLiteral("row")));
    EXPECT_TRUE(handled.contains(QStringLiteral("double click")));
}

TEST_F(DataGridTest, RowCountFooterUnderTheRows)
{
    EXPECT_FALSE(grid.showRowCountFooter());
    grid.setShowRowCountFooter(true);
    // Processing events lets the layout place and show the label before its geometry is read.
    QApplication::processEvents();
    EXPECT_EQ(grid.rowCountFooterText(), QStringLiteral("5 registro(s)"));
    auto* label = grid.findChild<QLabel*>(QStringLiteral("rowCountFooter"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    const QRect rows = grid.viewport()->geometry();
    const QPoint labelTop = label->mapTo(&grid, QPoint(0, 0));
    // The label's top, mapped into grid coordinates, lies below the bottom of the viewport, so the
    // footer sits under the rows rather than over them.
    EXPECT_GT(labelTop.y(), rows.bottom());
    // %1 in the format is replaced by the row count, 5.
    grid.setRowCountFooterFormat(QStringLiteral("Total:%1"));
    EXPECT_EQ(grid.rowCountFooterText(), QStringLiteral("Total:5"));
    grid.setShowRowCountFooter(false);
    EXPECT_FALSE(label->isVisible());
}

TEST_F(DataGridTest, ClosedOrReopenedQueryNeverCrashesThePaint)
{
    // After close, the model still reports the old rows until a refresh, so data() and painting
    // must read them as empty instead of touching the closed query.
    query.close();
    EXPECT_EQ(cell(0, 0), QString());  // stale rows read as empty
    grid.viewport()->repaint();
    query.setSqlText("SELECT ID FROM TITULO WHERE ID > 2");
    query.open();
    grid.viewport()->repaint();
    // Only refresh takes up the new field list and row count. The IDs greater than 2 are 3, 4 and
    // 1234567, so row 2 is 1234567.
    grid.refresh();
    EXPECT_EQ(grid.model()->rowCount(), 3);
    EXPECT_EQ(grid.columnCountVisible(), 1);
    EXPECT_EQ(cell(2, 0), QStringLiteral("1234567"));
}

TEST_F(DataGridTest, FailedReopenLeavesAnEmptyGridAndTellsTheCaller)
{
    grid.setShowRowCountFooter(true);
    query.setSqlText("SELECT * FROM TABELA_QUE_NAO_EXISTE");
    // reopenQuery lets the open failure reach the caller, yet it still leaves the model at zero
    // rows and the footer at 0 for the repaint that follows.
    EXPECT_ANY_THROW(grid.reopenQuery());
    EXPECT_EQ(grid.model()->rowCount(), 0);
    EXPECT_EQ(grid.rowCountFooterText(), QStringLiteral("0 registro(s)"));
    grid.viewport()->repaint();
}

TEST_F(DataGridTest, DetachedGridIsEmpty)
{
    grid.setQuery(nullptr);
    EXPECT_EQ(grid.model()->rowCount(), 0);
    EXPECT_EQ(grid.columnCountVisible(), 0);
    EXPECT_EQ(grid.currentRow(), -1);
    // With no query, key navigation and selectNextColumn must do nothing rather than fail.
    QTest::keyClick(&grid, Qt::Key_Down);
    grid.selectNextColumn();
}

namespace {

struct FloatCase {
    const char* name;
    double value;
    const char* format;
    const char* text;
    friend void PrintTo(const FloatCase& c, std::ostream* os) { *os << c.name; }
};

class FormatFloat : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FormatFloat, Table)
{
    const FloatCase& c = GetParam();
    EXPECT_EQ(QueryModel::formatFloat(c.value, QString::fromUtf8(c.format)),
              QString::fromUtf8(c.text));
}

// 0.1 + 0.2 is 0.30000000000000004 in binary; at 15 significant digits it becomes 0,3. A ","
// before the digits turns on thousands grouping, and "0.000" has none. -0.001 rounds to 0,00 and
// loses its sign. "0.##" drops unused optional digits, and "000" pads with zeros. Text before the
// digits, or inside quotes, is printed as it is. 1e20 comes out in exponent form.
INSTANTIATE_TEST_SUITE_P(
    Formats, FormatFloat,
    ::testing::Values(
        FloatCase{"Shortest", 1234.56, "", "1.234,56"},
        FloatCase{"ShortestNoFloatNoise", 0.1 + 0.2, "", "0,3"},
        FloatCase{"ShortestNegative", -1234567.25, "", "-1.234.567,25"},
        FloatCase{"Exponent", 1e20, "", "1e+20"},
        FloatCase{"TwoDecimals", 1234.5, ",0.00", "1.234,50"},
        FloatCase{"NoGrouping", 1234.5, "0.000", "1234,500"},
        FloatCase{"NegativeSection", -1234.5, "#,0.00;-#,0.00", "-1.234,50"},
        FloatCase{"ParenthesesSection", -3, "0.00;(0.00)", "(3,00)"},
        FloatCase{"ZeroSection", 0, "0.00;-0.00;Zero", "Zero"},
        FloatCase{"NoNegativeZero", -0.001, ",0.00", "0,00"},
        FloatCase{"OptionalDecimals", 2.5, "0.##", "2,5"},
        FloatCase{"LeadingZeros", 5, "000", "005"},
        FloatCase{"FooterTotal", 1234567, "Total:,0", "Total:1.234.567"},
        FloatCase{"QuotedLiteral", 7, "\"R$ \"0.00", "R$ 7,00"},
        FloatCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), ",0.00", "NAN"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
