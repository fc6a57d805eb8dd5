// Key handlers hooked on a lookup's widgets: a failing one is reported through the exception
// handler and never crosses Qt's event loop (the host may own the application object).
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <stdexcept>

#include "menu_keys.h"
#include "ui/event_dispatch.h"

namespace {

TEST(OnKeyDown, AFailingKeyHandlerIsReportedAndUsesTheKey)
{
    QStringList handled;
    vui::setExceptionHandler([&](std::exception_ptr e) { handled << vui::exceptionText(e); });
    QLineEdit edit;
    lookup::onKeyDown(&edit, [](QKeyEvent*) -> bool { throw std::runtime_error("F3 failed"); });
    EXPECT_NO_THROW(QTest::keyClick(&edit, Qt::Key_F3));
    EXPECT_NO_THROW(QTest::keyClick(&edit, Qt::Key_A));
    vui::setExceptionHandler({});
    EXPECT_EQ(handled, (QStringList{"F3 failed", "F3 failed"}));
    EXPECT_EQ(edit.text(), QString()) << "a failed handler used the key";
}

}  // namespace
