/*
 * Implements a fixed-size report dialog whose tool-bar buttons fire through a per-button handler
 * table (m_onClick), plus helpers that export query rows to a workbook or a report to a PDF file
 * and then open the result. The constructors build the widgets, the translation table and the
 * default handlers. FormCreate runs last: it captures the handlers bound so far and puts wrappers
 * on the buttons that go through guardedClick, which moves focus off the edited control and blocks
 * re-entry with BotaoClicado. While the dialog is shown it filters the whole application's key
 * presses, so FormKeyPress sees each typed character first. Opening URLs and starting programs go
 * through replaceable static functions that fall back to QDesktopServices and QProcess.
 */
#include "f_print_form5.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QShowEvent>
#include <QStandardPaths>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>
#include <cmath>
#include <stdexcept>

#include "db/date_time.h"
#include "db/field.h"
#include "db/query.h"
#include "db/variant.h"
#include "f_preview.h"
#include "f_relatorioexportar.h"
#include "form_keys.h"
#include "report.h"
#include "tool_glyphs.h"
#include "ui/data_grid.h"
#include "ui/event_dispatch.h"
#include "ui/lang_dispatcher.h"
#include "ui/message_dialog.h"
#include "ui_f_print_form5.h"

namespace {

const QString kSobrescrever = QStringLiteral(
    "O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?");
const QString kExportado = QStringLiteral("Relatório exportado com sucesso");
const QString kConcluida =
    QStringLiteral("Exportação concluída! \nDeseja visualizar a planilha?");
const QString kProcessoConcluido = QStringLiteral(".:: Processo Concluído ::.");
const QString kErroGerar = QStringLiteral(
    "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou "
    "OpenOffice.");
const QString kSemPlanilha = QStringLiteral(
    "Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\nVerifique se algum destes "
    "softwares estão instalado!");
const QString kAdvertencia = QStringLiteral(".:: Advertência ::.");

// A function-local static, so the replaceable opener is built on first use; while it is empty,
// openUrl falls back to QDesktopServices.
TF_Print_Form5::UrlOpener& urlOpener()
{
    static TF_Print_Form5::UrlOpener opener;
    return opener;
}

// Same pattern as urlOpener: an empty starter means startProgram uses QProcess::startDetached.
TF_Print_Form5::ProgramStarter& programStarter()
{
    static TF_Print_Form5::ProgramStarter starter;
    return starter;
}

bool openUrl(const QUrl& url)
{
    return urlOpener() ? urlOpener()(url) : QDesktopServices::openUrl(url);
}

// The program and its arguments are passed as a list, both to the replaceable starter and to
// QProcess::startDetached.
bool startProgram(const QString& program, const QStringList& args)
{
    if (programStarter())
        return programStarter()(program, args);
    return QProcess::startDetached(program, args);
}

// Setting the Window role and turning on autofill makes the frame paint its own white background
// instead of showing its parent's.
void paintWhite(QWidget* w)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

QString fieldName(vdb::Field& f)
{
    return QString::fromStdString(f.fieldName());
}

// Asks before a file is overwritten; false when the user says No.
bool mayOverwrite(const QString& path)
{
    // A missing path needs no question; any existing entry at that path triggers the Yes/No
    // prompt.
    if (!QFileInfo::exists(path))
        return true;
    return vui::messageDlg(kSobrescrever, vui::DlgType::Warning, vui::DlgButtons::YesNo) ==
           vui::DlgResult::Yes;
}

}  // namespace

// Delegates to the deferred constructor, then runs FormCreate once every widget and default
// handler exists; a descendant uses the DeferCreate path so FormCreate runs after its own
// constructor body and captures its handlers.
TF_Print_Form5::TF_Print_Form5(QWidget* parent) : TF_Print_Form5(parent, DeferCreate{})
{
    FormCreate();
}

TF_Print_Form5::TF_Print_Form5(QWidget* parent, DeferCreate)
    : QDialog(parent), m_ui(std::make_unique<Ui::TF_Print_Form5>())
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    Panel_ToolBar = m_ui->Panel_ToolBar;
    Panel_TopToolBar = m_ui->Panel_TopToolBar;
    ToolBar1 = m_ui->ToolBar1;
    B_Visualiza = m_ui->B_Visualiza;
    B_Imprime = m_ui->B_Imprime;
    B_Exportar = m_ui->B_Exportar;
    B_Envia = m_ui->B_Envia;
    B_Sair = m_ui->B_Sair;
    ToolButton1 = m_ui->ToolButton1;

    // The bottom line of the tool-bar panel lies over its last pixel rows.
    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    // The filter calls placeBevel on every resize of the panel, because placeBevel sets a fixed
    // geometry that would otherwise stay at the old size.
    Panel_ToolBar->installEventFilter(this);
    placeBevel();
    for (QFrame* w : {Panel_ToolBar, Panel_TopToolBar, ToolBar1})
        paintWhite(w);

    styleToolBarButton(B_Visualiza, ToolGlyph::Details);
    styleToolBarButton(B_Imprime, ToolGlyph::Print);
    styleToolBarButton(B_Exportar, ToolGlyph::Export);
    styleToolBarButton(B_Envia, ToolGlyph::Mail);
    styleToolBarButton(B_Sair, ToolGlyph::Exit);

    // 481 x 199 is the designed size; setClientSize fixes it so the user cannot resize the window.
    setClientSize(481, 199);

    siLang_F_Print_Form5 = new vui::LangTranslator(this);
    siLang_F_Print_Form5->setObjectName(QStringLiteral("siLang_F_Print_Form5"));
    const QByteArray text("text");
    const QByteArray hint("toolTip");
    // Each row names an object (empty for the window itself), a property and three texts, in the
    // order Portuguese, Spanish, English.
    siLang_F_Print_Form5->setTable({
        {QString(), "windowTitle", {"Relatorio", "Reporte", "Report"}},
        {"B_Visualiza", text, {"&Visualiza", "&Ver", "&View"}},
        {"B_Imprime", text, {"&Imprime", "&Imprime", "&Print"}},
        {"B_Envia", text, {"&Envia", "&Envia", "&Send"}},
        {"B_Sair", text, {"&Sair", "&Salir", "E&xit"}},
        {"B_Visualiza", hint,
         {"Exibir o relatório em vídeo", "Vea el informe en video", "View the report on video"}},
        {"B_Imprime", hint, {"Imprimir o relatório", "Imprimir el informe", "Print the report"}},
        {"B_Envia", hint, {"Enviar E-mail", "Enviar correo", "Send E-mail"}},
        {"B_Sair", hint, {"Fechar a janela", "Cierre la ventana", "Close the window"}},
    });

    XLS.setSheetName(QStringLiteral("Relatório"));

    // The handlers as designed; a descendant may override them or bind others before
    // FormCreate captures them.
    setOnClick(B_Visualiza, [this](QObject* s) { B_VisualizaClick(s); });
    setOnClick(B_Imprime, [this](QObject* s) { B_ImprimeClick(s); });
    setOnClick(B_Sair, [this](QObject* s) { B_SairClick(s); });
}

TF_Print_Form5::~TF_Print_Form5()
{
    // Removes the application-wide event filter so it cannot outlive this object; hideEvent
    // normally does this, but a window destroyed while still visible would skip it.
    setKeyPreview(false);
    delete m_printDialog;  // before the printer it works on
}

QWidget* TF_Print_Form5::clientArea() const
{
    return m_ui->ClientArea;
}

void TF_Print_Form5::setClientSize(int width, int height)
{
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setFixedSize(width, height);
}

TF_Print_Form5::TNotifyEvent TF_Print_Form5::OnClick(QAbstractButton* button) const
{
    // QHash::value returns an empty function for a button that was never bound.
    return m_onClick.value(button);
}

void TF_Print_Form5::setOnClick(QAbstractButton* button, TNotifyEvent handler)
{
    if (!button)
        return;
    // Only the first binding of a button connects its clicked signal. Later bindings just replace
    // the stored function, so no button gets two connections and the lambda always reads the
    // current handler.
    if (!m_onClick.contains(button)) {
        connect(button, &QAbstractButton::clicked, this, [this, button](bool) {
            // A copy: the handler may rebind the button while it runs.
            const TNotifyEvent h = m_onClick.value(button);
            if (h)
                vui::dispatch([&] { h(button); });
        });
    }
    m_onClick.insert(button, std::move(handler));
}

void TF_Print_Form5::FormCreate()
{
    // Lets events queued during construction run before the handlers are read.
    QCoreApplication::processEvents();
    // Captures what the constructors bound, the default handler or a descendant's, before the
    // wrappers replace it; doing the setOnClick calls first would capture the wrappers themselves.
    EventoVisualizaFilho = OnClick(B_Visualiza);
    EventoImprimeFilho = OnClick(B_Imprime);
    setOnClick(B_Visualiza, [this](QObject* s) { ChamaEventoVisualiza(s); });
    setOnClick(B_Imprime, [this](QObject* s) { ChamaEventoImprime(s); });
    BotaoClicado = false;
}

void TF_Print_Form5::FormShow() {}

void TF_Print_Form5::B_VisualizaClick(QObject*) {}

void TF_Print_Form5::B_ImprimeClick(QObject*) {}

void TF_Print_Form5::B_SairClick(QObject*)
{
    close();
}

void TF_Print_Form5::ToolButton6Click(QObject*)
{
    close();
}

void TF_Print_Form5::B_ConfiguraClick(QObject*)
{
    // The dialog and printer are created on the first call; exec blocks until the user closes the
    // dialog.
    PrintDialog1()->exec();
}

QPrintDialog* TF_Print_Form5::PrintDialog1()
{
    if (!m_printDialog) {
        // The printer is made first and the dialog is given a pointer to it, which is why the
        // destructor deletes the dialog before m_printer is released.
        m_printer = std::make_unique<QPrinter>();
        m_printDialog = new QPrintDialog(m_printer.get(), this);
        m_printDialog->setObjectName(QStringLiteral("PrintDialog1"));
        m_printDialog->setOption(QAbstractPrintDialog::PrintPageRange, true);
    }
    return m_printDialog;
}

void TF_Print_Form5::ChamaEventoVisualiza(QObject* Sender)
{
    guardedClick(EventoVisualizaFilho, Sender);
}

void TF_Print_Form5::ChamaEventoImprime(QObject* Sender)
{
    guardedClick(EventoImprimeFilho, Sender);
}

void TF_Print_Form5::guardedClick(const TNotifyEvent& handler, QObject* Sender)
{
    // The focus leaves the control being edited, so that its exit handler checks or
    // completes what was typed before the report starts. A control that refuses to let
    // the focus go (it takes it back) ends the click.
    QWidget* active = QApplication::focusWidget();
    // The application's focus may sit in another window; in that case this dialog's own focus
    // widget stands in.
    if (!active || active->window() != this)
        active = focusWidget();
    if (active) {
        QPointer<QWidget> left(active);
        active->clearFocus();
        // QPointer catches a control deleted by its exit handler. Only a control that is still
        // alive and holds the focus again ends the click.
        if (left && QApplication::focusWidget() == left.data())
            vui::abortSilently();
    }
    // A second click that arrives while the handler runs, for example through event processing
    // inside a report, is dropped without any message.
    if (BotaoClicado)
        vui::abortSilently();
    BotaoClicado = true;
    // Clears the flag on every exit, including an exception thrown by the handler.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{BotaoClicado};
    if (handler) {
        const TNotifyEvent call = handler;  // the handler may rebind the buttons
        call(Sender);
    }
}

void TF_Print_Form5::Preview(QObject*, vrep::Report* Report)
{
    // The preview is owned here and destroyed when the method returns, also when Execute throws.
    auto preview = std::make_unique<TF_Preview>(this);
    preview->Execute(Report);
}

void TF_Print_Form5::exportar_excel(vdb::Query* Q_Registro, const QString& caminho,
                                    int NumeroTotalColunas)
{
    if (!Q_Registro)
        throw std::runtime_error("Nenhuma consulta foi informada para a exportação.");
    if (!Q_Registro->active())
        throw std::runtime_error("A consulta a exportar não está aberta.");
    const int campos = Q_Registro->fieldCount();
    // Zero means every field. With 5 fields, NumeroTotalColunas 0 exports 5 columns, 3 exports the
    // first 3, and 7 throws.
    const int colunas = NumeroTotalColunas == 0 ? campos : NumeroTotalColunas;
    if (colunas < 0 || colunas > campos) {
        throw std::runtime_error(QStringLiteral("Não é possível exportar %1 colunas: a consulta "
                                                "tem %2 campos.")
                                     .arg(NumeroTotalColunas)
                                     .arg(campos)
                                     .toStdString());
    }
    if (QFileInfo(caminho).isDir())
        throw std::runtime_error(
            QStringLiteral("\"%1\" é uma pasta, não um arquivo.").arg(caminho).toStdString());
    // Declining the overwrite ends the export quietly, with no file written.
    if (!mayOverwrite(caminho))
        return;

    XlsxBook book(QStringLiteral("Planilha1"));
    {
        // The wait cursor is scoped to the row loop, so it is gone before book.save and the
        // success message.
        vui::WaitCursor wait;
        Q_Registro->first();
        int k = 1;
        // k is the sheet row. Row 0 holds the header, written while k is 1, so an empty query
        // saves a workbook with no header.
        while (!Q_Registro->eof()) {
            for (int n = 1; n <= colunas; ++n) {
                const int col = n - 1;
                vdb::Field& field = Q_Registro->field(col);
                if (k == 1) {
                    const QString name = fieldName(field);
                    // Widths only grow: an 8-character field name in a column narrower than 8 sets
                    // the width to 11.
                    if (book.columnWidth(col) < name.size())
                        book.setColumnWidth(col, name.size() + 3);
                    book.setText(0, col, name);
                }
                const std::string text = field.asString();
                const QString qtext = QString::fromStdString(text);
                // Null fields never widen the column; a 12-character value in a narrower column
                // sets the width to 22.
                if (!field.isNull() && book.columnWidth(col) < qtext.size())
                    book.setColumnWidth(col, qtext.size() + 10);
                double number = 0;
                // Numbers take precedence over dates. A text that parses as a finite number
                // becomes a numeric cell, while infinities and NaN fall through to the date test
                // and then to text.
                if (vdb::tryStrToFloat(text, number) && std::isfinite(number))
                    book.setNumber(k, col, number);
                else if (const auto date = vdb::parseDate(text))
                    book.setDateTime(k, col, *date);
                else
                    book.setText(k, col, qtext);
            }
            Q_Registro->next();
            ++k;
        }
    }
    book.save(caminho);
    vui::messageDlg(kExportado, vui::DlgType::Information, vui::DlgButtons::Ok);
}

void TF_Print_Form5::exportar_excel2(vdb::Query* Q_Registro, const QString& caminho)
{
    // Every failure except a silent abort is logged and shown as one generic message; the silent
    // abort is rethrown so an aborted guarded click still unwinds.
    try {
        if (!Q_Registro)
            throw std::runtime_error("no query");
        if (!Q_Registro->active())
            throw std::runtime_error("the query is closed");
        // XLS is a member reused between calls, so it is cleared before each export.
        XLS.clear();
        XLS.setFileName(caminho);
        XLS.setSheetName(QStringLiteral("Relatório"));
        Q_Registro->first();
        const int campos = Q_Registro->fieldCount();
        // The header is written before the row loop, so it is there even when the query has no
        // rows.
        for (int i = 0; i < campos; ++i) {
            XLS.setText(0, i, fieldName(Q_Registro->field(i)));
            XLS.ensureColumn(i);
        }
        int row = 1;
        while (!Q_Registro->eof()) {
            for (int i = 0; i < campos; ++i) {
                vdb::Field& field = Q_Registro->field(i);
                // An empty value leaves its cell empty (not 0, not 30/12/1899).
                if (field.isNull())
                    continue;
                // The cell type follows the field's declared type, not its text as in
                // exportar_excel; any other type is written as text.
                switch (field.dataType()) {
                case vdb::FieldType::Float:
                    XLS.setNumber(row, i, field.asFloat());
                    break;
                case vdb::FieldType::Integer:
                    XLS.setNumber(row, i, static_cast<double>(field.asInteger()));
                    break;
                case vdb::FieldType::Date:
                case vdb::FieldType::DateTime:
                    XLS.setDateTime(row, i, field.asDateTime());
                    break;
                default:
                    XLS.setText(row, i, QString::fromStdString(field.asString()));
                    break;
                }
            }
            Q_Registro->next();
            ++row;
        }
        // Saves without checking whether the file already exists.
        XLS.save();
        if (vui::messageDlg(kConcluida, vui::DlgType::Confirmation, vui::DlgButtons::YesNo,
                            kProcessoConcluido) == vui::DlgResult::Yes)
            abrir_planilha(XLS.fileName());
    } catch (const vui::SilentAbort&) {
        throw;
    } catch (...) {
        qWarning("exportar_excel2: %s", qPrintable(vui::exceptionText(std::current_exception())));
        vui::messageDlg(kErroGerar, vui::DlgType::Information, vui::DlgButtons::Ok);
    }
}

void TF_Print_Form5::exportar_pdf(vrep::Report* ppRelatorio, const QString& caminho)
{
    if (!ppRelatorio)
        throw std::runtime_error("Nenhum relatório foi informado para a exportação.");
    if (!mayOverwrite(caminho))
        return;
    ppRelatorio->setDeviceType(QStringLiteral("PDFFile"));
    ppRelatorio->setTextFileName(caminho);
    ppRelatorio->setShowPrintDialog(false);
    ppRelatorio->print();
    vui::messageDlg(kExportado, vui::DlgType::Information, vui::DlgButtons::Ok);
}

void TF_Print_Form5::exportar_relatorio(vdb::Query* Q_Registro, vrep::Report* ppRelatorio,
                                        int NumeroTotalColunas)
{
    // The dialog is owned here and destroyed after exec returns; its fields are set before exec so
    // they are in place when it shows.
    auto dialog = std::make_unique<TF_RelatorioExportar>(this);
    dialog->Q_Registro = Q_Registro;
    dialog->ppRelatorio = ppRelatorio;
    dialog->NumeroTotalColunas = NumeroTotalColunas;
    dialog->exec();
}

void TF_Print_Form5::abrir_planilha(const QString& FileName)
{
    // An exception from the first attempt is swallowed so the second can run; the warning appears
    // only when both throw.
    try {
        abrir_excel(FileName);
        return;
    } catch (...) {
    }
    try {
        abrir_openoffice(FileName);
        return;
    } catch (...) {
    }
    vui::messageDlg(kSemPlanilha, vui::DlgType::Warning, vui::DlgButtons::Ok, kAdvertencia);
}

void TF_Print_Form5::abrir_excel(const QString& FileName)
{
    const QFileInfo info(FileName);
    if (!info.isFile())
        throw std::runtime_error("the file does not exist");
    // The absolute path keeps the URL independent of the working directory.
    if (!openUrl(QUrl::fromLocalFile(info.absoluteFilePath())))
        throw std::runtime_error("the desktop could not open the file");
}

void TF_Print_Form5::abrir_openoffice(const QString& FileName)
{
    const QFileInfo info(FileName);
    if (!info.isFile())
        throw std::runtime_error("the file does not exist");
    // An absolute path never starts with "-", so it cannot pass for an option.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // With a replacement starter installed, a missing executable is not an error; the bare name is
    // passed to the starter.
    if (program.isEmpty() && !programStarter())
        throw std::runtime_error("soffice not found");
    const QString exe = program.isEmpty() ? QStringLiteral("soffice") : program;
    if (!startProgram(exe, {QStringLiteral("--calc"), info.absoluteFilePath()}))
        throw std::runtime_error("soffice did not start");
}

void TF_Print_Form5::setUrlOpener(UrlOpener opener)
{
    // Static and process-wide: the change affects every instance until an empty function is set
    // again.
    urlOpener() = std::move(opener);
}

void TF_Print_Form5::setProgramStarter(ProgramStarter starter)
{
    programStarter() = std::move(starter);
}

// ---------------------------------------------------------------------------------------
// Keys

void TF_Print_Form5::FormKeyPress(QChar& key)
{
    // When enterToNextControl accepts the key, focus moves to the next child.
    if (enterToNextControl(this, key))
        focusNextChild();
}

void TF_Print_Form5::setKeyPreview(bool on)
{
    // A repeated call returns early, so the application filter is installed once and removed once.
    if (on == m_keyPreview)
        return;
    m_keyPreview = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool TF_Print_Form5::eventFilter(QObject* watched, QEvent* event)
{
    // Keeps the bevel on the panel's bottom edge; this check runs for every filtered event,
    // whether key preview is on or not.
    if (watched == Panel_ToolBar && event->type() == QEvent::Resize)
        placeBevel();
    // m_resending keeps the replacement event sent below from passing through this filter again.
    if (event->type() == QEvent::KeyPress && !m_resending && watched->isWidgetType()) {
        auto* target = static_cast<QWidget*>(watched);
        QWidget* focus = QApplication::focusWidget();
        // The key goes to the focused control first and then up its parents: look at it
        // once, on its way to the control.
        const bool first = focus ? target == focus : target == this;
        // Keys bound for other windows pass through untouched, because the filter is installed on
        // the whole application.
        if (first && target->window() == this) {
            auto* ke = static_cast<QKeyEvent*>(event);
            const QChar typed = typedChar(ke);
            if (!typed.isNull()) {
                QChar key = typed;
                QPointer<QWidget> guard(target);
                if (!vui::dispatch([&] { FormKeyPress(key); }))
                    return true;
                // A key cleared by the handler, or a target deleted during it, consumes the event.
                if (key.isNull() || !guard)
                    return true;
                // A changed character is sent as a new event to the same control and the original
                // is consumed; a handler that turns 'a' into 'A' produces a key event carrying the
                // text "A".
                if (key != typed) {
                    QKeyEvent replaced(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                                       QString(key));
                    m_resending = true;
                    QCoreApplication::sendEvent(target, &replaced);
                    m_resending = false;
                    return true;
                }
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Print_Form5::placeBevel()
{
    // A 3-pixel line over the panel's last rows: for a 40-pixel-high panel it covers y 37 to 39.
    // raise keeps it above the panel's other children.
    Bevel_Panel->setGeometry(0, Panel_ToolBar->height() - 3, Panel_ToolBar->width(), 3);
    Bevel_Panel->raise();
}

void TF_Print_Form5::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs on every show; setKeyPreview ignores repeats.
    setKeyPreview(true);
    // Spontaneous shows, such as restoring from minimized, skip the centring and FormShow.
    if (event->spontaneous())
        return;
    // Centred only on the first show, on the parent's screen when it has one, so a window the user
    // has moved keeps its place.
    if (!m_centred) {
        m_centred = true;
        QScreen* s = screen();
        if (parentWidget() && parentWidget()->screen())
            s = parentWidget()->screen();
        if (s) {
            QRect frame = frameGeometry();
            frame.moveCenter(s->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    vui::dispatch([this] { FormShow(); });
}

void TF_Print_Form5::hideEvent(QHideEvent* event)
{
    // Spontaneous hides, such as minimizing, leave the application filter installed.
    if (!event->spontaneous())
        setKeyPreview(false);
    QDialog::hideEvent(event);
}
