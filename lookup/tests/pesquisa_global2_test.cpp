// TF_PesquisaGlobal2: what differs from TF_PesquisaGlobal5 (its own comparison order, no
// closing by itself on one row, the "Pesquisar" button), and the search and sort it shares.
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "db/query.h"
#include "f_pesquisaglobal2.h"
#include "lookup_fixture.h"
#include "ui/data_grid.h"

using namespace lookup_test;

namespace {

// Two aliased columns, code then name, in code order; the first argument of Open picks the
// returned column by position, so 1 gives the code and 2 the name.
const QString kClientes = QStringLiteral(
    "SELECT CODIGO_CLIENTE AS \"Código\", RAZAO_SOCIAL AS \"Razão Social\" "
    "FROM VELTO_FIN.CLIENTE ORDER BY CODIGO_CLIENTE");

// Each test gets a freshly built dialog owned by the fixture.
class PesquisaGlobal2Test : public LookupTest {
protected:
    // Select-all and Delete empty the box before typing, so each search uses only the new text
    // instead of appending to the last one.
    void type(const QString& text)
    {
        dlg.Word_Search->selectAll();
        QTest::keyClick(dlg.Word_Search, Qt::Key_Delete);
        typeText(dlg.Word_Search, text);
    }
    TF_PesquisaGlobal2 dlg;
};

// With "Contendo" the text RIEN matches only O'BRIEN; the dialog stays visible and moves the focus
// to the grid, where Return confirms, and result column 1 gives code 2.
TEST_F(PesquisaGlobal2Test, OneRowFoundStaysListedUntilOk)
{
    WhenShown when(&dlg, [&] {
        // The first comparison of this dialog's list is "Contendo".
        EXPECT_EQ(dlg.ComboBox2->currentText(), QStringLiteral("Contendo"));
        EXPECT_EQ(dlg.focusWidget(), dlg.Word_Search);
        typeText(dlg.Word_Search, QStringLiteral("RIEN"));
        QTest::keyClick(dlg.Word_Search, Qt::Key_Return);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(columnTexts(dlg.DBGrid1, 1), QStringList{QStringLiteral("O'BRIEN")});
        EXPECT_EQ(dlg.focusWidget(), dlg.DBGrid1);
        QTest::keyClick(dlg.DBGrid1, Qt::Key_Return);
    });
    const vdb::Variant r = dlg.Open(kClientes, 1, 2, 1, pgWordSearch);
    ASSERT_TRUE(when.ran());
    EXPECT_EQ(r.toInt64(), 2);
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

// "ZZZ" empties the grid, and with the field then empty the button stays enabled and a second
// search brings back all six clients.
TEST_F(PesquisaGlobal2Test, ThePesquisarButtonSearchesEvenWithAnEmptyField)
{
    WhenShown when(&dlg, [&] {
        type(QStringLiteral("ZZZ"));
        QTest::mouseClick(dlg.B_Pesquisa, Qt::LeftButton);
        EXPECT_EQ(dlg.DBGrid1->model()->rowCount(), 0);
        type(QString());
        EXPECT_TRUE(dlg.B_Pesquisa->isEnabled());
        QTest::mouseClick(dlg.B_Pesquisa, Qt::LeftButton);
        // "Contendo" with nothing: every row whose name is not null.
        EXPECT_EQ(dlg.DBGrid1->model()->rowCount(), 6);
        QTest::keyClick(dlg.DBGrid1, Qt::Key_Escape);
    });
    EXPECT_TRUE(dlg.Open(kClientes, 1, 2, 1, pgWordSearch).isNull());
    ASSERT_TRUE(when.ran());
}

// The fourth argument 4 selects "=" here; F3 runs the search, the injected text matches nothing
// because it is compared as one literal, O'BRIEN matches one row, and result column 2 makes the
// double-click return the name.
TEST_F(PesquisaGlobal2Test, ApostropheAndInjectionStayInsideTheLiteral)
{
    WhenShown when(&dlg, [&] {
        EXPECT_EQ(dlg.ComboBox2->currentText(), QStringLiteral("="));
        type(QStringLiteral("x' OR '1'='1"));
        QTest::keyClick(dlg.DBGrid1, Qt::Key_F3);
        EXPECT_EQ(dlg.DBGrid1->model()->rowCount(), 0);
        type(QStringLiteral("O'BRIEN"));
        QTest::keyClick(dlg.DBGrid1, Qt::Key_F3);
        EXPECT_EQ(dlg.DBGrid1->model()->rowCount(), 1);
        doubleClickCell(dlg.DBGrid1, 0, 1);
    });
    const vdb::Variant r = dlg.Open(kClientes, 2, 2, 4, pgWordSearch);
    ASSERT_TRUE(when.ran());
    EXPECT_EQ(QString::fromStdString(r.toString()), QStringLiteral("O'BRIEN"));
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
}

// Two clicks on the same title both leave the names ascending; this dialog never turns the order
// round on a repeated click.
TEST_F(PesquisaGlobal2Test, TitleClicksSortAscendingEveryTime)
{
    WhenShown when(&dlg, [&] {
        for (int vez = 0; vez < 2; ++vez) {
            clickTitle(dlg.DBGrid1, 1);
            QStringList nomes = columnTexts(dlg.DBGrid1, 1);
            QStringList ordenados = nomes;
            std::sort(ordenados.begin(), ordenados.end());
            EXPECT_EQ(nomes.size(), 6);
            EXPECT_EQ(nomes, ordenados);
        }
        QTest::keyClick(dlg.DBGrid1, Qt::Key_Escape);
    });
    dlg.Open(kClientes, 1, 2, 1, pgWordSearch);
    ASSERT_TRUE(when.ran());
}

// pgSingle hides the search panel and disables Pesquisar1; Down then Return picks the second row,
// whose code is 2.
TEST_F(PesquisaGlobal2Test, GridOnlyStyleHidesTheSearch)
{
    WhenShown when(&dlg, [&] {
        EXPECT_FALSE(dlg.Panel1->isVisible());
        EXPECT_FALSE(dlg.Pesquisar1->isEnabled());
        QTest::keyClick(dlg.DBGrid1, Qt::Key_Down);
        QTest::keyClick(dlg.DBGrid1, Qt::Key_Return);
    });
    const vdb::Variant r = dlg.Open(kClientes, 1, 1, 1, pgSingle);
    ASSERT_TRUE(when.ran());
    EXPECT_EQ(r.toInt64(), 2);
}

}  // namespace
