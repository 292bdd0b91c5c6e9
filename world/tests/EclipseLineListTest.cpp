// The .EclipseLine file, the list's item values and texts, and the line list a world map's
// eclipse starts from.
#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "EclipseLineList.h"
#include "SolarEclipse.h"
#include "TestEnvironment.h"
#include "Utility.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Pins down the byte layout of an eclipse line file, the conversion between entries, item values
// and texts, the checks on names and entries, and where a world map eclipse gets its first list.
// Byte vectors built here go straight into the reader or are compared with the writer's output,
// while other tests go through real files in scratch folders. The world map tests share the stored
// data root: it has to be set before a CSolarEclipse is constructed, because the list is already
// checked on the fresh object.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> b;
    for (int v : values)
        b.push_back(static_cast<uint8_t>(v));
    return b;
}

// The temporary stream closes at the end of the statement, so the bytes are on file before a
// caller reads them. The folder must exist already, since ofstream creates no directories.
void WriteRaw(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

TEST(EclipseLineFileTest, WritesMagicVersionAndEntries) {
    CBinaryWriter w;
    // The negative parameter shows a signed 16-bit field, low byte first: -2 is 0xFFFE and comes
    // out as FE FF.
    WriteEclipseLines(w, {{kLineMagnitude, 50}, {kLineOutlines, -2}});
    // 3C 94 A2 40 | 01 00 | 05 00 32 00 | 06 00 FE FF
    EXPECT_EQ(w.Bytes(), Bytes({0x3C, 0x94, 0xA2, 0x40, 1, 0, 5, 0, 50, 0, 6, 0, 0xFE, 0xFF}));
}

TEST(EclipseLineFileTest, ReadsWhatTheFileHolds) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool read;
        std::vector<EclipseLineEntry> lines;
    };
    // Four magic bytes and two version bytes precede entries of four bytes each. In the trailing
    // row 13 - 6 leaves 7 bytes: one entry, and three bytes that are dropped.
    const Case cases[] = {
        {"header only", Bytes({0x3C, 0x94, 0xA2, 0x40, 1, 0}), true, {}},
        {"version not checked", Bytes({0x3C, 0x94, 0xA2, 0x40, 7, 9, 0, 0, 0, 0}), true, {{0, 0}}},
        {"trailing bytes ignored",
         Bytes({0x3C, 0x94, 0xA2, 0x40, 1, 0, 5, 0, 25, 0, 6, 0, 60}),
         true,
         {{5, 25}}},
        {"magic without version", Bytes({0x3C, 0x94, 0xA2, 0x40}), true, {}},
        {"foreign magic", Bytes({0x3D, 0x94, 0xA2, 0x40, 1, 0, 5, 0, 25, 0}), false, {}},
        {"too short for a magic", Bytes({0x3C, 0x94}), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBinaryReader r(c.bytes);
        std::vector<EclipseLineEntry> lines;
        EXPECT_EQ(ReadEclipseLines(r, lines), c.read);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(EclipseLineFileTest, RoundTripThroughAFile) {
    const std::string path = MakeScratchFolder("lines") + "/Mine.EclipseLine";
    const std::vector<EclipseLineEntry> lines = {
        {kLineCentral, 0}, {kLineMagnitude, 90}, {kLineOutlines, 30}};
    std::string error;
    ASSERT_TRUE(WriteEclipseLineFile(path, lines, &error)) << error;
    std::vector<EclipseLineEntry> read;
    ASSERT_TRUE(ReadEclipseLineFile(path, read));
    EXPECT_EQ(read, lines);
    // A fresh vector, because the one above already holds three entries and could not show that a
    // failed read adds none.
    std::vector<EclipseLineEntry> none;
    EXPECT_FALSE(ReadEclipseLineFile(path + ".missing", none));
    EXPECT_TRUE(none.empty());
}

TEST(EclipseLineFileTest, ItemValuesAndTexts) {
    struct Case {
        EclipseLineEntry entry;
        int value;
        const char* text;
    };
    // Kinds 0 to 4 are their own item value; a magnitude adds its parameter to 100 and an outline
    // set to 200, so 50% gives 150 and 60 min gives 260. Texts pad the number to two places.
    const Case cases[] = {
        {{kLineCentral, 0}, 0, "Central line"},
        {{kLineTotalLimits, 0}, 1, "Limits of total eclipse"},
        {{kLinePartialLimits, 0}, 2, "Limits of partial eclipse"},
        {{kLineHorizonMaximum, 0}, 3, "Max eclipse on horizon"},
        {{kLineRisingSetting, 0}, 4, "Rising/setting curves"},
        {{kLineMagnitude, 50}, 150, "Magnitude 50%"},
        {{kLineMagnitude, 5}, 105, "Magnitude  5%"},
        {{kLineOutlines, 60}, 260, "Outline curves every 60 min"},
        {{kLineOutlines, 0}, 200, "Outline curves every  0 min"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EclipseLineItemValue(c.entry), c.value);
        EXPECT_EQ(EclipseLineFromItemValue(c.value), c.entry);
        EXPECT_EQ(EclipseLineText(c.entry), c.text);
    }
    EXPECT_EQ(EclipseLineText({9, 0}), "");
}

// What the line dialog accepts: names that stay one file in the user data folder, and entries a
// list control can carry without turning into another kind (a magnitude of 150% would travel as
// item value 250, an outline set).
TEST(EclipseLineFileTest, ListNamesAndEntriesTheDialogTakes) {
    for (const char* name : {"Africa", "a.b", "...", " spaced ", "Été"})
        EXPECT_TRUE(IsEclipseLineListName(name)) << name;
    for (const char* name : {"", ".", "..", "a/b", "/etc", "x/"})
        EXPECT_FALSE(IsEclipseLineListName(name)) << name;
    // The explicit length keeps the NUL inside the string; a plain literal would end there and
    // test just "a".
    EXPECT_FALSE(IsEclipseLineListName(std::string("a\0b", 3)));
    // The upper bound keeps the item value ranges apart: {5, 99} becomes 199, while {5, 100} would
    // become 200, the value of {6, 0}.
    for (EclipseLineEntry e : std::vector<EclipseLineEntry>{{0, 0}, {4, 0}, {5, 0}, {5, 99}, {6, 0}, {6, 99}})
        EXPECT_TRUE(IsEclipseLineEntryValid(e)) << e.type << " " << e.parameter;
    for (EclipseLineEntry e : std::vector<EclipseLineEntry>{{-1, 0}, {7, 0}, {5, 100}, {5, -1}, {6, 150}})
        EXPECT_FALSE(IsEclipseLineEntryValid(e)) << e.type << " " << e.parameter;
}

class WorldMapLinesTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so later tests do not inherit a scratch root.
    void TearDown() override { StoreDataRoot((SourceRoot() + "/data/root").c_str()); }
    // A data root holding data/default.EclipseLine with the given bytes (none: no file).
    void DataRootWith(const std::vector<uint8_t>* bytes) {
        // Static, so the count carries on across calls and tests, and each root gets its own
        // folder name.
        static int n = 0;
        const std::string root = MakeScratchFolder("root" + std::to_string(++n));
        // Null means no file at all, whereas a pointer to an empty vector would create a file of
        // zero bytes.
        if (bytes) {
            const std::string folder = root + "/data";
            std::filesystem::create_directories(folder);
            WriteRaw(folder + "/default.EclipseLine", *bytes);
        }
        StoreDataRoot(root.c_str());
    }
};

TEST_F(WorldMapLinesTest, TheShippedFileIsTheBuiltInList) {
    StoreDataRoot((SourceRoot() + "/data/root").c_str());
    std::string path;
    ASSERT_TRUE(LocateDataFile("data\\default.EclipseLine", path));
    std::vector<EclipseLineEntry> shipped;
    ASSERT_TRUE(ReadEclipseLineFile(path, shipped));
    EXPECT_EQ(shipped, DefaultEclipseLines());
    // File and built-in list are equal here, so this cannot tell which one was used; StartingList
    // separates them.
    EXPECT_EQ(CSolarEclipse(CSolarEclipse::WorldMap{}).m_Lines, DefaultEclipseLines());
}

TEST_F(WorldMapLinesTest, StartingList) {
    const std::vector<EclipseLineEntry> defaults = {{0, 0}, {1, 0},  {2, 0},  {3, 0},
                                                    {4, 0}, {5, 75}, {5, 50}, {5, 25}};
    EXPECT_EQ(DefaultEclipseLines(), defaults);

    DataRootWith(nullptr);  // missing: the built-in list
    EXPECT_EQ(CSolarEclipse(CSolarEclipse::WorldMap{}).m_Lines, defaults);

    const std::vector<uint8_t> foreign = Bytes({1, 2, 3, 4, 1, 0, 5, 0, 10, 0});
    DataRootWith(&foreign);  // foreign magic: the built-in list
    EXPECT_EQ(CSolarEclipse(CSolarEclipse::WorldMap{}).m_Lines, defaults);

    const std::vector<uint8_t> empty = Bytes({0x3C, 0x94, 0xA2, 0x40, 1, 0});
    DataRootWith(&empty);  // a valid file without entries: an empty list
    EXPECT_TRUE(CSolarEclipse(CSolarEclipse::WorldMap{}).m_Lines.empty());

    // This entry is not in the built-in list, so the result shows that the file replaces that list
    // instead of adding to it.
    const std::vector<uint8_t> one = Bytes({0x3C, 0x94, 0xA2, 0x40, 1, 0, 6, 0, 30, 0});
    DataRootWith(&one);
    EXPECT_EQ(CSolarEclipse(CSolarEclipse::WorldMap{}).m_Lines, (std::vector<EclipseLineEntry>{{6, 30}}));

    // The single-computation engine starts with no lines at all.
    EXPECT_TRUE(CSolarEclipse().m_Lines.empty());
}

}  // namespace
