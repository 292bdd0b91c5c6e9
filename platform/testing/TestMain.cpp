// GoogleTest main for tests that need no display.
#include "TestEnvironment.h"
#include "TestGroup.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    SetUpTestEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = SelectTestGroup(argc, argv) ? RUN_ALL_TESTS() : 1;
    TearDownTestEnvironment();
    return rc;
}
