#pragma once
// What a database brings to every connection the engine opens: its stored routines on an
// embedded file, and on a server the schemas whose routines may be called without an
// argument list and the routine that starts each session.
//
// The engine knows no database of its own. A program that opens connections hands the
// engine its database's setup once, before the first connection (one line at the start
// of main); connections opened before that, or by a program that sets nothing up, get the
// Oracle built-ins only.
#include <functional>
#include <string>
#include <vector>

struct sqlite3;

namespace vdb {

struct DatabaseSetup {
    // Registers the routines and session tables on a freshly opened embedded connection.
    // Returns SQLITE_OK, or an SQLite error code with the message on the connection.
    std::function<int(sqlite3*, const std::string& user)> embedded;
    // Called just before an embedded connection closes (statements the routines keep).
    std::function<void(sqlite3*)> embeddedClosing;
    // Server schemas (lower case) holding the database's routines.
    std::vector<std::string> serverSchemas;
    // Routine ("schema.name", no arguments) each server session calls when it exists.
    std::string serverSessionStart;
};

// Replaces the setup used by connections opened from now on.
void setDatabaseSetup(DatabaseSetup setup);
const DatabaseSetup& databaseSetup();

}  // namespace vdb
