// Computed columns of the detail query: structure A against structure B, days late, the
// per-title counter, the running balance, the index count, cost-object texts and echoes.
#include <cmath>
#include <numeric>

#include "relatorio_teste.h"

namespace {

double Soma(const std::vector<Linha>& linhas, const char* coluna)
{
    double s = 0;
    for (const auto& l : linhas) s += l.num(coluna);
    return s;
}

// The value of a stored routine for a title at a date, read straight from the database.
double Rotina(const std::string& nome, int seq, double data)
{
    vdb::Query q;
    q.setSqlText("SELECT NVL(VELTO_FIN.PKG_TITULO_RECEBER." + nome + "(:S, :D), 0) V FROM DUAL");
    q.paramByName("S").setAsInteger(seq);
    q.paramByName("D").setAsDate(data);
    q.open();
    return q.fieldByName("V").asFloat();
}

class Estruturas : public ::testing::TestWithParam<Variante>, public RelatorioTeste {
protected:
    void SetUp() override { variante(GetParam()); }
};

// A partly paid title with "Todos": structure A repeats the open value on every row of the
// title (TIPO_SIT 1 everywhere); structure B keeps it on one row, the others read 0 and
// TIPO_SIT 2. The updated value is kept on one row in both.
TEST_P(Estruturas, PerTitleAmountsAndSituation)
{
    const int t = base.titulo({.valor = 300});
    base.recebimento(TipoRecebimento::Titulo, t, {.data = dia(15, 1, 2024), .liquido = 100});
    base.recebimento(TipoRecebimento::Cheque, t, {.data = dia(16, 1, 2024), .liquido = 50});
    base.instrucao(t, dia(2, 1, 2024), kParcial, "10");
    const auto linhas = DoTitulo(detalhe(), t);
    ASSERT_EQ(Tipos(linhas), GetParam() == Variante::Permissao ? "RC,RT" : "PE,RC,RT");
    const double aberto = 140;  // 300 - 10 abated - 150 received
    int comValor = 0;
    for (const auto& l : linhas) {
        if (EstruturaA(GetParam())) {
            EXPECT_DOUBLE_EQ(l.num("VALOR_PENDENTE"), aberto);
            EXPECT_EQ(l.num("TIPO_SIT"), 1);
            EXPECT_DOUBLE_EQ(l.num("ABATIMENTO"), 10);
        } else {
            EXPECT_EQ(l.num("TIPO_SIT"), l.num("VALOR_PENDENTE") == 0 ? 2 : 1);
        }
        if (l.num("VALOR_ATUALIZADO") != 0) ++comValor;
    }
    EXPECT_EQ(comValor, 1);
    if (!EstruturaA(GetParam())) {
        EXPECT_DOUBLE_EQ(Soma(linhas, "VALOR_PENDENTE"), aberto);
        EXPECT_DOUBLE_EQ(Soma(linhas, "ABATIMENTO"), 10);
        EXPECT_DOUBLE_EQ(Soma(linhas, "VALOR_ATUALIZADO"), aberto);
    } else {
        // structure A: title receipts deliver no updated value; the open row keeps it
        EXPECT_DOUBLE_EQ(Soma(linhas, "VALOR_ATUALIZADO"), aberto);
    }
}

// Level 3 row rule: structure A lists a receipt with a net amount of 0 with "Liquidados"
// and "Todos"; structure B never does.
TEST_P(Estruturas, ReceiptWithZeroNetAmount)
{
    const int t = base.titulo({.valor = 100});
    base.recebimento(TipoRecebimento::Titulo, t, {.data = dia(15, 1, 2024), .liquido = 0, .bruto = 0});
    for (int situacao : {1, 2}) {
        painel.rgSituacao = situacao;
        const auto linhas = DoTitulo(detalhe(), t);
        const bool listado = std::any_of(linhas.begin(), linhas.end(),
                                         [](const Linha& l) { return l.txt("TIPO_LIQUIDACAO") == "RT"; });
        EXPECT_EQ(listado, EstruturaA(GetParam())) << "rgSituacao " << situacao;
    }
}

// Days late: to the base date while open, to the receipt date once settled; negative for
// a receipt before the due date, and then DIAS_ATRASO is null.
TEST_P(Estruturas, DaysLate)
{
    const int aberto = base.titulo({.vencimento = dia(10, 1, 2024), .valor = 100});
    const int pagoAtrasado = base.titulo({.vencimento = dia(10, 1, 2024), .valor = 100});
    base.recebimento(TipoRecebimento::Titulo, pagoAtrasado, {.data = dia(25, 1, 2024), .liquido = 100});
    const int pagoAntes = base.titulo({.vencimento = dia(10, 2, 2024), .valor = 100});
    base.recebimento(TipoRecebimento::Fatura, pagoAntes, {.data = dia(1, 2, 2024), .liquido = 100, .tipoBaixa = 2});
    const auto linhas = detalhe();

    const auto a = DoTitulo(linhas, aberto);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].num("ATRASO"), dia(30, 6, 2024) - dia(10, 1, 2024));
    EXPECT_EQ(a[0].num("DIAS_ATRASO"), a[0].num("ATRASO"));
    EXPECT_EQ(a[0].num("TIPO_SIT"), 1);

    const auto p = DoTitulo(linhas, pagoAtrasado);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].num("TIPO_SIT"), 2);
    EXPECT_DOUBLE_EQ(p[0].num("VALOR_PENDENTE"), 0);
    EXPECT_EQ(p[0].num("ATRASO"), 15);
    EXPECT_EQ(p[0].num("DIAS_ATRASO"), 15);

    const auto antes = DoTitulo(linhas, pagoAntes);
    ASSERT_EQ(antes.size(), 1u);
    EXPECT_EQ(antes[0].num("ATRASO"), -9);
    EXPECT_TRUE(antes[0].nulo("DIAS_ATRASO"));
}

// Fine plus interest on open items, discounts only when liquidations are not asked for,
// and the liquidated amount by situation.
TEST_P(Estruturas, AdditionsDiscountsAndLiquidatedAmount)
{
    base.exec("UPDATE VELTO_FIN.PARAMETROS SET PERCENTUAL_MULTA = 2, PERCENTUAL_MORA_DIA = 0.1, "
              "PERCENTUAL_DESCONTO = 5");
    const int atrasado = base.titulo({.vencimento = dia(10, 1, 2024), .valor = 300});
    base.recebimento(TipoRecebimento::Titulo, atrasado, {.data = dia(15, 1, 2024), .liquido = 100});
    const int aVencer = base.titulo({.vencimento = dia(10, 7, 2024), .valor = 200});
    const double base30 = dia(30, 6, 2024);

    const auto todos = detalhe();
    for (const auto& l : DoTitulo(todos, atrasado)) {
        if (l.txt("TIPO") == "A") {
            EXPECT_DOUBLE_EQ(l.num("VALOR_ACRESCIMOS"),
                             Rotina("VALOR_MULTA", atrasado, base30) + Rotina("VALOR_MORA", atrasado, base30));
            EXPECT_GT(l.num("VALOR_ACRESCIMOS"), 0);
            EXPECT_DOUBLE_EQ(l.num("VALOR_LIQUIDADO"), 100);  // received so far
        } else {
            EXPECT_TRUE(l.nulo("VALOR_ACRESCIMOS"));
            EXPECT_DOUBLE_EQ(l.num("VALOR_LIQUIDADO"), 100);  // the receipt's net amount
        }
        EXPECT_DOUBLE_EQ(l.num("VALOR_DESCONTOS"), 0);
    }

    painel.rgSituacao = 0;
    const auto pendentes = detalhe();
    const auto v = DoTitulo(pendentes, aVencer);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_DOUBLE_EQ(v[0].num("VALOR_DESCONTOS"), Rotina("VALOR_DESCONTO", aVencer, base30));
    EXPECT_DOUBLE_EQ(v[0].num("VALOR_DESCONTOS"), 10);
    EXPECT_DOUBLE_EQ(v[0].num("VALOR_LIQUIDADO"), 0);
}

// QTD_TITULO numbers the rows of a title 1, 2, ... within its group, and VALOR carries the
// face value on the first of them only.
TEST_P(Estruturas, TitleCounterAndFaceValue)
{
    const int t = base.titulo({.valor = 300});
    base.recebimento(TipoRecebimento::Titulo, t, {.data = dia(15, 1, 2024), .liquido = 100});
    base.recebimento(TipoRecebimento::Titulo, t, {.data = dia(17, 1, 2024), .liquido = 100});
    const auto linhas = DoTitulo(detalhe(), t);
    std::vector<int> qtd;
    for (const auto& l : linhas) qtd.push_back(static_cast<int>(l.num("QTD_TITULO")));
    std::sort(qtd.begin(), qtd.end());
    const std::vector<int> esperado = GetParam() == Variante::Permissao ? std::vector<int>{1, 2}
                                                                        : std::vector<int>{1, 2, 3};
    EXPECT_EQ(qtd, esperado);
    EXPECT_DOUBLE_EQ(Soma(linhas, "VALOR"), 300);
    for (const auto& l : linhas) {
        EXPECT_DOUBLE_EQ(l.num("VALOR_TITULO"), 300);
        EXPECT_DOUBLE_EQ(l.num("VALOR"), l.num("QTD_TITULO") == 1 ? 300 : 0);
    }
}

// Titles of different clients with the same cost object, due date, species and number are
// numbered together when the break is the due date, apart when it is the client.
TEST_P(Estruturas, CounterFollowsTheBreak)
{
    base.cliente(2, "222");
    const int a = base.titulo({.valor = 100, .cliente = 1, .numero = "N1"});
    const int b = base.titulo({.valor = 70, .cliente = 2, .numero = "N1"});
    painel.rgSituacao = 0;
    auto qtd = [&](const std::vector<Linha>& l) {
        return std::pair{DoTitulo(l, a).at(0).num("QTD_TITULO"), DoTitulo(l, b).at(0).num("QTD_TITULO")};
    };
    painel.rgQuebra = 0;
    EXPECT_EQ(qtd(detalhe()), (std::pair{1.0, 1.0}));
    painel.rgQuebra = 1;
    const auto porVencimento = detalhe();
    EXPECT_EQ(qtd(porVencimento), (std::pair{1.0, 2.0}));  // in client-code order
    EXPECT_DOUBLE_EQ(DoTitulo(porVencimento, b).at(0).num("VALOR"), 0);
}

// Running balance: of the open value with "Pendentes", of the liquidated amounts with
// "Liquidados"; with "Todos" open and settled rows accumulate apart. The balance runs per
// break group.
TEST_P(Estruturas, RunningBalance)
{
    base.cliente(2, "222");
    const int t1 = base.titulo({.vencimento = dia(10, 1, 2024), .valor = 100});
    const int t2 = base.titulo({.vencimento = dia(20, 1, 2024), .valor = 200});
    base.recebimento(TipoRecebimento::Titulo, t2, {.data = dia(21, 1, 2024), .liquido = 50});
    const int t3 = base.titulo({.vencimento = dia(5, 1, 2024), .valor = 80});
    base.recebimento(TipoRecebimento::Titulo, t3, {.data = dia(6, 1, 2024), .liquido = 80});
    const int outro = base.titulo({.vencimento = dia(1, 1, 2024), .valor = 999, .cliente = 2});

    painel.rgSituacao = 0;
    auto l = detalhe();
    EXPECT_DOUBLE_EQ(DoTitulo(l, t1).at(0).num("ACUMULADO"), 100);
    EXPECT_DOUBLE_EQ(DoTitulo(l, t2).at(0).num("ACUMULADO"), 250);
    EXPECT_DOUBLE_EQ(DoTitulo(l, outro).at(0).num("ACUMULADO"), 999);
    for (const auto& r : l) EXPECT_DOUBLE_EQ(r.num("VALOR_LIQUIDADO"), 0);

    painel.rgSituacao = 1;
    l = detalhe();
    EXPECT_TRUE(std::none_of(l.begin(), l.end(), [](const Linha& r) { return r.txt("TIPO") == "A"; }));
    EXPECT_DOUBLE_EQ(DoTitulo(l, t3).at(0).num("ACUMULADO"), 80);
    EXPECT_DOUBLE_EQ(DoTitulo(l, t2).at(0).num("ACUMULADO"), 130);

    painel.rgSituacao = 2;
    l = detalhe();
    // t3 is settled (TIPO_SIT 2) and accumulates alone
    EXPECT_DOUBLE_EQ(DoTitulo(l, t3).at(0).num("ACUMULADO"), 80);
    EXPECT_DOUBLE_EQ(DoTitulo(l, t1).at(0).num("ACUMULADO"), 100);  // open value, nothing received
    if (EstruturaA(GetParam())) {
        // both rows of t2 are open (TIPO_SIT 1); each adds the 50 received
        std::vector<double> acc;
        for (const auto& r : DoTitulo(l, t2)) acc.push_back(r.num("ACUMULADO"));
        std::sort(acc.begin(), acc.end());
        EXPECT_EQ(acc, (std::vector<double>{150, 200}));
    }
}

// qtd_indices counts the indices of the whole result.
TEST_P(Estruturas, IndexCount)
{
    base.titulo({.indice = 1});
    auto l = detalhe();
    ASSERT_FALSE(l.empty());
    for (const auto& r : l) EXPECT_EQ(r.num("qtd_indices"), 1);
    base.cotacao(2, dia(1, 6, 2024), 5.0);
    base.titulo({.indice = 2});
    l = detalhe();
    for (const auto& r : l) EXPECT_EQ(r.num("qtd_indices"), 2);
}

// Cost-object texts and the echoes of the bound parameters.
TEST_P(Estruturas, CostObjectTextsAndEchoes)
{
    const int sem = base.titulo({});
    const int com = base.titulo({.objetoCusto = 5});
    auto l = detalhe();
    const Linha s = DoTitulo(l, sem).at(0);
    EXPECT_DOUBLE_EQ(s.num("COD_OBJ_CUSTO"), 0.1);
    EXPECT_EQ(s.txt("DESC_OBJ_CUSTO"), "Sem Objeto de Custo");
    EXPECT_EQ(s.txt("P_OBJETO_CUSTO"), "< Todos >");
    const Linha c = DoTitulo(l, com).at(0);
    EXPECT_DOUBLE_EQ(c.num("COD_OBJ_CUSTO"), 5);
    EXPECT_EQ(c.txt("DESC_OBJ_CUSTO"), "OBRA NORTE");
    EXPECT_DOUBLE_EQ(s.num("P_DATA_INICIAL"), dia(1, 1, 2024));
    EXPECT_DOUBLE_EQ(s.num("P_DATA_FINAL"), dia(31, 12, 2024));
    EXPECT_DOUBLE_EQ(s.num("SEQUENCIAL_BORDERO"), 0);

    painel.objetoCustoValor = 5;
    l = detalhe();
    EXPECT_EQ(DoTitulo(l, com).at(0).txt("P_OBJETO_CUSTO"), "OBRA NORTE");
    painel.objetoCustoValor = 0.1;
    l = detalhe();
    EXPECT_EQ(DoTitulo(l, sem).at(0).txt("P_OBJETO_CUSTO"), "Sem Objeto de Custo");
}

// The rows come ordered by cost-object description, break columns, due date.
TEST_P(Estruturas, Ordering)
{
    base.cliente(2, "222");
    base.exec("UPDATE VELTO_FIN.CLIENTE SET RAZAO_SOCIAL = 'ZULU' WHERE CODIGO_CLIENTE = 1");
    const int z2 = base.titulo({.vencimento = dia(20, 1, 2024), .cliente = 1});
    const int z1 = base.titulo({.vencimento = dia(10, 1, 2024), .cliente = 1});
    const int c = base.titulo({.vencimento = dia(25, 1, 2024), .cliente = 2});
    const int obra = base.titulo({.vencimento = dia(1, 1, 2024), .cliente = 1, .objetoCusto = 5});
    painel.rgSituacao = 0;
    const auto l = detalhe();
    std::vector<int> ordem;
    for (const auto& r : l) ordem.push_back(static_cast<int>(r.num("SEQUENCIAL_TITULO_RECEBER")));
    EXPECT_EQ(ordem, (std::vector<int>{obra, c, z1, z2}));
}

INSTANTIATE_TEST_SUITE_P(Variantes, Estruturas, ::testing::ValuesIn(kVariantes),
                         [](const auto& info) { return NomeCaso(info.param); });

}  // namespace
