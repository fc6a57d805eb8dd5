/*
 * Shows report progress in a delayed modal window, on a text stream, or not at all, with the mode
 * chosen globally by DefineModoProgresso. ExecutaComProgresso runs the given work after hooking
 * the report's progress handler for that mode. TF_Progresso and HandlerGuard each save the
 * report's previous handler and interval and restore them when destroyed. The window appears only
 * after g_espera milliseconds and lets events run on each callback; its Cancelar button, or
 * closing it, asks the report to cancel, and the resulting ReportCancelled becomes a silent abort.
 */
#include "f_progresso.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <ostream>

#include "report_error.h"
#include "ui/event_dispatch.h"

namespace {

// Delay in milliseconds before any progress shows, shared by both modes and by every window.
int g_espera = 500;
ModoProgresso g_modo = ModoProgresso::Janela;
std::ostream* g_saida = nullptr;

// Events run at most this often while the window shows.
constexpr int kIntervaloJanela = 50;
// A terminal line is rewritten at most this often.
constexpr int kIntervaloTexto = 250;

QString textoLinhas(const vrep::Report::Progress& p)
{
    return QStringLiteral("Linhas lidas: %1 de %2").arg(p.rowsRead).arg(p.rowCount);
}

QString textoPaginas(const vrep::Report::Progress& p)
{
    // Once output has started, the text counts output pages against laid-out ones; before that it
    // counts only laid-out pages, e.g. "Páginas montadas: 4".
    if (p.pagesOutput > 0)
        return QStringLiteral("Páginas enviadas: %1 de %2").arg(p.pagesOutput).arg(p.pagesLaidOut);
    return QStringLiteral("Páginas montadas: %1").arg(p.pagesLaidOut);
}

// Restores the report's progress handler and interval when the run ends.
class HandlerGuard {
public:
    explicit HandlerGuard(vrep::Report& r)
        : m_report(r), m_handler(r.progressHandler()), m_interval(r.progressInterval())
    {
    }
    ~HandlerGuard()
    {
        // Runs on every exit from the text mode, including an exception, so the report never keeps
        // a handler that refers to a finished call.
        m_report.setProgressHandler(m_handler);
        m_report.setProgressInterval(m_interval);
    }

private:
    vrep::Report& m_report;
    vrep::Report::ProgressHandler m_handler;
    int m_interval;
};

}  // namespace

TF_Progresso::TF_Progresso(vrep::Report& report, QWidget* parent)
    : QDialog(parent), m_report(report), m_anterior(report.progressHandler()),
      m_intervaloAnterior(report.progressInterval())
{
    setObjectName(QStringLiteral("F_Progresso"));
    setWindowTitle(report.name().isEmpty() ? QStringLiteral("Relatório") : report.name());
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    L_Linhas = new QLabel(textoLinhas(m_ultimo), this);
    L_Linhas->setObjectName(QStringLiteral("L_Linhas"));
    L_Paginas = new QLabel(textoPaginas(m_ultimo), this);
    L_Paginas->setObjectName(QStringLiteral("L_Paginas"));
    B_Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    B_Cancelar->setObjectName(QStringLiteral("B_Cancelar"));
    layout->addWidget(L_Linhas);
    layout->addWidget(L_Paginas);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(B_Cancelar);
    botoes->addStretch();
    layout->addLayout(botoes);
    setMinimumWidth(320);
    connect(B_Cancelar, &QPushButton::clicked, this, vui::guarded([this] { B_CancelarClick(); }));

    // The clock starts at construction, so the delay counts from the start of the run.
    m_relogio.start();
    m_report.setProgressInterval(kIntervaloJanela);
    m_report.setProgressHandler([this](const vrep::Report::Progress& p) { atualizar(p); });
}

TF_Progresso::~TF_Progresso()
{
    // Restores the saved handler and interval even when the run threw, because the window lives on
    // the caller's stack.
    m_report.setProgressHandler(m_anterior);
    m_report.setProgressInterval(m_intervaloAnterior);
}

void TF_Progresso::setEspera(int milissegundos)
{
    g_espera = milissegundos;
}

int TF_Progresso::espera()
{
    return g_espera;
}

void TF_Progresso::atualizar(const vrep::Report::Progress& progresso)
{
    m_ultimo = progresso;
    // A finished production followed by a callback with no rows read and no pages laid out counts
    // as a new production, and the delay starts again.
    if (m_terminou && !progresso.finished && progresso.rowsRead == 0 &&
        progresso.pagesLaidOut == 0) {
        // Another production of the same run (printing from the preview): shown as the
        // first was.
        m_terminou = false;
        m_relogio.restart();
    }
    // Hides on finish; later callbacks of the same production return early while m_terminou holds.
    if (progresso.finished) {
        // The pages are complete: the preview (or nothing) follows.
        m_terminou = true;
        hide();
        return;
    }
    if (!isVisible()) {
        if (m_terminou)
            return;
        if (m_relogio.elapsed() < g_espera)
            return;
        show();
        raise();
    }
    L_Linhas->setText(textoLinhas(progresso));
    L_Paginas->setText(textoPaginas(progresso));
    // The report calls at most once per interval: the events of the window (and a click
    // on "Cancelar") run here.
    QApplication::processEvents(QEventLoop::AllEvents, kIntervaloJanela);
}

void TF_Progresso::B_CancelarClick()
{
    // Repeated clicks or closes cancel only once.
    if (m_cancelado)
        return;
    m_cancelado = true;
    B_Cancelar->setEnabled(false);
    L_Paginas->setText(QStringLiteral("Cancelando..."));
    m_report.cancel();
}

void TF_Progresso::reject()
{
    // Closing the window, by Escape or the close button, cancels the run instead of just hiding
    // the dialog.
    B_CancelarClick();
}

void DefineModoProgresso(ModoProgresso modo, std::ostream* saida)
{
    g_modo = modo;
    // Text mode without a stream falls back to Nenhum, so ExecutaComProgresso never dereferences a
    // null stream.
    g_saida = modo == ModoProgresso::Texto ? saida : nullptr;
    if (g_modo == ModoProgresso::Texto && !g_saida)
        g_modo = ModoProgresso::Nenhum;
}

ModoProgresso ModoProgressoAtual()
{
    return g_modo;
}

void ExecutaComProgresso(QWidget* dono, vrep::Report& report,
                         const std::function<void()>& execucao)
{
    try {
        if (g_modo == ModoProgresso::Janela) {
            // The window exists only for this call, and its destructor restores the report's
            // handler even when execucao throws.
            TF_Progresso janela(report, dono);
            execucao();
        } else if (g_modo == ModoProgresso::Texto) {
            HandlerGuard guarda(report);
            std::ostream& saida = *g_saida;
            bool escreveu = false;
            QElapsedTimer relogio;
            relogio.start();
            report.setProgressInterval(kIntervaloTexto);
            report.setProgressHandler([&](const vrep::Report::Progress& p) {
                // Nothing is written until the delay has passed; once a line has appeared, every
                // later callback rewrites it.
                if (!escreveu && relogio.elapsed() < g_espera)
                    return;
                // The carriage return goes back to the start of the line and the ANSI
                // erase-to-end-of-line sequence clears the rest, so shorter text leaves no
                // leftover characters.
                saida << '\r' << textoLinhas(p).toStdString() << ", "
                      << textoPaginas(p).toStdString() << "\x1b[K" << std::flush;
                escreveu = true;
            });
            try {
                execucao();
            } catch (...) {
                // Ends the progress line before rethrowing, so later output starts on a fresh
                // line.
                if (escreveu)
                    saida << '\n' << std::flush;
                throw;
            }
            if (escreveu)
                saida << '\n' << std::flush;
        } else {
            execucao();
        }
    } catch (const vrep::ReportCancelled&) {
        vui::abortSilently();
    }
}
