#pragma once
// The per-group index summaries take each title's abatements with a subquery over that
// title's instructions only; the other receivables texts join the abatements of all titles
// (INST). ComJuncaoAbatimento gives a per-group text back in the join form, with the join
// copied from another text (the design text, or a text switched for the same run), so that
// tests can compare the two forms.
#include <algorithm>
#include <string>
#include <vector>

namespace juncao_teste {

inline std::vector<std::string> Linhas(const std::string& texto)
{
    std::vector<std::string> r;
    size_t inicio = 0;
    for (;;) {
        const size_t fim = texto.find('\n', inicio);
        r.push_back(texto.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio));
        if (fim == std::string::npos) return r;
        inicio = fim + 1;
    }
}

inline std::string Aparado(const std::string& l)
{
    const size_t a = l.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : l.substr(a);
}

inline size_t Recuo(const std::string& l)
{
    const size_t a = l.find_first_not_of(' ');
    return a == std::string::npos ? l.size() : a;
}

inline size_t Achar(const std::vector<std::string>& l, const std::string& aparada, size_t de = 0)
{
    for (size_t i = de; i < l.size(); ++i)
        if (Aparado(l[i]) == aparada) return i;
    return l.size();
}

}  // namespace juncao_teste

// Empty when `texto` holds no per-title abatement or `fonte` no abatement join.
inline std::string ComJuncaoAbatimento(const std::string& texto, const std::string& fonte)
{
    using namespace juncao_teste;
    std::vector<std::string> l = Linhas(texto);
    const size_t i0 = Achar(l, "NVL((");
    const size_t i1 = Achar(l, "),0) ABATIMENTO", i0);
    if (i1 >= l.size()) return {};
    const std::string recuo(Recuo(l[i0]), ' ');
    l.erase(l.begin() + static_cast<long>(i0), l.begin() + static_cast<long>(i1) + 1);
    l.insert(l.begin() + static_cast<long>(i0), recuo + "NVL(INST.ABATIMENTO,0) ABATIMENTO");

    const std::vector<std::string> f = Linhas(fonte);
    size_t j0 = Achar(f, "LEFT JOIN (");
    while (j0 < f.size() && (j0 == 0 || Aparado(f[j0 - 1]) != ") X")) j0 = Achar(f, "LEFT JOIN (", j0 + 1);
    const size_t j1 = Achar(f, "AND X.TIPO_DOC = 'TIT'", j0);
    const size_t x = Achar(l, ") X");
    if (j1 >= f.size() || x >= l.size()) return {};
    std::vector<std::string> juncao;
    const size_t base = Recuo(f[j0]), alvo = Recuo(l[x]);
    for (size_t j = j0; j <= j1; ++j)
        juncao.push_back(f[j].empty() ? f[j] : std::string(alvo, ' ') + f[j].substr(std::min(base, Recuo(f[j]))));
    l.insert(l.begin() + static_cast<long>(x) + 1, juncao.begin(), juncao.end());

    std::string r;
    for (size_t i = 0; i < l.size(); ++i) r += (i ? "\n" : "") + l[i];
    return r;
}
