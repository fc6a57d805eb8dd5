#pragma once
// Multi-select lookup for report filters: lists the rows of a caller's SELECT, optionally
// restricted to active or inactive rows through an active-flag column (inactive rows drawn
// in red), and returns the result column of the chosen row, or of every ticked row, as texts.
// The caller fills parametrosPesquisa before each Open; they are reset after every use.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "db/variant.h"
#include "pg_style.h"

class QAction;
class QCheckBox;
class QColor;
class QComboBox;
class QFrame;
class QLineEdit;
class QMenu;
class QModelIndex;
class QRadioButton;
class QToolButton;

namespace vdb {
class Query;
}
namespace lookup {
class LookupCheckGrid;
class LookupCheckModel;
}
namespace Ui {
class TF_PesquisaGlobal5Report;
}

struct TParametrosPesquisa {
    QString Sql;                   // the caller's complete SELECT
    vdb::Variant ResultField;      // column returned for each chosen row (from 1; after SEL
                                   // in multiple selection)
    vdb::Variant DefaultField;     // field preselected, from 1, counted without SEL and the
                                   // active flag
    vdb::Variant DefaultOperator;  // comparison preselected, from 1 (3 = "Contendo")
    QString nomeCampoAtivo;        // active-flag column in upper case; empty for none
    pgStyle Style = pgWordSearch;  // not read: the search panel is always shown
    bool utilizaMultiplasSelecao = false;  // ticks and several rows
};

class TF_PesquisaGlobal5Report : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal5Report() override;

    TParametrosPesquisa parametrosPesquisa;

    // Shows the dialog over parametrosPesquisa. After "OK": one text per chosen row (in
    // multiple selection the ticked rows, or the only row when the list holds just one; in
    // single selection the current row; none of them on an empty list). After "Cancela",
    // Esc or closing the window: none. A caller's SELECT that fails, has too many columns
    // or lacks what the parameters name is not reported to the user: Open returns none
    // (lastError() tells why). The parameters are reset in every case.
    std::optional<QStringList> Open();
    QString lastError() const { return m_lastError; }

    QString Predicado(const QString& operador, const QString& valor);
    void MontaConsulta();
    void LimpaParametros();

    // Components.
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QToolButton* B_Localiza;
    QToolButton* B_Tabela;
    QFrame* Panel1;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QLineEdit* Word_Search;
    QWidget* pnlAtivo;
    QCheckBox* chkAtivos;
    QCheckBox* chkInativos;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;
    QWidget* pnlMultiplasSelecao;
    QToolButton* b_SelecionarTodos;
    QToolButton* b_DesmarcarTodos;
    QToolButton* b_InverterSelecao;
    lookup::LookupCheckGrid* cxGrid1;
    std::unique_ptr<vdb::Query> Query;
    QMenu* PopupMenu1;
    QMenu* PopupMenu2;
    QAction* Pesquisar1;  // "&Localizar" (F3)
    QAction* OK1;         // "OK" (Enter)
    QAction* Cancela1;    // "Cancela" (Esc)
    QAction* Localizar1;  // "Localizar" (Enter) of the search field
    int Tag = 0;

    // Grid columns: 0 ticks, 1 to 9 data, 10 the hidden active flag.
    static constexpr int grdColunSelecionado = 0;
    static constexpr int grdAtivo = 10;

    // Handlers.
    void B_OKClick();
    void B_CancelaClick();
    void B_LocalizaClick();
    void Localizar1Click();
    void Pesquisar1Click();
    void OK1Click();
    void Cancela1Click();
    void Word_SearchChange();
    void Word_SearchKeyDown();
    void chkAtivosClick();
    void chkInativosClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void cxGrid1DBTableView1DblClick();
    void cxGrid1DBTableView1CustomDrawCell(const QModelIndex& cell, QColor& background,
                                           QColor& text);
    void FormCreate();
    void FormShow();
    bool FormCloseQuery(int result);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum class Marca { Todos, Nenhum, Inverte };
    void marcaLinhas(Marca marca);
    void reabreQuery();
    bool ativoVisivel() const;

    std::unique_ptr<Ui::TF_PesquisaGlobal5Report> ui;
    lookup::LookupCheckModel* m_model;
    QString m_campoAtivo;  // the active-flag field as the query names it
    QString m_lastError;
    bool m_inShow = false;
    std::optional<int> m_pendingDone;
};
