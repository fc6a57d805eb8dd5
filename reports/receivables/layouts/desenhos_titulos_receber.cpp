/*
 * Builds, once, the table of the eight open-receivables report designs that the report builder
 * reads: for each design its break, its columns with headings, its fonts and captions, and the
 * names of the elements and bands it creates. montarTabela fills an array in the order Cliente,
 * Vencimento, Agente, EspCobranca, then the four simple variants. It uses three column-list
 * builders and four lists of columns printed only on a title's first line. DesenhosTitulosReceber
 * keeps the result in a function-local static, so the table is built on the first call and that
 * same instance is handed to every later caller. The builder pairs designs with its reports by
 * position and finds them by nome, so the order and names here must stay in step with it.
 */
#include "desenhos_titulos_receber.h"

namespace {

using Colunas = std::vector<ColunaTitulosReceber>;

// Client designs; the simple one differs in two headings.
Colunas colunasCliente(bool simples)
{
    // 24 columns for the client break; there is no CLIENTE column because the client heads each
    // group. Every field must be a key of the column-format map the builder uses, since it reads
    // that map with at(), which throws on a missing key. Each list must also hold the ten summed
    // amounts, TIPO_DOC, DATA_LIQUIDACAO and VALOR_LIQUIDADO, which the builder places things
    // against.
    return {{"CODIGO_EMPRESA", "Emp"},
            {"TIPO_DOC", "Tipo"},
            {"ESPECIE", "Esp"},
            {"ESPECIE_COBRANCA", "Cob"},
            {"DATA_EMISSAO", "Emissão"},
            {"SEQUENCIAL_TITULO_RECEBER", "Chave"},
            {"NUMERO_TITULO", "Título"},
            {"REPRESENTANTE", "Agente"},
            {"DATA_VENCIMENTO_ORIGINAL", simples ? "Venc.Orig." : "Venc. Orig."},
            {"DATA_VENCIMENTO", "Vencimento"},
            {"CODIGO_BANCO", "Banco"},
            {"VALOR", "Valor"},
            {"ABATIMENTO", "Abatimento"},
            {"VALOR_PENDENTE", "Pendente"},
            {"VALOR_ACRESCIMOS", "Acréscimos"},
            {"VALOR_DESCONTOS", "Descontos"},
            {"VALOR_ATUALIZADO", "Atualizado"},
            {"DATA_LIQUIDACAO", "Liquidação"},
            {"VALOR_BRUTO", "Bruto"},
            {"ACRESCIMO", simples ? "Acréscimo" : "Acrés."},
            {"DESCONTO", "Desc"},
            {"VALOR_LIQUIDADO", "Liquidado"},
            {"ACUMULADO", "Acumulado"},
            {"DIAS_ATRASO", "Atr."}};
}

Colunas colunasVencimento(bool simples)
{
    // 23 columns for the due-date break: DATA_VENCIMENTO is left out as it heads each group, and
    // this list alone carries TIPO_BAIXA. The simple flag changes the original-due-date and
    // VALOR_DESCONTOS headings.
    return {{"CODIGO_EMPRESA", "Emp"},
            {"TIPO_DOC", "Tipo"},
            {"ESPECIE", "Esp"},
            {"ESPECIE_COBRANCA", "Cobr"},
            {"SEQUENCIAL_TITULO_RECEBER", "Chave"},
            {"NUMERO_TITULO", "Título"},
            {"CLIENTE", "Sacado"},
            {"DATA_VENCIMENTO_ORIGINAL", simples ? "Venc.Orig." : "Venc. Orig."},
            {"CODIGO_BANCO", "Banco"},
            {"VALOR", "Valor"},
            {"ABATIMENTO", "Abatimento"},
            {"VALOR_PENDENTE", "Pendente"},
            {"VALOR_ACRESCIMOS", "Acréscimos"},
            {"VALOR_DESCONTOS", simples ? "Descontos" : "Desconto"},
            {"VALOR_ATUALIZADO", "Atualizado"},
            {"TIPO_BAIXA", "TP"},
            {"DATA_LIQUIDACAO", "Liquidação"},
            {"VALOR_BRUTO", "Bruto"},
            {"ACRESCIMO", "Acrésc."},
            {"DESCONTO", "Desc."},
            {"VALOR_LIQUIDADO", "Liquidado"},
            {"ACUMULADO", "Acumulado"},
            {"DIAS_ATRASO", "Atr."}};
}

// Agent and charging-species designs.
Colunas colunasAgente(bool simples)
{
    // Also 23 columns, shared by the agent and charging-species designs. Unlike the due-date list,
    // it keeps DATA_VENCIMENTO and has no TIPO_BAIXA. Only the original-due-date heading depends
    // on the simple flag.
    return {{"CODIGO_EMPRESA", "Emp"},
            {"TIPO_DOC", "Tipo"},
            {"ESPECIE", "Esp"},
            {"ESPECIE_COBRANCA", "Cobr"},
            {"SEQUENCIAL_TITULO_RECEBER", "Chave"},
            {"NUMERO_TITULO", "Título"},
            {"CLIENTE", "Sacado"},
            {"DATA_VENCIMENTO_ORIGINAL", simples ? "Venc.Orig." : "Venc. Orig."},
            {"DATA_VENCIMENTO", "Vencimento"},
            {"CODIGO_BANCO", "Banco"},
            {"VALOR", "Valor"},
            {"ABATIMENTO", "Abatimento"},
            {"VALOR_PENDENTE", "Pendente"},
            {"VALOR_ACRESCIMOS", "Acréscimos"},
            {"VALOR_DESCONTOS", "Descontos"},
            {"VALOR_ATUALIZADO", "Atualizado"},
            {"DATA_LIQUIDACAO", "Liquidação"},
            {"VALOR_BRUTO", "Bruto"},
            {"ACRESCIMO", "Acrésc."},
            {"DESCONTO", "Desc"},
            {"VALOR_LIQUIDADO", "Liquidado"},
            {"ACUMULADO", "Acumulado"},
            {"DIAS_ATRASO", "Atr."}};
}

// Fields whose detail texts are hidden on a title's later lines, so a title spread over several
// rows shows its identifying columns once. The detail band handler walks these lists by field
// name.
const std::vector<const char*> kTituloCliente = {
    "CODIGO_EMPRESA", "TIPO_DOC", "ESPECIE", "DATA_EMISSAO", "ESPECIE_COBRANCA",
    "SEQUENCIAL_TITULO_RECEBER", "NUMERO_TITULO", "REPRESENTANTE", "DATA_VENCIMENTO_ORIGINAL",
    "DATA_VENCIMENTO", "CODIGO_BANCO", "VALOR"};
// The simple client design prints the original due date on every line.
const std::vector<const char*> kTituloClienteSimples = {
    "CODIGO_EMPRESA", "TIPO_DOC", "ESPECIE", "DATA_EMISSAO", "ESPECIE_COBRANCA",
    "SEQUENCIAL_TITULO_RECEBER", "NUMERO_TITULO", "REPRESENTANTE", "DATA_VENCIMENTO",
    "CODIGO_BANCO", "VALOR"};
// The agent list without DATA_VENCIMENTO, which is not a column of the due-date designs; both
// due-date entries use it.
const std::vector<const char*> kTituloVencimento = {
    "CODIGO_EMPRESA", "TIPO_DOC", "ESPECIE", "ESPECIE_COBRANCA", "SEQUENCIAL_TITULO_RECEBER",
    "NUMERO_TITULO", "CLIENTE", "DATA_VENCIMENTO_ORIGINAL", "CODIGO_BANCO", "VALOR"};
// Used by the agent and charging-species entries, detailed and simple alike.
const std::vector<const char*> kTituloAgente = {
    "CODIGO_EMPRESA", "TIPO_DOC", "ESPECIE", "ESPECIE_COBRANCA", "SEQUENCIAL_TITULO_RECEBER",
    "NUMERO_TITULO", "CLIENTE", "DATA_VENCIMENTO_ORIGINAL", "DATA_VENCIMENTO", "CODIGO_BANCO",
    "VALOR"};

// Each entry is aggregate-initialised by position, in the field order of DesenhoTitulosReceber.
// Inserting or reordering a struct field therefore shifts every later value in all eight entries.
// Entries 0 to 3 are detailed and 4 to 7 simple, and each break 0 to 3 appears once in each half.
std::array<DesenhoTitulosReceber, 8> montarTabela()
{
    // The detailed client entry breaks on SACADO and prints REPRESENTANTE in 4 pt, with 6 pt
    // detail and 5 pt ACUMULADO. It and the simple client entry are the only ones whose
    // cost-object description is not bold.
    std::array<DesenhoTitulosReceber, 8> t{};
    // Fields in the order of the struct; the echo names in the order Empresa Local, Espécie
    // Cobranca, Banco, Cliente, Tipo Cliente, Região Venda, Tipo Baixa, Empresa, Espécie
    // Título, Índice, Matriz, Agente, Borderô.
    t[0] = {"ppRelatorioCliente", 0, true, "SACADO", colunasCliente(false), kTituloCliente,
            6, 6, 5, "REPRESENTANTE", "Liquidação Realizadas", "Empresa Local:", 233, false, true,
            false,
            {"ppEmpresaLocal", "ppLabel40", "ppLabel42", "ppLabel68", "ppLabel362", "ppLabel41",
             "ppLabel550", "ppEmpresa", "ppLabel69", "ppLabel141", "ppLabel67", "ppLabel66",
             "ppLblClienteBordero"},
            "myCheckBox1", "myCheckBox2", "myChkBxBordero4", "7", "ppImage2", "ppNomeUsuario1",
            "ppLabel352", "ppDBText314", "ppDetailBand18", "ppDBText319", "ppDBText320",
            "ppHeaderBand1", "ppDetailBand1", "ppGroupFooterBand1", "ppGroupFooterBand3",
            "ppSummaryBand4", "ppResumoCliente", "Resumo de Índices do Cliente", "ppSubReport2"};
    // The detailed due-date entry is the only one with formatoAbatimentoLista set, so only its
    // abatement list formats the amounts. It prints no column in 4 pt and uses 7 pt headings. Its
    // grey level, 242, is shared only with its simple variant.
    t[1] = {"ppRelatorioVencimento", 1, true, "DATA_VENCIMENTO", colunasVencimento(false),
            kTituloVencimento, 7, 5, 5, nullptr, "Liquidações Realizadas", "Empresa Local:", 242,
            true, true, true,
            {"ppLabel80", "ppLabel43", "ppLabel45", "ppLabel75", "ppLabel364", "ppLabel44",
             "ppLabel552", "ppLabel28", "ppLabel76", "ppLabel146", "ppLabel74", "ppLabel73",
             "ppLblVencimentoBordero"},
            "myCheckBox3", "myCheckBox4", "myChkBxBordero5", "8", "ppImage3", "ppNomeUsuario2",
            "ppLabel353", "ppDBText315", "ppDetailBand19", "ppDBText317", "ppDBText318",
            "ppHeaderBand2", "ppDetailBand2", "ppGroupFooterBand2", "ppGroupFooterBand5",
            "ppSummaryBand6", "ppResumoVencimento", "Resumo de Índices do Vencimento",
            "ppSubReport3"};
    // The detailed agent entry prints CLIENTE in 4 pt and breaks on REPRESENTANTE, which is
    // therefore not among its columns.
    t[2] = {"ppRelatorioAgente", 2, true, "REPRESENTANTE", colunasAgente(false), kTituloAgente,
            7, 5, 5, "CLIENTE", "Liquidações Realizadas", "Empresa Local", 233, true, true, false,
            {"ppLabel115", "ppLabel97", "ppLabel99", "ppLabel111", "ppLabel366", "ppLabel98",
             "ppLabel542", "ppLabel86", "ppLabel112", "ppLabel136", "ppLabel110", "ppLabel109",
             "ppLblAgenteBordero"},
            "myCheckBox5", "myCheckBox6", "myChkBxBordero6", "3", "ppImage1", "ppNomeUsuario",
            "ppLabel354", "ppDBText316", "ppDetailBand20", "ppDBText321", "ppDBText322",
            "ppHeaderBand3", "ppDetailBand3", "ppGroupFooterBand4", "ppGroupFooterBand6",
            "ppSummaryBand5", "ppResumoAgente", "Resumo de Índices do Agente", "ppSubReport1"};
    // The detailed charging-species entry reuses the agent column lists and breaks on
    // ID_ESPECIE_COBRANCA, while its break header prints DESC_ESPECIE_COBRANCA. Its pending,
    // liquidated and bordero boxes are myCheckBox16 to 18.
    t[3] = {"ppRelatorioEspCobranca", 3, true, "ID_ESPECIE_COBRANCA", colunasAgente(false),
            kTituloAgente, 7, 5, 5, "CLIENTE", "Liquidações Realizadas", "Empresa Local", 233, true,
            true, false,
            {"ppLabel445", "ppLabel431", "ppLabel433", "ppLabel442", "ppLabel475", "ppLabel432",
             "ppLabel538", "ppLabel430", "ppLabel443", "ppLabel448", "ppLabel441", "ppLabel440",
             "ppLblEspCobrancaBordero"},
            "myCheckBox16", "myCheckBox17", "myCheckBox18", "1", "ppImage5", "ppLabel478",
            "ppLabel473", "ppDBText396", "ppDetailBand28", "ppDBText425", "ppDBText408",
            "ppHeaderBand8", "ppDetailBand24", "ppGroupFooterBand23", "ppGroupFooterBand24",
            "ppSummaryBand12", "ppResumoEspecieCobranca",
            "Resumo de Índices da Espécie de Cobrança", "ppSubReport15"};
    // Simple entries leave bandaRodapeQuebra and the four sub-report fields at the end as nullptr,
    // because the builder reads those only for detailed designs. The simple client entry is also
    // the only one whose cost-object header is not repeated on following pages.
    t[4] = {"ppRelatorioClienteSimples", 0, false, "SACADO", colunasCliente(true),
            kTituloClienteSimples, 6, 5, 5, nullptr, "Liquidações Realizadas", "Empresa Local:",
            233, false, false, false,
            {"ppLabel179", "ppLabel165", "ppLabel167", "ppLabel176", "ppLabel356", "ppLabel166",
             "ppLabel540", "ppLabel164", "ppLabel177", "ppLabel182", "ppLabel175", "ppLabel174",
             "ppLblClienteSimplesBordero"},
            "myCheckBox7", "myCheckBox8", "myChkBxBordero1", "2", "ppImageClienteSimples",
            "ppNomeUsuarioClienteS", "ppLabel350", "ppDBText293", "ppDetailBand15",
            "ppDBCalcAbatimentoClienteSimples", "ppDBCalcAbatimentoClienteSimplesGeral",
            "ppHeaderBand4", "ppDetailBand13", nullptr, "ppGroupFooterBand12", nullptr, nullptr,
            nullptr, nullptr};
    // Headings drop from 7 pt in the detailed due-date entry to 6 pt here, while kTituloVencimento
    // is kept unchanged.
    t[5] = {"ppRelatorioVencimentoSimples", 1, false, "DATA_VENCIMENTO", colunasVencimento(true),
            kTituloVencimento, 6, 5, 5, nullptr, "Liquidações Realizadas", "Empresa Local:", 242,
            true, true, false,
            {"ppLabel236", "ppLabel222", "ppLabel224", "ppLabel233", "ppLabel358", "ppLabel223",
             "ppLabel544", "ppLabel221", "ppLabel234", "ppLabel239", "ppLabel232", "ppLabel231",
             "ppLblVencimentoSimplesBordero"},
            "myCheckBox9", "myCheckBox10", "myChkBxBordero2", "4", "ppImageDVencSimples",
            "ppNomeUsuarioDVencSimples", "ppLabel351", "ppDBText299", "ppDetailBand16",
            "ppDBCalcAbatimentoVencimentoSimples", "ppDBCalcAbatimentoVencimentoSimplesGeral",
            "ppHeaderBand5", "ppDetailBand17", nullptr, "ppGroupFooterBand15", nullptr, nullptr,
            nullptr, nullptr};
    // Simple entries have no campo4pt, so every column prints at tamanhoDetalhe (5 pt), and
    // ACUMULADO is 5 pt as well.
    t[6] = {"ppRelatorioAgenteSimples", 2, false, "REPRESENTANTE", colunasAgente(true),
            kTituloAgente, 6, 5, 5, nullptr, "Liquidações Realizadas", "Empresa Local", 233, true,
            true, false,
            {"ppLabel289", "ppLabel275", "ppLabel277", "ppLabel286", "ppLabel360", "ppLabel276",
             "ppLabel546", "ppLabel274", "ppLabel287", "ppLabel292", "ppLabel285", "ppLabel284",
             "ppLblAgenteSimplesBordero"},
            "myCheckBox11", "myCheckBox12", "myChkBxBordero3", "5", "ppImageRepresentanteSimples",
            "ppNomeUsuarioRepresentanteSimples", "ppLabel349", "ppDBText291", "ppDetailBand14",
            "ppDBCalcAbatimentoAgenteSimples", "ppDBCalcAbatimentoAgenteSimplesGeral",
            "ppHeaderBand6", "ppDetailBand21", nullptr, "ppGroupFooterBand18", nullptr, nullptr,
            nullptr, nullptr};
    // Across the eight entries sufixoOrigens runs through 1 to 8 with no repeat, which keeps each
    // report's origin check-box names distinct.
    t[7] = {"ppRelatorioEspCobrancaSimples", 3, false, "ID_ESPECIE_COBRANCA", colunasAgente(true),
            kTituloAgente, 6, 5, 5, nullptr, "Liquidações Realizadas", "Empresa Local", 233, true,
            true, false,
            {"ppLabel387", "ppLabel373", "ppLabel375", "ppLabel384", "ppLabel417", "ppLabel374",
             "ppLabel548", "ppLabel372", "ppLabel385", "ppLabel390", "ppLabel383", "ppLabel382",
             "ppLblEspCobrancaSimplesBordero"},
            "myCheckBox13", "myCheckBox14", "myCheckBox15", "6", "ppImage4", "ppLabel420",
            "ppLabel415", "ppDBText347", "ppDetailBand23",
            "ppDBCalcAbatimentoEspecieCobrancaSimples",
            "ppDBCalcAbatimentoEspecieCobrancaSimplesGeral", "ppHeaderBand7", "ppDetailBand22",
            nullptr, "ppGroupFooterBand21", nullptr, nullptr, nullptr, nullptr};
    // Returned by value into the static in DesenhosTitulosReceber, which keeps it for the rest of
    // the run.
    return t;
}

}  // namespace

// The static is initialised on the first call, and the language makes that happen once even if
// first calls run concurrently. The reference, and the literals and vectors it points into, stay
// valid for the rest of the program. Band handlers rely on this when they keep pointers to
// designs.
const std::array<DesenhoTitulosReceber, 8>& DesenhosTitulosReceber()
{
    static const std::array<DesenhoTitulosReceber, 8> tabela = montarTabela();
    return tabela;
}
