/*
 * Small helpers, each running one statement through a query made for the call on the library's
 * "Data_Base" connection and freed on every path. They read the company's name and logo, the
 * current user, the server's date, one column of a looked-up row and the session's company, and
 * they fill or empty VELTO.CLAUSULA_IN by key. GetParametrosBDE reads the parameters parked in
 * VELTO.VELTO_SESSION and then deletes them, so a second call returns empty text until they are
 * parked again.
 */
#include "session_routines.h"

#include <memory>

#include "db/engine_error.h"
#include "db/query.h"
#include "sql_sections.h"

namespace {

// A fresh query on the library's connection, freed on every path.
std::unique_ptr<vdb::Query> novaQuery()
{
    return std::make_unique<vdb::Query>("Data_Base");
}

std::string upperAscii(std::string s)
{
    // Only ASCII letters change; bytes of accented UTF-8 letters stay as they are.
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

}  // namespace

std::string GetNomeEmpresa(double codigo)
{
    // A zero or negative code means all companies and returns "<Todas>" without a query.
    if (codigo <= 0) return "<Todas>";
    auto q = novaQuery();
    q->setSqlText("select RAZAO_SOCIAL NOME from VELTO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa");
    q->paramByName("empresa").setAsFloat(codigo);
    q->open();
    // An unknown code gives an empty name.
    const std::string nome = q->isEmpty() ? std::string() : q->fieldByName("NOME").asString();
    return upperAscii(nome);
}

std::string GetLogotipoEmpresaBytes()
{
    // Any std::exception from the query yields an empty string, the same result as a company
    // without a logo.
    try {
        auto q = novaQuery();
        q->setSqlLines({"SELECT LOGOTIPO FROM VELTO_FIS.EMPRESA",
                        " WHERE CODIGO_EMPRESA = VELTO.PKG_VELTO.GET_EMPRESA"});
        q->open();
        if (q->isEmpty() || q->fieldByName("LOGOTIPO").isNull()) return {};
        return q->fieldByName("LOGOTIPO").asBlob();
    } catch (const std::exception&) {
        return {};
    }
}

std::string GetUsuario()
{
    auto q = novaQuery();
    q->setSqlText("select user \"USER\" from dual");
    q->open();
    return q->fieldByName("USER").asString();
}

vdb::Variant GetValorCampo(const std::string& Tabela, const std::string& Campo,
                           const std::string& CampoChave, const std::string& Condicao,
                           const vdb::Variant& Valor)
{
    auto q = novaQuery();
    // Example: Tabela "VELTO_FIS.EMPRESA", Campo "RAZAO_SOCIAL", CampoChave "CODIGO_EMPRESA" and
    // an empty Condicao give SELECT RAZAO_SOCIAL FROM VELTO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :1.
    // Valor is always bound as text, and only the first column of the first row is returned, with
    // null when there is no row.
    q->addSqlLine("SELECT " + Campo + " FROM " + Tabela + " WHERE " + CampoChave + " = :1");
    if (!Condicao.empty()) q->addSqlLine("AND (" + Condicao + ")");
    q->paramByName("1").setAsString(Valor.toString());
    q->open();
    if (q->isEmpty()) return vdb::Variant::null();
    return q->field(0).asVariant();
}

vdb::Variant GetEmpresa()
{
    auto q = novaQuery();
    q->setSqlText("select VELTO.PKG_VELTO.Get_Empresa EMPRESA from dual");
    q->open();
    // The company is narrowed to a 32-bit integer.
    return vdb::Variant::fromInt32(static_cast<int32_t>(q->fieldByName("EMPRESA").asInteger()));
}

double GetDataServidor()
{
    auto q = novaQuery();
    q->setSqlText("SELECT SYSDATE \"Data\" FROM DUAL");
    // The hint makes SYSDATE come back as a date-time, returned as days with the time as the
    // fraction.
    q->setFieldTypeHint("Data", vdb::FieldType::DateTime);
    q->open();
    return q->fieldByName("Data").asDateTime();
}

void ApagaClausulaIn(int32_t Chave)
{
    auto q = novaQuery();
    q->setSqlText("DELETE VELTO.CLAUSULA_IN WHERE CHAVE = :Chave");
    q->paramByName("Chave").setAsInteger(Chave);
    q->execSql();
}

void InsereClausulaIn(int32_t Chave, const vdb::Variant& Dados)
{
    std::string coluna;
    // Numeric kinds go to NUMERO, Date to DATA and both string kinds to CARACTER; any other kind
    // throws before SQL is built, and the value itself is always bound as text.
    switch (Dados.type()) {
    case vdb::VarType::SmallInt:
    case vdb::VarType::Integer:
    case vdb::VarType::Single:
    case vdb::VarType::Double:
    case vdb::VarType::Currency:
    case vdb::VarType::Byte:
        coluna = "NUMERO ) ";
        break;
    case vdb::VarType::Date:
        coluna = "DATA )";
        break;
    case vdb::VarType::String:
    case vdb::VarType::UString:
        coluna = "CARACTER ) ";
        break;
    default:
        throw vdb::EngineError("Tipo de dado inválido!");
    }
    auto q = novaQuery();
    q->addSqlLine("INSERT INTO VELTO.CLAUSULA_IN ( CHAVE , ");
    q->addSqlLine(coluna);
    q->addSqlLine("VALUES ( :CHAVE , :DADOS )");
    q->paramByName("CHAVE").setAsInteger(Chave);
    q->paramByName("DADOS").setAsString(Dados.toString());
    q->execSql();
}

std::string GetParametrosBDE()
{
    auto q = novaQuery();
    // Rows whose names start with *BDE*, in n_value order, become lines; "*BDE*LANGUAGE" with
    // c_value "1" gives "LANGUAGE=1\n".
    q->setSqlText("select * from velto.velto_session where name like '*BDE*%' order by n_value");
    q->open();
    std::string texto;
    for (q->first(); !q->eof(); q->next()) {
        const std::string nome = SubstituiTodos(q->fieldByName("name").asString(), "*BDE*", "");
        texto += nome + "=" + q->fieldByName("c_value").asString() + "\n";
    }
    q->close();
    // The parked rows are deleted once read, so each set of parameters is handed over only once.
    auto del = novaQuery();
    del->setSqlText("delete velto.velto_session where name like '*BDE*%'");
    del->execSql();
    return texto;
}
