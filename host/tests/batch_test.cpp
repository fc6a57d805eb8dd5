// velto-host batch: the report window driven without a person, over a small demo database.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host_run.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file as bytes; a missing file gives an empty string.
std::string lerArquivo(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Converts with pdftotext -layout into a .txt beside the PDF; if the tool fails the text is empty,
// so every later search for a line fails.
std::string textoPdf(const fs::path& pdf)
{
    const fs::path txt = pdf.string() + ".txt";
    const std::string cmd = "pdftotext -layout '" + pdf.string() + "' '" + txt.string() + "'";
    if (std::system(cmd.c_str()) != 0) return {};
    return lerArquivo(txt);
}

// Shares one generated demo database across all the suite's tests, built once in SetUpTestSuite.
class Lote : public ::testing::Test {
protected:
    static fs::path dir;
    static std::string db;

    static void SetUpTestSuite()
    {
        // The process id keeps parallel runs apart, and remove_all clears leftovers of an earlier
        // run with the same id.
        dir = fs::temp_directory_path() / ("velto_lote_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace);
        db = (dir / "demo.db").string();
        // A fixed seed and title count make velto-db produce the same data on every run.
        const std::string cmd = std::string(VELTO_DB_EXE) + " demo '" + db +
                                "' --titles 300 --seed 7 >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }

    // The demo's titles fall due between mid 2023 and late 2024.
    static std::vector<std::string> periodo()
    {
        // Covers all of 2023 and 2024, so every demo title falls inside the period.
        return {"--set", "AdrockDateTimeEdit1=01/01/2023", "--set",
                "AdrockDateTimeEdit2=31/12/2024"};
    }

    // Prepends "batch" and the shared --db, and runs the host in the suite's folder.
    HostRun lote(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"batch", "--db", db});
        return runHost(args, dir);
    }
};

fs::path Lote::dir;
std::string Lote::db;

// One batch run: its name, its extra options, whether the period is set, and the exit code and
// message expected.
struct CasoSaida {
    const char* nome;
    std::vector<std::string> args;  // after the period (when comPeriodo) and before --pdf
    bool comPeriodo;
    // 0 printed, 2 usage error, 3 refused by the report, 4 error.
    int codigo;
    const char* mensagem;  // on stderr; "" for none
};

class LoteSaidas : public Lote, public ::testing::WithParamInterface<CasoSaida> {};

TEST_P(LoteSaidas, CodigoEMensagem)
{
    const CasoSaida& c = GetParam();
    const fs::path pdf = dir / (std::string(c.nome) + ".pdf");
    std::vector<std::string> args = c.comPeriodo ? periodo() : std::vector<std::string>{};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // NadaAGravar leaves out --pdf so the run has no output file, which is the usage error it
    // checks.
    if (std::string(c.nome) != "NadaAGravar") args.insert(args.end(), {"--pdf", pdf.string()});
    const HostRun r = lote(args);
    EXPECT_EQ(r.code, c.codigo) << r.err;
    // An empty mensagem is found at position 0, so it matches any stderr.
    EXPECT_NE(r.err.find(c.mensagem), std::string::npos) << r.err;
    // Only a printed report leaves a file.
    EXPECT_EQ(fs::exists(pdf), c.codigo == 0) << r.err;
}

// The name lambda labels each case by nome, e.g. Casos/LoteSaidas.CodigoEMensagem/Impresso.
INSTANTIATE_TEST_SUITE_P(
    Casos, LoteSaidas,
    ::testing::Values(
        CasoSaida{"Impresso", {"--set", "rgSituacao=Todos"}, true, 0, ""},
        CasoSaida{"ControleDesconhecido", {"--set", "Foo=1"}, true, 2, "Foo"},
        CasoSaida{"SemIgual", {"--set", "NumEdit1"}, true, 2, "Controle=valor"},
        CasoSaida{"LetrasNumCampoNumerico", {"--set", "NumEdit1=abc"}, true, 2, "NumEdit1"},
        // "Tipo Baixa" is disabled while "Pendentes" is chosen, as on the screen.
        CasoSaida{"TipoBaixaDesabilitado", {"--set", "NumEdit9=3"}, true, 2, "NumEdit9"},
        CasoSaida{"ItemInexistente", {"--set", "rgQuebra=7"}, true, 2, "rgQuebra"},
        CasoSaida{"DataImpossivel", {"--set", "AdrockDateTimeEdit1=31/02/2024"}, false, 2,
                  "AdrockDateTimeEdit1"},
        CasoSaida{"CaixaComValorInvalido", {"--set", "CheckBox1=sim"}, true, 2, "CheckBox1"},
        CasoSaida{"EmpresaInexistente", {"--set", "DBLookupComboBox2=55"}, true, 2,
                  "DBLookupComboBox2"},
        CasoSaida{"NadaAGravar", {}, true, 2, "--pdf"},
        CasoSaida{"DatasEmBranco", {}, false, 3,
                  "A data inicial e a final não pode estar em branco!"},
        CasoSaida{"SemOrigem",
                  {"--set", "chkOrigemAdiantamento=0", "--set", "chkOrigemConversao=0", "--set",
                   "chkOrigemDiversos=0", "--set", "chkOrigemFaturamento=0"},
                  true, 3, "É necessário informar ao menos uma Origem de título"},
        CasoSaida{"SemDados",
                  {"--set", "AdrockDateTimeEdit1=01/01/1990", "--set",
                   "AdrockDateTimeEdit2=31/12/1990"},
                  false, 3, "ATENÇÃO: Não há dados a serem impressos."},
        CasoSaida{"RegiaoDeOutroUsuario", {"--user", "VENDEDOR", "--set", "NumEdit1=99"}, true, 3,
                  "Região de venda não cadastrada para o usuário!"},
        // The index check raises an error: the error dialog's message, exit code 4.
        CasoSaida{"IndiceInvalido", {"--set", "edIndice=999"}, true, 4, "Índice inválido !"}),
    [](const auto& info) { return std::string(info.param.nome); });

// One run writes the PDF, CSV and xlsx together, so all three come from the same report.
TEST_F(Lote, PdfCsvEXlsxDoMesmoRelatorio)
{
    const fs::path pdf = dir / "r.pdf", csv = dir / "r.csv", xlsx = dir / "r.xlsx";
    std::vector<std::string> args = periodo();
    args.insert(args.end(), {"--set", "rgSituacao=Todos", "--set", "MemoEmpresa=1, 2",
                             "--pdf", pdf.string(), "--csv", csv.string(), "--xlsx",
                             xlsx.string()});
    const HostRun r = lote(args);
    ASSERT_EQ(r.code, 0) << r.err;

    const std::string texto = textoPdf(pdf);
    for (const char* linha :
         {"Títulos Receber", "Período Vencimento: 01/01/2023 a 31/12/2024", "Empresa: 1, 2",
          "Considerada(s): < Todas > - Desconsiderada(s): < Nenhuma >", "Resumo Geral"})
        EXPECT_NE(texto.find(linha), std::string::npos) << linha;

    // The CSV holds the rows the report printed: header of column names, dates dd/mm/yyyy,
    // amounts with a decimal point, and every title number also on the pages.
    std::ifstream in(csv);
    std::string cabecalho, linha;
    std::getline(in, cabecalho);
    if (!cabecalho.empty() && cabecalho.back() == '\r') cabecalho.pop_back();
    // rfind with position 0 only matches at the start, so this checks that the header begins with
    // TIPO_DOC.
    ASSERT_EQ(cabecalho.rfind("TIPO_DOC,", 0), 0u) << cabecalho;
    std::vector<std::string> colunas;
    {
        std::stringstream ss(cabecalho);
        // The header is split plainly on commas, without the quote handling the data rows get.
        for (std::string c; std::getline(ss, c, ',');) colunas.push_back(c);
    }
    // Returns -1 for a missing column, which the ASSERT_GE checks below turn into a failure.
    auto coluna = [&](const std::string& nome) {
        for (size_t i = 0; i < colunas.size(); ++i)
            if (colunas[i] == nome) return static_cast<int>(i);
        return -1;
    };
    const int cNumero = coluna("NUMERO_TITULO"), cEmissao = coluna("DATA_EMISSAO"),
              cValor = coluna("VALOR"), cEmpresa = coluna("CODIGO_EMPRESA");
    ASSERT_GE(cNumero, 0);
    ASSERT_GE(cEmissao, 0);
    ASSERT_GE(cValor, 0);
    ASSERT_GE(cEmpresa, 0);
    // dd/mm/yyyy; a number with an optional sign and a decimal point.
    auto ehData = [](const std::string& t) {
        if (t.size() != 10 || t[2] != '/' || t[5] != '/') return false;
        // The digit positions of dd/mm/yyyy; the slashes were checked above.
        for (size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
            if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
        return true;
    };
    auto ehValor = [](const std::string& t) {
        // A leading '-' is skipped, then only digits and at most one point may follow: "-12.50"
        // passes, while "1.2.3" and "." fail.
        size_t i = t.rfind('-', 0) == 0 ? 1 : 0, pontos = 0, digitos = 0;
        for (; i < t.size(); ++i) {
            if (t[i] == '.') ++pontos;
            else if (std::isdigit(static_cast<unsigned char>(t[i]))) ++digitos;
            else return false;
        }
        return digitos > 0 && pontos <= 1;
    };
    int linhas = 0;
    std::set<std::string> empresas;
    while (std::getline(in, linha)) {
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        // Quoted cells (names with commas) are kept whole.
        std::vector<std::string> celulas;
        std::string cel;
        bool aspas = false;
        // A quote character flips the in-quotes state and is dropped, so commas inside a quoted
        // name stay in its cell.
        for (char ch : linha) {
            if (ch == '"') aspas = !aspas;
            else if (ch == ',' && !aspas) celulas.push_back(cel), cel.clear();
            else cel += ch;
        }
        celulas.push_back(cel);
        // ASSERT stops the test at the first row whose cell count differs from the header's.
        ASSERT_EQ(celulas.size(), colunas.size()) << linha;
        ++linhas;
        // Each title number in the CSV must also appear somewhere in the PDF text.
        EXPECT_NE(texto.find(celulas[cNumero]), std::string::npos) << celulas[cNumero];
        // An empty emission date is allowed; only a present one must be dd/mm/yyyy.
        if (!celulas[cEmissao].empty()) {
            EXPECT_TRUE(ehData(celulas[cEmissao])) << celulas[cEmissao];
        }
        EXPECT_TRUE(ehValor(celulas[cValor])) << celulas[cValor];
        empresas.insert(celulas[cEmpresa]);
    }
    EXPECT_GT(linhas, 0);
    // MemoEmpresa was "1, 2", so the rows must cover exactly companies 1 and 2.
    EXPECT_EQ(empresas, (std::set<std::string>{"1", "2"}));
    // An xlsx workbook is a zip archive, whose bytes begin with "PK".
    EXPECT_EQ(lerArquivo(xlsx).substr(0, 2), "PK");
}

TEST_F(Lote, ErroDoBancoComMensagemTecnica)
{
    // A copy of the database with the VELTO_FIN.BANCO table dropped makes the report's query fail
    // inside the database.
    const std::string copia = (dir / "sem_banco.db").string();
    fs::copy_file(db, copia, fs::copy_options::overwrite_existing);
    sqlite3* c = nullptr;
    ASSERT_EQ(sqlite3_open(copia.c_str(), &c), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(c, "DROP TABLE \"VELTO_FIN.BANCO\"", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(c);
    // The arguments are built by hand because lote() would point --db at the intact database.
    std::vector<std::string> args = {"batch", "--db", copia};
    for (const std::string& a : periodo()) args.push_back(a);
    args.insert(args.end(), {"--pdf", (dir / "erro.pdf").string()});
    const HostRun r = runHost(args, dir);
    EXPECT_EQ(r.code, 4) << r.err;
    // The message must carry the database's own error text, not only a friendly one.
    EXPECT_NE(r.err.find("erro:"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("ORA-"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "erro.pdf"));
}

// Every break, situation, period kind and cheque option prints.
TEST_F(Lote, TodasAsCombinacoesImprimem)
{
    // 4 × 3 × 3 × 2 = 72 runs, each writing its own PDF named from its four digits, e.g. c3021.
    for (int quebra = 0; quebra < 4; ++quebra)
        for (int situacao = 0; situacao < 3; ++situacao)
            for (int periodo = 0; periodo < 3; ++periodo)
                for (int cheques = 0; cheques < 2; ++cheques) {
                    const std::string nome = "c" + std::to_string(quebra) +
                                             std::to_string(situacao) + std::to_string(periodo) +
                                             std::to_string(cheques);
                    std::vector<std::string> args = Lote::periodo();
                    args.insert(args.end(),
                                {"--set", "rgQuebra=" + std::to_string(quebra), "--set",
                                 "rgSituacao=" + std::to_string(situacao), "--set",
                                 "rgPeriodo=" + std::to_string(periodo), "--set",
                                 "CheckBox1=" + std::to_string(cheques), "--pdf",
                                 (dir / (nome + ".pdf")).string()});
                    const HostRun r = lote(args);
                    EXPECT_EQ(r.code, 0) << nome << ": " << r.err;
                    EXPECT_TRUE(fs::exists(dir / (nome + ".pdf"))) << nome;
                }
}

}  // namespace
