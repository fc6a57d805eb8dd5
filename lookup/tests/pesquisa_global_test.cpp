// TF_PesquisaGlobal: the caller prepares the query with the WordSearch parameter; the typed
// text is only ever bound; GetResults; the toggling title sort and its recovery.
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "db/engine_error.h"
#include "db/query.h"
#include "f_pesquisaglobal.h"
#include "lookup_fixture.h"
#include "ui/data_grid.h"

using namespace lookup_test;

namespace {

// Drives TF_PesquisaGlobal, whose caller sets the SELECT, ResultField and WordSearch on the dialog
// and then calls Open with no arguments. The typed text is upper-cased, wrapped in % signs
// according to the chosen radio button and bound to :WordSearch, so quotes and SQL in it stay a
// value. After Open, GetResults reads other columns of the chosen row by one-based position. Title
// clicks toggle between ascending and descending order; if the rewritten SQL fails, an error box
// appears and the previous SQL is put back. kClientes upper-cases the name so that the upper-cased
// value can match it.
const char* kClientes =
    "SELECT CODIGO_CLIENTE, RAZAO_SOCIAL, CIDADE FROM VELTO_FIN.CLIENTE\n"
    "WHERE UPPER(RAZAO_SOCIAL) LIKE :WordSearch\n"
    "ORDER BY CODIGO_CLIENTE";

class PesquisaGlobalTest : public LookupTest {
protected:
    // Sets what a caller sets before Open: the SQL, the one-based returned column, and whether the
    // search panel is used.
    void prepare(const char* sql, int resultField, bool wordSearch)
    {
        dlg.Query->setSqlText(sql);
        dlg.ResultField = resultField;
        dlg.WordSearch = wordSearch;
    }
    // Clears the field, types the text and presses Enter, which runs the search.
    void search(const QString& text)
    {
        dlg.Word_Search->selectAll();
        QTest::keyClick(dlg.Word_Search, Qt::Key_Delete);
        typeText(dlg.Word_Search, text);
        QTest::keyClick(dlg.Word_Search, Qt::Key_Return);
    }
    TF_PesquisaGlobal dlg;
};

TEST_F(PesquisaGlobalTest, TheTypedTextIsBoundAndTheChosenRowIsKept)
{
    prepare(kClientes, 1, true);
    // Text placed in the field before Open, to show that it does not survive the show.
    dlg.Word_Search->setText(QStringLiteral("left from before"));
    WhenShown when(&dlg, [&] {
        // The field is cleared at each show: every row with a name.
        EXPECT_TRUE(dlg.Word_Search->text().isEmpty());
        EXPECT_EQ(dlg.DBGrid1->model()->rowCount(), 6);
        EXPECT_EQ(dlg.focusWidget(), dlg.Word_Search);
        search(QStringLiteral("o'brien"));
        // One row does not close this dialog; Enter in the field moved to the grid.
        ASSERT_EQ(dlg.DBGrid1->model()->rowCount(), 1);
        EXPECT_EQ(dlg.focusWidget(), dlg.DBGrid1);
        QTest::keyClick(dlg.DBGrid1, Qt::Key_Return);
    });
    const vdb::Variant r = dlg.Open();
    ASSERT_TRUE(when.ran());
    EXPECT_EQ(r.toInt64(), 2);
    // GetResults reads columns 2 and 3 of the chosen row even after Open has closed the query;
    // positions 0 and 4 throw.
    EXPECT_EQ(QString::fromStdString(dlg.GetResults(2).toString()), QStringLiteral("O'BRIEN"));
    EXPECT_EQ(QString::fromStdString(dlg.GetResults(3).toString()), QStringLiteral("CURITIBA"));
    EXPECT_THROW(dlg.GetResults(4), vdb::EngineError);
    EXPECT_THROW(dlg.GetResults(0), vdb::EngineError);
    EXPECT_FALSE(dlg.Query->active());
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

// One radio mode, the typed text, and the codes the search should list in grid order.
struct ModoCase {
    const char* name;
    const char* radio;  // object name of the radio button
    const char* texto;
    QStringList codigos;
};
void PrintTo(const ModoCase& c, std::ostream* os) { *os << c.name; }

class PesquisaGlobalModeTest : public PesquisaGlobalTest,
                               public ::testing::WithParamInterface<ModoCase> {};

TEST_P(PesquisaGlobalModeTest, PercentSignsFollowTheRadioButton)
{
    const ModoCase& c = GetParam();
    prepare(kClientes, 1, true);
    WhenShown when(&dlg, [&] {
        // The radio is looked up by object name, so a renamed button fails here instead of testing
        // another mode.
        auto* radio = dlg.findChild<QRadioButton*>(QString::fromLatin1(c.radio));
        ASSERT_NE(radio, nullptr);
        QTest::mouseClick(radio, Qt::LeftButton);
        search(QString::fromUtf8(c.texto));
        EXPECT_EQ(columnTexts(dlg.DBGrid1, 0), c.codigos);
        QTest::keyClick(dlg.DBGrid1, Qt::Key_Escape);
    });
    EXPECT_TRUE(dlg.Open().isNull());
    ASSERT_TRUE(when.ran());
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

// Content matches anywhere, Start only at the beginning and End only at the end: 'ltda' misses as
// a start but finds ACME LTDA as an end.
INSTANTIATE_TEST_SUITE_P(
    Modes, PesquisaGlobalModeTest,
    ::testing::Values(
        ModoCase{"Content", "RadioConteudo", "ri", {"2", "6"}},
        ModoCase{"Start", "RadioIniciado", "acme", {"1", "6"}},
        ModoCase{"StartMisses", "RadioIniciado", "ltda", {}},
        ModoCase{"End", "RadioFinalizado", "ltda", {"1"}},
        // Accented letters typed in lower case match the upper-case name.
        ModoCase{"Accented", "RadioIniciado", "josé", {"3", "4"}},
        // Typed quotes and SQL stay a value.
        ModoCase{"Injection", "RadioConteudo", "' OR 1=1 --", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PesquisaGlobalTest, TitleClicksToggleTheOrderAndKeepTheBoundSearch)
{
    prepare(kClientes, 1, true);
    WhenShown when(&dlg, [&] {
        search(QStringLiteral("a"));
        // At least three rows are needed for the order checks to show anything.
        const int linhas = dlg.DBGrid1->model()->rowCount();
        ASSERT_GE(linhas, 3);
        auto nomes = [&] { return columnTexts(dlg.DBGrid1, 1); };
        clickTitle(dlg.DBGrid1, 1);
        QStringList asc = nomes();
        QStringList esperado = asc;
        std::sort(esperado.begin(), esperado.end());
        EXPECT_EQ(asc, esperado);
        // The second click on the same title reverses the order, and the third returns to
        // ascending.
        clickTitle(dlg.DBGrid1, 1);
        QStringList desc = nomes();
        std::reverse(esperado.begin(), esperado.end());
        EXPECT_EQ(desc, esperado);
        clickTitle(dlg.DBGrid1, 1);
        EXPECT_EQ(nomes(), asc);
        // The bound value survived the rewrites of the text.
        EXPECT_EQ(dlg.DBGrid1->model()->rowCount(), linhas);
        // In the default mode 'a' is bound as %A%, and the parameter keeps that value through each
        // rewrite of the ORDER BY.
        EXPECT_EQ(QString::fromStdString(dlg.Query->param(0).value().toString()),
                  QStringLiteral("%A%"));
        QTest::keyClick(dlg.DBGrid1, Qt::Key_Escape);
    });
    dlg.Open();
    ASSERT_TRUE(when.ran());
    // No message box, so each rewritten statement ran.
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

TEST_F(PesquisaGlobalTest, ASortTheDatabaseRefusesShowsErroNoFiltroAndPutsTheTextBack)
{
    // "where" inside a column name: the cut falls in the wrong place.
    prepare("SELECT CODIGO_CLIENTE, RAZAO_SOCIAL AS NOWHERE_NAME FROM VELTO_FIN.CLIENTE", 1,
            false);
    // A copy of the SQL taken before the click, to prove that it is restored afterwards.
    WhenShown when(&dlg, [&] {
        const auto antes = dlg.Query->sqlLines();
        clickTitle(dlg.DBGrid1, 0);
        // Exactly one error box; the SQL, the active state and the six rows are unchanged.
        ASSERT_EQ(boxes().size(), 1);
        EXPECT_EQ(boxes().at(0).text, QStringLiteral("Erro no filtro!"));
        EXPECT_EQ(boxes().at(0).type, vui::DlgType::Error);
        EXPECT_EQ(dlg.Query->sqlLines(), antes);
        EXPECT_TRUE(dlg.Query->active());
        EXPECT_EQ(dlg.DBGrid1->model()->rowCount(), 6);
        QTest::keyClick(dlg.DBGrid1, Qt::Key_Return);
    });
    const vdb::Variant r = dlg.Open();
    ASSERT_TRUE(when.ran());
    // The grid stays usable: Enter still returns the current row.
    EXPECT_FALSE(r.isNull());
    // The silent abort ended the click: nothing reached the error dialog.
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

TEST_F(PesquisaGlobalTest, WithoutWordSearchThePanelIsHiddenAndCancelReturnsNull)
{
    prepare("SELECT CODIGO_BANCO, NOME FROM VELTO_FIN.BANCO ORDER BY CODIGO_BANCO", 2, false);
    WhenShown when(&dlg, [&] {
        // With WordSearch false the panel is hidden and Pesquisar1 is disabled; the grid lists all
        // three banks.
        EXPECT_FALSE(dlg.Panel1->isVisible());
        EXPECT_FALSE(dlg.Pesquisar1->isEnabled());
        EXPECT_EQ(dlg.DBGrid1->model()->rowCount(), 3);
        QTest::mouseClick(dlg.B_Cancela, Qt::LeftButton);
    });
    EXPECT_TRUE(dlg.Open().isNull());
    ASSERT_TRUE(when.ran());
    // After a cancel there is no chosen row, so GetResults throws.
    EXPECT_THROW(dlg.GetResults(1), vdb::EngineError);
}

TEST_F(PesquisaGlobalTest, OkOnAnEmptyGridReturnsNull)
{
    prepare(kClientes, 1, true);
    WhenShown when(&dlg, [&] {
        // 'zzz' matches nothing, and OK on the empty grid returns null.
        search(QStringLiteral("zzz"));
        EXPECT_EQ(dlg.DBGrid1->model()->rowCount(), 0);
        QTest::mouseClick(dlg.B_OK, Qt::LeftButton);
    });
    EXPECT_TRUE(dlg.Open().isNull());
    ASSERT_TRUE(when.ran());
}

TEST_F(PesquisaGlobalTest, ASelectWithoutTheParameterIsReportedNotCrashed)
{
    // WordSearch is on, but the SELECT has no :WordSearch parameter.
    prepare("SELECT CODIGO_BANCO, NOME FROM VELTO_FIN.BANCO", 1, true);
    WhenShown when(&dlg, [&] { QTest::keyClick(dlg.DBGrid1, Qt::Key_Escape); });
    EXPECT_TRUE(dlg.Open().isNull());
    ASSERT_TRUE(when.ran());
    // The failure is reported once through errors() and mentions WordSearch, while the dialog
    // still opens and closes normally.
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors().at(0).contains(QStringLiteral("WordSearch"), Qt::CaseInsensitive))
        << errors().at(0).toStdString();
}

}  // namespace
