// The query part of the report run: its checks and messages, the IN-list keys, the choice
// of texts, the parameters, the section switches and the line removal.
#include "relatorio_teste.h"

#include <cmath>

#include "db/engine_error.h"
#include "session_routines.h"
#include "sql_sections.h"
#include "textos_sql.h"

namespace {

// A plain fixture: RelatorioTeste supplies base, painel, consultas, preparar and detalhe, which
// every test here uses.
class Execucao : public ::testing::Test, public RelatorioTeste {};

// One refusal case: a panel change, the exact text the AvisoRelatorio must carry, and the control
// it focuses ("" when none).
struct CasoAviso {
    const char* nome;
    std::function<void(EstadoPainelTitulosReceber&)> muda;
    const char* mensagem;
    const char* foco;
};

class Avisos : public ::testing::TestWithParam<CasoAviso>, public RelatorioTeste {};

TEST_P(Avisos, RefusedWithTheMessage)
{
    // One default title is created so that the run would find data unless the case's change rules
    // it out; the SemDados case relies on this.
    base.titulo({});
    GetParam().muda(painel);
    // preparar runs after the change, so the queries are built from the changed panel.
    preparar();
    try {
        // Only AvisoRelatorio is caught. Any other exception fails the test, and reaching FAIL
        // means the run raised no warning at all.
        ExecucaoTitulosReceber(*consultas, painel).executar();
        FAIL() << "the run went through";
    } catch (const AvisoRelatorio& a) {
        EXPECT_STREQ(a.what(), GetParam().mensagem);
        EXPECT_EQ(a.foco(), GetParam().foco);
    }
}

// Messages are compared byte for byte with EXPECT_STREQ, so any change to their wording in the run
// must be copied here exactly. In SemDados both dates fall in 2030, which leaves the default title
// out of the period and triggers the no-data message.
INSTANTIATE_TEST_SUITE_P(
    Casos, Avisos,
    ::testing::Values(
        CasoAviso{"SemDataInicial", [](auto& p) { p.dataInicialValor.reset(); },
                  "A data inicial e a final não pode estar em branco!", ""},
        CasoAviso{"SemDataFinal", [](auto& p) { p.dataFinalValor.reset(); },
                  "A data inicial e a final não pode estar em branco!", ""},
        CasoAviso{"FinalAntesDaInicial",
                  [](auto& p) { p.dataInicialValor = dia(2, 1, 2024); p.dataFinalValor = dia(1, 1, 2024); },
                  "A data inici al não pode ser maior que a final!", ""},
        CasoAviso{"SemOrigem",
                  [](auto& p) { p.adiantamento = p.contrato = p.conversao = p.diversos = p.faturamento = p.previsoes = false; },
                  "É necessário informar ao menos uma Origem de título, por vafor verifique.",
                  "chkOrigemAdiantamento"},
        // a leading zero names the same species
        CasoAviso{"EspecieNosDoisMemos", [](auto& p) { p.memoEspecies = "1\n2"; p.memoEspeciesDesc = "02"; },
                  "Existem espécies de título iguais informadas nos campos \"Espécies\" e \"Espécies a "
                  "Desconsiderar\", por vafor verifique.",
                  "mmEspecies"},
        CasoAviso{"SemDados", [](auto& p) { p.dataInicialValor = dia(1, 1, 2030); p.dataFinalValor = dia(1, 1, 2030); },
                  "ATENÇÃO: Não há dados a serem impressos.", ""}),
    [](const auto& info) { return std::string(info.param.nome); });

// Equal start and end dates are accepted, since only a start after the end is refused. Considered
// species 2 and disregarded species 1 do not clash, so the one species-2 title due that day yields
// exactly one detail row.
TEST_F(Execucao, SameDayPeriodAndDistinctSpeciesPass)
{
    base.titulo({.vencimento = dia(10, 1, 2024), .especie = 2});
    painel.dataInicialValor = painel.dataFinalValor = dia(10, 1, 2024);
    painel.memoEspecies = "2";
    painel.memoEspeciesDesc = "1";
    EXPECT_EQ(detalhe().size(), 1u);
}

// The base date: the field when it holds a date and is enabled, else the server's day.
TEST_F(Execucao, BaseDate)
{
    base.titulo({});
    preparar();
    ExecucaoTitulosReceber run(*consultas, painel);
    // The fixture's base date 30/06/2024 comes back unchanged when the field is enabled and holds
    // a date.
    EXPECT_DOUBLE_EQ(run.validarDatas(), dia(30, 6, 2024));
    // A time of day is dropped: 30/06/2024 plus 0.75 still gives 30/06/2024.
    painel.dataBaseValor = dia(30, 6, 2024) + 0.75;
    EXPECT_DOUBLE_EQ(run.validarDatas(), dia(30, 6, 2024));
    painel.dataBaseHabilitadaValor = false;
    // When the field is disabled or empty, the result is the server's date floored to a whole day;
    // the test compares it with a second call made just after.
    EXPECT_DOUBLE_EQ(run.validarDatas(), std::floor(GetDataServidor()));
    painel.dataBaseHabilitadaValor = true;
    painel.dataBaseValor.reset();
    EXPECT_DOUBLE_EQ(run.validarDatas(), std::floor(GetDataServidor()));
}

// IN-list keys: one entry per non-blank memo line (0 for a line that is no number), the
// origin letters in the boxes' order; the all-companies flag.
TEST_F(Execucao, ListFiltersReachTheInListTable)
{
    base.titulo({});
    painel.memoEmpresa = "1\n\n  3 \nabc\n";
    painel.memoEspecies = "2";
    painel.contrato = true;
    preparar();
    ExecucaoTitulosReceber run(*consultas, painel);
    // publicarListas writes the IN-list rows into VELTO.CLAUSULA_IN and sets todasEmpresas from
    // the company memo.
    run.publicarListas();
    EXPECT_EQ(run.todasEmpresas(), 0);
    vdb::Query q;
    q.setSqlText("SELECT CHAVE, NUMERO, CARACTER FROM VELTO.CLAUSULA_IN ORDER BY CHAVE, NUMERO, CARACTER");
    q.open();
    std::vector<std::string> r;
    for (const auto& l : Linhas(q)) r.push_back(l.txt("CHAVE") + ":" + l.txt("NUMERO") + l.txt("CARACTER"));
    // Trace: the company memo "1\n\n  3 \nabc\n" gives key 2 with 1, 3 and 0 for "abc", and skips
    // the blank line. The species memo "2" gives key 3 with number 2. Key 5 holds five origin
    // letters. The ORDER BY lists them sorted, not in box order.
    EXPECT_EQ(r, (std::vector<std::string>{"2:0", "2:1", "2:3", "3:2", "5:A", "5:D", "5:F", "5:O", "5:T"}));
    // Spaces and line breaks only, so every line is blank and todasEmpresas becomes 1.
    painel.memoEmpresa = " \n ";
    run.publicarListas();
    EXPECT_EQ(run.todasEmpresas(), 1);
}

// The texts a run copies in: the kept text without cheques, or the cheque texts, plain or
// restricted by the user's VISUALIZAR_REGIOES (a user without a row counts as 0).
TEST_F(Execucao, TextChoice)
{
    // One text-choice case: the user's VISUALIZAR_REGIOES, whether cheques are on, and the names
    // of the expected detail, per-group and general texts.
    struct Caso {
        int regioes;  // -1: no row for the user
        bool cheques;
        const char* detalhe;
        const char* resumo;
        const char* geral;
    };
    // Region values 1 and 2 both keep the plain texts, while 0 and a missing row both pick the
    // Permissao texts. With cheques on, the cheque texts are used instead, in their permission
    // version for 0.
    const Caso casos[] = {
        {1, false, "Q_Relatorio", "Q_ResumoRel", "Q_ResmGRel"},
        {2, false, "Q_Relatorio", "Q_ResumoRel", "Q_ResmGRel"},
        {0, false, "Q_RelatorioPermissao", "Q_ResumoRelPermissao", "Q_ResmGRelPermissao"},
        {-1, false, "Q_RelatorioPermissao", "Q_ResumoRelPermissao", "Q_ResmGRelPermissao"},
        {1, true, "Q_Titulo_Cheque", "Q_ResumoTitCheque", "Q_ResmGTitCheque"},
        {0, true, "Q_Titulo_Cheque_Permissao", "Q_ResumoTitChequePermissao", "Q_ResmGTitChequePermissao"},
    };
    base.titulo({});
    for (const auto& c : casos) {
        // The user row is written on every pass. For -1 it is then deleted, so the user has no row
        // at all.
        base.usuario("VELTO", c.regioes, true, {}, {1});
        if (c.regioes < 0) base.exec("DELETE FROM VELTO_RH.FUNCIONARIO");
        painel.cheques = c.cheques;
        // Break 2 must put "REPRESENTANTE,SACADO" where %QUEBRA% stands in the detail text; the
        // two summaries are compared with their stored texts unchanged.
        painel.rgQuebra = 2;
        painel.rgSituacao = 2;
        preparar();
        ExecucaoTitulosReceber run(*consultas, painel);
        // validarDatas is called before prepararTextos, and the steps are called one by one in
        // this order.
        run.validarDatas();
        run.prepararTextos();
        EXPECT_EQ(consultas->Q_Relatorio.sqlText(),
                  SubstituiTodos(TextoSql(c.detalhe), "%QUEBRA%", "REPRESENTANTE,SACADO"))
            << c.detalhe;
        EXPECT_EQ(consultas->Q_ResumoRel.sqlText(), TextoSql(c.resumo));
        EXPECT_EQ(consultas->Q_ResmGRel.sqlText(), TextoSql(c.geral));
    }
}

// Parameters bound from the panel and copied by name into the summaries.
TEST_F(Execucao, ParametersAndTheirCopy)
{
    base.titulo({});
    // CNPJ "0" leaves CLIENTE null, and the matrix CNPJ "100" is bound as text.
    painel.cnpjClienteTexto = "0";
    painel.cnpjMatrizTexto = "100";
    // Client type code 8 is bound as TIPO_CLIENTE 2, the type's sequence number.
    painel.tipoClienteValor = 8;
    // With text "00" the write-off filter is on (TIPO_BAIXA 1) with code 0 bound as Float. With
    // text "0" (below) the code is null and TIPO_BAIXA is 0.
    painel.tipoBaixaTextoValor = "00";
    // The bordero text " 12 " binds 12 once the spaces are dropped, while "x" binds 0.
    painel.borderoTextoValor = " 12 ";
    painel.titulosBordero = true;
    preparar();
    ExecucaoTitulosReceber run(*consultas, painel);
    run.validarDatas();
    run.publicarListas();
    run.prepararTextos();
    run.ligarParametros();
    run.removerSecoesSituacao();
    run.ligarParametrosFinais();
    vdb::Query& q = consultas->Q_Relatorio;
    EXPECT_TRUE(q.paramByName("CLIENTE").isNull());
    EXPECT_EQ(q.paramByName("CLIENTE_MATRIZ").value().toString(), "100");
    EXPECT_DOUBLE_EQ(q.paramByName("TIPO_CLIENTE").value().toDouble(), 2);
    EXPECT_DOUBLE_EQ(q.paramByName("TIPO_BAIXA").value().toDouble(), 1);
    EXPECT_DOUBLE_EQ(q.paramByName("COD_TIPO_BAIXA").value().toDouble(), 0);
    EXPECT_EQ(q.paramByName("COD_TIPO_BAIXA").dataType(), vdb::ParamType::Float);
    EXPECT_DOUBLE_EQ(q.paramByName("SEQUENCIAL_BORDERO").value().toDouble(), 12);
    EXPECT_DOUBLE_EQ(q.paramByName("LISTAR_TITULOS_BORDERO").value().toDouble(), 1);
    EXPECT_EQ(q.paramByName("DATA_BASE").dataType(), vdb::ParamType::Date);

    // A stray value is planted first, so the copy must overwrite it. Afterwards every summary
    // parameter must exist in the detail query with the same value and type.
    consultas->Q_ResumoRel.paramByName("Indice").setAsFloat(99);
    run.copiarParametrosResumos();
    for (vdb::Query* r : {&consultas->Q_ResumoRel, &consultas->Q_ResmGRel})
        for (int i = 0; i < r->paramCount(); ++i) {
            const vdb::Param& p = r->param(i);
            const vdb::Param* origem = q.findParam(p.name());
            ASSERT_NE(origem, nullptr) << p.name();
            EXPECT_EQ(p.value().toString(), origem->value().toString()) << p.name();
            EXPECT_EQ(p.dataType(), origem->dataType()) << p.name();
        }

    // Only ligarParametrosFinais runs again, which shows that TIPO_BAIXA, COD_TIPO_BAIXA and
    // SEQUENCIAL_BORDERO are bound in that step.
    painel.tipoBaixaTextoValor = "0";
    painel.borderoTextoValor = "x";
    run.ligarParametrosFinais();
    EXPECT_TRUE(q.paramByName("COD_TIPO_BAIXA").isNull());
    EXPECT_DOUBLE_EQ(q.paramByName("TIPO_BAIXA").value().toDouble(), 0);
    EXPECT_DOUBLE_EQ(q.paramByName("SEQUENCIAL_BORDERO").value().toDouble(), 0);
}

TEST_F(Execucao, UnknownClientTypeIsAClearError)
{
    base.titulo({});
    // Type 99 is missing from VELTO_FIN.TIPO_CLIENTE, so the run stops with a vdb::EngineError
    // that names the code.
    painel.tipoClienteValor = 99;
    try {
        detalhe();
        FAIL() << "the run went through";
    } catch (const vdb::EngineError& e) {
        EXPECT_STREQ(e.what(), "Tipo de cliente 99 não cadastrado (VELTO_FIN.TIPO_CLIENTE).");
    }
}

// Line removal: from the line of the latest start marker before the first end marker
// through that end marker's line; nothing when they do not pair.
struct CasoRemocao {
    const char* nome;
    std::vector<std::string> antes;
    std::vector<std::string> depois;
};

class Remocao : public ::testing::TestWithParam<CasoRemocao> {};

TEST_P(Remocao, RemovesWholeLines)
{
    vdb::Query q;
    q.setSqlLines(GetParam().antes);
    ConsultasTitulosReceber::remover_secao(q, "S");
    EXPECT_EQ(q.sqlLines(), GetParam().depois);
}

// Traces: in UltimoInicioAntesDoFim the earlier start marker is kept and only the later one pairs
// with the end. In SoOPrimeiro one call removes only the first pair. FimAntesDoInicio and SemFim
// stay untouched. In OutroNome the "SS" markers do not match the name "S".
INSTANTIATE_TEST_SUITE_P(
    Casos, Remocao,
    ::testing::Values(
        CasoRemocao{"Simples", {"a", "/*S(I)*/", "b :P", "/*S(F)*/", "c"}, {"a", "c"}},
        CasoRemocao{"MarcasNaMesmaLinha", {"a", "x /*S(I)*/ y /*S(F)*/", "c"}, {"a", "c"}},
        CasoRemocao{"UltimoInicioAntesDoFim", {"/*S(I)*/", "a", "/*S(I)*/", "b", "/*S(F)*/", "c"},
                    {"/*S(I)*/", "a", "c"}},
        CasoRemocao{"SoOPrimeiro", {"/*S(I)*/", "a", "/*S(F)*/", "/*S(I)*/", "b", "/*S(F)*/"},
                    {"/*S(I)*/", "b", "/*S(F)*/"}},
        CasoRemocao{"FimAntesDoInicio", {"/*S(F)*/", "a", "/*S(I)*/"}, {"/*S(F)*/", "a", "/*S(I)*/"}},
        CasoRemocao{"SemFim", {"/*S(I)*/", "a"}, {"/*S(I)*/", "a"}},
        CasoRemocao{"OutroNome", {"/*SS(I)*/", "a", "/*SS(F)*/"}, {"/*SS(I)*/", "a", "/*SS(F)*/"}}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Execucao, RemovalDropsParametersOnlyTheSectionHeld)
{
    vdb::Query q;
    // Parameters come from the text. B appears only inside the removed section, so it disappears,
    // while A keeps its bound value 5.
    q.setSqlLines({"SELECT :A", "/*S(I)*/", "+ :B", "/*S(F)*/"});
    q.paramByName("A").setAsInteger(5);
    ConsultasTitulosReceber::remover_secao(q, "S");
    EXPECT_EQ(q.findParam("B"), nullptr);
    EXPECT_EQ(q.paramByName("A").value().toInt64(), 5);
}

// Every section on and off: the text switched by the before-open handler is accepted by the
// database, and each switch changes the rows as its rule says.
struct CasoSecao {
    const char* nome;
    std::function<void(EstadoPainelTitulosReceber&)> liga;
    const char* secao;
};

// Parameters are a variant and a switch mask.
class Secoes : public ::testing::TestWithParam<std::tuple<Variante, int>>, public RelatorioTeste {};

TEST_P(Secoes, EveryCombinationOfSwitchesOpens)
{
    // Decoding: mask % 3 gives the period kind, and bits 4, 8, 16, 32 and 64 set loss write-off,
    // considered species, disregarded species, cancellation write-off and an empty bordero. For
    // example, 124 gives period 1 with every switch on, and 125 gives period 2 with every switch
    // on.
    const auto [v, mascara] = GetParam();
    variante(v);
    base.titulo({});
    painel.rgPeriodo = mascara % 3;
    painel.baixaPerda = mascara & 4;
    painel.memoEspecies = (mascara & 8) ? "1" : "";
    painel.memoEspeciesDesc = (mascara & 16) ? "2" : "";
    painel.baixaCancelamento = mascara & 32;
    painel.borderoTextoValor = (mascara & 64) ? "" : "0";
    painel.titulosBordero = true;
    preparar();
    ExecucaoTitulosReceber run(*consultas, painel);
    // The run may end in an AvisoRelatorio, for example when no row passes. The switched text is
    // checked either way.
    try {
        run.executar();
    } catch (const AvisoRelatorio&) {
    }
    const std::string texto = consultas->Q_Relatorio.sqlText();
    const char* periodos[] = {"VENCIMENTO", "BAIXA", "EMISSAO"};
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(texto.find(std::string("/*") + periodos[p] + "(I)*/") != std::string::npos, p == painel.rgPeriodo);
    EXPECT_EQ(texto.find("/*BAIXA_PERDA(I)*/") != std::string::npos, !painel.baixaPerda);
    EXPECT_EQ(texto.find("/*ESPECIE(I)*/") != std::string::npos, !painel.memoEspecies.empty());
    EXPECT_EQ(texto.find("/*ESPECIEDESC(I)*/") != std::string::npos, !painel.memoEspeciesDesc.empty());
    EXPECT_EQ(texto.find("/*BAIXA_CANCELAMENTO(I)*/") != std::string::npos, !painel.baixaCancelamento);
    EXPECT_EQ(texto.find("/*BORDERO(I)*/") != std::string::npos, painel.borderoTextoValor != "0");
    EXPECT_TRUE(consultas->Q_Relatorio.active());
    // the title (species 1, in no bordero) passes every switch but the bordero section,
    // which an empty bordero field turns on with the number 0
    EXPECT_EQ(consultas->Q_Relatorio.recordCount() > 0, painel.borderoTextoValor == "0");
    // opening again over an already switched text gives the same text
    consultas->Q_Relatorio.close();
    // Reopening runs the before-open handler over text that is already switched, and it must leave
    // that text as it was.
    consultas->Q_Relatorio.open();
    EXPECT_EQ(consultas->Q_Relatorio.sqlText(), texto);
    // The summaries must also open against the switched detail parameters.
    for (vdb::Query* q : {&consultas->Q_ResumoRel, &consultas->Q_ResmGRel}) q->open();
}

// Masks 0, 1 and 2 try each period alone, each power of two turns on a single switch, and 124 and
// 125 turn on everything.
INSTANTIATE_TEST_SUITE_P(Mascaras, Secoes,
                         ::testing::Combine(::testing::Values(Variante::Relatorio, Variante::ChequePermissao),
                                            ::testing::Values(0, 1, 2, 4, 8, 16, 32, 64, 127 - 3, 125)));

}  // namespace
