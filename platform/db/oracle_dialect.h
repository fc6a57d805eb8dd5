#pragma once
// Oracle SQL dialect on SQLite: statement translation (on tokens, cached per text),
// the Oracle built-in functions registered on a connection, and error texts in
// Oracle's form.
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace vdb {

// The SQL the translation is for: the embedded SQLite engine, or a PostgreSQL server with
// the orafce extension (schemas as schemas, $N parameters, the server's own functions).
enum class SqlTarget { SQLite, PostgreSQL };

struct Translation {
    // SQLite text; may hold several statements separated by ';' (an anonymous
    // "BEGIN ... END;" block becomes one statement per call inside it).
    std::string sql;
    // Parameters appear in `sql` as ?1, ?2, ...; params[i] is the name (upper-cased, as
    // written after the colon) bound to ?(i+1). A name that occurs many times is one entry.
    std::vector<std::string> params;
};

// Translates one Oracle-dialect text. Throws EngineError("ORA-00933: SQL command not
// properly ended" or similar) for text the translator cannot read (unterminated literal...).
Translation translateOracle(const std::string& oracleSql,
                            SqlTarget target = SqlTarget::SQLite);
// The same, through a process-wide cache keyed by the exact text. The reference stays valid
// for the life of the process (a text is translated again in place when routines were
// declared since).
const Translation& translateCached(const std::string& oracleSql,
                                   SqlTarget target = SqlTarget::SQLite);
size_t translationCacheHits();

// Registers the built-ins (NVL, NVL2, DECODE support, TO_CHAR, TO_DATE, TO_NUMBER, TRUNC,
// SUBSTR, UPPER, LOWER, LIKE, concatenation, SYSDATE, USER = `user`, COUNT DISTINCT window,
// DUAL) on a connection.
void registerOracleBuiltins(sqlite3* db, const std::string& user);

// Records every function registered on the connection whose name holds a '.'
// ("VELTO.PKG_VELTO.GET_EMPRESA"), so that such a name written without an argument list is
// translated into a call with "()". Called after the stored routines are registered.
void declareFunctionNames(sqlite3* db);
// The same for names found elsewhere (a server's catalogue): "SCHEMA.PKG.ROUTINE" keys.
void declareFunctionKeys(const std::vector<std::string>& keys);

// SYSDATE reads this fixed day number instead of the local clock while it is set (tests).
void setSysdateOverride(std::optional<double> days);

// NLS_NUMERIC_CHARACTERS of the connection: decimal character then group character
// (",." by default). The SQL function ORA_NLS_NUMERIC_CHARACTERS(',.') does the same.
// Throws EngineError("ORA-12705: ...") for anything but two distinct non-digits.
void setNumericCharacters(sqlite3* db, const std::string& decimalAndGroup);

// Turns the connection's last SQLite error into an Oracle-style code and text
// ("ORA-00942: table or view does not exist"). Errors raised by routines with a text
// that already starts with "ORA-" keep it.
struct OracleError {
    int code;
    std::string text;
};
OracleError oracleErrorFrom(sqlite3* db, int rc);

}  // namespace vdb
