// The translator's output on token cases: literals, quoted identifiers, comments,
// parameters, schema words and the rewritten constructs.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine_error.h"
#include "oracle_dialect.h"

namespace {

// One row of the table: the Oracle input, the SQLite text expected back, and the parameter names
// the translation reports, where entry i is the name bound to placeholder ?(i+1).
struct TranslateCase {
    const char* name;
    const char* oracle;
    const char* sqlite;
    // Names come back upper-cased, so :Chave is reported as "CHAVE" and :b and :B share one entry;
    // an empty list means the text has no parameters.
    std::vector<std::string> params;
};

// Lets gtest print a failing case by its name instead of dumping the bytes of the struct.
void PrintTo(const TranslateCase& c, std::ostream* os) { *os << c.name; }

// Each row of kCases runs once as an instance of GivesSqlite.
class Translate : public ::testing::TestWithParam<TranslateCase> {
protected:
    // Runs once before the first case. Two dotted names are registered as zero-argument SQLite
    // functions in a scratch in-memory database so that declareFunctionNames can learn them. The
    // database is closed straight after, yet DeclaredRoutineWithoutArgsIsCalled still expects the
    // bare name VELTO.PKG_VELTO.Get_Empresa to come out as a call with ().
    static void SetUpTestSuite()
    {
        // A routine that the translator must know without an argument list.
        sqlite3* db = nullptr;
        sqlite3_open(":memory:", &db);
        // The function bodies are not run by any test here.
        sqlite3_create_function_v2(
            db, "VELTO.PKG_VELTO.GET_EMPRESA", 0, SQLITE_UTF8, nullptr,
            [](sqlite3_context* c, int, sqlite3_value**) { sqlite3_result_int(c, 1); }, nullptr,
            nullptr, nullptr);
        sqlite3_create_function_v2(
            db, "VELTO.SET_NLS_PARAMETERS", 0, SQLITE_UTF8, nullptr,
            [](sqlite3_context* c, int, sqlite3_value**) { sqlite3_result_null(c); }, nullptr,
            nullptr, nullptr);
        // Must come before sqlite3_close, while the connection still holds the two registered
        // functions.
        vdb::declareFunctionNames(db);
        sqlite3_close(db);
    }
};

TEST_P(Translate, GivesSqlite)
{
    const TranslateCase& c = GetParam();
    // Without a target argument translateOracle gives the SQLite form: ?N placeholders, and dotted
    // schema names quoted as one identifier.
    vdb::Translation t = vdb::translateOracle(c.oracle);
    // Text and parameter list are compared separately, so a case whose placeholders are right but
    // whose name list is off still fails.
    EXPECT_EQ(t.sql, c.sqlite);
    EXPECT_EQ(t.params, c.params);
}

const TranslateCase kCases[] = {
    // Parameters
    {"ParamsNumberedByFirstUse", "SELECT :b, :a, :B FROM T", "SELECT ?1, ?2, ?1 FROM T", {"B", "A"}},
    {"PositionalParam", "SELECT X FROM T WHERE K = :1", "SELECT X FROM T WHERE K = ?1", {"1"}},
    {"ColonInsideLiteralIsText", "SELECT 'a:b :c' FROM T WHERE X = :d",
     "SELECT 'a:b :c' FROM T WHERE X = ?1", {"D"}},
    {"DoubleColonIsOneColon", "SELECT 1 FROM T WHERE A = 1 ::X", "SELECT 1 FROM T WHERE A = 1 :X", {}},
    {"ParamOnlyInBlockCommentIsNoParam", "SELECT :a /* and :hidden */ FROM T",
     "SELECT ?1 FROM T", {"A"}},
    {"ParamOnlyInLineCommentIsNoParam", "SELECT :a -- :hidden\nFROM T", "SELECT ?1\nFROM T", {"A"}},
    {"SwitchedOffSectionHidesItsParams",
     "WHERE T.A = :A /*VENC(R) AND T.D BETWEEN ::INI AND ::FIM VENC(R)*/ AND T.B = 1",
     "WHERE T.A = ?1 AND T.B = 1", {"A"}},
    {"SwitchedOnSectionKeepsItsParams",
     "WHERE T.A = :A /*VENC(I)*/ AND T.D BETWEEN :INI AND :FIM /*VENC(F)*/",
     "WHERE T.A = ?1 AND T.D BETWEEN ?2 AND ?3 ", {"A", "INI", "FIM"}},
    // Schema words
    {"SchemaTable", "select * from velto.clausula_in", "select * from \"VELTO.CLAUSULA_IN\"", {}},
    {"SchemaPackageCallKeepsArgs", "SELECT VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.S, :D) V FROM T",
     "SELECT \"VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO\"(T.S, ?1) V FROM T", {"D"}},
    {"DeclaredRoutineWithoutArgsIsCalled", "select VELTO.PKG_VELTO.Get_Empresa EMPRESA from dual",
     "select \"VELTO.PKG_VELTO.GET_EMPRESA\"() EMPRESA from dual", {}},
    {"SchemaTableStar", "SELECT C.* FROM VELTO.CLAUSULA_IN C", "SELECT C.* FROM \"VELTO.CLAUSULA_IN\" C", {}},
    {"SchemaTableColumn", "SELECT VELTO.CLAUSULA_IN.CHAVE FROM VELTO.CLAUSULA_IN",
     "SELECT \"VELTO.CLAUSULA_IN\".CHAVE FROM \"VELTO.CLAUSULA_IN\"", {}},
    {"AliasPrefixStays", "SELECT T.COLUMN FROM X T", "SELECT T.COLUMN FROM X T", {}},
    {"SchemaWordInLiteralStays", "SELECT 'VELTO.X' FROM T", "SELECT 'VELTO.X' FROM T", {}},
    // Oracle sorts nulls last ascending and first descending: each ORDER BY item says so
    {"OrderByStatesOracleNullOrder", "SELECT A FROM T ORDER BY A, B DESC",
     "SELECT A FROM T ORDER BY A NULLS LAST, B DESC NULLS FIRST", {}},
    {"OrderByKeepsExplicitNullOrder", "SELECT A FROM T ORDER BY A NULLS FIRST",
     "SELECT A FROM T ORDER BY A NULLS FIRST", {}},
    {"OrderByInsideOverAndBeforeUnion",
     "SELECT SUM(X) OVER (PARTITION BY A ORDER BY B ROWS UNBOUNDED PRECEDING) FROM T GROUP BY A",
     "SELECT SUM(X) OVER (PARTITION BY A ORDER BY B NULLS LAST ROWS UNBOUNDED PRECEDING) FROM T "
     "GROUP BY A",
     {}},
    {"SchemaWordInQuotedIdentifierStays", "SELECT \"VELTO.x\" FROM T", "SELECT \"VELTO.x\" FROM T", {}},
    {"SchemaWordAloneStays", "SELECT VELTO FROM T", "SELECT VELTO FROM T", {}},
    // Pseudo-columns
    {"UserWithQuotedAlias", "select user \"USER\" from dual",
     "select ORA_USER() \"USER\" from dual", {}},
    {"SysdateNamedAfterItself", "SELECT SYSDATE FROM DUAL", "SELECT ORA_SYSDATE() AS SYSDATE FROM DUAL", {}},
    {"SysdateInExpressionNotNamed", "SELECT X FROM T WHERE D < SYSDATE",
     "SELECT X FROM T WHERE D < ORA_SYSDATE()", {}},
    {"QuotedUserIsIdentifier", "SELECT \"USER\" FROM T", "SELECT \"USER\" FROM T", {}},
    {"ColumnNamedUserAfterAlias", "SELECT T.USER FROM T", "SELECT T.USER FROM T", {}},
    // Statements
    {"DeleteWithoutFrom", "DELETE VELTO.CLAUSULA_IN WHERE CHAVE = :Chave",
     "DELETE FROM \"VELTO.CLAUSULA_IN\" WHERE CHAVE = ?1", {"CHAVE"}},
    {"DeleteWithFromStays", "DELETE FROM T WHERE A = 1", "DELETE FROM T WHERE A = 1", {}},
    {"BlockWithCall", "BEGIN VELTO.PKG_VELTO.SET_EMPRESA(:empresa); END;",
     "SELECT \"VELTO.PKG_VELTO.SET_EMPRESA\"(?1)", {"EMPRESA"}},
    {"BlockWithBareName", "BEGIN VELTO.SET_NLS_PARAMETERS; END;",
     "SELECT \"VELTO.SET_NLS_PARAMETERS\"()", {}},
    {"BlockWithTwoCalls", "begin VELTO.A(1); null; VELTO.B; end;",
     "SELECT \"VELTO.A\"(1);\nSELECT \"VELTO.B\"()", {}},
    {"BlockWithCallAndDelete", "BEGIN\n  VELTO_FIS.PKG.Z;\n  DELETE VELTO_FIS.T;\nEND;",
     "SELECT \"VELTO_FIS.PKG.Z\"();\nDELETE FROM \"VELTO_FIS.T\"", {}},
    {"SetRole", "SET ROLE velto_user IDENTIFIED BY s3nha",
     "SELECT \"VELTO.SET_ROLE\"('VELTO_USER', 's3nha')", {}},
    {"SetRoleQuotedPasswordWithQuote", "SET ROLE VELTO_USER IDENTIFIED BY \"it's\"",
     "SELECT \"VELTO.SET_ROLE\"('VELTO_USER', 'it''s')", {}},
    {"SqliteTransactionStays", "BEGIN TRANSACTION", "BEGIN TRANSACTION", {}},
    {"MinusIsExcept", "SELECT A FROM T MINUS SELECT A FROM U", "SELECT A FROM T EXCEPT SELECT A FROM U", {}},
    // Expressions
    {"EmptyLiteralIsNull", "SELECT NVL('', 'x') FROM T", "SELECT COALESCE(NULL, 'x') FROM T", {}},
    {"ConcatChain", "SELECT A || ' - ' || B FROM T", "SELECT ORA_CONCAT(A, ' - ', B) FROM T", {}},
    {"ConcatOfCallsAndQualifiedNames", "Select I.Codigo_Indice ||' - '|| I.Descricao Indice from I",
     "Select ORA_CONCAT(I.Codigo_Indice, ' - ', I.Descricao) Indice from I", {}},
    {"ConcatSamePrecedenceAsPlus", "SELECT A + B || C - D FROM T",
     "SELECT ORA_CONCAT(A + B, C) - D FROM T", {}},
    {"ConcatAfterMultiplication", "SELECT A * B || C FROM T", "SELECT ORA_CONCAT(A * B, C) FROM T", {}},
    {"ConcatStopsAtComparison", "WHERE X = A || B AND Y = 1", "WHERE X = ORA_CONCAT(A, B) AND Y = 1", {}},
    {"ConcatOfCaseAndFunction", "SELECT CASE WHEN A THEN 'x' END || SUBSTR(B, 1, 2) FROM T",
     "SELECT ORA_CONCAT(CASE WHEN A THEN 'x' END, SUBSTR(B, 1, 2)) FROM T", {}},
    {"ConcatInsideFunction", "SELECT UPPER(A || B) FROM T", "SELECT UPPER(ORA_CONCAT(A, B)) FROM T", {}},
    {"ConcatOfWindowFunction", "SELECT 'n' || COUNT(*) OVER (PARTITION BY A) FROM T",
     "SELECT ORA_CONCAT('n', COUNT(*) OVER (PARTITION BY A)) FROM T", {}},
    {"ConcatWithUnaryMinus", "SELECT -A || 'x' FROM T", "SELECT ORA_CONCAT(-A, 'x') FROM T", {}},
    {"DivisionIsDecimal", "SELECT A / 2 FROM T", "SELECT A /ORA_DIVISOR(2) FROM T", {}},
    {"DivisionByGroup", "SELECT (A + B) / (C - 1) * 3 FROM T",
     "SELECT (A + B) /ORA_DIVISOR((C - 1)) * 3 FROM T", {}},
    {"DecodeOfLiteralsEvaluatesKeyOnce", "SELECT DECODE(X, 1, 'a', 2, 'b', 'c') FROM T",
     "SELECT CASE X WHEN 1 THEN 'a' WHEN 2 THEN 'b' ELSE 'c' END FROM T", {}},
    {"DecodeWithoutDefault", "SELECT DECODE(:P, 'S', 1) FROM T",
     "SELECT CASE ?1 WHEN 'S' THEN 1 END FROM T", {"P"}},
    {"DecodeNullSearchOnCheapKey", "SELECT DECODE(X, NULL, 'n', 'v') FROM T",
     "SELECT CASE WHEN X IS NULL THEN 'n' ELSE 'v' END FROM T", {}},
    {"DecodeNullSearchOnCall", "SELECT DECODE(F(X), NULL, 'n', 'v') FROM T",
     "SELECT CASE ORA_NK(F(X)) WHEN ORA_NK(NULL) THEN 'n' ELSE 'v' END FROM T", {}},
    {"DecodeNested", "SELECT DECODE(A,'L',V,DECODE(:P,'S',R)) FROM T",
     "SELECT CASE A WHEN 'L' THEN V ELSE CASE ?1 WHEN 'S' THEN R END END FROM T", {"P"}},
    {"Nvl2", "SELECT NVL2(A, 'y', 'n') FROM T", "SELECT CASE WHEN A IS NOT NULL THEN 'y' ELSE 'n' END FROM T", {}},
    {"CountDistinctOver", "SELECT Count(distinct TMP.Codigo_Indice) over() qtd FROM TMP",
     "SELECT ORA_COUNT_DISTINCT(TMP.Codigo_Indice) over() qtd FROM TMP", {}},
    {"CountDistinctWithoutOverStays", "SELECT COUNT(DISTINCT A) FROM T", "SELECT COUNT(DISTINCT A) FROM T", {}},
    {"QQuoteLiteral", "SELECT q'[it's]' FROM T", "SELECT 'it''s' FROM T", {}},
};

// The lambda turns each row's name into the test name, so names must be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Translate, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TranslateCase>& i) { return i.param.name; });

// Malformed texts end in an Oracle error, never a crash.
struct BadCase {
    const char* name;
    const char* oracle;
    // Holds only the expected start of the message: the ORA-06550 rows match on the code alone,
    // the others on the code and its text.
    const char* error;
};

class TranslateBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(TranslateBad, ThrowsOracleError)
{
    try {
        vdb::translateOracle(GetParam().oracle);
        // Reached only when no exception was thrown. ADD_FAILURE is non-fatal and records the
        // failure without leaving the try block.
        ADD_FAILURE() << "no error for " << GetParam().oracle;
    } catch (const vdb::EngineError& e) {
        // Compares only a prefix of what() as long as the expected text, so any detail after it
        // does not affect the case. An exception other than EngineError is not caught here; gtest
        // reports it as a failure.
        EXPECT_EQ(std::string(e.what()).substr(0, std::string(GetParam().error).size()), GetParam().error);
        // A nonzero code is required too, so an EngineError that carries only a message still
        // fails.
        EXPECT_NE(e.code(), 0);
    }
}

// EmptyQuotedIdentifier rejects "" rather than reading it as an escaped quote. UnterminatedQQuote
// shows that q'[ is closed only by ]', so the plain ' before FROM does not end the literal.
const BadCase kBad[] = {
    {"UnterminatedLiteral", "SELECT 'abc FROM T", "ORA-01756: quoted string not properly terminated"},
    {"UnterminatedComment", "SELECT 1 /* open", "ORA-01742: comment not properly terminated"},
    {"UnterminatedQuotedIdentifier", "SELECT \"abc FROM T", "ORA-01740: missing double quote in identifier"},
    {"EmptyQuotedIdentifier", "SELECT \"\" FROM T", "ORA-01741: illegal zero-length identifier"},
    {"MissingRightParenthesis", "SELECT F(1 FROM T", "ORA-00907: missing right parenthesis"},
    {"StrayRightParenthesis", "SELECT 1) FROM T", "ORA-00933: SQL command not properly ended"},
    {"DecodeTooFewArgs", "SELECT DECODE(A, 1) FROM T", "ORA-00938: not enough arguments for function"},
    {"BlockWithoutEnd", "BEGIN VELTO.A(1);", "ORA-06550"},
    {"BlockWithAssignment", "BEGIN X := 1; END;", "ORA-06550"},
    {"SetRoleWithoutPassword", "SET ROLE R IDENTIFIED BY", "ORA-00988: missing or invalid password(s)"},
    {"UnterminatedQQuote", "SELECT q'[abc' FROM T", "ORA-01756: quoted string not properly terminated"},
};

INSTANTIATE_TEST_SUITE_P(Cases, TranslateBad, ::testing::ValuesIn(kBad),
                         [](const ::testing::TestParamInfo<BadCase>& i) { return i.param.name; });

// translateCached returns a reference to a stored entry for the given text. The first call
// translates and stores it; the second must return the same object and add exactly one hit. The
// counter is compared by difference, so hits from earlier tests do not matter.
TEST(TranslateCache, SecondLookupIsAHitWithTheSameResult)
{
    std::string sql = "SELECT :x FROM T /* cache probe */";
    size_t before = vdb::translationCacheHits();
    // a is a reference into the cache, and the test relies on it staying valid across the second
    // lookup.
    const vdb::Translation& a = vdb::translateCached(sql);
    const vdb::Translation& b = vdb::translateCached(sql);
    // The same address shows that the second call returned the stored entry rather than a fresh
    // translation.
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(vdb::translationCacheHits(), before + 1);
    // The cached text must equal a direct, uncached translation of the same input.
    EXPECT_EQ(b.sql, vdb::translateOracle(sql).sql);
}

// A cached entry is not frozen: declaring a routine afterwards makes the next lookup give the new
// reading, through the same object.
TEST(TranslateCache, DeclaringARoutineRetranslatesInPlace)
{
    std::string sql = "SELECT VELTO.PKG_CACHE.LATE EMP FROM DUAL";
    // before is a reference into the cache, so its text is checked here, before the declaration
    // changes the entry it points to.
    const vdb::Translation& before = vdb::translateCached(sql);
    // Not yet known as a routine: read as SCHEMA.TABLE.COLUMN.
    EXPECT_EQ(before.sql, "SELECT \"VELTO.PKG_CACHE\".LATE EMP FROM DUAL");
    // Declares the name the same way SetUpTestSuite does: a zero-argument function in a scratch
    // database, read by declareFunctionNames before the database is closed.
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_create_function_v2(
        db, "VELTO.PKG_CACHE.LATE", 0, SQLITE_UTF8, nullptr,
        [](sqlite3_context* c, int, sqlite3_value**) { sqlite3_result_int(c, 1); }, nullptr, nullptr,
        nullptr);
    vdb::declareFunctionNames(db);
    sqlite3_close(db);
    const vdb::Translation& after = vdb::translateCached(sql);
    // Same address but new text: the entry was retranslated in place rather than replaced.
    EXPECT_EQ(&before, &after);
    EXPECT_EQ(after.sql, "SELECT \"VELTO.PKG_CACHE.LATE\"() EMP FROM DUAL");
}

}  // namespace
