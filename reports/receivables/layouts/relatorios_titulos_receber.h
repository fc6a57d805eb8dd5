#pragma once
// The report-form part of the open-receivables report: the five data pipelines, the eight
// report designs (one skeleton filled from per-design tables) and the logic attached to
// their bands. It needs the query set and the filter panel only, so the window, batch runs,
// tests and benchmarks produce the same pages.
//
//   RelatoriosTitulosReceber r(consultas, painel);
//   // ... the run opens Q_Relatorio and fills the header echoes ...
//   vrep::Report& design = r.relatorio(painel.quebra(), detalhado);
//   std::shared_ptr<vrep::Document> pages = design.produce();
#include <array>
#include <memory>
#include <set>

#include "consultas_titulos_receber.h"
#include "painel_titulos_receber.h"
#include "query_pipeline.h"
#include "report.h"

// Names of the elements and bands of one design that the band logic and the report run
// address; one row per design (see desenhos_titulos_receber.cpp).
struct DesenhoTitulosReceber;

class RelatoriosTitulosReceber {
public:
    RelatoriosTitulosReceber(ConsultasTitulosReceber& consultas, const PainelTitulosReceber& painel);
    ~RelatoriosTitulosReceber();
    RelatoriosTitulosReceber(const RelatoriosTitulosReceber&) = delete;
    RelatoriosTitulosReceber& operator=(const RelatoriosTitulosReceber&) = delete;

    // Pipelines over the query set's queries.
    vrep::QueryPipeline ppBDERelatorio;     // Q_Relatorio
    vrep::QueryPipeline ppRESUMO;           // Q_ResumoRel
    vrep::QueryPipeline ppRESUMO_GERAL;     // Q_ResmGRel
    vrep::QueryPipeline ppBDESubRelatorio;  // Q_SubRelatorio
    vrep::QueryPipeline ppAbatimento;       // Q_Abatimento

    // The eight designs.
    vrep::Report ppRelatorioCliente;
    vrep::Report ppRelatorioVencimento;
    vrep::Report ppRelatorioAgente;
    vrep::Report ppRelatorioEspCobranca;
    vrep::Report ppRelatorioClienteSimples;
    vrep::Report ppRelatorioVencimentoSimples;
    vrep::Report ppRelatorioAgenteSimples;
    vrep::Report ppRelatorioEspCobrancaSimples;

    // SEQUENCIAL_TITULO_RECEBER of the detail line printed last; the run sets it to 0.
    double v_sequencial_titulo = 0;

    // The designs in the order in which the run fills the header echoes: Cliente,
    // Vencimento, Agente, ClienteSimples, VencimentoSimples, AgenteSimples,
    // EspCobrancaSimples, EspCobranca.
    std::array<vrep::Report*, 8> relatorios();
    // The design of a break (rgQuebra item 0..3, any other value is 3), detailed or simple.
    vrep::Report& relatorio(int quebra, bool detalhado);

    // Heading texts of a design's detail columns, left to right (as printed).
    static QStringList titulosColunas(const vrep::Report& relatorio);

private:
    void montar(vrep::Report& r, const DesenhoTitulosReceber& d);
    void ligarEventos(vrep::Report& r, const DesenhoTitulosReceber& d);

    // Band logic, shared by the twins of the eight designs.
    void relatorioAntesImprimir(vrep::Report& r, const DesenhoTitulosReceber& d);
    void cabecalhoAntesImprimir(vrep::Report& r, const DesenhoTitulosReceber& d);
    void detalheAntesImprimir(vrep::Report& r, const DesenhoTitulosReceber& d);
    void detalheDepoisImprimir(const DesenhoTitulosReceber& d);
    void rodapeQuebraAntesImprimir(vrep::Report& r, const DesenhoTitulosReceber& d);
    void rodapeTituloAntesImprimir(vrep::Report& r, const DesenhoTitulosReceber& d);
    void rodapeTituloDepoisImprimir();
    void sumarioResumoGeralAntesImprimir(vrep::Report& r, const DesenhoTitulosReceber& d);

    ConsultasTitulosReceber& m_consultas;
    const PainelTitulosReceber& m_painel;
    // Index codes already written under key 1 in the current production.
    std::set<double> m_indicesImpressos;
    // The title whose lines print now and the largest ABATIMENTO among its lines: the
    // texts that keep the amount on one line of a title only may keep it on any line.
    double m_tituloAbatimento = -1;
    double m_maiorAbatimento = 0;
    bool m_abatimentoNumerico = false;
};
