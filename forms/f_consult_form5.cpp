/*
 * Builds the consultation window on TF_Single_Form5 and re-sorts data grids by column title. The
 * constructor loads the designed buttons into the inherited tool bar and wires B_Localiza. A grid
 * passed to connectTitleClick sends each title click to CliqueTitulo, which rewrites the query's
 * SQL lines through OrdenaPorCampo and opens the query again. The public constructor runs the
 * deferred one and then FormCreate.
 */
#include "f_consult_form5.h"

#include <QApplication>
#include <QFrame>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolButton>

#include "db/query.h"
#include "tool_glyphs.h"
#include "ui/data_grid.h"
#include "ui/event_dispatch.h"
#include "ui/message_dialog.h"
#include "ui_f_consult_form5.h"

namespace {

const std::string kWhereMarker = "/* Clausula WHERE */";
const std::string kOrderByMarker = "/* Clausula ORDER BY */";

// Wraps name in double quotes and doubles each quote inside it, so ab"c becomes "ab""c".
std::string quotedIdentifier(const std::string& name)
{
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"')
            out += '"';
    }
    out += '"';
    return out;
}

}  // namespace

void OrdenaPorCampo(std::vector<std::string>& lines, const std::string& fieldName)
{
    // last ends on the final line holding the ORDER BY marker. With field B, {SELECT ..., WHERE
    // marker, ORDER BY marker, ORDER BY "A"} loses its last two lines and gets the marker and
    // ORDER BY "B" back, so repeated sorts never pile up clauses.
    auto last = lines.end();
    for (auto it = lines.begin(); it != lines.end(); ++it)
        if (it->find(kOrderByMarker) != std::string::npos)
            last = it;
    if (last != lines.end())
        lines.erase(last, lines.end());
    else
        lines.push_back(kWhereMarker);
    lines.push_back(kOrderByMarker);
    lines.push_back("ORDER BY " + quotedIdentifier(fieldName));
}

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent) : TF_Consult_Form5(parent, DeferCreate{})
{
    FormCreate();
}

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent, DeferCreate)
    : TF_Single_Form5(parent, DeferCreate{}), m_ui(std::make_unique<Ui::TF_Consult_Form5>())
{
    setObjectName(QStringLiteral("F_Consult_Form5"));
    setWindowTitle(QStringLiteral("F_Consult_Form5"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));

    // The designed buttons sit in their own widget, inserted before the inherited tool bar's
    // closing spacer, so they follow Sair.
    auto* segment = new QWidget(this);
    m_ui->setupUi(segment);
    addToolBarWidget(segment);
    ToolButton1 = m_ui->ToolButton1;
    B_Localiza = m_ui->B_Localiza;
    b_detalhe = m_ui->b_detalhe;
    b_imprime = m_ui->b_imprime;
    b_grafico = m_ui->b_grafico;
    styleToolBarButton(B_Localiza, ToolGlyph::Locate);
    styleToolBarButton(b_detalhe, ToolGlyph::Details);
    styleToolBarButton(b_imprime, ToolGlyph::Print);
    styleToolBarButton(b_grafico, ToolGlyph::Chart);

    connect(B_Localiza, &QToolButton::clicked, this,
            vui::guarded([this](bool) { B_LocalizaClick(); }));
}

TF_Consult_Form5::~TF_Consult_Form5()
{
    delete m_printDialog;  // before the printer it works on
}

void TF_Consult_Form5::B_LocalizaClick()
{
    // The application's focus widget is cleared only when it lies in this window; the window's
    // remembered focus widget is cleared as well.
    if (QWidget* active = QApplication::focusWidget(); active && active->window() == this)
        active->clearFocus();
    if (QWidget* remembered = focusWidget())
        remembered->clearFocus();
}

void TF_Consult_Form5::CliqueTitulo(vui::DataGrid* grid, int column)
{
    if (!grid || !grid->query())
        return;
    vui::WaitCursor wait;
    vdb::Query* query = grid->query();
    const std::string field = grid->columnFieldName(column).toStdString();
    std::vector<std::string> lines = query->sqlLines();
    OrdenaPorCampo(lines, field);
    query->setSqlLines(lines);
    // The grid shows what the query holds now, also when the open fails (then nothing).
    struct Refresh {
        vui::DataGrid* grid;
        ~Refresh()
        {
            try {
                grid->refresh();
            } catch (...) {
                // Already on a failure path; the open's own failure is the one to report.
            }
        }
    } refresh{grid};
    query->open();
}

void TF_Consult_Form5::connectTitleClick(vui::DataGrid* grid)
{
    connect(grid, &vui::DataGrid::titleClicked, this,
            vui::guarded([this, grid](int column, const QString&) { CliqueTitulo(grid, column); }));
}

QPrintDialog* TF_Consult_Form5::PrintDialog1()
{
    // The first call makes the printer and a dialog parented to this window; later calls return
    // that same dialog.
    if (!m_printDialog) {
        m_printer = std::make_unique<QPrinter>();
        m_printDialog = new QPrintDialog(m_printer.get(), this);
        m_printDialog->setObjectName(QStringLiteral("PrintDialog1"));
    }
    return m_printDialog;
}
