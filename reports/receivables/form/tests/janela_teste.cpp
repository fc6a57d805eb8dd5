/*
 * Implements the fixture and helpers declared in janela_teste.h. SetUp builds a VELTO test base
 * with sample companies, regions, banks, entities, clients and borderos, creates the lookup
 * dialogs, and installs a message responder that answers Ok and an exception handler that records
 * texts into m_erros. TearDown removes them in reverse order. abreJanela creates and activates the
 * window, and digita, sai and foco then drive the keyboard. NaPesquisa polls from a timer for the
 * lookup dialog, so the dialog can be read and answered while the test's own click or key is still
 * waiting for it to close.
 */
#include "janela_teste.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "data_grid.h"
#include "db/field.h"
#include "event_dispatch.h"
#include "lookup_instances.h"

void clicaItem(TRadioGroup* grupo, int item)
{
    QRadioButton* b = grupo->button(item);
    ASSERT_NE(b, nullptr);
    // The click lands 6 pixels from the left edge at mid height, at the start of the button's own
    // area, so it does not depend on how wide the button is.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

NaPesquisa::NaPesquisa(QString escolha) : m_escolha(std::move(escolha))
{
    // The timer polls every 5 ms.
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        TF_PesquisaGlobal5* dlg = F_PesquisaGlobal5;
        if (!dlg || !dlg->isVisible()) {
            // After 1000 idle ticks (about 5 s) polling stops, so a lookup that never opens leaves
            // abriu false instead of polling forever.
            if (++m_ticks > 1000) m_timer.stop();
            return;
        }
        m_timer.stop();
        m_vista.abriu = true;
        // While the dialog is open, its query is read: field names become colunas, and the
        // first-column text of each row becomes linhas.
        vdb::Query& q = *dlg->Query;
        for (int c = 0; c < q.fieldCount(); ++c)
            m_vista.colunas.append(QString::fromStdString(q.field(c).fieldName()));
        int escolhida = -1;
        for (int r = 0; r < q.recordCount(); ++r) {
            const QString t = QString::fromStdString(q.cellText(r, 0));
            m_vista.linhas.append(t);
            // Only the first row equal to m_escolha is chosen, because escolhida is set only while
            // it is still -1. An empty m_escolha matches no row and leads to Cancel.
            if (t == m_escolha && escolhida < 0) escolhida = r;
        }
        m_vista.campo = dlg->ComboBox1->currentText();
        m_vista.operador = dlg->ComboBox2->currentText();
        if (escolhida >= 0) {
            // The grid gets focus and the wanted row is made current before OK is clicked, so OK
            // takes that row.
            dlg->DBGrid1->setFocus();
            dlg->DBGrid1->setCurrentIndex(dlg->DBGrid1->model()->index(escolhida, 0));
            QTest::mouseClick(dlg->B_OK, Qt::LeftButton);
        } else {
            QTest::mouseClick(dlg->B_Cancela, Qt::LeftButton);
        }
        // If the dialog is still visible after the click, a failure is recorded and reject()
        // closes it, so the blocked call in the test can return.
        if (dlg->isVisible()) {
            ADD_FAILURE() << "the lookup dialog stayed open";
            dlg->reject();
        }
    });
    m_timer.start();
}

// The timer is stopped on destruction, so the lambda that captures this cannot run after the
// object is gone.
NaPesquisa::~NaPesquisa() { m_timer.stop(); }

void JanelaTeste::SetUp()
{
    base = std::make_unique<BaseTeste>("VELTO");
    base->exec("INSERT INTO VELTO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (100, 'EMPRESA CEM')");
    base->exec("INSERT INTO VELTO_FIN.REGIAO_REPRESENTANTE VALUES (1, 1)");
    base->exec("INSERT INTO VELTO_FIN.REGIAO_REPRESENTANTE VALUES (2, 2)");
    base->exec("INSERT INTO VELTO_FIN.BANCO VALUES (1, 'BANCO UM')");
    base->exec("INSERT INTO VELTO_FIN.BANCO VALUES (2, 'BANCO DOIS')");
    base->exec("INSERT INTO VELTO_FIN.FACTORING VALUES (3, 'FOMENTO')");
    base->exec("INSERT INTO VELTO_VEN.ENTIDADE VALUES (10, 'MATRIZ NORTE', NULL)");
    base->exec("INSERT INTO VELTO_VEN.ENTIDADE VALUES (20, 'MATRIZ SUL', NULL)");
    base->exec("INSERT INTO VELTO_VEN.ENTIDADE VALUES (21, 'FILIAL SUL', NULL)");
    base->cliente(10, "100", 1, 1, "100", 1);
    base->cliente(20, "200", 2, 1, "200", 2);
    base->cliente(21, "201", 2, 1, "200", 2);
    // Clients 1 and 10 are paired with 1, and clients 20 and 21 with 2.
    for (auto [c, r] : {std::pair{1, 1}, {10, 1}, {20, 2}, {21, 2}})
        base->exec("INSERT INTO VELTO_FIN.CLIENTE_REPRESENTANTE VALUES (" + std::to_string(c) +
                   ", " + std::to_string(r) + ")");
    // Bordero 7 belongs to company 1 through a bank, and bordero 8 to company 2 through a
    // factoring, so they differ by company and by entity type.
    base->exec("INSERT INTO VELTO_FIN.BORDERO (SEQUENCIAL_BORDERO, CODIGO_EMPRESA, CODIGO_CARTEIRA, "
               "TAXA, CODIGO_BANCO) VALUES (7, 1, 4, 1.5, 1)");
    base->exec("INSERT INTO VELTO_FIN.BORDERO (SEQUENCIAL_BORDERO, CODIGO_EMPRESA, CODIGO_CARTEIRA, "
               "TAXA, CODIGO_FACTORING) VALUES (8, 2, 5, 2.5, 3)");

    CreateLookupDialogs();
    // Every message box returns Ok at once. Clearing the record leaves mensagens() with only this
    // test's messages.
    vui::setMessageResponder([](const vui::ShownMessage&) { return vui::DlgResult::Ok; });
    vui::clearShownMessages();
    vui::setExceptionHandler([this](std::exception_ptr e) { m_erros.append(vui::exceptionText(e)); });
}

void JanelaTeste::TearDown()
{
    // The window is destroyed before the handlers and the base are reset, so anything it does
    // while closing still finds them.
    janela.reset();
    vui::setExceptionHandler({});
    vui::setMessageResponder({});
    base.reset();
}

void JanelaTeste::usuarioRestrito() { base->usuario("VELTO", 0, true, {}, {1}); }

void JanelaTeste::abreJanela()
{
    // The window is created only here, so anything changed in base before abreJanela, such as the
    // user, is already in place when it opens.
    janela = std::make_unique<TF_RTituloReceberAberto>();
    janela->show();
    QApplication::setActiveWindow(janela.get());
    // A failed ASSERT here ends only this helper, not the test that called it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
}

void JanelaTeste::digita(QWidget* campo, const QString& texto)
{
    // Back from a modal dialog the window is the active one again, as on a desktop.
    if (!janela->isActiveWindow()) {
        QApplication::setActiveWindow(janela.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    }
    campo->setFocus(Qt::TabFocusReason);
    // In a line edit, selecting all makes the typed text replace the old value. In other widgets
    // the text is typed at the cursor.
    if (auto* e = qobject_cast<QLineEdit*>(campo)) e->selectAll();
    QTest::keyClicks(campo, texto);
}

void JanelaTeste::sai(QWidget* campo) { QTest::keyClick(campo, Qt::Key_Tab); }

QWidget* JanelaTeste::foco() const { return janela->focusWidget(); }

QString textoPdf(const QString& arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    // A timeout after 20 s or a nonzero exit code gives an empty string, the same result as an
    // unreadable file.
    if (!p.waitForFinished(20000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}
