/*
 * Lists the rows of velto_fis.inconsistencia_contabilizacao in a grid and prints them as a report.
 * The delegating constructor builds the toolbar, query, grid and report, opens the query and
 * attaches it to the grid. The public constructor then runs FormCreate, which fills the company
 * and period strings. Q_Relatorio feeds the same query to Relatorio, and RelatorioBeforePrint
 * copies those strings into the header labels each time the report prints. The report layout is
 * built entirely in code by montaRelatorio.
 */
#include "f_processarcontabilizacaoinconsistencia.h"

#include <QHeaderView>
#include <QToolButton>
#include <QVBoxLayout>

#include "band.h"
#include "db/date_time.h"
#include "db/query.h"
#include "element.h"
#include "query_pipeline.h"
#include "report.h"
#include "session_routines.h"
#include "tool_glyphs.h"
#include "ui/data_grid.h"
#include "ui/event_dispatch.h"
#include "ui_f_processarcontabilizacaoinconsistencia.h"

// Besides the explicit nulling in TF_Erro, the QPointer also turns null by itself when the window
// is destroyed.
QPointer<TF_ProcessarContabilizacaoInconsistencia> F_ProcessarContabilizacaoInconsistencia;

// i.* keeps DESCRICAO_ERRO whole for the report, while DESCRICAO, cut to at most 250 characters by
// substr, is what the grid shows. Rows come ordered by date, then species.
const char* const TF_ProcessarContabilizacaoInconsistencia::kSqlInconsistencia[5] = {
    "select i.*,",
    "       substr(i.descricao_erro, 1, 250) descricao",
    "  from velto_fis.inconsistencia_contabilizacao i",
    "order by i.data,",
    "         i.especie",
};

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(
    QWidget* parent)
    : TF_ProcessarContabilizacaoInconsistencia(parent, DeferCreate{})
{
    // DeferCreate also goes to the base, so FormCreate runs here, once the object is fully
    // constructed. A virtual call made from a base constructor would not reach this override.
    FormCreate();
}

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(
    QWidget* parent, DeferCreate)
    : TF_Single_Form5(parent, DeferCreate{}),
      m_ui(std::make_unique<Ui::TF_ProcessarContabilizacaoInconsistencia>())
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QString::fromUtf8("Inconsistências Contábeis"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    resize(885, 560);

    auto* segment = new QWidget(this);
    // The toolbar segment from the design file is built on its own widget and handed to the base
    // toolbar.
    m_ui->setupUi(segment);
    addToolBarWidget(segment);
    ToolButton1 = m_ui->ToolButton1;
    B_Imprime = m_ui->B_Imprime;
    styleToolBarButton(B_Imprime, ToolGlyph::Print);
    connect(B_Imprime, &QToolButton::clicked, this,
            vui::guarded([this](bool) { B_ImprimeClick(); }));

    Q_Inconsistencia = std::make_unique<vdb::Query>("Data_Base");
    Q_Inconsistencia->name = "Q_Inconsistencia";
    // The query's text is given as the five entries of kSqlInconsistencia.
    Q_Inconsistencia->setSqlLines(
        std::vector<std::string>(std::begin(kSqlInconsistencia), std::end(kSqlInconsistencia)));

    cxGrid1 = new vui::DataGrid(clientArea());
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxGrid1);
    // A width of 0 is given only to the description column. setStretchLastSection below gives it
    // all the remaining width.
    auto coluna = [](const char* field, const char* caption, int width) {
        vui::GridColumn c;
        c.fieldName = QString::fromLatin1(field);
        c.title = QString::fromUtf8(caption);
        c.width = width;
        return c;
    };
    cxGrid1->setColumns({
        coluna("CODIGO_EMPRESA", "Empresa", 76),
        coluna("DATA", "Data", 74),
        coluna("CHAVE", "Chave", 69),
        coluna("ESPECIE", "Espécie", 126),
        coluna("DOCUMENTO", "Documento", 146),
        coluna("DESCRICAO", "Descrição", 0),
    });
    cxGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);  // the description takes the rest
    // Footer under the company column: "Total:,0", the word followed by the row count with
    // thousands separators.
    cxGrid1->setRowCountFooterFormat(QStringLiteral("Total:%1"));
    cxGrid1->setShowRowCountFooter(true);

    // The pipeline is built over the same query object, so the report prints exactly the rows the
    // grid shows.
    Q_Relatorio = std::make_unique<vrep::QueryPipeline>(QStringLiteral("Q_Relatorio"),
                                                        *Q_Inconsistencia);
    // The grid keeps showing the rows after a print.
    Q_Relatorio->setCloseOnReportEnd(false);
    Relatorio = std::make_unique<vrep::Report>(QStringLiteral("Relatorio"));
    // montaRelatorio needs Q_Relatorio and Relatorio to exist first, because it hands the pipeline
    // to the report.
    montaRelatorio();

    // The query opens as soon as the window exists.
    Q_Inconsistencia->open();
    // The query is attached to the grid only after a successful open. If open throws, the
    // constructor leaves and the unique_ptr members are freed.
    cxGrid1->setQuery(Q_Inconsistencia.get());
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia()
{
    cxGrid1->setQuery(nullptr);  // the grid (a child widget) outlives the query
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate()
{
    TF_Single_Form5::FormCreate();
    sEmpresaContabil = QString::fromStdString(GetNomeEmpresa(GetEmpresa().toDouble()));
    // Each date is read from the server on its own.
    const QString inicio = QString::fromStdString(vdb::formatDate(GetDataServidor()));
    const QString fim = QString::fromStdString(vdb::formatDate(GetDataServidor()));
    // The line reads start + " a " + end; both ends come from the server date.
    sPeriodoContabil = inicio + QStringLiteral(" a ") + fim;
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow()
{
    TF_Single_Form5::FormShow();
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint()
{
    // These names must match the labels created in montaRelatorio, or the lookup fails. The
    // function runs through the beforePrint hook set there.
    Relatorio->elementAs<vrep::Label>(QStringLiteral("pplbEmpresa")).setText(sEmpresaContabil);
    Relatorio->elementAs<vrep::Label>(QStringLiteral("pplbPeriodo")).setText(sPeriodoContabil);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    // The device stays "Printer" after this call, replacing the "Screen" that montaRelatorio sets.
    Relatorio->setDeviceType(QStringLiteral("Printer"));
    Relatorio->print();
}

void TF_ProcessarContabilizacaoInconsistencia::montaRelatorio()
{
    using vrep::Align;
    vrep::Report& r = *Relatorio;
    vrep::PageSetup page = vrep::PageSetup::a4Portrait();
    page.marginTop = 6.35;
    page.marginLeft = 6.35;
    page.marginRight = 6.35;
    // The bottom margin is larger than the other three.
    page.marginBottom = 19.05;
    r.setPageSetup(page);
    r.setPipeline(Q_Relatorio.get());
    r.setDeviceType(QStringLiteral("Screen"));
    r.beforePrint = [this] { RelatorioBeforePrint(); };
    const QString arial = QStringLiteral("Arial");
    // Every rule line uses this width. The page-number box ends at 195.00 + 7.0 = 202.00, just
    // inside it.
    const double largura = 202.14;

    // The helper returns the label so callers can chain extra settings, such as right alignment on
    // the title.
    auto rotulo = [&](vrep::Band& band, const QString& name, const QString& text, double left,
                      double top, double width, double height, double size, bool bold,
                      bool italic) -> vrep::Label& {
        auto& l = band.add<vrep::Label>(name, left, top, width, height);
        l.setText(text);
        l.setFont(arial, size, bold, italic);
        return l;
    };
    auto linha = [&](vrep::Band& band, const QString& name, double top) {
        // The line is drawn along the top edge of a 0.5-high box.
        band.add<vrep::Line>(name, 0, top, largura, 0.5).setPosition(vrep::Line::Position::Top);
    };

    // Header: title, company and period, column captions between two lines.
    vrep::Band& header = r.header();
    // A height of 38.10 holds everything down to ppLine3 at 37.31.
    header.setName(QStringLiteral("ppHeaderBand1")).setHeight(38.10);
    rotulo(header, QStringLiteral("ppLabel1"),
           QString::fromUtf8("Relação Inconsistências Contabilização"), 96.85, 8.0, 100.0, 6.0,
           14, true, false)
        .setAlignment(Align::Right);
    linha(header, QStringLiteral("ppLine1"), 18.26);
    rotulo(header, QStringLiteral("ppLabel2"), QStringLiteral("Empresa:"), 0.79, 20.64, 14.0, 4.0,
           9, false, true);
    // The company and period labels start empty; RelatorioBeforePrint fills them.
    rotulo(header, QStringLiteral("pplbEmpresa"), QString(), 15.61, 20.64, 113.24, 4.0, 9, false,
           true);
    rotulo(header, QStringLiteral("ppLabel3"), QString::fromUtf8("Período:"), 2.12, 25.40, 13.0,
           4.0, 9, false, true);
    rotulo(header, QStringLiteral("pplbPeriodo"), QString(), 15.61, 25.40, 67.73, 4.0, 9, false,
           true);
    linha(header, QStringLiteral("ppLine2"), 32.81);
    linha(header, QStringLiteral("ppLine3"), 37.31);
    const struct {
        const char* name;
        const char* text;
        double left;
    } titulos[] = {
        {"ppLabel4", "Empresa", 0.79},   {"ppLabel5", "Data", 13.23},
        {"ppLabel6", "Chave", 40.22},    {"ppLabel7", "Espécie", 49.48},
        {"ppLabel8", "Documento", 86.52}, {"ppLabel9", "Descrição", 107.95},
    };
    // All captions share top 33.34, between the rules at 32.81 and 37.31. Several left edges match
    // their detail fields, such as Data at 13.23, Documento at 86.52 and Descrição at 107.95.
    for (const auto& t : titulos)
        rotulo(header, QString::fromLatin1(t.name), QString::fromUtf8(t.text), t.left, 33.34,
               20.0, 3.6, 8, false, false);

    // Detail: one inconsistency; the full error text wraps and stretches the band.
    vrep::Band& detail = r.detail();
    // Stretch lets the band grow when the wrapped error text needs more than 4.23.
    detail.setName(QStringLiteral("ppDetailBand1")).setHeight(4.23).setStretch(true);
    auto campo = [&](const QString& name, const QString& field, double left,
                     double width) -> vrep::DBText& {
        // Every detail field shares top 0.26, height 3.7 and Arial 8.
        auto& t = detail.add<vrep::DBText>(name, left, 0.26, width, 3.7);
        t.setField(field);
        t.setFont(arial, 8);
        return t;
    };
    campo(QStringLiteral("ppDBText1"), QStringLiteral("CODIGO_EMPRESA"), 0.53, 11.11)
        .setAlignment(Align::Right);
    campo(QStringLiteral("ppDBText2"), QStringLiteral("DATA"), 13.23, 16.93)
        .setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    campo(QStringLiteral("ppDBText3"), QStringLiteral("CHAVE"), 30.96, 17.46)
        .setAlignment(Align::Right);
    campo(QStringLiteral("ppDBText4"), QStringLiteral("ESPECIE"), 49.21, 35.98);
    campo(QStringLiteral("ppDBText5"), QStringLiteral("DOCUMENTO"), 86.52, 20.64);
    // The report binds the full DESCRICAO_ERRO, not the 250-character DESCRICAO the grid uses.
    auto& erro = campo(QStringLiteral("ppDBMemo1"), QStringLiteral("DESCRICAO_ERRO"), 107.95,
                       85.46);
    erro.setWordWrap(true);
    erro.setStretch(true);

    // Footer: line, system name, issue date and page number.
    vrep::Band& footer = r.footer();
    footer.setName(QStringLiteral("ppFooterBand1")).setHeight(5.03);
    linha(footer, QStringLiteral("ppLine4"), 0);
    rotulo(footer, QStringLiteral("ppLabel10"), QStringLiteral("Velto - Sistemas Corporativos - RB"),
           0, 0.8, 80.0, 4.0, 9, false, false);
    rotulo(footer, QStringLiteral("ppLabel11"), QString::fromUtf8("Emissão:"), 138.38, 0.8, 15.0,
           4.0, 8, false, false);
    auto& emissao = footer.add<vrep::SystemVar>(QStringLiteral("ppSystemVariable1"), 153.72, 0.8,
                                                20.0, 4.0);
    // The print date-time variable is shown with a date-only format.
    emissao.setVariable(vrep::SystemVar::Variable::PrintDateTime)
        .setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    emissao.setFont(arial, 8);
    rotulo(footer, QStringLiteral("ppLabel12"), QStringLiteral("Pag.:"), 178.86, 0.8, 9.0, 4.0, 8,
           false, false);
    auto& pagina = footer.add<vrep::SystemVar>(QStringLiteral("ppSystemVariable2"), 195.00, 0.8,
                                               7.0, 4.0);
    // The page number is right-aligned so it ends flush at the right edge of the page.
    pagina.setVariable(vrep::SystemVar::Variable::PageNumber);
    pagina.setFont(arial, 8);
    pagina.setAlignment(Align::Right);
}
