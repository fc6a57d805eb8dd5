#include "biblioteca.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QScopeGuard>
#include <QWidget>
#include <cmath>

#include "application.h"
#include "datamodule_library.h"
#include "db/date_time.h"
#include "db/engine_error.h"
#include "db/variant.h"
#include "event_dispatch.h"
#include "f_erro.h"
#include "lang_dispatcher.h"
#include "lookup_instances.h"
#include "message_dialog.h"
#include "session_routines.h"

QWidget* F_RTituloReceberAberto = nullptr;

namespace {

EstadoBiblioteca g_estado = EstadoBiblioteca::NaoCarregada;
std::function<double()> g_relogioLocal = [] { return vdb::nowLocal(); };
std::function<double()> g_relogioServidor = [] { return GetDataServidor(); };
FabricaFormulario g_fabrica;
// The owner window may go first (the host's QApplication ending): these notice it.
QPointer<TF_Erro> g_erro;
QPointer<TDataModule_Library> g_dataModule;


}  // namespace

EstadoBiblioteca estadoBiblioteca() { return g_estado; }

void defineRelogios(std::function<double()> local, std::function<double()> servidor)
{
    g_relogioLocal = local ? std::move(local) : [] { return vdb::nowLocal(); };
    g_relogioServidor = servidor ? std::move(servidor) : [] { return GetDataServidor(); };
}

void registraFormularioRelatorio(FabricaFormulario fabrica) { g_fabrica = std::move(fabrica); }


void CarregaBiblioteca()
{
    if (g_estado != EstadoBiblioteca::NaoCarregada) return;
    QWidget* dono = vui::application().ensureWindow();
    try {
        CreateLookupDialogs(dono);
        F_Erro = g_erro = new TF_Erro(dono);
        F_Erro->hide();
        // The owner goes with the host's application object, maybe before LibExit: the
        // global pointers must not outlive their objects.
        QObject::connect(F_Erro, &QObject::destroyed, [] { F_Erro = nullptr; });
        DataModule_Library = g_dataModule = new TDataModule_Library(dono);
        QObject::connect(DataModule_Library, &QObject::destroyed, [] { DataModule_Library = nullptr; });
    } catch (...) {
        // Nothing half-made stays behind: the next call starts again from scratch.
        FreeLookupDialogs();
        delete F_PesquisaGlobal5Report.data();
        F_Erro = nullptr;
        delete g_erro.data();
        DataModule_Library = nullptr;
        delete g_dataModule.data();
        throw;
    }
    vdb::formatSettings().shortDateFormat = "dd/mm/yyyy";
    g_estado = EstadoBiblioteca::Carregada;
}

void EncerraBiblioteca()
{
    FreeLookupDialogs();
    F_Erro = nullptr;
    delete g_erro.data();
    DataModule_Library = nullptr;
    delete g_dataModule.data();
    vui::setExceptionHandler({});
    g_estado = EstadoBiblioteca::Encerrada;
}

void DescarregaBiblioteca()
{
    if (g_estado == EstadoBiblioteca::Carregada || g_estado == EstadoBiblioteca::Sincronizada)
        EncerraBiblioteca();
    // The multi-select lookup lives until here, with the owner window.
    delete F_PesquisaGlobal5Report.data();
    vui::application().unload();
    g_estado = EstadoBiblioteca::NaoCarregada;
}

void SincronizaBiblioteca(velto_db_handle* handle)
{
    // 1. the application object has its window
    vui::application().ensureWindow();
    // 2. the error dialog handles every exception from here on
    // Through the guarded pointer: once the dialog is gone (its owner went with the host's
    // application object) failures fall back to the plain message box.
    vui::setExceptionHandler([](std::exception_ptr e) {
        if (TF_Erro* erro = g_erro.data())
            erro->Translate(nullptr, e);
        else
            vui::messageDlg(vui::exceptionText(e), vui::DlgType::Error, vui::DlgButtons::Ok);
    });
    vdb::Database& db = DataModule_Library->Database1;
    // 3. close the datasets and the database
    db.closeDataSets();
    db.close();
    // 4. share the host's connection
    db.attachHandle(handle);
    // 5. the host's parked parameters
    const std::string linhas = GetParametrosBDE();
    // 6-8. the parameter list of a connected database cannot change
    db.detachHandle();
    db.setParamsText(linhas);
    db.attachHandle(handle);
    // 9-10. the host's language
    int idioma = 1;
    try {
        size_t usado = 0;
        const std::string valor = db.paramValue("LANGUAGE");
        idioma = std::stoi(valor, &usado);
        if (usado != valor.size()) idioma = 1;
    } catch (const std::exception&) {
        idioma = 1;
    }
    DataModule_Library->siLangDispatcher_Main.setActiveLanguage(idioma);
    g_estado = EstadoBiblioteca::Sincronizada;
}

void MostraFormulario(QWidget* Form, bool Modal)
{
    double servidor = 0, local = 0;
    try {
        servidor = g_relogioServidor();
        local = g_relogioLocal();
    } catch (...) {
        // The form was never shown and nobody can reach it any more: it goes now, or each
        // retry would leave one more hidden form behind.
        if (F_RTituloReceberAberto == Form) F_RTituloReceberAberto = nullptr;
        delete Form;
        throw;
    }
    if (!Modal) {
        Form->setAttribute(Qt::WA_DeleteOnClose, false);
        Form->show();
        return;
    }
    QPointer<QWidget> form(Form);
    // Freed in either branch, also when the show fails.
    const auto libera = qScopeGuard([&form] { delete form.data(); });
    // 3 hours = 0.125 day; compared in whole seconds so an exact 3 hours is never lost to
    // the rounding of the day fractions.
    const auto segundos = [](double dias) { return static_cast<long long>(std::llround(dias * 86400.0)); };
    const long long diferenca = segundos(servidor) - segundos(local);
    if (diferenca > 3 * 3600 || diferenca < -3 * 3600) {
        vui::messageDlg(QString::fromUtf8("Data/hora do servidor é muito diferente do computador local."),
                        vui::DlgType::Warning, vui::DlgButtons::Ok);
    } else if (auto* dlg = qobject_cast<QDialog*>(Form)) {
        dlg->exec();
    } else {
        Form->setWindowModality(Qt::ApplicationModal);
        Form->show();
        while (form && form->isVisible()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void MostraRelatorio(bool Modal)
{
    if (!g_fabrica)
        throw vdb::EngineError(
            "O relatório de títulos a receber não está disponível nesta versão da biblioteca.");
    F_RTituloReceberAberto = g_fabrica(vui::application().ensureWindow());
    QWidget* form = F_RTituloReceberAberto;
    if (Modal) F_RTituloReceberAberto = nullptr;  // freed by MostraFormulario
    MostraFormulario(form, Modal);
}
