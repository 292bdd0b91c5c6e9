// The colour and font tables: defaults, profile round trips and the rules for damaged values; the
// 60-byte font record; the view levels.
#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "ColourTables.h"
#include "FontTables.h"
#include "LevelDefinition.h"
#include "Profile.h"
#include "ProgramStrings.h"
#include "TestEnvironment.h"

#include <fstream>
#include <regex>
#include <string>

#include <gtest/gtest.h>

namespace {

class TablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        AddStringTable(ProgramStringTable());
        AppProfile().DeleteAll();
    }
    void TearDown() override { AppProfile().DeleteAll(); }
};

struct ColourCase {
    int index;
    int kind;
    ColourRef screen;
    int screenStyle, screenWidth;
    ColourRef printer;
    int printerStyle, printerWidth;
};

// Spot checks of the default table, one row per kind of default (line or colour only, styled,
// widened, and the entries whose screen and printer colours differ).
const ColourCase kColourCases[] = {
    {0, 0, RGBColour(0, 0, 0), 0, 0, RGBColour(255, 255, 255), 0, 0},
    {1, 0, RGBColour(255, 255, 255), 0, 0, RGBColour(0, 0, 0), 0, 0},
    {8, 1, RGBColour(255, 255, 0), 0, 0, RGBColour(255, 0, 0), 0, 0},
    {11, 1, RGBColour(255, 255, 255), kPenDot, 1, RGBColour(128, 128, 128), kPenDot, 1},
    {12, 1, RGBColour(255, 255, 0), 0, 1, RGBColour(0, 0, 255), 0, 1},
    {14, 1, RGBColour(255, 255, 255), 0, 2, RGBColour(0, 0, 0), 0, 2},
    {15, 1, RGBColour(192, 192, 192), 0, 1, RGBColour(128, 128, 128), 0, 0},
    {38, 1, RGBColour(192, 192, 192), 0, 2, RGBColour(128, 128, 128), 0, 2},
    {54, 1, RGBColour(0, 255, 0), kPenDot, 0, RGBColour(0, 255, 0), kPenDot, 0},
    {57, 1, RGBColour(255, 255, 0), 0, 2, RGBColour(255, 0, 0), 0, 0},
    {61, 0, RGBColour(64, 64, 64), 0, 0, RGBColour(0, 255, 0), 0, 0},
    {62, 1, RGBColour(255, 255, 0), kPenDot, 0, RGBColour(255, 0, 0), kPenDot, 0},
    {65, 0, RGBColour(255, 128, 128), 0, 0, RGBColour(255, 128, 128), 0, 0},
    {66, 0, RGBColour(64, 64, 64), 0, 0, RGBColour(64, 64, 64), 0, 0},
};

TEST_F(TablesTest, DefaultColoursMatchTheTable) {
    const ColourTable& screen = DefaultScreenColours();
    const ColourTable& printer = DefaultPrinterColours();
    for (const ColourCase& c : kColourCases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(screen[c.index], (ColourEntry{c.kind, c.screen, c.screenStyle, c.screenWidth}));
        EXPECT_EQ(printer[c.index], (ColourEntry{c.kind, c.printer, c.printerStyle, c.printerWidth}));
    }
    int lines = 0;
    for (const ColourEntry& e : screen)
        lines += e.kind;
    EXPECT_EQ(lines, 34);  // the rows of the table marked as lines
    EXPECT_STREQ(ColourName(0), "");
    EXPECT_STREQ(ColourName(66), "Moon dark side");
    EXPECT_EQ(DefaultSkyColours(),
              (SkyColourTable{RGBColour(0, 0, 0), RGBColour(0, 0, 128), RGBColour(0, 0, 255)}));
}

TEST_F(TablesTest, EmptyProfileGivesTheDefaults) {
    ColourTable screen{}, printer{};
    SkyColourTable sky{};
    CustomColourTable custom{};
    LoadColourTable("ScreenColours", DefaultScreenColours(), screen);
    LoadColourTable("PrinterColours", DefaultPrinterColours(), printer);
    LoadSkyColours(sky);
    LoadCustomColours(custom);
    EXPECT_EQ(screen, DefaultScreenColours());
    EXPECT_EQ(printer, DefaultPrinterColours());
    EXPECT_EQ(sky, DefaultSkyColours());
    EXPECT_EQ(custom, DefaultCustomColours());
    EXPECT_TRUE(AppProfile().Sections().empty()) << "loading writes nothing";
}

TEST_F(TablesTest, ColourTablesRoundTripThroughTheProfile) {
    ColourTable screen = DefaultScreenColours();
    screen[11] = {1, RGBColour(10, 20, 30), kPenDashDotDot, 3};
    screen[1].colour = RGBColour(1, 2, 3);
    SkyColourTable sky = {RGBColour(5, 6, 7), RGBColour(8, 9, 10), RGBColour(11, 12, 13)};
    CustomColourTable custom = DefaultCustomColours();
    custom[15] = RGBColour(200, 100, 50);
    SaveColourTable("ScreenColours", screen);
    SaveSkyColours(sky);
    SaveCustomColours(custom);
    EXPECT_EQ(GetProfileString("ScreenColours", "Colour11"), "10 20 30 4 3");
    EXPECT_EQ(GetProfileString("CustomColour", "Colour15"), "200 100 50");

    ColourTable screenBack{};
    SkyColourTable skyBack{};
    CustomColourTable customBack{};
    LoadColourTable("ScreenColours", DefaultScreenColours(), screenBack);
    LoadSkyColours(skyBack);
    LoadCustomColours(customBack);
    EXPECT_EQ(screenBack, screen);
    EXPECT_EQ(skyBack, sky);
    EXPECT_EQ(customBack, custom);
}

TEST_F(TablesTest, StoredColourValuesAreScannedInOrder) {
    const ColourEntry start{1, RGBColour(1, 2, 3), kPenDot, 2};
    struct Case {
        const char* text;
        ColourEntry expected;
    } const cases[] = {
        // Fewer numbers: the fields not reached keep the entry's default.
        {"255 0 0", {1, RGBColour(255, 0, 0), kPenDot, 2}},
        {"9", {1, RGBColour(9, 2, 3), kPenDot, 2}},
        // No number at all: nothing replaced (the value was not empty, so no default lookup).
        {"abc", start},
        // A pen style no pen has, or a negative width, keeps the entry's own.
        {"4 5 6 9 -3", {1, RGBColour(4, 5, 6), kPenDot, 2}},
        // Colour parts beyond a byte keep their low byte, as the colour macro does.
        {"256 257 511 0 1", {1, RGBColour(0, 1, 255), kPenSolid, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseColourEntry(c.text, start), c.expected);
    }
    // The kind never comes from the profile.
    WriteProfileString("ScreenColours", "Colour1", "1 1 1 3 7");
    ColourTable table{};
    LoadColourTable("ScreenColours", DefaultScreenColours(), table);
    EXPECT_EQ(table[1], (ColourEntry{0, RGBColour(1, 1, 1), kPenDashDot, 7}));
}

// The README's example of a colour the settings tools copy as written is a colour the chart reads
// as it is written: each colour-like example of the Prefcarry paragraph names the colour that
// ParseColourRef takes from it, in the form FormatColourRef writes.
TEST_F(TablesTest, TheReadmesCopiedColourExampleReadsAsItIsWritten) {
    std::ifstream file(SourceRoot() + "/README.md");
    ASSERT_TRUE(file) << SourceRoot() << "/README.md";
    std::string paragraph, line;
    while (std::getline(file, line)) {
        if (paragraph.empty() && line.rfind("Prefcarry copies", 0) != 0) continue;
        if (line.empty()) break;
        paragraph += line + " ";
    }
    ASSERT_FALSE(paragraph.empty()) << "no Prefcarry paragraph";
    // Code spans holding three numbers, whatever stands between them.
    const std::regex colourLike("`(\\d+)[^`\\d]+(\\d+)[^`\\d]+(\\d+)`");
    int examples = 0;
    for (std::sregex_iterator m(paragraph.begin(), paragraph.end(), colourLike), end; m != end; ++m) {
        ++examples;
        const std::string text = (*m)[0].str().substr(1, (*m)[0].length() - 2);
        SCOPED_TRACE(text);
        const ColourRef named = RGBColour(std::stoi((*m)[1]), std::stoi((*m)[2]), std::stoi((*m)[3]));
        // (a start colour that no example names, so that a text read only in part shows)
        EXPECT_EQ(ParseColourRef(text, RGBColour(1, 2, 3)), named);
        EXPECT_EQ(FormatColourRef(named), text);
    }
    EXPECT_GE(examples, 1) << "the paragraph gives no colour example";
}

TEST_F(TablesTest, PaletteGroups) {
    const PaletteTable p = BuildChartPalette();
    EXPECT_EQ(p[0], RGBColour(0, 0, 0));
    EXPECT_EQ(p[127], RGBColour(254, 254, 254));
    EXPECT_EQ(p[128], RGBColour(0, 0, 255));
    EXPECT_EQ(p[143], RGBColour(240, 240, 255));
    EXPECT_EQ(p[144], RGBColour(255, 255, 0));
    EXPECT_EQ(p[159], RGBColour(255, 255, 240));
    EXPECT_EQ(p[160], RGBColour(255, 0, 0));
    EXPECT_EQ(p[175], RGBColour(255, 240, 0));
}

TEST_F(TablesTest, DefaultFonts) {
    const FontTable screen = DefaultScreenFonts();
    const FontTable printer = DefaultPrinterFonts();
    // Screen slots 0-2 are print-only and stay empty records.
    EXPECT_EQ(screen[0], LogFont{});
    EXPECT_EQ(screen[3].height, 12);
    EXPECT_EQ(screen[3].italic, 1);
    EXPECT_EQ(screen[3].pitchAndFamily, 0x12);
    EXPECT_EQ(screen[4].pitchAndFamily, 0x22);
    EXPECT_EQ(screen[7].height, 6);
    EXPECT_EQ(printer[7].height, 8);
    // The symbol slot: character set 2, variable pitch, face "SYMBOL".
    EXPECT_EQ(screen[kFontStarBayer].charSet, 2);
    EXPECT_EQ(screen[kFontStarBayer].pitchAndFamily, 0x02);
    EXPECT_EQ(screen[kFontStarBayer].faceName, "SYMBOL");
    EXPECT_EQ(screen[25].pitchAndFamily, 0x01);
    // Printed title: 16 points, italic, bold, roman, text face 1.
    EXPECT_EQ(printer[0].height, 16);
    EXPECT_EQ(printer[0].weight, 700);
    EXPECT_EQ(printer[0].italic, 1);
    EXPECT_EQ(printer[0].faceName, LoadResString(1074));
    EXPECT_EQ(printer[18].faceName, LoadResString(1075));
    // Printer slot 28 has no default: size 0 until the user edits it.
    EXPECT_EQ(printer[28].height, 0);
    EXPECT_EQ(printer[28].pitchAndFamily, 0);
    EXPECT_TRUE(printer[28].faceName.empty());
    for (int slot = 0; slot < kFontSlotCount; ++slot) {
        EXPECT_EQ(printer[slot].outPrecision, 4) << slot;
        EXPECT_EQ(printer[slot].quality, 2) << slot;
    }
}

TEST_F(TablesTest, FontsRoundTripAndScreenSlotsAreOffsetByThree) {
    FontTable screen = DefaultScreenFonts();
    screen[3].height = 14;
    screen[3].faceName = "Liberation Serif";
    screen[28].weight = 700;
    SaveScreenFonts(screen);
    EXPECT_EQ(GetProfileString("ScreenFonts", "Font0"), "14 0 0 0 0 1 0 0 0 4 0 2 18");
    EXPECT_EQ(GetProfileString("ScreenFonts", "FaceName0"), "Liberation Serif");
    EXPECT_FALSE(AppProfile().HasKey("ScreenFonts", "Font26"));
    FontTable back{};
    LoadScreenFonts(back);
    for (int slot = kFirstScreenFontSlot; slot < kFontSlotCount; ++slot)
        EXPECT_EQ(back[slot], screen[slot]) << slot;

    FontTable printer = DefaultPrinterFonts();
    printer[0].height = 20;
    SavePrinterFonts(printer);
    FontTable printerBack{};
    LoadPrinterFonts(printerBack);
    EXPECT_EQ(printerBack, printer);
}

TEST_F(TablesTest, ShortFontValueLeavesInitialFields) {
    // A value with fewer numbers: the rest of the record is zero, output precision 4, quality 2;
    // an empty face name gives the slot's default face.
    WriteProfileString("PrinterFonts", "Font12", "11 0 0 0 700");
    FontTable fonts{};
    LoadPrinterFonts(fonts);
    LogFont expected;
    expected.height = 11;
    expected.weight = 700;
    expected.faceName = DefaultPrinterFonts()[12].faceName;
    EXPECT_EQ(fonts[12], expected);
}

TEST(FontHeight, PointsToDeviceUnits) {
    // -(points x dpi / 72), truncating.
    EXPECT_EQ(FontHeightForDevice(10, 96), -13);
    EXPECT_EQ(FontHeightForDevice(12, 96), -16);
    EXPECT_EQ(FontHeightForDevice(8, 600), -66);
    EXPECT_EQ(FontHeightForDevice(0, 96), 0);
}

TEST(LogFontRecord, SixtyBytesRoundTrip) {
    LogFont font;
    font.height = -13;
    font.width = 2;
    font.escapement = 900;
    font.orientation = -900;
    font.weight = 700;
    font.italic = 1;
    font.underline = 1;
    font.charSet = 2;
    font.outPrecision = 4;
    font.clipPrecision = 3;
    font.quality = 2;
    font.pitchAndFamily = 0x22;
    font.faceName = std::string(40, 'x');  // longer than the field: cut to 31
    CBinaryWriter writer;
    WriteLogFont(writer, font);
    ASSERT_EQ(writer.Size(), kLogFontRecordSize);
    EXPECT_EQ(writer.Bytes()[20], 1);     // italic at offset 20
    EXPECT_EQ(writer.Bytes()[27], 0x22);  // pitch and family at offset 27
    EXPECT_EQ(writer.Bytes()[59], 0);     // the face stays terminated
    CBinaryReader reader(writer.Bytes());
    LogFont back = ReadLogFont(reader);
    font.faceName.resize(31);
    EXPECT_EQ(back, font);

    CBinaryReader shortReader(writer.Bytes().data(), 59);
    EXPECT_THROW(ReadLogFont(shortReader), CFileFormatError);
    EXPECT_EQ(shortReader.Tell(), 0u);
}

TEST_F(TablesTest, LevelsDefaultsProfileAndLevelForField) {
    const LevelTable levels = LoadLevels();
    EXPECT_DOUBLE_EQ(levels[0].Field, 90.0);
    EXPECT_DOUBLE_EQ(levels[9].Field, 5.0 / 60.0);
    EXPECT_EQ(levels[3].ScrollMode, 1);
    EXPECT_EQ(levels[6].DSMagLimit, 1500);
    // The deepest level still at least as wide as the chart; level 0 when wider than all.
    const struct {
        double field;
        int level;
    } cases[] = {{180.0, 0}, {90.0, 0}, {60.0, 0}, {45.0, 1}, {44.9, 1}, {16.0, 2}, {1.0, 6}, {0.01, 9}};
    for (auto c : cases)
        EXPECT_EQ(LevelForField(levels, c.field), c.level) << c.field;

    LevelTable changed = levels;
    changed[2].Field = 15.99;  // written as the nearest arc-minute: 959
    SaveLevels(changed);
    EXPECT_EQ(GetProfileInt("Level3", "Field", 0), 959);
    EXPECT_DOUBLE_EQ(LoadLevels()[2].Field, 959 / 60.0);
}

}  // namespace
