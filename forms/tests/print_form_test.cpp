// The print form base: its window and tool bar, the texts in the three languages, the button
// contract with its guard against a second click, the Enter key, and Preview.
#include <gtest/gtest.h>

#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "db/query.h"
#include "f_preview.h"
#include "f_print_form5.h"
#include "numedit.h"
#include "print_test_support.h"
#include "test_database.h"
#include "ui/data_grid.h"
#include "ui/event_dispatch.h"
#include "ui/lang_dispatcher.h"
#include "viewer.h"

namespace {

// A report window as a descendant builds one: its preview action overrides
// B_VisualizaClick; its print action is whatever `print` holds (bound in the constructor).
class TF_Relatorio : public TF_Print_Form5 {
public:
    // bindBoth: one handler for both buttons, as the receivables report does.
    explicit TF_Relatorio(bool bindBoth = false) : TF_Relatorio(bindBoth, DeferCreate{})
    {
        // The delegated constructor built the base with DeferCreate and added the client controls.
        // FormCreate is called here only after that, so it runs on the finished form.
        FormCreate();
    }

    // Runs the base handler first, then records the sender, the guard flag and the focused widget
    // for this run, then calls the test's `action` if one is set.
    void B_VisualizaClick(QObject* Sender) override
    {
        TF_Print_Form5::B_VisualizaClick(Sender);
        senders << Sender;
        // Shows whether the second-click guard was set while the handler ran; tests expect true.
        flagDuringRun << botaoClicado();
        focusDuringRun << QApplication::focusWidget();
        if (action)
            action(Sender);
    }

    // One entry per run, in click order. Tests use its size to count runs and its entries to check
    // which button sent the click.
    QList<QObject*> senders;
    QList<bool> flagDuringRun;
    QList<QWidget*> focusDuringRun;
    // Hook a test sets to act or fail inside a run; it may be empty.
    std::function<void(QObject*)> action;
    QLineEdit* Edit1 = nullptr;
    TNumEdit* NumEdit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    vui::DataGrid* Grid1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

protected:
    TF_Relatorio(bool bindBoth, DeferCreate) : TF_Print_Form5(nullptr, DeferCreate{})
    {
        // Widgets are added in the order Edit1, NumEdit1, Edit2, Grid1, Memo1. That is the order
        // the Enter test expects the focus to walk.
        auto* layout = new QVBoxLayout(clientArea());
        Edit1 = new QLineEdit(clientArea());
        NumEdit1 = new TNumEdit(clientArea());
        Edit2 = new QLineEdit(clientArea());
        Grid1 = new vui::DataGrid(clientArea());
        Memo1 = new QPlainTextEdit(clientArea());
        for (QWidget* w : std::initializer_list<QWidget*>{Edit1, NumEdit1, Edit2, Grid1, Memo1})
            layout->addWidget(w);
        setClientSize(481, 400);
        // Binds B_Imprime to the same override, so one handler receives both buttons and must tell
        // them apart by sender.
        if (bindBoth)
            setOnClick(B_Imprime, [this](QObject* s) { B_VisualizaClick(s); });
    }
};

// Shows and activates a TF_Relatorio and waits until it is the active window, so clicks, keys and
// focus checks reach it. EXPECT is used because ASSERT cannot stop a constructor.
struct ShownForm {
    explicit ShownForm(bool bindBoth = false) : form(bindBoth)
    {
        form.show();
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    TF_Relatorio form;
};

// ---------------------------------------------------------------------------------------
// Window and tool bar

TEST(PrintForm, WindowAsDesigned)
{
    TF_Print_Form5 f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Relatorio"));
    EXPECT_EQ(f.size(), QSize(481, 199));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(f.minimumSize(), f.maximumSize());  // single border: not sizeable
    const Qt::WindowFlags flags = f.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_EQ(f.Panel_ToolBar->maximumHeight(), 37);
    EXPECT_EQ(f.Panel_TopToolBar->maximumHeight(), 5);
    EXPECT_EQ(f.ToolBar1->maximumHeight(), 30);
    // The guard flag starts cleared, before any click.
    EXPECT_FALSE(f.botaoClicado());
    EXPECT_EQ(f.siLang_F_Print_Form5->objectName(), QStringLiteral("siLang_F_Print_Form5"));
}

TEST(PrintForm, ToolBarButtonsInOrder)
{
    TF_Print_Form5 f;
    f.show();
    struct Button {
        QToolButton* button;
        const char* name;
        const char* caption;
        const char* hint;
        bool visible;
    };
    const Button buttons[] = {
        {f.B_Visualiza, "B_Visualiza", "&Visualiza", "Exibir o relatório em vídeo", true},
        {f.B_Imprime, "B_Imprime", "&Imprime", "Imprimir o relatório", true},
        {f.B_Exportar, "B_Exportar", "E&xportar", "Exportar", false},
        {f.B_Envia, "B_Envia", "&Envia", "Enviar E-mail", false},
        {f.B_Sair, "B_Sair", "&Sair", "Fechar a janela", true},
    };
    // Starts at -1 so the first visible button passes. Hidden buttons are left out of the order
    // check.
    int lastX = -1;
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(b.button->objectName(), QString::fromLatin1(b.name));
        EXPECT_EQ(b.button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(b.button->toolTip(), QString::fromUtf8(b.hint));
        EXPECT_EQ(b.button->isVisible(), b.visible);
        EXPECT_EQ(b.button->size(), QSize(65, 26));
        // With NoFocus, clicking a tool-bar button never takes the focus itself.
        EXPECT_EQ(b.button->focusPolicy(), Qt::NoFocus);
        if (b.visible) {
            EXPECT_GT(b.button->x(), lastX);
            lastX = b.button->x();
        }
    }
    EXPECT_GT(f.ToolButton1->x(), f.B_Sair->x());
}

// One row of expected window and button texts for one language number of the dispatcher.
struct LanguageCase {
    int language;
    const char* window;
    const char* visualiza;
    const char* imprime;
    const char* envia;
    const char* sair;
    const char* visualizaHint;
    const char* imprimeHint;
    const char* enviaHint;
    const char* sairHint;
};

// gtest calls this to name a parameter in failure output; it prints only the language number.
void PrintTo(const LanguageCase& c, std::ostream* os)
{
    *os << "language " << c.language;
}

class PrintFormLanguage : public ::testing::TestWithParam<LanguageCase> {
protected:
    // The dispatcher is shared by every form, so the language is set back to 1 for the tests that
    // follow.
    void TearDown() override { vui::langDispatcher().setActiveLanguage(1); }
};

TEST_P(PrintFormLanguage, TextsFollowTheDispatcher)
{
    const LanguageCase& c = GetParam();
    TF_Print_Form5 f;
    // The language changes after the form exists, so this checks that a live form updates its
    // texts.
    vui::langDispatcher().setActiveLanguage(c.language);
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.window));
    EXPECT_EQ(f.B_Visualiza->text(), QString::fromUtf8(c.visualiza));
    EXPECT_EQ(f.B_Imprime->text(), QString::fromUtf8(c.imprime));
    EXPECT_EQ(f.B_Envia->text(), QString::fromUtf8(c.envia));
    EXPECT_EQ(f.B_Sair->text(), QString::fromUtf8(c.sair));
    EXPECT_EQ(f.B_Visualiza->toolTip(), QString::fromUtf8(c.visualizaHint));
    EXPECT_EQ(f.B_Imprime->toolTip(), QString::fromUtf8(c.imprimeHint));
    EXPECT_EQ(f.B_Envia->toolTip(), QString::fromUtf8(c.enviaHint));
    EXPECT_EQ(f.B_Sair->toolTip(), QString::fromUtf8(c.sairHint));
    EXPECT_TRUE(f.siLang_F_Print_Form5->missing().isEmpty());
    // A form created while the language is active comes up in it too.
    TF_Print_Form5 later;
    EXPECT_EQ(later.B_Sair->text(), QString::fromUtf8(c.sair));
}

// Each case is named from its number, for example "Language3".
INSTANTIATE_TEST_SUITE_P(
    Languages, PrintFormLanguage,
    ::testing::Values(
        LanguageCase{1, "Relatorio", "&Visualiza", "&Imprime", "&Envia", "&Sair",
                     "Exibir o relatório em vídeo", "Imprimir o relatório", "Enviar E-mail",
                     "Fechar a janela"},
        LanguageCase{2, "Reporte", "&Ver", "&Imprime", "&Envia", "&Salir",
                     "Vea el informe en video", "Imprimir el informe", "Enviar correo",
                     "Cierre la ventana"},
        LanguageCase{3, "Report", "&View", "&Print", "&Send", "E&xit",
                     "View the report on video", "Print the report", "Send E-mail",
                     "Close the window"},
        // A language without texts keeps the Portuguese ones.
        LanguageCase{7, "Relatorio", "&Visualiza", "&Imprime", "&Envia", "&Sair",
                     "Exibir o relatório em vídeo", "Imprimir o relatório", "Enviar E-mail",
                     "Fechar a janela"}),
    [](const auto& info) { return "Language" + std::to_string(info.param.language); });

// ---------------------------------------------------------------------------------------
// Button contract

class ButtonContract : public ::testing::Test {
protected:
    // Collects the text of each exception the UI layer reports, so tests can assert what reached
    // the user. TearDown clears the handler because it captures `this`.
    void SetUp() override
    {
        vui::setExceptionHandler([this](std::exception_ptr e) {
            errors << vui::exceptionText(e);
        });
    }
    void TearDown() override { vui::setExceptionHandler(nullptr); }
    QStringList errors;
};

TEST_F(ButtonContract, VisualizaRunsTheDescendantsHandlerWithTheButtonAsSender)
{
    ShownForm s;
    QTest::mouseClick(s.form.B_Visualiza, Qt::LeftButton);
    ASSERT_EQ(s.form.senders.size(), 1);
    EXPECT_EQ(s.form.senders[0], s.form.B_Visualiza);
    // The guard is set during the run and cleared after it.
    EXPECT_EQ(s.form.flagDuringRun, QList<bool>{true});
    EXPECT_FALSE(s.form.botaoClicado());
    // Imprime keeps the base's handler, which does nothing.
    QTest::mouseClick(s.form.B_Imprime, Qt::LeftButton);
    EXPECT_EQ(s.form.senders.size(), 1);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ButtonContract, OneHandlerForBothButtonsTellsThemApartBySender)
{
    ShownForm s(true);
    QTest::mouseClick(s.form.B_Imprime, Qt::LeftButton);
    QTest::mouseClick(s.form.B_Visualiza, Qt::LeftButton);
    ASSERT_EQ(s.form.senders.size(), 2);
    EXPECT_EQ(s.form.senders[0], s.form.B_Imprime);
    EXPECT_EQ(s.form.senders[1], s.form.B_Visualiza);
    EXPECT_EQ(s.form.flagDuringRun, (QList<bool>{true, true}));
}

TEST_F(ButtonContract, ASecondClickDuringARunIsIgnoredSilently)
{
    struct Case {
        const char* name;
        bool bindBoth;
        bool secondOnImprime;
    };
    const Case cases[] = {{"Visualiza twice", false, false},
                          {"Imprime during Visualiza", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShownForm s(c.bindBoth);
        QToolButton* second = c.secondOnImprime ? s.form.B_Imprime : s.form.B_Visualiza;
        int runs = 0;
        // On the first run the handler schedules a click through a zero timer, then waits 50 ms so
        // the event loop delivers that click while the handler is still running. The `runs > 1`
        // early return only matters if the guard lets the second click through.
        s.form.action = [&](QObject*) {
            if (++runs > 1)
                return;
            // The report engine lets events run while it works: the user clicks again.
            QTimer::singleShot(0, [&] { QTest::mouseClick(second, Qt::LeftButton); });
            QTest::qWait(50);
            EXPECT_TRUE(s.form.botaoClicado());
        };
        QTest::mouseClick(s.form.B_Visualiza, Qt::LeftButton);
        // One run proves the nested click was dropped; an empty error list shows it was dropped
        // without a message.
        EXPECT_EQ(runs, 1);
        EXPECT_FALSE(s.form.botaoClicado());
        EXPECT_TRUE(errors.isEmpty());
        // Once the run is over the next click runs again.
        QTest::mouseClick(second, Qt::LeftButton);
        EXPECT_EQ(runs, 2);
    }
}

TEST_F(ButtonContract, AFailingHandlerResetsTheFlagAndTheErrorReachesTheHandler)
{
    ShownForm s;
    struct Case {
        const char* name;
        std::function<void()> fail;
        QStringList expectedErrors;
    };
    // A thrown error must be reported once with its message, and a silent abort must report
    // nothing. In both cases the guard must be released.
    const Case cases[] = {
        {"error", [] { throw std::runtime_error("Filtro inválido"); },
         {QStringLiteral("Filtro inválido")}},
        // A check that showed its message ends with a silent abort: nobody reports it.
        {"silent abort", [] { vui::abortSilently(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        s.form.action = [&](QObject*) { c.fail(); };
        QTest::mouseClick(s.form.B_Visualiza, Qt::LeftButton);
        EXPECT_FALSE(s.form.botaoClicado());
        EXPECT_EQ(errors, c.expectedErrors);
        // With the action cleared, this click proves the failed run left the guard cleared: the
        // override runs again.
        s.form.action = nullptr;
        const qsizetype before = s.form.senders.size();
        QTest::mouseClick(s.form.B_Visualiza, Qt::LeftButton);
        EXPECT_EQ(s.form.senders.size(), before + 1);
    }
}

TEST_F(ButtonContract, TheFocusLeavesTheEditedControlBeforeTheReportRuns)
{
    ShownForm s;
    bool exited = false;
    // TNumEdit emits `exited` when it loses the focus, so `exited` shows the edit was left before
    // the report ran.
    QObject::connect(s.form.NumEdit1, &TNumEdit::exited, [&] { exited = true; });
    s.form.NumEdit1->setFocus();
    QTest::keyClicks(s.form.NumEdit1, QStringLiteral("5"));
    QTest::mouseClick(s.form.B_Visualiza, Qt::LeftButton);
    EXPECT_TRUE(exited);
    ASSERT_EQ(s.form.focusDuringRun.size(), 1);
    EXPECT_NE(s.form.focusDuringRun[0], s.form.NumEdit1);
}

TEST_F(ButtonContract, AControlThatKeepsTheFocusStopsTheReport)
{
    ShownForm s;
    s.form.NumEdit1->setMinValue(1);
    s.form.NumEdit1->setMaxValue(10);
    // A do-nothing handler for the out-of-range signal; with 11 above the maximum of 10, the edit
    // is expected to keep the focus.
    QObject::connect(s.form.NumEdit1, &TNumEdit::outOfRange, [](TNumEdit*) {});
    s.form.NumEdit1->setFocus();
    s.form.NumEdit1->selectAll();
    QTest::keyClicks(s.form.NumEdit1, QStringLiteral("11"));
    QTest::mouseClick(s.form.B_Visualiza, Qt::LeftButton);
    // The report did not run, the guard was not left set, the focus stayed in the edit and nothing
    // was reported.
    EXPECT_TRUE(s.form.senders.isEmpty());
    EXPECT_FALSE(s.form.botaoClicado());
    EXPECT_EQ(QApplication::focusWidget(), s.form.NumEdit1);
    EXPECT_TRUE(errors.isEmpty());
    // Corrected, the report runs.
    s.form.NumEdit1->selectAll();
    QTest::keyClicks(s.form.NumEdit1, QStringLiteral("7"));
    QTest::mouseClick(s.form.B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(s.form.senders.size(), 1);
}

TEST_F(ButtonContract, AHandlerBoundAfterCreationReplacesTheGuard)
{
    ShownForm s;
    int runs = 0;
    // Binding a new handler after creation replaces both the override and its guard: the flag
    // stays cleared inside, and `senders` never grows.
    s.form.setOnClick(s.form.B_Visualiza, [&](QObject* sender) {
        ++runs;
        EXPECT_EQ(sender, s.form.B_Visualiza);
        EXPECT_FALSE(s.form.botaoClicado());
    });
    QTest::mouseClick(s.form.B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(s.form.senders.isEmpty());
}

TEST_F(ButtonContract, SairClosesTheWindow)
{
    ShownForm s;
    QTest::mouseClick(s.form.B_Sair, Qt::LeftButton);
    EXPECT_FALSE(s.form.isVisible());
}

// ---------------------------------------------------------------------------------------
// Enter

const char* const kRows = R"SQL(
CREATE TABLE T (A INTEGER, B VARCHAR(10), C VARCHAR(10));
INSERT INTO T VALUES (1, 'x', 'y');
)SQL";

TEST(PrintFormEnter, EnterMovesOnInEditsColumnsInGridsAndLinesInMemos)
{
    // The table has three columns and one row, so the grid's Enter walk covers columns 0 to 2 and
    // then wraps.
    TestDatabase db("Data_Base", kRows);
    vdb::Query q("Data_Base");
    q.setSqlText("SELECT * FROM T");
    q.open();
    ShownForm s;
    TF_Relatorio& f = s.form;
    f.Grid1->setQuery(&q);

    f.Edit1->setFocus();
    QTest::keyClick(f.Edit1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.NumEdit1);
    QTest::keyClick(f.NumEdit1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.Edit2);
    // Return moved the focus without changing the edit's text.
    EXPECT_TRUE(f.Edit1->text().isEmpty());

    // In the grid: one column to the right, from the last back to the first.
    f.Grid1->setFocus();
    f.Grid1->setSelectedColumn(0);
    // From column 0, each Enter moves one column right, then wraps from column 2 back to 0, with
    // the focus staying in the grid.
    const int expected[] = {1, 2, 0};
    for (int column : expected) {
        QTest::keyClick(f.Grid1, Qt::Key_Return);
        EXPECT_EQ(f.Grid1->selectedColumn(), column);
        EXPECT_EQ(QApplication::focusWidget(), f.Grid1);
    }

    // In a memo the Enter starts a new line.
    f.Memo1->setFocus();
    QTest::keyClicks(f.Memo1, QStringLiteral("a"));
    QTest::keyClick(f.Memo1, Qt::Key_Return);
    QTest::keyClicks(f.Memo1, QStringLiteral("b"));
    EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("a\nb"));
    EXPECT_EQ(QApplication::focusWidget(), f.Memo1);
}

// ---------------------------------------------------------------------------------------
// Preview

TEST(PrintFormPreview, ShowsTheReportAndReleasesTheWindow)
{
    auto data = printtest::clientRows(10);
    vrep::Report report(QStringLiteral("ppRelatorio"));
    printtest::setUpReport(report, *data);
    TF_Print_Form5 f;
    QPointer<TF_Preview> shown;
    // Checks that the preview is a child of the form and that its viewer shows this report; the
    // QPointer records the window so its release can be seen later.
    printtest::whenModal<TF_Preview>([&](TF_Preview& p) {
        shown = &p;
        EXPECT_EQ(p.parentWidget(), &f);
        EXPECT_EQ(p.ppViewer1->report(), &report);
    });
    f.Preview(f.B_Visualiza, &report);
    // A non-null document shows the report was produced.
    EXPECT_NE(report.document(), nullptr);
    EXPECT_TRUE(shown.isNull());  // released (and it had shown)
    EXPECT_TRUE(f.findChildren<TF_Preview*>().isEmpty());
}

TEST(PrintFormPreview, AFailingReportReachesTheCallerAndTheWindowIsReleased)
{
    auto data = printtest::clientRows(10);
    vrep::Report report(QStringLiteral("ppRelatorio"));
    printtest::setUpReport(report, *data);
    // Every production throws, so the preview fails while producing.
    report.beforePrint = [] { throw std::runtime_error("Erro na banda"); };
    TF_Print_Form5 f;
    try {
        f.Preview(f.B_Visualiza, &report);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Erro na banda");
    }
    EXPECT_TRUE(f.findChildren<TF_Preview*>().isEmpty());
    // No modal window is left open after the error.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
