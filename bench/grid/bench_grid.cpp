// Opens a 100,000-row query in the data grid (offscreen) and measures the time to the
// first paint of the rows and to scroll to the last row. Exits non-zero when a target is
// missed.
#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <string>

#include "data_grid.h"
#include "db/database.h"
#include "db/query.h"
#include "db/velto_db.h"
#include "velto_engine.h"

namespace {

constexpr int kRows = 100000;
constexpr double kTargetMs = 1000.0;

// Counts the paints of the grid's rows.
class PaintCounter : public QObject {
public:
    int paints = 0;
    // Counts every Paint event that reaches the watched object, and returns false so the viewport
    // still paints.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

bool makeDatabase(const std::string& file)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK)
        return false;
    // A recursive CTE inserts rows 1 to 100000 in one exec. For i = 1000: CLIENTE is 'Cliente 23'
    // (1000 % 977), VALOR is 37000 % 100000 / 100.0 = 370.0, and VENCIMENTO is 45000 + 100.
    const char* setup =
        "CREATE TABLE TITULO (SEQUENCIAL INTEGER, CLIENTE VARCHAR(60), VALOR NUMBER(15,2),"
        " VENCIMENTO DATE, ESPECIE VARCHAR(10), OBSERVACAO VARCHAR(120));"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)"
        " INSERT INTO TITULO SELECT i, 'Cliente ' || (i % 977), (i * 37 % 100000) / 100.0,"
        " 45000 + i % 900, 'DM', 'Observação do título ' || i FROM n;";
    char* err = nullptr;
    const int rc = sqlite3_exec(db, setup, nullptr, nullptr, &err);
    if (rc != SQLITE_OK)
        std::fprintf(stderr, "setup failed: %s\n", err ? err : "");
    // err holds an allocated message only on failure; freeing a null pointer does nothing.
    sqlite3_free(err);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

}  // namespace

int main(int argc, char** argv)
{
    velto::setUpEngine();
    // The offscreen platform is chosen only when the variable is unset or empty, and it must be
    // set before QApplication is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("bench_grid.db")).toStdString();
    if (!dir.isValid() || !makeDatabase(file))
        return 2;
    velto_db_handle* handle = velto_db_open(file.c_str(), "VELTO");
    if (!handle) {
        std::fprintf(stderr, "open failed: %s\n", velto_db_last_error());
        return 2;
    }
    int status = 0;
    {
        vdb::Database database("Data_Base");
        database.attachHandle(handle);
        vdb::Query query;
        query.setSqlText("SELECT * FROM TITULO ORDER BY SEQUENCIAL");
        QElapsedTimer clock;
        clock.start();
        query.open();
        const double openMs = clock.nsecsElapsed() / 1e6;
        if (query.recordCount() != kRows) {
            std::fprintf(stderr, "expected %d rows, got %d\n", kRows, query.recordCount());
            return 2;
        }

        vui::DataGrid grid;
        grid.resize(1000, 700);
        grid.setShowRowCountFooter(true);
        PaintCounter counter;
        // Filtering the viewport counts the paints of the rows, not of the grid's frame or scroll
        // bars.
        grid.viewport()->installEventFilter(&counter);

        clock.restart();
        grid.setQuery(&query);
        grid.show();
        // Events are processed in 5 ms slices until the first paint or 10 s; a timeout still
        // leaves a time of at least 10000 ms, which fails the target.
        while (counter.paints == 0 && clock.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        const double firstPaintMs = clock.nsecsElapsed() / 1e6;

        const int before = counter.paints;
        clock.restart();
        QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
        // repaint() paints at once, so the wait below only runs when that paint did not reach the
        // filter.
        grid.viewport()->repaint();
        while (counter.paints == before && clock.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        const double scrollMs = clock.nsecsElapsed() / 1e6;
        // Every check must point at the last row, index 99999: the grid's current row, the query's
        // record number and the scroll bar at its maximum.
        const bool atEnd = grid.currentRow() == kRows - 1 && query.recNo() == kRows - 1
                           && grid.verticalScrollBar()->value()
                                  == grid.verticalScrollBar()->maximum();

        std::printf("rows: %d (query open and fetch: %.1f ms, not part of the targets)\n",
                    kRows, openMs);
        std::printf("first paint: %.1f ms (target < %.0f ms)\n", firstPaintMs, kTargetMs);
        std::printf("scroll to the end: %.1f ms (target < %.0f ms)%s\n", scrollMs, kTargetMs,
                    atEnd ? "" : "  NOT AT THE LAST ROW");
        std::printf("footer: %s\n", grid.rowCountFooterText().toUtf8().constData());
        if (firstPaintMs >= kTargetMs || scrollMs >= kTargetMs || !atEnd)
            status = 1;
        // The grid is detached from the query before the block ends, and the block destroys the
        // grid, Query and Database before the handle is closed below.
        grid.setQuery(nullptr);
    }
    velto_db_close(handle);
    std::printf("%s\n", status == 0 ? "PASS" : "FAIL");
    return status;
}
