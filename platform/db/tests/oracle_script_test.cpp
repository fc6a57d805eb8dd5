// Runs the SQL script files of tests/sql on a fresh in-memory connection each, with the
// Oracle built-ins and a few stand-in stored routines.
//
// Script format: cases separated by a line holding only "/". A case is
//   # name: what the case shows        (optional)
//   # bind NAME = 5 | 'text' | NULL     (optional, any number)
//   statement text (Oracle dialect, may span lines)
//   => error ORA-01722                  expected error (text prefix), or
//   => columns A | B                    expected column names (optional), then
//   =>                                  expected rows follow, one a line, " | " between
//   row | values                        columns; NULL for null
// A case without "=>" must run without error (setup). Cases of one file share the
// connection, in order. Numbers print in Oracle's way with '.' (1 not 1.0).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine_error.h"
#include "oracle_dialect.h"
#include "oracle_format.h"

namespace {

// One parsed case. line is the first line read for the case and is used in failure traces. binds
// keep each name with its raw literal. columns is empty when the script gives no header.
struct Case {
    std::string name;
    int line = 0;
    std::vector<std::pair<std::string, std::string>> binds;
    std::string sql;
    bool expectRows = false;
    std::string expectError;
    std::string columns;
    std::vector<std::string> rows;
};

// Strips blanks, tabs and CR at both ends. An all-blank string gives an empty result, because
// find_first_not_of returns npos.
std::string trim(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t\r");
    size_t b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Once "=>" is seen, every line up to the next "/" is taken as a row, so directives after it are
// not recognised. A file that cannot be opened yields no cases, which the test then reports.
std::vector<Case> parseScript(const std::string& path)
{
    std::ifstream in(path);
    std::vector<Case> cases;
    Case c;
    bool inRows = false;
    int lineNo = 0;
    std::string line;
    // A case is kept only if it has SQL or an expectation, so repeated "/" lines or a trailing "/"
    // add no empty case. The state is then reset for the next case.
    auto flush = [&] {
        if (!trim(c.sql).empty() || c.expectRows || !c.expectError.empty()) cases.push_back(c);
        c = Case();
        inRows = false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // A trailing CR is removed so that CRLF files parse like LF files.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (trim(line) == "/") {
            flush();
            continue;
        }
        // Set from the first line of the case, even when that line is a remark.
        if (c.line == 0) c.line = lineNo;
        if (inRows) {
            c.rows.push_back(line);
            continue;
        }
        if (line.rfind("# name:", 0) == 0) {
            c.name = trim(line.substr(7));
        } else if (line.rfind("# bind ", 0) == 0) {
            std::string rest = line.substr(7);
            size_t eq = rest.find('=');
            c.binds.emplace_back(trim(rest.substr(0, eq)), trim(rest.substr(eq + 1)));
        } else if (line.rfind("=> error ", 0) == 0) {
            // 9, 11 and 7 are the lengths of the prefixes "=> error ", "=> columns " and "# bind
            // ".
            c.expectError = trim(line.substr(9));
        } else if (line.rfind("=> columns ", 0) == 0) {
            c.columns = trim(line.substr(11));
        } else if (trim(line) == "=>") {
            c.expectRows = true;
            inRows = true;
        } else if (line.rfind("#", 0) == 0) {
            // a remark of the script
        } else {
            c.sql += line + "\n";
        }
    }
    flush();
    return cases;
}

// Formats one column the way script rows are written. Floats go through numberToText with '.' as
// the decimal mark, so 1.0 prints as 1 and 0.5 as .5.
std::string render(sqlite3_stmt* st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
        return "NULL";
    case SQLITE_INTEGER:
        return std::to_string(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT:
        return vdb::ora::numberToText(sqlite3_column_double(st, i), {'.', ','});
    case SQLITE_BLOB:
        return "<blob>";
    default:
        return reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    }
}

// Stand-ins for the stored routines the dialect must reach.
int g_calls = 0;
double g_empresa = 0;
std::string g_role;

// Returns its argument unchanged and counts each call, so a script can check how many times the
// translated SQL evaluated it.
void routineCounted(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    ++g_calls;
    sqlite3_result_value(ctx, argv[0]);
}
void routineCalls(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_int(ctx, g_calls); }
void routineSetEmpresa(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    g_empresa = sqlite3_value_double(argv[0]);
    sqlite3_result_null(ctx);
}
void routineGetEmpresa(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_double(ctx, g_empresa);
}
void routineNls(sqlite3_context* ctx, int, sqlite3_value**)
{
    g_empresa = -1;  // visible effect for the script
    sqlite3_result_null(ctx);
}
void routineSetRole(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const unsigned char* r = sqlite3_value_text(argv[0]);
    const unsigned char* p = sqlite3_value_text(argv[1]);
    // Stores "first argument/second argument", where a null first argument reads as empty and a
    // null second one as the text NULL.
    g_role = std::string(r ? reinterpret_cast<const char*>(r) : "") + "/" +
             (p ? reinterpret_cast<const char*>(p) : "NULL");
    sqlite3_result_null(ctx);
}
void routineRole(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_text(ctx, g_role.c_str(), -1, SQLITE_TRANSIENT);
}
void routineFail(sqlite3_context* ctx, int, sqlite3_value**)
{
    // Raises an error already in ORA form from inside a routine, so scripts can check that its
    // text reaches the caller.
    sqlite3_result_error(ctx, "ORA-20001: Empresa não permitida", -1);
}

void registerRoutines(sqlite3* db)
{
    struct R {
        const char* name;
        int n;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
    };
    // The names contain dots, and each is registered with a fixed argument count, so SQLite finds
    // a routine only when it is called with exactly that count.
    const R routines[] = {
        {"VELTO_FIN.PKG_TESTE.CONTADA", 1, routineCounted},
        {"VELTO_FIN.PKG_TESTE.CHAMADAS", 0, routineCalls},
        {"VELTO.PKG_VELTO.SET_EMPRESA", 1, routineSetEmpresa},
        {"VELTO.PKG_VELTO.GET_EMPRESA", 0, routineGetEmpresa},
        {"VELTO.SET_NLS_PARAMETERS", 0, routineNls},
        {"VELTO.SET_ROLE", 2, routineSetRole},
        {"VELTO.ROLE_ATUAL", 0, routineRole},
        {"VELTO.PKG_TESTE.FALHA", 0, routineFail},
    };
    for (const R& r : routines)
        sqlite3_create_function_v2(db, r.name, r.n, SQLITE_UTF8, nullptr, r.fn, nullptr, nullptr,
                                   nullptr);
    vdb::declareFunctionNames(db);
}

// The literal forms of a bind line: NULL binds null, quoted text binds the text without its
// quotes, a number with '.' binds a double (2.5), and anything else binds an int64 (5).
void bindValue(sqlite3_stmt* st, int index, const std::string& v)
{
    if (v == "NULL") {
        sqlite3_bind_null(st, index);
    } else if (v.size() >= 2 && v.front() == '\'' && v.back() == '\'') {
        std::string t = v.substr(1, v.size() - 2);
        sqlite3_bind_text(st, index, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    } else if (v.find('.') != std::string::npos) {
        sqlite3_bind_double(st, index, std::stod(v));
    } else {
        sqlite3_bind_int64(st, index, std::stoll(v));
    }
}

// Runs one case; returns the rows of the last statement, or throws with the error text.
std::vector<std::string> run(sqlite3* db, const Case& c, std::string& columns)
{
    // Turns the case's Oracle text into SQLite text plus the parameter names in order.
    vdb::Translation t = vdb::translateOracle(c.sql);
    std::vector<std::string> rows;
    const char* tail = t.sql.c_str();
    // prepare_v2 moves tail past each statement. A remainder holding only blanks or comments
    // prepares to a null statement, which is skipped.
    while (tail && *tail) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, tail, -1, &st, &tail);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(st);
            throw vdb::EngineError(vdb::oracleErrorFrom(db, rc).text);
        }
        if (!st) continue;
        // Position k + 1 is bound from the bind whose upper-cased name equals the k-th parameter
        // name. Positions without a bind are left unbound, which SQLite treats as NULL. The same
        // list is applied to each statement in the text.
        for (size_t k = 0; k < t.params.size(); ++k)
            for (auto& b : c.binds)
                if (vdb::ora::upperUtf8(b.first) == t.params[k])
                    bindValue(st, static_cast<int>(k + 1), b.second);
        // Rows and column names are reset for each statement, so only the last statement's results
        // are returned.
        rows.clear();
        columns.clear();
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            columns += (i ? " | " : "") + std::string(sqlite3_column_name(st, i));
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                row += (i ? " | " : "") + render(st, i);
            rows.push_back(row);
        }
        if (rc != SQLITE_DONE) {
            // The message is read before the statement is finalized, then thrown as the ORA text.
            std::string text = vdb::oracleErrorFrom(db, rc).text;
            sqlite3_finalize(st);
            throw vdb::EngineError(text);
        }
        sqlite3_finalize(st);
    }
    return rows;
}

// Runs when the test suite is instantiated. Sorting the .sql stems gives stable test names and a
// stable order.
std::vector<std::string> scriptFiles()
{
    std::vector<std::string> files;
    for (auto& e : std::filesystem::directory_iterator(VELTO_DIALECT_SQL_DIR))
        if (e.path().extension() == ".sql") files.push_back(e.path().stem().string());
    std::sort(files.begin(), files.end());
    return files;
}

class OracleScript : public ::testing::TestWithParam<std::string> {
protected:
    // Each script file gets a new in-memory database with the fixed SYSDATE of 10.5/24 of a day,
    // which is 10:30. Extended result codes let the error mapping see specific codes. The shared
    // globals are reset here too.
    void SetUp() override
    {
        // A fixed clock: 2024-03-15 10:30:00.
        vdb::setSysdateOverride(vdb::ora::daysFromCivil(2024, 3, 15) + 10.5 / 24);
        ASSERT_EQ(sqlite3_open(":memory:", &m_db), SQLITE_OK);
        sqlite3_extended_result_codes(m_db, 1);
        vdb::registerOracleBuiltins(m_db, "velto_user");
        registerRoutines(m_db);
        g_calls = 0;
        g_empresa = 0;
        g_role.clear();
    }
    void TearDown() override
    {
        sqlite3_close(m_db);
        // Clearing the override lets later tests see the real clock.
        vdb::setSysdateOverride(std::nullopt);
    }
    sqlite3* m_db = nullptr;
};

TEST_P(OracleScript, RunsAsOracleWould)
{
    std::string path = std::string(VELTO_DIALECT_SQL_DIR) + "/" + GetParam() + ".sql";
    std::vector<Case> cases = parseScript(path);
    ASSERT_FALSE(cases.empty()) << path << " holds no case";
    // Cases run in file order on one connection, so setup cases create tables for the cases after
    // them. A failing case does not stop the rest.
    for (const Case& c : cases) {
        SCOPED_TRACE(GetParam() + ".sql:" + std::to_string(c.line) + " " + c.name);
        std::string columns;
        try {
            std::vector<std::string> rows = run(m_db, c, columns);
            EXPECT_TRUE(c.expectError.empty()) << "expected error " << c.expectError;
            if (!c.columns.empty()) {
                EXPECT_EQ(columns, c.columns);
            }
            if (c.expectRows) {
                // Blank row lines are dropped, so a blank line before "/" is not counted as a row,
                // and "=>" with no rows expects an empty result.
                std::vector<std::string> expected;
                for (auto& r : c.rows)
                    if (!trim(r).empty()) expected.push_back(r);
                EXPECT_EQ(rows, expected) << c.sql;
            }
        } catch (const vdb::EngineError& e) {
            if (c.expectError.empty()) {
                ADD_FAILURE() << "unexpected error: " << e.what() << "\n" << c.sql;
            } else {
                // The error text is compared only up to the length of the expected prefix.
                EXPECT_EQ(std::string(e.what()).substr(0, c.expectError.size()), c.expectError)
                    << e.what();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, OracleScript, ::testing::ValuesIn(scriptFiles()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

// SYSDATE without the fixed clock follows the local clock.
TEST(OracleSysdate, FollowsTheLocalClock)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    vdb::registerOracleBuiltins(db, "u");
    vdb::setSysdateOverride(std::nullopt);
    vdb::Translation t = vdb::translateOracle("SELECT SYSDATE FROM DUAL");
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, t.sql.c_str(), -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    double v = sqlite3_column_double(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    // The tolerance is two seconds, written as a fraction of a day.
    EXPECT_NEAR(v, vdb::ora::localNow(), 2.0 / 86400);
}

}  // namespace

namespace {

// A write while another connection holds the write lock is Oracle's "resource busy".
TEST(OracleErrors, LockedDatabaseIsResourceBusy)
{
    std::string file = testing::TempDir() + "oracle_busy_test.db";
    // Removing the file first keeps a file left by an earlier run from already holding table T.
    std::remove(file.c_str());
    sqlite3* a = nullptr;
    sqlite3* b = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &a), SQLITE_OK);
    ASSERT_EQ(sqlite3_open(file.c_str(), &b), SQLITE_OK);
    sqlite3_extended_result_codes(b, 1);
    // Connection a takes the write lock with BEGIN IMMEDIATE and keeps it. b never sets a busy
    // timeout, so its insert fails at once, which is mapped to code 54.
    ASSERT_EQ(sqlite3_exec(a, "CREATE TABLE T (A); BEGIN IMMEDIATE; INSERT INTO T VALUES (1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    int rc = sqlite3_exec(b, "INSERT INTO T VALUES (2)", nullptr, nullptr, nullptr);
    vdb::OracleError e = vdb::oracleErrorFrom(b, rc);
    EXPECT_EQ(e.code, 54);
    EXPECT_EQ(e.text.rfind("ORA-00054: resource busy", 0), 0u) << e.text;
    // The lock is released before both connections close and the file is removed.
    sqlite3_exec(a, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(a);
    sqlite3_close(b);
    std::remove(file.c_str());
}

// The code of an error that a routine raised in Oracle's form is its ORA number.
TEST(OracleErrors, RoutineErrorKeepsItsCode)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    vdb::registerOracleBuiltins(db, "u");
    int rc = sqlite3_exec(db, "SELECT TO_NUMBER('x')", nullptr, nullptr, nullptr);
    // The reported code is the ORA number carried by the routine's error, 1722, not SQLite's
    // generic code. A missing table maps to 942.
    vdb::OracleError e = vdb::oracleErrorFrom(db, rc);
    EXPECT_EQ(e.code, 1722);
    EXPECT_EQ(e.text, "ORA-01722: invalid number");
    rc = sqlite3_exec(db, "SELECT * FROM NADA", nullptr, nullptr, nullptr);
    e = vdb::oracleErrorFrom(db, rc);
    EXPECT_EQ(e.code, 942);
    sqlite3_close(db);
}

// Registering twice on one connection replaces the functions and keeps working.
TEST(OracleBuiltins, RegisteringTwiceIsHarmless)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    vdb::registerOracleBuiltins(db, "first");
    vdb::registerOracleBuiltins(db, "second");
    vdb::Translation t = vdb::translateOracle("SELECT USER FROM DUAL");
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, t.sql.c_str(), -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // The second registration wins: USER returns the second name, upper-cased.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "SECOND");
    sqlite3_finalize(st);
    // The text "x" is refused as numeric characters with an EngineError.
    EXPECT_THROW(vdb::setNumericCharacters(db, "x"), vdb::EngineError);
    sqlite3_close(db);
}

}  // namespace
