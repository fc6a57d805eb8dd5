/*
 * Sets up and feeds the queries of a receivables report. The constructor loads each query's SQL by
 * name, gives type hints for the columns the engine can't infer, and wires the before-open
 * handlers. guardarTextos picks the unrestricted or the permission-filtered texts from the current
 * user's VISUALIZAR_REGIOES flag, and it re-arms the summary handlers. Before each open, the
 * handlers switch the comment-marked SQL sections from the panel's choices and fill parameters.
 * The two summary handlers do this only once until guardarTextos clears their flags. The per-group
 * summary splices a group filter into Q_ResumoRel and takes the group's key from the current
 * Q_Relatorio row.
 */
#include "consultas_titulos_receber.h"

#include <cmath>

#include "db/engine_error.h"
#include "session_routines.h"
#include "sql_sections.h"
#include "texto_painel.h"
#include "textos_sql.h"

namespace {

// The comment sections of the receivables and summary texts, in the order in which the
// before-open handlers switch them off.
const std::vector<std::string> kSecoes = {"VENCIMENTO",  "EMISSAO",     "BAIXA",
                                          "BAIXA_PERDA", "ESPECIE",     "ESPECIEDESC",
                                          "BAIXA_CANCELAMENTO", "BORDERO"};

// The query's name and the key of its text are the same string, so a renamed query must keep its
// text entry.
void carregar(vdb::Query& q, const char* nome)
{
    q.name = nome;
    q.setSqlText(TextoSql(nome));
}

// Column types the engine cannot see through the unions and computed levels.
void tiposDetalhe(vdb::Query& q)
{
    for (const char* c : {"DATA_EMISSAO", "DATA_VENCIMENTO", "DATA_VENCIMENTO_ORIGINAL",
                          "DATA_LIQUIDACAO", "P_DATA_INICIAL", "P_DATA_FINAL"})
        q.setFieldTypeHint(c, vdb::FieldType::DateTime);
    for (const char* c : {"QTD_TITULO", "TIPO_SIT", "ATRASO", "DIAS_ATRASO", "qtd_indices"})
        q.setFieldTypeHint(c, vdb::FieldType::Integer);
    for (const char* c : {"VALOR_TITULO", "VALOR", "VALOR_BRUTO", "ACRESCIMO", "DESCONTO",
                          "VALOR_LIQUIDO", "VALOR_RECEBIDO", "VALOR_ATUALIZADO", "ABATIMENTO",
                          "LIMITE_CREDITO", "VALOR_ACRESCIMOS", "VALOR_DESCONTOS",
                          "VALOR_LIQUIDADO", "VALOR_PENDENTE", "ACUMULADO", "VALOR_ABERTO",
                          "COD_OBJ_CUSTO", "SEQUENCIAL_BORDERO"})
        q.setFieldTypeHint(c, vdb::FieldType::Float);
    for (const char* c : {"TIPO_DOC", "TIPO", "TIPO_LIQUIDACAO", "NUMERO_TITULO", "SACADO",
                          "CLIENTE", "FONE", "TIPO_AGRUPAMENTO", "NEGOCIADO_BORDERO",
                          "ESPECIE_COBRANCA", "DESC_ESPECIE_COBRANCA", "REPRESENTANTE",
                          "DESC_OBJ_CUSTO", "P_OBJETO_CUSTO", "CONTATO_FINANCEIRO", "NEGOCIADO"})
        q.setFieldTypeHint(c, vdb::FieldType::String);
}

// porQuebra adds TOTAL_LINHAS; the constructor passes true for the Q_Resumo* queries and false for
// the Q_ResmG* ones.
void tiposResumo(vdb::Query& q, bool porQuebra)
{
    q.setFieldTypeHint("P_DATA_INICIAL", vdb::FieldType::DateTime);
    q.setFieldTypeHint("P_DATA_FINAL", vdb::FieldType::DateTime);
    q.setFieldTypeHint("linhas", vdb::FieldType::Integer);
    q.setFieldTypeHint("qtd_indices", vdb::FieldType::Integer);
    if (porQuebra) q.setFieldTypeHint("TOTAL_LINHAS", vdb::FieldType::Integer);
    for (const char* c : {"ACRESCIMO", "DESCONTO", "VALOR", "VALOR_BRUTO", "VALOR_ATUALIZADO",
                          "VALOR_PENDENTE", "VALOR_LIQUIDADO", "VALOR_ACRESCIMOS",
                          "VALOR_DESCONTOS", "ABATIMENTO", "SEQUENCIAL_BORDERO"})
        q.setFieldTypeHint(c, vdb::FieldType::Float);
    q.setFieldTypeHint("DESCRICAO_INDICE", vdb::FieldType::String);
}

}  // namespace

ConsultasTitulosReceber::ConsultasTitulosReceber(const PainelTitulosReceber& painel,
                                                 const std::string& alias)
    : Q_Relatorio(alias),
      Q_RelatorioPermissao(alias),
      Q_Titulo_Cheque(alias),
      Q_Titulo_Cheque_Permissao(alias),
      Q_ResumoRel(alias),
      Q_ResumoRelPermissao(alias),
      Q_ResumoTitCheque(alias),
      Q_ResumoTitChequePermissao(alias),
      Q_ResmGRel(alias),
      Q_ResmGRelPermissao(alias),
      Q_ResmGTitCheque(alias),
      Q_ResmGTitChequePermissao(alias),
      Q_Abatimento(alias),
      Q_SubRelatorio(alias),
      Q_PermissaoUsuario(alias),
      m_painel(painel)
{
    carregar(Q_Relatorio, "Q_Relatorio");
    carregar(Q_RelatorioPermissao, "Q_RelatorioPermissao");
    carregar(Q_Titulo_Cheque, "Q_Titulo_Cheque");
    carregar(Q_Titulo_Cheque_Permissao, "Q_Titulo_Cheque_Permissao");
    carregar(Q_ResumoRel, "Q_ResumoRel");
    carregar(Q_ResumoRelPermissao, "Q_ResumoRelPermissao");
    carregar(Q_ResumoTitCheque, "Q_ResumoTitCheque");
    carregar(Q_ResumoTitChequePermissao, "Q_ResumoTitChequePermissao");
    carregar(Q_ResmGRel, "Q_ResmGRel");
    carregar(Q_ResmGRelPermissao, "Q_ResmGRelPermissao");
    carregar(Q_ResmGTitCheque, "Q_ResmGTitCheque");
    carregar(Q_ResmGTitChequePermissao, "Q_ResmGTitChequePermissao");
    carregar(Q_Abatimento, "Q_Abatimento");
    carregar(Q_SubRelatorio, "Q_SubRelatorio");
    // This text is written inline rather than loaded through TextoSql. It reads the flag for the
    // connected USER.
    Q_PermissaoUsuario.name = "Q_PermissaoUsuario";
    Q_PermissaoUsuario.setSqlText(
        "SELECT VISUALIZAR_REGIOES FROM VELTO_RH.FUNCIONARIO WHERE USERNAME = USER");

    for (vdb::Query* q : {&Q_Relatorio, &Q_RelatorioPermissao, &Q_Titulo_Cheque,
                          &Q_Titulo_Cheque_Permissao})
        tiposDetalhe(*q);
    for (vdb::Query* q : {&Q_ResumoRel, &Q_ResumoRelPermissao, &Q_ResumoTitCheque,
                          &Q_ResumoTitChequePermissao})
        tiposResumo(*q, true);
    for (vdb::Query* q : {&Q_ResmGRel, &Q_ResmGRelPermissao, &Q_ResmGTitCheque,
                          &Q_ResmGTitChequePermissao})
        tiposResumo(*q, false);
    Q_Abatimento.setFieldTypeHint("ABATIMENTO", vdb::FieldType::Float);
    Q_Abatimento.setFieldTypeHint("OBSERVACAO", vdb::FieldType::String);
    Q_SubRelatorio.setFieldTypeHint("DATA", vdb::FieldType::DateTime);
    Q_SubRelatorio.setFieldTypeHint("INDICE", vdb::FieldType::String);
    Q_SubRelatorio.setFieldTypeHint("VALOR", vdb::FieldType::Float);
    Q_PermissaoUsuario.setFieldTypeHint("VISUALIZAR_REGIOES", vdb::FieldType::Integer);

    // Only these four queries get handlers. Each lambda captures this, so the handlers work on
    // this object's panel and queries.
    Q_Relatorio.beforeOpen = [this](vdb::Query& q) { Q_RelatorioBeforeOpen(q); };
    Q_ResumoRel.beforeOpen = [this](vdb::Query& q) { Q_ResumoRelBeforeOpen(q); };
    Q_ResmGRel.beforeOpen = [this](vdb::Query& q) { Q_ResmGRelBeforeOpen(q); };
    Q_Abatimento.beforeOpen = [this](vdb::Query& q) { Q_AbatimentoBeforeOpen(q); };
}

// ---------------------------------------------------------------------------------------
// Window start

int ConsultasTitulosReceber::visualizarRegioes()
{
    // Opened lazily. With no row for the user the result is 0, which selects the restricted texts.
    if (!Q_PermissaoUsuario.active()) Q_PermissaoUsuario.open();
    if (Q_PermissaoUsuario.isEmpty()) return 0;
    return static_cast<int>(Q_PermissaoUsuario.fieldByName("VISUALIZAR_REGIOES").asInteger());
}

void ConsultasTitulosReceber::guardarTextos()
{
    // Closing and reopening rereads the flag, so visualizarRegioes then finds the query active and
    // does not open it again.
    Q_PermissaoUsuario.close();
    Q_PermissaoUsuario.open();
    // A nonzero flag selects the unrestricted texts, and 0 or no row selects the Permissao ones.
    if (visualizarRegioes() != 0) {
        vSQL = TextoSql("Q_Relatorio");
        SQL_Resumo = TextoSql("Q_ResumoRel");
        SQL_ResmG = TextoSql("Q_ResmGRel");
    } else {
        vSQL = TextoSql("Q_RelatorioPermissao");
        SQL_Resumo = TextoSql("Q_ResumoRelPermissao");
        SQL_ResmG = TextoSql("Q_ResmGRelPermissao");
    }
    // Clearing both flags lets the summary handlers prepare their query again on the next open.
    Q_ResumoRel_pronta = false;
    Q_ResmGRel_pronta = false;
}

// ---------------------------------------------------------------------------------------
// Before-open handlers

void ConsultasTitulosReceber::ativarSecoes(vdb::Query& q)
{
    // All eight sections are first set with false, so a choice left from an earlier open of the
    // same query does not linger.
    AtivaSecoesSQL(q, kSecoes, false);
    // Exactly one of the three date sections is switched on: 1 gives BAIXA, 2 gives EMISSAO, and
    // any other value, 0 included, gives VENCIMENTO.
    switch (m_painel.periodo()) {
    case 1: AtivaSecoesSQL(q, {"BAIXA"}, true); break;
    case 2: AtivaSecoesSQL(q, {"EMISSAO"}, true); break;
    default: AtivaSecoesSQL(q, {"VENCIMENTO"}, true); break;
    }
    // Both this section and BAIXA_CANCELAMENTO are switched on when the panel's option is false.
    if (!m_painel.imprimirBaixaPerda()) AtivaSecoesSQL(q, {"BAIXA_PERDA"}, true);
    if (!TextoEmBranco(m_painel.especies())) AtivaSecoesSQL(q, {"ESPECIE"}, true);
    if (!TextoEmBranco(m_painel.especiesDesconsiderar())) AtivaSecoesSQL(q, {"ESPECIEDESC"}, true);
    if (!m_painel.imprimirBaixaCancelamento()) AtivaSecoesSQL(q, {"BAIXA_CANCELAMENTO"}, true);
    // Only a trimmed text of exactly "0" leaves BORDERO off. Any other text, an empty one
    // included, switches it on.
    if (TrimTexto(m_painel.borderoTexto()) != "0") AtivaSecoesSQL(q, {"BORDERO"}, true);
}

void ConsultasTitulosReceber::Q_RelatorioBeforeOpen(vdb::Query& DataSet) { ativarSecoes(DataSet); }

void ConsultasTitulosReceber::Q_ResumoRelBeforeOpen(vdb::Query& DataSet)
{
    // After the first open of a run, later opens keep the sections and SEQUENCIAL_BORDERO set
    // then.
    if (Q_ResumoRel_pronta) return;
    ativarSecoes(DataSet);
    // The parameter is set only if the current text contains it. A bordero text that is not a
    // number gives 0.
    if (vdb::Param* p = DataSet.findParam("SEQUENCIAL_BORDERO"))
        p->setAsFloat(numeroBordero(m_painel.borderoTexto()));
    Q_ResumoRel_pronta = true;
}

void ConsultasTitulosReceber::Q_ResmGRelBeforeOpen(vdb::Query& DataSet)
{
    if (Q_ResmGRel_pronta) return;
    ativarSecoes(DataSet);
    if (vdb::Param* p = DataSet.findParam("SEQUENCIAL_BORDERO"))
        p->setAsFloat(numeroBordero(m_painel.borderoTexto()));
    Q_ResmGRel_pronta = true;
}

void ConsultasTitulosReceber::Q_AbatimentoBeforeOpen(vdb::Query& DataSet)
{
    // Only BAIXA_PERDA is reset here; every other section of the text stays as it is.
    AtivaSecoesSQL(DataSet, {"BAIXA_PERDA"}, false);
    if (!m_painel.imprimirBaixaPerda()) AtivaSecoesSQL(DataSet, {"BAIXA_PERDA"}, true);

    // A missing date is written as 0 and then cleared, leaving the parameter null rather than
    // zero.
    auto data = [&](const char* nome, std::optional<double> valor) {
        vdb::Param& p = DataSet.paramByName(nome);
        p.setAsDate(valor.value_or(0));
        if (!valor) p.clear();
    };
    data("DATA_INICIAL", m_painel.dataInicial());
    data("DATA_FINAL", m_painel.dataFinal());
    DataSet.paramByName("DATA_BASE").setAsDate(dataBaseExecucao);
    // These values are copied from Q_Relatorio's parameters of the same name, or cleared when it
    // has none.
    for (const char* nome : {"TIPO_BAIXA", "COD_TIPO_BAIXA"}) {
        vdb::Param& destino = DataSet.paramByName(nome);
        if (vdb::Param* origem = Q_Relatorio.findParam(nome))
            destino.assign(*origem);
        else
            destino.clear();
    }
    // Reads the current Q_Relatorio row, so Q_Abatimento must be opened while Q_Relatorio is
    // positioned on the title wanted.
    DataSet.paramByName("SEQUENCIAL_TITULO_RECEBER")
        .setAsFloat(Q_Relatorio.fieldByName("SEQUENCIAL_TITULO_RECEBER").asFloat());
}

// ---------------------------------------------------------------------------------------
// Text surgery and parameters

void ConsultasTitulosReceber::remover_secao(vdb::Query& Query, const std::string& Secao)
{
    const std::string inicio = "/*" + Secao + "(I)*/";
    const std::string fim = "/*" + Secao + "(F)*/";
    std::vector<std::string> linhas = Query.sqlLines();
    long linhaInicio = -1;
    long linhaFim = -1;
    for (size_t i = 0; i < linhas.size(); ++i) {
        if (linhas[i].find(inicio) != std::string::npos) linhaInicio = static_cast<long>(i);
        if (linhas[i].find(fim) != std::string::npos) {
            linhaFim = static_cast<long>(i);
            break;
        }
    }
    // Unless both markers are found, the text is left untouched.
    if (linhaInicio < 0 || linhaFim < 0 || linhaFim < linhaInicio) return;
    // The +1 makes the end-marker line part of the erased range.
    linhas.erase(linhas.begin() + linhaInicio, linhas.begin() + linhaFim + 1);
    Query.setSqlLines(linhas);
}

void ConsultasTitulosReceber::copiarParametros(vdb::Query& origem, vdb::Query& destino)
{
    // Only parameters that destino has under the same name are copied; the rest are skipped.
    for (int i = 0; i < origem.paramCount(); ++i) {
        const vdb::Param& p = origem.param(i);
        if (vdb::Param* alvo = destino.findParam(p.name())) alvo->assign(p);
    }
}

// Any item other than 0, 1 or 2, negatives included, gets the last column list.
std::string ConsultasTitulosReceber::colunasQuebra(int item)
{
    switch (item) {
    case 0: return "SACADO";
    case 1: return "DATA_VENCIMENTO";
    case 2: return "REPRESENTANTE,SACADO";
    default: return "DESC_ESPECIE_COBRANCA,SACADO";
    }
}

double ConsultasTitulosReceber::sequencialTipoCliente(double codigo)
{
    // Code 0 returns 0 without a lookup.
    if (codigo == 0) return 0;
    const vdb::Variant v = GetValorCampo("velto_fin.tipo_cliente", "SEQUENCIAL_TIPO_CLIENTE",
                                         "codigo_tipo_cliente", "", vdb::Variant::fromDouble(codigo));
    double sequencial = 0;
    // A null or empty value, or one that does not parse as a number, raises EngineError with the
    // code in the message.
    if (v.isNullOrEmpty() || !vdb::tryStrToFloat(v.toString(), sequencial))
        throw vdb::EngineError("Tipo de cliente " + vdb::floatToStr(codigo) +
                               " não cadastrado (VELTO_FIN.TIPO_CLIENTE).");
    return sequencial;
}

double ConsultasTitulosReceber::numeroBordero(const std::string& texto)
{
    // A text that is not a number counts as 0.
    return NumeroDoTexto(texto).value_or(0);
}

// ---------------------------------------------------------------------------------------
// Per-group summary and quotations

void ConsultasTitulosReceber::abrir_resumo_quebra()
{
    preparar_resumo_quebra();
    Q_ResumoRel.open();
}

void ConsultasTitulosReceber::preparar_resumo_quebra()
{
    // Closed first so the text and parameters can be changed before the caller reopens it.
    Q_ResumoRel.close();
    struct Filtro {
        const char* titulo;
        const char* cheque;
        const char* campo;
        bool dataHora;
    };
    // Indexed by the panel's quebra, in the same order as colunasQuebra. Each row holds the
    // fragment for the title side, the fragment for the cheque side, and the Q_Relatorio column
    // that supplies the value. For the date row, +0.99999 day ends the range at about 23:59:59.14.
    // The last row's cheque fragment compares the parameter with itself, so that side uses the
    // parameter without filtering.
    static const Filtro filtros[] = {
        {" AND CLI.CODIGO_CLIENTE = :PARAMETRO_QUEBRA ",
         " AND CLI.CODIGO_CLIENTE = :PARAMETRO_QUEBRA ", "codigo_cliente", false},
        {" AND T.DATA_VENCIMENTO BETWEEN TRUNC(:PARAMETRO_QUEBRA) AND (TRUNC(:PARAMETRO_QUEBRA)+0.99999) ",
         " AND C.VENCIMENTO BETWEEN TRUNC(:PARAMETRO_QUEBRA) AND (TRUNC(:PARAMETRO_QUEBRA)+0.99999) ",
         "DATA_VENCIMENTO", true},
        {" AND RE.CODIGO_REPRESENTANTE = :PARAMETRO_QUEBRA ",
         " AND RE.CODIGO_REPRESENTANTE = :PARAMETRO_QUEBRA ", "CODIGO_REPRESENTANTE", false},
        {" AND COB.ID_ESPECIE_COBRANCA = :PARAMETRO_QUEBRA ", " AND :PARAMETRO_QUEBRA = :PARAMETRO_QUEBRA ",
         "ID_ESPECIE_COBRANCA", false},
    };
    const int item = m_painel.quebra();
    // Outside 0..3 no group filter is spliced in and PARAMETRO_QUEBRA is left as it was.
    if (item >= 0 && item <= 3) {
        const Filtro& f = filtros[item];
        // the first group of a run puts the filter in; the others find no marker
        std::string texto = Q_ResumoRel.sqlText();
        // The prefix matches both markers. After substitution no marker is left, so later groups
        // in the run keep the filter and only change the parameter.
        if (texto.find("/*QUEBRA_RESUMO") != std::string::npos) {
            texto = SubstituiTodos(texto, "/*QUEBRA_RESUMO*/", f.titulo);
            texto = SubstituiTodos(texto, "/*QUEBRA_RESUMO_CHEQUE*/", f.cheque);
            Q_ResumoRel.setSqlText(texto);
        }
        // The key comes from Q_Relatorio's current row, so the caller must position it on the
        // group first. Date groups pass a date-time, and the others pass a number.
        vdb::Field& campo = Q_Relatorio.fieldByName(f.campo);
        vdb::Param& p = Q_ResumoRel.paramByName("PARAMETRO_QUEBRA");
        if (f.dataHora)
            p.setAsDateTime(campo.asDateTime());
        else
            p.setAsFloat(campo.asFloat());
    }
    Q_ResumoRel.paramByName("CODIGO_OBJETO_CUSTO")
        .setAsFloat(Q_Relatorio.fieldByName("COD_OBJ_CUSTO").asFloat());
    // An unknown client type throws here, before Q_ResumoRel is opened.
    Q_ResumoRel.paramByName("TIPO_CLIENTE").setAsFloat(sequencialTipoCliente(m_painel.tipoCliente()));
}

void ConsultasTitulosReceber::abrirCotacoes(double data)
{
    Q_SubRelatorio.close();
    // The text is reloaded on each call, dropping any earlier change to it, and the query ends on
    // its first row.
    Q_SubRelatorio.setSqlText(TextoSql("Q_SubRelatorio"));
    Q_SubRelatorio.paramByName("Data").setAsDate(data);
    Q_SubRelatorio.open();
    Q_SubRelatorio.first();
}
