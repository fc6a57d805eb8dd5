/*
 * Runs the report's query steps over shared ConsultasTitulosReceber components, reading the
 * filters from the panel. The order matters. Dates are checked before the session IN-list table is
 * touched. Texts are chosen before parameters are bound. Situation sections are removed using the
 * PENDENTES/LIQUIDADOS values already bound on Q_Relatorio. Parameters are copied into the
 * summaries only after all binding is done. The two ready flags are cleared so the summary
 * handlers switch their optional sections again for this run.
 */
#include "execucao_titulos_receber.h"

#include <cmath>

#include "aviso_relatorio.h"
#include "session_routines.h"
#include "sql_sections.h"
#include "texto_painel.h"
#include "textos_sql.h"

// Only references are kept; the components and the panel must outlive this object.
ExecucaoTitulosReceber::ExecucaoTitulosReceber(ConsultasTitulosReceber& consultas,
                                               const PainelTitulosReceber& painel)
    : m_consultas(consultas), m_painel(painel)
{
}

void ExecucaoTitulosReceber::executar()
{
    validarDatas();
    m_consultas.Q_ResumoRel_pronta = false;
    m_consultas.Q_ResmGRel_pronta = false;
    publicarListas();
    verificarListas();
    prepararTextos();
    ligarParametros();
    removerSecoesSituacao();
    ligarParametrosFinais();
    copiarParametrosResumos();
    abrirRelatorio();
}

double ExecucaoTitulosReceber::validarDatas()
{
    const auto inicial = m_painel.dataInicial();
    const auto final = m_painel.dataFinal();
    if (!inicial || !final)
        throw AvisoRelatorio("A data inicial e a final não pode estar em branco!");
    // Equal start and end dates pass; only an end strictly before the start is refused.
    if (*final < *inicial)
        throw AvisoRelatorio("A data inici al não pode ser maior que a final!");
    const auto base = m_painel.dataBase();
    // The field's date is used only when it holds a value and is enabled; otherwise the server's
    // date is taken.
    const double dia = base && m_painel.dataBaseHabilitada() ? *base : GetDataServidor();
    // Drops the time of day, so a value of 45000.75 becomes 45000; Q_Abatimento is bound from the
    // copy stored next.
    m_dataBase = std::floor(dia);
    m_consultas.dataBaseExecucao = m_dataBase;
    return m_dataBase;
}

void ExecucaoTitulosReceber::publicarListas()
{
    // Each key is emptied before refilling, so lists from an earlier run never leak in; a blank
    // memo leaves its key with no rows.
    auto publicar = [](int32_t chave, const std::string& memo) {
        ApagaClausulaIn(chave);
        for (const std::string& linha : LinhasTexto(memo))
            if (!TextoEmBranco(linha))
                InsereClausulaIn(chave, vdb::Variant::fromInt32(InteiroDaLinha(linha)));
    };
    publicar(2, m_painel.empresas());
    // Bound later as TodasEmpresas: 1 when no company was typed, so the query ignores key 2.
    m_todasEmpresas = TextoEmBranco(m_painel.empresas()) ? 1 : 0;
    publicar(3, m_painel.especies());
    publicar(4, m_painel.especiesDesconsiderar());
    // With the window defaults this inserts "A", "O", "D" and "F".
    ApagaClausulaIn(5);
    const std::pair<bool, const char*> origens[] = {
        {m_painel.origemAdiantamento(), "A"}, {m_painel.origemContrato(), "T"},
        {m_painel.origemConversao(), "O"},    {m_painel.origemDiversos(), "D"},
        {m_painel.origemFaturamento(), "F"},  {m_painel.origemPrevisoes(), "P"}};
    for (const auto& [marcada, letra] : origens)
        if (marcada) InsereClausulaIn(5, vdb::Variant::fromString(letra));
}

void ExecucaoTitulosReceber::verificarListas()
{
    // Any key-5 row with a value means at least one origin; the second argument names the control
    // to focus.
    if (GetValorCampo("VELTO.CLAUSULA_IN", "CARACTER", "CHAVE", "", vdb::Variant::fromInt32(5))
            .isNullOrEmpty())
        throw AvisoRelatorio(
            "É necessário informar ao menos uma Origem de título, por vafor verifique.",
            "chkOrigemAdiantamento");
    // A blank list leaves its key empty, so no species can be in both and the query is skipped.
    if (TextoEmBranco(m_painel.especies()) || TextoEmBranco(m_painel.especiesDesconsiderar()))
        return;
    // Opened on the same database as the report so it sees this session's IN-list rows.
    vdb::Query repetidas(m_consultas.Q_Relatorio.databaseName());
    repetidas.setSqlLines({"SELECT 1                            ",
                           "  FROM (SELECT NUMERO               ",
                           "          FROM VELTO.CLAUSULA_IN    ",
                           "         WHERE CHAVE = 3) C3,       ",
                           "       (SELECT NUMERO               ",
                           "          FROM VELTO.CLAUSULA_IN    ",
                           "         WHERE CHAVE = 4) C4        ",
                           " WHERE C3.NUMERO = C4.NUMERO        "});
    repetidas.open();
    if (!repetidas.isEmpty())
        throw AvisoRelatorio("Existem espécies de título iguais informadas nos campos "
                             "\"Espécies\" e \"Espécies a Desconsiderar\", por vafor verifique.",
                             "mmEspecies");
}

void ExecucaoTitulosReceber::prepararTextos()
{
    ConsultasTitulosReceber& c = m_consultas;
    // Closed and cleared before the text is replaced, so the new text is the one opened later.
    c.Q_Relatorio.close();
    c.Q_Relatorio.clearSql();
    if (m_painel.imprimirCheques()) {
        // A non-zero region right takes the unrestricted variants; zero, including a user without
        // a permission row, takes the ...Permissao ones.
        if (c.visualizarRegioes() != 0) {
            c.Q_Relatorio.setSqlText(c.Q_Titulo_Cheque.sqlText());
            c.Q_ResumoRel.setSqlText(c.Q_ResumoTitCheque.sqlText());
            c.Q_ResmGRel.setSqlText(c.Q_ResmGTitCheque.sqlText());
        } else {
            c.Q_Relatorio.setSqlText(c.Q_Titulo_Cheque_Permissao.sqlText());
            c.Q_ResumoRel.setSqlText(c.Q_ResumoTitChequePermissao.sqlText());
            c.Q_ResmGRel.setSqlText(c.Q_ResmGTitChequePermissao.sqlText());
        }
    } else {
        // Without cheques, the pristine texts saved by guardarTextos are restored, so the break
        // columns and sections removed by an earlier run do not carry over.
        c.Q_Relatorio.setSqlText(c.vSQL);
        c.Q_ResumoRel.setSqlText(c.SQL_Resumo);
        c.Q_ResmGRel.setSqlText(c.SQL_ResmG);
    }
    // Only the detail text has %QUEBRA% replaced; the summary texts are left as chosen.
    c.Q_Relatorio.setSqlText(SubstituiTodos(c.Q_Relatorio.sqlText(), "%QUEBRA%",
                                            ConsultasTitulosReceber::colunasQuebra(m_painel.quebra())));
}

void ExecucaoTitulosReceber::ligarParametros()
{
    vdb::Query& q = m_consultas.Q_Relatorio;
    // The panel's "0" means nothing was entered and is bound as an empty string.
    auto textoOuVazio = [](const std::string& t) { return t == "0" ? std::string() : t; };
    q.paramByName("CLIENTE").setAsString(textoOuVazio(m_painel.cnpjCliente()));
    q.paramByName("CLIENTE_MATRIZ").setAsString(textoOuVazio(m_painel.cnpjMatriz()));
    q.paramByName("ESPECIE_COBRANCA").setAsFloat(m_painel.especieCobranca());
    q.paramByName("BANCO").setAsFloat(m_painel.banco());
    q.paramByName("DATA_BASE").setAsDate(m_dataBase);
    // validarDatas has already ensured both dates exist, so the 0 fallback is not reached in
    // executar().
    q.paramByName("DATA_INICIAL").setAsDate(m_painel.dataInicial().value_or(0));
    q.paramByName("DATA_FINAL").setAsDate(m_painel.dataFinal().value_or(0));
    q.paramByName("TodasEmpresas").setAsInteger(m_todasEmpresas);
    q.paramByName("EMPRESA_LOCAL").setAsFloat(m_painel.empresaLocal());
    q.paramByName("CODIGO_OBJETO_CUSTO").setAsFloat(m_painel.objetoCusto());
    // Any other situation leaves both parameters as they were, and removerSecoesSituacao then
    // reads those values.
    switch (m_painel.situacao()) {
    case 0:
        q.paramByName("PENDENTES").setAsString("S");
        q.paramByName("LIQUIDADOS").setAsString("N");
        break;
    case 1:
        q.paramByName("PENDENTES").setAsString("N");
        q.paramByName("LIQUIDADOS").setAsString("S");
        break;
    case 2:
        q.paramByName("PENDENTES").setAsString("S");
        q.paramByName("LIQUIDADOS").setAsString("S");
        break;
    default: break;
    }
    q.paramByName("REGIAO").setAsFloat(m_painel.regiao());
    q.paramByName("REPRESENTANTE").setAsFloat(m_painel.agente());
    q.paramByName("Indice").setAsFloat(m_painel.indice());
    // Throws for a code without a row, stopping the run before anything is opened.
    q.paramByName("TIPO_CLIENTE")
        .setAsFloat(ConsultasTitulosReceber::sequencialTipoCliente(m_painel.tipoCliente()));
}

void ExecucaoTitulosReceber::removerSecoesSituacao()
{
    ConsultasTitulosReceber& c = m_consultas;
    // An absent parameter reads as an empty string, which keeps the section.
    auto valor = [&](const char* nome) {
        vdb::Param* p = c.Q_Relatorio.findParam(nome);
        return p ? p->value().toString() : std::string();
    };
    // For example, situation 1 binds PENDENTES "N", so the PENDENTES section is cut from all three
    // texts; situation 2 removes nothing.
    if (valor("PENDENTES") == "N")
        for (vdb::Query* q : {&c.Q_Relatorio, &c.Q_ResumoRel, &c.Q_ResmGRel})
            ConsultasTitulosReceber::remover_secao(*q, "PENDENTES");
    if (valor("LIQUIDADOS") == "N")
        for (vdb::Query* q : {&c.Q_Relatorio, &c.Q_ResumoRel, &c.Q_ResmGRel})
            ConsultasTitulosReceber::remover_secao(*q, "LIQUIDADOS");
}

void ExecucaoTitulosReceber::ligarParametrosFinais()
{
    vdb::Query& q = m_consultas.Q_Relatorio;
    q.paramByName("LISTAR_TITULOS_BORDERO").setAsFloat(m_painel.imprimirTitulosBordero() ? 1 : 0);
    vdb::Param& codigo = q.paramByName("COD_TIPO_BAIXA");
    // The value is set and then cleared, so when no write-off type is chosen below, COD_TIPO_BAIXA
    // is bound without a value.
    codigo.setAsFloat(0);
    codigo.clear();
    const std::string tipoBaixa = m_painel.tipoBaixaTexto();
    // For example, text "12" binds TIPO_BAIXA 1 and the code from tipoBaixa(); "0" or an empty
    // text binds TIPO_BAIXA 0.
    if (tipoBaixa != "0" && !tipoBaixa.empty()) {
        q.paramByName("TIPO_BAIXA").setAsFloat(1);
        codigo.setAsFloat(m_painel.tipoBaixa());
    } else {
        q.paramByName("TIPO_BAIXA").setAsFloat(0);
    }
    q.paramByName("SEQUENCIAL_BORDERO")
        .setAsFloat(ConsultasTitulosReceber::numeroBordero(m_painel.borderoTexto()));
}

void ExecucaoTitulosReceber::copiarParametrosResumos()
{
    // Runs after all binding and section removal; a summary receives only the parameters its own
    // text declares.
    ConsultasTitulosReceber::copiarParametros(m_consultas.Q_Relatorio, m_consultas.Q_ResumoRel);
    ConsultasTitulosReceber::copiarParametros(m_consultas.Q_Relatorio, m_consultas.Q_ResmGRel);
}

void ExecucaoTitulosReceber::abrirRelatorio()
{
    m_consultas.Q_Relatorio.open();
    // An empty result is raised as a user message, not returned, so callers reach the layout step
    // only with rows.
    if (m_consultas.Q_Relatorio.isEmpty())
        throw AvisoRelatorio("ATENÇÃO: Não há dados a serem impressos.");
}

bool ExecucaoTitulosReceber::layoutDetalhado()
{
    vdb::Query& q = m_consultas.Q_Relatorio;
    // Moves to the first row; the layout depends on that row alone. For example, qtd_indices 1
    // with CODIGO_INDICE 1 gives false, and qtd_indices 2 gives true.
    q.first();
    if (q.fieldByName("qtd_indices").asInteger() > 1) return true;
    return q.fieldByName("CODIGO_INDICE").asInteger() != 1;
}
