// The choice of a test group inside a shared test program: which tests a ctest entry runs.
#include "TestGroup.h"

#include <gtest/gtest.h>

#include <string>

struct FilterCase {
    const char* filter;
    const char* test;
    bool selected;
};

class TestFilterCases : public ::testing::TestWithParam<FilterCase> {};

TEST_P(TestFilterCases, SelectAsGoogleTestWould) {
    const FilterCase& c = GetParam();
    EXPECT_EQ(TestFilterMatches(c.filter, c.test), c.selected) << c.filter << " on " << c.test;
}

// The semantics of --gtest_filter: positive patterns, then '-' and the negative ones.
INSTANTIATE_TEST_SUITE_P(Filters, TestFilterCases,
                         ::testing::Values(FilterCase{"*", "Chart.Draws", true},
                                           FilterCase{"", "Chart.Draws", true},
                                           FilterCase{"Chart.*", "Chart.Draws", true},
                                           FilterCase{"Chart.*", "Charts.Draws", false},
                                           FilterCase{"A.B:Chart.Draws", "Chart.Draws", true},
                                           FilterCase{"A.B:Chart.Draw", "Chart.Draws", false},
                                           FilterCase{"Chart.Draw?", "Chart.Draws", true},
                                           FilterCase{"*.*s", "Chart.Draws", true},
                                           FilterCase{"-Chart.*", "Chart.Draws", false},
                                           FilterCase{"-Chart.*", "Grid.Draws", true},
                                           FilterCase{"*-*Draws", "Chart.Draws", false},
                                           FilterCase{"Cases/Table.Row/3", "Cases/Table.Row/3", true},
                                           FilterCase{"Cases/Table.Row/3", "Cases/Table.Row/31", false}));

struct FileCase {
    const char* file;
    const char* source;
    bool same;
};

class TestFileCases : public ::testing::TestWithParam<FileCase> {};

TEST_P(TestFileCases, MatchWholePathComponents) {
    const FileCase& c = GetParam();
    EXPECT_EQ(TestFileIs(c.file, c.source), c.same) << c.file << " against " << c.source;
}

// The compiler names a file as it was given: absolute in a unity batch, relative to the build
// folder through ccache.
INSTANTIATE_TEST_SUITE_P(
    Files, TestFileCases,
    ::testing::Values(FileCase{"/src/app/tests/MapTest.cpp", "app/tests/MapTest.cpp", true},
                      FileCase{"../app/tests/MapTest.cpp", "app/tests/MapTest.cpp", true},
                      FileCase{"app/tests/MapTest.cpp", "app/tests/MapTest.cpp", true},
                      FileCase{"/src/app/tests/WorldMapTest.cpp", "app/tests/MapTest.cpp", false},
                      FileCase{"/src/chart/tests/MapTest.cpp", "app/tests/MapTest.cpp", false},
                      FileCase{"tests/MapTest.cpp", "app/tests/MapTest.cpp", false}));

// Without a group on the command line every test of the program runs.
TEST(TestGroup, NoGroupLeavesTheFilterAlone) {
    const std::string before = GTEST_FLAG_GET(filter);
    char program[] = "program";
    char* argv[] = {program, nullptr};
    EXPECT_TRUE(SelectTestGroup(1, argv));
    EXPECT_EQ(GTEST_FLAG_GET(filter), before);
}
