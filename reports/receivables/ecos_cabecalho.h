#pragma once
// The filter echoes of the report headers: computed once per run from the panel as it
// stands, then written into the echo labels of all eight designs.
#include <optional>
#include <string>

#include "painel_titulos_receber.h"

struct EcosCabecalho {
    std::string regiao;      // "código - nome" or "< Todas >"
    std::string tipoBaixa;   // "código - descrição" or "< Todas >"
    // Local company, period and base date; nullopt when no period kind is selected (the
    // labels then keep their text).
    std::optional<std::string> periodo;
    std::string empresas;    // the companies memo's lines joined by ", ", or "< Todas >"
    std::string especieCobranca;
    std::string banco;
    std::string agente;
    std::string matriz;
    std::string cliente;
    std::string especiesTitulo;  // "Considerada(s): ... - Desconsiderada(s): ..."
    std::string indice;
    bool titulosBordero = false;
    std::string tipoCliente;
};

// dataBase: the base date of the run (whole days).
EcosCabecalho CalculaEcosCabecalho(const PainelTitulosReceber& painel, double dataBase);
