#include "connection_settings.h"

#include "db/field.h"
#include "db/oracle_dialect.h"
#include "db/query.h"
#include "velto_routines.h"

namespace vbench {
namespace {

// Returns column 0 of the first row as a 64-bit integer, or -1 when preparing fails or no row
// comes back; finalizing a null statement does nothing.
long long inteiro(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    long long v = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
}

}  // namespace

std::string ConnectionSettings::describe() const
{
    // Negative cache sizes count KiB and are cut down to whole MiB, so -2000 gives 2000/1024 = "1
    // MiB" and 500 gives "500 pages"; any temp_store other than 2 is reported as spilled.
    const std::string cache = cacheSize < 0 ? std::to_string(-cacheSize / 1024) + " MiB"
                                            : std::to_string(cacheSize) + " pages";
    const char* sorts = tempStore == 2 ? "in memory" : "spilled to temporary files";
    return "page cache " + cache + ", sorts " + sorts;
}

ConnectionSettings settingsOf(sqlite3* db)
{
    ConnectionSettings s;
    s.cacheSize = inteiro(db, "PRAGMA cache_size");
    s.tempStore = inteiro(db, "PRAGMA temp_store");
    return s;
}

bool applySettings(sqlite3* db, const ConnectionSettings& s)
{
    const std::string sql = "PRAGMA cache_size = " + std::to_string(s.cacheSize) +
                            "; PRAGMA temp_store = " + std::to_string(s.tempStore);
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    const ConnectionSettings agora = settingsOf(db);
    return agora.cacheSize == s.cacheSize && agora.tempStore == s.tempStore;
}

sqlite3* openBare(const std::string& file, const ConnectionSettings& s, std::string* error)
{
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE the file must already exist; a handle can be returned even when
    // opening fails, which is why the close below runs on every failure path.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        *error = "open " + file;
    } else if (!applySettings(db, s)) {
        *error = "the bare connection did not take " + s.describe();
    } else {
        vdb::registerOracleBuiltins(db, "VELTO");
        // On success the open handle goes to the caller, who must close it.
        if (velto::registerRoutines(db, "VELTO") == SQLITE_OK) return db;
        *error = sqlite3_errmsg(db);
    }
    sqlite3_close(db);
    return nullptr;
}

bool copyInList(sqlite3* to, std::string* error)
{
    vdb::Query q;
    q.setSqlText("SELECT CHAVE, NUMERO, DATA, CARACTER FROM VELTO.CLAUSULA_IN");
    q.open();
    sqlite3_stmt* ins = nullptr;
    // The quoted name is one table whose name contains a dot, not table CLAUSULA_IN in a schema
    // VELTO.
    sqlite3_prepare_v2(to, "INSERT INTO \"VELTO.CLAUSULA_IN\" (CHAVE, NUMERO, DATA, CARACTER) "
                           "VALUES (?1, ?2, ?3, ?4)", -1, &ins, nullptr);
    if (!ins) {
        *error = sqlite3_errmsg(to);
        return false;
    }
    for (q.first(); !q.eof(); q.next()) {
        // Columns 0 to 2 are bound as doubles and column 3 as text; SQLITE_TRANSIENT makes SQLite
        // copy the string returned by asString before the next bind.
        for (int c = 0; c < 4; ++c) {
            vdb::Field& f = q.field(c);
            if (f.isNull())
                sqlite3_bind_null(ins, c + 1);
            else if (c == 3)
                sqlite3_bind_text(ins, c + 1, f.asString().c_str(), -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_double(ins, c + 1, f.asFloat());
        }
        sqlite3_step(ins);
        // Reset lets the same statement insert the next row; all four parameters are bound again
        // for every row.
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    return true;
}

}  // namespace vbench
