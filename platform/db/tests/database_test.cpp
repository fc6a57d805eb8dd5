// Database component: alias registry, own connection with its parameter list, a host's
// connection shared through its handle, closing datasets; and the C API for hosts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <thread>

#include "db/connection.h"
#include "db/database_setup.h"
#include "db/database.h"
#include "db/engine_error.h"
#include "db/query.h"
#include "db/velto_db.h"
#include "temp_db.h"

using namespace vdb;

namespace {

// Counts a path as present only when stat succeeds, so any stat failure reads as absent. The
// open-failure tests use this to prove that a refused open created no file on the way.
bool fileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Returns the message of the EngineError that f throws, or an empty string when f returns
// normally. Any other exception type passes through to the test. Tests use this to search the
// message text instead of only checking the exception type.
std::string errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EngineError& e) {
        return e.what();
    }
    return "";
}

// Each test gets a fresh temporary file whose table T holds N = 1 and N = 2. The counts of 2 and 3
// asserted below follow from these two rows.
class DatabaseTest : public ::testing::Test {
protected:
    TempDb file{"CREATE TABLE T (N INTEGER, S TEXT);"
                "INSERT INTO T VALUES (1, 'a'), (2, 'b');"};
};

// ---------------------------------------------------------------------------------------
// Registry

TEST(DatabaseRegistry, AliasesAreCaseInsensitiveAndUnique)
{
    // Before any Database with this alias exists, the lookup finds nothing, so no earlier test
    // left one registered.
    EXPECT_EQ(Database::find("Data_Base"), nullptr);
    {
        Database db("Data_Base");
        EXPECT_EQ(Database::find("DATA_BASE"), &db);
        EXPECT_EQ(Database::find("data_base"), &db);
        // A second Database whose alias differs only in case throws while it is being built, and
        // the message names the alias it clashed on.
        EXPECT_NE(errorOf([] { Database twin("DATA_BASE"); }).find("DATA_BASE"),
                  std::string::npos);
        EXPECT_EQ(Database::find("Data_Base"), &db);  // the refused twin changed nothing
        Database other("Outro");
        EXPECT_EQ(Database::find("OUTRO"), &other);
    }
    // Leaving the scope ran both destructors, which took the aliases out of the registry. After
    // that, find returns nullptr rather than a pointer to a destroyed object.
    EXPECT_EQ(Database::find("Data_Base"), nullptr);
    EXPECT_EQ(Database::find("Outro"), nullptr);
}

// ---------------------------------------------------------------------------------------
// Parameter list and own connection

TEST_F(DatabaseTest, ParameterListReadsKeysCaseInsensitively)
{
    Database db;
    // The text mixes CRLF and LF line ends. The trailing newline adds no empty entry, which is why
    // the count is 3. The value "1,5" keeps its comma, so values are not split any further.
    db.setParamsText("DATABASE NAME=" + file.path() + "\r\nLanguage=2\nDEFAULT COMPANY=1,5\n");
    EXPECT_EQ(db.params().size(), 3u);
    EXPECT_EQ(db.paramValue("language"), "2");
    EXPECT_EQ(db.paramValue("DEFAULT COMPANY"), "1,5");
    // A key that is absent reads as an empty string rather than throwing.
    EXPECT_EQ(db.paramValue("MISSING"), "");
    // Empty text clears the list completely.
    db.setParamsText("");
    EXPECT_TRUE(db.params().empty());
}

TEST_F(DatabaseTest, OwnConnectionRunsAfterConnectOnce)
{
    Database db;
    db.setParams({"DATABASE NAME=" + file.path(), "USER NAME=MARIA"});
    int connects = 0;
    std::string user;
    // afterConnect receives the Database and runs once per real connect. The handler opens another
    // query on the same alias, which shows the connection is already usable when the hook fires
    // and that this does not connect a second time.
    db.afterConnect = [&](Database& d) {
        ++connects;
        user = d.connection().user();
        Query q;  // a query on the alias works inside the handler
        q.setSqlText("SELECT COUNT(*) AS C FROM T");
        q.open();
        EXPECT_EQ(q.field(0).asInteger(), 2);
    };
    Query q;
    q.setSqlText("SELECT N FROM T ORDER BY N");
    // The database was never opened explicitly, so opening the query triggers the connect.
    q.open();  // connects on demand
    EXPECT_TRUE(db.connected());
    EXPECT_EQ(connects, 1);
    EXPECT_EQ(user, "MARIA");
    EXPECT_EQ(q.recordCount(), 2);
    q.close();
    // Reopening the query reuses the connection that is already open, so the handler count stays
    // at 1.
    q.open();
    EXPECT_EQ(connects, 1);
}

TEST_F(DatabaseTest, PathIsAnAlternativeKey)
{
    Database db;
    // PATH is accepted in place of DATABASE NAME, and connection().file() reports the file that
    // was opened.
    db.setParams({"PATH=" + file.path()});
    db.open();
    EXPECT_TRUE(db.connected());
    EXPECT_EQ(db.connection().file(), file.path());
}

TEST_F(DatabaseTest, FailingAfterConnectLeavesDatabaseClosed)
{
    Database db;
    db.setParams({"DATABASE NAME=" + file.path()});
    // When the handler throws, open passes the error on and connected() is false afterwards, so a
    // failed after-connect step leaves no half-open connection.
    db.afterConnect = [](Database&) { throw EngineError("ORA-01924: role not granted", 1924); };
    EXPECT_THROW(db.open(), EngineError);
    EXPECT_FALSE(db.connected());
}

TEST_F(DatabaseTest, ParamsCannotChangeWhileConnected)
{
    Database db;
    db.setParams({"DATABASE NAME=" + file.path()});
    db.open();
    // Changing the parameters while connected throws and keeps the old values, as the paramValue
    // check shows. The connection has to be closed first.
    EXPECT_THROW(db.setParams({"DATABASE NAME=/elsewhere"}), EngineError);
    EXPECT_EQ(db.paramValue("DATABASE NAME"), file.path());
    db.close();
    EXPECT_FALSE(db.connected());
    // Once the database is closed, the same call succeeds, even with an empty list.
    db.setParams({});
    EXPECT_TRUE(db.params().empty());
}

// One row of the parameterised failure table: the parameters to set, and a word that the error
// message must contain.
struct OpenFailure {
    const char* name;
    std::vector<std::string> params;
    const char* mention;  // a word the message must contain
};
// gtest calls this overload to print a case by its name, instead of dumping the struct's bytes.
void PrintTo(const OpenFailure& c, std::ostream* os) { *os << c.name; }

class DatabaseOpenFailures : public ::testing::TestWithParam<OpenFailure> {};

TEST_P(DatabaseOpenFailures, ClearMessageAndNoFileCreated)
{
    Database db;
    db.setParams(GetParam().params);
    const std::string msg = errorOf([&] { db.open(); });
    EXPECT_NE(msg.find(GetParam().mention), std::string::npos) << msg;
    EXPECT_FALSE(db.connected());
    // Both paths from the table are checked in every case, not only in the case that names them,
    // so no failed open leaves a file behind.
    EXPECT_FALSE(fileExists("/tmp/velto_no_such_dir/x.db"));
    EXPECT_FALSE(fileExists("/tmp/velto_missing_test.db"));
}

// The cases are: no file key at all, a missing file, a file inside a missing folder, and a path
// that is a folder. Each message must name the key or path at fault. The last lambda names each
// generated test after its case.
INSTANTIATE_TEST_SUITE_P(
    Table, DatabaseOpenFailures,
    ::testing::Values(OpenFailure{"NoFileParameter", {"USER NAME=X"}, "DATABASE NAME"},
                      OpenFailure{"MissingFile", {"DATABASE NAME=/tmp/velto_missing_test.db"},
                                  "velto_missing_test.db"},
                      OpenFailure{"MissingFolder", {"PATH=/tmp/velto_no_such_dir/x.db"},
                                  "velto_no_such_dir"},
                      OpenFailure{"Folder", {"PATH=/tmp"}, "/tmp"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DatabaseOpen, FileThatIsNoDatabaseIsRefusedAtOpen)
{
    char tmpl[] = "/tmp/velto_not_db_XXXXXX";
    // mkstemp creates the file and rewrites the XXXXXX in place, so afterwards tmpl holds the real
    // path.
    int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    // The file exists and is not empty but holds only text. Open must refuse it at once rather
    // than fail on the first query. sizeof junk counts the terminating NUL, and the write asserts
    // that exactly that many bytes were written.
    const char junk[] = "this is not a database file, only some text that fills a page......";
    ASSERT_EQ(write(fd, junk, sizeof junk), static_cast<ssize_t>(sizeof junk));
    ::close(fd);
    Database db;
    db.setParams({std::string("DATABASE NAME=") + tmpl});
    EXPECT_THROW(db.open(), EngineError);
    EXPECT_FALSE(db.connected());
    ::unlink(tmpl);
}

// ---------------------------------------------------------------------------------------
// A host's connection

TEST_F(DatabaseTest, AttachSharesHostConnectionAndNeverClosesIt)
{
    // The C API returns an opaque handle, or nullptr with the reason in velto_db_last_error. The
    // second argument becomes the connection's user, as the user() check below shows.
    velto_db_handle* host = velto_db_open(file.path().c_str(), "HOST");
    ASSERT_NE(host, nullptr) << velto_db_last_error();
    {
        Database db;
        int connects = 0;
        db.afterConnect = [&](Database&) { ++connects; };
        // Attaching marks the Database as connected on the host's connection and does not run
        // afterConnect, as the final check of connects shows.
        db.attachHandle(host);
        EXPECT_TRUE(db.connected());
        EXPECT_EQ(db.handle(), host);
        EXPECT_EQ(db.connection().user(), "HOST");
        Query q;
        q.setSqlText("SELECT N FROM T");
        q.open();
        EXPECT_EQ(q.recordCount(), 2);

        // Detaching closes this database's open queries but leaves the host handle open, so the
        // host can still write through it.
        db.detachHandle();
        EXPECT_FALSE(db.connected());
        EXPECT_FALSE(q.active());  // detaching closes the datasets
        EXPECT_EQ(velto_db_exec(host, "INSERT INTO T VALUES (3, 'c')"), 0)
            << velto_db_last_error();

        db.attachHandle(host);
        q.open();
        // Both sides use one connection, so after reattaching the query also sees the row the host
        // inserted: 3 rows.
        EXPECT_EQ(q.recordCount(), 3);
        EXPECT_EQ(connects, 0);  // attaching is no connect of our own
        // the database goes while attached
    }
    // The Database was destroyed while still attached. The host handle still works, as exec and
    // close both returning 0 show.
    EXPECT_EQ(velto_db_exec(host, "DELETE FROM T WHERE N = 3"), 0) << velto_db_last_error();
    EXPECT_EQ(velto_db_close(host), 0);
}

TEST_F(DatabaseTest, ForeignHandleIsRefusedAndUntouched)
{
    Database db;
    unsigned char foreign[64];
    // A 64-byte buffer of one repeated byte is passed as a handle. The check afterwards shows that
    // rejecting it wrote nothing through the pointer.
    std::memset(foreign, 0xAB, sizeof foreign);
    const std::string msg =
        errorOf([&] { db.attachHandle(reinterpret_cast<velto_db_handle*>(foreign)); });
    EXPECT_EQ(msg, "Invalid database handle");
    for (unsigned char b : foreign) ASSERT_EQ(b, 0xAB);
    EXPECT_FALSE(db.connected());
    EXPECT_EQ(errorOf([&] { db.attachHandle(nullptr); }), "Invalid database handle");

    // A handle that was valid but has since been closed is rejected too, so the check also
    // recognises closed handles, not only foreign memory.
    velto_db_handle* closed = velto_db_open(file.path().c_str(), "");
    ASSERT_NE(closed, nullptr);
    velto_db_close(closed);
    EXPECT_EQ(errorOf([&] { db.attachHandle(closed); }), "Invalid database handle");
}

TEST_F(DatabaseTest, RefusedHandleKeepsCurrentConnection)
{
    velto_db_handle* host = velto_db_open(file.path().c_str(), "HOST");
    ASSERT_NE(host, nullptr);
    Database db;
    db.attachHandle(host);
    int junk = 0;
    // The rejected attach throws before touching the current attachment, so handle() still returns
    // host.
    EXPECT_THROW(db.attachHandle(reinterpret_cast<velto_db_handle*>(&junk)), EngineError);
    EXPECT_EQ(db.handle(), host);
    db.detachHandle();
    velto_db_close(host);
}

TEST_F(DatabaseTest, HostClosingItsHandleGivesErrorNotCrash)
{
    velto_db_handle* host = velto_db_open(file.path().c_str(), "HOST");
    ASSERT_NE(host, nullptr);
    Database db;
    db.attachHandle(host);
    // The host closes its handle while it is still attached. The next query fails with the handle
    // message, and the database then reports that it is not connected.
    velto_db_close(host);
    Query q;
    q.setSqlText("SELECT N FROM T");
    EXPECT_NE(errorOf([&] { q.open(); }).find("Invalid database handle"), std::string::npos);
    EXPECT_FALSE(db.connected());
}

TEST_F(DatabaseTest, DetachedWithoutParametersCannotConnectByItself)
{
    velto_db_handle* host = velto_db_open(file.path().c_str(), "HOST");
    ASSERT_NE(host, nullptr);
    Database db;
    // After attach and detach there is no parameter list, hence no file to open, so the on-demand
    // connect fails and names the DATABASE NAME key.
    db.attachHandle(host);
    db.detachHandle();
    Query q;
    q.setSqlText("SELECT N FROM T");
    EXPECT_NE(errorOf([&] { q.open(); }).find("DATABASE NAME"), std::string::npos);
    velto_db_close(host);
}

TEST_F(DatabaseTest, CloseDataSetsClosesOnlyItsOwnQueries)
{
    // A second alias on a second file. Query c("second") finds "Second", so the alias lookup from
    // Query ignores case as well.
    TempDb other{"CREATE TABLE X (A INTEGER); INSERT INTO X VALUES (1);"};
    Database db;
    db.setParams({"DATABASE NAME=" + file.path()});
    Database second("Second");
    second.setParams({"DATABASE NAME=" + other.path()});
    Query a, b, c("second");
    a.setSqlText("SELECT N FROM T");
    b.setSqlText("SELECT S FROM T");
    c.setSqlText("SELECT A FROM X");
    a.open();
    b.open();
    c.open();
    b.close();
    // Only db's queries are closed: a was open and closes, b stays closed, c on the other alias
    // stays open, and db's own connection stays up.
    db.closeDataSets();
    EXPECT_FALSE(a.active());
    EXPECT_FALSE(b.active());
    EXPECT_TRUE(c.active());
    EXPECT_TRUE(db.connected());
    a.open();  // a closed query opens again
    EXPECT_TRUE(a.active());
    // Closing the database also closes the query that was reopened after closeDataSets.
    db.close();
    EXPECT_FALSE(a.active());
}

TEST_F(DatabaseTest, QueryOutlivingItsDatabaseIsClosedSafely)
{
    Query q;
    q.setSqlText("SELECT N FROM T");
    {
        // db goes out of scope while q is open. Its destructor closes q, and afterwards no
        // database is registered under the default alias, so reopening throws.
        Database db;
        db.setParams({"DATABASE NAME=" + file.path()});
        q.open();
    }
    EXPECT_FALSE(q.active());
    EXPECT_THROW(q.open(), EngineError);  // no database under the alias any more
}

// ---------------------------------------------------------------------------------------
// C API

TEST_F(DatabaseTest, CApiReportsFailuresWithoutThrowing)
{
    // Through the C API a missing file gives nullptr instead of an exception. The last error names
    // the path, and no file is created.
    EXPECT_EQ(velto_db_open("/tmp/velto_missing_capi.db", "X"), nullptr);
    EXPECT_NE(std::string(velto_db_last_error()).find("velto_missing_capi.db"),
              std::string::npos);
    EXPECT_FALSE(fileExists("/tmp/velto_missing_capi.db"));
    // Null arguments are refused in the same way, by returning nullptr.
    EXPECT_EQ(velto_db_open(nullptr, nullptr), nullptr);

    // A null user is accepted. After the successful call the last error reads as empty.
    velto_db_handle* h = velto_db_open(file.path().c_str(), nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_STREQ(velto_db_last_error(), "");
    EXPECT_EQ(velto_db_exec(h, "INSERT INTO NOPE VALUES (1)"), -1);
    // A failing statement returns -1 and leaves an error text that starts with ORA-.
    EXPECT_EQ(std::string(velto_db_last_error()).rfind("ORA-", 0), 0u) << velto_db_last_error();
    // the last error belongs to the thread that failed
    std::string seenElsewhere = "unset";
    // A new thread reads an empty last error while this thread's error is still set, so the text
    // is kept per thread.
    std::thread([&] { seenElsewhere = velto_db_last_error(); }).join();
    EXPECT_EQ(seenElsewhere, "");

    // velto_db_exec offers no way to fill a bind placeholder, so the statement fails. A null
    // statement fails as well.
    EXPECT_EQ(velto_db_exec(h, "UPDATE T SET S = :X"), -1);  // no way to bind here
    EXPECT_EQ(velto_db_exec(h, nullptr), -1);
    EXPECT_EQ(velto_db_exec(h, "UPDATE T SET S = 'z' WHERE N = 1"), 0);
    // The change is read back through the fixture's own cell helper, which shows the update
    // reached the file.
    EXPECT_EQ(file.cell("SELECT S FROM T WHERE N = 1").text, "z");

    EXPECT_EQ(velto_db_close(h), 0);
    // A second close returns -1 with the handle message, because the closed handle is no longer
    // recognised.
    EXPECT_EQ(velto_db_close(h), -1);
    EXPECT_EQ(std::string(velto_db_last_error()), "Invalid database handle");
    int junk = 0;
    // A pointer to a plain int is refused by exec as well. velto_db_version is only checked for
    // containing that name.
    EXPECT_EQ(velto_db_exec(reinterpret_cast<velto_db_handle*>(&junk), "SELECT 1"), -1);
    EXPECT_NE(std::string(velto_db_version()).find("velto_bde"), std::string::npos);
}

}  // namespace

// The engine registers what the program's database setup brings on every embedded
// connection it opens, with the signed-on user, and nothing of any database on its own.
namespace {

// Installs a DatabaseSetup for its scope and puts the previous one back in its destructor. Later
// tests therefore see the program's own setup again, even when an ASSERT returns early.
class SetupSwap {
public:
    explicit SetupSwap(DatabaseSetup s) : m_saved(databaseSetup()) { setDatabaseSetup(std::move(s)); }
    ~SetupSwap() { setDatabaseSetup(m_saved); }

private:
    DatabaseSetup m_saved;
};

// Tests whether a function exists by preparing a call to it: preparing fails on an unknown
// function name. The statement is never stepped, and finalize accepts the null statement a failed
// prepare leaves.
bool hasFunction(Connection* c, const char* name)
{
    sqlite3_stmt* st = nullptr;
    const std::string sql = std::string("SELECT ") + name + "()";
    const int rc = sqlite3_prepare_v2(c->raw(), sql.c_str(), -1, &st, nullptr);
    sqlite3_finalize(st);
    return rc == SQLITE_OK;
}

}  // namespace

TEST(DatabaseSetupHook, ConnectionsGetWhatTheSetupRegistersAndOnlyThat)
{
    TempDb db;
    {
        // With an empty setup the connection still has the dialect's own functions but nothing
        // that a setup would add.
        SetupSwap none{DatabaseSetup{}};
        Connection* c = Connection::open(db.path(), "ANA");
        EXPECT_FALSE(hasFunction(c, "velto_marca"));
        // The name is quoted because it contains dots.
        EXPECT_FALSE(hasFunction(c, "\"VELTO.PKG_VELTO.GET_EMPRESA\""));  // no ERP routine
        EXPECT_TRUE(hasFunction(c, "ORA_SYSDATE"));  // the dialect's own
        Connection::destroy(c);
    }
    std::string seenUser;
    DatabaseSetup marca;
    // The embedded hook receives the raw handle and the signed-on user, and its return code
    // decides whether open succeeds. This one records the user and registers a function that takes
    // no arguments.
    marca.embedded = [&seenUser](sqlite3* h, const std::string& user) {
        seenUser = user;
        return sqlite3_create_function(
            h, "velto_marca", 0, SQLITE_UTF8, nullptr,
            [](sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_int(ctx, 7); },
            nullptr, nullptr);
    };
    {
        SetupSwap s{marca};
        Connection* c = Connection::open(db.path(), "ANA");
        EXPECT_EQ(seenUser, "ANA");
        EXPECT_TRUE(hasFunction(c, "velto_marca"));
        Connection::destroy(c);
    }
    // and is told when an embedded connection is about to close, with its handle
    sqlite3* fechando = nullptr;
    DatabaseSetup aviso;
    // The raw handle is captured before destroy and compared with what the closing hook received,
    // which shows the hook got this connection's handle before it closed.
    aviso.embeddedClosing = [&fechando](sqlite3* h) { fechando = h; };
    {
        SetupSwap s{aviso};
        Connection* c = Connection::open(db.path(), "ANA");
        sqlite3* h = c->raw();
        Connection::destroy(c);
        EXPECT_EQ(fechando, h);
    }
    DatabaseSetup falha;
    falha.embedded = [](sqlite3*, const std::string&) { return SQLITE_ERROR; };
    {
        SetupSwap s{falha};
        // An SQLite error code returned by the hook makes open throw. destroy wraps open only so
        // that a connection would be released if open were to succeed.
        const std::string msg = errorOf([&] { Connection::destroy(Connection::open(db.path(), "ANA")); });
        EXPECT_NE(msg.find("Cannot register the database routines"), std::string::npos) << msg;
    }
}

// Sorts stay in memory, and the switch happens before the database's setup runs: switching
// afterwards would drop the temporary tables the setup made.
TEST(DatabaseSetupHook, SortsStayInMemoryAndTheSetupsTemporaryTablesSurvive)
{
    TempDb db;
    DatabaseSetup temporaria;
    temporaria.embedded = [](sqlite3* h, const std::string&) {
        return sqlite3_exec(h, "CREATE TEMP TABLE lista_sessao (n INTEGER)", nullptr, nullptr, nullptr);
    };
    SetupSwap s{temporaria};
    Connection* c = Connection::open(db.path(), "ANA");
    // Runs a query that returns one row and gives its first column, or -1 when prepare or step
    // fails.
    auto inteiro = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        long long v = -1;
        if (sqlite3_prepare_v2(c->raw(), sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            v = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return v;
    };
    EXPECT_EQ(inteiro("PRAGMA temp_store"), 2);  // MEMORY
    // A count of 1 shows that the temporary table made in the hook still exists after open has
    // finished.
    EXPECT_EQ(inteiro("SELECT count(*) FROM temp.sqlite_master WHERE name = 'lista_sessao'"), 1);
    Connection::destroy(c);
}
