// The target lists' own files and orders: the position cache (.tgc) against bytes assembled here,
// report item files (.rep) and set names, and the natural order of object names.
#include "LeBytes.h"
#include "ReportItems.h"
#include "TargetCache.h"
#include "TargetCompare.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// One cache record assembled field by field from the documented layout.
LeBytes& Record(LeBytes& b, const std::string& name, double ra, double dec, int type, int mag, int size1,
                int size2, int pa, int observed) {
    // Fields go in the order of the file, without gaps: 32 + 8 + 8 + 2 + 2 + 4 + 4 + 2 + 1 + 1 =
    // 64 bytes. The last zero byte belongs to the record, and leaving it out would shift each
    // record after it.
    return b.fixed(name, 32)
        .f64(ra)
        .f64(dec)
        .i16(type)
        .i16(mag)
        .i32(size1)
        .i32(size2)
        .i16(pa)
        .u8(observed)
        .u8(0);
}

}  // namespace

// Decodes bytes built by hand, then encodes the result and compares it with the same bytes, so an
// error made alike in reading and writing would still show.
TEST(TargetCache, RecordsAreReadFieldByFieldAndWrittenBack) {
    LeBytes b;
    b.i32(1);
    Record(b, "NGC 4565", 3.3, 0.45, 1, 960, 948, 78, 136, 1);
    Record(b, "Vega", 4.87, 0.67, 8, 9999, 0, 0, -1, 0);
    std::vector<TargetCacheRecord> records;
    ASSERT_TRUE(DecodeTargetCache(b.data, records));
    ASSERT_EQ(records.size(), 2u);
    const TargetCacheRecord& g = records[0];
    EXPECT_EQ(g.Name, "NGC 4565");
    // Exact comparison is right for the doubles: their eight bytes are stored as they are, with no
    // rounding on the way.
    EXPECT_EQ(g.RA, 3.3);
    EXPECT_EQ(g.Dec, 0.45);
    EXPECT_EQ(g.Type, 1);
    EXPECT_EQ(g.Magnitude, 960);
    EXPECT_EQ(g.Size1, 948);
    EXPECT_EQ(g.Size2, 78);
    EXPECT_EQ(g.PositionAngle, 136);
    EXPECT_EQ(g.Observed, 1);
    EXPECT_EQ(records[1].PositionAngle, -1);
    // Holds only if the encoder writes version 1, fills the rest of each name with the same bytes
    // as the builder and ends the record with a zero byte.
    EXPECT_EQ(EncodeTargetCache(records), b.data);
}

// One vector serves all the decodes, so a successful decode has to replace what an earlier one
// left there and not append to it.
TEST(TargetCache, VersionsCutRecordsAndDamagedValues) {
    std::vector<TargetCacheRecord> records;
    // A header alone is an empty cache; version 0 is read like 1.
    EXPECT_TRUE(DecodeTargetCache(LeBytes().i32(1).data, records));
    EXPECT_TRUE(records.empty());
    LeBytes v0;
    Record(v0.i32(0), "M 1", 1, 0.4, 9, 840, 420, 300, 90, 0);
    EXPECT_TRUE(DecodeTargetCache(v0.data, records));
    EXPECT_EQ(records.size(), 1u);
    // Newer versions (unsigned: -1 too) and files shorter than the version are not caches.
    for (int64_t version : {2LL, -1LL}) {
        // As an unsigned number the version -1 is 4294967295, so it fails as newer than 1; a
        // signed comparison would let it pass as older.
        LeBytes newer;
        Record(newer.i32(version), "M 1", 1, 0.4, 9, 840, 420, 300, 90, 0);
        EXPECT_FALSE(DecodeTargetCache(newer.data, records)) << version;
    }
    // Two bytes cannot hold the four-byte version.
    EXPECT_FALSE(DecodeTargetCache({1, 0}, records));
    // A cut last record is ignored; a record whose place is not a number is skipped.
    LeBytes cut;
    cut.i32(1);
    Record(cut, "M 1", 1, 0.4, 9, 840, 420, 300, 90, 0);
    Record(cut, "M 2", std::numeric_limits<double>::quiet_NaN(), 0, 4, 650, 0, 0, -1, 0);
    Record(cut, "M 3", 3.59, 0.49, 4, 620, 0, 0, -1, 0);
    // The data shrinks from 4 + 3 * 64 = 196 bytes to 195, which leaves M 3 with 63 of its 64
    // bytes. M 2 is whole but has no valid right ascension, so only M 1 remains.
    cut.data.resize(cut.data.size() - 1);
    ASSERT_TRUE(DecodeTargetCache(cut.data, records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Name, "M 1");
    // A name without its terminator keeps 31 characters.
    LeBytes full;
    // All 32 bytes of the name field are letters, so a reader that looked for a terminating zero
    // would run on into the right ascension.
    full.i32(1).raw(std::string(32, 'N')).f64(0).f64(0).i16(0).i16(9999).i32(0).i32(0).i16(-1).u8(0).u8(0);
    ASSERT_TRUE(DecodeTargetCache(full.data, records));
    EXPECT_EQ(records[0].Name, std::string(31, 'N'));
}

TEST(TargetCache, FilesAreWrittenWhole) {
    const std::string path = MakeScratchFolder("tgc") + "/list.tgc";
    // The other fields keep their defaults; only the names matter here, one longer than its field
    // and one that fits.
    std::vector<TargetCacheRecord> records(2);
    records[0].Name = std::string(40, 'x');
    records[1].Name = "M 31";
    ASSERT_TRUE(WriteTargetCache(path, records));
    EXPECT_EQ(ReadFileBytes(path).size(), 4u + 2 * kTargetCacheRecordSize);
    std::vector<TargetCacheRecord> back;
    ASSERT_TRUE(ReadTargetCache(path, back));
    // Of the 40 characters 31 are kept, since the 32nd byte of the field is the terminator.
    EXPECT_EQ(back[0].Name, std::string(31, 'x'));
    // A missing folder makes the write fail; it is not created.
    EXPECT_FALSE(WriteTargetCache(MakeScratchFolder("tgc") + "/missing/list.tgc", records));
}

TEST(TargetNames, NaturalOrderOfCataloguePrefixAndNumber) {
    std::vector<std::string> names = {"M 101", "M 13", "M 2", "NGC 224", "m 31"};
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return CompareTargetNames(a, b) < 0; });
    // Numbers compare by value, so 2 comes before 13 although "13" sorts first as text, and m 31
    // falls between 13 and 101 whatever its case.
    EXPECT_EQ(names, (std::vector<std::string>{"M 2", "M 13", "m 31", "M 101", "NGC 224"}));

    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // The last number does not fit in 64 bits, yet it must still sort after 2 and not wrap round
    // to a small or negative value.
    const Case cases[] = {
        {"", "M 1", -1},              // no word first
        {"M 1", "  ", 1},             //
        {"", " \t", 0},               // two names without a word are equal
        {"NGC\t7000", "NGC 891", 1},  // a tab separates too
        {"M 13", "m 13", 0},          // same prefix and number
        {"Vega", "vega", 0},          // no number: whole names without regard to case
        {"M 0", "M 00", -1},          // numbers not positive: whole names
        {"Sh2-155", "M 1", 1},
        {"M 99999999999999999999", "M 2", 1},
    };
    for (const Case& c : cases) {
        const int r = CompareTargetNames(c.a, c.b);
        // Only the sign of the result is promised, so it is reduced to -1, 0 or 1 before the
        // comparison.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << '"' << c.a << "\" vs \"" << c.b << '"';
        // Swapping the names must flip the sign, and equal names must stay equal; sorting relies
        // on this.
        const int back = CompareTargetNames(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << "reversed";
    }
}

TEST(ReportItemFiles, NumbersUntilTheEndAndDuplicatesKept) {
    // Five bytes: two items and an odd byte.
    EXPECT_EQ(DecodeReportItems({3, 0, 0xFF, 0xFF, 7}), (std::vector<int16_t>{3, -1}));
    EXPECT_TRUE(DecodeReportItems({}).empty());
    // The repeated 29 must survive, and 300 needs both bytes of its item (0x2C, 0x01).
    const std::vector<int16_t> items = {0, 29, 29, 7, 300};
    EXPECT_EQ(EncodeReportItems(items), LeBytes().i16(0).i16(29).i16(29).i16(7).i16(300).data);
    const std::string path = MakeScratchFolder("rep") + "/set.rep";
    ASSERT_TRUE(WriteReportItemFile(path, items));
    std::vector<int16_t> back;
    ASSERT_TRUE(ReadReportItemFile(path, back));
    EXPECT_EQ(back, items);
    EXPECT_FALSE(ReadReportItemFile(path + ".none", back));
    // The vector still held the five items read before, so a failed read has to empty it.
    EXPECT_TRUE(back.empty());
}

// Two dots in a row are refused even inside a name, as in "x..y", while a single dot is allowed.
TEST(ReportItemFiles, SetNamesStayInsideTheirFolder) {
    for (const char* bad : {"", "../x", "a/b", "a\\b", "..", "x..y"})
        EXPECT_FALSE(IsValidReportSetName(bad)) << bad;
    for (const char* good : {"Messier", "my set 2", "a.b"})
        EXPECT_TRUE(IsValidReportSetName(good)) << good;

    const std::string path = ReportSetPath(ReportKind::Targets, "Evening");
    EXPECT_EQ(path, ReportSetFolder(ReportKind::Targets) + "Evening.rep");
    ASSERT_TRUE(WriteReportItemFile(path, {0, 3}));
    ASSERT_TRUE(WriteReportItemFile(ReportSetPath(ReportKind::Observations, "Log set"), {0}));
    // The match is exact: names come without their extension, and the set just saved for
    // observations must not appear among those for targets.
    EXPECT_EQ(ListReportSets(ReportKind::Targets), std::vector<std::string>{"Evening"});
    EXPECT_EQ(FindReportSet(ReportKind::Targets, "Evening"), path);
    // The lookup gives an empty path for a name that would leave the folder, even though Evening
    // itself exists.
    EXPECT_EQ(FindReportSet(ReportKind::Targets, "../Evening"), "");
    const std::vector<std::string> obs = ListReportSets(ReportKind::Observations);
    // Only the presence of the set is checked, so other observation sets may stand beside it.
    EXPECT_NE(std::find(obs.begin(), obs.end(), "Log set"), obs.end());
}

// The kind selects the vocabulary in which a number is looked up. Numbers without an entry give
// null, whether they lie below the range, like -1, or are simply not in the table, like 12 for
// targets.
TEST(ReportItemFiles, VocabulariesHaveTheirTitles) {
    EXPECT_STREQ(FindReportItem(ReportKind::Observations, 29)->title, "Notes");
    EXPECT_STREQ(FindReportItem(ReportKind::Observations, 28)->title, "Observer Name");
    EXPECT_STREQ(FindReportItem(ReportKind::Targets, 7)->title, "Surf Br");
    EXPECT_EQ(FindReportItem(ReportKind::Targets, 12), nullptr);
    EXPECT_EQ(FindReportItem(ReportKind::Observations, -1), nullptr);
    EXPECT_EQ(FindReportItem(ReportKind::Observations, 34), nullptr);
}
