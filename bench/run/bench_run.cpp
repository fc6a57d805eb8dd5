// Produces the detailed client design of the receivables report ("Todos", one-year period)
// to a PDF file through the "PDFFile" device on demo databases of 10,000, 100,000 and
// 1,000,000 titles, and measures in the same run the two floors of that production:
//   - the data: the same translated detail statement stepped with the bare SQLite API on a
//     connection configured like the engine's (the routines registered, the page cache
//     size and the place of sorts read off the engine's connection),
//     every column of every row read once;
//   - the drawing: the raw PDF floor (bench/pdf/pdf_floor.h): the same texts at the same
//     positions written as content streams and deflated, the fonts embedded as the device
//     embeds them. It is fed each page as the device writes it, and its time is taken out
//     of the production's.
// At the smallest size the device alone is also timed on the produced document, against
// the raw floor and against a QPdfWriter loop drawing the same texts.
//
// Targets: production <= 2 x (data floor + drawing floor) at every size; the device <= 3 x
// the raw floor and >= 5 x faster than QPdfWriter; 10 times the titles at most 11 times the
// production time; peak memory under 2 GiB. Exit status 1 when a target is missed.
//
//   bench_run [TITLES...]        (default: 10000 100000 1000000)
//
// The production runs with "Imprimir Resumo de Índices" checked, as the window starts: every
// break group opens its own index summary, a query per group that neither floor contains, so
// the target bounds what those openings cost. BENCH_SEM_RESUMO=1 unchecks the box.
// BENCH_RESUMO=N times N of those openings apart after the production and projects their
// cost over all groups; with BENCH_PLANO=1 it also prints the summary's query plan and the
// time of one preparation on the bare connection. BENCH_CACHE_PRAGMA="PRAGMA cache_size = N"
// runs on the engine's connection first (and the bare one follows it).
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "consultas_titulos_receber.h"
#include "db/connection.h"
#include "db/database.h"
#include "db/oracle_dialect.h"
#include "db/query.h"
#include "db/velto_db.h"
#include "connection_settings.h"
#include "demo_file.h"
#include "demo_generator.h"
#include "pdf_floor.h"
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

// The production's own peak: Linux resets the process's resident high-water mark (VmHWM)
// when "5" is written to /proc/self/clear_refs; -1 where that is not available.
bool zerarPico()
{
    FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f) return false;
    const bool ok = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && ok;
}

double picoDesdeZeroMiB()
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char linha[256];
    double kib = -1;
    while (std::fgets(linha, sizeof linha, f))
        if (std::sscanf(linha, "VmHWM: %lf kB", &kib) == 1) break;
    std::fclose(f);
    return kib < 0 ? -1 : kib / 1024.0;
}

void falha(const std::string& o_que)
{
    std::fprintf(stderr, "bench_run: %s\n", o_que.c_str());
    std::exit(2);
}

std::string criarDemo(long titulos)
{
    std::string erro;
    const std::string arquivo = vbench::demoFile(titulos, "velto-bench-run", &erro);
    if (arquivo.empty()) falha(erro);
    return arquivo;
}

// A bare connection configured like the engine's (`como`): page cache, sorts, routines.
sqlite3* abrirBruta(const std::string& arquivo, const vbench::ConnectionSettings& como)
{
    std::string erro;
    sqlite3* db = vbench::openBare(arquivo, como, &erro);
    if (!db) falha(erro);
    return db;
}

// The session's IN-list rows, copied into the bare connection's own table.
void copiarClausulaIn(sqlite3* destino)
{
    std::string erro;
    if (!vbench::copyInList(destino, &erro)) falha(erro);
}

// Binds a query's parameter values to the bare statement of its translated text.
void ligarBruto(sqlite3_stmt* st, const vdb::Translation& t, vdb::Query& q)
{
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
}

// Steps a bound statement to its end, every cell of every row read once; resets it.
long passosBrutos(sqlite3_stmt* st)
{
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
    sqlite3_reset(st);
    return linhas;
}

sqlite3_stmt* prepararBruto(sqlite3* db, const vdb::Translation& t)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, t.sql.c_str(), -1, &st, nullptr) != SQLITE_OK) falha(sqlite3_errmsg(db));
    return st;
}

// Data floor of one query: its translated text, bound with its values, every cell read once.
long passoBruto(sqlite3* db, vdb::Query& q)
{
    const vdb::Translation t = vdb::translateOracle(q.sqlText());
    sqlite3_stmt* st = prepararBruto(db, t);
    ligarBruto(st, t, q);
    const long linhas = passosBrutos(st);
    sqlite3_finalize(st);
    return linhas;
}

// Last row of each break group of the client design (cost object, client).
std::vector<int> ultimasDosGrupos(ConsultasTitulosReceber& c)
{
    if (!c.Q_Relatorio.active()) c.Q_Relatorio.open();
    std::vector<int> ultimas;
    std::string anterior;
    for (int i = 0; i < c.Q_Relatorio.recordCount(); ++i) {
        c.Q_Relatorio.moveTo(i);
        const std::string chave = c.Q_Relatorio.fieldByName("COD_OBJ_CUSTO").asString() + "|" +
                                  c.Q_Relatorio.fieldByName("SACADO").asString();
        if (i > 0 && chave != anterior) ultimas.push_back(i - 1);
        anterior = chave;
    }
    if (c.Q_Relatorio.recordCount() > 0) ultimas.push_back(c.Q_Relatorio.recordCount() - 1);
    return ultimas;
}

// Data floor of the per-group index summaries: the summary's statement prepared once, then
// bound with each group's values and stepped. CPU time of the bare part only.
double resumosBrutos(sqlite3* db, ConsultasTitulosReceber& c, const std::vector<int>& ultimas)
{
    if (ultimas.empty()) return 0;
    if (!c.Q_Relatorio.active()) c.Q_Relatorio.open();
    c.Q_Relatorio.moveTo(ultimas[0]);
    c.preparar_resumo_quebra();
    const vdb::Translation t = vdb::translateOracle(c.Q_ResumoRel.sqlText());
    sqlite3_stmt* st = prepararBruto(db, t);
    double tempo = 0;
    for (int u : ultimas) {
        c.Q_Relatorio.moveTo(u);
        c.preparar_resumo_quebra();
        const double t0 = agora();
        ligarBruto(st, t, c.Q_ResumoRel);
        passosBrutos(st);
        tempo += agora() - t0;
    }
    sqlite3_finalize(st);
    return tempo;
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

// A QPdfWriter loop: every text item of every page, at its position.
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
    double producao = 0;  // the best of `producoes`
    std::vector<double> producoes;  // every production's time, in order
    double dados = 0, desenho = 0, resumos = 0, memoria = 0;
    double dadosGrupos = 0;  // part of `dados`: the per-group summaries
    double memoriaProducao = -1;  // peak resident memory during the productions alone
    long grupos = 0;
    // the device alone on the produced document (smallest size only): own writer, raw
    // floor, QPdfWriter loop
    double dispositivo = 0, bruto = 0, qpdf = 0;
};

Medida medir(long titulos, int resumo, const QString& pasta, bool medirDispositivo)
{
    Medida m;
    m.titulos = titulos;
    const std::string arquivo = criarDemo(titulos);
    velto_db_handle* h = velto_db_open(arquivo.c_str(), "VELTO");
    if (!h) falha(velto_db_last_error());
    if (const char* p = std::getenv("BENCH_CACHE_PRAGMA"); p && velto_db_exec(h, p) != 0)
        falha(velto_db_last_error());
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

        const vbench::ConnectionSettings como = vbench::settingsOf(data.connection().raw());
        std::printf("  engine connection and bare one: %s\n", como.describe().c_str());
        sqlite3* bruta = abrirBruta(arquivo, como);
        copiarClausulaIn(bruta);

        m.dados = m.desenho = 1e9;
        const int vezes = titulos >= 500000 ? 1 : 3;
        std::vector<int> ultimas;  // last row of each break group
        for (int i = 0; i < vezes; ++i) {
            r.v_sequencial_titulo = 0;
            c.Q_Relatorio.close();  // the report opens it, as after a run's preview
            // The raw floor gets each page as the device writes it; its time is its own.
            vbench::RawPdfFloor chao(pasta + "/bruto.pdf", desenho.pageSetup());
            if (!chao.ok()) falha("raw floor file");
            double tChao = 0;
            desenho.setPageTap([&](const vrep::Page& pagina, const vrep::Document& doc) {
                const double a = agora();
                chao.addPage(pagina, doc);
                tChao += agora() - a;
            });
            const bool zerou = zerarPico();
            double t0 = agora();
            desenho.print();
            double t1 = agora();
            if (zerou) m.memoriaProducao = std::max(m.memoriaProducao, picoDesdeZeroMiB());
            desenho.setPageTap(nullptr);
            m.producoes.push_back(t1 - t0 - tChao);
            m.paginas = desenho.document()->pageCount();
            t0 = agora();
            if (!chao.finish()) falha("raw floor file");
            m.desenho = std::min(m.desenho, tChao + agora() - t0);

            // the detail rows, the general index summary and each group's summary
            t0 = agora();
            m.linhas = passoBruto(bruta, c.Q_Relatorio);
            if (painel.resumoIndices) passoBruto(bruta, c.Q_ResmGRel);
            t1 = agora();
            double dados = t1 - t0, grupos = 0;
            if (painel.resumoIndices) {
                if (ultimas.empty()) ultimas = ultimasDosGrupos(c);
                grupos = resumosBrutos(bruta, c, ultimas);
            }
            if (dados + grupos < m.dados) {
                m.dados = dados + grupos;
                m.dadosGrupos = grupos;
                m.grupos = static_cast<long>(ultimas.size());
            }
        }
        m.producao = *std::min_element(m.producoes.begin(), m.producoes.end());
        if (medirDispositivo) {
            // The device alone, on the pages laid out in memory.
            r.v_sequencial_titulo = 0;
            c.Q_Relatorio.close();
            desenho.setDeviceType("Screen");
            const std::shared_ptr<vrep::Document> doc = desenho.produce();
            m.dispositivo = m.bruto = m.qpdf = 1e9;
            for (int i = 0; i < 3; ++i) {
                double t0 = agora();
                doc->writePdf(pasta + "/dispositivo.pdf");
                m.dispositivo = std::min(m.dispositivo, agora() - t0);
                t0 = agora();
                vbench::writeRawPdfFloor(*doc, pasta + "/bruto.pdf");
                m.bruto = std::min(m.bruto, agora() - t0);
            }
            const double t0 = agora();
            desenhoBruto(*doc, pasta + "/qpdf.pdf");
            m.qpdf = agora() - t0;
            desenho.setDeviceType("PDFFile");
        }
        if (resumo > 0) {
            // the per-group summary of the first groups, opened as the break footers do
            if (ultimas.empty()) ultimas = ultimasDosGrupos(c);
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
    if (tamanhos.empty()) tamanhos = {10000, 100000, 1000000};
    const int resumo = std::getenv("BENCH_RESUMO") ? std::atoi(std::getenv("BENCH_RESUMO")) : 0;
    QTemporaryDir pasta;
    bool ok = true;
    std::vector<Medida> medidas;
    std::printf("detailed client design to PDF, \"Todos\", one-year period, per-group index "
                "summaries %s; CPU time\n", std::getenv("BENCH_SEM_RESUMO") ? "unchecked" : "checked");
    for (size_t i = 0; i < tamanhos.size(); ++i) {
        const long n = tamanhos[i];
        std::printf("demo database with %ld titles\n", n);
        std::fflush(stdout);
        Medida m = medir(n, resumo, pasta.path(), i == 0);
        const double chao = m.dados + m.desenho;
        const double razao = m.producao / chao;
        std::printf("  %ld rows, %d pages, %ld break groups\n", m.linhas, m.paginas, m.grupos);
        std::printf("  production %.3f s; floors: data %.3f s + raw PDF %.3f s = %.3f s; "
                    "ratio %.2f (target <= 2.00)\n",
                    m.producao, m.dados, m.desenho, chao, razao);
        std::printf("  data floor: detail and general summary %.3f s, per-group summaries %.3f s\n",
                    m.dados - m.dadosGrupos, m.dadosGrupos);
        std::string cada;
        for (double p : m.producoes) {
            char t[32];
            std::snprintf(t, sizeof t, "%s%.3f", cada.empty() ? "" : ", ", p);
            cada += t;
        }
        std::printf("  productions (the best counts): %s s\n", cada.c_str());
        ok = ok && razao <= 2.0;
        if (i == 0) {
            const double d = m.dispositivo / m.bruto, q = m.qpdf / m.dispositivo;
            std::printf("  PDF device alone %.3f s, raw PDF floor %.3f s: ratio %.2f (target <= "
                        "3.00); QPdfWriter loop %.3f s: %.1f x slower (target >= 5)\n",
                        m.dispositivo, m.bruto, d, m.qpdf, q);
            ok = ok && d <= 3.0 && q >= 5.0;
        }
        std::printf("  peak memory so far %.0f MiB (target < 2048); during the production alone %.0f MiB\n",
                    m.memoria, m.memoriaProducao);
        ok = ok && m.memoria < 2048;
        std::fflush(stdout);
        medidas.push_back(m);
    }
    for (size_t i = 1; i < medidas.size(); ++i) {
        const Medida& a = medidas[i - 1];
        const Medida& b = medidas[i];
        const double titulos = double(b.titulos) / double(a.titulos);
        const double tempo = b.producao / a.producao;
        std::printf("growth %ld -> %ld titles (x%.1f): rows x%.2f, production time x%.2f "
                    "(target <= x%.1f); its floors: data x%.2f, raw PDF x%.2f\n",
                    a.titulos, b.titulos, titulos, double(b.linhas) / double(a.linhas), tempo,
                    1.1 * titulos, b.dados / a.dados, b.desenho / a.desenho);
        ok = ok && tempo <= 1.1 * titulos;
    }
    std::printf("%s\n", ok ? "targets met" : "TARGET MISSED");
    return ok ? 0 : 1;
}
