// The exports under real faults of the file system: the sheet (the workbook on its own, the
// by-text export, the typed export) and the PDF of a report, written over an old file of the
// same name into a folder nobody may write in, and onto a disk that fills up partway (a file
// size limit on the process). Each ends with a readable message, the old file stays byte
// for byte and no temporary file is left in the folder.
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <csignal>
#include <functional>
#include <stdexcept>

#include "db/query.h"
#include "f_print_form5.h"
#include "print_test_support.h"
#include "test_database.h"
#include "xlsx_book.h"

using printtest::MessageAnswers;

namespace {

const QByteArray kAntigo = QByteArrayLiteral("conteudo anterior\n\x01\x02 bytes que ficam");

// The file system refuses what the process writes while one of these lives.
class Falha {
public:
    virtual ~Falha() = default;
};

// The folder is read-only, and the superuser's file access right is dropped for this
// thread (its file-system user becomes "nobody"), so the mode binds it too.
class PastaSomenteLeitura : public Falha {
public:
    explicit PastaSomenteLeitura(const QString& pasta) : m_pasta(pasta)
    {
        QFile::setPermissions(m_pasta, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                           QFile::ExeGroup | QFile::ReadOther |
                                           QFile::ExeOther);
        if (::geteuid() == 0) m_anterior = ::setfsuid(65534);
    }
    ~PastaSomenteLeitura() override
    {
        if (m_anterior >= 0) ::setfsuid(static_cast<uid_t>(m_anterior));
        QFile::setPermissions(m_pasta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

private:
    QString m_pasta;
    int m_anterior = -1;
};

// No file of the process may grow beyond a few kilobytes: the disk is full for whatever
// is written now (the old file is smaller and is not touched).
class DiscoCheio : public Falha {
public:
    DiscoCheio()
    {
        ::getrlimit(RLIMIT_FSIZE, &m_anterior);
        m_sinal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = m_anterior;
        limite.rlim_cur = 2048;
        ::setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~DiscoCheio() override
    {
        ::setrlimit(RLIMIT_FSIZE, &m_anterior);
        std::signal(SIGXFSZ, m_sinal);
    }

private:
    rlimit m_anterior{};
    void (*m_sinal)(int) = nullptr;
};

enum class TipoFalha { PastaSemEscrita, DiscoCheio };

const char* const kTitulos = R"SQL(
CREATE TABLE TITULO (DOCUMENTO VARCHAR(20), CLIENTE VARCHAR(40), VALOR NUMBER(15,2));
INSERT INTO TITULO VALUES ('000123', 'Alfa Ltda', 1234.5);
INSERT INTO TITULO VALUES ('A-77', 'Beta', -20);
)SQL";

class FalhasExportacao : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        arquivo = pasta.filePath(QStringLiteral("antigo"));
        printtest::writeFile(arquivo, kAntigo);
        db = std::make_unique<TestDatabase>("Data_Base", kTitulos);
        consulta.setSqlText("SELECT * FROM TITULO ORDER BY ROWID");
        consulta.open();
        dados = printtest::clientRows(300);
        printtest::setUpReport(relatorio, *dados);
        vrep::Report::setPrintDialogHandler([](QPrinter&, vrep::Report&) { return false; });
        TF_Print_Form5::setUrlOpener([](const QUrl&) { return true; });
    }
    void TearDown() override
    {
        TF_Print_Form5::setUrlOpener(nullptr);
        vrep::Report::setPrintDialogHandler(nullptr);
    }

    std::unique_ptr<Falha> falha(TipoFalha tipo)
    {
        if (tipo == TipoFalha::PastaSemEscrita)
            return std::make_unique<PastaSomenteLeitura>(pasta.path());
        return std::make_unique<DiscoCheio>();
    }

    void esperaArquivoAntigoIntacto()
    {
        EXPECT_EQ(printtest::readFile(arquivo), kAntigo);
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{QStringLiteral("antigo")});
    }

    QTemporaryDir pasta;
    QString arquivo;
    std::unique_ptr<TestDatabase> db;
    vdb::Query consulta{"Data_Base"};
    std::unique_ptr<vrep::MemoryPipeline> dados;
    vrep::Report relatorio{QStringLiteral("ppRelatorio")};
    TF_Print_Form5 form;
};

// A workbook bigger than the limit of DiscoCheio.
XlsxBook livroGrande()
{
    XlsxBook livro(QStringLiteral("Planilha1"));
    for (int r = 0; r < 400; ++r) {
        livro.setText(r, 0, QStringLiteral("Cliente número %1 com um nome comprido").arg(r));
        livro.setNumber(r, 1, r * 1.25);
        livro.setDateTime(r, 2, 45356 + r);
    }
    return livro;
}

struct Resultado {
    QString erro;             // the text of what reached the caller
    QStringList mensagens;    // the message boxes shown
};

struct CasoExportacao {
    const char* nome;
    // Runs the export into `arquivo`, answering Yes to the overwrite question.
    std::function<void(FalhasExportacao&, const QString& arquivo)> exporta;
    // What the user reads: a part of the error or of the one message box shown.
    QString mensagem;
    bool porCaixa;  // the message comes in a message box (the export catches its failure)
};

const QString kErroGerar = QStringLiteral(
    "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou "
    "OpenOffice.");

class Exportacao : public FalhasExportacao,
                   public ::testing::WithParamInterface<std::tuple<CasoExportacao, TipoFalha>> {};

TEST_P(Exportacao, MensagemClaraEArquivoAntigoIntacto)
{
    const auto& [caso, tipo] = GetParam();
    MessageAnswers respostas(vui::DlgResult::Yes);
    Resultado r;
    {
        const auto f = falha(tipo);
        try {
            caso.exporta(*this, arquivo);
        } catch (const std::exception& e) {
            r.erro = QString::fromUtf8(e.what());
        }
    }
    for (const vui::ShownMessage& m : respostas.shown()) r.mensagens.append(m.text);
    if (caso.porCaixa) {
        EXPECT_TRUE(r.erro.isEmpty()) << r.erro.toStdString();
        EXPECT_EQ(r.mensagens.value(r.mensagens.size() - 1), caso.mensagem)
            << r.mensagens.join('\n').toStdString();
    } else {
        EXPECT_TRUE(r.erro.contains(caso.mensagem)) << r.erro.toStdString();
        // The message names the file or its folder.
        EXPECT_TRUE(r.erro.contains(arquivo) || r.erro.contains(pasta.path()))
            << r.erro.toStdString();
    }
    // Nothing claims success.
    for (const QString& m : r.mensagens)
        EXPECT_FALSE(m.contains(QStringLiteral("sucesso")) || m.contains(QStringLiteral("concluída")))
            << m.toStdString();
    esperaArquivoAntigoIntacto();

    // Without the fault the same export replaces the old file.
    vui::clearShownMessages();
    caso.exporta(*this, arquivo);
    EXPECT_NE(printtest::readFile(arquivo), kAntigo);
    EXPECT_GT(QFile(arquivo).size(), 2048);
}

const CasoExportacao kExportacoes[] = {
    {"Planilha",
     [](FalhasExportacao&, const QString& a) { livroGrande().save(a); },
     QStringLiteral("Não foi possível gravar"), false},
    {"PlanilhaPorTexto",
     [](FalhasExportacao& t, const QString& a) { t.form.exportar_excel(&t.consulta, a, 0); },
     QStringLiteral("Não foi possível gravar"), false},
    {"PlanilhaTipada",
     [](FalhasExportacao& t, const QString& a) { t.form.exportar_excel2(&t.consulta, a); },
     kErroGerar, true},
    {"Pdf",
     [](FalhasExportacao& t, const QString& a) { t.form.exportar_pdf(&t.relatorio, a); },
     QStringLiteral("Não foi possível gravar o arquivo"), false},
};

INSTANTIATE_TEST_SUITE_P(
    Casos, Exportacao,
    ::testing::Combine(::testing::ValuesIn(kExportacoes),
                       ::testing::Values(TipoFalha::PastaSemEscrita, TipoFalha::DiscoCheio)),
    [](const auto& i) {
        return std::string(std::get<0>(i.param).nome) +
               (std::get<1>(i.param) == TipoFalha::PastaSemEscrita ? "_PastaSemEscrita"
                                                                   : "_DiscoCheio");
    });

}  // namespace
