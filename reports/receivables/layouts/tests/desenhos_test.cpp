// What a reader sees on the pages of the eight designs: the columns and their values, the
// title-continuation rule, abatements, per-group summaries, quotations, the header boxes
// and echoes, page breaks, and the choice between the simple and the detailed design.
#include <QRegularExpression>

#include "paginas_teste.h"
#include "session_routines.h"

using paginas::caixa;
using paginas::contar;
using paginas::contarTudo;
using paginas::sob;
using paginas::titulos;

namespace {

struct CasoDesenho {
    const char* nome;
    int quebra;
    bool detalhado;
    QStringList colunas;
};

const QStringList kCliente = {"Emp", "Tipo", "Esp", "Cob", "Emissão", "Chave", "Título", "Agente",
                              "Venc. Orig.", "Vencimento", "Banco", "Valor", "Abatimento",
                              "Pendente", "Acréscimos", "Descontos", "Atualizado", "Liquidação",
                              "Bruto", "Acrés.", "Desc", "Liquidado", "Acumulado", "Atr."};
const QStringList kClienteSimples = {
    "Emp", "Tipo", "Esp", "Cob", "Emissão", "Chave", "Título", "Agente", "Venc.Orig.",
    "Vencimento", "Banco", "Valor", "Abatimento", "Pendente", "Acréscimos", "Descontos",
    "Atualizado", "Liquidação", "Bruto", "Acréscimo", "Desc", "Liquidado", "Acumulado", "Atr."};
const QStringList kVencimento = {"Emp", "Tipo", "Esp", "Cobr", "Chave", "Título", "Sacado",
                                 "Venc. Orig.", "Banco", "Valor", "Abatimento", "Pendente",
                                 "Acréscimos", "Desconto", "Atualizado", "TP", "Liquidação",
                                 "Bruto", "Acrésc.", "Desc.", "Liquidado", "Acumulado", "Atr."};
const QStringList kVencimentoSimples = {
    "Emp", "Tipo", "Esp", "Cobr", "Chave", "Título", "Sacado", "Venc.Orig.", "Banco", "Valor",
    "Abatimento", "Pendente", "Acréscimos", "Descontos", "Atualizado", "TP", "Liquidação",
    "Bruto", "Acrésc.", "Desc.", "Liquidado", "Acumulado", "Atr."};
const QStringList kAgente = {"Emp", "Tipo", "Esp", "Cobr", "Chave", "Título", "Sacado",
                             "Venc. Orig.", "Vencimento", "Banco", "Valor", "Abatimento",
                             "Pendente", "Acréscimos", "Descontos", "Atualizado", "Liquidação",
                             "Bruto", "Acrésc.", "Desc", "Liquidado", "Acumulado", "Atr."};
QStringList simples(QStringList l)
{
    l.replace(l.indexOf("Venc. Orig."), "Venc.Orig.");
    return l;
}

const CasoDesenho kDesenhos[] = {
    {"Cliente", 0, true, kCliente},
    {"Vencimento", 1, true, kVencimento},
    {"Agente", 2, true, kAgente},
    {"EspCobranca", 3, true, kAgente},
    {"ClienteSimples", 0, false, kClienteSimples},
    {"VencimentoSimples", 1, false, kVencimentoSimples},
    {"AgenteSimples", 2, false, simples(kAgente)},
    {"EspCobrancaSimples", 3, false, simples(kAgente)},
};

class Desenhos : public ::testing::TestWithParam<CasoDesenho>, public PaginasTeste {};

// Column headings in order, and each value of a pending title under its heading, with its
// format; the group and grand sums of the simple designs under the same columns.
TEST_P(Desenhos, ColumnsAndTheirValues)
{
    const CasoDesenho& c = GetParam();
    painel.rgSituacao = 0;
    painel.rgQuebra = c.quebra;
    const int t = base.titulo({.vencimento = dia(10, 1, 2024), .valor = 1234.5,
                               .emissao = dia(2, 1, 2024)});
    base.instrucao(t, dia(3, 1, 2024), kParcial, "10", "abatimento parcial");
    auto doc = produzir(c.quebra, c.detalhado);
    ASSERT_GE(doc->pageCount(), 1);
    EXPECT_EQ(titulos(*doc, 0), c.colunas);

    const QString seq = QString::number(t);
    struct Esperado {
        const char* coluna;
        QString valor;
    };
    const Esperado esperados[] = {
        {"Emp", "1"},          {"Tipo", "TIT"},         {"Chave", seq},
        {"Título", seq},       {"Valor", "1.234,50"},   {"Abatimento", "10,00"},
        {"Atr.", "172"},       {"Venc. Orig.", "10/01/2024"}, {"Venc.Orig.", "10/01/2024"},
        {"Vencimento", "10/01/2024"}, {"Emissão", "02/01/2024"}, {"Sacado", "1 - CLIENTE 1"},
        {"Liquidado", "0,00"}, {"Bruto", "0,00"},
    };
    for (const auto& e : esperados) {
        if (!c.colunas.contains(e.coluna)) continue;
        const QStringList v = sob(*doc, 0, e.coluna);
        ASSERT_FALSE(v.isEmpty()) << e.coluna;
        EXPECT_EQ(v.first(), e.valor) << e.coluna;
    }
    // amounts print with two decimals and the thousands separator
    const QRegularExpression valor(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d{2}$"));
    for (const char* coluna : {"Pendente", "Atualizado", "Acumulado"})
        EXPECT_TRUE(valor.match(sob(*doc, 0, coluna).value(0)).hasMatch())
            << coluna << " " << sob(*doc, 0, coluna).value(0).toStdString();
    // the abatement list of the title, under the title line: the instruction's amount is
    // formatted in the detailed due-date design only
    EXPECT_EQ(contarTudo(*doc, "abatimento parcial"), 1);
    EXPECT_EQ(sob(*doc, 0, "Tipo"), QStringList({"TIT", "INST"}));
    const QString lista = (c.quebra == 1 && c.detalhado) ? "10,00" : "10";
    if (!c.detalhado) {
        // sub-total and grand total under Valor and Abatimento
        EXPECT_EQ(contar(*doc, 0, "SubTotal"), 1);
        EXPECT_EQ(contar(*doc, 0, "Total Geral"), 1);
        EXPECT_EQ(sob(*doc, 0, "Valor"), QStringList({"1.234,50", "1.234,50", "1.234,50"}));
        EXPECT_EQ(sob(*doc, 0, "Abatimento"), QStringList({"10,00", lista, "10,00", "10,00"}));
        EXPECT_EQ(contarTudo(*doc, "Resumo Geral"), 0);
    } else {
        // the general index summary: one line for index 1, amounts under their columns
        EXPECT_EQ(contarTudo(*doc, "Resumo Geral"), 1);
        EXPECT_EQ(contarTudo(*doc, "Total Geral"), 0);
        EXPECT_EQ(contarTudo(*doc, "REAL"), 1);
        EXPECT_EQ(sob(*doc, 0, "Valor"), QStringList({"1.234,50", "1.234,50"}));
        EXPECT_EQ(sob(*doc, 0, "Abatimento"), QStringList({"10,00", lista, "10,00"}));
    }
}

// A title with one open line and two liquidations shows its identification on the first
// line only; the amounts print on all three. The simple client design repeats the original
// due date on every line.
TEST_P(Desenhos, TitleContinuationLines)
{
    const CasoDesenho& c = GetParam();
    painel.rgSituacao = 2;
    painel.rgQuebra = c.quebra;
    const int t = base.titulo({.vencimento = dia(10, 1, 2024), .valor = 100});
    base.recebimento(TipoRecebimento::Titulo, t, {.data = dia(15, 1, 2024), .liquido = 30});
    base.recebimento(TipoRecebimento::Titulo, t, {.data = dia(20, 1, 2024), .liquido = 20});
    auto doc = produzir(c.quebra, c.detalhado);
    const QString seq = QString::number(t);
    EXPECT_EQ(contar(*doc, 0, seq), 2) << "key and number once each";
    for (const char* coluna : {"Emp", "Tipo", "Chave", "Título", "Banco"})
        EXPECT_EQ(sob(*doc, 0, coluna).count(), 1) << coluna;
    QStringList liquidado = sob(*doc, 0, "Liquidado");
    liquidado = liquidado.mid(0, 3);
    std::sort(liquidado.begin(), liquidado.end());
    // the open line shows what was received so far ("Todos")
    EXPECT_EQ(liquidado, QStringList({"20,00", "30,00", "50,00"}));
    const QString orig = c.detalhado ? "Venc. Orig." : "Venc.Orig.";
    const int esperado = (c.quebra == 0 && !c.detalhado) ? 3 : 1;
    EXPECT_EQ(sob(*doc, 0, orig).count(), esperado);
}

// A result of one row shows the identification even when the line printed last (an
// earlier production) was the same title.
TEST_P(Desenhos, OneRowResultAlwaysShowsTheTitle)
{
    const CasoDesenho& c = GetParam();
    painel.rgSituacao = 0;
    const int t = base.titulo({.valor = 100});
    executar();
    relatorios->v_sequencial_titulo = t;
    auto doc = relatorios->relatorio(c.quebra, c.detalhado).produce();
    EXPECT_EQ(sob(*doc, 0, "Chave").value(0), QString::number(t));
    EXPECT_EQ(sob(*doc, 0, "Título").value(0), QString::number(t));
}

// With "Imprimir Instruções de Abatimento" unchecked no abatement column, amount or list
// prints and the abatement listing is never opened.
TEST_P(Desenhos, AbatementsSwitchedOff)
{
    const CasoDesenho& c = GetParam();
    painel.rgSituacao = 0;
    painel.abatimento = false;
    const int t = base.titulo({.valor = 100});
    base.instrucao(t, dia(3, 1, 2024), kParcial, "10", "abatimento parcial");
    auto doc = produzir(c.quebra, c.detalhado);
    EXPECT_FALSE(titulos(*doc, 0).contains("Abatimento"));
    EXPECT_EQ(contarTudo(*doc, "10,00"), 0);
    EXPECT_EQ(contarTudo(*doc, "abatimento parcial"), 0);
    EXPECT_EQ(contarTudo(*doc, "INST"), 0);
    EXPECT_EQ(aberturasAbatimento, 0);

    // and switched on again in the same session
    painel.abatimento = true;
    auto outra = relatorios->relatorio(c.quebra, c.detalhado).produce();
    EXPECT_TRUE(titulos(*outra, 0).contains("Abatimento"));
    EXPECT_GE(contarTudo(*outra, "10,00"), 1);
    EXPECT_EQ(contarTudo(*outra, "abatimento parcial"), 1);
    EXPECT_EQ(aberturasAbatimento, 1);
}

// Page breaks repeat the header band with the column headings, the cost-object header
// (not in the simple client design) and the break header.
TEST_P(Desenhos, PageBreaksRepeatTheHeaders)
{
    const CasoDesenho& c = GetParam();
    painel.rgSituacao = 0;
    for (int i = 0; i < 70; ++i) base.titulo({.valor = 100.0 + i, .objetoCusto = 5});
    auto doc = produzir(c.quebra, c.detalhado);
    ASSERT_GE(doc->pageCount(), 2);
    for (int p = 0; p < doc->pageCount(); ++p) {
        EXPECT_EQ(titulos(*doc, p), c.colunas) << "page " << p;
        EXPECT_EQ(contar(*doc, p, "Títulos Receber"), 1);
    }
    const int objeto = (c.quebra == 0 && !c.detalhado) ? 1 : 2;  // the echo caption + header
    EXPECT_EQ(contar(*doc, 1, "Objeto de Custo:"), objeto);
    EXPECT_EQ(contar(*doc, 1, "OBRA NORTE"), objeto - 1);
    const char* quebra[] = {"Cliente:", "Data Vencimento:", "Agente:", "Espécie de Cobrança:"};
    // "Cliente:" and "Agente:" are also echo captions of the header
    EXPECT_EQ(contar(*doc, 1, QString::fromUtf8(quebra[c.quebra])),
              c.quebra == 0 || c.quebra == 2 ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Oito, Desenhos, ::testing::ValuesIn(kDesenhos),
                         [](const auto& info) { return std::string(info.param.nome); });

// ---------------------------------------------------------------------------------------

class Detalhados : public ::testing::TestWithParam<int>, public PaginasTeste {};

// The per-group summary prints for a group whose summary counts 2 or more titles and is
// hidden for a group of one.
TEST_P(Detalhados, PerGroupSummaryOnlyForTwoOrMoreTitles)
{
    const int quebra = GetParam();
    painel.rgSituacao = 0;
    painel.rgQuebra = quebra;
    base.cliente(2, "222", 1, 1, "100", 2);
    // group A: one title; group B: two titles
    base.titulo({.vencimento = dia(10, 1, 2024), .valor = 100, .cliente = 1, .representante = 1,
                 .especieCobranca = 1});
    base.titulo({.vencimento = dia(11, 1, 2024), .valor = 200, .cliente = 2, .representante = 2,
                 .especieCobranca = 2});
    base.titulo({.vencimento = dia(11, 1, 2024), .valor = 300, .cliente = 2, .representante = 2,
                 .especieCobranca = 2});
    auto doc = produzir(quebra, true);
    const char* titulo[] = {"Resumo de Índices do Cliente", "Resumo de Índices do Vencimento",
                            "Resumo de Índices do Agente",
                            "Resumo de Índices da Espécie de Cobrança"};
    const auto achados = doc->findAll(QString::fromUtf8(titulo[quebra]));
    ASSERT_EQ(achados.size(), 1u);
    // it follows the second group's lines: after the 300,00 title line
    const auto linha300 = doc->findAll("300,00");
    ASSERT_FALSE(linha300.empty());
    EXPECT_GT(achados[0].second->rect.top(), linha300[0].second->rect.top());
    // the summary of the second group sums its two titles
    EXPECT_EQ(sob(*doc, 0, "Valor").count("500,00"), 1);

    // unchecked: no per-group summary at all
    painel.resumoIndices = false;
    auto sem = relatorios->relatorio(quebra, true).produce();
    EXPECT_TRUE(sem->findAll(QString::fromUtf8(titulo[quebra])).empty());
}

// The quotation list names the indices printed on the detail lines that have a quotation
// on the base date; index 1, indices not printed (also those left under key 1 by an
// earlier production) and quotations of other dates are not listed.
TEST_P(Detalhados, QuotationsOfPrintedIndicesOnTheBaseDate)
{
    const int quebra = GetParam();
    painel.rgSituacao = 0;
    base.exec("INSERT INTO VELTO_FIN.INDICE VALUES (3, 'EURO')");
    base.exec("INSERT INTO VELTO_FIN.INDICE VALUES (4, 'IENE')");
    base.titulo({.valor = 100, .indice = 1});
    base.titulo({.valor = 100, .indice = 2});
    base.titulo({.valor = 100, .indice = 4});
    base.cotacao(1, dia(30, 6, 2024), 1);
    base.cotacao(2, dia(30, 6, 2024), 5.25);
    base.cotacao(3, dia(30, 6, 2024), 6.5);
    base.cotacao(4, dia(29, 6, 2024), 0.04);
    executar();
    InsereClausulaIn(1, vdb::Variant::fromDouble(3));  // left by an earlier production
    auto doc = relatorios->relatorio(quebra, true).produce();
    EXPECT_EQ(contarTudo(*doc, "Cotação Índices -"), 1);
    EXPECT_EQ(contarTudo(*doc, "30/06/2024"), 1);
    EXPECT_EQ(contarTudo(*doc, "2 - DOLAR"), 1);
    EXPECT_EQ(contarTudo(*doc, "5,25"), 1);
    EXPECT_EQ(contarTudo(*doc, "3 - EURO"), 0);
    EXPECT_EQ(contarTudo(*doc, "4 - IENE"), 0);
    EXPECT_EQ(contarTudo(*doc, "1 - REAL"), 0);

    // no quotation on the base date: the list is hidden
    base.exec("DELETE FROM VELTO_FIN.MOVIMENTO_INDICE WHERE CODIGO_INDICE = 2");
    auto sem = relatorios->relatorio(quebra, true).produce();
    EXPECT_EQ(contarTudo(*sem, "Cotação Índices -"), 0);
}

INSTANTIATE_TEST_SUITE_P(Quebras, Detalhados, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return "Quebra" + std::to_string(info.param); });

// ---------------------------------------------------------------------------------------

class Variantes : public ::testing::TestWithParam<Variante>, public PaginasTeste {};

// A title with abatements and liquidation lines lists its instructions once, whichever of
// its lines carries the amount (the texts with cheques keep it on one line per title).
TEST_P(Variantes, AbatementListOfATitleWithLiquidations)
{
    variante(GetParam());
    painel.rgSituacao = 2;
    const int t = base.titulo({.valor = 100});
    base.instrucao(t, dia(3, 1, 2024), kParcial, "10", "abatimento parcial");
    base.recebimento(TipoRecebimento::Titulo, t, {.data = dia(15, 1, 2024), .liquido = 30});
    base.recebimento(TipoRecebimento::Titulo, t, {.data = dia(16, 1, 2024), .liquido = 20});
    for (int d = 0; d < 8; ++d) {
        auto doc = produzir(d % 4, d < 4);
        EXPECT_EQ(contarTudo(*doc, "abatimento parcial"), 1) << d;
    }
}

INSTANTIATE_TEST_SUITE_P(Textos, Variantes, ::testing::ValuesIn(kVariantes),
                         [](const auto& info) { return NomeCaso(info.param); });

// ---------------------------------------------------------------------------------------

struct CasoCaixas {
    const char* nome;
    int situacao;
    int pendentes, liquidados;
    bool origens[6];
};

class Cabecalho : public ::testing::TestWithParam<CasoCaixas>, public PaginasTeste {};

// The situation boxes follow rgSituacao, the origin boxes the panel's six origins; the
// bordero echo reads "0 - < Todos >" without a bordero; the user's name in the footer.
TEST_P(Cabecalho, BoxesAndEchoes)
{
    const CasoCaixas& c = GetParam();
    painel.rgSituacao = c.situacao;
    painel.adiantamento = c.origens[0];
    painel.contrato = c.origens[1];
    painel.conversao = c.origens[2];
    painel.diversos = c.origens[3];
    painel.faturamento = c.origens[4];
    painel.previsoes = c.origens[5];
    const int t = base.titulo({.valor = 100, .origem = "A"});
    base.recebimento(TipoRecebimento::Titulo, t, {.data = dia(15, 1, 2024), .liquido = 30});
    base.titulo({.valor = 100, .origem = "T"});
    executar();
    const char* legendas[] = {"Adiantamento", "Contrato",    "Conversão",
                              "Diversos",     "Faturamento", "Previsões"};
    for (int d = 0; d < 8; ++d) {
        vrep::Report& r = relatorios->relatorio(d % 4, d < 4);
        auto doc = r.produce();
        EXPECT_EQ(caixa(*doc, 0, "Pendentes"), c.pendentes) << r.name().toStdString();
        EXPECT_EQ(caixa(*doc, 0, "Liquidados"), c.liquidados) << r.name().toStdString();
        EXPECT_EQ(caixa(*doc, 0, "Imprimir Títulos Borderô"), 0);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(caixa(*doc, 0, QString::fromUtf8(legendas[i])), c.origens[i] ? 1 : 0)
                << legendas[i] << " " << r.name().toStdString();
        EXPECT_EQ(contar(*doc, 0, "0 - < Todos >"), 1) << r.name().toStdString();
        EXPECT_EQ(contar(*doc, 0, "Usuário: VELTO"), 1) << r.name().toStdString();
    }
}

const CasoCaixas kCaixas[] = {
    {"Pendentes", 0, 1, 0, {true, false, true, true, true, false}},
    {"Liquidados", 1, 0, 1, {true, true, false, false, false, false}},
    {"Todos", 2, 1, 1, {true, true, true, true, true, true}},
};
INSTANTIATE_TEST_SUITE_P(Situacoes, Cabecalho, ::testing::ValuesIn(kCaixas),
                         [](const auto& info) { return std::string(info.param.nome); });

// ---------------------------------------------------------------------------------------

// The design of each break and variant; any other break item is the charging species.
TEST(Escolha, DesignOfEachBreakAndVariant)
{
    PaginasTeste t;
    t.preparar();
    RelatoriosTitulosReceber r(*t.consultas, t.painel);
    struct Caso {
        int quebra;
        bool detalhado;
        const char* nome;
    };
    const Caso casos[] = {
        {0, true, "ppRelatorioCliente"},        {0, false, "ppRelatorioClienteSimples"},
        {1, true, "ppRelatorioVencimento"},     {1, false, "ppRelatorioVencimentoSimples"},
        {2, true, "ppRelatorioAgente"},         {2, false, "ppRelatorioAgenteSimples"},
        {3, true, "ppRelatorioEspCobranca"},    {3, false, "ppRelatorioEspCobrancaSimples"},
        {-1, true, "ppRelatorioEspCobranca"},   {7, false, "ppRelatorioEspCobrancaSimples"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(r.relatorio(c.quebra, c.detalhado).name(), c.nome) << c.quebra;
    const char* ordem[] = {"ppRelatorioCliente",        "ppRelatorioVencimento",
                           "ppRelatorioAgente",         "ppRelatorioClienteSimples",
                           "ppRelatorioVencimentoSimples", "ppRelatorioAgenteSimples",
                           "ppRelatorioEspCobrancaSimples", "ppRelatorioEspCobranca"};
    auto todos = r.relatorios();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(todos[i]->name(), ordem[i]);
}

// Every element the run and the band logic address is reachable by its name, with its kind.
TEST(Escolha, NamedElementsOfEveryDesign)
{
    PaginasTeste t;
    t.preparar();
    RelatoriosTitulosReceber r(*t.consultas, t.painel);
    const char* rotulosEco[8][13] = {
        {"ppLabel41", "ppLabel550", "ppEmpresaLocal", "ppEmpresa", "ppLabel40", "ppLabel42",
         "ppLabel66", "ppLabel67", "ppLabel68", "ppLabel69", "ppLabel141", "ppLabel362",
         "ppNomeUsuario1"},
        {"ppLabel44", "ppLabel552", "ppLabel80", "ppLabel28", "ppLabel43", "ppLabel45",
         "ppLabel73", "ppLabel74", "ppLabel75", "ppLabel76", "ppLabel146", "ppLabel364",
         "ppNomeUsuario2"},
        {"ppLabel98", "ppLabel542", "ppLabel115", "ppLabel86", "ppLabel97", "ppLabel99",
         "ppLabel109", "ppLabel110", "ppLabel111", "ppLabel112", "ppLabel136", "ppLabel366",
         "ppNomeUsuario"},
        {"ppLabel166", "ppLabel540", "ppLabel179", "ppLabel164", "ppLabel165", "ppLabel167",
         "ppLabel174", "ppLabel175", "ppLabel176", "ppLabel177", "ppLabel182", "ppLabel356",
         "ppNomeUsuarioClienteS"},
        {"ppLabel223", "ppLabel544", "ppLabel236", "ppLabel221", "ppLabel222", "ppLabel224",
         "ppLabel231", "ppLabel232", "ppLabel233", "ppLabel234", "ppLabel239", "ppLabel358",
         "ppNomeUsuarioDVencSimples"},
        {"ppLabel276", "ppLabel546", "ppLabel289", "ppLabel274", "ppLabel275", "ppLabel277",
         "ppLabel284", "ppLabel285", "ppLabel286", "ppLabel287", "ppLabel292", "ppLabel360",
         "ppNomeUsuarioRepresentanteSimples"},
        {"ppLabel374", "ppLabel548", "ppLabel387", "ppLabel372", "ppLabel373", "ppLabel375",
         "ppLabel382", "ppLabel383", "ppLabel384", "ppLabel385", "ppLabel390", "ppLabel417",
         "ppLabel420"},
        {"ppLabel432", "ppLabel538", "ppLabel445", "ppLabel430", "ppLabel431", "ppLabel433",
         "ppLabel440", "ppLabel441", "ppLabel442", "ppLabel443", "ppLabel448", "ppLabel475",
         "ppLabel478"},
    };
    const char* caixasBordero[] = {"myChkBxBordero4", "myChkBxBordero5", "myChkBxBordero6",
                                   "myChkBxBordero1", "myChkBxBordero2", "myChkBxBordero3",
                                   "myCheckBox15",    "myCheckBox18"};
    const char* logos[] = {"ppImage2", "ppImage3", "ppImage1", "ppImageClienteSimples",
                           "ppImageDVencSimples", "ppImageRepresentanteSimples", "ppImage4",
                           "ppImage5"};
    const char* bandasAbatimento[] = {"ppDetailBand18", "ppDetailBand19", "ppDetailBand20",
                                      "ppDetailBand15", "ppDetailBand16", "ppDetailBand14",
                                      "ppDetailBand23", "ppDetailBand28"};
    auto todos = r.relatorios();
    for (int i = 0; i < 8; ++i) {
        vrep::Report& d = *todos[i];
        for (const char* nome : rotulosEco[i])
            EXPECT_NO_THROW(d.elementAs<vrep::Label>(nome)) << nome;
        EXPECT_NO_THROW(d.elementAs<vrep::TmyCheckBox>(caixasBordero[i]));
        EXPECT_NO_THROW(d.elementAs<vrep::Image>(logos[i]));
        EXPECT_NE(d.band(bandasAbatimento[i]), nullptr) << bandasAbatimento[i];
    }
    for (const char* nome : {"ppResumoCliente", "ppSubReport2"})
        EXPECT_NO_THROW(r.ppRelatorioCliente.elementAs<vrep::SubReport>(nome));
    for (const char* nome : {"ppResumoEspecieCobranca", "ppSubReport15"})
        EXPECT_NO_THROW(r.ppRelatorioEspCobranca.elementAs<vrep::SubReport>(nome));
    EXPECT_NO_THROW(r.ppRelatorioVencimento.elementAs<vrep::DBText>("ppDBText317"));
    EXPECT_NO_THROW(r.ppRelatorioAgente.elementAs<vrep::DBText>("ppDBText322"));
    EXPECT_NO_THROW(
        r.ppRelatorioAgenteSimples.elementAs<vrep::DBCalc>("ppDBCalcAbatimentoAgenteSimplesGeral"));
    EXPECT_NO_THROW(r.ppRelatorioEspCobrancaSimples.elementAs<vrep::DBCalc>(
        "ppDBCalcAbatimentoEspecieCobrancaSimples"));
    for (const char* b : {"ppHeaderBand1", "ppDetailBand1", "ppGroupFooterBand1",
                          "ppGroupFooterBand3", "ppSummaryBand4"})
        EXPECT_NE(r.ppRelatorioCliente.band(b), nullptr) << b;
    for (const char* b : {"ppHeaderBand8", "ppDetailBand24", "ppGroupFooterBand23",
                          "ppGroupFooterBand24", "ppSummaryBand12"})
        EXPECT_NE(r.ppRelatorioEspCobranca.band(b), nullptr) << b;
    EXPECT_NO_THROW(r.ppRelatorioClienteSimples.elementAs<vrep::TmyCheckBox>("ppckbPr2"));
    EXPECT_NO_THROW(r.ppRelatorioCliente.elementAs<vrep::TmyCheckBox>("ppckbAd7"));
}

// A logo that fails to load leaves the frame empty, without a message, and is not retried.
TEST(Logotipo, UnreadableLogoLeavesTheFrameEmpty)
{
    PaginasTeste t;
    t.painel.rgSituacao = 0;
    t.base.titulo({.valor = 100});
    t.base.exec("UPDATE VELTO_FIS.EMPRESA SET LOGOTIPO = 'nao e uma figura'");
    t.executar();
    auto doc = t.relatorios->ppRelatorioCliente.produce();
    EXPECT_TRUE(doc->page(0).images.empty());
    EXPECT_EQ(t.relatorios->ppRelatorioCliente.elementAs<vrep::Image>("ppImage2").tag(), 1);
}

}  // namespace
