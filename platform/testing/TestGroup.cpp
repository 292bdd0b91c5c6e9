/*
 * Narrows GoogleTest's filter to the tests written in the source files named on the command line.
 * SelectTestGroup splits the file arguments, walks the registered tests, and matches each test's
 * source path through TestFileIs and its full name against the user's own filter through
 * TestFilterMatches. The names that pass both become the new filter, so this must run after
 * GoogleTest has parsed its flags and before the tests run. With a suite list given, a test from a
 * file outside that list makes the selection fail.
 */
#include "TestGroup.h"

#include <cstdio>
#include <fstream>
#include <string_view>

#include <gtest/gtest.h>

namespace {

// Empty parts are dropped, so "a::b:" gives "a" and "b", and an empty text gives no parts at all.
std::vector<std::string> SplitOn(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find(separator, start);
        const size_t stop = end == std::string::npos ? text.size() : end;
        if (stop > start) parts.push_back(text.substr(start, stop - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

// '*' any run of characters, '?' any one character.
bool GlobMatches(std::string_view pattern, std::string_view text) {
    size_t p = 0, t = 0, starP = std::string_view::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // Let the star take nothing at first and remember the place. On a later mismatch the
            // star takes one more character and matching resumes after it: for "*ab" against
            // "aab", the second 'a' fails against 'b', so the star takes the first 'a' and "ab"
            // then matches.
            starP = p++;
            starT = t;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // The text is used up; only stars, which can match nothing, may remain in the pattern.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool AnyMatches(const std::vector<std::string>& patterns, const std::string& name) {
    for (const std::string& pattern : patterns)
        if (GlobMatches(pattern, name)) return true;
    return false;
}

std::string ArgumentValue(int argc, char** argv, std::string_view key) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        // The '=' must follow the key directly, so a longer argument that merely starts with the
        // key is passed over. The first match wins.
        if (arg.size() > key.size() && arg.substr(0, key.size()) == key && arg[key.size()] == '=')
            return std::string(arg.substr(key.size() + 1));
    }
    return {};
}

}  // namespace

bool TestFilterMatches(const std::string& filter, const std::string& fullName) {
    const size_t dash = filter.find('-');
    const std::string positive = filter.substr(0, dash);
    const std::string negative = dash == std::string::npos ? std::string() : filter.substr(dash + 1);
    const std::vector<std::string> positives = SplitOn(positive, ':');
    // No positive patterns means every name is a candidate: "-A.Slow" selects all but A.Slow.
    if (!positives.empty() && !AnyMatches(positives, fullName)) return false;
    return !AnyMatches(SplitOn(negative, ':'), fullName);
}

bool TestFileIs(const std::string& file, const std::string& sourcePath) {
    if (file.size() < sourcePath.size()) return false;
    if (file.compare(file.size() - sourcePath.size(), sourcePath.size(), sourcePath) != 0) return false;
    // The match must start at a folder boundary: "/src/app/tests/A.cpp" is in "app/tests/A.cpp",
    // but "/src/myapp/tests/A.cpp" is not. Equal sizes are tested first, which keeps the index
    // from going below zero.
    return file.size() == sourcePath.size() || file[file.size() - sourcePath.size() - 1] == '/';
}

bool SelectTestGroup(int argc, char** argv) {
    const std::vector<std::string> groupFiles =
        SplitOn(ArgumentValue(argc, argv, "--corvex_test_files"), ':');
    const std::string listPath = ArgumentValue(argc, argv, "--corvex_suite_list");
    if (groupFiles.empty()) return true;

    std::vector<std::string> suiteFiles;
    if (!listPath.empty()) {
        std::ifstream list(listPath);
        if (!list) {
            std::fprintf(stderr, "The list of the program's test files \"%s\" cannot be read.\n",
                         listPath.c_str());
            return false;
        }
        for (std::string line; std::getline(list, line);)
            if (!line.empty()) suiteFiles.push_back(line);
    }
    const auto inAny = [](const std::vector<std::string>& files, const std::string& file) {
        for (const std::string& f : files)
            if (TestFileIs(file, f)) return true;
        return false;
    };

    const std::string userFilter = GTEST_FLAG_GET(filter);
    std::string selected;
    bool orphans = false;
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const ::testing::TestInfo& info = *suite.GetTestInfo(t);
            const std::string fullName = std::string(suite.name()) + "." + info.name();
            // Checked before the group and the filter, so a stray test is reported whichever group
            // is being run.
            if (!listPath.empty() && !inAny(suiteFiles, info.file())) {
                std::fprintf(stderr, "%s (%s) belongs to no test group of this program.\n", fullName.c_str(),
                             info.file());
                orphans = true;
            }
            if (!inAny(groupFiles, info.file()) || !TestFilterMatches(userFilter, fullName)) continue;
            if (!selected.empty()) selected += ':';
            selected += fullName;
        }
    }
    // Returned only after the loop, so that every stray test is named in one run.
    if (orphans) return false;
    // A group without tests runs none.
    GTEST_FLAG_SET(filter, selected.empty() ? std::string("-*") : selected);
    return true;
}
