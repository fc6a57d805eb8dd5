// Placeholder translator: parameters only. Replaced by the full dialect translation.
#include "oracle_dialect.h"

#include <sqlite3.h>

#include <cctype>
#include <unordered_map>

#include "engine_error.h"

namespace vdb {

Translation translateOracle(const std::string& in)
{
    Translation t;
    for (size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c == '\'') {
            size_t j = in.find('\'', i + 1);
            if (j == std::string::npos) throw EngineError("ORA-01756: quoted string not properly terminated", 1756);
            t.sql += in.substr(i, j - i + 1);
            i = j;
        } else if (c == ':' && i + 1 < in.size() && in[i + 1] == ':') {
            t.sql += ':';
            ++i;
        } else if (c == ':' && i + 1 < in.size() && (std::isalnum((unsigned char)in[i + 1]) || in[i + 1] == '_')) {
            size_t j = i + 1;
            std::string name;
            while (j < in.size() && (std::isalnum((unsigned char)in[j]) || in[j] == '_'))
                name += (char)std::toupper((unsigned char)in[j++]);
            size_t k = 0;
            while (k < t.params.size() && t.params[k] != name) ++k;
            if (k == t.params.size()) t.params.push_back(name);
            t.sql += "?" + std::to_string(k + 1);
            i = j - 1;
        } else {
            t.sql += c;
        }
    }
    return t;
}

const Translation& translateCached(const std::string& sql)
{
    static std::unordered_map<std::string, Translation> cache;
    auto it = cache.find(sql);
    if (it != cache.end()) return it->second;
    return cache.emplace(sql, translateOracle(sql)).first->second;
}

size_t translationCacheHits() { return 0; }

void registerOracleBuiltins(sqlite3*, const std::string&) {}

OracleError oracleErrorFrom(sqlite3* db, int rc)
{
    return {rc, std::string("ORA-20000: ") + sqlite3_errmsg(db)};
}

}  // namespace vdb
