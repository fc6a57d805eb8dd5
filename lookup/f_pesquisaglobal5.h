#pragma once
// Lookup dialog with a search panel and a locate button: shows the rows of a caller's SELECT,
// lets the user narrow them by one field, and returns one column of the chosen row.
// Used by every coded filter of the receivables report.
#include <QDialog>
#include <QString>
#include <memory>
#include <optional>

#include "db/variant.h"
#include "pg_style.h"

class QAction;
class QComboBox;
class QFrame;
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
class TF_PesquisaGlobal5;
}

class TF_PesquisaGlobal5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal5() override;

    // Shows the rows of SQL (a complete SELECT; its column aliases are the grid's titles and
    // the searchable fields) and returns the value of column ResultField (from 1) of the
    // chosen row, or null after "Cancela", Esc, closing the window or "OK" on an empty grid.
    // DefaultField and DefaultOperator (from 1) preselect the field and the comparison;
    // OrderField, when not empty, is the column the rows are first sorted by.
    // A failing query or a ResultField outside the SELECT throws vdb::EngineError.
    vdb::Variant Open(const QString& SQL, int ResultField, int DefaultField,
                      int DefaultOperator, pgStyle Style, const QString& OrderField);

    // The search condition for a comparison of ComboBox2 and a value (see lookup::Predicado).
    QString Predicado(const QString& operador, const QString& valor);

    // Public fields kept for callers; the dialog itself does not read them.
    int ResultField = 0;
    bool WordSearch = false;
    QWidget* TableForm = nullptr;

    // Components.
    QFrame* Panel_ToolBar;
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QToolButton* B_Localiza;
    QToolButton* B_Tabela;
    QFrame* Panel1;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QLineEdit* Word_Search;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;
    vui::DataGrid* DBGrid1;
    std::unique_ptr<vdb::Query> Query;
    QMenu* PopupMenu1;
    QMenu* PopupMenu2;
    QAction* Pesquisar1;  // "&Localizar" (F3)
    QAction* OK1;         // "OK" (Enter)
    QAction* Cancela1;    // "Cancela" (Esc)
    QAction* Localizar1;  // "Localizar" (Enter) of the search field
    int Tag = 0;

    // Handlers.
    void B_OKClick();
    void B_CancelaClick();
    void B_LocalizaClick();
    void Localizar1Click();
    void Pesquisar1Click();
    void OK1Click();
    void Cancela1Click();
    void DBGrid1DblClick();
    void DBGrid1TitleClick(const QString& fieldName);
    void Word_SearchChange();
    void Word_SearchKeyDown();
    void FormShow();
    void QueryAfterOpen();

protected:
    void showEvent(QShowEvent* event) override;

public:
    void done(int result) override;

private:
    void reabreQuery();

    std::unique_ptr<Ui::TF_PesquisaGlobal5> ui;
    bool m_inShow = false;
    std::optional<int> m_pendingDone;
};
