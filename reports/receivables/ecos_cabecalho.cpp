/*
 * Turns the filter panel and the run's base date into the header echo texts. A numeric filter of
 * zero shows "< Todas >" instead of its code and caption. The period line is produced only for
 * period kinds 0, 1 and 2. Memo lists are flattened into one comma-separated line.
 */
#include "ecos_cabecalho.h"

#include "db/date_time.h"
#include "texto_painel.h"

namespace {

// The non-blank lines of a memo, trimmed, joined by ", ".
std::string juntarLinhas(const std::string& memo)
{
    // Blank lines are skipped before the separator is added, so they never leave a doubled ", ";
    // for example, lines "1", "", " 3 " give "1, 3".
    std::string texto;
    for (const std::string& linha : LinhasTexto(memo)) {
        if (TextoEmBranco(linha)) continue;
        if (!texto.empty()) texto += ", ";
        texto += TrimTexto(linha);
    }
    return texto;
}

std::string codigoEDescricao(double valor, const std::string& texto, const std::string& descricao)
{
    // Only the numeric value decides: with region 0 the echo is "< Todas >" whatever the code text
    // holds, and with region 5, text "5" and caption "Norte" it is "5 - Norte".
    return valor != 0 ? texto + " - " + descricao : std::string("< Todas >");
}

}  // namespace

EcosCabecalho CalculaEcosCabecalho(const PainelTitulosReceber& p, double dataBase)
{
    EcosCabecalho e;
    e.regiao = codigoEDescricao(p.regiao(), p.regiaoTexto(), p.descricaoRegiao());
    e.tipoBaixa = codigoEDescricao(p.tipoBaixa(), p.tipoBaixaTexto(), p.descricaoTipoBaixa());

    // Stays null for any period kind other than 0, 1 or 2, so periodo is left nullopt and the
    // labels keep their text.
    const char* tipoPeriodo = nullptr;
    switch (p.periodo()) {
    case 0: tipoPeriodo = "Período Vencimento: "; break;
    case 1: tipoPeriodo = "Período Baixa: "; break;
    case 2: tipoPeriodo = "Período Emissão: "; break;
    default: break;
    }
    if (tipoPeriodo)
        e.periodo = p.empresaLocalTexto() + " - " + tipoPeriodo + p.dataInicialTexto() + " a " +
                    p.dataFinalTexto() + " - " + "Data Base: " + vdb::formatDate(dataBase);

    // The memo is tested as a whole first, so a memo that TextoEmBranco reports blank gives the
    // placeholder rather than an empty join.
    e.empresas = TextoEmBranco(p.empresas()) ? std::string("< Todas >") : juntarLinhas(p.empresas());
    e.especieCobranca = p.descricaoEspecieCobranca();
    e.banco = p.descricaoBanco();
    e.agente = p.descricaoAgente();
    e.matriz = p.descricaoMatriz();
    e.cliente = p.descricaoCliente();

    e.especiesTitulo = "Considerada(s): ";
    e.especiesTitulo +=
        TextoEmBranco(p.especies()) ? std::string("< Todas >") : juntarLinhas(p.especies());
    e.especiesTitulo += " - ";
    e.especiesTitulo += "Desconsiderada(s): ";
    // An empty exclusion list reads "< Nenhuma >" rather than "< Todas >", because nothing is left
    // out.
    e.especiesTitulo += TextoEmBranco(p.especiesDesconsiderar())
                            ? std::string("< Nenhuma >")
                            : juntarLinhas(p.especiesDesconsiderar());

    e.indice = p.descricaoIndice();
    e.titulosBordero = p.imprimirTitulosBordero();
    e.tipoCliente = p.descricaoTipoCliente();
    return e;
}
