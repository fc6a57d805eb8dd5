// Showing the report window: the server-clock check of the modal show, the modeless show,
// and the data module's handlers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include "application.h"
#include "biblioteca.h"
#include "db/engine_error.h"
#include "event_dispatch.h"
#include "f_erro.h"
#include "lookup_instances.h"
#include "datamodule_library.h"
#include "db/date_time.h"
#include "db_fixture.h"
#include "localizer.h"
#include "message_dialog.h"

namespace {

// A form that closes itself as soon as it shows modally, and remembers that it showed.
class FormularioTeste : public QDialog {
public:
    explicit FormularioTeste(bool* mostrado) : m_mostrado(mostrado) {}
    int exec() override
    {
        *m_mostrado = true;
        // The zero-delay timer fires inside the event loop that QDialog::exec starts, so the
        // dialog closes itself; without it exec would block the test.
        QTimer::singleShot(0, this, [this] { reject(); });
        return QDialog::exec();
    }

private:
    bool* m_mostrado;
};

struct RelogioCase {
    const char* name;
    double diferencaMinutos;  // server minus local
    bool modal;
    // Whether the form is expected to reach exec; this is only checked for modal cases.
    bool mostra;
};

class MostraFormularioTest : public ::testing::TestWithParam<RelogioCase> {
protected:
    void TearDown() override
    {
        // Clears the stubbed clocks and the message responder so they do not outlive this test's
        // captures.
        defineRelogios({}, {});
        vui::setMessageResponder({});
    }
};

TEST_P(MostraFormularioTest, ComparesTheClocksOnlyWhenModal)
{
    const RelogioCase& c = GetParam();
    const double local = vdb::encodeDateTime(2026, 12, 15, 10, 0, 0);
    // Clocks are days with the time as the fraction, so minutes are divided by 1440: 180 minutes
    // is 0.125 of a day.
    defineRelogios([=] { return local; }, [=] { return local + c.diferencaMinutos / 1440.0; });
    QStringList avisos;
    vui::setMessageResponder([&](const vui::ShownMessage& m) {
        avisos << m.text;
        return vui::DlgResult::Ok;
    });
    bool mostrado = false;
    // The QPointer becomes null once the form is destroyed, which shows whether MostraFormulario
    // freed it.
    QPointer<FormularioTeste> form = new FormularioTeste(&mostrado);
    MostraFormulario(form, c.modal);
    if (c.modal) {
        EXPECT_EQ(mostrado, c.mostra);
        EXPECT_TRUE(form.isNull()) << "a modal form is freed in either branch";
        if (c.mostra)
            EXPECT_TRUE(avisos.isEmpty());
        else
            EXPECT_EQ(avisos, QStringList{QString::fromUtf8(
                                  "Data/hora do servidor é muito diferente do computador local.")});
    } else {
        ASSERT_FALSE(form.isNull()) << "a modeless form stays alive";
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(avisos.isEmpty());
        delete form.data();
    }
}

// The 180 and 181 minute pairs fix the allowed gap at three hours inclusive, in either direction;
// the modeless case a whole day apart still shows.
INSTANTIATE_TEST_SUITE_P(
    Clocks, MostraFormularioTest,
    ::testing::Values(RelogioCase{"Same", 0, true, true},
                      RelogioCase{"ServerExactlyThreeHoursAhead", 180, true, true},
                      RelogioCase{"ServerExactlyThreeHoursBehind", -180, true, true},
                      RelogioCase{"ServerThreeHoursOneMinuteAhead", 181, true, false},
                      RelogioCase{"ServerThreeHoursOneMinuteBehind", -181, true, false},
                      RelogioCase{"ModelessIgnoresADayApart", 1440, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MostraRelatorio, WithoutTheReportModuleItIsAClearError)
{
    // With no report form registered, MostraRelatorio is expected to throw a std::exception whose
    // text contains this phrase.
    registraFormularioRelatorio({});
    try {
        MostraRelatorio(true);
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("não está disponível"), std::string::npos);
    }
}

TEST(DataModule, AfterConnectSetsTheDefaultCompany)
{
    TempDatabase db;
    // Companies 1, 2 and 4 exist and are linked to user VELTO, so both the default 4 and the later
    // 2 are valid choices.
    for (int c : {1, 2, 4}) {
        db.exec("INSERT INTO VELTO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (" +
                std::to_string(c) + ", 'E')");
        db.exec("INSERT INTO VELTO.EMPRESA_USUARIO (USUARIO, CODIGO_EMPRESA) VALUES ('VELTO', " +
                std::to_string(c) + ")");
    }
    TDataModule_Library dm;
    dm.Database1.setParams({"DATABASE NAME=" + db.file(), "USER NAME=VELTO", "DEFAULT COMPANY=4"});
    dm.Database1.open();  // its own connection: the after-connect handler runs
    vdb::Query q("Data_Base");
    q.setSqlText("select VELTO.PKG_VELTO.Get_Empresa EMPRESA from dual");
    q.open();
    EXPECT_EQ(q.fieldByName("EMPRESA").asInteger(), 4);
    q.close();
    // Reopening the same statement after SetEmpresa shows that the session company itself changed,
    // not just the value read at connect time.
    dm.SetEmpresa(2);
    q.open();
    EXPECT_EQ(q.fieldByName("EMPRESA").asInteger(), 2);
    q.close();
    dm.Database1.close();
}

TEST(DataModule, DefaultCompanyIsOneWhenTheParameterIsNotANumber)
{
    TempDatabase db;
    for (int c : {1, 2, 4}) {
        db.exec("INSERT INTO VELTO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (" +
                std::to_string(c) + ", 'E')");
        db.exec("INSERT INTO VELTO.EMPRESA_USUARIO (USUARIO, CODIGO_EMPRESA) VALUES ('VELTO', " +
                std::to_string(c) + ")");
    }
    TDataModule_Library dm;
    // A non-numeric default falls back to company 1, which the rows above make a valid company.
    dm.Database1.setParams({"DATABASE NAME=" + db.file(), "USER NAME=VELTO", "DEFAULT COMPANY=abc"});
    dm.Database1.open();
    vdb::Query q("Data_Base");
    q.setSqlText("select VELTO.PKG_VELTO.Get_Empresa EMPRESA from dual");
    q.open();
    EXPECT_EQ(q.fieldByName("EMPRESA").asInteger(), 1);
    q.close();
    dm.Database1.close();
}

}  // namespace

namespace {

TEST(DataModule, LoadsTheTranslationFileBesideTheExecutable)
{
    // The process id keeps the folder apart from other test runs.
    const QString pasta = QDir::tempPath() + "/velto-loc-" + QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(pasta);
    // Points the data module at the folder it reads the translation file from; this is reset to
    // empty at the end.
    TDataModule_Library::definePastaExecutavel(pasta);
    {
        // Scoped so that this data module is gone before the file is written and a new one reads
        // it.
        TDataModule_Library semArquivo;
        EXPECT_FALSE(semArquivo.cxLocalizer->active());
    }
    QFile f(pasta + "/traducaodevexpress.ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[English]\nCancel=Cancel\n[Portuguese]\nCancel=Cancelar\n");
    f.close();
    {
        TDataModule_Library comArquivo;
        EXPECT_TRUE(comArquivo.cxLocalizer->active());
        EXPECT_EQ(comArquivo.cxLocalizer->languageIndex(), 1);  // the second language of the file
        // Qt's standard button texts are looked up in the QPlatformTheme context, so this shows
        // the file's Portuguese section reached Qt's own translations.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancelar");
    }
    TDataModule_Library::definePastaExecutavel({});
    QDir(pasta).removeRecursively();
}

}  // namespace

// The plug-in's objects under failure: nothing half-made or dangling stays behind.
namespace {

// Forms of this kind alive right now.
int formulariosVivos()
{
    int n = 0;
    // Uses dynamic_cast because FormularioTeste has no Q_OBJECT, so qobject_cast could not
    // recognise it.
    for (QWidget* w : QApplication::allWidgets())
        if (dynamic_cast<FormularioTeste*>(w)) ++n;
    return n;
}

class RelogioQueFalhaTest : public ::testing::TestWithParam<bool> {
protected:
    void TearDown() override
    {
        defineRelogios({}, {});
        // The test sets this global itself, so it is cleared for later tests.
        F_RTituloReceberAberto = nullptr;
    }
};

TEST_P(RelogioQueFalhaTest, AFailedServerClockReadFreesTheNewForm)
{
    const bool modal = GetParam();
    // Only the server clock is stubbed, and it fails as a lost connection. Both modes are expected
    // to rethrow, so the modeless show reads the server clock too.
    defineRelogios({}, []() -> double {
        throw vdb::EngineError("ORA-03114: not connected to ORACLE", 3114);
    });
    bool mostrado = false;
    // Three tries check that each failure frees its form and clears the global, so nothing piles
    // up across calls.
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        F_RTituloReceberAberto = new FormularioTeste(&mostrado);
        QPointer<QWidget> form = F_RTituloReceberAberto;
        EXPECT_THROW(MostraFormulario(form, modal), vdb::EngineError);
        EXPECT_TRUE(form.isNull()) << "try " << tentativa;
        EXPECT_EQ(F_RTituloReceberAberto, nullptr);
    }
    EXPECT_FALSE(mostrado);
    EXPECT_EQ(formulariosVivos(), 0);
}

INSTANTIATE_TEST_SUITE_P(Shows, RelogioQueFalhaTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Modal" : "Modeless"; });

int dialogosDeErroVivos()
{
    int n = 0;
    for (QWidget* w : QApplication::allWidgets())
        if (qobject_cast<TF_Erro*>(w)) ++n;
    return n;
}

TEST(CarregaBiblioteca, AFailureWhileCreatingLeavesNothingAndTheNextCallStartsAfresh)
{
    // Loading must start from the unloaded state for the counts below to hold.
    ASSERT_EQ(estadoBiblioteca(), EstadoBiblioteca::NaoCarregada);
    {
        // Another database already holds the data module's alias: its creation fails.
        vdb::Database ocupado("Data_Base");
        // Two failing calls in a row show that a failure leaves no state that changes the next
        // attempt.
        for (int chamada = 0; chamada < 2; ++chamada) {
            EXPECT_THROW(CarregaBiblioteca(), vdb::EngineError);
            EXPECT_EQ(estadoBiblioteca(), EstadoBiblioteca::NaoCarregada);
            EXPECT_EQ(F_Erro, nullptr);
            EXPECT_EQ(DataModule_Library, nullptr);
            EXPECT_EQ(dialogosDeErroVivos(), 0) << "call " << chamada;
            EXPECT_TRUE(F_PesquisaGlobal.isNull());
            EXPECT_TRUE(F_PesquisaGlobal5Report.isNull());
        }
    }
    // Once the blocking database is gone the alias is free and loading succeeds, creating exactly
    // one error dialog, which unloading frees.
    CarregaBiblioteca();
    EXPECT_EQ(estadoBiblioteca(), EstadoBiblioteca::Carregada);
    EXPECT_EQ(dialogosDeErroVivos(), 1);
    ASSERT_NE(DataModule_Library, nullptr);
    DescarregaBiblioteca();
    EXPECT_EQ(dialogosDeErroVivos(), 0);
}

TEST(CarregaBiblioteca, WhenTheOwnerGoesFirstFailuresStillReachTheUser)
{
    TempDatabase db;
    CarregaBiblioteca();
    SincronizaBiblioteca(db.handle());
    ASSERT_NE(F_Erro, nullptr);
    // The host's application object ends before LibExit: the owner window goes with it.
    delete vui::application().window();
    // Deleting the owner window is expected to null F_Erro and DataModule_Library rather than
    // leave them dangling.
    EXPECT_EQ(F_Erro, nullptr);
    EXPECT_EQ(DataModule_Library, nullptr);
    QStringList mensagens;
    vui::setMessageResponder([&](const vui::ShownMessage& m) {
        mensagens << m.text;
        return vui::DlgResult::Ok;
    });
    // With F_Erro gone, an exception is still expected to reach the user as one message with its
    // own text.
    vui::handleException(std::make_exception_ptr(std::runtime_error("falha depois do fim")));
    vui::setMessageResponder({});
    EXPECT_EQ(mensagens, QStringList{"falha depois do fim"});
    // Unloading after the owner went first must still return the library to the unloaded state.
    DescarregaBiblioteca();
    EXPECT_EQ(estadoBiblioteca(), EstadoBiblioteca::NaoCarregada);
}

}  // namespace
