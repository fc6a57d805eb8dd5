#pragma once
// One connection opened by the engine: an SQLite file with the Oracle built-ins and the
// database's routines registered, or a PostgreSQL server session (libpq). A
// velto_db_handle is a Connection; the engine keeps a registry of the live ones so a
// foreign pointer is refused.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "field.h"

struct sqlite3;
struct sqlite3_stmt;
struct pg_conn;

namespace vdb {

class Param;
class ResultSet;

// Where a server connection goes. Empty members are left to libpq's defaults and
// environment (PGHOST, PGPORT, ...). The password never comes from here: libpq reads
// PGPASSWORD or the password file (PGPASSFILE, or `passwordFile`).
struct ServerParams {
    std::string url;  // "postgresql://..." when given as one text
    std::string host;
    std::string port;
    std::string database;
    std::string user;  // the server's role; the ERP user is the connection's `user`
    std::string passwordFile;
};

// A parameter value as the server takes it: text in the type's input form.
struct ServerValue {
    bool null = true;
    unsigned type = 0;  // type oid; 0 lets the server infer it
    std::string text;
};
ServerValue serverValueOf(const Param& p);

// True when a connection text names a server ("postgresql://..." or "postgres://...").
bool isServerUrl(const std::string& text);

class Connection {
public:
    // Opens an existing database file (throws EngineError when it cannot).
    static Connection* open(const std::string& file, const std::string& user);
    // Opens a server session as the ERP user `user` (throws EngineError when it cannot).
    static Connection* openServer(const ServerParams& where, const std::string& user);
    static bool isLive(const Connection* c);  // registry check
    static void destroy(Connection* c);       // closes and unregisters

    sqlite3* raw() const { return m_db; }  // nullptr for a server session
    bool isServer() const { return m_pg != nullptr; }
    pg_conn* server() const { return m_pg; }

    // --- Server sessions. Texts are already translated for the server.
    // Runs every statement of the text as one unit (rolled back together when one fails);
    // values[i] binds $i+1 wherever it occurs. Returns the number of rows changed.
    int serverExecAll(const std::string& sql, const std::vector<ServerValue>& values);
    // Runs one statement that returns rows and fetches them all into `rs`.
    void serverQuery(const std::string& sql, const std::vector<ServerValue>& values,
                     const std::map<std::string, FieldType>& hints, ResultSet& rs);
    // Runs a text of plain statements without parameters (install scripts).
    void serverExecScript(const std::string& sql);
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
    void closeServer();
    void setUpServerSession();
    static void registerLive(Connection* c);
    sqlite3* m_db = nullptr;
    pg_conn* m_pg = nullptr;
    std::vector<unsigned> m_dateTypes;  // server: oids of the Oracle DATE domain
    std::string m_user;
    std::string m_file;
};

}  // namespace vdb
