// Header echoes computed from the panel.
#include <gtest/gtest.h>

#include <functional>

#include "db/date_time.h"
#include "ecos_cabecalho.h"
#include "estado_painel_titulos_receber.h"

namespace {

// One echo case: a test name, a change applied to a fresh panel, a reader that picks one field of
// the computed echoes, and the text that field must hold.
struct CasoEco {
    const char* nome;
    std::function<void(EstadoPainelTitulosReceber&)> muda;
    std::function<std::string(const EcosCabecalho&)> le;
    std::string esperado;
};

class EcosCabecalhoTest : public testing::TestWithParam<CasoEco> {};

// Every case starts from a default panel whose period texts span 2026. The base date is
// 15/12/2026, which appears as "Data Base" in the period echoes.
TEST_P(EcosCabecalhoTest, TextoDoEco)
{
    EstadoPainelTitulosReceber painel;
    painel.dataInicialTextoValor = "01/01/2026";
    painel.dataFinalTextoValor = "31/12/2026";
    // The case's change runs after the period texts are set, so a case may override them.
    GetParam().muda(painel);
    const EcosCabecalho e = CalculaEcosCabecalho(painel, vdb::encodeDate(2026, 12, 15));
    EXPECT_EQ(GetParam().le(e), GetParam().esperado);
}

// A no-op change, used by the cases that check what a default panel echoes.
const auto nada = [](EstadoPainelTitulosReceber&) {};

// With the panel's defaults, region, write-off type and companies echo "< Todas >", disregarded
// species echo "< Nenhuma >", and the period reads "Vencimento". The period echo is built as
// local-company text, " - Período ", kind, ": start a end - Data Base: base". With rgPeriodo -1
// the optional period is empty, so the reader's fallback "mantido" comes through. Company and
// species lines are trimmed, blank ones are skipped and the rest are joined with ", ".
INSTANTIATE_TEST_SUITE_P(
    Ecos, EcosCabecalhoTest,
    testing::Values(
        CasoEco{"RegiaoTodas", nada, [](auto& e) { return e.regiao; }, "< Todas >"},
        CasoEco{"RegiaoComCodigo",
                [](auto& p) { p.regiaoValor = 7; p.regiaoTextoValor = "7"; p.label11 = "SUL"; },
                [](auto& e) { return e.regiao; }, "7 - SUL"},
        // The filter is decided on the text, the echo on the value: "00" reads 0.
        CasoEco{"TipoBaixaZeroZero",
                [](auto& p) { p.tipoBaixaTextoValor = "00"; p.tipoBaixaValor = 0; },
                [](auto& e) { return e.tipoBaixa; }, "< Todas >"},
        CasoEco{"TipoBaixaComCodigo",
                [](auto& p) {
                    // Text and value are both 3, so the echo joins the value and labelTipoBaixa as
                    // "3 - DEVOLUCAO". In the "00" case a value of 0 echoes "< Todas >" instead.
                    p.tipoBaixaTextoValor = "3";
                    p.tipoBaixaValor = 3;
                    p.labelTipoBaixa = "DEVOLUCAO";
                },
                [](auto& e) { return e.tipoBaixa; }, "3 - DEVOLUCAO"},
        CasoEco{"PeriodoVencimento", nada, [](auto& e) { return e.periodo.value_or("?"); },
                "< Todas > - Período Vencimento: 01/01/2026 a 31/12/2026 - Data Base: 15/12/2026"},
        CasoEco{"PeriodoBaixa",
                [](auto& p) { p.rgPeriodo = 1; p.empresaLocalTextoValor = "(01) ALFA"; },
                [](auto& e) { return e.periodo.value_or("?"); },
                "(01) ALFA - Período Baixa: 01/01/2026 a 31/12/2026 - Data Base: 15/12/2026"},
        CasoEco{"PeriodoEmissao", [](auto& p) { p.rgPeriodo = 2; },
                [](auto& e) { return e.periodo.value_or("?"); },
                "< Todas > - Período Emissão: 01/01/2026 a 31/12/2026 - Data Base: 15/12/2026"},
        // No period kind: the labels keep what they held.
        CasoEco{"PeriodoSemItem", [](auto& p) { p.rgPeriodo = -1; },
                [](auto& e) { return e.periodo.value_or("mantido"); }, "mantido"},
        CasoEco{"EmpresasTodas", [](auto& p) { p.memoEmpresa = " \n\r\n "; },
                [](auto& e) { return e.empresas; }, "< Todas >"},
        // Blank lines add no separator; a line that is no number is shown as typed.
        CasoEco{"EmpresasComLinhasEmBranco", [](auto& p) { p.memoEmpresa = "1\n\n 3 \r\nx1\n"; },
                [](auto& e) { return e.empresas; }, "1, 3, x1"},
        CasoEco{"EspeciesAmbasEmBranco", nada, [](auto& e) { return e.especiesTitulo; },
                "Considerada(s): < Todas > - Desconsiderada(s): < Nenhuma >"},
        CasoEco{"EspeciesConsideradaEDesconsiderada",
                [](auto& p) { p.memoEspecies = "2\n\n5"; p.memoEspeciesDesc = "\n 7\n9 "; },
                [](auto& e) { return e.especiesTitulo; },
                "Considerada(s): 2, 5 - Desconsiderada(s): 7, 9"},
        CasoEco{"Legendas",
                [](auto& p) {
                    // Each legend gets a different letter, so one concatenated string shows that
                    // every label reaches its own echo field and none is swapped.
                    p.labelEspecie = "E";
                    p.labelbanco = "B";
                    p.label8 = "A";
                    p.label14 = "M";
                    p.lbCliente = "C";
                    p.labelindice = "I";
                    p.label20 = "T";
                },
                [](auto& e) {
                    // The fixed order especieCobranca, banco, agente, matriz, cliente, indice,
                    // tipoCliente must read E, B, A, M, C, I, T.
                    return e.especieCobranca + e.banco + e.agente + e.matriz + e.cliente +
                           e.indice + e.tipoCliente;
                },
                "EBAMCIT"},
        CasoEco{"TitulosBordero", [](auto& p) { p.titulosBordero = true; },
                [](auto& e) { return std::string(e.titulosBordero ? "1" : "0"); }, "1"}),
    [](const testing::TestParamInfo<CasoEco>& i) { return std::string(i.param.nome); });

}  // namespace
