/*
 * Creates the VELTO schema from embedded SQL text inside a savepoint, and tells whether a database
 * already has it by looking for one of its tables.
 */
#include "velto_schema.h"

#include <sqlite3.h>

#include "velto_schema_sql.h"

namespace velto {

const char* schemaSql() { return detail::kSchemaSql; }

// The savepoint rolls back a partly applied script and works whether or not a transaction is
// already open. The error text comes from sqlite3_exec, or from the result code's description when
// sqlite3_exec gave none.
int createSchema(sqlite3* db, std::string* error)
{
    char* msg = nullptr;
    int rc = sqlite3_exec(db, "SAVEPOINT velto_schema", nullptr, nullptr, &msg);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, schemaSql(), nullptr, nullptr, &msg);
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db, "RELEASE velto_schema", nullptr, nullptr, &msg);
    } else {
        sqlite3_exec(db, "ROLLBACK TO velto_schema; RELEASE velto_schema", nullptr, nullptr,
                     nullptr);
    }
    if (rc != SQLITE_OK && error) *error = msg ? msg : sqlite3_errstr(rc);
    sqlite3_free(msg);
    return rc;
}

// A prepare failure is reported as no schema.
bool hasSchema(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT 1 FROM sqlite_schema WHERE type = 'table'"
                           " AND name = 'VELTO_FIN.TITULO_RECEBER'",
                           -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return found;
}

}  // namespace velto
