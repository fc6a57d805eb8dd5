// Produces the detailed client design of the receivables report ("Todos", one-year period)
// to a PDF file on demo databases of 10,000 and 100,000 titles, and measures side by side
// the two floors of that production:
//   - the data: the same translated detail statement stepped with the bare SQLite API on a
//     connection configured like the engine's (the routines registered, a 64 MiB page cache),
//     every column of every row read once;
//   - the drawing: the same texts at the same positions drawn with a bare QPdfWriter loop.
//
// Targets: production <= 1.5 x (data floor + drawing floor) for each size; cost per result
// row at the largest size at most 1.3 x the cost per row at the smallest (linear growth);
// peak memory under 1 GB. Exit status 1 when a target is missed.
//
//   bench_run [TITLES...]        (default: 10000 100000)
//
// The production runs with "Imprimir Resumo de Índices" checked, as the window starts: every
// break group opens its own index summary, a query per group that neither floor contains, so
// the target bounds what those openings cost. BENCH_SEM_RESUMO=1 unchecks the box.
// BENCH_RESUMO=N times N of those openings apart after the production and projects their
// cost over all groups; with BENCH_PLANO=1 it also prints the summary's query plan and the
// time of one preparation on the bare connection.
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "consultas_titulos_receber.h"
#include "db/database.h"
#include "db/oracle_dialect.h"
#include "db/query.h"
#include "db/velto_db.h"
#include "demo_generator.h"
#include "estado_painel_titulos_receber.h"
#include "execucao_titulos_receber.h"
#include "relatorios_titulos_receber.h"
#include "text_metrics.h"
#include "velto_routines.h"
#include "velto_schema.h"
#include "velto_engine.h"

namespace {

// CPU time of this process: every side runs on this thread and the machine may be shared.
double agora()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double picoMemoriaMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void falha(const std::string& o_que)
{
    std::fprintf(stderr, "bench_run: %s\n", o_que.c_str());
    std::exit(2);
}

constexpr const char* kCache = "PRAGMA cache_size = -65536";  // as the engine's connections

std::string criarDemo(long titulos)
{
    char nome[] = "/tmp/velto-bench-run-XXXXXX";
    const int fd = mkstemp(nome);
    if (fd < 0) falha("mkstemp");
    ::close(fd);
    sqlite3* db = nullptr;
    if (sqlite3_open(nome, &db) != SQLITE_OK) falha("open");
    std::string erro;
    if (velto::createSchema(db, &erro) != SQLITE_OK) falha(erro);
    if (velto::registerRoutines(db, "VELTO") != SQLITE_OK) falha(sqlite3_errmsg(db));
    velto::DemoOptions op;
    op.titles = titulos;
    if (!velto::generateDemo(db, op, nullptr, &erro)) falha(erro);
    sqlite3_close(db);
    return nome;
}

sqlite3* abrirBruta(const std::string& arquivo)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(arquivo.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        falha("open " + arquivo);
    sqlite3_exec(db, kCache, nullptr, nullptr, nullptr);
    vdb::registerOracleBuiltins(db, "VELTO");
    if (velto::registerRoutines(db, "VELTO") != SQLITE_OK) falha(sqlite3_errmsg(db));
    return db;
}

// The session's IN-list rows, copied into the bare connection's own table.
void copiarClausulaIn(sqlite3* destino)
{
    vdb::Query q;
    q.setSqlText("SELECT CHAVE, NUMERO, DATA, CARACTER FROM VELTO.CLAUSULA_IN");
    q.open();
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(destino, "INSERT INTO \"VELTO.CLAUSULA_IN\" (CHAVE, NUMERO, DATA, CARACTER) "
                                "VALUES (?1, ?2, ?3, ?4)", -1, &ins, nullptr);
    if (!ins) falha(sqlite3_errmsg(destino));
    for (q.first(); !q.eof(); q.next()) {
        for (int c = 0; c < 4; ++c) {
            vdb::Field& f = q.field(c);
            if (f.isNull())
                sqlite3_bind_null(ins, c + 1);
            else if (c == 3)
                sqlite3_bind_text(ins, c + 1, f.asString().c_str(), -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_double(ins, c + 1, f.asFloat());
        }
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
}

// Data floor: the query's translated text, bound with its values, every cell read once.
long passoBruto(sqlite3* db, vdb::Query& q)
{
    const vdb::Translation t = vdb::translateOracle(q.sqlText());
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, t.sql.c_str(), -1, &st, nullptr) != SQLITE_OK) falha(sqlite3_errmsg(db));
    for (size_t i = 0; i < t.params.size(); ++i) {
        const vdb::Param* p = q.findParam(t.params[i]);
        const int idx = static_cast<int>(i) + 1;
        if (!p || p->isNull()) {
            sqlite3_bind_null(st, idx);
            continue;
        }
        switch (p->dataType()) {
        case vdb::ParamType::String:
            sqlite3_bind_text(st, idx, p->value().toString().c_str(), -1, SQLITE_TRANSIENT);
            break;
        case vdb::ParamType::Integer: sqlite3_bind_int64(st, idx, p->value().toInt64()); break;
        case vdb::ParamType::Date:
        case vdb::ParamType::DateTime: sqlite3_bind_double(st, idx, p->value().toDateTime()); break;
        default: sqlite3_bind_double(st, idx, p->value().toDouble()); break;
        }
    }
    long linhas = 0;
    const int n = sqlite3_column_count(st);
    volatile double soma = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++linhas;
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
            case SQLITE_FLOAT: soma = soma + sqlite3_column_double(st, c); break;
            case SQLITE_TEXT: soma = soma + sqlite3_column_bytes(st, c); break;
            default: break;
            }
        }
    }
    sqlite3_finalize(st);
    return linhas;
}

// BENCH_PLANO=1: the query plan of a query's translated text on the bare connection, and
// the time of its preparation and of its steps.
void planoBruto(sqlite3* db, vdb::Query& q)
{
    const vdb::Translation t = vdb::translateOracle(q.sqlText());
    const std::string plano = "EXPLAIN QUERY PLAN " + t.sql;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, plano.c_str(), -1, &st, nullptr) != SQLITE_OK) falha(sqlite3_errmsg(db));
    while (sqlite3_step(st) == SQLITE_ROW)
        std::printf("  plan %d<-%d %s\n", sqlite3_column_int(st, 0), sqlite3_column_int(st, 1),
                    reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
    double t0 = agora();
    for (int i = 0; i < 20; ++i) {
        if (sqlite3_prepare_v2(db, t.sql.c_str(), -1, &st, nullptr) != SQLITE_OK) falha(sqlite3_errmsg(db));
        sqlite3_finalize(st);
    }
    std::printf("  prepare %.2f ms\n", (agora() - t0) / 20 * 1000);
    t0 = agora();
    const long n = passoBruto(db, q);
    std::printf("  prepare+bind+steps %.2f ms, %ld rows\n", (agora() - t0) * 1000, n);
}

// Drawing floor: every text item of every page, at its position, with a bare QPdfWriter.
void desenhoBruto(const vrep::Document& doc, const QString& arquivo)
{
    QPdfWriter pdf(arquivo);
    pdf.setResolution(static_cast<int>(vrep::kDotsPerInch));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(QPageLayout::Landscape);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&pdf);
    std::vector<QFont> fontes;
    for (const auto& f : doc.fonts()) {
        QFont q(vrep::resolveFamily(f.family));
        q.setPointSizeF(f.size);
        q.setBold(f.bold);
        q.setItalic(f.italic);
        fontes.push_back(q);
    }
    const double k = vrep::kDotsPerMm;
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0) pdf.newPage();
        int atual = -1;
        for (const vrep::TextItem& t : doc.page(i).texts) {
            if (t.text.isEmpty()) continue;
            if (t.font != atual) {
                p.setFont(fontes[t.font]);
                atual = t.font;
            }
            p.drawText(QPointF(t.rect.left() * k, t.rect.bottom() * k), t.text);
        }
    }
    p.end();
}

struct Medida {
    long titulos = 0, linhas = 0;
    int paginas = 0;
    double producao = 0, dados = 0, desenho = 0, resumos = 0, memoria = 0;
};

Medida medir(long titulos, int resumo, const QString& pasta)
{
    Medida m;
    m.titulos = titulos;
    const std::string arquivo = criarDemo(titulos);
    velto_db_handle* h = velto_db_open(arquivo.c_str(), "VELTO");
    if (!h) falha(velto_db_last_error());
    {
        vdb::Database data("Data_Base");
        data.attachHandle(h);
        EstadoPainelTitulosReceber painel;
        painel.rgSituacao = 2;  // Todos
        painel.rgQuebra = 0;    // Cliente
        painel.cheques = false;
        painel.dataFinalValor = velto::demoReferenceDate();
        painel.dataInicialValor = velto::demoReferenceDate() - 365;
        painel.dataBaseValor = velto::demoReferenceDate();
        painel.resumoIndices = std::getenv("BENCH_SEM_RESUMO") == nullptr;
        ConsultasTitulosReceber c(painel);
        c.guardarTextos();
        ExecucaoTitulosReceber run(c, painel);
        run.executar();  // texts, parameters and IN-list as a run leaves them; warms caches
        RelatoriosTitulosReceber r(c, painel);
        vrep::Report& desenho = r.ppRelatorioCliente;
        desenho.setDeviceType("PDFFile");
        const QString pdf = pasta + QStringLiteral("/relatorio-%1.pdf").arg(titulos);
        desenho.setTextFileName(pdf);

        sqlite3* bruta = abrirBruta(arquivo);
        copiarClausulaIn(bruta);

        m.producao = m.dados = m.desenho = 1e9;
        for (int i = 0; i < 3; ++i) {
            r.v_sequencial_titulo = 0;
            c.Q_Relatorio.close();  // the report opens it, as after a run's preview
            double t0 = agora();
            desenho.print();
            double t1 = agora();
            m.producao = std::min(m.producao, t1 - t0);
            m.paginas = desenho.document()->pageCount();

            t0 = agora();
            m.linhas = passoBruto(bruta, c.Q_Relatorio);
            t1 = agora();
            m.dados = std::min(m.dados, t1 - t0);

            t0 = agora();
            desenhoBruto(*desenho.document(), pasta + "/bruto.pdf");
            t1 = agora();
            m.desenho = std::min(m.desenho, t1 - t0);
        }
        if (resumo > 0) {
            // the per-group summary of the first groups, opened as the break footers do
            c.Q_Relatorio.open();
            std::vector<int> ultimas;  // last row of each break group
            std::string anterior;
            for (int i = 0; i < c.Q_Relatorio.recordCount(); ++i) {
                c.Q_Relatorio.moveTo(i);
                const std::string chave = c.Q_Relatorio.fieldByName("COD_OBJ_CUSTO").asString() +
                                          "|" + c.Q_Relatorio.fieldByName("SACADO").asString();
                if (i > 0 && chave != anterior) ultimas.push_back(i - 1);
                anterior = chave;
            }
            ultimas.push_back(c.Q_Relatorio.recordCount() - 1);
            const int n = std::min<int>(resumo, static_cast<int>(ultimas.size()));
            c.Q_ResumoRel_pronta = false;
            const double t0 = agora();
            for (int i = 0; i < n; ++i) {
                c.Q_Relatorio.moveTo(ultimas[i]);
                c.abrir_resumo_quebra();
            }
            const double cada = (agora() - t0) / n;
            if (std::getenv("BENCH_PLANO")) planoBruto(bruta, c.Q_ResumoRel);
            m.resumos = cada * static_cast<double>(ultimas.size());
            std::printf("  per-group summaries timed apart: %zu break groups, %.3f ms CPU "
                        "per opening (%d timed), %.2f s projected\n",
                        ultimas.size(), cada * 1000, n, m.resumos);
        }
        sqlite3_close(bruta);
        desenho.setDeviceType("Screen");
    }
    velto_db_close(h);
    std::remove(arquivo.c_str());
    m.memoria = picoMemoriaMiB();
    return m;
}

}  // namespace

int main(int argc, char** argv)
{
    velto::setUpEngine();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<long> tamanhos;
    for (int i = 1; i < argc; ++i) tamanhos.push_back(std::atol(argv[i]));
    if (tamanhos.empty()) tamanhos = {10000, 100000};
    const int resumo = std::getenv("BENCH_RESUMO") ? std::atoi(std::getenv("BENCH_RESUMO")) : 0;
    QTemporaryDir pasta;
    bool ok = true;
    std::vector<Medida> medidas;
    std::printf("detailed client design to PDF, \"Todos\", one-year period, per-group index "
                "summaries %s\n", std::getenv("BENCH_SEM_RESUMO") ? "unchecked" : "checked");
    for (long n : tamanhos) {
        std::printf("demo database with %ld titles\n", n);
        Medida m = medir(n, resumo, pasta.path());
        const double chao = m.dados + m.desenho;
        const double razao = m.producao / chao;
        std::printf("  %ld rows, %d pages\n", m.linhas, m.paginas);
        std::printf("  production %.3f s CPU; floors: data %.3f s + drawing %.3f s = %.3f s; "
                    "ratio %.2f (target <= 1.50)\n",
                    m.producao, m.dados, m.desenho, chao, razao);
        std::printf("  peak memory %.0f MiB (target < 1024)\n", m.memoria);
        ok = ok && razao <= 1.5 && m.memoria < 1024;
        medidas.push_back(m);
    }
    for (size_t i = 1; i < medidas.size(); ++i) {
        const double porLinha0 = medidas[0].producao / static_cast<double>(medidas[0].linhas);
        const double porLinha = medidas[i].producao / static_cast<double>(medidas[i].linhas);
        const double crescimento = porLinha / porLinha0;
        std::printf("growth %ld -> %ld titles: rows x%.2f, production time x%.2f, time per row "
                    "x%.2f (target <= 1.30)\n",
                    medidas[0].titulos, medidas[i].titulos,
                    double(medidas[i].linhas) / double(medidas[0].linhas),
                    medidas[i].producao / medidas[0].producao, crescimento);
        ok = ok && crescimento <= 1.3;
    }
    std::printf("%s\n", ok ? "targets met" : "TARGET MISSED");
    return ok ? 0 : 1;
}
