// Demo and scale data of the VELTO receivables ledger. Every value comes from a seeded
// generator of our own (not <random>'s distributions, whose results vary by library), and
// every date is relative to a fixed reference day, so a seed always gives the same data.
#include "demo_generator.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "velto_routines.h"

namespace velto {
namespace {

// Converts a calendar date to a day count in which dayNumber(1899, 12, 31) is 1, the same serial
// that the weekday rule for the index quotations below relies on.
double dayNumber(int y, int m, int d)
{
    // Counts days with March as the first month of the year, so the leap day is the last day of
    // its year and needs no special case.
    auto civil = [](int yy, unsigned mm, unsigned dd) {
        // January and February count as months 13 and 14 of the year before, e.g. (2000, 2, 1) is
        // handled as year 1999.
        yy -= mm <= 2;
        // Floors the 400-year era for negative years as well: -1 gives (-1 - 399) / 400 = -1, not
        // 0.
        const int era = (yy >= 0 ? yy : yy - 399) / 400;
        const unsigned yoe = static_cast<unsigned>(yy - era * 400);
        // Day of the year counted from 1 March: March 1 gives (153 * 0 + 2) / 5 + 0 = 0, and
        // January 1 gives (153 * 10 + 2) / 5 = 306.
        const unsigned doy = (153 * (mm + (mm > 2 ? -3 : 9)) + 2) / 5 + dd - 1;
        // Adds 365 days per year of the era plus the Gregorian leap days: one every 4 years, less
        // one every 100.
        const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        // The offset makes civil(1970, 1, 1) come out as 0: era 4, year of era 369 and day of year
        // 306 give 584388 + 135080 - 719468.
        return era * 146097 + static_cast<int>(doe) - 719468;
    };
    // civil(1899, 12, 30) is -25569, so each result is civil() + 25569, and 1 January 1970 maps to
    // 25569.
    return civil(y, m, d) - civil(1899, 12, 30);
}

// Deterministic 64-bit generator; every value the demo draws comes from it, so the draws must keep
// their order for a seed to give the same data.
class Rng {
public:
    // The seed is scaled and offset before use, so seed 0 also starts from a non-zero state; equal
    // seeds give equal sequences.
    explicit Rng(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    // Each call advances the state by one fixed step, then mixes it with xor-shifts and
    // multiplications so that consecutive states give unrelated outputs.
    uint64_t next()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Inclusive on both ends: range(1, 100) is 1 + next() % 100, so it yields 1 to 100; hi must
    // not be below lo.
    int64_t range(int64_t lo, int64_t hi) { return lo + static_cast<int64_t>(next() % uint64_t(hi - lo + 1)); }
    // True for `percent` of the 100 values of range(1, 100): chance(15) holds when the draw is 1
    // to 15.
    bool chance(int percent) { return range(1, 100) <= percent; }
    template <class T>
    const T& pick(const std::vector<T>& v) { return v[static_cast<size_t>(range(0, int64_t(v.size()) - 1))]; }

private:
    // The only state; two generators built with the same seed stay in step call for call.
    uint64_t m_state;
};

// Marker alternative that Inserter::row binds as SQL NULL.
struct Null {};
// Wraps bytes so that row() binds them as a BLOB, while a plain std::string is bound as text.
struct Blob {
    std::string bytes;
};
using Val = std::variant<Null, int64_t, double, std::string, Blob>;

// Not inlined: once inlined into the generator, GCC 12 warns that an empty optional's value
// "may be used uninitialized" although it is only read when present.
[[gnu::noinline]] Val opt(const std::optional<int64_t>& v) { return v ? Val(*v) : Val(Null{}); }
// An empty optional becomes NULL, a present one a REAL value, e.g. the settlement and loss dates
// of a title.
Val optd(const std::optional<double>& v) { return v ? Val(*v) : Val(Null{}); }
// Amounts are kept in integer cents while computed and converted only when bound: 123456 cents
// become 1234.56.
Val money(int64_t cents) { return Val(static_cast<double>(cents) / 100.0); }

// Thrown by every insert step that fails; generateDemo catches it, rolls the transaction back and
// reports the message.
struct Fail {
    std::string message;
};

// One prepared INSERT, reused for every row of its table; the statement lives exactly as long as
// the object.
class Inserter {
public:
    // A failed prepare, such as an unknown table or column, throws with the SQL text appended, so
    // the whole generation stops before any row of that table.
    Inserter(sqlite3* db, const std::string& sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &m_st, nullptr) != SQLITE_OK)
            throw Fail{std::string(sqlite3_errmsg(db)) + " in: " + sql};
    }
    // Finalizes the statement when the Inserter leaves scope, including during unwinding from a
    // Fail.
    ~Inserter() { sqlite3_finalize(m_st); }
    // Copying is deleted so that two objects never finalize the same statement.
    Inserter(const Inserter&) = delete;
    Inserter& operator=(const Inserter&) = delete;

    // Values bind in order to the placeholders; each call should pass one value per column of the
    // INSERT, since reset keeps earlier bindings.
    void row(std::initializer_list<Val> vals)
    {
        // SQLite numbers parameters from 1.
        int i = 1;
        for (const auto& v : vals) {
            // Checks the alternatives in turn; whatever is neither NULL, integer, real nor text
            // must be a Blob.
            if (std::holds_alternative<Null>(v)) sqlite3_bind_null(m_st, i);
            else if (auto p = std::get_if<int64_t>(&v)) sqlite3_bind_int64(m_st, i, *p);
            else if (auto d = std::get_if<double>(&v)) sqlite3_bind_double(m_st, i, *d);
            else if (auto s = std::get_if<std::string>(&v))
                sqlite3_bind_text(m_st, i, s->c_str(), int(s->size()), SQLITE_TRANSIENT);
            else {
                // SQLITE_TRANSIENT makes SQLite copy the bytes, so the Val may be a temporary that
                // dies when row() returns.
                const auto& b = std::get<Blob>(v).bytes;
                sqlite3_bind_blob(m_st, i, b.data(), int(b.size()), SQLITE_TRANSIENT);
            }
            ++i;
        }
        // Any constraint or I/O failure throws here, leaving the statement to be finalized by the
        // destructor.
        if (sqlite3_step(m_st) != SQLITE_DONE) throw Fail{sqlite3_errmsg(m_db)};
        // Reset is required before the statement can be stepped again for the next row.
        sqlite3_reset(m_st);
        // Counts only rows whose step reached SQLITE_DONE.
        ++m_rows;
    }
    int64_t rows() const { return m_rows; }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_st = nullptr;
    int64_t m_rows = 0;
};

// Builds the INSERT text: table "A.B" with columns {X, Y} gives INSERT INTO "A.B" (X, Y) VALUES
// (?, ?).
std::string insertSql(const std::string& table, const std::vector<std::string>& cols)
{
    // The table name is quoted as a whole, so a dotted name such as VELTO_FIN.BANCO is one
    // identifier, not schema and table; the columns go in unquoted.
    std::string s = "INSERT INTO \"" + table + "\" (";
    std::string q;
    for (size_t i = 0; i < cols.size(); ++i) {
        s += (i ? ", " : "") + cols[i];
        q += (i ? ", ?" : "?");
    }
    return s + ") VALUES (" + q + ")";
}

// A tiny 24-bit bitmap: the company's colour with a white band and a dark frame.
std::string bitmap(uint8_t r, uint8_t g, uint8_t b)
{
    // 32 pixels of 3 bytes make rows of 96 bytes, which need no padding to the 4-byte row boundary
    // a BMP requires.
    const int w = 32, h = 16, rowBytes = w * 3;  // 96: already a multiple of 4
    // 96 * 16 = 1536 bytes of pixels after a 54-byte header, so the file is 1590 bytes.
    const uint32_t dataSize = rowBytes * h, fileSize = 54 + dataSize;
    // The 54 header bytes start zeroed, so every field not written below, such as the compression,
    // stays 0.
    std::string out(54, '\0');
    // Header fields are little-endian: the low byte goes first.
    auto put16 = [&](size_t at, uint16_t v) { out[at] = char(v & 255); out[at + 1] = char(v >> 8); };
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = char((v >> (8 * i)) & 255);
    };
    // Signature of a BMP file header.
    out[0] = 'B';
    out[1] = 'M';
    put32(2, fileSize);
    // Pixel data starts right after the 14-byte file header and the 40-byte info header.
    put32(10, 54);
    // Size of the info header.
    put32(14, 40);
    put32(18, w);
    // A positive height means rows are stored bottom-up; the frame and the band in rows 6 to 9 are
    // symmetric in 16 rows, so the picture looks the same either way.
    put32(22, h);
    // One colour plane and 24 bits per pixel.
    put16(26, 1);
    put16(28, 24);
    put32(34, dataSize);
    put32(38, 2835);
    put32(42, 2835);
    // Appends exactly h * w * 3 bytes, matching dataSize written into the header.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The outermost pixel of each side is the dark frame.
            bool frame = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            // A white band four rows high and 24 pixels wide inside the frame.
            bool band = y >= 6 && y <= 9 && x >= 4 && x <= 27;
            // The frame wins over the band, and both over the company colour.
            uint8_t pr = frame ? 20 : band ? 255 : r, pg = frame ? 20 : band ? 255 : g,
                    pb = frame ? 20 : band ? 255 : b;
            // Pixels are stored blue, green, red.
            out += char(pb);
            out += char(pg);
            out += char(pr);
        }
    }
    return out;
}

// CNPJ with its two check digits, from an 8-digit root and the branch number.
std::string cnpj(int64_t root, int branch)
{
    // 8 + 4 digits for a root of up to 8 digits and a branch of up to 4: anything larger
    // would be cut off silently, so both are kept in range (and the buffer fits any int).
    char base[32];
    // Root modulo 10^8 padded to 8 digits and branch modulo 10^4 padded to 4 give exactly 12
    // digits, e.g. root 11222334 and branch 1 give 112223340001.
    std::snprintf(base, sizeof base, "%08lld%04d", static_cast<long long>(root % 100000000),
                  branch % 10000);
    std::string s = base;
    // Computes one check digit over the digits given so far, using a weight table shared by both
    // digits.
    auto digit = [](const std::string& d) {
        static const int w13[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        // With 12 digits the weights start at the second entry (5, 4, 3, 2, 9, ...); with 13 all
        // 13 weights apply.
        int off = d.size() == 12 ? 1 : 0, sum = 0;
        for (size_t i = 0; i < d.size(); ++i) sum += (d[i] - '0') * w13[i + off];
        // A remainder of 0 or 1 gives digit 0, any other r gives 11 - r: a weighted sum of 108
        // leaves 9, so the digit is 2.
        int r = sum % 11;
        return char('0' + (r < 2 ? 0 : 11 - r));
    };
    // The second digit is computed over the first 12 digits plus the first check digit.
    s += digit(s);
    s += digit(s);
    return s;
}

// Kinds of titles. The first titles run through all of them, so every case of the report
// has rows whatever the size; the rest are drawn with realistic weights.
enum Caso {
    // 37 cases precede CasoCount, so the fixed cycle covers the first 111 titles, each case three
    // times; with fewer than 37 titles some cases are absent.
    Aberto, Vencido, ParcialRT, PagoRTAtraso, PagoRTAntecipadoDesconto, PagoNoVencimento,
    PagoRCeRT, PagoRFFatura, PagoRFCredito, CanceladoRF, CanceladoRT, TipoBaixaInexistente,
    TipoBaixaNulo, BaixaInstrucaoIntegral, BaixaInstrucaoDeposito, BaixaSemInstrucao,
    DoisRecebimentosAberto, AbatimentoParcial, AbatimentoIntegralComDesconto, AcrescimoValor,
    AlteracaoVencimento, BaixaPerda, NotaCancelada, NotaDevolvida, BorderoBanco,
    BorderoFactoring, Indice2, Indice3, SemObjetoCusto, SemEspecieCobranca, SemCliente,
    SemEmpresaLocal, RecebimentoFuturo, EmissaoFutura, AbatimentoDeposito, Bonificacao,
    Classificacao, CasoCount
};

struct Ctx {
    sqlite3* db;
    Rng rng;
    double ref;
    int64_t nTitulos;
};

}  // namespace

// The fixed day that every generated date is offset from; the benchmarks bind it as the reference
// date of their queries.
double demoReferenceDate() { return dayNumber(2024, 6, 28); }

// Writes the whole ledger in one transaction: either every table is filled and committed, or
// nothing stays.
bool generateDemo(sqlite3* db, const DemoOptions& o, DemoSummary* summary, std::string* error)
{
    // Rejected before the transaction starts, so nothing needs to be rolled back.
    if (o.titles < 1) {
        if (error) *error = "o número de títulos deve ser ao menos 1";
        return false;
    }
    char* msg = nullptr;
    // IMMEDIATE takes the write lock at the start, so a busy database fails here rather than after
    // some tables were filled.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, &msg) != SQLITE_OK) {
        if (error) *error = msg ? msg : "BEGIN failed";
        sqlite3_free(msg);
        return false;
    }
    // Counters are collected locally and copied to the caller's summary only after a successful
    // commit.
    DemoSummary sum;
    try {
        // All draws below come from this one generator in a fixed order; inserting or removing a
        // draw anywhere changes every later value.
        Rng rng(o.seed);
        const double REF = demoReferenceDate();

        // ---------------------------------------------------------- companies and users
        Inserter emp(db, insertSql("VELTO_FIS.EMPRESA",
                                   {"CODIGO_EMPRESA", "RAZAO_SOCIAL", "NOME_FANTASIA", "CGC", "LOGOTIPO"}));
        // Company code, legal and trade names and the logo colour.
        struct E { int64_t code; const char* name; const char* fantasy; uint8_t r, g, b; };
        // Four companies with codes 1, 2, 3 and 100; titles below draw them with weights 45, 35,
        // 15 and 5 percent.
        const std::vector<E> empresas = {
            {1, "Velto Indústria e Comércio Ltda", "VELTO", 0, 70, 140},
            {2, "Velto Distribuidora S.A.", "VELTO DISTRIBUIDORA", 0, 120, 60},
            {3, "Água Branca Comércio de Alimentos Ltda", "ÁGUA BRANCA", 150, 40, 20},
            {100, "Velto Exportação Ltda", "VELTO EXPORT", 110, 0, 110},
        };
        // Each company's CNPJ root is 11222333 plus its code, with branch 1, and its logo is a
        // bitmap in its own colour.
        for (const auto& e : empresas)
            emp.row({e.code, std::string(e.name), std::string(e.fantasy),
                     cnpj(11222333 + e.code, 1), Blob{bitmap(e.r, e.g, e.b)}});

        // One parameter row per company; the instruction codes in it refer to the
        // INSTRUCAO_COBRANCA rows inserted further down.
        Inserter par(db, insertSql("VELTO_FIN.PARAMETROS",
                                   {"CODIGO_EMPRESA", "INSTRUCAO_INTEGRAL_DEPOSITO", "CODIGO_INSTRUCAO_INTEGRAL",
                                    "CODIGO_INSTRUCAO_PARCIAL", "INSTRUCAO_PARCIAL_DEPOSITO", "CODIGO_BONIFICACAO",
                                    "CLASSIFICACAO_COM_ENVIO", "CLASSIFICACAO_SEM_ENVIO", "PERCENTUAL_MULTA",
                                    "PERCENTUAL_MORA_DIA", "PERCENTUAL_DESCONTO", "DIAS_CARENCIA"}));
        // Company 1 charges a 2% fine and 0.033% a day, the same rates the title cases below use
        // for fines and interest.
        par.row({int64_t(1), int64_t(6), int64_t(5), int64_t(3), int64_t(7), int64_t(8), int64_t(11), int64_t(12), 2.0, 0.033, 1.5, int64_t(0)});
        // Company 2 has 3 days of grace and no discount.
        par.row({int64_t(2), int64_t(6), int64_t(5), int64_t(3), int64_t(7), int64_t(8), int64_t(11), int64_t(12), 2.0, 0.04, 0.0, int64_t(3)});
        par.row({int64_t(3), int64_t(6), int64_t(5), int64_t(3), int64_t(7), int64_t(8), int64_t(11), int64_t(12), 1.0, 0.02, 2.0, int64_t(0)});
        // Company 100 has no fine, interest or discount, so its amounts stay at face value.
        par.row({int64_t(100), int64_t(6), int64_t(5), int64_t(3), int64_t(7), int64_t(8), int64_t(11), int64_t(12), 0.0, 0.0, 0.0, int64_t(0)});

        // Three users: one with access to every company and region, and two restricted by the link
        // tables that follow.
        Inserter fun(db, insertSql("VELTO_RH.FUNCIONARIO",
                                   {"CODIGO_FUNCIONARIO", "USERNAME", "NOME", "VISUALIZAR_REGIOES", "ACESSO_TODAS_EMPRESAS"}));
        fun.row({int64_t(1), std::string("VELTO"), std::string("ADMINISTRADOR DO SISTEMA"), int64_t(1), int64_t(1)});
        fun.row({int64_t(2), std::string("VENDEDOR"), std::string("VENDEDOR EXTERNO"), int64_t(0), int64_t(0)});
        fun.row({int64_t(3), std::string("GERENTE"), std::string("GERENTE FINANCEIRO"), int64_t(1), int64_t(0)});
        Inserter eu(db, insertSql("VELTO.EMPRESA_USUARIO", {"USUARIO", "CODIGO_EMPRESA"}));
        // VENDEDOR reaches companies 1 and 2, GERENTE companies 1 to 3; no user row links company
        // 100.
        for (int64_t c : {1, 2}) eu.row({std::string("VENDEDOR"), c});
        for (int64_t c : {1, 2, 3}) eu.row({std::string("GERENTE"), c});

        // ---------------------------------------------------------- reference tables
        Inserter reg(db, insertSql("VELTO_FIN.REGIAO_VENDA", {"SEQUENCIAL_REGIAO_VENDA", "NOME"}));
        // Region codes are the 1-based positions in this list, 1 to 5.
        const char* regioes[] = {"SUL", "SUDESTE", "NORDESTE", "CENTRO-OESTE", "NORTE"};
        for (int i = 0; i < 5; ++i) reg.row({int64_t(i + 1), std::string(regioes[i])});
        Inserter ru(db, insertSql("VELTO_FIN.REGIAO_USUARIO", {"SEQUENCIAL_REGIAO_VENDA", "USUARIO"}));
        // VENDEDOR sees only regions 1 and 2.
        ru.row({int64_t(1), std::string("VENDEDOR")});
        ru.row({int64_t(2), std::string("VENDEDOR")});

        // Agents, their grouping kind and their regions are filled in one loop, so agent codes are
        // 1 to 7 in each table.
        Inserter rep(db, insertSql("VELTO_FIN.REPRESENTANTE", {"CODIGO_REPRESENTANTE", "RAZAO_SOCIAL", "CGC_CPF"}));
        Inserter agr(db, insertSql("VELTO_VEN.AGRUPAMENTO_AGENTE", {"CODIGO_REPRESENTANTE", "TIPO_AGRUPAMENTO"}));
        Inserter rr(db, insertSql("VELTO_FIN.REGIAO_REPRESENTANTE", {"SEQUENCIAL_REGIAO_VENDA", "CODIGO_REPRESENTANTE"}));
        const char* agentes[] = {"JOÃO CARLOS REPRESENTAÇÕES", "MARIA SILVA VENDAS", "PAULO SOUZA REPRESENTAÇÕES",
                                 "ANA LIMA COMERCIAL", "CARLOS PEREIRA", "FERNANDA COSTA VENDAS", "ROBERTO ALVES"};
        // Must match the number of names in `agentes`, which the loop indexes as agentes[a - 1].
        const int nAgentes = 7;
        for (int a = 1; a <= nAgentes; ++a) {
            rep.row({int64_t(a), std::string(agentes[a - 1]), cnpj(44555000 + a, 1)});
            // Agents 1-2 get grouping 0 and 3-4 grouping 1.
            if (a <= 2) agr.row({int64_t(a), int64_t(0)});        // wholesale
            else if (a <= 4) agr.row({int64_t(a), int64_t(1)});   // retail
            // 5 to 7: no grouping
            if (a != 7) rr.row({int64_t((a - 1) % 5 + 1), int64_t(a)});  // agent 7 has no region
            // Agent 1 also covers region 2, so regions 1 and 2 each have two agents.
            if (a == 1) rr.row({int64_t(2), int64_t(a)});
        }

        Inserter tc(db, insertSql("VELTO_FIN.TIPO_CLIENTE", {"SEQUENCIAL_TIPO_CLIENTE", "CODIGO_TIPO_CLIENTE", "DESCRICAO"}));
        tc.row({int64_t(1), int64_t(10), std::string("ATACADISTA")});
        tc.row({int64_t(2), int64_t(20), std::string("VAREJISTA")});
        tc.row({int64_t(3), int64_t(30), std::string("CONSUMIDOR FINAL")});

        Inserter ban(db, insertSql("VELTO_FIN.BANCO", {"CODIGO_BANCO", "NOME"}));
        // Bank codes reused for drawing title and cheque banks and for the bank borderos.
        const std::vector<int64_t> bancos = {1, 104, 237, 341};
        ban.row({int64_t(1), std::string("BANCO DO BRASIL S.A.")});
        ban.row({int64_t(104), std::string("CAIXA ECONÔMICA FEDERAL")});
        ban.row({int64_t(237), std::string("BANCO BRADESCO S.A.")});
        ban.row({int64_t(341), std::string("ITAÚ UNIBANCO S.A.")});
        Inserter fac(db, insertSql("VELTO_FIN.FACTORING", {"CODIGO_FACTORING", "NOME"}));
        fac.row({int64_t(1), std::string("ALFA FOMENTO MERCANTIL LTDA")});
        fac.row({int64_t(2), std::string("SUL FACTORING S.A.")});

        Inserter esc(db, insertSql("VELTO_FIN.ESPECIE_COBRANCA", {"ID_ESPECIE_COBRANCA", "DESCRICAO"}));
        const char* cobr[] = {"CARTEIRA", "COBRANÇA BANCÁRIA", "DESCONTO DE DUPLICATAS", "BOLETO ELETRÔNICO"};
        for (int i = 0; i < 4; ++i) esc.row({int64_t(i + 1), std::string(cobr[i])});
        // Species codes 1 to 5; code 4 (CH) is kept off titles and given only to the post-dated
        // cheques.
        Inserter est(db, insertSql("VELTO_FIN.ESPECIE_TITULO", {"SEQUENCIAL_ESPECIE_TITULO", "CODIGO_ESPECIE", "DESCRICAO"}));
        const char* espc[][2] = {{"DM", "DUPLICATA MERCANTIL"}, {"DS", "DUPLICATA DE SERVIÇO"},
                                 {"NP", "NOTA PROMISSÓRIA"}, {"CH", "CHEQUE PRÉ-DATADO"}, {"BL", "BOLETO"}};
        for (int i = 0; i < 5; ++i) est.row({int64_t(i + 1), std::string(espc[i][0]), std::string(espc[i][1])});

        // Settlement kinds, each with a TIPO letter; code 6 is the one the instruction-based
        // settlements below use.
        Inserter tb(db, insertSql("VELTO_FIN.TIPO_BAIXA", {"CODIGO_TIPO_BAIXA", "DESCRICAO", "TIPO"}));
        tb.row({int64_t(1), std::string("RECEBIMENTO EM DINHEIRO"), std::string("D")});
        tb.row({int64_t(2), std::string("DEPÓSITO BANCÁRIO"), std::string("D")});
        tb.row({int64_t(3), std::string("LIQUIDAÇÃO POR FATURA"), std::string("F")});
        tb.row({int64_t(4), std::string("BAIXA POR CANCELAMENTO"), std::string("N")});
        tb.row({int64_t(5), std::string("CRÉDITO DE DEVOLUÇÃO"), std::string("CD")});
        tb.row({int64_t(6), std::string("BAIXA POR INSTRUÇÃO"), std::string("D")});
        // Receipts of the TipoBaixaInexistente case carry this code so that a join to TIPO_BAIXA
        // finds no row.
        const int64_t kTipoInexistente = 99;  // used by receipts, missing from TIPO_BAIXA

        // Instructions that change a title carry a modification kind, the field they change and
        // ATUALIZA_TITULO 1; the others leave those NULL and 0.
        Inserter ic(db, insertSql("VELTO_FIN.INSTRUCAO_COBRANCA",
                                  {"CODIGO_INSTRUCAO_COBRANCA", "DESCRICAO", "TIPO_MODIFICACAO", "CAMPO_MODIFICACAO", "ATUALIZA_TITULO"}));
        struct I { int64_t c; const char* d; const char* t; const char* f; int64_t a; };
        const I instr[] = {
            {1, "PROTESTAR", nullptr, nullptr, 0},
            {2, "ALTERAR VENCIMENTO", "A", "D", 1},
            {3, "CONCEDER ABATIMENTO", "A", "A", 1},
            {4, "CANCELAR ABATIMENTO", "S", "A", 1},
            {5, "ABATIMENTO INTEGRAL", "A", "A", 1},
            {6, "ABATIMENTO INTEGRAL - DEPÓSITO", "A", "A", 1},
            {7, "ABATIMENTO PARCIAL - DEPÓSITO", "A", "A", 1},
            {8, "BONIFICAÇÃO", nullptr, "A", 1},
            {9, "ACRÉSCIMO DE VALOR", "A", "V", 1},
            {10, "PEDIDO DE BAIXA", nullptr, nullptr, 0},
            {11, "CLASSIFICAÇÃO COM ENVIO", nullptr, nullptr, 0},
            {12, "CLASSIFICAÇÃO SEM ENVIO", nullptr, nullptr, 0},
        };
        // NULL kinds and fields are bound as SQL NULL, not as empty strings.
        for (const auto& i : instr)
            ic.row({i.c, std::string(i.d), i.t ? Val(std::string(i.t)) : Val(Null{}),
                    i.f ? Val(std::string(i.f)) : Val(Null{}), i.a});

        Inserter oc(db, insertSql("VELTO_GER.OBJETO_CUSTO", {"CODIGO_OBJETO_CUSTO", "DESCRICAO"}));
        oc.row({int64_t(10), std::string("ADMINISTRATIVO")});
        oc.row({int64_t(20), std::string("COMERCIAL")});
        oc.row({int64_t(30), std::string("INDUSTRIAL")});
        // Cost objects drawn for titles; about 8% of titles, and the SemObjetoCusto case, get
        // none.
        const std::vector<int64_t> objetos = {10, 20, 30};

        // Index 1 gets no movements below; only indices 2 and 3 have daily values.
        Inserter ind(db, insertSql("VELTO_FIN.INDICE", {"CODIGO_INDICE", "DESCRICAO"}));
        ind.row({int64_t(1), std::string("REAL")});
        ind.row({int64_t(2), std::string("DÓLAR COMERCIAL")});
        ind.row({int64_t(3), std::string("IGP-M")});
        // Quotations for 481 days, from 420 days before the reference day to 60 days after it.
        Inserter mov(db, insertSql("VELTO_FIN.MOVIMENTO_INDICE", {"CODIGO_INDICE", "DATA", "VALOR"}));
        for (int k = -420; k <= 60; ++k) {
            double day = REF + k;
            // fmod keeps the day's fraction out of the weekday, and the reference day is whole, so
            // weekday is 0 to 6.
            int weekday = static_cast<int>(std::fmod(day + 6, 7));  // 0 = Sunday (day 1 = 31/12/1899, a Sunday)
            // Index 2 has no row on Saturdays and Sundays, so a lookup for those days finds none
            // for it.
            if (weekday != 0 && weekday != 6) {  // the dollar is quoted on working days only
                // Starts at 5.0 on the first day, swings by up to 0.25 and drifts up 0.0004 a day;
                // rounded to 4 decimals.
                double v = 5.0 + 0.25 * std::sin((k + 420) / 23.0) + (k + 420) * 0.0004;
                mov.row({int64_t(2), day, std::round(v * 10000.0) / 10000.0});
            }
            // Compounds 0.018% a day from 1.0 on the first day; rounded to 6 decimals.
            double igp = std::pow(1.00018, k + 420);
            mov.row({int64_t(3), day, std::round(igp * 1000000.0) / 1000000.0});
        }

        // Eight borderos: 1-4 of company 1 and 5-8 of company 2, dated 80 to 10 days before the
        // reference day.
        Inserter bor(db, insertSql("VELTO_FIN.BORDERO",
                                   {"SEQUENCIAL_BORDERO", "CODIGO_EMPRESA", "CODIGO_CARTEIRA", "TAXA", "CODIGO_BANCO", "CODIGO_FACTORING", "DATA"}));
        const int nBorderos = 8;
        for (int b = 1; b <= nBorderos; ++b) {
            // Odd borderos are bank ones, even ones factoring; the BorderoBanco and
            // BorderoFactoring cases below draw only odd and only even numbers.
            bool factoring = b % 2 == 0;
            // Odd b picks bancos[b % 4]: 1 and 5 get bank 104, 3 and 7 get 341; factoring 2 goes
            // to 4 and 8, factoring 1 to 2 and 6.
            bor.row({int64_t(b), int64_t(b <= 4 ? 1 : 2), int64_t((b - 1) % 3 + 1), 1.5 + 0.25 * b,
                     factoring ? Val(Null{}) : Val(bancos[size_t(b) % bancos.size()]),
                     factoring ? Val(int64_t(b % 4 == 0 ? 2 : 1)) : Val(Null{}), REF - 90 + 10.0 * b});
        }

        // Every company gets the same four accounts, including the two the accounting postings
        // below use.
        Inserter pc(db, insertSql("VELTO_FIS.PLANO_CONTAS", {"CODIGO_EMPRESA", "CONTA", "DESCRICAO"}));
        for (const auto& e : empresas) {
            pc.row({e.code, std::string("1.1.1.01"), std::string("CAIXA")});
            pc.row({e.code, std::string("1.1.2.01"), std::string("CLIENTES")});
            pc.row({e.code, std::string("3.1.1.01"), std::string("RECEITA DE VENDAS")});
            pc.row({e.code, std::string("4.1.2.05"), std::string("DESCONTOS CONCEDIDOS")});
        }

        // ---------------------------------------------------------- clients
        const int64_t nClientes = std::max<int64_t>(40, o.titles / 15);
        // Client and entity share the same code, one entity per client.
        Inserter ent(db, insertSql("VELTO_VEN.ENTIDADE", {"ID_ENTIDADE", "NOME", "CONTATO"}));
        Inserter cli(db, insertSql("VELTO_FIN.CLIENTE",
                                   {"CODIGO_CLIENTE", "ID_ENTIDADE", "RAZAO_SOCIAL", "NOME_FANTAZIA", "FONE", "CGC", "CGC_MATRIZ",
                                    "SEQUENCIAL_REGIAO_VENDA", "SEQUENCIAL_TIPO_CLIENTE", "CODIGO_REPRESENTANTE", "LIMITE_CREDITO"}));
        Inserter cr(db, insertSql("VELTO_FIN.CLIENTE_REPRESENTANTE", {"CODIGO_CLIENTE", "CODIGO_REPRESENTANTE"}));
        const std::vector<std::string> ramos = {"SUPERMERCADO", "COMERCIAL", "DISTRIBUIDORA", "FARMÁCIA", "PADARIA",
                                                "MERCADINHO", "ATACADÃO", "LOJA", "EMPÓRIO", "AÇOUGUE"};
        const std::vector<std::string> nomes = {"SÃO JOSÉ", "BOA VISTA", "PRIMAVERA", "CENTRAL", "DO POVO", "IPIRANGA",
                                                "ESPERANÇA", "BELA VISTA", "SANTA LUZIA", "NOVA ERA", "PARAÍSO", "ESTRELA"};
        const std::vector<std::string> contatos = {"JOSÉ", "MARIA", "ANTÔNIO", "FRANCISCA", "PEDRO", "LÚCIA", "MARCOS", "JULIANA"};
        // The agent is kept so that titles and cheques drawn for a client carry the client's
        // agent.
        struct Cliente { int64_t code; std::optional<int64_t> agente; };
        std::vector<Cliente> clientes;
        // Name and CNPJ of the latest head office; branches copy them, and a branch always follows
        // its head office in the cycle of four.
        std::string cgcMatriz;
        std::string nomeMatriz;
        // 100,000 titles give max(40, 6666) = 6666 clients, so each client has about 15 titles.
        for (int64_t c = 1; c <= nClientes; ++c) {
            // c = 1 is a head office, 2 and 3 its branches, 4 independent, and the cycle repeats.
            int kind = static_cast<int>((c - 1) % 4);  // 0 head office, 1-2 its branches, 3 independent
            std::string nome, cgc, matriz;
            Val limite = Null{};
            if (kind == 0 || kind == 3) {
                nome = rng.pick(ramos) + " " + rng.pick(nomes) + (rng.chance(50) ? " LTDA" : " ME");
                // Multiplication and % come before +, so the root lies in 20000000 to 89999999 and
                // always has 8 digits.
                cgc = cnpj(20000000 + c * 7919 % 70000000, 1);
                matriz = cgc;
                if (kind == 0) {
                    cgcMatriz = cgc;
                    nomeMatriz = nome;
                }
                // Credit limit of 50,000.00 to 500,000.00, drawn in steps of 1,000.00.
                limite = money(rng.range(50, 500) * 100000);
                // c % 4 == 3 and c % 8 == 7 hold for c = 7, 15, 23, so every second independent
                // client is a person.
                if (kind == 3 && c % 8 == 7) {  // a person: CPF, no head office, no limit
                    char cpf[16];
                    // 10^10 plus a value below 89999999999 always has 11 digits.
                    std::snprintf(cpf, sizeof cpf, "%011lld", static_cast<long long>(10000000000LL + c * 104729 % 89999999999LL));
                    cgc = cpf;
                    matriz.clear();
                    limite = Null{};
                }
            } else {
                // Branches are named and numbered after their head office: kind 1 becomes branch
                // 0002, kind 2 branch 0003.
                nome = nomeMatriz + " - FILIAL " + std::to_string(kind);
                cgc = cgcMatriz.substr(0, 8);
                cgc = cnpj(std::stoll(cgc), kind + 1);
                matriz = cgcMatriz;  // branches take their head office's limit
            }
            std::optional<int64_t> regiao;
            // Every tenth client (c % 10 == 9) has no region; the others get (c * 3) % 5 + 1.
            if (c % 10 != 9) regiao = (c * 3) % 5 + 1;
            std::optional<int64_t> agente;
            // Region r gives agent r, region 1 with c divisible by 3 gives agent 6, and no region
            // gives 7; every eleventh client has no agent.
            if (c % 11 != 10) agente = regiao ? ((*regiao - 1) % 6) + 1 + ((c % 3 == 0 && *regiao == 1) ? 5 : 0) : 7;
            // Caps the agent at 6, so a client without a region ends with agent 6: c = 9 has no
            // region and gets agent 6.
            if (agente && *agente > 6) agente = 6;
            std::optional<int64_t> tipo;
            // Every thirteenth client has no client type.
            if (c % 13 != 12) tipo = c % 3 + 1;
            char fone[48];
            // Phone in the form (DD) 3XXX-XXXX, each part zero-padded.
            std::snprintf(fone, sizeof fone, "(%02lld) 3%03lld-%04lld", static_cast<long long>(rng.range(11, 99)),
                          static_cast<long long>(rng.range(0, 999)), static_cast<long long>(rng.range(0, 9999)));
            ent.row({c, nome, rng.pick(contatos) + " - FINANCEIRO"});
            // The trade name is the first word of the name; with no space the whole name is kept.
            cli.row({c, c, nome, nome.substr(0, nome.find(' ')), std::string(fone), cgc,
                     matriz.empty() ? Val(Null{}) : Val(matriz), opt(regiao), opt(tipo), opt(agente), limite});
            if (agente) cr.row({c, *agente});
            // Every fifth client gets a second agent: 2 when its own agent is 1, otherwise 1, so
            // the pair never repeats.
            if (c % 5 == 0) cr.row({c, int64_t(agente && *agente == 1 ? 2 : 1)});
            clientes.push_back({c, agente});
        }
        sum.clients = nClientes;

        // ---------------------------------------------------------- titles
        Inserter tit(db, insertSql("VELTO_FIN.TITULO_RECEBER",
                                   {"SEQUENCIAL_TITULO_RECEBER", "SEQUENCIAL_ESPECIE_TITULO", "NUMERO_TITULO", "CODIGO_EMPRESA",
                                    "CODIGO_EMPRESA_LOCAL", "DATA_EMISSAO", "DATA_VENCIMENTO", "DATA_VENCIMENTO_ORIGINAL",
                                    "CODIGO_BANCO", "CODIGO_CLIENTE", "CODIGO_REPRESENTANTE", "ID_ESPECIE_COBRANCA", "VALOR",
                                    "SEQUENCIAL_BORDERO", "CODIGO_OBJETO_CUSTO", "CODIGO_INDICE", "DATA_BAIXA",
                                    "DATA_BAIXA_PERDA", "ORIGEM", "CODIGO_TIPO_BAIXA"}));
        // The three receipt tables share one column list, so receber() can write to any of them.
        const std::vector<std::string> cols = {"SEQUENCIAL_TITULO_RECEBER", "DATA", "CODIGO_TIPO_BAIXA", "VALOR_BRUTO",
                                               "ACRESCIMO1", "ACRESCIMO2", "DESCONTO1", "DESCONTO2", "VALOR_LIQUIDO"};
        Inserter rt(db, insertSql("VELTO_FIN.RECEBIMENTO_TITULO", cols));
        Inserter rc(db, insertSql("VELTO_FIN.RECEBIMENTO_TITULO_CHEQUE", cols));
        Inserter rf(db, insertSql("VELTO_FIN.RECEBIMENTO_FATURA", cols));
        Inserter it(db, insertSql("VELTO_FIN.INSTRUCAO_TITULO",
                                  {"SEQUENCIAL_TITULO_RECEBER", "DATA", "CODIGO_INSTRUCAO_COBRANCA", "COMPLEMENTO", "OBSERVACAO"}));
        Inserter ns(db, insertSql("VELTO_MAT.NOTA_SAIDA",
                                  {"SEQUENCIAL_NOTA_SAIDA", "CODIGO_EMPRESA", "NUMERO_NOTA", "DATA_EMISSAO", "VALOR", "SITUACAO"}));
        Inserter rel(db, insertSql("VELTO_FIN.RELACIONAMENTO_TITULO_RECEBER", {"SEQUENCIAL_TITULO_RECEBER", "SEQUENCIAL_NOTA_SAIDA"}));

        // Cents as a decimal text, e.g. 12345 gives "123.45" and 5 gives "0.05"; used as
        // instruction complements.
        auto amountText = [](int64_t cents) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%lld.%02lld", static_cast<long long>(cents / 100), static_cast<long long>(cents % 100));
            return std::string(buf);
        };
        // Title origins; only 'F' titles get an outgoing note and a link to it.
        const std::string origens = "ATODFP";
        const int nCasos = CasoCount;
        int64_t notaSeq = 0;
        // Note numbers start after 100000: the first note is 100001.
        int64_t numeroNota = 100000;

        for (int64_t seq = 1; seq <= o.titles; ++seq) {
            int caso;
            // The first 111 titles cycle through the cases in enum order, so seq 38 is Aberto
            // again.
            if (seq <= 3 * nCasos) {
                caso = static_cast<int>((seq - 1) % nCasos);
            } else {
                int r = static_cast<int>(rng.range(1, 100));
                // Weights out of 100: Aberto 30, Vencido 15, ParcialRT 10, PagoRTAtraso 15, early
                // payment 8, five each for cheque-and-cash and invoice, 2 each for two receipts
                // and partial rebate, 1 each for the next six cases, and 2 for PagoNoVencimento.
                caso = r <= 30 ? Aberto : r <= 45 ? Vencido : r <= 55 ? ParcialRT : r <= 70 ? PagoRTAtraso
                     : r <= 78 ? PagoRTAntecipadoDesconto : r <= 83 ? PagoRCeRT : r <= 88 ? PagoRFFatura
                     : r <= 90 ? DoisRecebimentosAberto : r <= 92 ? AbatimentoParcial : r <= 93 ? BaixaInstrucaoIntegral
                     : r <= 94 ? BaixaPerda : r <= 95 ? BorderoBanco : r <= 96 ? BorderoFactoring
                     : r <= 97 ? Indice2 : r <= 98 ? NotaCancelada : PagoNoVencimento;
            }
            int r = static_cast<int>(rng.range(1, 100));
            // Draws company 1, 2, 3 or 100 with weights 45, 35, 15 and 5.
            int64_t empresa = r <= 45 ? 1 : r <= 80 ? 2 : r <= 95 ? 3 : 100;
            std::optional<int64_t> local = empresa;
            // For 15% of titles the local company differs: company 1 becomes 2, any other becomes
            // 1.
            if (rng.chance(15)) local = empresa == 1 ? 2 : 1;
            if (caso == SemEmpresaLocal) local.reset();
            // The fixed titles cycle through the six origins; the others are 'F' 60% of the time,
            // otherwise any origin, 'F' included.
            char origem = seq <= 3 * nCasos ? origens[static_cast<size_t>(seq % 6)]
                                            : (rng.chance(60) ? 'F' : origens[static_cast<size_t>(rng.range(0, 5))]);
            // Cancelled and returned-note cases must have a note, so they are forced to origin
            // 'F'.
            if (caso == NotaCancelada || caso == NotaDevolvida) origem = 'F';
            // A client is drawn for every title, even for SemCliente, so the draws after it stay
            // in the same order.
            const Cliente& cl = clientes[static_cast<size_t>(rng.range(0, nClientes - 1))];
            std::optional<int64_t> cliente = cl.code;
            std::optional<int64_t> agente = cl.agente;
            if (caso == SemCliente) {
                cliente.reset();
                // A title without a client still names agent 3.
                agente = 3;
            }
            int64_t especie = rng.range(1, 5);
            // Drawing 4 is turned into 1, so code 1 comes out 40% of the time and 4 never on a
            // title.
            if (especie == 4) especie = 1;  // cheques are their own table
            std::optional<int64_t> cobranca = rng.range(1, 4);
            if (caso == SemEspecieCobranca) cobranca.reset();
            std::optional<int64_t> banco = rng.pick(bancos);
            // 5% of titles have no bank.
            if (rng.chance(5)) banco.reset();
            std::optional<int64_t> objeto = rng.pick(objetos);
            if (caso == SemObjetoCusto || rng.chance(8)) objeto.reset();
            int64_t indice = caso == Indice2 ? 2 : caso == Indice3 ? 3 : 1;
            // Face value in cents: index 1 gives 100.00 to 20000.99, other indices whole values of
            // 50.00 to 2000.00.
            int64_t face = indice == 1 ? rng.range(100, 20000) * 100 + rng.range(0, 99) : rng.range(50, 2000) * 100;

            // Titles are entered as they are issued, so past the fixed cases the sequence follows
            // the issue date (within a few days): 360 days before the reference day for the
            // first, 5 days before it for the last. Days still spread evenly over the year.
            const int64_t sorteio = rng.range(5, 360);
            // The fixed cases keep the uniform draw of 5 to 360 days.
            int64_t diasAntes = sorteio;
            if (seq > 3 * nCasos) {
                const int64_t n = o.titles - 3 * nCasos;
                const int64_t k = seq - 3 * nCasos - 1;
                // With 100,000 titles n is 99889: the first ranked title is 360 days back, the
                // middle about 182, the last 5, each moved by -3 to +3 days within 5..360.
                diasAntes = std::clamp<int64_t>(360 - (k * 356) / n + sorteio % 7 - 3, 5, 360);
            }
            double emissao = REF - static_cast<double>(diasAntes);
            // The EmissaoFutura case is issued 1 to 20 days after the reference day.
            if (caso == EmissaoFutura) emissao = REF + rng.range(1, 20);
            // Due 15 to 120 days after issue, before the case adjustments.
            double vencimento = emissao + rng.range(15, 120);
            // Overdue cases are made due 5 to 60 days before the reference day, if not already
            // earlier.
            if (caso == Vencido || caso == PagoRTAtraso) vencimento = std::min(vencimento, REF - rng.range(5, 60));
            // Open titles are made due 1 to 45 days after the reference day, if not already later.
            if (caso == Aberto) vencimento = std::max(vencimento, REF + rng.range(1, 45));
            // Equal to the due date except in AlteracaoVencimento.
            double vencOriginal = vencimento;
            std::optional<int64_t> bordero;
            // Draws 1, 3, 5 or 7: the bank borderos.
            if (caso == BorderoBanco) bordero = 2 * rng.range(0, 3) + 1;
            // Draws 2, 4, 6 or 8: the factoring borderos.
            if (caso == BorderoFactoring) bordero = 2 * rng.range(1, 4);
            std::optional<double> baixa, perda;
            // Stays 0, not NULL, on titles no case settles.
            int64_t tipoBaixa = 0;
            int64_t pago = 0;
            std::string numero = std::to_string(100000 + seq) + "/" + std::to_string(rng.range(1, 3));

            // The net value is gross + both additions - both discounts: 1000.00 with 3.30 and
            // 20.00 added gives 1023.30.
            auto receber = [&](Inserter& ins, double data, std::optional<int64_t> tipo, int64_t bruto,
                               int64_t acr1, int64_t acr2, int64_t desc1, int64_t desc2) {
                ins.row({seq, data, opt(tipo), money(bruto), money(acr1), money(acr2), money(desc1), money(desc2),
                         money(bruto + acr1 + acr2 - desc1 - desc2)});
                ++sum.receipts;
                pago += bruto;
            };
            auto instrucao = [&](double data, int64_t codigo, const Val& complemento, const std::string& obs) {
                it.row({seq, data, codigo, complemento, obs});
                ++sum.instructions;
            };
            // Marks the title settled on `data` with settlement kind `tipo`, written to the title
            // row.
            auto quitar = [&](double data, int64_t tipo) {
                baixa = data;
                tipoBaixa = tipo;
            };
            // 0.033% a day after the due date, rounded to whole cents: 1000.00 paid 10 days late
            // adds 3.30; on or before the due date it adds 0.
            auto juros = [&](int64_t valor, double data) {
                int64_t dias = static_cast<int64_t>(data - vencimento);
                return dias > 0 ? std::llround(valor * 0.00033 * dias) : 0;
            };
            // Receipt dates never pass the reference day, except the one future receipt.
            auto ateRef = [&](double d) { return std::min(d, REF); };

            switch (caso) {
            // Receives 20% to 60% of face and leaves the title unsettled, so it stays partly open.
            case ParcialRT: {
                double d = ateRef(emissao + rng.range(1, 30));
                receber(rt, d, int64_t(1), face * rng.range(20, 60) / 100, 0, 0, 0, 0);
                break;
            }
            case PagoRTAtraso: {
                // The due date is at least 5 days before the reference day, so the payment is 1 to
                // 30 days late unless capped at the reference day.
                double d = ateRef(vencimento + rng.range(1, 30));
                // Full face plus late interest and a 2% fine, e.g. 40.00 on 2000.00.
                receber(rt, d, int64_t(rng.range(1, 2)), face, juros(face, d), std::llround(face * 0.02), 0, 0);
                quitar(d, 1);
                break;
            }
            case PagoRTAntecipadoDesconto: {
                // Paid 1 to 10 days before due, but no later than 30 days after issue, with a 1.5%
                // discount: 15.00 on 1000.00.
                double d = ateRef(std::min(vencimento - rng.range(1, 10), emissao + 30));
                int64_t desc = std::llround(face * 0.015);
                receber(rt, d, int64_t(2), face, 0, 0, desc, 0);
                quitar(d, 2);
                break;
            }
            case PagoNoVencimento: {
                // Paid on the due date, or on the reference day when the due date lies after it.
                double d = ateRef(vencimento);
                receber(rt, d, int64_t(2), face, 0, 0, 0, 0);
                quitar(d, 2);
                break;
            }
            case PagoRCeRT: {
                double d1 = ateRef(emissao + rng.range(1, 20));
                // Half by cheque and the rest in cash; an odd face of 10001 cents splits into 5000
                // and 5001.
                int64_t parte = face / 2;
                receber(rc, d1, int64_t(1), parte, 0, 0, 0, 0);
                // The second receipt never precedes the first; interest applies only to that part.
                double d2 = ateRef(std::max(d1, vencimento + rng.range(-5, 20)));
                receber(rt, d2, int64_t(1), face - parte, juros(face - parte, d2), 0, 0, 0);
                quitar(d2, 1);
                break;
            }
            case PagoRFFatura:
            case PagoRFCredito: {
                // Paid through the invoice table within 10 days of the due date; settlement kind 3
                // or 5 matches the receipt's.
                double d = ateRef(vencimento + rng.range(-10, 10));
                receber(rf, d, int64_t(caso == PagoRFFatura ? 3 : 5), face, 0, 0, 0, 0);
                quitar(d, caso == PagoRFFatura ? 3 : 5);
                break;
            }
            case CanceladoRF:
            case CanceladoRT: {
                // Cancellation: the principal leaves the ledger, no money comes in.
                double d = ateRef(emissao + rng.range(2, 20));
                // Gross and first discount are both the face, so the net value written is 0.
                receber(caso == CanceladoRF ? rf : rt, d, int64_t(4), face, 0, 0, face, 0);
                quitar(d, 4);
                break;
            }
            case TipoBaixaInexistente: {
                double d = ateRef(emissao + rng.range(2, 20));
                // A third of face under a settlement code missing from TIPO_BAIXA; the title stays
                // open.
                receber(rt, d, kTipoInexistente, face / 3, 0, 0, 0, 0);
                break;
            }
            case TipoBaixaNulo: {
                double d = ateRef(emissao + rng.range(2, 20));
                // A quarter of face in the cheque receipt table with a NULL settlement kind; the
                // title stays open.
                receber(rc, d, std::nullopt, face / 4, 0, 0, 0, 0);
                break;
            }
            case BaixaInstrucaoIntegral:
            case BaixaInstrucaoDeposito: {
                double d = ateRef(vencimento + rng.range(-10, 15));
                // Settled by instruction 5 or 6 with the full face as complement and no receipt
                // row.
                instrucao(d, caso == BaixaInstrucaoIntegral ? 5 : 6, Val(amountText(face)),
                          "ABATIMENTO INTEGRAL CONCEDIDO AO CLIENTE");
                quitar(d, 6);
                break;
            }
            case BaixaSemInstrucao: {
                double d = ateRef(vencimento + rng.range(1, 15));
                // A bank write-off request 3 days before a kind 6 settlement; it carries no
                // amount.
                instrucao(d - 3, 10, Val(Null{}), "PEDIDO DE BAIXA AO BANCO");
                quitar(d, 6);
                break;
            }
            // Two quarters received through two tables, leaving half of face open.
            case DoisRecebimentosAberto: {
                double d1 = ateRef(emissao + rng.range(1, 10));
                receber(rt, d1, int64_t(1), face / 4, 0, 0, 0, 0);
                double d2 = ateRef(d1 + rng.range(1, 10));
                receber(rf, d2, int64_t(3), face / 4, 0, 0, 0, 0);
                break;
            }
            case AbatimentoParcial: {
                double d = ateRef(emissao + rng.range(1, 20));
                // Rebate of 10% through instruction 3, then instruction 4 on the same field with
                // half of it two days later.
                int64_t ab = face / 10;
                instrucao(d, 3, Val(amountText(ab)), "ABATIMENTO POR AVARIA NA MERCADORIA");
                instrucao(ateRef(d + 2), 4, Val(amountText(ab / 2)), "ABATIMENTO REVISTO PELO COMERCIAL");
                break;
            }
            case AbatimentoIntegralComDesconto: {
                double d = ateRef(vencimento);
                // Instruction 5 records 20% of face, and the receipt takes the same 20% as a
                // discount, so 80% is received.
                int64_t ab = face / 5;
                instrucao(d, 5, Val(amountText(ab)), "ABATIMENTO CONCEDIDO NO RECEBIMENTO");
                receber(rt, d, int64_t(2), face, 0, 0, ab, 0);
                quitar(d, 2);
                break;
            }
            case AcrescimoValor: {
                double d = ateRef(emissao + 5);
                // Instruction 9, whose field is "V", with 5% of face; no receipt.
                instrucao(d, 9, Val(amountText(face / 20)), "REAJUSTE CONTRATUAL");
                break;
            }
            case AlteracaoVencimento: {
                // The original due date lies 15 days before the current one, matching the "+15
                // DIAS" instruction 2 (field "D").
                vencOriginal = vencimento - 15;
                char texto[16];
                int y, m, dd;
                (void)y; (void)m; (void)dd;
                std::snprintf(texto, sizeof texto, "+15 DIAS");
                instrucao(emissao + 3, 2, Val(std::string(texto)), "PRORROGAÇÃO DE VENCIMENTO");
                break;
            }
            case BaixaPerda:
                // Lost 90 days after the due date, or the day before the reference day when that
                // would come later; no receipt.
                perda = ateRef(vencimento + 90 > REF ? REF - 1 : vencimento + 90);
                break;
            case RecebimentoFuturo: {
                // The one case whose receipt and settlement fall after the reference day, 1 to 15
                // days later.
                double d = REF + rng.range(1, 15);
                receber(rt, d, int64_t(2), face, 0, 0, 0, 0);
                quitar(d, 2);
                break;
            }
            case AbatimentoDeposito: {
                double d = ateRef(emissao + rng.range(1, 20));
                // Instruction 7 with an eighth of face.
                instrucao(d, 7, Val(amountText(face / 8)), "ABATIMENTO COM DEPÓSITO IDENTIFICADO");
                break;
            }
            case Bonificacao: {
                double d = ateRef(emissao + rng.range(1, 20));
                // Instruction 8 with 5% of face.
                instrucao(d, 8, Val(amountText(face / 20)), "BONIFICAÇÃO COMERCIAL");
                break;
            }
            case Classificacao:
                // Three instructions on the three days after issue, none changing the title.
                instrucao(ateRef(emissao + 1), 11, Val(Null{}), "ENVIADO À COBRANÇA");
                instrucao(ateRef(emissao + 2), 12, Val(Null{}), "CLASSIFICADO SEM ENVIO");
                instrucao(ateRef(emissao + 3), 1, Val(Null{}), "PROTESTAR APÓS 5 DIAS");
                break;
            // The remaining cases differ only in the fields set above and write no receipt or
            // instruction.
            default:
                break;
            }
            (void)pago;

            // Optional fields go in as NULL when absent; the settlement kind is 0 on unsettled
            // titles.
            tit.row({seq, especie, numero, empresa, opt(local), emissao, vencimento, vencOriginal, opt(banco), opt(cliente),
                     opt(agente), opt(cobranca), money(face), opt(bordero), opt(objeto), indice, optd(baixa), optd(perda),
                     std::string(1, origem), tipoBaixa});
            if (origem == 'F') {
                ++notaSeq;
                // Note status C for cancelled, R for returned, N otherwise; value and date are the
                // title's.
                std::string situacao = caso == NotaCancelada ? "C" : caso == NotaDevolvida ? "R" : "N";
                ns.row({notaSeq, empresa, ++numeroNota, emissao, money(face), situacao});
                rel.row({seq, notaSeq});
            }
            // Reported every 10,000 titles; the final call below also reports completion when the
            // count is not a multiple.
            if (o.progress && seq % 10000 == 0) o.progress(seq, o.titles);
        }
        sum.titles = o.titles;

        // ---------------------------------------------------------- post-dated cheques
        // Their numbers continue the titles' series, so no cheque number names a title.
        Inserter ch(db, insertSql("VELTO_FIN.CHEQUE_PRE",
                                  {"SEQUENCIAL_CHEQUE_PRE", "NUMERO_CHEQUE", "CODIGO_EMPRESA", "CODIGO_EMPRESA_LOCAL", "DATA",
                                   "VENCIMENTO", "VENCIMENTO_ORIGINAL", "CODIGO_BANCO", "CODIGO_CLIENTE", "CODIGO_REPRESENTANTE",
                                   "VALOR", "SEQUENCIAL_BORDERO_CHEQUE", "SEQUENCIAL_ESPECIE_TITULO", "CODIGO_INDICE",
                                   "DATA_BAIXA", "DATA_BAIXA_PERDA"}));
        // 100,000 titles give 4000 cheques; never fewer than 30.
        const int64_t nCheques = std::max<int64_t>(30, o.titles / 25);
        for (int64_t k = 1; k <= nCheques; ++k) {
            int64_t seq = o.titles + k;
            // k % 10: 0-5 open, 6-7 cleared, 8 lost, 9 in bordero 2.
            int estado = static_cast<int>(k % 10);  // 0-5 open, 6-7 cleared, 8 lost, 9 in a bordero
            int64_t empresa = k % 3 == 0 ? 2 : 1;
            const Cliente& cl = clientes[static_cast<size_t>(rng.range(0, nClientes - 1))];
            double data = REF - rng.range(1, 60);
            // Cleared cheques fall due 5 to 40 days after their date, the others 10 to 120.
            double venc = estado == 6 || estado == 7 ? data + rng.range(5, 40) : data + rng.range(10, 120);
            // Cleared cheques are due at the latest two days before the reference day, so the
            // settlement the next day never passes it.
            if (estado == 6 || estado == 7) venc = std::min(venc, REF - 2);
            std::optional<double> baixa, perda;
            if (estado == 6 || estado == 7) baixa = venc + 1;
            // Loss 5 days after the due date, capped at the reference day.
            if (estado == 8) perda = std::min(venc + 5, REF);
            // Species 4, the one titles never get, and index 1; cheques carry the drawn client's
            // agent.
            ch.row({seq, 500000 + k, empresa, empresa, data, venc, venc, rng.pick(bancos), cl.code, opt(cl.agente),
                    money(rng.range(50, 5000) * 100), estado == 9 ? Val(int64_t(2)) : Val(Null{}), int64_t(4),
                    int64_t(1), optd(baixa), optd(perda)});
        }
        sum.cheques = nCheques;

        // ---------------------------------------------------------- accounting postings
        Inserter lc(db, insertSql("VELTO_FIS.LANCAMENTO_CONTABIL",
                                  {"CODIGO_EMPRESA", "DATA", "CHAVE", "ESPECIE", "DOCUMENTO", "CONTA_DEBITO", "CONTA_CREDITO", "VALOR"}));
        // Five postings of company 1 on the 5 days before the reference day, 100.00 to 500.00,
        // between the two accounts created above.
        for (int64_t k = 1; k <= 5; ++k)
            lc.row({int64_t(1), REF - k, k, std::string("DM"), std::to_string(100000 + k), std::string("1.1.1.01"),
                    std::string("1.1.2.01"), money(10000 * k)});

        // Set only when a password is given; a failure throws and rolls everything back.
        if (!o.rolePassword.empty() && setRolePassword(db, "VELTO_USER", o.rolePassword) != SQLITE_OK)
            throw Fail{sqlite3_errmsg(db)};
        // Final progress call with the full count.
        if (o.progress) o.progress(o.titles, o.titles);
    } catch (const Fail& f) {
        // The Inserters' statements were finalized while the exception unwound out of the try
        // block, so none is left active when the rollback runs.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (error) *error = f.message;
        return false;
    }
    // The try block has ended, so every Inserter is already destroyed and its statement finalized
    // before the commit.
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, &msg) != SQLITE_OK) {
        if (error) *error = msg ? msg : "COMMIT failed";
        sqlite3_free(msg);
        // Rolls back so that a failed commit leaves no transaction open.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    // The summary reaches the caller only after the data is committed.
    if (summary) *summary = sum;
    return true;
}

}  // namespace velto
