#pragma once
// The report without a person: the report window is created and shown off screen, each
// given value is put into its panel control as a user would (a field is entered, typed
// into and left, so its exit handler and its refusals run), then "&Imprime" is pressed with
// the printer printing to a PDF file. The rows the report read can also be written as CSV
// and as an xlsx workbook. No message box or dialog waits for a key: warnings and errors
// end the run with their text.
#include <iosfwd>
#include <string>
#include <vector>

struct OpcoesLote {
    // "Controle=valor", applied in this order; Controle is a panel control's component name.
    std::vector<std::string> valores;
    std::string pdf;
    std::string xlsx;
    std::string csv;
    // A picture (PNG) of the window as it stands before "&Imprime" is pressed.
    std::string imagemJanela;
};

// Exit codes of a batch run.
enum CodigoLote : int {
    LoteImpresso = 0,  // every file asked for was written
    LoteUso = 2,       // a usage error: unknown control, a value the control cannot take
    LoteRecusado = 3,  // a check of the panel or of the run refused (its warning text)
    LoteErro = 4,      // an error (the error dialog's message and the technical text)
};

// Runs the report once over the library's connection; messages go to `erros`.
int ExecutaRelatorioLote(const OpcoesLote& opcoes, std::ostream& erros);
