// velto-db's --param parser and script reader on any text: a parameter is accepted only
// with a value its type reads in full; a script's statements are never blank.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "date_time.h"
#include "fuzz_input.h"
#include "script_args.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const velto::tool::ParamValue p = velto::tool::parseParam(text);
        if (p.name.empty()) std::abort();
        if ((p.type == "date" || p.type == "datetime") && !vdb::parseDate(p.value)) std::abort();
    } catch (const velto::tool::UsageError&) {
    }
    for (const auto& s : velto::tool::splitScript(text)) {
        if (s.find_first_not_of(" \t\r\n") == std::string::npos) std::abort();
        (void)velto::tool::returnsRows(s);
    }
    return 0;
}
