// The library in a process whose host has not created a QApplication (and one that has).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <stdexcept>

#include "application.h"
#include "event_dispatch.h"

using namespace vui;

TEST(Application, CreatesItsOwnQApplicationWhenTheHostHasNone)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    QApplication* app = application().ensureQApplication();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(QCoreApplication::instance(), app);
    EXPECT_TRUE(application().ownsQApplication());
    EXPECT_EQ(application().ensureQApplication(), app);  // one, not one per call

    QPointer<QWidget> owner = application().ensureWindow();
    ASSERT_FALSE(owner.isNull());
    EXPECT_FALSE(owner->isVisible());
    QPointer<QDialog> dialog = new QDialog(owner);

    application().unload();
    EXPECT_TRUE(owner.isNull());
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_FALSE(application().ownsQApplication());
}

TEST(Application, OwnQApplicationKeepsExceptionsOutOfTheEventLoop)
{
    ASSERT_NE(application().ensureQApplication(), nullptr);
    QStringList handled;
    setExceptionHandler([&](std::exception_ptr e) { handled.append(exceptionText(e)); });
    // A slot that nobody wrapped in dispatch() throws inside the event loop.
    QTimer::singleShot(0, [] { throw std::runtime_error("sem guarda"); });
    QTimer::singleShot(10, [] { QCoreApplication::quit(); });
    QApplication::exec();
    setExceptionHandler({});
    EXPECT_EQ(handled, QStringList{QStringLiteral("sem guarda")});
    application().unload();
}

TEST(Application, UsesTheHostsQApplicationAndLetsItGoWithIt)
{
    static int argc = 1;
    static char arg0[] = "host";
    static char* argv[] = {arg0, nullptr};
    auto* host = new QApplication(argc, argv);
    EXPECT_EQ(application().ensureQApplication(), host);
    EXPECT_FALSE(application().ownsQApplication());
    QPointer<QWidget> owner = application().ensureWindow();
    QPointer<QDialog> dialog = new QDialog(owner);
    // The host quits first: the library's windows go before its QApplication does.
    delete host;
    EXPECT_TRUE(owner.isNull());
    EXPECT_TRUE(dialog.isNull());
    application().unload();  // nothing left; must not touch the dead application
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}
