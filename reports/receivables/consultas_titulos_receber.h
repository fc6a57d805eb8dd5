#pragma once
// The query components of the open-receivables report form and the handlers that prepare
// them: the detail query and its variants, the two index summaries and theirs, the
// abatement listing, the index quotations and the user's permission row. Only Q_Relatorio,
// Q_ResumoRel and Q_ResmGRel are ever opened with the receivables texts; the other
// receivables components hold alternative texts that a run copies into those three.
//
// The handlers read the filter panel through PainelTitulosReceber, so the set works the
// same under the report form, in batch runs and in tests.
#include <string>

#include "db/query.h"
#include "painel_titulos_receber.h"

class ConsultasTitulosReceber {
public:
    explicit ConsultasTitulosReceber(const PainelTitulosReceber& painel,
                                     const std::string& alias = "Data_Base");
    ConsultasTitulosReceber(const ConsultasTitulosReceber&) = delete;
    ConsultasTitulosReceber& operator=(const ConsultasTitulosReceber&) = delete;

    // Detail rows.
    vdb::Query Q_Relatorio;
    vdb::Query Q_RelatorioPermissao;
    vdb::Query Q_Titulo_Cheque;
    vdb::Query Q_Titulo_Cheque_Permissao;
    // Index summary of one break group.
    vdb::Query Q_ResumoRel;
    vdb::Query Q_ResumoRelPermissao;
    vdb::Query Q_ResumoTitCheque;
    vdb::Query Q_ResumoTitChequePermissao;
    // General index summary.
    vdb::Query Q_ResmGRel;
    vdb::Query Q_ResmGRelPermissao;
    vdb::Query Q_ResmGTitCheque;
    vdb::Query Q_ResmGTitChequePermissao;
    // Abatement instructions of one title, index quotations, the user's region right.
    vdb::Query Q_Abatimento;
    vdb::Query Q_SubRelatorio;
    vdb::Query Q_PermissaoUsuario;

    // Untouched texts of the variants without cheques that apply to the user (kept by
    // guardarTextos when the window is shown); every run starts again from them.
    std::string vSQL;
    std::string SQL_Resumo;
    std::string SQL_ResmG;
    // True once the optional sections of the summary have been switched for this run.
    bool Q_ResumoRel_pronta = false;
    bool Q_ResmGRel_pronta = false;
    // The base date of the current run (whole days), bound into Q_Abatimento.
    double dataBaseExecucao = 0;

    // Window start: reopens Q_PermissaoUsuario, keeps aside the texts that apply to the
    // user and clears the two ready flags.
    void guardarTextos();
    // VISUALIZAR_REGIOES of the current Q_PermissaoUsuario row (opened when closed); 0 for
    // a user without a row.
    int visualizarRegioes();

    // Before-open handlers, bound to their components by the constructor.
    void Q_RelatorioBeforeOpen(vdb::Query& DataSet);
    void Q_ResumoRelBeforeOpen(vdb::Query& DataSet);
    void Q_ResmGRelBeforeOpen(vdb::Query& DataSet);
    void Q_AbatimentoBeforeOpen(vdb::Query& DataSet);

    // Deletes the lines of the first section Secao of the query's text, from the line of
    // its start marker through the line of its end marker. Unpaired markers: no change.
    static void remover_secao(vdb::Query& Query, const std::string& Secao);
    // Filters Q_ResumoRel to the break group of the current Q_Relatorio row and opens it.
    void abrir_resumo_quebra();
    // The same without opening it (its text and parameters as the opening would use).
    void preparar_resumo_quebra();
    // Gives every parameter of `origem` that `destino` also has its value and type.
    static void copiarParametros(vdb::Query& origem, vdb::Query& destino);
    // Rebuilds Q_SubRelatorio, binds the quotation date and opens it on its first row.
    void abrirCotacoes(double data);

    // The break columns that replace %QUEBRA% for an item of rgQuebra (item 3 for any
    // other value).
    static std::string colunasQuebra(int item);
    // The value bound to TIPO_CLIENTE for the client type code typed by the user: 0 for 0,
    // else the type's sequence number. Throws a clear error for a code without a row.
    static double sequencialTipoCliente(double codigo);
    // The bordero field as a number: 0 when the text is no number.
    static double numeroBordero(const std::string& texto);

private:
    void ativarSecoes(vdb::Query& q);

    const PainelTitulosReceber& m_painel;
};
