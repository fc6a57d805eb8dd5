/*
 * Checks what the user typed without touching the engine. parseParam splits NAME=TYPE:VALUE and
 * tests the value with the strict number readers or parseDate. splitScript cuts a script into
 * statements at lines holding only "/", and returnsRows reads a statement's first word to tell
 * whether it yields rows.
 */
#include "script_args.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "date_time.h"

namespace velto::tool {

namespace {

// The whole text is read (a NUL inside it is not an end), and the result is finite.
bool readNumber(const std::string& s, double& out)
{
    // strtod would skip leading blanks, so " 1" is refused here; empty text too.
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
    const char* begin = s.c_str();
    char* end = nullptr;
    errno = 0;
    out = std::strtod(begin, &end);
    // "1.5x" stops early and fails; ERANGE catches overflow such as 1e999, and isfinite refuses
    // the inf and nan that strtod accepts.
    return end == begin + s.size() && errno != ERANGE && std::isfinite(out);
}

bool readInteger(const std::string& s, long long& out)
{
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
    const char* begin = s.c_str();
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(begin, &end, 10);
    // 9223372036854775808 sets ERANGE and fails; a leading + or - is accepted.
    return end == begin + s.size() && errno != ERANGE;
}

}  // namespace

ParamValue parseParam(const std::string& spec)
{
    // eq == 0 refuses an empty name, as in "=int:1".
    const size_t eq = spec.find('=');
    if (eq == std::string::npos || eq == 0)
        throw UsageError("bad --param '" + spec + "': expected NAME=TYPE:VALUE");
    // The type ends at the first colon after '=', so the value may hold colons:
    // T=datetime:01/02/2024 10:00:00.
    const size_t colon = spec.find(':', eq);
    ParamValue p{spec.substr(0, eq), "", ""};
    if (colon == std::string::npos) {
        p.type = spec.substr(eq + 1);
        if (p.type != "null") throw UsageError("bad --param '" + spec + "': expected NAME=TYPE:VALUE");
        return p;
    }
    p.type = spec.substr(eq + 1, colon - eq - 1);
    p.value = spec.substr(colon + 1);
    static const char* const types[] = {"num", "int", "text", "date", "datetime", "null"};
    bool known = false;
    for (const char* t : types) known = known || p.type == t;
    if (!known) throw UsageError("bad --param '" + spec + "': unknown type '" + p.type + "'");
    if (p.type == "num") {
        double d = 0;
        if (!readNumber(p.value, d)) throw UsageError("bad number in --param '" + spec + "'");
    } else if (p.type == "int") {
        long long n = 0;
        if (!readInteger(p.value, n))
            throw UsageError("bad integer in --param '" + spec + "' (a whole number from " +
                             "-9223372036854775808 to 9223372036854775807)");
    } else if (p.type == "date" || p.type == "datetime") {
        // Date or datetime is told by a ':' in the value: a date must have none, a datetime must
        // have one.
        const bool hasTime = p.value.find(':') != std::string::npos;
        if (p.value.find('\0') != std::string::npos || !vdb::parseDate(p.value) ||
            hasTime != (p.type == "datetime"))
            throw UsageError("bad " + p.type + " in --param '" + spec + "' (dd/mm/yyyy" +
                             (p.type == "datetime" ? " hh:mm:ss)" : ")"));
    }
    return p;
}

bool returnsRows(const std::string& sql)
{
    // Skips blanks and both comment kinds; a comment that runs to the end leaves no word, hence
    // false.
    size_t i = 0;
    while (i < sql.size()) {
        if (std::isspace(static_cast<unsigned char>(sql[i]))) {
            ++i;
        } else if (sql.compare(i, 2, "--") == 0) {
            i = sql.find('\n', i);
            if (i == std::string::npos) return false;
        } else if (sql.compare(i, 2, "/*") == 0) {
            i = sql.find("*/", i + 2);
            if (i == std::string::npos) return false;
            i += 2;
        } else {
            break;
        }
    }
    std::string word;
    // Only letters are read: "(SELECT 1)" gives an empty word and false.
    while (i < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i])))
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i++])));
    return word == "SELECT" || word == "WITH";
}

std::vector<std::string> splitScript(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line, cur;
    auto push = [&] {
        if (cur.find_first_not_of(" \t\r\n") != std::string::npos) out.push_back(cur);
        cur.clear();
    };
    while (std::getline(in, line)) {
        // Drops the CR of CRLF line ends so "/" lines still match.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string t = line;
        // Trimmed only to find the "/" line; the statement keeps the original line.
        t.erase(0, t.find_first_not_of(" \t"));
        t.erase(t.find_last_not_of(" \t") + 1);
        if (t == "/") {
            push();
            continue;
        }
        cur += (cur.empty() ? "" : "\n") + line;
    }
    // The last statement needs no closing "/".
    push();
    return out;
}

}  // namespace velto::tool
