// VELTO.PKG_ERRO.MENSAGEM_ERRO: database error texts turned into messages for the user.
#include <cctype>
#include <string>

#include "velto_routines.h"

namespace velto {
namespace {

struct Traducao {
    int codigo;
    const char* mensagem;
};

// Known Oracle errors. The original text follows the message on its own line, except
// where the message says all there is.
const Traducao kTraducoes[] = {
    {1, "Registro duplicado: já existe um registro com esta chave."},
    {54, "O registro está bloqueado por outro usuário.\nTente novamente em alguns instantes."},
    {60, "Conflito de bloqueio entre sessões (deadlock).\nRepita a operação."},
    {904, "Coluna inexistente na consulta."},
    {942, "Tabela ou visão inexistente, ou sem permissão de acesso."},
    {1017, "Usuário ou senha inválidos."},
    {1031, "Privilégios insuficientes para esta operação."},
    {1400, "Campo obrigatório não informado."},
    {1403, "Nenhum registro encontrado."},
    {1422, "A consulta retornou mais de um registro onde era esperado apenas um."},
    {1438, "Valor maior que o permitido para o campo."},
    {1476, "Divisão por zero."},
    {1722, "Número inválido."},
    {1830, "Data inválida: o formato informado não corresponde ao esperado."},
    {1843, "Data inválida: mês inexistente."},
    {1847, "Data inválida: dia do mês inexistente."},
    {1858, "Data inválida: encontrado um caractere onde era esperado um número."},
    {1861, "Data inválida: o texto não corresponde ao formato dd/mm/aaaa."},
    {1919, "Papel (role) de banco de dados inexistente."},
    {1979, "Senha inválida para o papel (role) de banco de dados."},
    {2291, "Registro relacionado não encontrado (chave estrangeira)."},
    {2292, "O registro possui registros dependentes e não pode ser excluído."},
    {3113, "A conexão com o banco de dados foi perdida.\nFeche o sistema e conecte-se "
           "novamente."},
    {3114, "Não há conexão com o banco de dados.\nFeche o sistema e conecte-se novamente."},
    {3135, "A conexão com o banco de dados foi perdida.\nFeche o sistema e conecte-se "
           "novamente."},
    {6502, "Erro numérico ou de valor."},
    {12154, "Banco de dados não encontrado (serviço desconhecido)."},
    {12170, "Tempo esgotado ao conectar ao banco de dados."},
    {12541, "O servidor de banco de dados não está respondendo."},
    {12899, "Valor grande demais para o campo."},
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Position of the first "ORA-nnnnn" at or after `from`, its code in `code`.
size_t findOra(const std::string& s, size_t from, int& code)
{
    for (size_t p = s.find("ORA-", from); p != std::string::npos; p = s.find("ORA-", p + 1)) {
        if (p + 9 > s.size()) return std::string::npos;
        bool ok = true;
        for (size_t i = p + 4; i < p + 9; ++i) ok = ok && isDigit(s[i]);
        if (ok) {
            code = std::stoi(s.substr(p + 4, 5));
            return p;
        }
    }
    return std::string::npos;
}

std::string trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// The text of the error at p up to the next ORA- error or the end of its line.
std::string textoDoErro(const std::string& s, size_t p)
{
    size_t start = p + 9;
    if (start < s.size() && s[start] == ':') ++start;
    size_t end = s.size();
    int dummy;
    size_t next = findOra(s, start, dummy);
    if (next != std::string::npos) end = next;
    return trim(s.substr(start, end - start));
}

}  // namespace

std::string mensagemErro(const std::string& erro)
{
    // An application error (ORA-20000 to ORA-20999) is already written for the user.
    int code = 0;
    for (size_t p = findOra(erro, 0, code); p != std::string::npos;
         p = findOra(erro, p + 1, code)) {
        if (code >= 20000 && code <= 20999) {
            std::string t = textoDoErro(erro, p);
            return t.empty() ? erro : t;
        }
    }
    size_t p = findOra(erro, 0, code);
    if (p == std::string::npos) return erro;
    for (const auto& t : kTraducoes) {
        if (t.codigo != code) continue;
        std::string msg = t.mensagem;
        std::string detalhe = textoDoErro(erro, p);
        if (code == 1 || code == 2291 || code == 2292) {
            // Name the constraint when the text gives it: "... (OWNER.NAME) violated".
            size_t a = detalhe.find('(');
            size_t b = detalhe.find(')', a == std::string::npos ? 0 : a);
            if (a != std::string::npos && b != std::string::npos)
                msg += "\nRestrição: " + detalhe.substr(a + 1, b - a - 1);
        }
        char buf[16];
        std::snprintf(buf, sizeof buf, "ORA-%05d", code);
        msg += "\n(" + std::string(buf) + (detalhe.empty() ? "" : ": " + detalhe) + ")";
        return msg;
    }
    return erro;
}

}  // namespace velto
