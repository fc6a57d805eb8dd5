#pragma once
// The SQL texts of the open-receivables report, kept as plain .sql files in sql/ and built
// into the library. Each text is named after its query component ("Q_Relatorio").
#include <string>
#include <vector>

// The text of one query component; throws std::out_of_range naming an unknown text.
const std::string& TextoSql(const std::string& nome);
// The names of every text, in alphabetical order.
std::vector<std::string> NomesTextosSql();
