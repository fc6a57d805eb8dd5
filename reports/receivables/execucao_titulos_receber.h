#pragma once
// The query part of a report run: checks the dates, publishes the list filters to the
// session's IN-list table, chooses and prepares the texts of the detail query and of the
// two index summaries, binds every parameter and opens the detail query. The report form
// calls these steps from its print button (adding the header echoes and the layout), and
// batch runs and tests call executar().
//
// Every refused check throws AvisoRelatorio with the message the user sees; database
// failures pass through as vdb::EngineError.
#include "consultas_titulos_receber.h"
#include "painel_titulos_receber.h"

class ExecucaoTitulosReceber {
public:
    ExecucaoTitulosReceber(ConsultasTitulosReceber& consultas, const PainelTitulosReceber& painel);

    // The whole run up to an open, non-empty Q_Relatorio.
    void executar();

    // The steps of executar(), in their order.
    // Both period dates present, the end not before the start; the base date of the run
    // (the base-date field when it holds a date and is enabled, else the server's date),
    // whole days.
    double validarDatas();
    // IN-list keys 2 (companies), 3 (species kept), 4 (species left out), 5 (origins).
    void publicarListas();
    // At least one origin; no species both kept and left out.
    void verificarListas();
    // Copies the texts for the chosen variant into Q_Relatorio, Q_ResumoRel and Q_ResmGRel
    // and puts the break columns into the detail text.
    void prepararTextos();
    // Binds the filters of the panel into Q_Relatorio.
    void ligarParametros();
    // Removes the branches the chosen situation excludes from the three texts.
    void removerSecoesSituacao();
    // Binds the bordero listing, the write-off type and the bordero number.
    void ligarParametrosFinais();
    // Copies Q_Relatorio's parameters into the two summaries, by name.
    void copiarParametrosResumos();
    // Opens Q_Relatorio; an empty result is refused with the no-data message.
    void abrirRelatorio();

    // Layout choice on the first row of the open detail query: true for the detailed
    // layouts (several indices, or one index other than 1), false for the simple ones.
    bool layoutDetalhado();

    double dataBase() const { return m_dataBase; }
    int todasEmpresas() const { return m_todasEmpresas; }

private:
    ConsultasTitulosReceber& m_consultas;
    const PainelTitulosReceber& m_painel;
    double m_dataBase = 0;
    int m_todasEmpresas = 1;
};
