#pragma once
// The progress of a report production: rows read and pages laid out, then pages sent to
// the device, with a "Cancelar" button that stops the production. The window shows only
// when the production takes more than a moment.
//
//     ExecutaComProgresso(this, relatorio, [&] { relatorio.print(); });
//
// While it shows, the window is modal and events keep flowing (a few times a second, from
// the report's progress calls), so the click on "Cancelar" is seen.
#include <QDialog>
#include <QElapsedTimer>
#include <functional>
#include <iosfwd>

#include "report.h"

class QLabel;
class QPushButton;

class TF_Progresso : public QDialog {
    Q_OBJECT
public:
    // Installs itself as the report's progress handler until destroyed.
    explicit TF_Progresso(vrep::Report& report, QWidget* parent = nullptr);
    ~TF_Progresso() override;

    // The report's progress: shows the window once the delay has passed, updates the
    // counts and lets pending events run.
    void atualizar(const vrep::Report::Progress& progresso);
    // Stops the production at its next row or page.
    void B_CancelarClick();

    const vrep::Report::Progress& progresso() const { return m_ultimo; }
    bool cancelado() const { return m_cancelado; }

    // How long a production runs before the window shows (default 500 ms).
    static void setEspera(int milissegundos);
    static int espera();

    QLabel* L_Linhas = nullptr;
    QLabel* L_Paginas = nullptr;
    QPushButton* B_Cancelar = nullptr;

protected:
    void reject() override;  // Esc and the close box cancel as the button does

private:
    vrep::Report& m_report;
    vrep::Report::ProgressHandler m_anterior;
    int m_intervaloAnterior = 0;
    vrep::Report::Progress m_ultimo;
    QElapsedTimer m_relogio;
    bool m_cancelado = false;
    bool m_terminou = false;
};

// How a production shows its progress: the window above, lines on a text stream (a
// terminal's), or not at all.
enum class ModoProgresso { Janela, Texto, Nenhum };
// `saida` is the stream of ModoProgresso::Texto.
void DefineModoProgresso(ModoProgresso modo, std::ostream* saida = nullptr);
ModoProgresso ModoProgressoAtual();

// Runs `execucao` (a production of `report`: its preview, print or file) with the progress
// of the current mode. A production cancelled by its user ends as a silent abort
// (vui::SilentAbort): no message, nothing shown, printed or written.
void ExecutaComProgresso(QWidget* dono, vrep::Report& report,
                         const std::function<void()>& execucao);
