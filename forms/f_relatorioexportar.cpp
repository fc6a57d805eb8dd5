/*
 * Builds the export dialog on top of the consult form: the designed panel fills the client area,
 * the search button becomes "&Salvar", and a non-native save dialog fills the path edit.
 * FormCreate makes a print form that FormDestroy deletes, and "&Salvar" hands the caller's query
 * or report to that print form with the typed path.
 */
#include "f_relatorioexportar.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "f_print_form5.h"
#include "tool_glyphs.h"
#include "ui/application.h"
#include "ui/event_dispatch.h"
#include "ui/message_dialog.h"
#include "ui_f_relatorioexportar.h"

// Everything is built by the deferred constructor first, so FormCreate, and with it the print
// form, comes only after the widgets are in place.
TF_RelatorioExportar::TF_RelatorioExportar(QWidget* parent)
    : TF_RelatorioExportar(parent, DeferCreate{})
{
    FormCreate();
}

TF_RelatorioExportar::TF_RelatorioExportar(QWidget* parent, DeferCreate)
    : TF_Consult_Form5(parent, DeferCreate{}), m_ui(std::make_unique<Ui::TF_RelatorioExportar>())
{
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    setWindowTitle(QStringLiteral("Exportar"));
    B_Localiza->setText(QStringLiteral("&Salvar"));
    B_Localiza->setToolTip(QStringLiteral("Salvar"));
    b_detalhe->setVisible(false);
    b_imprime->setVisible(false);

    // The layout has zero margins, so the designed panel fills the client area edge to edge.
    auto* panel = new QWidget(clientArea());
    m_ui->setupUi(panel);
    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    // The designed widgets are copied into the public fields so callers and the rest of this class
    // reach them by their design names; they stay alive as children of the panel.
    Label1 = m_ui->Label1;
    cxComboFormaExportar = m_ui->cxComboFormaExportar;
    Label11 = m_ui->Label11;
    caminho = m_ui->caminho;
    b_arquivo = m_ui->b_arquivo;

    b_arquivo->setAutoRaise(true);
    b_arquivo->setFocusPolicy(Qt::NoFocus);
    b_arquivo->setIcon(toolGlyph(ToolGlyph::Folder));
    b_arquivo->setFixedSize(22, 22);

    // The save dialog is a child of this dialog and goes with it; QFileDialog appends the default
    // suffix "xlsx" to a chosen name that has no suffix of its own.
    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    SaveDialog1->setDefaultSuffix(QStringLiteral("xlsx"));
    SaveDialog1->setOption(QFileDialog::DontUseNativeDialog, true);

    setFixedSize(489, 168);
    connect(b_arquivo, &QToolButton::clicked, this,
            vui::guarded([this](bool) { b_arquivoClick(); }));
}

TF_RelatorioExportar::~TF_RelatorioExportar()
{
    destroyForm();
}

void TF_RelatorioExportar::FormCreate()
{
    TF_Consult_Form5::FormCreate();
    // The print form's parent is the application window, not this dialog, so Qt does not delete it
    // with the dialog; FormDestroy deletes it instead.
    m_exportador = new TF_Print_Form5(vui::application().ensureWindow());
    m_exportador->setObjectName(QStringLiteral("F_Print_Form5_Exportar"));
}

void TF_RelatorioExportar::FormDestroy()
{
    // The base hook runs first, as the header of the single form asks of every override, and the
    // exporter pointer is cleared so nothing uses it after deletion.
    TF_Consult_Form5::FormDestroy();
    delete m_exportador;
    m_exportador = nullptr;
}

void TF_RelatorioExportar::FormShow()
{
    TF_Consult_Form5::FormShow();
    // Each show resets the format to the first item, "Excel", while the path keeps whatever the
    // last show left in it.
    cxComboFormaExportar->setCurrentIndex(0);
}

int TF_RelatorioExportar::formaExportar() const
{
    return cxComboFormaExportar->findText(cxComboFormaExportar->currentText(),
                                          Qt::MatchFixedString);
}

void TF_RelatorioExportar::b_arquivoClick()
{
    // A cancelled dialog or an empty selection leaves the path edit unchanged.
    if (SaveDialog1->exec() != QDialog::Accepted)
        return;
    const QStringList files = SaveDialog1->selectedFiles();
    if (!files.isEmpty())
        caminho->setText(files.first());
}

void TF_RelatorioExportar::B_LocalizaClick()
{
    // The base click runs first, so whatever it does happens even when the path turns out to be
    // empty.
    TF_Consult_Form5::B_LocalizaClick();
    const QString path = caminho->text();
    if (path.isEmpty()) {
        vui::messageDlg(QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por "
                                       "favor, verifique!"),
                        vui::DlgType::Information, vui::DlgButtons::Ok);
        // The focus goes to the empty path so the user can type it right away.
        caminho->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Index 0 sends the query to the Excel exporter with the path as typed; any other index, -1
    // included, sends the report to the PDF exporter, e.g. "c:/rel/vendas" becomes
    // "c:/rel/vendas.pdf".
    if (formaExportar() == 0)
        m_exportador->exportar_excel2(Q_Registro, path);
    else
        m_exportador->exportar_pdf(ppRelatorio, path + QStringLiteral(".pdf"));
}
