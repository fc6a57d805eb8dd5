/*
 * Serves the SQL texts held in the map from textosSqlEmbutidos, handing back references into it
 * rather than copies; names come back in the map's sorted key order.
 */
#include "textos_sql.h"

#include <map>
#include <stdexcept>

namespace textos_sql {
const std::map<std::string, std::string>& textosSqlEmbutidos();
}

const std::string& TextoSql(const std::string& nome)
{
    const auto& textos = textos_sql::textosSqlEmbutidos();
    auto it = textos.find(nome);
    if (it == textos.end()) throw std::out_of_range("Texto SQL desconhecido: " + nome);
    return it->second;
}

std::vector<std::string> NomesTextosSql()
{
    std::vector<std::string> nomes;
    for (const auto& [nome, texto] : textos_sql::textosSqlEmbutidos()) nomes.push_back(nome);
    return nomes;
}
