/*
 * Runs the report-filter lookup. Open reads parametrosPesquisa, wraps the caller's SELECT in an
 * outer query with search markers, and fills the field list and grid columns from the query's
 * fields. It then runs the dialog modally and collects the result column of the accepted rows.
 * Every search goes through B_LocalizaClick, whether it comes from the button, F3, Enter, the
 * active/inactive boxes or the search run when the dialog shows; each one rebuilds the outer query
 * from the caller's SELECT and adds the search lines before reopening. The check model shares the
 * one Query with the grid and is reloaded around each close and open, and any close other than OK
 * resets the parameters.
 */
#include "f_pesquisaglobal5report.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>
#include <QtGlobal>

#include "db/engine_error.h"
#include "db/query.h"
#include "lookup_check_grid.h"
#include "lookup_check_model.h"
#include "lookup_search.h"
#include "lookup_sql.h"
#include "menu_keys.h"
#include "ui/event_dispatch.h"
#include "ui/message_dialog.h"
#include "ui_f_pesquisaglobal5report.h"

namespace {

const QString kSituacoes = QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !");

// Reads an integer parameter. An unset one throws, and Open turns that into lastError and no
// result rather than using a default.
int inteiro(const vdb::Variant& v, const char* nome)
{
    if (v.isNullOrEmpty())
        throw vdb::EngineError(std::string("Parâmetro de pesquisa sem valor: ") + nome);
    return v.toInt32();
}

}  // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent)
    : QDialog(parent), Query(std::make_unique<vdb::Query>("Data_Base")),
      ui(std::make_unique<Ui::TF_PesquisaGlobal5Report>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    Query->name = "Query";

    B_OK = ui->B_OK;
    B_Cancela = ui->B_Cancela;
    B_Localiza = ui->B_Localiza;
    B_Tabela = ui->B_Tabela;
    Panel1 = ui->Panel1;
    ComboBox1 = ui->ComboBox1;
    ComboBox2 = ui->ComboBox2;
    Word_Search = ui->Word_Search;
    pnlAtivo = ui->pnlAtivo;
    chkAtivos = ui->chkAtivos;
    chkInativos = ui->chkInativos;
    RadioMaiuscula = ui->RadioMaiuscula;
    RadioMinuscula = ui->RadioMinuscula;
    RadioIdentico = ui->RadioIdentico;
    pnlMultiplasSelecao = ui->pnlMultiplasSelecao;
    b_SelecionarTodos = ui->b_SelecionarTodos;
    b_DesmarcarTodos = ui->b_DesmarcarTodos;
    b_InverterSelecao = ui->b_InverterSelecao;
    cxGrid1 = ui->cxGrid1;

    // The grid owns its model. The dialog keeps a raw pointer to it and points it at the same
    // Query the dialog opens and closes.
    m_model = cxGrid1->checkModel();
    m_model->setQuery(Query.get());
    cxGrid1->setColumnWidth(grdColunSelecionado, 41);
    cxGrid1->setColumnHidden(grdAtivo, true);
    // The colours of every cell come from cxGrid1DBTableView1CustomDrawCell, which marks the
    // current row and the inactive rows.
    cxGrid1->setCellDrawer([this](const QModelIndex& cell, QColor& fundo, QColor& texto) {
        cxGrid1DBTableView1CustomDrawCell(cell, fundo, texto);
    });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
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

    // The search field gets PopupMenu2, whose Enter item is Localizar. The dialog and the grid get
    // PopupMenu1, whose Enter item is OK.
    auto* keys = new lookup::MenuKeys(this);
    keys->setPopupMenu(this, PopupMenu1);
    keys->setPopupMenu(cxGrid1, PopupMenu1);
    keys->setPopupMenu(Word_Search, PopupMenu2);

    using lookup::handler;
    connect(B_OK, &QToolButton::clicked, this, handler([this] { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this, handler([this] { B_CancelaClick(); }));
    connect(B_Localiza, &QToolButton::clicked, this, handler([this] { B_LocalizaClick(); }));
    connect(Pesquisar1, &QAction::triggered, this, handler([this] { Pesquisar1Click(); }));
    connect(OK1, &QAction::triggered, this, handler([this] { OK1Click(); }));
    connect(Cancela1, &QAction::triggered, this, handler([this] { Cancela1Click(); }));
    connect(Localizar1, &QAction::triggered, this, handler([this] { Localizar1Click(); }));
    connect(Word_Search, &QLineEdit::textChanged, this, handler([this] { Word_SearchChange(); }));
    connect(Word_Search, &QLineEdit::returnPressed, this,
            handler([this] { Word_SearchKeyDown(); }));
    connect(chkAtivos, &QCheckBox::clicked, this, handler([this] { chkAtivosClick(); }));
    connect(chkInativos, &QCheckBox::clicked, this, handler([this] { chkInativosClick(); }));
    connect(b_SelecionarTodos, &QToolButton::clicked, this,
            handler([this] { b_SelecionarTodosClick(); }));
    connect(b_DesmarcarTodos, &QToolButton::clicked, this,
            handler([this] { b_DesmarcarTodosClick(); }));
    connect(b_InverterSelecao, &QToolButton::clicked, this,
            handler([this] { b_InverterSelecaoClick(); }));
    connect(cxGrid1, &QAbstractItemView::doubleClicked, this,
            handler([this] { cxGrid1DBTableView1DblClick(); }));

    // A new dialog starts from the default parameters: result 1, field 2, operator 3.
    FormCreate();
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report()
{
    // Query is a member and is destroyed before the QDialog base destructor deletes the grid and
    // its model. Detaching here leaves the model holding no pointer to a destroyed query.
    m_model->setQuery(nullptr);
}

void TF_PesquisaGlobal5Report::FormCreate()
{
    LimpaParametros();
}

void TF_PesquisaGlobal5Report::LimpaParametros()
{
    parametrosPesquisa.Sql.clear();
    // These defaults are what a caller gets on the next Open if it sets nothing else, because
    // every use ends by calling this again.
    parametrosPesquisa.ResultField = vdb::Variant::fromInt32(1);
    parametrosPesquisa.DefaultField = vdb::Variant::fromInt32(2);
    parametrosPesquisa.DefaultOperator = vdb::Variant::fromInt32(3);
    parametrosPesquisa.nomeCampoAtivo.clear();
    parametrosPesquisa.Style = pgWordSearch;
    parametrosPesquisa.utilizaMultiplasSelecao = false;
}

QString TF_PesquisaGlobal5Report::Predicado(const QString& operador, const QString& valor)
{
    return lookup::Predicado(operador, valor);
}

bool TF_PesquisaGlobal5Report::ativoVisivel() const
{
    return !pnlAtivo->isHidden();
}

void TF_PesquisaGlobal5Report::reabreQuery()
{
    // The guard reloads the model when the method is left, also when open throws, so the grid
    // never keeps rows of a closed query. The reload between close and open empties the grid
    // first.
    struct Atualiza {
        lookup::LookupCheckModel* model;
        ~Atualiza() { model->reload(); }
    } atualiza{m_model};
    Query->close();
    m_model->reload();
    Query->open();
}

void TF_PesquisaGlobal5Report::MontaConsulta()
{
    Query->close();
    m_model->reload();
    // The caller's SELECT becomes the derived table T, so search conditions can name its column
    // aliases. The WHERE and ORDER BY markers follow it for lookup::PoeLinhas.
    Query->setSqlLines({"SELECT T.*  FROM (", parametrosPesquisa.Sql.toStdString(), ") T ",
                        lookup::kMarcaWhere.toStdString(),
                        lookup::kMarcaOrderBy.toStdString()});
    reabreQuery();
}

std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    std::optional<QStringList> lista;
    m_lastError.clear();
    try {
        const bool multipla = parametrosPesquisa.utilizaMultiplasSelecao;
        // Each of the three must hold a value. LimpaParametros sets all of them, so the throw is
        // reached only when a caller empties one.
        const int resultField = inteiro(parametrosPesquisa.ResultField, "ResultField");
        const int defaultField = inteiro(parametrosPesquisa.DefaultField, "DefaultField");
        const int defaultOperator = inteiro(parametrosPesquisa.DefaultOperator, "DefaultOperator");

        // The tick column and the select/clear/invert buttons are shown only in multiple
        // selection.
        pnlMultiplasSelecao->setVisible(multipla);
        cxGrid1->setColumnHidden(grdColunSelecionado, !multipla);

        // A SELECT that mentions ATIVO anywhere is taken to carry the active flag; the field
        // list below confirms it.
        QString nomeAtivo = parametrosPesquisa.nomeCampoAtivo.toUpper();
        bool ativoPresumido = false;
        // A name given by the caller is used as it is. The guess is made only when no name is
        // given, and ativoPresumido lets a wrong guess be dropped instead of failing.
        if (nomeAtivo.isEmpty() && parametrosPesquisa.Sql.toUpper().contains(QLatin1String("ATIVO"))) {
            nomeAtivo = QStringLiteral("ATIVO");
            ativoPresumido = true;
        }
        parametrosPesquisa.nomeCampoAtivo = nomeAtivo;

        // Bindings and the flag name left from a previous use are cleared before the new query's
        // fields are read.
        m_model->clearBindings();
        m_campoAtivo.clear();
        MontaConsulta();
        B_Localiza->show();
        Panel1->show();
        Pesquisar1->setEnabled(true);

        ComboBox1->clear();
        int posAtivo = -1;
        int posSel = -1;
        for (int n = 0; n < Query->fieldCount(); ++n) {
            const QString nome = QString::fromStdString(Query->field(n).fieldName());
            ComboBox1->addItem(nome);
            if (!nomeAtivo.isEmpty() && nome.toUpper() == nomeAtivo)
                posAtivo = n;
            if (multipla && nome.toUpper() == QLatin1String("SEL"))
                posSel = n;
            // In single selection grid column 0 is the hidden tick column, so field n shows in
            // column n + 1. In multiple selection field n goes to column n with no shift.
            m_model->bindColumn(multipla ? n : n + 1, n);
        }
        // A flag column named by the caller but missing from the query is an error. A guessed one
        // only turns the active filter off.
        if (!nomeAtivo.isEmpty() && posAtivo < 0) {
            if (!ativoPresumido)
                throw vdb::EngineError("A consulta não tem a coluna de situação " +
                                       nomeAtivo.toStdString() + ".");
            // The word was in the text but no column carries the flag.
            nomeAtivo.clear();
            parametrosPesquisa.nomeCampoAtivo.clear();
        }
        if (multipla && posSel < 0)
            throw vdb::EngineError("Na seleção múltipla a consulta precisa da coluna SEL.");

        // Example: ResultField 1 is field 0 in single selection, but field 1 in multiple
        // selection, the column after a leading SEL.
        const int campoResultado = multipla ? resultField : resultField - 1;
        if (campoResultado < 0 || campoResultado >= Query->fieldCount())
            throw vdb::EngineError("Posição do campo de resultado fora da consulta: " +
                                   std::to_string(resultField));

        // The active panel appears only when the flag column exists. m_campoAtivo keeps the
        // query's own spelling of that column for the SQL condition.
        pnlAtivo->setVisible(!nomeAtivo.isEmpty());
        if (posAtivo >= 0)
            m_campoAtivo = ComboBox1->itemText(posAtivo);
        m_model->setActiveField(posAtivo);
        m_model->setTickField(multipla ? posSel : -1);
        m_model->reload();

        // The flag is not searchable, so it leaves the field list. SEL stays in the list until the
        // column count below has been taken.
        if (posAtivo >= 0)
            ComboBox1->removeItem(posAtivo);

        // k is one past the last grid column that shows data. Example: single selection with
        // fields CODIGO, NOME and CIDADE and no flag gives count 3 and k 4, so columns 1 to 3 show
        // and 4 to 9 are hidden. Multiple selection with SEL, CODIGO and NOME gives count 3 and k
        // 3, so columns 1 and 2 show.
        const int k = ComboBox1->count() + (multipla ? 0 : 1);
        for (int c = 1; c < grdAtivo; ++c)
            cxGrid1->setColumnHidden(c, c >= k);
        cxGrid1->setColumnHidden(grdAtivo, true);
        if (multipla)
            m_model->setCaption(grdColunSelecionado, QStringLiteral(""));

        QHeaderView* titulos = cxGrid1->horizontalHeader();
        // More than three listed fields keep their content widths and may scroll sideways. Three
        // or fewer share the grid's width.
        if (ComboBox1->count() > 3) {
            titulos->setStretchLastSection(false);
            titulos->setSectionResizeMode(QHeaderView::Interactive);
            cxGrid1->resizeColumnsToContents();
        } else {
            titulos->setSectionResizeMode(QHeaderView::Stretch);
        }
        // The tick column stays 41 pixels wide in both modes, and the first data column gets at
        // least 50.
        titulos->setSectionResizeMode(grdColunSelecionado, QHeaderView::Fixed);
        cxGrid1->setColumnWidth(grdColunSelecionado, 41);
        if (cxGrid1->columnWidth(1) < 50)
            cxGrid1->setColumnWidth(1, 50);

        // SEL leaves the list last. If the flag was removed before it, SEL's index has already
        // dropped by one. Example: flag at 2 and SEL at 4 removes item 3.
        if (posSel >= 0 && posSel != posAtivo)
            ComboBox1->removeItem(posAtivo >= 0 && posAtivo < posSel ? posSel - 1 : posSel);
        // A default outside the list falls back to the first item. DefaultField counts only the
        // fields left here, without SEL and the flag.
        ComboBox1->setCurrentIndex(
            defaultField >= 1 && defaultField <= ComboBox1->count() ? defaultField - 1 : 0);
        ComboBox2->setCurrentIndex(
            defaultOperator >= 1 && defaultOperator <= ComboBox2->count() ? defaultOperator - 1
                                                                          : 0);
        // Tag 1 makes FormShow put the focus and selection in the search field.
        Tag = 1;

        if (exec() == QDialog::Accepted) {
            QStringList escolhidos;
            // A query left closed by a failing search counts as having no rows.
            const int linhas = Query->active() ? Query->recordCount() : 0;
            if (multipla) {
                // When the list holds a single row, that row is returned whether it is ticked or
                // not. Otherwise only rows whose tick is exactly 1 are returned.
                if (linhas == 1) {
                    escolhidos.append(QString::fromStdString(Query->cellText(0, campoResultado)));
                } else {
                    for (int r = 0; r < linhas; ++r)
                        if (m_model->tick(r) == 1)
                            escolhidos.append(
                                QString::fromStdString(Query->cellText(r, campoResultado)));
                }
            } else if (linhas > 0) {
                // With no current row, the first row is taken.
                int r = cxGrid1->currentRow();
                if (r < 0)
                    r = 0;
                escolhidos.append(QString::fromStdString(Query->cellText(r, campoResultado)));
            }
            lista = escolhidos;
            // The accepted path resets here. Other closes reset in FormCloseQuery, and failures
            // reset below.
            LimpaParametros();
        }
        // Closing and reloading leaves the grid empty until the next Open.
        Query->close();
        m_model->reload();
    } catch (const std::exception& e) {
        m_lastError = QString::fromUtf8(e.what());
    } catch (...) {
        m_lastError = QStringLiteral("Falha desconhecida na pesquisa.");
    }
    // Any failure is logged, and the parameters, query and grid are reset as after a cancel.
    if (!m_lastError.isEmpty()) {
        qWarning("F_PesquisaGlobal5Report: %s", qPrintable(m_lastError));
        LimpaParametros();
        Query->close();
        m_model->reload();
    }
    return lista;
}

void TF_PesquisaGlobal5Report::B_OKClick()
{
    // done routes through FormCloseQuery and is deferred while the dialog is still being shown.
    done(QDialog::Accepted);
}

void TF_PesquisaGlobal5Report::B_CancelaClick()
{
    done(QDialog::Rejected);
}

void TF_PesquisaGlobal5Report::B_LocalizaClick()
{
    // While the active panel is shown, at least one of the two boxes must be ticked. Otherwise the
    // user is asked to choose a situation.
    if (ativoVisivel() && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        vui::messageDlg(kSituacoes, vui::DlgType::Information, vui::DlgButtons::Ok);
        vui::abortSilently();
    }
    // Rebuilding from the caller's SELECT drops the conditions of the previous search before the
    // new ones are added.
    MontaConsulta();
    {
        vui::WaitCursor espera;
        // The search lines come from the chosen field, the case mode of the radio buttons, the
        // comparison and the typed text.
        QStringList linhas = lookup::LinhasComPesquisa(
            *Query, ComboBox1->currentText(), lookup::ModoDosRadios(RadioMaiuscula, RadioMinuscula),
            ComboBox2->currentText(), Word_Search->text());
        if (ativoVisivel()) {
            // Continues the WHERE clause after the ORDER BY marker comment.
            const QString campo = lookup::QuotedIdentifier(m_campoAtivo);
            // With only one box ticked the rows are filtered on the flag: 1 for active, 0 for
            // inactive. With both ticked an empty line is added, so every row is listed.
            if (chkAtivos->isChecked() && !chkInativos->isChecked())
                linhas.append(QStringLiteral(" AND ") + campo + QStringLiteral(" = 1 "));
            else if (chkInativos->isChecked() && !chkAtivos->isChecked())
                linhas.append(QStringLiteral(" AND ") + campo + QStringLiteral(" = 0 "));
            else
                linhas.append(QString());
        }
        lookup::PoeLinhas(*Query, linhas);
        reabreQuery();
    }
    // One matching row accepts at once. Several rows leave the first one current for the user to
    // choose. No rows keep the dialog open over an empty grid.
    const int linhas = Query->recordCount();
    if (linhas == 1) {
        B_OKClick();
    } else if (linhas >= 2) {
        Query->first();
        cxGrid1->setCurrentRow(0);
        vui::abortSilently();
    }
}

void TF_PesquisaGlobal5Report::Localizar1Click()
{
    B_LocalizaClick();
    // After locating from the search field, the focus moves to the grid so the arrow keys and
    // Enter act on the rows.
    cxGrid1->setFocus();
}

void TF_PesquisaGlobal5Report::Pesquisar1Click()
{
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::OK1Click()
{
    B_OKClick();
}

void TF_PesquisaGlobal5Report::Cancela1Click()
{
    B_CancelaClick();
}

void TF_PesquisaGlobal5Report::Word_SearchChange()
{
    // An empty search text only disables the button. F3, the boxes and the search run on show
    // still search.
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5Report::Word_SearchKeyDown()
{
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::chkAtivosClick()
{
    // Ticking or clearing either box searches again at once.
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::chkInativosClick()
{
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::marcaLinhas(Marca marca)
{
    // Sets every row's tick: 1 for all, 0 for none, or each one flipped, where any nonzero tick
    // counts as ticked. The current row is read first and set again afterwards, so the cursor
    // stays on the same row.
    const int linhas = m_model->rowCount();
    if (linhas == 0)
        return;
    const int atual = cxGrid1->currentRow();
    for (int r = 0; r < linhas; ++r) {
        switch (marca) {
        case Marca::Todos:
            m_model->setTick(r, 1);
            break;
        case Marca::Nenhum:
            m_model->setTick(r, 0);
            break;
        case Marca::Inverte:
            m_model->setTick(r, m_model->tick(r) != 0 ? 0 : 1);
            break;
        }
    }
    cxGrid1->setCurrentRow(atual);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick()
{
    marcaLinhas(Marca::Todos);
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick()
{
    marcaLinhas(Marca::Nenhum);
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick()
{
    marcaLinhas(Marca::Inverte);
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick()
{
    // An empty grid ignores double clicks.
    if (m_model->rowCount() == 0)
        return;
    // In multiple selection the double-clicked row is ticked before accepting, so it is returned
    // along with the rows already ticked.
    if (parametrosPesquisa.utilizaMultiplasSelecao && cxGrid1->currentRow() >= 0)
        m_model->setTick(cxGrid1->currentRow(), 1);
    B_OKClick();
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1CustomDrawCell(const QModelIndex& cell,
                                                                 QColor& background, QColor& text)
{
    // The current row gets its own colours because the grid's delegate removes the style's
    // selection look.
    if (cell.row() == cxGrid1->currentRow()) {
        background = QColor(10, 36, 106);
        text = Qt::white;
        return;
    }
    text = Qt::black;
    // While the active panel is shown, rows whose flag text is not exactly "1", such as 0 or null,
    // are drawn in red.
    if (ativoVisivel() && m_model->activeText(cell.row()) != QLatin1String("1"))
        text = Qt::red;
}

void TF_PesquisaGlobal5Report::FormShow()
{
    if (Tag == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        cxGrid1->setFocus();
    }
    // Each showing starts with only the active rows listed.
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    // The dialog opens listing the active rows that match the kept search text; one such row
    // closes it at once.
    vui::dispatch([this] { B_LocalizaClick(); });
}

bool TF_PesquisaGlobal5Report::FormCloseQuery(int result)
{
    // Any close other than OK resets the parameters. The close itself is never refused.
    if (result != QDialog::Accepted)
        LimpaParametros();
    return true;
}

void TF_PesquisaGlobal5Report::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example restoring a minimized
    // window. Only the show that exec asks for runs FormShow.
    if (event->spontaneous())
        return;
    // While FormShow runs, done only records the result. The first search may accept at once when
    // a single row matches.
    m_inShow = true;
    vui::dispatch([this] { FormShow(); });
    m_inShow = false;
    // A close asked for during the show is queued, so it runs from exec's event loop after
    // showEvent has returned.
    if (m_pendingDone) {
        const int r = *m_pendingDone;
        m_pendingDone.reset();
        // done() asks FormCloseQuery, form code: through the guarded dispatch, as every
        // handler that runs from the event loop.
        QMetaObject::invokeMethod(
            this, [this, r] { vui::dispatch([&] { done(r); }); }, Qt::QueuedConnection);
    }
}

void TF_PesquisaGlobal5Report::done(int result)
{
    if (m_inShow) {
        m_pendingDone = result;
        return;
    }
    if (!FormCloseQuery(result))
        return;
    QDialog::done(result);
}
