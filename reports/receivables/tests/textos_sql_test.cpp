// The query texts as texts: every text built in, the markers laid out as the section
// switch and the line removal need them, and the quoted fragments in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "db/query.h"
#include "juncao_abatimento_teste.h"
#include "sql_sections.h"
#include "textos_sql.h"

namespace {

const std::vector<std::string> kDetalhe = {"Q_Relatorio", "Q_RelatorioPermissao", "Q_Titulo_Cheque",
                                           "Q_Titulo_Cheque_Permissao"};
const std::vector<std::string> kResumo = {"Q_ResumoRel", "Q_ResumoRelPermissao", "Q_ResumoTitCheque",
                                          "Q_ResumoTitChequePermissao"};
const std::vector<std::string> kGeral = {"Q_ResmGRel", "Q_ResmGRelPermissao", "Q_ResmGTitCheque",
                                         "Q_ResmGTitChequePermissao"};
const std::vector<std::string> kSecoes = {"VENCIMENTO", "EMISSAO", "BAIXA", "BAIXA_PERDA",
                                          "ESPECIE", "ESPECIEDESC", "BAIXA_CANCELAMENTO", "BORDERO"};

std::vector<std::string> receber()
{
    std::vector<std::string> v = kDetalhe;
    v.insert(v.end(), kResumo.begin(), kResumo.end());
    v.insert(v.end(), kGeral.begin(), kGeral.end());
    return v;
}

// The texts that join the abatements of all titles: all but the per-group summaries.
std::vector<std::string> comJuncao()
{
    std::vector<std::string> v = kDetalhe;
    v.insert(v.end(), kGeral.begin(), kGeral.end());
    return v;
}

size_t contar(const std::string& texto, const std::string& parte)
{
    size_t n = 0;
    for (size_t p = texto.find(parte); p != std::string::npos; p = texto.find(parte, p + parte.size()))
        ++n;
    return n;
}

TEST(TextosSql, EveryQueryTextIsBuiltIn)
{
    std::vector<std::string> esperados = receber();
    esperados.push_back("Q_Abatimento");
    esperados.push_back("Q_SubRelatorio");
    std::sort(esperados.begin(), esperados.end());
    EXPECT_EQ(NomesTextosSql(), esperados);
    for (const auto& nome : esperados) EXPECT_FALSE(TextoSql(nome).empty()) << nome;
    EXPECT_THROW(TextoSql("Q_Inexistente"), std::out_of_range);
}

class SecoesDosTextos : public ::testing::TestWithParam<std::string> {};

// Every comment section opens before it closes, pairs up, and holds no comment of its own
// (a switched-off section is one comment and comments do not nest).
TEST_P(SecoesDosTextos, SectionsPairAndHoldNoComment)
{
    const std::string& texto = TextoSql(GetParam());
    for (const auto& s : kSecoes) {
        const std::string abre = "/*" + s + "(I)*/", fecha = "/*" + s + "(F)*/";
        EXPECT_EQ(contar(texto, abre), contar(texto, fecha)) << s;
        size_t p = texto.find(abre);
        while (p != std::string::npos) {
            const size_t f = texto.find(fecha, p);
            ASSERT_NE(f, std::string::npos) << s;
            const std::string miolo = texto.substr(p + abre.size(), f - p - abre.size());
            EXPECT_EQ(miolo.find("/*"), std::string::npos) << s << ": " << miolo;
            EXPECT_EQ(miolo.find("*/"), std::string::npos) << s << ": " << miolo;
            EXPECT_EQ(miolo.find("\n"), std::string::npos) << s << ": one line per piece";
            p = texto.find(abre, f);
        }
    }
}

// Switching every section off and on again gives back the text character for character,
// and parameters that only switched-off pieces hold disappear while off.
TEST_P(SecoesDosTextos, OffThenOnRestoresTheText)
{
    const std::string& texto = TextoSql(GetParam());
    const std::string desligado = AtivaSecoesTexto(texto, kSecoes, false);
    EXPECT_NE(desligado, texto);
    for (const auto& s : kSecoes) EXPECT_EQ(desligado.find("/*" + s + "(I)*/"), std::string::npos) << s;
    EXPECT_EQ(AtivaSecoesTexto(desligado, kSecoes, true), texto);
    for (const auto& s : kSecoes)
        EXPECT_EQ(AtivaSecoesTexto(AtivaSecoesTexto(texto, {s}, false), {s}, true), texto) << s;
}

// Each marker of the removable sections stands on a line of its own, in the order the
// line removal relies on.
TEST_P(SecoesDosTextos, RemovableMarkersStandOnTheirOwnLines)
{
    vdb::Query q;
    q.setSqlText(TextoSql(GetParam()));
    const auto& linhas = q.sqlLines();
    auto linha = [&](const std::string& marca) {
        int achada = -1;
        for (size_t i = 0; i < linhas.size(); ++i)
            if (linhas[i].find(marca) != std::string::npos) {
                EXPECT_EQ(achada, -1) << marca << " occurs twice";
                achada = static_cast<int>(i);
                std::string resto = linhas[i];
                resto.erase(std::remove(resto.begin(), resto.end(), ' '), resto.end());
                EXPECT_EQ(resto, marca);
            }
        return achada;
    };
    const int pi = linha("/*PENDENTES(I)*/"), li = linha("/*LIQUIDADOS(I)*/");
    const int pf = linha("/*PENDENTES(F)*/"), lf = linha("/*LIQUIDADOS(F)*/");
    ASSERT_GE(pi, 0);
    EXPECT_LT(pi, li);
    EXPECT_EQ(li + 2, pf);  // then a line with UNION ALL
    EXPECT_NE(linhas[li + 1].find("UNION ALL"), std::string::npos);
    EXPECT_LT(pf, lf);
}

INSTANTIATE_TEST_SUITE_P(Receber, SecoesDosTextos, ::testing::ValuesIn(receber()),
                         [](const auto& info) { return info.param; });

// Quoted pieces of the rules appear exactly as they stand.
struct Trecho {
    const char* nome;
    std::vector<std::string> textos;
    const char* trecho;
};

class TrechosDosTextos : public ::testing::TestWithParam<Trecho> {};

TEST_P(TrechosDosTextos, AppearVerbatim)
{
    for (const auto& t : GetParam().textos)
        EXPECT_NE(TextoSql(t).find(GetParam().trecho), std::string::npos) << t;
}

INSTANTIATE_TEST_SUITE_P(
    Receber, TrechosDosTextos,
    ::testing::Values(
        Trecho{"Abatimento", comJuncao(), "NVL(INST.ABATIMENTO,0) ABATIMENTO"},
        Trecho{"AbatimentoDoTitulo", kResumo, "WHERE I.SEQUENCIAL_TITULO_RECEBER = X.SEQUENCIAL_TITULO_RECEBER"},
        Trecho{"Pendentes", receber(), "AND :pendentes = 'S'"},
        Trecho{"NaoBaixado", receber(), "AND ( (T.DATA_BAIXA IS NULL) OR (T.DATA_BAIXA > :DATA_BASE) )"},
        Trecho{"ValorInstrucao", receber(),
               "NVL(TO_NUMBER(I.COMPLEMENTO),0) * (DECODE(NVL(IC.TIPO_MODIFICACAO,'A'),'S',-1,1))"},
        Trecho{"TipoBaixaInst", receber(),
               "AND T.CODIGO_TIPO_BAIXA = DECODE(:TIPO_BAIXA, 1, :COD_TIPO_BAIXA, T.CODIGO_TIPO_BAIXA)"},
        Trecho{"ValorAbertoPendente",
               {"Q_Relatorio", "Q_Titulo_Cheque", "Q_Titulo_Cheque_Permissao"},
               "AND VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER,:DATA_BASE) > 0"},
        Trecho{"RegiaoUsuario",
               {"Q_RelatorioPermissao", "Q_Titulo_Cheque_Permissao", "Q_ResumoRelPermissao",
                "Q_ResmGTitChequePermissao"},
               "RV.SEQUENCIAL_REGIAO_VENDA = RU.SEQUENCIAL_REGIAO_VENDA AND RU.USUARIO = USER"},
        Trecho{"BorderoCheque", {"Q_Titulo_Cheque", "Q_ResumoTitCheque", "Q_ResmGTitCheque"},
               "/*BORDERO(I)*/ AND :SEQUENCIAL_BORDERO  =  0 /*BORDERO(F)*/"},
        Trecho{"CancelamentoBaixa", receber(), "/*BAIXA_CANCELAMENTO(I)*/ AND B.TIPO <> 'N' /*BAIXA_CANCELAMENTO(F)*/"},
        Trecho{"Descontos", kDetalhe,
               "decode(:LIQUIDADOS,'S',0,DECODE(REL.TIPO, 'A',NVL(VELTO_FIN.PKG_TITULO_RECEBER.valor_desconto(REL.sequencial_titulo_receber,:data_base),0)))"},
        Trecho{"Liquidado", receber(),
               "DECODE(REL.TIPO,'L',REL.VALOR_LIQUIDO,DECODE(:PENDENTES,'S',DECODE(:LIQUIDADOS,'S',VALOR_RECEBIDO,0)))"},
        Trecho{"QtdTitulo", kDetalhe,
               "COUNT(*) OVER (partition by COD_OBJ_CUSTO,%QUEBRA%, DATA_VENCIMENTO, ESPECIE, NUMERO_TITULO order BY COD_OBJ_CUSTO, CODIGO_CLIENTE, DATA_VENCIMENTO, ESPECIE, NUMERO_TITULO, TIPO, TIPO_DOC, CHAVE, DATA_LIQUIDACAO, TIPO_LIQUIDACAO rows unbounded preceding)"},
        Trecho{"AcumuladoLiquidados", kDetalhe,
               "SUM(VALOR_LIQUIDADO) OVER (partition by %QUEBRA% order by COD_OBJ_CUSTO,%QUEBRA%, DATA_VENCIMENTO, ESPECIE, NUMERO_TITULO, QTD_TITULO rows unbounded preceding)"},
        Trecho{"QtdIndices", kDetalhe, "Count(distinct TMP.Codigo_Indice) over() qtd_indices"},
        Trecho{"Valor", kDetalhe, "DECODE(TMP.QTD_TITULO,1,TMP.VALOR_TITULO,0) VALOR"},
        Trecho{"DataBase", kDetalhe, "TO_DATE(:DATA_BASE,'DD/MM/YYYY')"},
        Trecho{"Ordem", kDetalhe,
               "ORDER BY DESC_OBJ_CUSTO,%QUEBRA%, DATA_VENCIMENTO, ESPECIE, NUMERO_TITULO, QTD_TITULO, TIPO_SIT"},
        Trecho{"Deduplicacao", kDetalhe,
               "DECODE( ROW_NUMBER() OVER(PARTITION BY CHAVE, TIPO_DOC ORDER BY CHAVE, TIPO_DOC, TIPO, TIPO_LIQUIDACAO), 1, VALOR_ATUALIZADO, 0) VALOR_ATUALIZADO"},
        Trecho{"DeduplicacaoResumo", [] { auto v = kResumo; v.insert(v.end(), kGeral.begin(), kGeral.end()); return v; }(),
               "DECODE( ROW_NUMBER() OVER(PARTITION BY SEQUENCIAL_TITULO_RECEBER, TIPO_DOC ORDER BY SEQUENCIAL_TITULO_RECEBER, TIPO_DOC, TIPO, TIPO_LIQUIDACAO), 1, VALOR, 0) VALOR"},
        Trecho{"AbatimentoResumo",
               {"Q_ResumoRelPermissao", "Q_ResumoTitCheque", "Q_ResumoTitChequePermissao",
                "Q_ResmGRelPermissao", "Q_ResmGTitCheque", "Q_ResmGTitChequePermissao"},
               "DECODE( ROW_NUMBER() OVER(PARTITION BY CHAVE ORDER BY CHAVE, TIPO, TIPO_LIQUIDACAO), 1, ABATIMENTO, 0) ABATIMENTO"},
        Trecho{"IndicesResumo", [] { auto v = kResumo; v.insert(v.end(), kGeral.begin(), kGeral.end()); return v; }(),
               "COUNT(DISTINCT Codigo_Indice) over( )qtd_indices"},
        Trecho{"TotalLinhas", kResumo, "SUM(LINHAS) OVER() TOTAL_LINHAS"},
        Trecho{"QuebraResumo", kResumo, "/*QUEBRA_RESUMO*/"},
        Trecho{"QuebraResumoCheque", {"Q_ResumoTitCheque", "Q_ResumoTitChequePermissao"},
               "/*QUEBRA_RESUMO_CHEQUE*/"},
        Trecho{"ObjetoCustoCheque", {"Q_ResumoTitCheque", "Q_ResumoTitChequePermissao"},
               "DECODE(:CODIGO_OBJETO_CUSTO,0,0.1,:CODIGO_OBJETO_CUSTO) = 0.1"},
        Trecho{"AbatimentoTitulo", {"Q_Abatimento"},
               "I.SEQUENCIAL_TITULO_RECEBER        = :SEQUENCIAL_TITULO_RECEBER"},
        Trecho{"Cotacao", {"Q_SubRelatorio"}, "Select I.Codigo_Indice ||' - '|| I.Descricao Indice,"},
        Trecho{"Comentarios", kDetalhe, "/* BAIXADOS - INSTRUÇÃO DE BAIXA */"}),
    [](const auto& info) { return std::string(info.param.nome); });

// Markers and macros each family must not hold.
TEST(TextosSql, FamiliesHoldOnlyTheirOwnMarkers)
{
    for (const auto& t : kDetalhe) {
        EXPECT_NE(TextoSql(t).find("%QUEBRA%"), std::string::npos) << t;
        EXPECT_EQ(TextoSql(t).find("QUEBRA_RESUMO"), std::string::npos) << t;
    }
    for (const auto& t : kGeral) {
        EXPECT_EQ(TextoSql(t).find("%QUEBRA%"), std::string::npos) << t;
        EXPECT_EQ(TextoSql(t).find("QUEBRA_RESUMO"), std::string::npos) << t;
        EXPECT_EQ(TextoSql(t).find("TOTAL_LINHAS"), std::string::npos) << t;
    }
    for (const auto& t : kResumo) EXPECT_EQ(TextoSql(t).find("%QUEBRA%"), std::string::npos) << t;
    // Summaries hold no write-off-by-instruction branch.
    for (const auto& t : kResumo)
        EXPECT_EQ(TextoSql(t).find("BAIXADOS - INSTRUÇÃO DE BAIXA"), std::string::npos) << t;
    // The quotation listing is exactly its nine lines.
    vdb::Query q;
    q.setSqlText(TextoSql("Q_SubRelatorio"));
    ASSERT_EQ(q.sqlLines().size(), 9u);
    EXPECT_EQ(q.sqlLines()[8], "  and MI.Data          = :Data");
}

// The abatement join is written once (sql/pecas) and composed into the receivables texts.
// Each composed text equals the text as it stood before the piece was shared, except for
// the one line that limits the join to title rows: without that line the text has the
// length and FNV-1a hash recorded here. The per-group summaries take the same instructions
// per title instead (their summary would otherwise gather the abatements of every title of
// the ledger for each group); given back the join form, they match their record too.
struct TextoAnterior {
    const char* nome;
    uint64_t fnv;
    size_t tamanho;
};

uint64_t fnv1a(const std::string& s)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

TEST(TextosSql, ComposedTextsDifferFromTheFormerOnesOnlyInTheTitleRowJoinAndRowOrder)
{
    const TextoAnterior anteriores[] = {
        {"Q_Relatorio", 0x43a0f8c1009246f8ull, 50595u},
        {"Q_RelatorioPermissao", 0xd82244291935374bull, 55003u},
        {"Q_Titulo_Cheque", 0x90cc84aebb754dc0ull, 57532u},
        {"Q_Titulo_Cheque_Permissao", 0xa9fd24030c43010eull, 58486u},
        {"Q_ResumoRel", 0xae8c483e7cba3255ull, 39297u},
        {"Q_ResumoRelPermissao", 0x270fd55a6172f35aull, 40042u},
        {"Q_ResumoTitCheque", 0x8cbbb1977ed17980ull, 43879u},
        {"Q_ResumoTitChequePermissao", 0xf56d4b5b0f850c76ull, 44714u},
        {"Q_ResmGRel", 0xb55f3a0fb0c6c7a0ull, 36002u},
        {"Q_ResmGRelPermissao", 0xa883a7aafc98dd89ull, 36715u},
        {"Q_ResmGTitCheque", 0xcb7b3b2448ce7db0ull, 40087u},
        {"Q_ResmGTitChequePermissao", 0x774908dfff23c274ull, 40882u},
    };
    const std::string juncao = ") INST ON INST.SEQUENCIAL_TITULO_RECEBER = X.SEQUENCIAL_TITULO_RECEBER";
    const std::string mudanca = "AND X.TIPO_DOC = 'TIT'";
    for (const auto& a : anteriores) {
        const bool porTitulo = std::find(kResumo.begin(), kResumo.end(), a.nome) != kResumo.end();
        const std::string texto =
            porTitulo ? ComJuncaoAbatimento(TextoSql(a.nome), TextoSql("Q_ResmGRel")) : TextoSql(a.nome);
        ASSERT_FALSE(texto.empty()) << a.nome;
        EXPECT_EQ(contar(texto, "NVL(INST.ABATIMENTO,0) ABATIMENTO"), 1u) << a.nome;
        EXPECT_EQ(texto.find("@peca"), std::string::npos) << a.nome;
        ASSERT_EQ(contar(texto, mudanca), 1u) << a.nome;
        // the new line follows the join line directly
        const size_t pj = texto.find(juncao);
        ASSERT_NE(pj, std::string::npos) << a.nome;
        const size_t fimJuncao = texto.find('\n', pj);
        const size_t fimMudanca = texto.find('\n', fimJuncao + 1);
        const std::string linha = texto.substr(fimJuncao + 1, fimMudanca - fimJuncao - 1);
        EXPECT_EQ(linha.substr(linha.find_first_not_of(' ')), mudanca) << a.nome;
        std::string anterior = texto;
        anterior.erase(fimJuncao, fimMudanca - fimJuncao);
        // a title's lines are numbered (QTD_TITULO) in a fixed order: open row first, then
        // by document, date and kind of liquidation; and every ROW_NUMBER that picks the row
        // carrying a title's amounts orders ties by the kind of row. Neither depends on the
        // order the database reads the rows in.
        const std::string ordemTitulo = ", NUMERO_TITULO, TIPO, TIPO_DOC, CHAVE, DATA_LIQUIDACAO, TIPO_LIQUIDACAO rows";
        for (size_t p = anterior.find(ordemTitulo); p != std::string::npos; p = anterior.find(ordemTitulo, p))
            anterior.replace(p, ordemTitulo.size(), ", NUMERO_TITULO rows");
        const std::string desempate = ", TIPO, TIPO_LIQUIDACAO), 1, ";
        EXPECT_EQ(contar(anterior, desempate), contar(anterior, "ROW_NUMBER()")) << a.nome;
        for (size_t p = anterior.find(desempate); p != std::string::npos; p = anterior.find(desempate, p))
            anterior.replace(p, desempate.size(), "), 1, ");
        EXPECT_EQ(anterior.size(), a.tamanho) << a.nome;
        EXPECT_EQ(fnv1a(anterior), a.fnv) << a.nome;
    }
}

}  // namespace
