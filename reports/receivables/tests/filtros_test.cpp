// The panel's filters on the detail query: each filter lists the rows it selects and leaves
// out the others; with its "all" value (0, empty, or the section off) both are listed.
#include <functional>

#include "relatorio_teste.h"

namespace {

using Painel = EstadoPainelTitulosReceber;

// One filter case: a name, a builder returning {kept, left-out} title ids, and the panel settings
// with the filter and with its "all" value.
struct CasoFiltro {
    const char* nome;
    // Creates a title the filter keeps and one it leaves out: {dentro, fora}.
    std::function<std::pair<int, int>(BaseTeste&)> cria;
    std::function<void(Painel&)> comFiltro;
    // semFiltro runs first and comFiltro is applied on top of it, so comFiltro only needs to set
    // what differs.
    std::function<void(Painel&)> semFiltro;  // the "all" value of the filter
};

// Creates two default titles, each with a receipt by title of the given write-off type. The first
// one is returned as the kept title.
std::pair<int, int> receitas(BaseTeste& b, int tipoDentro, int tipoFora)
{
    const int dentro = b.titulo({});
    b.recebimento(TipoRecebimento::Titulo, dentro, {.tipoBaixa = tipoDentro});
    const int fora = b.titulo({});
    b.recebimento(TipoRecebimento::Titulo, fora, {.tipoBaixa = tipoFora});
    return {dentro, fora};
}

// The fixture's client 1 matches CNPJ "111" and matrix "100", the cases that add client 2 give it
// other keys, and the fixture's default panel values lie inside the built data. Each "all" value
// (0, "0", "", a blank memo, or the section's box on) must list both titles.
const CasoFiltro kCasos[] = {
    {"Cliente",
     [](BaseTeste& b) { b.cliente(2, "222"); return std::pair{b.titulo({.cliente = 1}), b.titulo({.cliente = 2})}; },
     [](Painel& p) { p.cnpjClienteTexto = "111"; },
     [](Painel& p) { p.cnpjClienteTexto = "0"; }},
    {"ClienteMatriz",
     [](BaseTeste& b) { b.cliente(2, "222", 1, 1, "200"); return std::pair{b.titulo({.cliente = 1}), b.titulo({.cliente = 2})}; },
     [](Painel& p) { p.cnpjMatrizTexto = "100"; },
     [](Painel& p) { p.cnpjMatrizTexto = ""; }},
    {"EspecieCobranca",
     [](BaseTeste& b) { return std::pair{b.titulo({.especieCobranca = 2}), b.titulo({.especieCobranca = 0})}; },
     [](Painel& p) { p.especieCobrancaValor = 2; },
     [](Painel& p) { p.especieCobrancaValor = 0; }},
    {"Banco",
     [](BaseTeste& b) { return std::pair{b.titulo({.banco = 2}), b.titulo({.banco = 1})}; },
     [](Painel& p) { p.bancoValor = 2; },
     [](Painel& p) { p.bancoValor = 0; }},
    {"Agente",
     [](BaseTeste& b) { return std::pair{b.titulo({.representante = 2}), b.titulo({.representante = 0})}; },
     [](Painel& p) { p.agenteValor = 2; },
     [](Painel& p) { p.agenteValor = 0; }},
    {"Regiao",
     [](BaseTeste& b) { b.cliente(2, "222", 2); return std::pair{b.titulo({.cliente = 2}), b.titulo({.cliente = 1})}; },
     [](Painel& p) { p.regiaoValor = 2; },
     [](Painel& p) { p.regiaoValor = 0; }},
    // the code typed (8) is translated to the type's sequence number (2)
    {"TipoCliente",
     [](BaseTeste& b) { b.cliente(2, "222", 1, 2); return std::pair{b.titulo({.cliente = 2}), b.titulo({.cliente = 1})}; },
     [](Painel& p) { p.tipoClienteValor = 8; },
     [](Painel& p) { p.tipoClienteValor = 0; }},
    {"ObjetoCusto",
     [](BaseTeste& b) { return std::pair{b.titulo({.objetoCusto = 5}), b.titulo({.objetoCusto = 0})}; },
     [](Painel& p) { p.objetoCustoValor = 5; },
     [](Painel& p) { p.objetoCustoValor = 0; }},
    // 0.1 stands for "no cost object"
    {"SemObjetoCusto",
     [](BaseTeste& b) { return std::pair{b.titulo({.objetoCusto = 0}), b.titulo({.objetoCusto = 5})}; },
     [](Painel& p) { p.objetoCustoValor = 0.1; },
     [](Painel& p) { p.objetoCustoValor = 0; }},
    {"Indice",
     [](BaseTeste& b) { return std::pair{b.titulo({.indice = 2}), b.titulo({.indice = 1})}; },
     [](Painel& p) { p.indiceValor = 2; },
     [](Painel& p) { p.indiceValor = 0; }},
    {"EmpresaLocal",
     [](BaseTeste& b) { return std::pair{b.titulo({.empresaLocal = 2}), b.titulo({.empresaLocal = 1})}; },
     [](Painel& p) { p.empresaLocalValor = 2; },
     [](Painel& p) { p.empresaLocalValor = 0; }},
    {"Empresas",
     [](BaseTeste& b) { return std::pair{b.titulo({.empresa = 2}), b.titulo({.empresa = 1})}; },
     [](Painel& p) { p.memoEmpresa = "\n 2 \n\n"; },
     [](Painel& p) { p.memoEmpresa = "  \n"; }},
    {"EspeciesConsideradas",
     [](BaseTeste& b) { return std::pair{b.titulo({.especie = 2}), b.titulo({.especie = 1})}; },
     [](Painel& p) { p.memoEspecies = "2"; },
     [](Painel& p) { p.memoEspecies = ""; }},
    {"EspeciesDesconsideradas",
     [](BaseTeste& b) { return std::pair{b.titulo({.especie = 2}), b.titulo({.especie = 1})}; },
     [](Painel& p) { p.memoEspeciesDesc = "1"; },
     [](Painel& p) { p.memoEspeciesDesc = ""; }},
    {"Origem",
     [](BaseTeste& b) { return std::pair{b.titulo({.origem = "T"}), b.titulo({.origem = "A"})}; },
     [](Painel& p) { p.adiantamento = p.conversao = p.diversos = p.faturamento = false; p.contrato = true; },
     [](Painel& p) { p.contrato = true; }},
    // a loss write-off after the base date: the title is still open at the base date
    {"BaixaPerda",
     [](BaseTeste& b) { return std::pair{b.titulo({}), b.titulo({.baixaPerda = dia(10, 7, 2024)})}; },
     [](Painel& p) { p.baixaPerda = false; },
     [](Painel& p) { p.baixaPerda = true; }},
    {"ListarTitulosBordero",
     [](BaseTeste& b) { b.bordero(7); return std::pair{b.titulo({}), b.titulo({.bordero = 7})}; },
     [](Painel& p) { p.titulosBordero = false; },
     [](Painel& p) { p.titulosBordero = true; }},
    {"Bordero",
     [](BaseTeste& b) { b.bordero(7); b.bordero(8); return std::pair{b.titulo({.bordero = 7}), b.titulo({.bordero = 8})}; },
     [](Painel& p) { p.titulosBordero = true; p.borderoTextoValor = "7"; },
     [](Painel& p) { p.titulosBordero = true; p.borderoTextoValor = "0"; }},
    {"TipoBaixa",
     [](BaseTeste& b) { return receitas(b, 2, 1); },
     [](Painel& p) { p.tipoBaixaTextoValor = "2"; p.tipoBaixaValor = 2; },
     [](Painel& p) { p.tipoBaixaTextoValor = "0"; p.tipoBaixaValor = 0; }},
    {"BaixaCancelamento",
     [](BaseTeste& b) { return receitas(b, 1, 3); },
     [](Painel& p) { p.baixaCancelamento = false; },
     [](Painel& p) { p.baixaCancelamento = true; }},
    {"PeriodoVencimento",
     [](BaseTeste& b) { return std::pair{b.titulo({.vencimento = dia(5, 3, 2024)}), b.titulo({.vencimento = dia(5, 5, 2024)})}; },
     [](Painel& p) { p.dataInicialValor = dia(1, 3, 2024); p.dataFinalValor = dia(31, 3, 2024); },
     [](Painel& p) {}},
    {"PeriodoEmissao",
     [](BaseTeste& b) { return std::pair{b.titulo({.emissao = dia(5, 2, 2024)}), b.titulo({.emissao = dia(5, 1, 2024)})}; },
     [](Painel& p) { p.rgPeriodo = 2; p.dataInicialValor = dia(1, 2, 2024); p.dataFinalValor = dia(29, 2, 2024); },
     [](Painel& p) { p.rgPeriodo = 2; }},
    {"PeriodoBaixa",
     [](BaseTeste& b) {
         // Both titles get an invoice receipt of write-off type 2. The kept one is paid on
         // 10/04/2024, inside the April period, and the left-out one on 10/02/2024, outside it.
         const int dentro = b.titulo({});
         b.recebimento(TipoRecebimento::Fatura, dentro, {.data = dia(10, 4, 2024), .tipoBaixa = 2});
         const int fora = b.titulo({});
         b.recebimento(TipoRecebimento::Fatura, fora, {.data = dia(10, 2, 2024), .tipoBaixa = 2});
         return std::pair{dentro, fora};
     },
     [](Painel& p) { p.rgPeriodo = 1; p.dataInicialValor = dia(1, 4, 2024); p.dataFinalValor = dia(30, 4, 2024); },
     [](Painel& p) { p.rgPeriodo = 1; }},
};

// Pairs a filter case with the variant it runs under; the case is kept by pointer into kCasos.
struct Combinacao {
    const CasoFiltro* caso;
    Variante variante;
};

class Filtros : public ::testing::TestWithParam<Combinacao>, public RelatorioTeste {};

TEST_P(Filtros, FilterKeepsItsRowsAndAllValueKeepsEvery)
{
    // The case is taken by reference from kCasos, which lives for the whole run.
    const CasoFiltro& c = *GetParam().caso;
    variante(GetParam().variante);
    // The variant is chosen before any data is built, and the two titles are built once and reused
    // for both runs.
    const auto [dentro, fora] = c.cria(base);
    c.semFiltro(painel);
    const auto todas = detalhe();
    // DoTitulo keeps the detail rows of one title, so an empty result means that title was left
    // out.
    EXPECT_FALSE(DoTitulo(todas, dentro).empty());
    EXPECT_FALSE(DoTitulo(todas, fora).empty());
    c.comFiltro(painel);
    // The second run sees the panel with both the "all" settings and the filter.
    const auto filtradas = detalhe();
    EXPECT_FALSE(DoTitulo(filtradas, dentro).empty());
    EXPECT_TRUE(DoTitulo(filtradas, fora).empty());
}

// 23 cases times the two unrestricted variants, Relatorio and Cheque, give 46 tests; restricted
// variants are left to the fixed-rule tests below.
std::vector<Combinacao> combinacoes()
{
    std::vector<Combinacao> r;
    for (const auto& c : kCasos)
        for (Variante v : {Variante::Relatorio, Variante::Cheque}) r.push_back({&c, v});
    return r;
}

// Test names read "<case>_<variant>", for example "Bordero_Cheque".
INSTANTIATE_TEST_SUITE_P(Casos, Filtros, ::testing::ValuesIn(combinacoes()), [](const auto& info) {
    return std::string(info.param.caso->nome) + "_" + NomeVariante(info.param.variante);
});

// Rules without an "all" value.
class RegrasFixas : public ::testing::TestWithParam<Variante>, public RelatorioTeste {
protected:
    // The variant is set before each test builds its data.
    void SetUp() override { variante(GetParam()); }
};

TEST_P(RegrasFixas, TitleOfCancelledOrReturnedInvoiceIsNeverListed)
{
    const int cancelada = base.titulo({});
    // An invoice marked "C" or "R" hides its title, while "N" leaves it listed.
    base.notaCancelada(cancelada, "C");
    const int devolvida = base.titulo({});
    base.notaCancelada(devolvida, "R");
    const int normal = base.titulo({});
    base.notaCancelada(normal, "N");
    const auto linhas = detalhe();
    EXPECT_TRUE(DoTitulo(linhas, cancelada).empty());
    EXPECT_TRUE(DoTitulo(linhas, devolvida).empty());
    EXPECT_FALSE(DoTitulo(linhas, normal).empty());
}

// The local company is compared without null replacement: a title without one is never
// listed, not even with the filter on "< Todas >".
TEST_P(RegrasFixas, TitleWithoutLocalCompanyIsNeverListed)
{
    // The title with local company 0 is left out even though the panel's local-company filter
    // keeps its "all" value.
    const int semLocal = base.titulo({.empresaLocal = 0});
    const int comLocal = base.titulo({});
    const auto linhas = detalhe();
    EXPECT_TRUE(DoTitulo(linhas, semLocal).empty());
    EXPECT_FALSE(DoTitulo(linhas, comLocal).empty());
}

// Only the companies the signed-on user may see.
TEST_P(RegrasFixas, OnlyPermittedCompanies)
{
    // The memo asks for companies 1 and 2, but the user may see only company 1, so title 2 is
    // dropped. Restricted variants give the user region value 0, and the others give 1.
    base.usuario("VELTO", Restrita(GetParam()) ? 0 : 1, false, {1}, {1});
    const int permitida = base.titulo({.empresa = 1});
    const int proibida = base.titulo({.empresa = 2});
    painel.memoEmpresa = "1\n2";
    const auto linhas = detalhe();
    EXPECT_FALSE(DoTitulo(linhas, permitida).empty());
    EXPECT_TRUE(DoTitulo(linhas, proibida).empty());
}

// The restricted texts list only clients of the user's regions, in every branch; the
// others list every client, with or without a region.
TEST_P(RegrasFixas, RestrictedTextsKeepTheUsersRegions)
{
    // Client 2 is in region 2 and client 3 has region 0. Only client 1's titles are in the user's
    // regions.
    base.cliente(2, "222", 2);
    base.cliente(3, "333", 0);
    const int regiao1 = base.titulo({.cliente = 1});
    const int regiao2 = base.titulo({.cliente = 2});
    const int semRegiao = base.titulo({.cliente = 3});
    // One region-2 item per branch: an open title, a received title, a title written off by
    // instruction, and a cheque. Each must vanish under a restricted text.
    const int recebido2 = base.titulo({.cliente = 2});
    base.recebimento(TipoRecebimento::Titulo, recebido2, {});
    const int baixado2 = base.titulo({.cliente = 2, .baixa = dia(20, 1, 2024)});
    base.instrucao(baixado2, dia(20, 1, 2024), kBaixa, "");
    const int cheque2 = base.cheque({.cliente = 2});
    const auto linhas = detalhe();
    EXPECT_FALSE(DoTitulo(linhas, regiao1).empty());
    const bool todas = !Restrita(GetParam());
    EXPECT_EQ(!DoTitulo(linhas, regiao2).empty(), todas);
    EXPECT_EQ(!DoTitulo(linhas, semRegiao).empty(), todas);
    EXPECT_EQ(!DoTitulo(linhas, recebido2).empty(), todas);
    EXPECT_EQ(!DoTitulo(linhas, baixado2).empty(), todas);
    // The cheque branch exists only in the cheque variants, so it is checked only there.
    if (ComCheques(GetParam())) {
        EXPECT_EQ(!DoTitulo(linhas, cheque2).empty(), todas);
    }
}

// Cheques ignore the cost-object and charging-species filters; an index filter other than
// 0 and 1 and a chosen bordero remove them.
class FiltrosCheque : public RegrasFixas {};

TEST_P(FiltrosCheque, ChequeFilters)
{
    const int cheque = base.cheque({});
    // Each call reruns the detail with the panel as changed so far.
    const auto listado = [&] { return !DoTitulo(detalhe(), cheque).empty(); };
    // Cost object 5 and charging species 2 would exclude a default title, but the cheque stays
    // listed.
    painel.objetoCustoValor = 5;
    painel.especieCobrancaValor = 2;
    EXPECT_TRUE(listado());
    // Index 1 keeps the cheque, as 0 does, while index 2 drops it.
    painel.indiceValor = 1;
    EXPECT_TRUE(listado());
    painel.indiceValor = 2;
    EXPECT_FALSE(listado());
    painel.indiceValor = 0;
    // A chosen bordero drops the cheque, and so does bank 2 once the bordero is back to "0".
    painel.borderoTextoValor = "7";
    EXPECT_FALSE(listado());
    painel.borderoTextoValor = "0";
    painel.bancoValor = 2;
    EXPECT_FALSE(listado());
}

// With the period by write-off date open titles and cheques are listed whatever their dates.
TEST_P(RegrasFixas, PeriodByWriteOffDateListsEveryOpenItem)
{
    // Both items are dated a year before the 1–2 March 2024 window and remain open, so only the
    // write-off period can list them.
    const int titulo = base.titulo({.vencimento = dia(1, 6, 2023), .emissao = dia(1, 5, 2023)});
    const int cheque = base.cheque({.vencimento = dia(1, 6, 2023), .data = dia(1, 5, 2023)});
    painel.rgPeriodo = 1;
    painel.dataInicialValor = dia(1, 3, 2024);
    painel.dataFinalValor = dia(2, 3, 2024);
    painel.rgSituacao = 0;
    const auto linhas = detalhe();
    EXPECT_FALSE(DoTitulo(linhas, titulo).empty());
    // The cheque is listed only in the cheque variants.
    EXPECT_EQ(!DoTitulo(linhas, cheque).empty(), ComCheques(GetParam()));
    // Back on due date, both items fall outside the window and disappear.
    painel.rgPeriodo = 0;
    const auto porVencimento = detalhe();
    EXPECT_TRUE(DoTitulo(porVencimento, titulo).empty());
    EXPECT_TRUE(DoTitulo(porVencimento, cheque).empty());
}

// The fixed rules run under every variant in kVariantes, while FiltrosCheque runs only under the
// two cheque variants.
INSTANTIATE_TEST_SUITE_P(Variantes, RegrasFixas, ::testing::ValuesIn(kVariantes),
                         [](const auto& info) { return NomeCaso(info.param); });
INSTANTIATE_TEST_SUITE_P(Variantes, FiltrosCheque,
                         ::testing::Values(Variante::Cheque, Variante::ChequePermissao),
                         [](const auto& info) { return NomeCaso(info.param); });

}  // namespace
