/*
 * Runs the open-receivables report window on top of its design ancestor. It wires each field's
 * exit, F3 and click handlers, and checks codes against "Data_Base" when the user leaves a field,
 * filling the description labels. On Visualiza or Imprime it drives an ExecucaoTitulosReceber
 * through its steps in a fixed order, then prints or previews the design picked by the break and
 * the layout. Lookups go through F_PesquisaGlobal5. Picked companies and species are written as
 * IN-list rows under keys 2 and 3, so each lookup hides the codes already listed. A refused exit
 * warns, puts the focus back with m_voltandoFoco set so other exit handlers stay quiet, and aborts
 * the command.
 */
#include "f_rtituloreceberaberto.h"

#include <QAbstractButton>
#include <QDate>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextCursor>
#include <cmath>
#include <stdexcept>

#include "aviso_relatorio.h"
#include "date_edit.h"
#include "ecos_cabecalho.h"
#include "ecos_relatorios.h"
#include "execucao_titulos_receber.h"
#include "f_progresso.h"
#include "db/date_time.h"
#include "db/field.h"
#include "event_dispatch.h"
#include "lang_dispatcher.h"
#include "lookup_instances.h"
#include "message_dialog.h"
#include "session_routines.h"

namespace {

// Label texts for a zero or empty filter code, meaning no restriction.
const char* const kTodas = "< Todas >";
const char* const kTodos = "< Todos >";

// Regions of the signed-on user.
const QString kRegioesUsuario =
    "(SELECT RU.SEQUENCIAL_REGIAO_VENDA FROM VELTO_FIN.REGIAO_USUARIO RU "
    "WHERE RU.USUARIO = USER)";

// The companies under IN-list key 2, or every company while the key holds nothing.
const QString kEmpresasChave2 =
    "(B.CODIGO_EMPRESA IN (SELECT CI.NUMERO FROM VELTO.CLAUSULA_IN CI WHERE CI.CHAVE = 2) "
    "OR NOT EXISTS (SELECT 1 FROM VELTO.CLAUSULA_IN CI WHERE CI.CHAVE = 2))";

// Lists the permitted companies plus a row with code 0 labelled "< Todas >". FormShow chooses key
// 0, so both company combos start on that row.
const char* const kSqlEmpresas =
    "SELECT CODIGO_EMPRESA, '('||to_char(codigo_empresa,'09')||') '||razao_social razao_social\n"
    "  FROM VELTO_FIS.EMPRESA\n"
    " WHERE VELTO.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1\n"
    "UNION\n"
    "SELECT 0 CODIGO_EMPRESA, '< Todas >' razao_social FROM DUAL\n"
    "ORDER BY razao_social";

// A code as a number in a SELECT of a lookup.
QString numeroSql(double v)
{
    // NaN or infinity becomes 0, so the SQL always gets a number. The fraction is cut off, 12.9
    // giving "12" and -3.7 giving "-3", and the 'f' format keeps large codes out of exponent form.
    if (!std::isfinite(v)) return QStringLiteral("0");
    return QString::number(std::trunc(v), 'f', 0);
}

// A text as a quoted literal: single quotes doubled; a NUL, which would end the statement
// text, is dropped.
QString literalSql(QString s)
{
    s.remove(QChar(0));
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    // Example: O'Hara becomes 'O''Hara'.
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

QString texto(const vdb::Variant& v) { return QString::fromStdString(v.toString()); }

// A throw-away query on "Data_Base": the first column of the first row (null when none).
// The query is freed on every path.
vdb::Variant primeiroValor(const std::string& sql,
                           const std::function<void(vdb::Query&)>& parametros)
{
    vdb::Query q("Data_Base");
    q.setSqlText(sql);
    if (parametros) parametros(q);
    q.open();
    if (q.isEmpty()) return vdb::Variant::null();
    return q.field(0).asVariant();
}

// A field holding only "0" counts as empty, the same way a zero code means no filter.
bool campoTextoVazio(const QLineEdit* e) { return e->text().isEmpty() || e->text() == "0"; }

}  // namespace

// The deferred constructor finishes both layouts before FormCreate runs.
TF_RTituloReceberAberto::TF_RTituloReceberAberto(QWidget* parent)
    : TF_RTituloReceberAberto(parent, DeferCreate{})
{
    FormCreate();
}

TF_RTituloReceberAberto::TF_RTituloReceberAberto(QWidget* parent, DeferCreate)
    : TCF_RTituloReceberAberto(parent, DeferCreate{}),
      Q_Empresa("Data_Base"),
      Q_EmpresaLocal("Data_Base"),
      consultas(*this),
      Q_PermissaoUsuario(consultas.Q_PermissaoUsuario),
      relatorios(consultas, *this)
{
    // This window's own design is laid into the same client area after the ancestor's controls.
    Ui::TF_RTituloReceberAberto::setupUi(clientArea());
    setObjectName(QStringLiteral("F_RTituloReceberAberto"));
    setClientSize(676, 665);
    // The window's own caption, in every language (the tool bar follows the language).
    QList<vui::LangEntry> tabela = siLang_F_Print_Form5->table();
    // The entry with no object name and the windowTitle property is the form's own caption. Every
    // language entry gets the same text.
    for (vui::LangEntry& e : tabela)
        if (e.objectName.isEmpty() && e.property == "windowTitle")
            e.texts = QStringList{"Relatório Títulos Receber Geral"};
    siLang_F_Print_Form5->setTable(tabela);

    Q_Empresa.name = "Q_Empresa";
    Q_EmpresaLocal.name = "Q_EmpresaLocal";
    // Both company combos share one statement but have separate queries, so each combo has its own
    // current row.
    Q_Empresa.setSqlText(kSqlEmpresas);
    Q_EmpresaLocal.setSqlText(kSqlEmpresas);
    // The key column reads as an integer, so the numeric comparison in setKeyValue can apply to
    // the Int32 keys that FormShow passes.
    for (vdb::Query* q : {&Q_Empresa, &Q_EmpresaLocal})
        q->setFieldTypeHint("CODIGO_EMPRESA", vdb::FieldType::Integer);
    DBLookupComboBox1->setListSource(&Q_Empresa, "CODIGO_EMPRESA", "RAZAO_SOCIAL");
    DBLookupComboBox2->setListSource(&Q_EmpresaLocal, "CODIGO_EMPRESA", "RAZAO_SOCIAL");

    // "Tipo Baixa" starts disabled, as "Pendentes" is chosen.
    NumEdit9->setEnabled(false);
    LabelCodTipoBaixa->setEnabled(false);

    // One run serves both buttons; it tells them apart by the sender.
    setOnClick(B_Imprime, [this](QObject* s) { B_VisualizaClick(s); });

    ligaEventos();
    defineOrdemTab();
}

TF_RTituloReceberAberto::~TF_RTituloReceberAberto() = default;

void TF_RTituloReceberAberto::ligaEventos()
{
    // Connects a numeric edit's exit to its handler, run through vui::dispatch.
    auto saida = [this](TNumEdit* campo, void (TF_RTituloReceberAberto::*h)(QObject*)) {
        connect(campo, &TNumEdit::exited, this, [this, campo, h] {
            // voltaFoco moves the focus back into a refused field, and that makes the field the
            // user went to lose focus. This guard keeps the second exit from running its own check
            // on top of the first.
            if (m_voltandoFoco) return;
            vui::dispatch([&] { (this->*h)(campo); });
        });
    };
    saida(NumEdit1, &TF_RTituloReceberAberto::NumEdit1Exit);
    saida(NumEdit2, &TF_RTituloReceberAberto::NumEdit2Exit);
    saida(NumEdit5, &TF_RTituloReceberAberto::NumEdit5Exit);
    saida(NumEdit6, &TF_RTituloReceberAberto::NumEdit6Exit);
    saida(NumEdit8, &TF_RTituloReceberAberto::NumEdit8Exit);
    saida(NumEdit9, &TF_RTituloReceberAberto::NumEdit9Exit);
    saida(edIndice, &TF_RTituloReceberAberto::edIndiceExit);
    saida(nCodigoObjetoCusto, &TF_RTituloReceberAberto::nCodigoObjetoCustoExit);
    saida(NumEdtBordero, &TF_RTituloReceberAberto::NumEdtBorderoExit);
    // NumEdit3 and NumEdit7 report their exit through OnExit, which TEditSaida already runs
    // through vui::dispatch, so the handler is called directly here.
    NumEdit3->OnExit = [this] {
        if (!m_voltandoFoco) NumEdit3Exit(NumEdit3);
    };
    NumEdit7->OnExit = [this] {
        if (!m_voltandoFoco) NumEdit7Exit(NumEdit7);
    };

    using H = void (TF_RTituloReceberAberto::*)(QObject*, int&, Qt::KeyboardModifiers);
    // Registers the field's key handler by widget and makes this form its event filter.
    // eventFilter finds the handler by the watched object.
    auto tecla = [this](QWidget* campo, H h) {
        m_teclas.insert(campo, [this, campo, h](int& k, Qt::KeyboardModifiers s) {
            (this->*h)(campo, k, s);
        });
        campo->installEventFilter(this);
    };
    tecla(NumEdit1, &TF_RTituloReceberAberto::NumEdit1KeyDown);
    tecla(NumEdit2, &TF_RTituloReceberAberto::NumEdit2KeyDown);
    tecla(NumEdit3, &TF_RTituloReceberAberto::NumEdit3KeyDown);
    tecla(NumEdit5, &TF_RTituloReceberAberto::NumEdit5KeyDown);
    tecla(NumEdit6, &TF_RTituloReceberAberto::NumEdit6KeyDown);
    tecla(NumEdit7, &TF_RTituloReceberAberto::NumEdit7KeyDown);
    tecla(NumEdit8, &TF_RTituloReceberAberto::NumEdit8KeyDown);
    tecla(NumEdit9, &TF_RTituloReceberAberto::NumEdit9KeyDown);
    tecla(edIndice, &TF_RTituloReceberAberto::edIndiceKeyDown);
    tecla(nCodigoObjetoCusto, &TF_RTituloReceberAberto::nCodigoObjetoCustoKeyDown);
    tecla(NumEdtBordero, &TF_RTituloReceberAberto::NumEdtBorderoKeyDown);
    tecla(MemoEmpresa, &TF_RTituloReceberAberto::MemoEmpresaKeyDown);
    tecla(mmEspecies, &TF_RTituloReceberAberto::mmEspeciesKeyDown);
    tecla(mmEspeciesDesc, &TF_RTituloReceberAberto::mmEspeciesDescKeyDown);

    auto clique = [this](QAbstractButton* b, void (TF_RTituloReceberAberto::*h)(QObject*)) {
        // Clicks run through vui::guarded.
        connect(b, &QAbstractButton::clicked, this,
                vui::guarded([this, b, h] { (this->*h)(b); }));
    };
    clique(b_regiao, &TF_RTituloReceberAberto::b_regiaoClick);
    clique(b_representante, &TF_RTituloReceberAberto::b_representanteClick);
    clique(SpeedButton1, &TF_RTituloReceberAberto::SpeedButton1Click);
    clique(b_cliente, &TF_RTituloReceberAberto::b_clienteClick);
    clique(SpeedButton2, &TF_RTituloReceberAberto::SpeedButton2Click);
    clique(b_filial, &TF_RTituloReceberAberto::b_filialClick);
    clique(btnEspecies, &TF_RTituloReceberAberto::btnEspeciesClick);
    clique(btnEspeciesDesc, &TF_RTituloReceberAberto::btnEspeciesDescClick);
    clique(b_Especie, &TF_RTituloReceberAberto::b_EspecieClick);
    clique(b_indice, &TF_RTituloReceberAberto::b_indiceClick);
    clique(b_banco, &TF_RTituloReceberAberto::b_bancoClick);
    clique(b_tipobaixa, &TF_RTituloReceberAberto::b_tipobaixaClick);
    clique(b_objCusto, &TF_RTituloReceberAberto::b_objCustoClick);
    clique(Btn_Bordero, &TF_RTituloReceberAberto::Btn_BorderoClick);

    // OnClick runs only on a user's choice, because setItemIndex does not call it.
    rgPeriodo->OnClick = [this] { rgPeriodoClick(rgPeriodo); };
    rgSituacao->OnClick = [this] { rgSituacaoClick(rgSituacao); };
}

void TF_RTituloReceberAberto::defineOrdemTab()
{
    QList<QWidget*> ordem{DBLookupComboBox2, MemoEmpresa, AdrockDateTimeEdit1,
                          AdrockDateTimeEdit2, AdrockDateTimeEdit3, NumEdit1, NumEdit2,
                          NumEdit7, NumEdit3, NumEdit8, mmEspecies, mmEspeciesDesc, NumEdit5,
                          edIndice, NumEdit6, NumEdit9, nCodigoObjetoCusto, NumEdtBordero,
                          chkOrigemAdiantamento, chkOrigemContrato, chkOrigemConversao,
                          chkOrigemDiversos, chkOrigemFaturamento, chkOrigemPrevisoes,
                          CheckBox1, ChkBxTituloBordero, ChkBxAbatimento,
                          ChkBxTituloBaixaPerda, ChkBxResumoIndices,
                          chkImprimirBaixaCancelamento};
    // Each radio group's buttons follow in item order, after the check boxes.
    for (TRadioGroup* g : {rgSituacao, rgQuebra, rgPeriodo})
        for (int i = 0; i < g->items().size(); ++i) ordem.append(g->button(i));
    // Chains each widget to the next, so Tab walks the list in order.
    for (int i = 1; i < ordem.size(); ++i) QWidget::setTabOrder(ordem.at(i - 1), ordem.at(i));
    // The hidden combo and NumEdit4 are kept out of the keyboard focus chain.
    for (QWidget* w : {static_cast<QWidget*>(DBLookupComboBox1), static_cast<QWidget*>(NumEdit4)})
        w->setFocusPolicy(Qt::NoFocus);
}

bool TF_RTituloReceberAberto::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto it = m_teclas.find(watched);
        if (it != m_teclas.end()) {
            auto* ke = static_cast<QKeyEvent*>(event);
            // The key is copied so a handler can set it to 0. The lambda captures by reference, so
            // the new value is visible after dispatch.
            int key = ke->key();
            const auto handler = it.value();
            // A handler that zeroes the key also swallows the event.
            vui::dispatch([&] { handler(key, ke->modifiers()); });
            // F3 has done its work here: the field, and the form's key preview, never see it.
            if (key == 0 || ke->key() == Qt::Key_F3) return true;
        }
    }
    // Other events, and keys the handler let through, go on to the ancestor.
    return TCF_RTituloReceberAberto::eventFilter(watched, event);
}

// ---------------------------------------------------------------- report run

void TF_RTituloReceberAberto::B_VisualizaClick(QObject* Sender)
{
    // The ancestor's click runs before this report's run.
    TCF_RTituloReceberAberto::B_VisualizaClick(Sender);
    // Each run starts the title sequence from zero.
    relatorios.v_sequencial_titulo = 0;
    ExecucaoTitulosReceber execucao(consultas, *this);
    bool detalhado = false;
    try {
        // Dates are checked first. The base date they return feeds the header echoes.
        const double dataBase = execucao.validarDatas();
        // The descriptions of the codes now in the fields, for the header echoes.
        NumEdit5Exit(Sender);
        NumEdit6Exit(Sender);
        // The summaries' ready flags are cleared, so this run prepares them again instead of
        // reusing the last run's.
        consultas.Q_ResumoRel_pronta = false;
        consultas.Q_ResmGRel_pronta = false;
        // The steps run in this order: lists are published before they are checked; echoes are
        // applied once the texts are ready; parameters are bound before the situation sections are
        // removed and before the summaries copy them; the report opens last.
        execucao.publicarListas();
        execucao.verificarListas();
        execucao.prepararTextos();
        // The echoes go into every design, so whichever design relatorio() picks below already
        // shows them.
        AplicaEcosCabecalho(relatorios, CalculaEcosCabecalho(*this, dataBase));
        execucao.ligarParametros();
        execucao.removerSecoesSituacao();
        execucao.ligarParametrosFinais();
        execucao.copiarParametrosResumos();
        execucao.abrirRelatorio();
        detalhado = execucao.layoutDetalhado();
    } catch (const AvisoRelatorio& aviso) {
        // An AvisoRelatorio shows its text, moves the focus to the control it names by object name
        // if it names one, and ends the command.
        vui::messageDlg(QString::fromStdString(aviso.what()), vui::DlgType::Warning,
                        vui::DlgButtons::Ok);
        if (!aviso.foco().empty())
            if (auto* c = findChild<QWidget*>(QString::fromStdString(aviso.foco())))
                c->setFocus(Qt::OtherFocusReason);
        vui::abortSilently();
    }
    // Picks the design from the break chosen in rgQuebra and whether the run came out detailed.
    vrep::Report& relatorio = relatorios.relatorio(rgQuebra->itemIndex(), detalhado);
    // A production that takes a while shows its progress and may be cancelled.
    if (Sender == B_Imprime) {
        // Only printing offers a file as the output. The preview always goes to the screen.
        relatorio.setAllowPrintToFile(true);
        relatorio.setDeviceType(QStringLiteral("Printer"));
        ExecutaComProgresso(this, relatorio, [&] { relatorio.print(); });
    } else {
        relatorio.setDeviceType(QStringLiteral("Screen"));
        ExecutaComProgresso(this, relatorio, [&] { Preview(Sender, &relatorio); });
    }
}

// ---------------------------------------------------------------- window start

void TF_RTituloReceberAberto::FormShow()
{
    // The ancestor's show runs first.
    TCF_RTituloReceberAberto::FormShow();
    // Both company lists are reopened each time the window shows, so permission changes appear.
    Q_Empresa.close();
    Q_Empresa.open();
    Q_EmpresaLocal.close();
    Q_EmpresaLocal.open();
    // reload reads only an open query, so it has to follow the opens above.
    DBLookupComboBox1->reload();
    DBLookupComboBox2->reload();
    // Key 0 picks the "< Todas >" row of kSqlEmpresas.
    DBLookupComboBox1->setKeyValue(vdb::Variant::fromInt32(0));
    DBLookupComboBox2->setKeyValue(vdb::Variant::fromInt32(0));
    // Reopens the permission row, keeps the texts that apply to the user aside and clears
    // the summaries' ready flags.
    consultas.guardarTextos();
    consultas.Q_ResumoRel_pronta = false;
    consultas.Q_ResmGRel_pronta = false;
    // Sets the base date for the period option now chosen.
    rgPeriodoClick(this);
    // Bordero 0 means every bordero.
    NumEdtBordero->setValue(0);
}

void TF_RTituloReceberAberto::rgPeriodoClick(QObject*)
{
    // An enabled base date starts at today's date, and a disabled one is left empty.
    if (AdrockDateTimeEdit3->isEnabled())
        AdrockDateTimeEdit3->setDate(QDate::currentDate());
    else
        AdrockDateTimeEdit3->clear();
}

void TF_RTituloReceberAberto::rgSituacaoClick(QObject*)
{
    if (rgSituacao->itemIndex() == 0) {
        NumEdit9->setValue(0);
        NumEdit9Exit(this);
        NumEdit9->setEnabled(false);
        LabelCodTipoBaixa->setEnabled(false);
    } else {
        NumEdit9->setEnabled(true);
        LabelCodTipoBaixa->setEnabled(true);
    }
}

// ---------------------------------------------------------------- helpers

bool TF_RTituloReceberAberto::visualizaTodasRegioes()
{
    // The permission query is closed before consultas is asked. Every region or client check calls
    // this, so each check asks again. Only a result of exactly 1 means all regions.
    Q_PermissaoUsuario.close();
    return consultas.visualizarRegioes() == 1;
}

QStringList TF_RTituloReceberAberto::linhasMemo(const QPlainTextEdit* memo)
{
    QStringList out;
    // Lines are trimmed, and blank ones are dropped. Example: " 3\n\n 12 " gives "3" and "12".
    for (const QString& l : memo->toPlainText().split(QLatin1Char('\n'))) {
        const QString t = l.trimmed();
        if (!t.isEmpty()) out.append(t);
    }
    return out;
}

vdb::Variant TF_RTituloReceberAberto::pesquisa(const QString& sql, int ResultField,
                                               int DefaultField, int DefaultOperator)
{
    if (!F_PesquisaGlobal5)
        throw std::runtime_error("O diálogo de pesquisa não está disponível.");
    // ResultField is the column whose value comes back, counted from 1; b_regiaoClick passes 2 to
    // get the region code from the second column. Callers treat a null or empty result as nothing
    // picked.
    return F_PesquisaGlobal5->Open(sql, ResultField, DefaultField, DefaultOperator,
                                   pgWordSearch, QString());
}

void TF_RTituloReceberAberto::focaCampo(QWidget* campo)
{
    // Moving the focus makes the field being left run its exit first. When that exit refuses,
    // recusa sets the flag and this command is abandoned before the lookup opens.
    m_saidaRecusada = false;
    campo->setFocus(Qt::OtherFocusReason);
    // The exit handler of the field left behind refused and kept the focus: the command ends.
    if (m_saidaRecusada) vui::abortSilently();
}

void TF_RTituloReceberAberto::voltaFoco(QWidget* campo)
{
    // Exit handlers set off by this focus move see the flag and return without checking.
    m_voltandoFoco = true;
    campo->setFocus(Qt::OtherFocusReason);
    m_voltandoFoco = false;
}

void TF_RTituloReceberAberto::recusa(QWidget* campo, const QString& texto)
{
    vui::messageDlg(texto, vui::DlgType::Warning, vui::DlgButtons::Ok, QString(), this);
    // The flag is set before the focus moves back, which is what focaCampo checks after its own
    // setFocus.
    m_saidaRecusada = true;
    voltaFoco(campo);
    vui::abortSilently();
}

void TF_RTituloReceberAberto::escolheCodigo(QObject* Sender, TNumEdit* campo, const QString& sql,
                                            int DefaultField, int DefaultOperator,
                                            void (TF_RTituloReceberAberto::*saida)(QObject*))
{
    // Focuses the field, looks up the code in column 1, stores it, then runs the field's exit
    // handler to check it and fill its label.
    focaCampo(campo);
    const vdb::Variant v = pesquisa(sql, 1, DefaultField, DefaultOperator);
    if (v.isNullOrEmpty()) return;
    campo->setValue(v.toDouble());
    (this->*saida)(Sender);
}

void TF_RTituloReceberAberto::acrescentaLinha(QPlainTextEdit* memo, const QString& linha)
{
    QString t = memo->toPlainText();
    // A newline is added only when the text does not already end in one. Example: "3" plus "7" and
    // "3\n" plus "7" both give "3\n7".
    if (!t.isEmpty() && !t.endsWith(QLatin1Char('\n'))) t += QLatin1Char('\n');
    memo->setPlainText(t + linha);
    memo->moveCursor(QTextCursor::End);
}

void TF_RTituloReceberAberto::gravaChave(int chave, const QStringList& linhas)
{
    // The key is emptied, then refilled with one row per line. A line that is not an integer is
    // stored as 0; for example "12" gives 12 and "abc" gives 0.
    ApagaClausulaIn(chave);
    for (const QString& l : linhas) {
        bool ok = false;
        const int n = l.toInt(&ok);
        InsereClausulaIn(chave, vdb::Variant::fromInt32(ok ? n : 0));
    }
}

// ---------------------------------------------------------------- lookup buttons

void TF_RTituloReceberAberto::b_regiaoClick(QObject* Sender)
{
    focaCampo(NumEdit1);
    QString sql =
        "SELECT DISTINCT R.NOME \"Nome\", R.SEQUENCIAL_REGIAO_VENDA \"Região\"\n"
        "  FROM VELTO_FIN.REGIAO_VENDA R";
    // Users without all regions see only their own regions.
    if (!visualizaTodasRegioes())
        sql += "\n WHERE R.SEQUENCIAL_REGIAO_VENDA IN " + kRegioesUsuario;
    const vdb::Variant v = pesquisa(sql, 2, 1, 1);
    if (v.isNullOrEmpty()) return;
    // A new region resets the agent to "all", because the agent is checked against the region.
    NumEdit2->setValue(0);
    Label8->setText(kTodos);
    NumEdit1->setValue(v.toDouble());
    // The exit handler checks the region, fills its label and moves the focus to the agent field.
    NumEdit1Exit(Sender);
}

void TF_RTituloReceberAberto::b_representanteClick(QObject* Sender)
{
    focaCampo(NumEdit2);
    // The head-office field is cleared before the lookup opens, so it stays cleared even when
    // nothing is picked.
    NumEdit7->clear();
    Label14->setText(kTodos);
    QString sql =
        "SELECT DISTINCT R.CODIGO_REPRESENTANTE \"Código Representante\",\n"
        "       R.RAZAO_SOCIAL \"Razão Social\", R.CGC_CPF \"Cgc/Cpf\"\n"
        "  FROM VELTO_FIN.REPRESENTANTE R, VELTO_FIN.REGIAO_REPRESENTANTE RR\n"
        " WHERE RR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE";
    // A region filter applies only when a region is set, since 0 means all regions.
    if (NumEdit1->value() != 0)
        sql += "\n   AND RR.SEQUENCIAL_REGIAO_VENDA = " + numeroSql(NumEdit1->value());
    if (!visualizaTodasRegioes())
        sql += "\n   AND RR.SEQUENCIAL_REGIAO_VENDA IN " + kRegioesUsuario;
    sql += "\n ORDER BY 1";
    const vdb::Variant v = pesquisa(sql, 1, 2, 1);
    if (v.isNullOrEmpty()) return;
    // A new agent resets the client, because the client lookup filters by agent.
    NumEdit3->clear();
    lbCliente->setText(kTodos);
    NumEdit2->setValue(v.toDouble());
    NumEdit2Exit(Sender);
}

void TF_RTituloReceberAberto::SpeedButton1Click(QObject* Sender)
{
    focaCampo(NumEdit7);
    NumEdit3->clear();
    lbCliente->setText(kTodos);
    // Only head offices are listed, meaning clients whose CGC equals their CGC_MATRIZ.
    QString sql =
        "SELECT DISTINCT C.CGC_MATRIZ \"CNPJ\", E.NOME \"Matriz\"\n"
        "  FROM VELTO_FIN.CLIENTE C, VELTO_VEN.ENTIDADE E, VELTO_FIN.CLIENTE_REPRESENTANTE CR\n"
        " WHERE E.ID_ENTIDADE = C.ID_ENTIDADE\n"
        "   AND C.CGC = C.CGC_MATRIZ\n"
        "   AND CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE";
    if (NumEdit2->value() != 0)
        sql += "\n   AND CR.CODIGO_REPRESENTANTE = " + numeroSql(NumEdit2->value());
    if (NumEdit1->value() != 0)
        sql += "\n   AND C.SEQUENCIAL_REGIAO_VENDA = " + numeroSql(NumEdit1->value());
    if (!visualizaTodasRegioes())
        sql += "\n   AND C.SEQUENCIAL_REGIAO_VENDA IN " + kRegioesUsuario;
    sql += "\n ORDER BY 1";
    const vdb::Variant v = pesquisa(sql, 1, 1, 1);
    if (v.isNullOrEmpty()) return;
    // The CNPJ is kept as text, and the exit handler checks it.
    NumEdit7->setText(texto(v));
    NumEdit7Exit(Sender);
}

void TF_RTituloReceberAberto::b_clienteClick(QObject* Sender)
{
    focaCampo(NumEdit3);
    if (NumEdit2->value() == 0) NumEdit2->setValue(0);
    // With restricted regions the CGC is the fourth column and is returned from there; otherwise
    // it is the second column. Either way NumEdit3 receives the CGC.
    const bool restrito = !visualizaTodasRegioes();
    const bool comMatriz = !campoTextoVazio(NumEdit7);
    const double agente = NumEdit2->value();
    QString sql;
    if (restrito) {
        sql = "SELECT DISTINCT C.CODIGO_CLIENTE \"Código\", C.RAZAO_SOCIAL \"Razão Social\",\n"
              "       C.NOME_FANTAZIA \"Nome Fantasia\", C.CGC \"CGC\"\n";
    } else {
        sql = "SELECT DISTINCT C.CODIGO_CLIENTE \"Código\", C.CGC \"CGC\",\n"
              "       C.RAZAO_SOCIAL \"Razão Social\", C.NOME_FANTAZIA \"Nome Fantasia\"\n";
    }
    // Representatives are joined only when the result depends on them. With a head office set,
    // only its branches are listed, since CGC <> CGC_MATRIZ leaves the head office out.
    if (restrito || comMatriz) {
        sql += "  FROM VELTO_FIN.CLIENTE C, VELTO_FIN.CLIENTE_REPRESENTANTE CR,\n"
               "       VELTO_FIN.REPRESENTANTE R\n"
               " WHERE CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE\n"
               "   AND R.CODIGO_REPRESENTANTE = CR.CODIGO_REPRESENTANTE";
        if (comMatriz)
            sql += "\n   AND C.CGC <> C.CGC_MATRIZ\n   AND C.CGC_MATRIZ = " +
                   literalSql(NumEdit7->text());
        if (agente != 0) sql += "\n   AND CR.CODIGO_REPRESENTANTE = " + numeroSql(agente);
        if (restrito) sql += "\n   AND C.SEQUENCIAL_REGIAO_VENDA IN " + kRegioesUsuario;
    } else {
        sql += "  FROM VELTO_FIN.CLIENTE C";
        // Without joins, the agent filter is a subquery, so a client with several agents is listed
        // once.
        if (agente > 0)
            sql += "\n WHERE EXISTS (SELECT 1 FROM VELTO_FIN.CLIENTE_REPRESENTANTE CR\n"
                   "                WHERE CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE\n"
                   "                  AND CR.CODIGO_REPRESENTANTE = " +
                   numeroSql(agente) + ")";
    }
    sql += restrito ? "\n ORDER BY 4" : "\n ORDER BY 2";
    const vdb::Variant v = restrito ? pesquisa(sql, 4, 2, 1) : pesquisa(sql, 2, 1, 3);
    if (v.isNullOrEmpty()) return;
    NumEdit3->setText(texto(v));
    NumEdit3Exit(Sender);
}

void TF_RTituloReceberAberto::SpeedButton2Click(QObject* Sender)
{
    escolheCodigo(Sender, NumEdit8,
                  "SELECT T.CODIGO_TIPO_CLIENTE \"Código\", T.DESCRICAO \"Descrição\"\n"
                  "  FROM VELTO_FIN.TIPO_CLIENTE T",
                  2, 3, &TF_RTituloReceberAberto::NumEdit8Exit);
}

void TF_RTituloReceberAberto::b_filialClick(QObject*)
{
    focaCampo(MemoEmpresa);
    // The memo's companies go to key 2 first, so the lookup hides the ones already listed.
    gravaChave(2, linhasMemo(MemoEmpresa));
    const vdb::Variant v = pesquisa(
        "SELECT E.CODIGO_EMPRESA \"código\",\n"
        "       '('||to_char(E.CODIGO_EMPRESA,'09')||') '||E.RAZAO_SOCIAL \"Razão Social\"\n"
        "  FROM VELTO_FIS.EMPRESA E\n"
        " WHERE VELTO.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1\n"
        "   AND E.CODIGO_EMPRESA NOT IN (SELECT CI.NUMERO FROM VELTO.CLAUSULA_IN CI\n"
        "                                 WHERE CI.CHAVE = 2 AND CI.NUMERO IS NOT NULL)\n"
        " ORDER BY 2",
        1, 2, 3);
    if (v.isNullOrEmpty()) return;
    acrescentaLinha(MemoEmpresa, texto(v));
    // The pick is also added to key 2, so the key matches the memo.
    InsereClausulaIn(2, v);
}

namespace {
const char* const kSqlEspecies =
    "SELECT E.SEQUENCIAL_ESPECIE_TITULO \"Espécie\", E.DESCRICAO \"Descrição\"\n"
    "  FROM VELTO_FIN.ESPECIE_TITULO E\n"
    " WHERE E.SEQUENCIAL_ESPECIE_TITULO NOT IN (SELECT CI.NUMERO FROM VELTO.CLAUSULA_IN CI\n"
    "                                            WHERE CI.CHAVE = 3 AND CI.NUMERO IS NOT NULL)\n"
    " ORDER BY 1";
}

void TF_RTituloReceberAberto::btnEspeciesClick(QObject*)
{
    focaCampo(mmEspecies);
    // Both species memos are written to key 3, so a species listed in either memo is hidden from
    // this lookup. btnEspeciesDescClick does the same for the other memo.
    gravaChave(3, linhasMemo(mmEspecies) + linhasMemo(mmEspeciesDesc));
    const vdb::Variant v = pesquisa(kSqlEspecies, 1, 2, 3);
    if (v.isNullOrEmpty()) return;
    acrescentaLinha(mmEspecies, texto(v));
}

void TF_RTituloReceberAberto::btnEspeciesDescClick(QObject*)
{
    focaCampo(mmEspeciesDesc);
    gravaChave(3, linhasMemo(mmEspeciesDesc) + linhasMemo(mmEspecies));
    const vdb::Variant v = pesquisa(kSqlEspecies, 1, 2, 3);
    if (v.isNullOrEmpty()) return;
    acrescentaLinha(mmEspeciesDesc, texto(v));
}

void TF_RTituloReceberAberto::b_EspecieClick(QObject* Sender)
{
    escolheCodigo(Sender, NumEdit5,
                  "SELECT DISTINCT E.ID_ESPECIE_COBRANCA \"Código\", E.DESCRICAO \"Descrição\"\n"
                  "  FROM VELTO_FIN.ESPECIE_COBRANCA E",
                  2, 1, &TF_RTituloReceberAberto::NumEdit5Exit);
}

void TF_RTituloReceberAberto::b_indiceClick(QObject* Sender)
{
    // Unlike the other lookups, this one does not move the focus first. It writes the code and
    // then runs the index check.
    const vdb::Variant v = pesquisa(
        "SELECT I.CODIGO_INDICE \"Código\", I.DESCRICAO \"Descrição\"\n"
        "  FROM VELTO_FIN.INDICE I",
        1, 2, 1);
    if (v.isNullOrEmpty()) return;
    edIndice->setText(texto(v));
    edIndiceExit(Sender);
}

void TF_RTituloReceberAberto::b_bancoClick(QObject* Sender)
{
    escolheCodigo(Sender, NumEdit6,
                  "SELECT DISTINCT B.CODIGO_BANCO \"Código\", B.NOME \"Nome\"\n"
                  "  FROM VELTO_FIN.BANCO B",
                  2, 1, &TF_RTituloReceberAberto::NumEdit6Exit);
}

void TF_RTituloReceberAberto::b_tipobaixaClick(QObject* Sender)
{
    // The write-off type lookup does nothing while situation item 0 is chosen, matching the
    // disabled field.
    if (rgSituacao->itemIndex() == 0) return;
    escolheCodigo(Sender, NumEdit9,
                  "SELECT DISTINCT T.CODIGO_TIPO_BAIXA \"Código\", T.DESCRICAO \"Descrição\"\n"
                  "  FROM VELTO_FIN.TIPO_BAIXA T",
                  2, 1, &TF_RTituloReceberAberto::NumEdit9Exit);
}

void TF_RTituloReceberAberto::b_objCustoClick(QObject* Sender)
{
    escolheCodigo(Sender, nCodigoObjetoCusto,
                  "SELECT O.CODIGO_OBJETO_CUSTO \"Código\", O.DESCRICAO \"Descrição\"\n"
                  "  FROM VELTO_GER.OBJETO_CUSTO O",
                  1, 1, &TF_RTituloReceberAberto::nCodigoObjetoCustoExit);
}

void TF_RTituloReceberAberto::Btn_BorderoClick(QObject* Sender)
{
    // Lists only the borderos of the companies in key 2, or of every company while the key is
    // empty.
    const vdb::Variant v = pesquisa(
        "SELECT B.SEQUENCIAL_BORDERO \"Borderô\", B.CODIGO_CARTEIRA \"Carteira\",\n"
        "       B.TAXA \"Taxa\",\n"
        "       CASE WHEN B.CODIGO_FACTORING IS NOT NULL THEN 'Factoring' ELSE 'Banco' END\n"
        "         \"Tipo Entidade\"\n"
        "  FROM VELTO_FIN.BORDERO B\n"
        " WHERE " + kEmpresasChave2,
        1, 1, 1);
    if (v.isNullOrEmpty()) return;
    NumEdtBordero->setValue(v.toDouble());
    // The label shows the number before the exit handler checks it.
    lblBordero->setText(NumEdtBordero->text());
    NumEdtBorderoExit(Sender);
}

// ---------------------------------------------------------------- exit handlers

void TF_RTituloReceberAberto::NumEdit1Exit(QObject*)
{
    // Zero means all regions.
    if (NumEdit1->value() == 0) {
        Label11->setText(kTodas);
        return;
    }
    const double regiao = NumEdit1->value();
    // A user restricted by region may pick only a region assigned to them; any other region is
    // refused.
    if (!visualizaTodasRegioes()) {
        const vdb::Variant achou = primeiroValor(
            "SELECT 1 FROM VELTO_FIN.REGIAO_USUARIO RU\n"
            " WHERE RU.SEQUENCIAL_REGIAO_VENDA = :REGIAO AND RU.USUARIO = USER",
            [&](vdb::Query& q) { q.paramByName("REGIAO").setAsFloat(regiao); });
        if (achou.isNullOrEmpty())
            recusa(NumEdit1, "Região de venda não cadastrada para o usuário!");
    }
    Label11->setText(texto(GetValorCampo("VELTO_FIN.REGIAO_VENDA", "NOME",
                                         "SEQUENCIAL_REGIAO_VENDA", "",
                                         vdb::Variant::fromDouble(regiao))));
    // A valid region sends the user on to the agent field.
    NumEdit2->setFocus(Qt::OtherFocusReason);
}

void TF_RTituloReceberAberto::NumEdit2Exit(QObject*)
{
    if (NumEdit2->value() == 0) {
        Label8->setText(kTodos);
        return;
    }
    const double agente = NumEdit2->value();
    if (!visualizaTodasRegioes()) {
        const double regiao = NumEdit1->value();
        // ":REGIAO = 0" makes the region test optional. Example: with region 0, agent 15 passes if
        // any of the user's regions holds it.
        const vdb::Variant achou = primeiroValor(
            "SELECT 1 FROM VELTO_FIN.REGIAO_REPRESENTANTE RR\n"
            " WHERE RR.CODIGO_REPRESENTANTE = :AGENTE\n"
            "   AND (:REGIAO = 0 OR RR.SEQUENCIAL_REGIAO_VENDA = :REGIAO)\n"
            "   AND RR.SEQUENCIAL_REGIAO_VENDA IN " +
                kRegioesUsuario.toStdString(),
            [&](vdb::Query& q) {
                q.paramByName("AGENTE").setAsFloat(agente);
                q.paramByName("REGIAO").setAsFloat(regiao);
            });
        if (achou.isNullOrEmpty()) {
            Label8->clear();
            recusa(NumEdit2, "Agente inexistente para esta Região de Venda!");
        }
    } else {
        // A user with every region only needs an existing agent.
        const vdb::Variant achou = primeiroValor(
            "SELECT 1 FROM VELTO_FIN.REPRESENTANTE R WHERE R.CODIGO_REPRESENTANTE = :AGENTE",
            [&](vdb::Query& q) { q.paramByName("AGENTE").setAsFloat(agente); });
        if (achou.isNullOrEmpty()) {
            Label8->clear();
            recusa(NumEdit2, "Agente inexistente !");
        }
    }
    // The description is filled after the check, from the representative's name.
    Label8->setText(texto(GetValorCampo("VELTO_FIN.REPRESENTANTE", "RAZAO_SOCIAL",
                                        "CODIGO_REPRESENTANTE", "",
                                        vdb::Variant::fromDouble(agente))));
}

void TF_RTituloReceberAberto::NumEdit7Exit(QObject*)
{
    if (campoTextoVazio(NumEdit7)) {
        Label14->setText(kTodos);
        return;
    }
    const bool restrito = !visualizaTodasRegioes();
    // LIKE lets % or _ typed in the field act as wildcards. The first matching row gives the
    // entity whose name is shown.
    std::string sql =
        "SELECT C.ID_ENTIDADE FROM VELTO_FIN.CLIENTE C\n"
        " WHERE C.CGC = C.CGC_MATRIZ AND C.CGC LIKE :CNPJ";
    if (restrito) sql += "\n   AND C.SEQUENCIAL_REGIAO_VENDA IN " + kRegioesUsuario.toStdString();
    const std::string cnpj = NumEdit7->text().toStdString();
    bool achou = false;
    vdb::Variant entidade;
    {
        // The query is scoped so it is freed before any dialog appears.
        vdb::Query q("Data_Base");
        q.setSqlText(sql);
        q.paramByName("CNPJ").setAsString(cnpj);
        q.open();
        achou = !q.isEmpty();
        if (achou) entidade = q.field(0).asVariant();
    }
    if (!achou) {
        NumEdit7->clear();
        Label14->clear();
        // The message tells whether the CNPJ is missing, or not visible to a user restricted by
        // region.
        recusa(NumEdit7, restrito
                             ? "O CNPJ não existe ou o usuário não tem permissão de visualiza-lo!"
                             : "Este CNPJ não pertence a uma matriz!");
    }
    // The label stays empty when no entity was found.
    Label14->setText(entidade.isNullOrEmpty()
                         ? QString()
                         : texto(GetValorCampo("VELTO_VEN.ENTIDADE", "NOME", "ID_ENTIDADE", "",
                                               entidade)));
}

void TF_RTituloReceberAberto::NumEdit3Exit(QObject*)
{
    if (campoTextoVazio(NumEdit3)) {
        lbCliente->setText(kTodos);
        return;
    }
    const std::string cgc = NumEdit3->text().toStdString();
    // A restricted user's client must lie in one of their regions, and the company name comes from
    // that same query. For other users the name is looked up without an existence check.
    if (!visualizaTodasRegioes()) {
        bool achou = false;
        vdb::Variant razao;
        {
            vdb::Query q("Data_Base");
            q.setSqlText("SELECT C.RAZAO_SOCIAL FROM VELTO_FIN.CLIENTE C\n"
                         " WHERE C.CGC = :CGC\n"
                         "   AND C.SEQUENCIAL_REGIAO_VENDA IN " +
                         kRegioesUsuario.toStdString());
            q.paramByName("CGC").setAsString(cgc);
            q.open();
            achou = !q.isEmpty();
            if (achou) razao = q.field(0).asVariant();
        }
        if (!achou) {
            lbCliente->clear();
            recusa(NumEdit3, "Cliente não cadastrado para este agente!");
        }
        lbCliente->setText(texto(razao));
        return;
    }
    lbCliente->setText(texto(GetValorCampo("VELTO_FIN.CLIENTE", "RAZAO_SOCIAL", "CGC", "",
                                           vdb::Variant::fromString(cgc))));
}

void TF_RTituloReceberAberto::NumEdit5Exit(QObject*)
{
    if (NumEdit5->value() == 0) {
        labelEspecie->setText(kTodas);
        return;
    }
    // No existence check is made here. The label shows whatever GetValorCampo returns for the
    // code.
    labelEspecie->setText(texto(GetValorCampo("VELTO_FIN.ESPECIE_COBRANCA", "DESCRICAO",
                                              "ID_ESPECIE_COBRANCA", "",
                                              vdb::Variant::fromDouble(NumEdit5->value()))));
}

void TF_RTituloReceberAberto::NumEdit6Exit(QObject*)
{
    if (NumEdit6->value() == 0) {
        labelbanco->setText(kTodos);
        return;
    }
    labelbanco->setText(texto(GetValorCampo("VELTO_FIN.BANCO", "NOME", "CODIGO_BANCO", "",
                                            vdb::Variant::fromDouble(NumEdit6->value()))));
}

void TF_RTituloReceberAberto::NumEdit8Exit(QObject*)
{
    if (NumEdit8->value() == 0) {
        Label20->setText(kTodos);
        return;
    }
    Label20->setText(texto(GetValorCampo("velto_fin.tipo_cliente", "descricao",
                                         "codigo_tipo_cliente", "",
                                         vdb::Variant::fromDouble(NumEdit8->value()))));
}

void TF_RTituloReceberAberto::NumEdit9Exit(QObject*)
{
    if (NumEdit9->value() == 0) {
        LabelTipoBaixa->setText(kTodos);
        return;
    }
    LabelTipoBaixa->setText(texto(GetValorCampo("VELTO_FIN.TIPO_BAIXA", "DESCRICAO",
                                                "CODIGO_TIPO_BAIXA", "",
                                                vdb::Variant::fromDouble(NumEdit9->value()))));
}

void TF_RTituloReceberAberto::edIndiceExit(QObject*)
{
    // An empty field or a zero index means all indexes.
    if (edIndice->text().isEmpty() || edIndice->value() == 0) {
        labelindice->setText(kTodos);
        return;
    }
    const QString descricao =
        texto(GetValorCampo("VELTO_FIN.Indice", "Descricao", "codigo_indice", "",
                            vdb::Variant::fromDouble(edIndice->value())));
    // An unknown index marks the exit as refused and puts the focus back. Unlike recusa, no dialog
    // is shown here; the message travels in the exception.
    if (descricao.isEmpty()) {
        m_saidaRecusada = true;
        voltaFoco(edIndice);
        throw std::runtime_error("Índice inválido !");
    }
    labelindice->setText(descricao);
}

void TF_RTituloReceberAberto::nCodigoObjetoCustoExit(QObject*)
{
    if (nCodigoObjetoCusto->value() == 0) {
        lblCodigoObjetoCusto->setText(kTodos);
        return;
    }
    const QString descricao =
        texto(GetValorCampo("VELTO_GER.OBJETO_CUSTO", "DESCRICAO", "CODIGO_OBJETO_CUSTO", "",
                            vdb::Variant::fromDouble(nCodigoObjetoCusto->value())));
    // An unknown cost object is refused the same way as an unknown index.
    if (descricao.isEmpty()) {
        m_saidaRecusada = true;
        voltaFoco(nCodigoObjetoCusto);
        throw std::runtime_error("Objeto de Custo Inválido");
    }
    lblCodigoObjetoCusto->setText(descricao);
}

void TF_RTituloReceberAberto::NumEdtBorderoExit(QObject*)
{
    // An empty field becomes 0, meaning every bordero.
    if (NumEdtBordero->text().trimmed().isEmpty()) NumEdtBordero->setValue(0);
    if (NumEdtBordero->value() == 0) {
        lblBordero->setText(kTodos);
        return;
    }
    lblBordero->setText(NumEdtBordero->text());
    const double bordero = NumEdtBordero->value();
    vdb::Variant achou;
    // If the check query fails, the filter falls back to every bordero before the error goes on.
    try {
        achou = primeiroValor(
            "SELECT 1 FROM VELTO_FIN.BORDERO B\n"
            " WHERE B.SEQUENCIAL_BORDERO = :BORDERO\n"
            "   AND " + kEmpresasChave2.toStdString(),
            [&](vdb::Query& q) { q.paramByName("BORDERO").setAsFloat(bordero); });
    } catch (...) {
        // The filter falls back to every bordero, and the user is told why.
        NumEdtBordero->setValue(0);
        lblBordero->setText(kTodos);
        throw;
    }
    // A missing bordero is reset to 0, its label is left empty, and the focus goes back.
    // m_saidaRecusada is not set, so a focaCampo that caused this exit still goes on with its
    // command.
    if (achou.isNullOrEmpty()) {
        vui::messageDlg("Bôrdero não encontrado. Por favor Verifique!", vui::DlgType::Warning,
                        vui::DlgButtons::Ok, QString(), this);
        NumEdtBordero->setValue(0);
        lblBordero->clear();
        voltaFoco(NumEdtBordero);
    }
}

// ---------------------------------------------------------------- F3

#define VELTO_F3(campo, botao)                                                          \
    void TF_RTituloReceberAberto::campo##KeyDown(QObject*, int& Key, Qt::KeyboardModifiers) \
    {                                                                                   \
        if (Key == Qt::Key_F3) botao->click();                                          \
    }
// F3 clicks the field's lookup button. The key is left unchanged, and eventFilter swallows F3
// anyway.
VELTO_F3(NumEdit1, b_regiao)
VELTO_F3(NumEdit2, b_representante)
VELTO_F3(NumEdit7, SpeedButton1)
VELTO_F3(NumEdit3, b_cliente)
VELTO_F3(NumEdit8, SpeedButton2)
VELTO_F3(MemoEmpresa, b_filial)
VELTO_F3(mmEspecies, btnEspecies)
VELTO_F3(mmEspeciesDesc, btnEspeciesDesc)
VELTO_F3(NumEdit5, b_Especie)
VELTO_F3(edIndice, b_indice)
VELTO_F3(NumEdit6, b_banco)
VELTO_F3(NumEdit9, b_tipobaixa)
VELTO_F3(NumEdtBordero, Btn_Bordero)
#undef VELTO_F3

void TF_RTituloReceberAberto::nCodigoObjetoCustoKeyDown(QObject*, int& Key,
                                                        Qt::KeyboardModifiers)
{
    // F3 does nothing while the cost-object button is disabled.
    if (Key == Qt::Key_F3 && b_objCusto->isEnabled()) b_objCusto->click();
}

// ---------------------------------------------------------------- panel interface

namespace {
std::string s(const QString& t) { return t.toStdString(); }
std::string textoData(const vui::DateEdit* e)
{
    const auto d = e->date();
    // Dates are written as dd/MM/yyyy, and an empty date gives an empty string.
    return d ? s(d->toString("dd/MM/yyyy")) : std::string();
}
}  // namespace

// The run reads the panel through these accessors. Each radio group returns -1 when no item is
// chosen.
int TF_RTituloReceberAberto::periodo() const { return rgPeriodo->itemIndex(); }
int TF_RTituloReceberAberto::situacao() const { return rgSituacao->itemIndex(); }
int TF_RTituloReceberAberto::quebra() const { return rgQuebra->itemIndex(); }
std::optional<double> TF_RTituloReceberAberto::dataInicial() const { return AdrockDateTimeEdit1->engineDays(); }
std::optional<double> TF_RTituloReceberAberto::dataFinal() const { return AdrockDateTimeEdit2->engineDays(); }
std::optional<double> TF_RTituloReceberAberto::dataBase() const { return AdrockDateTimeEdit3->engineDays(); }
bool TF_RTituloReceberAberto::dataBaseHabilitada() const { return AdrockDateTimeEdit3->isEnabled(); }
// The memo text is passed as typed, without the trimming that linhasMemo applies.
std::string TF_RTituloReceberAberto::empresas() const { return s(MemoEmpresa->toPlainText()); }
std::string TF_RTituloReceberAberto::especies() const { return s(mmEspecies->toPlainText()); }
std::string TF_RTituloReceberAberto::especiesDesconsiderar() const { return s(mmEspeciesDesc->toPlainText()); }
bool TF_RTituloReceberAberto::origemAdiantamento() const { return chkOrigemAdiantamento->isChecked(); }
bool TF_RTituloReceberAberto::origemContrato() const { return chkOrigemContrato->isChecked(); }
bool TF_RTituloReceberAberto::origemConversao() const { return chkOrigemConversao->isChecked(); }
bool TF_RTituloReceberAberto::origemDiversos() const { return chkOrigemDiversos->isChecked(); }
bool TF_RTituloReceberAberto::origemFaturamento() const { return chkOrigemFaturamento->isChecked(); }
bool TF_RTituloReceberAberto::origemPrevisoes() const { return chkOrigemPrevisoes->isChecked(); }
bool TF_RTituloReceberAberto::imprimirCheques() const { return CheckBox1->isChecked(); }
bool TF_RTituloReceberAberto::imprimirBaixaPerda() const { return ChkBxTituloBaixaPerda->isChecked(); }
bool TF_RTituloReceberAberto::imprimirTitulosBordero() const { return ChkBxTituloBordero->isChecked(); }
bool TF_RTituloReceberAberto::imprimirBaixaCancelamento() const { return chkImprimirBaixaCancelamento->isChecked(); }
double TF_RTituloReceberAberto::empresaLocal() const
{
    // No chosen company gives 0, the same code as the "< Todas >" row.
    const vdb::Variant v = DBLookupComboBox2->keyValue();
    return v.isNullOrEmpty() ? 0.0 : v.toDouble();
}
std::string TF_RTituloReceberAberto::cnpjCliente() const { return s(NumEdit3->text()); }
std::string TF_RTituloReceberAberto::cnpjMatriz() const { return s(NumEdit7->text()); }
double TF_RTituloReceberAberto::especieCobranca() const { return NumEdit5->value(); }
double TF_RTituloReceberAberto::banco() const { return NumEdit6->value(); }
double TF_RTituloReceberAberto::regiao() const { return NumEdit1->value(); }
double TF_RTituloReceberAberto::agente() const { return NumEdit2->value(); }
double TF_RTituloReceberAberto::indice() const { return edIndice->value(); }
double TF_RTituloReceberAberto::tipoCliente() const { return NumEdit8->value(); }
double TF_RTituloReceberAberto::objetoCusto() const { return nCodigoObjetoCusto->value(); }
std::string TF_RTituloReceberAberto::tipoBaixaTexto() const { return s(NumEdit9->text()); }
double TF_RTituloReceberAberto::tipoBaixa() const { return NumEdit9->value(); }
std::string TF_RTituloReceberAberto::borderoTexto() const { return s(NumEdtBordero->text()); }
bool TF_RTituloReceberAberto::imprimirAbatimento() const { return ChkBxAbatimento->isChecked(); }
bool TF_RTituloReceberAberto::imprimirResumoIndices() const { return ChkBxResumoIndices->isChecked(); }
std::string TF_RTituloReceberAberto::empresaLocalTexto() const { return s(DBLookupComboBox2->currentText()); }
std::string TF_RTituloReceberAberto::dataInicialTexto() const { return textoData(AdrockDateTimeEdit1); }
std::string TF_RTituloReceberAberto::dataFinalTexto() const { return textoData(AdrockDateTimeEdit2); }
std::string TF_RTituloReceberAberto::regiaoTexto() const { return s(NumEdit1->text()); }
// The descriptions are the label texts as the exit handlers last set them, which is why the run
// calls NumEdit5Exit and NumEdit6Exit before building the echoes.
std::string TF_RTituloReceberAberto::descricaoRegiao() const { return s(Label11->text()); }
std::string TF_RTituloReceberAberto::descricaoTipoBaixa() const { return s(LabelTipoBaixa->text()); }
std::string TF_RTituloReceberAberto::descricaoEspecieCobranca() const { return s(labelEspecie->text()); }
std::string TF_RTituloReceberAberto::descricaoBanco() const { return s(labelbanco->text()); }
std::string TF_RTituloReceberAberto::descricaoAgente() const { return s(Label8->text()); }
std::string TF_RTituloReceberAberto::descricaoMatriz() const { return s(Label14->text()); }
std::string TF_RTituloReceberAberto::descricaoCliente() const { return s(lbCliente->text()); }
std::string TF_RTituloReceberAberto::descricaoIndice() const { return s(labelindice->text()); }
std::string TF_RTituloReceberAberto::descricaoTipoCliente() const { return s(Label20->text()); }
std::string TF_RTituloReceberAberto::descricaoBordero() const { return s(lblBordero->text()); }
