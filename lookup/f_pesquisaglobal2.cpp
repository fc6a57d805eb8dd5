/*
 * Runs a modal lookup over a SELECT passed to Open. It wraps that SELECT so that a search filter
 * and a sort can be written into marked lines of the query text. The constructor binds the grid to
 * Query, builds the popup menus, hooks Enter on the grid, and connects buttons, menu items and
 * grid signals to the handlers. Open opens the wrapped query before showing the dialog, so the
 * fields can be checked against ResultField and listed in the field combo, and then returns one
 * column of the chosen row. The search button and a title click both rewrite the query lines and
 * reopen through reabreQuery. Any done() called while FormShow runs is held back until the modal
 * loop is running.
 */
#include "f_pesquisaglobal2.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>

#include "db/engine_error.h"
#include "db/query.h"
#include "lookup_search.h"
#include "lookup_sql.h"
#include "menu_keys.h"
#include "ui/data_grid.h"
#include "ui/event_dispatch.h"
#include "ui/message_dialog.h"
#include "ui_f_pesquisaglobal2.h"

using vui::guarded;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : QDialog(parent), Query(std::make_unique<vdb::Query>("Data_Base")),
      ui(std::make_unique<Ui::TF_PesquisaGlobal2>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    Query->name = "Query";

    B_OK = ui->B_OK;
    B_Cancela = ui->B_Cancela;
    Panel1 = ui->Panel1;
    ComboBox1 = ui->ComboBox1;
    ComboBox2 = ui->ComboBox2;
    Word_Search = ui->Word_Search;
    B_Pesquisa = ui->B_Pesquisa;
    RadioMaiuscula = ui->RadioMaiuscula;
    RadioMinuscula = ui->RadioMinuscula;
    RadioIdentico = ui->RadioIdentico;
    DBGrid1 = ui->DBGrid1;

    DBGrid1->setQuery(Query.get());
    DBGrid1->setColumns({});

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = lookup::MenuKeys::addItem(PopupMenu1, QStringLiteral("Pesquisar1"),
                                           QStringLiteral("&Pesquisar"), {Qt::Key_F3});
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    OK1 = lookup::MenuKeys::addItem(PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"),
                                    {Qt::Key_Return, Qt::Key_Enter});
    Cancela1 = lookup::MenuKeys::addItem(PopupMenu1, QStringLiteral("Cancela1"),
                                         QStringLiteral("Cancela"), {Qt::Key_Escape});
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = lookup::MenuKeys::addItem(PopupMenu2, QStringLiteral("Localizar1"),
                                           QStringLiteral("Localizar"),
                                           {Qt::Key_Return, Qt::Key_Enter});

    // Hooked before the menus: it sees the keys no menu item took.
    lookup::onKeyDown(DBGrid1, [this](QKeyEvent* key) {
        // vui::dispatch runs the handler, and usada, captured by reference, carries its answer
        // back. True tells the hook that the key was used.
        bool usada = false;
        vui::dispatch([&] { usada = DBGrid1KeyDown(key); });
        return usada;
    });
    auto* keys = new lookup::MenuKeys(this);
    keys->setPopupMenu(this, PopupMenu1);
    keys->setPopupMenu(DBGrid1, PopupMenu1);
    // PopupMenu2 is tied to the search field, so its Enter item belongs to that field, while
    // PopupMenu1 covers the dialog and the grid.
    keys->setPopupMenu(Word_Search, PopupMenu2);

    connect(B_OK, &QToolButton::clicked, this, lookup::handler([this] { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this, lookup::handler([this] { B_CancelaClick(); }));
    connect(B_Pesquisa, &QToolButton::clicked, this, lookup::handler([this] { B_PesquisaClick(); }));
    connect(Pesquisar1, &QAction::triggered, this, lookup::handler([this] { Pesquisar1Click(); }));
    connect(OK1, &QAction::triggered, this, lookup::handler([this] { OK1Click(); }));
    connect(Cancela1, &QAction::triggered, this, lookup::handler([this] { Cancela1Click(); }));
    connect(Localizar1, &QAction::triggered, this, lookup::handler([this] { Localizar1Click(); }));
    connect(DBGrid1, &vui::DataGrid::cellDoubleClicked, this,
            guarded([this](int, int) { DBGrid1DblClick(); }));
    connect(DBGrid1, &vui::DataGrid::titleClicked, this,
            guarded([this](int, const QString& field) { DBGrid1TitleClick(field); }));
}

// Query, a member, goes before the QDialog base deletes the grid, so the grid is detached first.
TF_PesquisaGlobal2::~TF_PesquisaGlobal2()
{
    DBGrid1->setQuery(nullptr);
}

vdb::Variant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField,
                                      int DefaultOperator, pgStyle Style)
{
    struct FechaAoSair {
        vdb::Query& query;
        vui::DataGrid* grid;
        ~FechaAoSair()
        {
            query.close();
            grid->refresh();
        }
    } fecha{*Query, DBGrid1};

    // Closing and refreshing first lets the grid drop any rows from an earlier Open before the
    // text is replaced.
    Query->close();
    DBGrid1->refresh();
    // The caller's SQL becomes a subquery, followed by the filter and sort marker lines that the
    // search and title-click routines rewrite.
    Query->setSqlLines({"SELECT * FROM (", SQL.toStdString(), ")",
                        lookup::kMarcaWhere.toStdString(), lookup::kMarcaOrderBy.toStdString()});
    // The query is opened before exec, so fieldCount is known for the ResultField check and for
    // filling ComboBox1.
    reabreQuery();

    if (ResultField < 1 || ResultField > Query->fieldCount())
        throw vdb::EngineError("Posição do campo de resultado fora da consulta: " +
                               std::to_string(ResultField));

    // Only pgWordSearch shows the panel and enables F3. Tag keeps 1 or 0 for that choice.
    if (Style == pgWordSearch) {
        B_Pesquisa->show();
        Panel1->show();
        Pesquisar1->setEnabled(true);
        // DefaultField picks the starting field. DefaultOperator is a position in ComboBox2's
        // list.
        lookup::PreencheCampos(ComboBox1, *Query, DefaultField);
        lookup::SelecionaOperador(ComboBox2, DefaultOperator);
        Tag = 1;
    } else {
        B_Pesquisa->hide();
        Panel1->hide();
        Pesquisar1->setEnabled(false);
        Tag = 0;
    }

    vdb::Variant resultado = vdb::Variant::null();
    // The result stays null on cancel or on an inactive or empty query. ResultField 3 reads column
    // index 2 of the current row, or of the query's record when no grid row is current.
    if (exec() == QDialog::Accepted && Query->active() && !Query->isEmpty()) {
        int row = DBGrid1->currentRow();
        if (row < 0)
            row = Query->recNo();
        resultado = Query->cellVariant(row, ResultField - 1);
    }
    return resultado;
}

QString TF_PesquisaGlobal2::Predicado(const QString& operador, const QString& valor)
{
    return lookup::Predicado(operador, valor);
}

void TF_PesquisaGlobal2::reabreQuery()
{
    // Its destructor refreshes the grid again even when open throws.
    struct Atualiza {
        vui::DataGrid* grid;
        ~Atualiza() { grid->refresh(); }
    } atualiza{DBGrid1};
    DBGrid1->refresh();
    Query->open();
}

void TF_PesquisaGlobal2::B_OKClick()
{
    done(QDialog::Accepted);
}

void TF_PesquisaGlobal2::B_CancelaClick()
{
    done(QDialog::Rejected);
}

void TF_PesquisaGlobal2::B_PesquisaClick()
{
    vui::WaitCursor espera;
    // The new lines come from the chosen field, the case mode of the two radios (RadioIdentico is
    // the remaining state), the operator text and the typed text. PoeLinhas writes them into Query
    // before the reopen.
    lookup::PoeLinhas(*Query, lookup::LinhasComPesquisa(
                                  *Query, ComboBox1->currentText(),
                                  lookup::ModoDosRadios(RadioMaiuscula, RadioMinuscula),
                                  ComboBox2->currentText(), Word_Search->text()));
    reabreQuery();
}

void TF_PesquisaGlobal2::Localizar1Click()
{
    B_PesquisaClick();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal2::Pesquisar1Click()
{
    B_PesquisaClick();
}

void TF_PesquisaGlobal2::OK1Click()
{
    B_OKClick();
}

void TF_PesquisaGlobal2::Cancela1Click()
{
    B_CancelaClick();
}

void TF_PesquisaGlobal2::DBGrid1DblClick()
{
    B_OKClick();
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(const QString& fieldName)
{
    // An empty field name does nothing. Otherwise TrocaClausulaOrderBy edits the lines in place,
    // and they are set back and reopened.
    if (fieldName.isEmpty())
        return;
    vui::WaitCursor espera;
    QStringList linhas;
    for (const std::string& l : Query->sqlLines())
        linhas.append(QString::fromStdString(l));
    lookup::TrocaClausulaOrderBy(linhas, fieldName);
    std::vector<std::string> texto;
    for (const QString& l : linhas)
        texto.push_back(l.toStdString());
    Query->setSqlLines(texto);
    reabreQuery();
}

bool TF_PesquisaGlobal2::DBGrid1KeyDown(QKeyEvent* key)
{
    // Only Return and Enter are taken. Every other key returns false and goes on to the grid.
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    B_OKClick();
    return true;
}

void TF_PesquisaGlobal2::FormShow()
{
    // isVisibleTo is false while Panel1 is hidden, as outside pgWordSearch, so focus is left where
    // it is.
    if (Word_Search->isVisibleTo(this) && Word_Search->isEnabled())
        Word_Search->setFocus();
}

void TF_PesquisaGlobal2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Show events from the window system are skipped, so FormShow runs only on the dialog's own
    // show.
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

void TF_PesquisaGlobal2::done(int result)
{
    // While FormShow runs, the result is only recorded. A later call overwrites an earlier one.
    if (m_inShow) {
        m_pendingDone = result;
        return;
    }
    QDialog::done(result);
}
