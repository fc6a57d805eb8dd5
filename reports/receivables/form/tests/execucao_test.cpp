// The report run through the window, driven as a user does: typing, Tab, radio items and
// the two buttons. Its refusals and where the focus ends, the IN-list keys, the header
// echoes as printed, the design of each break, printing and preview, consecutive runs, the
// situation's sections, the guard against a second click and database failures.
#include <sqlite3.h>

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "db/query.h"
#include "f_preview.h"
#include "f_progresso.h"
#include "janela_teste.h"
#include "report.h"

namespace {

using Janela = TF_RTituloReceberAberto;

// The design order of RelatoriosTitulosReceber::relatorios(): Cliente, Vencimento, Agente,
// ClienteSimples, VencimentoSimples, AgenteSimples, EspCobrancaSimples, EspCobranca.
int ordemDesenho(int quebra, bool detalhado)
{
    // Maps the break item and the simple/detailed choice to an index into relatorios(). Items 0 to
    // 2 give 0 to 2 when detailed and 3 to 5 when simple; any other item gives 7 (detailed) or 6
    // (simple). For example, item 1 detailed gives 1 (Vencimento), item 2 simple gives 5
    // (AgenteSimples), and item 3 simple gives 6 (EspCobrancaSimples).
    if (quebra < 0 || quebra > 2) return detalhado ? 7 : 6;
    return detalhado ? quebra : 3 + quebra;
}

using Rotulos = std::array<const char*, 8>;
// Each table below holds one label name per design, in ordemDesenho's order. A test reads the echo
// in design i from entry i, so the order of the names must follow relatorios().
const Rotulos kEcoRegiao = {"ppLabel41",  "ppLabel44",  "ppLabel98",  "ppLabel166",
                            "ppLabel223", "ppLabel276", "ppLabel374", "ppLabel432"};
const Rotulos kEcoTipoBaixa = {"ppLabel550", "ppLabel552", "ppLabel542", "ppLabel540",
                               "ppLabel544", "ppLabel546", "ppLabel548", "ppLabel538"};
const Rotulos kEcoEmpresas = {"ppEmpresa",  "ppLabel28",  "ppLabel86",  "ppLabel164",
                              "ppLabel221", "ppLabel274", "ppLabel372", "ppLabel430"};
const Rotulos kEcoPeriodo = {"ppEmpresaLocal", "ppLabel80",  "ppLabel115", "ppLabel179",
                             "ppLabel236",     "ppLabel289", "ppLabel387", "ppLabel445"};
const Rotulos kEcoEspecies = {"ppLabel69",  "ppLabel76",  "ppLabel112", "ppLabel177",
                              "ppLabel234", "ppLabel287", "ppLabel385", "ppLabel443"};

// Acts on the preview window once it shows, then closes it; stops looking when destroyed.
class NoPreview {
public:
    // The timer polls every 10 ms for a modal preview. It keeps firing inside the preview's own
    // event loop, which is how it can act while the Visualiza click has not yet returned.
    explicit NoPreview(std::function<void(TF_Preview&)> corpo = {}) : m_corpo(std::move(corpo))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* p = qobject_cast<TF_Preview*>(QApplication::activeModalWidget());
            if (!p) return;
            // The timer is stopped as soon as a preview is found, so each NoPreview handles at
            // most one preview.
            m_timer.stop();
            ++m_vezes;
            // Reads whether the preview produced its pages before the body runs, because the body
            // may close the preview.
            m_produzido = p->executed();
            // The body may close or destroy the preview. The guard lets the two closing steps skip
            // a preview that is already gone, and close() runs only when B_Sair left it visible.
            QPointer<TF_Preview> guarda(p);
            if (m_corpo) m_corpo(*p);
            if (guarda && guarda->isVisible()) QTest::mouseClick(guarda->B_Sair, Qt::LeftButton);
            if (guarda && guarda->isVisible()) guarda->close();
        });
        m_timer.start();
    }
    // Stops the timer so that no later tick runs the lambda, which captures this, after the object
    // is destroyed.
    ~NoPreview() { m_timer.stop(); }
    int vezes() const { return m_vezes; }
    bool produzido() const { return m_produzido; }

private:
    std::function<void(TF_Preview&)> m_corpo;
    QTimer m_timer;
    int m_vezes = 0;
    bool m_produzido = false;
};

// The window over a database with one open title (company 1, species 1, index 1, origin A,
// due 10/01/2024). The printer writes PDF files into a temporary folder; the print dialog
// records the design it is asked to print and accepts. The texts of the detail query and
// of the two summaries are recorded each time one of them opens.
class Execucao : public JanelaTeste {
public:
    using JanelaTeste::base;
    using JanelaTeste::janela;

    // Each run gets its own file: impresso1.pdf, impresso2.pdf and so on, numbered by how many
    // names pdfs holds so far. The name is recorded when the printer is made, so pdfs can list a
    // file that was never written, as happens in a cancelled print.
    void SetUp() override
    {
        JanelaTeste::SetUp();
        ASSERT_TRUE(pasta.isValid());
        vrep::Report::setPrinterFactory([this] {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pasta.filePath(QStringLiteral("impresso%1.pdf").arg(pdfs.size() + 1)));
            pdfs.append(p->outputFileName());
            return p;
        });
        // The dialog records the design's name and then calls aoImprimir while the run is still in
        // progress, before accepting. The second-click test clicks the buttons from inside this
        // hook.
        vrep::Report::setPrintDialogHandler([this](QPrinter&, vrep::Report& r) {
            impressos.append(r.name());
            if (aoImprimir) aoImprimir();
            return true;
        });
    }

    // Both handlers capture this, so they are cleared before the base teardown and cannot outlive
    // the fixture.
    void TearDown() override
    {
        vrep::Report::setPrintDialogHandler({});
        vrep::Report::setPrinterFactory({});
        JanelaTeste::TearDown();
    }

    // The window open, every query's opening recorded, the period typed.
    void abre(const QString& inicio = "01012024", const QString& fim = "31122024")
    {
        // The recording hooks are installed before any date is typed, so every opening from then
        // on is captured.
        abreJanela();
        gravaAberturas(janela->consultas.Q_Relatorio, abertasRelatorio);
        gravaAberturas(janela->consultas.Q_ResumoRel, abertasResumo);
        gravaAberturas(janela->consultas.Q_ResmGRel, abertasGeral);
        // An empty date is not typed at all, which leaves the field blank. SemDataInicial and
        // SemDataFinal rely on this.
        if (!inicio.isEmpty()) digitaESai(janela->AdrockDateTimeEdit1, inicio);
        if (!fim.isEmpty()) digitaESai(janela->AdrockDateTimeEdit2, fim);
    }

    void digitaESai(QWidget* campo, const QString& texto)
    {
        digita(campo, texto);
        sai(campo);
    }

    // Types the lines into a memo, Enter between them.
    void digitaMemo(QPlainTextEdit* memo, const QStringList& linhas)
    {
        // Enter goes only between lines, so the memo ends without an empty last line.
        memo->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < linhas.size(); ++i) {
            if (i > 0) QTest::keyClick(memo, Qt::Key_Return);
            QTest::keyClicks(memo, linhas[i]);
        }
    }

    // Clicks only when the state differs. It clicks 6 pixels from the left edge at mid height, on
    // the box itself. A failed ASSERT here ends only this helper, not the calling test.
    void marca(QCheckBox* caixa, bool marcada)
    {
        if (caixa->isChecked() != marcada)
            QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(6, caixa->height() / 2));
        ASSERT_EQ(caixa->isChecked(), marcada);
    }

    // Leaves exactly the origin boxes of the given letters checked (A T O D F P).
    void origens(const QString& letras)
    {
        // Each box is checked exactly when its letter appears in letras, so the order of the
        // letters makes no difference: "PFDOTA" and "ATODFP" check the same boxes.
        const std::pair<QCheckBox*, QChar> caixas[] = {
            {janela->chkOrigemAdiantamento, 'A'}, {janela->chkOrigemContrato, 'T'},
            {janela->chkOrigemConversao, 'O'},    {janela->chkOrigemDiversos, 'D'},
            {janela->chkOrigemFaturamento, 'F'},  {janela->chkOrigemPrevisoes, 'P'}};
        for (const auto& [caixa, letra] : caixas) marca(caixa, letras.contains(letra));
    }

    void item(TRadioGroup* grupo, int i) { clicaItem(grupo, i); }

    void imprime() { QTest::mouseClick(janela->B_Imprime, Qt::LeftButton); }
    void visualiza() { QTest::mouseClick(janela->B_Visualiza, Qt::LeftButton); }

    // The design the last run printed.
    vrep::Report* impresso()
    {
        // Returns nullptr when nothing was printed or when no design has the last recorded name.
        if (impressos.isEmpty()) return nullptr;
        for (vrep::Report* r : janela->relatorios.relatorios())
            if (r->name() == impressos.last()) return r;
        return nullptr;
    }

    // Reads parameters of the detail query only, as they stand after the last run.
    vdb::Param& parametro(const char* nome) { return janela->consultas.Q_Relatorio.paramByName(nome); }

    // Entries of the IN-list keys 2 to 5 in the order written, "key:value".
    QStringList clausulaIn()
    {
        // ROWID keeps the order in which entries were written within each key. Each entry joins
        // NUMERO and CARACTER after the key, for example "2:1" for a company and "5:A" for an
        // origin.
        vdb::Query q;
        q.setSqlText("SELECT CHAVE, NUMERO, CARACTER FROM VELTO.CLAUSULA_IN "
                     "WHERE CHAVE BETWEEN 2 AND 5 ORDER BY CHAVE, ROWID");
        q.open();
        QStringList r;
        for (const Linha& l : Linhas(q))
            r.append(QString::fromStdString(l.txt("CHAVE") + ":" + l.txt("NUMERO") + l.txt("CARACTER")));
        return r;
    }

    // Runs inside the print dialog handler each time a design is accepted; it is empty unless a
    // test sets it.
    std::function<void()> aoImprimir;
    QStringList impressos;  // names of the designs printed, in order
    QStringList pdfs;       // files the printer wrote, in order
    // One text per opening of Q_Relatorio, Q_ResumoRel and Q_ResmGRel. A run that opens a query
    // several times adds several entries.
    QStringList abertasRelatorio, abertasResumo, abertasGeral;
    QTemporaryDir pasta;

private:
    // Chains onto any existing beforeOpen. The text is recorded first and the earlier hook runs
    // after it. The lists are captured by reference, so they must outlive the query's use of the
    // hook.
    static void gravaAberturas(vdb::Query& q, QStringList& textos)
    {
        auto antes = q.beforeOpen;
        q.beforeOpen = [antes, &textos](vdb::Query& aberta) {
            textos.append(QString::fromStdString(aberta.sqlText()));
            if (antes) antes(aberta);
        };
    }
};

// ---------------------------------------------------------------------------------------
// Refusals

struct CasoAviso {
    const char* nome;
    QString inicio, fim;
    // Runs after the period is typed and before the print click.
    std::function<void(Execucao&)> preenche;
    QString mensagem;     // empty: the run goes through
    // Compared with the focused control's objectName.
    const char* foco;     // the control holding the focus afterwards; nullptr: none
};

// Shared by both blank-date cases, since the window gives one text for either date missing.
const QString kSemData = QStringLiteral("A data inicial e a final não pode estar em branco!");

// Message texts are compared exactly, character for character, with what the window shows.
// SemDados uses a 2030 period that holds no title. DatasIguais uses a one-day period on the
// title's due date, 10/01/2024, and still prints.
const CasoAviso kAvisos[] = {
    {"SemDataInicial", "", "31122024", {}, kSemData, nullptr},
    {"SemDataFinal", "01012024", "", {}, kSemData, nullptr},
    {"FinalAntesDaInicial", "02012024", "01012024", {},
     QStringLiteral("A data inici al não pode ser maior que a final!"), nullptr},
    {"SemOrigem", "01012024", "31122024",
     [](Execucao& t) { t.origens(""); },
     QStringLiteral("É necessário informar ao menos uma Origem de título, por vafor verifique."),
     "chkOrigemAdiantamento"},
    // A leading zero names the same species.
    {"EspecieNosDoisMemos", "01012024", "31122024",
     [](Execucao& t) {
         t.digitaMemo(t.janela->mmEspecies, {"1", "2"});
         t.digitaMemo(t.janela->mmEspeciesDesc, {"02"});
     },
     QStringLiteral("Existem espécies de título iguais informadas nos campos \"Espécies\" e "
                    "\"Espécies a Desconsiderar\", por vafor verifique."),
     "mmEspecies"},
    {"SemDados", "01012030", "31122030", {},
     QStringLiteral("ATENÇÃO: Não há dados a serem impressos."), nullptr},
    {"DatasIguais", "10012024", "10012024", {}, QString(), nullptr},
    {"EspeciesDistintasNosDoisMemos", "01012024", "31122024",
     [](Execucao& t) {
         // Species 1 is kept and 2 is excluded. The fixture's title has species 1, so the run
         // prints without a warning.
         t.digitaMemo(t.janela->mmEspecies, {"1"});
         t.digitaMemo(t.janela->mmEspeciesDesc, {"2"});
     },
     QString(), nullptr},
};

class Aviso : public Execucao, public ::testing::WithParamInterface<CasoAviso> {};

TEST_P(Aviso, MensagemEFoco)
{
    const CasoAviso& c = GetParam();
    // One title with the fixture's defaults, inside every period below except 2030.
    base->titulo({});
    abre(c.inicio, c.fim);
    if (c.preenche) c.preenche(*this);
    // Drops messages shown while the dates were typed and left, so only the print click's messages
    // are counted.
    vui::clearShownMessages();
    imprime();
    EXPECT_TRUE(erros().isEmpty()) << erros().join('\n').toStdString();
    // A case without a message must print exactly one design and show nothing.
    if (c.mensagem.isEmpty()) {
        EXPECT_TRUE(mensagens().isEmpty());
        EXPECT_EQ(impressos.size(), 1);
        return;
    }
    // Exactly one warning with only an OK button, and nothing printed.
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_EQ(mensagens().first().text, c.mensagem);
    EXPECT_EQ(mensagens().first().type, vui::DlgType::Warning);
    EXPECT_EQ(mensagens().first().buttons, vui::DlgButtons::Ok);
    EXPECT_TRUE(impressos.isEmpty());
    if (c.foco) {
        ASSERT_NE(foco(), nullptr);
        EXPECT_EQ(foco()->objectName(), c.foco);
    } else {
        // The click took the focus off the field being edited; the run puts it nowhere.
        EXPECT_EQ(QApplication::focusWidget(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, Aviso, ::testing::ValuesIn(kAvisos),
                         [](const auto& i) { return std::string(i.param.nome); });

// ---------------------------------------------------------------------------------------
// IN-list keys

struct CasoLista {
    const char* nome;
    QStringList empresas, especies, desconsiderar;
    // Also used by origens(), so the letters name boxes A T O D F P.
    const char* origens;  // letters of the boxes to leave checked; nullptr: as the window opens
    QStringList chaves;   // entries of keys 2..5 in order
    // The expected TodasEmpresas parameter: 1 when no company survives the blank-line filter, 0
    // otherwise.
    int todasEmpresas;
};

// Key 2 holds companies, 3 species, 4 species to ignore and 5 origins. In the second case,
// companies "1", "", " 3 ", "abc" give 2:1, 2:3, 2:0: the blank is dropped, spaces are trimmed and
// text counts as 0. Origin entries follow the box order whatever the letters, and the window opens
// with A, O, D and F checked.
const CasoLista kListas[] = {
    {"ComoAJanelaAbre", {}, {}, {}, nullptr, {"5:A", "5:O", "5:D", "5:F"}, 1},
    {"LinhasEmBrancoIgnoradasTextoComoZero",
     {"1", "", " 3 ", "abc"}, {"", "1"}, {"2", "", "x"}, "A",
     {"2:1", "2:3", "2:0", "3:1", "4:2", "4:0", "5:A"}, 0},
    {"EmpresasSoComBrancos", {" ", ""}, {}, {}, "A", {"5:A"}, 1},
    {"OrigensNaOrdemDasCaixas", {}, {}, {}, "PFDOTA", {"5:A", "5:T", "5:O", "5:D", "5:F", "5:P"}, 1},
    {"SemAdiantamento", {}, {}, {}, "FT", {"5:T", "5:F"}, 1},
};

class Lista : public Execucao, public ::testing::WithParamInterface<CasoLista> {};

TEST_P(Lista, ChavesGravadas)
{
    const CasoLista& c = GetParam();
    // Titles of origins A, T and F, so every origin selection below finds a title and prints.
    // SemAdiantamento ("FT") still has the T and F titles.
    base->titulo({});
    base->titulo({.origem = "T"});
    base->titulo({.origem = "F"});
    abre();
    if (!c.empresas.isEmpty()) digitaMemo(janela->MemoEmpresa, c.empresas);
    if (!c.especies.isEmpty()) digitaMemo(janela->mmEspecies, c.especies);
    if (!c.desconsiderar.isEmpty()) digitaMemo(janela->mmEspeciesDesc, c.desconsiderar);
    if (c.origens) origens(c.origens);
    imprime();
    EXPECT_TRUE(erros().isEmpty()) << erros().join('\n').toStdString();
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().first().text.toStdString();
    EXPECT_EQ(impressos.size(), 1);
    EXPECT_EQ(clausulaIn(), c.chaves);
    // Compared as a double because the parameter holds a number.
    EXPECT_EQ(parametro("TodasEmpresas").value().toDouble(), c.todasEmpresas);
}

INSTANTIATE_TEST_SUITE_P(Casos, Lista, ::testing::ValuesIn(kListas),
                         [](const auto& i) { return std::string(i.param.nome); });

// ---------------------------------------------------------------------------------------
// Header echoes as printed

struct CasoEco {
    const char* nome;
    int quebra;
    std::function<void(Execucao&)> preenche;
    const Rotulos* rotulos;
    // The text expected in the header label, before %HOJE% is replaced.
    QString eco;  // "%HOJE%": the base date, today
};

// For companies, "1", "", " 3 ", "abc", "" echo as "1, 3, abc". Blanks are dropped and spaces
// trimmed, but "abc" stays as typed, while the IN-list key turns it into 0.
const CasoEco kEcos[] = {
    {"EmpresasEmBranco", 0, {}, &kEcoEmpresas, "< Todas >"},
    {"EmpresasJuntasSemBrancos", 1,
     [](Execucao& t) { t.digitaMemo(t.janela->MemoEmpresa, {"1", "", " 3 ", "abc", ""}); },
     &kEcoEmpresas, "1, 3, abc"},
    {"EspeciesEmBranco", 2, {}, &kEcoEspecies,
     "Considerada(s): < Todas > - Desconsiderada(s): < Nenhuma >"},
    {"EspeciesConsideradasEDesconsideradas", 3,
     [](Execucao& t) {
         t.digitaMemo(t.janela->mmEspecies, {"", " 1 ", "", "3"});
         t.digitaMemo(t.janela->mmEspeciesDesc, {"2", "", " 4"});
     },
     &kEcoEspecies, "Considerada(s): 1, 3 - Desconsiderada(s): 2, 4"},
    {"SoDesconsideradas", 0,
     [](Execucao& t) { t.digitaMemo(t.janela->mmEspeciesDesc, {"", "2"}); }, &kEcoEspecies,
     "Considerada(s): < Todas > - Desconsiderada(s): 2"},
    {"RegiaoTodas", 1, {}, &kEcoRegiao, "< Todas >"},
    {"Regiao", 2, [](Execucao& t) { t.digitaESai(t.janela->NumEdit1, "1"); }, &kEcoRegiao,
     "1 - NORTE"},
    {"TipoBaixaTodas", 3, [](Execucao& t) { t.item(t.janela->rgSituacao, 2); }, &kEcoTipoBaixa,
     "< Todas >"},
    {"TipoBaixa", 0,
     [](Execucao& t) {
         t.item(t.janela->rgSituacao, 2);
         t.digitaESai(t.janela->NumEdit9, "2");
     },
     &kEcoTipoBaixa, "2 - FATURA"},
    // Two zeros: a filter on write-off type 0, while the echo reads the value 0 as all.
    {"TipoBaixaDoisZeros", 1,
     [](Execucao& t) {
         t.item(t.janela->rgSituacao, 2);
         t.digitaESai(t.janela->NumEdit9, "00");
     },
     &kEcoTipoBaixa, "< Todas >"},
    {"PeriodoVencimento", 2, {}, &kEcoPeriodo,
     "< Todas > - Período Vencimento: 01/01/2024 a 31/12/2024 - Data Base: %HOJE%"},
    {"PeriodoEmissaoEmpresaLocal", 3,
     [](Execucao& t) {
         // Home selects the combo's first entry, which the echo shows as "( 01) EMPRESA 1". Item 2
         // of rgPeriodo switches the echo to the emission period.
         t.janela->DBLookupComboBox2->setFocus(Qt::TabFocusReason);
         QTest::keyClick(t.janela->DBLookupComboBox2, Qt::Key_Home);
         t.item(t.janela->rgPeriodo, 2);
     },
     &kEcoPeriodo, "( 01) EMPRESA 1 - Período Emissão: 01/01/2024 a 31/12/2024 - Data Base: %HOJE%"},
};

class Eco : public Execucao, public ::testing::WithParamInterface<CasoEco> {};

TEST_P(Eco, ImpressoNoCabecalho)
{
    const CasoEco& c = GetParam();
    // The base date defaults to today, so the expected text is built when the test runs.
    const QString eco = QString(c.eco).replace(
        "%HOJE%", QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    base->titulo({});
    abre();
    item(janela->rgQuebra, c.quebra);
    if (c.preenche) c.preenche(*this);
    imprime();
    EXPECT_TRUE(erros().isEmpty()) << erros().join('\n').toStdString();
    ASSERT_TRUE(mensagens().isEmpty()) << mensagens().first().text.toStdString();
    vrep::Report* r = impresso();
    ASSERT_NE(r, nullptr);
    // The single title has index 1, so the simple design of the chosen break is printed. For
    // example, break 3 gives index 6.
    const int ordem = ordemDesenho(c.quebra, false);
    EXPECT_EQ(r, janela->relatorios.relatorios()[ordem]);
    // Checks the label in the printed design, then that its text reached the first rendered page.
    EXPECT_EQ(r->elementAs<vrep::Label>((*c.rotulos)[ordem]).text(), eco);
    ASSERT_NE(r->document(), nullptr);
    EXPECT_TRUE(r->document()->pageTexts(0).contains(eco))
        << r->document()->pageTexts(0).join(" | ").toStdString();
    // Every design carries the same echo.
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(janela->relatorios.relatorios()[i]->elementAs<vrep::Label>((*c.rotulos)[i]).text(),
                  eco)
            << i;
}

INSTANTIATE_TEST_SUITE_P(Casos, Eco, ::testing::ValuesIn(kEcos),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST_F(Execucao, TipoBaixaDoisZerosFiltraOTipoZero)
{
    base->titulo({});
    abre();
    item(janela->rgSituacao, 2);
    digitaESai(janela->NumEdit9, "00");
    imprime();
    ASSERT_EQ(impressos.size(), 1);
    // "00" sets TIPO_BAIXA to 1 and binds COD_TIPO_BAIXA to 0. A single "0" is read as no filter:
    // TIPO_BAIXA is 0 and the code is null.
    EXPECT_DOUBLE_EQ(parametro("TIPO_BAIXA").value().toDouble(), 1);
    EXPECT_FALSE(parametro("COD_TIPO_BAIXA").isNull());
    EXPECT_DOUBLE_EQ(parametro("COD_TIPO_BAIXA").value().toDouble(), 0);
    // "0" itself filters nothing.
    digitaESai(janela->NumEdit9, "0");
    imprime();
    ASSERT_EQ(impressos.size(), 2);
    EXPECT_DOUBLE_EQ(parametro("TIPO_BAIXA").value().toDouble(), 0);
    EXPECT_TRUE(parametro("COD_TIPO_BAIXA").isNull());
}

// ---------------------------------------------------------------------------------------
// The design of each break, simple or detailed by the indices of the result

struct CasoDesenho {
    const char* nome;
    int quebra;
    std::vector<int> indices;  // one title per index
    // The objectName of the one design expected to print.
    const char* desenho;
};

// Only index 1 in the result selects the simple design. Index 2, alone or together with 1, selects
// the detailed one.
const CasoDesenho kDesenhos[] = {
    {"ClienteSoIndice1", 0, {1}, "ppRelatorioClienteSimples"},
    {"VencimentoSoIndice1", 1, {1}, "ppRelatorioVencimentoSimples"},
    {"AgenteSoIndice1", 2, {1}, "ppRelatorioAgenteSimples"},
    {"EspecieCobrancaSoIndice1", 3, {1}, "ppRelatorioEspCobrancaSimples"},
    {"ClienteSoIndice2", 0, {2}, "ppRelatorioCliente"},
    {"VencimentoSoIndice2", 1, {2}, "ppRelatorioVencimento"},
    {"AgenteSoIndice2", 2, {2}, "ppRelatorioAgente"},
    {"EspecieCobrancaSoIndice2", 3, {2}, "ppRelatorioEspCobranca"},
    {"ClienteDoisIndices", 0, {1, 2}, "ppRelatorioCliente"},
    {"EspecieCobrancaDoisIndices", 3, {1, 2}, "ppRelatorioEspCobranca"},
};

class Desenho : public Execucao, public ::testing::WithParamInterface<CasoDesenho> {};

TEST_P(Desenho, EscolhidoPelaQuebraEPelosIndices)
{
    const CasoDesenho& c = GetParam();
    // One title per listed index, so {1, 2} makes two titles.
    for (int i : c.indices) base->titulo({.indice = i});
    abre();
    item(janela->rgQuebra, c.quebra);
    imprime();
    EXPECT_TRUE(erros().isEmpty()) << erros().join('\n').toStdString();
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(impressos, QStringList{c.desenho});
}

INSTANTIATE_TEST_SUITE_P(Casos, Desenho, ::testing::ValuesIn(kDesenhos),
                         [](const auto& i) { return std::string(i.param.nome); });

// ---------------------------------------------------------------------------------------
// Printer and preview

TEST_F(Execucao, ImprimeSemPreview)
{
    // A distinctive number, so the title can be found in the PDF text.
    base->titulo({.numero = "TIT-4711"});
    abre();
    NoPreview preview;
    imprime();
    // Waits 50 ms so the 10 ms timer would have caught a preview had one been opened.
    QTest::qWait(50);
    EXPECT_EQ(preview.vezes(), 0);
    EXPECT_TRUE(erros().isEmpty()) << erros().join('\n').toStdString();
    ASSERT_EQ(impressos, QStringList{"ppRelatorioClienteSimples"});
    // A printed run leaves the design on the printer device; a preview run leaves it on "Screen".
    EXPECT_EQ(impresso()->deviceType(), "Printer");
    ASSERT_EQ(pdfs.size(), 1);
    const QString texto = textoPdf(pdfs.first());
    EXPECT_TRUE(texto.contains("TIT-4711")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("01/01/2024 a 31/12/2024")) << texto.toStdString();
}

TEST_F(Execucao, VisualizaAbrePreviewEAcabaAoFechar)
{
    base->titulo({});
    abre();
    NoPreview preview;
    visualiza();
    // The click returns once the preview has closed: the window is released.
    EXPECT_EQ(preview.vezes(), 1);
    EXPECT_TRUE(preview.produzido());
    // The preview was not left behind as a child of the window.
    EXPECT_TRUE(janela->findChildren<TF_Preview*>().isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(impressos.isEmpty());
    EXPECT_TRUE(pdfs.isEmpty());
    vrep::Report& r = janela->relatorios.ppRelatorioClienteSimples;
    EXPECT_EQ(r.deviceType(), "Screen");
    ASSERT_NE(r.document(), nullptr);
    EXPECT_TRUE(erros().isEmpty()) << erros().join('\n').toStdString();
    // The next run starts normally.
    imprime();
    EXPECT_EQ(impressos.size(), 1);
}

// ---------------------------------------------------------------------------------------
// Two runs in a row

TEST_F(Execucao, DuasExecucoesComQuebrasDiferentes)
{
    // Two titles of index 2 select the detailed design. Their due dates of 10 and 20 January make
    // two groups under the due-date break.
    base->titulo({.vencimento = dia(10, 1, 2024), .indice = 2});
    base->titulo({.vencimento = dia(20, 1, 2024), .indice = 2});
    abre();
    // The summaries are only expected when this box is checked, and the window opens with it
    // checked.
    ASSERT_TRUE(janela->ChkBxResumoIndices->isChecked());
    item(janela->rgQuebra, 0);
    imprime();
    ASSERT_EQ(impressos, QStringList{"ppRelatorioCliente"});
    const QString resumo1 = QString::fromStdString(janela->consultas.Q_ResumoRel.sqlText());
    ASSERT_FALSE(abertasRelatorio.isEmpty());
    EXPECT_TRUE(abertasRelatorio.last().contains("partition by SACADO,"));
    EXPECT_FALSE(abertasRelatorio.last().contains("%QUEBRA%"));
    EXPECT_TRUE(resumo1.contains(" AND CLI.CODIGO_CLIENTE = :PARAMETRO_QUEBRA "));
    EXPECT_FALSE(resumo1.contains("/*QUEBRA_RESUMO*/"));

    // Cleared so that the second run's openings are counted on their own.
    abertasRelatorio.clear();
    item(janela->rgQuebra, 1);
    imprime();
    ASSERT_EQ(impressos, (QStringList{"ppRelatorioCliente", "ppRelatorioVencimento"}));
    const QString resumo2 = QString::fromStdString(janela->consultas.Q_ResumoRel.sqlText());
    ASSERT_EQ(abertasRelatorio.size(), 1);
    EXPECT_TRUE(abertasRelatorio.last().contains("partition by DATA_VENCIMENTO,"));
    EXPECT_FALSE(abertasRelatorio.last().contains("partition by SACADO,"));
    // The client clause from the first run is gone, so each run builds its texts again instead of
    // adding to the previous one's.
    EXPECT_TRUE(resumo2.contains(" AND T.DATA_VENCIMENTO BETWEEN TRUNC(:PARAMETRO_QUEBRA)"));
    EXPECT_FALSE(resumo2.contains("CLI.CODIGO_CLIENTE = :PARAMETRO_QUEBRA"));
    // A group per due date: the summary was bound to the second group's date last.
    EXPECT_DOUBLE_EQ(janela->consultas.Q_ResumoRel.paramByName("PARAMETRO_QUEBRA").value().toDouble(),
                     dia(20, 1, 2024));
    EXPECT_TRUE(erros().isEmpty()) << erros().join('\n').toStdString();
}

// ---------------------------------------------------------------------------------------
// The situation's sections

// The two sections overlap (the pending one ends inside the liquidation one), so cutting
// one takes the other's marker within it along.
struct CasoSituacao {
    const char* nome;
    int item;
    bool pendentesI, pendentesF, liquidadosI, liquidadosF;  // markers left in the texts
    // True when the text still contains "AND :LIQUIDADOS = 'S'".
    bool ramosLiquidacao;  // the liquidation branches left in the texts
};

class Situacao : public Execucao, public ::testing::WithParamInterface<CasoSituacao> {};

TEST_P(Situacao, SecoesCortadasAntesDeAbrir)
{
    const CasoSituacao& c = GetParam();
    // Index 2: the detailed design, which opens both summaries.
    const int t = base->titulo({.valor = 100, .indice = 2});
    base->recebimento(TipoRecebimento::Titulo, t, {.data = dia(15, 1, 2024), .liquido = 30});
    abre();
    item(janela->rgSituacao, c.item);
    imprime();
    EXPECT_TRUE(erros().isEmpty()) << erros().join('\n').toStdString();
    ASSERT_EQ(impressos, QStringList{"ppRelatorioCliente"});
    // Each of the three queries must have opened at least once, and every text it opened with is
    // checked.
    const std::pair<const char*, const QStringList*> abertas[] = {
        {"Q_Relatorio", &abertasRelatorio}, {"Q_ResumoRel", &abertasResumo}, {"Q_ResmGRel", &abertasGeral}};
    for (const auto& [nome, textos] : abertas) {
        ASSERT_FALSE(textos->isEmpty()) << nome << " never opened";
        for (const QString& texto : *textos) {
            EXPECT_EQ(texto.contains("/*PENDENTES(I)*/"), c.pendentesI) << nome;
            EXPECT_EQ(texto.contains("/*PENDENTES(F)*/"), c.pendentesF) << nome;
            EXPECT_EQ(texto.contains("/*LIQUIDADOS(I)*/"), c.liquidadosI) << nome;
            EXPECT_EQ(texto.contains("/*LIQUIDADOS(F)*/"), c.liquidadosF) << nome;
            EXPECT_EQ(texto.contains("AND :LIQUIDADOS = 'S'"), c.ramosLiquidacao) << nome;
        }
    }
}

// Item 0 keeps only the PENDENTES(I) marker and no liquidation branch. Item 1 keeps only
// LIQUIDADOS(F) plus the branches. Item 2 keeps all four markers and the branches.
INSTANTIATE_TEST_SUITE_P(Itens, Situacao,
                         ::testing::Values(CasoSituacao{"Pendentes", 0, true, false, false, false, false},
                                           CasoSituacao{"Liquidados", 1, false, false, false, true, true},
                                           CasoSituacao{"Todos", 2, true, true, true, true, true}),
                         [](const auto& i) { return std::string(i.param.nome); });

// ---------------------------------------------------------------------------------------
// A second click while a run is in progress

TEST_F(Execucao, SegundoCliqueNoDialogoDeImpressaoRecusado)
{
    base->titulo({});
    abre();
    // Counts entries into the print dialog. The hook clicks only on its first entry, so a refused
    // guard cannot recurse without end.
    int dentro = 0;
    aoImprimir = [&] {
        if (++dentro > 1) return;
        QTest::mouseClick(janela->B_Imprime, Qt::LeftButton);
        QTest::mouseClick(janela->B_Visualiza, Qt::LeftButton);
    };
    // Catches a preview should the nested Visualiza click open one.
    NoPreview preview;
    imprime();
    QTest::qWait(50);
    // dentro equal to 1 shows that neither nested click reached the print dialog. One opening of
    // Q_Relatorio shows they started no run either.
    EXPECT_EQ(dentro, 1);
    EXPECT_EQ(impressos.size(), 1);
    EXPECT_EQ(pdfs.size(), 1);
    EXPECT_EQ(preview.vezes(), 0);
    EXPECT_EQ(abertasRelatorio.size(), 1);
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_TRUE(erros().isEmpty()) << erros().join('\n').toStdString();
    // Once the run is over the button works again.
    aoImprimir = {};
    imprime();
    EXPECT_EQ(impressos.size(), 2);
}

TEST_F(Execucao, SegundoCliqueDuranteOPreviewRecusado)
{
    base->titulo({});
    abre();
    NoPreview preview([this](TF_Preview&) {
        // The window's buttons are blocked by the modal preview; even a click that reaches
        // them directly is refused while the run is in progress.
        janela->B_Imprime->click();
        janela->B_Visualiza->click();
    });
    visualiza();
    EXPECT_EQ(preview.vezes(), 1);
    EXPECT_TRUE(impressos.isEmpty());
    // Only the preview's own run opened the detail query.
    EXPECT_EQ(abertasRelatorio.size(), 1);
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_TRUE(erros().isEmpty()) << erros().join('\n').toStdString();
    // The same direct click once the run is over prints.
    janela->B_Imprime->click();
    EXPECT_EQ(impressos.size(), 1);
    // The direct click after the preview started a second run, which opened the query a second
    // time.
    EXPECT_EQ(abertasRelatorio.size(), 2);
}

// ---------------------------------------------------------------------------------------
// Database failure during the run

TEST_F(Execucao, ErroDoBancoChegaAoTratadorEAJanelaContinua)
{
    base->titulo({.numero = "TIT-1"});
    abre();
    // The table is copied aside and then dropped, so the run's query fails. The error text is
    // expected to carry ORA-00942.
    base->exec("CREATE TABLE VELTO_FIN.TITULO_RECEBER_GUARDA AS SELECT * FROM VELTO_FIN.TITULO_RECEBER");
    base->exec("DROP TABLE VELTO_FIN.TITULO_RECEBER");
    imprime();
    ASSERT_EQ(erros().size(), 1);
    EXPECT_TRUE(erros().first().contains("ORA-00942"))
        << erros().first().toStdString();
    EXPECT_TRUE(impressos.isEmpty());
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The table is restored from the copy, which itself stays in the database.
    base->exec("CREATE TABLE VELTO_FIN.TITULO_RECEBER AS SELECT * FROM VELTO_FIN.TITULO_RECEBER_GUARDA");
    NoPreview preview;
    visualiza();
    EXPECT_EQ(preview.vezes(), 1);
    // Neither the preview nor the print after the restore adds an error.
    EXPECT_EQ(erros().size(), 1) << erros().join('\n').toStdString();
    imprime();
    ASSERT_EQ(impressos.size(), 1);
    EXPECT_TRUE(textoPdf(pdfs.last()).contains("TIT-1"));
}

// Another program holds the database file locked while the report opens: the run ends
// at the error handler after the engine's wait, nothing is printed, and once the lock is
// gone the next run prints.
TEST_F(Execucao, BancoTravadoPorOutraConexaoTerminaNoTratador)
{
    base->titulo({.numero = "TIT-1"});
    abre();
    // A second connection holding an exclusive transaction keeps the file locked for the whole
    // print click.
    sqlite3* outra = nullptr;
    ASSERT_EQ(sqlite3_open(base->arquivo().c_str(), &outra), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(outra, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    imprime();
    // The lock is released before any ASSERT, so a failed check cannot return with the file still
    // locked.
    sqlite3_exec(outra, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(outra);
    ASSERT_EQ(erros().size(), 1);
    EXPECT_TRUE(erros().first().contains("ORA-")) << erros().first().toStdString();
    EXPECT_TRUE(impressos.isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // With the lock gone, the same window prints without a new error.
    imprime();
    EXPECT_EQ(erros().size(), 1) << erros().join('\n').toStdString();
    ASSERT_EQ(impressos.size(), 1);
    EXPECT_TRUE(textoPdf(pdfs.last()).contains("TIT-1"));
}

// ---------------------------------------------------------------------------------------
// Progress and cancel

// Clicks "Cancelar" in the progress window as soon as it shows, recording where the
// production stood.
class CancelaNoProgresso {
public:
    CancelaNoProgresso()
    {
        // The static wait is set to 0 for the lifetime of this object, and the destructor sets it
        // to 500.
        TF_Progresso::setEspera(0);
        // An interval of 0 fires whenever the event loop is idle, including inside the progress
        // window's loop.
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* p = qobject_cast<TF_Progresso*>(w);
                // Skips hidden progress windows and ones already cancelled, so each is clicked at
                // most once.
                if (!p || !p->isVisible() || p->cancelado()) continue;
                m_timer.stop();
                // Records the progress before the click, to show how far production had got.
                m_onde = p->progresso();
                ++m_cliques;
                QTest::mouseClick(p->B_Cancelar, Qt::LeftButton);
            }
        });
        m_timer.start();
    }
    ~CancelaNoProgresso() { TF_Progresso::setEspera(500); }
    int cliques() const { return m_cliques; }
    const vrep::Report::Progress& onde() const { return m_onde; }

private:
    QTimer m_timer;
    int m_cliques = 0;
    vrep::Report::Progress m_onde;
};

TEST_F(Execucao, CancelarNoProgressoEncerraSemPreviewNemArquivoEAProximaExecucaoEhCompleta)
{
    // Sixty titles give the production enough rows that the cancel lands before the last one is
    // read.
    for (int i = 1; i <= 60; ++i)
        base->titulo({.numero = "TIT-" + std::to_string(i)});
    abre();
    {
        CancelaNoProgresso cancela;
        NoPreview preview;
        visualiza();
        ASSERT_EQ(cancela.cliques(), 1);
        EXPECT_LT(cancela.onde().rowsRead, cancela.onde().rowCount);
        // A cancelled preview leaves the design without a document and shows no preview.
        EXPECT_EQ(janela->relatorios.ppRelatorioClienteSimples.document(), nullptr)
            << "no pages were produced";
        EXPECT_TRUE(janela->findChildren<TF_Preview*>().isEmpty());
    }
    {
        CancelaNoProgresso cancela;
        imprime();
        ASSERT_EQ(cancela.cliques(), 1);
        // The factory recorded a file name for the cancelled print, but the file must not exist.
        ASSERT_EQ(pdfs.size(), 1);
        EXPECT_FALSE(QFileInfo::exists(pdfs.first())) << "no file for a cancelled print";
    }
    EXPECT_TRUE(erros().isEmpty()) << erros().join('\n').toStdString();
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(janela->isEnabled());

    // The next run, not cancelled, prints every title.
    imprime();
    // Two names: the cancelled print's and this one.
    ASSERT_EQ(pdfs.size(), 2);
    const QString texto = textoPdf(pdfs.last());
    // "TIT-1" is followed by a newline or a space, so that TIT-10 to TIT-19 do not count as TIT-1.
    EXPECT_TRUE(texto.contains("TIT-1\n") || texto.contains("TIT-1 ")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("TIT-60")) << texto.toStdString();
    EXPECT_TRUE(erros().isEmpty()) << erros().join('\n').toStdString();
}

}  // namespace
