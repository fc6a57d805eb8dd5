// Sorting a consultation grid by a clicked column title: the marker lines of the query text
// (a table of texts, no database) and the whole click over a real query.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <QVBoxLayout>

#include <stdexcept>
#include <string>
#include <vector>

#include "db/query.h"
#include "f_consult_form5.h"
#include "test_database.h"
#include "ui/data_grid.h"
#include "ui/event_dispatch.h"

using Lines = std::vector<std::string>;

// `name` becomes the test name, and `after` is the full expected list of lines.
struct SortCase {
    const char* name;
    Lines before;
    std::vector<std::string> fields;  // clicked one after the other
    Lines after;
};

class SortClause : public ::testing::TestWithParam<SortCase> {};

// Applies OrdenaPorCampo once per field to the same list, so each click sees the markers left by
// the clicks before it.
TEST_P(SortClause, EditsMarkerLines)
{
    const SortCase& c = GetParam();
    Lines lines = c.before;
    for (const std::string& field : c.fields)
        OrdenaPorCampo(lines, field);
    EXPECT_EQ(lines, c.after);
}

// The expectations show the rules. Field names go in double quotes with inner quotes doubled.
// Lines after the last ORDER BY marker are dropped. A line that contains that marker becomes the
// bare marker, losing its other text. When no ORDER BY marker exists, a WHERE marker is appended
// along with it, even if one is already present.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortClause,
    ::testing::Values(
        // First click: both markers are added.
        SortCase{"FirstClickAddsBothMarkers",
                 {"SELECT *", "FROM TITULO"},
                 {"DATA_EMISSAO"},
                 {"SELECT *", "FROM TITULO", "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                  "ORDER BY \"DATA_EMISSAO\""}},
        // Second click: the order marker is found, so no second WHERE marker.
        SortCase{"SecondClickReplaces",
                 {"SELECT *", "FROM TITULO"},
                 {"DATA_EMISSAO", "VALOR"},
                 {"SELECT *", "FROM TITULO", "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                  "ORDER BY \"VALOR\""}},
        SortCase{"LinesAfterMarkerGo",
                 {"SELECT *", "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY 1",
                  ", 2 DESC"},
                 {"NOME"},
                 {"SELECT *", "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                  "ORDER BY \"NOME\""}},
        // Only the last marker line counts.
        SortCase{"LastMarkerCounts",
                 {"SELECT * FROM (SELECT A FROM T", "/* Clausula ORDER BY */", ")",
                  "/* Clausula ORDER BY */", "ORDER BY A"},
                 {"B"},
                 {"SELECT * FROM (SELECT A FROM T", "/* Clausula ORDER BY */", ")",
                  "/* Clausula ORDER BY */", "ORDER BY \"B\""}},
        // A line that merely contains the marker is the marker line.
        SortCase{"MarkerInsideLine",
                 {"SELECT A FROM T  /* Clausula ORDER BY */ ORDER BY A"},
                 {"A"},
                 {"/* Clausula ORDER BY */", "ORDER BY \"A\""}},
        // A WHERE marker from a search but no order yet: the algorithm appends its own.
        SortCase{"WhereMarkerWithoutOrder",
                 {"SELECT A FROM T", "/* Clausula WHERE */", "WHERE A = 1"},
                 {"A"},
                 {"SELECT A FROM T", "/* Clausula WHERE */", "WHERE A = 1",
                  "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"A\""}},
        SortCase{"InnerQuoteDoubled",
                 {"SELECT 1"},
                 {"Nome \"curto\""},
                 {"SELECT 1", "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                  "ORDER BY \"Nome \"\"curto\"\"\""}},
        SortCase{"EmptyText",
                 {},
                 {"X"},
                 {"/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"X\""}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// Over a real query

namespace {

// Three rows stored in no sorted order, so each click visibly reorders them. One column name
// contains a space, to exercise quoting.
const char* const kTitles = R"SQL(
CREATE TABLE TITULO (NUMERO INTEGER, CLIENTE VARCHAR(40), "DATA EMISSAO" INTEGER);
INSERT INTO TITULO VALUES (1, 'Carla', 30);
INSERT INTO TITULO VALUES (2, 'Ana', 10);
INSERT INTO TITULO VALUES (3, 'Bruno', 20);
)SQL";

// Members are built in declaration order, so the database named Data_Base exists before the query
// opens in the constructor body.
class TitleClick : public ::testing::Test {
protected:
    TitleClick() : db("Data_Base", kTitles)
    {
        query.setSqlLines({"SELECT NUMERO, CLIENTE, \"DATA EMISSAO\"", "FROM TITULO"});
        query.open();
        auto* layout = new QVBoxLayout(form.clientArea());
        grid = new vui::DataGrid(form.clientArea());
        grid->setObjectName("Grid1");
        grid->setQuery(&query);
        layout->addWidget(grid);
        // connectTitleClick hooks the grid's header clicks to the form's sorting.
        form.connectTitleClick(grid);
        form.resize(500, 300);
        form.show();
        // The form is made active and exposed so that simulated clicks reach the header.
        QApplication::setActiveWindow(&form);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        // Records the exception text and whether an override cursor was still set at that moment,
        // so a test can check the cursor came back before the report.
        vui::setExceptionHandler([this](std::exception_ptr e) {
            reported = vui::exceptionText(e);
            cursorWhenReported = QApplication::overrideCursor() != nullptr;
        });
        // Runs on each reopen and notes whether the wait cursor is set while the query opens.
        query.beforeOpen = [this](vdb::Query&) {
            waitCursorWhileOpening = QApplication::overrideCursor() != nullptr;
        };
    }
    // Removes the handler, which captures this fixture, before the fixture dies.
    ~TitleClick() override { vui::setExceptionHandler({}); }

    // Clicks the middle of the section in viewport coordinates, so the position holds even if the
    // header is scrolled.
    void clickTitle(int column)
    {
        QHeaderView* header = grid->horizontalHeader();
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }
    // Reads the display text of column c from the grid's model, row by row.
    QStringList column(int c) const
    {
        QStringList out;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            out << grid->model()->index(row, c).data().toString();
        return out;
    }

    TestDatabase db;
    vdb::Query query;
    TF_Consult_Form5 form;
    vui::DataGrid* grid = nullptr;
    QString reported;
    // Starts true, so the false expectation in the failure test can only pass if the handler ran.
    bool cursorWhenReported = true;
    bool waitCursorWhileOpening = false;
};

}  // namespace

TEST_F(TitleClick, FirstClickSortsAndAddsBothMarkers)
{
    // Column 1 is CLIENTE, so its values come back in alphabetical order.
    clickTitle(1);
    EXPECT_EQ(query.sqlLines(),
              (Lines{"SELECT NUMERO, CLIENTE, \"DATA EMISSAO\"", "FROM TITULO",
                     "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"CLIENTE\""}));
    EXPECT_TRUE(query.active());
    EXPECT_EQ(column(1), (QStringList{"Ana", "Bruno", "Carla"}));
    EXPECT_TRUE(waitCursorWhileOpening);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(TitleClick, SecondClickReplacesTheOrder)
{
    clickTitle(1);
    clickTitle(2);  // a field name with a space needs its quotes
    EXPECT_EQ(query.sqlLines(),
              (Lines{"SELECT NUMERO, CLIENTE, \"DATA EMISSAO\"", "FROM TITULO",
                     "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                     "ORDER BY \"DATA EMISSAO\""}));
    // Sorting DATA EMISSAO as 10, 20, 30 puts NUMERO in the order 2, 3, 1.
    EXPECT_EQ(column(0), (QStringList{"2", "3", "1"}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(TitleClick, FailureGoesToHandlerWithCursorRestored)
{
    // Dropping the table through a separate connection makes the reopen after the click fail.
    db.exec("DROP TABLE TITULO;");
    clickTitle(0);
    EXPECT_FALSE(reported.isEmpty());
    EXPECT_FALSE(cursorWhenReported);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(query.active());
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_TRUE(form.isVisible());
    // The text is sorted all the same, ready for the next open.
    EXPECT_EQ(query.sqlLines().back(), "ORDER BY \"NUMERO\"");
}

TEST_F(TitleClick, GridWithoutQueryIsLeftAlone)
{
    vui::DataGrid empty;
    // Neither a grid without a query nor a null grid may set the cursor or report an exception.
    form.CliqueTitulo(&empty, 0);
    form.CliqueTitulo(nullptr, 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(reported.isEmpty());
}
