/*
 * Keeps a query's SQL as lines, derives its named parameters from the ":name" markers in that
 * text, and runs it against the database registered under an alias. open() translates the text,
 * then either hands it to a server connection or prepares a native SQLite statement, binds the
 * parameters, and fetches every row into a ResultSet before building Field objects over its
 * columns. The native statement stays prepared across close() and text edits and is reused while
 * the translated SQL, connection and schema versions match. Navigation and cell access need an
 * open query: they go through result(), which throws when it is closed. close() releases the rows
 * and unregisters the query from its Database, but keeps the prepared statement.
 */
#include "query.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdlib>

#include "connection.h"
#include "database.h"
#include "engine_error.h"
#include "oracle_dialect.h"
#include "result_set.h"

namespace vdb {

namespace {

// Upper-cased copy used as the key of m_hints, so it matches the upper-cased column names that
// ResultSet::fetchAll looks up.
std::string upper(const std::string& s)
{
    std::string u(s);
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

// Case-insensitive, byte-by-byte comparison through std::toupper; strings of different length
// never match. Parameter and field lookups depend on it.
bool sameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Letters, digits and underscore; in ":p_1)" the name ends at the parenthesis and is "p_1".
bool isNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Schema versions of the main and the temp database. A statement kept prepared is only
// reused under the versions it was prepared under: SQLite would prepare it again by itself
// at its first step, but the columns of the result are read before that.
std::pair<long long, long long> schemaVersions(sqlite3* db)
{
    // -1 marks a version that could not be read; open() then never reuses a kept statement,
    // because schema.first < 0 forces a new prepare.
    long long v[2] = {-1, -1};
    const char* sql[2] = {"PRAGMA main.schema_version", "PRAGMA temp.schema_version"};
    for (int i = 0; i < 2; ++i) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql[i], -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            v[i] = sqlite3_column_int64(st, 0);
        // Runs even when prepare failed; finalizing a null statement does nothing in SQLite.
        sqlite3_finalize(st);
    }
    return {v[0], v[1]};
}

// Finalizes a freshly prepared statement if open() throws before taking it; setting stmt to null
// hands ownership to the query.
struct StmtGuard {
    sqlite3_stmt* stmt;
    ~StmtGuard() { sqlite3_finalize(stmt); }
};

// A null or empty value binds SQL NULL whatever the declared type; otherwise the Param's type
// picks the binding. Dates go in as doubles, and SQLite failures are turned into EngineError
// through the Oracle-style error mapping.
void bindOne(sqlite3_stmt* st, int index, const Param& p)
{
    const Variant& v = p.value();
    int rc = SQLITE_OK;
    if (v.isNullOrEmpty()) {
        rc = sqlite3_bind_null(st, index);
    } else {
        switch (p.dataType()) {
        case ParamType::Float: rc = sqlite3_bind_double(st, index, v.toDouble()); break;
        case ParamType::Integer: rc = sqlite3_bind_int64(st, index, v.toInt64()); break;
        case ParamType::Date:
        case ParamType::DateTime: rc = sqlite3_bind_double(st, index, v.toDateTime()); break;
        case ParamType::Blob: {
            std::string bytes = v.toString();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, which is required because the local
            // string is destroyed at the end of this case.
            rc = sqlite3_bind_blob64(st, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
            break;
        }
        case ParamType::String:
        case ParamType::Unknown: {
            // An untyped parameter holding a number binds as REAL: the value 42 binds as 42.0.
            if (p.dataType() == ParamType::Unknown && v.isNumeric()) {
                rc = sqlite3_bind_double(st, index, v.toDouble());
                break;
            }
            std::string text = v.toString();
            rc = text.empty() ? sqlite3_bind_null(st, index)
                              : sqlite3_bind_text64(st, index, text.data(), text.size(),
                                                    SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
    }
    if (rc != SQLITE_OK) {
        OracleError e = oracleErrorFrom(sqlite3_db_handle(st), rc);
        throw EngineError(e.text, e.code);
    }
}

}  // namespace

Query::Query(std::string databaseName) : m_databaseName(std::move(databaseName)) {}

// close() unregisters from the Database first; the statement kept across closes is finalized only
// here or when it is invalidated.
Query::~Query()
{
    close();
    releaseStatement();
}

// Clearing m_stmtSql keeps a later open from matching a statement that no longer exists.
void Query::releaseStatement()
{
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    m_stmtSql.clear();
}

// The kept statement belongs to the old database's connection, so it is finalized along with the
// change of alias.
void Query::setDatabaseName(const std::string& alias)
{
    close();
    releaseStatement();
    m_databaseName = alias;
}

// ---------------------------------------------------------------------------------------
// SQL text and parameters

std::string Query::sqlText() const
{
    // Joins the lines with '\n' and adds none at the end; no lines gives "".
    std::string s;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (i) s += '\n';
        s += m_lines[i];
    }
    return s;
}

// Splits on '\n' and drops one '\r' before it. "a\r\nb" gives {"a", "b"}, "a\n" gives {"a"}
// because the loop stops at the end of the text, and "" gives no lines.
void Query::setSqlText(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        size_t end = nl == std::string::npos ? text.size() : nl;
        size_t stop = end;
        if (nl != std::string::npos && stop > start && text[stop - 1] == '\r') --stop;
        lines.push_back(text.substr(start, stop - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    setSqlLines(lines);
}

// Closes and re-derives the parameters but leaves m_stmt alone; open() decides whether the new
// text still matches it.
void Query::setSqlLines(const std::vector<std::string>& lines)
{
    close();
    m_lines = lines;
    rebuildParams();
}

void Query::addSqlLine(const std::string& line)
{
    close();
    m_lines.push_back(line);
    rebuildParams();
}

void Query::clearSql()
{
    close();
    m_lines.clear();
    rebuildParams();
}

// Quotes toggle literal mode, so colons inside string literals are ignored; "::" is skipped and a
// colon before a non-name character is not a marker. Names are deduplicated case-insensitively and
// kept in order of first occurrence: "a = :Id OR b = :ID AND c = 'x:y'" gives {"Id"}.
std::vector<std::string> Query::scanParams(const std::string& sql)
{
    std::vector<std::string> names;
    bool literal = false;
    const size_t n = sql.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = sql[i];
        if (c == '\'') {
            literal = !literal;  // a doubled quote inside a literal toggles twice
        } else if (literal || c != ':') {
            continue;
        } else if (i + 1 < n && sql[i + 1] == ':') {
            ++i;  // "::" is one literal colon
        } else if (i + 1 < n && isNameChar(sql[i + 1])) {
            size_t j = i + 1;
            while (j < n && isNameChar(sql[j])) ++j;
            std::string name = sql.substr(i + 1, j - i - 1);
            bool seen = false;
            for (const std::string& s : names)
                if (sameName(s, name)) {
                    seen = true;
                    break;
                }
            if (!seen) names.push_back(std::move(name));
            // Leaves i on the name's last character so the loop's ++i resumes right after it.
            i = j - 1;
        }
    }
    return names;
}

// Moves each old Param whose name still occurs into the new list, keeping its value and type, and
// creates new ones for new names. Params whose names vanished are destroyed when m_params is
// replaced.
void Query::rebuildParams()
{
    std::vector<std::unique_ptr<Param>> rebuilt;
    for (const std::string& name : scanParams(sqlText())) {
        std::unique_ptr<Param> kept;
        // Entries already moved out are null, hence the check.
        for (auto& old : m_params)
            if (old && sameName(old->name(), name)) {
                kept = std::move(old);
                break;
            }
        rebuilt.push_back(kept ? std::move(kept) : std::make_unique<Param>(name));
    }
    m_params = std::move(rebuilt);
}

Param* Query::findParam(const std::string& name)
{
    for (auto& p : m_params)
        if (sameName(p->name(), name)) return p.get();
    return nullptr;
}

Param& Query::paramByName(const std::string& name)
{
    if (Param* p = findParam(name)) return *p;
    throw EngineError("Parameter '" + name + "' not found" +
                      (this->name.empty() ? std::string() : " in query '" + this->name + "'"));
}

// ---------------------------------------------------------------------------------------
// Lifecycle

Database& Query::database() const
{
    // The alias is looked up again on every call, so a database registered later is found at the
    // next open.
    if (Database* db = Database::find(m_databaseName)) return *db;
    throw EngineError("Database alias '" + m_databaseName + "' not found" +
                      (name.empty() ? std::string() : " (query '" + name + "')") +
                      ": no database component is registered under this name");
}

// Walks SQLite's parameter slots 1..count. A slot labelled "?k" takes the k-th translated name
// (with names {"ID", "DEPT"}, "?2" binds DEPT); any other label, or k outside that range, is
// looked up as a name by itself. A name with no Param throws.
void Query::bindParams(sqlite3_stmt* st, const std::vector<std::string>& names)
{
    const int count = sqlite3_bind_parameter_count(st);
    for (int i = 1; i <= count; ++i) {
        const char* pn = sqlite3_bind_parameter_name(st, i);
        if (!pn) continue;  // a number that this statement does not use
        std::string label(pn);
        size_t k = label.size() > 1 && label[0] == '?'
                       ? static_cast<size_t>(std::strtoul(label.c_str() + 1, nullptr, 10))
                       : 0;
        const std::string& name = k >= 1 && k <= names.size() ? names[k - 1] : label;
        Param* p = findParam(name);
        if (!p) throw EngineError("Parameter '" + name + "' not found");
        bindOne(st, i, *p);
    }
}

// Values are built in the order of names, matching the placeholders of the translated server SQL;
// a missing Param throws before anything is sent.
std::vector<ServerValue> Query::serverValues(const std::vector<std::string>& names)
{
    std::vector<ServerValue> values;
    values.reserve(names.size());
    for (const std::string& n : names) {
        Param* p = findParam(n);
        if (!p) throw EngineError("Parameter '" + n + "' not found");
        values.push_back(serverValueOf(*p));
    }
    return values;
}

void Query::open()
{
    if (m_active) return;
    if (beforeOpen) beforeOpen(*this);
    if (m_active) return;  // the handler opened it already

    Database& db = database();
    Connection& conn = db.connection();
    if (conn.isServer()) {
        // The server path keeps no prepared statement: the connection runs the translated text and
        // fills the ResultSet itself.
        const Translation& t = translateCached(sqlText(), SqlTarget::PostgreSQL);
        auto rs = std::make_unique<ResultSet>();
        conn.serverQuery(t.sql, serverValues(t.params), m_hints, *rs);
        finishOpen(db, std::move(rs));
        return;
    }
    const Translation t = translateCached(sqlText());
    const std::pair<long long, long long> schema = schemaVersions(conn.raw());
    // A kept statement is reused only when the translated SQL, the connection handle and both
    // schema versions are unchanged and the schema could be read.
    if (m_stmt && (m_stmtSql != t.sql || sqlite3_db_handle(m_stmt) != conn.raw() ||
                   m_stmtSchema != schema || schema.first < 0))
        releaseStatement();
    if (!m_stmt) {
        size_t next = 0;
        // Returns null when the text holds no statement; next receives the offset just past the
        // first one.
        sqlite3_stmt* st = conn.prepareNative(t.sql, 0, &next);
        if (!st)
            throw EngineError("No SQL statement to open" +
                              (name.empty() ? std::string() : " in query '" + name + "'"));
        StmtGuard guard{st};
        // Anything after the first statement must be blank, so multi-statement text is refused
        // here and left to execSql().
        if (!Connection::isBlankSql(t.sql, next))
            throw EngineError("Query" + (name.empty() ? std::string() : " '" + name + "'") +
                              " holds more than one statement; it cannot be opened");
        // A statement with no result columns, such as an INSERT, is refused; execSql() runs those.
        if (sqlite3_column_count(st) == 0)
            throw EngineError("Query" + (name.empty() ? std::string() : " '" + name + "'") +
                              " does not return rows; it cannot be opened");
        guard.stmt = nullptr;
        m_stmt = st;
        m_stmtSql = t.sql;
        m_stmtSchema = schema;
    }
    auto rs = std::make_unique<ResultSet>();
    try {
        bindParams(m_stmt, t.params);
        rs->fetchAll(m_stmt, m_hints);
    } catch (...) {
        releaseStatement();
        throw;
    }
    sqlite3_reset(m_stmt);  // ends the statement's read, keeps it prepared
    finishOpen(db, std::move(rs));
}

// Fields are built before m_active is set, and afterScroll fires only if the afterOpen handler
// left the query open.
void Query::finishOpen(Database& db, std::unique_ptr<ResultSet> rs)
{
    m_result = std::move(rs);
    buildFields();
    m_active = true;
    m_row = 0;
    m_bof = true;
    m_eof = m_result->rowCount() == 0;
    m_db = &db;
    db.registerQuery(this);
    if (afterOpen) afterOpen(*this);
    if (m_active && afterScroll) afterScroll(*this);
}

// Current fields go to the pool, and each new column takes a pooled Field with exactly the same
// name (case-sensitive, unlike findField), updating its index and type. A Field pointer held
// across a reopen therefore stays valid; unmatched pooled fields stay in the pool for later opens.
void Query::buildFields()
{
    for (auto& f : m_fields) m_fieldPool.push_back(std::move(f));
    m_fields.clear();
    for (int c = 0; c < m_result->columnCount(); ++c) {
        const ResultSet::Column& col = m_result->column(c);
        std::unique_ptr<Field> f;
        for (auto& pooled : m_fieldPool)
            if (pooled && pooled->m_name == col.name) {
                f = std::move(pooled);
                break;
            }
        if (f) {
            f->m_index = c;
            f->m_type = col.type;
        } else {
            f = std::make_unique<Field>(this, c, col.name, col.type);
        }
        m_fields.push_back(std::move(f));
    }
    std::erase_if(m_fieldPool, [](const std::unique_ptr<Field>& f) { return !f; });
}

// Does nothing on a closed query. Fields are pooled, not destroyed, and m_db is cleared before the
// Database is told to drop the query.
void Query::close()
{
    if (!m_active) return;
    m_active = false;
    m_result.reset();
    for (auto& f : m_fields) m_fieldPool.push_back(std::move(f));
    m_fields.clear();
    m_row = 0;
    m_bof = m_eof = true;
    if (m_db) {
        Database* db = m_db;
        m_db = nullptr;
        db->unregisterQuery(this);
    }
}

// Closes any open result first. Blank text throws, and execAll receives the whole text with a
// callback that binds each statement it prepares; rowsAffected is whatever the connection reports.
void Query::execSql()
{
    close();
    Database& db = database();
    Connection& conn = db.connection();
    if (conn.isServer()) {
        const Translation& t = translateCached(sqlText(), SqlTarget::PostgreSQL);
        if (Connection::isBlankSql(t.sql, 0))
            throw EngineError("No SQL statement to execute" +
                              (name.empty() ? std::string() : " in query '" + name + "'"));
        m_rowsAffected = conn.serverExecAll(t.sql, serverValues(t.params));
        return;
    }
    const Translation t = translateCached(sqlText());
    if (Connection::isBlankSql(t.sql, 0))
        throw EngineError("No SQL statement to execute" +
                          (name.empty() ? std::string() : " in query '" + name + "'"));
    m_rowsAffected =
        conn.execAll(t.sql, [&](sqlite3_stmt* st) { bindParams(st, t.params); });
}

// ---------------------------------------------------------------------------------------
// Navigation

void Query::scrolled()
{
    if (afterScroll) afterScroll(*this);
}

// Like the other moves, it throws through result() when the query is closed.
void Query::first()
{
    result();
    m_row = 0;
    m_bof = true;
    m_eof = recordCount() == 0;
    scrolled();
}

// On the last row it sets eof without moving: with 3 rows at row 2 the row stays 2. afterScroll
// fires even when nothing moved.
void Query::next()
{
    result();
    if (!m_eof) {
        if (m_row + 1 < recordCount()) {
            ++m_row;
            m_bof = false;
        } else {
            m_eof = true;
        }
    }
    scrolled();
}

// Mirrors next(): at row 0 it sets bof and stays put.
void Query::prior()
{
    result();
    if (!m_bof) {
        if (m_row > 0) {
            --m_row;
            m_eof = false;
        } else {
            m_bof = true;
        }
    }
    scrolled();
}

// On an empty result the row is 0 and both bof and eof are true.
void Query::last()
{
    result();
    const int n = recordCount();
    m_row = n > 0 ? n - 1 : 0;
    m_eof = true;
    m_bof = n == 0;
    scrolled();
}

// Valid rows are 0..n-1; a successful move clears both bof and eof.
void Query::moveTo(int row)
{
    result();
    const int n = recordCount();
    if (row < 0 || row >= n)
        throw EngineError("Row " + std::to_string(row) + " is outside the " +
                          std::to_string(n) + " rows of the result");
    m_row = row;
    m_bof = false;
    m_eof = false;
    scrolled();
}

// A closed query reports both eof and bof, so a "while (!eof())" loop over it never starts.
bool Query::eof() const { return !m_active || m_eof; }
bool Query::bof() const { return !m_active || m_bof; }
int Query::recordCount() const { return m_active ? m_result->rowCount() : 0; }

// ---------------------------------------------------------------------------------------
// Fields and cells

const ResultSet& Query::result() const
{
    if (!m_active || !m_result)
        throw EngineError("Query" + (name.empty() ? std::string() : " '" + name + "'") +
                          " is not open");
    return *m_result;
}

// result() throws when the query is closed, before any row check.
bool Query::currentRowValid() const
{
    return result().rowCount() > 0 && m_row >= 0 && m_row < m_result->rowCount();
}

// Returns null on a closed query instead of throwing.
Field* Query::findField(const std::string& fieldName)
{
    if (!m_active) return nullptr;
    for (auto& f : m_fields)
        if (sameName(f->fieldName(), fieldName)) return f.get();
    return nullptr;
}

Field& Query::fieldByName(const std::string& fieldName)
{
    if (Field* f = findField(fieldName)) return *f;
    throw EngineError("Field '" + fieldName + "' not found" +
                      (name.empty() ? std::string() : " in query '" + name + "'"));
}

// FieldType::Unknown removes the hint. A hint applies at the next fetch, and only to columns whose
// declared type yields no type.
void Query::setFieldTypeHint(const std::string& fieldName, FieldType type)
{
    if (type == FieldType::Unknown)
        m_hints.erase(upper(fieldName));
    else
        m_hints[upper(fieldName)] = type;
}

// Each accessor throws when the query is closed or the cell lies outside the result.
bool Query::cellIsNull(int row, int col) const { return result().isNull(row, col); }
double Query::cellDouble(int row, int col) const { return result().asDouble(row, col); }
int64_t Query::cellInt(int row, int col) const { return result().asInt(row, col); }
std::string Query::cellText(int row, int col) const { return result().asString(row, col); }
Variant Query::cellVariant(int row, int col) const { return result().asVariant(row, col); }
double Query::cellDateTime(int row, int col) const { return result().asDateTime(row, col); }

// A closed query has no result, so it reports 0.
size_t Query::resultMemoryBytes() const
{
    return m_active && m_result ? m_result->memoryBytes() : 0;
}

}  // namespace vdb
