// Amount routines of the receivables ledger: open value, amount received, fine, interest,
// discount and updated value of a title or a post-dated cheque at a date; credit limit;
// bordero description. Every amount is worked in integer cents and returned rounded to
// cents. The rules are written down in database/README.md.
#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "routines_internal.h"

namespace velto::detail {
namespace {

// The user data is the Session that registerValores passes, so each call reaches its own
// connection's state and statement cache.
Session* sessionOf(sqlite3_context* ctx) { return static_cast<Session*>(sqlite3_user_data(ctx)); }

void resultError(sqlite3_context* ctx, const std::string& s)
{
    sqlite3_result_error(ctx, s.c_str(), static_cast<int>(s.size()));
}

// llround absorbs the binary error of the stored value. For example, 19.99 × 100 is not exactly
// 1999 in binary, yet it rounds to 1999.
int64_t toCents(double v) { return std::llround(v * 100.0); }

// cents x factor / divisor, rounded to cents half away from zero as decimal arithmetic
// rounds it. Quotations are stored with six decimals and percentages with four, so the
// factor is exact in millionths; in binary floating point a product that ends in exactly
// half a cent (1234 x 0.125 %) may fall a hair below it and round the other way.
int64_t centsTimes(int64_t cents, double factor, int64_t divisor = 1)
{
    constexpr int64_t kMilionesimos = 1000000;
    // The factor is turned into whole millionths: 0.125 gives 125000, and 1.234567 gives 1234567.
    const __int128 f = std::llround(factor * static_cast<double>(kMilionesimos));
    // __int128 keeps cents × millionths × divisor from overflowing 64 bits for large amounts.
    const __int128 produto = static_cast<__int128>(cents) * f;
    const __int128 den = static_cast<__int128>(kMilionesimos) * divisor;
    const __int128 abs = produto < 0 ? -produto : produto;
    // Adding half of den before the integer division rounds the magnitude half up, and the sign is
    // restored afterwards. Example for 1234 cents at 0.125 %: f = 125000, produto = 154250000, den
    // = 100000000, q = 204250000 / 100000000 = 2, so 1.5425 cents becomes 2 cents.
    const __int128 q = (abs + den / 2) / den;
    return static_cast<int64_t>(produto < 0 ? -q : q);
}

void resultCents(sqlite3_context* ctx, int64_t cents)
{
    // Returns a real value, so 1999 cents comes back as 19.99.
    sqlite3_result_double(ctx, static_cast<double>(cents) / 100.0);
}

std::optional<double> colNumber(sqlite3_stmt* st, int i)
{
    // Keeps NULL apart from 0, so that a missing due or settlement date never reads as day 0.
    if (sqlite3_column_type(st, i) == SQLITE_NULL) return std::nullopt;
    return sqlite3_column_double(st, i);
}

// "Dated up to D" means dated on or before D's day: strictly before the next midnight.
double nextMidnight(double d) { return std::floor(d) + 1.0; }

// True only when the event exists and falls on d's day or earlier, at any hour. With d = 100.25,
// an event at 100.9 counts because 100.9 < 101.
bool onOrBefore(const std::optional<double>& event, double d)
{
    return event && *event < nextMidnight(d);
}

// Failure of a routine: an Oracle-form text.
struct Falha {
    std::string texto;
};

// Columns 0 to 9 of StTitulo, in the order lerTitulo reads them. multa, moraDia and desconto are
// percentages, since each is applied with a divisor of 100.
struct Titulo {
    int64_t face = 0;
    std::optional<double> vencimento, baixa, baixaPerda;
    // Index 1 is the currency itself, so cotacao returns 1 for it without running a query.
    int64_t indice = 1;
    double multa = 0, moraDia = 0, desconto = 0;
    // A delay of up to carencia days charges no fine, but interest still runs from the first day
    // of delay.
    int64_t carencia = 0;
    // When false, abertoTitulo skips the instructions query entirely.
    bool temInstrucoes = false;
};

// Reads the title; false when it does not exist.
bool lerTitulo(Session* s, int64_t seq, Titulo& t, Falha& f)
{
    StmtUse st(s, StTitulo);
    if (!st.ok()) {
        f.texto = st.error();
        return false;
    }
    sqlite3_bind_int64(st.get(), 1, seq);
    int rc = sqlite3_step(st.get());
    // No row means the title does not exist. f stays empty, so callers return NULL rather than an
    // error.
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) {
        f.texto = oraText(s->db);
        return false;
    }
    sqlite3_stmt* q = st.get();
    t.face = toCents(sqlite3_column_double(q, 0));
    t.vencimento = colNumber(q, 1);
    t.baixa = colNumber(q, 2);
    t.baixaPerda = colNumber(q, 3);
    t.indice = sqlite3_column_int64(q, 4);
    t.multa = sqlite3_column_double(q, 5);
    t.moraDia = sqlite3_column_double(q, 6);
    t.desconto = sqlite3_column_double(q, 7);
    t.carencia = sqlite3_column_int64(q, 8);
    t.temInstrucoes = sqlite3_column_int(q, 9) != 0;
    return true;
}

// Principal settled and net amount received by the title's receipts of all three kinds.
bool lerRecebimentos(Session* s, int64_t seq, double d, int64_t& principal, int64_t& liquido,
                     Falha& f)
{
    StmtUse st(s, StRecebimentos);
    if (!st.ok()) {
        f.texto = st.error();
        return false;
    }
    sqlite3_bind_int64(st.get(), 1, seq);
    // Only receipts dated before the midnight that follows d are counted.
    sqlite3_bind_double(st.get(), 2, nextMidnight(d));
    if (sqlite3_step(st.get()) != SQLITE_ROW) {
        f.texto = oraText(s->db);
        return false;
    }
    principal = sqlite3_column_int64(st.get(), 0);
    liquido = sqlite3_column_int64(st.get(), 1);
    return true;
}

// Net effect of the value-changing instructions on the amount due.
bool lerInstrucoes(Session* s, int64_t seq, double d, int64_t& ajuste, Falha& f)
{
    // ajuste is set to zero first, so it reads as zero even when an early return happens.
    ajuste = 0;
    StmtUse st(s, StInstrucoes);
    if (!st.ok()) {
        f.texto = st.error();
        return false;
    }
    sqlite3_bind_int64(st.get(), 1, seq);
    sqlite3_bind_double(st.get(), 2, nextMidnight(d));
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        int64_t valor = 0;
        if (sqlite3_column_type(st.get(), 0) != SQLITE_NULL) {
            std::string c = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
            // Value text that is empty or only blanks counts as 0. Any other text that
            // parseNumberText rejects fails the whole call with ORA-01722.
            if (c.find_first_not_of(" \t") != std::string::npos) {
                auto n = parseNumberText(c);
                if (!n) {
                    f.texto = "ORA-01722: invalid number";
                    return false;
                }
                valor = toCents(*n);
            }
        }
        const unsigned char* tm = sqlite3_column_text(st.get(), 1);
        const unsigned char* cm = sqlite3_column_text(st.get(), 2);
        // A type of "S" gives a negative sign and any other type a positive one; a kind of "A"
        // flips that sign. A value of 50.00 with S and A adds 5000 cents, while S alone subtracts
        // 5000.
        int sinal = (tm && std::string(reinterpret_cast<const char*>(tm)) == "S") ? -1 : 1;
        bool abatimento = cm && std::string(reinterpret_cast<const char*>(cm)) == "A";
        ajuste += (abatimento ? -sinal : sinal) * valor;
    }
    if (rc != SQLITE_DONE) {
        f.texto = oraText(s->db);
        return false;
    }
    return true;
}

// Open value in cents at d; nullopt when the title does not exist (f empty) or on failure.
std::optional<int64_t> abertoTitulo(Session* s, int64_t seq, double d, Titulo& t, Falha& f,
                                    int64_t* recebido = nullptr)
{
    // The title is read first, so a missing title stops before the receipts are queried.
    if (!lerTitulo(s, seq, t, f)) return std::nullopt;
    int64_t principal = 0, liquido = 0;
    if (!lerRecebimentos(s, seq, d, principal, liquido, f)) return std::nullopt;
    // The received amount is set before the settlement check, so it is still reported for a
    // settled title.
    if (recebido) *recebido = liquido;
    // A title settled or written off on or before d is open for 0, whatever its receipts add up
    // to.
    if (onOrBefore(t.baixa, d) || onOrBefore(t.baixaPerda, d)) return int64_t{0};
    int64_t ajuste = 0;
    if (t.temInstrucoes && !lerInstrucoes(s, seq, d, ajuste, f)) return std::nullopt;
    // Example: a face of 100000, instructions of +5000 and principal received of 30000 leave 75000
    // open. An overpayment gives 0 rather than a negative amount.
    int64_t aberto = t.face + ajuste - principal;
    return aberto > 0 ? aberto : 0;
}

int64_t diasAtraso(const Titulo& t, double d)
{
    if (!t.vencimento) return 0;
    // Counts whole calendar days from the due day to d's day, ignoring the hours. Due 100.7 and d
    // 103.2 give 103 − 100 = 3; days before the due day give negative values.
    return static_cast<int64_t>(std::floor(d) - std::floor(*t.vencimento));
}

int64_t multa(const Titulo& t, int64_t aberto, double d)
{
    // A fine needs an open amount and a delay above both carencia and 0. With carencia 5, a delay
    // of 5 days charges nothing and a delay of 6 charges aberto × multa / 100.
    if (aberto == 0 || diasAtraso(t, d) <= t.carencia || diasAtraso(t, d) <= 0) return 0;
    return centsTimes(aberto, t.multa, 100);
}

int64_t mora(const Titulo& t, int64_t aberto, double d)
{
    int64_t dias = diasAtraso(t, d);
    if (aberto == 0 || dias <= 0) return 0;
    // Interest is simple, per day, on the open amount. For 10000 cents over 3 days at 0.033 % a
    // day: 30000 × 0.033 / 100 = 9.9, which rounds to 10 cents.
    return centsTimes(aberto * dias, t.moraDia, 100);
}

int64_t desconto(const Titulo& t, int64_t aberto, double d)
{
    // A discount applies only strictly before the due day; a delay of 0, meaning the due day
    // itself, gets none.
    if (aberto == 0 || !t.vencimento || diasAtraso(t, d) >= 0) return 0;
    return centsTimes(aberto, t.desconto, 100);
}

// Quotation of an index at d (index 1 is the currency itself). nullopt: no quotation.
std::optional<double> cotacao(Session* s, int64_t indice, double d, Falha& f)
{
    if (indice == 1) return 1.0;
    StmtUse st(s, StCotacao);
    if (!st.ok()) {
        f.texto = st.error();
        return std::nullopt;
    }
    sqlite3_bind_int64(st.get(), 1, indice);
    sqlite3_bind_double(st.get(), 2, nextMidnight(d));
    int rc = sqlite3_step(st.get());
    // A NULL quotation, like a missing row, gives nullopt with f left empty, which callers turn
    // into NULL.
    if (rc == SQLITE_ROW) return colNumber(st.get(), 0);
    if (rc != SQLITE_DONE) f.texto = oraText(s->db);
    return std::nullopt;
}

// Reads (sequence, date) arguments; false when the result is already set (NULL or error).
bool args(sqlite3_context* ctx, sqlite3_value** argv, int64_t& seq, double& d)
{
    bool bad1 = false, bad2 = false;
    auto a = argNumber(argv[0], &bad1);
    auto b = argNumber(argv[1], &bad2);
    // Only the date argument has a text fallback: when it is not a number, dd/mm/yyyy text is
    // tried before the call is rejected.
    if (bad2 && sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
        const char* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
        if (auto pd = parseDateText(t)) {
            b = pd;
            bad2 = false;
        }
    }
    // Invalid input is checked before NULL, so a bad sequence still fails even when the date is
    // NULL.
    if (bad1 || bad2) {
        resultError(ctx, "ORA-01722: invalid number");
        return false;
    }
    if (!a || !b) {
        sqlite3_result_null(ctx);
        return false;
    }
    // The sequence is rounded to the nearest integer, so 12.6 becomes 13.
    seq = std::llround(*a);
    d = *b;
    return true;
}

// Selects the amount a registered function returns. fnCheque handles Aberto and Recebido itself
// and treats every other value like Atualizado.
enum class Valor { Aberto, Recebido, Atualizado, Multa, Mora, Desconto };

// Each instance reads the title, its receipts and its instructions once through abertoTitulo, then
// derives its own amount from the open value.
template <Valor V>
void fnTitulo(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    int64_t seq;
    double d;
    if (!args(ctx, argv, seq, d)) return;
    Session* s = sessionOf(ctx);
    Titulo t;
    Falha f;
    int64_t recebido = 0;
    auto aberto = abertoTitulo(s, seq, d, t, f, &recebido);
    if (!aberto) {
        if (!f.texto.empty()) return resultError(ctx, f.texto);
        return sqlite3_result_null(ctx);  // no such title
    }
    switch (V) {
    case Valor::Aberto: return resultCents(ctx, *aberto);
    case Valor::Recebido: return resultCents(ctx, recebido);
    case Valor::Multa: return resultCents(ctx, multa(t, *aberto, d));
    case Valor::Mora: return resultCents(ctx, mora(t, *aberto, d));
    case Valor::Desconto: return resultCents(ctx, desconto(t, *aberto, d));
    case Valor::Atualizado: {
        // A fine and interest need a delay above 0, while a discount needs a delay below 0, so
        // only one side is ever non-zero. Example: open 10000 + fine 200 + interest 10 = 10210,
        // which at quotation 1.5 gives 15315 cents.
        int64_t devido = *aberto + multa(t, *aberto, d) + mora(t, *aberto, d) -
                         desconto(t, *aberto, d);
        auto q = cotacao(s, t.indice, d, f);
        // Until now f was empty, because abertoTitulo succeeded, so any text in it now comes from
        // the quotation read.
        if (!f.texto.empty()) return resultError(ctx, f.texto);
        if (!q) return sqlite3_result_null(ctx);  // the index has no quotation yet
        return resultCents(ctx, centsTimes(devido, *q));
    }
    }
}

// A cheque has no fine, interest or receipts: its amount stays open at full value until it is
// cleared or lost on or before d.
template <Valor V>
void fnCheque(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    int64_t seq;
    double d;
    if (!args(ctx, argv, seq, d)) return;
    Session* s = sessionOf(ctx);
    StmtUse st(s, StCheque);
    if (!st.ok()) return resultError(ctx, st.error());
    sqlite3_bind_int64(st.get(), 1, seq);
    int rc = sqlite3_step(st.get());
    if (rc == SQLITE_DONE) return sqlite3_result_null(ctx);
    if (rc != SQLITE_ROW) return resultError(ctx, oraText(s->db));
    int64_t valor = toCents(sqlite3_column_double(st.get(), 0));
    auto baixa = colNumber(st.get(), 2);
    auto perda = colNumber(st.get(), 3);
    int64_t indice = sqlite3_column_int64(st.get(), 4);
    bool perdido = onOrBefore(perda, d);
    // A cheque that is both cleared and lost by d counts as lost, so it is open for 0 and has
    // nothing received.
    bool compensado = onOrBefore(baixa, d) && !perdido;
    int64_t aberto = (perdido || onOrBefore(baixa, d)) ? 0 : valor;
    switch (V) {
    case Valor::Aberto: return resultCents(ctx, aberto);
    case Valor::Recebido: return resultCents(ctx, compensado ? valor : 0);
    // The open value is multiplied by the quotation of the cheque's index, with no fine or
    // interest added.
    default: {
        Falha f;
        auto q = cotacao(s, indice, d, f);
        if (!f.texto.empty()) return resultError(ctx, f.texto);
        if (!q) return sqlite3_result_null(ctx);
        return resultCents(ctx, centsTimes(aberto, *q));
    }
    }
}

void fnLimiteCredito(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    bool bad = false;
    auto cli = argNumber(argv[0], &bad);
    if (bad) return resultError(ctx, "ORA-01722: invalid number");
    if (!cli) return sqlite3_result_null(ctx);
    Session* s = sessionOf(ctx);
    StmtUse st(s, StLimite);
    if (!st.ok()) return resultError(ctx, st.error());
    sqlite3_bind_int64(st.get(), 1, std::llround(*cli));
    int rc = sqlite3_step(st.get());
    if (rc == SQLITE_DONE) return sqlite3_result_null(ctx);
    if (rc != SQLITE_ROW) return resultError(ctx, oraText(s->db));
    auto proprio = colNumber(st.get(), 0);
    auto matriz = colNumber(st.get(), 1);
    // Uses the client's own limit if it is set, otherwise the matriz column, otherwise 0. A client
    // with no row gets NULL.
    resultCents(ctx, toCents(proprio ? *proprio : matriz ? *matriz : 0.0));
}

void fnNegociadoBordero(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    bool bad = false;
    auto seq = argNumber(argv[0], &bad);
    if (bad) return resultError(ctx, "ORA-01722: invalid number");
    if (!seq) return sqlite3_result_null(ctx);
    Session* s = sessionOf(ctx);
    StmtUse st(s, StBordero);
    if (!st.ok()) return resultError(ctx, st.error());
    sqlite3_bind_int64(st.get(), 1, std::llround(*seq));
    int rc = sqlite3_step(st.get());
    if (rc == SQLITE_DONE) return sqlite3_result_null(ctx);
    if (rc != SQLITE_ROW) return resultError(ctx, oraText(s->db));
    sqlite3_stmt* q = st.get();
    auto text = [q](int i) {
        const unsigned char* t = sqlite3_column_text(q, i);
        return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    // The text is built as BORDERÔ c0, then - FACTORING c1 c2 or else - BANCO c3 c4, then -
    // CARTEIRA c5. A factoring part wins over a bank part, and c2 or c4 is appended only when it
    // is non-empty.
    std::string out = "BORDERÔ " + text(0);
    if (sqlite3_column_type(q, 1) != SQLITE_NULL) {
        out += " - FACTORING " + text(1);
        if (!text(2).empty()) out += " " + text(2);
    } else if (sqlite3_column_type(q, 3) != SQLITE_NULL) {
        out += " - BANCO " + text(3);
        if (!text(4).empty()) out += " " + text(4);
    }
    if (sqlite3_column_type(q, 5) != SQLITE_NULL) out += " - CARTEIRA " + text(5);
    // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because out is local.
    sqlite3_result_text(ctx, out.c_str(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

struct Fn {
    const char* name;
    int nArg;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
};

}  // namespace

// Every function is registered with s as its user data. Registration stops at the first failure
// and returns that SQLite code, leaving the functions before it registered.
int registerValores(sqlite3* db, Session* s)
{
    const Fn fns[] = {
        {"VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO", 2, fnTitulo<Valor::Aberto>},
        {"VELTO_FIN.PKG_TITULO_RECEBER.VALOR_RECEBIDO", 2, fnTitulo<Valor::Recebido>},
        {"VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO", 2, fnTitulo<Valor::Atualizado>},
        {"VELTO_FIN.PKG_TITULO_RECEBER.VALOR_MULTA", 2, fnTitulo<Valor::Multa>},
        {"VELTO_FIN.PKG_TITULO_RECEBER.VALOR_MORA", 2, fnTitulo<Valor::Mora>},
        {"VELTO_FIN.PKG_TITULO_RECEBER.VALOR_DESCONTO", 2, fnTitulo<Valor::Desconto>},
        {"VELTO_FIN.PKG_CHEQUE_PRE.VALOR_ABERTO", 2, fnCheque<Valor::Aberto>},
        {"VELTO_FIN.PKG_CHEQUE_PRE.VALOR_RECEBIDO", 2, fnCheque<Valor::Recebido>},
        {"VELTO_FIN.PKG_CHEQUE_PRE.VALOR_ATUALIZADO", 2, fnCheque<Valor::Atualizado>},
        {"VELTO_FIN.PKG_CLIENTE.LIMITE_CREDITO", 1, fnLimiteCredito},
        {"VELTO_FIN.NEGOCIADO_BORDERO", 1, fnNegociadoBordero},
    };
    // They read the database, so they are not deterministic; they change nothing.
    const int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS;
    for (const auto& f : fns) {
        int rc = sqlite3_create_function_v2(db, f.name, f.nArg, flags, s, f.fn, nullptr, nullptr,
                                            nullptr);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

}  // namespace velto::detail
