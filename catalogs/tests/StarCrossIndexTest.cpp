// Cross-indexes between Tycho-2 and the other star catalogues: both directions of every index
// file, the unsigned zone keys of the Durchmusterung files, and "not found" for everything
// outside the files.
#include "StarCrossIndex.h"
#include "StarTestSupport.h"
#include "Tycho2Writer.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Each test starts from the same 60 saved Tycho-2 stars, writes cross-index files beside them, and
// queries those files through the free lookup functions. Two numberings run through the tests: a
// star's position in m_ids, which is insertion order, and its record index in the saved star file,
// which RecordOf supplies. SetUp must save the stars first, because the record-based lookups
// depend on Tycho2.dat as well as on their own index. Most expected values are recomputed from the
// formula that produced the entries, so a change to one side needs the same change to the other.
class StarCrossIndexTest : public StarDataTest {
protected:
    void SetUp() override {
        StarDataTest::SetUp();
        // 60 stars over 30 regions, so that binary searches take many paths; region 2148 puts
        // identifiers past 2^31.
        for (int i = 0; i < 60; ++i) {
            Tycho2Record r;
            r.Tyc1 = static_cast<int16_t>(i < 30 ? 1 + i : 2148 + i);
            r.Tyc2 = static_cast<uint16_t>(100 + i);
            r.Flags = 1 + i % 3;
            r.Magnitude = static_cast<int16_t>(1000 - i);
            m_writer.Add(r);
            m_ids.push_back(r.Id());
        }
        std::string error;
        ASSERT_TRUE(m_writer.Save(m_root, &error)) << error;
    }
    int RecordOf(int star) const { return m_writer.RecordIndexOf(m_ids[static_cast<size_t>(star)]); }

    CTycho2Writer m_writer;
    std::vector<Tycho2Id> m_ids;
};

TEST_F(StarCrossIndexTest, NumberIndexesRoundTripBothWays) {
    struct Catalogue {
        StarNumberCatalog catalog;
        // The two directions use different keys: lookup goes from record index to catalogue
        // number, find from catalogue number to Tycho-2 identifier.
        int (*lookup)(int);
        Tycho2Id (*find)(int);
        int firstNumber;
    };
    // HD numbers run on into the HDE (above 225300) and HDEC (above 272150) extensions.
    const Catalogue catalogues[] = {
        {StarNumberCatalog::Hd, LookupHdNumber, FindTychoByHd, 225290},
        {StarNumberCatalog::Hip, LookupHipNumber, FindTychoByHip, 1},
        {StarNumberCatalog::Ppm, LookupPpmNumber, FindTychoByPpm, 400000},
        {StarNumberCatalog::Sao, LookupSaoNumber, FindTychoBySao, 258990},
        {StarNumberCatalog::Hr, LookupHrNumber, FindTychoByHr, 9050},
    };
    for (const Catalogue& c : catalogues) {
        std::vector<StarNumberEntry> entries;
        // Every other star, numbered in an order unrelated to the identifiers.
        for (int i = 0; i < 60; i += 2)
            entries.push_back({m_ids[static_cast<size_t>(i)], c.firstNumber + (59 - i) * 997});
        std::string error;
        ASSERT_TRUE(WriteStarNumberIndex(m_root, c.catalog, entries, &error)) << error;
        for (int i = 0; i < 60; ++i) {
            // Odd stars were left out of the index and must miss. For HD, star 58 gets 225290 +
            // 997 = 226287 and star 0 gets 225290 + 59 * 997 = 284113.
            const int expected = i % 2 == 0 ? c.firstNumber + (59 - i) * 997 : -1;
            EXPECT_EQ(c.lookup(RecordOf(i)), expected) << "star " << i;
            if (expected > 0) {
                EXPECT_EQ(c.find(expected), m_ids[static_cast<size_t>(i)]);
            }
        }
        // The smallest number written is firstNumber + 997, so this one lies below every entry.
        EXPECT_EQ(c.find(c.firstNumber + 1), kNoTycho2Id);
        EXPECT_EQ(c.lookup(-1), -1);
        EXPECT_EQ(c.lookup(60), -1) << "a record index past Tycho2.dat";
    }
}

TEST_F(StarCrossIndexTest, DurchmusterungZonesSortSouthAfterNorth) {
    // Zones +0..+90 and -0..-90 (128 + z), with and without suffix letters.
    std::vector<DurchmusterungEntry> entries;
    for (int i = 0; i < 60; ++i) {
        // Southern zones start at 128, which keeps -0 apart from +0: star 0 gets zone 0, star 13
        // gets 128 + 91 % 91 = 128. Values reach past 127, so a signed byte could not hold them.
        const int zone = i % 2 == 0 ? (i * 3) % 91 : 128 + (i * 7) % 91;
        // The number 345 + i is unique per star, so keys stay distinct even where zones repeat,
        // and the CD and CPD searches need no suffix.
        entries.push_back({m_ids[static_cast<size_t>(i)], zone, 345 + i, i % 4 == 1 ? 'a' : ' '});
    }
    entries[1].Zone = 129;  // BD -1
    entries[2].Zone = 90;   // BD +90
    entries[3].Zone = 140;  // BD -12
    std::string error;
    for (DurchmusterungCatalog catalog :
         {DurchmusterungCatalog::Bd, DurchmusterungCatalog::Cd, DurchmusterungCatalog::Cpd})
        ASSERT_TRUE(WriteDurchmusterungIndex(m_root, catalog, entries, &error)) << error;

    for (int i = 0; i < 60; ++i) {
        const DurchmusterungEntry& e = entries[static_cast<size_t>(i)];
        EXPECT_EQ(FindTychoByBd(e.Zone, e.Number, e.Suffix), e.Id) << "star " << i;
        EXPECT_EQ(FindTychoByCd(e.Zone, e.Number), e.Id);
        EXPECT_EQ(FindTychoByCpd(e.Zone, e.Number), e.Id);
        int16_t zone = 0, number = 0;
        char suffix = 0;
        ASSERT_TRUE(LookupBdNumber(RecordOf(i), zone, number, suffix));
        EXPECT_EQ(zone, e.Zone);
        EXPECT_EQ(number, e.Number);
        EXPECT_EQ(suffix, e.Suffix);
        ASSERT_TRUE(LookupCdNumber(RecordOf(i), zone, number));
        EXPECT_EQ(zone, e.Zone);
        ASSERT_TRUE(LookupCpdNumber(RecordOf(i), zone, number));
        EXPECT_EQ(number, e.Number);
    }
    // Star 1 is the only entry numbered 346. The two searches after this one each change a single
    // part of its key and must miss.
    EXPECT_EQ(FindTychoByBd(129, 346, 'a'), m_ids[1]);
    EXPECT_EQ(FindTychoByBd(129, 346, ' '), kNoTycho2Id) << "the suffix is part of the key";
    EXPECT_EQ(FindTychoByBd(1, 346, 'a'), kNoTycho2Id) << "zone -1 is not zone +1";
    int16_t zone = 0, number = 0;
    char suffix = 0;
    // Valid record indexes here are 0 to 59, so -1 and 60 fall just outside either end.
    EXPECT_FALSE(LookupBdNumber(-1, zone, number, suffix));
    EXPECT_FALSE(LookupCdNumber(60, zone, number));
}

TEST_F(StarCrossIndexTest, GcvsAndWdsIndexesByRecordIndex) {
    std::string error;
    // Ordering the two record indexes lets the entries be handed over with the larger first, while
    // the search by designation must still return the smaller.
    const int a = std::min(RecordOf(4), RecordOf(9));
    const int b = std::max(RecordOf(4), RecordOf(9));
    ASSERT_TRUE(WriteGcvsIndex(m_root, {{b, 31, 'B', 1500}, {a, 31, 'A', 1500}, {RecordOf(5), 1, ' ', 9101}},
                               &error));
    ASSERT_TRUE(WriteWdsIndex(m_root, {{7, RecordOf(6)}, {0, RecordOf(8)}}, &error));

    int constellation = 0;
    char component = 0;
    int16_t code = 0;
    ASSERT_TRUE(LookupGcvsDesignation(b, constellation, component, code));
    EXPECT_EQ(constellation, 31);
    EXPECT_EQ(component, 'B');
    EXPECT_EQ(code, 1500);
    EXPECT_FALSE(LookupGcvsDesignation(RecordOf(7), constellation, component, code));
    EXPECT_FALSE(LookupGcvsDesignation(-1, constellation, component, code));
    // Despite its name, this function yields a record index, with -1 for a miss, where the other
    // searches yield an identifier.
    EXPECT_EQ(FindTychoByGcvs(31, 1500), a) << "the first entry in file order; components are not compared";
    EXPECT_EQ(FindTychoByGcvs(1, 9101), RecordOf(5));
    EXPECT_EQ(FindTychoByGcvs(2, 9101), -1);

    EXPECT_EQ(LookupWdsRecord(RecordOf(6)), 7);
    // Record 0 is a valid answer, so callers must test for -1 and not for zero.
    EXPECT_EQ(LookupWdsRecord(RecordOf(8)), 0);
    EXPECT_EQ(LookupWdsRecord(RecordOf(7)), -1);
    EXPECT_EQ(LookupWdsRecord(-5), -1);
}

TEST_F(StarCrossIndexTest, MissingAndTruncatedIndexesFindNothing) {
    std::string error;
    ASSERT_TRUE(WriteStarNumberIndex(m_root, StarNumberCatalog::Hip, {{m_ids[0], 32349}}, &error));
    // A successful lookup first shows that the later -1 results come from the truncation.
    ASSERT_EQ(LookupHipNumber(RecordOf(0)), 32349);
    Truncate("star\\Tycho2\\t2hip.idx", 11);
    EXPECT_EQ(LookupHipNumber(RecordOf(0)), -1);
    // The two directions live in separate files, so each is cut and checked on its own.
    Truncate("star\\Tycho2\\hip.idx", 5);
    EXPECT_EQ(FindTychoByHip(32349), kNoTycho2Id);
    // This test writes no HD, CD, GCVS or WDS index, so these four calls cover absent files.
    EXPECT_EQ(LookupHdNumber(RecordOf(0)), -1);
    EXPECT_EQ(FindTychoByCd(140, 5), kNoTycho2Id);
    EXPECT_EQ(FindTychoByGcvs(1, 1), -1);
    EXPECT_EQ(LookupWdsRecord(0), -1);
    // Without Tycho2.dat no record index names a star.
    ASSERT_TRUE(WriteStarNumberIndex(m_root, StarNumberCatalog::Hip, {{m_ids[0], 32349}}, &error));
    // Loaded tables are dropped before the star file goes, so that the next lookup has to read
    // from disk again. The HIP index was rewritten just before, which leaves the missing star file
    // as the condition under test.
    FreeAllStarTables();
    std::filesystem::remove(m_root + "/star/Tycho2/Tycho2.dat");
    EXPECT_EQ(LookupHipNumber(0), -1);
}

}  // namespace
