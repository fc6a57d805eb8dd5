#include "connection_settings.h"

namespace vbench {
namespace {

long long inteiro(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    long long v = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
}

}  // namespace

std::string ConnectionSettings::describe() const
{
    const std::string cache = cacheSize < 0 ? std::to_string(-cacheSize / 1024) + " MiB"
                                            : std::to_string(cacheSize) + " pages";
    const char* sorts = tempStore == 2 ? "in memory" : "spilled to temporary files";
    return "page cache " + cache + ", sorts " + sorts;
}

ConnectionSettings settingsOf(sqlite3* db)
{
    ConnectionSettings s;
    s.cacheSize = inteiro(db, "PRAGMA cache_size");
    s.tempStore = inteiro(db, "PRAGMA temp_store");
    return s;
}

bool applySettings(sqlite3* db, const ConnectionSettings& s)
{
    const std::string sql = "PRAGMA cache_size = " + std::to_string(s.cacheSize) +
                            "; PRAGMA temp_store = " + std::to_string(s.tempStore);
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    const ConnectionSettings agora = settingsOf(db);
    return agora.cacheSize == s.cacheSize && agora.tempStore == s.tempStore;
}

}  // namespace vbench
