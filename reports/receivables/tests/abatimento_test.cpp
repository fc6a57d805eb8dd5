// Abatements (INST): which instructions count, with their signs; the discount match of the
// integral instructions inside and outside the period; the per-title listing Q_Abatimento.
#include "relatorio_teste.h"

#include "db/engine_error.h"

namespace {

class Abatimentos : public ::testing::TestWithParam<Variante>, public RelatorioTeste {
protected:
    void SetUp() override
    {
        variante(GetParam());
        painel.rgSituacao = 0;
    }
    double abatimento(int t)
    {
        const auto l = DoTitulo(detalhe(), t);
        double soma = 0;
        for (const auto& r : l) soma += r.num("ABATIMENTO");
        return l.empty() ? -1 : soma;
    }
};

struct CasoInstrucao {
    const char* nome;
    int codigo;
    const char* complemento;
    double data;
    double esperado;
};

// "Parciais": abatement instructions other than the two integral codes; 'S' types subtract.
// Instructions after the base date, that do not update the title, or that change no
// amount do not count.
TEST_P(Abatimentos, WhichInstructionsCountAndTheirSigns)
{
    const CasoInstrucao casos[] = {
        {"parcial", kParcial, "10", dia(2, 1, 2024), 10},
        {"estorno", kParcialEstorno, "4", dia(2, 1, 2024), -4},
        {"decimal", kParcial, "2.5", dia(2, 1, 2024), 2.5},
        {"vazio", kParcial, "", dia(2, 1, 2024), 0},
        {"depois da data base", kParcial, "10", dia(1, 7, 2024), 0},
        {"nao atualiza o titulo", kBaixa, "10", dia(2, 1, 2024), 0},
        {"nao e abatimento", kProrrogacao, "10", dia(2, 1, 2024), 0},
        {"integral sem desconto", kIntegralDeposito, "25", dia(2, 1, 2024), 25},
        {"integral sem tipo de modificacao", kIntegral, "7", dia(2, 1, 2024), 7},
    };
    for (const auto& c : casos) {
        const int t = base.titulo({.valor = 100});
        base.instrucao(t, c.data, c.codigo, c.complemento);
        EXPECT_DOUBLE_EQ(abatimento(t), c.esperado) << c.nome;
    }
    const int dois = base.titulo({.valor = 100});
    base.instrucao(dois, dia(2, 1, 2024), kParcial, "10");
    base.instrucao(dois, dia(3, 1, 2024), kParcialEstorno, "4");
    EXPECT_DOUBLE_EQ(abatimento(dois), 6);
}

// An integral instruction whose amount equals the discounts of a receipt of the title in
// the period is not counted; with that receipt outside the period it is. The comparison is
// made in cents: 0.1 + 0.2 matches 0.30.
TEST_P(Abatimentos, IntegralDiscountMatch)
{
    const int dentro = base.titulo({.valor = 100});
    base.instrucao(dentro, dia(2, 1, 2024), kIntegralDeposito, "25");
    base.recebimento(TipoRecebimento::Fatura, dentro,
                     {.data = dia(5, 1, 2024), .liquido = 5, .tipoBaixa = 2, .desconto1 = 20, .desconto2 = 5});
    const int fora = base.titulo({.valor = 100});
    base.instrucao(fora, dia(2, 1, 2024), kIntegralDeposito, "25");
    base.recebimento(TipoRecebimento::Fatura, fora,
                     {.data = dia(20, 12, 2023), .liquido = 5, .tipoBaixa = 2, .desconto1 = 20, .desconto2 = 5});
    const int centavos = base.titulo({.valor = 100});
    base.instrucao(centavos, dia(2, 1, 2024), kIntegral, "0.30");
    base.recebimento(TipoRecebimento::Titulo, centavos,
                     {.data = dia(5, 1, 2024), .liquido = 5, .desconto1 = 0.1, .desconto2 = 0.2});
    const int outroValor = base.titulo({.valor = 100});
    base.instrucao(outroValor, dia(2, 1, 2024), kIntegral, "25");
    base.recebimento(TipoRecebimento::Cheque, outroValor,
                     {.data = dia(5, 1, 2024), .liquido = 5, .desconto1 = 24});
    EXPECT_DOUBLE_EQ(abatimento(dentro), 0);
    EXPECT_DOUBLE_EQ(abatimento(fora), 25);
    EXPECT_DOUBLE_EQ(abatimento(centavos), 0);
    EXPECT_DOUBLE_EQ(abatimento(outroValor), 25);
}

// Titles written off as a loss: listed, with their abatements and their abatement listing,
// only when "Imprimir Títulos com Baixa por Perda" is checked. The title's write-off type
// restricts INST too.
TEST_P(Abatimentos, LossWriteOffAndWriteOffType)
{
    const int perda = base.titulo({.valor = 100, .baixaPerda = dia(10, 7, 2024)});
    base.instrucao(perda, dia(2, 1, 2024), kParcial, "10");
    EXPECT_DOUBLE_EQ(abatimento(perda), -1);  // not listed
    painel.baixaPerda = true;
    EXPECT_DOUBLE_EQ(abatimento(perda), 10);
    vdb::Query& ab = consultas->Q_Abatimento;
    ab.open();
    EXPECT_EQ(ab.recordCount(), 1);
    painel.baixaPerda = false;
    ab.close();
    ab.open();  // the listing's own section follows the check box
    EXPECT_EQ(ab.recordCount(), 0);

    // the title's own write-off type (0 while open) must equal the filter's
    const int t = base.titulo({.valor = 100});
    base.instrucao(t, dia(2, 1, 2024), kParcial, "10");
    painel.tipoBaixaTextoValor = "1";
    painel.tipoBaixaValor = 1;
    EXPECT_DOUBLE_EQ(abatimento(t), 0);
    painel.tipoBaixaTextoValor = "00";  // reads 0, but is not the text "0": filter on, type 0
    painel.tipoBaixaValor = 0;
    EXPECT_DOUBLE_EQ(abatimento(t), 10);
}

// A conversion error in an instruction's amount fails the whole query with the database's
// message.
TEST_P(Abatimentos, NonNumericAmountFailsWithTheDatabaseMessage)
{
    const int t = base.titulo({.valor = 100});
    base.instrucao(t, dia(2, 1, 2024), kParcial, "dez");
    try {
        detalhe();
        FAIL() << "the query opened";
    } catch (const vdb::EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("ORA-01722"), std::string::npos) << e.what();
    }
}

// The listing of one title's instructions adds up to the row's ABATIMENTO and follows the
// current detail row.
TEST_P(Abatimentos, ListingOfTheCurrentTitle)
{
    const int t = base.titulo({.valor = 100});
    base.instrucao(t, dia(2, 1, 2024), kParcial, "10", std::string(300, 'x'));
    base.instrucao(t, dia(3, 1, 2024), kParcialEstorno, "4", "estorno");
    base.instrucao(t, dia(4, 1, 2024), kIntegralDeposito, "7", "integral");
    const int outro = base.titulo({.valor = 50});
    base.instrucao(outro, dia(2, 1, 2024), kParcial, "1");
    const auto linhas = detalhe();
    vdb::Query& rel = consultas->Q_Relatorio;
    for (rel.first(); !rel.eof(); rel.next())
        if (static_cast<int>(rel.fieldByName("SEQUENCIAL_TITULO_RECEBER").asFloat()) == t) break;
    ASSERT_FALSE(rel.eof());
    vdb::Query& ab = consultas->Q_Abatimento;
    ab.close();
    ab.open();
    const auto itens = Linhas(ab);
    ASSERT_EQ(itens.size(), 3u);
    double soma = 0;
    for (const auto& i : itens) {
        soma += i.num("ABATIMENTO");
        EXPECT_EQ(i.txt("TIPO_DOC"), "INST");
        EXPECT_EQ(i.txt("TIPO_LIQUIDACAO"), "INST");
        EXPECT_EQ(i.txt("TIPO"), "L");
        EXPECT_EQ(static_cast<int>(i.num("SEQUENCIAL_TITULO_RECEBER")), t);
        EXPECT_LE(i.txt("OBSERVACAO").size(), 250u);
    }
    EXPECT_DOUBLE_EQ(soma, rel.fieldByName("ABATIMENTO").asFloat());
    EXPECT_DOUBLE_EQ(soma, 13);
}

// A cheque whose sequence number equals a title's takes none of that title's abatements:
// neither on its detail row nor in the general summary's sum.
TEST_P(Abatimentos, ChequeSharingATitleNumberTakesNoAbatement)
{
    if (!ComCheques(GetParam())) GTEST_SKIP() << "no cheques in this text";
    const int t = base.titulo({.valor = 100});
    base.instrucao(t, dia(2, 1, 2024), kParcial, "10");
    const int c = base.cheque({.valor = 50});
    base.exec("UPDATE VELTO_FIN.CHEQUE_PRE SET SEQUENCIAL_CHEQUE_PRE = " + std::to_string(t) +
              " WHERE SEQUENCIAL_CHEQUE_PRE = " + std::to_string(c));
    const auto linhas = DoTitulo(detalhe(), t);
    int titulos = 0, cheques = 0;
    for (const auto& l : linhas) {
        if (l.txt("TIPO_DOC") == "CHE") {
            ++cheques;
            EXPECT_DOUBLE_EQ(l.num("ABATIMENTO"), 0);
        } else {
            ++titulos;
            EXPECT_DOUBLE_EQ(l.num("ABATIMENTO"), 10);
        }
    }
    EXPECT_EQ(titulos, 1);
    EXPECT_EQ(cheques, 1);
    vdb::Query& geral = consultas->Q_ResmGRel;
    geral.open();
    double soma = 0;
    for (const auto& l : Linhas(geral)) soma += l.num("ABATIMENTO");
    EXPECT_DOUBLE_EQ(soma, 10);
}

INSTANTIATE_TEST_SUITE_P(Variantes, Abatimentos, ::testing::ValuesIn(kVariantes),
                         [](const auto& info) { return NomeCaso(info.param); });

}  // namespace
