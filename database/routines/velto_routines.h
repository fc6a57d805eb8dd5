#pragma once
// The VELTO stored routines, registered on every connection the engine opens, and the
// session-private tables (VELTO.CLAUSULA_IN) created on it.
//
// The routines keep their prepared statements per connection and finalize them when the
// connection closes (through the connection's close trace): a caller that finalizes
// "every statement" of a connection before closing it must only finalize its own.
#include <string>

struct sqlite3;

namespace velto {

// Returns SQLITE_OK, or an SQLite error code (the message is on the connection).
int registerRoutines(sqlite3* db, const std::string& user);
// Finalizes the routines' cached statements of a connection about to close. Closing does
// it as well through the connection's trace callback, unless someone replaced that
// callback (sqlite3_trace_v2 keeps one per connection): the engine calls this first.
void releaseStatements(sqlite3* db);

// Readable Portuguese text for a database error text (VELTO.PKG_ERRO.MENSAGEM_ERRO).
std::string mensagemErro(const std::string& erro);

// Role passwords are kept as "sha256i$<rounds>$<salt hex>$<hash hex>".
std::string hashRolePassword(const std::string& password);
bool checkRolePassword(const std::string& stored, const std::string& password);
// Stores the role's password hash in VELTO.CONFIGURACAO. SQLITE_OK or an error code.
int setRolePassword(sqlite3* db, const std::string& role, const std::string& password);

}  // namespace velto
