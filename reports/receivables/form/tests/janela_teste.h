#pragma once
// Test support of the report window: a small VELTO database shared as "Data_Base", the
// lookup dialogs, the window shown and active, a recorder of message boxes and of failures
// that reached the error handler, and a driver for the modal lookup dialog.
#include <gtest/gtest.h>

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

#include "base_teste.h"
#include "f_rtituloreceberaberto.h"
#include "message_dialog.h"

class TF_PesquisaGlobal5;
class TRadioGroup;

// Clicks an item of a radio group on its caption, as a user does.
void clicaItem(TRadioGroup* grupo, int item);
// The text of a PDF file as pdftotext lays it out; empty when it cannot be read.
QString textoPdf(const QString& arquivo);

// What the lookup dialog showed when it opened.
struct PesquisaVista {
    bool abriu = false;
    QStringList colunas;   // the grid's field names, in order
    QStringList linhas;    // the first column of every row
    QString campo;         // ComboBox1's preselected field
    QString operador;      // ComboBox2's preselected comparison
};

// Acts on F_PesquisaGlobal5 once it shows: records what it shows, then chooses the row
// whose first column reads `escolha` (OK), or cancels when `escolha` is empty.
class NaPesquisa {
public:
    explicit NaPesquisa(QString escolha);
    ~NaPesquisa();
    const PesquisaVista& vista() const { return m_vista; }

private:
    QString m_escolha;
    PesquisaVista m_vista;
    QTimer m_timer;
    int m_ticks = 0;
};

// Sample rows on top of the reference rows of BaseTeste:
//   companies 1 "EMPRESA 1", 2 "EMPRESA 2", 100 "EMPRESA CEM";
//   regions 1 NORTE (agent 1), 2 SUL (agent 2); agents 1 AGENTE UM, 2 AGENTE DOIS;
//   head office "100" (client 10, MATRIZ NORTE, region 1, agent 1) with branch "111"
//   (client 1); head office "200" (client 20, MATRIZ SUL, region 2, agent 2) with branch
//   "201" (client 21); banks 1 BANCO UM, 2 BANCO DOIS; borderos 7 (company 1, bank) and
//   8 (company 2, factoring).
class JanelaTeste : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Restricted user (VISUALIZAR_REGIOES 0) seeing only region 1.
    void usuarioRestrito();
    // Shows the window (FormShow runs) and makes it the active window.
    void abreJanela();

    // Focus into a field, select its text and type; Tab leaves it.
    void digita(QWidget* campo, const QString& texto);
    void sai(QWidget* campo);
    QWidget* foco() const;

    QList<vui::ShownMessage> mensagens() const { return vui::shownMessages(); }
    QStringList erros() const { return m_erros; }

    std::unique_ptr<BaseTeste> base;
    std::unique_ptr<TF_RTituloReceberAberto> janela;
    QStringList m_erros;
};
