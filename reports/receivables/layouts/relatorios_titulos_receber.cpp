/*
 * Builds the eight open-receivables report layouts in code from the design table, and attaches the
 * handlers that adjust them while printing. The constructor binds five pipelines to the queries of
 * ConsultasTitulosReceber. For each design, montar lays out the page, header, the cost-object,
 * break and title groups, detail, footer and summary, and ligarEventos wires the band events. At
 * print time relatorioAntesImprimir resets per-run members, and the detail handlers track each
 * title's abatement and gather index codes into IN list 1. The footer and summary handlers open
 * the abatement, group-summary and quotation queries as needed.
 */
#include "relatorios_titulos_receber.h"

#include <QImage>
#include <algorithm>
#include <map>

#include "db/variant.h"
#include "desenhos_titulos_receber.h"
#include "session_routines.h"

using namespace vrep;

namespace {

// Page of every design: A4 landscape with the designs' margins.
PageSetup paginaDesenho()
{
    // Every design shares this page. kLargura is taken from it, so changing a margin reflows every
    // column of all eight reports.
    PageSetup p = PageSetup::a4Landscape();
    p.marginTop = 6.35;
    p.marginBottom = 11.684;
    p.marginLeft = 3.81;
    p.marginRight = 1.27;
    return p;
}

// Computed once during static initialisation; every horizontal position in this file is measured
// against it.
const double kLargura = paginaDesenho().printableWidth();

const QString kFormatoDetalhe = QStringLiteral(",0.00");
const QString kFormatoSoma = QStringLiteral("#,0.00;-#,0.00");
const QString kFormatoData = QStringLiteral("dd/mm/yyyy");

// Relative width, format and alignment of each detail column by its field.
struct FormatoCampo {
    double largura;
    QString formato;
    Align alinhamento;
};

// Every column field of every design must be a key here, because posicoes and montar read this map
// with at(), which throws std::out_of_range on a missing field.
const std::map<QString, FormatoCampo>& formatosCampos()
{
    static const std::map<QString, FormatoCampo> m = {
        {"CODIGO_EMPRESA", {6, {}, Align::Right}},
        {"TIPO_DOC", {6, {}, Align::Left}},
        {"ESPECIE", {6, {}, Align::Left}},
        {"ESPECIE_COBRANCA", {6, {}, Align::Left}},
        {"DATA_EMISSAO", {12, kFormatoData, Align::Left}},
        {"SEQUENCIAL_TITULO_RECEBER", {10, {}, Align::Right}},
        {"NUMERO_TITULO", {14, {}, Align::Left}},
        {"REPRESENTANTE", {26, {}, Align::Left}},
        {"CLIENTE", {26, {}, Align::Left}},
        {"DATA_VENCIMENTO_ORIGINAL", {12, kFormatoData, Align::Left}},
        {"DATA_VENCIMENTO", {12, kFormatoData, Align::Left}},
        {"CODIGO_BANCO", {7, {}, Align::Left}},
        {"VALOR", {14, kFormatoDetalhe, Align::Right}},
        {"ABATIMENTO", {13, kFormatoSoma, Align::Right}},
        {"VALOR_PENDENTE", {14, kFormatoDetalhe, Align::Right}},
        {"VALOR_ACRESCIMOS", {13, kFormatoDetalhe, Align::Right}},
        {"VALOR_DESCONTOS", {13, kFormatoDetalhe, Align::Right}},
        {"VALOR_ATUALIZADO", {14, kFormatoDetalhe, Align::Right}},
        {"TIPO_BAIXA", {5, {}, Align::Center}},
        {"DATA_LIQUIDACAO", {12, kFormatoData, Align::Left}},
        {"VALOR_BRUTO", {14, kFormatoDetalhe, Align::Right}},
        {"ACRESCIMO", {11, kFormatoDetalhe, Align::Right}},
        {"DESCONTO", {11, kFormatoDetalhe, Align::Right}},
        {"VALOR_LIQUIDADO", {14, kFormatoDetalhe, Align::Right}},
        {"ACUMULADO", {15, kFormatoDetalhe, Align::Right}},
        {"DIAS_ATRASO", {6, {}, Align::Center}},
    };
    return m;
}

// The ten amounts of the sums and index summaries, each under the column of its field.
const char* const kSomas[] = {"VALOR",           "ABATIMENTO",       "VALOR_PENDENTE",
                              "VALOR_ACRESCIMOS", "VALOR_DESCONTOS", "VALOR_ATUALIZADO",
                              "VALOR_BRUTO",      "ACRESCIMO",       "DESCONTO",
                              "VALOR_LIQUIDADO"};

// Room left on each side of a column's texts.
constexpr double kFolga = 0.4;

// Position of an element inside its column, already inset by kFolga on both sides.
struct Posicao {
    double x, largura;
};

// Column positions of a design, by field, filling the printable width.
std::map<QString, Posicao> posicoes(const DesenhoTitulosReceber& d)
{
    // Example: the client designs' 24 weights add up to 281, so a weight-6 column gets w = 6/281
    // of kLargura. The first column spans 0 to w, and its elements are placed at 0.4 with width w
    // − 0.8.
    double total = 0;
    for (const auto& c : d.colunas) total += formatosCampos().at(c.campo).largura;
    const double escala = kLargura / total;
    std::map<QString, Posicao> p;
    double x = 0;
    for (const auto& c : d.colunas) {
        const double w = formatosCampos().at(c.campo).largura * escala;
        p[c.campo] = {x + kFolga, w - 2 * kFolga};  // neighbouring columns keep apart
        x += w;
    }
    return p;
}

// The abatement column takes its name from the design table so the abatement switch in
// relatorioAntesImprimir can find it. detalheAntesImprimir builds names through this same
// function, so its lookups match what montar created.
QString nomeTextoColuna(const DesenhoTitulosReceber& d, const QString& campo)
{
    if (campo == "ABATIMENTO") return d.textoAbatimento;
    return QStringLiteral("ppDBText") + campo;
}

// The same rule for headings: the abatement heading uses the table's name, and every other heading
// is "ppLblTitulo" plus the field.
QString nomeTituloColuna(const DesenhoTitulosReceber& d, const QString& campo)
{
    if (campo == "ABATIMENTO") return d.tituloAbatimento;
    return QStringLiteral("ppLblTitulo") + campo;
}

// Lines are 0.3 thick and drawn along the top edge of their box.
Line& linha(Band& b, const QString& nome, double x, double y, double w)
{
    Line& l = b.add<Line>(nome, x, y, w, 0.3);
    l.setPosition(Line::Position::Top);
    return l;
}

// Every label starts in Arial; montar changes the font afterwards where it needs another.
Label& rotulo(Band& b, const QString& nome, const QString& texto, double x, double y, double w,
              double h, double tamanho, bool negrito = false, bool italico = false,
              Align a = Align::Left)
{
    Label& l = b.add<Label>(nome, x, y, w, h);
    l.setText(texto);
    l.setFont("Arial", tamanho, negrito, italico);
    l.setAlignment(a);
    return l;
}

// Elements of the main report pass nullptr as the pipeline, while elements inside child reports
// pass their child's pipeline explicitly.
DBText& texto(Band& b, const QString& nome, DataPipeline* p, const QString& campo, double x,
              double y, double w, double h, double tamanho, bool negrito = false,
              bool italico = false, Align a = Align::Left, const QString& formato = {})
{
    DBText& t = b.add<DBText>(nome, x, y, w, h);
    t.setData(p, campo);
    t.setFont("Arial", tamanho, negrito, italico);
    t.setAlignment(a);
    t.setDisplayFormat(formato);
    return t;
}

// Detail band of an index summary: code, "-", description, the ten amounts.
void linhaResumo(Band& b, DataPipeline* p, const std::map<QString, Posicao>& pos,
                 double tamanho, const QString& prefixo, const QString& nomeAbatimento)
{
    // The description runs from x = 11 to 1 before the VALOR column, and each amount sits under
    // its own detail column, so summary rows line up with detail rows. The abatement amount takes
    // the design's name so the abatement switch reaches it.
    b.setHeight(3.2);
    texto(b, prefixo + "CODIGO_INDICE", p, "CODIGO_INDICE", 0, 0, 8, 3, tamanho, false, false,
          Align::Right);
    rotulo(b, prefixo + "Traco", "-", 9, 0, 2, 3, tamanho);
    const double fimDescricao = pos.at("VALOR").x - 1;
    texto(b, prefixo + "DESCRICAO_INDICE", p, "DESCRICAO_INDICE", 11, 0, fimDescricao - 11, 3,
          tamanho, true, true);
    for (const char* campo : kSomas) {
        const Posicao& c = pos.at(campo);
        const QString nome = QString(campo) == "ABATIMENTO" ? nomeAbatimento : prefixo + campo;
        texto(b, nome, p, campo, c.x, 0, c.largura, 3, tamanho, false, false, Align::Right,
              kFormatoSoma);
    }
}

// Plain sums of the simple designs (group or whole report).
void somas(Band& b, Group* grupo, const std::map<QString, Posicao>& pos, const QString& rotuloSoma,
           const QString& prefixo, const QString& nomeAbatimento)
{
    // The caption is right-aligned in a box 20 wide that starts at valor.x − 21, so it ends 1
    // before the VALOR column.
    const Posicao& valor = pos.at("VALOR");
    rotulo(b, prefixo + "Rotulo", rotuloSoma, valor.x - 21, 0.8, 20, 3, 5, true, false,
           Align::Right);
    for (const char* campo : kSomas) {
        const Posicao& c = pos.at(campo);
        const QString nome = QString(campo) == "ABATIMENTO" ? nomeAbatimento : prefixo + campo;
        DBCalc& calc = b.add<DBCalc>(nome, c.x, 0.8, c.largura, 3);
        calc.setField(campo);
        calc.setDisplayFormat(kFormatoSoma);
        // With the break group as reset group, subtotals restart at each break. The summary passes
        // nullptr, which gives totals over the whole report.
        calc.setResetGroup(grupo);
        calc.setFont("Arial", 5);
        calc.setAlignment(Align::Right);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------

RelatoriosTitulosReceber::RelatoriosTitulosReceber(ConsultasTitulosReceber& consultas,
                                                   const PainelTitulosReceber& painel)
    : ppBDERelatorio("ppBDERelatorio", consultas.Q_Relatorio),
      ppRESUMO("RESUMO", consultas.Q_ResumoRel),
      ppRESUMO_GERAL("RESUMO_GERAL", consultas.Q_ResmGRel),
      ppBDESubRelatorio("BDESubRelatorio", consultas.Q_SubRelatorio),
      ppAbatimento("Abatimento", consultas.Q_Abatimento),
      ppRelatorioCliente("ppRelatorioCliente"),
      ppRelatorioVencimento("ppRelatorioVencimento"),
      ppRelatorioAgente("ppRelatorioAgente"),
      ppRelatorioEspCobranca("ppRelatorioEspCobranca"),
      ppRelatorioClienteSimples("ppRelatorioClienteSimples"),
      ppRelatorioVencimentoSimples("ppRelatorioVencimentoSimples"),
      ppRelatorioAgenteSimples("ppRelatorioAgenteSimples"),
      ppRelatorioEspCobrancaSimples("ppRelatorioEspCobrancaSimples"),
      m_consultas(consultas),
      m_painel(painel)
{
    // Must list the reports in the design table's order (four detailed, then four simple), because
    // design i is built into ordem[i]. A mismatch would give a report another design's layout and
    // element names.
    vrep::Report* ordem[] = {&ppRelatorioCliente,        &ppRelatorioVencimento,
                             &ppRelatorioAgente,         &ppRelatorioEspCobranca,
                             &ppRelatorioClienteSimples, &ppRelatorioVencimentoSimples,
                             &ppRelatorioAgenteSimples,  &ppRelatorioEspCobrancaSimples};
    const auto& desenhos = DesenhosTitulosReceber();
    for (size_t i = 0; i < desenhos.size(); ++i) {
        montar(*ordem[i], desenhos[i]);
        ligarEventos(*ordem[i], desenhos[i]);
    }
}

RelatoriosTitulosReceber::~RelatoriosTitulosReceber() = default;

std::array<vrep::Report*, 8> RelatoriosTitulosReceber::relatorios()
{
    // Not in table order: the detailed charging-species report comes last, after the simple ones,
    // so callers indexing this array get that order.
    return {&ppRelatorioCliente,        &ppRelatorioVencimento,        &ppRelatorioAgente,
            &ppRelatorioClienteSimples, &ppRelatorioVencimentoSimples, &ppRelatorioAgenteSimples,
            &ppRelatorioEspCobrancaSimples, &ppRelatorioEspCobranca};
}

vrep::Report& RelatoriosTitulosReceber::relatorio(int quebra, bool detalhado)
{
    // Break 0 is client, 1 due date and 2 agent; any other value, negative ones included, selects
    // charging species. Example: quebra 1 with detalhado false returns
    // ppRelatorioVencimentoSimples.
    switch (quebra) {
    case 0: return detalhado ? ppRelatorioCliente : ppRelatorioClienteSimples;
    case 1: return detalhado ? ppRelatorioVencimento : ppRelatorioVencimentoSimples;
    case 2: return detalhado ? ppRelatorioAgente : ppRelatorioAgenteSimples;
    default: return detalhado ? ppRelatorioEspCobranca : ppRelatorioEspCobrancaSimples;
    }
}

QStringList RelatoriosTitulosReceber::titulosColunas(const vrep::Report& relatorio)
{
    // Matches the report to its design by name, so a report not built from the table gives an
    // empty list. Headings are read as UTF-8 because several carry accents.
    for (const auto& d : DesenhosTitulosReceber()) {
        if (relatorio.name() != d.nome) continue;
        QStringList r;
        for (const auto& c : d.colunas) r << QString::fromUtf8(c.titulo);
        return r;
    }
    return {};
}

// ---------------------------------------------------------------------------------------
// The skeleton, filled from a design's table.

void RelatoriosTitulosReceber::montar(vrep::Report& r, const DesenhoTitulosReceber& d)
{
    // The groups are added in the order cost object, break, title, so they get indices 0, 1 and 2.
    // ligarEventos reaches the break and title footers by those indices.
    r.setPageSetup(paginaDesenho());
    // The main pipeline of every report is Q_Relatorio's; the group summary, general summary,
    // quotation and abatement child reports each set their own.
    r.setPipeline(&ppBDERelatorio);
    r.setAllowPrintToFile(true);
    const auto pos = posicoes(d);
    // Drops the 11 characters of "ppRelatorio", so "ppRelatorioClienteSimples" gives
    // "ClienteSimples". The suffix keeps element names distinct between reports.
    const QString sufixo = QString::fromLatin1(d.nome).mid(11);  // "Cliente", ...

    // --- Header band
    Band& h = r.header();
    h.setName(d.bandaCabecalho);
    h.setHeight(50);
    Image& logo = h.add<Image>(d.logo, 0, 0, 42.9, 14.8);
    logo.setStretchPicture(true);
    rotulo(h, "ppLblTitulo" + sufixo, "Títulos Receber", 150, 2, kLargura - 150, 9, 20, true,
           false, Align::Right);
    linha(h, "ppLinhaTopo" + sufixo, 0, 15.5, kLargura);

    // Row i sits at 16.3 + 3.2·i, so the seven left rows end at 35.5 and the cost-object row (row
    // 7) is at 38.7. The right column uses rows 0 to 5 only, which leaves rows 6 and 7 on the
    // right free for the check boxes.
    const double y0 = 16.3, passo = 3.2;
    const char* esquerda[] = {d.empresaLocal, "Espécie Cobranca:", "Banco:",
                              "Cliente:",     "Tipo Cliente:",     "Região Venda:",
                              "Tipo Baixa"};
    // Echo values in table order; left column takes 0..6, right column 7..12.
    for (int i = 0; i < 7; ++i) {
        rotulo(h, QStringLiteral("ppLblEco%1").arg(i), QString::fromUtf8(esquerda[i]), 0,
               y0 + i * passo, 30, 3, 7, true, true, Align::Right);
        // The echo values start empty. Of them, only the Borderô echo (index 12) is filled here,
        // by relatorioAntesImprimir.
        rotulo(h, d.ecos[i], QString(), 31, y0 + i * passo, 110, 3, 7, false, true);
    }
    rotulo(h, "ppLblEcoObjetoCusto", "Objeto de Custo:", 0, y0 + 7 * passo, 30, 3, 7, true, true,
           Align::Right);
    DBText& objeto = texto(h, "ppDBTextP_OBJETO_CUSTO", nullptr, "P_OBJETO_CUSTO", 31,
                           y0 + 7 * passo, 110, 3, 7, false, true);
    // Sized to its text, so a long cost-object echo is not cut at the given width.
    objeto.setAutoSize(true);
    const char* direita[] = {"Empresa:", "Espécie Título:", "Índice:", "Matriz:", "Agente:",
                             "Borderô:"};
    for (int i = 0; i < 6; ++i) {
        rotulo(h, QStringLiteral("ppLblEco%1").arg(7 + i), QString::fromUtf8(direita[i]), 145,
               y0 + i * passo, 30, 3, 7, true, true, Align::Right);
        rotulo(h, d.ecos[7 + i], QString(), 176, y0 + i * passo, kLargura - 176, 3, 7, false,
               true);
    }
    // Each check box gets a legend label, named "ppLblCaixa" plus the box's name, placed 3 to its
    // right.
    auto caixa = [&](const QString& nome, const QString& legenda, double x, double y) {
        h.add<TmyCheckBox>(nome, x, y + 0.3, 2.4, 2.4);
        rotulo(h, "ppLblCaixa" + nome, legenda, x + 3, y, 30, 3, 7, false, true);
    };
    const double yCaixas = y0 + 6 * passo;
    caixa(d.caixaPendentes, "Pendentes", 176, yCaixas);
    caixa(d.caixaLiquidados, "Liquidados", 200, yCaixas);
    caixa(d.caixaBordero, "Imprimir Títulos Borderô", 224, yCaixas);
    const char* origens[][2] = {{"ppckbAd", "Adiantamento"}, {"ppckbCt", "Contrato"},
                                {"ppckbCv", "Conversão"},    {"ppckbDi", "Diversos"},
                                {"ppckbFa", "Faturamento"},  {"ppckbPr", "Previsões"}};
    // Six origin boxes at x 176, 195 … 271 on row 7. Each name is a prefix plus sufixoOrigens,
    // e.g. "ppckbAd7" in the client design; relatorioAntesImprimir builds the same names to check
    // them.
    for (int i = 0; i < 6; ++i)
        caixa(QString(origens[i][0]) + d.sufixoOrigens, QString::fromUtf8(origens[i][1]),
              176 + i * 19, yCaixas + passo);

    linha(h, "ppLinhaColunas" + sufixo, 0, 42.2, kLargura);
    const Posicao& liq0 = pos.at("DATA_LIQUIDACAO");
    const Posicao& liq1 = pos.at("VALOR_LIQUIDADO");
    // The caption spans from the start of DATA_LIQUIDACAO to the end of VALOR_LIQUIDADO, with a
    // line under it at 45.6, so both fields must be columns of every design.
    rotulo(h, "ppLblLiquidacoes", QString::fromUtf8(d.liquidacoes), liq0.x, 42.4,
           liq1.x + liq1.largura - liq0.x, 3, 6, true, true, Align::Center);
    linha(h, "ppLinhaLiquidacoes", liq0.x, 45.6, liq1.x + liq1.largura - liq0.x);
    for (const auto& c : d.colunas) {
        const Posicao& p = pos.at(c.campo);
        rotulo(h, nomeTituloColuna(d, c.campo), QString::fromUtf8(c.titulo), p.x, 46.2, p.largura,
               3.5, d.tamanhoTitulos, true, false, formatosCampos().at(c.campo).alinhamento);
    }

    // --- Group 1: cost object
    Group& g1 = r.addGroup("ppGrupoObjetoCusto", "COD_OBJ_CUSTO");
    g1.setKeepTogether(true);
    g1.setReprintOnSubsequentPage(d.repeteObjetoCusto);
    g1.header().setHeight(5);
    linha(g1.header(), "ppLinhaObjeto1", 0, 0.2, kLargura);
    rotulo(g1.header(), "ppLblObjetoCusto", "Objeto de Custo:", 0, 1, 22, 3.5, 7, true, true);
    DBText& descObjeto = texto(g1.header(), "ppDBTextDESC_OBJ_CUSTO", nullptr, "DESC_OBJ_CUSTO",
                               23, 1, 120, 3.5, 7, d.objetoCustoNegrito, true);
    descObjeto.setAutoSize(true);
    linha(g1.header(), "ppLinhaObjeto2", 0, 4.8, kLargura);
    // Only the simple client design closes each cost object with a footer line.
    if (d.quebra == 0 && !d.detalhado) {
        g1.footer().setHeight(1);
        linha(g1.footer(), "ppLinhaRodapeObjeto", 0, 0.3, kLargura);
    }

    // --- Group 2: the break
    Group& g2 = r.addGroup("ppGrupoQuebra", d.campoQuebra);
    Band& cab = g2.header();
    cab.setHeight(5.5);
    Shape& sombra = cab.add<Shape>("ppShapeQuebra", 0, 0.3, kLargura, 4.8);
    // The break header is a borderless box at grey level cinza behind the break's caption and
    // value. The default branch serves break 3 and any other value.
    sombra.setBrushColor(QColor(d.cinza, d.cinza, d.cinza));
    sombra.setBorder(false);
    switch (d.quebra) {
    case 0:
        rotulo(cab, "ppLblQuebra", "Cliente:", 1, 1, 12, 3.6, 8, true);
        texto(cab, "ppDBTextQuebra", nullptr, "CLIENTE", 13, 1, 110, 3.6, 8);
        rotulo(cab, "ppLblFone", "Fone:", 125, 1, 9, 3.6, 8, true);
        texto(cab, "ppDBTextFONE", nullptr, "FONE", 134, 1, 40, 3.6, 8);
        rotulo(cab, "ppLblContato", "Contato:", 176, 1, 13, 3.6, 8, true);
        texto(cab, "ppDBTextCONTATO_FINANCEIRO", nullptr, "CONTATO_FINANCEIRO", 189, 1, 100, 3.6, 8);
        break;
    case 1:
        rotulo(cab, "ppLblQuebra", "Data Vencimento:", 1, 0.8, 30, 4, 9, true);
        texto(cab, "ppDBTextQuebra", nullptr, "DATA_VENCIMENTO", 31, 0.8, 30, 4, 9, false, false,
              Align::Left, kFormatoData);
        break;
    case 2:
        rotulo(cab, "ppLblQuebra", "Agente:", 1, 1, 12, 3.6, 8, true);
        texto(cab, "ppDBTextQuebra", nullptr, "REPRESENTANTE", 13, 1, 150, 3.6, 8);
        break;
    default:
        rotulo(cab, "ppLblQuebra", "Espécie de Cobrança:", 1, 1, 32, 3.6, 8, true);
        texto(cab, "ppDBTextQuebra", nullptr, "DESC_ESPECIE_COBRANCA", 33, 1, 150, 3.6, 8);
        break;
    }
    Band& rq = g2.footer();
    // Set to stretch so the group summary sub-report can grow. Client designs first print a
    // credit-limit row, which moves the summary from y 0.5 down to 4.3.
    rq.setStretch(true);
    double yResumo = 0.5;
    if (d.quebra == 0) {
        const double tam = d.detalhado ? 6 : 5;
        linha(rq, "ppLinhaLimite", 0, 0.2, kLargura);
        rotulo(rq, "ppLblLimiteCredito", "Limite Crédito", 0, 0.8, 18, 3, tam, true);
        texto(rq, "ppDBTextLIMITE_CREDITO", nullptr, "LIMITE_CREDITO", 18, 0.8, 20, 3, tam, true,
              false, Align::Right, kFormatoDetalhe);
        yResumo = 4.3;
    }
    if (d.detalhado) {
        rq.setName(d.bandaRodapeQuebra);
        SubReport& sub = rq.add<SubReport>(d.resumoQuebra, 0, yResumo, kLargura, 0);
        ChildReport& c = sub.report();
        c.setName(d.resumoQuebra);
        // Reads Q_ResumoRel, which rodapeQuebraAntesImprimir opens for each break before this
        // footer prints.
        c.setPipeline(&ppRESUMO);
        c.title().setHeight(4.3);
        rotulo(c.title(), "ppLblTituloResumo", QString::fromUtf8(d.tituloResumoQuebra), 0, 0.3,
               120, 3.5, 7, true, true);
        linha(c.title(), "ppLinhaResumo", 0, 4, kLargura);
        linhaResumo(c.detail(), &ppRESUMO, pos, d.tamanhoDetalhe, "ppResumo",
                    d.abatimentoResumoGrupo);
        // With stretch on, the band's own height reaches only the top of the sub-report, which was
        // added with height 0.
        rq.setHeight(yResumo);
    } else {
        // Client designs already draw a line above the credit limit, so only the other simple
        // designs get a separate subtotal line.
        if (d.quebra != 0) linha(rq, "ppLinhaSubTotal", 0, 0.2, kLargura);
        somas(rq, &g2, pos, "SubTotal", "ppDBCalcSubTotal", d.abatimentoResumoGrupo);
        rq.setHeight(4.5);
    }

    // --- Group 3: the title; its footer lists the abatement instructions
    Group& g3 = r.addGroup("ppGrupoTitulo", "SEQUENCIAL_TITULO_RECEBER");
    // Group 3 breaks on the title sequence and has an empty header. It exists for its footer,
    // which lists the title's abatement instructions and is shown or hidden for each title by
    // rodapeTituloAntesImprimir.
    g3.setReprintOnSubsequentPage(false);
    g3.header().setHeight(0);
    Band& rt = g3.footer();
    rt.setName(d.bandaRodapeTitulo);
    rt.setStretch(true);
    {
        SubReport& sub = rt.add<SubReport>("ppSubAbatimento" + sufixo, 0, 0, kLargura, 0);
        ChildReport& c = sub.report();
        c.setName("ppSubAbatimento" + sufixo);
        c.setPipeline(&ppAbatimento);
        Band& det = c.detail();
        det.setName(d.bandaListaAbatimento);
        det.setHeight(3);
        // The list reuses the TIPO_DOC, ABATIMENTO and VALOR_PENDENTE column positions, with the
        // observation running from the pending column to the right edge.
        const Posicao& tipo = pos.at("TIPO_DOC");
        const Posicao& abat = pos.at("ABATIMENTO");
        const Posicao& pend = pos.at("VALOR_PENDENTE");
        texto(det, "ppDBTextAbatTIPO_DOC", &ppAbatimento, "TIPO_DOC", tipo.x, 0, tipo.largura, 3, 5);
        // Only the detailed due-date design sets formatoAbatimentoLista; the others show the
        // abatement with an empty display format.
        texto(det, "ppDBTextAbatABATIMENTO", &ppAbatimento, "ABATIMENTO", abat.x, 0, abat.largura,
              3, 5, false, false, Align::Right, d.formatoAbatimentoLista ? kFormatoSoma : QString());
        texto(det, "ppDBTextAbatOBSERVACAO", &ppAbatimento, "OBSERVACAO", pend.x, 0,
              kLargura - pend.x, 3, 5);
    }

    // --- Detail band
    Band& det = r.detail();
    det.setName(d.bandaDetalhe);
    det.setHeight(3.2);
    for (const auto& c : d.colunas) {
        const Posicao& p = pos.at(c.campo);
        const FormatoCampo& f = formatosCampos().at(c.campo);
        // Font size order: the design's detail size, then ACUMULADO's own size, then 4 pt for
        // campo4pt, which wins. Example: the detailed client design gives 6 pt, 5 pt for ACUMULADO
        // and 4 pt for REPRESENTANTE.
        double tam = d.tamanhoDetalhe;
        if (QString(c.campo) == "ACUMULADO") tam = d.tamanhoAcumulado;
        if (d.campo4pt && QString(c.campo) == d.campo4pt) tam = 4;
        // Named through nomeTextoColuna, the same way detalheAntesImprimir looks up the
        // colunasTitulo texts it hides on a title's later rows.
        texto(det, nomeTextoColuna(d, c.campo), nullptr, c.campo, p.x, 0, p.largura, 3, tam, false,
              false, f.alinhamento, f.formato);
    }

    // --- Footer band
    Band& rod = r.footer();
    rod.setHeight(6);
    linha(rod, "ppLinhaRodape", 0, 0.3, kLargura);
    // rotulo set Arial; the software mark is switched to Verdana afterwards.
    Label& marca = rotulo(rod, "ppLblSoftware", "QUORVANE Software", 0, 1.2, 40, 4, 8);
    marca.setFont("Verdana", 8);
    // Created empty; relatorioAntesImprimir fills it with the session user on every run.
    rotulo(rod, d.usuario, QString(), 45, 1.2, 80, 4, 8);
    rotulo(rod, "ppLblEmissao", "Emissão:", 150, 1.2, 14, 4, 8);
    SystemVar& agora = rod.add<SystemVar>("ppSystemVarData", 164, 1.2, 32, 4);
    agora.setVariable(SystemVar::Variable::PrintDateTime);
    agora.setDisplayFormat("dd/mm/yyyy hh:mm");
    agora.setFont("Arial", 8);
    SystemVar& pagina = rod.add<SystemVar>("ppSystemVarPagina", kLargura - 50, 1.2, 50, 4);
    pagina.setVariable(SystemVar::Variable::PageDescription);
    pagina.setFont("Arial", 8);
    pagina.setAlignment(Align::Right);

    // --- Summary band
    Band& sum = r.summary();
    sum.setStretch(true);
    // Detailed designs end with the general index summary, whose own summary band holds the
    // quotation list; simple designs end with a line and grand totals.
    if (d.detalhado) {
        SubReport& sub = sum.add<SubReport>("ppResumoGeral" + sufixo, 0, 1, kLargura, 0);
        ChildReport& c = sub.report();
        c.setName("ppResumoGeral" + sufixo);
        c.setPipeline(&ppRESUMO_GERAL);
        c.title().setHeight(8);
        rotulo(c.title(), "ppLblResumoGeral", "Resumo Geral", 0, 0.3, 60, 3.5, 7, true, true);
        rotulo(c.title(), "ppLblIndiceGeral", "Índice", 0, 4, 30, 3.5, 7, true);
        linha(c.title(), "ppLinhaResumoGeral", 0, 7.7, kLargura);
        linhaResumo(c.detail(), &ppRESUMO_GERAL, pos, d.tamanhoDetalhe, "ppResumoGeral",
                    d.abatimentoResumoGeral);
        Band& sb = c.summary();
        sb.setName(d.bandaSumarioResumoGeral);
        sb.setStretch(true);
        // Placed in the child's summary band, named from the table, so ligarEventos can find that
        // band by name and open the quotations before it prints.
        SubReport& cot = sb.add<SubReport>(d.cotacoes, 0, 2, 90, 0);
        sb.setHeight(2);
        ChildReport& cc = cot.report();
        cc.setName(d.cotacoes);
        // Q_SubRelatorio is opened with the base date by sumarioResumoGeralAntesImprimir.
        cc.setPipeline(&ppBDESubRelatorio);
        cc.title().setHeight(8.5);
        rotulo(cc.title(), "ppLblCotacao", "Cotação Índices -", 0, 0.3, 24, 3.5, 7, true, true);
        texto(cc.title(), "ppDBTextCotacaoDATA", &ppBDESubRelatorio, "DATA", 24.5, 0.3, 20, 3.5, 7,
              true, true, Align::Left, kFormatoData);
        rotulo(cc.title(), "ppLblCotacaoIndice", "Índice", 0, 4.2, 60, 3.5, 7, true);
        rotulo(cc.title(), "ppLblCotacaoValor", "Valor", 61, 4.2, 25, 3.5, 7, true, false,
               Align::Right);
        linha(cc.title(), "ppLinhaCotacao", 0, 8, 86);
        cc.detail().setHeight(3.5);
        texto(cc.detail(), "ppDBTextCotacaoINDICE", &ppBDESubRelatorio, "INDICE", 0, 0, 60, 3.5, 7);
        texto(cc.detail(), "ppDBTextCotacaoVALOR", &ppBDESubRelatorio, "VALOR", 61, 0, 25, 3.5, 7,
              false, false, Align::Right, kFormatoSoma);
        sum.setHeight(1);
    } else {
        linha(sum, "ppLinhaTotalGeral", 0, 0.3, kLargura);
        somas(sum, nullptr, pos, "Total Geral", "ppDBCalcTotalGeral", d.abatimentoResumoGeral);
        sum.setHeight(4.5);
    }
}

// ---------------------------------------------------------------------------------------
// Band logic

void RelatoriosTitulosReceber::ligarEventos(vrep::Report& r, const DesenhoTitulosReceber& d)
{
    // The handlers keep pointers to the report, a member of this object, and to the design, which
    // lives in the static table, so both are valid for as long as this object exists.
    const DesenhoTitulosReceber* dp = &d;
    vrep::Report* rp = &r;
    r.beforePrint = [this, rp, dp] { relatorioAntesImprimir(*rp, *dp); };
    r.header().beforePrint = [this, rp, dp] { cabecalhoAntesImprimir(*rp, *dp); };
    r.detail().beforePrint = [this, rp, dp] { detalheAntesImprimir(*rp, *dp); };
    r.detail().afterPrint = [this, dp] { detalheDepoisImprimir(*dp); };
    // group(2) is the title group and group(1) the break group, by the order in which montar added
    // them.
    r.group(2).footer().beforePrint = [this, rp, dp] { rodapeTituloAntesImprimir(*rp, *dp); };
    r.group(2).footer().afterPrint = [this] { rodapeTituloDepoisImprimir(); };
    if (d.detalhado) {
        r.group(1).footer().beforePrint = [this, rp, dp] { rodapeQuebraAntesImprimir(*rp, *dp); };
        // Found by the name montar gave the quotation band. Simple designs have nullptr in that
        // field, which is why this is wired only for detailed ones.
        r.band(d.bandaSumarioResumoGeral)->beforePrint = [this, rp, dp] {
            sumarioResumoGeralAntesImprimir(*rp, *dp);
        };
    }
}

void RelatoriosTitulosReceber::relatorioAntesImprimir(vrep::Report& r, const DesenhoTitulosReceber& d)
{
    // Index codes of an earlier production must not bring their quotations into this one.
    ApagaClausulaIn(1);
    // Each run starts with no printed index codes and no tracked title. A tracked title of -1
    // makes the first detail row count as a new title unless its sequence is -1.
    m_indicesImpressos.clear();
    m_tituloAbatimento = -1;
    m_maiorAbatimento = 0;
    m_abatimentoNumerico = false;

    // The four abatement elements and the abatement list band all follow the panel's abatement
    // option.
    const bool abatimento = m_painel.imprimirAbatimento();
    for (const char* nome : {d.tituloAbatimento, d.textoAbatimento, d.abatimentoResumoGrupo,
                             d.abatimentoResumoGeral})
        r.elementAs<Element>(nome).setVisible(abatimento);
    r.band(d.bandaListaAbatimento)->setVisible(abatimento);

    Image& logo = r.elementAs<Image>(d.logo);
    // The tag marks the logo as already attempted. It is set before loading, so a logo that fails
    // is not retried, and one that loads is read only once per Image.
    if (logo.visible() && logo.tag() == 0) {
        logo.setTag(1);
        try {
            const std::string bytes = GetLogotipoEmpresaBytes();
            QImage figura;
            // Empty bytes, or data QImage cannot decode, leave the picture as it was.
            if (!bytes.empty() &&
                figura.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                    static_cast<int>(bytes.size())))
                logo.setPicture(figura);
        } catch (...) {
            // A logo that cannot be read leaves the frame empty.
        }
    }

    // "Usuário: " followed by the session user, set again on every run.
    r.elementAs<Label>(d.usuario).setText(QStringLiteral("Usuário: ") +
                                          QString::fromStdString(GetUsuario()));

    // In the same order as caixas below and as the origin boxes created in montar.
    const bool origens[] = {m_painel.origemAdiantamento(), m_painel.origemContrato(),
                            m_painel.origemConversao(),    m_painel.origemDiversos(),
                            m_painel.origemFaturamento(),  m_painel.origemPrevisoes()};
    const char* caixas[] = {"ppckbAd", "ppckbCt", "ppckbCv", "ppckbDi", "ppckbFa", "ppckbPr"};
    for (int i = 0; i < 6; ++i)
        r.elementAs<TmyCheckBox>(QString(caixas[i]) + d.sufixoOrigens).setChecked(origens[i]);

    const QString descricao = QString::fromStdString(m_painel.descricaoBordero());
    Label& bordero = r.elementAs<Label>(d.ecos[12]);
    // A bordero text of "0" gets the prefix "0 - ", so description D prints "0 - D"; any other
    // text prints the description alone.
    if (m_painel.borderoTexto() == "0")
        bordero.setText(QStringLiteral("0 - ") + descricao);
    else
        bordero.setText(descricao);
}

void RelatoriosTitulosReceber::cabecalhoAntesImprimir(vrep::Report& r, const DesenhoTitulosReceber& d)
{
    bool pendentes, liquidados;
    // Situation 0 checks only Pendentes, 1 only Liquidados and 2 both. Any other value returns
    // early and leaves both boxes as they were.
    switch (m_painel.situacao()) {
    case 0: pendentes = true, liquidados = false; break;
    case 1: pendentes = false, liquidados = true; break;
    case 2: pendentes = true, liquidados = true; break;
    default: return;
    }
    r.elementAs<TmyCheckBox>(d.caixaPendentes).setChecked(pendentes);
    r.elementAs<TmyCheckBox>(d.caixaLiquidados).setChecked(liquidados);
}

void RelatoriosTitulosReceber::detalheAntesImprimir(vrep::Report& r, const DesenhoTitulosReceber& d)
{
    // coluna is function-static and thread-local, so all eight reports share it. It starts at -1
    // and is passed to fieldValue with the field name on each call.
    static thread_local int coluna = -1;
    const double s = ppBDERelatorio.fieldValue("SEQUENCIAL_TITULO_RECEBER", coluna).toDouble();
    // Title columns show on a row whose sequence differs from the previous printed row's (stored
    // by detalheDepoisImprimir), or when the query has fewer than two records. Example: sequences
    // 10, 10, 11 give show, hide, show.
    const bool mostrar = s != v_sequencial_titulo || m_consultas.Q_Relatorio.recordCount() < 2;
    Band& det = r.detail();
    // A listed field with no element in this detail band is skipped.
    for (const char* campo : d.colunasTitulo)
        if (Element* e = det.find(nomeTextoColuna(d, campo))) e->setVisible(mostrar);
    // In the simple client design, DATA_VENCIMENTO_ORIGINAL is made visible on every row.
    if (d.quebra == 0 && !d.detalhado)
        det.find(nomeTextoColuna(d, "DATA_VENCIMENTO_ORIGINAL"))->setVisible(true);
}

void RelatoriosTitulosReceber::detalheDepoisImprimir(const DesenhoTitulosReceber& d)
{
    static thread_local int colSeq = -1, colIndice = -1, colAbat = -1;
    // Tracks, per title, the largest numeric ABATIMENTO among its rows. Example for title 10 with
    // abatements null, 5, 3: the first row starts the title at 0 with no number seen. The second
    // sets 5 and marks it numeric, and the third keeps max(5, 3) = 5.
    const double s = ppBDERelatorio.fieldValue("SEQUENCIAL_TITULO_RECEBER", colSeq).toDouble();
    const Value abatimento = ppBDERelatorio.fieldValue("ABATIMENTO", colAbat);
    const bool numerico = abatimento.type() == Value::Type::Number;
    if (s != m_tituloAbatimento) {
        m_tituloAbatimento = s;
        m_abatimentoNumerico = numerico;
        m_maiorAbatimento = numerico ? abatimento.toDouble() : 0;
    } else if (numerico) {
        m_maiorAbatimento = m_abatimentoNumerico ? std::max(m_maiorAbatimento, abatimento.toDouble())
                                                 : abatimento.toDouble();
        m_abatimentoNumerico = true;
    }
    if (d.detalhado) {
        // insert().second is true only for a code not yet seen in this run, so each index code is
        // added to IN list 1 once.
        const double indice = ppBDERelatorio.fieldValue("CODIGO_INDICE", colIndice).toDouble();
        // The quotation list reads the codes through an IN sub-select: one row per code.
        if (m_indicesImpressos.insert(indice).second)
            InsereClausulaIn(1, vdb::Variant::fromDouble(indice));
    }
    // Written after the checks above and read by the next row's detalheAntesImprimir, which is how
    // a title's later rows know they continue the same title.
    v_sequencial_titulo = s;
}

void RelatoriosTitulosReceber::rodapeQuebraAntesImprimir(vrep::Report& r, const DesenhoTitulosReceber& d)
{
    // Hidden unless the panel asks for index summaries. When it does, the group query is opened,
    // and the sub-report shows only if the query has rows and TOTAL_LINHAS is above 1.
    bool visivel = false;
    if (m_painel.imprimirResumoIndices()) {
        m_consultas.abrir_resumo_quebra();
        vdb::Query& q = m_consultas.Q_ResumoRel;
        visivel = !q.isEmpty() && q.fieldByName("TOTAL_LINHAS").asInteger() > 1;
    }
    r.elementAs<SubReport>(d.resumoQuebra).setVisible(visivel);
}

void RelatoriosTitulosReceber::rodapeTituloAntesImprimir(vrep::Report& r, const DesenhoTitulosReceber& d)
{
    static thread_local int colSeq = -1, colTipo = -1;
    // Shown only when the abatement option is on and the row is a "TIT" whose sequence is the
    // tracked title. Its largest abatement must be numeric and above 0, and the reopened abatement
    // query must have rows.
    bool visivel = false;
    if (m_painel.imprimirAbatimento()) {
        // The title's amount, read from whichever of its lines carries it (the footer sees
        // the title's last line).
        const double s = ppBDERelatorio.fieldValue("SEQUENCIAL_TITULO_RECEBER", colSeq).toDouble();
        const bool temAbatimento =
            s == m_tituloAbatimento && m_abatimentoNumerico && m_maiorAbatimento > 0;
        // Only a title has abatement instructions: a cheque sharing a title's sequence
        // number must not list them.
        const bool titulo = ppBDERelatorio.fieldValue("TIPO_DOC", colTipo).toString() == "TIT";
        if (titulo && temAbatimento) {
            vdb::Query& q = m_consultas.Q_Abatimento;
            // Closed before opening so the query runs again for the title now being printed.
            q.close();
            q.open();
            visivel = !q.isEmpty();
        }
    }
    r.band(d.bandaRodapeTitulo)->setVisible(visivel);
}

void RelatoriosTitulosReceber::rodapeTituloDepoisImprimir()
{
    // Closed after each title footer, so the next footer opens the query afresh.
    m_consultas.Q_Abatimento.close();
}

void RelatoriosTitulosReceber::sumarioResumoGeralAntesImprimir(vrep::Report& r,
                                                               const DesenhoTitulosReceber& d)
{
    // Uses the panel's base date when set, otherwise the date of the query run; the quotation list
    // is hidden when that date gives no rows.
    const double data = m_painel.dataBase().value_or(m_consultas.dataBaseExecucao);
    m_consultas.abrirCotacoes(data);
    r.elementAs<SubReport>(d.cotacoes).setVisible(!m_consultas.Q_SubRelatorio.isEmpty());
}
