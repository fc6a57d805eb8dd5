#pragma once
// A floor's bare connection must be configured like the engine's connection it is compared
// with: these read the settings that change a query's speed (page cache size, where sorts
// keep their rows) off one connection and apply them to another, and open such a bare
// connection with the engine's routines.
#include <sqlite3.h>

#include <string>

namespace vbench {

struct ConnectionSettings {
    long long cacheSize = 0;  // PRAGMA cache_size: pages, or KiB when negative
    long long tempStore = 0;  // PRAGMA temp_store: 0 default, 1 file, 2 memory
    std::string describe() const;
};

ConnectionSettings settingsOf(sqlite3* db);
// Applies `s` to `db` (before `db` creates anything temporary: changing where sorts are kept
// drops the temporary tables). False when `db` did not take them.
bool applySettings(sqlite3* db, const ConnectionSettings& s);

// A bare connection to `file` configured like the engine's (`s`), with the Oracle built-ins
// and the VELTO routines registered. nullptr and `error` set on failure.
sqlite3* openBare(const std::string& file, const ConnectionSettings& s, std::string* error);

// Copies the engine session's IN-list rows (VELTO.CLAUSULA_IN, read through the default
// database) into the bare connection's own table. False and `error` set on failure.
bool copyInList(sqlite3* to, std::string* error);

}  // namespace vbench
