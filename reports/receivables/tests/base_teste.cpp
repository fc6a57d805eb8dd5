/*
 * Builds a fresh VELTO database for each test, fills it with reference rows, and removes it
 * afterwards. The constructor uses either a server database or a temporary SQLite file that gets
 * the schema, then opens it as the given user. `preparar` attaches that handle to a
 * `vdb::Database` named "Data_Base", so every query built with that name runs on the same
 * connection, and then inserts the fixed rows. All builders go through `inserir`, which binds each
 * column by name. Title, receipt, instruction, cheque and note keys all come from the shared
 * counter `m_proximo`. `Linha` and `Linhas` copy results into maps keyed by upper-cased column
 * name, so lookups ignore case.
 */
#include "base_teste.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "velto_schema.h"
#include "velto_server.h"

namespace {

// Upper-cases ASCII letters. Each char goes through unsigned char first, because passing
// `std::toupper` a negative value is undefined.
std::string upper(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Zero becomes SQL NULL. This is why the 0 defaults in `Titulo` and `Cheque` mean "none", and why
// no key of 0 can be stored through this helper.
vdb::Variant inteiroOuNulo(int v) { return v ? vdb::Variant::fromInt32(v) : vdb::Variant::null(); }
// An empty optional becomes SQL NULL. Otherwise the engine date is stored as a Date variant.
vdb::Variant dataOuNula(const std::optional<double>& d)
{
    return d ? vdb::Variant::fromDate(*d) : vdb::Variant::null();
}

}  // namespace

// Keys are stored upper-cased by `Linhas`, so `tem("valor")` finds "VALOR".
bool Linha::tem(const std::string& coluna) const { return valores.count(upper(coluna)) > 0; }

bool Linha::nulo(const std::string& coluna) const
{
    auto it = valores.find(upper(coluna));
    // An unknown column throws instead of reading as null. A misspelled column in a test therefore
    // fails loudly.
    if (it == valores.end()) throw std::out_of_range("sem a coluna " + coluna);
    return it->second.isNullOrEmpty();
}

double Linha::num(const std::string& coluna) const
{
    auto it = valores.find(upper(coluna));
    if (it == valores.end()) throw std::out_of_range("sem a coluna " + coluna);
    // Null and empty both read 0.0, so `num` cannot tell NULL from zero. Tests that need the
    // difference use `nulo`.
    return it->second.isNullOrEmpty() ? 0.0 : it->second.toDouble();
}

std::string Linha::txt(const std::string& coluna) const
{
    auto it = valores.find(upper(coluna));
    if (it == valores.end()) throw std::out_of_range("sem a coluna " + coluna);
    return it->second.toString();
}

// Reads every record by index, and every field of each record, into its own `Linha`. If two field
// names upper-case to the same key, the later column overwrites the earlier one.
std::vector<Linha> Linhas(vdb::Query& q)
{
    std::vector<Linha> linhas;
    for (int r = 0; r < q.recordCount(); ++r) {
        Linha l;
        for (int c = 0; c < q.fieldCount(); ++c)
            l.valores[upper(q.field(c).fieldName())] = q.cellVariant(r, c);
        linhas.push_back(std::move(l));
    }
    return linhas;
}

// `m_arquivo` must be set before the open. It is either the server database name or the SQLite
// path, and the destructor uses it to clean up.
BaseTeste::BaseTeste(const std::string& usuario)
{
    if (velto::testServerWanted()) {
        // The same tests on a PostgreSQL server: a fresh database per test.
        m_arquivo = velto::newTestServerDatabase();
        m_servidor = true;
    } else {
        criarArquivo();
    }
    m_handle = velto_db_open(m_arquivo.c_str(), usuario.c_str());
    // A failed open throws with the library's last error text.
    if (!m_handle) throw std::runtime_error(velto_db_last_error());
    preparar(usuario);
}

// `mkstemp` replaces the trailing XXXXXX in place, so it needs a writable, NUL-terminated buffer;
// the vector provides one.
void BaseTeste::criarArquivo()
{
    // On a memory file system when there is one: the tests write many small transactions.
    std::string modelo = access("/dev/shm", W_OK) == 0 ? "/dev/shm/velto-receber-XXXXXX"
                                                       : "/tmp/velto-receber-XXXXXX";
    std::vector<char> nome(modelo.begin(), modelo.end());
    nome.push_back('\0');
    const int fd = mkstemp(nome.data());
    if (fd < 0) throw std::runtime_error("mkstemp");
    ::close(fd);
    m_arquivo = nome.data();
    sqlite3* db = nullptr;
    // The schema is created on a separate raw sqlite3 connection. That connection is closed before
    // `velto_db_open` opens the same file.
    if (sqlite3_open(m_arquivo.c_str(), &db) != SQLITE_OK) throw std::runtime_error("open");
    std::string erro;
    // On failure `createSchema` fills `erro`, which is appended to the exception text.
    const int rc = velto::createSchema(db, &erro);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error("schema: " + erro);
}

void BaseTeste::preparar(const std::string& usuario)
{
    // Every `vdb::Query` built with "Data_Base" in the builders below runs through `m_handle`.
    m_database = new vdb::Database("Data_Base");
    m_database->attachHandle(m_handle);

    // Reference rows: two companies with their collection parameters, the user with every
    // company and region, species, indices, write-off types, one client with its entity.
    this->usuario(usuario, 1, true);
    for (int e : {1, 2}) {
        // Each of companies 1 and 2 gets a PARAMETROS row. That row points at instruction codes 10
        // to 13, which are inserted a few lines below.
        inserir("VELTO_FIS.EMPRESA", {{"CODIGO_EMPRESA", vdb::Variant::fromInt32(e)},
                                      {"RAZAO_SOCIAL", vdb::Variant::fromString("EMPRESA " + std::to_string(e))}});
        inserir("VELTO_FIN.PARAMETROS",
                {{"CODIGO_EMPRESA", vdb::Variant::fromInt32(e)},
                 {"INSTRUCAO_INTEGRAL_DEPOSITO", vdb::Variant::fromInt32(kIntegralDeposito)},
                 {"CODIGO_INSTRUCAO_INTEGRAL", vdb::Variant::fromInt32(kIntegral)},
                 {"CODIGO_INSTRUCAO_PARCIAL", vdb::Variant::fromInt32(kParcial)},
                 {"INSTRUCAO_PARCIAL_DEPOSITO", vdb::Variant::fromInt32(kParcialEstorno)},
                 {"CODIGO_BONIFICACAO", vdb::Variant::fromInt32(14)},
                 {"CLASSIFICACAO_COM_ENVIO", vdb::Variant::fromInt32(15)},
                 {"CLASSIFICACAO_SEM_ENVIO", vdb::Variant::fromInt32(16)}});
    }
    // These positional INSERTs rely on the schema's column order.
    exec("INSERT INTO VELTO_FIN.INSTRUCAO_COBRANCA VALUES (10, 'ABATIMENTO INTEGRAL DEP', 'A', 'A', 1)");
    exec("INSERT INTO VELTO_FIN.INSTRUCAO_COBRANCA VALUES (11, 'ABATIMENTO INTEGRAL', NULL, 'A', 1)");
    exec("INSERT INTO VELTO_FIN.INSTRUCAO_COBRANCA VALUES (12, 'ABATIMENTO PARCIAL', 'A', 'A', 1)");
    exec("INSERT INTO VELTO_FIN.INSTRUCAO_COBRANCA VALUES (13, 'ESTORNO ABATIMENTO', 'S', 'A', 1)");
    exec("INSERT INTO VELTO_FIN.INSTRUCAO_COBRANCA VALUES (30, 'BAIXA', 'A', 'D', 0)");
    exec("INSERT INTO VELTO_FIN.INSTRUCAO_COBRANCA VALUES (31, 'PRORROGACAO', 'A', 'D', 1)");
    exec("INSERT INTO VELTO_FIN.ESPECIE_TITULO VALUES (1, 'DM', 'DUPLICATA')");
    exec("INSERT INTO VELTO_FIN.ESPECIE_TITULO VALUES (2, 'NP', 'PROMISSORIA')");
    exec("INSERT INTO VELTO_FIN.INDICE VALUES (1, 'REAL')");
    exec("INSERT INTO VELTO_FIN.INDICE VALUES (2, 'DOLAR')");
    exec("INSERT INTO VELTO_FIN.TIPO_BAIXA VALUES (1, 'DINHEIRO', 'D')");
    exec("INSERT INTO VELTO_FIN.TIPO_BAIXA VALUES (2, 'FATURA', 'F')");
    exec("INSERT INTO VELTO_FIN.TIPO_BAIXA VALUES (3, 'CANCELAMENTO', 'N')");
    exec("INSERT INTO VELTO_FIN.TIPO_BAIXA VALUES (4, 'DEVOLUCAO', 'CD')");
    exec("INSERT INTO VELTO_FIN.REGIAO_VENDA VALUES (1, 'NORTE')");
    exec("INSERT INTO VELTO_FIN.REGIAO_VENDA VALUES (2, 'SUL')");
    exec("INSERT INTO VELTO_FIN.REPRESENTANTE VALUES (1, 'AGENTE UM', NULL)");
    exec("INSERT INTO VELTO_FIN.REPRESENTANTE VALUES (2, 'AGENTE DOIS', NULL)");
    exec("INSERT INTO VELTO_VEN.AGRUPAMENTO_AGENTE VALUES (1, 0)");
    exec("INSERT INTO VELTO_VEN.AGRUPAMENTO_AGENTE VALUES (2, 1)");
    exec("INSERT INTO VELTO_FIN.TIPO_CLIENTE VALUES (1, 7, 'VAREJO')");
    exec("INSERT INTO VELTO_FIN.TIPO_CLIENTE VALUES (2, 8, 'ATACADO')");
    exec("INSERT INTO VELTO_FIN.ESPECIE_COBRANCA VALUES (1, 'CARTEIRA')");
    exec("INSERT INTO VELTO_FIN.ESPECIE_COBRANCA VALUES (2, 'BANCARIA')");
    exec("INSERT INTO VELTO_GER.OBJETO_CUSTO VALUES (5, 'OBRA NORTE')");
    exec("INSERT INTO VELTO_VEN.ENTIDADE VALUES (1, 'CLIENTE UM', 'ANA')");
    // Uses the defaults: region 1, type 1, head-office CGC "100", representative 1. Its
    // ID_ENTIDADE of 1 matches the entity inserted just above.
    cliente(1, "111");
}

BaseTeste::~BaseTeste()
{
    // The Database is deleted before the handle it holds is closed.
    delete m_database;
    if (m_handle) velto_db_close(m_handle);
    // A server database is dropped by name; a local file is deleted from disk.
    if (m_servidor) velto::dropTestServerDatabase(m_arquivo);
    else std::remove(m_arquivo.c_str());
}

void BaseTeste::exec(const std::string& sql)
{
    // Any nonzero return throws with the error text followed by the statement.
    if (velto_db_exec(m_handle, sql.c_str()) != 0)
        throw std::runtime_error(std::string(velto_db_last_error()) + " in: " + sql);
}

// Builds the statement from the column list. For example, {{"X", a}, {"Y", b}} on table T gives
// "INSERT INTO T (X, Y) VALUES (:X, :Y)". Table and column names are pasted into the text; only
// the values are bound.
void BaseTeste::inserir(const std::string& tabela,
                        const std::vector<std::pair<std::string, vdb::Variant>>& colunas)
{
    std::string nomes, valores;
    for (const auto& [nome, valor] : colunas) {
        if (!nomes.empty()) {
            nomes += ", ";
            valores += ", ";
        }
        nomes += nome;
        valores += ":" + nome;
    }
    vdb::Query q("Data_Base");
    q.setSqlText("INSERT INTO " + tabela + " (" + nomes + ") VALUES (" + valores + ")");
    for (const auto& [nome, valor] : colunas) {
        // A null value clears its parameter. A Date value is bound as a date-time rather than its
        // raw double. Anything else is bound as given.
        if (valor.isNullOrEmpty())
            q.paramByName(nome).clear();
        else if (valor.type() == vdb::VarType::Date)
            q.paramByName(nome).setAsDateTime(valor.toDateTime());
        else
            q.paramByName(nome).setValue(valor);
    }
    q.execSql();
}

int BaseTeste::titulo(const Titulo& t)
{
    // The first key handed out in a fresh base is 1001. The counter is shared with receipts,
    // instructions, cheques and notes, so no two of these rows get the same key.
    const int seq = ++m_proximo;
    inserir("VELTO_FIN.TITULO_RECEBER",
            {{"SEQUENCIAL_TITULO_RECEBER", vdb::Variant::fromInt32(seq)},
             {"SEQUENCIAL_ESPECIE_TITULO", vdb::Variant::fromInt32(t.especie)},
             {"NUMERO_TITULO", vdb::Variant::fromString(t.numero.empty() ? std::to_string(seq) : t.numero)},
             {"CODIGO_EMPRESA", vdb::Variant::fromInt32(t.empresa)},
             {"CODIGO_EMPRESA_LOCAL", inteiroOuNulo(t.empresaLocal)},
             {"DATA_EMISSAO", vdb::Variant::fromDate(t.emissao)},
             {"DATA_VENCIMENTO", vdb::Variant::fromDate(t.vencimento)},
             {"DATA_VENCIMENTO_ORIGINAL", vdb::Variant::fromDate(t.vencimento)},
             {"CODIGO_BANCO", inteiroOuNulo(t.banco)},
             {"CODIGO_CLIENTE", inteiroOuNulo(t.cliente)},
             {"CODIGO_REPRESENTANTE", inteiroOuNulo(t.representante)},
             {"ID_ESPECIE_COBRANCA", inteiroOuNulo(t.especieCobranca)},
             {"VALOR", vdb::Variant::fromDouble(t.valor)},
             {"SEQUENCIAL_BORDERO", inteiroOuNulo(t.bordero)},
             {"CODIGO_OBJETO_CUSTO", inteiroOuNulo(t.objetoCusto)},
             {"CODIGO_INDICE", vdb::Variant::fromInt32(t.indice)},
             {"DATA_BAIXA", dataOuNula(t.baixa)},
             {"DATA_BAIXA_PERDA", dataOuNula(t.baixaPerda)},
             {"ORIGEM", vdb::Variant::fromString(t.origem)},
             {"CODIGO_TIPO_BAIXA", vdb::Variant::fromInt32(t.tipoBaixa)}});
    return seq;
}

int BaseTeste::recebimento(TipoRecebimento tipo, int titulo, const Recebimento& r)
{
    const int seq = ++m_proximo;
    // The three receipt tables take the same columns, so only the table name depends on `tipo`.
    const char* tabela = tipo == TipoRecebimento::Titulo   ? "VELTO_FIN.RECEBIMENTO_TITULO"
                         : tipo == TipoRecebimento::Cheque ? "VELTO_FIN.RECEBIMENTO_TITULO_CHEQUE"
                                                           : "VELTO_FIN.RECEBIMENTO_FATURA";
    inserir(tabela, {{"SEQUENCIAL_RECEBIMENTO", vdb::Variant::fromInt32(seq)},
                     {"SEQUENCIAL_TITULO_RECEBER", vdb::Variant::fromInt32(titulo)},
                     {"DATA", vdb::Variant::fromDate(r.data)},
                     {"CODIGO_TIPO_BAIXA", inteiroOuNulo(r.tipoBaixa)},
                     {"VALOR_BRUTO", r.bruto ? vdb::Variant::fromDouble(*r.bruto) : vdb::Variant::null()},
                     {"ACRESCIMO1", vdb::Variant::fromDouble(r.acrescimo1)},
                     {"ACRESCIMO2", vdb::Variant::fromDouble(r.acrescimo2)},
                     {"DESCONTO1", vdb::Variant::fromDouble(r.desconto1)},
                     {"DESCONTO2", vdb::Variant::fromDouble(r.desconto2)},
                     {"VALOR_LIQUIDO", vdb::Variant::fromDouble(r.liquido)}});
    return seq;
}

// Empty complement or observation text is stored as NULL.
int BaseTeste::instrucao(int titulo, double data, int codigo, const std::string& complemento,
                         const std::string& observacao)
{
    const int seq = ++m_proximo;
    inserir("VELTO_FIN.INSTRUCAO_TITULO",
            {{"SEQUENCIAL_INSTRUCAO_TITULO", vdb::Variant::fromInt32(seq)},
             {"SEQUENCIAL_TITULO_RECEBER", vdb::Variant::fromInt32(titulo)},
             {"DATA", vdb::Variant::fromDate(data)},
             {"CODIGO_INSTRUCAO_COBRANCA", vdb::Variant::fromInt32(codigo)},
             {"COMPLEMENTO", complemento.empty() ? vdb::Variant::null() : vdb::Variant::fromString(complemento)},
             {"OBSERVACAO", observacao.empty() ? vdb::Variant::null() : vdb::Variant::fromString(observacao)}});
    return seq;
}

int BaseTeste::cheque(const Cheque& c)
{
    const int seq = ++m_proximo;
    inserir("VELTO_FIN.CHEQUE_PRE",
            {{"SEQUENCIAL_CHEQUE_PRE", vdb::Variant::fromInt32(seq)},
             {"NUMERO_CHEQUE", vdb::Variant::fromInt32(c.numero ? c.numero : seq)},
             {"CODIGO_EMPRESA", vdb::Variant::fromInt32(c.empresa)},
             {"CODIGO_EMPRESA_LOCAL", inteiroOuNulo(c.empresaLocal)},
             {"DATA", vdb::Variant::fromDate(c.data)},
             {"VENCIMENTO", vdb::Variant::fromDate(c.vencimento)},
             {"VENCIMENTO_ORIGINAL", vdb::Variant::fromDate(c.vencimento)},
             {"CODIGO_BANCO", inteiroOuNulo(c.banco)},
             {"CODIGO_CLIENTE", inteiroOuNulo(c.cliente)},
             {"CODIGO_REPRESENTANTE", inteiroOuNulo(c.representante)},
             {"VALOR", vdb::Variant::fromDouble(c.valor)},
             {"SEQUENCIAL_BORDERO_CHEQUE", inteiroOuNulo(c.bordero)},
             {"SEQUENCIAL_ESPECIE_TITULO", vdb::Variant::fromInt32(c.especie)},
             {"CODIGO_INDICE", vdb::Variant::fromInt32(c.indice)},
             {"DATA_BAIXA", dataOuNula(c.baixa)},
             {"DATA_BAIXA_PERDA", dataOuNula(c.baixaPerda)}});
    return seq;
}

// The key comes from the caller, not the counter, so it can match a `Titulo::bordero` or
// `Cheque::bordero` value. The bordero is always for company 1 and bank 1.
void BaseTeste::bordero(int sequencial)
{
    inserir("VELTO_FIN.BORDERO", {{"SEQUENCIAL_BORDERO", vdb::Variant::fromInt32(sequencial)},
                                  {"CODIGO_EMPRESA", vdb::Variant::fromInt32(1)},
                                  {"CODIGO_BANCO", vdb::Variant::fromInt32(1)}});
}

// ID_ENTIDADE repeats the client code. The credit limit scales with the code, e.g. client 2 gets
// 2000.
void BaseTeste::cliente(int codigo, const std::string& cgc, int regiao, int tipo,
                        const std::string& matriz, int representante)
{
    inserir("VELTO_FIN.CLIENTE",
            {{"CODIGO_CLIENTE", vdb::Variant::fromInt32(codigo)},
             {"ID_ENTIDADE", vdb::Variant::fromInt32(codigo)},
             {"RAZAO_SOCIAL", vdb::Variant::fromString("CLIENTE " + std::to_string(codigo))},
             {"FONE", vdb::Variant::fromString("5555-" + std::to_string(codigo))},
             {"CGC", vdb::Variant::fromString(cgc)},
             {"CGC_MATRIZ", vdb::Variant::fromString(matriz)},
             {"SEQUENCIAL_REGIAO_VENDA", inteiroOuNulo(regiao)},
             {"SEQUENCIAL_TIPO_CLIENTE", inteiroOuNulo(tipo)},
             {"CODIGO_REPRESENTANTE", inteiroOuNulo(representante)},
             {"LIMITE_CREDITO", vdb::Variant::fromDouble(1000.0 * codigo)}});
}

void BaseTeste::usuario(const std::string& nome, int visualizarRegioes, bool todasEmpresas,
                        const std::vector<int>& empresas, const std::vector<int>& regioes)
{
    // Deletes the user's previous employee, company and region rows first, so calling this again
    // replaces the rights instead of adding to them.
    for (const char* sql : {"DELETE FROM VELTO_RH.FUNCIONARIO WHERE USERNAME = :U",
                            "DELETE FROM VELTO.EMPRESA_USUARIO WHERE USUARIO = :U",
                            "DELETE FROM VELTO_FIN.REGIAO_USUARIO WHERE USUARIO = :U"}) {
        vdb::Query apaga("Data_Base");
        apaga.setSqlText(sql);
        apaga.paramByName("U").setAsString(nome);
        apaga.execSql();
    }
    inserir("VELTO_RH.FUNCIONARIO",
            {{"USERNAME", vdb::Variant::fromString(nome)},
             {"NOME", vdb::Variant::fromString(nome)},
             {"VISUALIZAR_REGIOES", vdb::Variant::fromInt32(visualizarRegioes)},
             {"ACESSO_TODAS_EMPRESAS", vdb::Variant::fromInt32(todasEmpresas ? 1 : 0)}});
    // With empty lists no company or region rows are written. What remains is the all-companies
    // flag and the region setting.
    for (int e : empresas)
        inserir("VELTO.EMPRESA_USUARIO", {{"USUARIO", vdb::Variant::fromString(nome)},
                                          {"CODIGO_EMPRESA", vdb::Variant::fromInt32(e)}});
    for (int r : regioes)
        inserir("VELTO_FIN.REGIAO_USUARIO", {{"SEQUENCIAL_REGIAO_VENDA", vdb::Variant::fromInt32(r)},
                                             {"USUARIO", vdb::Variant::fromString(nome)}});
}

void BaseTeste::notaCancelada(int titulo, const std::string& situacao)
{
    // The note key comes from the same counter as titles. The note is linked to the title through
    // the relationship table inserted next.
    const int nota = ++m_proximo;
    inserir("VELTO_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA_SAIDA", vdb::Variant::fromInt32(nota)},
                                     {"SITUACAO", vdb::Variant::fromString(situacao)}});
    inserir("VELTO_FIN.RELACIONAMENTO_TITULO_RECEBER",
            {{"SEQUENCIAL_TITULO_RECEBER", vdb::Variant::fromInt32(titulo)},
             {"SEQUENCIAL_NOTA_SAIDA", vdb::Variant::fromInt32(nota)}});
}

// Writes one quote row for an index at a date; no key is drawn from the counter.
void BaseTeste::cotacao(int indice, double data, double valor)
{
    inserir("VELTO_FIN.MOVIMENTO_INDICE", {{"CODIGO_INDICE", vdb::Variant::fromInt32(indice)},
                                           {"DATA", vdb::Variant::fromDate(data)},
                                           {"VALOR", vdb::Variant::fromDouble(valor)}});
}
