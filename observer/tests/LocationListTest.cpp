// The location list file: parsing of its lines and reading the whole file, from small fixtures
// and from the file the program ships.
#include "LocationList.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Table row for the line parser, which splits a line into three numbers and a name and converts
// the numbers to the program's units. Parse runs each row through ParseLocationLine alone; the
// file tests further down run ReadLocationList over whole files, where a line that does not parse
// is dropped and takes no place in the result. For a row with parsed false, placeName and entry
// are not compared.
struct LineCase {
    const char* name;
    const char* line;
    bool parsed;
    const char* placeName;
    LocationEntry entry;
};

class LocationLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(LocationLines, Parse) {
    const LineCase& c = GetParam();
    // Starts with a text no row expects, so a parse that reports success without setting the name
    // fails.
    std::string name = "unchanged";
    LocationEntry entry;
    // An ASSERT, since comparing the outputs makes sense only when the return value is as
    // expected.
    ASSERT_EQ(ParseLocationLine(c.line, name, entry), c.parsed) << c.name;
    if (!c.parsed) return;
    EXPECT_EQ(name, c.placeName);
    // For example 51.4778 x 360000 = 18532008, in hundredths of an arc second.
    EXPECT_EQ(entry.latitude, c.entry.latitude);
    EXPECT_EQ(entry.longitude, c.entry.longitude);
    // The sign turns over: 3.5 hours west in the file becomes -210 minutes, and -5.75 becomes 345.
    EXPECT_EQ(entry.timeDifference, c.entry.timeDifference);
}

// Angles are degrees x 360000 truncated toward zero; the zone is -NearestInt(hours x 60).
INSTANTIATE_TEST_SUITE_P(
    Lines, LocationLines,
    ::testing::Values(
        LineCase{"Tabs", "51.4778\t0.0015\t0\tGreenwich", true, "Greenwich", {18532008, 540, 0}},
        LineCase{"Blanks", "51.4778 0.0015 0 Greenwich", true, "Greenwich", {18532008, 540, 0}},
        LineCase{"SouthEast",
                 "-33.8688 -151.2093 -10 Sydney, Australia\r\n",
                 true,
                 "Sydney, Australia",
                 {-12192768, -54435348, 600}},
        LineCase{
            "HalfHourWest", "47.5667\t52.7167\t3.5\tSt Johns", true, "St Johns", {17124012, 18978012, -210}},
        LineCase{"QuarterHourEast",
                 "27.7167 -85.3167 -5.75 Kathmandu",
                 true,
                 "Kathmandu",
                 {9978012, -30714012, 345}},
        LineCase{"NameWithBlanks", "1 2 3   New  Town  ", true, "New  Town", {360000, 720000, -180}},
        LineCase{"ThreeFields", "51.4778 0.0015 0", false, "", {}},
        LineCase{"ThreeFieldsAndBlank", "51.4778 0.0015 0 \t ", false, "", {}},
        LineCase{"NotANumber", "north 0.0015 0 Greenwich", false, "", {}},
        LineCase{"NumberWithText", "51.4778x 0.0015 0 Greenwich", false, "", {}},
        LineCase{"Empty", "", false, "", {}}, LineCase{"NaN", "nan 0 0 Nowhere", false, "", {}},
        LineCase{"TooLarge", "1e10 0 0 Nowhere", false, "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LocationListFile, ReadsLinesWholeAndSkipsShortOnes) {
    const std::string folder = MakeScratchFolder("locations");
    const std::string path = folder + "/Location.dat";
    const std::string longName(300, 'x');
    {
        // The inner block closes the stream, so all text is on disk before the list is read.
        std::ofstream f(path, std::ios::binary);
        f << "51.4778\t0.0015\t0\tGreenwich\r\n"
          << "51.4778 0.0015\r\n"  // short: skipped
          << "10 20 1 " << longName << "\n"
          << "-33.8688 -151.2093 -10 Sydney\n"
          << "\n"
          << "45 -7.5 -0.5 Caf\xe9";  // Windows-1252, no final line end
    }
    const LocationList list = ReadLocationList(path);
    // Six lines are written; the short one and the empty one are dropped. Names and entries run in
    // parallel, so both must have the same length.
    ASSERT_EQ(list.names.size(), 4u);
    ASSERT_EQ(list.entries.size(), 4u);
    EXPECT_EQ(list.names[0], "Greenwich");
    EXPECT_EQ(list.names[1], longName);  // longer than 127 characters, still one place
    // 10 degrees x 360000. Index 1 belongs to the long name, so the skipped line left no gap in
    // the entries.
    EXPECT_EQ(list.entries[1].latitude, 3600000);
    EXPECT_EQ(list.names[2], "Sydney");
    EXPECT_EQ(list.entries[2].timeDifference, 600);
    // The list keeps the raw Windows-1252 byte; it is not converted to Unicode at this stage.
    EXPECT_EQ(list.names[3], "Caf\xe9");
    EXPECT_EQ(list.entries[3].longitude, -2700000);
    // Half an hour east, -0.5 in the file, gives 30 minutes.
    EXPECT_EQ(list.entries[3].timeDifference, 30);
    // A missing file gives an empty list.
    EXPECT_TRUE(ReadLocationList(folder + "/missing.dat").names.empty());
}

TEST(LocationListFile, ShippedFileParsesWhole) {
    const std::string path = SourceRoot() + "/data/root/Data/Location.dat";
    const LocationList list = ReadLocationList(path);
    // One place per zone of the time-zone database; every line of the file is a place.
    std::ifstream f(path, std::ios::binary);
    // getline counts a last line with or without a final line end, so the total is the number of
    // text lines in either case.
    size_t lines = 0;
    for (std::string line; std::getline(f, line);)
        ++lines;
    // Without this, a file that could not be opened would pass the next check as 0 equal to 0.
    EXPECT_GT(list.names.size(), 300u);
    EXPECT_EQ(list.names.size(), lines);
    bool london = false;
    for (size_t i = 0; i < list.names.size(); ++i) {
        const LocationEntry& e = list.entries[i];
        // Bounds are in the entry's own units, hundredths of an arc second, and include the pole
        // itself.
        EXPECT_LE(std::abs(e.latitude), 90 * 360000) << list.names[i];
        EXPECT_LE(std::abs(e.longitude), 180 * 360000) << list.names[i];
        EXPECT_LE(std::abs(e.timeDifference), 14 * 60) << list.names[i];
        // rfind from position 0 is a prefix test, and the comma keeps out longer names that begin
        // the same way.
        if (list.names[i].rfind("London,", 0) == 0) {
            london = true;
            // London: 51 30' N, 0 07' W, zone 0.
            EXPECT_NEAR(e.latitude / 360000.0, 51.5, 0.05);
            // West is positive, so a swapped sign would give about -0.125 and fall outside the
            // tolerance.
            EXPECT_NEAR(e.longitude / 360000.0, 0.125, 0.05);
            EXPECT_EQ(e.timeDifference, 0);
        }
    }
    // The checks on London run only if its line is met, so its presence is required separately.
    EXPECT_TRUE(london);
}

}  // namespace
