#include "Profile.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

TEST(Profile, LivesUnderTheTestConfigFolder) {
    const std::string path = AppProfile().FilePath();
    EXPECT_EQ(path.rfind(std::getenv("XDG_CONFIG_HOME"), 0), 0u) << path;
    EXPECT_NE(path.find("Corvex Software/Corvex Pro v10.ini"), std::string::npos) << path;
}

TEST(Profile, RoundTripThroughTheFile) {
    ASSERT_TRUE(WriteProfileInt("Observer", "Latitude", -1234567));
    ASSERT_TRUE(WriteProfileString("Observer", "Name", "Mont Aigoual \xC3\xA9t\xC3\xA9"));
    ASSERT_TRUE(WriteProfileString("Window Pos", "Key With Spaces", "1 2 3 4"));
    ASSERT_TRUE(AppProfile().Sync());
    // A second profile object reads the file as another run of the program would.
    CProfile again;
    EXPECT_EQ(again.GetInt("Observer", "Latitude", 0), -1234567);
    EXPECT_EQ(again.GetString("Observer", "Name", ""), "Mont Aigoual \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(again.GetString("Window Pos", "Key With Spaces", ""), "1 2 3 4");
}

TEST(Profile, DefaultsForMissingKeysAndUnreadableIntegers) {
    EXPECT_EQ(GetProfileInt("Nowhere", "Nothing", 42), 42);
    EXPECT_EQ(GetProfileString("Nowhere", "Nothing", "dflt"), "dflt");
    WriteProfileString("Parse", "Text", "abc");
    EXPECT_EQ(GetProfileInt("Parse", "Text", 7), 7);
}

struct IntCase {
    const char* text;
    bool ok;
    int value;
};

class ProfileIntParse : public ::testing::TestWithParam<IntCase> {};

TEST_P(ProfileIntParse, ReadsIntegersFromText) {
    int v = -999;
    EXPECT_EQ(ParseProfileInt(GetParam().text, v), GetParam().ok) << GetParam().text;
    if (GetParam().ok) {
        EXPECT_EQ(v, GetParam().value) << GetParam().text;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileIntParse,
                         ::testing::Values(IntCase{"0", true, 0}, IntCase{"  17", true, 17},
                                           IntCase{"-5", true, -5}, IntCase{"+8", true, 8},
                                           IntCase{"12abc", true, 12}, IntCase{"", false, 0},
                                           IntCase{"-", false, 0}, IntCase{"x1", false, 0},
                                           IntCase{"99999999999", true, 2147483647},
                                           IntCase{"-99999999999", true, -2147483647 - 1}));

TEST(Profile, SectionsKeysAndDeletion) {
    CProfile other("Corvex Pro v9");
    other.WriteInt("A", "x", 1);
    other.WriteInt("A", "y", 2);
    other.WriteString("B", "z", "t");
    ASSERT_TRUE(other.Sync());
    EXPECT_TRUE(other.Exists());
    auto keys = other.Keys("A");
    EXPECT_EQ(keys.size(), 2u);
    EXPECT_TRUE(other.DeleteSection("A"));
    EXPECT_FALSE(other.HasKey("A", "x"));
    EXPECT_TRUE(other.HasKey("B", "z"));
    EXPECT_TRUE(other.DeleteAll());
    EXPECT_FALSE(other.Exists());
    // The current version's profile is untouched.
    EXPECT_NE(AppProfile().FilePath(), other.FilePath());
}

TEST(Profile, BinaryValuesRoundTrip) {
    const std::vector<unsigned char> bytes{0, 1, 0xFF, 0x7F, 0x80};
    ASSERT_TRUE(AppProfile().WriteBinary("Bars", "State", bytes));
    EXPECT_EQ(AppProfile().GetBinary("Bars", "State"), bytes);
    EXPECT_TRUE(AppProfile().GetBinary("Bars", "Missing").empty());
}

TEST(Profile, ASaveThatFailedDoesNotSpoilTheNextOne) {
    // A profile whose folder cannot be made (a file stands in its place) fails to save; once the
    // obstacle is gone the next save succeeds and keeps the value written in between.
    const std::string blocker = std::string(std::getenv("XDG_CONFIG_HOME")) + "/Blocked Software";
    std::ofstream(blocker) << "not a folder";
    CProfile blocked("Corvex Pro v8", "Blocked Software");
    blocked.WriteInt("S", "k", 1);
    EXPECT_FALSE(blocked.Sync());
    std::filesystem::remove(blocker);
    blocked.WriteInt("S", "k", 2);
    EXPECT_TRUE(blocked.Sync());
    EXPECT_EQ(CProfile("Corvex Pro v8", "Blocked Software").GetInt("S", "k", 0), 2);
}
