// The lookup dialogs are tested against a real QApplication on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>

#include "velto_engine.h"

int main(int argc, char** argv)
{
    velto::setUpEngine();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
