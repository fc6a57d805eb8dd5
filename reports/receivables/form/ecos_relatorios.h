#pragma once
// Writes the header echoes of a run into the echo labels and check boxes of all eight
// designs, whichever design the run then prints.
#include "ecos_cabecalho.h"

class RelatoriosTitulosReceber;

void AplicaEcosCabecalho(RelatoriosTitulosReceber& relatorios, const EcosCabecalho& ecos);
