#pragma once
// Listing of the inconsistencies that the online accounting posting recorded in
// VELTO_FIS.INCONSISTENCIA_CONTABILIZACAO: a grid over the table and a one-level printed
// report of company, date, key, species, document and the full error text.
#include <QPointer>
#include <QString>
#include <memory>

#include "f_single_form5.h"

class QFrame;
class QToolButton;

namespace Ui {
class TF_ProcessarContabilizacaoInconsistencia;
}
namespace vdb {
class Query;
}
namespace vrep {
class QueryPipeline;
class Report;
}  // namespace vrep
namespace vui {
class DataGrid;
}

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    // Opens Q_Inconsistencia while it builds itself; a failing open leaves the constructor.
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    // Prints Relatorio on the printer.
    void B_ImprimeClick();
    // Puts the company and period lines into the report header.
    void RelatorioBeforePrint();

    // Components of the design. The grid's view and the data source are the grid itself:
    // it reads Q_Inconsistencia in place.
    QFrame* ToolButton1 = nullptr;
    QToolButton* B_Imprime = nullptr;
    std::unique_ptr<vdb::Query> Q_Inconsistencia;
    vui::DataGrid* cxGrid1 = nullptr;
    std::unique_ptr<vrep::QueryPipeline> Q_Relatorio;
    std::unique_ptr<vrep::Report> Relatorio;

    // Company and period lines of the report header (filled by FormCreate).
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    // Text of Q_Inconsistencia, one line per entry.
    static const char* const kSqlInconsistencia[5];

protected:
    TF_ProcessarContabilizacaoInconsistencia(QWidget* parent, DeferCreate);
    void FormCreate() override;
    void FormShow() override;

private:
    void montaRelatorio();

    std::unique_ptr<Ui::TF_ProcessarContabilizacaoInconsistencia> m_ui;
};

// The window of the accounting failure being handled; null once it is released.
extern QPointer<TF_ProcessarContabilizacaoInconsistencia> F_ProcessarContabilizacaoInconsistencia;
