/*
 * Runs a modal lookup over a SELECT passed to Open, optionally sorted from the start by one field,
 * and returns one column of the row the user picks. Open wraps the SELECT, opens it at once so
 * ResultField can be checked and the field combo filled, then runs the dialog, and FechaAoSair
 * closes the query on every way out. Each open of Query calls QueryAfterOpen, which hides any
 * ROWID column. A search rewrites the query lines and reopens. When it finds exactly one row the
 * dialog accepts by itself, and with more rows it moves to the first one. A title click re-sorts
 * the same way, and done() calls made during FormShow wait for the modal loop.
 */
#include "f_pesquisaglobal5.h"

#include <QAction>
#include <QComboBox>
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
#include "ui_f_pesquisaglobal5.h"

using vui::guarded;

namespace {

// Closes the query on every way out of Open.
struct FechaAoSair {
    vdb::Query& query;
    vui::DataGrid* grid;
    ~FechaAoSair()
    {
        query.close();
        grid->refresh();
    }
};

}  // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : QDialog(parent), Query(std::make_unique<vdb::Query>("Data_Base")),
      ui(std::make_unique<Ui::TF_PesquisaGlobal5>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    Query->name = "Query";

    Panel_ToolBar = ui->Panel_ToolBar;
    B_OK = ui->B_OK;
    B_Cancela = ui->B_Cancela;
    B_Localiza = ui->B_Localiza;
    B_Tabela = ui->B_Tabela;
    Panel1 = ui->Panel1;
    ComboBox1 = ui->ComboBox1;
    ComboBox2 = ui->ComboBox2;
    Word_Search = ui->Word_Search;
    RadioMaiuscula = ui->RadioMaiuscula;
    RadioMinuscula = ui->RadioMinuscula;
    RadioIdentico = ui->RadioIdentico;
    DBGrid1 = ui->DBGrid1;

    DBGrid1->setQuery(Query.get());
    DBGrid1->setColumns({});
    // Set before any open, so every open, the first one in Open included, passes through
    // QueryAfterOpen.
    Query->afterOpen = [this](vdb::Query&) { QueryAfterOpen(); };

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The F3 item reads "&Localizar" and runs the same search as the B_Localiza button.
    Pesquisar1 = lookup::MenuKeys::addItem(PopupMenu1, QStringLiteral("Pesquisar1"),
                                           QStringLiteral("&Localizar"), {Qt::Key_F3});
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

    auto* keys = new lookup::MenuKeys(this);
    keys->setPopupMenu(this, PopupMenu1);
    keys->setPopupMenu(DBGrid1, PopupMenu1);
    keys->setPopupMenu(Word_Search, PopupMenu2);

    connect(B_OK, &QToolButton::clicked, this, lookup::handler([this] { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this, lookup::handler([this] { B_CancelaClick(); }));
    connect(B_Localiza, &QToolButton::clicked, this, lookup::handler([this] { B_LocalizaClick(); }));
    connect(Pesquisar1, &QAction::triggered, this, lookup::handler([this] { Pesquisar1Click(); }));
    connect(OK1, &QAction::triggered, this, lookup::handler([this] { OK1Click(); }));
    connect(Cancela1, &QAction::triggered, this, lookup::handler([this] { Cancela1Click(); }));
    connect(Localizar1, &QAction::triggered, this, lookup::handler([this] { Localizar1Click(); }));
    connect(DBGrid1, &vui::DataGrid::cellDoubleClicked, this,
            guarded([this](int, int) { DBGrid1DblClick(); }));
    connect(DBGrid1, &vui::DataGrid::titleClicked, this,
            guarded([this](int, const QString& field) { DBGrid1TitleClick(field); }));
    // Keeps B_Localiza enabled only while the field holds text.
    connect(Word_Search, &QLineEdit::textChanged, this,
            guarded([this](const QString&) { Word_SearchChange(); }));
    connect(Word_Search, &QLineEdit::returnPressed, this,
            lookup::handler([this] { Word_SearchKeyDown(); }));

    // FormShow sets focus again on each show, according to Tag.
    Word_Search->setFocus();
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5()
{
    // The grid must let go of the query before the query goes.
    DBGrid1->setQuery(nullptr);
}

vdb::Variant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField,
                                      int DefaultOperator, pgStyle Style,
                                      const QString& OrderField)
{
    // Declared first, so its destructor also runs when setSqlLines, the open or the ResultField
    // check throws.
    FechaAoSair fecha{*Query, DBGrid1};

    Query->close();
    DBGrid1->refresh();
    // The caller's SQL becomes a subquery, followed by the filter and sort marker lines that the
    // search and title-click routines rewrite. With OrderField " B ", the trimmed name is quoted
    // by QuotedIdentifier and added as a sixth line, ORDER BY followed by the quoted B.
    QStringList linhas = {QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(")"),
                          lookup::kMarcaWhere, lookup::kMarcaOrderBy};
    // A blank or all-space OrderField adds no ORDER BY line.
    if (!OrderField.trimmed().isEmpty())
        linhas.append(QStringLiteral("ORDER BY ") +
                      lookup::QuotedIdentifier(OrderField.trimmed()));
    std::vector<std::string> texto;
    for (const QString& l : linhas)
        texto.push_back(l.toStdString());
    Query->setSqlLines(texto);
    reabreQuery();

    if (ResultField < 1 || ResultField > Query->fieldCount())
        throw vdb::EngineError("Posição do campo de resultado fora da consulta: " +
                               std::to_string(ResultField));

    if (Style == pgWordSearch) {
        B_Localiza->show();
        Panel1->show();
        Pesquisar1->setEnabled(true);
        lookup::PreencheCampos(ComboBox1, *Query, DefaultField);
        // Searching from the end, the comparison is case-insensitive, and only the first match
        // found is removed.
        for (int i = ComboBox1->count() - 1; i >= 0; --i) {
            if (ComboBox1->itemText(i).toUpper() == QLatin1String("ROWID")) {
                ComboBox1->removeItem(i);
                break;
            }
        }
        // If the removed item was the selected one, the combo can be left with no selection, so
        // the first field is picked.
        if (ComboBox1->currentIndex() < 0 && ComboBox1->count() > 0)
            ComboBox1->setCurrentIndex(0);
        lookup::SelecionaOperador(ComboBox2, DefaultOperator);
        Tag = 1;
    } else {
        B_Localiza->hide();
        Panel1->hide();
        Pesquisar1->setEnabled(false);
        Tag = 0;
    }

    vdb::Variant resultado = vdb::Variant::null();
    // The result stays null on cancel or on an inactive or empty query. Otherwise ResultField 2
    // reads column index 1 of the current grid row, or of the query's record when no row is
    // current.
    if (exec() == QDialog::Accepted && Query->active() && !Query->isEmpty()) {
        int row = DBGrid1->currentRow();
        if (row < 0)
            row = Query->recNo();
        resultado = Query->cellVariant(row, ResultField - 1);
    }
    return resultado;
}

QString TF_PesquisaGlobal5::Predicado(const QString& operador, const QString& valor)
{
    return lookup::Predicado(operador, valor);
}

void TF_PesquisaGlobal5::reabreQuery()
{
    // The grid reads the rows in place: it lets go of them while the query reopens.
    struct Atualiza {
        vui::DataGrid* grid;
        ~Atualiza() { grid->refresh(); }
    } atualiza{DBGrid1};
    DBGrid1->refresh();
    Query->open();
}

void TF_PesquisaGlobal5::B_OKClick()
{
    done(QDialog::Accepted);
}

void TF_PesquisaGlobal5::B_CancelaClick()
{
    done(QDialog::Rejected);
}

void TF_PesquisaGlobal5::B_LocalizaClick()
{
    {
        // Scoped to the inner block, so the cursor is restored before the outcome below is acted
        // on.
        vui::WaitCursor espera;
        QStringList linhas = lookup::LinhasComPesquisa(
            *Query, ComboBox1->currentText(), lookup::ModoDosRadios(RadioMaiuscula, RadioMinuscula),
            ComboBox2->currentText(), Word_Search->text());
        lookup::PoeLinhas(*Query, linhas);
        reabreQuery();
    }
    // With 0 rows the dialog stays open on an empty grid. With 1 row it accepts at once. With 2 or
    // more it moves to the first row, the grid follows, and the handler ends with
    // vui::abortSilently.
    const int linhas = Query->recordCount();
    if (linhas == 1) {
        B_OKClick();
    } else if (linhas >= 2) {
        Query->first();
        DBGrid1->followQuery();
        vui::abortSilently();
    }
}

void TF_PesquisaGlobal5::Localizar1Click()
{
    B_LocalizaClick();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal5::Pesquisar1Click()
{
    B_LocalizaClick();
}

void TF_PesquisaGlobal5::OK1Click()
{
    B_OKClick();
}

void TF_PesquisaGlobal5::Cancela1Click()
{
    B_CancelaClick();
}

void TF_PesquisaGlobal5::DBGrid1DblClick()
{
    B_OKClick();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(const QString& fieldName)
{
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

void TF_PesquisaGlobal5::Word_SearchChange()
{
    // This only disables the button. F3 and the search field's Enter still reach B_LocalizaClick
    // with empty text.
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5::Word_SearchKeyDown()
{
    // Reached only when the field's own "Localizar" item did not take the Enter.
    B_LocalizaClick();
}

void TF_PesquisaGlobal5::FormShow()
{
    // Tag is 1 only after an Open with pgWordSearch. selectAll lets new typing replace the
    // previous search.
    if (Tag == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal5::QueryAfterOpen()
{
    // Runs after every open, so the column is hidden again after each reopen. The comparison is
    // case-insensitive, and every matching field is hidden.
    for (int i = 0; i < Query->fieldCount(); ++i) {
        const QString nome = QString::fromStdString(Query->field(i).fieldName());
        if (nome.toUpper() == QLatin1String("ROWID"))
            DBGrid1->setColumnHidden(nome, true);
    }
}

void TF_PesquisaGlobal5::showEvent(QShowEvent* event)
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
        // Closing inside the show would leave the modal loop without a window: close once
        // the loop runs.
        QMetaObject::invokeMethod(this, [this, r] { QDialog::done(r); }, Qt::QueuedConnection);
    }
}

void TF_PesquisaGlobal5::done(int result)
{
    // While FormShow runs, the result is only recorded. A later call overwrites an earlier one.
    if (m_inShow) {
        m_pendingDone = result;
        return;
    }
    QDialog::done(result);
}
