// GoogleTest main for tests that need no display.
#include "TestEnvironment.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    SetUpTestEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    TearDownTestEnvironment();
    return rc;
}
