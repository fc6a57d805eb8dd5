// The preview window driven as a user would: what it shows when it opens, paging with the
// buttons and the page-number edit, the zoom list, the keys of the page-number edit, the
// context menu's shortcuts, printing, and errors of the report engine.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <stdexcept>

#include "f_preview.h"
#include "numedit.h"
#include "print_test_support.h"
#include "viewer.h"

namespace {

using Zoom = vrep::Viewer::ZoomSetting;

// Fixture for the preview tests. Each test gets a fresh 300-row client data source bound to the
// report. It also gets a counter of beforePrint calls, so a test can assert that paging, zooming
// and keys never produce the report a second time.
class Preview : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The opening test asserts that these 300 rows give at least four pages. The paging tests
        // rely on that, so there is room to move away from both the first and the last page.
        data = printtest::clientRows(300);
        printtest::setUpReport(report, *data);
        // The tests treat each beforePrint call as one production of the report; after opening,
        // every test expects exactly one.
        report.beforePrint = [this] { ++productions; };
    }

    // Executes the preview; `body` runs once the window shows and has produced the report.
    void execute(const std::function<void(TF_Preview&)>& body)
    {
        // The callback is registered before Execute because Execute does not return while the
        // window is open; the callback is the only way the test reaches the running window.
        TF_Preview preview;
        // Set inside the callback, so a window that never went modal fails the test instead of
        // passing with no checks run.
        bool ran = false;
        printtest::whenModal<TF_Preview>([&](TF_Preview& p) {
            ran = true;
            ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
            // Waits up to 5000 ms for the preview to finish producing. An ASSERT failing here
            // returns only from this lambda, so `body` is skipped rather than run against a window
            // that has no pages yet.
            ASSERT_TRUE(QTest::qWaitFor([&] { return p.executed(); }, 5000));
            body(p);
        });
        preview.Execute(&report);
        EXPECT_TRUE(ran);
    }

    std::unique_ptr<vrep::MemoryPipeline> data;
    vrep::Report report{QStringLiteral("ppRelatorio")};
    int productions = 0;
};

// Shorthand for the viewer's current page; it counts from 1, as the opening test shows with page 1
// on open.
int page(TF_Preview& p)
{
    return p.ppViewer1->absolutePageNo();
}

TEST_F(Preview, OpensOnPageOneAtPageWidthWithThePageEditFocused)
{
    execute([&](TF_Preview& p) {
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Visualização"));
        EXPECT_TRUE(p.windowState() & Qt::WindowMaximized);
        const int count = p.ppViewer1->pageCount();
        ASSERT_GE(count, 4);
        EXPECT_EQ(page(p), 1);
        EXPECT_EQ(p.NumEdit1->text(), QStringLiteral("1"));
        EXPECT_EQ(p.NumEdit1->value(), 1);
        // The page edit owns the focus on open, so a typed number goes straight to paging without
        // a click.
        EXPECT_EQ(QApplication::focusWidget(), p.NumEdit1);
        EXPECT_EQ(p.ppViewer1->zoomSetting(), Zoom::PageWidth);
        EXPECT_EQ(p.AdrockComboBox1->currentIndex(), 0);
        EXPECT_EQ(p.AdrockComboBox1->currentText(), QStringLiteral("Largura da Página"));
        // The total comes from the viewer rather than a constant, so the check holds for whatever
        // page count the 300 rows produce.
        EXPECT_EQ(p.L_Status->text(), QStringLiteral("Página 1 de %1").arg(count));
        EXPECT_EQ(p.ppViewer1->deadSpace(), 30);
        EXPECT_EQ(productions, 1);
    });
}

TEST_F(Preview, ToolBarAndPagingPanelAsDesigned)
{
    execute([&](TF_Preview& p) {
        EXPECT_EQ(p.B_Sair->text(), QStringLiteral("&Sair"));
        EXPECT_EQ(p.B_Sair->toolTip(), QStringLiteral("Fechar a janela"));
        EXPECT_EQ(p.B_Imprime->text(), QStringLiteral("&Imprime"));
        EXPECT_EQ(p.B_Imprime->toolTip(), QStringLiteral("Imprimir o relatório"));
        EXPECT_LT(p.B_Sair->x(), p.B_Imprime->x());
        EXPECT_EQ(p.ToolBar1->height(), 55);
        EXPECT_EQ(p.Label2->text(), QStringLiteral("Paginação"));
        EXPECT_EQ(p.Label3->text(), QStringLiteral("Zoom"));
        EXPECT_EQ(p.AdrockComboBox1->toolTip(), QStringLiteral("Zoom"));
        EXPECT_EQ(p.NumEdit1->toolTip(), QStringLiteral("Ir para a página ..."));
        EXPECT_EQ(p.NumEdit1->decimals(), 0);
        EXPECT_TRUE(p.NumEdit1->font().bold());
        const QToolButton* paging[] = {p.SpeedButton3, p.SpeedButton4, p.SpeedButton5,
                                       p.SpeedButton6};
        const char* hints[] = {"Primeira página", "Página anterior", "Próxima página",
                               "Última página"};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(paging[i]->toolTip(), QString::fromUtf8(hints[i]));
        EXPECT_LT(p.SpeedButton4->x(), p.NumEdit1->x());
        EXPECT_LT(p.NumEdit1->x(), p.SpeedButton5->x());
        EXPECT_TRUE(p.L_Status->font().bold());
    });
}

TEST_F(Preview, TypedPageNumberAndPagingButtonsMoveThroughThePages)
{
    execute([&](TF_Preview& p) {
        const int count = p.ppViewer1->pageCount();
        // The typed digit takes effect on Return, which commits the edit's value to the viewer.
        QTest::keyClicks(p.NumEdit1, QStringLiteral("3"));
        QTest::keyClick(p.NumEdit1, Qt::Key_Return);
        EXPECT_EQ(page(p), 3);
        EXPECT_EQ(p.L_Status->text(), QStringLiteral("Página 3 de %1").arg(count));

        struct Step {
            QToolButton* button;
            int expected;
        };
        // Starting from page 3: next gives 4, previous gives 3, last gives count, then next at the
        // last page stays at count. First gives 1, and previous at the first page stays at 1. The
        // two repeated moves at the ends check that the buttons stop there instead of wrapping.
        const Step steps[] = {
            {p.SpeedButton5, 4}, {p.SpeedButton4, 3}, {p.SpeedButton6, count},
            {p.SpeedButton5, count}, {p.SpeedButton3, 1}, {p.SpeedButton4, 1},
        };
        for (const Step& s : steps) {
            // The same button appears twice in the table, so its name is traced to tell failures
            // apart.
            SCOPED_TRACE(s.button->objectName().toStdString());
            QTest::mouseClick(s.button, Qt::LeftButton);
            EXPECT_EQ(page(p), s.expected);
            EXPECT_EQ(p.NumEdit1->value(), s.expected);
        }
        // A page the viewer does not have goes to the viewer as typed; it shows the last.
        p.NumEdit1->selectAll();
        QTest::keyClicks(p.NumEdit1, QStringLiteral("999"));
        QTest::keyClick(p.NumEdit1, Qt::Key_Return);
        EXPECT_EQ(page(p), count);
        EXPECT_EQ(productions, 1);
    });
}

TEST_F(Preview, ZoomChoicesInListOrder)
{
    // Each Down moves one entry from the PageWidth entry at index 0, so this table must match the
    // list order exactly. `percent` is read only for Percentage choices, so it is 0 for WholePage.
    struct Choice {
        const char* text;
        Zoom setting;
        int percent;  // for Percentage
    };
    const Choice choices[] = {
        {"Página Inteira", Zoom::WholePage, 0}, {"Tamanho Normal", Zoom::Percentage, 100},
        {"10%", Zoom::Percentage, 10},          {"25%", Zoom::Percentage, 25},
        {"50%", Zoom::Percentage, 50},          {"75%", Zoom::Percentage, 75},
        {"100%", Zoom::Percentage, 100},        {"150%", Zoom::Percentage, 150},
    };
    execute([&](TF_Preview& p) {
        // Records the rendered page width under each caption, so two captions that mean the same
        // scale can be compared afterwards.
        QMap<QString, int> shownWidth;
        for (const Choice& c : choices) {
            SCOPED_TRACE(c.text);
            // Ctrl+Z takes the user to the zoom list; Down picks the next choice.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
            ASSERT_EQ(QApplication::focusWidget(), p.AdrockComboBox1);
            QTest::keyClick(p.AdrockComboBox1, Qt::Key_Down);
            EXPECT_EQ(p.AdrockComboBox1->currentText(), QString::fromUtf8(c.text));
            EXPECT_EQ(p.ppViewer1->zoomSetting(), c.setting);
            if (c.setting == Zoom::Percentage) {
                EXPECT_EQ(p.ppViewer1->zoomPercentage(), c.percent);
            }
            EXPECT_EQ(QApplication::focusWidget(), p.NumEdit1);
            shownWidth[QString::fromUtf8(c.text)] = p.ppViewer1->currentPageImage().width();
        }
        // "Tamanho Normal" and "100%" both set 100 percent, so they must render the same width;
        // 10% must render narrower than 25%.
        EXPECT_EQ(shownWidth[QStringLiteral("Tamanho Normal")], shownWidth[QStringLiteral("100%")]);
        EXPECT_LT(shownWidth[QStringLiteral("10%")], shownWidth[QStringLiteral("25%")]);
        // Back to the first choice.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        // Home jumps to index 0, the page-width entry, which is also the zoom the window opens
        // with.
        QTest::keyClick(p.AdrockComboBox1, Qt::Key_Home);
        EXPECT_EQ(p.ppViewer1->zoomSetting(), Zoom::PageWidth);
        EXPECT_EQ(productions, 1);  // never produced a second time
    });
}

TEST_F(Preview, KeysOfThePageEdit)
{
    execute([&](TF_Preview& p) {
        vrep::Viewer* v = p.ppViewer1;
        const int count = v->pageCount();
        // The page must be taller than ten vertical steps. Otherwise Page Down's ten-step move
        // could not be told apart from moving to the next page.
        ASSERT_GT(v->verticalBottom(), 10 * v->verticalStep());
        TNumEdit* e = p.NumEdit1;
        const auto ctrl = Qt::ControlModifier;

        // Starting on page 3 at position 40 makes both effects visible: Home's scroll to 0 and
        // Ctrl+Home's move to page 1.
        v->gotoPage(3);
        v->setVerticalPosition(40);
        // Home alone scrolls to the top of the page; with Ctrl and Shift it only scrolls too.
        QTest::keyClick(e, Qt::Key_Home);
        EXPECT_EQ(page(p), 3);
        EXPECT_EQ(v->verticalPosition(), 0);
        v->setVerticalPosition(40);
        // Ctrl with Shift behaves like plain Home, not like Ctrl+Home: the page stays 3.
        QTest::keyClick(e, Qt::Key_Home, ctrl | Qt::ShiftModifier);
        EXPECT_EQ(page(p), 3);
        EXPECT_EQ(v->verticalPosition(), 0);
        QTest::keyClick(e, Qt::Key_Home, ctrl);
        EXPECT_EQ(page(p), 1);
        EXPECT_EQ(e->value(), 1);

        // Without Ctrl, End only scrolls to the bottom of the current page; Ctrl+End changes the
        // page.
        QTest::keyClick(e, Qt::Key_End);
        EXPECT_EQ(page(p), 1);
        EXPECT_EQ(v->verticalPosition(), v->verticalBottom());
        QTest::keyClick(e, Qt::Key_End, ctrl);
        EXPECT_EQ(page(p), count);

        // Down / Up: one step.
        v->gotoPage(2);
        v->setVerticalPosition(0);
        QTest::keyClick(e, Qt::Key_Down);
        EXPECT_EQ(v->verticalPosition(), v->verticalStep());
        QTest::keyClick(e, Qt::Key_Up);
        EXPECT_EQ(v->verticalPosition(), 0);

        // Page Down: ten steps; at the bottom, the top of the next page.
        QTest::keyClick(e, Qt::Key_PageDown);
        EXPECT_EQ(v->verticalPosition(), 10 * v->verticalStep());
        EXPECT_EQ(page(p), 2);
        // Only from the very bottom does Page Down cross to the next page, landing at its top with
        // the edit updated to match.
        v->setVerticalPosition(v->verticalBottom());
        QTest::keyClick(e, Qt::Key_PageDown);
        EXPECT_EQ(page(p), 3);
        EXPECT_EQ(v->verticalPosition(), 0);
        EXPECT_EQ(e->value(), 3);
        // Page Up: at the top, the bottom of the previous page; else ten steps up.
        QTest::keyClick(e, Qt::Key_PageUp);
        EXPECT_EQ(page(p), 2);
        EXPECT_EQ(v->verticalPosition(), v->verticalBottom());
        // Now at the bottom instead of the top, Page Up scrolls ten steps within page 2.
        QTest::keyClick(e, Qt::Key_PageUp);
        EXPECT_EQ(page(p), 2);
        EXPECT_EQ(v->verticalPosition(), v->verticalBottom() - 10 * v->verticalStep());

        // Right / Left: a step of the horizontal bar (the page is wider than the view).
        v->setZoomPercentage(150);
        v->setHorizontalPosition(0);
        QTest::keyClick(e, Qt::Key_Right);
        EXPECT_EQ(v->horizontalPosition(), v->horizontalStep());
        QTest::keyClick(e, Qt::Key_Left);
        EXPECT_EQ(v->horizontalPosition(), 0);

        // Other keys: nothing.
        v->setVerticalPosition(30);
        QTest::keyClick(e, Qt::Key_F5);
        EXPECT_EQ(page(p), 2);
        EXPECT_EQ(v->verticalPosition(), 30);
        EXPECT_EQ(productions, 1);
    });
}

TEST_F(Preview, ContextMenuItemsAndShortcuts)
{
    execute([&](TF_Preview& p) {
        const QList<QAction*> items = p.PopupMenu1->actions();
        // Six entries, two of them separators.
        ASSERT_EQ(items.size(), 6);
        struct Item {
            QAction* action;
            const char* caption;
            const char* shortcut;
        };
        // An empty caption marks a separator. The loop derives the isSeparator expectation from
        // that and compares text and shortcut only for real items.
        const Item expected[] = {
            {p.Imprime1, "Imprime", "Ctrl+P"},
            {p.N1, "", ""},
            {p.Irparapgina1, "Ir para página ...", "Ctrl+G"},
            {p.Zoom1, "Zoom", "Ctrl+Z"},
            {p.N3, "", ""},
            {p.Sair1, "Sair", "Esc"},
        };
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(items[i], expected[i].action);
            EXPECT_EQ(items[i]->isSeparator(), QString::fromUtf8(expected[i].caption).isEmpty());
            if (!items[i]->isSeparator()) {
                EXPECT_EQ(items[i]->text(), QString::fromUtf8(expected[i].caption));
                // The expected shortcut is parsed from its text form, for example "Ctrl+P", and
                // compared with the action's key sequence.
                EXPECT_EQ(items[i]->shortcut(), QKeySequence(QString::fromLatin1(expected[i].shortcut)));
            }
        }
        // Ctrl+Z from the page edit (where it would be undo) goes to the zoom list, Ctrl+G
        // back to the page edit.
        QTest::keyClick(p.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), p.AdrockComboBox1);
        QTest::keyClick(p.AdrockComboBox1, Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), p.NumEdit1);
        // Esc closes the window.
        QTest::keyClick(p.NumEdit1, Qt::Key_Escape);
        EXPECT_FALSE(p.isVisible());
    });
    // Checked after Execute returns: closing with Esc must not produce the report again.
    EXPECT_EQ(productions, 1);
}

TEST_F(Preview, PrintingGoesThroughTheEnginesPrintDialog)
{
    // pdftotext is needed to read the printed PDF back as text. Without it the test fails instead
    // of skipping.
    ASSERT_TRUE(printtest::haveTool(QStringLiteral("pdftotext")));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("impresso.pdf"));
    int dialogs = 0;
    // Replaces the engine's print dialog. It counts each call, sends the output to a PDF in the
    // temporary directory and returns true so printing goes ahead.
    vrep::Report::setPrintDialogHandler([&](QPrinter& printer, vrep::Report&) {
        ++dialogs;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return true;
    });
    execute([&](TF_Preview& p) {
        struct Way {
            const char* name;
            std::function<void()> print;
        };
        const Way ways[] = {
            {"button", [&] { QTest::mouseClick(p.B_Imprime, Qt::LeftButton); }},
            {"Ctrl+P", [&] { QTest::keyClick(p.NumEdit1, Qt::Key_P, Qt::ControlModifier); }},
        };
        int expected = 0;
        for (const Way& w : ways) {
            SCOPED_TRACE(w.name);
            // The file is removed before each way, so the text check reads only the output of that
            // print.
            QFile::remove(file);
            w.print();
            EXPECT_EQ(dialogs, ++expected);
            EXPECT_TRUE(printtest::pdfText(file).contains(QStringLiteral("Cliente 300")));
            // After printing, the report's device is back to "Screen" and the window stays open,
            // so the preview keeps working.
            EXPECT_EQ(report.deviceType(), QStringLiteral("Screen"));
            EXPECT_TRUE(p.isVisible());
        }
    });
    // The handler is set on the class, not on this report, and it captures `file` and `dialogs` by
    // reference, so it must be cleared before they go out of scope.
    vrep::Report::setPrintDialogHandler(nullptr);
}

TEST_F(Preview, EngineErrorsCloseTheWindowAndReachTheCaller)
{
    struct Case {
        const char* name;
        bool failProduction;
    };
    // One case fails while the window first produces the report. The other lets that production
    // pass and fails on the second production, which printing starts.
    const Case cases[] = {{"producing", true}, {"printing", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        productions = 0;
        // With failProduction the first call throws. Otherwise the first call, from opening,
        // passes and the second call throws.
        report.beforePrint = [&] {
            if (c.failProduction || ++productions > 1)
                throw std::runtime_error("Erro na banda");
        };
        // Lets printing proceed without a real dialog, so the printing case reaches its second
        // production.
        vrep::Report::setPrintDialogHandler([](QPrinter&, vrep::Report&) { return true; });
        // Only the printing case needs to act inside the window. In the producing case the error
        // comes before the window can be used.
        if (!c.failProduction) {
            printtest::whenModal<TF_Preview>([](TF_Preview& p) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return p.executed(); }, 5000));
                QTest::mouseClick(p.B_Imprime, Qt::LeftButton);
                // On an engine error the window hides itself; the wait gives that up to 5000 ms.
                EXPECT_TRUE(QTest::qWaitFor([&] { return !p.isVisible(); }, 5000));
            });
        }
        TF_Preview preview;
        // In both cases the engine's own exception, with its message, must come out of Execute to
        // the caller.
        try {
            preview.Execute(&report);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Erro na banda");
        }
        EXPECT_FALSE(preview.isVisible());
        vrep::Report::setPrintDialogHandler(nullptr);
    }
}

TEST(PreviewWithoutReport, RefusesWithAClearError)
{
    TF_Preview preview;
    try {
        // A null report is refused before anything is shown: Execute throws, and the window stays
        // hidden.
        preview.Execute(nullptr);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Nenhum relatório foi informado para a visualização.");
    }
    EXPECT_FALSE(preview.isVisible());
}

}  // namespace
