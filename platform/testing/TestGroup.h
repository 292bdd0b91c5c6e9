// Several groups of tests may share one test program (they link the same libraries, so the
// program is linked once); each ctest entry still runs only its own group, in a process of its
// own with fresh XDG folders, as if the group were a program of its own. A group is named by its
// source files:
//
//   program --corvex_test_files=app/tests/A.cpp:app/tests/B.cpp --corvex_suite_list=FILE
//
// runs the tests written in A.cpp and B.cpp (paths from the source root). FILE lists every
// source file of the program's groups, one a line: a test written anywhere else would belong to
// no group and never run, so the program then fails instead. Without these arguments every test
// of the program runs.
#pragma once

#include <string>
#include <vector>

// Whether a gtest filter (positive patterns, then '-' and negative patterns, ':' between them,
// with '*' and '?' wildcards) selects the test "Suite.Name".
bool TestFilterMatches(const std::string& filter, const std::string& fullName);

// Whether a test written in file (as the compiler named it: absolute, or relative with "../")
// is written in the source-root-relative path sourcePath.
bool TestFileIs(const std::string& file, const std::string& sourcePath);

// Narrows the gtest filter to the group named on the command line; call after
// InitGoogleTest. Returns false, having said why, when the program holds a test of no group.
bool SelectTestGroup(int argc, char** argv);
