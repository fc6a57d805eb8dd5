/*
 * Reads a test script into an ordered list of directives and statements, each statement carrying
 * its expected rows or error. The list is then replayed against a ScriptBackend, and each mismatch
 * is recorded with the script line where it arose. runScript uses SqliteBackend, which keeps named
 * connections to one temporary database file. Each of those connections has the routines and a D()
 * date function registered, and the schema is created by the first connection that finds it
 * missing. Result rows are rendered as column texts joined by '|', so expectations are compared as
 * plain strings.
 */
#include "script_runner.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "velto_routines.h"
#include "velto_schema.h"

namespace velto::test {
namespace {

// Turns 'yyyy-mm-dd' or 'yyyy-mm-dd hh:mm' into a day count from 1899-12-30, with the time as a
// fraction. At least the three date fields must parse; the time defaults to 00:00. For example,
// D('1899-12-31') gives 2415019.5 - 2415018.5 = 1, and a noon time adds .5.
void fnD(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const char* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    int y, m, d, hh = 0, mi = 0;
    if (!t || std::sscanf(t, "%d-%d-%d %d:%d", &y, &m, &d, &hh, &mi) < 3)
        return sqlite3_result_error(ctx, "D(): expected yyyy-mm-dd", -1);
    // julianday of 1899-12-30 is 2415018.5
    sqlite3_stmt* st = nullptr;
    char buf[64];
    // Only the integers parsed by sscanf go into the query text, never the script's own string.
    std::snprintf(buf, sizeof buf, "SELECT julianday('%04d-%02d-%02d %02d:%02d') - 2415018.5", y, m,
                  d, hh, mi);
    sqlite3* db = sqlite3_context_db_handle(ctx);
    sqlite3_prepare_v2(db, buf, -1, &st, nullptr);
    if (st && sqlite3_step(st) == SQLITE_ROW)
        sqlite3_result_double(ctx, sqlite3_column_double(st, 0));
    else
        sqlite3_result_error(ctx, "D(): invalid date", -1);
    sqlite3_finalize(st);
}

// Formats one column the way scripts write expected rows. Integers are printed in full. Floats use
// %.15g, so 0.1 + 0.2 prints as 0.3. Blobs show only their byte count.
std::string render(sqlite3_stmt* st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL: return "NULL";
    case SQLITE_INTEGER: return std::to_string(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT: {
        double v = sqlite3_column_double(st, i);
        // -0.0 compares equal to 0, so this assignment drops the sign and prints "0" instead of
        // "-0".
        if (v == 0) v = 0;  // no "-0"
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", v);
        return buf;
    }
    case SQLITE_BLOB: return "blob(" + std::to_string(sqlite3_column_bytes(st, i)) + ")";
    default: {
        // line breaks are written as \n so that a row stays on one line of the script
        std::string t = reinterpret_cast<const char*>(sqlite3_column_text(st, i)), out;
        for (char c : t) out += c == '\n' ? std::string("\\n") : std::string(1, c);
        return out;
    }
    }
}

// Owns one connection and closes it on destruction. If connect fails midway, dropping the Conn
// closes the half-opened handle.
struct Conn {
    sqlite3* db = nullptr;
    ~Conn() { sqlite3_close(db); }
};

// One statement, the line where it began, and its expectations. Rows are checked only when noRows
// is set or rows is non-empty. An empty error text with hasError set matches any error, since
// every message contains "".
struct Item {
    int line;
    std::string sql;
    std::vector<std::string> rows;
    bool noRows = false;
    std::string error;
    bool hasError = false;
};

}  // namespace

std::vector<ScriptFailure> runScriptWith(const std::string& path, ScriptBackend& backend)
{
    std::vector<ScriptFailure> failures;
    std::ifstream in(path);
    if (!in) return {{0, "cannot read " + path}};
    bool connected = false;
    // Any successful connect, including a later @connect, marks the run as connected. If "main"
    // fails, the failure is recorded and the replay stops at the first statement.
    auto connect = [&](const std::string& name, const std::string& user, int line) {
        std::string err = backend.connect(name, user);
        if (!err.empty()) failures.push_back({line, err});
        else connected = true;
    };
    connect("main", "VELTO", 0);

    std::vector<Item> items;
    std::string line, pending;
    int lineNo = 0, startLine = 0;
    // The item takes startLine, the line where the statement began, so failures point at its first
    // line even for multi-line statements.
    auto flush = [&](const std::string& text) {
        Item it;
        it.line = startLine;
        it.sql = text;
        items.push_back(it);
    };
    // Parse into items, running directives in order as we go is simpler: collect all.
    struct Directive {
        int line;
        std::string text;
    };
    std::vector<Directive> directives;
    // Keeps directives and statements in script order as 'D' and 'S'. During replay, the two
    // separate index counters di and si walk directives and items in step with this list.
    std::vector<char> kinds;
    while (std::getline(in, line)) {
        ++lineNo;
        // Strips the CR of CRLF files so that markers and "(no rows)" compare equal.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Comments, blank lines, directives and expectations are recognised only between
        // statements. While a statement is pending, every line is part of its SQL.
        if (pending.empty()) {
            if (line.rfind("--", 0) == 0 || line.find_first_not_of(" \t") == std::string::npos) continue;
            if (line[0] == '@') {
                directives.push_back({lineNo, line});
                kinds.push_back('D');
                continue;
            }
            if (line[0] == '>' || line[0] == '!') {
                // An expectation must come after a statement with no directive in between;
                // expectations do not push a kind, so several can follow one statement.
                if (kinds.empty() || kinds.back() != 'S') {
                    failures.push_back({lineNo, "expectation without a statement"});
                    continue;
                }
                Item& it = items.back();
                if (line[0] == '!') {
                    it.hasError = true;
                    // substr(2) skips the marker and one space. "!" or "!x" alone leaves an empty
                    // text, which matches any error.
                    it.error = line.size() > 2 ? line.substr(2) : "";
                } else {
                    std::string row = line.size() > 2 ? line.substr(2) : "";
                    if (row == "(no rows)") it.noRows = true;
                    else it.rows.push_back(row);
                }
                continue;
            }
            startLine = lineNo;
        }
        // sqlite3_complete treats a ';' inside a quoted string or a comment as not ending the
        // statement, so such a ';' does not cut the statement short.
        pending += (pending.empty() ? "" : "\n") + line;
        if (sqlite3_complete(pending.c_str())) {
            flush(pending);
            kinds.push_back('S');
            pending.clear();
        }
    }
    // An unfinished statement at the end of the file is reported at its first line and never run.
    if (!pending.empty()) failures.push_back({startLine, "statement without ';' at the end of the file"});

    size_t di = 0, si = 0;
    bool skipNext = false;
    for (char k : kinds) {
        if (k == 'D') {
            const auto& d = directives[di++];
            std::istringstream ss(d.text);
            std::string cmd, a, b;
            // Arguments are split on whitespace. Missing ones become empty strings and are passed
            // on as they are.
            ss >> cmd >> a >> b;
            if (cmd == "@connect") {
                connect(a, b, d.line);
            } else if (cmd == "@use") {
                if (!backend.use(a)) failures.push_back({d.line, "unknown connection " + a});
            } else if (cmd == "@sqlite-only") {
                // Affects only the next statement. On the embedded backend it stays false, so the
                // statement runs.
                skipNext = !backend.embedded();
            } else if (cmd == "@role-password") {
                std::string err = backend.rolePassword(a, b);
                if (!err.empty()) failures.push_back({d.line, "role password: " + err});
            } else {
                failures.push_back({d.line, "unknown directive " + cmd});
            }
            continue;
        }
        // si advances before the checks so that items stay aligned with kinds even when a
        // statement is skipped.
        const Item& it = items[si++];
        // With no connection open, the replay ends here, including any directives after this
        // statement.
        if (!connected) break;
        if (skipNext) {
            skipNext = false;
            continue;
        }
        std::vector<std::string> got;
        std::string err = backend.run(it.sql, got);
        // Messages quote at most the first 160 characters of the statement.
        std::string head = it.sql.substr(0, 160);
        if (it.hasError) {
            if (err.empty())
                failures.push_back({it.line, "expected error '" + it.error + "', statement succeeded: " + head});
            else if (err.find(it.error) == std::string::npos)
                failures.push_back({it.line, "expected error '" + it.error + "', got '" + err + "'"});
            continue;
        }
        if (!err.empty()) {
            failures.push_back({it.line, "unexpected error '" + err + "' in: " + head});
            continue;
        }
        if (it.noRows || !it.rows.empty()) {
            // The whole list is compared in order, so extra, missing or reordered rows all fail.
            if (got != it.rows) {
                std::string g, e;
                for (auto& r : got) g += "\n    > " + r;
                for (auto& r : it.rows) e += "\n    > " + r;
                failures.push_back({it.line, "rows differ for: " + head + "\n  expected:" +
                                                 (e.empty() ? " (no rows)" : e) + "\n  got:" +
                                                 (g.empty() ? " (no rows)" : g)});
            }
        }
    }
    return failures;
}

namespace {

// The embedded database: one temporary file, raw SQLite connections.
class SqliteBackend : public ScriptBackend {
public:
    SqliteBackend()
    {
        // mkstemp creates a unique empty file. Its descriptor is closed and only the path is kept.
        // On failure m_file stays empty, and every connect then reports it.
        char tmpl[] = "/tmp/velto_script_XXXXXX";
        int fd = mkstemp(tmpl);
        if (fd >= 0) {
            close(fd);
            m_file = tmpl;
        }
    }
    ~SqliteBackend() override
    {
        // All connections are closed before their database file and its rollback journal are
        // removed.
        m_conns.clear();
        if (!m_file.empty()) {
            std::filesystem::remove(m_file);
            std::filesystem::remove(m_file + "-journal");
        }
    }
    std::string connect(const std::string& name, const std::string& user) override
    {
        if (m_file.empty()) return "cannot create a temporary database";
        auto c = std::make_unique<Conn>();
        if (sqlite3_open(m_file.c_str(), &c->db) != SQLITE_OK ||
            registerRoutines(c->db, user) != SQLITE_OK)
            return "cannot open connection: " + std::string(sqlite3_errmsg(c->db));
        // Connections share one file, so one waits up to 2000 ms for another's lock instead of
        // failing at once with SQLITE_BUSY.
        sqlite3_busy_timeout(c->db, 2000);
        sqlite3_create_function(c->db, "D", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnD,
                                nullptr, nullptr);
        std::string err;
        // Only the first connection creates the schema; later ones find it in the shared file.
        if (!hasSchema(c->db) && createSchema(c->db, &err) != SQLITE_OK) return "schema: " + err;
        m_cur = c.get();
        // Reconnecting under an existing name replaces the entry, which closes the old connection.
        m_conns[name] = std::move(c);
        return {};
    }
    bool use(const std::string& name) override
    {
        auto f = m_conns.find(name);
        if (f == m_conns.end()) return false;
        m_cur = f->second.get();
        return true;
    }
    std::string rolePassword(const std::string& role, const std::string& password) override
    {
        // Runs on the current connection, the last one opened or selected with @use.
        if (setRolePassword(m_cur->db, role, password) != SQLITE_OK)
            return sqlite3_errmsg(m_cur->db);
        return {};
    }
    // Prepares only the first statement in sql. It collects every row and reports the message of a
    // failed prepare or of a step that ends in anything but SQLITE_DONE. Rows read before a
    // failing step stay in rows.
    std::string run(const std::string& sql, std::vector<std::string>& rows) override
    {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(m_cur->db, sql.c_str(), -1, &st, nullptr);
        std::string err;
        if (rc != SQLITE_OK) {
            err = sqlite3_errmsg(m_cur->db);
        } else {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                std::string row;
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    row += (c ? "|" : "") + render(st, c);
                rows.push_back(row);
            }
            if (rc != SQLITE_DONE) err = sqlite3_errmsg(m_cur->db);
        }
        sqlite3_finalize(st);
        return err;
    }

private:
    std::string m_file;
    std::map<std::string, std::unique_ptr<Conn>> m_conns;
    Conn* m_cur = nullptr;
};

}  // namespace

// Each call gets its own backend, so each script starts on a new temporary database that is
// removed when the call returns.
std::vector<ScriptFailure> runScript(const std::string& path)
{
    SqliteBackend backend;
    return runScriptWith(path, backend);
}

}  // namespace velto::test
