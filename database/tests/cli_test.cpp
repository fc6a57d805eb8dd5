// velto-db, run as a user runs it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Outcome of one run of the executable: code holds the exit status, or -1 when the child ended
// without exiting normally (for example, killed by a signal). out and err hold everything the
// child wrote to stdout and stderr.
struct Result {
    int code = -1;
    std::string out, err;
};

// Reads a whole file into a string. A file that cannot be opened yields an empty string rather
// than an error.
std::string slurp(const std::string& f)
{
    std::ifstream in(f);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Forks, points the child's stdout and stderr at files in dir, and execs the executable with args
// after argv[0]. The parent waits for the child and only then reads both files, so output of any
// size is captured without the child ever blocking on a full pipe.
Result run(const std::vector<std::string>& args, const fs::path& dir)
{
    // Both capture files are truncated on every run, so a Result never mixes output from two runs.
    // files() leaves these two names out.
    std::string outFile = (dir / "stdout").string(), errFile = (dir / "stderr").string();
    pid_t pid = fork();
    if (pid == 0) {
        int o = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int e = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Replaces descriptors 1 and 2 in the child only, so whatever the executable prints lands
        // in the files. The parent's own output is untouched.
        dup2(o, 1);
        dup2(e, 2);
        std::vector<char*> argv;
        std::string exe = VELTO_DB_EXE;
        argv.push_back(exe.data());
        // execv wants non-const char pointers, so the arguments are copied into strings the child
        // owns. The list then ends with the nullptr that execv requires.
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the forked copy's atexit handlers and stream
        // flushes, and the parent then sees exit code 127.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Result r;
    // A child killed by a signal reports -1, which no test expects, so a crash shows up as a
    // failure.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(outFile);
    r.err = slurp(errFile);
    return r;
}

// Each test gets a fresh folder named after the process id and the test name, so concurrent runs
// and different tests never share files. remove_all runs before creation to clear what a crashed
// earlier run left behind.
class VeltoDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("velto_db_cli_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    // Files of the folder other than the captured outputs.
    std::vector<std::string> files() const
    {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) {
            std::string n = e.path().filename().string();
            if (n != "stdout" && n != "stderr") out.push_back(n);
        }
        // Sorted so that tests can compare against a literal vector whatever order the directory
        // listing returns.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Runs in this test's folder, so the capture files land next to the databases and are ignored
    // by files().
    Result velto(const std::vector<std::string>& args) const { return run(args, dir); }
    fs::path dir;
};

TEST_F(VeltoDb, VersionNamesTheEngine)
{
    Result r = velto({"version"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("SQLite"), std::string::npos) << r.out;
}

// A second create on an existing file must exit 1 and leave the file untouched, with the same
// modification time. It must also leave no extra file (such as a journal) in the folder.
TEST_F(VeltoDb, CreateMakesAnEmptySchemaAndNeverOverwrites)
{
    Result r = velto({"create", path("a.db")});
    ASSERT_EQ(r.code, 0) << r.err;
    Result q = velto({"sql", path("a.db"), "SELECT COUNT(*) N FROM VELTO_FIN.TITULO_RECEBER"});
    EXPECT_EQ(q.code, 0) << q.err;
    EXPECT_EQ(q.out, "N\n0\n");
    auto before = fs::last_write_time(path("a.db"));
    Result again = velto({"create", path("a.db")});
    EXPECT_EQ(again.code, 1);
    EXPECT_NE(again.err.find("already exists"), std::string::npos) << again.err;
    EXPECT_EQ(fs::last_write_time(path("a.db")), before);
    EXPECT_EQ(files(), std::vector<std::string>{"a.db"});
}

// Two databases built with the same seed and title count must give byte-identical CSV. The
// rfind(..., 0) == 0 check tests a prefix: the header is "N,S" and the count is exactly 300.
TEST_F(VeltoDb, DemoFillsTheLedgerDeterministically)
{
    ASSERT_EQ(velto({"demo", path("d1.db"), "--titles", "300", "--seed", "5"}).code, 0);
    ASSERT_EQ(velto({"demo", path("d2.db"), "--titles", "300", "--seed", "5"}).code, 0);
    const std::string sql =
        "SELECT COUNT(*) N, SUM(VALOR) S FROM VELTO_FIN.TITULO_RECEBER";
    Result a = velto({"sql", path("d1.db"), sql}), b = velto({"sql", path("d2.db"), sql});
    EXPECT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(a.out.rfind("N,S\n300,", 0), 0u) << a.out;
    EXPECT_EQ(files(), (std::vector<std::string>{"d1.db", "d2.db"}));
}

// name becomes the test name suffix. An argument "FILE" is replaced by x.db in the test's folder.
// message must appear somewhere in stderr.
struct BadArgs {
    const char* name;
    std::vector<std::string> args;
    const char* message;
};

class VeltoDbUsage : public VeltoDb, public ::testing::WithParamInterface<BadArgs> {};

// Every refused call must exit nonzero, explain itself on stderr, and leave the folder empty. Even
// demo and create calls with a bad option must therefore fail before x.db exists.
TEST_P(VeltoDbUsage, RefusedWithAMessageAndNothingCreated)
{
    std::vector<std::string> args;
    // Taken by value so that replacing the placeholder does not alter the shared parameter.
    for (auto a : GetParam().args) {
        if (a == "FILE") a = path("x.db");
        args.push_back(a);
    }
    Result r = velto(args);
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_TRUE(files().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VeltoDbUsage,
    ::testing::Values(
        BadArgs{"noCommand", {}, "no command"},
        BadArgs{"unknownCommand", {"drop", "FILE"}, "unknown command"},
        BadArgs{"createWithoutFile", {"create"}, "FILE is missing"},
        BadArgs{"titlesNotANumber", {"demo", "FILE", "--titles", "many"}, "--titles"},
        BadArgs{"titlesZero", {"demo", "FILE", "--titles", "0"}, "--titles"},
        BadArgs{"seedNegative", {"demo", "FILE", "--seed", "-1"}, "--seed"},
        BadArgs{"titlesWithoutValue", {"demo", "FILE", "--titles"}, "needs a value"},
        BadArgs{"sqlOnMissingFile", {"sql", "FILE", "SELECT 1 FROM DUAL"}, "does not exist"},
        BadArgs{"sqlWithoutStatement", {"sql", "FILE"}, "either one STATEMENT"},
        BadArgs{"badParamType", {"sql", "FILE", "SELECT 1 FROM DUAL", "--param", "A=money:1"}, "unknown type"},
        BadArgs{"badParamDate", {"sql", "FILE", "SELECT 1 FROM DUAL", "--param", "A=date:31/02/2024"}, "bad date"},
        BadArgs{"createInMissingFolder", {"create", "/nonexistent-velto/x.db"}, "cannot create"}),
    [](const auto& info) { return info.param.name; });

// A text file given as the database is refused with exit 1 and "not a database", and its bytes are
// the same afterwards.
TEST_F(VeltoDb, SqlOnAFileThatIsNoDatabase)
{
    { std::ofstream(path("notes.txt")) << "this is not a database, just some text\n"; }
    Result r = velto({"sql", path("notes.txt"), "SELECT 1 FROM DUAL"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("not a database"), std::string::npos) << r.err;
    EXPECT_EQ(slurp(path("notes.txt")), "this is not a database, just some text\n");
}

// Every test of this fixture starts from its own 200-title demo database built with the default
// seed. The ASSERT in SetUp stops the test when generation fails.
class VeltoDbSql : public VeltoDb {
protected:
    void SetUp() override
    {
        VeltoDb::SetUp();
        ASSERT_EQ(velto({"demo", path("demo.db"), "--titles", "200"}).code, 0);
    }
};

// Expected row: 1.5 stays "1.5", NULL prints as an empty field, 'x,y' is quoted because of its
// comma, and diz "oi" becomes "diz ""oi""" with its quotes doubled.
TEST_F(VeltoDbSql, QueryPrintsCsvWithDotDecimalsDatesAndEmptyNulls)
{
    Result r = velto({"sql", path("demo.db"),
                      "SELECT 1.5 A, NULL B, 'x,y' C, 'diz \"oi\"' D, DATA_EMISSAO E"
                      "  FROM VELTO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 1"});
    EXPECT_EQ(r.code, 0) << r.err;
    // a DATE column prints as dd/mm/yyyy
    EXPECT_TRUE(std::regex_match(
        r.out, std::regex("A,B,C,D,E\n1\\.5,,\"x,y\",\"diz \"\"oi\"\"\",[0-3][0-9]/[01][0-9]/20[0-9][0-9]\n")))
        << r.out;
}

// A failing statement prints nothing on stdout, not even a header. The error, with its ORA code,
// goes to stderr.
TEST_F(VeltoDbSql, ErrorGoesToStderrWithItsOracleCode)
{
    Result r = velto({"sql", path("demo.db"), "SELECT * FROM VELTO_FIN.NAO_EXISTE"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("ORA-00942"), std::string::npos) << r.err;
}

// Without --user the session sees 4 companies; as VENDEDOR it sees 2.
TEST_F(VeltoDbSql, UserDecidesWhatTheSessionSees)
{
    const std::string sql = "SELECT COUNT(*) N FROM VELTO.EMPRESAS_PERMITIDAS";
    EXPECT_EQ(velto({"sql", path("demo.db"), sql}).out, "N\n4\n");
    EXPECT_EQ(velto({"sql", path("demo.db"), sql, "--user", "VENDEDOR"}).out, "N\n2\n");
}

// Statements are separated by lines holding "/", and result sets in the output by one empty line.
// The date and the datetime bound on the same day come back in that order through ORDER BY DATA. A
// "null:" parameter prints as an empty field, and UTF-8 text comes back unchanged.
TEST_F(VeltoDbSql, ScriptRunsInOneSessionWithTypedParameters)
{
    {
        std::ofstream s(path("s.sql"));
        s << "INSERT INTO VELTO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (2, :EMP)\n/\n"
             "INSERT INTO VELTO.CLAUSULA_IN (CHAVE, DATA) VALUES (6, :D)\n/\n"
             "INSERT INTO VELTO.CLAUSULA_IN (CHAVE, DATA) VALUES (6, :DT)\n/\n"
             "SELECT NUMERO FROM VELTO.CLAUSULA_IN WHERE CHAVE = 2\n/\n"
             "SELECT DATA FROM VELTO.CLAUSULA_IN WHERE CHAVE = 6 ORDER BY DATA\n/\n"
             "SELECT :T T, :N N, :Z Z FROM DUAL\n";
    }
    Result r = velto({"sql", path("demo.db"), "--script", path("s.sql"), "--param", "EMP=int:7",
                      "--param", "D=date:01/02/2024", "--param", "DT=datetime:01/02/2024 13:45:10",
                      "--param", "T=text:olá", "--param", "N=num:2.25", "--param", "Z=null:"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "NUMERO\n7\n\nDATA\n01/02/2024\n01/02/2024 13:45:10\n\nT,N,Z\nolá,2.25,\n");
}

// The third statement fails, so the run exits 1 naming "statement 3" and the ORA code. The count
// afterwards must equal the count before, so the first DELETE is undone and the fourth statement
// never takes effect. The last check makes sure there were receipts to lose.
TEST_F(VeltoDbSql, FailingScriptStopsAndChangesNothing)
{
    {
        std::ofstream s(path("s.sql"));
        s << "DELETE FROM VELTO_FIN.RECEBIMENTO_TITULO\n/\n"
             "SELECT 1 X FROM DUAL\n/\n"
             "SELECT * FROM VELTO_FIN.NAO_EXISTE\n/\n"
             "DELETE FROM VELTO_FIN.TITULO_RECEBER\n";
    }
    const std::string count = "SELECT COUNT(*) N FROM VELTO_FIN.RECEBIMENTO_TITULO";
    std::string before = velto({"sql", path("demo.db"), count}).out;
    Result r = velto({"sql", path("demo.db"), "--script", path("s.sql")});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("statement 3"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("ORA-00942"), std::string::npos) << r.err;
    EXPECT_EQ(velto({"sql", path("demo.db"), count}).out, before);
    EXPECT_NE(before, "N\n0\n");
}

// A demo database accepts the role password 'velto-demo'; a wrong one gives ORA-01979. Built with
// --role-password, the database accepts only the password given, and the default is refused.
TEST_F(VeltoDbSql, RoleUsesTheDemoPasswordUnlessGivenAnother)
{
    Result ok = velto({"sql", path("demo.db"), "SELECT VELTO.SET_ROLE('VELTO_USER', 'velto-demo') R FROM DUAL"});
    EXPECT_EQ(ok.code, 0) << ok.err;
    Result bad = velto({"sql", path("demo.db"), "SELECT VELTO.SET_ROLE('VELTO_USER', 'x') R FROM DUAL"});
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.err.find("ORA-01979"), std::string::npos) << bad.err;
    ASSERT_EQ(velto({"demo", path("own.db"), "--titles", "100", "--role-password", "outra"}).code, 0);
    EXPECT_EQ(velto({"sql", path("own.db"), "SELECT VELTO.SET_ROLE('VELTO_USER', 'outra') R FROM DUAL"}).code, 0);
    EXPECT_EQ(velto({"sql", path("own.db"), "SELECT VELTO.SET_ROLE('VELTO_USER', 'velto-demo') R FROM DUAL"}).code, 1);
}

// Hostile values for every argument: each gets its designed result or a clear message, and
// the database is intact afterwards. One demo database serves the whole table.
struct HostileCase {
    const char* name;
    std::vector<std::string> args;  // after "sql FILE"; "SCRIPT" is the script file
    int code;
    std::string expected;  // stdout for code 0, a piece of stderr otherwise
    // Contents written to script.sql when args holds "SCRIPT"; empty otherwise.
    std::string script = {};
};

// The demo database and its canary are made once for the whole suite. Each case compares the
// canary afterwards, so the first case that changes the data is the one that fails.
class VeltoDbHostile : public ::testing::TestWithParam<HostileCase> {
protected:
    static void SetUpTestSuite()
    {
        folder = fs::temp_directory_path() / ("velto_db_hostile_" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        ASSERT_EQ(run({"demo", (folder / "demo.db").string(), "--titles", "100"}, folder).code, 0);
        canaryBefore = canary();
        // A canary that is not empty proves the canary query itself works. Otherwise two empty
        // outputs would compare equal and hide any change.
        ASSERT_NE(canaryBefore, "");
    }
    static void TearDownTestSuite() { fs::remove_all(folder); }
    // The ledger and the IN-list table, summed: any change shows.
    static std::string canary()
    {
        // The canary is the CSV text of three numbers, compared as a string.
        return run({"sql", (folder / "demo.db").string(),
                    "SELECT (SELECT COUNT(*) FROM VELTO_FIN.TITULO_RECEBER) T,"
                    " (SELECT SUM(VALOR) FROM VELTO_FIN.TITULO_RECEBER) V,"
                    " (SELECT COUNT(*) FROM VELTO.CLAUSULA_IN) C FROM DUAL"},
                   folder)
            .out;
    }
    static fs::path folder;
    static std::string canaryBefore;
};
// Out-of-class definitions that the static members of the fixture need.
fs::path VeltoDbHostile::folder;
std::string VeltoDbHostile::canaryBefore;

TEST_P(VeltoDbHostile, DesignedResultOrClearMessageAndTheDatabaseIntact)
{
    const HostileCase& c = GetParam();
    std::vector<std::string> args = {"sql", (folder / "demo.db").string()};
    for (const auto& a : c.args) {
        if (a == "SCRIPT") {
            const std::string s = (folder / "script.sql").string();
            // Binary mode writes the NUL byte and the megabyte of text exactly. The same file is
            // overwritten by every case that uses it.
            std::ofstream(s, std::ios::binary) << c.script;
            args.push_back(s);
        } else {
            args.push_back(a);
        }
    }
    Result r = run(args, folder);
    EXPECT_EQ(r.code, c.code) << r.err;
    // For exit 0 the whole stdout must match. Otherwise only a piece of stderr must appear, and
    // the failure log is cut to 400 characters because the garbage case can echo a megabyte.
    if (c.code == 0)
        EXPECT_EQ(r.out, c.expected);
    else
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err.substr(0, 400);
    EXPECT_EQ(canary(), canaryBefore);
}

// Text that would end a quoted literal and start a DELETE if it were pasted into SQL. It is bound
// as a value here, so it must come back unchanged.
const std::string kInjection = "x'; DELETE FROM VELTO_FIN.TITULO_RECEBER; --";
// 1 << 20 = 1048576 copies of 'a'. The argument-passed case uses only the first 100000 of them.
const std::string kMegaText(1 << 20, 'a');

// In this table, a bad parameter value or an empty --user exits 2, while a failed statement or an
// unreadable script exits 1.
INSTANTIATE_TEST_SUITE_P(
    Values, VeltoDbHostile,
    ::testing::Values(
        HostileCase{"QuotesAndSemicolonStayInTheValue",
                    {"SELECT :T T FROM DUAL", "--param", "T=text:" + kInjection}, 0,
                    "T\n" + kInjection + "\n"},
        HostileCase{"LikeWildcardsMatchOnlyThemselves",
                    {"SELECT COUNT(*) N FROM VELTO_FIS.EMPRESA WHERE RAZAO_SOCIAL LIKE :P",
                     "--param", "P=text:%_%'"},
                    0, "N\n0\n"},
        HostileCase{"UserWithQuotesSeesNoCompany",
                    {"SELECT COUNT(*) N FROM VELTO.EMPRESAS_PERMITIDAS", "--user", "VELTO' OR '1'='1"},
                    0, "N\n0\n"},
        HostileCase{"ControlCharactersRoundTrip",
                    {"SELECT LENGTH(:T) L FROM DUAL", "--param", "T=text:a\x01\x1b\x7f"}, 0,
                    "L\n4\n"},
        // One argument holds at most 128 KiB on Linux: a megabyte comes in a script.
        HostileCase{"LongValue",
                    {"SELECT LENGTH(:T) L FROM DUAL", "--param", "T=text:" + kMegaText.substr(0, 100000)},
                    0, "L\n100000\n"},
        HostileCase{"OneMegabyteLiteralInAScript", {"--script", "SCRIPT"}, 0, "L\n1048576\n",
                    "SELECT LENGTH('" + kMegaText + "') L FROM DUAL\n"},
        HostileCase{"OneMegabyteOfGarbageInAScript", {"--script", "SCRIPT"}, 1, "ORA-",
                    "SELECT " + kMegaText + " FROM DUAL\n"},
        HostileCase{"NegativeNumbersBind",
                    {"SELECT :N + 0 N, :I + 0 I FROM DUAL", "--param", "N=num:-1.5", "--param",
                     "I=int:-7"},
                    0, "N,I\n-1.5,-7\n"},
        HostileCase{"ThirtyDigitInteger",
                    {"SELECT :I I FROM DUAL", "--param", "I=int:999999999999999999999999999999"},
                    2, "bad integer"},
        HostileCase{"ImpossibleDate",
                    {"SELECT :D D FROM DUAL", "--param", "D=date:31/04/2024"}, 2, "bad date"},
        HostileCase{"CommentedTailRunsNothingMore",
                    {"SELECT 1 X FROM DUAL -- ; DELETE FROM VELTO_FIN.TITULO_RECEBER"}, 0,
                    "X\n1\n"},
        HostileCase{"ScriptWithANulByte", {"--script", "SCRIPT"}, 1, "ORA-00911",
                    std::string("DELETE FROM VELTO_FIN.TITULO_RECEBER\0 WHERE 1 = 0\n", 50)},
        HostileCase{"ScriptOfSlashesOnly", {"--script", "SCRIPT"}, 1, "holds no statement",
                    "/\n/\n"},
        HostileCase{"MissingScript", {"--script", "/nonexistent-velto/s.sql"}, 1,
                    "cannot read script"},
        HostileCase{"EmptyUser", {"SELECT 1 FROM DUAL", "--user", ""}, 2, "--user"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
