// Session routines over a real database: company name, IN-list rows, parked parameters,
// lookups by key, session facts.
#include <gtest/gtest.h>

#include "db/date_time.h"
#include "db/engine_error.h"
#include "db_fixture.h"
#include "session_routines.h"

namespace {

class SessionRoutines : public ::testing::Test {
protected:
    // Members start in declaration order: the database exists before the connection attaches its
    // handle, and the connection detaches before the database closes and deletes its file.
    TempDatabase db;
    LibraryConnection conn{db};

    // The where text is pasted into the statement, so it is only for conditions the tests write.
    int count(const std::string& where)
    {
        vdb::Query q("Data_Base");
        q.setSqlText("SELECT COUNT(*) N FROM VELTO.CLAUSULA_IN WHERE " + where);
        q.open();
        return static_cast<int>(q.fieldByName("N").asInteger());
    }
};

TEST_F(SessionRoutines, NomeEmpresaRaisesOnlyAsciiLetters)
{
    db.exec("INSERT INTO VELTO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (7, 'São José "
            "Comércio ltda')");
    // Only a-z are raised: ã and é stay lower case while the ASCII letters around them become
    // capitals.
    EXPECT_EQ(GetNomeEmpresa(7), "SãO JOSé COMéRCIO LTDA");
    // Company 8 has no row, so the name is empty rather than an error.
    EXPECT_EQ(GetNomeEmpresa(8), "");
}

TEST_F(SessionRoutines, NomeEmpresaForAllCompaniesNeedsNoDatabase)
{
    // With no handle, codes 0 and -1 still give "<Todas>" because no query runs for them, while
    // code 1 must reach the database and throws.
    conn.database().detachHandle();  // any query would fail now
    EXPECT_EQ(GetNomeEmpresa(0), "<Todas>");
    EXPECT_EQ(GetNomeEmpresa(-1), "<Todas>");
    EXPECT_THROW(GetNomeEmpresa(1), std::exception);
    // Reattached so the fixture's teardown can detach the handle as usual.
    conn.database().attachHandle(db.handle());
}

struct InsereCase {
    const char* name;
    vdb::Variant value;
    const char* column;  // nullptr: refused
};

class InsereClausulaInTest : public SessionRoutines,
                             public ::testing::WithParamInterface<InsereCase> {};

TEST_P(InsereClausulaInTest, FillsTheColumnOfTheKind)
{
    const InsereCase& c = GetParam();
    // Clears key 9 first so the counts see only this case's row.
    ApagaClausulaIn(9);
    if (!c.column) {
        try {
            InsereClausulaIn(9, c.value);
            FAIL() << "accepted";
        } catch (const vdb::EngineError& e) {
            EXPECT_STREQ(e.what(), "Tipo de dado inválido!");
        }
        // No row exists for the key: the refusal comes before any insert.
        EXPECT_EQ(count("CHAVE = 9"), 0);
        return;
    }
    InsereClausulaIn(9, c.value);
    EXPECT_EQ(count("CHAVE = 9"), 1);
    // Only checks that the case's column is filled, not that the other two stay empty.
    EXPECT_EQ(count(std::string("CHAVE = 9 AND ") + c.column + " IS NOT NULL"), 1);
}

// Int64, Word, LongWord and ShortInt are refused although they are numeric; only 32-bit and 16-bit
// integers, bytes, doubles and currency reach NUMERO.
INSTANTIATE_TEST_SUITE_P(
    Kinds, InsereClausulaInTest,
    ::testing::Values(InsereCase{"Integer", vdb::Variant::fromInt32(42), "NUMERO"},
                      InsereCase{"SmallInt", vdb::Variant::fromInt16(3), "NUMERO"},
                      InsereCase{"Byte", vdb::Variant::fromByte(3), "NUMERO"},
                      InsereCase{"Double", vdb::Variant::fromDouble(7), "NUMERO"},
                      InsereCase{"Currency", vdb::Variant::fromCurrency(12), "NUMERO"},
                      InsereCase{"Date", vdb::Variant::fromDate(vdb::encodeDate(2026, 3, 1)), "DATA"},
                      InsereCase{"AnsiString", vdb::Variant::fromAnsiString("A"), "CARACTER"},
                      InsereCase{"UString", vdb::Variant::fromString("Ç"), "CARACTER"},
                      InsereCase{"Boolean", vdb::Variant::fromBool(true), nullptr},
                      InsereCase{"Int64", vdb::Variant::fromInt64(5), nullptr},
                      InsereCase{"Word", vdb::Variant::fromWord(5), nullptr},
                      InsereCase{"LongWord", vdb::Variant::fromLongWord(5), nullptr},
                      InsereCase{"ShortInt", vdb::Variant::fromShortInt(5), nullptr},
                      InsereCase{"Null", vdb::Variant::null(), nullptr},
                      InsereCase{"Empty", vdb::Variant(), nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionRoutines, ClearingAKeyLeavesTheOthers)
{
    ApagaClausulaIn(2);
    ApagaClausulaIn(3);
    // Three rows go under key 2 and one under key 3, so clearing key 2 must leave key 3's row.
    for (int c : {1, 2, 3}) InsereClausulaIn(2, vdb::Variant::fromInt32(c));
    InsereClausulaIn(3, vdb::Variant::fromInt32(10));
    ApagaClausulaIn(2);
    EXPECT_EQ(count("CHAVE = 2"), 0);
    EXPECT_EQ(count("CHAVE = 3 AND NUMERO = 10"), 1);
}

TEST_F(SessionRoutines, ParametrosBdeAreReadInOrderAndConsumed)
{
    // Inserted out of order: n_value, not insertion order, puts SERVER NAME first in the result.
    db.exec("INSERT INTO velto.velto_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '2', 2)");
    db.exec("INSERT INTO velto.velto_session (name, c_value, n_value) VALUES ('*BDE*SERVER NAME', 'srv', 1)");
    // only rows that start with the marker are parameters
    db.exec("INSERT INTO velto.velto_session (name, c_value, n_value) VALUES ('X*BDE*OTHER', 'no', 0)");
    EXPECT_EQ(GetParametrosBDE(), "SERVER NAME=srv\nLANGUAGE=2\n");
    // A second call returns nothing because the first call removed the rows it read.
    EXPECT_EQ(GetParametrosBDE(), "");
    vdb::Query q("Data_Base");
    q.setSqlText("SELECT COUNT(*) N FROM velto.velto_session");
    q.open();
    // Only the row whose name does not start with the marker remains.
    EXPECT_EQ(q.fieldByName("N").asInteger(), 1);
}

TEST_F(SessionRoutines, ValorCampoGivesFirstRowOrNull)
{
    db.exec("INSERT INTO VELTO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (1, 'SUL')");
    db.exec("INSERT INTO VELTO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (2, 'NORTE')");
    const auto nome = GetValorCampo("VELTO_FIN.REGIAO_VENDA", "NOME", "SEQUENCIAL_REGIAO_VENDA", "",
                                    vdb::Variant::fromInt32(2));
    EXPECT_EQ(nome.toString(), "NORTE");
    EXPECT_TRUE(GetValorCampo("VELTO_FIN.REGIAO_VENDA", "NOME", "SEQUENCIAL_REGIAO_VENDA", "",
                              vdb::Variant::fromInt32(99))
                    .isNull());
    // a typed value is a bound text, never part of the statement
    EXPECT_TRUE(GetValorCampo("VELTO_FIN.REGIAO_VENDA", "NOME", "NOME", "",
                              vdb::Variant::fromString("X' OR '1'='1"))
                    .isNull());
    // This adds a second 'SUL' row under key 3; the lookup by NOME is expected to return key 1,
    // the row inserted first.
    db.exec("INSERT INTO VELTO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (3, 'SUL')");
    EXPECT_EQ(GetValorCampo("VELTO_FIN.REGIAO_VENDA", "SEQUENCIAL_REGIAO_VENDA", "NOME", "",
                            vdb::Variant::fromString("SUL"))
                  .toInt32(),
              1);
    EXPECT_THROW(GetValorCampo("VELTO_FIN.NAO_EXISTE", "NOME", "ID", "", vdb::Variant::fromInt32(1)),
                 vdb::EngineError);
}

TEST_F(SessionRoutines, SessionFacts)
{
    // VELTO is TempDatabase's default user.
    EXPECT_EQ(GetUsuario(), "VELTO");
    db.exec("INSERT INTO VELTO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (3, 'C')");
    db.exec("INSERT INTO VELTO.EMPRESA_USUARIO (USUARIO, CODIGO_EMPRESA) VALUES ('VELTO', 3)");
    vdb::Query q("Data_Base");
    q.setSqlText("BEGIN VELTO.PKG_VELTO.SET_EMPRESA(:empresa); END;");
    q.paramByName("empresa").setAsFloat(3);
    q.execSql();
    EXPECT_EQ(GetEmpresa().toInt32(), 3);
    // The company was set as a float, yet it comes back as a 32-bit integer.
    EXPECT_EQ(GetEmpresa().type(), vdb::VarType::Integer);
    // 1.0 / 24 / 60 is one minute in days, the allowed gap from the local clock.
    EXPECT_NEAR(GetDataServidor(), vdb::nowLocal(), 1.0 / 24 / 60);
}

TEST_F(SessionRoutines, LogotipoOfTheCurrentCompany)
{
    db.exec("INSERT INTO VELTO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'A')");
    db.exec("INSERT INTO VELTO.EMPRESA_USUARIO (USUARIO, CODIGO_EMPRESA) VALUES ('VELTO', 1)");
    vdb::Query q("Data_Base");
    q.setSqlText("BEGIN VELTO.PKG_VELTO.SET_EMPRESA(:empresa); END;");
    q.paramByName("empresa").setAsFloat(1);
    // Company 1 becomes the session's company, whose logo is read below.
    q.execSql();
    EXPECT_EQ(GetLogotipoEmpresaBytes(), "");  // null logo
    db.exec("UPDATE VELTO_FIS.EMPRESA SET LOGOTIPO = 'BMxyz' WHERE CODIGO_EMPRESA = 1");
    // The bytes come back exactly as stored.
    EXPECT_EQ(GetLogotipoEmpresaBytes(), "BMxyz");
    conn.database().detachHandle();
    EXPECT_EQ(GetLogotipoEmpresaBytes(), "");  // failures give none
    // Reattached for the fixture's teardown.
    conn.database().attachHandle(db.handle());
}

}  // namespace
