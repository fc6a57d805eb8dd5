// velto-db: creates VELTO databases, fills them with demo data and runs Oracle-dialect SQL
// on them through the engine.
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "connection.h"
#include "csv_output.h"
#include "database.h"
#include "date_time.h"
#include "demo_generator.h"
#include "engine_error.h"
#include "query.h"
#include "script_args.h"
#include "velto_db.h"
#include "velto_engine.h"
#include "velto_routines.h"
#include "velto_schema.h"
#include "velto_server.h"

namespace {

// The password of the VELTO_USER role in demo databases, unless --role-password or
// VELTO_ROLE_PASSWORD says otherwise. For demonstration databases only.
const char* const kDemoRolePassword = "velto-demo";

// Exit codes: main returns kUsage for a UsageError and kFailed for any other failure.
constexpr int kOk = 0, kFailed = 1, kUsage = 2;

void usage(std::ostream& out)
{
    out << "usage:\n"
           "  velto-db create FILE [--role-password PW]\n"
           "  velto-db demo FILE [--titles N] [--seed S] [--role-password PW]\n"
           "  velto-db version\n"
           "FILE may be a PostgreSQL server database, postgresql://[user@]host[:port]/db\n"
           "(password from PGPASSWORD or the password file, never on the command line)\n"
           "  velto-db sql FILE \"STATEMENT\" [--user NAME] [--param NAME=TYPE:VALUE ...]\n"
           "  velto-db sql FILE --script SCRIPT [--user NAME] [--param NAME=TYPE:VALUE ...]\n"
           "parameter types: num, int, text, date (dd/mm/yyyy), datetime (dd/mm/yyyy "
           "hh:mm:ss), null\n"
           "the role password may also come from the environment variable VELTO_ROLE_PASSWORD\n";
}

using velto::tool::ParamValue;
using velto::tool::UsageError;
using velto::tool::parseParam;
using velto::tool::returnsRows;
using velto::tool::splitScript;

// Uses lstat, so a dangling symbolic link at FILE also counts as existing and is not followed.
bool fileExists(const std::string& f)
{
    struct stat st {};
    return ::lstat(f.c_str(), &st) == 0;
}

bool parseInt(const std::string& s, long long lo, long long hi, long long& out)
{
    // Digits only, no sign, at most 18 of them, so stoll cannot overflow; the range check then
    // refuses, for example, 0 for --titles.
    if (s.empty() || s.size() > 18) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    out = std::stoll(s);
    return out >= lo && out <= hi;
}

// Builds a new database in a temporary file beside FILE and moves it into place only when
// complete; FILE is never overwritten and nothing is left behind on failure.
int buildDatabase(const std::string& file, bool demo, const velto::DemoOptions& options)
{
    // This check gives a clear early message; the link() at the end is what keeps an existing FILE
    // untouched.
    if (fileExists(file)) {
        std::cerr << "velto-db: '" << file << "' already exists; nothing was created\n";
        return kFailed;
    }
    // The temporary file sits beside FILE so that the final link() stays on one file system, which
    // hard links require.
    std::string tmpl = file + ".tmp-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    int fd = ::mkstemp(buf.data());
    if (fd < 0) {
        std::cerr << "velto-db: cannot create '" << file << "': " << std::strerror(errno) << "\n";
        return kFailed;
    }
    // umask can only be read by setting it, so it is set and then restored; mkstemp made the file
    // 0600, and with umask 022 this gives 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);  // an ordinary file, as any other the user creates
    ::close(fd);
    std::string tmp = buf.data();
    // Removes the temporary file and any journal SQLite left beside it.
    auto discard = [&] {
        ::unlink(tmp.c_str());
        ::unlink((tmp + "-journal").c_str());
    };

    sqlite3* db = nullptr;
    std::string error;
    // No SQLITE_OPEN_CREATE is needed: the empty file from mkstemp already exists, and SQLite
    // takes a zero-length file as an empty database.
    bool ok = sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    // A failed open can still return a handle whose error text is kept; sqlite3_close at the end
    // accepts that handle and also a null one.
    if (!ok) error = db ? sqlite3_errmsg(db) : "cannot open";
    if (ok && velto::registerRoutines(db, "VELTO") != SQLITE_OK) {
        ok = false;
        error = sqlite3_errmsg(db);
    }
    if (ok) ok = velto::createSchema(db, &error) == SQLITE_OK;
    if (ok && demo) {
        velto::DemoSummary summary;
        auto start = std::chrono::steady_clock::now();
        ok = velto::generateDemo(db, options, &summary, &error);
        // Timing is shown from 20000 titles, the same bound at which run installs the progress
        // callback; the newline ends its \r line.
        if (ok && options.titles >= 20000) {
            double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::cerr << "\n";
            std::cerr << "velto-db: " << summary.titles << " titles, " << summary.cheques
                      << " cheques, " << summary.receipts << " receipts in " << s << " s\n";
        }
    } else if (ok && !options.rolePassword.empty()) {
        ok = velto::setRolePassword(db, "VELTO_USER", options.rolePassword) == SQLITE_OK;
        if (!ok) error = sqlite3_errmsg(db);
    }
    // A close failure only counts when all else went well, so an earlier error message is kept.
    if (sqlite3_close(db) != SQLITE_OK && ok) {
        ok = false;
        error = "cannot close the new database";
    }
    if (!ok) {
        discard();
        std::cerr << "velto-db: cannot create '" << file << "': " << error
                  << "; nothing was created\n";
        return kFailed;
    }
    // link() refuses an existing name, so a file that appeared meanwhile is not replaced.
    if (::link(tmp.c_str(), file.c_str()) != 0) {
        int e = errno;
        discard();
        std::cerr << "velto-db: cannot create '" << file << "': " << std::strerror(e)
                  << "; nothing was created\n";
        return kFailed;
    }
    ::unlink(tmp.c_str());
    return kOk;
}

// The same on a PostgreSQL server (FILE is a postgresql:// URL): the demo data is built in
// a temporary SQLite file by the same generator and copied over; the server database must
// not hold the VELTO schema yet. All in one transaction: nothing is left on failure.
int buildOnServer(const std::string& url, bool demo, const velto::DemoOptions& options)
{
    vdb::Connection* server = nullptr;
    std::string dir;
    sqlite3* source = nullptr;
    // Frees whatever was set up so far: the demo source, its file and directory, and the server
    // connection; every return goes through it.
    auto cleanup = [&] {
        if (source) sqlite3_close(source);
        if (!dir.empty()) {
            ::unlink((dir + "/demo.db").c_str());
            ::rmdir(dir.c_str());
        }
        if (server) vdb::Connection::destroy(server);
    };
    try {
        vdb::ServerParams where;
        where.url = url;
        server = vdb::Connection::openServer(where, "VELTO");
        if (velto::serverHasSchema(*server)) {
            std::cerr << "velto-db: the server database already holds the VELTO schema; "
                         "nothing was created\n";
            cleanup();
            return kFailed;
        }
        if (demo) {
            // The demo is built by buildDatabase in a new private directory and then read from
            // there; for create, source stays null.
            char tmpl[] = "/tmp/velto-db-XXXXXX";
            if (!::mkdtemp(tmpl)) throw std::runtime_error(std::strerror(errno));
            dir = tmpl;
            if (buildDatabase(dir + "/demo.db", true, options) != kOk) {
                cleanup();
                return kFailed;
            }
            if (sqlite3_open_v2((dir + "/demo.db").c_str(), &source, SQLITE_OPEN_READONLY,
                                nullptr) != SQLITE_OK)
                throw std::runtime_error("cannot read the demo data");
        }
        velto::installOnServer(*server, source);
        // Only create writes the role password here; for demo it went to buildDatabase in options.
        if (!demo && !options.rolePassword.empty()) {
            // The stored hash holds hex digits and '$' only.
            server->serverExecScript(
                "INSERT INTO velto.configuracao (chave, valor) VALUES ('ROLE.VELTO_USER.SENHA', '" +
                velto::hashRolePassword(options.rolePassword) + "')");
        }
    } catch (const std::exception& e) {
        std::cerr << "velto-db: cannot create the database on the server: " << e.what()
                  << "; nothing was created\n";
        cleanup();
        return kFailed;
    }
    // Reached on success as well, to close the source and server connection and delete the
    // temporary files.
    cleanup();
    return kOk;
}

std::string rolePassword(const std::string& option, bool demo)
{
    // Order of precedence: --role-password, then a non-empty VELTO_ROLE_PASSWORD, then the demo
    // default for demo and nothing for create. An empty result means no password is set.
    if (!option.empty()) return option;
    if (const char* env = std::getenv("VELTO_ROLE_PASSWORD"); env && *env) return env;
    return demo ? kDemoRolePassword : "";
}

// The values already passed parseParam, so the conversions here need no checks and *parseDate has
// a value.
void bindParams(vdb::Query& q, const std::vector<ParamValue>& params)
{
    for (const auto& p : params) {
        vdb::Param* param = q.findParam(p.name);
        if (!param) continue;  // another statement of the script uses it
        if (p.type == "num") param->setAsFloat(std::strtod(p.value.c_str(), nullptr));
        else if (p.type == "int") param->setAsInteger(std::strtoll(p.value.c_str(), nullptr, 10));
        else if (p.type == "text") param->setAsString(p.value);
        else if (p.type == "date") param->setAsDate(*vdb::parseDate(p.value));
        else if (p.type == "datetime") param->setAsDateTime(*vdb::parseDate(p.value));
        else param->clear();
    }
}

int runSql(const std::string& file, const std::vector<std::string>& statements,
           const std::string& user, const std::vector<ParamValue>& params)
{
    // The name VeltoDbTool ties the queries made below to this connection.
    vdb::Database database("VeltoDbTool");
    database.setParams({"DATABASE NAME=" + file, "USER NAME=" + user});
    sqlite3* raw = nullptr;
    vdb::Connection* server = nullptr;
    try {
        database.open();
        // handle() is taken as the engine's Connection, which tells a server from a local SQLite
        // file.
        auto* conn = reinterpret_cast<vdb::Connection*>(database.handle());
        if (conn->isServer()) {
            server = conn;
            // On a server the command runs inside an explicit transaction; on SQLite a savepoint
            // below plays that part.
            server->serverExecScript("BEGIN");
        }
        raw = conn->raw();
    } catch (const std::exception& e) {
        std::cerr << "velto-db: " << e.what() << "\n";
        return kFailed;
    }
    // The whole command is one unit: a failing statement undoes the ones before it.
    if (!server &&
        sqlite3_exec(raw, "SAVEPOINT velto_db_sql", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::cerr << "velto-db: " << sqlite3_errmsg(raw) << "\n";
        return kFailed;
    }
    // Results are buffered and printed at the end; on failure the output of statements before the
    // failing one is still printed.
    std::ostringstream out;
    size_t n = 0;
    try {
        for (const auto& sql : statements) {
            ++n;
            vdb::Query q("VeltoDbTool");
            q.setSqlText(sql);
            bindParams(q, params);
            // Only the first word decides: SELECT or WITH opens and prints rows, and anything else
            // goes to execSql.
            if (returnsRows(sql)) {
                q.open();
                // A blank line separates result sets once something was written.
                if (n > 1 && !out.str().empty()) out << "\n";
                velto::tool::writeCsv(q, out);
                q.close();
            } else {
                q.execSql();
            }
        }
    } catch (const std::exception& e) {
        // A failing ROLLBACK is ignored so that the statement's own error is the one reported.
        if (server) {
            try {
                server->serverExecScript("ROLLBACK");
            } catch (...) {
            }
        } else {
            // Undoes everything back to the savepoint and then drops it, leaving the connection
            // with no open transaction.
            sqlite3_exec(raw, "ROLLBACK TO velto_db_sql; RELEASE velto_db_sql", nullptr,
                         nullptr, nullptr);
        }
        std::cout << out.str();
        // n is 1-based, so a failing third statement reads "velto-db: statement 3: ...".
        if (statements.size() > 1) std::cerr << "velto-db: statement " << n << ": ";
        else std::cerr << "velto-db: ";
        std::cerr << e.what() << "\n";
        return kFailed;
    }
    if (server) {
        try {
            // If COMMIT fails, nothing is printed.
            server->serverExecScript("COMMIT");
        } catch (const std::exception& e) {
            std::cerr << "velto-db: " << e.what() << "\n";
            return kFailed;
        }
        std::cout << out.str();
        return kOk;
    }
    // RELEASE of the outermost savepoint commits; if it fails, everything is rolled back and
    // nothing is printed.
    if (sqlite3_exec(raw, "RELEASE velto_db_sql", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::cerr << "velto-db: " << sqlite3_errmsg(raw) << "\n";
        sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
        return kFailed;
    }
    std::cout << out.str();
    return kOk;
}

int run(std::vector<std::string> args)
{
    // args excludes the program name; the first one is the command.
    if (args.empty()) throw UsageError("no command given");
    std::string cmd = args[0];
    args.erase(args.begin());
    if (cmd == "version") {
        if (!args.empty()) throw UsageError("version takes no arguments");
        std::cout << velto_db_version() << "\n";
        return kOk;
    }
    if (cmd == "help" || cmd == "--help" || cmd == "-h") {
        usage(std::cout);
        return kOk;
    }
    if (cmd != "create" && cmd != "demo" && cmd != "sql")
        throw UsageError("unknown command '" + cmd + "'");
    // FILE must come straight after the command and cannot look like an option.
    if (args.empty() || args[0].rfind("--", 0) == 0) throw UsageError(cmd + ": FILE is missing");
    std::string file = args[0];
    std::string user = "VELTO", script, statement, rolePw;
    long long titles = 2000, seed = 1;
    bool hasStatement = false;
    std::vector<ParamValue> params;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as this option's value and moves i past it, so the loop does not
        // read it again.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
            return args[++i];
        };
        // Options are checked per command: --titles given to create or sql falls through to
        // "unexpected argument".
        if (cmd == "demo" && a == "--titles") {
            if (!parseInt(value(), 1, 10000000, titles))
                throw UsageError("--titles must be a whole number from 1 to 10000000");
        } else if (cmd == "demo" && a == "--seed") {
            if (!parseInt(value(), 0, 999999999999999999LL, seed))
                throw UsageError("--seed must be a whole number");
        } else if ((cmd == "demo" || cmd == "create") && a == "--role-password") {
            rolePw = value();
            if (rolePw.empty()) throw UsageError("--role-password must not be empty");
        } else if (cmd == "sql" && a == "--user") {
            user = value();
            if (user.empty()) throw UsageError("--user must not be empty");
        } else if (cmd == "sql" && a == "--script") {
            script = value();
        } else if (cmd == "sql" && a == "--param") {
            params.push_back(parseParam(value()));
        } else if (cmd == "sql" && a.rfind("--", 0) != 0 && !hasStatement) {
            statement = a;
            hasStatement = true;
        } else {
            throw UsageError("unexpected argument '" + a + "'");
        }
    }
    if (cmd == "create" || cmd == "demo") {
        velto::DemoOptions o;
        o.titles = titles;
        o.seed = static_cast<uint64_t>(seed);
        o.rolePassword = rolePassword(rolePw, cmd == "demo");
        // The progress line is only shown for large runs; smaller ones print nothing while
        // generating.
        if (titles >= 20000) {
            o.progress = [](int64_t done, int64_t total) {
                std::cerr << "\rvelto-db: generating titles " << done << "/" << total << std::flush;
            };
        }
        if (vdb::isServerUrl(file)) return buildOnServer(file, cmd == "demo", o);
        return buildDatabase(file, cmd == "demo", o);
    }
    // Exactly one of the two is allowed: both or neither is a usage error.
    if (hasStatement == !script.empty())
        throw UsageError("sql: give either one STATEMENT or --script SCRIPT");
    std::vector<std::string> statements;
    if (!script.empty()) {
        // Read in binary so the bytes are kept as they are; splitScript deals with CR line ends.
        std::ifstream in(script, std::ios::binary);
        if (!in) {
            std::cerr << "velto-db: cannot read script '" << script << "'\n";
            return kFailed;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        statements = splitScript(ss.str());
        if (statements.empty()) {
            std::cerr << "velto-db: script '" << script << "' holds no statement\n";
            return kFailed;
        }
    } else {
        statements.push_back(statement);
    }
    return runSql(file, statements, user, params);
}

}  // namespace

int main(int argc, char** argv)
{
    velto::setUpEngine();
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& e) {
        std::cerr << "velto-db: " << e.what() << "\n";
        usage(std::cerr);
        return kUsage;
    } catch (const std::exception& e) {
        std::cerr << "velto-db: " << e.what() << "\n";
        return kFailed;
    }
}
