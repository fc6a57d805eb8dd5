// The plug-in's exported entry points. Nothing throws across them: a failure is kept as
// the last error text, which the host reads with LibUltimoErro.
#include <cstdint>
#include <iostream>
#include <string>

#include "biblioteca.h"
#include "event_dispatch.h"
#include "f_rtituloreceberaberto.h"
#include "lote_titulos_receber.h"

#define VELTO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::string g_ultimoErro;

template <class F>
void naFronteira(F&& f)
{
    g_ultimoErro.clear();
    try {
        f();
    } catch (const vui::SilentAbort&) {
    } catch (const std::exception& e) {
        g_ultimoErro = e.what();
    } catch (...) {
        g_ultimoErro = "Erro desconhecido na biblioteca.";
    }
}

void exigeCarregada()
{
    if (estadoBiblioteca() == EstadoBiblioteca::Encerrada)
        throw std::runtime_error(
            "A biblioteca já foi encerrada (LibExit); carregue-a novamente antes de usá-la.");
    CarregaBiblioteca();
    registraFormularioRelatorio(
        [](QWidget* dono) -> QWidget* { return new TF_RTituloReceberAberto(dono); });
}

// Unload: the multi-select lookup lives until here.
__attribute__((destructor)) void aoDescarregar()
{
    try {
        DescarregaBiblioteca();
    } catch (...) {
    }
}

}  // namespace

VELTO_EXPORT void DBSync(void* /*ignorado*/, void* handle, void* /*ignorado*/)
{
    naFronteira([&] {
        exigeCarregada();
        SincronizaBiblioteca(static_cast<velto_db_handle*>(handle));
    });
}

VELTO_EXPORT void Ex_F_RTituloReceberAberto(void* /*ignorado*/, uint32_t Modal)
{
    naFronteira([&] {
        exigeCarregada();
        if (estadoBiblioteca() != EstadoBiblioteca::Sincronizada)
            throw std::runtime_error(
                "A biblioteca não foi sincronizada com a conexão do sistema (DBSync).");
        MostraRelatorio((Modal & 0xFFu) != 0);
    });
}

// Runs the report without a person (velto-host batch): `valores` are "Control=valor"
// texts, the paths may be null or empty (png: a picture of the window before printing). Returns the batch exit code (0 printed, 2 usage,
// 3 refused by a check, 4 error); messages go to stderr.
VELTO_EXPORT int Ex_F_RTituloReceberAbertoLote(int quantidade, const char* const* valores,
                                               const char* pdf, const char* xlsx, const char* csv,
                                               const char* png)
{
    int codigo = LoteErro;
    naFronteira([&] {
        exigeCarregada();
        if (estadoBiblioteca() != EstadoBiblioteca::Sincronizada)
            throw std::runtime_error(
                "A biblioteca não foi sincronizada com a conexão do sistema (DBSync).");
        OpcoesLote opcoes;
        for (int i = 0; i < quantidade; ++i)
            if (valores && valores[i]) opcoes.valores.emplace_back(valores[i]);
        opcoes.pdf = pdf ? pdf : "";
        opcoes.xlsx = xlsx ? xlsx : "";
        opcoes.csv = csv ? csv : "";
        opcoes.imagemJanela = png ? png : "";
        codigo = ExecutaRelatorioLote(opcoes, std::cerr);
    });
    return codigo;
}

VELTO_EXPORT void LibExit()
{
    naFronteira([&] {
        if (estadoBiblioteca() == EstadoBiblioteca::Carregada ||
            estadoBiblioteca() == EstadoBiblioteca::Sincronizada)
            EncerraBiblioteca();
    });
}

// The text of the last failure of an export ("" when the last call succeeded).
VELTO_EXPORT const char* LibUltimoErro()
{
    return g_ultimoErro.c_str();
}
