#pragma once
// The export dialog: a format ("Excel" or "PDF") and a path; "&Salvar" runs the matching
// exporter of a print form of its own (exportar_excel2 with the path as typed, or
// exportar_pdf with ".pdf" appended). The dialog stays open until "&Sair".
#include <memory>

#include "f_consult_form5.h"

class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QToolButton;
class TF_Print_Form5;

namespace vdb {
class Query;
}
namespace vrep {
class Report;
}
namespace Ui {
class TF_RelatorioExportar;
}

class TF_RelatorioExportar : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(QWidget* parent = nullptr);
    ~TF_RelatorioExportar() override;

    // "&Salvar": checks the path and runs the exporter of the chosen format.
    void B_LocalizaClick() override;
    // Runs the save dialog; a confirmed file name goes into the path edit.
    void b_arquivoClick();

    // The format chosen in the list: 0 "Excel", 1 "PDF", -1 for typed text that names no
    // item (matched without regard to case).
    int formaExportar() const;
    // The print form that runs the exporters (lives as long as the dialog).
    TF_Print_Form5* exportador() const { return m_exportador; }

    // Set by the caller before showing.
    vdb::Query* Q_Registro = nullptr;
    vrep::Report* ppRelatorio = nullptr;
    int NumeroTotalColunas = 0;  // kept, not used

    // Components of the design.
    QLabel* Label1 = nullptr;
    QComboBox* cxComboFormaExportar = nullptr;
    QLabel* Label11 = nullptr;
    QLineEdit* caminho = nullptr;
    QToolButton* b_arquivo = nullptr;
    QFileDialog* SaveDialog1 = nullptr;

protected:
    TF_RelatorioExportar(QWidget* parent, DeferCreate);
    void FormCreate() override;
    void FormShow() override;
    void FormDestroy() override;

private:
    std::unique_ptr<Ui::TF_RelatorioExportar> m_ui;
    TF_Print_Form5* m_exportador = nullptr;
};
