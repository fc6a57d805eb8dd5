#pragma once
// Named sections inside SQL texts, switched on (live SQL) and off (one comment with every
// colon doubled, so the names inside are no longer parameters).
//
//   on:  /*NAME(I)*/ piece /*NAME(F)*/
//   off: /*NAME(R) piece-with-colons-doubled NAME(R)*/
#include <string>
#include <vector>

namespace vdb {
class Query;
}

// Replaces every occurrence of Velho in Texto by Novo, left to right, case-sensitive,
// without overlap and without scanning replaced text again. An empty Velho changes nothing.
std::string SubstituiTodos(const std::string& Texto, const std::string& Velho,
                           const std::string& Novo);

// Switches the named sections of the query's text on or off, name by name in list order,
// and writes the text back (which closes the query and rebuilds its parameters, keeping
// values by name) even when nothing changed. A text whose sections break the pairing
// rules (a closing marker before its opening, sections of different names nested or
// overlapping) is written back unchanged.
void AtivaSecoesSQL(vdb::Query& Query, const std::vector<std::string>& Secoes, bool Ativar);

// The text transformation alone (what AtivaSecoesSQL writes back).
std::string AtivaSecoesTexto(const std::string& sql, const std::vector<std::string>& Secoes,
                             bool Ativar);
