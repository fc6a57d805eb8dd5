/*
 * Each Database registers itself under its upper-cased alias in one process-wide map, so find is
 * case-insensitive and a second database with the same alias is refused. open reads the NAME=VALUE
 * parameter lines and either opens a PostgreSQL server session or an SQLite file, then runs
 * afterConnect and closes again if that throws. A database either owns its connection (open) or
 * borrows a host's (attachHandle), and close destroys only an owned one. Queries register
 * themselves, so close and a lost borrowed connection close them first.
 */
#include "database.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "connection.h"
#include "engine_error.h"
#include "query.h"

namespace vdb {

namespace {

std::string upper(const std::string& s)
{
    std::string u(s);
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

std::string trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Databases by upper-cased alias. The components live on the user-interface thread.
std::map<std::string, Database*>& aliases()
{
    static std::map<std::string, Database*> registry;
    return registry;
}

}  // namespace

Database::Database(std::string aliasName) : m_alias(std::move(aliasName))
{
    if (m_alias.empty()) throw EngineError("A database needs an alias name");
    // Because the key is upper-cased, "Data_Base" and "DATA_BASE" collide; the throw leaves the
    // existing entry and its owner untouched.
    auto [it, inserted] = aliases().emplace(upper(m_alias), this);
    if (!inserted) throw EngineError("Duplicate database name '" + m_alias + "'");
}

Database::~Database()
{
    close();
    auto it = aliases().find(upper(m_alias));
    // Only the entry that points at this object is erased, never another database's.
    if (it != aliases().end() && it->second == this) aliases().erase(it);
}

Database* Database::find(const std::string& alias)
{
    auto it = aliases().find(upper(alias));
    return it == aliases().end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------------------
// Parameter list

void Database::setParams(const std::vector<std::string>& lines)
{
    if (connected())
        throw EngineError("Cannot change the parameters of database '" + m_alias +
                          "' while it is connected");
    m_params = lines;
}

// For "a\r\nb\n" the lines are "a" and "b": a trailing newline adds no empty last line, while
// "a\n\nb" keeps its empty middle line.
void Database::setParamsText(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        size_t end = nl == std::string::npos ? text.size() : nl;
        size_t stop = end;
        if (stop > start && text[stop - 1] == '\r') --stop;
        lines.push_back(text.substr(start, stop - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    setParams(lines);
}

// Key and name are trimmed and compared upper-cased, but the value after the first '=' is returned
// as written. The first matching line wins, and lines without '=' are skipped.
std::string Database::paramValue(const std::string& key) const
{
    const std::string want = upper(trim(key));
    for (const std::string& line : m_params) {
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        if (upper(trim(line.substr(0, eq))) == want) return line.substr(eq + 1);
    }
    return "";
}

// ---------------------------------------------------------------------------------------
// Connection

void Database::open()
{
    if (connected()) return;
    std::string file = paramValue("DATABASE NAME");
    const std::string server = trim(paramValue("SERVER NAME"));
    if (!server.empty() || isServerUrl(trim(file))) {
        // A database server: SERVER NAME (host or socket folder), PORT, DATABASE NAME (or
        // one postgresql:// URL), SERVER USER (the server's role; USER NAME stays the
        // signed-on ERP user), PASSWORD FILE. The password itself comes from the
        // environment (PGPASSWORD) or the password file, never from this list.
        ServerParams where;
        if (isServerUrl(trim(file))) where.url = trim(file);
        else where.database = trim(file);
        where.host = server;
        where.port = trim(paramValue("PORT"));
        where.user = trim(paramValue("SERVER USER"));
        where.passwordFile = trim(paramValue("PASSWORD FILE"));
        // USER NAME is passed untrimmed, as on the file path.
        m_conn = Connection::openServer(where, paramValue("USER NAME"));
        m_ownsConn = true;
        runAfterConnect();
        return;
    }
    // PATH is read only when DATABASE NAME is empty; the file name itself is not trimmed.
    if (file.empty()) file = paramValue("PATH");
    if (file.empty())
        throw EngineError("Database '" + m_alias +
                          "' has no database file: set the parameter DATABASE NAME or PATH");
    m_conn = Connection::open(file, paramValue("USER NAME"));
    m_ownsConn = true;
    runAfterConnect();
}

void Database::runAfterConnect()
{
    if (afterConnect) {
        try {
            afterConnect(*this);
        } catch (...) {
            // close also closes the data sets before dropping the connection.
            close();  // a connection whose session set-up failed is not kept
            throw;
        }
    }
}

void Database::close()
{
    closeDataSets();
    // A borrowed connection is forgotten here, never destroyed.
    if (m_conn && m_ownsConn) Connection::destroy(m_conn);
    m_conn = nullptr;
    m_ownsConn = false;
}

void Database::attachHandle(velto_db_handle* handle)
{
    // The registry check comes before any use, so a pointer the engine did not open is never
    // dereferenced. close then drops any previous connection and its queries.
    auto* c = reinterpret_cast<Connection*>(handle);
    if (!Connection::isLive(c)) throw EngineError("Invalid database handle");
    close();
    m_conn = c;
    m_ownsConn = false;
}

void Database::detachHandle() { close(); }

velto_db_handle* Database::handle() const
{
    return reinterpret_cast<velto_db_handle*>(m_conn);
}

void Database::closeDataSets()
{
    // The copy is needed because q->close() calls unregisterQuery, which erases from m_queries
    // during the loop.
    std::vector<Query*> open = m_queries;  // closing a query unregisters it
    for (Query* q : open) q->close();
    m_queries.clear();
}

Connection& Database::connection()
{
    // A borrowed connection whose owner destroyed it has left the registry. Its queries are closed
    // and the pointer is dropped; the next call then opens this database's own connection from its
    // parameters.
    if (m_conn && !Connection::isLive(m_conn)) {
        // The host closed the connection this database borrowed.
        closeDataSets();
        m_conn = nullptr;
        m_ownsConn = false;
        throw EngineError("Invalid database handle: the connection of database '" + m_alias +
                          "' was closed by its owner");
    }
    if (!m_conn) open();
    return *m_conn;
}

void Database::registerQuery(Query* q)
{
    // A query registered twice is kept once.
    if (std::find(m_queries.begin(), m_queries.end(), q) == m_queries.end())
        m_queries.push_back(q);
}

void Database::unregisterQuery(Query* q) { std::erase(m_queries, q); }

}  // namespace vdb
