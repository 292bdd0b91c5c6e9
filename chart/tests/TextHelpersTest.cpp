// Names, keys and symbols (no observer needed); the date texts are in DateTextTest.cpp.
#include "ChartCoreStrings.h"
#include "PictureFormats.h"
#include "TempFile.h"
#include "TextHelpers.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

// One row pairs an object's name with the key expected for its picture files. With `whole` false
// the expected key is at most the last eight characters of the full key, as the two rows for
// Barnard's Star show: "Barnard_sStar" becomes "rd_sStar".
struct KeyCase {
    const char* name;
    bool whole;
    const char* key;
};
class FileNameKeys : public ::testing::TestWithParam<KeyCase> {};
TEST_P(FileNameKeys, NameObjectsPictures) {
    // The key starts out filled, so the row with the empty name shows that the old text is
    // replaced and not appended to or left standing.
    std::string key = "previous";
    MakeFileNameKey(key, GetParam().name, GetParam().whole);
    EXPECT_EQ(key, GetParam().key) << GetParam().name;
}
// Blanks, tabs and line ends vanish, while an apostrophe, slash, bracket or non-ASCII byte becomes
// an underscore; hyphens, letters and digits stay. "C/1995 O1 (Hale-Bopp)" thus gives
// "C_1995O1_Hale-Bopp_", whose last eight characters are "le-Bopp_". A name of exactly eight
// characters is not cut.
INSTANTIATE_TEST_SUITE_P(Table, FileNameKeys,
                         ::testing::Values(KeyCase{"NGC 7000", false, "NGC7000"},
                                           KeyCase{"Barnard's Star", false, "rd_sStar"},
                                           KeyCase{"Barnard's Star", true, "Barnard_sStar"},
                                           KeyCase{"C/1995 O1 (Hale-Bopp)", false, "le-Bopp_"},
                                           KeyCase{"C/1995 O1 (Hale-Bopp)", true, "C_1995O1_Hale-Bopp_"},
                                           KeyCase{"M\t31\n", false, "M31"}, KeyCase{"", false, ""},
                                           KeyCase{"12345678", false, "12345678"},
                                           KeyCase{"Caf\xe9", true, "Caf_"}));  // Windows-1252 e acute

TEST(TextHelpers, SearchKeyIsUpperCaseWithoutBlanksOrLineEnds) {
    std::string text = "ngc 7000\r\n north america";
    MakeSearchKey(text);
    EXPECT_EQ(text, "NGC7000NORTHAMERICA");
}

// Names as people type or paste them: Greek letters, which Windows-1252 cannot hold, are written
// out; superscript digits become digits; everything else is converted as the codec converts it.
struct TypedNameCase {
    const char* typed;  // UTF-8
    const char* name;   // Windows-1252
};
class TypedObjectNames : public ::testing::TestWithParam<TypedNameCase> {};
TEST_P(TypedObjectNames, SpellGreekLettersOut) {
    EXPECT_EQ(TypedObjectName(GetParam().typed), GetParam().name) << GetParam().typed;
}
// A capital Greek letter is spelled wholly in capitals, and variant forms (final sigma, script
// theta, the micro sign) give the same word as the plain letter. A digit after the letter stays
// attached to the word. A character with no Windows-1252 equivalent, such as the black star, comes
// out as a question mark.
INSTANTIATE_TEST_SUITE_P(
    Table, TypedObjectNames,
    ::testing::Values(TypedNameCase{"\u03b1 Cen", "alpha Cen"}, TypedNameCase{"\u03b81 Ori", "theta1 Ori"},
                      TypedNameCase{"\u03b8\u00b9 Ori", "theta1 Ori"},  // superscript one
                      TypedNameCase{"\u03c0\u2075 Ori", "pi5 Ori"},     // superscript five
                      TypedNameCase{"\u0391 CEN", "ALPHA CEN"},         // the search box's capitals
                      TypedNameCase{"\u03c9 Cen", "omega Cen"}, TypedNameCase{"\u03c3 Sgr", "sigma Sgr"},
                      TypedNameCase{"\u03c2 Sgr", "sigma Sgr"},  // final sigma
                      TypedNameCase{"\u03a3 SGR", "SIGMA SGR"}, TypedNameCase{"\u03d1 Ori", "theta Ori"},
                      TypedNameCase{"\u03d5 Cyg", "phi Cyg"},
                      TypedNameCase{"\u00b5 Cep", "mu Cep"},  // micro sign
                      TypedNameCase{"\u03b7 Car Nebula", "eta Car Nebula"}, TypedNameCase{"M 42", "M 42"},
                      TypedNameCase{"Bo\u00f6tes", "Bo\xf6tes"}, TypedNameCase{"\u2605 Star", "? Star"},
                      TypedNameCase{"", ""}));

struct LetterWordCase {
    const char* word;
    // Zero-based place in the 24-letter Greek alphabet, from alpha 0 to omega 23, or -1 when the
    // word names no letter.
    int letter;
};
class GreekLetterWords : public ::testing::TestWithParam<LetterWordCase> {};
TEST_P(GreekLetterWords, NameTheBayerLetter) {
    EXPECT_EQ(GreekLetterOfWord(GetParam().word), GetParam().letter) << GetParam().word;
}
// Case does not matter, and an abbreviation needs three letters unless the letter's name is
// shorter: "alp" is found, "al" is not, but "mu" and "xi" are whole names. Three letters are
// enough to part "omi" (14) from "ome" (23). Other spellings match only as listed, so "alf" is
// alpha while "alfa" is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, GreekLetterWords,
    ::testing::Values(LetterWordCase{"alpha", 0}, LetterWordCase{"alp", 0}, LetterWordCase{"ALPH", 0},
                      LetterWordCase{"alf", 0}, LetterWordCase{"the", 7}, LetterWordCase{"tet", 7},
                      LetterWordCase{"Theta", 7}, LetterWordCase{"ksi", 13}, LetterWordCase{"xi", 13},
                      LetterWordCase{"mu", 11}, LetterWordCase{"omi", 14}, LetterWordCase{"ome", 23},
                      LetterWordCase{"eta", 6}, LetterWordCase{"eps", 4}, LetterWordCase{"al", -1},
                      LetterWordCase{"m", -1}, LetterWordCase{"", -1}, LetterWordCase{"alfa", -1},
                      LetterWordCase{"xyz", -1}));

TEST(TextHelpers, BlankStrings) {
    EXPECT_TRUE(IsBlankString(""));
    EXPECT_TRUE(IsBlankString(" \t\r\n"));
    EXPECT_FALSE(IsBlankString("  x "));
}

TEST(TextHelpers, TempFileIsCreatedEmptyWithThePrefix) {
    std::string path;
    ASSERT_TRUE(MakeTempFileName("CVX", path));
    const std::filesystem::path p(path);
    EXPECT_TRUE(std::filesystem::exists(p));
    EXPECT_EQ(std::filesystem::file_size(p), 0u);
    // rfind with start position 0 can match only at the beginning, so this tests for a prefix
    // without searching the rest of the name.
    EXPECT_EQ(p.filename().string().rfind("CVX", 0), 0u);
    EXPECT_EQ(p.parent_path().string(), TempFolder());
    std::string second;
    ASSERT_TRUE(MakeTempFileName("CVX", second));
    // The first file still exists at this point, so the second call has to come up with another
    // name. Both files are removed only after this comparison.
    EXPECT_NE(second, path);
    std::filesystem::remove(p);
    std::filesystem::remove(second);
}

class VariableStarNames : public ::testing::Test {
protected:
    // gtest runs this before each test of the fixture, so one process can add the same table more
    // than once.
    void SetUp() override { AddStringTable(ChartCoreStringTable()); }
};

// Codes 1 to 9 are R to Z, 10 to 54 the pairs RR to ZZ whose second letter is not before the
// first, and 55 to 334 the pairs AA to QZ without J. BB is 80, so BL, nine places on once J is
// skipped, is 89. From 335 the name is V and the code itself.
TEST_F(VariableStarNames, LetterDesignationsRunInTheirStandardOrder) {
    // Examples from the GCVS: R And (1), Z (9), RR Lyr (10), SS Cyg (19), ZZ (54), AA (55),
    // BL Lac (89), QZ (334, the last).
    const struct {
        int code;
        int constellation;
        const char* text;
    } cases[] = {{1, 1, "R Andromedae"},        {9, 1, "Z Andromedae"},     {10, 52, "RR Lyrae"},
                 {19, 31, "SS Cygni"},          {54, 1, "ZZ Andromedae"},   {55, 1, "AA Andromedae"},
                 {89, 45, "BL Lacertae"},       {334, 88, "QZ Vulpeculae"}, {335, 71, "V335 Sagittae"},
                 {8999, 1, "V8999 Andromedae"}, {1, 84, "R Ursae Minoris"}};
    for (const auto& c : cases) {
        std::string text;
        FormatVariableStarName(c.constellation, ' ', c.code, text);
        EXPECT_EQ(text, c.text) << c.code;
    }
    // All 334 letter names differ, none uses J, and each is one or two letters.
    std::set<std::string> names;
    for (int code = 1; code <= 334; ++code) {
        std::string text;
        // Constellation 0 has no genitive, so the text is the designation and its separating
        // blank; taking off that blank leaves just the letters to be checked.
        FormatVariableStarName(0, ' ', code, text);
        ASSERT_EQ(text.back(), ' ');
        text.pop_back();
        EXPECT_EQ(text.find('J'), std::string::npos) << code;
        EXPECT_TRUE(text.size() == 1 || text.size() == 2) << code;
        names.insert(text);
    }
    EXPECT_EQ(names.size(), 334u);
}

// Above 9000 the code selects an alphabet: 9001 to 9024 are alpha to omega, 9101 to 9126 a to z,
// and 9201 to 9226 A to Z. The Greek codes count from 1, so omega is 24 here but 23 in
// GreekLetterOfWord. Code 9000 itself has no designation and gives the genitive without a leading
// blank. Both a blank and a null character mean that there is no superscript.
TEST_F(VariableStarNames, GreekAndSingleLetters) {
    const struct {
        int code;
        char superscript;
        int constellation;
        const char* text;
    } cases[] = {{9001, ' ', 1, "alpha Andromedae"},
                 {9001, '2', 20, "alpha 2 Cephei"},
                 {9024, ' ', 59, "omega Ophiuchi"},
                 {9101, ' ', 1, "a Andromedae"},
                 {9126, ' ', 1, "z Andromedae"},
                 {9201, ' ', 1, "A Andromedae"},
                 {9226, ' ', 83, "Z Ursae Majoris"},
                 {9000, ' ', 1, "Andromedae"},
                 {9005, '\0', 13, "epsilon Canum Venaticorum"}};
    for (const auto& c : cases) {
        std::string text;
        FormatVariableStarName(c.constellation, c.superscript, c.code, text);
        EXPECT_EQ(text, c.text) << c.code;
    }
    // Constellations count from 1 here; 0 and 89 have no genitive.
    std::string text;
    FormatVariableStarName(0, ' ', 9101, text);
    EXPECT_EQ(text, "a ");
    FormatVariableStarName(89, ' ', 9101, text);
    EXPECT_EQ(text, "a ");
}

TEST(TextHelpers, SymbolOfEachObjectType) {
    // Pairs of object type and expected symbol. Several types can share a symbol, as 8, 103 and
    // 104 do, and numbers that are no known type, such as 9999 and -1, give 0 like the types
    // without an entry. Both functions must agree on each pair.
    const int expected[][2] = {{1, 3},   {3, 5},   {4, 4},   {5, 6},   {6, 1},    {7, 2}, {8, 9},
                               {103, 9}, {104, 9}, {10, 7},  {11, 8},  {12, 10},  {0, 0}, {2, 0},
                               {9, 0},   {100, 0}, {101, 0}, {102, 0}, {9999, 0}, {-1, 0}};
    for (const auto& e : expected) {
        EXPECT_EQ(TargetSymbolIndex(e[0]), e[1]) << e[0];
        EXPECT_EQ(ObjectSymbolGroup(e[0]), e[1]) << e[0];
    }
}

TEST(TextHelpers, DayOfWeekOfThePrecedingMidnight) {
    // JD 2451545.0 is 2000-01-01 12:00 UT, a Saturday (6); the midnight before 2000-01-02 00:00
    // belongs to Sunday (0). JD 0 (4713 BC Jan 1 noon) was a Monday.
    EXPECT_EQ(DayOfWeekIndex(2451545.0), 6);
    // A civil day runs from one .5 up to, but not including, the next. The expected values follow
    // floor(JD + 1.5) mod 7: 2451544.5 gives 2451546, remainder 6, and 2451545.5 gives 2451547,
    // remainder 0.
    EXPECT_EQ(DayOfWeekIndex(2451544.5), 6);
    EXPECT_EQ(DayOfWeekIndex(2451545.4999), 6);
    EXPECT_EQ(DayOfWeekIndex(2451545.5), 0);
    EXPECT_EQ(DayOfWeekIndex(0.0), 1);
    // Ten weeks of noons, so the wrap from Saturday to Sunday is crossed repeatedly.
    for (double jd = 2451545.0; jd < 2451545.0 + 70; jd += 1.0)
        EXPECT_EQ(DayOfWeekIndex(jd), (6 + static_cast<int>(jd - 2451545.0)) % 7);
}

TEST(PictureFormats, FilterListsTheFormatsExtensions) {
    std::string ext, filter;
    ASSERT_TRUE(BuildPictureFormatFilter(FIF_JPEG, ext, filter));
    EXPECT_EQ(ext, "jpg");
    // The description is taken from FreeImage at run time, so only the layout around it is fixed
    // here: description, patterns in brackets, the patterns again, then the entry for all files
    // and the closing double bar.
    const std::string description = FreeImage_GetFIFDescription(FIF_JPEG);
    EXPECT_EQ(filter,
              description + " (*.jpg;*.jif;*.jpeg;*.jpe)|*.jpg;*.jif;*.jpeg;*.jpe|All Files (*.*)|*.*||");
    ASSERT_TRUE(BuildPictureFormatFilter(FIF_PNG, ext, filter));
    EXPECT_EQ(ext, "png");
    EXPECT_NE(filter.find("(*.png)|*.png|All Files (*.*)|*.*||"), std::string::npos);
    EXPECT_FALSE(BuildPictureFormatFilter(-1, ext, filter));
    // `ext` still held "png" from the call before, so this shows that a refused format clears it.
    EXPECT_TRUE(ext.empty());
    EXPECT_FALSE(BuildPictureFormatFilter(9999, ext, filter));
}
