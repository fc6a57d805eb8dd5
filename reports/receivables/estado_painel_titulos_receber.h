/*
 * Implements PainelTitulosReceber over plain members that start at the window's designed values.
 * Each override returns its member as it stands, so a batch run or a test sets members directly
 * and the run and echo code read them through the panel interface.
 */
#pragma once
// A filter panel held in plain members, with the window's designed start state: period by
// due date, "Pendentes", break by client, the four origins checked by design, cheques
// listed, cancellation write-offs listed, bordero "0".
#include "painel_titulos_receber.h"

struct EstadoPainelTitulosReceber : PainelTitulosReceber {
    // Period kind: 0 due date, 1 write-off, 2 issue, as the header echo prints them; other values
    // produce no period echo.
    int rgPeriodo = 0;
    // Situation 0 binds PENDENTES "S" and LIQUIDADOS "N", 1 the reverse, 2 both "S"; any other
    // value binds neither.
    int rgSituacao = 0;
    // Passed to colunasQuebra to fill %QUEBRA% in the detail text.
    int rgQuebra = 0;
    // A missing start or end date makes validarDatas throw; the base date is used only when
    // present and dataBaseHabilitadaValor is true, else the server date.
    std::optional<double> dataInicialValor, dataFinalValor, dataBaseValor;
    bool dataBaseHabilitadaValor = true;
    // One entry per line, each non-blank line read as an integer. An empty companies memo binds
    // TodasEmpresas 1, and the species overlap check runs only when both species memos are
    // non-blank.
    std::string memoEmpresa, memoEspecies, memoEspeciesDesc;
    // Each true flag adds its origin letter to IN-list key 5; with all six false the run is
    // refused by verificarListas.
    bool adiantamento = true, contrato = false, conversao = true, diversos = true,
         faturamento = true, previsoes = false;
    // cheques true makes prepararTextos copy the cheque variants instead of the saved texts.
    bool cheques = true, baixaPerda = false, titulosBordero = false, baixaCancelamento = true;
    double empresaLocalValor = 0;
    // Each of these two texts is bound as an empty string when it holds "0".
    std::string cnpjClienteTexto, cnpjMatrizTexto;
    // Zero means no filter in the bound parameters; tipoClienteValor 0 binds 0 without a type
    // lookup.
    double especieCobrancaValor = 0, bancoValor = 0, regiaoValor = 0, agenteValor = 0,
           indiceValor = 0, tipoClienteValor = 0, objetoCustoValor = 0;
    // "0" or empty binds TIPO_BAIXA 0 and leaves COD_TIPO_BAIXA cleared; any other text binds
    // TIPO_BAIXA 1 and tipoBaixaValor as the code. The echo uses tipoBaixaValor alone, so the two
    // members should agree.
    std::string tipoBaixaTextoValor = "0";
    double tipoBaixaValor = 0;
    // Converted by numeroBordero; a text that is no number binds 0.
    std::string borderoTextoValor = "0";
    bool abatimento = true, resumoIndices = true;
    // Captions as the window shows them before any field was touched.
    std::string empresaLocalTextoValor = "< Todas >";
    std::string dataInicialTextoValor, dataFinalTextoValor;
    // With regiaoValor 0 the echo still shows "< Todas >", whatever this text holds.
    std::string regiaoTextoValor = "0";
    // label11 is the region caption, labelTipoBaixa the write-off type, labelEspecie the
    // collection species, labelbanco the bank, label8 the agent, label14 the head office,
    // lbCliente the client, labelindice the index, label20 the client type, lblBordero the
    // bordero.
    std::string label11 = "< Todas >", labelTipoBaixa = "< Todos >",
                labelEspecie = "< Todas >", labelbanco = "< Todos >", label8 = "< Todos >",
                label14 = "< Todos >", lbCliente = "< Todos >", labelindice = "< Todos >",
                label20 = "< Todos >", lblBordero = "< Todos >";

    // No override validates or converts its member, so values outside the ranges the handlers
    // expect reach them unchanged.
    int periodo() const override { return rgPeriodo; }
    int situacao() const override { return rgSituacao; }
    int quebra() const override { return rgQuebra; }
    std::optional<double> dataInicial() const override { return dataInicialValor; }
    std::optional<double> dataFinal() const override { return dataFinalValor; }
    std::optional<double> dataBase() const override { return dataBaseValor; }
    bool dataBaseHabilitada() const override { return dataBaseHabilitadaValor; }
    std::string empresas() const override { return memoEmpresa; }
    std::string especies() const override { return memoEspecies; }
    std::string especiesDesconsiderar() const override { return memoEspeciesDesc; }
    bool origemAdiantamento() const override { return adiantamento; }
    bool origemContrato() const override { return contrato; }
    bool origemConversao() const override { return conversao; }
    bool origemDiversos() const override { return diversos; }
    bool origemFaturamento() const override { return faturamento; }
    bool origemPrevisoes() const override { return previsoes; }
    bool imprimirCheques() const override { return cheques; }
    bool imprimirBaixaPerda() const override { return baixaPerda; }
    bool imprimirTitulosBordero() const override { return titulosBordero; }
    bool imprimirBaixaCancelamento() const override { return baixaCancelamento; }
    double empresaLocal() const override { return empresaLocalValor; }
    std::string cnpjCliente() const override { return cnpjClienteTexto; }
    std::string cnpjMatriz() const override { return cnpjMatrizTexto; }
    double especieCobranca() const override { return especieCobrancaValor; }
    double banco() const override { return bancoValor; }
    double regiao() const override { return regiaoValor; }
    double agente() const override { return agenteValor; }
    double indice() const override { return indiceValor; }
    double tipoCliente() const override { return tipoClienteValor; }
    double objetoCusto() const override { return objetoCustoValor; }
    std::string tipoBaixaTexto() const override { return tipoBaixaTextoValor; }
    double tipoBaixa() const override { return tipoBaixaValor; }
    std::string borderoTexto() const override { return borderoTextoValor; }
    bool imprimirAbatimento() const override { return abatimento; }
    bool imprimirResumoIndices() const override { return resumoIndices; }
    std::string empresaLocalTexto() const override { return empresaLocalTextoValor; }
    std::string dataInicialTexto() const override { return dataInicialTextoValor; }
    std::string dataFinalTexto() const override { return dataFinalTextoValor; }
    std::string regiaoTexto() const override { return regiaoTextoValor; }
    std::string descricaoRegiao() const override { return label11; }
    std::string descricaoTipoBaixa() const override { return labelTipoBaixa; }
    std::string descricaoEspecieCobranca() const override { return labelEspecie; }
    std::string descricaoBanco() const override { return labelbanco; }
    std::string descricaoAgente() const override { return label8; }
    std::string descricaoMatriz() const override { return label14; }
    std::string descricaoCliente() const override { return lbCliente; }
    std::string descricaoIndice() const override { return labelindice; }
    std::string descricaoTipoCliente() const override { return label20; }
    std::string descricaoBordero() const override { return lblBordero; }
};
