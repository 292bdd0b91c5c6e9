/*
 * Checks small helpers one by one: number formatting, string lookup by id, temporary files,
 * command line splitting and file mapping. Registered string tables outlast the call that adds
 * them, so the tests that add some clear them at their end.
 */
#include "BinaryWriter.h"
#include "CommaLocale.h"
#include "Format.h"
#include "Launch.h"
#include "MappedFile.h"
#include "StringTable.h"
#include "TempFile.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

TEST(Format, NumbersIgnoreTheUsersDecimalComma) {
    CScopedCommaLocale comma;
    // The comma locale may not be available; without it the test would prove nothing.
    if (!comma.Active()) GTEST_SKIP() << comma.Why();
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.1f", 0.5);
    ASSERT_STREQ(buffer, "0,5");  // the comma locale is really in force
    EXPECT_EQ(StrFormat("%.7lf %g", 0.2725076, 1.5), "0.2725076 1.5");
}

TEST(Format, PrintfStyleInTheCLocale) {
    EXPECT_EQ(StrFormat("Unable to open file\n\"%s\"", "a b.dat"), "Unable to open file\n\"a b.dat\"");
    EXPECT_EQ(StrFormat("%.2f %d", 1.5, -3), "1.50 -3");
    const std::string longText(1000, 'q');
    // 1000 letters and the two brackets: long results are not cut off.
    EXPECT_EQ(StrFormat("<%s>", longText.c_str()).size(), 1002u);
}

TEST(StringTable, LooksUpRegisteredIds) {
    static const StringResource table[] = {{224, "Andromedae"}, {225, "Antliae"}, {2144, "And"}};
    AddStringTable(table);
    // Registering the same table twice must do no harm to lookups or to clearing.
    AddStringTable(table);
    EXPECT_EQ(LoadResString(225), "Antliae");
    EXPECT_EQ(LoadResString(2144), "And");
    // An unknown id gives an empty text, not an error.
    EXPECT_EQ(LoadResString(226), "");
    EXPECT_FALSE(HasResString(0));
    ClearStringTables();
    EXPECT_FALSE(HasResString(225));
}

// A table whose entries were not kept in order of their ids (a string added at the end, say) still
// gives every text: none is lost to the search.
TEST(StringTable, ATableOutOfOrderGivesEveryText) {
    // A plain binary search for 1127 in this order would end at 1138 and miss it.
    static const StringResource table[] = {
        {1138, "kept"}, {1140, "unread"}, {1139, "item"}, {1127, "several"}};
    AddStringTable(table);
    for (const StringResource& entry : table)
        EXPECT_EQ(LoadResString(entry.id), entry.text) << entry.id;
    EXPECT_FALSE(HasResString(1141));
    ClearStringTables();
}

TEST(TempFile, CreatesDistinctFilesExclusively) {
    const std::string folder = MakeScratchFolder("tmp");
    const std::string a = MakeTempFile("IMG", ".fit", folder);
    const std::string b = MakeTempFile("IMG", ".fit", folder);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NE(a, b);
    EXPECT_TRUE(std::filesystem::exists(a));
    // rfind from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(std::filesystem::path(a).filename().string().rfind("IMG", 0), 0u);
    EXPECT_TRUE(MakeTempFile("x", "", folder + "/no/such/folder").empty());
    // A prefix ending in X keeps its letters.
    const std::string cvx = MakeTempFile("CVX", ".tmp", folder);
    EXPECT_EQ(std::filesystem::path(cvx).filename().string().rfind("CVX", 0), 0u) << cvx;
    // Prefix, six generated characters and ".tmp": 13 in all.
    EXPECT_EQ(std::filesystem::path(cvx).filename().string().size(), 3u + 6u + 4u) << cvx;
}

TEST(Launch, SplitsCommandLinesWithoutAShell) {
    // Quotes keep spaces and the semicolon inside one argument and are then dropped, which leaves
    // four parts.
    const auto parts = SplitCommandLine("\"/opt/My Viewer/view\" -f \"a; rm -rf ~\" $HOME");
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0], "/opt/My Viewer/view");
    EXPECT_EQ(parts[2], "a; rm -rf ~");
    EXPECT_EQ(parts[3], "$HOME");  // no expansion
    EXPECT_FALSE(StartProgram("", {}));
}

TEST(MappedFile, MapsWholeFilesReadOnly) {
    const std::string path = MakeScratchFolder("map") + "/cat.dat";
    ASSERT_TRUE(SaveFileAtomically(path, std::string_view("0123456789")));
    CMappedFile file;
    ASSERT_TRUE(file.Open(path));
    EXPECT_EQ(file.Size(), 10u);
    EXPECT_EQ(file.Data()[9], '9');
    CMappedFile moved = std::move(file);
    // The moved-from object is looked at on purpose: the mapping must have one owner.
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(moved.IsOpen());
    EXPECT_FALSE(file.Open(path + ".missing"));
}
