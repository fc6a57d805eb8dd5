#pragma once
// Lookup dialog with a search panel and a "Pesquisar" button next to the field: like
// TF_PesquisaGlobal5 without an initial order, without ROWID handling, and without closing
// by itself when a search finds one row.
#include <QDialog>
#include <QString>
#include <memory>
#include <optional>

#include "db/variant.h"
#include "pg_style.h"

class QAction;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;

namespace vdb {
class Query;
}
namespace vui {
class DataGrid;
}
namespace Ui {
class TF_PesquisaGlobal2;
}

class TF_PesquisaGlobal2 : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal2() override;

    // As TF_PesquisaGlobal5::Open without the order column. DefaultOperator counts in this
    // dialog's list: "Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>".
    vdb::Variant Open(const QString& SQL, int ResultField, int DefaultField,
                      int DefaultOperator, pgStyle Style);

    QString Predicado(const QString& operador, const QString& valor);

    int ResultField = 0;
    bool WordSearch = false;
    QWidget* TableForm = nullptr;

    // Components.
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QFrame* Panel1;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QLineEdit* Word_Search;
    QToolButton* B_Pesquisa;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;
    vui::DataGrid* DBGrid1;
    std::unique_ptr<vdb::Query> Query;
    QMenu* PopupMenu1;
    QMenu* PopupMenu2;
    QAction* Pesquisar1;  // "&Pesquisar" (F3)
    QAction* OK1;         // "OK" (Enter)
    QAction* Cancela1;    // "Cancela" (Esc)
    QAction* Localizar1;  // "Localizar" (Enter) of the search field
    int Tag = 0;

    // Handlers.
    void B_OKClick();
    void B_CancelaClick();
    void B_PesquisaClick();
    void Localizar1Click();
    void Pesquisar1Click();
    void OK1Click();
    void Cancela1Click();
    void DBGrid1DblClick();
    void DBGrid1TitleClick(const QString& fieldName);
    bool DBGrid1KeyDown(QKeyEvent* key);
    void FormShow();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void reabreQuery();

    std::unique_ptr<Ui::TF_PesquisaGlobal2> ui;
    bool m_inShow = false;
    std::optional<int> m_pendingDone;
};
