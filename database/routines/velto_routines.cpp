/*
 * Implements the VELTO stored routines as SQLite scalar functions that share one heap Session per
 * connection. The Session holds the user, the current company, the NLS settings, the active role,
 * the pending inconsistency list and a cache of prepared statements indexed by Stmt.
 * registerRoutines creates the Session and registers every function with it as user data. It gives
 * ownership of the Session to the destroy callback of VELTO.SESSION_USER, hooks the close trace
 * and creates the temp CLAUSULA_IN table. Routines borrow cached statements through StmtUse, and
 * errors surface as ORA-prefixed texts.
 */
#include "velto_routines.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <mutex>
#include <random>
#include <unordered_map>

#include "routines_internal.h"
#include "sha256.h"

namespace velto {
namespace detail {

namespace {

// Indexed by Stmt, so entries must stay in the enum's order. In StRecebimentos the principal is
// VALOR_BRUTO when present, otherwise net minus surcharges plus discounts, rounded to cents. For
// example, net 95.00 with a 5.00 discount and no surcharges gives 100.00, which is 10000.
const char* const kSql[StCount] = {
    // StTitulo
    "SELECT T.VALOR, T.DATA_VENCIMENTO, T.DATA_BAIXA, T.DATA_BAIXA_PERDA,"
    "       COALESCE(T.CODIGO_INDICE, 1), P.PERCENTUAL_MULTA, P.PERCENTUAL_MORA_DIA,"
    "       P.PERCENTUAL_DESCONTO, P.DIAS_CARENCIA,"
    "       EXISTS (SELECT 1 FROM \"VELTO_FIN.INSTRUCAO_TITULO\" I"
    "                WHERE I.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)"
    "  FROM \"VELTO_FIN.TITULO_RECEBER\" T"
    "  LEFT JOIN \"VELTO_FIN.PARAMETROS\" P ON P.CODIGO_EMPRESA = T.CODIGO_EMPRESA"
    " WHERE T.SEQUENCIAL_TITULO_RECEBER = ?1",
    // StRecebimentos: principal settled and net amount received, in cents, dated before ?2
    "SELECT COALESCE(SUM(PRINCIPAL), 0), COALESCE(SUM(LIQUIDO), 0) FROM ("
    " SELECT CAST(ROUND(COALESCE(VALOR_BRUTO, COALESCE(VALOR_LIQUIDO, 0)"
    "          - COALESCE(ACRESCIMO1, 0) - COALESCE(ACRESCIMO2, 0)"
    "          + COALESCE(DESCONTO1, 0) + COALESCE(DESCONTO2, 0)) * 100) AS INTEGER) PRINCIPAL,"
    "        CAST(ROUND(COALESCE(VALOR_LIQUIDO, 0) * 100) AS INTEGER) LIQUIDO"
    "   FROM \"VELTO_FIN.RECEBIMENTO_TITULO\""
    "  WHERE SEQUENCIAL_TITULO_RECEBER = ?1 AND DATA < ?2"
    " UNION ALL"
    " SELECT CAST(ROUND(COALESCE(VALOR_BRUTO, COALESCE(VALOR_LIQUIDO, 0)"
    "          - COALESCE(ACRESCIMO1, 0) - COALESCE(ACRESCIMO2, 0)"
    "          + COALESCE(DESCONTO1, 0) + COALESCE(DESCONTO2, 0)) * 100) AS INTEGER),"
    "        CAST(ROUND(COALESCE(VALOR_LIQUIDO, 0) * 100) AS INTEGER)"
    "   FROM \"VELTO_FIN.RECEBIMENTO_TITULO_CHEQUE\""
    "  WHERE SEQUENCIAL_TITULO_RECEBER = ?1 AND DATA < ?2"
    " UNION ALL"
    " SELECT CAST(ROUND(COALESCE(VALOR_BRUTO, COALESCE(VALOR_LIQUIDO, 0)"
    "          - COALESCE(ACRESCIMO1, 0) - COALESCE(ACRESCIMO2, 0)"
    "          + COALESCE(DESCONTO1, 0) + COALESCE(DESCONTO2, 0)) * 100) AS INTEGER),"
    "        CAST(ROUND(COALESCE(VALOR_LIQUIDO, 0) * 100) AS INTEGER)"
    "   FROM \"VELTO_FIN.RECEBIMENTO_FATURA\""
    "  WHERE SEQUENCIAL_TITULO_RECEBER = ?1 AND DATA < ?2)",
    // StInstrucoes: value-changing instructions dated before ?2
    "SELECT I.COMPLEMENTO, IC.TIPO_MODIFICACAO, IC.CAMPO_MODIFICACAO"
    "  FROM \"VELTO_FIN.INSTRUCAO_TITULO\" I"
    "  JOIN \"VELTO_FIN.INSTRUCAO_COBRANCA\" IC"
    "    ON IC.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA"
    " WHERE I.SEQUENCIAL_TITULO_RECEBER = ?1 AND I.DATA < ?2"
    "   AND IC.ATUALIZA_TITULO = 1 AND IC.CAMPO_MODIFICACAO IN ('A', 'V')",
    // StCotacao: latest quotation dated before ?2
    "SELECT VALOR FROM \"VELTO_FIN.MOVIMENTO_INDICE\""
    " WHERE CODIGO_INDICE = ?1 AND DATA < ?2 ORDER BY DATA DESC LIMIT 1",
    // StCheque
    "SELECT VALOR, VENCIMENTO, DATA_BAIXA, DATA_BAIXA_PERDA, COALESCE(CODIGO_INDICE, 1)"
    "  FROM \"VELTO_FIN.CHEQUE_PRE\" WHERE SEQUENCIAL_CHEQUE_PRE = ?1",
    // StLimite: the client's limit, or its head office's when it has none of its own
    "SELECT C.LIMITE_CREDITO,"
    "       (SELECT M.LIMITE_CREDITO FROM \"VELTO_FIN.CLIENTE\" M"
    "         WHERE M.CGC = C.CGC_MATRIZ AND M.CGC = M.CGC_MATRIZ"
    "           AND M.LIMITE_CREDITO IS NOT NULL ORDER BY M.CODIGO_CLIENTE LIMIT 1)"
    "  FROM \"VELTO_FIN.CLIENTE\" C WHERE C.CODIGO_CLIENTE = ?1",
    // StBordero
    "SELECT B.SEQUENCIAL_BORDERO, B.CODIGO_FACTORING, F.NOME, B.CODIGO_BANCO, K.NOME,"
    "       B.CODIGO_CARTEIRA"
    "  FROM \"VELTO_FIN.BORDERO\" B"
    "  LEFT JOIN \"VELTO_FIN.FACTORING\" F ON F.CODIGO_FACTORING = B.CODIGO_FACTORING"
    "  LEFT JOIN \"VELTO_FIN.BANCO\" K ON K.CODIGO_BANCO = B.CODIGO_BANCO"
    " WHERE B.SEQUENCIAL_BORDERO = ?1",
    // StPermissao
    "SELECT 1 FROM \"VELTO.EMPRESAS_PERMITIDAS\" WHERE CODIGO_EMPRESA = ?1",
    // StEmpresaExiste
    "SELECT 1 FROM \"VELTO_FIS.EMPRESA\" WHERE CODIGO_EMPRESA = ?1",
    // StConfiguracao
    "SELECT VALOR FROM \"VELTO.CONFIGURACAO\" WHERE CHAVE = ?1",
    // StGravaInconsistencia: the pending list as one JSON array, written in one statement
    "INSERT INTO \"VELTO_FIS.INCONSISTENCIA_CONTABILIZACAO\""
    " (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO)"
    " SELECT json_extract(value, '$[0]'), json_extract(value, '$[1]'),"
    "        json_extract(value, '$[2]'), json_extract(value, '$[3]'),"
    "        json_extract(value, '$[4]'), json_extract(value, '$[5]')"
    "   FROM json_each(?1)",
};

// Walks the connection's list of live statements, so a handle that is no longer in that list is
// skipped rather than finalized a second time.
bool ownedBy(sqlite3* db, sqlite3_stmt* st)
{
    for (sqlite3_stmt* p = sqlite3_next_stmt(db, nullptr); p; p = sqlite3_next_stmt(db, p))
        if (p == st) return true;
    return false;
}

}  // namespace

// Every slot is nulled whether or not it was finalized, so the next StmtUse prepares afresh. A
// second call finds only nulls, which lets the close trace, releaseStatements and destroySession
// all call it.
void Session::finalizeAll()
{
    for (auto& st : cache) {
        if (st && ownedBy(db, st)) sqlite3_finalize(st);
        st = nullptr;
    }
}

// Reuses the cached statement when it is idle. When the cached statement is mid-step (a routine
// reached again from inside a statement that is using it), a private copy is prepared and
// finalized on scope exit instead. On a prepare failure m_stmt stays null and m_error holds the
// ORA text.
StmtUse::StmtUse(Session* s, Stmt which)
{
    sqlite3_stmt*& cached = s->cache[which];
    if (cached && !sqlite3_stmt_busy(cached)) {
        m_stmt = cached;
        return;
    }
    sqlite3_stmt* st = nullptr;
    // Only the first copy, which stays in the cache for the connection's life, is prepared as
    // persistent; transient copies are not.
    int rc = sqlite3_prepare_v3(s->db, kSql[which], -1,
                                cached ? 0 : SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (rc != SQLITE_OK) {
        m_error = oraText(s->db);
        // sqlite3_finalize accepts a null handle, so this is harmless when prepare produced no
        // statement.
        sqlite3_finalize(st);
        return;
    }
    if (!cached) {
        cached = st;
    } else {
        m_owned = true;  // the cached one is running further up the call chain
    }
    m_stmt = st;
}

// Cached statements are reset and their bindings cleared, so they stop counting as busy and the
// next borrower starts with no leftover parameters.
StmtUse::~StmtUse()
{
    if (!m_stmt) return;
    if (m_owned) {
        sqlite3_finalize(m_stmt);
    } else {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
}

// Maps SQLite messages onto ORA codes by substring, keeping the original text in parentheses.
// Texts that already start with "ORA-", such as errors raised by these routines, pass through
// unchanged. For example, "no such table: X" becomes "ORA-00942: table or view does not exist (no
// such table: X)". Anything unmatched becomes ORA-20999.
std::string oraText(sqlite3* db)
{
    std::string msg = sqlite3_errmsg(db);
    if (msg.rfind("ORA-", 0) == 0) return msg;
    if (msg.find("no such table") != std::string::npos)
        return "ORA-00942: table or view does not exist (" + msg + ")";
    if (msg.find("no such column") != std::string::npos)
        return "ORA-00904: invalid identifier (" + msg + ")";
    if (msg.find("UNIQUE constraint") != std::string::npos)
        return "ORA-00001: unique constraint violated (" + msg + ")";
    if (msg.find("NOT NULL constraint") != std::string::npos)
        return "ORA-01400: cannot insert NULL (" + msg + ")";
    if (msg.find("locked") != std::string::npos || msg.find("busy") != std::string::npos)
        return "ORA-00054: resource busy and acquire with NOWAIT specified (" + msg + ")";
    return "ORA-20999: " + msg;
}

// Real numbers and text SQLite already sees as numeric are returned directly. Other text goes
// through parseNumberText, so "1.234,5" gives 1234.5. NULL and empty text give nullopt with
// invalid false; a blob or unparsable text sets invalid.
std::optional<double> argNumber(sqlite3_value* v, bool* invalid)
{
    *invalid = false;
    switch (sqlite3_value_numeric_type(v)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    default:
        break;
    }
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        std::string t(reinterpret_cast<const char*>(sqlite3_value_text(v)));
        if (t.empty()) return std::nullopt;  // an empty text is NULL, as on Oracle
        if (auto n = parseNumberText(t)) return n;
    }
    *invalid = true;
    return std::nullopt;
}

// Serial day number with 1899-12-30 as day 0, so 1899-12-31 is 1 and 1900-01-01 is 2. The lambda
// counts days in 400-year eras using a year that starts in March, which puts the leap day at the
// end of the year.
double dayNumber(int y, int m, int d)
{
    // Days from 1899-12-30 (civil calendar, proleptic Gregorian).
    auto daysFromCivil = [](int yy, unsigned mm, unsigned dd) {
        // January and February belong to the previous March-based year.
        yy -= mm <= 2;
        const int era = (yy >= 0 ? yy : yy - 399) / 400;
        const unsigned yoe = static_cast<unsigned>(yy - era * 400);
        // Day of the March-based year: March 1 gives 0, and January 1 gives (153*10+2)/5 = 306.
        const unsigned doy = (153 * (mm + (mm > 2 ? -3 : 9)) + 2) / 5 + dd - 1;
        const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + static_cast<int>(doe) - 719468;
    };
    return daysFromCivil(y, m, d) - daysFromCivil(1899, 12, 30);
}

// Trims spaces and tabs. If any comma is present, the comma is the decimal separator and dots are
// dropped as thousands separators; otherwise the dot is decimal. At most one decimal separator and
// at least one digit are required, and a sign is allowed only in front. For example, "1.234,56"
// gives 1234.56, while "1,2,3" and "1.234.567" give nullopt.
std::optional<double> parseNumberText(const std::string& text)
{
    size_t b = text.find_first_not_of(" \t");
    size_t e = text.find_last_not_of(" \t");
    if (b == std::string::npos) return std::nullopt;
    std::string t = text.substr(b, e - b + 1);
    bool hasComma = t.find(',') != std::string::npos;
    std::string norm;
    size_t i = 0;
    // t is non-empty here because b was found.
    if (t[0] == '-' || t[0] == '+') norm += t[i++];
    int digits = 0, seps = 0;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (c >= '0' && c <= '9') {
            norm += c;
            ++digits;
        } else if (c == ',' && hasComma) {
            if (++seps > 1) return std::nullopt;
            norm += '.';
        } else if (c == '.' && hasComma) {
            continue;  // thousands separator beside a decimal comma
        } else if (c == '.' && !hasComma) {
            if (++seps > 1) return std::nullopt;
            norm += '.';
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0) return std::nullopt;
    return std::strtod(norm.c_str(), nullptr);
}

// Accepts "DD/MM/YYYY", "DD/MM/YYYY HH:MI" or "DD/MM/YYYY HH:MI:SS" and returns the day number
// plus the fraction of the day. sscanf counts 4 when only the hour is given and 7 when characters
// trail the seconds, and both are rejected. For example, "31/12/1899 12:00:00" gives 1 +
// 43200/86400 = 1.5.
std::optional<double> parseDateText(const std::string& text)
{
    int d = 0, m = 0, y = 0, hh = 0, mi = 0, ss = 0;
    char tail = 0;
    int n = std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%c", &d, &m, &y, &hh, &mi, &ss,
                        &tail);
    if (n < 3 || n == 4 || n == 7) return std::nullopt;
    // %2d alone would also take "1/2/2020", so the slashes are checked at their fixed positions.
    if (text.size() < 10 || text[2] != '/' || text[5] != '/') return std::nullopt;
    // A date-only text must be exactly ten characters, which rejects trailing characters sscanf
    // ignored.
    if (n == 3 && text.size() != 10) return std::nullopt;
    // February is allowed 29 days here; the next check rejects the 29th in non-leap years.
    static const int mdays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || m < 1 || m > 12 || d < 1 || d > mdays[m - 1]) return std::nullopt;
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (m == 2 && d == 29 && !leap) return std::nullopt;
    if (hh > 23 || mi > 59 || ss > 59 || hh < 0 || mi < 0 || ss < 0) return std::nullopt;
    return dayNumber(y, m, d) + (hh * 3600 + mi * 60 + ss) / 86400.0;
}

}  // namespace detail

using namespace detail;

namespace {

// The user data registered for every function is the connection's Session.
Session* sessionOf(sqlite3_context* ctx) { return static_cast<Session*>(sqlite3_user_data(ctx)); }

void resultText(sqlite3_context* ctx, const std::string& s)
{
    // SQLITE_TRANSIENT makes SQLite copy the text before the std::string goes away.
    sqlite3_result_text(ctx, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

void resultError(sqlite3_context* ctx, const std::string& s)
{
    sqlite3_result_error(ctx, s.c_str(), static_cast<int>(s.size()));
}

// NULL becomes an empty string, so callers that must tell NULL apart check the value type
// themselves.
std::string textArg(sqlite3_value* v)
{
    const unsigned char* t = sqlite3_value_text(v);
    return t ? reinterpret_cast<const char*>(t) : std::string();
}

// ---- session

void fnSessionUser(sqlite3_context* ctx, int, sqlite3_value**)
{
    resultText(ctx, sessionOf(ctx)->user);
}

void fnGetEmpresa(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_int64(ctx, sessionOf(ctx)->empresa);
}

// Returns true only when a row comes back. On a step error it sets *err and returns false, so
// callers must check err before trusting a false.
bool exists(Session* s, Stmt which, int64_t key, std::string* err)
{
    StmtUse st(s, which);
    if (!st.ok()) {
        *err = st.error();
        return false;
    }
    sqlite3_bind_int64(st.get(), 1, key);
    int rc = sqlite3_step(st.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) *err = oraText(s->db);
    return rc == SQLITE_ROW;
}

// Checks in order: non-numeric input, NULL or empty input, fractional value, unknown company,
// company not permitted. The session's company changes only after all checks pass, so any error
// leaves the previous one in place. For example, "3,0" parses to 3.0 and is accepted as company 3.
void fnSetEmpresa(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Session* s = sessionOf(ctx);
    bool invalid = false;
    auto code = argNumber(argv[0], &invalid);
    if (invalid) return resultError(ctx, "ORA-01722: invalid number");
    if (!code) return resultError(ctx, "ORA-20002: Empresa não informada.");
    if (*code != std::floor(*code))
        return resultError(ctx, "ORA-20002: Código de empresa inválido.");
    int64_t c = static_cast<int64_t>(*code);
    std::string err;
    bool found = exists(s, StEmpresaExiste, c, &err);
    if (!err.empty()) return resultError(ctx, err);
    if (!found)
        return resultError(ctx, "ORA-20002: Empresa " + std::to_string(c) + " não cadastrada.");
    bool allowed = exists(s, StPermissao, c, &err);
    if (!err.empty()) return resultError(ctx, err);
    if (!allowed)
        return resultError(ctx, "ORA-20003: Usuário " + s->user +
                                    " sem permissão para a empresa " + std::to_string(c) + ".");
    s->empresa = c;
    sqlite3_result_null(ctx);
}

// The session's NLS map is empty until this runs, so NLS_PARAMETRO returns NULL before it.
void fnSetNls(sqlite3_context* ctx, int, sqlite3_value**)
{
    Session* s = sessionOf(ctx);
    s->nls["NLS_DATE_FORMAT"] = "DD/MM/YYYY";
    s->nls["NLS_NUMERIC_CHARACTERS"] = ",.";
    s->nls["NLS_LANGUAGE"] = "BRAZILIAN PORTUGUESE";
    s->nls["NLS_TERRITORY"] = "BRAZIL";
    sqlite3_result_null(ctx);
}

// The name is uppercased, making the lookup case-insensitive.
void fnNlsParametro(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Session* s = sessionOf(ctx);
    std::string name = textArg(argv[0]);
    for (auto& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto it = s->nls.find(name);
    if (it == s->nls.end()) return sqlite3_result_null(ctx);
    resultText(ctx, it->second);
}

// NULL or fractional codes give 0 rather than an error; only non-numeric text raises ORA-01722.
void fnPermissaoEmpresa(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    bool invalid = false;
    auto code = argNumber(argv[0], &invalid);
    if (invalid) return resultError(ctx, "ORA-01722: invalid number");
    if (!code || *code != std::floor(*code)) return sqlite3_result_int(ctx, 0);
    std::string err;
    bool allowed = exists(sessionOf(ctx), StPermissao, static_cast<int64_t>(*code), &err);
    if (!err.empty()) return resultError(ctx, err);
    sqlite3_result_int(ctx, allowed ? 1 : 0);
}

// ---- implicit conversion of the text values written into VELTO.CLAUSULA_IN

void fnConverteNumero(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    bool invalid = false;
    auto n = argNumber(argv[0], &invalid);
    if (invalid) return resultError(ctx, "ORA-01722: invalid number");
    if (!n) return sqlite3_result_null(ctx);
    if (sqlite3_value_numeric_type(argv[0]) == SQLITE_INTEGER)
        return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    sqlite3_result_double(ctx, *n);
}

// Numbers are taken as day numbers already; text must match parseDateText's formats, and empty
// text becomes NULL.
void fnConverteData(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    int t = sqlite3_value_numeric_type(argv[0]);
    if (t == SQLITE_NULL) return sqlite3_result_null(ctx);
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT)
        return sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
    std::string s = textArg(argv[0]);
    if (s.empty()) return sqlite3_result_null(ctx);
    auto d = parseDateText(s);
    if (!d) return resultError(ctx, "ORA-01861: literal does not match format string");
    sqlite3_result_double(ctx, *d);
}

// ---- role

constexpr int kRounds = 4096;

// The first digest is over "salt:password". Each of the remaining rounds-1 digests is over the
// previous digest's raw bytes followed by the salt hex. With rounds 1 the result is the single
// first digest, in hex.
std::string derive(const std::string& saltHex, const std::string& password, int rounds)
{
    std::string h = saltHex + ":" + password;
    auto d = sha256(h.data(), h.size());
    for (int i = 1; i < rounds; ++i) {
        std::string next(reinterpret_cast<const char*>(d.data()), d.size());
        next += saltHex;
        d = sha256(next.data(), next.size());
    }
    return toHex(d.data(), d.size());
}

std::string upper(std::string s)
{
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Looks up the key "ROLE.<ROLE>.SENHA" with the role name uppercased, so "admin" and "ADMIN"
// match. A missing row or NULL value gives ORA-01919, and a NULL or wrong password gives
// ORA-01979. Only on success does the session's active role change.
void fnSetRole(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    Session* s = sessionOf(ctx);
    std::string role = upper(textArg(argv[0]));
    StmtUse st(s, StConfiguracao);
    if (!st.ok()) return resultError(ctx, st.error());
    std::string key = "ROLE." + role + ".SENHA";
    sqlite3_bind_text(st.get(), 1, key.c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(st.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return resultError(ctx, oraText(s->db));
    if (rc == SQLITE_DONE || sqlite3_column_type(st.get(), 0) == SQLITE_NULL)
        return resultError(ctx, "ORA-01919: role '" + role + "' does not exist");
    // Copied into a std::string because the column pointer becomes invalid once StmtUse resets the
    // statement.
    std::string stored = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL ||
        !checkRolePassword(stored, textArg(argv[1])))
        return resultError(ctx, "ORA-01979: missing or invalid password for role '" + role + "'");
    s->roleAtivo = role;
    sqlite3_result_null(ctx);
}

// An empty active role is reported as NULL.
void fnRoleAtivo(sqlite3_context* ctx, int, sqlite3_value**)
{
    Session* s = sessionOf(ctx);
    if (s->roleAtivo.empty()) return sqlite3_result_null(ctx);
    resultText(ctx, s->roleAtivo);
}

// ---- accounting inconsistencies (package state: the session's pending list)

std::optional<double> optNumber(sqlite3_value* v)
{
    int t = sqlite3_value_numeric_type(v);
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) return sqlite3_value_double(v);
    return std::nullopt;
}

// Arguments 0 to 4 are company, date, key, species and document. Each non-NULL argument from index
// 5 on is one description and adds one pending entry sharing those five. If any entry is added the
// call raises an error, which fails the calling statement. The list lives in session memory, so a
// rollback does not clear it. For example, descriptions ('x', NULL) add one entry and report 1
// inconsistency.
void fnRejeitaLancamento(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    Session* s = sessionOf(ctx);
    int added = 0;
    for (int i = 5; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) continue;
        Inconsistencia inc;
        // The company stays unset when argument 0 is not numeric.
        if (auto e = optNumber(argv[0])) inc.empresa = static_cast<int64_t>(*e);
        inc.data = optNumber(argv[1]);
        inc.chave = optNumber(argv[2]);
        // NULL flags are kept apart because textArg turns NULL into "", and the JSON must write
        // null.
        inc.especieNull = sqlite3_value_type(argv[3]) == SQLITE_NULL;
        inc.especie = textArg(argv[3]);
        inc.documentoNull = sqlite3_value_type(argv[4]) == SQLITE_NULL;
        inc.documento = textArg(argv[4]);
        inc.descricao = textArg(argv[i]);
        s->pendentes.push_back(std::move(inc));
        ++added;
    }
    if (added == 0) return sqlite3_result_null(ctx);
    resultError(ctx, "ORA-20500: CTB_ONLINE: lançamento contábil rejeitado com " +
                         std::to_string(added) +
                         " inconsistência(s). Consulte as inconsistências da contabilização.");
}

std::string jsonString(const std::string& s)
{
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

std::string jsonNumber(double v)
{
    char buf[64];
    // %.17g keeps enough digits to read the same double back, e.g. 0.1 becomes
    // 0.10000000000000001.
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// Builds one JSON array of six-element rows, in the column order that the INSERT's json_extract
// picks. A single statement writes all the rows, so they are recorded together or not at all. On
// failure the list is kept, and an empty list writes nothing.
void fnGravaInconsistencia(sqlite3_context* ctx, int, sqlite3_value**)
{
    Session* s = sessionOf(ctx);
    if (s->pendentes.empty()) return sqlite3_result_null(ctx);
    std::string json = "[";
    for (size_t i = 0; i < s->pendentes.size(); ++i) {
        const auto& p = s->pendentes[i];
        if (i) json += ",";
        json += "[";
        json += p.empresa ? std::to_string(*p.empresa) : "null";
        json += ",";
        json += p.data ? jsonNumber(*p.data) : "null";
        json += ",";
        json += p.chave ? jsonNumber(*p.chave) : "null";
        json += ",";
        json += p.especieNull ? "null" : jsonString(p.especie);
        json += ",";
        json += p.documentoNull ? "null" : jsonString(p.documento);
        json += ",";
        json += jsonString(p.descricao);
        json += "]";
    }
    json += "]";
    StmtUse st(s, StGravaInconsistencia);
    if (!st.ok()) return resultError(ctx, st.error());
    sqlite3_bind_text(st.get(), 1, json.c_str(), static_cast<int>(json.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st.get()) != SQLITE_DONE) return resultError(ctx, oraText(s->db));
    s->pendentes.clear();  // recorded: the pending list starts again
    sqlite3_result_null(ctx);
}

void fnZeraInconsistencia(sqlite3_context* ctx, int, sqlite3_value**)
{
    sessionOf(ctx)->pendentes.clear();
    sqlite3_result_null(ctx);
}

// Number of entries recorded by REJEITA_LANCAMENTO and not yet written or cleared.
void fnPendentes(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_int64(ctx, static_cast<int64_t>(sessionOf(ctx)->pendentes.size()));
}

// ---- error messages

void fnMensagemErro(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    resultText(ctx, mensagemErro(textArg(argv[0])));
}

// ---- lifetime

// The live sessions by connection, for releaseStatements().
std::mutex& sessoesMutex()
{
    static std::mutex m;
    return m;
}

std::unordered_map<sqlite3*, Session*>& sessoes()
{
    static std::unordered_map<sqlite3*, Session*> m;
    return m;
}

// The map entry is erased only if it still points to this session, since a later registration on
// the same handle may have replaced it. Runs when VELTO.SESSION_USER is destroyed.
void destroySession(void* p)
{
    auto* s = static_cast<Session*>(p);
    {
        std::lock_guard<std::mutex> lock(sessoesMutex());
        auto it = sessoes().find(s->db);
        if (it != sessoes().end() && it->second == s) sessoes().erase(it);
    }
    s->finalizeAll();
    delete s;
}

// finalizeAll nulls the cache, so the later destroySession finds nothing left to finalize.
int onTrace(unsigned type, void* ctx, void*, void*)
{
    // The connection is closing: give back our statements so that the close succeeds.
    if (type == SQLITE_TRACE_CLOSE) static_cast<Session*>(ctx)->finalizeAll();
    return 0;
}

// IF NOT EXISTS makes this safe to run more than once on the connection's temp schema. The trigger
// rewrites a row only when a text value arrived, and a conversion error from either function
// aborts the insert.
const char* const kClausulaIn =
    "CREATE TEMP TABLE IF NOT EXISTS \"VELTO.CLAUSULA_IN\" ("
    "  CHAVE INTEGER, NUMERO NUMBER, DATA DATE, CARACTER TEXT);"
    "CREATE INDEX IF NOT EXISTS temp.\"VELTO.CLAUSULA_IN_I1\" ON \"VELTO.CLAUSULA_IN\" (CHAVE);"
    // Values arrive as text in the session's formats and take the column's type, as the
    // server converts them on Oracle.
    "CREATE TEMP TRIGGER IF NOT EXISTS \"VELTO.CLAUSULA_IN_CONVERTE\""
    " AFTER INSERT ON \"VELTO.CLAUSULA_IN\""
    " WHEN typeof(NEW.NUMERO) = 'text' OR typeof(NEW.DATA) = 'text'"
    " BEGIN"
    "  UPDATE \"VELTO.CLAUSULA_IN\""
    "     SET NUMERO = \"VELTO.CONVERTE_NUMERO\"(NUMERO), DATA = \"VELTO.CONVERTE_DATA\"(DATA)"
    "   WHERE rowid = NEW.rowid;"
    " END;";

// One registration row: SQL name, argument count (-1 takes any number), implementation and
// function flags.
struct Fn {
    const char* name;
    int nArg;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
    int flags;
};

}  // namespace

// VELTO.SESSION_USER is registered first with destroySession, so from then on the Session belongs
// to the connection. A failure in a later step leaves it to be freed when the connection closes.
int registerRoutines(sqlite3* db, const std::string& user)
{
    if (!db) return SQLITE_MISUSE;
    auto* s = new Session;
    s->db = db;
    s->user = user;

    // Functions that change session state or write tables are DIRECTONLY, so triggers and views
    // cannot call them; the rest are innocuous.
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    const int vol = SQLITE_UTF8 | SQLITE_INNOCUOUS;
    const int direct = SQLITE_UTF8 | SQLITE_DIRECTONLY;
    const Fn fns[] = {
        {"VELTO.PKG_VELTO.GET_EMPRESA", 0, fnGetEmpresa, vol},
        {"VELTO.PKG_VELTO.SET_EMPRESA", 1, fnSetEmpresa, direct},
        {"VELTO.SET_NLS_PARAMETERS", 0, fnSetNls, direct},
        {"VELTO.NLS_PARAMETRO", 1, fnNlsParametro, vol},
        {"VELTO.PERMISSAO_EMPRESA", 1, fnPermissaoEmpresa, vol},
        {"VELTO.SET_ROLE", 2, fnSetRole, direct},
        {"VELTO.ROLE_ATIVO", 0, fnRoleAtivo, vol},
        {"VELTO.PKG_ERRO.MENSAGEM_ERRO", 1, fnMensagemErro, det},
        {"VELTO.CONVERTE_NUMERO", 1, fnConverteNumero, det},
        {"VELTO.CONVERTE_DATA", 1, fnConverteData, det},
        {"VELTO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", 0, fnGravaInconsistencia,
         direct},
        {"VELTO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", 0, fnZeraInconsistencia,
         direct},
        {"VELTO_FIS.PKG_INCONSISTENCIA_CONTABIL.PENDENTES", 0, fnPendentes, vol},
        // Called by the posting's trigger, hence innocuous (it only touches session memory).
        {"VELTO_FIS.PKG_INCONSISTENCIA_CONTABIL.REJEITA_LANCAMENTO", -1, fnRejeitaLancamento,
         vol},
    };
    // The session user is fixed for the connection's life; it owns the session state and
    // frees it when the connection closes.
    int rc = sqlite3_create_function_v2(db, "VELTO.SESSION_USER", 0, det, s, fnSessionUser,
                                        nullptr, nullptr, destroySession);
    if (rc != SQLITE_OK) {
        // xDestroy has already run on failure.
        return rc;
    }
    for (const auto& f : fns) {
        rc = sqlite3_create_function_v2(db, f.name, f.nArg, f.flags, s, f.fn, nullptr, nullptr,
                                        nullptr);
        if (rc != SQLITE_OK) return rc;
    }
    rc = registerValores(db, s);
    if (rc != SQLITE_OK) return rc;
    // A connection keeps one trace callback, so this replaces any earlier one.
    sqlite3_trace_v2(db, SQLITE_TRACE_CLOSE, onTrace, s);
    {
        std::lock_guard<std::mutex> lock(sessoesMutex());
        // A later registration on the same handle overwrites the entry.
        sessoes()[db] = s;
    }
    return sqlite3_exec(db, kClausulaIn, nullptr, nullptr, nullptr);
}

// Takes the same mutex as registration and destruction, so the session cannot be freed while its
// cache is released.
void releaseStatements(sqlite3* db)
{
    std::lock_guard<std::mutex> lock(sessoesMutex());
    auto it = sessoes().find(db);
    if (it != sessoes().end()) it->second->finalizeAll();
}

// Each salt byte is the low 8 bits of a random_device draw, and the result is written in the
// documented sha256i format with kRounds rounds.
std::string hashRolePassword(const std::string& password)
{
    std::random_device rd;
    uint8_t salt[16];
    for (auto& b : salt) b = static_cast<uint8_t>(rd());
    std::string saltHex = toHex(salt, sizeof salt);
    return "sha256i$" + std::to_string(kRounds) + "$" + saltHex + "$" +
           derive(saltHex, password, kRounds);
}

// Locates the three '$' separators and requires the prefix to be exactly "sha256i". A round count
// that atoi cannot read becomes 0 and fails the 1..1000000 range check. Every byte of the hex
// digests is compared, with no early exit at the first difference.
bool checkRolePassword(const std::string& stored, const std::string& password)
{
    // sha256i$<rounds>$<salt>$<hash>
    size_t a = stored.find('$');
    size_t b = a == std::string::npos ? a : stored.find('$', a + 1);
    size_t c = b == std::string::npos ? b : stored.find('$', b + 1);
    if (c == std::string::npos || stored.compare(0, a, "sha256i") != 0) return false;
    int rounds = std::atoi(stored.substr(a + 1, b - a - 1).c_str());
    if (rounds < 1 || rounds > 1000000) return false;
    std::string salt = stored.substr(b + 1, c - b - 1);
    std::string expected = stored.substr(c + 1);
    std::string got = derive(salt, password, rounds);
    if (got.size() != expected.size()) return false;
    unsigned diff = 0;
    for (size_t i = 0; i < got.size(); ++i) diff |= static_cast<unsigned>(got[i] ^ expected[i]);
    return diff == 0;
}

// Prepares its own statement rather than using the cache. INSERT OR REPLACE overwrites an earlier
// password, and the role is uppercased as fnSetRole expects.
int setRolePassword(sqlite3* db, const std::string& role, const std::string& password)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(
        db, "INSERT OR REPLACE INTO \"VELTO.CONFIGURACAO\" (CHAVE, VALOR) VALUES (?1, ?2)", -1,
        &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    std::string key = "ROLE." + upper(role) + ".SENHA";
    std::string value = hashRolePassword(password);
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, value.c_str(), -1, SQLITE_TRANSIENT);
    rc = sqlite3_step(st);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace velto
