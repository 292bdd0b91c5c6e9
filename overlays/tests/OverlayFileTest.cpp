// Overlay file titles.
#include "OverlayFile.h"
#include "TestEnvironment.h"

#include <fstream>

#include <gtest/gtest.h>

namespace {

// Binary mode keeps the CR LF of a case as written, and the temporary stream closes at the end of
// its statement, so the file is complete before it is read.
std::string Write(const std::string& name, const std::string& text) {
    const std::string path = MakeScratchFolder("overlay") + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// The long comment is 1101 characters: its first 1023 are one line and the other 78 the next,
// which is no title, so the file's name without extension is expected.
TEST(OverlayTitle, FirstMeaningfulLine) {
    const struct {
        const char* what;
        std::string text;
        const char* title;
    } cases[] = {
        {"title line", "title Messier objects\n", "Messier objects"},
        {"any case, blanks and tabs, CR LF", ";comment\r\n\r\n\t TiTlE \t Winter sky \t\r\n", "Winter sky"},
        {"the word alone", "title\n", ""},
        {"another first line: the file name", "line 0 0 10 10\ntitle Too late\n", "My Overlay"},
        {"a word that only starts with title", "titles are here\n", "My Overlay"},
        // Lines are read in pieces of 1023 characters: the rest of a long comment is a line of its own.
        {"long comment", ";" + std::string(1100, 'x') + "\ntitle After\n", "My Overlay"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Write("My Overlay.cvo", c.text);
        // A placeholder tells a title set to nothing, as the word alone gives, from one never set.
        std::string title = "unchanged";
        EXPECT_TRUE(ReadOverlayTitle(path, title));
        EXPECT_EQ(title, c.title);
    }
}

TEST(OverlayTitle, NothingToReadOrNoFile) {
    std::string title = "unchanged";
    // Comments alone count as a successful read that leaves the title as it was.
    EXPECT_TRUE(ReadOverlayTitle(Write("empty.cvo", ";only comments\n\n"), title));
    EXPECT_EQ(title, "unchanged");
    EXPECT_FALSE(ReadOverlayTitle(MakeScratchFolder("none") + "/missing.cvo", title));
    EXPECT_EQ(title, "unchanged");
}

}  // namespace
