// The default demo must hold rows for every case the report distinguishes.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "demo_generator.h"
#include "velto_routines.h"
#include "velto_schema.h"

namespace {

// An in-memory database with the routines registered under "VELTO", then the schema created.
// Failures are reported as test failures, but the handle is returned anyway.
sqlite3* freshDb()
{
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    EXPECT_EQ(velto::registerRoutines(db, "VELTO"), SQLITE_OK);
    EXPECT_EQ(velto::createSchema(db), SQLITE_OK);
    return db;
}

// Runs sql and returns the first column of its first row as a double. ?1 is always bound to the
// demo reference date; a query without parameters simply ignores the bind. The result is -1 when
// preparing fails or no row comes back, and only then is err filled. A NULL result, such as SUM
// over no rows, reads as 0.
double scalar(sqlite3* db, const std::string& sql, std::string* err = nullptr)
{
    sqlite3_stmt* st = nullptr;
    double v = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_double(st, 1, velto::demoReferenceDate());
        if (sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_double(st, 0);
    }
    if (v < 0 && err) *err = sqlite3_errmsg(db);
    // sqlite3_finalize accepts a null statement, so a failed prepare needs no separate path.
    sqlite3_finalize(st);
    return v;
}

// A suite fixture: the demo is generated once in SetUpTestSuite with default options and role
// password "demo-test", and closed in TearDownTestSuite. Tests of the suite share the same
// database, so any test that writes must leave it as it found it.
class DemoData : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = freshDb();
        velto::DemoOptions o;
        o.rolePassword = "demo-test";
        std::string err;
        // The result and message are stored instead of asserted, so each test reports the
        // generator's error through ASSERT_TRUE(ok) << error.
        ok = velto::generateDemo(db, o, &summary, &err);
        error = err;
    }
    static void TearDownTestSuite() { sqlite3_close(db); }
    static sqlite3* db;
    static bool ok;
    static std::string error;
    static velto::DemoSummary summary;
};
sqlite3* DemoData::db = nullptr;
bool DemoData::ok = false;
std::string DemoData::error;
velto::DemoSummary DemoData::summary;

// One case the demo must contain: sql counts its rows, and the count must reach atLeast.
struct Kind {
    const char* name;
    const char* sql;  // a count; ?1 is the reference day
    int atLeast;
};

class DemoKinds : public DemoData, public ::testing::WithParamInterface<Kind> {};

// COUNT is never negative, so a result below zero means the query itself failed. The first
// assertion thus separates a broken query from too few rows.
TEST_P(DemoKinds, HasRows)
{
    ASSERT_TRUE(ok) << error;
    std::string err;
    double n = scalar(db, GetParam().sql, &err);
    ASSERT_GE(n, 0) << err;
    EXPECT_GE(n, GetParam().atLeast) << GetParam().sql;
}

// The tables are written as single quoted identifiers containing a dot, and T aliases the ledger
// table. ABERTO is the open-value function, called as ABERTO(title, ?1) for the amount still open
// on the reference day.
#define T "\"VELTO_FIN.TITULO_RECEBER\" T"
#define ABERTO "\"VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO\""
// Example: chequeNumbersNameNoTitle yields 1 - COUNT(*), which is at least 1 only when the join
// finds no title whose sequence number equals a cheque's, so the two numberings never collide.
// Both macros are undefined right after the list so the one-letter T cannot rewrite later code.
INSTANTIATE_TEST_SUITE_P(
    Default, DemoKinds,
    ::testing::Values(
        Kind{"companies", "SELECT COUNT(*) FROM \"VELTO_FIS.EMPRESA\" WHERE hex(substr(LOGOTIPO, 1, 2)) = '424D' AND length(LOGOTIPO) > 54", 3},
        Kind{"companyCodeOver99", "SELECT COUNT(*) FROM \"VELTO_FIS.EMPRESA\" WHERE CODIGO_EMPRESA >= 100", 1},
        Kind{"localCompanyDiffers", "SELECT COUNT(*) FROM " T " WHERE CODIGO_EMPRESA_LOCAL <> CODIGO_EMPRESA", 1},
        Kind{"noLocalCompany", "SELECT COUNT(*) FROM " T " WHERE CODIGO_EMPRESA_LOCAL IS NULL", 1},
        Kind{"headOffices", "SELECT COUNT(*) FROM \"VELTO_FIN.CLIENTE\" WHERE CGC = CGC_MATRIZ", 5},
        Kind{"branches", "SELECT COUNT(*) FROM \"VELTO_FIN.CLIENTE\" WHERE CGC <> CGC_MATRIZ", 5},
        Kind{"clientWithoutRegion", "SELECT COUNT(*) FROM \"VELTO_FIN.CLIENTE\" WHERE SEQUENCIAL_REGIAO_VENDA IS NULL", 1},
        Kind{"clientWithoutAgent", "SELECT COUNT(*) FROM \"VELTO_FIN.CLIENTE\" WHERE CODIGO_REPRESENTANTE IS NULL", 1},
        Kind{"wholesaleAgents", "SELECT COUNT(*) FROM \"VELTO_VEN.AGRUPAMENTO_AGENTE\" WHERE TIPO_AGRUPAMENTO = 0", 1},
        Kind{"retailAgents", "SELECT COUNT(*) FROM \"VELTO_VEN.AGRUPAMENTO_AGENTE\" WHERE TIPO_AGRUPAMENTO = 1", 1},
        Kind{"titlesOfAgentWithoutGrouping",
             "SELECT COUNT(*) FROM " T " WHERE CODIGO_REPRESENTANTE NOT IN"
             " (SELECT CODIGO_REPRESENTANTE FROM \"VELTO_VEN.AGRUPAMENTO_AGENTE\")", 1},
        Kind{"originA", "SELECT COUNT(*) FROM " T " WHERE ORIGEM = 'A'", 1},
        Kind{"originT", "SELECT COUNT(*) FROM " T " WHERE ORIGEM = 'T'", 1},
        Kind{"originO", "SELECT COUNT(*) FROM " T " WHERE ORIGEM = 'O'", 1},
        Kind{"originD", "SELECT COUNT(*) FROM " T " WHERE ORIGEM = 'D'", 1},
        Kind{"originF", "SELECT COUNT(*) FROM " T " WHERE ORIGEM = 'F'", 1},
        Kind{"originP", "SELECT COUNT(*) FROM " T " WHERE ORIGEM = 'P'", 1},
        Kind{"openAtReference", "SELECT COUNT(*) FROM " T " WHERE " ABERTO "(T.SEQUENCIAL_TITULO_RECEBER, ?1) > 0", 100},
        Kind{"overdueOpen", "SELECT COUNT(*) FROM " T " WHERE DATA_VENCIMENTO < ?1 AND " ABERTO "(T.SEQUENCIAL_TITULO_RECEBER, ?1) > 0", 10},
        Kind{"partlyPaidOpen",
             "SELECT COUNT(*) FROM " T " WHERE " ABERTO "(T.SEQUENCIAL_TITULO_RECEBER, ?1) BETWEEN 0.01 AND T.VALOR - 0.01"
             " AND EXISTS (SELECT 1 FROM \"VELTO_FIN.RECEBIMENTO_TITULO\" R WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)", 3},
        Kind{"openWithTwoKindsOfReceipt",
             "SELECT COUNT(*) FROM " T " WHERE " ABERTO "(T.SEQUENCIAL_TITULO_RECEBER, ?1) > 0"
             " AND EXISTS (SELECT 1 FROM \"VELTO_FIN.RECEBIMENTO_TITULO\" R WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)"
             " AND EXISTS (SELECT 1 FROM \"VELTO_FIN.RECEBIMENTO_FATURA\" R WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)", 1},
        Kind{"settledExactlyZero",
             "SELECT COUNT(*) FROM " T " WHERE DATA_BAIXA <= ?1 AND " ABERTO "(T.SEQUENCIAL_TITULO_RECEBER, ?1) = 0", 50},
        Kind{"receiptsRT", "SELECT COUNT(*) FROM \"VELTO_FIN.RECEBIMENTO_TITULO\"", 50},
        Kind{"receiptsRC", "SELECT COUNT(*) FROM \"VELTO_FIN.RECEBIMENTO_TITULO_CHEQUE\"", 10},
        Kind{"receiptsRF", "SELECT COUNT(*) FROM \"VELTO_FIN.RECEBIMENTO_FATURA\"", 10},
        Kind{"receiptAfterDue", "SELECT COUNT(*) FROM \"VELTO_FIN.RECEBIMENTO_TITULO\" R JOIN " T " USING (SEQUENCIAL_TITULO_RECEBER) WHERE R.DATA > T.DATA_VENCIMENTO", 5},
        Kind{"receiptBeforeDue", "SELECT COUNT(*) FROM \"VELTO_FIN.RECEBIMENTO_TITULO\" R JOIN " T " USING (SEQUENCIAL_TITULO_RECEBER) WHERE R.DATA < T.DATA_VENCIMENTO", 5},
        Kind{"receiptWithAdditions", "SELECT COUNT(*) FROM \"VELTO_FIN.RECEBIMENTO_TITULO\" WHERE ACRESCIMO1 + ACRESCIMO2 > 0", 3},
        Kind{"receiptWithDiscount", "SELECT COUNT(*) FROM \"VELTO_FIN.RECEBIMENTO_TITULO\" WHERE DESCONTO1 + DESCONTO2 > 0", 3},
        Kind{"receiptNetZero", "SELECT COUNT(*) FROM \"VELTO_FIN.RECEBIMENTO_FATURA\" WHERE VALOR_LIQUIDO = 0", 1},
        Kind{"receiptAfterReference", "SELECT COUNT(*) FROM \"VELTO_FIN.RECEBIMENTO_TITULO\" WHERE DATA > ?1", 1},
        Kind{"writeOffKindD", "SELECT COUNT(*) FROM \"VELTO_FIN.RECEBIMENTO_TITULO\" R JOIN \"VELTO_FIN.TIPO_BAIXA\" B USING (CODIGO_TIPO_BAIXA) WHERE B.TIPO = 'D'", 10},
        Kind{"writeOffKindF", "SELECT COUNT(*) FROM \"VELTO_FIN.RECEBIMENTO_FATURA\" R JOIN \"VELTO_FIN.TIPO_BAIXA\" B USING (CODIGO_TIPO_BAIXA) WHERE B.TIPO = 'F'", 3},
        Kind{"writeOffKindN_RT", "SELECT COUNT(*) FROM \"VELTO_FIN.RECEBIMENTO_TITULO\" R JOIN \"VELTO_FIN.TIPO_BAIXA\" B USING (CODIGO_TIPO_BAIXA) WHERE B.TIPO = 'N'", 1},
        Kind{"writeOffKindN_RF", "SELECT COUNT(*) FROM \"VELTO_FIN.RECEBIMENTO_FATURA\" R JOIN \"VELTO_FIN.TIPO_BAIXA\" B USING (CODIGO_TIPO_BAIXA) WHERE B.TIPO = 'N'", 1},
        Kind{"writeOffKindCD", "SELECT COUNT(*) FROM \"VELTO_FIN.RECEBIMENTO_FATURA\" R JOIN \"VELTO_FIN.TIPO_BAIXA\" B USING (CODIGO_TIPO_BAIXA) WHERE B.TIPO = 'CD'", 1},
        Kind{"receiptTypeMissing", "SELECT COUNT(*) FROM \"VELTO_FIN.RECEBIMENTO_TITULO\" WHERE CODIGO_TIPO_BAIXA NOT IN (SELECT CODIGO_TIPO_BAIXA FROM \"VELTO_FIN.TIPO_BAIXA\")", 1},
        Kind{"receiptTypeNull", "SELECT COUNT(*) FROM \"VELTO_FIN.RECEBIMENTO_TITULO_CHEQUE\" WHERE CODIGO_TIPO_BAIXA IS NULL", 1},
        Kind{"writtenOffByInstruction",
             "SELECT COUNT(*) FROM " T " WHERE DATA_BAIXA IS NOT NULL"
             " AND NOT EXISTS (SELECT 1 FROM \"VELTO_FIN.RECEBIMENTO_TITULO\" R WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)"
             " AND NOT EXISTS (SELECT 1 FROM \"VELTO_FIN.RECEBIMENTO_TITULO_CHEQUE\" R WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)"
             " AND NOT EXISTS (SELECT 1 FROM \"VELTO_FIN.RECEBIMENTO_FATURA\" R WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)"
             " AND EXISTS (SELECT 1 FROM \"VELTO_FIN.INSTRUCAO_TITULO\" I WHERE I.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER AND I.DATA = T.DATA_BAIXA)", 3},
        Kind{"writtenOffWithoutInstructionThatDay",
             "SELECT COUNT(*) FROM " T " WHERE DATA_BAIXA IS NOT NULL"
             " AND NOT EXISTS (SELECT 1 FROM \"VELTO_FIN.RECEBIMENTO_TITULO\" R WHERE R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER)"
             " AND NOT EXISTS (SELECT 1 FROM \"VELTO_FIN.INSTRUCAO_TITULO\" I WHERE I.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER AND I.DATA = T.DATA_BAIXA)", 1},
        Kind{"integralAbatements",
             "SELECT COUNT(*) FROM \"VELTO_FIN.INSTRUCAO_TITULO\" I JOIN \"VELTO_FIN.PARAMETROS\" P ON 1 = 1 JOIN " T " USING (SEQUENCIAL_TITULO_RECEBER)"
             " WHERE P.CODIGO_EMPRESA = T.CODIGO_EMPRESA AND I.CODIGO_INSTRUCAO_COBRANCA IN (P.CODIGO_INSTRUCAO_INTEGRAL, P.INSTRUCAO_INTEGRAL_DEPOSITO)", 3},
        Kind{"integralAbatementMatchingADiscount",
             "SELECT COUNT(*) FROM \"VELTO_FIN.INSTRUCAO_TITULO\" I JOIN \"VELTO_FIN.RECEBIMENTO_TITULO\" R USING (SEQUENCIAL_TITULO_RECEBER)"
             " WHERE I.CODIGO_INSTRUCAO_COBRANCA = 5 AND R.DESCONTO1 + R.DESCONTO2 = CAST(I.COMPLEMENTO AS REAL)", 1},
        Kind{"partialAbatements", "SELECT COUNT(*) FROM \"VELTO_FIN.INSTRUCAO_TITULO\" I JOIN \"VELTO_FIN.INSTRUCAO_COBRANCA\" IC USING (CODIGO_INSTRUCAO_COBRANCA) WHERE IC.CAMPO_MODIFICACAO = 'A' AND IC.TIPO_MODIFICACAO = 'A' AND I.CODIGO_INSTRUCAO_COBRANCA NOT IN (5, 6)", 3},
        Kind{"reversedAbatements", "SELECT COUNT(*) FROM \"VELTO_FIN.INSTRUCAO_TITULO\" I JOIN \"VELTO_FIN.INSTRUCAO_COBRANCA\" IC USING (CODIGO_INSTRUCAO_COBRANCA) WHERE IC.TIPO_MODIFICACAO = 'S'", 1},
        Kind{"abatementKindEmpty", "SELECT COUNT(*) FROM \"VELTO_FIN.INSTRUCAO_TITULO\" I JOIN \"VELTO_FIN.INSTRUCAO_COBRANCA\" IC USING (CODIGO_INSTRUCAO_COBRANCA) WHERE IC.CAMPO_MODIFICACAO = 'A' AND IC.TIPO_MODIFICACAO IS NULL", 1},
        Kind{"instructionsNotUpdating", "SELECT COUNT(*) FROM \"VELTO_FIN.INSTRUCAO_TITULO\" I JOIN \"VELTO_FIN.INSTRUCAO_COBRANCA\" IC USING (CODIGO_INSTRUCAO_COBRANCA) WHERE IC.ATUALIZA_TITULO = 0", 1},
        Kind{"classificationInstructions", "SELECT COUNT(*) FROM \"VELTO_FIN.INSTRUCAO_TITULO\" WHERE CODIGO_INSTRUCAO_COBRANCA IN (11, 12)", 2},
        Kind{"valueIncrease", "SELECT COUNT(*) FROM \"VELTO_FIN.INSTRUCAO_TITULO\" WHERE CODIGO_INSTRUCAO_COBRANCA = 9", 1},
        Kind{"dueDateChanged", "SELECT COUNT(*) FROM " T " WHERE DATA_VENCIMENTO <> DATA_VENCIMENTO_ORIGINAL", 1},
        Kind{"bankBordero", "SELECT COUNT(*) FROM " T " JOIN \"VELTO_FIN.BORDERO\" B USING (SEQUENCIAL_BORDERO) WHERE B.CODIGO_BANCO IS NOT NULL", 1},
        Kind{"factoringBordero", "SELECT COUNT(*) FROM " T " JOIN \"VELTO_FIN.BORDERO\" B USING (SEQUENCIAL_BORDERO) WHERE B.CODIGO_FACTORING IS NOT NULL", 1},
        Kind{"lossWriteOff", "SELECT COUNT(*) FROM " T " WHERE DATA_BAIXA_PERDA <= ?1", 1},
        Kind{"cancelledInvoice", "SELECT COUNT(*) FROM \"VELTO_FIN.RELACIONAMENTO_TITULO_RECEBER\" JOIN \"VELTO_MAT.NOTA_SAIDA\" N USING (SEQUENCIAL_NOTA_SAIDA) WHERE N.SITUACAO = 'C'", 1},
        Kind{"returnedInvoice", "SELECT COUNT(*) FROM \"VELTO_FIN.RELACIONAMENTO_TITULO_RECEBER\" JOIN \"VELTO_MAT.NOTA_SAIDA\" N USING (SEQUENCIAL_NOTA_SAIDA) WHERE N.SITUACAO = 'R'", 1},
        Kind{"index1", "SELECT COUNT(*) FROM " T " WHERE CODIGO_INDICE = 1", 100},
        Kind{"index2", "SELECT COUNT(*) FROM " T " WHERE CODIGO_INDICE = 2", 1},
        Kind{"index3", "SELECT COUNT(*) FROM " T " WHERE CODIGO_INDICE = 3", 1},
        Kind{"quotationsOnReference", "SELECT COUNT(DISTINCT CODIGO_INDICE) FROM \"VELTO_FIN.MOVIMENTO_INDICE\" WHERE DATA = ?1", 2},
        Kind{"noCostObject", "SELECT COUNT(*) FROM " T " WHERE CODIGO_OBJETO_CUSTO IS NULL", 1},
        Kind{"costObjects", "SELECT COUNT(DISTINCT CODIGO_OBJETO_CUSTO) FROM " T, 3},
        Kind{"noChargingSpecies", "SELECT COUNT(*) FROM " T " WHERE ID_ESPECIE_COBRANCA IS NULL", 1},
        Kind{"noClient", "SELECT COUNT(*) FROM " T " WHERE CODIGO_CLIENTE IS NULL", 1},
        Kind{"issuedAfterReference", "SELECT COUNT(*) FROM " T " WHERE DATA_EMISSAO > ?1", 1},
        Kind{"chequesOpen", "SELECT COUNT(*) FROM \"VELTO_FIN.CHEQUE_PRE\" WHERE DATA_BAIXA IS NULL AND DATA_BAIXA_PERDA IS NULL", 5},
        Kind{"chequesCleared", "SELECT COUNT(*) FROM \"VELTO_FIN.CHEQUE_PRE\" WHERE DATA_BAIXA <= ?1", 2},
        Kind{"chequesLost", "SELECT COUNT(*) FROM \"VELTO_FIN.CHEQUE_PRE\" WHERE DATA_BAIXA_PERDA IS NOT NULL", 1},
        Kind{"chequesInBordero", "SELECT COUNT(*) FROM \"VELTO_FIN.CHEQUE_PRE\" WHERE SEQUENCIAL_BORDERO_CHEQUE IS NOT NULL", 1},
        Kind{"chequeNumbersNameNoTitle", "SELECT 1 - COUNT(*) FROM \"VELTO_FIN.CHEQUE_PRE\" C JOIN " T " ON T.SEQUENCIAL_TITULO_RECEBER = C.SEQUENCIAL_CHEQUE_PRE", 1},
        Kind{"restrictedUser", "SELECT COUNT(*) FROM \"VELTO_RH.FUNCIONARIO\" F JOIN \"VELTO_FIN.REGIAO_USUARIO\" R ON R.USUARIO = F.USERNAME WHERE F.USERNAME = 'VENDEDOR' AND F.VISUALIZAR_REGIOES = 0", 2},
        Kind{"unrestrictedUser", "SELECT COUNT(*) FROM \"VELTO_RH.FUNCIONARIO\" WHERE USERNAME = 'VELTO' AND VISUALIZAR_REGIOES = 1", 1},
        Kind{"rolePasswordHashed", "SELECT COUNT(*) FROM \"VELTO.CONFIGURACAO\" WHERE CHAVE = 'ROLE.VELTO_USER.SENHA' AND VALOR LIKE 'sha256i$%' AND VALOR NOT LIKE '%demo-test%'", 1}),
    [](const auto& info) { return info.param.name; });
#undef T
#undef ABERTO

// With default options the ledger holds 2000 titles. The summary's receipts must equal the three
// receipt tables added together.
TEST_F(DemoData, SummaryMatchesTheTables)
{
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(summary.titles, 2000);
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM \"VELTO_FIN.TITULO_RECEBER\""), 2000);
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM \"VELTO_FIN.CHEQUE_PRE\""), summary.cheques);
    EXPECT_EQ(scalar(db, "SELECT (SELECT COUNT(*) FROM \"VELTO_FIN.RECEBIMENTO_TITULO\")"
                         " + (SELECT COUNT(*) FROM \"VELTO_FIN.RECEBIMENTO_TITULO_CHEQUE\")"
                         " + (SELECT COUNT(*) FROM \"VELTO_FIN.RECEBIMENTO_FATURA\")"),
              summary.receipts);
}

// Past the first titles (which run through every case), the ledger is entered as titles are
// issued: a title's issue date is never more than a few days before an earlier title's, so the
// file holds the titles in about the order of their dates. The dates still cover the year
// evenly: each quarter of it holds about a quarter of the titles.
TEST_F(DemoData, TitlesFollowTheirIssueDatesAndSpreadOverTheYear)
{
    ASSERT_TRUE(ok) << error;
    // Titles past the first 120 issued on or before the reference day; ?1 is the reference date
    // bound by scalar.
    const std::string depois = " FROM \"VELTO_FIN.TITULO_RECEBER\" WHERE SEQUENCIAL_TITULO_RECEBER > 120"
                               " AND DATA_EMISSAO <= ?1";
    // For each title in sequence order, the latest issue date so far minus its own issue date. The
    // maximum is how far any title goes back. Example: dates 10, 15, 12 give running maxima 10,
    // 15, 15 and differences 0, 0, 3, so recuo is 3.
    const double recuo = scalar(db, "SELECT MAX(M - DATA_EMISSAO) FROM (SELECT DATA_EMISSAO,"
                                    " MAX(DATA_EMISSAO) OVER (ORDER BY SEQUENCIAL_TITULO_RECEBER) M" + depois + ")");
    EXPECT_GE(recuo, 0);
    EXPECT_LE(recuo, 6);
    // Over 1500 of the 2000 titles must fall in the range, so each quarter's share rests on enough
    // rows.
    const double total = scalar(db, "SELECT COUNT(*)" + depois);
    ASSERT_GT(total, 1500);
    for (int q = 0; q < 4; ++q) {
        // Quarter q covers (ref - (360 - 90q), ref - (270 - 90q)]. For q = 0 that is (ref-360,
        // ref-270], and for q = 3 it is (ref-90, ref]. Titles older than ref - 360 count in total
        // but in no quarter.
        const std::string de = std::to_string(360 - 90 * q), ate = std::to_string(270 - 90 * q);
        const double n = scalar(db, "SELECT COUNT(*)" + depois + " AND DATA_EMISSAO > ?1 - " + de +
                                        " AND DATA_EMISSAO <= ?1 - " + ate);
        EXPECT_GT(n / total, 0.20) << "quarter " << q;
        EXPECT_LT(n / total, 0.30) << "quarter " << q;
    }
}

// Writes to the shared database, but the failed run must roll back completely. The client count
// stays the same, and autocommit 1 shows that no transaction was left open for later tests.
TEST_F(DemoData, AFailedRunLeavesTheDatabaseAsItWas)
{
    ASSERT_TRUE(ok) << error;
    double before = scalar(db, "SELECT COUNT(*) FROM \"VELTO_FIN.CLIENTE\"");
    velto::DemoOptions o;
    o.titles = 10;
    std::string err;
    // The companies exist already: the second run fails on its first insert and rolls back.
    EXPECT_FALSE(velto::generateDemo(db, o, nullptr, &err));
    EXPECT_NE(err.find("UNIQUE"), std::string::npos) << err;
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM \"VELTO_FIN.CLIENTE\""), before);
    EXPECT_EQ(sqlite3_get_autocommit(db), 1);
}

// Builds a fresh database and returns one string of sequence:value:due date:client for every
// title, with '-' for a missing client. Equal strings mean the same ledger.
std::string fingerprint(uint64_t seed, int64_t titles)
{
    sqlite3* db = freshDb();
    velto::DemoOptions o;
    o.seed = seed;
    o.titles = titles;
    std::string err;
    EXPECT_TRUE(velto::generateDemo(db, o, nullptr, &err)) << err;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT group_concat(SEQUENCIAL_TITULO_RECEBER || ':' || VALOR || ':' ||"
                       " DATA_VENCIMENTO || ':' || COALESCE(CODIGO_CLIENTE, '-'), ',')"
                       " FROM \"VELTO_FIN.TITULO_RECEBER\"",
                       -1, &st, nullptr);
    std::string out;
    if (sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// Seed 7 twice must give the same ledger and seed 8 a different one. The non-empty check keeps two
// empty results from passing as equal.
TEST(DemoGenerator, SameSeedSameDataOtherSeedOtherData)
{
    std::string a = fingerprint(7, 300), b = fingerprint(7, 300), c = fingerprint(8, 300);
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

// A demo with zero titles is refused with a message, and not even the companies are inserted.
TEST(DemoGenerator, RefusesAnEmptyLedger)
{
    sqlite3* db = freshDb();
    velto::DemoOptions o;
    o.titles = 0;
    std::string err;
    EXPECT_FALSE(velto::generateDemo(db, o, nullptr, &err));
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM \"VELTO_FIS.EMPRESA\""), 0);
    sqlite3_close(db);
}

}  // namespace
