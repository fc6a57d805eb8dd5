#pragma once
// Runs SQL test scripts on raw SQLite connections with the schema and the VELTO routines,
// or through another backend (the server, see script_runner_server.h).
//
// Script format, one item per line:
//   -- comment
//   @connect NAME USER      open (or reopen) connection NAME signed on as USER and use it
//   @use NAME               run the next statements on connection NAME
//   @role-password ROLE PW  store the role's password hash (as the installer does)
//   @sqlite-only            the next statement checks the embedded database only (its
//                           file, its types, its checks); the server run skips it
//   STATEMENT;              one statement, possibly over several lines, ending with ';'
//   > a|b|c                 an expected row of the statement above (NULL for null)
//   > (no rows)             the statement returns no rows
//   ! TEXT                  the statement fails with a message containing TEXT
// A statement with no expectation must succeed; its rows are not checked.
// The scripts may call D('yyyy-mm-dd') and D('yyyy-mm-dd hh:mm') for day numbers.
#include <string>
#include <vector>

namespace velto::test {

struct ScriptFailure {
    int line;
    std::string message;
};

// Where the statements of a script run. Each returns an error text ("" on success).
class ScriptBackend {
public:
    virtual ~ScriptBackend() = default;
    // Opens (or reopens) connection `name` signed on as `user` and makes it current.
    virtual std::string connect(const std::string& name, const std::string& user) = 0;
    virtual bool use(const std::string& name) = 0;
    virtual std::string rolePassword(const std::string& role, const std::string& password) = 0;
    // Runs one statement; result rows as "a|b|c" (NULL for null, numbers %.15g).
    virtual std::string run(const std::string& sql, std::vector<std::string>& rows) = 0;
    // False for the server: statements marked @sqlite-only are skipped.
    virtual bool embedded() const { return true; }
};

// Runs the script file; returns the mismatches found (empty when all expectations hold).
std::vector<ScriptFailure> runScript(const std::string& path);
std::vector<ScriptFailure> runScriptWith(const std::string& path, ScriptBackend& backend);


}  // namespace velto::test
