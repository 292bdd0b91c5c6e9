#include "NameCompare.h"

#include <gtest/gtest.h>

#include <string>

TEST(NameCompare, FoldsAsciiAndLatin1CapitalsOnly) {
    // Windows-1252 bytes: 0xC0 A grave / 0xE0 a grave, 0xDE Thorn / 0xFE thorn,
    // 0xD7 multiplication sign and 0xF7 division sign (no case).
    EXPECT_EQ(CompareNamesNoCase("M 31", "m 31"), 0);
    EXPECT_EQ(CompareNamesNoCase("\xC0lpha", "\xE0LPHA"), 0);
    EXPECT_EQ(CompareNamesNoCase("\xDE", "\xFE"), 0);
    EXPECT_NE(CompareNamesNoCase("\xD7", "\xF7"), 0);
    EXPECT_EQ(FoldNameByte('_'), '_');
    EXPECT_EQ(FoldNameByte(0xFF), 0xFF);
}

TEST(NameCompare, OrdersFoldedBytesUnsignedWithPrefixesFirst) {
    EXPECT_LT(CompareNamesNoCase("M 31", "M 310"), 0);
    EXPECT_GT(CompareNamesNoCase("ngc 224", "M 31"), 0);
    // Folding to lower case puts '_' (0x5F) before letters, as it does for lower-case names.
    EXPECT_LT(CompareNamesNoCase("A_", "AB"), 0);
    // Bytes above 0x7F sort after ASCII (unsigned comparison).
    EXPECT_GT(CompareNamesNoCase("\xE9toile", "zeta"), 0);
    EXPECT_TRUE(NamesEqualNoCase("Beta Lyr", "BETA LYR"));
    EXPECT_FALSE(NamesEqualNoCase("Beta Lyr", "Beta Lyra"));
}
