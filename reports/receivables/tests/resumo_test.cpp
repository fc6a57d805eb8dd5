// The index summaries: one line per index over the same branches as the detail (without
// write-offs by instruction), the per-group filter of each break, cheques only for cost
// object 0.1, TOTAL_LINHAS, and the once-per-run preparation of their texts.
#include "juncao_abatimento_teste.h"
#include "relatorio_teste.h"

namespace {

std::map<int, Linha> PorIndice(vdb::Query& q)
{
    std::map<int, Linha> r;
    for (const auto& l : Linhas(q)) r[static_cast<int>(l.num("CODIGO_INDICE"))] = l;
    return r;
}

// Puts Q_Relatorio on the first row of a title or cheque.
void IrPara(vdb::Query& q, int seq)
{
    for (q.first(); !q.eof(); q.next())
        if (static_cast<int>(q.fieldByName("SEQUENCIAL_TITULO_RECEBER").asFloat()) == seq) return;
    FAIL() << "row " << seq << " not found";
}

class ResumoGeral : public ::testing::TestWithParam<Variante>, public RelatorioTeste {
protected:
    void SetUp() override { variante(GetParam()); }
};

TEST_P(ResumoGeral, OneLinePerIndexWithoutInstructionWriteOffs)
{
    base.cotacao(2, dia(1, 6, 2024), 5.0);
    base.titulo({.valor = 100});
    const int t3 = base.titulo({.valor = 50});
    base.recebimento(TipoRecebimento::Titulo, t3, {.data = dia(15, 1, 2024), .liquido = 20});
    base.titulo({.valor = 200, .indice = 2});
    const int baixado = base.titulo({.valor = 100, .baixa = dia(20, 1, 2024)});
    base.instrucao(baixado, dia(20, 1, 2024), kBaixa, "");
    const auto detalheLinhas = detalhe();
    EXPECT_FALSE(DoTitulo(detalheLinhas, baixado).empty());

    vdb::Query& g = consultas->Q_ResmGRel;
    g.open();
    auto linhas = PorIndice(g);
    ASSERT_EQ(linhas.size(), 2u);
    const Linha& real = linhas[1];
    EXPECT_EQ(real.txt("DESCRICAO_INDICE"), "REAL");
    EXPECT_EQ(real.num("qtd_indices"), 2);
    EXPECT_DOUBLE_EQ(real.num("P_DATA_INICIAL"), dia(1, 1, 2024));
    EXPECT_EQ(real.num("linhas"), 2);  // the written-off title is not there
    EXPECT_DOUBLE_EQ(real.num("VALOR"), 150);
    EXPECT_DOUBLE_EQ(real.num("VALOR_PENDENTE"), 130);
    // every summary leaves out the open row of a title received in the period: only the
    // receipt's 20 counts, not also the 20 received on the open row
    EXPECT_DOUBLE_EQ(real.num("VALOR_LIQUIDADO"), 20);
    EXPECT_EQ(linhas[2].num("linhas"), 1);
    EXPECT_DOUBLE_EQ(linhas[2].num("VALOR"), 200);
    EXPECT_DOUBLE_EQ(linhas[2].num("VALOR_PENDENTE"), 200);
    EXPECT_DOUBLE_EQ(linhas[2].num("VALOR_ATUALIZADO"), 1000);  // 200 at 5.0
}

// "Liquidados" cuts the open branches out of both summaries before they open.
TEST_P(ResumoGeral, SituationCutsTheSummaryTexts)
{
    base.titulo({.valor = 100});
    const int t = base.titulo({.valor = 50});
    base.recebimento(TipoRecebimento::Titulo, t, {.data = dia(15, 1, 2024), .liquido = 20});
    painel.rgSituacao = 1;
    detalhe();
    for (vdb::Query* q : {&consultas->Q_ResmGRel, &consultas->Q_ResumoRel})
        EXPECT_EQ(q->sqlText().find("/*PENDENTES(I)*/"), std::string::npos);
    vdb::Query& g = consultas->Q_ResmGRel;
    g.open();
    auto linhas = PorIndice(g);
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[1].num("linhas"), 1);
    EXPECT_DOUBLE_EQ(linhas[1].num("VALOR_LIQUIDADO"), 20);
    EXPECT_DOUBLE_EQ(linhas[1].num("VALOR"), 50);
}

// The sections of a summary are switched on its first opening of the run only; a new run
// switches them again.
TEST_P(ResumoGeral, SectionsSwitchedOncePerRun)
{
    base.titulo({.valor = 100});
    detalhe();
    vdb::Query& g = consultas->Q_ResmGRel;
    EXPECT_FALSE(consultas->Q_ResmGRel_pronta);
    g.open();
    EXPECT_TRUE(consultas->Q_ResmGRel_pronta);
    const std::string preparado = g.sqlText();
    EXPECT_EQ(preparado.find("/*EMISSAO(I)*/"), std::string::npos);
    painel.rgPeriodo = 2;  // would switch EMISSAO on, but the text is ready for this run
    g.close();
    g.open();
    EXPECT_EQ(g.sqlText(), preparado);
    ExecucaoTitulosReceber(*consultas, painel).executar();
    EXPECT_FALSE(consultas->Q_ResmGRel_pronta);
    g.open();
    EXPECT_NE(g.sqlText().find("/*EMISSAO(I)*/"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Variantes, ResumoGeral, ::testing::ValuesIn(kVariantes),
                         [](const auto& info) { return NomeCaso(info.param); });

// Per-group summary: the group of the current detail row, by each break.
struct CasoQuebra {
    const char* nome;
    int quebra;
    int linhaDe;  // 0: first title (client 1, due 10/01, agent 1, species 1), 2: third
    double valorReal;  // VALOR of the index-1 line
    int totalLinhas;
};

class ResumoQuebra : public ::testing::TestWithParam<CasoQuebra>, public RelatorioTeste {};

TEST_P(ResumoQuebra, SummaryOfTheCurrentGroup)
{
    const CasoQuebra& c = GetParam();
    variante(Variante::Relatorio);
    base.cotacao(2, dia(1, 6, 2024), 5.0);
    base.cliente(2, "222");
    const int t[] = {
        base.titulo({.vencimento = dia(10, 1, 2024), .valor = 100, .cliente = 1}),
        base.titulo({.vencimento = dia(20, 1, 2024), .valor = 200, .cliente = 1, .representante = 2,
                     .especieCobranca = 2, .indice = 2}),
        base.titulo({.vencimento = dia(10, 1, 2024), .valor = 50, .cliente = 2, .especieCobranca = 2}),
    };
    painel.rgQuebra = c.quebra;
    painel.rgSituacao = 0;
    detalhe();
    IrPara(consultas->Q_Relatorio, t[c.linhaDe]);
    consultas->abrir_resumo_quebra();
    vdb::Query& r = consultas->Q_ResumoRel;
    ASSERT_TRUE(r.active());
    auto linhas = PorIndice(r);
    EXPECT_DOUBLE_EQ(linhas[1].num("VALOR"), c.valorReal);
    for (const auto& [indice, l] : linhas) EXPECT_EQ(l.num("TOTAL_LINHAS"), c.totalLinhas);
    EXPECT_EQ(r.sqlText().find("QUEBRA_RESUMO"), std::string::npos);

    // the next group of the run only rebinds the parameter
    const std::string filtrado = r.sqlText();
    IrPara(consultas->Q_Relatorio, t[2 - c.linhaDe]);
    consultas->abrir_resumo_quebra();
    EXPECT_EQ(r.sqlText(), filtrado);
}

INSTANTIATE_TEST_SUITE_P(
    Quebras, ResumoQuebra,
    ::testing::Values(
        // client 1: titles 1 (index 1) and 2 (index 2)
        CasoQuebra{"Cliente", 0, 0, 100, 2},
        // client 2: title 3 only
        CasoQuebra{"ClienteOutro", 0, 2, 50, 1},
        // due 10/01: titles 1 and 3, both index 1
        CasoQuebra{"DataVencimento", 1, 0, 150, 2},
        // agent 1: titles 1 and 3
        CasoQuebra{"Agente", 2, 0, 150, 2},
        // species 2: titles 2 (index 2) and 3 (index 1)
        CasoQuebra{"EspecieCobranca", 3, 2, 50, 2},
        CasoQuebra{"EspecieCobrancaUm", 3, 0, 100, 1}),
    [](const auto& info) { return std::string(info.param.nome); });

// Cheques count in a group's summary only for the cost object 0.1; with the break by
// charging species every group of that cost object holds all open cheques.
class ResumoCheques : public ::testing::TestWithParam<int>, public RelatorioTeste {};

TEST_P(ResumoCheques, ChequesOnlyForCostObjectPointOne)
{
    variante(Variante::Cheque);
    const int semObjeto = base.titulo({.valor = 100});
    const int comObjeto = base.titulo({.valor = 70, .objetoCusto = 5});
    base.cheque({.vencimento = dia(10, 1, 2024), .valor = 30});
    painel.rgQuebra = GetParam();
    painel.rgSituacao = 0;
    detalhe();
    IrPara(consultas->Q_Relatorio, semObjeto);
    consultas->abrir_resumo_quebra();
    auto linhas = PorIndice(consultas->Q_ResumoRel);
    EXPECT_DOUBLE_EQ(linhas[1].num("VALOR"), 130);
    EXPECT_EQ(linhas[1].num("linhas"), 2);
    IrPara(consultas->Q_Relatorio, comObjeto);
    consultas->abrir_resumo_quebra();
    linhas = PorIndice(consultas->Q_ResumoRel);
    EXPECT_DOUBLE_EQ(linhas[1].num("VALOR"), 70);
    EXPECT_EQ(linhas[1].num("linhas"), 1);
}

INSTANTIATE_TEST_SUITE_P(Quebras, ResumoCheques, ::testing::Values(0, 1, 2, 3));

// The per-group summary reads each title's abatements from that title's instructions; the
// result is the one of the join over the abatements of all titles that the other texts use:
// every column of every line, for every group of every break, in every text variant.
class ResumoAbatimentos : public ::testing::TestWithParam<Variante>, public RelatorioTeste {};

TEST_P(ResumoAbatimentos, SameLinesAsTheJoinOfAllTitlesAbatements)
{
    variante(GetParam());
    base.cotacao(2, dia(1, 6, 2024), 5.0);
    base.cliente(2, "222");
    const int t1 = base.titulo({.vencimento = dia(10, 1, 2024), .valor = 100});
    const int t2 = base.titulo({.vencimento = dia(20, 1, 2024), .valor = 200, .representante = 2,
                                .especieCobranca = 2, .indice = 2});
    const int t3 = base.titulo({.vencimento = dia(10, 1, 2024), .valor = 80, .cliente = 2,
                                .especieCobranca = 2});
    const int t4 = base.titulo({.vencimento = dia(20, 1, 2024), .valor = 60, .cliente = 2,
                                .objetoCusto = 5});
    base.titulo({.vencimento = dia(5, 2, 2024), .valor = 40, .representante = 2});
    base.instrucao(t1, dia(2, 1, 2024), kParcial, "10");
    base.instrucao(t1, dia(3, 1, 2024), kParcialEstorno, "4");
    base.instrucao(t2, dia(2, 1, 2024), kIntegralDeposito, "25");
    base.instrucao(t3, dia(2, 1, 2024), kParcial, "7.5");
    base.instrucao(t4, dia(2, 1, 2024), kIntegral, "3");
    base.instrucao(t4, dia(1, 7, 2024), kParcial, "50");  // after the base date
    base.recebimento(TipoRecebimento::Titulo, t1, {.data = dia(15, 1, 2024), .liquido = 20});
    base.recebimento(TipoRecebimento::Fatura, t3, {.data = dia(16, 1, 2024), .liquido = 30});
    if (ComCheques(GetParam())) base.cheque({.vencimento = dia(10, 1, 2024), .valor = 30});

    double abatimentos = 0;
    for (int quebra = 0; quebra <= 3; ++quebra) {
        SCOPED_TRACE("break " + std::to_string(quebra));
        painel.rgQuebra = quebra;
        ASSERT_FALSE(detalhe().empty());
        vdb::Query& geral = consultas->Q_ResmGRel;  // its join, switched for this run
        geral.open();
        vdb::Query& r = consultas->Q_ResumoRel;
        vdb::Query& relatorio = consultas->Q_Relatorio;
        for (int i = 0; i < relatorio.recordCount(); ++i) {
            relatorio.moveTo(i);
            consultas->abrir_resumo_quebra();
            const auto linhas = Linhas(r);
            // a component that only holds a text, with the summary's column types
            vdb::Query& juncao = consultas->Q_ResumoTitChequePermissao;
            juncao.close();
            juncao.setSqlText(ComJuncaoAbatimento(r.sqlText(), geral.sqlText()));
            ASSERT_NE(juncao.sqlText().find(") INST ON INST.SEQUENCIAL_TITULO_RECEBER"),
                      std::string::npos);
            ConsultasTitulosReceber::copiarParametros(r, juncao);
            juncao.open();
            const auto esperadas = Linhas(juncao);
            ASSERT_EQ(linhas.size(), esperadas.size()) << "row " << i;
            for (size_t k = 0; k < linhas.size(); ++k) {
                EXPECT_EQ(linhas[k].valores, esperadas[k].valores) << "row " << i << ", line " << k;
                abatimentos += std::abs(linhas[k].num("ABATIMENTO"));
            }
        }
    }
    EXPECT_GT(abatimentos, 0);  // the fixture's abatements reached the summaries
}

INSTANTIATE_TEST_SUITE_P(Variantes, ResumoAbatimentos, ::testing::ValuesIn(kVariantes),
                         [](const auto& info) { return NomeCaso(info.param); });

}  // namespace
