#pragma once
// Deterministic demo and scale data for the VELTO database.
#include <cstdint>
#include <functional>
#include <string>

struct sqlite3;

namespace velto {

struct DemoOptions {
    int64_t titles = 2000;  // receivable titles to generate (at least 60)
    uint64_t seed = 1;
    // Role password set for VELTO_USER; empty: none is set.
    std::string rolePassword;
    // Called now and then with (titles written, titles wanted).
    std::function<void(int64_t, int64_t)> progress;
};

struct DemoSummary {
    int64_t titles = 0, cheques = 0, receipts = 0, instructions = 0, clients = 0;
};

// The fixed reference day of the demo data (28/06/2024), as a day number from 1899-12-30.
// Every generated date is relative to it; reports of the demo use it as their base date.
double demoReferenceDate();

// Fills a database that holds the empty schema (createSchema) in one transaction; on
// failure it rolls back and returns false with the message in `error`.
bool generateDemo(sqlite3* db, const DemoOptions& options, DemoSummary* summary,
                  std::string* error);

}  // namespace velto
