// Server sessions of a Connection: PostgreSQL through libpq, with the orafce extension
// giving Oracle's functions and DATE type. Statements arrive translated for the server
// ($N parameters); failures leave as EngineError with Oracle's codes and texts.
#include <libpq-fe.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "connection.h"
#include "database_setup.h"
#include "date_time.h"
#include "engine_error.h"
#include "oracle_dialect.h"
#include "param.h"
#include "result_set.h"

namespace vdb {

namespace {

// Built-in type oids (pg_type.h).
constexpr unsigned kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25,
                   kFloat8 = 701, kNumeric = 1700, kTimestamp = 1114, kVoid = 2278;

std::string upper(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Owns one PGresult and clears it when the scope ends, also when throwServer leaves by exception;
// the result must be read while the guard lives.
struct ResultGuard {
    PGresult* r;
    ~ResultGuard() { PQclear(r); }
};

// PQresultErrorField gives null for a field the server did not send; that becomes an empty text,
// so later comparisons need no null checks.
std::string field(const PGresult* r, int code)
{
    const char* v = PQresultErrorField(r, code);
    return v ? v : "";
}

// A failed result (or a lost session) as Oracle's code and text.
OracleError serverError(PGconn* conn, const PGresult* r)
{
    // With no result, as after a lost session, state and message start empty and the connection's
    // own error text is used instead.
    std::string state = r ? field(r, PG_DIAG_SQLSTATE) : "";
    std::string msg = r ? field(r, PG_DIAG_MESSAGE_PRIMARY) : "";
    if (msg.empty()) {
        msg = conn ? PQerrorMessage(conn) : "";
        while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
    }
    // A message already in Oracle's form, such as one raised by server-side code as 'ORA-20001:
    // ...', passes through; atoi reads the digits up to the colon, giving code 20001.
    if (msg.compare(0, 4, "ORA-") == 0) return {std::atoi(msg.c_str() + 4), msg};
    const std::string constraint = r ? upper(field(r, PG_DIAG_CONSTRAINT_NAME)) : "";
    const std::string schema = r ? upper(field(r, PG_DIAG_SCHEMA_NAME)) : "";
    const std::string table = r ? upper(field(r, PG_DIAG_TABLE_NAME)) : "";
    const std::string column = r ? upper(field(r, PG_DIAG_COLUMN_NAME)) : "";
    auto qualified = [&](const std::string& name) {
        return schema.empty() ? name : schema + "." + name;
    };
    // Names are upper-cased and the schema prefixed when known: constraint pk_x in schema vendas
    // gives (VENDAS.PK_X).
    if (state == "23505") return {1, "ORA-00001: unique constraint (" + qualified(constraint) + ") violated"};
    if (state == "23502")
        return {1400, "ORA-01400: cannot insert NULL into (\"" + schema + "\".\"" + table +
                          "\".\"" + column + "\")"};
    if (state == "23503") {
        // A foreign key broken by deleting or updating a referenced row is reported with 'update
        // or delete' or 'still referenced', which is Oracle's child-record case; any other 23503
        // is a missing parent.
        if (msg.find("still referenced") != std::string::npos ||
            msg.find("update or delete") != std::string::npos)
            return {2292, "ORA-02292: integrity constraint (" + qualified(constraint) +
                              ") violated - child record found"};
        return {2291, "ORA-02291: integrity constraint (" + qualified(constraint) +
                          ") violated - parent key not found"};
    }
    if (state == "23514") return {2290, "ORA-02290: check constraint (" + qualified(constraint) + ") violated"};
    if (state == "22012") return {1476, "ORA-01476: divisor is equal to zero"};
    if (state == "22P02" || state == "22018") {
        // Text that is no number; other input syntax errors are mostly dates.
        if (msg.find("numeric") != std::string::npos || msg.find("integer") != std::string::npos ||
            msg.find("double") != std::string::npos || msg.find("real") != std::string::npos)
            return {1722, "ORA-01722: invalid number"};
        return {1861, "ORA-01861: literal does not match format string"};
    }
    if (state == "22007" || state == "22008") return {1861, "ORA-01861: literal does not match format string"};
    if (state == "22001") return {12899, "ORA-12899: value too large for column (" + msg + ")"};
    if (state == "22003") return {1438, "ORA-01438: value larger than specified precision allowed for this column"};
    if (state == "42P01") return {942, "ORA-00942: table or view does not exist"};
    if (state == "42703" || state == "42883") {
        // 'column "x" does not exist' / 'function f(...) does not exist'
        std::string what;
        // 'column "cod" does not exist' yields cod, the text between the first two double quotes;
        // 'function f(integer) does not exist' has none and yields the text between 'function '
        // and '('. With neither, the name stays empty.
        size_t a = msg.find('"');
        size_t b = a == std::string::npos ? a : msg.find('"', a + 1);
        if (b != std::string::npos) what = msg.substr(a + 1, b - a - 1);
        else if (msg.compare(0, 9, "function ") == 0) what = msg.substr(9, msg.find('(') - 9);
        // 42883 also covers a missing operator, which Oracle reports as a type mismatch rather
        // than a bad identifier.
        if (state == "42883" && msg.compare(0, 9, "operator ") == 0)
            return {932, "ORA-00932: inconsistent datatypes (" + msg + ")"};
        return {904, "ORA-00904: \"" + upper(what) + "\": invalid identifier"};
    }
    if (state == "42702") return {918, "ORA-00918: column ambiguously defined"};
    if (state == "42803") return {979, "ORA-00979: not a GROUP BY expression"};
    if (state == "42P20") return {934, "ORA-00934: group function is not allowed here"};
    if (state == "42P07" || state == "42710" || state == "42723")
        return {955, "ORA-00955: name is already used by an existing object"};
    if (state == "42804" || state == "42846")
        return {932, "ORA-00932: inconsistent datatypes (" + msg + ")"};
    if (state == "42601") {
        if (msg.find("more expressions than target") != std::string::npos) return {913, "ORA-00913: too many values"};
        if (msg.find("more target columns") != std::string::npos) return {947, "ORA-00947: not enough values"};
        if (msg.find("end of input") != std::string::npos) return {921, "ORA-00921: unexpected end of SQL command"};
        if (msg.find("same number of columns") != std::string::npos)
            return {1789, "ORA-01789: query block has incorrect number of result columns"};
        return {933, "ORA-00933: SQL command not properly ended"};
    }
    if (state == "21000") return {1427, "ORA-01427: single-row subquery returns more than one row"};
    if (state == "55P03") return {54, "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired"};
    if (state == "40P01") return {60, "ORA-00060: deadlock detected while waiting for resource"};
    if (state == "57014") return {1013, "ORA-01013: user requested cancel of current operation"};
    if (state == "25006") return {16000, "ORA-16000: database open for read-only access"};
    if (state == "42501") return {1031, "ORA-01031: insufficient privileges"};
    // SQLSTATE class 08 is a connection failure; a session no longer CONNECTION_OK is treated the
    // same whatever the state.
    if (state.compare(0, 2, "08") == 0 || (conn && PQstatus(conn) != CONNECTION_OK))
        return {3113, "ORA-03113: end-of-file on communication channel (" + msg + ")"};
    // Anything not mapped keeps the server's state and message inside ORA-00600's arguments.
    return {600, "ORA-00600: internal error code, arguments: [" + state + "], [" + msg + "]"};
}

// Failed results leave through here, as EngineError carrying the mapped text and code.
[[noreturn]] void throwServer(PGconn* conn, const PGresult* r)
{
    OracleError e = serverError(conn, r);
    throw EngineError(e.text, e.code);
}

bool ok(const PGresult* r)
{
    const ExecStatusType s = PQresultStatus(r);
    // An empty query, text of only blanks or comments, counts as success; libpq reports a null
    // result as a fatal error, so it fails here.
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK || s == PGRES_EMPTY_QUERY;
}

// For fixed commands with no parameters; the guard frees the result once it is checked.
void execPlain(PGconn* conn, const char* sql)
{
    ResultGuard g{PQexec(conn, sql)};
    if (!ok(g.r)) throwServer(conn, g.r);
}

// One statement of a translated text, its parameters renumbered from $1, with the
// (0-based) index of the value each local number takes.
struct Statement {
    std::string sql;
    // values[k] is the 0-based global index of the value bound to local $k+1.
    std::vector<size_t> values;
};

// Splits on ';' outside literals and quoted names; renumbers $N per statement (the server
// wants exactly the parameters a statement uses).
std::vector<Statement> splitStatements(const std::string& sql)
{
    std::vector<Statement> out;
    Statement cur;
    // Statements that are blank once comments are dropped are discarded, so ';;' or a trailing ';'
    // adds nothing.
    auto flush = [&] {
        if (!Connection::isBlankSql(cur.sql, 0)) out.push_back(std::move(cur));
        cur = Statement{};
    };
    const size_t n = sql.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = sql[i];
        // Single-quoted literals and double-quoted names are copied whole, a doubled quote inside
        // being an escaped one, so a ';', '--' or '$1' inside them is left alone.
        if (c == '\'' || c == '"') {
            size_t j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // j stops on the closing quote; when the quote is never closed, j reaches n and the
            // rest of the text is copied.
            cur.sql.append(sql, i, std::min(j, n - 1) - i + 1);
            i = j;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            // A line comment becomes a space; i ends just before the newline, so the newline
            // itself is copied on the next pass.
            size_t j = sql.find('\n', i);
            if (j == std::string::npos) j = n;
            cur.sql += ' ';
            i = j - 1;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            size_t j = sql.find("*/", i + 2);
            // A block comment becomes one space so the words around it stay apart; an unclosed one
            // ends the scan.
            cur.sql += ' ';
            i = j == std::string::npos ? n : j + 1;
        } else if (c == '$' && i + 1 < n && std::isdigit(static_cast<unsigned char>(sql[i + 1])) &&
                   (i == 0 || !(std::isalnum(static_cast<unsigned char>(sql[i - 1])) ||
                                sql[i - 1] == '_'))) {
            // A $ right after a letter, digit or underscore belongs to a name and is copied as
            // text. Example: 'UPDATE t SET a=$2 WHERE b=$5; DELETE FROM u WHERE c=$5' gives 'a=$1
            // WHERE b=$2' with values {1,4}, then 'c=$1' with values {4}.
            size_t j = i + 1;
            while (j < n && std::isdigit(static_cast<unsigned char>(sql[j]))) ++j;
            const size_t global = std::stoul(sql.substr(i + 1, j - i - 1)) - 1;
            size_t local = 0;
            while (local < cur.values.size() && cur.values[local] != global) ++local;
            if (local == cur.values.size()) cur.values.push_back(global);
            cur.sql += "$" + std::to_string(local + 1);
            i = j - 1;
        } else if (c == ';') {
            // The ';' ends the statement and is not copied.
            flush();
        } else {
            cur.sql += c;
        }
    }
    flush();
    return out;
}

// Binds, in local order, the value each local number takes; a type of 0 lets the server infer it.
// Null lengths and formats send every value as text, and the final 0 asks for text results, which
// fetchAll parses.
PGresult* execStatement(PGconn* conn, const Statement& st, const std::vector<ServerValue>& values)
{
    std::vector<Oid> types;
    std::vector<const char*> texts;
    types.reserve(st.values.size());
    texts.reserve(st.values.size());
    for (size_t k : st.values) {
        // A statement naming a $N beyond the values given fails before anything is sent.
        if (k >= values.size()) throw EngineError("Parameter $" + std::to_string(k + 1) + " has no value");
        const ServerValue& v = values[k];
        types.push_back(v.type);
        // The pointers refer to the caller's strings, which stay alive through the synchronous
        // call.
        texts.push_back(v.null ? nullptr : v.text.c_str());
    }
    return PQexecParams(conn, st.sql.c_str(), static_cast<int>(types.size()), types.data(),
                        texts.data(), nullptr, nullptr, 0);
}

// ISO text in whole seconds, the form the session's DateStyle reads: noon on 2024-03-05 becomes
// '2024-03-05 12:00:00'.
std::string dateText(double days)
{
    int y, m, d, hh, mi, ss;
    decodeDateTime(days, y, m, d, hh, mi, ss);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, hh, mi, ss);
    return buf;
}

// The shortest text that reads back as the same double: 0.1 goes as "0.1", so that it
// equals the numeric 0.1 of a table.
std::string numberText(double v)
{
    // Tries 15, 16 and 17 significant digits and keeps the first that reads back exactly: 0.1
    // stops at 15 as '0.1', while 0.1+0.2 needs 17, '0.30000000000000004'.
    char buf[40];
    for (int digits = 15; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    return buf;
}

}  // namespace

bool isServerUrl(const std::string& text)
{
    // Only these two URL schemes are recognised, by prefix.
    return text.rfind("postgresql://", 0) == 0 || text.rfind("postgres://", 0) == 0;
}

// Turns a parameter into the oid and text libpq binds; the ParamType set by the Param setters
// decides the server type.
ServerValue serverValueOf(const Param& p)
{
    ServerValue v;
    const Variant& value = p.value();
    // A null or empty value returns the ServerValue as default-constructed.
    if (value.isNullOrEmpty()) return v;
    v.null = false;
    switch (p.dataType()) {
    case ParamType::Float:
        // Floats go as numeric rather than float8, so they compare with numeric columns on the
        // decimal text.
        v.type = kNumeric;
        v.text = numberText(value.toDouble());
        break;
    case ParamType::Integer:
        v.type = kInt8;
        v.text = std::to_string(value.toInt64());
        break;
    case ParamType::Date:
    case ParamType::DateTime:
        v.type = kTimestamp;
        v.text = dateText(value.toDateTime());
        break;
    case ParamType::Blob:
        v.type = kBytea;
        {
            // bytea hex input: a backslash and x, then two lower-case digits per byte, so bytes
            // 0x01 0xAB give \x01ab.
            static const char* hex = "0123456789abcdef";
            std::string bytes = value.toString();
            v.text = "\\x";
            for (unsigned char b : bytes) {
                v.text += hex[b >> 4];
                v.text += hex[b & 15];
            }
        }
        break;
    case ParamType::String:
    case ParamType::Unknown:
        // A parameter never typed but holding a number binds as numeric; a String one holding a
        // number stays text.
        if (p.dataType() == ParamType::Unknown && value.isNumeric()) {
            v.type = kNumeric;
            v.text = numberText(value.toDouble());
            break;
        }
        v.text = value.toString();
        if (v.text.empty()) v.null = true;  // '' is NULL, as on Oracle
        v.type = 0;                          // the server takes the type from the context
        break;
    }
    return v;
}

Connection* Connection::openServer(const ServerParams& where, const std::string& user)
{
    std::vector<const char*> keys, vals;
    // add leaves out empty settings, so libpq falls back to its defaults and environment for them.
    auto add = [&](const char* k, const std::string& v) {
        if (v.empty()) return;
        keys.push_back(k);
        vals.push_back(v.c_str());
    };
    // A URL goes in as "dbname" with expand_dbname: its own parts fill the rest.
    add("dbname", where.url.empty() ? where.database : where.url);
    add("host", where.host);
    add("port", where.port);
    add("user", where.user);
    add("passfile", where.passwordFile);
    add("application_name", std::string("velto"));
    add("client_encoding", std::string("UTF8"));
    // Both arrays end with a null entry, as PQconnectdbParams requires.
    keys.push_back(nullptr);
    vals.push_back(nullptr);
    // expand_dbname is 1 only for a URL, so its host, port, user and database fill the settings
    // not given separately.
    PGconn* pg = PQconnectdbParams(keys.data(), vals.data(), where.url.empty() ? 0 : 1);
    // libpq returns null only when it cannot allocate the connection object.
    if (!pg) throw EngineError("ORA-04030: out of process memory", 4030);
    if (PQstatus(pg) != CONNECTION_OK) {
        std::string msg = PQerrorMessage(pg);
        while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
        PQfinish(pg);
        // A failure mentioning a password or authentication maps to Oracle's logon denial; any
        // other becomes ORA-12541. Either way the server's text is kept in brackets.
        const bool auth = msg.find("password") != std::string::npos ||
                          msg.find("authentication") != std::string::npos;
        if (auth) throw EngineError("ORA-01017: invalid username/password; logon denied (" + msg + ")", 1017);
        throw EngineError("ORA-12541: TNS:no listener (" + msg + ")", 12541);
    }
    // Server notices ("... does not exist, skipping") are not the program's output.
    PQsetNoticeProcessor(pg, [](void*, const char*) {}, nullptr);
    auto* c = new Connection();
    c->m_pg = pg;
    c->m_user = user;
    // The URL as given, or 'postgresql:' followed by the database name.
    c->m_file = where.url.empty() ? "postgresql:" + where.database : where.url;
    // If session setup throws, the Connection is deleted before the failure propagates, so only
    // set-up connections reach registerLive.
    try {
        c->setUpServerSession();
    } catch (...) {
        delete c;
        throw;
    }
    registerLive(c);
    return c;
}

void Connection::closeServer()
{
    // m_pg is reset so a second call does nothing.
    if (m_pg) PQfinish(m_pg);
    m_pg = nullptr;
}

void Connection::setUpServerSession()
{
    // orafce's schema ahead of the catalogue: Oracle's DATE (a timestamp), TO_DATE, TRUNC,
    // SUBSTR and friends as Oracle has them. Dates travel as ISO text.
    execPlain(m_pg, "SET search_path = velto_dialect, oracle, pg_catalog, public");
    // ISO makes dates come back as yyyy-mm-dd hh:mi:ss, the form serverDate reads; DMY reads an
    // ambiguous input such as 03/04/2024 as day first.
    execPlain(m_pg, "SET DateStyle = ISO, DMY");
    execPlain(m_pg, "SET IntervalStyle = postgres");
    {
        // The user name is bound as a parameter rather than written into the text; false keeps the
        // setting for the whole session, not one transaction.
        const char* user = m_user.c_str();
        ResultGuard g{PQexecParams(m_pg, "SELECT set_config('velto.user', $1, false)", 1, nullptr,
                                   &user, nullptr, nullptr, 0)};
        if (!ok(g.r)) throwServer(m_pg, g.r);
    }
    {
        // Oids of orafce's oracle.date, possibly none; fetchAll reads columns of these types as
        // dates, like the built-in date and timestamp types.
        ResultGuard g{PQexec(m_pg, "SELECT t.oid FROM pg_type t JOIN pg_namespace n ON "
                                   "n.oid = t.typnamespace WHERE n.nspname = 'oracle' AND "
                                   "t.typname = 'date'")};
        if (!ok(g.r)) throwServer(m_pg, g.r);
        for (int r = 0; r < PQntuples(g.r); ++r)
            m_dateTypes.push_back(static_cast<unsigned>(std::strtoul(PQgetvalue(g.r, r, 0), nullptr, 10)));
    }
    const DatabaseSetup& setup = databaseSetup();
    // Routines of packages ("velto_fin.pkg_cliente__limite_credito"), so that a call
    // written without an argument list is recognised.
    if (!setup.serverSchemas.empty()) {
        // A text[] literal bound to $1: schemas velto_fin and velto_rh give {velto_fin,velto_rh}.
        std::string lista = "{";
        for (size_t i = 0; i < setup.serverSchemas.size(); ++i)
            lista += (i ? "," : "") + setup.serverSchemas[i];
        lista += "}";
        const char* valores[] = {lista.c_str()};
        // Each key is SCHEMA.NAME upper-cased, with '__' in the function name read as a package
        // separator: pkg_cliente__limite_credito in velto_fin becomes
        // VELTO_FIN.PKG_CLIENTE.LIMITE_CREDITO.
        ResultGuard g{PQexecParams(
            m_pg,
            "SELECT upper(n.nspname) || '.' || upper(replace(p.proname, '__', '.')) "
            "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
            "WHERE n.nspname = ANY($1::text[])",
            1, nullptr, valores, nullptr, nullptr, 0)};
        if (!ok(g.r)) throwServer(m_pg, g.r);
        std::vector<std::string> keys;
        for (int r = 0; r < PQntuples(g.r); ++r) keys.emplace_back(PQgetvalue(g.r, r, 0));
        declareFunctionKeys(keys);
    }
    // The database's own session start, when it has one (clears what an earlier session
    // with the same server process number left behind).
    if (!setup.serverSessionStart.empty()) {
        // to_regprocedure gives null rather than an error for a missing function, so the
        // zero-argument start routine runs only when it exists; 't' is the text of boolean true.
        const std::string assinatura = setup.serverSessionStart + "()";
        const char* valores[] = {assinatura.c_str()};
        ResultGuard g{PQexecParams(m_pg, "SELECT to_regprocedure($1) IS NOT NULL", 1, nullptr,
                                   valores, nullptr, nullptr, 0)};
        if (!ok(g.r)) throwServer(m_pg, g.r);
        if (PQntuples(g.r) == 1 && PQgetvalue(g.r, 0, 0)[0] == 't')
            execPlain(m_pg, ("SELECT " + setup.serverSessionStart + "()").c_str());
    }
}

// Runs each statement of a text and returns the sum of rows reported by INSERT, UPDATE, DELETE and
// MERGE; other commands add nothing.
int Connection::serverExecAll(const std::string& sql, const std::vector<ServerValue>& values)
{
    std::vector<Statement> stmts = splitStatements(sql);
    if (stmts.empty()) throw EngineError("No SQL statement to execute");
    // A failing statement undoes only itself (and, for a text of several, the whole
    // text), as on Oracle; the server would otherwise abort the open transaction.
    const bool inTransaction = PQtransactionStatus(m_pg) == PQTRANS_INTRANS;
    // Outside a transaction a single statement runs on its own, in autocommit; several run inside
    // BEGIN and COMMIT, so a failure undoes them all.
    const bool guard = inTransaction || stmts.size() > 1;
    if (guard) execPlain(m_pg, inTransaction ? "SAVEPOINT velto_exec" : "BEGIN");
    int affected = 0;
    try {
        // All statements share one value list, each taking its own entries through
        // Statement::values.
        for (const Statement& st : stmts) {
            ResultGuard g{execStatement(m_pg, st, values)};
            if (!ok(g.r)) throwServer(m_pg, g.r);
            const char* status = PQcmdStatus(g.r);
            // PQcmdTuples gives the count from the command tag, '5' from 'INSERT 0 5'.
            if (std::strncmp(status, "INSERT", 6) == 0 || std::strncmp(status, "UPDATE", 6) == 0 ||
                std::strncmp(status, "DELETE", 6) == 0 || std::strncmp(status, "MERGE", 5) == 0)
                affected += std::atoi(PQcmdTuples(g.r));
        }
    } catch (...) {
        if (guard) {
            // The rollback results are cleared unchecked, so the original failure is the one that
            // propagates.
            PGresult* r = PQexec(m_pg, inTransaction ? "ROLLBACK TO velto_exec" : "ROLLBACK");
            PQclear(r);
            // Releasing after ROLLBACK TO removes the savepoint, leaving the caller's transaction
            // as it was before the call.
            if (inTransaction) PQclear(PQexec(m_pg, "RELEASE velto_exec"));
        }
        throw;
    }
    if (guard) execPlain(m_pg, inTransaction ? "RELEASE velto_exec" : "COMMIT");
    return affected;
}

// Opens one statement's rows into rs; the savepoint keeps a failing query from aborting the
// caller's open transaction.
void Connection::serverQuery(const std::string& sql, const std::vector<ServerValue>& values,
                             const std::map<std::string, FieldType>& hints, ResultSet& rs)
{
    std::vector<Statement> stmts = splitStatements(sql);
    if (stmts.empty()) throw EngineError("No SQL statement to open");
    // Only one statement can be opened, since a single result set is filled.
    if (stmts.size() > 1) throw EngineError("Query holds more than one statement; it cannot be opened");
    const bool inTransaction = PQtransactionStatus(m_pg) == PQTRANS_INTRANS;
    if (inTransaction) execPlain(m_pg, "SAVEPOINT velto_exec");
    ResultGuard g{execStatement(m_pg, stmts[0], values)};
    if (!ok(g.r)) {
        if (inTransaction) {
            PQclear(PQexec(m_pg, "ROLLBACK TO velto_exec"));
            PQclear(PQexec(m_pg, "RELEASE velto_exec"));
        }
        throwServer(m_pg, g.r);
    }
    if (inTransaction) execPlain(m_pg, "RELEASE velto_exec");
    // A statement that ran but returns no rows, such as an UPDATE, gives COMMAND_OK and is refused
    // here.
    if (PQresultStatus(g.r) != PGRES_TUPLES_OK)
        throw EngineError("Query does not return rows; it cannot be opened");
    // The hints and the orafce date oids decide how each column is read.
    rs.fetchAll(g.r, hints, m_dateTypes);
}

void Connection::serverExecScript(const std::string& sql)
{
    // The whole text goes in one PQexec with no parameters and no splitting; the server runs its
    // statements in order and stops at the first failure.
    ResultGuard g{PQexec(m_pg, sql.c_str())};
    if (!ok(g.r)) throwServer(m_pg, g.r);
}

// ---------------------------------------------------------------------------------------
// Results

namespace {

// At least year, month and day must be read and form a real date; missing time parts stay 0 and
// seconds keep a fraction, as in '2024-03-05 10:20:30.5'.
double serverDate(const char* s)
{
    int y = 0, m = 0, d = 0, hh = 0, mi = 0;
    double ss = 0;
    if (std::sscanf(s, "%d-%d-%d %d:%d:%lf", &y, &m, &d, &hh, &mi, &ss) >= 3 &&
        isValidDate(y, m, d))
        return encodeDateTime(y, m, d, hh, mi, ss);
    // A text read as a date through a type hint: dd/mm/yyyy [hh:mm[:ss]].
    if (auto days = parseDate(s)) return *days;
    // 0 when neither form reads the text.
    return 0;
}

std::string unhex(const char* s, int len)
{
    // Text not in bytea hex form is returned unchanged.
    if (len < 2 || s[0] != '\\' || s[1] != 'x') return std::string(s, static_cast<size_t>(len));
    auto nib = [](char c) {
        // Digits, then letters of either case, since | 0x20 lowers A-F: '\x01ab' gives bytes 1 and
        // 171. An odd trailing digit is ignored.
        return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
    };
    std::string out;
    for (int i = 2; i + 1 < len; i += 2) out += static_cast<char>(nib(s[i]) * 16 + nib(s[i + 1]));
    return out;
}

}  // namespace

// Copies a whole text-format result into per-column stores: first a type and a reader per column,
// then every value, column by column.
void ResultSet::fetchAll(const pg_result* cres, const std::map<std::string, FieldType>& hints,
                         const std::vector<unsigned>& dateTypes)
{
    auto* res = const_cast<PGresult*>(cres);
    const int ncol = PQnfields(res);
    const int nrow = PQntuples(res);
    m_columns.clear();
    m_columns.resize(static_cast<size_t>(ncol));
    m_rows = nrow;
    enum class Source { Int, Real, Bool, Date, Text, Bytes, Void };
    std::vector<Source> src(static_cast<size_t>(ncol));
    for (int c = 0; c < ncol; ++c) {
        Column& col = m_columns[static_cast<size_t>(c)];
        std::string name = PQfname(res, c);
        // Unquoted names come back in lower case; Oracle gives them in upper case.
        bool anyUpper = false;
        for (char ch : name) anyUpper = anyUpper || std::isupper(static_cast<unsigned char>(ch));
        // A name with any upper-case letter was quoted and is kept; an all-lower one is
        // upper-cased, so total becomes TOTAL while Total stays.
        col.name = anyUpper ? name : upper(name);
        const unsigned oid = PQftype(res, c);
        FieldType t;
        Source s;
        // Built-in date and timestamp oids, plus the orafce date oids found at session start.
        bool isDate = oid == 1082 || oid == kTimestamp || oid == 1184;
        for (unsigned d : dateTypes) isDate = isDate || oid == d;
        // Booleans become integers 0 and 1; a procedure call's void column becomes a text column
        // that is always null.
        if (oid == kInt2 || oid == kInt4 || oid == kInt8) t = FieldType::Integer, s = Source::Int;
        else if (oid == kBool) t = FieldType::Integer, s = Source::Bool;
        else if (oid == kNumeric || oid == kFloat8 || oid == 700) t = FieldType::Float, s = Source::Real;
        else if (isDate) t = FieldType::DateTime, s = Source::Date;
        else if (oid == kBytea) t = FieldType::Blob, s = Source::Bytes;
        else if (oid == kVoid) t = FieldType::String, s = Source::Void;  // a procedure's call
        else t = FieldType::String, s = Source::Text;
        // Hints are keyed by upper-case name; a hint replaces the type, and a text column hinted
        // as a date is parsed as one.
        auto hint = hints.find(upper(col.name));
        if (hint != hints.end()) {
            // A hint names how the column is read: a date, mostly.
            t = hint->second;
            if ((t == FieldType::Date || t == FieldType::DateTime) && s == Source::Text) s = Source::Date;
        }
        if (t == FieldType::Integer && s == Source::Real) s = Source::Real;
        src[static_cast<size_t>(c)] = s;
        col.type = t;
        // One null bit per row in 64-bit words: 130 rows need (130 + 63) / 64 = 3 words.
        col.nulls.assign(static_cast<size_t>((nrow + 63) / 64), 0);
    }
    for (int c = 0; c < ncol; ++c) {
        Column& col = m_columns[static_cast<size_t>(c)];
        const Source s = src[static_cast<size_t>(c)];
        for (int r = 0; r < nrow; ++r) {
            const bool null = s == Source::Void || PQgetisnull(res, r, c);
            // Row 70 sets bit 6 of word 1.
            if (null) col.nulls[static_cast<size_t>(r) >> 6] |= uint64_t(1) << (r & 63);
            const char* v = PQgetvalue(res, r, c);
            // Each row adds one entry to its column's store even when null, so entry r belongs to
            // row r.
            switch (col.type) {
            case FieldType::Integer: {
                int64_t x = 0;
                if (!null) {
                    // A boolean reads 't' as 1; a numeric column hinted as integer is rounded half
                    // away from zero, '2.5' giving 3.
                    if (s == Source::Bool) x = v[0] == 't';
                    else if (s == Source::Real) x = static_cast<int64_t>(std::llround(std::strtod(v, nullptr)));
                    else x = std::strtoll(v, nullptr, 10);
                }
                col.ints.push_back(x);
                break;
            }
            case FieldType::Float:
            case FieldType::Date:
            case FieldType::DateTime: {
                double x = 0;
                // Date-sourced values go through serverDate; everything else, including integer
                // text under a date hint, through strtod.
                if (!null) x = s == Source::Date ? serverDate(v) : std::strtod(v, nullptr);
                col.reals.push_back(x);
                break;
            }
            default: {
                if (!null) {
                    if (s == Source::Bytes) {
                        // bytea arrives as hex text and is stored as its bytes.
                        std::string b = unhex(v, PQgetlength(res, r, c));
                        col.arena.append(b.data(), b.size());
                    } else {
                        col.arena.append(v, static_cast<size_t>(PQgetlength(res, r, c)));
                    }
                }
                // ends holds where each row's bytes stop in arena, so row r spans from the
                // previous end, 0 for the first row, to ends[r]; a null row spans nothing.
                col.ends.push_back(col.arena.size());
                break;
            }
            }
        }
    }
}

}  // namespace vdb
