#pragma once
// Database component: an alias that queries name, a parameter list of name=value lines,
// its own connection or a host's connection it shares without owning.
#include <functional>
#include <string>
#include <vector>

struct velto_db_handle;

namespace vdb {

class Connection;
class Query;

class Database {
public:
    explicit Database(std::string aliasName = "Data_Base");  // registers the alias
    ~Database();                                             // unregisters; never closes a
                                                             // borrowed connection
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& aliasName() const { return m_alias; }
    static Database* find(const std::string& alias);  // registry lookup, case-insensitive

    // Parameter list ("NAME=VALUE" lines). Cannot change while connected.
    const std::vector<std::string>& params() const { return m_params; }
    void setParams(const std::vector<std::string>& lines);  // throws when connected
    void setParamsText(const std::string& text);           // lines split on \n
    std::string paramValue(const std::string& key) const;  // "" when missing; key
                                                           // case-insensitive

    // Opens its own connection: the SQLite file from the parameter "DATABASE NAME"
    // (or "PATH"), the user from "USER NAME". With "SERVER NAME", or a "postgresql://"
    // DATABASE NAME, a PostgreSQL server instead (see Database::open). Runs afterConnect.
    // Throws on failure.
    void open();
    void close();  // closes datasets; closes an owned connection; detaches a borrowed one
    bool connected() const { return m_conn != nullptr; }

    // Shares a host's connection. A handle the engine did not open is rejected with
    // EngineError("Invalid database handle").
    void attachHandle(velto_db_handle* handle);
    void detachHandle();
    velto_db_handle* handle() const;

    void closeDataSets();  // closes every open query on this database
    std::function<void(Database&)> afterConnect;

    // Engine internals used by Query.
    Connection& connection();  // opens with own params if not connected
    void registerQuery(Query* q);
    void unregisterQuery(Query* q);

private:
    void runAfterConnect();
    std::string m_alias;
    std::vector<std::string> m_params;
    Connection* m_conn = nullptr;
    bool m_ownsConn = false;
    std::vector<Query*> m_queries;
};

}  // namespace vdb
