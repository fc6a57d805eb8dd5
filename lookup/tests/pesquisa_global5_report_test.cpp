// TF_PesquisaGlobal5Report: single and multiple selection, the situation boxes, the ticks kept
// in memory, the red drawing of inactive rows, the limits of the caller's SELECT and the reset
// of the parameters after every use.
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "db/query.h"
#include "f_pesquisaglobal5report.h"
#include "lookup_check_grid.h"
#include "lookup_check_model.h"
#include "lookup_fixture.h"

using namespace lookup_test;

namespace {

// Four species with their ATIVO flag; CHEQUE (30) is the only inactive one, so a list of only the
// active ones holds 10, 20 and 40.
const char* kEspecies =
    "SELECT CODIGO_ESPECIE, DESCRICAO, ATIVO FROM VELTO_FIN.ESPECIE ORDER BY CODIGO_ESPECIE";
// SEL comes ticked for BOLETO (20).
const char* kEspeciesMarcaveis =
    "SELECT CASE WHEN CODIGO_ESPECIE = 20 THEN 1 ELSE 0 END AS SEL, CODIGO_ESPECIE, DESCRICAO, "
    "ATIVO FROM VELTO_FIN.ESPECIE ORDER BY CODIGO_ESPECIE";

// The tests fill parametrosPesquisa before each Open and afterwards check that Open put it back to
// the values expectReset lists.
class PesquisaGlobal5ReportTest : public LookupTest {
protected:
    // Sets only the SQL, the result field and the multi-select flag; every other parameter keeps
    // whatever the dialog holds at that moment.
    void prepare(const char* sql, bool multipla, int resultField = 1)
    {
        dlg.parametrosPesquisa.Sql = QString::fromUtf8(sql);
        dlg.parametrosPesquisa.ResultField = vdb::Variant::fromInt32(resultField);
        dlg.parametrosPesquisa.utilizaMultiplasSelecao = multipla;
    }
    // Select-all and Delete empty the box first, so each search uses only the new text.
    void type(const QString& text)
    {
        dlg.Word_Search->selectAll();
        QTest::keyClick(dlg.Word_Search, Qt::Key_Delete);
        typeText(dlg.Word_Search, text);
    }
    // Ticks are read from the grid's check model rather than from the query's rows.
    lookup::LookupCheckModel* model() const { return dlg.cxGrid1->checkModel(); }
    // Column 1 shows the first field after SEL in both selections.
    QStringList codes() const { return columnTexts(dlg.cxGrid1, 1); }
    // The tick of every listed row from top to bottom, e.g. {0, 1, 0} when only BOLETO is ticked
    // among 10, 20 and 40.
    QList<int> ticks() const
    {
        QList<int> out;
        for (int r = 0; r < model()->rowCount(); ++r)
            out.append(model()->tick(r));
        return out;
    }
    // The values Open must leave behind after a confirm, a cancel or a refusal alike: empty SQL,
    // result field 1, default field 2, operator 3, no flag name, word-search style and single
    // selection.
    void expectReset() const
    {
        const TParametrosPesquisa& p = dlg.parametrosPesquisa;
        EXPECT_TRUE(p.Sql.isEmpty());
        EXPECT_EQ(p.ResultField.toInt32(), 1);
        EXPECT_EQ(p.DefaultField.toInt32(), 2);
        EXPECT_EQ(p.DefaultOperator.toInt32(), 3);
        EXPECT_TRUE(p.nomeCampoAtivo.isEmpty());
        EXPECT_EQ(p.Style, pgWordSearch);
        EXPECT_FALSE(p.utilizaMultiplasSelecao);
    }
    // Clicks the centre of a row's tick cell in column 0, the way a user toggles its box.
    void clickTick(int row)
    {
        const QRect rect = dlg.cxGrid1->visualRect(model()->index(row, 0));
        QTest::mouseClick(dlg.cxGrid1->viewport(), Qt::LeftButton, {}, rect.center());
    }

    TF_PesquisaGlobal5Report dlg;
};

// Single selection hides columns 0, 3 and 10 and offers only CODIGO_ESPECIE and DESCRICAO as
// search fields, with default field 2 picking DESCRICAO; Down from row 0 then Return returns
// BOLETO's code as a one-item list.
TEST_F(PesquisaGlobal5ReportTest, SingleSelectionOpensOnTheActiveRowsAndReturnsTheCurrentOne)
{
    prepare(kEspecies, false);
    WhenShown when(&dlg, [&] {
        EXPECT_TRUE(dlg.pnlAtivo->isVisible());
        EXPECT_FALSE(dlg.pnlMultiplasSelecao->isVisible());
        EXPECT_TRUE(dlg.cxGrid1->isColumnHidden(0));
        EXPECT_TRUE(dlg.cxGrid1->isColumnHidden(10));
        EXPECT_FALSE(dlg.cxGrid1->isColumnHidden(2));
        EXPECT_TRUE(dlg.cxGrid1->isColumnHidden(3)) << "the active flag is not shown";
        QStringList campos;
        for (int i = 0; i < dlg.ComboBox1->count(); ++i)
            campos.append(dlg.ComboBox1->itemText(i));
        EXPECT_EQ(campos, (QStringList{QStringLiteral("CODIGO_ESPECIE"), QStringLiteral("DESCRICAO")}));
        EXPECT_EQ(dlg.ComboBox1->currentText(), QStringLiteral("DESCRICAO"));
        EXPECT_EQ(dlg.ComboBox2->currentText(), QStringLiteral("Contendo"));
        EXPECT_EQ(codes(), (QStringList{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("40")}));
        EXPECT_EQ(dlg.focusWidget(), dlg.Word_Search);
        dlg.cxGrid1->setFocus();
        QTest::keyClick(dlg.cxGrid1, Qt::Key_Down);
        QTest::keyClick(dlg.cxGrid1, Qt::Key_Return);
    });
    const auto r = dlg.Open();
    ASSERT_TRUE(when.ran());
    ASSERT_TRUE(r.has_value()) << dlg.lastError().toStdString();
    EXPECT_EQ(*r, QStringList{QStringLiteral("20")});
    expectReset();
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

// Unticking Ativos leaves both boxes clear, so one information box with OK appears and the three
// rows stay; ticking Inativos then lists only CHEQUE, and that single row closes the dialog with
// code 30.
TEST_F(PesquisaGlobal5ReportTest, BothSituationBoxesUntickedShowTheMessageAndDoNotSearch)
{
    prepare(kEspecies, false);
    WhenShown when(&dlg, [&] {
        QTest::mouseClick(dlg.chkAtivos, Qt::LeftButton);
        ASSERT_EQ(boxes().size(), 1);
        EXPECT_EQ(boxes().at(0).text,
                  QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        EXPECT_EQ(boxes().at(0).type, vui::DlgType::Information);
        EXPECT_EQ(boxes().at(0).buttons, vui::DlgButtons::Ok);
        EXPECT_EQ(model()->rowCount(), 3) << "the list stays as it was";
        // Only the inactive ones: a single row, so the dialog closes with it.
        QTest::mouseClick(dlg.chkInativos, Qt::LeftButton);
    });
    const auto r = dlg.Open();
    ASSERT_TRUE(when.ran());
    ASSERT_TRUE(r.has_value()) << dlg.lastError().toStdString();
    EXPECT_EQ(*r, QStringList{QStringLiteral("30")});
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

// Counts clearly red pixels (red above 150, green and blue below 100) inside the rectangle, whose
// right and bottom edges are taken as inclusive, as QRect defines them.
int redPixels(const QImage& image, const QRect& rect)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 100 && c.blue() < 100)
                ++n;
        }
    return n;
}

// With both boxes ticked all four codes are listed with row 0 current; cellColors gives red text
// for inactive CHEQUE, black for an active row, and a dark blue background with white text for the
// current row, and the grab checks that only CHEQUE's row paints red pixels.
TEST_F(PesquisaGlobal5ReportTest, BothBoxesTickedListEveryRowWithTheInactiveOnesInRed)
{
    prepare(kEspecies, false);
    WhenShown when(&dlg, [&] {
        QTest::mouseClick(dlg.chkInativos, Qt::LeftButton);
        ASSERT_EQ(codes(), (QStringList{QStringLiteral("10"), QStringLiteral("20"),
                                        QStringLiteral("30"), QStringLiteral("40")}));
        ASSERT_EQ(dlg.cxGrid1->currentRow(), 0);
        QColor fundo, texto;
        dlg.cxGrid1->cellColors(model()->index(2, 1), fundo, texto);  // CHEQUE, inactive
        EXPECT_EQ(texto, QColor(Qt::red));
        dlg.cxGrid1->cellColors(model()->index(1, 1), fundo, texto);  // BOLETO, active
        EXPECT_EQ(texto, QColor(Qt::black));
        dlg.cxGrid1->cellColors(model()->index(0, 2), fundo, texto);  // the current row
        EXPECT_EQ(fundo, QColor(10, 36, 106));
        EXPECT_EQ(texto, QColor(Qt::white));

        // And so they are painted.
        const QImage tela = dlg.cxGrid1->viewport()->grab().toImage();
        // A row's area across the two shown data columns 1 and 2; column 3, the flag, is hidden.
        auto linha = [&](int r) {
            return dlg.cxGrid1->visualRect(model()->index(r, 1))
                .united(dlg.cxGrid1->visualRect(model()->index(r, 2)));
        };
        EXPECT_GT(redPixels(tela, linha(2)), 0);
        EXPECT_EQ(redPixels(tela, linha(1)), 0);
        EXPECT_EQ(redPixels(tela, linha(3)), 0);
        QTest::keyClick(dlg.cxGrid1, Qt::Key_Escape);
    });
    EXPECT_FALSE(dlg.Open().has_value());
    ASSERT_TRUE(when.ran());
    expectReset();
}

// Multiple selection shows the tick column with an empty title and starts from SEL, so only 20 is
// ticked; clicking 40, Space on 20 and clicking 10 gives {1, 0, 1}, and OK returns 10 and 40 in
// query order rather than in click order.
TEST_F(PesquisaGlobal5ReportTest, MultipleSelectionReturnsTheTickedRowsInQueryOrder)
{
    prepare(kEspeciesMarcaveis, true);
    WhenShown when(&dlg, [&] {
        EXPECT_TRUE(dlg.pnlMultiplasSelecao->isVisible());
        EXPECT_FALSE(dlg.cxGrid1->isColumnHidden(0));
        EXPECT_TRUE(model()->headerData(0, Qt::Horizontal).toString().isEmpty());
        QStringList campos;
        for (int i = 0; i < dlg.ComboBox1->count(); ++i)
            campos.append(dlg.ComboBox1->itemText(i));
        EXPECT_EQ(campos, (QStringList{QStringLiteral("CODIGO_ESPECIE"), QStringLiteral("DESCRICAO")}));
        ASSERT_EQ(codes(), (QStringList{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("40")}));
        EXPECT_EQ(ticks(), (QList<int>{0, 1, 0}));
        // A click on the box of CARTEIRA, then the space bar on BOLETO to untick it.
        clickTick(2);
        dlg.cxGrid1->setFocus();
        dlg.cxGrid1->setCurrentRow(1);
        QTest::keyClick(dlg.cxGrid1, Qt::Key_Space);
        clickTick(0);
        EXPECT_EQ(ticks(), (QList<int>{1, 0, 1}));
        QTest::mouseClick(dlg.B_OK, Qt::LeftButton);
    });
    const auto r = dlg.Open();
    ASSERT_TRUE(when.ran());
    ASSERT_TRUE(r.has_value()) << dlg.lastError().toStdString();
    EXPECT_EQ(*r, (QStringList{QStringLiteral("10"), QStringLiteral("40")}));
    expectReset();
}

// With all four rows listed, clicking 40 adds to BOLETO's tick, giving {0, 1, 0, 1}; two inverts
// give that back, select-all and clear-all set every tick, none of these moves the current row off
// 2, and Return with nothing ticked yields an empty list rather than none.
TEST_F(PesquisaGlobal5ReportTest, TickCommandsAndInvertingTwiceGivesTheTicksBack)
{
    prepare(kEspeciesMarcaveis, true);
    WhenShown when(&dlg, [&] {
        QTest::mouseClick(dlg.chkInativos, Qt::LeftButton);  // all four rows
        dlg.cxGrid1->setCurrentRow(2);
        clickTick(3);
        dlg.cxGrid1->setCurrentRow(2);
        const QList<int> antes = ticks();
        ASSERT_EQ(antes, (QList<int>{0, 1, 0, 1}));
        QTest::mouseClick(dlg.b_InverterSelecao, Qt::LeftButton);
        EXPECT_EQ(ticks(), (QList<int>{1, 0, 1, 0}));
        QTest::mouseClick(dlg.b_InverterSelecao, Qt::LeftButton);
        EXPECT_EQ(ticks(), antes);
        EXPECT_EQ(dlg.cxGrid1->currentRow(), 2);
        QTest::mouseClick(dlg.b_SelecionarTodos, Qt::LeftButton);
        EXPECT_EQ(ticks(), (QList<int>{1, 1, 1, 1}));
        QTest::mouseClick(dlg.b_DesmarcarTodos, Qt::LeftButton);
        EXPECT_EQ(ticks(), (QList<int>{0, 0, 0, 0}));
        EXPECT_EQ(dlg.cxGrid1->currentRow(), 2);
        // Nothing ticked among several rows: OK returns an empty list.
        QTest::keyClick(dlg.cxGrid1, Qt::Key_Return);
    });
    const auto r = dlg.Open();
    ASSERT_TRUE(when.ran());
    ASSERT_TRUE(r.has_value()) << dlg.lastError().toStdString();
    EXPECT_TRUE(r->isEmpty());
}

// "ZZZ" matches no species; the tick commands on the empty model must neither raise a failure nor
// add rows, and Escape makes Open return none.
TEST_F(PesquisaGlobal5ReportTest, TickCommandsOnAnEmptyListDoNothing)
{
    prepare(kEspeciesMarcaveis, true);
    WhenShown when(&dlg, [&] {
        type(QStringLiteral("ZZZ"));
        QTest::keyClick(dlg.Word_Search, Qt::Key_Return);
        ASSERT_EQ(model()->rowCount(), 0);
        QTest::mouseClick(dlg.b_SelecionarTodos, Qt::LeftButton);
        QTest::mouseClick(dlg.b_InverterSelecao, Qt::LeftButton);
        EXPECT_EQ(model()->rowCount(), 0);
        QTest::keyClick(dlg.Word_Search, Qt::Key_Escape);
    });
    EXPECT_FALSE(dlg.Open().has_value());
    ASSERT_TRUE(when.ran());
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

// "carteira" matches only CARTEIRA, whose SEL is 0; that single row is returned all the same and
// closes the dialog, since WhenShown would fail the test if it stayed open.
TEST_F(PesquisaGlobal5ReportTest, OneRowInMultipleSelectionIsReturnedEvenUnticked)
{
    prepare(kEspeciesMarcaveis, true);
    WhenShown when(&dlg, [&] {
        type(QStringLiteral("carteira"));
        QTest::keyClick(dlg.Word_Search, Qt::Key_Return);
    });
    const auto r = dlg.Open();
    ASSERT_TRUE(when.ran());
    ASSERT_TRUE(r.has_value()) << dlg.lastError().toStdString();
    EXPECT_EQ(*r, QStringList{QStringLiteral("40")});
}

// Result field 2 returns the description rather than the code; WhenShown's steps must never run,
// because the dialog closes before its modal loop reaches them.
TEST_F(PesquisaGlobal5ReportTest, OneMatchingRowClosesTheDialogAsItOpens)
{
    // The search text is kept from the last use; the show's own search finds one row.
    dlg.Word_Search->setText(QStringLiteral("dupli"));
    prepare(kEspecies, false, 2);
    WhenShown when(&dlg, [&] { ADD_FAILURE() << "the dialog should have closed by itself"; });
    const auto r = dlg.Open();
    ASSERT_TRUE(r.has_value()) << dlg.lastError().toStdString();
    EXPECT_EQ(*r, QStringList{QStringLiteral("DUPLICATA")});
    EXPECT_FALSE(dlg.isVisible());
    expectReset();
}

// The double-click on CARTEIRA's description cell ticks it and confirms, so the result holds
// BOLETO, ticked by SEL, and CARTEIRA, in query order.
TEST_F(PesquisaGlobal5ReportTest, DoubleClickTicksTheRowAndConfirms)
{
    prepare(kEspeciesMarcaveis, true);
    WhenShown when(&dlg, [&] { doubleClickCell(dlg.cxGrid1, 2, 2); });
    const auto r = dlg.Open();
    ASSERT_TRUE(when.ran());
    ASSERT_TRUE(r.has_value()) << dlg.lastError().toStdString();
    // The click on the cell did not touch the tick; the double click ticked CARTEIRA.
    EXPECT_EQ(*r, (QStringList{QStringLiteral("20"), QStringLiteral("40")}));
}

// With operator 4 ("=") on the default field RAZAO_SOCIAL, the lower-case o'brien still finds
// client 2, so the match ignores the case of the typed text and the apostrophe stays inside the
// value.
TEST_F(PesquisaGlobal5ReportTest, ANameWithAnApostropheIsFound)
{
    prepare("SELECT CODIGO_CLIENTE, RAZAO_SOCIAL, ATIVO FROM VELTO_FIN.CLIENTE", false);
    dlg.parametrosPesquisa.DefaultOperator = vdb::Variant::fromInt32(4);  // "="
    WhenShown when(&dlg, [&] {
        type(QStringLiteral("o'brien"));
        QTest::keyClick(dlg.Word_Search, Qt::Key_Return);
    });
    const auto r = dlg.Open();
    ASSERT_TRUE(when.ran());
    ASSERT_TRUE(r.has_value()) << dlg.lastError().toStdString();
    EXPECT_EQ(*r, QStringList{QStringLiteral("2")});
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

// On the first use the flag name is given, search field 1 opens on CODIGO_ESPECIE and result field
// 2 returns CHEQUE's description once only the inactive box is left; on the next show the boxes
// are back to Ativos only with three rows, and Cancel returns none.
TEST_F(PesquisaGlobal5ReportTest, CancelResetsTheParametersAndTheBoxesComeBackOnTheNextShow)
{
    prepare(kEspeciesMarcaveis, true, 2);
    dlg.parametrosPesquisa.nomeCampoAtivo = QStringLiteral("ativo");
    dlg.parametrosPesquisa.DefaultField = vdb::Variant::fromInt32(1);
    WhenShown first(&dlg, [&] {
        EXPECT_EQ(dlg.ComboBox1->currentText(), QStringLiteral("CODIGO_ESPECIE"));
        QTest::mouseClick(dlg.chkInativos, Qt::LeftButton);
        QTest::mouseClick(dlg.chkAtivos, Qt::LeftButton);  // only the inactive: closes
    });
    auto r = dlg.Open();
    ASSERT_TRUE(first.ran());
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, QStringList{QStringLiteral("CHEQUE")});

    prepare(kEspecies, false);
    WhenShown second(&dlg, [&] {
        EXPECT_TRUE(dlg.chkAtivos->isChecked());
        EXPECT_FALSE(dlg.chkInativos->isChecked());
        EXPECT_EQ(model()->rowCount(), 3);
        QTest::mouseClick(dlg.B_Cancela, Qt::LeftButton);
    });
    EXPECT_FALSE(dlg.Open().has_value());
    ASSERT_TRUE(second.ran());
    expectReset();
}

// Caller parameters that Open must refuse before it shows anything.
struct FalhaCase {
    const char* name;
    const char* sql;
    bool multipla;
    const char* nomeCampoAtivo;
};
void PrintTo(const FalhaCase& c, std::ostream* os) { *os << c.name; }

class PesquisaGlobal5ReportFailureTest : public PesquisaGlobal5ReportTest,
                                         public ::testing::WithParamInterface<FalhaCase> {};

// Each refusal returns none, leaves a message in lastError, leaves the query closed and restores
// the defaults, without a message box or a reported failure; the rejecting steps could only run if
// the dialog were shown.
TEST_P(PesquisaGlobal5ReportFailureTest, ReturnsNoneWithoutShowingAndResets)
{
    const FalhaCase& c = GetParam();
    prepare(c.sql, c.multipla);
    dlg.parametrosPesquisa.nomeCampoAtivo = QString::fromUtf8(c.nomeCampoAtivo);
    WhenShown when(&dlg, [&] { dlg.reject(); });
    EXPECT_FALSE(dlg.Open().has_value());
    EXPECT_FALSE(when.ran());
    EXPECT_FALSE(dlg.lastError().isEmpty());
    EXPECT_FALSE(dlg.Query->active());
    expectReset();
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

// Besides text that is invalid, empty or not a SELECT, the refused shapes are eleven data columns
// with or without SEL, multiple selection without SEL, and a named flag field that the result
// lacks.
INSTANTIATE_TEST_SUITE_P(
    Callers, PesquisaGlobal5ReportFailureTest,
    ::testing::Values(
        FalhaCase{"InvalidSql", "SELECT NADA FROM VELTO_FIN.NAO_EXISTE", false, ""},
        FalhaCase{"NotASelect", "DELETE FROM VELTO_FIN.ESPECIE", false, ""},
        FalhaCase{"EmptySql", "", false, ""},
        // SEL and eleven more columns: one past the hidden active-flag column.
        FalhaCase{"TooManyColumnsMultiple",
                  "SELECT 0 AS SEL, 1 AS C1, 2 AS C2, 3 AS C3, 4 AS C4, 5 AS C5, 6 AS C6, "
                  "7 AS C7, 8 AS C8, 9 AS C9, 10 AS C10, 11 AS C11 FROM DUAL",
                  true, ""},
        FalhaCase{"TooManyColumnsSingle",
                  "SELECT 1 AS C1, 2 AS C2, 3 AS C3, 4 AS C4, 5 AS C5, 6 AS C6, 7 AS C7, "
                  "8 AS C8, 9 AS C9, 10 AS C10, 11 AS C11 FROM DUAL",
                  false, ""},
        FalhaCase{"MultipleWithoutSel", "SELECT CODIGO_BANCO, NOME FROM VELTO_FIN.BANCO", true,
                  ""},
        FalhaCase{"NamedFlagMissing", "SELECT CODIGO_BANCO, NOME FROM VELTO_FIN.BANCO", false,
                  "SITUACAO"}),
    [](const auto& info) { return std::string(info.param.name); });

// SEL plus ten data columns is still accepted; the single row closes the dialog at once, and
// result field 10 returns C10's value, 10, because fields are counted after SEL.
TEST_F(PesquisaGlobal5ReportTest, TenColumnsBesideSelStillOpen)
{
    prepare("SELECT 0 AS SEL, 1 AS C1, 2 AS C2, 3 AS C3, 4 AS C4, 5 AS C5, 6 AS C6, 7 AS C7, "
            "8 AS C8, 9 AS C9, 10 AS C10 FROM DUAL",
            true, 10);
    WhenShown when(&dlg, [&] { ADD_FAILURE() << "one row closes the dialog as it opens"; });
    const auto r = dlg.Open();
    ASSERT_TRUE(r.has_value()) << dlg.lastError().toStdString();
    EXPECT_EQ(*r, QStringList{QStringLiteral("10")});
}

// No flag name is given; the dialog takes ATIVO from the SELECT even with DESCRICAO_ATIVO beside
// it, shows the panel and lists the three active species.
TEST_F(PesquisaGlobal5ReportTest, AtivoAnywhereInTheTextBringsTheSituationBoxes)
{
    prepare("SELECT CODIGO_ESPECIE, DESCRICAO AS DESCRICAO_ATIVO, ATIVO FROM VELTO_FIN.ESPECIE "
            "ORDER BY CODIGO_ESPECIE",
            false);
    WhenShown when(&dlg, [&] {
        EXPECT_TRUE(dlg.pnlAtivo->isVisible());
        EXPECT_EQ(dlg.parametrosPesquisa.nomeCampoAtivo, QStringLiteral("ATIVO"));
        EXPECT_EQ(model()->rowCount(), 3);
        QTest::keyClick(dlg.cxGrid1, Qt::Key_Escape);
    });
    EXPECT_FALSE(dlg.Open().has_value());
    ASSERT_TRUE(when.ran());
}

// INATIVO appears only inside the WHERE literal and no column is named for it, so the panel stays
// hidden, all three banks are listed with black text, and Ctrl+End then Return returns the last
// bank's name through result field 2.
TEST_F(PesquisaGlobal5ReportTest, AtivoOnlyInTheConditionLeavesTheBoxesOut)
{
    prepare("SELECT CODIGO_BANCO, NOME FROM VELTO_FIN.BANCO WHERE NOME <> 'INATIVO' "
            "ORDER BY CODIGO_BANCO",
            false, 2);
    WhenShown when(&dlg, [&] {
        EXPECT_FALSE(dlg.pnlAtivo->isVisible());
        EXPECT_EQ(model()->rowCount(), 3);
        QColor fundo, texto;
        dlg.cxGrid1->cellColors(model()->index(2, 1), fundo, texto);
        EXPECT_EQ(texto, QColor(Qt::black)) << "no flag, no red rows";
        QTest::keyClick(dlg.cxGrid1, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(dlg.cxGrid1, Qt::Key_Return);
    });
    const auto r = dlg.Open();
    ASSERT_TRUE(when.ran());
    ASSERT_TRUE(r.has_value()) << dlg.lastError().toStdString();
    EXPECT_EQ(*r, QStringList{QStringLiteral("CAIXA")});
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

}  // namespace
