/*
 * Tests dispatch(), which runs a callable and returns true only when it finishes. Any exception
 * becomes a call of the installed exception handler, except the silent abort, which ends the
 * callable without a report. Also checks guarded() slots, failures inside the handler itself, and
 * the default handler's error box.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

#include "event_dispatch.h"
#include "test_support.h"

using namespace vui;

namespace {

// Installs a recording handler for one test and puts the default back afterwards.
class DispatchTest : public ::testing::Test {
protected:
    // TearDown restores the default handler with an empty function, so later tests, including
    // those expecting the error box, start from it.
    void SetUp() override
    {
        setExceptionHandler([this](std::exception_ptr e) { handled.append(exceptionText(e)); });
    }
    void TearDown() override { setExceptionHandler({}); }
    QStringList handled;
};

}  // namespace

TEST_F(DispatchTest, FinishedHandlerReturnsTrueAndReportsNothing)
{
    int runs = 0;
    EXPECT_TRUE(dispatch([&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(handled.isEmpty());
}

TEST_F(DispatchTest, SilentAbortIsSwallowedWithoutReport)
{
    bool after = false;
    EXPECT_FALSE(dispatch([&] {
        // abortSilently leaves the callable at once, so the next line never runs; dispatch returns
        // false and nothing is recorded.
        abortSilently();
        after = true;
    }));
    EXPECT_FALSE(after);
    EXPECT_TRUE(handled.isEmpty());
}

TEST_F(DispatchTest, OtherExceptionsReachTheInstalledHandler)
{
    EXPECT_FALSE(dispatch([] { throw std::runtime_error("ORA-01722: invalid number"); }));
    // A thrown value that is not a std::exception is reported with the fixed text "Erro
    // desconhecido.".
    EXPECT_FALSE(dispatch([] { throw 42; }));
    ASSERT_EQ(handled.size(), 2);
    EXPECT_EQ(handled[0], QStringLiteral("ORA-01722: invalid number"));
    EXPECT_EQ(handled[1], QStringLiteral("Erro desconhecido."));
}

TEST_F(DispatchTest, FailingHandlerIsSwallowedWithAWarning)
{
    setExceptionHandler([](std::exception_ptr) { throw std::logic_error("handler broke"); });
    // When the handler itself throws, dispatch still returns false and emits a single warning
    // naming both the original failure and the handler's.
    test::CaptureWarnings warnings;
    EXPECT_FALSE(dispatch([] { throw std::runtime_error("first failure"); }));
    ASSERT_EQ(warnings.texts.size(), 1);
    EXPECT_TRUE(warnings.texts[0].contains(QStringLiteral("handler broke")));
    EXPECT_TRUE(warnings.texts[0].contains(QStringLiteral("first failure")));
}

TEST_F(DispatchTest, HandlerEndingInSilentAbortLeavesNoWarning)
{
    setExceptionHandler([](std::exception_ptr) { abortSilently(); });
    test::CaptureWarnings warnings;
    EXPECT_FALSE(dispatch([] { throw std::runtime_error("x"); }));
    EXPECT_TRUE(warnings.texts.isEmpty());
}

TEST_F(DispatchTest, GuardedSlotOfAClickedButtonRoutesItsException)
{
    QPushButton button(QStringLiteral("&Visualiza"));
    button.show();
    int clicks = 0;
    // guarded wraps the slot so its exception goes through the handler instead of into the event
    // loop; the second click shows the loop still delivers events.
    QObject::connect(&button, &QPushButton::clicked, guarded([&](bool) {
                         ++clicks;
                         throw std::runtime_error("falha no clique");
                     }));
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(handled.size(), 1);
    EXPECT_EQ(handled[0], QStringLiteral("falha no clique"));
    // The event loop is still fine: a second click arrives too.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
}

TEST(DefaultExceptionHandler, ShowsAnErrorBoxWithTheText)
{
    setExceptionHandler({});
    // AnswerBoxes records the message boxes instead of showing them, so their text, type, buttons
    // and caption can be checked.
    test::AnswerBoxes boxes;
    EXPECT_FALSE(dispatch([] { throw std::runtime_error("Tabela inexistente"); }));
    ASSERT_EQ(boxes.shown().size(), 1);
    const ShownMessage m = boxes.shown().first();
    EXPECT_EQ(m.text, QStringLiteral("Tabela inexistente"));
    EXPECT_EQ(m.type, DlgType::Error);
    EXPECT_EQ(m.buttons, DlgButtons::Ok);
    EXPECT_EQ(m.caption, QStringLiteral(".:: Erro ::."));
}

TEST(DefaultExceptionHandler, InstallingAnEmptyHandlerRestoresTheDefault)
{
    setExceptionHandler([](std::exception_ptr) {});
    setExceptionHandler({});
    test::AnswerBoxes boxes;
    dispatch([] { throw std::runtime_error("de volta"); });
    EXPECT_EQ(boxes.shown().size(), 1);
}
