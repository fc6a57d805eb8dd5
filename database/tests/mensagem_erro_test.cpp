/*
 * Checks velto::mensagemErro against a table of driver error texts, one test per row, named by the
 * row's name. Known ORA codes come back as a Portuguese sentence with the original text added in
 * parentheses on its own line. Codes 20001, 20500 and 20999 yield only their own message, without
 * the stack lines after it. Unknown codes, text with no code, a cut-off code and the empty string
 * come back unchanged.
 */
#include <gtest/gtest.h>

#include "velto_routines.h"

namespace {

// One row of the table: the input error text and the exact text it must turn into.
struct Case {
    // Becomes the test's suffix through the naming lambda, so it must be a valid gtest name:
    // letters, digits and underscores, and unique in the table.
    const char* name;
    const char* erro;
    const char* mensagem;
};

class MensagemErro : public ::testing::TestWithParam<Case> {};

TEST_P(MensagemErro, TranslatesTheText)
{
    // The whole text is compared, so a missing line break or parenthesis fails the row as surely
    // as a wrong sentence.
    EXPECT_EQ(velto::mensagemErro(GetParam().erro), GetParam().mensagem);
}

// The embedded and applicationAfterOthers rows show that the code is searched anywhere in the
// text, not only at its start. shortCode shows that "ORA-" followed by fewer digits than a full
// code is left alone.
INSTANTIATE_TEST_SUITE_P(
    Codes, MensagemErro,
    ::testing::Values(
        Case{"invalidNumber", "ORA-01722: invalid number",
             "Número inválido.\n(ORA-01722: invalid number)"},
        Case{"noData", "ORA-01403: no data found",
             "Nenhum registro encontrado.\n(ORA-01403: no data found)"},
        Case{"missingTable", "ORA-00942: table or view does not exist",
             "Tabela ou visão inexistente, ou sem permissão de acesso.\n"
             "(ORA-00942: table or view does not exist)"},
        // the constraint's name is given on its own line
        Case{"unique", "ORA-00001: unique constraint (VELTO_FIN.PK_CLIENTE) violated",
             "Registro duplicado: já existe um registro com esta chave.\n"
             "Restrição: VELTO_FIN.PK_CLIENTE\n"
             "(ORA-00001: unique constraint (VELTO_FIN.PK_CLIENTE) violated)"},
        Case{"locked", "ORA-00054: resource busy and acquire with NOWAIT specified",
             "O registro está bloqueado por outro usuário.\nTente novamente em alguns "
             "instantes.\n(ORA-00054: resource busy and acquire with NOWAIT specified)"},
        Case{"lostConnection", "ORA-03113: end-of-file on communication channel",
             "A conexão com o banco de dados foi perdida.\nFeche o sistema e conecte-se "
             "novamente.\n(ORA-03113: end-of-file on communication channel)"},
        // the code found inside a longer text of the driver
        Case{"embedded", "General SQL error.\nORA-01476: divisor is equal to zero",
             "Divisão por zero.\n(ORA-01476: divisor is equal to zero)"},
        // application errors speak for themselves; the stack lines after them are dropped
        Case{"application",
             "ORA-20001: Título já baixado.\nORA-06512: at \"VELTO_FIN.PKG_TITULO\", line 12",
             "Título já baixado."},
        Case{"applicationAfterOthers",
             "ORA-06510: PL/SQL: unhandled user-defined exception\nORA-20999: Limite excedido",
             "Limite excedido"},
        Case{"applicationUpperBound", "ORA-20999: Fim da faixa", "Fim da faixa"},
        // 21000 is outside the application range and unknown: the text comes back as it is
        Case{"outsideApplicationRange", "ORA-21000: error number argument", 
             "ORA-21000: error number argument"},
        Case{"accounting", "ORA-20500: CTB_ONLINE: lançamento contábil rejeitado",
             "CTB_ONLINE: lançamento contábil rejeitado"},
        Case{"unknownCode", "ORA-12345: something else", "ORA-12345: something else"},
        Case{"noCode", "Access violation at address 0040", "Access violation at address 0040"},
        Case{"shortCode", "ORA-123", "ORA-123"},
        Case{"empty", "", ""}),
    [](const auto& info) { return info.param.name; });

}  // namespace
