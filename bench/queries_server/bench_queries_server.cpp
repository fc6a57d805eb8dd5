// Opens the receivables detail query (Q_Relatorio, one-year period, "Todos") on a
// PostgreSQL server holding the demo data (100,000 titles by default) and compares it with
// the same translated statement, with the same parameter values and the same IN-list rows,
// prepared and executed by psql with its output discarded ("\timing" of EXECUTE). Then
// checks that the rows and amounts are those of the same run on the embedded database.
//
// Then produces the report itself (detailed client design, per-group index summaries, to
// PDF) on both databases and compares the texts of the two files: every row and amount of
// the report the same on both backends.
//
// Target: engine time <= 2 x psql time (wall clock: the work is in the server's process).
// Exit status 1 when the target is missed or the results differ; 0 with a line saying so
// when no PostgreSQL server programs are installed.
//
//   bench_queries_server [TITLES]
//
// The server is a throw-away cluster (scripts/pg-cluster.sh), removed at the end.
#include <sqlite3.h>

#include <QApplication>
#include <QDateTime>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "consultas_titulos_receber.h"
#include "db/connection.h"
#include "db/database.h"
#include "db/date_time.h"
#include "db/field.h"
#include "db/oracle_dialect.h"
#include "db/param.h"
#include "db/velto_db.h"
#include "demo_file.h"
#include "demo_generator.h"
#include "estado_painel_titulos_receber.h"
#include "execucao_titulos_receber.h"
#include "relatorios_titulos_receber.h"
#include "velto_routines.h"
#include "velto_schema.h"
#include "velto_server.h"
#include "velto_engine.h"

namespace {

std::string g_parar, g_pasta;  // the command that stops the throw-away server, its folder

double agora()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

[[noreturn]] void falha(const std::string& o_que)
{
    std::fprintf(stderr, "bench_queries_server: %s\n", o_que.c_str());
    std::exit(2);
}

std::string saida(const std::string& comando, int* status = nullptr)
{
    std::string out;
    FILE* p = ::popen(comando.c_str(), "r");
    if (!p) falha("cannot run " + comando);
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int st = ::pclose(p);
    if (status) *status = st;
    return out;
}

std::string literal(const std::string& s)
{
    std::string r = "'";
    for (char c : s) {
        r += c;
        if (c == '\'') r += '\'';
    }
    return r + "'";
}

std::string tipo(unsigned oid)
{
    switch (oid) {
    case 20: return "bigint";
    case 1700: return "numeric";
    case 1114: return "timestamp";
    case 17: return "bytea";
    default: return "unknown";
    }
}

std::string criarDemo(long titulos)
{
    std::string erro;
    const std::string arquivo = vbench::demoFile(titulos, "velto-bench-server", &erro);
    if (arquivo.empty()) falha(erro);
    return arquivo;
}

struct Resultado {
    long linhas = 0;
    double aberto = 0, atualizado = 0, liquido = 0, recebido = 0;
    double producao = 0;  // s, the report to PDF
    int paginas = 0;
    std::string texto;    // pdftotext of the report
};

// Runs the report's detail query on `conexao` (a file or a postgresql:// URL) as the panel
// of the benchmark sets it; `antes` sees the run before the timing.
template <typename F>
Resultado rodar(const std::string& conexao, F&& depois)
{
    velto_db_handle* h = velto_db_open(conexao.c_str(), "VELTO");
    if (!h) falha(velto_db_last_error());
    Resultado r;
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
        run.executar();
        vdb::Query& q = c.Q_Relatorio;
        r.linhas = q.recordCount();
        for (q.first(); !q.eof(); q.next()) {
            r.aberto += q.fieldByName("VALOR_ABERTO").asFloat();
            r.atualizado += q.fieldByName("VALOR_ATUALIZADO").asFloat();
            r.liquido += q.fieldByName("VALOR_LIQUIDO").asFloat();
            r.recebido += q.fieldByName("VALOR_RECEBIDO").asFloat();
        }
        depois(data, c);

        // The report to PDF, printed at a fixed time so that both files may be compared.
        RelatoriosTitulosReceber rel(c, painel);
        vrep::Report& desenho = rel.ppRelatorioCliente;
        desenho.setPrintDateTime(QDateTime(QDate(2024, 6, 28), QTime(12, 0)));
        desenho.setDeviceType("PDFFile");
        char nome[] = "/tmp/velto-bench-server-pdf-XXXXXX";
        const int fd = mkstemp(nome);
        if (fd < 0) falha("mkstemp");
        ::close(fd);
        desenho.setTextFileName(QString::fromLocal8Bit(nome));
        c.Q_Relatorio.close();
        const double t0 = agora();
        desenho.print();
        r.producao = agora() - t0;
        r.paginas = desenho.document()->pageCount();
        r.texto = saida(std::string("pdftotext -layout '") + nome + "' -");
        std::remove(nome);
    }
    velto_db_close(h);
    return r;
}

bool iguais(double a, double b) { return std::fabs(a - b) < 0.005; }

}  // namespace

int main(int argc, char** argv)
{
    velto::setUpEngine();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const long titulos = argc > 1 ? std::atol(argv[1]) : 100000;
    const std::string script = std::string(VELTO_SOURCE_DIR) + "/scripts/pg-cluster.sh";
    int st = 0;
    saida("bash '" + script + "' available", &st);
    if (st != 0) {
        std::printf("PostgreSQL server programs are not installed: benchmark skipped\n");
        return 0;
    }
    // The cluster's parameters go into this process's environment (libpq reads them).
    const std::string env = saida("bash '" + script + "' start", &st);
    if (st != 0) falha("cannot start a PostgreSQL cluster");
    std::string dir;
    {
        std::istringstream in(env.substr(env.find("export ") + 7));
        std::string par;
        while (in >> par) {
            const size_t eq = par.find('=');
            if (eq == std::string::npos) continue;
            std::string v = par.substr(eq + 1);
            if (!v.empty() && v.front() == '\'') v = v.substr(1, v.size() - 2);
            ::setenv(par.substr(0, eq).c_str(), v.c_str(), 1);
            if (par.compare(0, eq, "VELTO_PG_DIR") == 0) dir = v;
        }
    }
    // The server goes when the program ends, also through falha() (exit).
    g_parar = "bash '" + script + "' stop '" + dir + "'";
    g_pasta = dir;
    std::atexit([] {
        // BENCH_KEEP=1 leaves the server running for a look at the plans.
        if (std::getenv("BENCH_KEEP")) std::printf("server left running in %s\n", g_pasta.c_str());
        else std::system(g_parar.c_str());
    });

    std::printf("demo database with %ld titles\n", titulos);
    const std::string arquivo = criarDemo(titulos);
    const std::string url = "postgresql:///velto";
    {
        vdb::ServerParams where;
        where.url = url;
        vdb::Connection* s = vdb::Connection::openServer(where, "VELTO");
        sqlite3* fonte = nullptr;
        sqlite3_open_v2(arquivo.c_str(), &fonte, SQLITE_OPEN_READONLY, nullptr);
        const double t0 = agora();
        velto::installOnServer(*s, fonte);
        std::printf("  copied onto the server in %.1f s\n", agora() - t0);
        sqlite3_close(fonte);
        vdb::Connection::destroy(s);
    }

    const Resultado embutido = rodar(arquivo, [](vdb::Database&, ConsultasTitulosReceber&) {});
    double motor = 1e9, psql = 1e9;
    const Resultado servidor = rodar(url, [&](vdb::Database& data, ConsultasTitulosReceber& c) {
        vdb::Query& q = c.Q_Relatorio;
        for (int i = 0; i < 3; ++i) {
            const double t0 = agora();
            q.close();
            q.open();
            motor = std::min(motor, agora() - t0);
        }
        // The same statement through psql: the session's IN-list rows, then PREPARE and
        // EXECUTE with the engine's parameter values.
        const vdb::Translation& t = vdb::translateCached(q.sqlText(), vdb::SqlTarget::PostgreSQL);
        std::ostringstream sql;
        sql << "\\set ON_ERROR_STOP 1\n"
               "SET search_path = velto_dialect, oracle, pg_catalog, public;\n"
               "SET DateStyle = ISO, DMY;\n"
               "SELECT set_config('velto.user', 'VELTO', false);\n";
        vdb::Query in("Data_Base");
        in.setSqlText("SELECT CHAVE, NUMERO, DATA, CARACTER FROM VELTO.CLAUSULA_IN");
        in.open();
        for (in.first(); !in.eof(); in.next()) {
            sql << "INSERT INTO velto.clausula_in (chave, numero, data, caracter) VALUES (";
            for (int k = 0; k < 4; ++k) {
                vdb::Field& f = in.field(k);
                sql << (k ? ", " : "");
                if (f.isNull()) {
                    sql << "NULL";
                } else if (k == 2) {
                    int y, m, d, hh, mi, ss;
                    vdb::decodeDateTime(f.asDateTime(), y, m, d, hh, mi, ss);
                    char buf[40];
                    std::snprintf(buf, sizeof buf, "'%04d-%02d-%02d %02d:%02d:%02d'", y, m, d, hh, mi, ss);
                    sql << buf;
                } else if (k == 3) {
                    sql << literal(f.asString());
                } else {
                    char buf[40];
                    std::snprintf(buf, sizeof buf, "%.17g", f.asFloat());
                    sql << buf;
                }
            }
            sql << ");\n";
        }
        std::vector<vdb::ServerValue> valores;
        for (const std::string& n : t.params) valores.push_back(vdb::serverValueOf(q.paramByName(n)));
        sql << "PREPARE q(";
        for (size_t k = 0; k < valores.size(); ++k) sql << (k ? ", " : "") << tipo(valores[k].type);
        sql << ") AS " << t.sql << ";\n\\o /dev/null\n\\timing on\n";
        std::string execute = "EXECUTE q(";
        for (size_t k = 0; k < valores.size(); ++k)
            execute += std::string(k ? ", " : "") + (valores[k].null ? "NULL" : literal(valores[k].text));
        execute += ");\n";
        for (int i = 0; i < 3; ++i) sql << execute;
        const std::string arq = dir + "/bench.sql";
        std::ofstream(arq) << sql.str();
        const std::string out = saida("psql -X -q -f '" + arq + "' 2>&1");
        std::istringstream linhas(out);
        std::string l;
        int medidas = 0;
        while (std::getline(linhas, l))
            if (l.rfind("Time: ", 0) == 0) {
                psql = std::min(psql, std::atof(l.c_str() + 6) / 1000.0);
                ++medidas;
            }
        if (medidas != 3) falha("psql did not run the statement:\n" + out);
    });
    std::remove(arquivo.c_str());

    const double razao = motor / psql;
    std::printf("  Q_Relatorio open: %.3f s, psql EXECUTE: %.3f s, ratio %.2f (target <= 2.00), "
                "%ld rows\n", motor, psql, razao, servidor.linhas);
    const bool mesmos = servidor.linhas == embutido.linhas &&
                        iguais(servidor.aberto, embutido.aberto) &&
                        iguais(servidor.atualizado, embutido.atualizado) &&
                        iguais(servidor.liquido, embutido.liquido) &&
                        iguais(servidor.recebido, embutido.recebido);
    std::printf("  rows and amounts (open %.2f, updated %.2f, net %.2f, received %.2f) %s the "
                "embedded database's\n", servidor.aberto, servidor.atualizado, servidor.liquido,
                servidor.recebido, mesmos ? "equal" : "DIFFER FROM");
    if (!mesmos)
        std::printf("  embedded: %ld rows, open %.2f, updated %.2f, net %.2f, received %.2f\n",
                    embutido.linhas, embutido.aberto, embutido.atualizado, embutido.liquido,
                    embutido.recebido);
    const bool relatorioIgual = servidor.texto == embutido.texto && !servidor.texto.empty();
    std::printf("  report to PDF: %d pages in %.1f s on the server, %d pages in %.1f s embedded; "
                "texts %s\n", servidor.paginas, servidor.producao, embutido.paginas,
                embutido.producao, relatorioIgual ? "identical" : "DIFFER");
    if (!relatorioIgual) {
        std::ofstream("/tmp/velto-bench-report-server.txt") << servidor.texto;
        std::ofstream("/tmp/velto-bench-report-embedded.txt") << embutido.texto;
        std::printf("  texts kept in /tmp/velto-bench-report-{server,embedded}.txt\n");
    }
    const bool ok = razao <= 2.0 && mesmos && relatorioIgual;
    std::printf("%s\n", ok ? "targets met" : "TARGET MISSED");
    return ok ? 0 : 1;
}
