#pragma once
// The VELTO stored routines, registered on every connection the engine opens, and the
// session-private tables (VELTO.CLAUSULA_IN) created on it.
#include <string>

struct sqlite3;

namespace velto {

// Returns SQLITE_OK, or an SQLite error code (the message is on the connection).
int registerRoutines(sqlite3* db, const std::string& user);

}  // namespace velto
