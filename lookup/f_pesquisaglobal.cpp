/*
 * Runs a modal lookup over a SELECT the caller has already put into Query, and hands back values
 * from the row the user picks. The constructor binds the grid to Query, builds two popup menus
 * with their shortcut keys, and routes every button, menu item and grid signal to the handlers
 * below. Open runs the dialog with exec. On acceptance it copies the current row into Results, and
 * a local guard closes Query on every way out. Searching rebuilds the WordSearch parameter from
 * the typed text and the radio buttons, then has the grid reopen the query. showEvent runs
 * FormShow and holds back any done() called while FormShow runs until the modal loop is running.
 */
#include "f_pesquisaglobal.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>

#include "db/engine_error.h"
#include "db/param.h"
#include "db/query.h"
#include "lookup_sql.h"
#include "menu_keys.h"
#include "ui/data_grid.h"
#include "ui/event_dispatch.h"
#include "ui/message_dialog.h"
#include "ui_f_pesquisaglobal.h"

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent)
    : QDialog(parent), Query(std::make_unique<vdb::Query>("Data_Base")),
      ui(std::make_unique<Ui::TF_PesquisaGlobal>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    Query->name = "Query";

    // The ui pointers are copied into public fields so that callers and handlers reach the widgets
    // through these names. setupUi gives the widgets this dialog as parent.
    B_OK = ui->B_OK;
    B_Cancela = ui->B_Cancela;
    Panel1 = ui->Panel1;
    Label1 = ui->Label1;
    RadioConteudo = ui->RadioConteudo;
    RadioIniciado = ui->RadioIniciado;
    RadioFinalizado = ui->RadioFinalizado;
    Word_Search = ui->Word_Search;
    B_Pesquisa = ui->B_Pesquisa;
    DBGrid1 = ui->DBGrid1;

    DBGrid1->setQuery(Query.get());
    DBGrid1->setColumns({});

    // Both menus are children of the dialog, so Qt deletes them with it.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = lookup::MenuKeys::addItem(PopupMenu1, QStringLiteral("Pesquisar1"),
                                           QStringLiteral("&Pesquisar"), {Qt::Key_F3});
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    // Enter is bound in both menus: PopupMenu1 is attached to the dialog and the grid, and
    // PopupMenu2 to the search panel.
    OK1 = lookup::MenuKeys::addItem(PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"),
                                    {Qt::Key_Return, Qt::Key_Enter});
    Cancela1 = lookup::MenuKeys::addItem(PopupMenu1, QStringLiteral("Cancela1"),
                                         QStringLiteral("Cancela"), {Qt::Key_Escape});
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = lookup::MenuKeys::addItem(PopupMenu2, QStringLiteral("Localizar1"),
                                           QStringLiteral("&Localizar"),
                                           {Qt::Key_Return, Qt::Key_Enter});

    auto* keys = new lookup::MenuKeys(this);
    keys->setPopupMenu(this, PopupMenu1);
    keys->setPopupMenu(DBGrid1, PopupMenu1);
    keys->setPopupMenu(Panel1, PopupMenu2);

    using lookup::handler;
    // Buttons and menu items go through lookup::handler. The grid signals go through vui::guarded,
    // and their lambdas drop the arguments the handlers do not use.
    connect(B_OK, &QToolButton::clicked, this, handler([this] { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this, handler([this] { B_CancelaClick(); }));
    connect(B_Pesquisa, &QToolButton::clicked, this, handler([this] { B_PesquisaClick(); }));
    connect(Pesquisar1, &QAction::triggered, this, handler([this] { Pesquisar1Click(); }));
    connect(OK1, &QAction::triggered, this, handler([this] { OK1Click(); }));
    connect(Cancela1, &QAction::triggered, this, handler([this] { Cancela1Click(); }));
    connect(Localizar1, &QAction::triggered, this, handler([this] { Localizar1Click(); }));
    connect(DBGrid1, &vui::DataGrid::cellDoubleClicked, this,
            vui::guarded([this](int, int) { DBGrid1DblClick(); }));
    connect(DBGrid1, &vui::DataGrid::titleClicked, this,
            vui::guarded([this](int column, const QString&) { DBGrid1TitleClick(column); }));
}

// Query is a member, so it is destroyed before the QDialog base deletes the child grid. The grid
// is detached here so it never holds a destroyed query.
TF_PesquisaGlobal::~TF_PesquisaGlobal()
{
    DBGrid1->setQuery(nullptr);
}

vdb::Variant TF_PesquisaGlobal::Open()
{
    // Its destructor closes the query and refreshes the grid on every exit from Open, including
    // the throw below.
    struct FechaAoSair {
        vdb::Query& query;
        vui::DataGrid* grid;
        ~FechaAoSair()
        {
            query.close();
            grid->refresh();
        }
    } fecha{*Query, DBGrid1};

    // Cleared first, so after a cancelled or empty Open, GetResults throws for any index.
    Results.clear();
    if (exec() != QDialog::Accepted || !Query->active() || Query->isEmpty())
        return vdb::Variant::null();
    // Checked only after acceptance. An out-of-range ResultField throws, and FechaAoSair still
    // closes the query.
    if (ResultField < 1 || ResultField > Query->fieldCount())
        throw vdb::EngineError("Posição do campo de resultado fora da consulta: " +
                               std::to_string(ResultField));
    // With no current grid row, the query's own record number is used.
    int row = DBGrid1->currentRow();
    if (row < 0)
        row = Query->recNo();
    // Results is 0-based and ResultField is 1-based: ResultField 2 returns Results.at(1).
    for (int i = 0; i < Query->fieldCount(); ++i)
        Results.push_back(Query->cellVariant(row, i));
    return Results.at(ResultField - 1);
}

vdb::Variant TF_PesquisaGlobal::GetResults(int index) const
{
    // Any index outside 1 to Results.size() throws. After a cancelled Open, Results is empty, so
    // every index does.
    if (index < 1 || index > static_cast<int>(Results.size()))
        throw vdb::EngineError("GetResults: não há a coluna " + std::to_string(index) +
                               " na linha escolhida.");
    return Results.at(index - 1);
}

void TF_PesquisaGlobal::ligaParametro()
{
    // The value is the trimmed text passed through lookup::CaixaAlta. Iniciado appends %,
    // Finalizado prepends it, and Conteudo (the fallback) wraps it. Example: " ab " with Iniciado
    // becomes the transformed "ab" followed by %. Empty text gives "%" or "%%".
    const QString valor = lookup::CaixaAlta(Word_Search->text().trimmed());
    QString padrao;
    if (RadioIniciado->isChecked())
        padrao = valor + QLatin1Char('%');
    else if (RadioFinalizado->isChecked())
        padrao = QLatin1Char('%') + valor;
    else
        padrao = QLatin1Char('%') + valor + QLatin1Char('%');
    Query->paramByName("WordSearch").setAsString(padrao.toStdString());
}

void TF_PesquisaGlobal::FormShow()
{
    // The field is cleared on every show, so the parameter bound here comes from empty text.
    // Without WordSearch the parameter is never touched, so a SELECT without it still opens.
    Pesquisar1->setEnabled(WordSearch);
    Word_Search->clear();
    if (WordSearch) {
        Panel1->show();
        Word_Search->setFocus();
        ligaParametro();
    } else {
        Panel1->hide();
        DBGrid1->setFocus();
    }
    DBGrid1->reopenQuery();
}

void TF_PesquisaGlobal::B_PesquisaClick()
{
    vui::WaitCursor espera;
    ligaParametro();
    DBGrid1->reopenQuery();
}

void TF_PesquisaGlobal::B_OKClick()
{
    done(QDialog::Accepted);
}

void TF_PesquisaGlobal::B_CancelaClick()
{
    done(QDialog::Rejected);
}

void TF_PesquisaGlobal::Pesquisar1Click()
{
    B_PesquisaClick();
}

void TF_PesquisaGlobal::OK1Click()
{
    B_OKClick();
}

void TF_PesquisaGlobal::Cancela1Click()
{
    B_CancelaClick();
}

void TF_PesquisaGlobal::Localizar1Click()
{
    B_PesquisaClick();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal::DBGrid1DblClick()
{
    B_OKClick();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(int Column)
{
    OrdenaPorColuna(DBGrid1, Column);
}

// Does nothing without a grid, a query, or a field name for the column.
void TF_PesquisaGlobal::OrdenaPorColuna(vui::DataGrid* grid, int Column)
{
    vui::WaitCursor espera;
    vdb::Query* query = grid ? grid->query() : nullptr;
    if (!query)
        return;
    const QString campo = grid->columnFieldName(Column);
    if (campo.isEmpty())
        return;

    // The parameters are copied before the text changes and written back by name after each
    // setSqlLines, so the bound values carry over whatever setSqlLines does to them.
    std::vector<vdb::Param> parametros;
    for (int i = 0; i < query->paramCount(); ++i)
        parametros.push_back(query->param(i));
    auto restauraParametros = [&] {
        for (const vdb::Param& p : parametros)
            if (vdb::Param* atual = query->findParam(p.name()))
                atual->assign(p);
    };

    // The lines are joined with '\n' for lookup::OrdenaTexto, and the rewritten text is set back
    // as one single line.
    const std::vector<std::string> anterior = query->sqlLines();
    QString texto;
    for (const std::string& l : anterior)
        texto += QString::fromStdString(l) + QLatin1Char('\n');
    const QString novo = lookup::OrdenaTexto(texto, campo);

    try {
        query->setSqlLines({novo.toStdString()});
        restauraParametros();
        grid->reopenQuery();
    } catch (const vui::SilentAbort&) {
        throw;
    } catch (...) {
        vui::messageDlg(QStringLiteral("Erro no filtro!"), vui::DlgType::Error,
                        vui::DlgButtons::Ok);
        query->setSqlLines(anterior);
        restauraParametros();
        grid->reopenQuery();
        vui::abortSilently();
    }
}

// Show events from the window system are skipped, so FormShow runs only when the dialog itself is
// shown.
void TF_PesquisaGlobal::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    m_inShow = true;
    vui::dispatch([this] { FormShow(); });
    m_inShow = false;
    if (m_pendingDone) {
        const int r = *m_pendingDone;
        m_pendingDone.reset();
        // Queued, so the dialog closes once the modal loop is running.
        QMetaObject::invokeMethod(this, [this, r] { QDialog::done(r); }, Qt::QueuedConnection);
    }
}

void TF_PesquisaGlobal::done(int result)
{
    // While FormShow runs, done only records the result. A later call overwrites an earlier one.
    if (m_inShow) {
        m_pendingDone = result;
        return;
    }
    QDialog::done(result);
}
