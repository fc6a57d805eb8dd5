/*
 * Creates a uniquely named empty file in /tmp, then fills it with bare SQLite calls: it creates
 * the schema, registers the VELTO routines and generates the demo titles. Each step runs only if
 * the one before it succeeded. On failure the file is deleted and an empty path is returned.
 */
#include "demo_file.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "demo_generator.h"
#include "velto_routines.h"
#include "velto_schema.h"

namespace vbench {

std::string demoFile(long titles, const std::string& prefix, std::string* error)
{
    std::string modelo = "/tmp/" + prefix + "-XXXXXX";
    // mkstemp replaces the X characters in place, so it needs a writable buffer that ends in a
    // NUL.
    std::vector<char> nome(modelo.begin(), modelo.end());
    nome.push_back('\0');
    const int fd = mkstemp(nome.data());
    if (fd < 0) {
        *error = "mkstemp";
        return {};
    }
    ::close(fd);
    const std::string arquivo(nome.data());
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(arquivo.c_str(), &db) == SQLITE_OK;
    if (!ok) *error = "open " + arquivo;
    if (ok && velto::createSchema(db, error) != SQLITE_OK) ok = false;
    if (ok && velto::registerRoutines(db, "VELTO") != SQLITE_OK) {
        *error = sqlite3_errmsg(db);
        ok = false;
    }
    if (ok) {
        velto::DemoOptions op;
        op.titles = titles;
        // Progress is shown only for at least 500000 titles with stderr on a terminal; "\r"
        // rewrites one line, and the newline printed after generateDemo ends it.
        if (titles >= 500000 && isatty(STDERR_FILENO))
            op.progress = [](int64_t feitos, int64_t total) {
                std::fprintf(stderr, "\r  demo: %lld of %lld titles",
                             static_cast<long long>(feitos), static_cast<long long>(total));
            };
        ok = velto::generateDemo(db, op, nullptr, error);
        if (op.progress) std::fprintf(stderr, "\n");
    }
    // Closed on every path, including a failed open, because sqlite3_open may still allocate a
    // handle.
    sqlite3_close(db);
    if (!ok) {
        std::remove(arquivo.c_str());
        return {};
    }
    return arquivo;
}

}  // namespace vbench
