#pragma once
// Lookup dialog prepared by its caller: the caller writes the SELECT into the dialog's Query
// (with the parameter WordSearch when the search panel is wanted), sets ResultField and
// WordSearch, and calls Open. The typed text reaches the SELECT only as the bound parameter.
// A title click sorts by that column, ascending first and then toggling.
#include <QDialog>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "db/variant.h"

class QAction;
class QFrame;
class QLabel;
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
class TF_PesquisaGlobal;
}

class TF_PesquisaGlobal : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal() override;

    // Shows the rows of Query. After "OK" returns column ResultField (from 1) of the chosen
    // row and keeps every column of that row for GetResults; otherwise (or on an empty grid)
    // returns null. The query is closed afterwards. A ResultField outside the SELECT throws
    // vdb::EngineError.
    vdb::Variant Open();
    // Column `index` (from 1) of the row chosen by the last "OK"; throws vdb::EngineError
    // when there is no such column.
    vdb::Variant GetResults(int index) const;

    // Sorts the grid's query by the field of a grid column: ascending, then descending on the
    // next click on the same column. A text that the database refuses shows "Erro no filtro!"
    // and the previous text comes back.
    void OrdenaPorColuna(vui::DataGrid* grid, int Column);

    int ResultField = 1;
    bool WordSearch = false;

    // Components.
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QFrame* Panel1;
    QLabel* Label1;
    QRadioButton* RadioConteudo;
    QRadioButton* RadioIniciado;
    QRadioButton* RadioFinalizado;
    QLineEdit* Word_Search;
    QToolButton* B_Pesquisa;
    vui::DataGrid* DBGrid1;
    std::unique_ptr<vdb::Query> Query;
    QMenu* PopupMenu1;
    QMenu* PopupMenu2;
    QAction* Pesquisar1;  // "&Pesquisar" (F3)
    QAction* OK1;         // "OK" (Enter)
    QAction* Cancela1;    // "Cancela" (Esc)
    QAction* Localizar1;  // "&Localizar" (Enter) of the search panel

    // Handlers.
    void B_OKClick();
    void B_CancelaClick();
    void B_PesquisaClick();
    void Pesquisar1Click();
    void OK1Click();
    void Cancela1Click();
    void Localizar1Click();
    void DBGrid1DblClick();
    void DBGrid1TitleClick(int Column);
    void FormShow();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ligaParametro();

    std::unique_ptr<Ui::TF_PesquisaGlobal> ui;
    std::vector<vdb::Variant> Results;
    bool m_inShow = false;
    std::optional<int> m_pendingDone;
};
