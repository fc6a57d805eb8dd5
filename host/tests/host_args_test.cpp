// velto-host's options with hostile values: a clear message and exit code 2 before the
// database is opened, the database untouched.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host_args.h"
#include "host_run.h"

namespace fs = std::filesystem;

namespace {

// One row of the parameterised table: the three option texts as the host receives them, and a
// fragment the returned message must contain; an empty fragment means the values must be accepted.
struct ArgCase {
    const char* name;
    QString language, company, user;
    const char* message;  // "" when accepted
};

class HostArguments : public ::testing::TestWithParam<ArgCase> {};

TEST_P(HostArguments, UsableOrAClearMessage)
{
    const ArgCase& c = GetParam();
    // checkHostArguments returns an empty QString when all three values are usable, otherwise the
    // message; only the fragment is checked, so the wording around it may change.
    const QString bad = checkHostArguments(c.language, c.company, c.user);
    // Tests for the empty C string, the marker of an accepted row.
    if (*c.message == 0)
        EXPECT_TRUE(bad.isEmpty()) << bad.toStdString();
    else
        EXPECT_TRUE(bad.contains(QString::fromUtf8(c.message))) << bad.toStdString();
}

// Accepted: languages 1 to 3, and a user name with quotes, dashes, semicolons and percent.
// Refused: any other language, a company that is not a positive whole number in plain digits
// (zero, sign, fraction, exponent, SQL, thirty digits), and a user that is blank, holds a control
// character including NUL, or passes 128 characters. The last argument uses each row's name as the
// test name.
INSTANTIATE_TEST_SUITE_P(
    Values, HostArguments,
    ::testing::Values(
        ArgCase{"Defaults", "1", "1", "VELTO", ""},
        ArgCase{"EnglishAndALargeCompany", "3", "999999999", "VENDEDOR", ""},
        ArgCase{"UserWithQuotesIsAName", "2", "4", "O'BRIEN -- ;%_", ""},
        ArgCase{"LanguageWithQuote", "1'", "1", "VELTO", "--language"},
        ArgCase{"LanguageFour", "4", "1", "VELTO", "--language"},
        ArgCase{"LanguageNegative", "-1", "1", "VELTO", "--language"},
        ArgCase{"CompanyThirtyDigits", "1", "123456789012345678901234567890", "VELTO", "--company"},
        ArgCase{"CompanyNegative", "1", "-3", "VELTO", "--company"},
        ArgCase{"CompanyZero", "1", "0", "VELTO", "--company"},
        ArgCase{"CompanyFraction", "1", "1.5", "VELTO", "--company"},
        ArgCase{"CompanyExponent", "1", "1e3", "VELTO", "--company"},
        ArgCase{"CompanyWithSql", "1", "1; DELETE FROM X --", "VELTO", "--company"},
        ArgCase{"CompanyPercent", "1", "%", "VELTO", "--company"},
        ArgCase{"UserEmpty", "1", "1", "  ", "--user"},
        ArgCase{"UserWithControlCharacter", "1", "1", QString("VEL\x01TO"), "control characters"},
        ArgCase{"UserWithNul", "1", "1", QString::fromUtf8("VEL\0TO", 6), "control characters"},
        ArgCase{"UserOfAMegabyte", "1", "1", QString(1 << 20, 'A'), "longer than 128"}),
    [](const auto& info) { return info.param.name; });

// Returns "tables;sessionrows;" read through a read-only connection; an empty text means the open
// or the query failed, and any dropped table or change in the VELTO.VELTO_SESSION row count makes
// the text differ.
std::string canary(const std::string& file)
{
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, "SELECT (SELECT COUNT(*) FROM sqlite_schema), (SELECT COUNT(*) FROM \"VELTO.VELTO_SESSION\")",
            [](void* o, int n, char** v, char**) {
                for (int i = 0; i < n; ++i) *static_cast<std::string*>(o) += std::string(v[i] ? v[i] : "") + ";";
                return 0;
            },
            &out, nullptr);
    }
    // Called even after a failed open, since sqlite3_open_v2 may still hand back a handle; closing
    // a null one does nothing.
    sqlite3_close(db);
    return out;
}

TEST(HostCommandLine, HostileOptionsStopBeforeTheDatabaseIsTouched)
{
    // One folder per process, so parallel runs never share files; remove_all clears anything left
    // by an earlier run with the same pid.
    const fs::path dir = fs::temp_directory_path() / ("velto_host_args_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string db = (dir / "v.db").string();
    // The path is single-quoted for the shell that std::system starts.
    ASSERT_EQ(std::system((std::string(VELTO_DB_EXE) + " create '" + db + "'").c_str()), 0);
    const std::string before = canary(db);
    // An empty canary would make every later comparison pass even with the database gone.
    ASSERT_FALSE(before.empty());

    struct Case {
        std::vector<std::string> args;
        int code;
        const char* message;
    };
    // Bad options must exit with 2; a missing database file exits with 1, and its name is full of
    // quote, percent and dash characters to show they are taken only as a file name.
    const std::vector<Case> cases = {
        {{"--db", db, "--language", "1'; DROP TABLE x; --"}, 2, "--language"},
        {{"--db", db, "--company", "999999999999999999999999999999"}, 2, "--company"},
        {{"--db", db, "--company", "-1"}, 2, "--company"},
        {{"--db", db, "--user", "VEL\x1bTO"}, 2, "control characters"},
        {{"--db", (dir / "%_--;'.db").string()}, 1, "database file not found"},
        {{"--db", db, "--no-such-option"}, 2, "no-such-option"},
    };
    for (const Case& c : cases) {
        const HostRun r = runHost(c.args, dir);
        EXPECT_EQ(r.code, c.code) << c.args.back() << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Checked after every case, so the case that changed the database is the one reported.
        EXPECT_EQ(canary(db), before);
    }
    fs::remove_all(dir);
}

}  // namespace
