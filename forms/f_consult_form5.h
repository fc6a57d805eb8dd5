#pragma once
// A consultation window: the tool bar adds Localizar, Detalhes, Imprime and (hidden) Gráfico
// after Sair, and CliqueTitulo re-sorts a data grid's query by the clicked column title.
// Descendants follow the constructor pattern described in f_single_form5.h.
#include <memory>
#include <string>
#include <vector>

#include "f_single_form5.h"

class QFrame;
class QPrintDialog;
class QPrinter;
class QToolButton;

namespace vui {
class DataGrid;
}

namespace Ui {
class TF_Consult_Form5;
}

// Points the sort clause of a query text at fieldName: everything from the last line holding
// "/* Clausula ORDER BY */" on is replaced; without that line "/* Clausula WHERE */" is
// appended first. The text ends in "/* Clausula ORDER BY */" and ORDER BY "fieldName" (a
// double quote inside the name doubled).
void OrdenaPorCampo(std::vector<std::string>& lines, const std::string& fieldName);

class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget* parent = nullptr);
    ~TF_Consult_Form5() override;

    // Takes the focus away from every control: the window has no active control.
    virtual void B_LocalizaClick();
    // Re-sorts the query of `grid` by the field of its visible column `column` and opens it
    // again. A failure reaches the caller (a title click goes to the exception handler).
    void CliqueTitulo(vui::DataGrid* grid, int column);
    // Makes the grid's title clicks run CliqueTitulo.
    void connectTitleClick(vui::DataGrid* grid);

    // The printer dialog, created the first time it is asked for.
    QPrintDialog* PrintDialog1();

    QFrame* ToolButton1 = nullptr;
    QToolButton* B_Localiza = nullptr;
    QToolButton* b_detalhe = nullptr;
    QToolButton* b_imprime = nullptr;
    QToolButton* b_grafico = nullptr;

protected:
    TF_Consult_Form5(QWidget* parent, DeferCreate);

private:
    std::unique_ptr<Ui::TF_Consult_Form5> m_ui;
    std::unique_ptr<QPrinter> m_printer;
    QPrintDialog* m_printDialog = nullptr;
};
