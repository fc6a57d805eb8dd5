// The report run under real faults of its database in the middle of producing the pages:
// the database file removed, and the host's connection closed. The real engine, file and
// window; the fault strikes once the progress window shows.
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "db/database.h"
#include "db/velto_db.h"
#include "f_preview.h"
#include "f_progresso.h"
#include "janela_teste.h"
#include "report.h"

namespace {

// Runs `acao` once, as soon as the progress window of a run shows, and records where the
// production stood then.
class NoMeioDaProducao {
public:
    explicit NoMeioDaProducao(std::function<void()> acao) : m_acao(std::move(acao))
    {
        TF_Progresso::setEspera(0);
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* p = qobject_cast<TF_Progresso*>(w);
                if (!p || !p->isVisible()) continue;
                m_timer.stop();
                m_onde = p->progresso();
                ++m_vezes;
                m_acao();
                return;
            }
        });
        m_timer.start();
    }
    ~NoMeioDaProducao() { TF_Progresso::setEspera(500); }
    int vezes() const { return m_vezes; }
    const vrep::Report::Progress& onde() const { return m_onde; }

private:
    std::function<void()> m_acao;
    QTimer m_timer;
    int m_vezes = 0;
    vrep::Report::Progress m_onde;
};

// Closes the preview window as soon as it shows, counting how often it did.
class FechaPreview {
public:
    FechaPreview()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* p = qobject_cast<TF_Preview*>(QApplication::activeModalWidget());
            if (!p) return;
            ++m_vezes;
            p->close();
        });
        m_timer.start();
    }
    int vezes() const { return m_vezes; }

private:
    QTimer m_timer;
    int m_vezes = 0;
};

// The window over a database with 60 open titles in index 2 (the detailed design, whose
// band handlers open the per-group summaries while the pages are produced) of two
// clients. The printer writes PDF files into a temporary folder.
class Falhas : public JanelaTeste {
protected:
    void SetUp() override
    {
        JanelaTeste::SetUp();
        if (base->arquivo().rfind("postgres", 0) == 0)
            GTEST_SKIP() << "faults of a database file";
        ASSERT_TRUE(pasta.isValid());
        vrep::Report::setPrinterFactory([this] {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pasta.filePath(QStringLiteral("impresso%1.pdf").arg(pdfs.size() + 1)));
            pdfs.append(p->outputFileName());
            return p;
        });
        vrep::Report::setPrintDialogHandler([](QPrinter&, vrep::Report&) { return true; });
        for (int i = 1; i <= 60; ++i)
            base->titulo({.cliente = i % 2 ? 1 : 10, .numero = "TIT-" + std::to_string(i), .indice = 2});
        abreJanela();
        for (auto [campo, data] : {std::pair{janela->AdrockDateTimeEdit1, "01012024"},
                                   std::pair{janela->AdrockDateTimeEdit2, "31122024"}}) {
            digita(campo, QString::fromLatin1(data));
            sai(campo);
        }
    }

    void TearDown() override
    {
        janela.reset();
        vrep::Report::setPrintDialogHandler({});
        vrep::Report::setPrinterFactory({});
        JanelaTeste::TearDown();
        if (novaConexao) velto_db_close(novaConexao);
    }

    void imprime() { QTest::mouseClick(janela->B_Imprime, Qt::LeftButton); }
    void visualiza() { QTest::mouseClick(janela->B_Visualiza, Qt::LeftButton); }

    // The last run printed every title into a complete file.
    void esperaImpressoCompleto()
    {
        ASSERT_FALSE(pdfs.isEmpty());
        const QString texto = textoPdf(pdfs.last());
        for (const char* t : {"TIT-1 ", "TIT-2 ", "TIT-59", "TIT-60", "CLIENTE 10", "Resumo Geral"})
            EXPECT_TRUE(texto.contains(QLatin1String(t))) << t << "\n" << texto.toStdString();
    }

    void esperaJanelaLivre()
    {
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(janela->findChildren<TF_Preview*>().isEmpty());
        EXPECT_FALSE(janela->botaoClicado());
        EXPECT_TRUE(janela->isEnabled());
    }

    QTemporaryDir pasta;
    QStringList pdfs;
    velto_db_handle* novaConexao = nullptr;
};

// An unlinked file stays open for the connection that has it: the engine reads it through
// the open handle, so the run that was producing pages ends normally with every title, and
// so do the next ones (they write only the session's IN-list table). Nothing recreates a
// file at the old path; a write into a stored table is refused as read-only.
TEST_F(Falhas, ArquivoDoBancoRemovidoDuranteAProducaoOExecucaoSegueNoArquivoAberto)
{
    const QString arquivo = QString::fromStdString(base->arquivo());
    NoMeioDaProducao falha([&] { ASSERT_EQ(::unlink(QFile::encodeName(arquivo).constData()), 0); });
    imprime();
    ASSERT_EQ(falha.vezes(), 1);
    EXPECT_EQ(falha.onde().rowCount, 60);
    EXPECT_LT(falha.onde().rowsRead, falha.onde().rowCount);
    EXPECT_FALSE(QFileInfo::exists(arquivo));
    EXPECT_TRUE(erros().isEmpty()) << erros().join('\n').toStdString();
    EXPECT_TRUE(mensagens().isEmpty());
    ASSERT_EQ(pdfs.size(), 1);
    esperaImpressoCompleto();
    esperaJanelaLivre();

    // The next runs, preview and print, still read the open file.
    FechaPreview preview;
    visualiza();
    EXPECT_EQ(preview.vezes(), 1);
    imprime();
    ASSERT_EQ(pdfs.size(), 2);
    esperaImpressoCompleto();
    EXPECT_TRUE(erros().isEmpty()) << erros().join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(arquivo)) << "a new empty database was created at the old path";
    esperaJanelaLivre();
    // The run writes only the session's own IN-list table; a write into a stored table of
    // the removed file is refused, so nothing is written where no one will find it.
    try {
        base->exec("INSERT INTO VELTO_FIN.BANCO VALUES (9, 'BANCO NOVE')");
        ADD_FAILURE() << "a write into the removed file went through";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QLatin1String("ORA-16000"))) << e.what();
    }
}

// The host closes the connection it lent while the pages are produced: the next database
// access of the run fails, the run ends at the error handler with the engine's message,
// nothing is previewed or written, and once the host lends a new connection the next run
// prints every title.
class ConexaoFechada : public Falhas, public ::testing::WithParamInterface<bool> {};

TEST_P(ConexaoFechada, TerminaNoTratadorSemSaidaEAProximaExecucaoImprime)
{
    const bool imprimindo = GetParam();
    NoMeioDaProducao falha([&] { ASSERT_EQ(velto_db_close(base->handle()), 0); });
    FechaPreview preview;
    if (imprimindo) imprime();
    else visualiza();
    ASSERT_EQ(falha.vezes(), 1);
    EXPECT_LT(falha.onde().rowsRead, falha.onde().rowCount);
    ASSERT_EQ(erros().size(), 1);
    EXPECT_TRUE(erros().first().contains(QLatin1String("was closed by its owner")))
        << erros().first().toStdString();
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(preview.vezes(), 0);
    EXPECT_EQ(pdfs.size(), imprimindo ? 1 : 0);
    for (const QString& p : pdfs) EXPECT_FALSE(QFileInfo::exists(p)) << p.toStdString();
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    esperaJanelaLivre();

    // Without a connection the next run says so too.
    imprime();
    ASSERT_EQ(erros().size(), 2);
    EXPECT_TRUE(erros().last().contains(QLatin1String("Data_Base"))) << erros().last().toStdString();

    // The host connects again and lends the new connection.
    novaConexao = velto_db_open(base->arquivo().c_str(), "VELTO");
    ASSERT_NE(novaConexao, nullptr) << velto_db_last_error();
    vdb::Database::find("Data_Base")->attachHandle(novaConexao);
    imprime();
    EXPECT_EQ(erros().size(), 2) << erros().join('\n').toStdString();
    esperaImpressoCompleto();
    esperaJanelaLivre();
}

INSTANTIATE_TEST_SUITE_P(Botao, ConexaoFechada, ::testing::Values(true, false),
                         [](const auto& i) { return std::string(i.param ? "Imprime" : "Visualiza"); });

}  // namespace
