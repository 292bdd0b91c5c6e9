#include "FileSizeLimit.h"
#include "Profile.h"
#include "SettingsFileBytes.h"
#include "TestChild.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

TEST(Profile, LivesUnderTheTestConfigFolder) {
    const std::string path = AppProfile().FilePath();
    EXPECT_EQ(path.rfind(std::getenv("XDG_CONFIG_HOME"), 0), 0u) << path;
    EXPECT_NE(path.find("Corvex Software/Corvex Pro v10.ini"), std::string::npos) << path;
    EXPECT_EQ(ProfileFilePath("Corvex Pro v10"), path) << "named without reading it";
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

namespace {

const char kReadableSettings[] = "[Preferences]\nNewMap=1\n";

// The files beside path, named after it, that hold exactly bytes.
std::vector<std::string> CopiesBeside(const std::string& path, const std::string& bytes) {
    std::vector<std::string> copies;
    const std::string name = std::filesystem::path(path).filename().string();
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        if (entry.path() != path && entry.path().filename().string().rfind(name, 0) == 0 &&
            WholeFileText(entry.path().string()) == bytes)
            copies.push_back(entry.path().string());
    return copies;
}

// Writes the damaged file of a profile of its own (the settings class keeps what it read of a
// file for the rest of the run).
std::string WriteDamagedProfile(const std::string& application) {
    const std::string path =
        std::string(std::getenv("XDG_CONFIG_HOME")) + "/Corvex Software/" + application + ".ini";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << DamagedSettingsText(kReadableSettings);
    return path;
}

}  // namespace

// A settings file that does not read cleanly is copied byte for byte before anything writes it;
// writing it anew then is no failure, and a file that reads cleanly is never copied.
TEST(Profile, ADamagedFileIsKeptAsItWasAndWritingItAnewIsNoFailure) {
    const std::string path = WriteDamagedProfile("Damaged settings");
    const std::string bytes = DamagedSettingsText(kReadableSettings);
    {
        CProfile profile("Damaged settings");
        EXPECT_EQ(profile.GetInt("Preferences", "NewMap", 0), 1) << "what could be read is read";
        profile.WriteInt("Preferences", "NewMap", 2);
        EXPECT_TRUE(profile.Sync()) << "the file was written";
        EXPECT_EQ(CopiesBeside(path, bytes).size(), 1u) << "no copy of the damaged file was kept";
    }
    CProfile again("Damaged settings");
    EXPECT_EQ(again.GetInt("Preferences", "NewMap", 0), 2);
    again.WriteInt("Preferences", "NewMap", 3);
    EXPECT_TRUE(again.Sync());
    EXPECT_EQ(CopiesBeside(path, bytes).size(), 1u) << "a clean file is not copied";
}

// A damaged file whose rewrite fails is reported as any failed write is.
TEST(Profile, ADamagedFileThatCannotBeWrittenAnewIsReported) {
    const std::string path = WriteDamagedProfile("Damaged unwritable");
    CProfile profile("Damaged unwritable");
    EXPECT_EQ(profile.GetInt("Preferences", "NewMap", 0), 1);
    // A folder where the file belongs: nothing can be written there.
    std::filesystem::remove(path);
    std::filesystem::create_directories(path);
    profile.WriteInt("Preferences", "NewMap", 2);
    EXPECT_FALSE(profile.Sync());
    std::filesystem::remove_all(path);
    EXPECT_EQ(CopiesBeside(path, DamagedSettingsText(kReadableSettings)).size(), 1u);
}

// A damaged file that cannot be copied (here a folder an ordinary user may not write in, which
// root is not) is never written: the settings are used from a private copy, and Sync says they
// did not reach the file.
TEST(Profile, ADamagedFileThatCannotBeCopiedIsNeverWritten) {
    const std::string path = WriteDamagedProfile("Damaged no copy");
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const std::string bytes = DamagedSettingsText(kReadableSettings);
    std::vector<std::string> said;
    {
        CTestOrdinaryUserFolder reach(folder, TestRoot());
        ASSERT_EQ(chmod(path.c_str(), 0666), 0);
        ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
        CTestChild user(
            [](CTestChild& parent) {
                CProfile profile("Damaged no copy");
                parent.Say(profile.WasDamaged() ? "damaged" : "clean");
                parent.Say(profile.DamagedCopy().empty() ? "no copy" : profile.DamagedCopy());
                parent.Say(profile.DamagedCopyError());
                parent.Say(std::to_string(profile.GetInt("Preferences", "NewMap", 0)));
                profile.WriteInt("Preferences", "NewMap", 2);
                parent.Say(std::to_string(profile.GetInt("Preferences", "NewMap", 0)));
                parent.Say(profile.Sync() ? "saved" : "not saved");
                return 0;
            },
            true);
        for (std::string line = user.Hear(); !line.empty(); line = user.Hear())
            said.push_back(line);
        EXPECT_EQ(user.Wait(), 0);
    }
    EXPECT_EQ(said,
              (std::vector<std::string>{"damaged", "no copy", "permission denied", "1", "2", "not saved"}));
    EXPECT_TRUE(WholeFileText(path) == bytes) << "the damaged file was written";
}

// A full disk while the settings are written: the settings class can put a file cut short in the
// place of the whole one and call it done. The save is said to have failed, the file on disk is
// the whole one it was, and the values live on to be written when there is room again.
TEST(Profile, ASaveThatRunsOutOfRoomLeavesTheFileWholeAndKeepsTheValues) {
    const std::string application = "Settings on a full disk";
    const std::string path = ProfileFilePath(application);
    {
        CProfile profile(application);
        for (int i = 0; i < 100; ++i)
            profile.WriteString("Section" + std::to_string(i), "Key", std::string(60, 'a' + i % 26));
        ASSERT_TRUE(profile.Sync());
    }
    const std::string before = WholeFileText(path);
    ASSERT_GT(before.size(), 6000u);

    CProfile profile(application);
    profile.WriteString("Observer", "Name", "Pic du Midi");
    {
        // Room for little more than half of the file.
        const CScopedFileSizeLimit full(4000);
        ASSERT_TRUE(full.Active());
        EXPECT_FALSE(profile.Sync()) << "a file cut short was taken for a save";
    }
    EXPECT_TRUE(WholeFileText(path) == before)
        << "the whole file is gone: " << WholeFileText(path).size() << " bytes of " << before.size();
    EXPECT_EQ(profile.GetString("Observer", "Name"), "Pic du Midi");

    // With room again the next save writes everything.
    EXPECT_TRUE(profile.Sync());
    CProfile again(application);
    EXPECT_EQ(again.GetString("Observer", "Name"), "Pic du Midi");
    EXPECT_EQ(again.GetString("Section99", "Key"), std::string(60, 'a' + 99 % 26));
}
