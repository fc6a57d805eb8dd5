// Fetch benchmark of the query component. Builds a temporary database of 100,000 rows by
// 45 columns (integers, reals, texts, dates), then times, in the same run:
//   (a) stepping the statement with the bare SQLite API, reading every column;
//   (b) Query::open fetching the whole result into its typed column storage.
// Targets: the engine takes at most twice the time of the bare read, and its result grows
// the process by less than 150 MB. Exits non-zero when a target is missed.
#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "db/database.h"
#include "db/query.h"
#include "velto_engine.h"

namespace {

constexpr int kRows = 100000;
constexpr int kInts = 15, kReals = 10, kTexts = 12, kDates = 8;
constexpr int kColumns = kInts + kReals + kTexts + kDates;
constexpr double kMaxRatio = 2.0;
constexpr double kMaxMegabytes = 150.0;
constexpr int kRepeats = 5;

double now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// CPU time of this thread: the machine may be shared, so the comparison uses CPU seconds.
double cpuNow()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// A line of /proc/self/status in kB ("VmRSS", "VmHWM").
long statusKb(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0) return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    return -1;
}

// Resets the peak resident size so that VmHWM measures from here.
void resetPeak()
{
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
}

bool check(int rc, sqlite3* db, const char* what)
{
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
    return false;
}

bool buildDatabase(const std::string& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
    std::string ddl = "CREATE TABLE BIG (";
    std::string ins = "INSERT INTO BIG VALUES (";
    for (int c = 0; c < kColumns; ++c) {
        std::string type = c < kInts ? "INTEGER"
                           : c < kInts + kReals ? "NUMBER(15,2)"
                           : c < kInts + kReals + kTexts ? "VARCHAR2(40)"
                                                         : "DATE";
        ddl += (c ? ", C" : "C") + std::to_string(c) + " " + type;
        ins += c ? ", ?" : "?";
    }
    ddl += ")";
    ins += ")";
    bool ok = check(sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;",
                                 nullptr, nullptr, nullptr), db, "pragma") &&
              check(sqlite3_exec(db, ddl.c_str(), nullptr, nullptr, nullptr), db, "create") &&
              check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    sqlite3_stmt* st = nullptr;
    ok = ok && check(sqlite3_prepare_v2(db, ins.c_str(), -1, &st, nullptr), db, "prepare");
    static const char* words[] = {"Cliente", "Título", "Representante", "Espécie", "Cobrança",
                                  "Objeto de custo", "Empresa", "Região"};
    for (int r = 0; ok && r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const int i = c + 1;
            if ((r + c) % 17 == 0) {
                sqlite3_bind_null(st, i);
            } else if (c < kInts) {
                sqlite3_bind_int64(st, i, static_cast<sqlite3_int64>(r) * 31 + c);
            } else if (c < kInts + kReals) {
                sqlite3_bind_double(st, i, (r % 100000) * 1.25 + c / 100.0);
            } else if (c < kInts + kReals + kTexts) {
                std::string t = std::string(words[(r + c) % 8]) + " " + std::to_string(r);
                sqlite3_bind_text(st, i, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_double(st, i, 45000.0 + (r % 3000) + (c % 2 ? 0.5 : 0.0));
            }
        }
        ok = check(sqlite3_step(st), db, "insert");
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    ok = ok && check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    sqlite3_close(db);
    return ok;
}

// (a) The bare read: every column of every row, by its storage class.
double bareRead(const std::string& path, double& checksum)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    const double t0 = cpuNow();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM BIG", -1, &st, nullptr);
    const int n = sqlite3_column_count(st);
    long rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: checksum += static_cast<double>(sqlite3_column_int64(st, c)); break;
            case SQLITE_FLOAT: checksum += sqlite3_column_double(st, c); break;
            case SQLITE_TEXT:
                checksum += *sqlite3_column_text(st, c) + sqlite3_column_bytes(st, c);
                break;
            default: break;
            }
        }
        ++rows;
    }
    sqlite3_finalize(st);
    const double t = cpuNow() - t0;
    sqlite3_close(db);
    if (rows != kRows) std::fprintf(stderr, "bare read saw %ld rows\n", rows);
    return t;
}

}  // namespace

int main()
{
    velto::setUpEngine();
    char tmpl[] = "/tmp/velto_bench_engine_XXXXXX";
    const int fd = mkstemp(tmpl);
    if (fd < 0) {
        std::perror("mkstemp");
        return 2;
    }
    close(fd);
    const std::string path = tmpl;
    struct Cleanup {
        std::string p;
        ~Cleanup() { unlink(p.c_str()); }
    } cleanup{path};

    const double tb = now();
    if (!buildDatabase(path)) return 2;
    std::printf("database: %d rows x %d columns built in %.2f s\n", kRows, kColumns, now() - tb);

    // The two reads take turns, and each keeps its best time, so that a busy moment of a
    // shared machine does not fall on one side only.
    double checksum = 0;
    bareRead(path, checksum);  // warms the file cache
    double bare = 1e9;
    double engine = 1e9;
    long growthKb = 0;
    size_t heldBytes = 0;
    int rows = 0;
    try {
        vdb::Database db("Data_Base");
        db.setParams({"DATABASE NAME=" + path, "USER NAME=BENCH"});
        db.open();
        for (int i = 0; i < kRepeats; ++i) {
            bare = std::min(bare, bareRead(path, checksum));
            vdb::Query q;
            q.setSqlText("SELECT * FROM BIG");
            malloc_trim(0);
            const long before = statusKb("VmRSS");
            resetPeak();
            const double t0 = cpuNow();
            q.open();
            const double t = cpuNow() - t0;
            engine = std::min(engine, t);
            const long peak = std::max(statusKb("VmHWM"), statusKb("VmRSS"));
            growthKb = std::max(growthKb, peak - before);
            heldBytes = q.resultMemoryBytes();
            rows = q.recordCount();
            q.last();
            checksum += q.field(0).asFloat();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "engine failed: %s\n", e.what());
        return 2;
    }

    const double ratio = engine / bare;
    const double growthMb = growthKb / 1024.0;
    std::printf("bare SQLite read  : %.3f s CPU\n", bare);
    std::printf("engine Query::open: %.3f s CPU (%d rows)\n", engine, rows);
    std::printf("ratio engine/bare: %.2f (target <= %.1f)\n", ratio, kMaxRatio);
    std::printf("result storage   : %.1f MB held; peak RSS growth during open %.1f MB "
                "(target < %.0f MB)\n",
                heldBytes / 1048576.0, growthMb, kMaxMegabytes);
    std::printf("(checksum %.0f)\n", checksum);

    int status = 0;
    if (rows != kRows) {
        std::printf("FAIL: the engine fetched %d rows, not %d\n", rows, kRows);
        status = 1;
    }
    if (ratio > kMaxRatio) {
        std::printf("FAIL: the engine is slower than %.1fx the bare read\n", kMaxRatio);
        status = 1;
    }
    if (growthMb >= kMaxMegabytes) {
        std::printf("FAIL: the result takes %.1f MB\n", growthMb);
        status = 1;
    }
    if (status == 0) std::printf("OK: both targets met\n");
    return status;
}
