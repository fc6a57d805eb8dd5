// TF_PesquisaGlobal5 driven as a user drives it: typing in the search field, Enter, F3, Esc,
// clicks on titles and rows, over the client table of the fixture.
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "db/engine_error.h"
#include "db/query.h"
#include "f_pesquisaglobal5.h"
#include "lookup_fixture.h"
#include "ui/data_grid.h"

using namespace lookup_test;

namespace {

// Drives TF_PesquisaGlobal5 through Open, with the key presses and clicks queued in WhenShown,
// then checks the returned Variant, the grid, the focus and the fixture's errors() and boxes().
// Each lambda runs while Open waits, and ran() asserts that it did. Open takes the SELECT, the
// returned column, the preselected field and comparison, the style and a column name. A search
// that leaves one row closes the dialog with that row, while several rows stay listed. The search
// text and case mode remain on the same dialog for its next call. kClientes aliases its columns,
// so the field list shows the aliases.
const QString kClientes = QStringLiteral(
    "SELECT CODIGO_CLIENTE AS \"Código\", RAZAO_SOCIAL AS \"Razão Social\", "
    "CIDADE AS \"Cidade\", ATIVO AS \"Ativo\" FROM VELTO_FIN.CLIENTE");

class PesquisaGlobal5Test : public LookupTest {
protected:
    // Selects all and presses Delete before typing, so text left by an earlier search or an
    // earlier Open is replaced rather than extended.
    void type(const QString& text)
    {
        dlg.Word_Search->selectAll();
        QTest::keyClick(dlg.Word_Search, Qt::Key_Delete);
        typeText(dlg.Word_Search, text);
    }
    // Copies the query's SQL lines into Qt strings, so tests can count the ORDER BY marker and
    // read the last line.
    QStringList sqlLines() const
    {
        QStringList out;
        for (const auto& l : dlg.Query->sqlLines())
            out.append(QString::fromStdString(l));
        return out;
    }
    // Runs its own query outside the dialog and returns the first column as an integer; used with
    // COUNT(*) to show the table still holds six rows.
    int64_t countRows(const char* sql)
    {
        vdb::Query q;
        q.setSqlText(sql);
        q.open();
        return q.field(0).asInteger();
    }

    // One dialog per test; reusing it for two Open calls is what lets a test see the kept text and
    // case mode.
    TF_PesquisaGlobal5 dlg;
};

TEST_F(PesquisaGlobal5Test, ASearchThatFindsOneRowClosesAtOnceWithThatRow)
{
    WhenShown when(&dlg, [&] {
        type(QStringLiteral("BETA"));
        QTest::keyClick(dlg.Word_Search, Qt::Key_Return);
    });
    // Result column 1 is Código; field 2 (Razão Social) with comparison 1 (Iniciado) finds BETA as
    // the only row, so Enter closes at once and returns code 5.
    const vdb::Variant r = dlg.Open(kClientes, 1, 2, 1, pgWordSearch, QString());
    ASSERT_TRUE(when.ran());
    ASSERT_FALSE(r.isNullOrEmpty());
    EXPECT_EQ(r.toInt64(), 5);
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

TEST_F(PesquisaGlobal5Test, SeveralRowsStayListedWithTheFirstCurrentAndTheFocusInTheField)
{
    WhenShown when(&dlg, [&] {
        type(QStringLiteral("ACME"));
        QTest::keyClick(dlg.Word_Search, Qt::Key_Return);
        EXPECT_TRUE(dlg.isVisible());
        // Two matches keep the dialog open, both listed, with the first one current.
        EXPECT_EQ(columnTexts(dlg.DBGrid1, 1),
                  (QStringList{QStringLiteral("ACME LTDA"), QStringLiteral("ACME INDUSTRIA")}));
        EXPECT_EQ(dlg.DBGrid1->currentRow(), 0);
        // The silent abort skipped the move to the grid.
        EXPECT_EQ(dlg.focusWidget(), dlg.Word_Search);
        // The user goes down one row and confirms with Enter in the grid.
        dlg.DBGrid1->setFocus();
        // Down moves to ACME INDUSTRIA, so Enter in the grid returns code 6.
        QTest::keyClick(dlg.DBGrid1, Qt::Key_Down);
        QTest::keyClick(dlg.DBGrid1, Qt::Key_Return);
    });
    const vdb::Variant r = dlg.Open(kClientes, 1, 2, 1, pgWordSearch, QStringLiteral("Código"));
    ASSERT_TRUE(when.ran());
    EXPECT_EQ(r.toInt64(), 6);
    // No message box was raised on the way.
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

TEST_F(PesquisaGlobal5Test, ANameWithAnApostropheIsFoundWithEquals)
{
    WhenShown when(&dlg, [&] {
        // The fourth Open argument, 4, preselects the '=' comparison.
        EXPECT_EQ(dlg.ComboBox2->currentText(), QStringLiteral("="));
        // The apostrophe reaches the comparison intact: the exact name matches one row, code 2.
        type(QStringLiteral("O'BRIEN"));
        QTest::keyClick(dlg.Word_Search, Qt::Key_Return);
    });
    const vdb::Variant r = dlg.Open(kClientes, 1, 2, 4, pgWordSearch, QString());
    ASSERT_TRUE(when.ran());
    EXPECT_EQ(r.toInt64(), 2);
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

TEST_F(PesquisaGlobal5Test, TypedTextCannotChangeTheStatement)
{
    // Each string would alter the statement if it became SQL text; each must be compared as plain
    // text, matching no name and leaving the dialog open.
    const QStringList tentativas = {
        QStringLiteral("x' OR '1'='1"),
        QStringLiteral("'); DELETE FROM VELTO_FIN.CLIENTE; --"),
        QStringLiteral("' UNION SELECT 1, 2, 3, 4 FROM DUAL --"),
        QStringLiteral("\" OR 1=1 --"),
    };
    for (const QString& t : tentativas) {
        WhenShown when(&dlg, [&] {
            type(t);
            QTest::keyClick(dlg.Word_Search, Qt::Key_Return);
            EXPECT_EQ(dlg.DBGrid1->model()->rowCount(), 0) << t.toStdString();
            EXPECT_TRUE(dlg.isVisible());
            // Esc in the field closes with an empty result, so the next iteration starts a fresh
            // Open on the same dialog.
            QTest::keyClick(dlg.Word_Search, Qt::Key_Escape);
        });
        EXPECT_TRUE(dlg.Open(kClientes, 1, 2, 4, pgWordSearch, QString()).isNullOrEmpty());
        ASSERT_TRUE(when.ran());
    }
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    // Still six clients after every attempt, so no statement beyond the search ran.
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM VELTO_FIN.CLIENTE"), 6);
}

TEST_F(PesquisaGlobal5Test, UpperAndLowerModesMatchAccentedLettersInAnyCase)
{
    WhenShown when(&dlg, [&] {
        // Upper-case mode is the starting selection.
        ASSERT_TRUE(dlg.RadioMaiuscula->isChecked());
        // Typed in lower case with accents: both spellings of the name are found.
        type(QStringLiteral("josé"));
        QTest::keyClick(dlg.Word_Search, Qt::Key_Return);
        EXPECT_EQ(columnTexts(dlg.DBGrid1, 1),
                  (QStringList{QStringLiteral("JOSÉ DA SILVA"), QStringLiteral("josé pereira")}));
        // A city typed in lower case finds the upper-case ones too.
        dlg.ComboBox1->setCurrentIndex(dlg.ComboBox1->findText(QStringLiteral("Cidade")));
        type(QStringLiteral("são"));
        QTest::keyClick(dlg.Word_Search, Qt::Key_Return);
        EXPECT_EQ(columnTexts(dlg.DBGrid1, 2),
                  (QStringList{QStringLiteral("SÃO PAULO"), QStringLiteral("SÃO CARLOS"),
                               QStringLiteral("são josé")}));
        // Lower-case mode with the text typed in capitals: the same three.
        QTest::mouseClick(dlg.RadioMinuscula, Qt::LeftButton);
        type(QStringLiteral("SÃO"));
        QTest::keyClick(dlg.Word_Search, Qt::Key_Return);
        // Three rows again: lower-case mode also folds the typed capitals.
        EXPECT_EQ(dlg.DBGrid1->model()->rowCount(), 3);
        // Identical mode compares as typed: only the lower-case city is left, so the dialog
        // closes with it.
        QTest::mouseClick(dlg.RadioIdentico, Qt::LeftButton);
        type(QStringLiteral("são"));
        QTest::keyClick(dlg.Word_Search, Qt::Key_Return);
    });
    const vdb::Variant r =
        dlg.Open(kClientes, 1, 2, 1, pgWordSearch, QStringLiteral("Código"));
    ASSERT_TRUE(when.ran());
    // The lower-case city is the only row the identical search leaves, and it belongs to code 4.
    EXPECT_EQ(r.toInt64(), 4);
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

TEST_F(PesquisaGlobal5Test, RepeatedTitleClicksSortAscendingAndASearchKeepsTheSort)
{
    WhenShown when(&dlg, [&] {
        vui::DataGrid* grid = dlg.DBGrid1;
        // Two clicks on the same title both give ascending order; this dialog does not switch to
        // descending.
        for (int vez = 0; vez < 2; ++vez) {
            clickTitle(grid, 1);
            QStringList nomes = columnTexts(grid, 1);
            QStringList ordenados = nomes;
            std::sort(ordenados.begin(), ordenados.end());
            EXPECT_EQ(nomes.size(), 6);
            EXPECT_EQ(nomes, ordenados) << "click " << vez + 1;
            const QStringList linhas = sqlLines();
            // The marker appears once after each click, so a new ORDER BY replaces the old one
            // instead of piling up.
            EXPECT_EQ(linhas.count(QStringLiteral("/* Clausula ORDER BY */")), 1);
            EXPECT_EQ(linhas.last(), QStringLiteral("ORDER BY \"Razão Social\""));
        }
        // The sort stays for a search: ACME INDUSTRIA (6) now comes before ACME LTDA (1).
        type(QStringLiteral("acme"));
        QTest::keyClick(dlg.Word_Search, Qt::Key_Return);
        EXPECT_EQ(columnTexts(grid, 0), (QStringList{QStringLiteral("6"), QStringLiteral("1")}));
        // And a title click keeps the search.
        clickTitle(grid, 0);
        EXPECT_EQ(columnTexts(grid, 0), (QStringList{QStringLiteral("1"), QStringLiteral("6")}));
        // Esc in the grid closes with an empty result.
        QTest::keyClick(grid, Qt::Key_Escape);
    });
    EXPECT_TRUE(dlg.Open(kClientes, 1, 2, 1, pgWordSearch, QString()).isNullOrEmpty());
    ASSERT_TRUE(when.ran());
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

TEST_F(PesquisaGlobal5Test, OkOnAnEmptyGridReturnsNull)
{
    WhenShown when(&dlg, [&] {
        type(QStringLiteral("ZZZ"));
        QTest::keyClick(dlg.Word_Search, Qt::Key_Return);
        EXPECT_EQ(dlg.DBGrid1->model()->rowCount(), 0);
        ASSERT_TRUE(dlg.isVisible());
        QTest::mouseClick(dlg.B_OK, Qt::LeftButton);
    });
    const vdb::Variant r = dlg.Open(kClientes, 1, 2, 1, pgWordSearch, QString());
    ASSERT_TRUE(when.ran());
    // OK with nothing listed gives a null Variant, not merely an empty one.
    EXPECT_TRUE(r.isNull());
}

// One way of closing the dialog, and whether it hands back the current row.
struct FechamentoCase {
    const char* name;
    std::function<void(TF_PesquisaGlobal5&)> acao;
    bool valor;  // true: the current row's value comes back
};
// Makes gtest print the case name, instead of the struct's bytes, in failure messages.
void PrintTo(const FechamentoCase& c, std::ostream* os) { *os << c.name; }

class PesquisaGlobal5CloseTest : public PesquisaGlobal5Test,
                                 public ::testing::WithParamInterface<FechamentoCase> {};

TEST_P(PesquisaGlobal5CloseTest, ReturnsTheRowOnlyAfterOk)
{
    WhenShown when(&dlg, [&] {
        QTest::keyClick(dlg.DBGrid1, Qt::Key_Down);  // second row: code 2
        // Every case starts with the second row current, so the cases differ only in how the
        // dialog is closed.
        GetParam().acao(dlg);
    });
    const vdb::Variant r =
        dlg.Open(kClientes, 1, 2, 1, pgWordSearch, QStringLiteral("Código"));
    ASSERT_TRUE(when.ran());
    // Confirming closes return code 2; cancelling closes, including closing the window, return
    // null.
    if (GetParam().valor)
        EXPECT_EQ(r.toInt64(), 2);
    else
        EXPECT_TRUE(r.isNull());
}

// The double click lands on grid row 1, the same second row the Down key chose; the last lambda
// names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Ways, PesquisaGlobal5CloseTest,
    ::testing::Values(
        FechamentoCase{"OkButton", [](auto& d) { QTest::mouseClick(d.B_OK, Qt::LeftButton); },
                       true},
        FechamentoCase{"EnterInGrid", [](auto& d) { QTest::keyClick(d.DBGrid1, Qt::Key_Return); },
                       true},
        FechamentoCase{"EnterInFieldList",
                       [](auto& d) { QTest::keyClick(d.ComboBox1, Qt::Key_Return); }, true},
        FechamentoCase{"DoubleClick", [](auto& d) { doubleClickCell(d.DBGrid1, 1, 1); }, true},
        FechamentoCase{"CancelButton",
                       [](auto& d) { QTest::mouseClick(d.B_Cancela, Qt::LeftButton); }, false},
        FechamentoCase{"EscInGrid", [](auto& d) { QTest::keyClick(d.DBGrid1, Qt::Key_Escape); },
                       false},
        FechamentoCase{"EscInField",
                       [](auto& d) { QTest::keyClick(d.Word_Search, Qt::Key_Escape); }, false},
        FechamentoCase{"WindowClosed", [](auto& d) { d.close(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PesquisaGlobal5Test, F3RunsTheSearchFromTheGrid)
{
    WhenShown when(&dlg, [&] {
        type(QStringLiteral("CURI"));
        dlg.ComboBox1->setCurrentIndex(dlg.ComboBox1->findText(QStringLiteral("Cidade")));
        // F3 pressed in the grid runs the search on the chosen field; CURI in Cidade leaves one
        // row, so the dialog closes and returns column 2, the name.
        QTest::keyClick(dlg.DBGrid1, Qt::Key_F3);
    });
    const vdb::Variant r = dlg.Open(kClientes, 2, 2, 1, pgWordSearch, QString());
    ASSERT_TRUE(when.ran());
    EXPECT_EQ(QString::fromStdString(r.toString()), QStringLiteral("O'BRIEN"));
}

TEST_F(PesquisaGlobal5Test, TheLocateButtonIsEnabledOnlyWithText)
{
    WhenShown when(&dlg, [&] {
        // An empty field disables Localiza; typing enables it, and its click runs the search as
        // Enter does.
        type(QString());
        EXPECT_FALSE(dlg.B_Localiza->isEnabled());
        QTest::keyClicks(dlg.Word_Search, QStringLiteral("RIO"));
        EXPECT_TRUE(dlg.B_Localiza->isEnabled());
        QTest::mouseClick(dlg.B_Localiza, Qt::LeftButton);
    });
    // Result column 1 with field 3 (Cidade): RIO leaves one client, code 5.
    const vdb::Variant r = dlg.Open(kClientes, 1, 3, 1, pgWordSearch, QString());
    ASSERT_TRUE(when.ran());
    EXPECT_EQ(r.toInt64(), 5);
}

TEST_F(PesquisaGlobal5Test, TheSearchTextAndCaseModeStayForTheNextCall)
{
    WhenShown first(&dlg, [&] {
        type(QStringLiteral("acme"));
        QTest::mouseClick(dlg.RadioMinuscula, Qt::LeftButton);
        QTest::keyClick(dlg.Word_Search, Qt::Key_Return);
        EXPECT_EQ(dlg.DBGrid1->model()->rowCount(), 2);
        QTest::keyClick(dlg.DBGrid1, Qt::Key_Escape);
    });
    // First call: Esc closes, but the typed text and the lower-case mode stay on the dialog.
    dlg.Open(kClientes, 1, 2, 1, pgWordSearch, QString());
    ASSERT_TRUE(first.ran());

    WhenShown second(&dlg, [&] {
        EXPECT_EQ(dlg.Word_Search->text(), QStringLiteral("acme"));
        EXPECT_EQ(dlg.Word_Search->selectedText(), QStringLiteral("acme"));
        EXPECT_EQ(dlg.focusWidget(), dlg.Word_Search);
        EXPECT_TRUE(dlg.RadioMinuscula->isChecked());
        // The new call starts with the new query, unfiltered, and its own preselections.
        EXPECT_EQ(dlg.DBGrid1->model()->rowCount(), 3);
        // Field 2 and comparison 3 of this call preselect NOME and Contendo.
        EXPECT_EQ(dlg.ComboBox1->currentText(), QStringLiteral("NOME"));
        EXPECT_EQ(dlg.ComboBox2->currentText(), QStringLiteral("Contendo"));
        // Typing replaces the kept text.
        QTest::keyClicks(dlg.Word_Search, QStringLiteral("caixa"));
        QTest::keyClick(dlg.Word_Search, Qt::Key_Return);
    });
    const vdb::Variant r =
        dlg.Open(QStringLiteral("SELECT CODIGO_BANCO, NOME FROM VELTO_FIN.BANCO"), 1, 2, 3,
                 pgWordSearch, QString());
    ASSERT_TRUE(second.ran());
    // The selected 'acme' was replaced by 'caixa', which finds one bank, code 3, so the dialog
    // closed with it.
    EXPECT_EQ(r.toInt64(), 3);
}

TEST_F(PesquisaGlobal5Test, GridOnlyStyleHidesTheSearchAndStartsInTheGrid)
{
    WhenShown when(&dlg, [&] {
        // pgSingle hides the search panel and Localiza, disables Pesquisar1 and starts the focus
        // in the grid.
        EXPECT_FALSE(dlg.Panel1->isVisible());
        EXPECT_FALSE(dlg.B_Localiza->isVisible());
        EXPECT_FALSE(dlg.Pesquisar1->isEnabled());
        EXPECT_EQ(dlg.focusWidget(), dlg.DBGrid1);
        QTest::keyClick(dlg.DBGrid1, Qt::Key_F3);  // nothing to search with
        EXPECT_EQ(dlg.DBGrid1->model()->rowCount(), 3);
        // Ctrl+End goes to the last bank; Enter returns column 2 of that row, CAIXA.
        QTest::keyClick(dlg.DBGrid1, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(dlg.DBGrid1, Qt::Key_Return);
    });
    const vdb::Variant r =
        dlg.Open(QStringLiteral("SELECT CODIGO_BANCO, NOME FROM VELTO_FIN.BANCO"), 2, 1, 1,
                 pgSingle, QStringLiteral("CODIGO_BANCO"));
    ASSERT_TRUE(when.ran());
    EXPECT_EQ(QString::fromStdString(r.toString()), QStringLiteral("CAIXA"));
}

TEST_F(PesquisaGlobal5Test, RowIdIsNeitherShownNorOfferedButCanBeReturned)
{
    int64_t esperado = 0;
    WhenShown when(&dlg, [&] {
        // Collects the field list to show that ROWID is left out of it.
        QStringList campos;
        for (int i = 0; i < dlg.ComboBox1->count(); ++i)
            campos.append(dlg.ComboBox1->itemText(i));
        EXPECT_EQ(campos, (QStringList{QStringLiteral("CODIGO_BANCO"), QStringLiteral("NOME")}));
        EXPECT_EQ(dlg.ComboBox1->currentText(), QStringLiteral("CODIGO_BANCO"));
        EXPECT_EQ(dlg.DBGrid1->model()->columnCount(), 2);
        EXPECT_EQ(dlg.DBGrid1->columnFieldName(0), QStringLiteral("CODIGO_BANCO"));
        // The second row's ROWID, read from query column 0, which the grid does not show.
        esperado = dlg.Query->cellVariant(1, 0).toInt64();
        type(QStringLiteral("2"));
        QTest::keyClick(dlg.Word_Search, Qt::Key_Return);
    });
    const vdb::Variant r = dlg.Open(
        QStringLiteral("SELECT ROWID, CODIGO_BANCO, NOME FROM VELTO_FIN.BANCO"), 1, 2, 1,
        pgWordSearch, QStringLiteral("CODIGO_BANCO"));
    ASSERT_TRUE(when.ran());
    EXPECT_NE(esperado, 0);
    // Result column 1 counts from the SELECT, so the ROWID comes back even though the grid and
    // field list skip it; searching 2 on CODIGO_BANCO leaves that single row.
    EXPECT_EQ(r.toInt64(), esperado);
}

// Oracle identifiers cannot hold a double quote (the doubling is covered with the SQL pieces);
// an alias with spaces, accents and an apostrophe goes through the quoting as it is.
TEST_F(PesquisaGlobal5Test, AnAliasWithSpacesAccentsAndAnApostropheIsSearchedAndSorted)
{
    WhenShown when(&dlg, [&] {
        // Sorts on the quoted alias first, then searches on it; both pass through its quoting
        // without an error.
        clickTitle(dlg.DBGrid1, 1);
        type(QStringLiteral("beta"));
        QTest::keyClick(dlg.Word_Search, Qt::Key_Return);
    });
    const vdb::Variant r = dlg.Open(
        QStringLiteral("SELECT CODIGO_CLIENTE, RAZAO_SOCIAL AS \"Razão d'Social\" "
                       "FROM VELTO_FIN.CLIENTE"),
        2, 2, 1, pgWordSearch, QString());
    ASSERT_TRUE(when.ran());
    // Result column 2 returns the value under the alias.
    EXPECT_EQ(QString::fromStdString(r.toString()), QStringLiteral("BETA COMERCIO"));
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

// Open's field and comparison positions, and the texts they should preselect.
struct PreselecaoCase {
    const char* name;
    int defaultField;
    int defaultOperator;
    const char* campo;
    const char* comparacao;
};
void PrintTo(const PreselecaoCase& c, std::ostream* os) { *os << c.name; }

class PesquisaGlobal5PreselectTest : public PesquisaGlobal5Test,
                                     public ::testing::WithParamInterface<PreselecaoCase> {};

TEST_P(PesquisaGlobal5PreselectTest, PositionsCountFromOne)
{
    const PreselecaoCase& c = GetParam();
    WhenShown when(&dlg, [&] {
        EXPECT_EQ(dlg.ComboBox1->currentText(), QString::fromUtf8(c.campo));
        EXPECT_EQ(dlg.ComboBox2->currentText(), QString::fromUtf8(c.comparacao));
        QTest::keyClick(dlg.Word_Search, Qt::Key_Escape);
    });
    // Esc closes at once, so each case checks only the preselection.
    dlg.Open(kClientes, 1, c.defaultField, c.defaultOperator, pgWordSearch, QString());
    ASSERT_TRUE(when.ran());
}

// Positions count from one: field 1 is Código, comparison 1 is Iniciado, 3 is Contendo and 9 is
// the last one, '<>'.
INSTANTIATE_TEST_SUITE_P(
    CallSites, PesquisaGlobal5PreselectTest,
    ::testing::Values(PreselecaoCase{"FirstStarting", 1, 1, "Código", "Iniciado"},
                      PreselecaoCase{"SecondStarting", 2, 1, "Razão Social", "Iniciado"},
                      PreselecaoCase{"FirstContaining", 1, 3, "Código", "Contendo"},
                      PreselecaoCase{"SecondContaining", 2, 3, "Razão Social", "Contendo"},
                      PreselecaoCase{"LastOperator", 3, 9, "Cidade", "<>"},
                      // Positions outside the lists fall back to the first entry.
                      PreselecaoCase{"OutOfRange", 9, 0, "Código", "Iniciado"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PesquisaGlobal5Test, AnInvalidCallThrowsAClearErrorWithoutShowing)
{
    // Rejects if the dialog ever shows; the final check expects that it never does.
    WhenShown when(&dlg, [&] { dlg.reject(); });
    // An unknown table makes Open throw EngineError.
    EXPECT_THROW(dlg.Open(QStringLiteral("SELECT NADA FROM VELTO_FIN.NAO_EXISTE"), 1, 1, 1,
                          pgWordSearch, QString()),
                 vdb::EngineError);
    try {
        // Column 7 of a four-column SELECT throws, and the message names the bad position.
        dlg.Open(kClientes, 7, 1, 1, pgWordSearch, QString());
        ADD_FAILURE() << "a result column outside the SELECT was accepted";
    } catch (const vdb::EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("7"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(when.ran());
    // After both failures the query is left closed.
    EXPECT_FALSE(dlg.Query->active());
}

}  // namespace
