// The routines' rules, tested through SQL scripts (tests/scripts/*.sql), plus the pieces
// that scripts cannot reach: the statement cache, password hashing, closing.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>

#include "routines_internal.h"
#include "script_runner.h"
#include "sha256.h"
#include "velto_routines.h"
#include "velto_schema.h"

namespace {

// Lists the .sql files of the VELTO_TEST_SCRIPTS directory by stem. The list is sorted so that
// test order and names do not depend on the directory's iteration order. Each stem becomes a test
// name. A missing directory makes directory_iterator throw while the suite is being instantiated.
std::vector<std::string> scriptNames()
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(VELTO_TEST_SCRIPTS))
        if (e.path().extension() == ".sql") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class RoutineScript : public ::testing::TestWithParam<std::string> {};

TEST_P(RoutineScript, ExpectationsHold)
{
    // The path is rebuilt from the stem. Each failure is reported with its script line and the
    // loop goes on, so one run shows every mismatch in the script.
    std::string path = std::string(VELTO_TEST_SCRIPTS) + "/" + GetParam() + ".sql";
    for (const auto& f : velto::test::runScript(path))
        ADD_FAILURE() << GetParam() << ".sql:" << f.line << ": " << f.message;
}

INSTANTIATE_TEST_SUITE_P(Scripts, RoutineScript, ::testing::ValuesIn(scriptNames()),
                         [](const auto& info) { return info.param; });

// An in-memory connection with the routines registered for `user` and the schema created on it.
struct Db {
    sqlite3* db = nullptr;
    explicit Db(const std::string& user = "VELTO")
    {
        sqlite3_open(":memory:", &db);
        EXPECT_EQ(velto::registerRoutines(db, user), SQLITE_OK);
        EXPECT_EQ(velto::createSchema(db), SQLITE_OK);
    }
    // Plain sqlite3_close returns SQLITE_BUSY while any prepared statement is still unfinalized,
    // so a test that leaks a statement fails here.
    ~Db() { EXPECT_EQ(sqlite3_close(db), SQLITE_OK) << "statements left open"; }
    // Returns the first column of the first row as text. A failed prepare, a statement with no row
    // and a NULL value all give "ERROR: " plus the connection's message, so NULL cannot be told
    // from a failure except by that message.
    std::string one(const std::string& sql)
    {
        sqlite3_stmt* st = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        else
            out = std::string("ERROR: ") + sqlite3_errmsg(db);
        // Runs on every path; on a failed prepare st is still null, and finalizing null does
        // nothing.
        sqlite3_finalize(st);
        return out;
    }
};

TEST(StatementCache, NestedUseGetsAFreshStatementAndBothWork)
{
    Db d;
    ASSERT_EQ(sqlite3_exec(d.db,
                           "INSERT INTO \"VELTO_FIS.EMPRESA\"(CODIGO_EMPRESA) VALUES (1), (2)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // A session of our own on the same connection, as a routine calling another sees it.
    velto::detail::Session s;
    // The session borrows the Db's connection. Its cached statements must be finalized (see the
    // end of the test) before ~Db closes the connection.
    s.db = d.db;
    {
        velto::detail::StmtUse outer(&s, velto::detail::StEmpresaExiste);
        ASSERT_TRUE(outer.ok());
        sqlite3_bind_int(outer.get(), 1, 1);
        // A stepped statement that has a row pending is mid-execution. A second user of the same
        // cache slot must not reset it, or outer's row would be lost.
        ASSERT_EQ(sqlite3_step(outer.get()), SQLITE_ROW);  // outer is now busy
        {
            velto::detail::StmtUse inner(&s, velto::detail::StEmpresaExiste);
            ASSERT_TRUE(inner.ok());
            // While the cached statement is busy, the nested use must get a separate statement of
            // its own.
            EXPECT_NE(inner.get(), outer.get());
            sqlite3_bind_int(inner.get(), 1, 2);
            EXPECT_EQ(sqlite3_step(inner.get()), SQLITE_ROW);
        }
        // Outer still reads company 1, so stepping inner with company 2 did not disturb it.
        EXPECT_EQ(sqlite3_column_int(outer.get(), 0), 1);
    }
    {
        // Released: the cached statement is handed out again, reset.
        velto::detail::StmtUse again(&s, velto::detail::StEmpresaExiste);
        // After both uses end, the statement in the cache slot is the one handed out, and it is no
        // longer busy, so it was reset on release.
        EXPECT_EQ(again.get(), s.cache[velto::detail::StEmpresaExiste]);
        EXPECT_FALSE(sqlite3_stmt_busy(again.get()));
    }
    // Finalizes the session's cached statements; without this, ~Db's close would return
    // SQLITE_BUSY.
    s.finalizeAll();
}

// Routine calls made through SQL leave statements in the routines' cache. This close succeeding
// shows the engine gives them back by itself when the connection closes normally.
TEST(StatementCache, ConnectionClosesWithCachedStatements)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_EQ(velto::registerRoutines(db, "VELTO"), SQLITE_OK);
    ASSERT_EQ(velto::createSchema(db), SQLITE_OK);
    char* err = nullptr;
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO \"VELTO_FIN.TITULO_RECEBER\"(SEQUENCIAL_TITULO_RECEBER, VALOR)"
                           " VALUES (1, 10);"
                           "SELECT \"VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO\"(1, 45000);"
                           "SELECT \"VELTO_FIN.PKG_CHEQUE_PRE.VALOR_ABERTO\"(1, 45000);",
                           nullptr, nullptr, &err),
              SQLITE_OK)
        << (err ? err : "");
    // sqlite3_close (not _v2) refuses while statements are unfinalized.
    EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
}

// A program that takes the connection's one trace callback for itself (to record the
// statements run) also takes away the routines' cue to give their statements back; the
// engine releases them before it closes.
TEST(StatementCache, ReleasedBeforeCloseWhenTheTraceCallbackWasReplaced)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_EQ(velto::registerRoutines(db, "VELTO"), SQLITE_OK);
    ASSERT_EQ(velto::createSchema(db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO \"VELTO_FIN.TITULO_RECEBER\"(SEQUENCIAL_TITULO_RECEBER, VALOR)"
                           " VALUES (1, 10);"
                           "SELECT \"VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO\"(1, 45000);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Counts the statements the replacement trace callback sees. A count above zero proves the
    // replacement really took the connection's trace slot.
    int vistos = 0;
    sqlite3_trace_v2(
        db, SQLITE_TRACE_STMT,
        [](unsigned, void* ctx, void*, void*) {
            ++*static_cast<int*>(ctx);
            return 0;
        },
        &vistos);
    ASSERT_EQ(sqlite3_exec(db, "SELECT \"VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO\"(1, 45000)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_GT(vistos, 0);
    // On SQLITE_BUSY the connection stays open and usable, so releaseStatements can still run on
    // it and a second close can succeed.
    EXPECT_EQ(sqlite3_close(db), SQLITE_BUSY) << "the routines' statements are still open";
    velto::releaseStatements(db);
    EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
}

// Prepare succeeds before the schema exists because only the function must be known. Its first
// step fails with the ORA-00942 text. After reset and createSchema, the same prepared statement
// runs, so the routine finds its tables when it is called, not when it is registered.
TEST(StatementCache, RoutinesRegisteredBeforeTheSchemaWorkOnceItExists)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_EQ(velto::registerRoutines(db, "VELTO"), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT \"VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO\"(1, 1)",
                                 -1, &st, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_step(st), SQLITE_ERROR);
    EXPECT_NE(std::string(sqlite3_errmsg(db)).find("ORA-00942"), std::string::npos)
        << sqlite3_errmsg(db);
    sqlite3_reset(st);
    ASSERT_EQ(velto::createSchema(db), SQLITE_OK);
    EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
    // Title 1 was never inserted, so the routine yields NULL rather than an error.
    EXPECT_EQ(sqlite3_column_type(st, 0), SQLITE_NULL);  // no such title
    sqlite3_finalize(st);
    EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
}

// The input is a std::string so that the one-million-byte vector can be built from a count and
// character.
struct ShaCase {
    const char* name;
    std::string input;
    const char* digest;
};

class Sha256Vectors : public ::testing::TestWithParam<ShaCase> {};

TEST_P(Sha256Vectors, MatchesPublishedDigest)
{
    // The digest is compared as lowercase hex text, 64 characters for 32 bytes.
    EXPECT_EQ(velto::sha256Hex(GetParam().input), GetParam().digest);
}

// In the two-block vector, 56 message bytes plus the one-byte 0x80 marker plus the 8-byte length
// need 65 bytes, one more than a 64-byte block. The million-byte vector runs through many blocks.
INSTANTIATE_TEST_SUITE_P(
    Fips180, Sha256Vectors,
    ::testing::Values(
        ShaCase{"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        ShaCase{"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits the first padding block
        ShaCase{"twoBlocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        ShaCase{"million", std::string(1000000, 'a'),
                "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"}),
    [](const auto& info) { return info.param.name; });

// Two hashes of one password differ, and neither contains the clear text. Both are still accepted,
// so each hash must carry what the check needs to recompute it. The check is case-sensitive and
// refuses the empty password. A stored value that is not in hash form, whether clear text or
// empty, is refused even when it equals the password.
TEST(RolePassword, SaltedHashAcceptsOnlyThePassword)
{
    std::string a = velto::hashRolePassword("segredo");
    std::string b = velto::hashRolePassword("segredo");
    EXPECT_NE(a, b) << "each hash has its own salt";
    EXPECT_EQ(a.find("segredo"), std::string::npos);
    EXPECT_TRUE(velto::checkRolePassword(a, "segredo"));
    EXPECT_TRUE(velto::checkRolePassword(b, "segredo"));
    EXPECT_FALSE(velto::checkRolePassword(a, "Segredo"));
    EXPECT_FALSE(velto::checkRolePassword(a, ""));
    EXPECT_FALSE(velto::checkRolePassword("segredo", "segredo")) << "a clear text is no hash";
    EXPECT_FALSE(velto::checkRolePassword("", ""));
}

}  // namespace
