// Generates a 100,000-title ledger and measures the amount routines over it.
// Targets: generation under 60 s; VALOR_ABERTO, VALOR_RECEBIDO and VALOR_ATUALIZADO at
// 100,000 calls per second or more each. Exits 1 when a target is missed.
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <unistd.h>
#include <cstdlib>

#include "demo_generator.h"
#include "velto_routines.h"
#include "velto_schema.h"

namespace {

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// CPU time of this process: on a shared, loaded machine the wall clock also counts the time
// other programs held the processor, so the targets are checked on CPU time.
double cpuNow()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

}  // namespace

int main(int argc, char** argv)
{
    long long titles = argc > 1 ? std::atoll(argv[1]) : 100000;
    std::string file = "/tmp/bench_routines_" + std::to_string(::getpid()) + ".db";
    std::remove(file.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK || velto::registerRoutines(db, "VELTO") ||
        velto::createSchema(db) != SQLITE_OK) {
        std::fprintf(stderr, "cannot prepare %s: %s\n", file.c_str(), sqlite3_errmsg(db));
        return 1;
    }
    velto::DemoOptions o;
    o.titles = titles;
    std::string err;
    auto t0 = std::chrono::steady_clock::now();
    double c0 = cpuNow();
    if (!velto::generateDemo(db, o, nullptr, &err)) {
        std::fprintf(stderr, "generation failed: %s\n", err.c_str());
        return 1;
    }
    double gen = cpuNow() - c0, genWall = seconds(t0);
    bool ok = gen < 60.0;
    std::printf("generation of %lld titles: %.2f s CPU, %.2f s wall (target < 60 s) %s\n",
                titles, gen, genWall, gen < 60.0 ? "ok" : "MISSED");

    const char* fns[] = {"VALOR_ABERTO", "VALOR_RECEBIDO", "VALOR_ATUALIZADO"};
    for (const char* f : fns) {
        std::string sql = std::string("SELECT SUM(\"VELTO_FIN.PKG_TITULO_RECEBER.") + f +
                          "\"(SEQUENCIAL_TITULO_RECEBER, ?1)), COUNT(*)"
                          " FROM \"VELTO_FIN.TITULO_RECEBER\"";
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
            return 1;
        }
        sqlite3_bind_double(st, 1, velto::demoReferenceDate());
        auto t = std::chrono::steady_clock::now();
        double c = cpuNow();
        if (sqlite3_step(st) != SQLITE_ROW) {
            std::fprintf(stderr, "%s: %s\n", f, sqlite3_errmsg(db));
            return 1;
        }
        double s = cpuNow() - c, wall = seconds(t);
        double total = sqlite3_column_double(st, 0);
        long long calls = sqlite3_column_int64(st, 1);
        sqlite3_finalize(st);
        double rate = calls / s;
        bool hit = rate >= 100000.0;
        ok = ok && hit;
        std::printf("%-17s %lld calls in %.3f s CPU (%.3f s wall) = %.0f calls/s "
                    "(target >= 100000) %s  [sum %.2f]\n",
                    f, calls, s, wall, rate, hit ? "ok" : "MISSED", total);
    }
    sqlite3_close(db);
    std::remove(file.c_str());
    return ok ? 0 : 1;
}
