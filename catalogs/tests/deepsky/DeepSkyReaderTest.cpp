// The deep-sky database files and CDeepSkyReader: zone selection and the walk against brute force,
// name index, popular names, outlines, and files that are short, empty or disagree.

#include "DeepSkyTestData.h"
#include "TestAngles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <random>
#include <set>

namespace {

constexpr double kHour = kPi / 12;
constexpr double kRadToArcsec = 206264.80624709636;

// A window of right ascension and declination, radians.
struct Window {
    const char* name;
    double raMin, raMax, decMin, decMax;
};

void PrintTo(const Window& w, std::ostream* os) {
    *os << w.name;
}

// Inside the window with every bound inclusive (the test the chart's collection applies).
bool InWindow(const Window& w, double ra, double dec) {
    if (dec < w.decMin || dec > w.decMax) return false;
    if (w.raMin <= w.raMax) return ra >= w.raMin && ra <= w.raMax;
    return !(w.raMax < ra && ra < w.raMin);
}

// The zones whose box touches the window, every bound inclusive, the window converted to whole
// arcseconds as the reader does (brute force over all 432 zones).
std::set<int> BruteForceZones(const Window& w) {
    const auto a = [](double r) { return static_cast<long long>(r * kRadToArcsec); };
    const long long raLow = a(w.raMin), raHigh = a(w.raMax), decLow = a(w.decMin), decHigh = a(w.decMax);
    std::set<int> zones;
    for (int z = 0; z < kDeepSkyZoneCount; ++z) {
        const long long top = (90 - 10 * (z / 24)) * 3600LL, bottom = top - 36000;
        const long long lo = (z % 24) * 54000LL, hi = lo + 54000;
        const bool raTouch = raLow <= raHigh ? (hi >= raLow && lo <= raHigh) : (hi >= raLow || lo <= raHigh);
        if (raTouch && top >= decLow && bottom <= decHigh) zones.insert(z);
    }
    return zones;
}

// Zones of hour 5 (all bands) and zone 24 * 9 + 0 are left empty on purpose.
bool LeftEmpty(int zone) {
    return zone % 24 == 5 || zone == 24 * 9;
}

class ZoneWalkTest : public DeepSkyDataTest, public ::testing::WithParamInterface<Window> {
protected:
    void SetUp() override {
        DeepSkyDataTest::SetUp();
        std::mt19937 random(20240229);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        CDeepSkyDatabaseWriter writer;
        auto add = [&](double raDeg, double decDeg) {
            DeepSkyObjectSource object =
                MakeDeepSkyObject(raDeg, decDeg, {"X " + std::to_string(m_Objects.size())}, 1);
            if (LeftEmpty(DeepSkyZoneOf(object.RA, object.Dec))) return;
            m_Objects.push_back(object);
            writer.Add(object);
        };
        // Uniform over the sphere, then the places where zone arithmetic is fragile.
        for (int i = 0; i < 3000; ++i)
            add(360.0 * unit(random), std::asin(2.0 * unit(random) - 1.0) / kDeg);
        for (const double dec : {90.0, 89.999, 80.0, 10.0, 0.0, -0.001, -10.0, -80.0, -89.999, -90.0})
            for (const double ra : {0.0, 14.999, 15.0, 180.0, 344.999, 345.0, 359.9999})
                add(ra, dec);
        WriteDatabase(writer);
    }
    std::vector<DeepSkyObjectSource> m_Objects;
};

TEST_P(ZoneWalkTest, WalkFindsExactlyTheObjectsOfTheWindow) {
    const Window w = GetParam();
    CDeepSkyReader reader;
    ASSERT_TRUE(reader.Open());
    reader.SelectZones(w.raMin, w.raMax, w.decMin, w.decMax);

    // The selected zones are those whose box touches the window.
    const std::set<int> zones(reader.Zones().begin(), reader.Zones().end());
    EXPECT_EQ(zones, BruteForceZones(w));
    EXPECT_TRUE(std::is_sorted(reader.Zones().begin(), reader.Zones().end()));

    reader.Rewind();
    std::multiset<std::string> walked;
    while (const DeepSkyRecord* record = reader.Next()) {
        EXPECT_TRUE(zones.count(DeepSkyZoneOf(record->RA, record->Dec)))
            << "record outside the selected zones";
        if (InWindow(w, record->RA * kDeepSkyUnitToRad, record->Dec * kDeepSkyUnitToRad))
            walked.insert(reader.GetFirstName(*record));
    }
    EXPECT_EQ(reader.Next(), nullptr) << "the walk stays at its end";

    std::multiset<std::string> expected;
    for (const DeepSkyObjectSource& object : m_Objects)
        if (InWindow(w, object.RA * kDeepSkyUnitToRad, object.Dec * kDeepSkyUnitToRad))
            expected.insert(object.Names.front());
    EXPECT_FALSE(expected.empty()) << "a window without objects tests nothing";
    EXPECT_EQ(walked, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ZoneWalkTest,
    ::testing::Values(Window{"Wrap23hTo1h", 23 * kHour, 1 * kHour, -15 * kDeg, 25.5 * kDeg},
                      Window{"NorthPoleCap", 0, 2 * kPi, 74.5 * kDeg, kPi / 2},
                      Window{"SouthPoleCap", 0, 2 * kPi, -kPi / 2, -71.3 * kDeg},
                      Window{"WrapAtThePole", 22 * kHour, 2 * kHour, 62.5 * kDeg, kPi / 2},
                      Window{"OverEmptyZones", 4.2 * kHour, 6.7 * kHour, -35.5 * kDeg, 31.5 * kDeg},
                      Window{"SmallWindow", 10.3 * kHour, 10.7 * kHour, 12.2 * kDeg, 19.9 * kDeg},
                      Window{"WholeSky", 0, 2 * kPi, -kPi / 2, kPi / 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeepSkyDataTest, ZoneSelectionAtTheSeamAndThePoles) {
    CDeepSkyDatabaseWriter writer;
    writer.Add(MakeDeepSkyObject(10, 10, {"A"}, 1));
    WriteDatabase(writer);
    CDeepSkyReader reader;
    ASSERT_TRUE(reader.Open());

    // 23h to 1h across three bands: hours 23 and 0 of every band; the neighbours only where a
    // bound touches them (23h converts to 1241999", inside hour 22's inclusive edge).
    reader.SelectZones(23 * kHour, 1 * kHour, -5 * kDeg, 15 * kDeg);
    std::set<int> hours, bands;
    for (const int z : reader.Zones()) {
        hours.insert(z % 24);
        bands.insert(z / 24);
    }
    EXPECT_EQ(bands, (std::set<int>{7, 8, 9}));
    for (const int band : bands) {
        EXPECT_TRUE(std::count(reader.Zones().begin(), reader.Zones().end(), 24 * band + 23));
        EXPECT_TRUE(std::count(reader.Zones().begin(), reader.Zones().end(), 24 * band));
    }
    for (int hour = 1; hour <= 21; ++hour)
        EXPECT_FALSE(hours.count(hour)) << "hour " << hour;

    // Reaching +90 starts at zone 0; reaching -90 ends with zone 431 (end 432).
    reader.SelectZones(0, 2 * kPi, 85 * kDeg, kPi / 2);
    ASSERT_FALSE(reader.Zones().empty());
    EXPECT_EQ(reader.Zones().front(), 0);
    EXPECT_EQ(reader.Zones().back(), 23);
    reader.SelectZones(0, 2 * kPi, -kPi / 2, -85 * kDeg);
    ASSERT_FALSE(reader.Zones().empty());
    EXPECT_EQ(reader.Zones().front(), 24 * 17);
    EXPECT_EQ(reader.Zones().back(), 431);
    reader.SelectZones(0, 2 * kPi, -kPi / 2, kPi / 2);
    EXPECT_EQ(reader.Zones().size(), 432u);

    // A bound on an exact negative multiple of ten degrees starts one band further south.
    reader.SelectZones(0, 2 * kPi, -15 * kDeg, -10 * kDeg);
    ASSERT_FALSE(reader.Zones().empty());
    EXPECT_EQ(reader.Zones().front() / 24, 10);

    // Not a number selects nothing.
    reader.SelectZones(std::nan(""), 1, 0, 1);
    EXPECT_TRUE(reader.Zones().empty());
    EXPECT_EQ(reader.Next(), nullptr);
}

TEST_F(DeepSkyDataTest, EmptyZonesBetweenFullOnesYieldNothing) {
    // Hours 1 and 3 of band 8 hold objects, hour 2 none.
    CDeepSkyDatabaseWriter writer;
    const int a = writer.Add(MakeDeepSkyObject(20, 5, {"A"}, 1));
    const int b = writer.Add(MakeDeepSkyObject(50, 5, {"B"}, 1));
    WriteDatabase(writer);
    CDeepSkyReader reader;
    ASSERT_TRUE(reader.Open());
    reader.SelectZones(1 * kHour + 0.01, 3.9 * kHour, 1 * kDeg, 9 * kDeg);
    EXPECT_EQ(reader.Zones(), (std::vector<int32_t>{24 * 8 + 1, 24 * 8 + 2, 24 * 8 + 3}));
    std::vector<int32_t> numbers;
    while (reader.Next())
        numbers.push_back(reader.RecordNumber());
    EXPECT_EQ(numbers, (std::vector<int32_t>{writer.RecordNumber(a), writer.RecordNumber(b)}));
}

TEST_F(DeepSkyDataTest, ZoneTableIsCheckedAgainstItsSize) {
    CDeepSkyDatabaseWriter writer;
    writer.Add(MakeDeepSkyObject(20, 5, {"A"}, 1));
    writer.Add(MakeDeepSkyObject(21, 5, {"B"}, 1));
    WriteDatabase(writer);

    std::vector<uint8_t> table;
    ASSERT_TRUE(ReadWholeFile(m_Root + "/DeepSky/Boundary.dat", table));
    ASSERT_EQ(table.size(), 1732u);

    // One entry short, one entry too many: not the zone table.
    for (const size_t size : {1728u, 1736u}) {
        std::vector<uint8_t> wrong = table;
        wrong.resize(size, 0);
        WriteFile(kDeepSkyZoneFile, wrong);
        CDeepSkyReader reader;
        EXPECT_FALSE(reader.Open()) << size;
    }
    // Starts that go backwards.
    std::vector<uint8_t> backwards = table;
    backwards[4 * 300] = 0xFF;
    backwards[4 * 300 + 3] = 0x7F;
    WriteFile(kDeepSkyZoneFile, backwards);
    CDeepSkyReader broken;
    EXPECT_FALSE(broken.Open());

    // A table that promises more records than DeepSky.dat holds: the walk ends with the file.
    std::vector<uint8_t> promising = table;
    for (size_t z = 200; z <= 432; ++z)
        promising[4 * z] = 9;  // nine records from zone 200 on
    WriteFile(kDeepSkyZoneFile, promising);
    CDeepSkyReader reader;
    ASSERT_TRUE(reader.Open());
    reader.SelectZones(0, 2 * kPi, -kPi / 2, kPi / 2);
    int count = 0;
    while (reader.Next())
        ++count;
    EXPECT_EQ(count, 2);

    // The file is missing: nothing opens.
    std::filesystem::remove(m_Root + "/DeepSky/Boundary.dat");
    FreeDeepSkyTables();
    CDeepSkyReader missing;
    EXPECT_FALSE(missing.Open());
}

class NameIndexTest : public DeepSkyDataTest {
protected:
    void SetUp() override {
        DeepSkyDataTest::SetUp();
        m_Galaxy = m_Writer.Add(MakeDeepSkyObject(10.6847, 41.2689, {"NGC 224", "M 31", "UGC 454"}, 1, 340));
        DeepSkyObjectSource nebula = MakeDeepSkyObject(83.82, -5.39, {"NGC 1976", "M 42"}, 6, 400);
        nebula.PopularName = "Orion Nebula";
        nebula.Outline = {MakeShapePoint(kShapeMove, 83.5, -5.0), MakeShapePoint(kShapeSolid, 84.0, -5.5)};
        m_Nebula = m_Writer.Add(nebula);
        DeepSkyObjectSource flagged = MakeDeepSkyObject(200, 20, {"IC 4000"}, 3);
        m_Flagged = m_Writer.Add(flagged);
        WriteDatabase(m_Writer);
    }
    CDeepSkyDatabaseWriter m_Writer;
    int m_Galaxy = 0, m_Nebula = 0, m_Flagged = 0;
};

TEST_F(NameIndexTest, FindRecordIgnoresCaseAndBlanksAndChecksTheType) {
    const int32_t galaxy = m_Writer.RecordNumber(m_Galaxy);
    for (const char* name : {"NGC 224", "ngc224", "  N g C 2 2 4 ", "m31", "UGC 454\n"})
        EXPECT_EQ(CDeepSkyReader::FindRecord(name, 0), galaxy) << name;
    EXPECT_EQ(CDeepSkyReader::FindRecord("NGC 224", 1), galaxy);
    EXPECT_EQ(CDeepSkyReader::FindRecord("NGC 224", 5), -1) << "a galaxy is not a planetary nebula";
    EXPECT_EQ(CDeepSkyReader::FindRecord("NGC 2240", 0), -1);
    EXPECT_EQ(CDeepSkyReader::FindRecord("", 0), -1);
    // The first and the last key of the index.
    EXPECT_EQ(CDeepSkyReader::FindRecord("IC4000", 0), m_Writer.RecordNumber(m_Flagged));
    EXPECT_EQ(CDeepSkyReader::FindRecord("UGC454", 0), galaxy);
}

TEST_F(NameIndexTest, PopularNamesAndOutlines) {
    std::string popular = "stale";
    EXPECT_TRUE(CDeepSkyReader::GetPopularName(m_Writer.RecordNumber(m_Nebula), popular));
    EXPECT_EQ(popular, "Orion Nebula");
    popular = "stale";
    EXPECT_FALSE(CDeepSkyReader::GetPopularName(m_Writer.RecordNumber(m_Galaxy), popular));
    EXPECT_EQ(popular, "");

    EXPECT_EQ(CDeepSkyReader::GetShapeOffset(m_Writer.RecordNumber(m_Nebula)), 0);
    EXPECT_EQ(CDeepSkyReader::GetShapeOffset(m_Writer.RecordNumber(m_Galaxy)), -1);

    // A record whose outline flag is set but which has no Shape.idx entry has no outline.
    std::vector<uint8_t> records;
    ASSERT_TRUE(ReadWholeFile(m_Root + "/DeepSky/DeepSky.dat", records));
    records[56 * static_cast<size_t>(m_Writer.RecordNumber(m_Flagged)) + 52] |= kDeepSkyHasOutline;
    WriteFile(kDeepSkyRecordFile, records);
    DeepSkyRecord record;
    ASSERT_TRUE(CDeepSkyReader::ReadRecord(m_Writer.RecordNumber(m_Flagged), record));
    ASSERT_TRUE(record.Flags & kDeepSkyHasOutline);
    EXPECT_EQ(CDeepSkyReader::GetShapeOffset(m_Writer.RecordNumber(m_Flagged)), -1);

    // Missing tables give nothing, and are tried again once they exist.
    std::filesystem::rename(m_Root + "/DeepSky/PopName.idx", m_Root + "/DeepSky/PopName.tmp");
    FreeDeepSkyTables();
    EXPECT_FALSE(CDeepSkyReader::GetPopularName(m_Writer.RecordNumber(m_Nebula), popular));
    std::filesystem::rename(m_Root + "/DeepSky/PopName.tmp", m_Root + "/DeepSky/PopName.idx");
    EXPECT_TRUE(CDeepSkyReader::GetPopularName(m_Writer.RecordNumber(m_Nebula), popular));
}

TEST_F(NameIndexTest, ShortAndEmptyFilesAreReadWithinTheirSize) {
    // An empty name index is an index of no entries.
    WriteFile(kDeepSkyNameIndexFile, {});
    EXPECT_EQ(CDeepSkyReader::FindRecord("NGC 224", 0), -1);

    // A name index that points past DeepSky.dat, or below record 0, finds nothing.
    CBinaryWriter index;
    CFieldWriterIo io(index);
    NameIndexEntry far{"FAR", 64}, negative{"NEG", -1};  // sorted: "FAR" < "NEG"
    NameIndexEntryFields(io, far);
    NameIndexEntryFields(io, negative);
    WriteFile(kDeepSkyNameIndexFile, index.Bytes());
    EXPECT_EQ(CDeepSkyReader::FindRecord("far", 0), -1);
    EXPECT_EQ(CDeepSkyReader::FindRecord("neg", 0), -1);

    // Records outside DeepSky.dat cannot be read.
    DeepSkyRecord record;
    EXPECT_FALSE(CDeepSkyReader::ReadRecord(3, record));
    EXPECT_FALSE(CDeepSkyReader::ReadRecord(-1, record));
    EXPECT_TRUE(CDeepSkyReader::ReadRecord(2, record));

    // A record whose names run past Name.dat keeps the names that exist; a slot without a
    // terminator is cut to 31 characters.
    std::vector<uint8_t> names(32 * 2, 'Z');
    names[3] = 0;
    WriteFile(kDeepSkyNameFile, names);
    CDeepSkyReader reader;
    ASSERT_TRUE(reader.Open());
    DeepSkyRecord many;
    many.FirstName = 0;
    many.NameCount = 30000;
    const std::vector<std::string> read = reader.GetNames(many);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0], "ZZZ");
    EXPECT_EQ(read[1], std::string(31, 'Z'));
    many.NameCount = -4;
    EXPECT_TRUE(reader.GetNames(many).empty());
    EXPECT_EQ(reader.GetNameSlot(2), "");
    EXPECT_EQ(reader.GetNameSlot(-1), "");
}

TEST_F(DeepSkyDataTest, RecordLayoutAtItsOffsets) {
    // Bytes placed by hand at the documented offsets, read through the reader.
    std::vector<uint8_t> bytes(56, 0);
    auto put = [&](size_t offset, const void* value, size_t size) {
        std::memcpy(bytes.data() + offset, value, size);  // the test machine is little-endian
    };
    const int32_t ra = 3846372, dec = 14856804, major = 11400, minor = 3720, first = 7;
    const float s = 0.25f;
    const int16_t mag = 340, pa = 35, sb = 1350, type = 1, names = 3;
    const uint32_t sources = 0x1F;
    put(0, &ra, 4);
    put(4, &dec, 4);
    put(8, &major, 4);
    put(12, &minor, 4);
    put(16, &s, 4);
    put(32, &mag, 2);
    put(34, &pa, 2);
    put(36, &sb, 2);
    put(38, &type, 2);
    bytes[40] = 3;
    put(42, &names, 2);
    put(44, &first, 4);
    put(48, &sources, 4);
    bytes[52] = 3;
    WriteFile(kDeepSkyRecordFile, bytes);
    DeepSkyRecord r;
    ASSERT_TRUE(CDeepSkyReader::ReadRecord(0, r));
    EXPECT_EQ(r.RA, ra);
    EXPECT_EQ(r.Dec, dec);
    EXPECT_EQ(r.MajorSize, major);
    EXPECT_EQ(r.MinorSize, minor);
    EXPECT_EQ(r.SinRA, s);
    EXPECT_EQ(r.Magnitude, mag);
    EXPECT_EQ(r.PositionAngle, pa);
    EXPECT_EQ(r.SurfaceBrightness, sb);
    EXPECT_EQ(r.Type, type);
    EXPECT_EQ(r.Symbol, 3);
    EXPECT_EQ(r.NameCount, names);
    EXPECT_EQ(r.FirstName, first);
    EXPECT_EQ(r.Sources, sources);
    EXPECT_EQ(r.Flags, 3);
    // And the writer puts every field back where it was.
    EXPECT_EQ(EncodeDeepSkyRecord(r), bytes);
}

TEST(DeepSkyDetailIndex, SearchFindsFirstLastAndNothingOutside) {
    const DetailIndexEntry entries[] = {{5, 0}, {17, 2}, {40, 1}};
    EXPECT_EQ(SearchDetailIndex(5, entries, 3), 0);
    EXPECT_EQ(SearchDetailIndex(40, entries, 3), 1);
    EXPECT_EQ(SearchDetailIndex(17, entries, 3), 2);
    for (const int32_t key : {4, 6, 39, 41, -5})
        EXPECT_EQ(SearchDetailIndex(key, entries, 3), -1) << key;
    EXPECT_EQ(SearchDetailIndex(5, entries, 0), -1);
}

}  // namespace
