// Which rows each branch of the detail query gives: open titles, receipts of the three
// kinds, write-offs by instruction and post-dated cheques, in each of the four texts.
#include <map>

#include "relatorio_teste.h"

namespace {

class Ramos : public ::testing::TestWithParam<Variante>, public RelatorioTeste {
protected:
    void SetUp() override { variante(GetParam()); }
};

TEST_P(Ramos, OpenTitleIsOnePendingRow)
{
    const int t = base.titulo({.valor = 100});
    painel.rgSituacao = 0;
    const auto linhas = DoTitulo(detalhe(), t);
    ASSERT_EQ(linhas.size(), 1u);
    const Linha& l = linhas[0];
    EXPECT_EQ(l.txt("TIPO_DOC"), "TIT");
    EXPECT_EQ(l.txt("TIPO"), "A");
    EXPECT_EQ(l.txt("TIPO_LIQUIDACAO"), "PE");
    EXPECT_DOUBLE_EQ(l.num("VALOR_LIQUIDO"), 100);
    EXPECT_DOUBLE_EQ(l.num("VALOR_PENDENTE"), 100);
    EXPECT_DOUBLE_EQ(l.num("VALOR_TITULO"), 100);
    EXPECT_TRUE(l.nulo("DATA_LIQUIDACAO"));
    EXPECT_TRUE(l.nulo("TIPO_BAIXA"));
    EXPECT_DOUBLE_EQ(l.num("VALOR_BRUTO"), 0);
    EXPECT_EQ(l.txt("ESPECIE"), "DM");
    EXPECT_EQ(l.txt("SACADO"), "CLIENTE 1 - 1");
    EXPECT_EQ(l.txt("CLIENTE"), "1 - CLIENTE 1");
    EXPECT_EQ(l.txt("REPRESENTANTE"), "AGENTE UM - 1");
    EXPECT_EQ(l.txt("TIPO_AGRUPAMENTO"), "Atacado");
    EXPECT_EQ(l.txt("ESPECIE_COBRANCA"), "CAR");
    EXPECT_EQ(l.txt("DESC_ESPECIE_COBRANCA"), "CARTEIRA");
    EXPECT_EQ(l.txt("CONTATO_FINANCEIRO"), "ANA");
    EXPECT_EQ(l.txt("NEGOCIADO"), "EM CARTEIRA");
    EXPECT_DOUBLE_EQ(l.num("LIMITE_CREDITO"), 1000);
}

// A partly paid title with two receipts: one open row and one row per receipt; once fully
// paid, "Pendentes" lists nothing of it. The restricted text without cheques leaves the
// open row out when the title has a receipt in the period and liquidations are asked for.
TEST_P(Ramos, PartlyPaidTitleListsOpenRowAndEachReceipt)
{
    const int t = base.titulo({.valor = 300});
    base.recebimento(TipoRecebimento::Titulo, t, {.data = dia(15, 1, 2024), .liquido = 100});
    base.recebimento(TipoRecebimento::Fatura, t, {.data = dia(20, 1, 2024), .liquido = 50, .tipoBaixa = 2});
    const auto todos = DoTitulo(detalhe(), t);
    EXPECT_EQ(Tipos(todos), GetParam() == Variante::Permissao ? "RF,RT" : "PE,RF,RT");

    const int pago = base.titulo({.valor = 100});
    base.recebimento(TipoRecebimento::Cheque, pago, {.data = dia(15, 1, 2024), .liquido = 100});
    painel.rgSituacao = 0;
    const auto pendentes = detalhe();
    EXPECT_TRUE(DoTitulo(pendentes, pago).empty());
    EXPECT_EQ(Tipos(DoTitulo(pendentes, t)), "PE");
    EXPECT_DOUBLE_EQ(DoTitulo(pendentes, t)[0].num("VALOR_LIQUIDO"), 150);
}

// A title's updated amount is counted on one of its rows only, and always on
// the same one whatever order the database reads the branches in: the open row when there
// is one, else the first receipt by kind (cheque, invoice, title). The title receipt row
// has no updated amount of its own, so a title whose amounts fell on it would lose them
// from the totals.
TEST_P(Ramos, TitleAmountsCountedOnceOnAFixedRow)
{
    const int t = base.titulo({.valor = 300});
    base.recebimento(TipoRecebimento::Titulo, t, {.data = dia(10, 1, 2024), .liquido = 100});
    base.recebimento(TipoRecebimento::Titulo, t, {.data = dia(12, 1, 2024), .liquido = 20});
    base.recebimento(TipoRecebimento::Cheque, t, {.data = dia(15, 1, 2024), .liquido = 30});
    const auto linhas = DoTitulo(detalhe(), t);
    const bool semAberta = GetParam() == Variante::Permissao;
    ASSERT_EQ(Tipos(linhas), semAberta ? "RC,RT,RT" : "PE,RC,RT,RT");
    int comValor = 0;
    for (const Linha& l : linhas) {
        const bool portadora = l.txt("TIPO_LIQUIDACAO") == (semAberta ? "RC" : "PE");
        if (l.num("VALOR_ATUALIZADO") != 0) ++comValor;
        EXPECT_DOUBLE_EQ(l.num("VALOR_ATUALIZADO"), portadora ? 150 : 0) << l.txt("TIPO_LIQUIDACAO");
    }
    EXPECT_EQ(comValor, 1);
}

// A title's lines are numbered (QTD_TITULO, which orders them on the page and starts the
// running sum) in a fixed order: the open row first, then the liquidations by date,
// whatever order the receipts were entered in.
TEST_P(Ramos, TitleLinesNumberedOpenRowFirstThenByDate)
{
    const int t = base.titulo({.valor = 300});
    base.recebimento(TipoRecebimento::Titulo, t, {.data = dia(20, 1, 2024), .liquido = 50});
    base.recebimento(TipoRecebimento::Titulo, t, {.data = dia(10, 1, 2024), .liquido = 100});
    const auto linhas = DoTitulo(detalhe(), t);
    const bool semAberta = GetParam() == Variante::Permissao;
    ASSERT_EQ(linhas.size(), semAberta ? 2u : 3u);
    std::map<int, std::string> ordem;
    for (const Linha& l : linhas) {
        const std::string quando =
            l.nulo("DATA_LIQUIDACAO") ? "aberto" : std::to_string(static_cast<int>(l.num("DATA_LIQUIDACAO")));
        ordem[static_cast<int>(l.num("QTD_TITULO"))] = quando;
    }
    std::vector<std::string> esperado;
    if (!semAberta) esperado.push_back("aberto");
    esperado.push_back(std::to_string(static_cast<int>(dia(10, 1, 2024))));
    esperado.push_back(std::to_string(static_cast<int>(dia(20, 1, 2024))));
    std::vector<std::string> obtido;
    for (const auto& [n, q] : ordem) obtido.push_back(q);
    EXPECT_EQ(obtido, esperado);
    EXPECT_EQ(ordem.begin()->first, 1);
}

// Receipts: the kind of receipt names the row; invoice receipts need a write-off type of
// the accepted kinds (credit/devolution only in the texts of structure B).
struct CasoRecebimento {
    const char* nome;
    TipoRecebimento tipo;
    int tipoBaixa;
    const char* esperado;  // TIPO_LIQUIDACAO, or "" when the receipt gives no row
    const char* esperadoB;
};

TEST_P(Ramos, EachReceiptKindGivesItsRow)
{
    const CasoRecebimento casos[] = {
        {"titulo", TipoRecebimento::Titulo, 1, "RT", "RT"},
        {"cheque", TipoRecebimento::Cheque, 1, "RC", "RC"},
        {"fatura", TipoRecebimento::Fatura, 2, "RF", "RF"},
        {"fatura em dinheiro", TipoRecebimento::Fatura, 1, "RF", "RF"},
        {"fatura por cancelamento", TipoRecebimento::Fatura, 3, "RF", "RF"},
        {"fatura por devolucao", TipoRecebimento::Fatura, 4, "", "RF"},
        // a type missing from VELTO_FIN.TIPO_BAIXA: outer join for the title's own receipts,
        // inner join for invoices
        {"titulo tipo desconhecido", TipoRecebimento::Titulo, 9, "RT", "RT"},
        {"fatura tipo desconhecido", TipoRecebimento::Fatura, 9, "", ""},
    };
    painel.rgSituacao = 1;
    std::vector<std::pair<int, const CasoRecebimento*>> titulos;
    for (const auto& c : casos) {
        const int t = base.titulo({.valor = 100});
        base.recebimento(c.tipo, t, {.data = dia(15, 1, 2024), .liquido = 40, .tipoBaixa = c.tipoBaixa});
        titulos.push_back({t, &c});
    }
    const auto linhas = detalhe();
    for (const auto& [t, c] : titulos) {
        const auto doTitulo = DoTitulo(linhas, t);
        const std::string esperado = EstruturaA(GetParam()) ? c->esperado : c->esperadoB;
        EXPECT_EQ(Tipos(doTitulo), esperado) << c->nome;
        if (!doTitulo.empty()) {
            EXPECT_EQ(doTitulo[0].txt("TIPO"), "L") << c->nome;
            EXPECT_DOUBLE_EQ(doTitulo[0].num("DATA_LIQUIDACAO"), dia(15, 1, 2024)) << c->nome;
            EXPECT_DOUBLE_EQ(doTitulo[0].num("TIPO_BAIXA"), c->tipoBaixa) << c->nome;
            EXPECT_DOUBLE_EQ(doTitulo[0].num("VALOR_LIQUIDO"), 40) << c->nome;
            EXPECT_DOUBLE_EQ(doTitulo[0].num("VALOR_RECEBIDO"), 0) << c->nome;
        }
    }
}

// Amounts of a receipt row: gross, the two additions and the two discounts summed.
TEST_P(Ramos, ReceiptRowCarriesItsAmounts)
{
    const int t = base.titulo({.valor = 100});
    base.recebimento(TipoRecebimento::Titulo, t,
                     {.data = dia(15, 1, 2024), .liquido = 97, .bruto = 100, .acrescimo1 = 1,
                      .acrescimo2 = 2, .desconto1 = 4, .desconto2 = 2});
    painel.rgSituacao = 1;
    const auto linhas = DoTitulo(detalhe(), t);
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_DOUBLE_EQ(linhas[0].num("VALOR_BRUTO"), 100);
    EXPECT_DOUBLE_EQ(linhas[0].num("ACRESCIMO"), 3);
    EXPECT_DOUBLE_EQ(linhas[0].num("DESCONTO"), 6);
    EXPECT_DOUBLE_EQ(linhas[0].num("VALOR_LIQUIDADO"), 97);
}

// A title written off without any receipt is listed on the day of its write-off when an
// instruction of that day exists; with a receipt it is listed only through the receipt.
TEST_P(Ramos, WriteOffByInstruction)
{
    const int baixado = base.titulo({.valor = 100, .baixa = dia(20, 1, 2024), .tipoBaixa = 1});
    base.instrucao(baixado, dia(20, 1, 2024), kBaixa, "");
    const int semInstrucaoNoDia = base.titulo({.valor = 100, .baixa = dia(20, 1, 2024)});
    base.instrucao(semInstrucaoNoDia, dia(19, 1, 2024), kBaixa, "");
    const int comRecebimento = base.titulo({.valor = 100, .baixa = dia(20, 1, 2024)});
    base.instrucao(comRecebimento, dia(20, 1, 2024), kBaixa, "");
    base.recebimento(TipoRecebimento::Titulo, comRecebimento, {.data = dia(20, 1, 2024), .liquido = 100});
    painel.rgSituacao = 1;
    const auto linhas = detalhe();

    const auto b = DoTitulo(linhas, baixado);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].txt("TIPO_LIQUIDACAO"), "RT");
    EXPECT_EQ(b[0].txt("TIPO"), "L");
    EXPECT_TRUE(b[0].nulo("TIPO_BAIXA"));
    EXPECT_DOUBLE_EQ(b[0].num("DATA_LIQUIDACAO"), dia(20, 1, 2024));
    EXPECT_DOUBLE_EQ(b[0].num("VALOR_BRUTO"), 100);  // open on the day before
    EXPECT_DOUBLE_EQ(b[0].num("VALOR_LIQUIDO"), 100);
    EXPECT_DOUBLE_EQ(b[0].num("ACRESCIMO"), 0);
    EXPECT_TRUE(DoTitulo(linhas, semInstrucaoNoDia).empty());
    EXPECT_EQ(Tipos(DoTitulo(linhas, comRecebimento)), "RT");
    EXPECT_FALSE(DoTitulo(linhas, comRecebimento)[0].nulo("TIPO_BAIXA"));

    // the write-off type filter compares the title's own type
    painel.tipoBaixaTextoValor = "2";
    painel.tipoBaixaValor = 2;
    EXPECT_TRUE(DoTitulo(detalhe(), baixado).empty());
    painel.tipoBaixaTextoValor = "1";
    painel.tipoBaixaValor = 1;
    EXPECT_EQ(DoTitulo(detalhe(), baixado).size(), 1u);
}

// Post-dated cheques: only the cheque texts list them, while open at the base date.
TEST_P(Ramos, ChequesListedByTheChequeTextsWhileOpen)
{
    const int aberto = base.cheque({.valor = 50});
    const int compensado = base.cheque({.valor = 60, .baixa = dia(25, 1, 2024)});
    const int compensadoDepois = base.cheque({.valor = 70, .baixa = dia(25, 7, 2024)});
    painel.rgSituacao = 0;
    const auto linhas = detalhe();
    if (!ComCheques(GetParam())) {
        EXPECT_TRUE(DoTitulo(linhas, aberto).empty());
        return;
    }
    const auto c = DoTitulo(linhas, aberto);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].txt("TIPO_DOC"), "CHE");
    EXPECT_EQ(c[0].txt("TIPO_LIQUIDACAO"), "PE");
    EXPECT_EQ(c[0].txt("NUMERO_TITULO"), std::to_string(aberto));
    EXPECT_DOUBLE_EQ(c[0].num("CODIGO_INDICE"), 1);
    EXPECT_DOUBLE_EQ(c[0].num("COD_OBJ_CUSTO"), 0.1);
    EXPECT_EQ(c[0].txt("DESC_OBJ_CUSTO"), "Sem Objeto de Custo");
    EXPECT_DOUBLE_EQ(c[0].num("ID_ESPECIE_COBRANCA"), 0);
    EXPECT_TRUE(c[0].nulo("DESC_ESPECIE_COBRANCA"));
    EXPECT_DOUBLE_EQ(c[0].num("VALOR_LIQUIDO"), 50);
    EXPECT_DOUBLE_EQ(c[0].num("VALOR_PENDENTE"), 50);
    EXPECT_DOUBLE_EQ(c[0].num("DATA_VENCIMENTO"), dia(20, 1, 2024));
    EXPECT_TRUE(DoTitulo(linhas, compensado).empty());
    EXPECT_EQ(DoTitulo(linhas, compensadoDepois).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Variantes, Ramos, ::testing::ValuesIn(kVariantes),
                         [](const auto& info) { return NomeCaso(info.param); });

}  // namespace
