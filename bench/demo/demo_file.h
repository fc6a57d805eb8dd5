#pragma once
// A temporary demo database file of a given number of titles, made with the bare SQLite API
// (schema, routines, demo data). Large ones show the generator's progress on a terminal.
#include <string>

namespace vbench {

// Path of the new file ("/tmp/<prefix>-XXXXXX"), or "" with the reason in `error`. The
// caller removes the file.
std::string demoFile(long titles, const std::string& prefix, std::string* error);

}  // namespace vbench
