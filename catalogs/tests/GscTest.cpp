// The Guide Star Catalog codec and files: a hand-coded stream checked against values worked out
// by hand from the bit layout, the packer's round trip through every escape, the region walk,
// star lookups, plate identifiers, and damaged files.
#include "GscCatalog.h"
#include "GscPacker.h"
#include "StarTestSupport.h"
#include "Tycho2Writer.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// A region of RA 10..20 degrees and Dec +30..+40 degrees: centre 15, +35 degrees, that is
// (1500000, 3500000) in 1e-5 degree.
constexpr RegionBoundary kHandRegion = {360000, 720000, 1080000, 1440000};
constexpr int kHandRegionIndex = 4321;

// Thirteen records coded by hand (bytes little-endian):
//  1. star 1, full, plate 0: RA offset -5 (0x3FFFFB), position error 3, magnitude error 10 ->
//     w0 = 0x28FFFFFB; Dec offset +7, magnitude field 0 (-2.00), band 1 -> w1 = 0x40000007;
//     v = class 3, multiple -> 0x07.
//  2. star 1, further, plate 1296 (head 0x1441): RA escape 254, Dec -3, position error escape,
//     magnitude escape 511 -> w = 0x7FFFFAFE; s = class 2, band escape, magnitude error 17 ->
//     0x0474; then position error 20, magnitude difference -700, RA difference +1000, band 5.
//  3. star 1, further, plate 1 (head 0x0005): RA escape 255 (int32), Dec escape 255 (int16),
//     position error 2, magnitude difference +15 -> w = 0x03C9FEFF; s = multiple, band 2,
//     magnitude error 5 -> 0x0161; then RA difference +100000, Dec difference +255.
//  4-12. stars 2..10, full records at the centre with magnitude 0.00 (w1 = 0x06400000).
//  13. a gap of 5 (head 0x0017), then star 16, full, plate 2 (head 0x0008): offsets 0 in RA and
//     -262144 in Dec, every escape: w0 = 0xFFC00000, w1 = 0xFFFC0000 (band escape, magnitude
//     field 2047, Dec offset 0x40000), v = class 5 -> 0x0A; then position error 300, magnitude
//     error 200, band 7.
std::vector<uint8_t> HandCodedStream() {
    std::vector<uint8_t> s = {
        0x00, 0x00, 0xFB, 0xFF, 0xFF, 0x28, 0x07, 0x00, 0x00, 0x40, 0x07,                          // 1
        0x41, 0x14, 0xFE, 0xFA, 0xFF, 0x7F, 0x74, 0x04, 0x14, 0x00, 0x44, 0xFD, 0xE8, 0x03, 0x05,  // 2
        0x05, 0x00, 0xFF, 0xFE, 0xC9, 0x03, 0x61, 0x01, 0xA0, 0x86, 0x01, 0x00, 0xFF, 0x00,        // 3
    };
    for (int star = 2; star <= 10; ++star)
        s.insert(s.end(), {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x06, 0x00});
    s.insert(s.end(), {0x17, 0x00, 0x08, 0x00, 0x00, 0x00, 0xC0, 0xFF, 0x00, 0x00, 0xFC, 0xFF, 0x0A, 0x2C,
                       0x01, 0xC8, 0x07});
    return s;
}

struct Expected {
    int number;
    bool full;
    int32_t ra, dec;
    int positionError, magnitude, magnitudeError, band, klass;
    bool multiple;
    int plate;
};

// The values worked out by hand from the layout (centre 1500000, 3500000).
const Expected kHandValues[] = {
    {1, true, 1499995, 3500007, 3, -200, 10, 1, 3, true, 0},
    {1, false, 1500995, 3500004, 20, -900, 17, 5, 2, false, 1296},
    // Differences are taken from the full record, not from record 2.
    {1, false, 1599995, 3500262, 2, -185, 5, 2, 0, true, 1},
};

TEST(GscCodecTest, HandCodedStreamDecodesToHandWorkedValues) {
    int32_t centreRA = 0, centreDec = 0;
    GscRegionCentre(kHandRegion, centreRA, centreDec);
    ASSERT_EQ(centreRA, 1500000);
    ASSERT_EQ(centreDec, 3500000);

    const std::vector<uint8_t> stream = HandCodedStream();
    CGscRegionDecoder decoder(stream, centreRA, centreDec);
    std::vector<GscDecodedRecord> records;
    GscDecodedRecord r;
    while (decoder.Next(r))
        records.push_back(r);
    EXPECT_FALSE(decoder.Corrupt());
    ASSERT_EQ(records.size(), 13u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Expected& e = kHandValues[i];
        EXPECT_EQ(records[i].Number, e.number);
        EXPECT_EQ(records[i].Full, e.full);
        EXPECT_EQ(records[i].RA, e.ra);
        EXPECT_EQ(records[i].Dec, e.dec);
        EXPECT_EQ(records[i].PositionError, e.positionError);
        EXPECT_EQ(records[i].Magnitude, e.magnitude);
        EXPECT_EQ(records[i].MagnitudeError, e.magnitudeError);
        EXPECT_EQ(records[i].Band, e.band);
        EXPECT_EQ(records[i].Class, e.klass);
        EXPECT_EQ(records[i].Multiple, e.multiple);
        EXPECT_EQ(records[i].PlateCode, e.plate);
    }
    for (size_t i = 3; i < 12; ++i) {
        EXPECT_EQ(records[i].Number, static_cast<int>(i) - 1);
        EXPECT_EQ(records[i].Magnitude, 0);
    }
    // A gap of 5 after star 10: the next full record is star 16.
    const GscDecodedRecord& last = records[12];
    EXPECT_EQ(last.Number, 16);
    EXPECT_TRUE(last.Full);
    EXPECT_EQ(last.RA, 1500000);
    EXPECT_EQ(last.Dec, 3500000 - 262144);
    EXPECT_EQ(last.Magnitude, 1847);
    EXPECT_EQ(last.PositionError, 300);
    EXPECT_EQ(last.MagnitudeError, 200);
    EXPECT_EQ(last.Band, 7);
    EXPECT_EQ(last.Class, 5);
    EXPECT_EQ(last.PlateCode, 2);
}

TEST(GscCodecTest, CorruptStreamsEndTheRegionWithoutReadingPastIt) {
    const std::vector<uint8_t> stream = HandCodedStream();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t goodRecords;
    };
    const std::vector<Case> cases = {
        {"last record cut short", std::vector<uint8_t>(stream.begin(), stream.end() - 1), 12},
        {"cut inside a head", std::vector<uint8_t>(stream.begin(), stream.begin() + 12), 1},
        {"a gap with nothing after it", {0x17, 0x00}, 0},
        {"kind 2", {0x02, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"a further record before any full one", {0x01, 0x00, 0, 0, 0, 0, 0, 0}, 0},
        {"a gap followed by a gap", {0x17, 0x00, 0x17, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        // Star 1, then a gap of 5 and a further record: it would be star 6's only plate, placed
        // from star 1's position.
        {"a gap before a further record",
         {0x00, 0x00, 0, 0, 0, 0, 0, 0, 0x40, 0x06, 0x00, 0x17, 0x00, 0x01, 0x00, 0, 0, 0, 0, 0, 0},
         1},
        // A further record whose int32 RA escape (w = 0x000000FF) holds 0x7FFDC800: the sum with
        // its star's RA once overflowed.
        {"an RA difference beyond int32 reach",
         {0x00, 0x00, 0,    0,    0,    0,    0,    0,    0x40, 0x06, 0x00, 0x01,
          0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC8, 0xFD, 0x7F},
         1},
        {"an RA difference of a full circle",
         {0x00, 0x00, 0,    0,    0,    0,    0,    0,    0x40, 0x06, 0x00, 0x01,
          0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xAF, 0xDA, 0xFD},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGscRegionDecoder decoder(c.bytes, 1500000, 3500000);
        GscDecodedRecord r;
        size_t n = 0;
        while (decoder.Next(r))
            ++n;
        EXPECT_EQ(n, c.goodRecords);
        EXPECT_TRUE(decoder.Corrupt());
        EXPECT_TRUE(decoder.AtEnd());
        EXPECT_FALSE(decoder.Next(r));
    }
}

TEST(GscCodecTest, PlateIdentifiers) {
    const std::pair<int, const char*> cases[] = {
        {0, "+056"}, {1, "0001"}, {35, "000Z"}, {36, "0010"}, {1295, "00ZZ"}, {1296, "0100"}, {16383, "0<N3"},
    };
    for (const auto& [code, text] : cases) {
        char id[5] = {'x', 'x', 'x', 'x', 'x'};
        GetGscPlateId(code, id);
        EXPECT_STREQ(id, text) << code;
    }
}

// ---- files ----

class GscFileTest : public StarDataTest {
protected:
    void SetUp() override {
        StarDataTest::SetUp();
        m_boundaries = SyntheticRegionBoundaries();
        m_boundaries[kHandRegionIndex] = kHandRegion;
        std::string error;
        ASSERT_TRUE(WriteRegionBoundaries(m_root, m_boundaries, &error)) << error;
        ASSERT_TRUE(LoadGscRegionTable());
    }
    // Writes gsc.dat and rgnstart.dat with the given bytes in the given regions.
    void WriteRegions(const std::map<int, std::vector<uint8_t>>& regions) {
        std::vector<uint8_t> data;
        std::vector<uint8_t> starts;
        for (int k = 0; k <= kStarRegionCount; ++k) {
            const uint32_t offset = static_cast<uint32_t>(data.size());
            for (int b = 0; b < 4; ++b)
                starts.push_back(static_cast<uint8_t>(offset >> (8 * b)));
            const auto it = regions.find(k);
            if (it != regions.end()) data.insert(data.end(), it->second.begin(), it->second.end());
        }
        WriteRaw("star\\gsc\\gsc.dat", data);
        WriteRaw("star\\gsc\\rgnstart.dat", starts);
    }
    std::vector<RegionBoundary> m_boundaries;
};

TEST_F(GscFileTest, FindStarsOfTheHandCodedRegion) {
    WriteRegions({{kHandRegionIndex, HandCodedStream()}});
    ASSERT_TRUE(OpenGscCatalog());
    const int region = kHandRegionIndex + 1;
    const std::vector<GscStarEntry> entries = FindGscStars(region, 1);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_STREQ(entries[0].PlateId, "+056");
    EXPECT_STREQ(entries[1].PlateId, "0100");
    EXPECT_STREQ(entries[2].PlateId, "0001");
    EXPECT_EQ(entries[0].Multiple, 'T');
    EXPECT_EQ(entries[1].Multiple, 'F');
    EXPECT_EQ(entries[1].RA, 1500995);
    EXPECT_EQ(entries[1].Band, 5);
    EXPECT_EQ(entries[2].Magnitude, -185);

    GscStarRef star;
    ASSERT_TRUE(FindGscStar(region, 16, star));
    EXPECT_EQ(star.Number, 16);
    EXPECT_EQ(star.Dec, 3237856);
    EXPECT_EQ(star.Magnitude, 1847);
    EXPECT_EQ(FindGscStars(region, 16).size(), 1u);
    for (int number : {0, 11, 12, 15, 17, 100}) {  // 11..15 lie inside the gap
        EXPECT_FALSE(FindGscStar(region, number, star)) << number;
        EXPECT_TRUE(FindGscStars(region, number).empty()) << number;
    }
    for (int bad : {0, kStarRegionCount + 1, -5}) {
        EXPECT_FALSE(FindGscStar(bad, 1, star));
        EXPECT_TRUE(FindGscStars(bad, 1).empty());
    }
}

// Stars built to hit every field limit and escape, packed, written and read back through the
// lookups and the region walk.
TEST_F(GscFileTest, PackerRoundTripThroughEveryEscape) {
    const int32_t raDiffs[] = {0,    -256,   253,   254,   255,    256,    -257,
                               1000, -32768, 32767, 32768, -32769, 100000, -100000};
    const int32_t decDiffs[] = {0, -256, 254, 255, 256, -32768, 32767};
    const int magDiffs[] = {0, -512, 510, 511, 512, -2000};
    const int positionErrors[] = {0, 14, 15, 300, 65535};
    const int fullMagErrors[] = {0, 62, 63, 255};
    const int bands[] = {0, 1, 2, 3, 200};
    const int plates[] = {0, 1, 1295, 1296, 16383};
    const int gaps[] = {0, 0, 1, 5, 0, 16383};
    std::mt19937 random(104);
    const auto pick = [&random](const auto& values) { return values[random() % std::size(values)]; };

    std::map<int, std::vector<GscPackedStar>> regions;
    const std::vector<int> used = {0, 7, 100, kHandRegionIndex, kStarRegionCount - 1};
    for (int k : used) {
        int32_t centreRA = 0, centreDec = 0;
        GscRegionCentre(m_boundaries[static_cast<size_t>(k)], centreRA, centreDec);
        int number = 0;
        for (int s = 0; s < 40; ++s) {
            number += 1 + pick(gaps);
            GscPackedStar star;
            star.Number = number;
            GscMeasurement full;
            full.RA =
                centreRA + static_cast<int32_t>(random() % 4000001) - 2000000;  // within the 22-bit offset
            full.Dec =
                centreDec + static_cast<int32_t>(random() % 500001) - 250000;  // within the 19-bit offset
            full.Magnitude = static_cast<int>(random() % 2048) - 200;
            full.PositionError = pick(positionErrors);
            full.MagnitudeError = pick(fullMagErrors);
            full.Band = pick(bands);
            full.Class = static_cast<int>(random() % 128);
            full.Multiple = random() % 2;
            full.PlateCode = pick(plates);
            star.Measurements.push_back(full);
            const int further = static_cast<int>(random() % 4);
            for (int f = 0; f < further; ++f) {
                GscMeasurement m = full;
                m.RA += pick(raDiffs);
                m.Dec += pick(decDiffs);
                m.Magnitude += pick(magDiffs);
                m.PositionError = pick(positionErrors);
                m.MagnitudeError = static_cast<int>(random() % 1024);
                m.Band = pick(bands);
                m.Class = static_cast<int>(random() % 8);
                m.Multiple = random() % 2;
                m.PlateCode = pick(plates);
                star.Measurements.push_back(m);
            }
            regions[k].push_back(star);
        }
    }
    std::string error;
    ASSERT_TRUE(WriteGscFiles(m_root, m_boundaries, regions, &error)) << error;
    ASSERT_TRUE(OpenGscCatalog());

    std::vector<GscStarRef> expectedWalk;
    for (int k : used) {
        for (const GscPackedStar& star : regions[k]) {
            const std::vector<GscStarEntry> entries = FindGscStars(k + 1, star.Number);
            ASSERT_EQ(entries.size(), star.Measurements.size()) << "region " << k << " star " << star.Number;
            for (size_t i = 0; i < entries.size(); ++i) {
                const GscMeasurement& m = star.Measurements[i];
                const GscStarEntry& e = entries[i];
                EXPECT_EQ(e.RA, m.RA);
                EXPECT_EQ(e.Dec, m.Dec);
                EXPECT_EQ(e.Magnitude, m.Magnitude);
                EXPECT_EQ(static_cast<uint16_t>(e.PositionError), m.PositionError);
                EXPECT_EQ(e.MagnitudeError, m.MagnitudeError);
                EXPECT_EQ(e.Band, m.Band);
                EXPECT_EQ(e.Class, m.Class);
                EXPECT_EQ(e.Multiple, m.Multiple ? 'T' : 'F');
                char plate[5];
                GetGscPlateId(m.PlateCode, plate);
                EXPECT_STREQ(e.PlateId, plate);
                GscStarRef ref;
                ref.Region = static_cast<int16_t>(k + 1);
                ref.Number = static_cast<int16_t>(star.Number);
                ref.RA = m.RA;
                ref.Dec = m.Dec;
                ref.Magnitude = static_cast<int16_t>(m.Magnitude);
                ref.Class = static_cast<int16_t>(m.Class);
                expectedWalk.push_back(ref);
            }
            GscStarRef full;
            ASSERT_TRUE(FindGscStar(k + 1, star.Number, full));
            EXPECT_EQ(full.RA, star.Measurements[0].RA);
        }
    }

    // The walk over a list with empty regions and indices outside the table gives every record
    // of the listed regions, in list order.
    const std::vector<int16_t> list = {-1,
                                       0,
                                       1,
                                       7,
                                       100,
                                       2000,
                                       static_cast<int16_t>(kHandRegionIndex),
                                       static_cast<int16_t>(kStarRegionCount - 1),
                                       static_cast<int16_t>(kStarRegionCount)};
    GscRegionIterator it;
    it.Reset();
    std::vector<GscStarRef> walked;
    GscStarRef star;
    while (it.Next(star, list))
        walked.push_back(star);
    ASSERT_EQ(walked.size(), expectedWalk.size());
    for (size_t i = 0; i < walked.size(); ++i) {
        EXPECT_EQ(walked[i].Region, expectedWalk[i].Region);
        EXPECT_EQ(walked[i].Number, expectedWalk[i].Number);
        EXPECT_EQ(walked[i].RA, expectedWalk[i].RA);
        EXPECT_EQ(walked[i].Dec, expectedWalk[i].Dec);
        EXPECT_EQ(walked[i].Magnitude, expectedWalk[i].Magnitude);
        EXPECT_EQ(walked[i].Class, expectedWalk[i].Class);
    }
    EXPECT_FALSE(it.Next(star, list));
}

TEST_F(GscFileTest, PackerRefusesWhatTheFormatCannotHold) {
    GscPackedStar star;
    star.Number = 1;
    star.Measurements.push_back(GscMeasurement{});
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(PackGscRegion({&star, 1}, 0, 0, bytes, &error)) << error;
    const auto refused = [&](GscPackedStar s) { return !PackGscRegion({&s, 1}, 0, 0, bytes, &error); };
    GscPackedStar s = star;
    s.Measurements[0].RA = 1 << 21;  // beyond the 22-bit offset
    EXPECT_TRUE(refused(s));
    s = star;
    s.Measurements[0].Magnitude = 1848;  // field 2048
    EXPECT_TRUE(refused(s));
    s = star;
    s.Number = 16385;  // a gap of 16384
    EXPECT_TRUE(refused(s));
    s = star;
    s.Measurements.push_back(GscMeasurement{});
    s.Measurements[1].Dec = 40000;  // beyond the int16 escape
    EXPECT_TRUE(refused(s));
}

TEST_F(GscFileTest, DamagedFilesLeaveTheCatalogueClosed) {
    const std::vector<uint8_t> stream = HandCodedStream();
    WriteRegions({{kHandRegionIndex, stream}});
    const std::vector<uint8_t> data = ReadRaw("star\\gsc\\gsc.dat");
    const std::vector<uint8_t> starts = ReadRaw("star\\gsc\\rgnstart.dat");
    std::vector<uint8_t> backwards = starts;
    backwards[4 * (kHandRegionIndex + 1)] += 1;  // the region ends past the start of the next one
    struct Damage {
        const char* what;
        const char* file;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Damage> damages = {
        {"offsets one byte short", "star\\gsc\\rgnstart.dat",
         std::vector<uint8_t>(starts.begin(), starts.end() - 1)},
        {"offsets going backwards", "star\\gsc\\rgnstart.dat", backwards},
        {"data shorter than the offsets", "star\\gsc\\gsc.dat",
         std::vector<uint8_t>(data.begin(), data.end() - 1)},
    };
    const std::vector<int16_t> list = {static_cast<int16_t>(kHandRegionIndex)};
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        CloseGscCatalog();
        WriteRaw("star\\gsc\\gsc.dat", data);
        WriteRaw("star\\gsc\\rgnstart.dat", starts);
        WriteRaw(d.file, d.bytes);
        EXPECT_FALSE(OpenGscCatalog());
        EXPECT_TRUE(FindGscStars(kHandRegionIndex + 1, 1).empty());
        GscRegionIterator it;
        it.Reset();
        GscStarRef star;
        EXPECT_FALSE(it.Next(star, list));
    }

    // Without the region boundary table (missing, or of the wrong size) the catalogue stays closed.
    CloseGscCatalog();
    WriteRaw("star\\gsc\\gsc.dat", data);
    WriteRaw("star\\gsc\\rgnstart.dat", starts);
    ASSERT_TRUE(OpenGscCatalog());
    CloseGscCatalog();
    Truncate("data\\rgnbound.dat", kRegionBoundaryFileSize - 16);
    EXPECT_FALSE(LoadGscRegionTable());
    EXPECT_FALSE(OpenGscCatalog());
    EXPECT_TRUE(FindGscStars(kHandRegionIndex + 1, 1).empty());
}

TEST_F(GscFileTest, EmptyFilesAreAnEmptyCatalogue) {
    WriteRegions({});
    ASSERT_TRUE(OpenGscCatalog());
    const std::vector<int16_t> list = {0, 1, static_cast<int16_t>(kStarRegionCount - 1)};
    GscRegionIterator it;
    it.Reset();
    GscStarRef star;
    EXPECT_FALSE(it.Next(star, list));
    EXPECT_FALSE(FindGscStar(1, 1, star));
}

TEST_F(GscFileTest, ACutRegionEndsAtItsLastWholeRecord) {
    // The region's end offset cuts its last record; the next region is read as usual.
    const std::vector<uint8_t> stream = HandCodedStream();
    WriteRegions({{kHandRegionIndex, std::vector<uint8_t>(stream.begin(), stream.end() - 3)},
                  {kHandRegionIndex + 1, std::vector<uint8_t>(stream.begin(), stream.begin() + 11)}});
    ASSERT_TRUE(OpenGscCatalog());
    const std::vector<int16_t> list = {static_cast<int16_t>(kHandRegionIndex),
                                       static_cast<int16_t>(kHandRegionIndex + 1)};
    GscRegionIterator it;
    it.Reset();
    GscStarRef star;
    std::vector<int> regions;
    while (it.Next(star, list))
        regions.push_back(star.Region);
    ASSERT_EQ(regions.size(), 13u);
    EXPECT_EQ(regions[11], kHandRegionIndex + 1);
    EXPECT_EQ(regions[12], kHandRegionIndex + 2);
    GscStarRef found;
    EXPECT_FALSE(FindGscStar(kHandRegionIndex + 1, 16, found));
    EXPECT_TRUE(FindGscStar(kHandRegionIndex + 1, 10, found));
}

}  // namespace
