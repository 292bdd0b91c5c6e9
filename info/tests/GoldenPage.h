// Pages compared with golden pages written by hand (info/tests/golden): a difference names the
// first line that differs. And the headings a page leaves without a row.
#pragma once

#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace infotest {

// The headings of a page whose name/value table holds no row.
inline std::vector<std::string> EmptySections(const std::string& page) {
    static const std::regex kEmpty("<h([23])>([^<]*)</h\\1>\n<table class=\"Info\">\n</table>\n");
    std::vector<std::string> headings;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), kEmpty); it != std::sregex_iterator(); ++it)
        headings.push_back((*it)[2].str());
    return headings;
}

inline ::testing::AssertionResult MatchesGolden(const std::string& name, const std::string& page) {
    std::ifstream in(SourceRoot() + "/info/tests/golden/" + name, std::ios::binary);
    if (!in.good()) return ::testing::AssertionFailure() << "no golden page " << name;
    std::ostringstream text;
    text << in.rdbuf();
    const std::string golden = text.str();
    if (golden == page) return ::testing::AssertionSuccess();
    // CORVEX_GOLDEN_OUT names a folder that receives the page written, for a side-by-side look.
    if (const char* out = std::getenv("CORVEX_GOLDEN_OUT"))
        std::ofstream(std::string(out) + "/" + name, std::ios::binary) << page;
    std::istringstream a(golden), b(page);
    std::string lineA, lineB;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        if (!moreA && !moreB) break;
        if (!moreA || !moreB || lineA != lineB)
            return ::testing::AssertionFailure()
                   << name << " line " << line << "\n golden: " << (moreA ? lineA : "(end)")
                   << "\n   page: " << (moreB ? lineB : "(end)");
    }
    return ::testing::AssertionFailure() << name << ": the line ends differ";
}

}  // namespace infotest
