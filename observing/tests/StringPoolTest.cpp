/*
 * Checks a pool that hands out rising ids for texts and keeps the texts packed, NUL-terminated, in
 * a single block of bytes. Some tests work through Add and Remove, others build a stored block by
 * hand with LeBytes, load it through ReadPool and look at what the pool then holds. The stored
 * form is an entry count, id and offset pairs, a reserved count with its values, the next id, the
 * block length and the block itself. WritePool turns a pool back into that form, so comparing two
 * byte vectors compares ids, offsets, counter and texts together.
 */
#include "StringPool.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "LeBytes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

// EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
// function that returns one. A failed write is recorded and the bytes are still returned.
std::vector<uint8_t> WritePool(const CStringPool& pool) {
    CBinaryWriter writer;
    EXPECT_TRUE(pool.Write(writer));
    return writer.Bytes();
}

// Hands back the pool's own verdict without checking it, so tests of good and of refused blocks
// can share it.
bool ReadPool(CStringPool& pool, const std::vector<uint8_t>& bytes) {
    CBinaryReader reader(bytes);
    return pool.Read(reader);
}

std::string BlockText(const CStringPool& pool) {
    // The iterator pair keeps the NULs between the texts; building from a plain char pointer would
    // stop at the first one.
    return std::string(pool.GetBlock().begin(), pool.GetBlock().end());
}

}  // namespace

TEST(StringPool, EmptyAndNullTextsAreNotStored) {
    CStringPool pool;
    EXPECT_EQ(pool.Add(nullptr), -1);
    EXPECT_EQ(pool.Add(""), -1);
    EXPECT_EQ(pool.GetNextId(), 0);  // the counter did not advance
    EXPECT_EQ(pool.GetText(-1), nullptr);
    EXPECT_EQ(pool.GetText(0), nullptr);  // empty pool
    // -1 is the id Add gives for no text, so removing it counts as success, while an id the pool
    // does not hold is a failure.
    EXPECT_TRUE(pool.Remove(-1));
    EXPECT_FALSE(pool.Remove(0));
    EXPECT_EQ(pool.FindIndex(0), -1);
}

TEST(StringPool, ThreeTextsThenRemovalOfTheMiddleOne) {
    // The worked example: a, bc, d get ids 0, 1, 2 at offsets 0, 2, 5 in a block of 7 bytes.
    CStringPool pool;
    EXPECT_EQ(pool.Add("a"), 0);
    EXPECT_EQ(pool.Add("bc"), 1);
    EXPECT_EQ(pool.Add("d"), 2);
    ASSERT_EQ(pool.GetCount(), 3);
    EXPECT_EQ(pool.GetEntries()[0].offset, 0);
    EXPECT_EQ(pool.GetEntries()[1].offset, 2);
    EXPECT_EQ(pool.GetEntries()[2].offset, 5);
    EXPECT_EQ(pool.GetLength(), 7);
    EXPECT_STREQ(pool.GetText(1), "bc");

    // "bc" and its NUL take 3 bytes, so "d" moves from offset 5 to 2. Its id stays 2, which is why
    // callers may keep ids but not offsets.
    ASSERT_TRUE(pool.Remove(1));
    ASSERT_EQ(pool.GetCount(), 2);
    EXPECT_EQ(pool.GetEntries()[0].id, 0);
    EXPECT_EQ(pool.GetEntries()[0].offset, 0);
    EXPECT_EQ(pool.GetEntries()[1].id, 2);
    EXPECT_EQ(pool.GetEntries()[1].offset, 2);
    EXPECT_EQ(BlockText(pool), std::string("a\0d\0", 4));
    EXPECT_EQ(pool.GetText(1), nullptr);
    EXPECT_STREQ(pool.GetText(2), "d");
    EXPECT_EQ(pool.GetNextId(), 3);

    EXPECT_EQ(pool.Add("e"), 3);  // ids are never reused
    // The block was 4 bytes long after the removal, and a new text goes at its end.
    EXPECT_EQ(pool.GetEntries()[2].offset, 4);

    // The stored block, written out by hand from the layout.
    const LeBytes expected = LeBytes()
                                 .i32(3)
                                 .i32(0)
                                 .i32(0)
                                 .i32(2)
                                 .i32(2)
                                 .i32(3)
                                 .i32(4)  // entries
                                 .i32(0)  // no reserved values
                                 .i32(4)  // next id
                                 .i32(6)  // length
                                 .raw(std::string("a\0d\0e\0", 6));
    EXPECT_EQ(WritePool(pool), expected.data);
}

TEST(StringPool, RemovingTheOnlyTextLeavesNoBlock) {
    CStringPool pool;
    const int32_t id = pool.Add("Orion Nebula");
    ASSERT_TRUE(pool.Remove(id));
    EXPECT_EQ(pool.GetLength(), 0);
    EXPECT_TRUE(pool.GetBlock().empty());
    EXPECT_EQ(pool.GetText(id), nullptr);
    EXPECT_EQ(pool.GetText(0), nullptr);
}

TEST(StringPool, EmptyPoolKeepsItsCounterThroughWriteAndRead) {
    CStringPool pool;
    // Add's id goes straight into Remove, so ids 0 and 1 are used up and the counter stands at 2
    // with nothing stored.
    pool.Remove(pool.Add("x"));
    pool.Remove(pool.Add("y"));
    const std::vector<uint8_t> bytes = WritePool(pool);
    EXPECT_EQ(bytes, LeBytes().i32(0).i32(0).i32(2).i32(0).data);  // no block bytes follow length 0

    CStringPool loaded;
    ASSERT_TRUE(ReadPool(loaded, bytes));
    EXPECT_EQ(loaded.GetCount(), 0);
    EXPECT_EQ(loaded.GetNextId(), 2);
    // The counter has to be stored even for an empty pool; starting again at 0 would give a new
    // text an id that was already handed out.
    EXPECT_EQ(loaded.Add("z"), 2);
}

TEST(StringPool, ReservedValuesSurviveReadAndWrite) {
    // ids 4 and 9: "Vega" at 0 and "Deneb" at 5 (block of 11 bytes).
    const LeBytes input =
        LeBytes().i32(2).i32(4).i32(0).i32(9).i32(5).i32(3).i32(7).i32(-3).i32(123456).i32(10).i32(11).raw(
            std::string("Vega\0Deneb\0", 11));
    CStringPool pool;
    ASSERT_TRUE(ReadPool(pool, input.data));
    EXPECT_STREQ(pool.GetText(9), "Deneb");
    ASSERT_EQ(pool.GetReserved().size(), 3u);
    // The reserved values 7, -3 and 123456 must come back unchanged and in place, between the
    // entries and the next id 10.
    EXPECT_EQ(WritePool(pool), input.data);
}

// Removing many texts at once leaves the pool as removing each in turn does, also where the block
// holds the texts in another order than their ids (a file may), with -1, unknown and repeated ids
// among them.
TEST(StringPool, RemovingManyAtOnceIsRemovingEachInTurn) {
    // ids 2, 5, 7, 8, 11: "Deneb" at 10, "Vega" at 0, "Mizar" at 16, "Altair" at 22, "M 31" at 5.
    const LeBytes input = LeBytes()
                              .i32(5)
                              .i32(2)
                              .i32(10)
                              .i32(5)
                              .i32(0)
                              .i32(7)
                              .i32(16)
                              .i32(8)
                              .i32(22)
                              .i32(11)
                              .i32(5)
                              .i32(0)
                              .i32(12)
                              .i32(29)
                              .raw(std::string("Vega\0M 31\0Deneb\0Mizar\0Altair\0", 29));
    // The lists cover nothing, one text, ids out of order and the whole pool. {5, 11} takes "Vega"
    // and "M 31", neighbours filling bytes 0 to 9, so "Deneb" moves from 10 to 0, "Mizar" from 16
    // to 6 and "Altair" from 22 to 12.
    const std::vector<std::vector<int32_t>> removals{
        {}, {5}, {8, 2}, {11, 7, 5}, {2, 5, 7, 8, 11}, {-1, 3, 7, 7, 40}, {5, 11},
    };
    for (const std::vector<int32_t>& ids : removals) {
        CStringPool inTurn, atOnce;
        ASSERT_TRUE(ReadPool(inTurn, input.data));
        ASSERT_TRUE(ReadPool(atOnce, input.data));
        for (const int32_t id : ids)
            inTurn.Remove(id);
        atOnce.RemoveAll(ids);
        std::string removed;
        for (const int32_t id : ids)
            removed += std::to_string(id) + " ";
        EXPECT_EQ(WritePool(atOnce), WritePool(inTurn)) << "removed " << removed;
        // Both pools must go on with id 12, the stored next id, whichever texts were removed.
        EXPECT_EQ(atOnce.Add("Polaris"), inTurn.Add("Polaris"));
        for (const StringPoolEntry& entry : inTurn.GetEntries())
            EXPECT_STREQ(atOnce.GetText(entry.id), inTurn.GetText(entry.id));
    }
}

// Blocks a writer of this pool never produces; each must be refused and leave the pool empty.
struct BadBlock {
    const char* name;
    LeBytes bytes;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadBlock. Failures then show the case name.
void PrintTo(const BadBlock& file, std::ostream* out) {
    *out << file.name;
}

class StringPoolBadBlock : public ::testing::TestWithParam<BadBlock> {};

TEST_P(StringPoolBadBlock, IsRefusedAndLeavesThePoolEmpty) {
    CStringPool pool;
    // The pool starts with a text and a counter of 1, so a refused read must also clear what was
    // there before.
    pool.Add("kept?");
    EXPECT_FALSE(ReadPool(pool, GetParam().bytes.data)) << GetParam().name;
    EXPECT_EQ(pool.GetCount(), 0);
    EXPECT_EQ(pool.GetLength(), 0);
    EXPECT_EQ(pool.GetNextId(), 0);
    EXPECT_EQ(pool.GetText(0), nullptr);
}

// A well-formed two-text block with the given fields, for variations.
LeBytes TwoTexts(int32_t id0, int32_t off0, int32_t id1, int32_t off1, int32_t next, const std::string& block,
                 int32_t length = -1) {
    // A negative length means the real size of the block, so this helper cannot store a negative
    // length; that case spells out its own bytes.
    return LeBytes()
        .i32(2)
        .i32(id0)
        .i32(off0)
        .i32(id1)
        .i32(off1)
        .i32(0)
        .i32(next)
        .i32(length < 0 ? static_cast<int32_t>(block.size()) : length)
        .raw(block);
}

// "ab" is at 0 and "cd" at 3. The explicit size 6 is needed because of the NUL in the middle.
const std::string kAbBlock("ab\0cd\0", 6);

// Several cases sit right at a limit. Offset 4 is the "d" of "cd", inside the block but not at the
// start of a text; id 5 with next id 5 is too high by one; ids -1 and 0 do ascend, so only the
// sign is wrong. A count of 1000000 would need 8000000 bytes of entries where 12 bytes follow.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringPoolBadBlock,
    ::testing::Values(BadBlock{"negative entry count", LeBytes().i32(-1).i32(0).i32(0).i32(0)},
                      BadBlock{"entry count beyond the data", LeBytes().i32(1000000).i32(0).i32(0).i32(0)},
                      BadBlock{"negative reserved count", LeBytes().i32(0).i32(-5).i32(0).i32(0)},
                      BadBlock{"negative length", LeBytes().i32(0).i32(0).i32(0).i32(-1)},
                      BadBlock{"length beyond the data", LeBytes().i32(0).i32(0).i32(0).i32(50).raw("abc")},
                      BadBlock{"length 0 with entries", LeBytes().i32(1).i32(0).i32(0).i32(0).i32(1).i32(0)},
                      BadBlock{"offset outside the block", TwoTexts(0, 0, 1, 40, 2, kAbBlock)},
                      BadBlock{"negative offset", TwoTexts(0, -3, 1, 3, 2, kAbBlock)},
                      BadBlock{"offset inside a text", TwoTexts(0, 0, 1, 4, 2, kAbBlock)},
                      BadBlock{"two entries on one text", TwoTexts(0, 0, 1, 0, 2, kAbBlock)},
                      BadBlock{"last text without NUL", TwoTexts(0, 0, 1, 3, 2, std::string("ab\0cd", 5))},
                      BadBlock{"bytes no entry covers",
                               TwoTexts(0, 0, 1, 3, 2, std::string("ab\0cd\0ef\0", 9))},
                      BadBlock{"empty text", TwoTexts(0, 0, 1, 3, 2, std::string("ab\0\0", 4))},
                      BadBlock{"ids not ascending", TwoTexts(1, 0, 0, 3, 2, kAbBlock)},
                      BadBlock{"id -1", TwoTexts(-1, 0, 0, 3, 2, kAbBlock)},
                      BadBlock{"id not below the next id", TwoTexts(0, 0, 5, 3, 5, kAbBlock)}),
    [](const auto& info) {
        std::string name = info.param.name;
        // Test names may hold only letters, digits and underscores, so "id -1" becomes "id__1";
        // names must still differ after this. The cast matters because isalnum is undefined for
        // negative char values.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(StringPool, EveryTruncationOfAGoodBlockIsRefused) {
    const std::vector<uint8_t> good = TwoTexts(0, 0, 1, 3, 2, kAbBlock).data;
    {
        // The whole block must load first, or the refusals below would prove nothing about the
        // cutting.
        CStringPool pool;
        ASSERT_TRUE(ReadPool(pool, good));
        EXPECT_STREQ(pool.GetText(1), "cd");
    }
    // The block has 38 bytes: 32 of numbers and 6 of text. Sizes below 32 lose part of a number,
    // and 32 to 37 keep a length of 6 with too few bytes behind it.
    for (size_t size = 0; size < good.size(); ++size) {
        CStringPool pool;
        const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<ptrdiff_t>(size));
        EXPECT_FALSE(ReadPool(pool, cut)) << size << " bytes";
        EXPECT_EQ(pool.GetCount(), 0);
    }
}
