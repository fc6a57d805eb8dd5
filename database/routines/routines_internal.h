#pragma once
// Per-connection state of the VELTO routines and helpers shared by their source files.
#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velto::detail {

// Statements the routines run, prepared once per connection.
enum Stmt {
    StTitulo,
    StRecebimentos,
    StInstrucoes,
    StCotacao,
    StCheque,
    StLimite,
    StBordero,
    StPermissao,
    StEmpresaExiste,
    StConfiguracao,
    StGravaInconsistencia,
    StCount
};

struct Inconsistencia {
    std::optional<int64_t> empresa;
    std::optional<double> data;
    std::optional<double> chave;
    std::string especie, documento, descricao;
    bool especieNull = true, documentoNull = true;
};

struct Session {
    sqlite3* db = nullptr;
    std::string user;
    int64_t empresa = 0;
    std::map<std::string, std::string> nls;
    std::string roleAtivo;
    std::vector<Inconsistencia> pendentes;
    sqlite3_stmt* cache[StCount] = {};

    void finalizeAll();  // finalizes cached statements still owned by the connection
};

// A statement taken from the session's cache, or a fresh one when the cached one is in use
// (a routine called from inside another). Reset and unbound when released.
class StmtUse {
public:
    StmtUse(Session* s, Stmt which);
    ~StmtUse();
    StmtUse(const StmtUse&) = delete;
    StmtUse& operator=(const StmtUse&) = delete;
    sqlite3_stmt* get() const { return m_stmt; }
    bool ok() const { return m_stmt != nullptr; }
    const std::string& error() const { return m_error; }

private:
    sqlite3_stmt* m_stmt = nullptr;
    bool m_owned = false;
    std::string m_error;
};

// Oracle-form text for the connection's last SQLite error.
std::string oraText(sqlite3* db);

// Argument helpers: nullopt for SQL NULL; throws nothing.
std::optional<double> argNumber(sqlite3_value* v, bool* invalid);

// Registration of the amount routines (valores.cpp).
int registerValores(sqlite3* db, Session* s);

// Text to number with the session's numeric characters (',' decimal, '.' thousands, or
// '.' decimal without thousands). nullopt when not a number.
std::optional<double> parseNumberText(const std::string& text);
// "dd/mm/yyyy[ hh:mm[:ss]]" to a day number; nullopt when not a date.
std::optional<double> parseDateText(const std::string& text);
double dayNumber(int year, int month, int day);

}  // namespace velto::detail
