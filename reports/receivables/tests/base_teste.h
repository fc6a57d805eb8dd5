#pragma once
// Test toolkit: a fresh VELTO database per test, shared with the library's "Data_Base" as
// a host would, a few reference rows, and one-line builders for titles, receipts,
// instructions, cheques and borderos that take only the fields a test cares about.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "db/date_time.h"
#include "db/query.h"
#include "db/velto_db.h"

// A day as the engine keeps it.
inline double dia(int d, int m, int y) { return vdb::encodeDate(y, m, d); }

struct Titulo {
    double vencimento = dia(10, 1, 2024);
    double valor = 100;
    int cliente = 1;  // 0: no client
    double emissao = dia(1, 1, 2024);
    std::string numero;  // empty: the sequence number as text
    int empresa = 1;
    int empresaLocal = 1;  // 0: none
    int especie = 1;
    int representante = 1;  // 0: none
    int especieCobranca = 1;  // 0: none
    int banco = 1;  // 0: none
    int bordero = 0;  // 0: in no bordero
    int objetoCusto = 0;  // 0: none
    int indice = 1;
    std::optional<double> baixa;
    std::optional<double> baixaPerda;
    std::string origem = "A";
    int tipoBaixa = 0;
};

enum class TipoRecebimento { Titulo, Cheque, Fatura };

struct Recebimento {
    double data = dia(15, 1, 2024);
    double liquido = 100;
    int tipoBaixa = 1;  // 0: none
    std::optional<double> bruto;  // null: none stored
    double acrescimo1 = 0, acrescimo2 = 0, desconto1 = 0, desconto2 = 0;
};

struct Cheque {
    double vencimento = dia(20, 1, 2024);
    double valor = 50;
    int cliente = 1;
    double data = dia(1, 1, 2024);
    int numero = 0;  // 0: the sequence number
    int empresa = 1;
    int empresaLocal = 1;
    int especie = 1;
    int representante = 1;
    int banco = 1;
    int bordero = 0;
    int indice = 1;
    std::optional<double> baixa;
    std::optional<double> baixaPerda;
};

// One row of a result: values by upper-cased column name.
class Linha {
public:
    std::map<std::string, vdb::Variant> valores;
    bool nulo(const std::string& coluna) const;
    double num(const std::string& coluna) const;  // null reads 0
    std::string txt(const std::string& coluna) const;
    bool tem(const std::string& coluna) const;
};

// The rows of an open query, from the first.
std::vector<Linha> Linhas(vdb::Query& q);

// Instruction codes of the fixture's collection parameters (companies 1 and 2).
constexpr int kIntegralDeposito = 10;   // INSTRUCAO_INTEGRAL_DEPOSITO: abatement, integral
constexpr int kIntegral = 11;           // CODIGO_INSTRUCAO_INTEGRAL: abatement, integral
constexpr int kParcial = 12;            // CODIGO_INSTRUCAO_PARCIAL: abatement, partial
constexpr int kParcialEstorno = 13;     // INSTRUCAO_PARCIAL_DEPOSITO: abatement reversed ('S')
constexpr int kBaixa = 30;              // write-off instruction, changes no amount
constexpr int kProrrogacao = 31;        // due-date change: updates the title, no abatement

class BaseTeste {
public:
    // A database with the schema and the reference rows, opened as `usuario`.
    explicit BaseTeste(const std::string& usuario = "VELTO");
    ~BaseTeste();
    BaseTeste(const BaseTeste&) = delete;
    BaseTeste& operator=(const BaseTeste&) = delete;

    const std::string& arquivo() const { return m_arquivo; }
    velto_db_handle* handle() const { return m_handle; }

    // One Oracle-dialect statement on the shared connection.
    void exec(const std::string& sql);
    // INSERT INTO tabela with the given columns bound by name.
    void inserir(const std::string& tabela,
                 const std::vector<std::pair<std::string, vdb::Variant>>& colunas);

    int titulo(const Titulo& t);
    int recebimento(TipoRecebimento tipo, int titulo, const Recebimento& r);
    int instrucao(int titulo, double data, int codigo, const std::string& complemento,
                  const std::string& observacao = {});
    int cheque(const Cheque& c);
    void bordero(int sequencial);
    void cliente(int codigo, const std::string& cgc, int regiao = 1, int tipo = 1,
                 const std::string& matriz = "100", int representante = 1);
    // The signed-on user's row: region right and whether all companies are visible.
    void usuario(const std::string& nome, int visualizarRegioes, bool todasEmpresas,
                 const std::vector<int>& empresas = {}, const std::vector<int>& regioes = {});
    void notaCancelada(int titulo, const std::string& situacao = "C");
    void cotacao(int indice, double data, double valor);

private:
    void criarArquivo();
    void preparar(const std::string& usuario);
    std::string m_arquivo;  // the SQLite file, or the server database's postgresql:// name
    bool m_servidor = false;
    velto_db_handle* m_handle = nullptr;
    vdb::Database* m_database = nullptr;
    int m_proximo = 1000;
};
