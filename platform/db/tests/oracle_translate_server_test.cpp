// The translator's output for a PostgreSQL server (with orafce): $N parameters, schemas as
// schemas, package routines as schema.pkg__routine, Oracle's NULL rules in || and DECODE,
// exact division, COUNT(DISTINCT) windows and NULL columns of UNION ALL chains.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "oracle_dialect.h"

namespace {

struct ServerCase {
    const char* name;
    const char* oracle;
    const char* server;
};

void PrintTo(const ServerCase& c, std::ostream* os) { *os << c.name; }

class TranslateServer : public ::testing::TestWithParam<ServerCase> {
protected:
    // Routines the translator must know without an argument list, as a server session
    // declares them from its catalogue.
    static void SetUpTestSuite()
    {
        vdb::declareFunctionKeys({"VELTO.PKG_VELTO.GET_EMPRESA", "VELTO.SET_NLS_PARAMETERS"});
    }
};

TEST_P(TranslateServer, GivesServerSql)
{
    const ServerCase& c = GetParam();
    EXPECT_EQ(vdb::translateOracle(c.oracle, vdb::SqlTarget::PostgreSQL).sql, c.server);
}

const ServerCase kServerCases[] = {
    {"ParamsAreDollarNumbered", "SELECT :b, :a, :B FROM T", "SELECT $1, $2, $1 FROM T"},
    {"TablesKeepTheirSchema", "SELECT T.VALOR FROM VELTO_FIN.TITULO_RECEBER T",
     "SELECT T.VALOR FROM VELTO_FIN.TITULO_RECEBER T"},
    {"PackageRoutineGetsItsServerName",
     "SELECT VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQ, :D) FROM T",
     "SELECT velto_fin.pkg_titulo_receber__valor_aberto(T.SEQ, $1) FROM T"},
    {"KnownRoutineWithoutArgumentsIsCalled", "SELECT VELTO.PKG_VELTO.GET_EMPRESA FROM DUAL",
     "SELECT velto.pkg_velto__get_empresa() FROM DUAL"},
    {"BlockBecomesSelects", "BEGIN VELTO.PKG_VELTO.SET_EMPRESA(1); VELTO.SET_NLS_PARAMETERS; END;",
     "SELECT velto.pkg_velto__set_empresa(1);\nSELECT velto.set_nls_parameters()"},
    {"SetRoleCallsTheCheck", "SET ROLE VELTO_USER IDENTIFIED BY x",
     "SELECT velto.set_role('VELTO_USER', 'x')"},
    {"EmptyTextIsNull", "SELECT NVL(A, '') FROM T", "SELECT COALESCE(A, NULL) FROM T"},
    // Oracle's || skips NULL and gives NULL only when everything is NULL
    {"ConcatenationSkipsNull", "SELECT A || '-' || B FROM T",
     "SELECT NULLIF(CONCAT(A, '-', B), '') FROM T"},
    // NULL matches NULL in DECODE
    {"DecodeMatchesNull", "SELECT DECODE(A, B, 1, 0) FROM T",
     "SELECT CASE WHEN A IS NOT DISTINCT FROM B THEN 1 ELSE 0 END FROM T"},
    {"DivisionIsExact", "SELECT A / B FROM T", "SELECT A /(B)::numeric FROM T"},
    {"SysdateAndUser", "SELECT SYSDATE, USER FROM DUAL",
     "SELECT LOCALTIMESTAMP(0) AS SYSDATE, current_setting('velto.user') AS USER FROM DUAL"},
    {"CountDistinctWindow", "SELECT COUNT(DISTINCT X) OVER (PARTITION BY P) FROM T",
     "SELECT (DENSE_RANK() OVER (PARTITION BY P ORDER BY X NULLS FIRST) + DENSE_RANK() OVER "
     "(PARTITION BY P ORDER BY X DESC NULLS LAST) - 1 - MAX(CASE WHEN X IS NULL THEN 1 ELSE 0 "
     "END) OVER (PARTITION BY P)) FROM T"},
    // Two leading NULLs in a column would make it text on the server: a copy of the third
    // branch that yields no rows types it, and the rows keep their order.
    {"UnionAllNullColumnsTakeTheirType",
     "SELECT 1 A, NULL B FROM T UNION ALL SELECT 2, NULL FROM U UNION ALL SELECT 3, D FROM V",
     "SELECT 1 A, NULL B FROM T \nUNION ALL\n( SELECT 3, D FROM V LIMIT 0)\nUNION ALL\n SELECT 2, "
     "NULL FROM U \nUNION ALL\n SELECT 3, D FROM V"},
    {"UnionAllWithATypedSecondBranchUnchanged",
     "SELECT NULL B FROM T UNION ALL SELECT D FROM V UNION ALL SELECT NULL FROM U",
     "SELECT NULL B FROM T UNION ALL SELECT D FROM V UNION ALL SELECT NULL FROM U"},
};

INSTANTIATE_TEST_SUITE_P(Casos, TranslateServer, ::testing::ValuesIn(kServerCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
