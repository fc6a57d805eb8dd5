// The accounting branch of the exception handler over a real refused posting: the listing
// window with its grid and printed report, and the clean-up that always empties the table.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "db/date_time.h"
#include "db/engine_error.h"
#include "db/query.h"
#include "db_fixture.h"
#include "f_erro.h"
#include "f_processarcontabilizacaoinconsistencia.h"
#include "print_test_support.h"
#include "report.h"
#include "ui/application.h"
#include "ui/data_grid.h"
#include "ui/event_dispatch.h"
#include "ui/query_model.h"

namespace {

using Listagem = TF_ProcessarContabilizacaoInconsistencia;

// Windows created under and removed from the application object's owner.
class OwnerChildren : public QObject {
public:
    OwnerChildren() { vui::application().owner()->installEventFilter(this); }
    ~OwnerChildren() override
    {
        if (QWidget* o = vui::application().window())
            o->removeEventFilter(this);
    }
    int criadas = 0;
    int removidas = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::ChildAdded &&
            qobject_cast<Listagem*>(static_cast<QChildEvent*>(e)->child()))
            ++criadas;
        // At removal the child is no longer a listing (its derived part is gone).
        if (e->type() == QEvent::ChildRemoved && static_cast<QChildEvent*>(e)->child()->objectName() ==
                                                     "F_ProcessarContabilizacaoInconsistencia")
            ++removidas;
        return false;
    }
};

// Closes and records every modal window that shows while it lives, so that a window that
// should not show fails the test instead of blocking it.
class ModalWatch {
public:
    ModalWatch()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                shown << w->metaObject()->className();
                w->close();
            }
        });
        m_timer.start();
    }
    QStringList shown;

private:
    QTimer m_timer;
};

class ContabilizacaoTest : public ::testing::Test {
protected:
    TempDatabase db;
    LibraryConnection conn{db};
    TF_Erro dialogo;

    void SetUp() override
    {
        db.exec("INSERT INTO VELTO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) "
                "VALUES (7, 'Comercial Alfa Ltda')");
        db.exec("INSERT INTO VELTO.EMPRESA_USUARIO (USUARIO, CODIGO_EMPRESA) VALUES ('VELTO', 7)");
        db.exec("INSERT INTO VELTO_FIS.PLANO_CONTAS (CODIGO_EMPRESA, CONTA, DESCRICAO) "
                "VALUES (7, '1.1.1.01', 'CAIXA')");
        db.exec("INSERT INTO VELTO_FIS.PLANO_CONTAS (CODIGO_EMPRESA, CONTA, DESCRICAO) "
                "VALUES (7, '1.1.2.01', 'CLIENTES')");
        vui::setExceptionHandler([this](std::exception_ptr e) { dialogo.Translate(nullptr, e); });
    }
    void TearDown() override
    {
        vui::setExceptionHandler({});
        vdb::Query q("Data_Base");
        q.setSqlText("BEGIN VELTO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia; END;");
        q.execSql();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The session starts without a company (code 0).
    static void empresaAtual(int codigo)
    {
        if (codigo == 0)
            return;
        vdb::Query q("Data_Base");
        q.setSqlText("BEGIN VELTO.PKG_VELTO.SET_EMPRESA(:empresa); END;");
        q.paramByName("empresa").setAsInteger(codigo);
        q.execSql();
    }

    // Posts, through the library's connection, an entry the accounting refuses: a debit
    // account missing from the chart and a value that is not positive give two
    // inconsistencies. Returns the failure's message.
    static std::string lancamentoRecusado(const std::string& contaDebito = "9.9.9.99",
                                          double valor = -5)
    {
        vdb::Query q("Data_Base");
        q.setSqlText("INSERT INTO VELTO_FIS.LANCAMENTO_CONTABIL (CODIGO_EMPRESA, DATA, CHAVE, "
                     "ESPECIE, DOCUMENTO, CONTA_DEBITO, CONTA_CREDITO, VALOR) VALUES (7, "
                     "TO_DATE('02/03/2024', 'DD/MM/YYYY'), 11, 'DM', '124/1', :debito, "
                     "'1.1.2.01', :valor)");
        q.paramByName("debito").setAsString(contaDebito);
        q.paramByName("valor").setAsFloat(valor);
        try {
            q.execSql();
        } catch (const std::exception& e) {
            return e.what();
        }
        ADD_FAILURE() << "the posting was accepted";
        return {};
    }

    // Hands a failure with this message to the installed handler, as the message loop does.
    static bool falha(const std::string& mensagem)
    {
        return vui::dispatch([mensagem] { throw std::runtime_error(mensagem); });
    }

    static long long numero(const std::string& sql)
    {
        vdb::Query q("Data_Base");
        q.setSqlText(sql);
        q.open();
        return q.field(0).asInteger();
    }
    static long long linhasGravadas()
    {
        return numero("select count(*) from velto_fis.inconsistencia_contabilizacao");
    }
    static long long pendentes()
    {
        return numero("select VELTO_FIS.PKG_INCONSISTENCIA_CONTABIL.PENDENTES() from dual");
    }
    // After the branch: the table empty, nothing pending, one listing window created under
    // the application object and released once pending events ran.
    static void limpezaFeita(const OwnerChildren& dono)
    {
        EXPECT_EQ(linhasGravadas(), 0);
        EXPECT_EQ(pendentes(), 0);
        EXPECT_TRUE(F_ProcessarContabilizacaoInconsistencia.isNull());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(dono.criadas, 1);
        EXPECT_EQ(dono.removidas, 1);
    }
};

// What the listing shows of a refused posting, as the user sees it.
struct Visto {
    int linhas = -1;
    QStringList titulos;
    QList<int> larguras;
    QString rodape;
    QStringList primeiraLinha;
    QString titulo;
    QString empresa;
    QString periodo;
};

Visto olha(Listagem& w)
{
    Visto v;
    auto* grid = w.cxGrid1;
    v.linhas = grid->model()->rowCount();
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        v.titulos << grid->model()->headerData(c, Qt::Horizontal).toString();
        v.larguras << grid->columnWidth(c);
    }
    v.rodape = grid->rowCountFooterText();
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        v.primeiraLinha << grid->queryModel()->cellText(0, c);
    v.titulo = w.windowTitle();
    v.empresa = w.sEmpresaContabil;
    v.periodo = w.sPeriodoContabil;
    return v;
}

// The message of the refused posting in several wrappings: the word in the middle of a
// longer text takes the accounting branch.
struct RamoCase {
    const char* name;
    const char* antes;
    const char* depois;
};

class RamoContabil : public ContabilizacaoTest, public ::testing::WithParamInterface<RamoCase> {};

TEST_P(RamoContabil, ListsTheRecordedRowsAndEmptiesTheTable)
{
    empresaAtual(7);
    const std::string mensagem = GetParam().antes + lancamentoRecusado() + GetParam().depois;
    ASSERT_NE(mensagem.find("CTB_ONLINE"), std::string::npos);
    ASSERT_NE(mensagem.find("CTB_ONLINE"), 0u);
    EXPECT_EQ(pendentes(), 2);

    OwnerChildren dono;
    Visto visto;
    long long gravadasDuranteListagem = -1;
    bool modal = false;
    printtest::whenModal<Listagem>([&](Listagem& w) {
        modal = w.isModal();
        visto = olha(w);
        gravadasDuranteListagem = linhasGravadas();
        QTest::keyClick(w.cxGrid1, Qt::Key_Escape);  // Esc closes from the grid
    });
    falha(mensagem);

    EXPECT_TRUE(modal);
    EXPECT_EQ(gravadasDuranteListagem, 2);
    EXPECT_EQ(visto.linhas, 2);
    EXPECT_EQ(visto.titulo, QString::fromUtf8("Inconsistências Contábeis"));
    EXPECT_EQ(visto.titulos, (QStringList{"Empresa", "Data", "Chave", QString::fromUtf8("Espécie"),
                                          "Documento", QString::fromUtf8("Descrição")}));
    EXPECT_EQ(visto.larguras.mid(0, 5), (QList<int>{76, 74, 69, 126, 146}));
    EXPECT_EQ(visto.rodape, "Total:2");
    ASSERT_EQ(visto.primeiraLinha.size(), 6);
    EXPECT_EQ(visto.primeiraLinha.mid(0, 5),
              (QStringList{"7", "02/03/2024", "11", "DM", "124/1"}));
    EXPECT_EQ(visto.empresa, "COMERCIAL ALFA LTDA");
    const QString hoje = QString::fromStdString(vdb::formatDate(vdb::today()));
    EXPECT_EQ(visto.periodo, hoje + " a " + hoje);

    // Nothing of the error dialog was touched or shown.
    EXPECT_EQ(dialogo.mensagemTecnica(), "");
    EXPECT_FALSE(dialogo.isVisible());
    // Clean-up: the table is empty, nothing pending, the window released.
    limpezaFeita(dono);
}

const RamoCase kRamos[] = {
    {"AsTheDatabaseSendsIt", "", ""},
    {"InsideAStackOfErrors", "ORA-06512: at \"VELTO_FIS.TRG_LANCAMENTO\", line 4\n",
     "\nORA-06512: at line 1"},
};

INSTANTIATE_TEST_SUITE_P(Mensagens, RamoContabil, ::testing::ValuesIn(kRamos),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(ContabilizacaoTest, NoRecordedRowShowsNothingAndStillReleasesTheWindow)
{
    const std::string mensagem = lancamentoRecusado();
    // The posting's problems were dropped before the handler ran: nothing to record.
    {
        vdb::Query q("Data_Base");
        q.setSqlText("BEGIN VELTO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia; END;");
        q.execSql();
    }
    OwnerChildren dono;
    {
        ModalWatch vigia;
        falha(mensagem);
        EXPECT_TRUE(vigia.shown.isEmpty()) << vigia.shown.join(", ").toStdString();
    }
    EXPECT_EQ(linhasGravadas(), 0);
    EXPECT_TRUE(F_ProcessarContabilizacaoInconsistencia.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dono.criadas, 1);
    EXPECT_EQ(dono.removidas, 1);

    // Nothing stale is left behind: the next refused posting lists its own rows only.
    lancamentoRecusado("1.1.1.01", 0);
    int linhas = -1;
    printtest::whenModal<Listagem>([&](Listagem& w) { linhas = w.cxGrid1->model()->rowCount(); });
    falha(mensagem);
    EXPECT_EQ(linhas, 1);
    EXPECT_EQ(linhasGravadas(), 0);
}

TEST_F(ContabilizacaoTest, LowerCaseWordTakesTheErrorDialog)
{
    std::string mensagem = lancamentoRecusado();
    const auto pos = mensagem.find("CTB_ONLINE");
    ASSERT_NE(pos, std::string::npos);
    mensagem.replace(pos, 10, "ctb_online");

    OwnerChildren dono;
    bool erroMostrado = false;
    printtest::whenModal<TF_Erro>([&](TF_Erro&) { erroMostrado = true; });
    falha(mensagem);
    EXPECT_TRUE(erroMostrado);
    EXPECT_EQ(dialogo.mensagemTecnica(), mensagem);
    EXPECT_EQ(dono.criadas, 0);
    // Not the accounting branch: nothing recorded, nothing cleared.
    EXPECT_EQ(linhasGravadas(), 0);
    EXPECT_EQ(pendentes(), 2);
}

TEST_F(ContabilizacaoTest, FailureWhileTheListingOpensStillCleansUp)
{
    const std::string mensagem = lancamentoRecusado();
    // While the listing builds itself (it lets pending events run), another session
    // renames a column it reads: reopening its query fails.
    bool renomeada = false;
    QTimer::singleShot(0, [&] {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(db.file().c_str(), &raw), SQLITE_OK);
        char* err = nullptr;
        const int rc = sqlite3_exec(raw,
                                    "ALTER TABLE \"VELTO_FIS.INCONSISTENCIA_CONTABILIZACAO\" "
                                    "RENAME COLUMN DESCRICAO_ERRO TO DESCRICAO_ANTIGA",
                                    nullptr, nullptr, &err);
        const std::string why = err ? err : "";
        sqlite3_free(err);
        sqlite3_close(raw);
        ASSERT_EQ(rc, SQLITE_OK) << why;
        renomeada = true;
    });
    OwnerChildren dono;
    ModalWatch vigia;
    try {
        dialogo.Translate(nullptr, mensagem);
        ADD_FAILURE() << "the listing's failure did not leave the handler";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("DESCRICAO_ERRO"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(renomeada);
    EXPECT_TRUE(vigia.shown.isEmpty()) << vigia.shown.join(", ").toStdString();
    limpezaFeita(dono);
}

// A 300-character error text: cut at 250 in the grid, printed whole by "&Imprime".
TEST_F(ContabilizacaoTest, LongErrorTextIsCutInTheGridAndPrintedWhole)
{
    if (!printtest::haveTool("pdftotext"))
        GTEST_SKIP() << "pdftotext is not installed";
    // "Conta débito " + account + " não cadastrada no plano de contas." = 300 characters.
    QString conta;
    for (int i = 1; conta.size() < 252; ++i)
        conta += QString("CT%1 ").arg(i, 3, 10, QChar('0'));
    conta = conta.left(251) + "Z";
    ASSERT_EQ(conta.size(), 252);
    const QString texto =
        QString::fromUtf8("Conta débito ") + conta + QString::fromUtf8(" não cadastrada no plano de contas.");
    ASSERT_EQ(texto.size(), 300);
    const std::string mensagem = lancamentoRecusado(conta.toStdString(), 10);

    QTemporaryDir dir;
    const QString pdf = dir.filePath("inconsistencias.pdf");
    vrep::Report::setPrinterFactory([pdf] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        return p;
    });
    vrep::Report::setPrintDialogHandler([](QPrinter&, vrep::Report&) { return true; });

    QString celula;
    QString dispositivo;
    printtest::whenModal<Listagem>([&](Listagem& w) {
        const int col = w.cxGrid1->columnOfField("DESCRICAO");
        celula = w.cxGrid1->queryModel()->cellText(0, col);
        QTest::mouseClick(w.B_Imprime, Qt::LeftButton);
        dispositivo = w.Relatorio->deviceType();
        EXPECT_EQ(w.cxGrid1->model()->rowCount(), 1) << "printing keeps the grid's rows";
    });
    falha(mensagem);
    vrep::Report::setPrinterFactory(nullptr);
    vrep::Report::setPrintDialogHandler(nullptr);

    EXPECT_EQ(celula, texto.left(250));
    EXPECT_EQ(dispositivo, "Printer");
    bool ok = false;
    const QString impresso = printtest::pdfText(pdf, &ok);
    ASSERT_TRUE(ok);
    auto semEspacos = [](QString s) { return s.remove(QRegularExpression("\\s")); };
    EXPECT_TRUE(semEspacos(impresso).contains(semEspacos(texto))) << impresso.toStdString();
    EXPECT_TRUE(impresso.contains(QString::fromUtf8("Relação Inconsistências Contabilização")));
    EXPECT_TRUE(impresso.contains("COMERCIAL ALFA LTDA") == false);  // company 0: all
    EXPECT_TRUE(impresso.contains("<Todas>"));
    EXPECT_TRUE(impresso.contains("Velto - Sistemas Corporativos - RB"));
    EXPECT_EQ(linhasGravadas(), 0);
}

// The header's company line: "<Todas>" for company 0, the legal name otherwise.
struct CabecalhoCase {
    const char* name;
    int empresa;
    const char* linha;
};

class Cabecalho : public ContabilizacaoTest,
                  public ::testing::WithParamInterface<CabecalhoCase> {};

TEST_P(Cabecalho, CompanyAndPeriodLines)
{
    empresaAtual(GetParam().empresa);
    const std::string mensagem = lancamentoRecusado();
    std::shared_ptr<vrep::Document> paginas;
    QString empresa, periodo;
    printtest::whenModal<Listagem>([&](Listagem& w) {
        paginas = w.Relatorio->produce();
        empresa = w.Relatorio->elementAs<vrep::Label>("pplbEmpresa").text();
        periodo = w.Relatorio->elementAs<vrep::Label>("pplbPeriodo").text();
    });
    falha(mensagem);
    ASSERT_TRUE(paginas);
    EXPECT_EQ(empresa, QString::fromUtf8(GetParam().linha));
    const QString hoje = QString::fromStdString(vdb::formatDate(vdb::today()));
    EXPECT_EQ(periodo, hoje + " a " + hoje);
}

const CabecalhoCase kCabecalhos[] = {
    {"CompanyZeroIsAll", 0, "<Todas>"},
    {"CompanyByLegalName", 7, "COMERCIAL ALFA LTDA"},
};

INSTANTIATE_TEST_SUITE_P(Empresas, Cabecalho, ::testing::ValuesIn(kCabecalhos),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
