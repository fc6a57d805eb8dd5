// The engine on a PostgreSQL server: parameters, field types, Oracle error codes, the
// session-private IN-list table, blocks and the C API, on a fresh VELTO database.
#include <gtest/gtest.h>

#include <string>

#include "database.h"
#include "date_time.h"
#include "engine_error.h"
#include "query.h"
#include "velto_db.h"
#include "velto_server.h"

namespace {

// Each test gets its own new server database from newTestServerDatabase. It is opened as the
// Database named Data_Base with user VELTO and seeded with one VELTO_FIS.EMPRESA row
// (CODIGO_EMPRESA 1) and one VELTO_RH.FUNCIONARIO row for VELTO. TearDown drops it again.
class ServidorTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP here skips the test body, but TearDown still runs with m_url still empty,
        // which is why TearDown checks m_url before dropping.
        if (!velto::testServerWanted())
            GTEST_SKIP() << "no PostgreSQL server for tests (VELTO_TEST_SERVER is not set)";
        m_url = velto::newTestServerDatabase();
        m_db = std::make_unique<vdb::Database>("Data_Base");
        m_db->setParams({"DATABASE NAME=" + m_url, "USER NAME=VELTO"});
        m_db->open();
        exec("INSERT INTO VELTO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'UM')");
        exec("INSERT INTO VELTO_RH.FUNCIONARIO (USERNAME, ACESSO_TODAS_EMPRESAS) VALUES ('VELTO', 1)");
    }
    void TearDown() override
    {
        // The session is closed before the drop, since PostgreSQL refuses to drop a database that
        // still has connections.
        m_db.reset();
        if (!m_url.empty()) velto::dropTestServerDatabase(m_url);
    }
    // Runs one statement that returns no rows; an engine failure leaves as a vdb::EngineError,
    // which ErrosServidor catches.
    void exec(const std::string& sql)
    {
        vdb::Query q;
        q.setSqlText(sql);
        q.execSql();
    }
    std::string m_url;
    std::unique_ptr<vdb::Database> m_db;
};

TEST_F(ServidorTeste, TypedParametersComeBackAsTheyWent)
{
    // Dates are day counts held in a double, so dia + 1 in the expectation below is the same time
    // one day later.
    const double dia = vdb::encodeDateTime(2024, 6, 28, 14, 30, 0);
    vdb::Query q;
    q.setSqlText("SELECT :D + 1 AMANHA, :N * 3 TRIPLO, :I + 1 PROXIMO, NVL(:T, 'vazio') TEXTO, "
                 "CASE WHEN :C = 0.1 THEN 'S' ELSE 'N' END DECIMO FROM DUAL");
    q.paramByName("D").setAsDateTime(dia);
    q.paramByName("N").setAsFloat(1.5);
    q.paramByName("I").setAsInteger(41);
    q.paramByName("T").setAsString("");  // '' is NULL, as on Oracle
    // Bound as a float and compared with the SQL literal 0.1; the expected 'S' needs the two to
    // compare equal.
    q.paramByName("C").setAsFloat(0.1);
    q.open();
    EXPECT_EQ(q.fieldByName("AMANHA").dataType(), vdb::FieldType::DateTime);
    EXPECT_DOUBLE_EQ(q.fieldByName("AMANHA").asDateTime(), dia + 1);
    EXPECT_DOUBLE_EQ(q.fieldByName("TRIPLO").asFloat(), 4.5);
    EXPECT_EQ(q.fieldByName("PROXIMO").asInteger(), 42);
    EXPECT_EQ(q.fieldByName("TEXTO").asString(), "vazio");
    EXPECT_EQ(q.fieldByName("DECIMO").asString(), "S");
}

TEST_F(ServidorTeste, ColumnTypesAndHints)
{
    exec("INSERT INTO VELTO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, VALOR, "
         "DATA_VENCIMENTO) VALUES (1, 1, 10.25, TO_DATE('10/01/2024', 'DD/MM/YYYY'))");
    vdb::Query q;
    q.setSqlText("SELECT DATA_VENCIMENTO, VALOR, COUNT(*) OVER () N, "
                 "TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY') VENC_TEXTO "
                 "FROM VELTO_FIN.TITULO_RECEBER");
    // The hint makes the text column, here '10/01/2024', come back as a Date decoded from
    // dd/mm/yyyy, as the last two checks expect.
    q.setFieldTypeHint("VENC_TEXTO", vdb::FieldType::Date);
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("DATA_VENCIMENTO").dataType(), vdb::FieldType::DateTime);
    EXPECT_DOUBLE_EQ(q.fieldByName("DATA_VENCIMENTO").asDateTime(), vdb::encodeDate(2024, 1, 10));
    EXPECT_EQ(q.fieldByName("VALOR").dataType(), vdb::FieldType::Float);
    EXPECT_DOUBLE_EQ(q.fieldByName("VALOR").asFloat(), 10.25);
    EXPECT_EQ(q.fieldByName("N").dataType(), vdb::FieldType::Integer);
    EXPECT_EQ(q.fieldByName("VENC_TEXTO").dataType(), vdb::FieldType::Date);
    EXPECT_DOUBLE_EQ(q.fieldByName("VENC_TEXTO").asDateTime(), vdb::encodeDate(2024, 1, 10));
}

// One failing statement: nome names the test instance, sql must fail, and codigo is the Oracle
// code the error must carry.
struct CasoErro {
    const char* nome;
    const char* sql;
    int codigo;
};

class ErrosServidor : public ServidorTeste, public ::testing::WithParamInterface<CasoErro> {};

TEST_P(ErrosServidor, CarryOracleCodeAndText)
{
    const CasoErro& c = GetParam();
    try {
        exec(c.sql);
        FAIL() << "no error for " << c.sql;
    } catch (const vdb::EngineError& e) {
        EXPECT_EQ(e.code(), c.codigo) << e.what();
        char prefix[16];
        // %05d pads to five digits, so 942 gives ORA-00942 and 20002 gives ORA-20002; rfind at
        // position 0 is a starts-with test on what().
        std::snprintf(prefix, sizeof prefix, "ORA-%05d", c.codigo);
        EXPECT_EQ(std::string(e.what()).rfind(prefix, 0), 0u) << e.what();
    }
    // The session goes on after the failure.
    vdb::Query q;
    // Still exactly one EMPRESA row: the failed duplicate insert and updates left nothing behind,
    // and the connection still answers.
    q.setSqlText("SELECT COUNT(*) N FROM VELTO_FIS.EMPRESA");
    q.open();
    EXPECT_EQ(q.fieldByName("N").asInteger(), 1);
}

// The lambda names each instance after nome, e.g.
// Casos/ErrosServidor.CarryOracleCodeAndText/TabelaInexistente; ChaveDuplicada reuses the
// CODIGO_EMPRESA 1 the fixture inserted.
INSTANTIATE_TEST_SUITE_P(
    Casos, ErrosServidor,
    ::testing::Values(
        CasoErro{"TabelaInexistente", "DELETE FROM VELTO_FIN.NAO_EXISTE", 942},
        CasoErro{"ColunaInexistente", "UPDATE VELTO_FIS.EMPRESA SET NAO_EXISTE = 1", 904},
        CasoErro{"NumeroInvalido", "UPDATE VELTO_FIS.EMPRESA SET CODIGO_EMPRESA = TO_NUMBER('x')", 1722},
        CasoErro{"ChaveDuplicada", "INSERT INTO VELTO_FIS.EMPRESA (CODIGO_EMPRESA) VALUES (1)", 1},
        CasoErro{"NuloObrigatorio",
                 "INSERT INTO VELTO.EMPRESA_USUARIO (USUARIO, CODIGO_EMPRESA) VALUES ('A', NULL)", 1400},
        CasoErro{"DivisaoPorZero", "UPDATE VELTO_FIS.EMPRESA SET CODIGO_EMPRESA = 1 / 0", 1476},
        CasoErro{"ErroDaAplicacao", "BEGIN VELTO.PKG_VELTO.SET_EMPRESA(9); END;", 20002}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(ServidorTeste, BlockRunsItsCallsInOrderAndCallsWithoutParentheses)
{
    // One block runs two calls in order, the second with no parentheses; GET_EMPRESA, also called
    // without them, must then return the 1 set by the first.
    exec("BEGIN VELTO.PKG_VELTO.SET_EMPRESA(1); VELTO.SET_NLS_PARAMETERS; END;");
    vdb::Query q;
    q.setSqlText("SELECT VELTO.PKG_VELTO.GET_EMPRESA E FROM DUAL");
    q.open();
    EXPECT_EQ(q.fieldByName("E").asInteger(), 1);
}

TEST_F(ServidorTeste, InListRowsArePrivateToTheSession)
{
    // DATA is given as dd/mm/yyyy text and read back below as 15 March 2024.
    exec("INSERT INTO VELTO.CLAUSULA_IN (CHAVE, NUMERO, DATA) VALUES (1, 7, '15/03/2024')");
    // A second Database on the same URL is a separate session; a Query named after it runs there
    // and must not see the row above, while the unnamed Query does.
    vdb::Database outra("Outra");
    outra.setParams({"DATABASE NAME=" + m_url, "USER NAME=VELTO"});
    outra.open();
    vdb::Query alheia("Outra");
    alheia.setSqlText("SELECT COUNT(*) N FROM VELTO.CLAUSULA_IN");
    alheia.open();
    EXPECT_EQ(alheia.fieldByName("N").asInteger(), 0);
    vdb::Query propria;
    propria.setSqlText("SELECT NUMERO, DATA FROM VELTO.CLAUSULA_IN WHERE CHAVE = 1");
    propria.open();
    ASSERT_EQ(propria.recordCount(), 1);
    EXPECT_DOUBLE_EQ(propria.fieldByName("DATA").asDateTime(), vdb::encodeDate(2024, 3, 15));
}

TEST_F(ServidorTeste, CApiOpensAServerAndReportsFailuresWithoutThePassword)
{
    // The C API returns a handle or null on open, 0 or -1 from exec and 0 from close, with the
    // message of the last failure in velto_db_last_error.
    velto_db_handle* h = velto_db_open(m_url.c_str(), "VELTO");
    ASSERT_NE(h, nullptr) << velto_db_last_error();
    EXPECT_EQ(velto_db_exec(h, "UPDATE VELTO_FIS.EMPRESA SET RAZAO_SOCIAL = 'UNO'"), 0);
    EXPECT_EQ(velto_db_exec(h, "DELETE FROM VELTO_FIN.NAO_EXISTE"), -1);
    EXPECT_NE(std::string(velto_db_last_error()).find("ORA-00942"), std::string::npos);
    EXPECT_EQ(velto_db_close(h), 0);

    // A URL naming a password and an absent database: the open must fail with an ORA- message that
    // does not repeat the password.
    const std::string errado = "postgresql://velto:segredo-123@/velto_nao_existe";
    EXPECT_EQ(velto_db_open(errado.c_str(), "VELTO"), nullptr);
    const std::string erro = velto_db_last_error();
    EXPECT_EQ(erro.rfind("ORA-", 0), 0u) << erro;
    EXPECT_EQ(erro.find("segredo-123"), std::string::npos) << erro;
}

}  // namespace
