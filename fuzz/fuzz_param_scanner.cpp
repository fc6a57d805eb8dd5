// The query parameter scanner on any text, and a query taking the text: the parameters a
// query lists are the ones the scanner finds, none empty.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine_error.h"
#include "query.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string sql(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> names;
    try {
        names = vdb::Query::scanParams(sql);
    } catch (const vdb::EngineError&) {
        return 0;
    }
    for (const auto& n : names)
        if (n.empty()) std::abort();
    vdb::Query q("FuzzNoDatabase");
    try {
        q.setSqlText(sql);
    } catch (const vdb::EngineError&) {
        return 0;
    }
    for (const auto& n : names)
        if (!q.findParam(n)) std::abort();  // the query lost a parameter the scanner found
    return 0;
}
