#pragma once
// The open-receivables report window "Relatório Títulos Receber Geral": the filter panel
// of TCF_RTituloReceberAberto with the newer filters, the company lists, the lookups and
// checks of every coded field, and the panel interface that the receivables queries read.
//
// Fields and their handlers:
// - F3 in a coded field (or a memo) clicks its lookup button;
// - a lookup button opens F_PesquisaGlobal5 on the field's rows, stores the chosen code and
//   runs the field's exit handler (the memo buttons append a line instead);
// - leaving a field runs its exit handler, which fills the description label and refuses
//   what the signed-on user may not filter on (a warning, the focus back in the field).
// Users whose VISUALIZAR_REGIOES is not 1 (also a user without a row) see only the sales
// regions assigned to them in VELTO_FIN.REGIAO_USUARIO.
//
// Typed text reaches SQL as bound parameters; the lookups' own SELECTs carry codes as
// numbers and the head office's tax number as a quoted literal with its quotes doubled.
#include <QString>
#include <QStringList>

#include "cf_rtituloreceberaberto.h"
#include "consultas_titulos_receber.h"
#include "db/query.h"
#include "db/variant.h"
#include "painel_titulos_receber.h"
#include "relatorios_titulos_receber.h"
#include "ui_f_rtituloreceberaberto.h"

class QAbstractButton;
class QPlainTextEdit;

class TF_RTituloReceberAberto : public TCF_RTituloReceberAberto,
                                public Ui::TF_RTituloReceberAberto,
                                public PainelTitulosReceber {
    Q_OBJECT
public:
    explicit TF_RTituloReceberAberto(QWidget* parent = nullptr);
    ~TF_RTituloReceberAberto() override;

    // Company lists of the two company boxes: every company the user may see, plus
    // "< Todas >" (code 0), ordered by the display text.
    vdb::Query Q_Empresa;
    vdb::Query Q_EmpresaLocal;
    // The query set of the report, reading this window's panel.
    ConsultasTitulosReceber consultas;
    // The user's permission row (the query set's component).
    vdb::Query& Q_PermissaoUsuario;
    // The eight designs with their band logic, over the query set and this panel.
    RelatoriosTitulosReceber relatorios;

    // The report run of "&Visualiza" and "&Imprime" (told apart by the sender): checks the
    // filters, publishes the list filters, prepares and opens the queries, writes the header
    // echoes into every design, chooses the design and previews or prints it. A refused
    // check shows its warning, puts the focus on its control and ends silently.
    void B_VisualizaClick(QObject* Sender) override;

    // Window start: company lists on "< Todas >", the permission row and the kept texts,
    // the base date today, the bordero 0.
    void FormShow() override;

    // Period kind chosen: the base date back to today (empty when the field is disabled).
    void rgPeriodoClick(QObject* Sender);
    // Situation chosen: "Tipo Baixa" only for "Liquidados" and "Todos".
    void rgSituacaoClick(QObject* Sender);

    // Lookup buttons.
    void b_regiaoClick(QObject* Sender);
    void b_representanteClick(QObject* Sender);
    void SpeedButton1Click(QObject* Sender);
    void b_clienteClick(QObject* Sender);
    void SpeedButton2Click(QObject* Sender);
    void b_filialClick(QObject* Sender);
    void btnEspeciesClick(QObject* Sender);
    void btnEspeciesDescClick(QObject* Sender);
    void b_EspecieClick(QObject* Sender);
    void b_indiceClick(QObject* Sender);
    void b_bancoClick(QObject* Sender);
    void b_tipobaixaClick(QObject* Sender);
    void b_objCustoClick(QObject* Sender);
    void Btn_BorderoClick(QObject* Sender);

    // Exit handlers. A refusal shows its warning, puts the focus back into the field and
    // ends with the silent abort (vui::SilentAbort); the index and cost-object checks
    // throw their error instead; the bordero check resets the field to 0.
    void NumEdit1Exit(QObject* Sender);
    void NumEdit2Exit(QObject* Sender);
    void NumEdit3Exit(QObject* Sender);
    void NumEdit5Exit(QObject* Sender);
    void NumEdit6Exit(QObject* Sender);
    void NumEdit7Exit(QObject* Sender);
    void NumEdit8Exit(QObject* Sender);
    void NumEdit9Exit(QObject* Sender);
    void edIndiceExit(QObject* Sender);
    void nCodigoObjetoCustoExit(QObject* Sender);
    void NumEdtBorderoExit(QObject* Sender);

    // Key-down handlers: F3 clicks the field's lookup button.
    void NumEdit1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void NumEdit2KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void NumEdit3KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void NumEdit5KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void NumEdit6KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void NumEdit7KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void NumEdit8KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void NumEdit9KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void edIndiceKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void nCodigoObjetoCustoKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void NumEdtBorderoKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void MemoEmpresaKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void mmEspeciesKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void mmEspeciesDescKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);

    // True when the signed-on user sees every sales region (VISUALIZAR_REGIOES 1); reopens
    // the permission row first.
    bool visualizaTodasRegioes();
    // The non-blank lines of a memo, trimmed.
    static QStringList linhasMemo(const QPlainTextEdit* memo);

    // PainelTitulosReceber: what the controls show.
    int periodo() const override;
    int situacao() const override;
    int quebra() const override;
    std::optional<double> dataInicial() const override;
    std::optional<double> dataFinal() const override;
    std::optional<double> dataBase() const override;
    bool dataBaseHabilitada() const override;
    std::string empresas() const override;
    std::string especies() const override;
    std::string especiesDesconsiderar() const override;
    bool origemAdiantamento() const override;
    bool origemContrato() const override;
    bool origemConversao() const override;
    bool origemDiversos() const override;
    bool origemFaturamento() const override;
    bool origemPrevisoes() const override;
    bool imprimirCheques() const override;
    bool imprimirBaixaPerda() const override;
    bool imprimirTitulosBordero() const override;
    bool imprimirBaixaCancelamento() const override;
    double empresaLocal() const override;
    std::string cnpjCliente() const override;
    std::string cnpjMatriz() const override;
    double especieCobranca() const override;
    double banco() const override;
    double regiao() const override;
    double agente() const override;
    double indice() const override;
    double tipoCliente() const override;
    double objetoCusto() const override;
    std::string tipoBaixaTexto() const override;
    double tipoBaixa() const override;
    std::string borderoTexto() const override;
    bool imprimirAbatimento() const override;
    bool imprimirResumoIndices() const override;
    std::string empresaLocalTexto() const override;
    std::string dataInicialTexto() const override;
    std::string dataFinalTexto() const override;
    std::string regiaoTexto() const override;
    std::string descricaoRegiao() const override;
    std::string descricaoTipoBaixa() const override;
    std::string descricaoEspecieCobranca() const override;
    std::string descricaoBanco() const override;
    std::string descricaoAgente() const override;
    std::string descricaoMatriz() const override;
    std::string descricaoCliente() const override;
    std::string descricaoIndice() const override;
    std::string descricaoTipoCliente() const override;
    std::string descricaoBordero() const override;

protected:
    TF_RTituloReceberAberto(QWidget* parent, DeferCreate);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ligaEventos();
    void defineOrdemTab();
    // Opens the lookup dialog (search panel, no initial order).
    vdb::Variant pesquisa(const QString& sql, int ResultField, int DefaultField,
                          int DefaultOperator);
    // Moves the focus to a field; a refusal of the field left behind ends the command.
    void focaCampo(QWidget* campo);
    // Puts the focus back into a field without running the exit of the field it leaves.
    void voltaFoco(QWidget* campo);
    // Warning, focus back into the field, silent abort.
    [[noreturn]] void recusa(QWidget* campo, const QString& texto);
    // The common lookup of a numeric field: focus into it, the dialog on `sql` returning its
    // first column, the code into the field, then the field's exit handler.
    void escolheCodigo(QObject* Sender, TNumEdit* campo, const QString& sql, int DefaultField,
                       int DefaultOperator, void (TF_RTituloReceberAberto::*saida)(QObject*));
    // Appends a line to a memo.
    static void acrescentaLinha(QPlainTextEdit* memo, const QString& linha);
    // Rewrites an IN-list key with memo lines as integers (0 for a line that is no integer).
    static void gravaChave(int chave, const QStringList& linhas);

    QHash<QObject*, std::function<void(int&, Qt::KeyboardModifiers)>> m_teclas;
    bool m_voltandoFoco = false;
    bool m_saidaRecusada = false;  // the last exit handler refused (see focaCampo)
};
