// C API of the engine for host programs: nothing throws across it.
#include "velto_db.h"

#include <sqlite3.h>

#include <string>

#include "connection.h"
#include "engine_error.h"
#include "oracle_dialect.h"

namespace {

// Each API call clears this on entry, so after a success velto_db_last_error gives "" and threads
// never see each other's failures.
thread_local std::string t_lastError;

void setError(const std::string& text) { t_lastError = text; }

// The handle is the Connection pointer itself; only a pointer that Connection::isLive accepts is
// used, otherwise callers report an invalid handle.
vdb::Connection* live(velto_db_handle* handle)
{
    auto* c = reinterpret_cast<vdb::Connection*>(handle);
    return vdb::Connection::isLive(c) ? c : nullptr;
}

}  // namespace

extern "C" {

velto_db_handle* velto_db_open(const char* file, const char* user)
{
    t_lastError.clear();
    if (!file) {
        setError("No database file given");
        return nullptr;
    }
    // Every exception becomes the last-error text, so none crosses the C boundary; a null user
    // becomes an empty one.
    try {
        if (vdb::isServerUrl(file)) {
            vdb::ServerParams where;
            where.url = file;
            return reinterpret_cast<velto_db_handle*>(
                vdb::Connection::openServer(where, user ? user : ""));
        }
        return reinterpret_cast<velto_db_handle*>(
            vdb::Connection::open(file, user ? user : ""));
    } catch (const std::exception& e) {
        setError(e.what());
    } catch (...) {
        setError("Unknown failure while opening the database");
    }
    return nullptr;
}

int velto_db_close(velto_db_handle* handle)
{
    t_lastError.clear();
    vdb::Connection* c = live(handle);
    if (!c) {
        setError("Invalid database handle");
        return -1;
    }
    vdb::Connection::destroy(c);
    return 0;
}

int velto_db_exec(velto_db_handle* handle, const char* sql)
{
    t_lastError.clear();
    vdb::Connection* c = live(handle);
    if (!c) {
        setError("Invalid database handle");
        return -1;
    }
    if (!sql) {
        setError("No SQL statement given");
        return -1;
    }
    try {
        // The Oracle-dialect text is translated for the connection's target; statements needing
        // bound parameters are refused, since this call has no way to pass values.
        const vdb::Translation t = vdb::translateCached(
            sql, c->isServer() ? vdb::SqlTarget::PostgreSQL : vdb::SqlTarget::SQLite);
        if (!t.params.empty()) {
            setError("Statements with parameters cannot run through velto_db_exec");
            return -1;
        }
        if (c->isServer())
            c->serverExecAll(t.sql, {});
        else
            c->execAll(t.sql, nullptr);
        return 0;
    } catch (const std::exception& e) {
        setError(e.what());
    } catch (...) {
        setError("Unknown failure while running the statement");
    }
    return -1;
}

// The pointer refers to this thread's string, so its text changes with the next API call on the
// same thread.
const char* velto_db_last_error(void) { return t_lastError.c_str(); }

const char* velto_db_version(void)
{
    // Built once on first call; the returned pointer stays valid for the rest of the program.
    static const std::string version =
        std::string("velto_bde 0.1.0 (SQLite ") + sqlite3_libversion() + ")";
    return version.c_str();
}

}  // extern "C"
