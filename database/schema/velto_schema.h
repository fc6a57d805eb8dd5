#pragma once
// The VELTO schema: tables, indexes, views and triggers of every schema word.
#include <string>

struct sqlite3;

namespace velto {

// The DDL script.
const char* schemaSql();
// Creates the schema on an empty database, in one transaction. Returns SQLITE_OK or an
// error code; on failure nothing is left behind and `error` holds the message.
int createSchema(sqlite3* db, std::string* error = nullptr);
// True when the database holds the VELTO schema.
bool hasSchema(sqlite3* db);

}  // namespace velto
