#pragma once
// Session and database helper routines: each creates a fresh query on "Data_Base", runs one
// statement, reads what it needs and frees the query. Nothing is cached between calls.
// Database failures pass to the caller as vdb::EngineError.
#include <cstdint>
#include <string>

#include "db/variant.h"

// "<Todas>" for codigo <= 0 (no query); otherwise the company's legal name with only a-z
// raised; "" when the company has no row.
std::string GetNomeEmpresa(double codigo);
// The database user of the session.
std::string GetUsuario();
// First column of the first row of "SELECT Campo FROM Tabela WHERE CampoChave = :1"
// [AND (Condicao)], with Valor bound as text; null when no row matches. The identifiers
// come from the calling code, never from the user.
vdb::Variant GetValorCampo(const std::string& Tabela, const std::string& Campo,
                           const std::string& CampoChave, const std::string& Condicao,
                           const vdb::Variant& Valor);
// The session's current company (32-bit integer).
vdb::Variant GetEmpresa();
// The server's date and time, as days with the time as the fraction.
double GetDataServidor();
// Removes every row of one key of VELTO.CLAUSULA_IN.
void ApagaClausulaIn(int32_t Chave);
// Adds one row to a key: numbers to NUMERO, dates to DATA, texts to CARACTER; any other kind
// raises "Tipo de dado inválido!" before touching the database.
void InsereClausulaIn(int32_t Chave, const vdb::Variant& Dados);
// The host's parked connection parameters as "name=value" lines (a line break after each),
// removed from velto.velto_session.
std::string GetParametrosBDE();
// The company logo's picture bytes, or empty on a missing logo or any failure.
std::string GetLogotipoEmpresaBytes();
