// Every combination of text variant, break, situation and period kind opens on the demo
// database: the detail query, both index summaries (the per-group one for a first and a
// last group), the abatement listing of a title with abatements, and the quotations.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>

#include "aviso_relatorio.h"
#include "consultas_titulos_receber.h"
#include "db/database.h"
#include "db/velto_db.h"
#include "demo_generator.h"
#include "estado_painel_titulos_receber.h"
#include "execucao_titulos_receber.h"
#include "velto_routines.h"
#include "velto_schema.h"

namespace {

// Path of the temporary database file shared by every test in the suite. SetUpTestSuite fills it
// once and TearDownTestSuite deletes the file.
std::string gArquivo;

// The parameters are (variant, break, situation, period kind). Bit 1 of the variant signs on as
// the restricted user and bit 2 turns cheques on, so variants 0 to 3 read Relatorio, Permissao,
// Cheque and ChequePermissao.
class Demo : public ::testing::TestWithParam<std::tuple<int, int, int, int>> {
public:
    static void SetUpTestSuite()
    {
        // mkstemp rewrites the trailing XXXXXX in place, so the name must be a writable array and
        // not a string literal.
        char nome[] = "/tmp/velto-receber-demo-XXXXXX";
        const int fd = mkstemp(nome);
        // The descriptor is closed at once and only the unique name is kept; SQLite opens the file
        // by that name.
        ASSERT_GE(fd, 0);
        ::close(fd);
        gArquivo = nome;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(gArquivo.c_str(), &db), SQLITE_OK);
        std::string erro;
        // The schema, routines and 400 demo titles are built once per suite, so each of the 144
        // combinations only opens the finished file.
        ASSERT_EQ(velto::createSchema(db, &erro), SQLITE_OK) << erro;
        ASSERT_EQ(velto::registerRoutines(db, "VELTO"), SQLITE_OK);
        velto::DemoOptions opcoes;
        opcoes.titles = 400;
        ASSERT_TRUE(velto::generateDemo(db, opcoes, nullptr, &erro)) << erro;
        sqlite3_close(db);
    }
    static void TearDownTestSuite() { std::remove(gArquivo.c_str()); }
};

TEST_P(Demo, QueriesOpen)
{
    const auto [variante, quebra, situacao, periodo] = GetParam();
    // Variants 1 and 3 sign on as VENDEDOR, and 0 and 2 as VELTO; the check on visualizarRegioes
    // below depends on that user.
    const bool restrita = variante & 1;
    velto_db_handle* h = velto_db_open(gArquivo.c_str(), restrita ? "VENDEDOR" : "VELTO");
    ASSERT_NE(h, nullptr) << velto_db_last_error();
    {
        // The Database lives only inside this inner block, so it is destroyed before
        // velto_db_close releases the handle it attached.
        vdb::Database data("Data_Base");
        data.attachHandle(h);
        EstadoPainelTitulosReceber painel;
        painel.cheques = variante & 2;
        painel.rgQuebra = quebra;
        painel.rgSituacao = situacao;
        painel.rgPeriodo = periodo;
        // The period covers the 365 days up to the demo's reference date, which is also the base
        // date.
        painel.dataInicialValor = velto::demoReferenceDate() - 365;
        painel.dataFinalValor = velto::demoReferenceDate();
        painel.dataBaseValor = velto::demoReferenceDate();
        painel.contrato = painel.previsoes = true;
        ConsultasTitulosReceber c(painel);
        c.guardarTextos();
        // visualizarRegioes must return 0 exactly when the restricted user is signed on, and
        // non-zero otherwise.
        ASSERT_EQ(c.visualizarRegioes() == 0, restrita);
        ExecucaoTitulosReceber run(c, painel);
        ASSERT_NO_THROW(run.executar());
        ASSERT_GT(c.Q_Relatorio.recordCount(), 0);
        run.layoutDetalhado();
        c.Q_ResmGRel.open();
        EXPECT_GT(c.Q_ResmGRel.recordCount(), 0);
        // The per-group summary is opened on the first and then on the last detail row, so both
        // ends of the grouping are checked.
        for (bool ultimo : {false, true}) {
            if (ultimo) c.Q_Relatorio.last(); else c.Q_Relatorio.first();
            c.abrir_resumo_quebra();
            // a group may have no summary line (a group of write-offs by instruction, or
            // of titles without an agent); TOTAL_LINHAS is the sum of linhas on every line
            int64_t linhas = 0;
            vdb::Query& r = c.Q_ResumoRel;
            // The first pass sums linhas over all lines, and the second checks every line's
            // TOTAL_LINHAS against that sum; an empty summary passes without any check.
            for (r.first(); !r.eof(); r.next()) linhas += r.fieldByName("linhas").asInteger();
            for (r.first(); !r.eof(); r.next())
                EXPECT_EQ(r.fieldByName("TOTAL_LINHAS").asInteger(), linhas);
        }
        bool abatimento = false;
        // The loop stops at the first detail row with a positive ABATIMENTO. Closing first makes
        // open run the abatement query again even if it was left active.
        for (c.Q_Relatorio.first(); !c.Q_Relatorio.eof() && !abatimento; c.Q_Relatorio.next())
            if (c.Q_Relatorio.fieldByName("ABATIMENTO").asFloat() > 0) {
                c.Q_Abatimento.close();
                c.Q_Abatimento.open();
                abatimento = true;
            }
        // Quotations are opened for the base date; only their becoming active is checked.
        c.abrirCotacoes(painel.dataBaseValor.value());
        EXPECT_TRUE(c.Q_SubRelatorio.active());
    }
    velto_db_close(h);
}

// Builds names such as "ChequePermissao_Quebra2_Situacao1_Periodo0", with the first tuple element
// indexing the four variant names.
std::string NomeCombinacao(const ::testing::TestParamInfo<std::tuple<int, int, int, int>>& info)
{
    static const char* const variantes[] = {"Relatorio", "Permissao", "Cheque", "ChequePermissao"};
    return std::string(variantes[std::get<0>(info.param)]) + "_Quebra" +
           std::to_string(std::get<1>(info.param)) + "_Situacao" +
           std::to_string(std::get<2>(info.param)) + "_Periodo" + std::to_string(std::get<3>(info.param));
}

// Range is half-open: variants 0–3, breaks 0–3, situations 0–2 and period kinds 0–2 give 4×4×3×3 =
// 144 combinations.
INSTANTIATE_TEST_SUITE_P(Combinacoes, Demo,
                         ::testing::Combine(::testing::Range(0, 4), ::testing::Range(0, 4),
                                            ::testing::Range(0, 3), ::testing::Range(0, 3)),
                         NomeCombinacao);

}  // namespace
