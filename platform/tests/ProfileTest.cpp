#include "FileSizeLimit.h"
#include "Profile.h"
#include "ProfileFileText.h"
#include "SettingsFileBytes.h"
#include "TestChild.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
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
    struct stat before {};
    ASSERT_EQ(stat(folder.c_str(), &before), 0);
    {
        CTestOrdinaryUserFolder reach(folder);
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
    // The folder holds every other test's settings: writable again (run as root, reach put it back).
    chmod(folder.c_str(), before.st_mode & 07777);
    EXPECT_EQ(said,
              (std::vector<std::string>{"damaged", "no copy", "permission denied", "1", "2", "not saved"}));
    EXPECT_TRUE(WholeFileText(path) == bytes) << "the damaged file was written";
}

// The test above run again, in a test program of its own whose temporary folder (TMPDIR, where its
// test root lies) is one of its user's own, closed to others as mktemp -d makes it (rwx------). Run
// as root, the ordinary user's child still reaches its files, and works in a temporary folder it
// may write in; the folder is closed to others again afterwards, with nothing of the run's passage
// left in it.
TEST(Profile, TheOrdinaryUsersTestPassesInATemporaryFolderClosedToOthers) {
    const std::string own = MakeScratchFolder("own-tmp");
    ASSERT_EQ(chmod(own.c_str(), 0700), 0);
    int out[2] = {-1, -1};
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("TMPDIR", own.c_str(), 1);
        const char* filter = "--gtest_filter=Profile.ADamagedFileThatCannotBeCopiedIsNeverWritten";
        execl("/proc/self/exe", "platform_tests", filter, static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    close(out[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        output.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
    struct stat info {};
    ASSERT_EQ(stat(own.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_FALSE(std::filesystem::exists(own + "/.corvex-test-passage"));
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

// Room enough for the settings as they are on disk, not for them with the run's changes: the
// working copy the settings class writes of them is cut short, and says nothing of it. The save
// fails, the keys past the cut are not taken for keys that cannot be written, and no value is
// dropped: once there is room the next save writes them all.
TEST(Profile, AWorkingCopyCutShortDropsNoValue) {
    const std::string application = "Settings cut short";
    const std::string path = ProfileFilePath(application);
    std::vector<std::string> keys;
    {
        CProfile profile(application);
        for (int i = 0; i < 100; ++i) {
            keys.push_back("Key" + std::to_string(i));
            profile.WriteString("Section" + std::to_string(i % 10), keys.back(),
                                std::string(40, 'a' + i % 26));
        }
        ASSERT_TRUE(profile.Sync());
    }
    const std::string before = WholeFileText(path);
    CProfile profile(application);
    // A new first section, so that the cut falls among the keys the file held.
    profile.WriteString("A First Section", "Notes", std::string(3000, 'n'));
    {
        const CScopedFileSizeLimit full(before.size());
        ASSERT_TRUE(full.Active());
        EXPECT_FALSE(profile.Sync()) << "a save that wrote part of the settings was taken for a whole one";
    }
    EXPECT_TRUE(WholeFileText(path) == before);
    EXPECT_TRUE(profile.Sync()) << profile.SyncError();
    CProfile again(application);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(again.GetString("Section" + std::to_string(i % 10), keys[i]), std::string(40, 'a' + i % 26))
            << keys[i] << " was dropped";
    EXPECT_EQ(again.GetString("A First Section", "Notes"), std::string(3000, 'n'));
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
        // The mark is read past: the settings class, given it before a section name, says the file
        // is badly formed.
        {"a byte-order mark and CR LF line ends", "\xEF\xBB\xBF[Stars]\r\nA=1\r\n", "[Stars]\nA=1\n", false},
        {"a second byte-order mark, before a section name", "\xEF\xBB\xBF\xEF\xBB\xBF[Stars]\nB=2\n", "B=2\n",
         true},
        {"CR line ends", "[Stars]\rA=1\rB=2", "[Stars]\nA=1\nB=2\n", false},
        {"a quote left open", "[Stars]\nA=\"open\nB=2\n", "[Stars]\nB=2\n", true},
        {"a quote left open in a section name", "[St\"ars]\nB=2\n", "B=2\n", true},
        {"a line carried on by a backslash", "[Stars]\nA=1\\\nB=2\n", "[Stars]\nB=2\n", true},
        // NULs as they are stand for lines the disk lost: the file is damaged, also where the line
        // they are in would read (here a key that the lost lines' NULs ran into).
        {"a NUL", std::string("[Stars]\nA=1\0x\nB=2\n", 18), "[Stars]\nB=2\n", true},
        {"a run of NULs before a key", std::string("[Stars]\n\0\0\0\0Name=x\nB=2\n", 23), "[Stars]\nB=2\n",
         true},
        // The settings class reads other control characters and DEL in a value as they are, and
        // writes them back as escapes (DEL as it is) that read as the same characters.
        {"a control character", "[Stars]\nA=\x1B[1m\nB=2\n", "[Stars]\nA=\x1B[1m\nB=2\n", false},
        {"DEL", "[Stars]\nA=x\x7Fy\nB=2\n", "[Stars]\nA=x\x7Fy\nB=2\n", false},
        {"a control character alone", "[Stars]\n\x01\nB=2\n", "[Stars]\nB=2\n", true},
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

namespace {

// The names of the files beside path that start with its name (copies kept of it), and not path.
std::vector<std::string> NamesBeside(const std::string& path) {
    std::vector<std::string> names;
    const std::string name = std::filesystem::path(path).filename().string();
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        if (entry.path() != path && entry.path().filename().string().rfind(name, 0) == 0)
            names.push_back(entry.path().filename().string());
    return names;
}

// Values that hold every character: each of 1 to 127 alone, first, between two others and last
// (blanks, quotes, "@" and the like matter where they stand), all of them in one value, and beyond
// them characters of two, three and four bytes in UTF-8: C1 controls, a no-break space, the
// character of the byte-order mark inside a value, the replacement character, a noncharacter, a
// telescope and the last character of all.
std::vector<std::string> ValuesOfEveryCharacter() {
    std::vector<std::string> values;
    std::string all;
    for (int c = 1; c <= 127; ++c) {
        const std::string one(1, static_cast<char>(c));
        values.insert(values.end(), {one, one + "x", "a" + one + "b", "x" + one});
        all += one;
    }
    values.insert(values.end(), {all, " " + all + " ", "\"" + all + "\"", "@" + all});
    for (const char* beyond :
         {"\xC2\x80", "\xC2\x9F", "\xC2\xA0", "\xC3\xA9t\xC3\xA9", "\xDF\xBF", "\xE0\xA0\x80", "\xEF\xBB\xBF",
          "\xEF\xBF\xBD", "\xEF\xBF\xBF", "\xF0\x9F\x94\xAD", "\xF4\x8F\xBF\xBF"})
        values.insert(values.end(), {std::string("a") + beyond, std::string("a") + beyond + "b" + all});
    // First in a value every one of them but the byte-order mark's character: the settings class
    // writes that one as it is and reads it as the mark of a text of its own, which it drops.
    for (const char* first : {"\xC2\x80", "\xC3\xA9", "\xE0\xA0\x80", "\xEF\xBF\xBD", "\xF0\x9F\x94\xAD"})
        values.push_back(first);
    return values;
}

std::string ValueKey(size_t n) {
    return "Value" + std::to_string(n);
}

// The values as a profile of application reads them.
std::vector<std::string> ValuesRead(const CProfile& profile, size_t count) {
    std::vector<std::string> read;
    for (size_t n = 0; n < count; ++n)
        read.push_back(profile.GetString("Characters", ValueKey(n), "(missing)"));
    return read;
}

}  // namespace

// What the settings class writes it reads back: a file the program wrote with every character in
// its values (DEL, which the settings class writes as it is, among them) is read at the next
// start as it was written, with no word of damage and no copy; so is the same file after a text
// editor has put a byte-order mark before its first line, and the file the program writes next.
TEST(Profile, EveryCharacterReadsBackAsWrittenWithoutACopy) {
    const std::string application = "Every character";
    const std::string path = ProfileFilePath(application);
    const std::vector<std::string> values = ValuesOfEveryCharacter();
    {
        CProfile profile(application);
        for (size_t n = 0; n < values.size(); ++n)
            profile.WriteString("Characters", ValueKey(n), values[n]);
        profile.WriteInt("Preferences", "NewMap", 1);
        ASSERT_TRUE(profile.Sync()) << profile.SyncError();
    }
    const std::string written = WholeFileText(path);
    ASSERT_NE(written.find('\x7F'), std::string::npos) << "DEL is written as it is";
    for (const char* start : {"", "\xEF\xBB\xBF"}) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << start << written;
        const std::string file = WholeFileText(path);
        {
            CProfile next(application);
            EXPECT_FALSE(next.WasDamaged())
                << (*start ? "with a byte-order mark" : "as the program wrote it");
            const std::vector<std::string> read = ValuesRead(next, values.size());
            for (size_t n = 0; n < values.size(); ++n)
                EXPECT_EQ(read[n], values[n]) << "value " << n;
            EXPECT_EQ(NamesBeside(path), std::vector<std::string>{})
                << "a copy was kept of a file that reads";
            // Another start changes one value and ends.
            next.WriteInt("Preferences", "NewMap", *start ? 3 : 2);
            ASSERT_TRUE(next.Sync()) << next.SyncError();
        }
        CProfile again(application);
        EXPECT_FALSE(again.WasDamaged());
        EXPECT_EQ(ValuesRead(again, values.size()), values);
        EXPECT_EQ(again.GetInt("Preferences", "NewMap", 0), *start ? 3 : 2);
        EXPECT_EQ(NamesBeside(path), std::vector<std::string>{});
    }
}

namespace {

// Whether the settings class reads back what it would write of a file that holds line between
// two values ("[S]", "before=1", line, "after=2"), asked of the settings class itself: it reads
// the file without calling it badly formed; it does not run the line on into the next, nor lose
// the values around it; every key it reads can be asked for by its name; and what it reads, once
// it has written it to a new file, it reads again the same. The settings class reads the file as
// UTF-8, and what is not UTF-8 it cannot keep: a line that is not is never read back ("caf\xE9"
// reads as an empty value).
bool SettingsClassReadsBack(const std::string& line, std::string& why) {
    static int files = 0;
    // A new name for every file: the settings class keeps what it read of a file by its name.
    const std::string folder = QDir::tempPath().toStdString();
    const QString read = QString::fromStdString(folder + "/read" + std::to_string(++files) + ".ini");
    const QString written = QString::fromStdString(folder + "/written" + std::to_string(files) + ".ini");
    const QString again = QString::fromStdString(folder + "/again" + std::to_string(files) + ".ini");
    std::ofstream(read.toStdString(), std::ios::binary) << "[S]\nbefore=1\n" << line << "\nafter=2\n";
    const auto done = [&](bool reads, const char* reason) {
        QFile::remove(read);
        QFile::remove(written);
        QFile::remove(again);
        why = reason;
        return reads;
    };
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    const QString decoded = utf8.decode(QByteArrayView(line.data(), static_cast<qsizetype>(line.size())));
    if (utf8.hasError()) return done(false, "not UTF-8");
    QSettings settings(read, QSettings::IniFormat);
    const QStringList keys = settings.allKeys();
    if (settings.status() != QSettings::NoError) return done(false, "badly formed");
    if (settings.value("S/before").toString() != "1") return done(false, "the value before is lost");
    bool after = false;
    for (const QString& key : keys) {
        if (!settings.contains(key)) return done(false, "a key that cannot be asked for");
        if (settings.value(key).toString().contains("after="))
            return done(false, "runs on into the next line");
        after =
            after || ((key == "after" || key.endsWith("/after")) && settings.value(key).toString() == "2");
    }
    if (!after) return done(false, "the value after is lost");
    {
        QSettings out(written, QSettings::IniFormat);
        for (const QString& key : keys)
            out.setValue(key, settings.value(key));
    }
    // Read from a file of another name: the settings class would give back what it holds of the
    // file it wrote rather than read it.
    std::ofstream(again.toStdString(), std::ios::binary) << WholeFileText(written.toStdString());
    QSettings back(again, QSettings::IniFormat);
    for (const QString& key : back.allKeys())
        if (!settings.contains(key)) return done(false, "written back under another key");
    for (const QString& key : keys)
        if (back.value(key) != settings.value(key)) return done(false, "written back as another value");
    return done(true, "");
}

// Points the temporary folder (TMPDIR) at a new folder in shared memory while it lives, where the
// system has one that takes files; otherwise leaves it as it is.
class CTemporaryFolderInMemory {
public:
    CTemporaryFolderInMemory() {
        const char* old = std::getenv("TMPDIR");
        m_Old = old ? std::optional<std::string>(old) : std::nullopt;
        char name[] = "/dev/shm/corvex-test-XXXXXX";
        if (mkdtemp(name) == nullptr) return;
        m_Folder = name;
        setenv("TMPDIR", name, 1);
    }
    ~CTemporaryFolderInMemory() {
        if (m_Folder.empty()) return;
        if (m_Old)
            setenv("TMPDIR", m_Old->c_str(), 1);
        else
            unsetenv("TMPDIR");
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }
    CTemporaryFolderInMemory(const CTemporaryFolderInMemory&) = delete;
    CTemporaryFolderInMemory& operator=(const CTemporaryFolderInMemory&) = delete;

private:
    std::optional<std::string> m_Old;
    std::string m_Folder;
};

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        hex += {digits[b >> 4], digits[b & 15], ' '};
    }
    return hex;
}

}  // namespace

// The profile calls a settings file damaged exactly when the settings class cannot read back what
// it would write of it, asked of the settings class line by line: every character 0 to 127 (but
// the line ends) alone on a line, before a key, in a key, at the start, in the middle and at the
// end of a value, in quotes, in a section name, after a backslash and in a comment; every byte
// beyond 127 alone; characters beyond 127 whole, in parts and in forms UTF-8 does not allow; and
// escapes, lists, types and names the settings class reads in ways of its own. A NUL as it is, which
// the settings class never writes, is damage wherever it stands: what a disk leaves of lost lines.
TEST(Profile, AFileIsDamagedOnlyWhereTheSettingsClassCannotReadBackWhatItWouldWrite) {
    std::vector<std::string> lines;
    for (int c = 0; c <= 127; ++c) {
        if (c == '\n' || c == '\r') continue;
        const std::string one(1, static_cast<char>(c));
        lines.insert(lines.end(),
                     {one, one + "k=v", "k" + one + "=v", "k=" + one + "v", "k=a" + one + "b", "k=v" + one,
                      "k=\"a" + one + "b\"", "[T" + one + "]", "k=a\\" + one, ";" + one});
    }
    // A byte beyond 127 alone is part of no character wherever it stands.
    for (int c = 128; c <= 255; ++c) {
        const std::string one(1, static_cast<char>(c));
        lines.insert(lines.end(), {one, "k" + one + "=v", "k=a" + one + "b", ";" + one});
    }
    for (const char* odd : {"\xC3\xA9",
                            "\xE2\x82\xAC",
                            "\xF0\x9F\x94\xAD",
                            "\xEF\xBB\xBF",
                            "\xEF\xBF\xBD",
                            "\xC3",
                            "\xE2\x82",
                            "\xF0\x9F\x94",
                            "\xC0\xAF",
                            "\xED\xA0\x80",
                            "\xF4\x90\x80\x80",
                            "\\xd800",
                            "\\xd800\\xdc00",
                            "\\x110000",
                            "\\0",
                            "\\x7f",
                            "@Invalid()",
                            "@String(x)",
                            "@Variant(x)",
                            "a,b",
                            "\"a,b\"",
                            "\"a\";b",
                            "a\\\"b",
                            "\"a\"b\"c\""}) {
        lines.insert(lines.end(),
                     {std::string("k=") + odd, std::string("k=x") + odd + "y", std::string(odd) + "=v"});
    }
    for (const char* odd :
         {"=v",   " =v",  "/k=v", "k/=v", "a//b=v", "\\k=v",  "k\\=v",  "%=v",       "k%2F=v",
          "[]",   "[ ]",  "[/T]", "[T/]", "[T\\]",  "[T\\U]", "[T%2F]", "[General]", "[%General]",
          "[T]x", "#k=v", "  ",   "\t",   " ; k=v", "\x0B",   "\x0Bk=v"})
        lines.push_back(odd);

    // The settings class makes every file it writes reach the disk; the files of this test (and
    // the profile's working copies) go to a folder in memory where there is one, so that the test
    // does not wait on a busy disk a few thousand times.
    const CTemporaryFolderInMemory memory;
    const std::string application = "Each line";
    const std::string path = ProfileFilePath(application);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    size_t damaged = 0;
    for (const std::string& line : lines) {
        std::string why;
        bool reads = SettingsClassReadsBack(line, why);
        if (line.find('\0') != std::string::npos) {
            reads = false;
            why = "a NUL";
        }
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "[S]\nbefore=1\n" << line << "\nafter=2\n";
        {
            const CProfile profile(application, kProfileOrganisation, ProfileAccess::ReadOnly);
            EXPECT_EQ(profile.WasDamaged(), !reads)
                << "the line " << Hex(line) << "(" << (reads ? "reads back" : why) << ")";
            damaged += profile.WasDamaged();
        }
        for (const std::string& copy : NamesBeside(path))
            std::filesystem::remove(std::filesystem::path(path).parent_path() / copy);
    }
    // Bytes beyond 127 are not UTF-8 on their own, and a quote opened or a backslash last runs a
    // line on: many lines are damaged, and many are not.
    EXPECT_GT(damaged, 500u);
    EXPECT_GT(lines.size() - damaged, 900u);
}

// A profile that only reads another program's settings puts nothing beside the file, not even a
// copy of it when part of it does not read, and writes nothing over it.
TEST(Profile, AProfileThatOnlyReadsLeavesItsFileAndItsFolderAsTheyWere) {
    const std::string path = WriteDamagedProfile("Only read");
    const std::string bytes = WholeFileText(path);
    {
        const CProfile profile("Only read", kProfileOrganisation, ProfileAccess::ReadOnly);
        EXPECT_TRUE(profile.WasDamaged());
        EXPECT_TRUE(profile.DamagedCopy().empty());
        EXPECT_EQ(profile.GetInt("Preferences", "NewMap", 0), 1) << "the lines that read are read";
        CProfile sameFile("Only read");  // the program's own profile of the file is not this one
        EXPECT_EQ(NamesBeside(path).size(), 1u) << "the program's own profile keeps a copy";
        for (const std::string& copy : NamesBeside(path))
            std::filesystem::remove(std::filesystem::path(path).parent_path() / copy);
    }
    CProfile reader("Only read", kProfileOrganisation, ProfileAccess::ReadOnly);
    reader.WriteInt("Preferences", "NewMap", 2);
    EXPECT_FALSE(reader.Sync());
    EXPECT_EQ(reader.SyncError(), "the settings are only read here");
    EXPECT_TRUE(WholeFileText(path) == bytes) << "the file was written";
    EXPECT_EQ(NamesBeside(path), std::vector<std::string>{});
}

// Changes dropped after a save that failed never reach the file, not even when the profile goes
// (which writes what is pending) once the file could be written again.
TEST(Profile, ChangesDroppedAfterAFailedSaveNeverReachTheFile) {
    const std::string blocker = std::string(std::getenv("XDG_CONFIG_HOME")) + "/Dropping Software";
    std::ofstream(blocker) << "not a folder";
    {
        CProfile profile("Corvex Pro v8", "Dropping Software");
        profile.WriteInt("S", "k", 1);
        EXPECT_FALSE(profile.Sync());
        profile.DropChanges();
        EXPECT_FALSE(profile.HasKey("S", "k")) << "the settings read as the file holds them";
        std::filesystem::remove(blocker);
    }
    EXPECT_FALSE(std::filesystem::exists(blocker)) << "the dropped change was written";
}

// A profile that has stopped writing (its program said, as it ended, that the settings of the
// session were not saved) leaves its file as it is: at a Sync, for a change made later, and when
// the profile goes with changes pending (which writes what is pending otherwise). The run still
// reads its own values. Dropping the changes, or deleting every setting, starts afresh.
TEST(Profile, AProfileThatStoppedWritingLeavesItsFileAsItIs) {
    std::string path;
    std::string before;
    {
        CProfile profile("Stopped writing");
        profile.WriteInt("Preferences", "NewMap", 1);
        ASSERT_TRUE(profile.Sync());
        path = profile.FilePath();
        before = WholeFileText(path);
        profile.WriteInt("Preferences", "NewMap", 2);
        profile.StopWriting();
        EXPECT_FALSE(profile.Sync());
        EXPECT_FALSE(profile.WriteString("Preferences", "DefaultEyepiece", "Nagler 13 mm"));
        EXPECT_FALSE(profile.Sync());
        EXPECT_EQ(profile.GetInt("Preferences", "NewMap", 0), 2);
        EXPECT_EQ(profile.GetString("Preferences", "DefaultEyepiece"), "Nagler 13 mm");
        EXPECT_TRUE(WholeFileText(path) == before) << "written at a Sync:\n" << WholeFileText(path);
    }
    EXPECT_TRUE(WholeFileText(path) == before) << "written as the profile went:\n" << WholeFileText(path);

    const struct {
        const char* name;
        std::function<void(CProfile&)> startAfresh;
    } cases[] = {
        {"changes dropped", [](CProfile& p) { p.DropChanges(); }},
        {"every setting deleted", [](CProfile& p) { EXPECT_TRUE(p.DeleteAll()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CProfile profile("Stopped writing");
        profile.StopWriting();
        c.startAfresh(profile);
        profile.WriteInt("Preferences", "NewMap", 3);
        EXPECT_TRUE(profile.Sync()) << profile.SyncError();
        EXPECT_EQ(CProfile("Stopped writing").GetInt("Preferences", "NewMap", 0), 3);
    }
}

namespace {

// Points the temporary folder (TMPDIR), where a profile keeps its working copies, at folder for
// the profiles made while it lives.
class CTemporaryFolderAt {
public:
    explicit CTemporaryFolderAt(const std::string& folder) {
        const char* old = std::getenv("TMPDIR");
        m_Old = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("TMPDIR", folder.c_str(), 1);
    }
    ~CTemporaryFolderAt() {
        if (m_Old)
            setenv("TMPDIR", m_Old->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    CTemporaryFolderAt(const CTemporaryFolderAt&) = delete;
    CTemporaryFolderAt& operator=(const CTemporaryFolderAt&) = delete;

private:
    std::optional<std::string> m_Old;
};

// The files anywhere under folder.
size_t FilesUnder(const std::string& folder) {
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        files += entry.is_regular_file();
    return files;
}

}  // namespace

// A file that became damaged on disk after the profile read it is read again whenever the profile
// looks at the file (a new profile object of it, a save with nothing to write) and at every save
// that cannot keep a copy of it: each time the working copy made of it to check it goes again, and
// the temporary folder does not fill up over a long night.
TEST(Profile, AFileThatDoesNotReadLeavesNoWorkingCopiesBehind) {
    const std::string temporary = MakeScratchFolder("profile working copies");
    const CTemporaryFolderAt at(temporary);
    const std::string application = "Working copies";
    const std::string path = ProfileFilePath(application);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << kReadableSettings;
    CProfile profile(application);
    ASSERT_EQ(profile.GetInt("Preferences", "NewMap", 0), 1);
    const size_t working = FilesUnder(temporary);
    ASSERT_GE(working, 1u) << "the profile works on its settings in the temporary folder";

    // Half of a UTF-16 pair: the settings class reads it, and cannot write it back.
    const std::string damaged = std::string(kReadableSettings) + "Name=\\xd800\n";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
    for (int look = 0; look < 5; ++look) {
        EXPECT_TRUE(profile.Sync()) << "nothing to write";
        const CProfile another(application);
    }
    EXPECT_EQ(FilesUnder(temporary), working) << "after looking at the damaged file";

    // Every name for a copy of it taken: a save writes nothing, however often it is tried.
    for (int n = 0; n <= 1000; ++n)
        std::ofstream(path + ".damaged" + (n == 0 ? std::string() : "." + std::to_string(n)))
            << "an older copy";
    profile.WriteInt("Preferences", "NewMap", 2);
    for (int save = 0; save < 5; ++save)
        EXPECT_FALSE(profile.Sync());
    EXPECT_EQ(FilesUnder(temporary), working) << "after saves that could keep no copy";
    EXPECT_TRUE(WholeFileText(path) == damaged) << "the damaged file was written";
    for (int n = 0; n <= 1000; ++n)
        std::filesystem::remove(path + ".damaged" + (n == 0 ? std::string() : "." + std::to_string(n)));
}

namespace {

// A settings file whose settings cannot be taken from it when the program starts, and what makes
// them readable later in the run.
struct UnreadCase {
    const char* name;
    mode_t mode;        // of the file at the start; 0644 once it is readable
    rlim_t room;        // the largest file that can be written at the start (0: any)
    bool ordinaryUser;  // root reads every file
    std::string why;    // what the profile says of it
};

}  // namespace

// The file holds NewMap=7. At the start its settings cannot be taken from it (a full temporary
// folder, a file that may not be read), so they read as their defaults (NewMap 1), and the program
// writes back what it read, as its exit does. Once the file reads again, that would put the
// defaults over the user's own settings: the file is left as it is for the run, and every save
// says why.
TEST(Profile, SettingsThatCouldNotBeReadAtTheStartAreNeverWrittenBack) {
    const std::string padding(2000, 'x');
    const std::string text = "[Preferences]\nNewMap=7\n[Observer]\nName=" + padding + "\n";
    const UnreadCase cases[] = {
        {"a full temporary folder", 0644, 1000, false,
         "no working copy could be made in the temporary folder: file too large"},
        {"a file that may not be read", 0, 0, true, "permission denied"},
    };
    for (const UnreadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string application = std::string("Unread at start, ") + c.name;
        const std::string path = ProfileFilePath(application);
        const std::string folder = std::filesystem::path(path).parent_path().string();
        std::filesystem::create_directories(folder);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        std::vector<std::string> said;
        {
            std::optional<CTestOrdinaryUserFolder> reach;
            if (c.ordinaryUser) reach.emplace(folder);
            const rlim_t room = c.room;
            CTestChild run(
                [&application, room](CTestChild& parent) {
                    std::optional<CScopedFileSizeLimit> full;
                    if (room != 0) full.emplace(room);
                    CProfile profile(application);
                    parent.Say(profile.ReadError() != 0 ? SettingsErrorReason(profile.ReadError())
                                                        : profile.UnreadReason());
                    const int newMap = profile.GetInt("Preferences", "NewMap", 1);
                    parent.Say(std::to_string(newMap));
                    profile.WriteInt("Preferences", "NewMap", newMap);
                    parent.Say(profile.Sync() ? "saved" : "not saved");
                    // The file reads again: room in the temporary folder, the file made readable.
                    parent.Hear();
                    full.reset();
                    parent.Say(profile.Sync() ? "saved" : "not saved");
                    parent.Say(profile.SyncError());
                    parent.Say(profile.WritesWithheld() ? "withheld" : "written");
                    return 0;
                },
                c.ordinaryUser);
            for (int line = 0; line < 3; ++line)
                said.push_back(run.Hear());
            chmod(path.c_str(), 0644);
            run.Say("readable");
            for (std::string line = run.Hear(); !line.empty(); line = run.Hear())
                said.push_back(line);
            EXPECT_EQ(run.Wait(), 0);
        }
        EXPECT_EQ(said, (std::vector<std::string>{c.why, "1", "not saved", "not saved", c.why, "withheld"}));
        const std::string after = WholeFileText(path);
        const size_t newMap = after.find("NewMap=");
        EXPECT_TRUE(after == text) << "the file was written: "
                                   << (newMap == std::string::npos ? after : after.substr(newMap, 8));
    }
}

// The profile sends through a working copy, written and read again, only the lines that may not
// come back (SettingsLinesThatMayNotReadBack); every other line it takes as it reads it. Lines made
// at random of the characters that mean something to the settings class and of characters beyond
// 127, alone or two of them, in names, in values and in section names, and lines where the
// character of the byte-order mark follows a character written as an escape, another such
// character or a comma, with no escape in sight (the settings class drops it there once it has
// written it): the profile calls the file damaged exactly when the settings class cannot read back
// what it would write of it.
TEST(Profile, ARandomLineIsDamagedOnlyWhereTheSettingsClassCannotReadItBack) {
    const std::string mark = "\xEF\xBB\xBF";
    std::vector<std::string> lines = {"k=\x01" + mark,     "k=x\x1B" + mark + "y",   "k=" + mark + mark,
                                      "k=a," + mark + "b", "k=\"\x7F" + mark + "\"", mark + "=\x01" + mark};
    const std::vector<std::string> pieces = {"a",
                                             "1",
                                             "x",
                                             "U",
                                             "d",
                                             "8",
                                             "(",
                                             ")",
                                             " ",
                                             "\t",
                                             "=",
                                             "\"",
                                             ",",
                                             ";",
                                             "[",
                                             "]",
                                             "/",
                                             "\\",
                                             "%",
                                             "@",
                                             "\x01",
                                             "\x1B",
                                             "\x7F",
                                             mark,
                                             "\xC2\x80",
                                             "\xC3\xA9",
                                             "\xEF\xBF\xBD",
                                             "\xF0\x9F\x94\xAD"};
    // xorshift: the same lines in every run.
    uint32_t state = 2463534242u;
    const auto next = [&state](size_t below) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state % static_cast<uint32_t>(below);
    };
    for (int n = 0; n < 4000; ++n) {
        std::string part;
        for (uint32_t length = 1 + next(8); length > 0; --length)
            part += pieces[next(pieces.size())];
        const std::string forms[] = {part,
                                     "k=" + part,
                                     part + "=v",
                                     "[" + part + "]\nk=v",
                                     "k=\"" + part + "\"",
                                     "k=" + part + "\nk=x" + part};
        lines.push_back(forms[next(std::size(forms))]);
    }
    const CTemporaryFolderInMemory memory;
    const std::string application = "Random lines";
    const std::string path = ProfileFilePath(application);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    size_t tried = 0, damaged = 0;
    for (const std::string& line : lines) {
        const std::string text = "[S]\nbefore=1\n" + line + "\nafter=2\n";
        bool dropped = false;
        SettingsLinesThatRead(text, &dropped);
        // A line that does not read as it stands is damaged whatever the settings class makes of
        // it (the test above): only the lines that read are tried here.
        if (dropped) continue;
        ++tried;
        std::string why;
        const bool reads = SettingsClassReadsBack(line, why);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        const CProfile profile(application, kProfileOrganisation, ProfileAccess::ReadOnly);
        EXPECT_EQ(profile.WasDamaged(), !reads)
            << "the line " << Hex(line) << "(" << (reads ? "reads back" : why) << ")";
        damaged += profile.WasDamaged();
    }
    EXPECT_GT(tried, 1500u);
    EXPECT_GT(damaged, 20u) << "too few lines that cannot be read back were tried";
}

// Which lines go through the working copy: those that may not come back, under the section name
// they stand under, and every line of a section whose name may not; comments, blank lines and the
// rest stay out, and a file without any such line needs no working copy at all.
TEST(Profile, OnlyTheLinesThatMayNotComeBackAreWrittenAndReadAgain) {
    const struct {
        const char* what;
        std::string text;
        std::string lines;
    } cases[] = {
        {"plain lines", "[Stars]\nMagLimit=650\nName=Mont Aigoual \xC3\xA9t\xC3\xA9\n; 50% seeing\n\n", ""},
        {"an escape in a value", "[Stars]\nA=1\nQuote=\"say \\\"hi\\\"\"\nB=2\n[Planets]\nC=3\n",
         "[Stars]\nQuote=\"say \\\"hi\\\"\"\n"},
        {"an escaped section name", "[Stars]\nA=1\n[Recent%20File%20List]\nFile1=/m31.cvp\nFile2=/m42.cvp\n",
         "[Recent%20File%20List]\nFile1=/m31.cvp\nFile2=/m42.cvp\n"},
        {"an escaped name, a typed value, before any section", "%55TC=1\nA=@Invalid()\nB=2\n",
         "%55TC=1\nA=@Invalid()\n"},
        {"the character of the byte-order mark, CR LF line ends",
         "\xEF\xBB\xBF[Stars]\r\nA=1\r\nB=\x01\xEF\xBB\xBF\r\n", "[Stars]\nB=\x01\xEF\xBB\xBF\n"},
        {"the same section twice", "[Stars]\nA=\\x41\n[Planets]\nB=2\n[Stars]\nC=\\x43\n",
         "[Stars]\nA=\\x41\n[Stars]\nC=\\x43\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettingsLinesThatMayNotReadBack(c.text), c.lines) << c.what;
}
