#include "connection.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <mutex>
#include <unordered_set>

#include "engine_error.h"
#include "oracle_dialect.h"
#include "database_setup.h"

namespace vdb {

namespace {

std::mutex& registryMutex()
{
    static std::mutex m;
    return m;
}

std::unordered_set<const Connection*>& registry()
{
    static std::unordered_set<const Connection*> live;
    return live;
}

constexpr int kBusyTimeoutMs = 5000;

// Page cache of each connection, in KiB (SQLite's default is 2 MiB). The stored routines
// look titles, receipts and instructions up one at a time in the order of a report's rows,
// which is not the order of the file: once the file outgrows the cache nearly every lookup
// reads its pages again, and a report's cost grows faster than its rows. 256 MiB holds the
// whole file of a million-title ledger (about 230 MB): its report takes 8 % less time than
// with 64 MiB. The cache takes memory only as pages are read.
constexpr const char* kCacheSizePragma = "PRAGMA cache_size = -262144";

// Sorts and window functions keep their rows in memory instead of spilling them to temporary
// files once they outgrow the page cache size. A report's detail text sorts all its rows
// several times; with a ledger of a million titles each sort spilled and read back ~300 MB,
// and the file traffic made the query grow faster than its rows (x16 for 10 times the
// titles; x14 without it). The rows sorted are the report's own rows, which it keeps anyway.
// Set before anything uses the temporary database: changing it later drops the session's
// temporary tables.
constexpr const char* kTempStorePragma = "PRAGMA temp_store = MEMORY";

[[noreturn]] void throwDb(sqlite3* db, int rc)
{
    OracleError e = oracleErrorFrom(db, rc);
    throw EngineError(e.text, e.code);
}

}  // namespace

Connection* Connection::open(const std::string& file, const std::string& user)
{
    if (file.empty()) throw EngineError("No database file given");
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        throw EngineError("Database file '" + file + "' does not exist");
    if (!S_ISREG(st.st_mode))
        throw EngineError("Database file '" + file + "' is not a regular file");

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        throw EngineError("Cannot open database file '" + file + "': " + msg);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // The file must be a database: reading the schema fails at once for anything else.
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = sqlite3_errmsg(db);
        sqlite3_close_v2(db);
        throw EngineError("Cannot open database file '" + file + "': " + msg);
    }
    // a smaller cache or spilled sorts only cost time
    sqlite3_exec(db, kCacheSizePragma, nullptr, nullptr, nullptr);
    sqlite3_exec(db, kTempStorePragma, nullptr, nullptr, nullptr);

    auto* c = new Connection();
    c->m_db = db;
    c->m_user = user;
    c->m_file = file;
    try {
        registerOracleBuiltins(db, user);
        const DatabaseSetup& setup = databaseSetup();
        rc = setup.embedded ? setup.embedded(db, user) : SQLITE_OK;
        if (rc != SQLITE_OK)
            throw EngineError("Cannot register the database routines on '" + file +
                              "': " + sqlite3_errmsg(db));
        // Dotted routine names may be written without an argument list.
        declareFunctionNames(db);
    } catch (...) {
        delete c;
        throw;
    }
    std::lock_guard<std::mutex> lock(registryMutex());
    registry().insert(c);
    return c;
}

void Connection::registerLive(Connection* c)
{
    std::lock_guard<std::mutex> lock(registryMutex());
    registry().insert(c);
}

bool Connection::isLive(const Connection* c)
{
    if (!c) return false;
    std::lock_guard<std::mutex> lock(registryMutex());
    return registry().count(c) != 0;
}

void Connection::destroy(Connection* c)
{
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        if (registry().erase(c) == 0) return;  // not ours, or already gone
    }
    delete c;
}

Connection::~Connection()
{
    if (m_db) {
        const DatabaseSetup& setup = databaseSetup();
        if (setup.embeddedClosing) setup.embeddedClosing(m_db);
        sqlite3_close_v2(m_db);
    }
    closeServer();
}

sqlite3_stmt* Connection::prepare(const std::string& oracleSql, std::string* tail)
{
    const Translation& t = translateCached(oracleSql);
    size_t next = 0;
    sqlite3_stmt* st = prepareNative(t.sql, 0, &next);
    if (tail) *tail = next < t.sql.size() ? t.sql.substr(next) : std::string();
    return st;
}

sqlite3_stmt* Connection::prepareNative(const std::string& sql, size_t offset, size_t* next)
{
    if (offset >= sql.size()) {
        if (next) *next = sql.size();
        return nullptr;
    }
    // SQLite stops reading a text at a NUL byte: the rest of the statement (a WHERE clause)
    // would be dropped without a word. Such a text is refused instead.
    if (sql.find('\0', offset) != std::string::npos)
        throw EngineError("ORA-00911: invalid character", 911);
    const char* begin = sql.c_str() + offset;
    const char* tail = nullptr;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(m_db, begin, static_cast<int>(sql.size() - offset), &st, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        throwDb(m_db, rc);
    }
    if (next) *next = tail ? static_cast<size_t>(tail - sql.c_str()) : sql.size();
    return st;  // nullptr for blanks and comments only
}

int Connection::execAll(const std::string& sql,
                        const std::function<void(sqlite3_stmt*)>& bind)
{
    if (isBlankSql(sql, 0)) throw EngineError("No SQL statement to execute");
    size_t first = 0;
    sqlite3_finalize(prepareNative(sql, 0, &first));  // checks the first statement
    const bool several = !isBlankSql(sql, first);
    if (several) execNative("SAVEPOINT velto_exec");
    int affected = 0;
    size_t offset = 0;
    try {
        while (!isBlankSql(sql, offset)) {
            size_t next = offset;
            sqlite3_stmt* st = prepareNative(sql, offset, &next);
            offset = next;
            if (!st) break;
            struct Guard {
                sqlite3_stmt* s;
                ~Guard() { sqlite3_finalize(s); }
            } guard{st};
            if (bind) bind(st);
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            }
            if (rc != SQLITE_DONE) throwDb(m_db, rc);
            if (!sqlite3_stmt_readonly(st)) affected += sqlite3_changes(m_db);
        }
    } catch (...) {
        if (several) {
            sqlite3_exec(m_db, "ROLLBACK TO velto_exec", nullptr, nullptr, nullptr);
            sqlite3_exec(m_db, "RELEASE velto_exec", nullptr, nullptr, nullptr);
        }
        throw;
    }
    if (several) execNative("RELEASE velto_exec");
    return affected;
}

void Connection::execNative(const std::string& sql)
{
    int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throwDb(m_db, rc);
}

bool Connection::isBlankSql(const std::string& s, size_t i)
{
    const size_t n = s.size();
    while (i < n) {
        const char c = s[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' ||
            c == ';') {
            ++i;
        } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            size_t e = s.find('\n', i);
            i = e == std::string::npos ? n : e + 1;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            size_t e = s.find("*/", i + 2);
            i = e == std::string::npos ? n : e + 2;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace vdb
