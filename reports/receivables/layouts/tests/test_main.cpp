/*
 * Prepares the engine, a Brazilian Portuguese locale and the Qt platform, then runs every
 * registered test.
 */
#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

#include "velto_engine.h"

int main(int argc, char** argv)
{
    velto::setUpEngine();
    // This must come before QApplication is built so the platform is chosen from it; a non-empty
    // value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
