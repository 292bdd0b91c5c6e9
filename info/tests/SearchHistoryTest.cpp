// The search boxes' history: the rule that adds a text, the file it is kept in, a write that
// fails, and two copies of the program saving one history file.
#include "BinaryReader.h"
#include "SearchHistory.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string Bytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes));
    return std::string(bytes.begin(), bytes.end());
}

TEST(SearchHistory, TheRule) {
    CSearchHistory h;
    h.Add("M 31");
    h.Add("");  // ignored
    h.Add("vega");
    // The same text in another case moves to the top in its new spelling.
    h.Add("m 31");
    EXPECT_EQ(h.Entries(), (std::vector<std::string>{"m 31", "vega"}));
    // Letter case of the Windows-1252 letters is ignored too ("\xC9" E acute, "\xE9" e acute).
    h.Add("\xC9toile");
    h.Add("\xE9TOILE");
    EXPECT_EQ(h.Entries().front(), "\xE9TOILE");
    EXPECT_EQ(h.Entries().size(), 3u);
    EXPECT_EQ(h.Find("VEGA"), 2);
    EXPECT_EQ(h.Find("veg"), -1);
    // A line end pasted into the box stays one entry.
    h.Add("two\nlines");
    EXPECT_EQ(h.Entries().front(), "two lines");

    // The 101st entry falls off the bottom: the oldest one.
    CSearchHistory full;
    for (int i = 0; i < 101; ++i)
        full.Add("name " + std::to_string(i));
    ASSERT_EQ(full.Entries().size(), CSearchHistory::kMaxEntries);
    EXPECT_EQ(full.Entries().front(), "name 100");
    EXPECT_EQ(full.Entries().back(), "name 1");
}

TEST(SearchHistory, ReadingTheFile) {
    const std::string longLine(5000, 'x');
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> entries;
    } const cases[] = {
        {"empty file", "", {}},
        {"lines", "M 31\nVega\n", {"M 31", "Vega"}},
        {"no line end at the end", "M 31\nVega", {"M 31", "Vega"}},
        {"line ends of another system", "M 31\r\nVega\r\n", {"M 31", "Vega"}},
        {"empty lines are no entries", "\n\nM 31\n\n", {"M 31"}},
        {"a long line is read whole", longLine + "\nVega\n", {longLine, "Vega"}},
        {"a repeated entry keeps its newer place", "Vega\nM 31\nVEGA\n", {"Vega", "M 31"}},
        {"a blank is part of the entry", " M 31 \n", {" M 31 "}},
        {"a stray carriage return is a blank", "M\r31\r\r\nVega\n", {"M 31 ", "Vega"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSearchHistory::Parse(c.bytes), c.entries) << c.name;
    // No more than 100 entries come from a longer file.
    std::string many;
    for (int i = 0; i < 150; ++i)
        many += "entry " + std::to_string(i) + "\n";
    const std::vector<std::string> parsed = CSearchHistory::Parse(many);
    ASSERT_EQ(parsed.size(), 100u);
    EXPECT_EQ(parsed.back(), "entry 99");
}

TEST(SearchHistory, TheFileRoundTripsByteForByte) {
    const std::string folder = MakeScratchFolder("history");
    const std::string path = folder + "/SrchGen.dat";
    CSearchHistory h;
    EXPECT_FALSE(h.Load(path));  // no file yet: an empty history
    EXPECT_TRUE(h.Entries().empty());
    for (const char* text : {"M 31", "Vega",
                             "NGC \xE9"
                             "1",
                             "m 31"})
        h.Add(text);
    ASSERT_TRUE(h.Save(path));
    EXPECT_EQ(Bytes(path),
              "m 31\nNGC \xE9"
              "1\nVega\n");
    CSearchHistory again;
    ASSERT_TRUE(again.Load(path));
    EXPECT_EQ(again.Entries(), h.Entries());
}

TEST(SearchHistory, AFailedWriteKeepsTheOldFile) {
    const std::string folder = MakeScratchFolder("history-readonly");
    CSearchHistory h;
    h.Add("Vega");
    // A path that names a folder cannot take the file: false, and the folder is left as it was.
    std::filesystem::create_directory(folder + "/SrchGen.dat");
    EXPECT_FALSE(h.Save(folder + "/SrchGen.dat"));
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/SrchGen.dat"));

    const std::string path = folder + "/SrchStar.dat";
    ASSERT_TRUE(h.Save(path));
    h.Add("Deneb");
    // A folder that can no longer be written to: nothing is written, the old history stays. (The
    // superuser writes into any folder, so this half needs an ordinary user.)
    if (geteuid() == 0) return;
    std::filesystem::permissions(folder,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const bool written = h.Save(path);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    EXPECT_FALSE(written);
    EXPECT_EQ(Bytes(path), "Vega\n");
}

// Two copies of the program each read a history, search, and save it. A full history: the name the
// first searched for and the one the second did both stay, the second's on top, and the oldest fall
// off beyond 100; the second copy then holds the history as saved. Two copies that found no file:
// the one that saves second keeps the file the first made.
TEST(SearchHistory, ASaveKeepsWhatAnotherCopySavedSinceItsRead) {
    const std::string folder = MakeScratchFolder("history-copies");
    const std::string path = folder + "/SrchGen.dat";
    std::string full;
    for (int i = 0; i < 100; ++i)
        full += "entry " + std::to_string(i) + "\n";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(full.c_str(), f);
        std::fclose(f);
    }
    CSearchHistory first, second;
    ASSERT_TRUE(first.Load(path));
    ASSERT_TRUE(second.Load(path));
    first.Add("Mizar");
    second.Add("Alcor");
    ASSERT_TRUE(first.Save(path));
    ASSERT_TRUE(second.Save(path));
    const std::vector<std::string> saved = CSearchHistory::Parse(Bytes(path));
    ASSERT_EQ(saved.size(), 100u);
    EXPECT_EQ(saved[0], "Alcor");
    EXPECT_EQ(saved[1], "Mizar");
    EXPECT_EQ(saved[2], "entry 0");
    EXPECT_EQ(saved.back(), "entry 97");
    EXPECT_EQ(second.Entries(), saved);

    const std::string none = folder + "/SrchStar.dat";
    CSearchHistory a, b;
    EXPECT_FALSE(a.Load(none));
    EXPECT_FALSE(b.Load(none));
    a.Add("Polaris");
    b.Add("Kochab");
    ASSERT_TRUE(a.Save(none));
    ASSERT_TRUE(b.Save(none));
    EXPECT_EQ(Bytes(none), "Kochab\nPolaris\n");
}

}  // namespace
