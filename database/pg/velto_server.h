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

namespace velto {

// For tests on a server (VELTO_TEST_SERVER=1; PGHOST, PGPORT, PGUSER name the server): a
// new database holding the empty VELTO schema, made from a template that is built once per
// install script. Returns its postgresql:// name. Throws EngineError.
bool testServerWanted();
std::string newTestServerDatabase();
// Drops a database made by newTestServerDatabase (quietly: a test's end must not fail).
void dropTestServerDatabase(const std::string& url);

}  // namespace velto
