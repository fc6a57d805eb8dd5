#pragma once
// The VELTO database on a PostgreSQL server: install script and the copy of a built
// SQLite database (the demo data) onto a server.
#include <string>

struct sqlite3;

namespace vdb {
class Connection;
}

namespace velto {

// Schema and stored routines for the server, one script (orafce is required).
std::string serverInstallSql();
// True when the server database already holds the VELTO schema.
bool serverHasSchema(vdb::Connection& server);
// Creates the schema and the routines on an empty server database and, when `source` is
// given, copies every VELTO table of that SQLite database into it; all in one
// transaction. Throws EngineError (nothing left behind) on failure.
void installOnServer(vdb::Connection& server, sqlite3* source);

}  // namespace velto
