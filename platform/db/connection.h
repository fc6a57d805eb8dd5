#pragma once
// One SQLite connection opened by the engine, with the Oracle built-ins and the VELTO
// routines registered. A velto_db_handle is a Connection; the engine keeps a registry
// of the live ones so a foreign pointer is refused.
#include <functional>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace vdb {

class Connection {
public:
    // Opens an existing database file (throws EngineError when it cannot).
    static Connection* open(const std::string& file, const std::string& user);
    static bool isLive(const Connection* c);  // registry check
    static void destroy(Connection* c);       // closes and unregisters

    sqlite3* raw() const { return m_db; }
    const std::string& user() const { return m_user; }
    const std::string& file() const { return m_file; }

    // Prepares an Oracle-dialect statement (translated through the per-text cache).
    // The caller finalizes the statement. Throws EngineError with an ORA- text on failure.
    sqlite3_stmt* prepare(const std::string& oracleSql, std::string* tail = nullptr);

    // Prepares the SQLite statement of already translated text that starts at byte
    // `offset`; `*next` receives the offset after it. nullptr when only blanks remain.
    sqlite3_stmt* prepareNative(const std::string& sqliteSql, size_t offset, size_t* next);
    // Runs every statement of translated text as one unit: when one fails, the changes
    // of the earlier ones are rolled back. `bind` binds each statement's parameters.
    // Returns the number of rows changed. Throws EngineError (ORA- text) on failure.
    int execAll(const std::string& sqliteSql, const std::function<void(sqlite3_stmt*)>& bind);
    // Runs SQLite text without parameters (savepoints and the like). Throws on failure.
    void execNative(const std::string& sqliteSql);
    // True when `sql` from `offset` holds only blanks, ';' and comments.
    static bool isBlankSql(const std::string& sql, size_t offset);

private:
    Connection() = default;
    ~Connection();
    sqlite3* m_db = nullptr;
    std::string m_user;
    std::string m_file;
};

}  // namespace vdb
