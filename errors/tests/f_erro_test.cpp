// The error dialog as the application exception handler: the database's translation in
// the memo, the clipboard text and the silent abort (the accounting branch has its own
// tests).
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "db_fixture.h"
#include "event_dispatch.h"
#include "f_erro.h"

namespace {

class ErroTest : public ::testing::Test {
protected:
    TempDatabase db;
    LibraryConnection conn{db};
    TF_Erro dialogo;
    int vezesMostrado = 0;

    // Closes the dialog as soon as it shows, by the given user action.
    void fechaCom(std::function<void(TF_Erro&)> acao)
    {
        QTimer::singleShot(0, &dialogo, [this, acao] {
            ASSERT_TRUE(dialogo.isVisible());
            ++vezesMostrado;
            acao(dialogo);
        });
    }
    static void clicaOk(TF_Erro& d)
    {
        QTest::mouseClick(d.findChild<QPushButton*>("SpeedButton1"), Qt::LeftButton);
    }
};

TEST_F(ErroTest, ShowsTheDatabaseTranslationAndCopiesBothTexts)
{
    const std::string tecnica = "ORA-01722: invalid number";
    fechaCom(clicaOk);
    dialogo.Translate(nullptr, tecnica);
    EXPECT_EQ(vezesMostrado, 1);
    EXPECT_EQ(dialogo.mensagemTecnica(), tecnica);
    const QString exibida = dialogo.textoExibido();
    EXPECT_FALSE(exibida.isEmpty());
    EXPECT_NE(exibida.toStdString(), tecnica) << "the database translates the message";

    dialogo.Copiarinformaestcnicas1Click();
    const QString esperado = "****** Mensagem Exibida ******\n" + exibida +
                             (exibida.endsWith('\n') ? "" : "\n") + "\n\n" +
                             QString::fromUtf8("****** Mensagem Técnica ******\n") +
                             QString::fromStdString(tecnica) + "\n";
    EXPECT_EQ(QApplication::clipboard()->text(), esperado);
    // two empty lines between the shown text and the technical heading
    EXPECT_TRUE(QApplication::clipboard()->text().contains(
        "\n\n\n" + QString::fromUtf8("****** Mensagem Técnica ******")));
}

TEST_F(ErroTest, EnterInTheMemoCloses)
{
    fechaCom([](TF_Erro& d) {
        auto* memo = d.findChild<QPlainTextEdit*>("Memo1");
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_Return);
    });
    QTimer guard;  // if Enter did not close it, close it anyway so the test ends
    guard.setSingleShot(true);
    bool forcado = false;
    QObject::connect(&guard, &QTimer::timeout, [&] {
        forcado = true;
        dialogo.reject();
    });
    guard.start(2000);
    dialogo.Translate(nullptr, std::string("ORA-01403: no data found"));
    EXPECT_FALSE(forcado);
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
}

TEST_F(ErroTest, WithoutTheDatabaseTheRawMessageStillShows)
{
    conn.database().detachHandle();
    fechaCom(clicaOk);
    dialogo.Translate(nullptr, std::string("ORA-03113: end-of-file on communication channel"));
    EXPECT_EQ(vezesMostrado, 1);
    EXPECT_EQ(dialogo.textoExibido(), "ORA-03113: end-of-file on communication channel");
    conn.database().attachHandle(db.handle());
}

TEST_F(ErroTest, SilentAbortShowsNothingThroughTheHandler)
{
    vui::setExceptionHandler([this](std::exception_ptr e) { dialogo.Translate(nullptr, e); });
    const bool terminou = vui::dispatch([] { vui::abortSilently(); });
    EXPECT_FALSE(terminou);
    EXPECT_EQ(vezesMostrado, 0);

    fechaCom(clicaOk);
    vui::dispatch([] { throw std::runtime_error("ORA-00942: table or view does not exist"); });
    EXPECT_EQ(vezesMostrado, 1);
    EXPECT_EQ(dialogo.mensagemTecnica(), "ORA-00942: table or view does not exist");
    vui::setExceptionHandler({});
}

}  // namespace
