#pragma once
// What the receivables queries read from the report window's filter panel. The report form
// implements it over its controls; EstadoPainelTitulosReceber is a plain implementation for
// batch runs and tests. Each getter names the control it stands for.
#include <optional>
#include <string>

class PainelTitulosReceber {
public:
    virtual ~PainelTitulosReceber() = default;

    // Radio groups: the item index, -1 when no item is selected.
    virtual int periodo() const = 0;   // rgPeriodo: 0 Vencimento, 1 Baixa, 2 Emissão
    virtual int situacao() const = 0;  // rgSituacao: 0 Pendentes, 1 Liquidados, 2 Todos
    virtual int quebra() const = 0;    // rgQuebra: 0 Cliente, 1 Data Vencimento, 2 Agente,
                                       //           3 Espécie de Cobrança

    // Date edits: nullopt when the field holds no date.
    virtual std::optional<double> dataInicial() const = 0;  // AdrockDateTimeEdit1
    virtual std::optional<double> dataFinal() const = 0;    // AdrockDateTimeEdit2
    virtual std::optional<double> dataBase() const = 0;     // AdrockDateTimeEdit3
    virtual bool dataBaseHabilitada() const = 0;            // AdrockDateTimeEdit3 enabled

    // Memos: the whole text, one code per line.
    virtual std::string empresas() const = 0;               // MemoEmpresa
    virtual std::string especies() const = 0;               // mmEspecies
    virtual std::string especiesDesconsiderar() const = 0;  // mmEspeciesDesc

    // The origin check boxes of gprOrigem.
    virtual bool origemAdiantamento() const = 0;  // chkOrigemAdiantamento ("A")
    virtual bool origemContrato() const = 0;      // chkOrigemContrato ("T")
    virtual bool origemConversao() const = 0;     // chkOrigemConversao ("O")
    virtual bool origemDiversos() const = 0;      // chkOrigemDiversos ("D")
    virtual bool origemFaturamento() const = 0;   // chkOrigemFaturamento ("F")
    virtual bool origemPrevisoes() const = 0;     // chkOrigemPrevisoes ("P")

    // Option check boxes.
    virtual bool imprimirCheques() const = 0;            // CheckBox1
    virtual bool imprimirBaixaPerda() const = 0;         // ChkBxTituloBaixaPerda
    virtual bool imprimirTitulosBordero() const = 0;     // ChkBxTituloBordero
    virtual bool imprimirBaixaCancelamento() const = 0;  // chkImprimirBaixaCancelamento

    // Coded fields. Numeric values read 0 when the filter is off.
    virtual double empresaLocal() const = 0;         // CODIGO_EMPRESA of Q_EmpresaLocal's row
    virtual std::string cnpjCliente() const = 0;     // NumEdit3 (text)
    virtual std::string cnpjMatriz() const = 0;      // NumEdit7 (text)
    virtual double especieCobranca() const = 0;      // NumEdit5
    virtual double banco() const = 0;                // NumEdit6
    virtual double regiao() const = 0;               // NumEdit1
    virtual double agente() const = 0;               // NumEdit2
    virtual double indice() const = 0;               // edIndice
    virtual double tipoCliente() const = 0;          // NumEdit8 (the code the user typed)
    virtual double objetoCusto() const = 0;          // nCodigoObjetoCusto
    virtual std::string tipoBaixaTexto() const = 0;  // NumEdit9 (text)
    virtual double tipoBaixa() const = 0;            // NumEdit9 (value)
    virtual std::string borderoTexto() const = 0;    // NumEdtBordero (text)

    // Options read while the report is produced.
    virtual bool imprimirAbatimento() const = 0;     // ChkBxAbatimento
    virtual bool imprimirResumoIndices() const = 0;  // ChkBxResumoIndices

    // What the header echoes and the band handlers copy as the panel shows it.
    virtual std::string empresaLocalTexto() const = 0;   // DBLookupComboBox2's displayed text
    virtual std::string dataInicialTexto() const = 0;    // AdrockDateTimeEdit1 (text)
    virtual std::string dataFinalTexto() const = 0;      // AdrockDateTimeEdit2 (text)
    virtual std::string regiaoTexto() const = 0;         // NumEdit1 (text)
    virtual std::string descricaoRegiao() const = 0;     // Label11
    virtual std::string descricaoTipoBaixa() const = 0;  // LabelTipoBaixa
    virtual std::string descricaoEspecieCobranca() const = 0;  // labelEspecie
    virtual std::string descricaoBanco() const = 0;      // labelbanco
    virtual std::string descricaoAgente() const = 0;     // Label8
    virtual std::string descricaoMatriz() const = 0;     // Label14
    virtual std::string descricaoCliente() const = 0;    // lbCliente
    virtual std::string descricaoIndice() const = 0;     // labelindice
    virtual std::string descricaoTipoCliente() const = 0;  // Label20
    virtual std::string descricaoBordero() const = 0;    // lblBordero
};
