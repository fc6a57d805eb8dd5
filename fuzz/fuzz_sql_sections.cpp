// The section switches and remover_secao on any text. Section names come from the code
// (upper-case words), so the first part of the input is read as such names; the rest is
// the SQL text.
#include <cstdint>
#include <string>
#include <vector>

#include "consultas_titulos_receber.h"
#include "engine_error.h"
#include "fuzz_input.h"
#include "sql_sections.h"

namespace {

std::vector<std::string> names(const std::string& s)
{
    std::vector<std::string> out(1);
    for (char c : s) {
        if ((c >= 'A' && c <= 'Z') || c == '_') out.back() += c;
        else if (!out.back().empty()) out.emplace_back();
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto parts = fuzzin::split(data, size, 2);
    if (parts.size() < 2) return 0;
    const uint8_t flags = fuzzin::takeByte(parts[0]);
    const std::vector<std::string> secoes = names(parts[0]);
    const std::string& sql = parts[1];

    const std::string switched = AtivaSecoesTexto(sql, secoes, flags & 1);
    (void)AtivaSecoesTexto(switched, secoes, !(flags & 1));
    (void)SubstituiTodos(sql, parts[0], switched.substr(0, 64));

    vdb::Query q("FuzzNoDatabase");
    try {
        q.setSqlText(sql);
        for (const auto& s : secoes) {
            if (s.empty()) continue;
            ConsultasTitulosReceber::remover_secao(q, s);
        }
        AtivaSecoesSQL(q, secoes, flags & 2);
    } catch (const vdb::EngineError&) {
    }
    return 0;
}
