#include "ObjectTypes.h"
#include "ViewHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ObjectTypes, CodeZeroAndUnknownCodesNameUnknown) {
    EXPECT_STREQ(ObjectTypeName(0), "Unknown");
    EXPECT_STREQ(ObjectTypeName(9999), "Unknown");
    EXPECT_STREQ(ObjectTypeName(13), "Unknown");
    EXPECT_STREQ(ObjectTypeName(-5), "Unknown");
    EXPECT_STREQ(ObjectTypeName(-1), "Unknown");
    EXPECT_STREQ(ObjectTypeName(1), "Galaxy");
    EXPECT_STREQ(ObjectTypeName(12), "X-Ray Source");
    EXPECT_STREQ(ObjectTypeName(104), "Variable Star");
}

TEST(ObjectTypes, AListFilledFromTheTableHoldsNineteenRows) {
    std::vector<std::pair<int, std::string>> rows;
    for (const ObjectTypeEntry* e = ObjectTypeTable; e->code >= 0; ++e)
        rows.emplace_back(e->code, e->name);
    ASSERT_EQ(rows.size(), 19u);
    EXPECT_EQ(rows.front(), (std::pair<int, std::string>{0, "All"}));
    EXPECT_EQ(rows.back(), (std::pair<int, std::string>{9999, "Unknown"}));
    const int codes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 100, 101, 102, 103, 104, 9999};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].first, codes[i]);
        // Every code but 0 names itself through the lookup.
        if (codes[i] != 0) {
            EXPECT_EQ(ObjectTypeName(codes[i]), rows[i].second);
        }
    }
}

// The deep-sky types have names of their own; every other code, the solar system's and the
// stars' among them, is unclassified in the deep-sky lists.
TEST(ObjectTypes, DeepSkyTypeTextNamesGalaxyToXRaySource) {
    for (const ObjectTypeEntry* e = ObjectTypeTable; e->code >= 0; ++e) {
        SCOPED_TRACE(e->code);
        if (e->code >= kObjectGalaxy && e->code <= kObjectXRaySource)
            EXPECT_STREQ(DeepSkyTypeText(e->code), e->name);
        else
            EXPECT_STREQ(DeepSkyTypeText(e->code), "Unclassified");
    }
    for (const int code : {-1, 13, 99, 105, 32767})
        EXPECT_STREQ(DeepSkyTypeText(code), "Unclassified") << code;
    EXPECT_STREQ(DeepSkyTypeText(kObjectStar), "Star");
    EXPECT_STREQ(DeepSkyTypeText(kObjectXRaySource), "X-Ray Source");
}

namespace {
ViewHistoryEntry Entry(int i) {
    return {0.01 * i, -0.02 * i, 1.0 + i};
}
bool Same(const ViewHistoryEntry& a, const ViewHistoryEntry& b) {
    return a.ra == b.ra && a.dec == b.dec && a.field == b.field;
}
}  // namespace

TEST(ViewHistory, PushingTheSameViewTwiceKeepsOneEntry) {
    CViewHistory h;
    EXPECT_TRUE(h.IsEmpty());
    h.Push(Entry(1));
    h.Push(Entry(1));
    EXPECT_EQ(h.GetCount(), 1);
    h.Push(Entry(2));
    h.Push(Entry(1));  // equal to an older entry, not to the last: kept
    EXPECT_EQ(h.GetCount(), 3);
    ViewHistoryEntry e;
    ASSERT_TRUE(h.Pop(e));
    EXPECT_TRUE(Same(e, Entry(1)));
    ASSERT_TRUE(h.Pop(e));
    EXPECT_TRUE(Same(e, Entry(2)));
}

TEST(ViewHistory, TheHundredAndFirstPushDropsTheOldest) {
    CViewHistory h;
    for (int i = 0; i < 101; ++i)
        h.Push(Entry(i));
    EXPECT_EQ(h.GetCount(), 100);
    ViewHistoryEntry e;
    for (int i = 100; i >= 1; --i) {
        ASSERT_TRUE(h.Pop(e));
        EXPECT_TRUE(Same(e, Entry(i))) << i;
    }
    EXPECT_FALSE(h.Pop(e));
    EXPECT_TRUE(h.IsEmpty());
}

TEST(ViewHistory, PopOnEmptyLeavesTheEntry) {
    CViewHistory h;
    ViewHistoryEntry e = Entry(7);
    EXPECT_FALSE(h.Pop(e));
    EXPECT_TRUE(Same(e, Entry(7)));
}
