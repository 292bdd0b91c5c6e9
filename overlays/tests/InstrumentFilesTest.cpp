// The instrument lists' files and the numbers of the instrument dialogs.
#include "BinaryWriter.h"
#include "InstrumentFiles.h"
#include "TestEnvironment.h"
#include "Utility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

template <class T>
std::vector<uint8_t> Le(T value) {
    std::vector<uint8_t> b(sizeof value);
    std::memcpy(b.data(), &value, sizeof value);
    return b;
}

std::vector<uint8_t> Name(const std::string& name) {
    std::vector<uint8_t> b(32, 0);
    std::memcpy(b.data(), name.data(), std::min<size_t>(name.size(), 32));
    return b;
}

std::vector<uint8_t> FinderBytes(const std::string& name, int16_t count, int16_t d1, int16_t d2, int16_t d3) {
    return Bytes({Name(name), Le(count), Le(d1), Le(d2), Le(d3)});
}

TEST(OpticsListTest, LinesAreReadFromTheirColumnsAndWrittenThatWay) {
    // The name in columns 1-31, the values from column 33.
    const auto line = [](std::string name, const std::string& values) {
        name.resize(33, ' ');
        return name + values;
    };
    const std::string text = "; telescopes of the club\r\n" + line("Refractor 80 mm", "80 6.0\r\n") +
                             "ABCDEFGHIJKLMNOPQRSTUVWXYZ12345X300 5\n" +  // 31 columns of name, one ignored
                             "Short line\n" +                             // too short for its values
                             line("No numbers", "eighty six\n") +         //
                             line("", "50 4\n") +                         // no name
                             line("Newtonian 200 mm", " 200    6.3   trailing words\n");
    const std::vector<OpticsEntry> entries = ParseOpticsList(text);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Name, "Refractor 80 mm");
    EXPECT_DOUBLE_EQ(entries[0].Value1, 80);
    EXPECT_DOUBLE_EQ(entries[0].Value2, 6.0);
    EXPECT_EQ(entries[1].Name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ12345");
    EXPECT_DOUBLE_EQ(entries[1].Value1, 300);
    EXPECT_EQ(entries[2].Name, "Newtonian 200 mm");
    EXPECT_DOUBLE_EQ(entries[2].Value2, 6.3);

    // The writer pads the name to column 33 and writes the kind's own decimals; what it writes
    // reads back as the same list.
    const std::vector<OpticsEntry> eyepieces = {{"Plossl 25 mm", 25, 52}, {"Zoom 8-24", 7.95, 60.4}};
    const std::string written = FormatOpticsList(eyepieces, OpticsKind::Eyepiece);
    const auto padded = [](std::string name) {
        name.resize(33, ' ');
        return name;
    };
    EXPECT_EQ(written, padded("Plossl 25 mm") + "25.0 52\n" + padded("Zoom 8-24") + "8.0 60\n");
    const std::vector<OpticsEntry> back = ParseOpticsList(written);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].Name, "Zoom 8-24");
    EXPECT_DOUBLE_EQ(back[1].Value1, 8.0);
    EXPECT_EQ(FormatOpticsList({{"Newtonian", 203.2, 4.96}}, OpticsKind::Telescope),
              padded("Newtonian") + "203 5.0\n");
}

TEST(OpticsListTest, TheUsersCopyIsSavedAndReadBeforeTheShippedOne) {
    const std::string root = MakeScratchFolder("dataroot");
    std::filesystem::create_directories(root + "/Data");
    std::ofstream(root + "/Data/scope.dat") << "Shipped scope                    100 8.0\n";
    StoreDataRoot(root.c_str());
    std::vector<OpticsEntry> read;
    ASSERT_TRUE(ReadOpticsList(OpticsKind::Telescope, read).Read());
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].Name, "Shipped scope");
    std::string path;
    ASSERT_TRUE(SaveOpticsList(OpticsKind::Telescope, {{"Mine", 150, 5}, {"Other", 80, 6}}, path));
    EXPECT_EQ(path.rfind(GetUserDataFolder(), 0), 0u) << "saved under the user's folder, not the data root";
    EXPECT_EQ(path, OpticsUserCopyPath(OpticsKind::Telescope));
    ASSERT_TRUE(ReadOpticsList(OpticsKind::Telescope, read).Read());
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].Name, "Mine");
    // The shipped file is untouched.
    std::ifstream shipped(root + "/Data/scope.dat");
    std::string line;
    std::getline(shipped, line);
    EXPECT_EQ(line, "Shipped scope                    100 8.0");
    // A list with no file anywhere is empty.
    EXPECT_EQ(ReadOpticsList(OpticsKind::Eyepiece, read).state, FileLoadState::Missing);
    EXPECT_TRUE(read.empty());
    std::filesystem::remove(path);
}

TEST(FinderFileTest, WholeValidRecordsAreReadAndWrittenBack) {
    const std::vector<uint8_t> file = Bytes(
        {Le<int32_t>(1), FinderBytes("Finder 8x50", 2, 360, 90, 0), FinderBytes("Bad count", 4, 300, 0, 0),
         FinderBytes("No size", 1, 0, 0, 0), FinderBytes("Telrad", 3, 240, 120, 30),
         std::vector<uint8_t>(39, 'x')});  // a trailing part of a record
    std::vector<FinderRecord> records;
    EXPECT_EQ(ParseFinderFile(file, records), ListFileState::Read);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Name, "Finder 8x50");
    EXPECT_EQ(records[0].Count, 2);
    EXPECT_EQ(records[1].Diameters, (std::array<int16_t, 3>{240, 120, 30}));
    // Written back: version 1 and the two records, byte for byte as laid out above.
    EXPECT_EQ(FormatFinderFile(records), Bytes({Le<int32_t>(1), FinderBytes("Finder 8x50", 2, 360, 90, 0),
                                                FinderBytes("Telrad", 3, 240, 120, 30)}));
    // A name that fills its field is cut to 31 characters and terminated.
    std::vector<uint8_t> unterminated =
        Bytes({Le<int32_t>(0), FinderBytes(std::string(32, 'N'), 1, 60, 0, 0)});
    ASSERT_EQ(ParseFinderFile(unterminated, records), ListFileState::Read);
    EXPECT_EQ(records[0].Name, std::string(32, 'N'));
    EXPECT_EQ(FormatFinderFile(records)[4 + 31], 0) << "written terminated";
    // A newer version is an empty list, marked so that it is never written over.
    EXPECT_EQ(ParseFinderFile(Bytes({Le<int32_t>(2), FinderBytes("x", 1, 60, 0, 0)}), records),
              ListFileState::Newer);
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(ParseFinderFile(std::vector<uint8_t>{1, 0}, records), ListFileState::Missing);
}

TEST(FrameFileTest, VersionOneRecordsAreWidenedAndSavedAsVersionTwo) {
    // Version 1: 92-byte records with the angles as uint16.
    const std::vector<uint8_t> v1 =
        Bytes({Le<int32_t>(1), Name("DSLR"), Le<uint16_t>(3713), Le<uint16_t>(2475), Le<uint16_t>(600),
               Le<uint16_t>(400), Le<uint16_t>(65535), Le(36.0), Le(24.0), Le(4.8), Le(3.6), Le(20.0),
               Le(2000.0), std::vector<uint8_t>{1, 0}});
    ASSERT_EQ(v1.size(), 4u + 92u);
    std::vector<FrameRecord> records;
    ASSERT_EQ(ParseFrameFile(v1, records), ListFileState::Read);
    ASSERT_EQ(records.size(), 1u);
    const FrameRecord& r = records[0];
    EXPECT_EQ(r.Width, 3713);
    EXPECT_EQ(r.GuideSeparation, 65535) << "unsigned in version 1";
    EXPECT_DOUBLE_EQ(r.GuideSensorHeight, 3.6);
    EXPECT_DOUBLE_EQ(r.FocalLength, 2000.0);
    EXPECT_EQ(r.RotationCircles, 1);
    EXPECT_EQ(r.GuideFrame, 0);
    const std::vector<uint8_t> v2 = FormatFrameFile(records);
    ASSERT_EQ(v2.size(), 4u + 102u);
    EXPECT_EQ(v2, Bytes({Le<int32_t>(2), Name("DSLR"), Le<int32_t>(3713), Le<int32_t>(2475), Le<int32_t>(600),
                         Le<int32_t>(400), Le<int32_t>(65535), Le(36.0), Le(24.0), Le(4.8), Le(3.6), Le(20.0),
                         Le(2000.0), std::vector<uint8_t>{1, 0}}));
    std::vector<FrameRecord> again;
    ASSERT_EQ(ParseFrameFile(v2, again), ListFileState::Read);
    EXPECT_EQ(FormatFrameFile(again), v2);
    EXPECT_EQ(ParseFrameFile(Bytes({Le<int32_t>(3), v2}), again), ListFileState::Newer);
    EXPECT_TRUE(again.empty());
    // A new record: empty name, 36 x 24 mm at 2000 mm, zeros elsewhere.
    const FrameRecord fresh;
    EXPECT_EQ(fresh.Name, "");
    EXPECT_EQ(fresh.Width, 0);
    EXPECT_DOUBLE_EQ(fresh.SensorWidth, 36.0);
    EXPECT_DOUBLE_EQ(fresh.SensorHeight, 24.0);
    EXPECT_DOUBLE_EQ(fresh.FocalLength, 2000.0);
}

TEST(InstrumentNumbersTest, TrueFieldAndMagnification) {
    // A 200 mm f/6.3 telescope (1260 mm) with a 25 mm eyepiece of 50 degrees behind a 2x Barlow:
    // 100.8x, shown 101x; 50 / 100.8 = 0.496 degrees, shown 0 degrees 30 minutes.
    double m = 0, field = 0;
    ASSERT_TRUE(ComputeTrueField(200 * 6.3, 25, 50, 2, m, field));
    EXPECT_NEAR(m, 100.8, 1e-9);
    EXPECT_EQ(RoundedMagnification(m), 101);
    EXPECT_NEAR(field, 0.496, 0.0005);
    EXPECT_EQ(TrueFieldMinutes(field), 30);
    // A Barlow of 0, 150, or one that is no number counts as 1.
    for (double barlow : {0.0, 150.0, 0.09, 99.5, std::nan("")})
        EXPECT_DOUBLE_EQ(BarlowPower(barlow), 1.0) << barlow;
    EXPECT_DOUBLE_EQ(BarlowPower(0.1), 0.1);
    EXPECT_DOUBLE_EQ(BarlowPower(99), 99);
    // No focal length: no field.
    EXPECT_FALSE(ComputeTrueField(0, 25, 50, 1, m, field));
    EXPECT_EQ(field, -1);
    EXPECT_FALSE(ComputeTrueField(1260, 0, 50, 1, m, field));
}

TEST(InstrumentNumbersTest, FrameAnglesFromTheSensorAndTheFocalLength) {
    // 36 x 24 mm at 2000 mm: 2 atan(0.009) = 3713.1 arcseconds, 2 atan(0.006) = 2475.2.
    EXPECT_EQ(FrameAngleArcsec(36, 2000), 3713);
    EXPECT_EQ(FrameAngleArcsec(24, 2000), 2475);
    int d = 0, mi = 0, s = 0;
    SplitArcsec(3713, d, mi, s);
    EXPECT_EQ((std::array<int, 3>{d, mi, s}), (std::array<int, 3>{1, 1, 53}));
    SplitArcsec(2475, d, mi, s);
    EXPECT_EQ((std::array<int, 3>{d, mi, s}), (std::array<int, 3>{0, 41, 15}));
    EXPECT_EQ(JoinArcsec(1, 1, 53), 3713);
    // Large angles: a 50 mm sensor at 10 mm spans 2 atan(2.5) = 136.4 degrees.
    EXPECT_EQ(FrameAngleArcsec(50, 10), int(std::lround(2 * std::atan(2.5) * 206264.80624709636)));
}

}  // namespace
