// Memory of a long report: what the page model (Document) holds per detail line, and what
// the detail query holds per row, for a ten-column detail line like the receivables
// report's detailed designs.
//   1. a query over an SQLite table of N rows is opened: bytes of its fetched rows per row,
//      against the bytes of the values themselves;
//   2. the report is laid out over that query (QueryPipeline): heap growth per detail line
//      and per text item, and whether the query's rows grew (a copy of them would show);
//   3. the same rows from memory (MemoryPipeline): the document must cost the same.
// Heap bytes are glibc's allocated bytes (mallinfo2), so they count what is held, not pages
// the allocator keeps.
//   bench_memory [rows]        (default 100000)
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <sqlite3.h>
#include <string>

#include "data_pipeline.h"
#include "db/database.h"
#include "db/query.h"
#include "db/velto_db.h"
#include "display_format.h"
#include "query_pipeline.h"
#include "report.h"
#include "velto_engine.h"

using namespace vrep;

namespace {

size_t heap()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

const char* const kFields[] = {"CLIENTE", "TITULO", "DOCUMENTO", "EMISSAO", "VENCIMENTO",
                               "VALOR", "JUROS", "TOTAL", "DIAS", "SITUACAO"};

void design(Report& r, DataPipeline& data)
{
    PageSetup ps = PageSetup::a4Landscape();
    ps.marginTop = ps.marginBottom = 6;
    ps.marginLeft = ps.marginRight = 4;
    r.setPageSetup(ps);
    r.setPipeline(&data);
    r.setPrintDateTime(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    r.header().setHeight(10);
    r.header().add<Label>(QStringLiteral("ppTitulo"), 0, 1, 120, 6).setText(
        QStringLiteral("Relatório Títulos Receber Geral"));
    r.footer().setHeight(6);
    r.footer()
        .add<SystemVar>(QStringLiteral("ppPagina"), 240, 1, 40, 4)
        .setVariable(SystemVar::Variable::PageDescription);
    r.detail().setHeight(3.2);
    double x = 0;
    for (int c = 0; c < 10; ++c) {
        const double w = c == 0 ? 60 : 22;
        auto& t = r.detail().add<DBText>(QStringLiteral("ppCampo%1").arg(c), x, 0, w, 3);
        t.setField(QString::fromLatin1(kFields[c])).setFont(QStringLiteral("Arial"), 6);
        if (c == 3 || c == 4)
            t.setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
        else if (c >= 5 && c <= 7)
            t.setDisplayFormat(QStringLiteral(",0.00")).setAlignment(Align::Right);
        x += w + 1;
    }
}

struct Measure {
    size_t bytes = 0;
    int pages = 0;
    long texts = 0;
    long chars = 0;
    long capacity = 0;  // UTF-16 units the texts' buffers hold
    size_t slotBytes = 0;  // vector capacity of the pages' text lists
    size_t usedBytes = 0;  // of which used
    double ms = 0;
};

Measure produce(DataPipeline& data)
{
    Report r(QStringLiteral("ppRelatorio"));
    design(r, data);
    if (!data.active())
        data.open();
    const size_t before = heap();
    QElapsedTimer t;
    t.start();
    std::shared_ptr<Document> doc = r.produce();
    Measure m;
    m.ms = t.elapsed();
    m.bytes = heap() - before;
    m.pages = doc->pageCount();
    for (int p = 0; p < doc->pageCount(); ++p) {
        const auto& texts = doc->page(p).texts;
        m.texts += static_cast<long>(texts.size());
        m.slotBytes += texts.capacity() * sizeof(TextItem);
        m.usedBytes += texts.size() * sizeof(TextItem);
        for (const TextItem& t : texts) {
            m.chars += t.text.size();
            m.capacity += t.text.capacity();
        }
    }
    return m;
}

void print(const char* what, const Measure& m, int rows)
{
    std::printf("%-34s %8.1f MB  %7.1f B/line  %5.1f B/text  %d pages, %ld texts, %.0f ms\n",
                what, m.bytes / 1e6, double(m.bytes) / rows, double(m.bytes) / m.texts, m.pages,
                m.texts, m.ms);
    std::printf("%-34s %zu B per text item + %.1f UTF-16 chars (buffers %.1f) per text; text lists %.1f B/line "
                "used of %.1f B/line held\n",
                "", sizeof(TextItem), double(m.chars) / m.texts, double(m.capacity) / m.texts,
                double(m.usedBytes) / rows,
                double(m.slotBytes) / rows);
}

}  // namespace

int main(int argc, char** argv)
{
    velto::setUpEngine();
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    const QByteArray file = dir.filePath("m.db").toUtf8();
    {
        sqlite3* db = nullptr;
        sqlite3_open(file.constData(), &db);
        sqlite3_exec(db,
                     "create table t (cliente text, titulo integer, documento text, emissao "
                     "date, vencimento date, valor real, juros real, total real, dias "
                     "integer, situacao text)",
                     nullptr, nullptr, nullptr);
        sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "insert into t values (?,?,?,?,?,?,?,?,?,?)", -1, &st, nullptr);
        const double base = toDays(QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
        for (int i = 0; i < rows; ++i) {
            const std::string cliente = "Cliente Comércio " + std::to_string(i / 20);
            const std::string doc = "NF-" + std::to_string(100000 + i);
            sqlite3_bind_text(st, 1, cliente.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 2, i + 1);
            sqlite3_bind_text(st, 3, doc.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 4, base + i % 365);
            sqlite3_bind_double(st, 5, base + 30 + i % 365);
            sqlite3_bind_double(st, 6, (i * 37 % 100000) / 100.0);
            sqlite3_bind_double(st, 7, (i % 1000) / 100.0);
            sqlite3_bind_double(st, 8, (i * 37 % 100000) / 100.0 + (i % 1000) / 100.0);
            sqlite3_bind_int(st, 9, i % 90);
            sqlite3_bind_text(st, 10, i % 3 ? "Aberto" : "Vencido", -1, SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    velto_db_handle* handle = velto_db_open(file.constData(), "VELTO");
    if (!handle) {
        std::fprintf(stderr, "%s\n", velto_db_last_error());
        return 1;
    }
    auto database = std::make_unique<vdb::Database>("Data_Base");
    database->attachHandle(handle);

    std::printf("%d detail lines, 10 texts each\n", rows);
    {
        vdb::Query q;
        q.setSqlText("select cliente, titulo, documento, emissao, vencimento, valor, juros, "
                     "total, dias, situacao from t order by cliente, titulo");
        const size_t before = heap();
        q.open();
        const size_t opened = heap() - before;
        const size_t held = q.resultMemoryBytes();
        // The values themselves: 7 numbers and three texts (UTF-8).
        std::printf("%-34s %8.1f MB  %7.1f B/row (column storage %.1f B/row)\n",
                    "query rows (fetched once)", opened / 1e6, double(opened) / rows,
                    double(held) / rows);
        QueryPipeline pipe(QStringLiteral("ppBDERelatorio"), q);
        pipe.setCloseOnReportEnd(false);
        const Measure m = produce(pipe);
        print("document over the query", m, rows);
        std::printf("%-34s %8zu bytes\n", "query rows grown while producing",
                    q.resultMemoryBytes() - held);

        // The same rows from memory.
        QStringList names;
        for (const char* f : kFields)
            names << QString::fromLatin1(f);
        MemoryPipeline mem(QStringLiteral("ppMem"), names);
        std::vector<std::vector<Value>> all;
        all.reserve(rows);
        for (int i = 0; i < rows; ++i) {
            std::vector<Value> row;
            for (int c = 0; c < 10; ++c)
                row.push_back(pipe.value(i, c));
            all.push_back(std::move(row));
        }
        mem.setRows(std::move(all));
        q.close();
        print("document over memory rows", produce(mem), rows);
    }
    database.reset();
    velto_db_close(handle);
    return 0;
}
