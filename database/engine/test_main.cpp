// Test main of the programs whose tests open VELTO connections through the engine.
#include <gtest/gtest.h>

#include "velto_engine.h"

int main(int argc, char** argv)
{
    velto::setUpEngine();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
