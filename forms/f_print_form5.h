#pragma once
// Base of every report window: a small fixed window whose tool bar offers "&Visualiza" and
// "&Imprime" over a filter panel that each descendant puts into clientArea().
//
// Button contract. The click handlers of B_Visualiza and B_Imprime are, as designed,
// B_VisualizaClick and B_ImprimeClick; a descendant overrides them, or binds any handler of
// its own with setOnClick() in its constructor (the receivables report binds one handler to
// both buttons and tells them apart by comparing the sender with B_Imprime). FormCreate
// captures those handlers and puts the guarded wrappers ChamaEventoVisualiza /
// ChamaEventoImprime on the buttons: a click then clears the active control (its exit
// handler runs first), is refused silently while a run is still going (BotaoClicado), and
// calls the captured handler with the clicked button as sender. Binding a handler after
// creation replaces the wrapper and loses the guard.
//
// Descendants follow the constructor pattern of the base forms (see f_single_form5.h):
//
//     TF_Foo::TF_Foo(QWidget* parent) : TF_Foo(parent, DeferCreate{}) { FormCreate(); }
//     TF_Foo::TF_Foo(QWidget* parent, DeferCreate) : TF_Print_Form5(parent, DeferCreate{})
//     { ...build the filter panel, bind handlers... }
//
// Exports: exportar_excel (the rows of a query with numbers, dates and texts told apart by
// their text), exportar_excel2 (typed cells, sheet "Relatório"), exportar_pdf (a report to a
// PDF file), exportar_relatorio (the export dialog TF_RelatorioExportar) and abrir_planilha
// (a saved sheet in the desktop's spreadsheet program).
#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "xlsx_book.h"

class QAbstractButton;
class QFrame;
class QPrintDialog;
class QPrinter;
class QToolButton;
class QUrl;

namespace vdb {
class Query;
}
namespace vrep {
class Report;
}
namespace vui {
class LangTranslator;
}
namespace Ui {
class TF_Print_Form5;
}

class TF_Print_Form5 : public QDialog {
    Q_OBJECT
public:
    // A click handler; Sender is the clicked button.
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    explicit TF_Print_Form5(QWidget* parent = nullptr);
    ~TF_Print_Form5() override;

    // The area under the tool bar, for the descendant's filter panel.
    QWidget* clientArea() const;
    // Sets the client area of the fixed-size window (481 x 199 as designed).
    void setClientSize(int width, int height);

    // The click handler currently bound to a button of this window (empty when none).
    TNotifyEvent OnClick(QAbstractButton* button) const;
    void setOnClick(QAbstractButton* button, TNotifyEvent handler);

    // Extension points: they do nothing here; a descendant's override calls them first.
    virtual void B_VisualizaClick(QObject* Sender);
    virtual void B_ImprimeClick(QObject* Sender);
    // Closes the window.
    virtual void B_SairClick(QObject* Sender);
    // Spare handlers a descendant may bind: close the window / printer set-up.
    void ToolButton6Click(QObject* Sender);
    void B_ConfiguraClick(QObject* Sender);

    // The guarded wrappers on B_Visualiza and B_Imprime.
    void ChamaEventoVisualiza(QObject* Sender);
    void ChamaEventoImprime(QObject* Sender);
    // True exactly while a guarded click runs.
    bool botaoClicado() const { return BotaoClicado; }

    // Shows Report in a new preview window and releases the window afterwards, also when
    // the preview fails (the failure then reaches the caller).
    void Preview(QObject* Sender, vrep::Report* Report);

    // Rows of Q_Registro into a new workbook saved as `caminho`: header row with the field
    // names (only when there are rows), then one row per record; a value whose text reads
    // as a number is a number, else one that reads as a date is a date, else text. Only the
    // first NumeroTotalColunas fields (all when 0). Asks before overwriting; reports
    // success. Failures reach the caller.
    void exportar_excel(vdb::Query* Q_Registro, const QString& caminho, int NumeroTotalColunas);
    // Rows of Q_Registro into sheet "Relatório" of XLS, saved as `caminho` (overwritten
    // without asking): typed cells, header row always. Offers to open the sheet. A failure
    // only shows the "Erro ao Gerar Arquivo! ..." message.
    void exportar_excel2(vdb::Query* Q_Registro, const QString& caminho);
    // Prints ppRelatorio to the PDF file `caminho`; asks before overwriting; reports success.
    // The report keeps the "PDFFile" device afterwards.
    void exportar_pdf(vrep::Report* ppRelatorio, const QString& caminho);
    // Shows the export dialog modally for this query and report.
    void exportar_relatorio(vdb::Query* Q_Registro, vrep::Report* ppRelatorio,
                            int NumeroTotalColunas);

    // Opens a saved sheet with the desktop's default program, else with "soffice --calc";
    // when neither starts, a ".:: Advertência ::." message. Never raises.
    void abrir_planilha(const QString& FileName);
    // The two ways abrir_planilha tries; each throws when it cannot start its program.
    void abrir_excel(const QString& FileName);
    void abrir_openoffice(const QString& FileName);

    // How programs are started (tests replace them; an empty function restores the default:
    // QDesktopServices::openUrl, QProcess::startDetached). Program and arguments go to the
    // program as a list, never through a shell.
    using UrlOpener = std::function<bool(const QUrl& url)>;
    using ProgramStarter = std::function<bool(const QString& program, const QStringList& args)>;
    static void setUrlOpener(UrlOpener opener);
    static void setProgramStarter(ProgramStarter starter);

    // The printer set-up dialog (page-number selection enabled), created on first use.
    QPrintDialog* PrintDialog1();

    // Components of the design.
    QFrame* Panel_ToolBar = nullptr;
    QFrame* Panel_TopToolBar = nullptr;
    QFrame* ToolBar1 = nullptr;
    QFrame* Bevel_Panel = nullptr;
    QToolButton* B_Visualiza = nullptr;
    QToolButton* B_Imprime = nullptr;
    QToolButton* B_Exportar = nullptr;
    QToolButton* B_Envia = nullptr;
    QToolButton* B_Sair = nullptr;
    QFrame* ToolButton1 = nullptr;
    vui::LangTranslator* siLang_F_Print_Form5 = nullptr;
    XlsxBook XLS;

    // Slots a descendant may fill; nothing in this class reads them.
    vdb::Query* MainTable = nullptr;
    vrep::Report* ppRelatorio = nullptr;
    int QuantidadeColunas = 0;
    int forma_exportar = 0;
    QString caminho;

protected:
    struct DeferCreate {};
    // Builds the form without running FormCreate: for descendants' constructors.
    TF_Print_Form5(QWidget* parent, DeferCreate);

    // Lets pending events run, captures the buttons' handlers and installs the wrappers.
    virtual void FormCreate();
    virtual void FormShow();
    // Sees every typed character of the window before its controls (Enter is '\r');
    // setting key to QChar() keeps it from the control.
    virtual void FormKeyPress(QChar& key);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void guardedClick(const TNotifyEvent& handler, QObject* Sender);
    void setKeyPreview(bool on);
    void placeBevel();

    std::unique_ptr<Ui::TF_Print_Form5> m_ui;
    QHash<QAbstractButton*, TNotifyEvent> m_onClick;
    bool BotaoClicado = false;
    TNotifyEvent EventoVisualizaFilho;
    TNotifyEvent EventoImprimeFilho;
    std::unique_ptr<QPrinter> m_printer;
    QPrintDialog* m_printDialog = nullptr;
    bool m_keyPreview = false;
    bool m_resending = false;
    bool m_centred = false;
};
