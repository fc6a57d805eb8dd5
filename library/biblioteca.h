#pragma once
// Life of the plug-in inside its host: load, synchronisation with the host's connection,
// showing the report window, exit.
#include <functional>
#include <string>

class QObject;
class QWidget;
struct velto_db_handle;

enum class EstadoBiblioteca { NaoCarregada, Carregada, Sincronizada, Encerrada };
EstadoBiblioteca estadoBiblioteca();

// Creates the library-wide objects in their order (lookup dialogs, F_Erro,
// DataModule_Library) and sets the short date format. Runs once, on the first export
// called.
void CarregaBiblioteca();
// Frees what CarregaBiblioteca created, except the multi-select lookup, which goes when
// the library is unloaded (DescarregaBiblioteca).
void EncerraBiblioteca();
void DescarregaBiblioteca();

// Takes over the host's connection, parameters and language.
void SincronizaBiblioteca(velto_db_handle* handle);
// Creates the report window and shows it (modal after the clock check, or modeless).
void MostraRelatorio(bool Modal);

// Shows Form: modeless at once; modal only when the server's clock and the local clock
// differ by at most 3 hours (both read as days).
void MostraFormulario(QWidget* Form, bool Modal);

// Clocks (days with the time as the fraction); replaceable for tests.
void defineRelogios(std::function<double()> local, std::function<double()> servidor);

// The report window's factory, registered by the report module. Without one, showing the
// report raises a clear error.
using FabricaFormulario = std::function<QWidget*(QWidget* owner)>;
void registraFormularioRelatorio(FabricaFormulario fabrica);
extern QWidget* F_RTituloReceberAberto;

