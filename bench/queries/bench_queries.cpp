// Opens the receivables detail query (Q_Relatorio, one-year period, "Todos") on demo
// databases of 10,000 and 100,000 titles and compares it with the same translated statement
// stepped through the bare SQLite API on a connection with the same routines registered and
// the same page cache and place of sorts as the engine's connection (read off that
// connection, so the floor follows the engine's settings).
// Then counts the stored-routine calls the statement makes, per routine, against the rows
// that need them.
//
// Targets: engine time <= 1.5 x bare time for each size; each routine called no more often
// than its rows need. Exit status 1 when a target is missed.
//
//   bench_queries [TITLES...]      (default: 10000 100000)
//
// BENCH_CACHE_PRAGMA="PRAGMA cache_size = -262144" runs that statement on every connection
// first (the engine's and the bare ones alike): with a small page cache the routines' per-row
// lookups miss the cache more often as the file grows, which bends the growth curve upwards.
#include <sqlite3.h>
#include <unistd.h>

#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "consultas_titulos_receber.h"
#include "db/connection.h"
#include "db/database.h"
#include "db/oracle_dialect.h"
#include "db/velto_db.h"
#include "connection_settings.h"
#include "demo_file.h"
#include "demo_generator.h"
#include "estado_painel_titulos_receber.h"
#include "execucao_titulos_receber.h"
#include "velto_routines.h"
#include "velto_schema.h"
#include "velto_engine.h"

namespace {

// CPU time of this process: both sides run on this thread, and the machine may be shared.
struct Clock {
    using time_point = double;
    static double now()
    {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    }
};

double segundos(double a, double b) { return b - a; }

void falha(const std::string& o_que)
{
    std::fprintf(stderr, "bench_queries: %s\n", o_que.c_str());
    std::exit(2);
}

std::string criarDemo(long titulos)
{
    std::string erro;
    const std::string arquivo = vbench::demoFile(titulos, "velto-bench-queries", &erro);
    if (arquivo.empty()) falha(erro);
    return arquivo;
}

const char* pragmaCache()
{
    static const char* p = std::getenv("BENCH_CACHE_PRAGMA");
    return p;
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

// The translated statement of the query's current text, bound with its parameter values.
sqlite3_stmt* prepararBruto(sqlite3* db, vdb::Query& q)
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
    return st;
}

// Steps every row and reads every column once.
long passar(sqlite3_stmt* st)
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
    return linhas;
}

// ---- counting the routines: each wrapper counts and forwards to the real routine on a
// second connection to the same file.

struct Contador {
    std::string nome;
    int argumentos;
    sqlite3_stmt* real = nullptr;
    long chamadas = 0;
};

void chamar(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    auto* c = static_cast<Contador*>(sqlite3_user_data(ctx));
    ++c->chamadas;
    for (int i = 0; i < argc; ++i) sqlite3_bind_value(c->real, i + 1, argv[i]);
    if (sqlite3_step(c->real) == SQLITE_ROW)
        sqlite3_result_value(ctx, sqlite3_column_value(c->real, 0));
    else
        sqlite3_result_error(ctx, "routine failed", -1);
    sqlite3_reset(c->real);
}

const char* const kRotinas[][2] = {
    {"VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO", "2"},
    {"VELTO_FIN.PKG_TITULO_RECEBER.VALOR_RECEBIDO", "2"},
    {"VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO", "2"},
    {"VELTO_FIN.PKG_TITULO_RECEBER.VALOR_MULTA", "2"},
    {"VELTO_FIN.PKG_TITULO_RECEBER.VALOR_MORA", "2"},
    {"VELTO_FIN.PKG_TITULO_RECEBER.VALOR_DESCONTO", "2"},
    {"VELTO_FIN.PKG_CLIENTE.LIMITE_CREDITO", "1"},
    {"VELTO_FIN.NEGOCIADO_BORDERO", "1"},
};

struct Medida {
    long titulos = 0, linhas = 0;
    std::string como;  // the connections' settings
    double motor = 0, bruto = 0;
    bool chamadasOk = true;
};

Medida medir(long titulos)
{
    Medida m;
    m.titulos = titulos;
    const std::string arquivo = criarDemo(titulos);
    velto_db_handle* h = velto_db_open(arquivo.c_str(), "VELTO");
    if (!h) falha(velto_db_last_error());
    if (pragmaCache() && velto_db_exec(h, pragmaCache()) != 0) falha(velto_db_last_error());
    {
        vdb::Database data("Data_Base");
        data.attachHandle(h);
        EstadoPainelTitulosReceber painel;
        painel.rgSituacao = 2;  // Todos
        painel.cheques = false;
        painel.dataFinalValor = velto::demoReferenceDate();
        painel.dataInicialValor = velto::demoReferenceDate() - 365;
        painel.dataBaseValor = velto::demoReferenceDate();
        ConsultasTitulosReceber c(painel);
        c.guardarTextos();
        ExecucaoTitulosReceber run(c, painel);
        run.executar();  // prepares texts and IN-list; also warms the caches

        const vbench::ConnectionSettings como = vbench::settingsOf(data.connection().raw());
        m.como = como.describe();
        sqlite3* bruta = abrirBruta(arquivo, como);
        copiarClausulaIn(bruta);
        if (std::getenv("BENCH_PLAN")) {
            const vdb::Translation t = vdb::translateOracle(c.Q_Relatorio.sqlText());
            sqlite3_stmt* plano = nullptr;
            sqlite3_prepare_v2(bruta, ("EXPLAIN QUERY PLAN " + t.sql).c_str(), -1, &plano, nullptr);
            while (plano && sqlite3_step(plano) == SQLITE_ROW)
                std::printf("    plan %d %d %s\n", sqlite3_column_int(plano, 0), sqlite3_column_int(plano, 1),
                            reinterpret_cast<const char*>(sqlite3_column_text(plano, 3)));
            sqlite3_finalize(plano);
        }

        // alternate the two, best of five each
        m.motor = m.bruto = 1e9;
        for (int i = 0; i < 5; ++i) {
            auto t0 = Clock::now();
            c.Q_Relatorio.close();
            c.Q_Relatorio.open();
            auto t1 = Clock::now();
            m.motor = std::min(m.motor, segundos(t0, t1));
            m.linhas = c.Q_Relatorio.recordCount();

            t0 = Clock::now();
            sqlite3_stmt* st = prepararBruto(bruta, c.Q_Relatorio);
            const long linhas = passar(st);
            sqlite3_finalize(st);
            t1 = Clock::now();
            m.bruto = std::min(m.bruto, segundos(t0, t1));
            if (linhas != m.linhas) falha("the two runs returned different row counts");
        }

        // routine calls, on a third connection whose routines count and forward
        sqlite3* contadora = abrirBruta(arquivo, como);
        sqlite3* real = abrirBruta(arquivo, como);
        copiarClausulaIn(contadora);
        std::vector<Contador> contadores;
        contadores.reserve(std::size(kRotinas));
        for (const auto& r : kRotinas) {
            Contador k{r[0], std::atoi(r[1])};
            const std::string sql = std::string("SELECT \"") + r[0] + "\"(" +
                                    (k.argumentos == 2 ? "?1, ?2" : "?1") + ")";
            if (sqlite3_prepare_v2(real, sql.c_str(), -1, &k.real, nullptr) != SQLITE_OK)
                falha(sqlite3_errmsg(real));
            contadores.push_back(k);
        }
        for (auto& k : contadores)
            sqlite3_create_function_v2(contadora, k.nome.c_str(), k.argumentos, SQLITE_UTF8, &k,
                                       chamar, nullptr, nullptr, nullptr);
        sqlite3_stmt* st = prepararBruto(contadora, c.Q_Relatorio);
        passar(st);
        sqlite3_finalize(st);

        // rows by kind, from the result
        long abertos = 0, instrucoes = 0, comBordero = 0, atualizadas = 0;
        vdb::Query& q = c.Q_Relatorio;
        for (q.first(); !q.eof(); q.next()) {
            const bool a = q.fieldByName("TIPO").asString() == "A";
            const bool bi = !a && q.fieldByName("TIPO_LIQUIDACAO").asString() == "RT" &&
                            q.fieldByName("TIPO_BAIXA").isNull();
            abertos += a;
            instrucoes += bi;
            comBordero += !q.fieldByName("NEGOCIADO_BORDERO").isNull();
            atualizadas += q.fieldByName("TIPO_LIQUIDACAO").asString() != "RT" || bi;
        }
        std::map<std::string, long> precisa = {
            // one per row at level 4
            {"VELTO_FIN.PKG_CLIENTE.LIMITE_CREDITO", m.linhas},
            // open items only (the DECODE evaluates the chosen branch alone)
            {"VELTO_FIN.PKG_TITULO_RECEBER.VALOR_MULTA", abertos},
            {"VELTO_FIN.PKG_TITULO_RECEBER.VALOR_MORA", abertos},
            // with "Todos" no discount is needed
            {"VELTO_FIN.PKG_TITULO_RECEBER.VALOR_DESCONTO", 0},
            // open rows and instruction write-offs; receipts deliver 0
            {"VELTO_FIN.PKG_TITULO_RECEBER.VALOR_RECEBIDO", abertos + instrucoes},
            {"VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO", atualizadas},
            {"VELTO_FIN.NEGOCIADO_BORDERO", comBordero},
        };
        std::printf("  routine calls for %ld rows (%ld open, %ld write-offs by instruction):\n",
                    m.linhas, abertos, instrucoes);
        for (auto& k : contadores) {
            auto it = precisa.find(k.nome);
            if (it != precisa.end()) {
                const bool ok = k.chamadas <= it->second;
                m.chamadasOk = m.chamadasOk && ok;
                std::printf("    %-48s %8ld  (rows need %ld)%s\n", k.nome.c_str(), k.chamadas,
                            it->second, ok ? "" : "  TOO MANY");
            } else {
                // open value: one per result row at level 3, the open-value test of each
                // candidate title, its open rows and two per instruction write-off
                const long fixas = m.linhas + abertos + 2 * instrucoes;
                const long testes = k.chamadas - fixas;
                const bool ok = testes >= 0 && testes <= titulos;
                m.chamadasOk = m.chamadasOk && ok;
                std::printf("    %-48s %8ld  (rows need %ld, plus %ld open-value tests of "
                            "candidate titles, at most one per title)%s\n",
                            k.nome.c_str(), k.chamadas, fixas, testes, ok ? "" : "  TOO MANY");
            }
            sqlite3_finalize(k.real);
        }
        sqlite3_close(contadora);
        sqlite3_close(real);
        sqlite3_close(bruta);
    }
    velto_db_close(h);
    std::remove(arquivo.c_str());
    return m;
}

}  // namespace

int main(int argc, char** argv)
{
    velto::setUpEngine();
    std::vector<long> tamanhos;
    for (int i = 1; i < argc; ++i) tamanhos.push_back(std::atol(argv[i]));
    if (tamanhos.empty()) tamanhos = {10000, 100000};
    bool ok = true;
    if (pragmaCache()) std::printf("every connection first runs: %s\n", pragmaCache());
    std::vector<Medida> medidas;
    for (long n : tamanhos) {
        std::printf("demo database with %ld titles\n", n);
        Medida m = medir(n);
        std::printf("  engine's connection and bare one: %s\n", m.como.c_str());
        const double razao = m.motor / m.bruto;
        std::printf("  Q_Relatorio open: %.3f s CPU, bare SQLite: %.3f s CPU, ratio %.2f (target <= 1.50), "
                    "%ld rows\n",
                    m.motor, m.bruto, razao, m.linhas);
        ok = ok && razao <= 1.5 && m.chamadasOk;
        medidas.push_back(m);
    }
    for (size_t i = 1; i < medidas.size(); ++i)
        std::printf("growth %ld -> %ld titles: time x%.2f, rows x%.2f\n", medidas[i - 1].titulos,
                    medidas[i].titulos, medidas[i].motor / medidas[i - 1].motor,
                    double(medidas[i].linhas) / double(medidas[i - 1].linhas));
    std::printf("%s\n", ok ? "targets met" : "TARGET MISSED");
    return ok ? 0 : 1;
}
