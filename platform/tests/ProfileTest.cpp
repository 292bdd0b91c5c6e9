#include "FileSizeLimit.h"
#include "Profile.h"
#include "ProfileFileText.h"
#include "SettingsFileBytes.h"
#include "TestChild.h"
#include "TestEnvironment.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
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

namespace {

// Where the stray bytes land in a settings file the program wrote: before the line that starts
// with `before` (empty: at the end).
struct DamagePlace {
    const char* name;
    const char* before;
};

void PrintTo(const DamagePlace& place, std::ostream* out) {
    *out << place.name;
}

const DamagePlace kDamagePlaces[] = {
    {"before_the_first_section", "[ObsLog]"},
    {"between_two_keys_of_a_section", "Longitude="},
    {"between_two_sections", "[Preferences]"},
    {"at_the_end", ""},
};

// The settings a run of the program leaves, as the profile writes them.
void WriteObservingSettings(CProfile& profile) {
    profile.WriteString("Observer", "Name", "Mont Aigoual \xC3\xA9t\xC3\xA9");
    profile.WriteInt("Observer", "Latitude", 4411);
    profile.WriteInt("Observer", "Longitude", -357);
    profile.WriteInt("Preferences", "NewMap", 1);
    profile.WriteString("Preferences", "DefaultEyepiece", "Nagler 13 mm");
    profile.WriteString("Preferences", "WindowPos2", "1 0 0 800 600 -1 -1 -1 -1");
    profile.WriteString("ObsLog", "Site", "Hill top; north field");
    profile.WriteString("Window Pos", "Key With Spaces", "1 2 3 4");
}

// Every value WriteObservingSettings wrote, as this profile reads it.
std::vector<std::string> ObservingSettings(const CProfile& profile) {
    return {profile.GetString("Observer", "Name"),
            profile.GetString("Observer", "Latitude"),
            profile.GetString("Observer", "Longitude"),
            profile.GetString("Preferences", "NewMap"),
            profile.GetString("Preferences", "DefaultEyepiece"),
            profile.GetString("Preferences", "WindowPos2"),
            profile.GetString("ObsLog", "Site"),
            profile.GetString("Window Pos", "Key With Spaces")};
}

// The values and the status the settings class reads from a copy of these bytes.
QSettings::Status ReadAsTheSettingsClassDoes(const std::string& bytes, std::map<QString, QString>& values) {
    const std::string probe = std::string(std::getenv("XDG_CONFIG_HOME")) + "/probe.ini";
    std::filesystem::remove(probe);
    std::ofstream(probe, std::ios::binary) << bytes;
    QSettings read(QString::fromStdString(probe), QSettings::IniFormat);
    for (const QString& key : read.allKeys())
        values[key] = read.value(key).toString();
    const QSettings::Status status = read.status();
    std::filesystem::remove(probe);
    return status;
}

// The number of the first line of text that starts with start; npos when none does.
size_t LineStarting(const std::string& text, const std::string& start) {
    size_t line = 0;
    for (size_t at = 0; at < text.size(); ++line) {
        if (text.compare(at, start.size(), start) == 0) return line;
        const size_t end = text.find('\n', at);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return std::string::npos;
}

class DamagedProfileHeals : public ::testing::TestWithParam<std::tuple<DamagePlace, uint32_t>> {};

// Stray bytes (NULs among them) in a settings file the program wrote, and a line that is not
// UTF-8 and leaves a quote open: the file is kept as it was, every value on the lines the damage
// left alone is read, and the next save writes a clean file with those values and the run's
// changes, which the next start reads without a word.
TEST_P(DamagedProfileHeals, TheNextSaveWritesACleanFileWithEveryValueThatReads) {
    const auto& [place, seed] = GetParam();
    const std::string application = std::string("Damaged ") + place.name + " " + std::to_string(seed);
    const std::string path = ProfileFilePath(application);
    std::vector<std::string> written;
    {
        CProfile profile(application);
        WriteObservingSettings(profile);
        ASSERT_TRUE(profile.Sync());
        written = ObservingSettings(profile);
    }
    // The broken line goes before the last section, the stray bytes where the case says.
    std::string damaged = WithDamageBeforeLine(
        WholeFileText(path), LineStarting(WholeFileText(path), "[Window"), kBrokenQuoteLine);
    damaged =
        WithDamageBeforeLine(damaged, *place.before ? LineStarting(damaged, place.before) : std::string::npos,
                             StrayBytes(seed, 2000));
    ASSERT_NE(damaged.find(kBrokenQuoteLine + "\n[Window"), std::string::npos) << damaged;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;

    {
        CProfile profile(application);
        EXPECT_TRUE(profile.WasDamaged());
        ASSERT_EQ(CopiesBeside(path, damaged).size(), 1u) << "no copy of the damaged file was kept";
        EXPECT_EQ(profile.DamagedCopy(), CopiesBeside(path, damaged)[0]);
        EXPECT_EQ(ObservingSettings(profile), written) << "a value the damage left alone was not read";
        profile.WriteString("Preferences", "DefaultEyepiece", "Panoptic 24 mm");
        profile.WriteString("ObsLog", "Site", "Valley");
        EXPECT_TRUE(profile.Sync()) << "the clean file was not written";
    }
    written[4] = "Panoptic 24 mm";
    written[6] = "Valley";

    std::map<QString, QString> rewritten;
    EXPECT_EQ(ReadAsTheSettingsClassDoes(WholeFileText(path), rewritten), QSettings::NoError)
        << WholeFileText(path);
    EXPECT_EQ(rewritten[QStringLiteral("Preferences/DefaultEyepiece")], QStringLiteral("Panoptic 24 mm"));
    EXPECT_FALSE(rewritten.count(QStringLiteral("Comment"))) << "the broken line was kept";
    CProfile next(application);
    EXPECT_FALSE(next.WasDamaged()) << "the next start finds the file damaged again";
    EXPECT_EQ(ObservingSettings(next), written);
    size_t copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        copies += entry.path().filename().string().rfind(application + ".ini.damaged", 0) == 0;
    EXPECT_EQ(copies, 1u) << "one copy of the damaged file, and no more";
}

INSTANTIATE_TEST_SUITE_P(StrayBytes, DamagedProfileHeals,
                         ::testing::Combine(::testing::ValuesIn(kDamagePlaces),
                                            ::testing::Values(1u, 2u, 3u)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_seed" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace

namespace {

struct LineCase {
    const char* what;
    std::string text;
    std::string kept;  // the lines that read, each ended by a line feed
    bool dropped;      // a line was left out
};

}  // namespace

// Of a damaged file the lines that read as the settings class wrote them are kept, and nothing
// that would carry damage on into the lines after it.
TEST(Profile, TheLinesOfADamagedFileThatReadAreKept) {
    const std::string written =
        "[Observer]\nName=Mont Aigoual \xC3\xA9t\xC3\xA9\nSite=\"Hill top; north field\"\n"
        "Quote=\"say \\\"hi\\\"\"\n\n; a comment\n[Window%20Pos]\nKey%20With%20Spaces=1 2 3 4\n";
    const LineCase cases[] = {
        {"what the settings class writes", written, written, false},
        {"a byte-order mark and CR LF line ends", "\xEF\xBB\xBF[Stars]\r\nA=1\r\n",
         "\xEF\xBB\xBF[Stars]\nA=1\n", false},
        {"CR line ends", "[Stars]\rA=1\rB=2", "[Stars]\nA=1\nB=2\n", false},
        {"a quote left open", "[Stars]\nA=\"open\nB=2\n", "[Stars]\nB=2\n", true},
        {"a quote left open in a section name", "[St\"ars]\nB=2\n", "B=2\n", true},
        {"a line carried on by a backslash", "[Stars]\nA=1\\\nB=2\n", "[Stars]\nB=2\n", true},
        {"a NUL", std::string("[Stars]\nA=1\0x\nB=2\n", 18), "[Stars]\nB=2\n", true},
        {"a control character", "[Stars]\nA=\x1B[1m\nB=2\n", "[Stars]\nB=2\n", true},
        {"bytes that are not UTF-8", "[Stars]\nA=caf\xE9\nB=2\n", "[Stars]\nB=2\n", true},
        {"a line without a value", "[Stars]\ngarbage\nB=2\n", "[Stars]\nB=2\n", true},
        {"an equals sign only in quotes", "[Stars]\n\"A=1\"\nB=2\n", "[Stars]\nB=2\n", true},
        {"a section name not closed", "[Stars\nB=2\n", "B=2\n", true},
    };
    for (const LineCase& c : cases) {
        bool dropped = !c.dropped;
        EXPECT_EQ(SettingsLinesThatRead(c.text, &dropped), c.kept) << c.what;
        EXPECT_EQ(dropped, c.dropped) << c.what;
    }
}
