/*
 * Builds the shell's main window: a Financeiro > Relatórios menu whose action opens the plug-in's
 * report through the PluginLoader, a Sistema > Sair action that closes the window, a centred hint
 * and the description in the status bar. The loader is held by reference, so it must outlive the
 * window; openReport passes the modal flag and shows the plug-in's error in a warning box when the
 * call fails.
 */
#include "host_window.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>

#include "plugin_loader.h"

HostWindow::HostWindow(PluginLoader& plugin, const QString& description, bool modal)
    : m_plugin(plugin), m_modal(modal)
{
    setObjectName("HostWindow");
    setWindowTitle("VELTO - Financeiro");
    resize(900, 600);
    QMenu* financeiro = menuBar()->addMenu("&Financeiro");
    QMenu* relatorios = financeiro->addMenu("&Relatórios");
    QAction* acao = relatorios->addAction(QString::fromUtf8("Relatório Títulos Receber Geral"));
    acao->setObjectName("acaoRelatorioTitulosReceber");
    connect(acao, &QAction::triggered, this, &HostWindow::openReport);
    QMenu* sistema = menuBar()->addMenu("&Sistema");
    QAction* sair = sistema->addAction("Sai&r");
    connect(sair, &QAction::triggered, this, &QWidget::close);
    auto* centro = new QLabel(QString::fromUtf8("Escolha Financeiro > Relatórios > Relatório "
                                                "Títulos Receber Geral"),
                              this);
    centro->setAlignment(Qt::AlignCenter);
    setCentralWidget(centro);
    statusBar()->showMessage(description);
}

void HostWindow::openReport()
{
    if (!m_plugin.showReport(m_modal))
        QMessageBox::warning(this, "VELTO", m_plugin.error());
}
