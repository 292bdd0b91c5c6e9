// GoogleTest main for tests that need no display.
#include "TestEnvironment.h"
#include "TestGroup.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    SetUpTestEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    // The test folders go at the exit (SetUpTestEnvironment).
    return SelectTestGroup(argc, argv) ? RUN_ALL_TESTS() : 1;
}
