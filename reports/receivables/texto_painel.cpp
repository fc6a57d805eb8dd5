/*
 * Turns raw field and memo text into trimmed strings, lines and numbers. TrimTexto underlies the
 * others: TextoEmBranco, InteiroDaLinha and NumeroDoTexto all trim first, while LinhasTexto keeps
 * each line as typed apart from a trailing carriage return.
 */
#include "texto_painel.h"

#include <cerrno>
#include <cstdlib>

#include "db/variant.h"

std::string TrimTexto(const std::string& texto)
{
    size_t inicio = 0;
    size_t fim = texto.size();
    while (inicio < fim && static_cast<unsigned char>(texto[inicio]) <= ' ') ++inicio;
    while (fim > inicio && static_cast<unsigned char>(texto[fim - 1]) <= ' ') --fim;
    return texto.substr(inicio, fim - inicio);
}

bool TextoEmBranco(const std::string& texto) { return TrimTexto(texto).empty(); }

std::vector<std::string> LinhasTexto(const std::string& texto)
{
    std::vector<std::string> linhas;
    size_t inicio = 0;
    while (inicio < texto.size()) {
        size_t nl = texto.find('\n', inicio);
        size_t fim = nl == std::string::npos ? texto.size() : nl;
        size_t corte = fim;
        // Drops only the '\r' of a "\r\n" pair, so "a\r\nb" gives "a" and "b"; a text ending in
        // "\n" yields no empty last line, and an empty text yields no lines.
        if (corte > inicio && texto[corte - 1] == '\r') --corte;
        linhas.push_back(texto.substr(inicio, corte - inicio));
        if (nl == std::string::npos) break;
        inicio = nl + 1;
    }
    return linhas;
}

int32_t InteiroDaLinha(const std::string& linha)
{
    const std::string t = TrimTexto(linha);
    if (t.empty()) return 0;
    // Only an optional sign followed by digits passes: " 12 " gives 12, while "1.5" or a lone "-"
    // gives 0.
    size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (i == t.size()) return 0;
    for (size_t k = i; k < t.size(); ++k)
        if (t[k] < '0' || t[k] > '9') return 0;
    errno = 0;
    const long long v = std::strtoll(t.c_str(), nullptr, 10);
    if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return 0;
    return static_cast<int32_t>(v);
}

std::optional<double> NumeroDoTexto(const std::string& texto)
{
    const std::string t = TrimTexto(texto);
    double v = 0;
    if (t.empty() || !vdb::tryStrToFloat(t, v)) return std::nullopt;
    return v;
}
