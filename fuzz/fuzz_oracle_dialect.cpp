// The Oracle dialect translator (tokenizer included) on any text: it either translates or
// throws EngineError; a translation numbers its parameters ?1..?n, one entry per name.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "engine_error.h"
#include "oracle_dialect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string sql(reinterpret_cast<const char*>(data), size);
    try {
        const vdb::Translation t = vdb::translateOracle(sql);
        std::set<std::string> names(t.params.begin(), t.params.end());
        if (names.size() != t.params.size()) std::abort();  // a name bound twice
        for (const auto& n : t.params)
            if (n.empty()) std::abort();
    } catch (const vdb::EngineError&) {
    }
    return 0;
}
