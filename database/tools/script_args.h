#pragma once
// The parts of velto-db that read what the user hands it: the --param values and the
// statements of a script. No engine, no file: testable and fuzzable on their own.
#include <stdexcept>
#include <string>
#include <vector>

namespace velto::tool {

// A command line that velto-db refuses (exit code 2, with the usage text).
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ParamValue {
    std::string name, type, value;
};

// Reads "NAME=TYPE:VALUE" (or "NAME=null"). The value is checked against its type here,
// so that a bad one stops the command before it touches the database. Throws UsageError.
ParamValue parseParam(const std::string& spec);

// Statements of a script: separated by lines holding only "/". Blank statements are dropped.
std::vector<std::string> splitScript(const std::string& text);

// True when the statement's first word (after blanks and comments) is SELECT or WITH.
bool returnsRows(const std::string& sql);

}  // namespace velto::tool
