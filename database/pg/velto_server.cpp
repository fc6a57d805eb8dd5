#include "velto_server.h"

#include <sqlite3.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "connection.h"
#include "date_time.h"
#include "engine_error.h"
#include "velto_pg_sql.h"

namespace velto {

namespace {

// "VELTO_FIN.TITULO_RECEBER" -> velto_fin.titulo_receber
std::string serverName(const std::string& name)
{
    std::string r;
    // Only ASCII A to Z are lowered. Digits, '_', '.' and any non-ASCII bytes are kept as they
    // are, so a schema-qualified SQLite name maps to an unquoted server identifier.
    for (char c : name) r += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return r;
}

// Builds a single-quoted SQL literal from n bytes, doubling each embedded quote: it's becomes
// 'it''s'. It works from a length rather than a terminator.
std::string quoted(const char* s, int n)
{
    std::string r = "'";
    for (int i = 0; i < n; ++i) {
        if (s[i] == '\'') r += '\'';
        r += s[i];
    }
    return r + "'";
}

// Renders column col of the current row as a server literal. A date column stored as an integer or
// real leaves the switch and becomes timestamp text. A date stored as text takes the default
// branch and is quoted unchanged.
std::string literal(sqlite3_stmt* st, int col, bool date)
{
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_NULL: return "NULL";
    case SQLITE_INTEGER:
        if (date) break;
        return std::to_string(sqlite3_column_int64(st, col));
    case SQLITE_FLOAT:
        if (date) break;
        {
            char buf[40];
            // %.15g keeps 15 significant digits, so 0.1 prints as 0.1 rather than with the binary
            // tail a 17-digit print would show.
            std::snprintf(buf, sizeof buf, "%.15g", sqlite3_column_double(st, col));
            return buf;
        }
    case SQLITE_BLOB: {
        static const char* hex = "0123456789abcdef";
        const auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(st, col));
        const int n = sqlite3_column_bytes(st, col);
        // A blob becomes bytea hex input, high nibble first: bytes 0x0A 0xFF give '\x0aff'::bytea.
        std::string r = "'\\x";
        for (int i = 0; i < n; ++i) {
            r += hex[p[i] >> 4];
            r += hex[p[i] & 15];
        }
        return r + "'::bytea";
    }
    default: {
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        const int n = sqlite3_column_bytes(st, col);
        if (n == 0) return "NULL";  // '' is NULL, as on Oracle
        return quoted(t, n);
    }
    }
    // A date: day number -> timestamp text.
    int y, m, d, hh, mi, ss;
    // The fields are ints, so seconds are printed whole and any fraction of a second is dropped.
    vdb::decodeDateTime(sqlite3_column_double(st, col), y, m, d, hh, mi, ss);
    char buf[48];
    std::snprintf(buf, sizeof buf, "'%04d-%02d-%02d %02d:%02d:%02d'", y, m, d, hh, mi, ss);
    return buf;
}

// Turns every SQLite-side failure into an EngineError, so that the catch in installOnServer rolls
// the server transaction back.
[[noreturn]] void sqliteFail(sqlite3* db)
{
    throw vdb::EngineError(std::string("Cannot read the source database: ") + sqlite3_errmsg(db));
}

// Finalizes the statement when its scope ends. This includes the case where sqliteFail or a server
// call throws in the middle of a copy.
struct Finalizer {
    sqlite3_stmt* st;
    ~Finalizer() { sqlite3_finalize(st); }
};

// Column names and declared types are read first. This keeps the SELECT and the INSERT lists in
// the same order, and it marks which positions hold dates.
void copyTable(vdb::Connection& server, sqlite3* db, const std::string& table)
{
    std::vector<std::string> columns;
    std::vector<bool> dates;
    {
        sqlite3_stmt* st = nullptr;
        // upper(type) makes the DATE test ignore case, so a column declared date or Date is
        // converted too.
        if (sqlite3_prepare_v2(db, "SELECT name, upper(type) FROM pragma_table_info(?1)", -1,
                               &st, nullptr) != SQLITE_OK)
            sqliteFail(db);
        Finalizer f{st};
        sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW) {
            columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            const unsigned char* type = sqlite3_column_text(st, 1);
            // Only a declared type of exactly DATE counts. A column with no declared type gives a
            // NULL type and is copied as it is stored.
            dates.push_back(type && std::string(reinterpret_cast<const char*>(type)) == "DATE");
        }
    }
    if (columns.empty()) return;
    std::string head = "INSERT INTO " + serverName(table) + " (";
    std::string select = "SELECT ";
    for (size_t i = 0; i < columns.size(); ++i) {
        head += (i ? ", " : "") + serverName(columns[i]);
        // Source names are double-quoted as they stand, so a dotted SQLite table name stays one
        // identifier. The server names are the lowered forms, where the dot separates schema from
        // table.
        select += (i ? ", \"" : "\"") + columns[i] + "\"";
    }
    head += ") VALUES\n";
    select += " FROM \"" + table + "\"";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, select.c_str(), -1, &st, nullptr) != SQLITE_OK) sqliteFail(db);
    Finalizer f{st};
    std::string batch;
    int rows = 0;
    int rc;
    // Rows build up in one VALUES list, and every 2000 rows the batch is sent and restarted. A
    // 4500-row table therefore makes three INSERTs, of 2000, 2000 and 500 rows.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        batch += rows ? ",\n(" : "(";
        for (size_t i = 0; i < columns.size(); ++i) {
            if (i) batch += ", ";
            batch += literal(st, static_cast<int>(i), dates[i]);
        }
        batch += ')';
        if (++rows == 2000) {
            server.serverExecScript(head + batch);
            batch.clear();
            rows = 0;
        }
    }
    // Any result other than SQLITE_DONE means the read stopped on an error rather than at the end.
    // Throwing here lets the whole transaction roll back.
    if (rc != SQLITE_DONE) sqliteFail(db);
    // Sends the last partial batch. An empty table, or one whose row count is a multiple of 2000,
    // sends nothing here.
    if (rows) server.serverExecScript(head + batch);
}

}  // namespace

// templateName hashes this joined text, so a change to either script gives the test template a
// different name.
std::string serverInstallSql()
{
    return std::string(detail::kServerSchemaSql) + "\n" + detail::kServerRoutinesSql;
}

bool serverHasSchema(vdb::Connection& server)
{
    // A failing probe (no such schema) raises; an existing one returns.
    try {
        server.serverExecScript("SELECT 1 FROM velto_fin.titulo_receber LIMIT 1");
        return true;
    } catch (const vdb::EngineError&) {
        return false;
    }
}

void installOnServer(vdb::Connection& server, sqlite3* source)
{
    // BEGIN is sent outside the try, so a failed BEGIN is not followed by a ROLLBACK.
    server.serverExecScript("BEGIN");
    try {
        server.serverExecScript(serverInstallSql());
        if (source) {
            sqlite3_stmt* st = nullptr;
            // LIKE 'VELTO%.%' picks tables whose name starts with VELTO and contains a dot, such
            // as VELTO_FIN.TITULO_RECEBER; SQLite's LIKE ignores ASCII case. ORDER BY gives a
            // fixed copy order.
            if (sqlite3_prepare_v2(source,
                                   "SELECT name FROM sqlite_schema WHERE type = 'table' AND "
                                   "name LIKE 'VELTO%.%' ORDER BY name",
                                   -1, &st, nullptr) != SQLITE_OK)
                sqliteFail(source);
            // Names are collected and the listing statement is finalized before any table is
            // copied.
            std::vector<std::string> tables;
            {
                Finalizer f{st};
                while (sqlite3_step(st) == SQLITE_ROW)
                    tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            }
            // Postings were checked when they were written: the copy does not check again.
            server.serverExecScript("ALTER TABLE velto_fis.lancamento_contabil "
                                    "DISABLE TRIGGER lancamento_contabil_ctb_online");
            for (const std::string& t : tables) copyTable(server, source, t);
            // The trigger is enabled again inside the same transaction, so after COMMIT the server
            // checks new postings as before. On failure, the ROLLBACK undoes the DISABLE as well.
            server.serverExecScript("ALTER TABLE velto_fis.lancamento_contabil "
                                    "ENABLE TRIGGER lancamento_contabil_ctb_online");
            // Refreshes planner statistics for the newly filled tables. It runs only when data was
            // copied.
            server.serverExecScript("ANALYZE");
        }
        server.serverExecScript("COMMIT");
    } catch (...) {
        // A failing ROLLBACK is swallowed, so that the caller receives the original exception.
        try {
            server.serverExecScript("ROLLBACK");
        } catch (...) {
        }
        throw;
    }
}

}  // namespace velto

// ---------------------------------------------------------------------------------------
// Test databases

namespace velto {

namespace {

// The unique_ptr's deleter is Connection::destroy, so the session is closed on every path out,
// including throws.
std::unique_ptr<vdb::Connection, void (*)(vdb::Connection*)> adminSession(const std::string& db)
{
    vdb::ServerParams where;
    where.database = db;
    return {vdb::Connection::openServer(where, "VELTO"), vdb::Connection::destroy};
}

std::string templateName()
{
    char buf[32];
    // Prints the hash as 16 hex digits, so a changed install script produces a new template rather
    // than reusing an old one.
    std::snprintf(buf, sizeof buf, "%016zx", std::hash<std::string>{}(serverInstallSql()));
    return std::string("velto_modelo_") + buf;
}

}  // namespace

bool testServerWanted()
{
    const char* v = std::getenv("VELTO_TEST_SERVER");
    // Any non-empty value other than "0" turns server tests on. If the variable is unset, empty or
    // "0", they stay off.
    return v && *v && std::string(v) != "0";
}

std::string newTestServerDatabase()
{
    // The counter, combined with the process id, gives each database a distinct name within one
    // process and across processes.
    static int counter = 0;
    const std::string modelo = templateName();
    auto admin = adminSession("postgres");
    // One process builds the template; the others wait for it.
    admin->serverExecScript("SELECT pg_advisory_lock(7151)");
    try {
        // A count of 0 makes the division raise an error, which means the template is missing. A
        // count of 1 succeeds and the build is skipped.
        admin->serverExecScript("SELECT 1/(SELECT count(*) FROM pg_database WHERE datname = '" +
                                modelo + "')::int");
    } catch (const vdb::EngineError&) {
        admin->serverExecScript("CREATE DATABASE " + modelo);
        try {
            // The session lives only inside this try. PostgreSQL refuses to use a database as a
            // copy template, or to drop it, while connections to it are open, and leaving the
            // block closes this one.
            auto m = adminSession(modelo);
            installOnServer(*m, nullptr);
        } catch (...) {
            // A half-built template is dropped and the lock released before the exception is
            // rethrown, so the next run builds the template again instead of cloning a broken one.
            admin->serverExecScript("DROP DATABASE " + modelo);
            admin->serverExecScript("SELECT pg_advisory_unlock(7151)");
            throw;
        }
    }
    admin->serverExecScript("SELECT pg_advisory_unlock(7151)");
    const std::string name = "velto_teste_" + std::to_string(::getpid()) + "_" +
                             std::to_string(++counter);
    // Removes a leftover database from an earlier process that had the same pid and counter.
    admin->serverExecScript("DROP DATABASE IF EXISTS " + name);
    admin->serverExecScript("CREATE DATABASE " + name + " TEMPLATE " + modelo);
    return "postgresql:///" + name;
}

void dropTestServerDatabase(const std::string& url)
{
    // Takes the text after the last '/', which reverses the URL built by newTestServerDatabase.
    const std::string name = url.substr(url.rfind('/') + 1);
    try {
        // WITH (FORCE) ends sessions still connected to the database, so a test that left a
        // connection open does not block the drop.
        adminSession("postgres")->serverExecScript("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    } catch (...) {
    }
}

}  // namespace velto
