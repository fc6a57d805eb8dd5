#pragma once
// The per-design tables of the eight open-receivables designs: break, columns, captions,
// fonts and the names of every element and band that the run and the band logic address.
#include <array>
#include <vector>

struct ColunaTitulosReceber {
    const char* campo;   // field of Q_Relatorio
    const char* titulo;  // heading
};

struct DesenhoTitulosReceber {
    const char* nome;          // ppRelatorioCliente ...
    int quebra;                // rgQuebra item
    bool detalhado;            // index summaries (true) or plain sums (false)
    const char* campoQuebra;   // break field of group 2
    std::vector<ColunaTitulosReceber> colunas;
    std::vector<const char*> colunasTitulo;  // shown on the first line of a title only
    double tamanhoTitulos;     // heading font size
    double tamanhoDetalhe;     // detail font size
    double tamanhoAcumulado;   // ACUMULADO font size
    const char* campo4pt;      // column printed in 4 pt, or nullptr
    const char* liquidacoes;   // caption over the liquidation columns
    const char* empresaLocal;  // caption of the local-company echo
    int cinza;                 // shade of the break header (RGB grey level)
    bool objetoCustoNegrito;   // cost-object description in bold italic
    bool repeteObjetoCusto;    // cost-object header repeated on following pages
    bool formatoAbatimentoLista;  // "#,0.00;-#,0.00" in the abatement list

    // Header echo values: Empresa Local, Espécie Cobranca, Banco, Cliente, Tipo Cliente,
    // Região Venda, Tipo Baixa, Empresa, Espécie Título, Índice, Matriz, Agente, Borderô.
    std::array<const char*, 13> ecos;
    const char* caixaPendentes;
    const char* caixaLiquidados;
    const char* caixaBordero;
    const char* sufixoOrigens;
    const char* logo;
    const char* usuario;

    // Abatement switch.
    const char* tituloAbatimento;
    const char* textoAbatimento;
    const char* bandaListaAbatimento;
    const char* abatimentoResumoGrupo;  // per-group summary amount or group sum
    const char* abatimentoResumoGeral;  // general summary amount or grand sum

    // Bands with handlers.
    const char* bandaCabecalho;
    const char* bandaDetalhe;
    const char* bandaRodapeQuebra;   // detailed designs
    const char* bandaRodapeTitulo;
    const char* bandaSumarioResumoGeral;  // detailed designs

    // Sub-reports.
    const char* resumoQuebra;   // per-group index summary (detailed)
    const char* tituloResumoQuebra;
    const char* cotacoes;       // quotation list (detailed)
};

// The eight designs: Cliente, Vencimento, Agente, EspCobranca, ClienteSimples,
// VencimentoSimples, AgenteSimples, EspCobrancaSimples.
const std::array<DesenhoTitulosReceber, 8>& DesenhosTitulosReceber();
