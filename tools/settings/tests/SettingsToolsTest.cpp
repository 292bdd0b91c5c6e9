// Prefcarry's copy and Cleanslate's reset on settings files written by the tests in the test run's
// own configuration folder.
#include "ConstellationLayer.h"
#include "FileCallFaults.h"
#include "FileSizeLimit.h"
#include "FileState.h"
#include "IniText.h"
#include "MessageRecorder.h"
#include "Profile.h"
#include "ProfileLock.h"
#include "SettingsCopy.h"
#include "SettingsLists.h"
#include "SettingsReset.h"
#include "StarLayer.h"
#include "TestChild.h"
#include "TestEnvironment.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Named without reading it: a profile object would read the file, and keep a copy of one that
// does not read.
std::string FileOf(int version) {
    return ProfileFilePath(VersionProfileName(version));
}

// Removes every settings file of the organisation, so each test starts with none.
void RemoveAllSettings() {
    const fs::path folder = fs::path(FileOf(10)).parent_path();
    std::error_code ec;
    if (fs::exists(folder, ec))
        for (const auto& entry : fs::directory_iterator(folder))
            fs::remove_all(entry.path(), ec);
}

// Writes a version's settings file with the given values.
void WriteSettings(int version, const std::map<std::pair<std::string, std::string>, std::string>& values) {
    CProfile profile(VersionProfileName(version));
    for (const auto& [key, value] : values)
        profile.WriteString(key.first, key.second, value);
    ASSERT_TRUE(profile.Sync());
}

using Values = std::map<std::pair<std::string, std::string>, std::string>;

// The names Corvex32 reads where they differ from the older versions' names, written out here
// from the program's readers (the planets', comets', asteroids' and constellations' layers, the
// track layer, the chart clock) rather than taken from the tools' own lists, so that two names
// paired wrongly fail even when both exist.
const std::map<std::string, std::string> kProgramSections = {{"Planet", "Planets"},
                                                             {"Comet", "Comets"},
                                                             {"Asteroid", "Asteroids"},
                                                             {"Constellation", "Constellations"}};
const std::map<std::pair<std::string, std::string>, std::string> kProgramValues = {
    {{"Track", "TrackInterval"}, "Interval"},     {{"Track", "TrackPoints"}, "Points"},
    {{"Track", "TrackLabelInt"}, "MarkInterval"}, {{"Track", "TrackLabelDate"}, "LabelDate"},
    {{"Track", "TrackLabelMag"}, "LabelMag"},     {{"Track", "TrackLabelDir"}, "LabelDir"},
    {{"AreaMap", "RealTime"}, "TimeMode"}};

// The section the program reads for a section of the older versions.
std::string ProgramSection(const std::string& older) {
    const auto at = kProgramSections.find(older);
    return at == kProgramSections.end() ? older : at->second;
}

// The name the program reads for a value of the older versions.
std::string ProgramKey(const std::string& section, const std::string& key) {
    const auto at = kProgramValues.find({section, key});
    return at == kProgramValues.end() ? key : at->second;
}

// Every listed value with a value of its own: numbers 1, 2, 3, ... in list order, texts
// "text N". Sections and values under the older versions' names or the program's.
Values CompleteSource(bool programNames) {
    Values values;
    int n = 0;
    for (const SettingsCopySection& section : SettingsCopyList()) {
        const std::string name = programNames ? ProgramSection(section.name) : section.name;
        for (const SettingsCopyValue& value : section.values) {
            ++n;
            const std::string key = programNames ? ProgramKey(section.name, value.name) : value.name;
            values[{name, key}] = value.text ? "text " + std::to_string(n) : std::to_string(n);
        }
    }
    return values;
}

class SettingsToolsTest : public ::testing::Test {
protected:
    void SetUp() override { RemoveAllSettings(); }
    void TearDown() override { RemoveAllSettings(); }
    CMessageRecorder messages;
};

const std::string kCopied =
    "Your Corvex settings have been copied to Corvex Pro 10. Please refer to the notes accompanying this "
    "program "
    "for information about transferring other files from an older version of the program.\n\nThe settings of "
    "Corvex Pro 10 as they were before have been kept in the file\n\"%s\".";

std::string Copied(const std::string& backup) {
    std::string text = kCopied;
    text.replace(text.find("%s"), 2, backup);
    return text;
}

TEST(SettingsLists, HoldWhatTheToolsCopyAndDelete) {
    const auto& list = SettingsCopyList();
    EXPECT_EQ(list.size(), 37u);
    size_t copies = 0, texts = 0;
    std::set<std::pair<std::string, std::string>> distinct;
    for (const SettingsCopySection& section : list) {
        copies += section.values.size();
        for (const SettingsCopyValue& value : section.values) {
            texts += value.text;
            distinct.insert({section.name, value.name});
        }
    }
    EXPECT_EQ(copies, 329u);
    EXPECT_EQ(texts, 14u);
    EXPECT_EQ(distinct.size(), 328u) << "only AreaMap's PrintScale is listed twice";
    EXPECT_EQ(SettingsResetSections().size(), 74u);
    EXPECT_EQ(std::set<std::string>(SettingsResetSections().begin(), SettingsResetSections().end()).size(),
              74u);
    EXPECT_EQ(SettingsResetPreferences().size(), 21u);
    // Every section and value lands under the name the program reads.
    for (const SettingsCopySection& section : list) {
        EXPECT_EQ(ProgramSectionName(section.name), ProgramSection(section.name)) << section.name;
        for (const SettingsCopyValue& value : section.values)
            EXPECT_EQ(ProgramValueName(value), ProgramKey(section.name, value.name))
                << section.name << "/" << value.name;
    }
}

// A complete source, named either way: version 10 ends with every listed value, under the names
// the program reads; what the list does not name stays; the source is only read.
TEST_F(SettingsToolsTest, ACompleteSourceGivesEveryListedValue) {
    for (bool programNames : {false, true}) {
        RemoveAllSettings();
        messages.Clear();
        const Values source = CompleteSource(programNames);
        WriteSettings(9, source);
        WriteSettings(
            10, {{{"Stars", "Unlisted"}, "77"}, {{"Stars", "MagLimit"}, "1"}, {{"Paths", "Data"}, "/d"}});
        const FileState sourceBefore = FileState::Of(FileOf(9));
        const FileState targetBefore = FileState::Of(FileOf(10));

        std::string backup;
        ASSERT_TRUE(CopyOlderSettings(9, backup));
        EXPECT_EQ(backup, FileOf(10) + ".bak");
        EXPECT_EQ(FileState::Of(backup).bytes, targetBefore.bytes) << "the backup is the file as it was";
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{Copied(backup)});
        EXPECT_EQ(FileState::Of(FileOf(9)), sourceBefore);

        CProfile target(VersionProfileName(10));
        for (const SettingsCopySection& section : SettingsCopyList()) {
            if (!section.copied) continue;
            for (const SettingsCopyValue& value : section.values) {
                const std::string name = ProgramSection(section.name);
                const std::string key = ProgramKey(section.name, value.name);
                const std::string sourceName = programNames ? name : section.name;
                std::string expected = source.at({sourceName, programNames ? key : value.name});
                // The older versions' switch is on (any number but 0) where the program's mode
                // is 1; the program's own mode is copied as it is.
                if (value.onOff && !programNames) expected = expected != "0" ? "1" : "0";
                EXPECT_EQ(target.GetString(name, key), expected) << name << "/" << key;
            }
        }
        for (const char* renamed : {"Planet", "Comet", "Asteroid", "Constellation"})
            EXPECT_TRUE(target.Keys(renamed).empty()) << renamed << " is not where the program reads";
        for (const char* renamed : {"TrackInterval", "TrackPoints", "TrackLabelInt"})
            EXPECT_FALSE(target.HasKey("Track", renamed)) << renamed << " is not what the program reads";
        EXPECT_FALSE(target.HasKey("AreaMap", "RealTime"));
        EXPECT_TRUE(target.Keys("GridType").empty()) << "nothing reads GridType: it is not copied";
        EXPECT_EQ(target.GetString("Stars", "Unlisted"), "77");
        EXPECT_EQ(target.GetString("Paths", "Data"), "/d");
    }
}

TEST_F(SettingsToolsTest, WhatTheSourceLacksStaysAsItWas) {
    Values source = CompleteSource(false);
    std::erase_if(source, [](const auto& v) { return v.first.first == "Track"; });
    source.erase({"Stars", "MagLimit"});
    WriteSettings(9, source);
    WriteSettings(10, {{{"Stars", "MagLimit"}, "650"}, {{"Observer", "Latitude"}, "old"}});
    std::string backup;
    ASSERT_TRUE(CopyOlderSettings(9, backup));
    CProfile target(VersionProfileName(10));
    EXPECT_TRUE(target.Keys("Track").empty()) << "a section the source lacks is not even created";
    EXPECT_EQ(target.GetString("Stars", "MagLimit"), "650");
    EXPECT_NE(target.GetString("Observer", "Latitude"), "old");
}

// Numbers are copied as the program reads them; texts up to 1023 bytes.
TEST_F(SettingsToolsTest, NumbersAsTheProgramReadsThemAndTextsUpTo1023Bytes) {
    struct Case {
        const char* section;
        const char* key;
        std::string stored;
        std::string expected;  // in version 10 afterwards; "was" = the value it had
    };
    const std::string longest(1023, 'x');
    const std::vector<Case> cases = {
        {"AltAzGrid", "AltInterval", "12", "12"}, {"AltAzGrid", "AzInterval", " -7", "-7"},
        {"AltAzGrid", "LevelHigh", "+3", "3"},    {"AltAzGrid", "LevelLow", "12abc", "12"},
        {"AltAzGrid", "Method", "abc", "was"},    {"AltAzGrid", "Visible", "", "was"},
        {"BkImage", "DataURL", longest, longest}, {"BkImage", "RealSkyCD", longest + "y", "was"},
        {"SkyColour", "Colour0", "", ""},         {"Track", "TrackInterval", "0 1 0", "0 1 0"},
    };
    Values source, target;
    for (const Case& c : cases) {
        source[{c.section, c.key}] = c.stored;
        target[{c.section, ProgramKey(c.section, c.key)}] = "was";
    }
    WriteSettings(9, source);
    WriteSettings(10, target);
    std::string backup;
    ASSERT_TRUE(CopyOlderSettings(9, backup));
    CProfile profile(VersionProfileName(10));
    for (const Case& c : cases)
        EXPECT_EQ(profile.GetString(c.section, ProgramKey(c.section, c.key)), c.expected)
            << c.section << "/" << c.key << " '" << c.stored << "'";
}

TEST_F(SettingsToolsTest, ASecondRunGivesTheSameValuesAndASecondBackup) {
    WriteSettings(8, CompleteSource(false));
    WriteSettings(10, {{{"Stars", "Unlisted"}, "1"}});
    std::string first, second;
    ASSERT_TRUE(CopyOlderSettings(8, first));
    const FileState firstBackup = FileState::Of(first);
    const FileState afterFirst = FileState::Of(FileOf(10));
    ASSERT_TRUE(CopyOlderSettings(8, second));
    EXPECT_EQ(second, FileOf(10) + ".bak.1");
    EXPECT_EQ(FileState::Of(first), firstBackup) << "an earlier backup is never written over";
    EXPECT_EQ(FileState::Of(second).bytes, afterFirst.bytes);
    EXPECT_EQ(FileState::Of(FileOf(10)).bytes, afterFirst.bytes);
}

TEST_F(SettingsToolsTest, MissingVersionsStopBeforeAnythingIsWritten) {
    std::string backup;
    WriteSettings(10, {{{"Stars", "MagLimit"}, "1"}});
    const FileState target = FileState::Of(FileOf(10));
    EXPECT_FALSE(CopyOlderSettings(6, backup));
    // The message names the file the tool looked for.
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{"Unable to open the Corvex settings file\n\"" + FileOf(6) +
                                        "\".\nIs Corvex Pro installed on your computer?"}));
    EXPECT_FALSE(fs::exists(FileOf(6)));
    EXPECT_EQ(FileState::Of(FileOf(10)), target);

    fs::remove(FileOf(10));
    WriteSettings(9, CompleteSource(false));
    const FileState source = FileState::Of(FileOf(9));
    messages.Clear();
    EXPECT_FALSE(CopyOlderSettings(9, backup));
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{
                  "Unable to open the Corvex Pro 10 settings file\n\"" + FileOf(10) +
                  "\".\nStart Corvex Pro 10 once and close it, then copy the settings again."}));
    EXPECT_FALSE(fs::exists(FileOf(10))) << "the tool never creates a settings file";
    EXPECT_EQ(FileState::Of(FileOf(9)), source);
}

TEST_F(SettingsToolsTest, NoBackupNoCopy) {
    WriteSettings(9, CompleteSource(false));
    // Larger than the older version's file: room to read that file is not room for the backup.
    WriteSettings(10, {{{"Stars", "MagLimit"}, "1"}, {{"Observer", "Name"}, std::string(8000, 'x')}});
    const FileState before = FileState::Of(FileOf(10));
    std::string backup = "unset";
    bool copied = true;
    {
        CScopedFileSizeLimit limit(FileState::Of(FileOf(9)).bytes.size());  // smaller than the file to copy
        ASSERT_TRUE(limit.Active());
        copied = CopyOlderSettings(9, backup);
    }
    EXPECT_FALSE(copied);
    EXPECT_TRUE(backup.empty());
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{"Unable to make a backup copy of the settings file\n\"" + FileOf(10) +
                                        "\"\n(file too large).\nNothing has been copied."}));
    EXPECT_EQ(FileState::Of(FileOf(10)), before);
    EXPECT_FALSE(fs::exists(FileOf(10) + ".bak")) << "no half backup is left";

    if (geteuid() != 0) {  // a folder that refuses new files stops only other users than root
        const std::string folder = fs::path(FileOf(10)).parent_path().string();
        ASSERT_EQ(chmod(folder.c_str(), 0500), 0);
        messages.Clear();
        EXPECT_FALSE(CopyOlderSettings(9, backup));
        chmod(folder.c_str(), 0700);
        EXPECT_EQ(messages.Count(), 1u);
        EXPECT_EQ(FileState::Of(FileOf(10)), before);
    }
}

// After a copy the program's own readers see the copied values.
TEST_F(SettingsToolsTest, TheProgramsReadersSeeTheCopiedValues) {
    WriteSettings(9, {{{"Constellation", "ConBoundaryVisible"}, "1"},
                      {{"Constellation", "CornerNameAbbrev"}, "1"},
                      {{"Stars", "MagLimit"}, "725"},
                      {{"Stars", "ShowDoubles"}, "0"}});
    WriteSettings(10, {{{"Stars", "MagLimit"}, "600"}});
    std::string backup;
    ASSERT_TRUE(CopyOlderSettings(9, backup));
    const CConstellationLayer constellations;
    EXPECT_EQ(constellations.ConBoundaryVisible, 1);
    EXPECT_EQ(constellations.CornerNameAbbrev, 1);
    const CStarLayer stars;
    EXPECT_EQ(stars.MagLimit, 725);
    EXPECT_EQ(stars.ShowDoubles, 0);
}

// Writes a version's settings file byte for byte, as another program or a hand may have left it.
void WriteSettingsText(int version, const std::string& text) {
    const fs::path file = FileOf(version);
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    ASSERT_TRUE(out.good());
}

// The settings class reads a bare value with a comma as a list, which reads back as an empty text:
// such texts are copied as the file writes them.
TEST_F(SettingsToolsTest, TextsWithCommasAreCopiedAsWritten) {
    struct Case {
        const char* section;  // as the program names it
        const char* key;
        const char* expected;  // read back from version 10; "was" = the value it had
    };
    const std::string longList = "1," + std::string(1022, '2');  // 1024 bytes
    const std::string text =
        "[SkyColour]\n"
        "Colour0=0,0,64\n"
        "Colour1 = 0, 0 , 64  ; the night sky\n"
        "Colour2=\"0,0,64\"\n"
        "[Coordinates]\n"
        "InitAlt=12,5\n"
        "InitAz=180\n"
        "InitField=\"a,b\",c\n"
        "[BkImage]\n"
        "DataURL=http://example.org/dss?size=15,15\n"
        "[Observer]\n"
        "Latitude=1,0\n"
        "[Stars]\n"
        "MagLimit=725\n"
        "[Observer]\r\n"
        "Latitude=52,30\r\n"
        "Longitude=-13,24\r\n"
        "[DeepSky]\n"
        "NameFilter=NGC;IC\n";
    WriteSettingsText(9, text + "[BkImage]\nRealSkyCD=" + longList + "\n");
    const std::vector<Case> cases = {
        {"SkyColour", "Colour0", "0,0,64"},
        {"SkyColour", "Colour1", "0, 0 , 64"},  // the blanks around and the comment are not the value's
        {"SkyColour", "Colour2", "0,0,64"},
        {"Coordinates", "InitAlt", "12,5"},
        {"Coordinates", "InitAz", "180"},
        {"Coordinates", "InitField", "\"a,b\",c"},
        {"BkImage", "DataURL", "http://example.org/dss?size=15,15"},
        {"BkImage", "RealSkyCD", "was"},      // longer than 1023 bytes
        {"Observer", "Latitude", "52,30"},    // the last of the section's two values
        {"Observer", "Longitude", "-13,24"},  // in the section's second part
        {"DeepSky", "NameFilter", "NGC"},     // ";" starts a comment
    };
    Values target;
    for (const Case& c : cases)
        target[{c.section, c.key}] = "was";
    WriteSettings(10, target);
    std::string backup;
    ASSERT_TRUE(CopyOlderSettings(9, backup));
    CProfile profile(VersionProfileName(10));
    for (const Case& c : cases)
        EXPECT_EQ(profile.GetString(c.section, c.key), c.expected) << c.section << "/" << c.key;
    EXPECT_EQ(profile.GetInt("Stars", "MagLimit", 0), 725);
}

// The rules by which a reset finds the lines to delete, each on the smallest file that shows it:
// the sections "Stars" and "Tip" and the value "NewMap" of "Preferences" go.
TEST(IniText, DeletesTheNamedSectionsAndValuesAsTheSettingsClassReadsThem) {
    const struct {
        const char* what;
        std::string file, expected;
    } cases[] = {
        {"a byte-order mark stays", "\xEF\xBB\xBF[Stars]\nA=1\n[Observer]\nB=2\n",
         "\xEF\xBB\xBF[Observer]\nB=2\n"},
        {"a section in two parts", "[Stars]\nA=1\n[Observer]\nB=2\n[Stars]\nC=3\n", "[Observer]\nB=2\n"},
        {"a value of a listed section outside it", "Stars\\MagLimit=1\nOther=2\n[Observer]\nB=2\n",
         "Other=2\n[Observer]\nB=2\n"},
        {"[General] holds the values of no section", "[General]\nPreferences\\NewMap=1\nKeep=1\n",
         "[General]\nKeep=1\n"},
        {"names that only begin like a listed one", "[StarsOld]\nA=1\n[Preferences]\nNewMapSize=2\n",
         "[StarsOld]\nA=1\n[Preferences]\nNewMapSize=2\n"},
        {"names in another case", "[stars]\nA=1\n[Preferences]\nnewmap=1\n",
         "[stars]\nA=1\n[Preferences]\nnewmap=1\n"},
        {"CR line ends", "[Observer]\rA=1\r[Tip]\rB=2\r[MapKey]\rC=3", "[Observer]\rA=1\r[MapKey]\rC=3"},
        {"\"=\" inside quotes is the key's", "[Preferences]\n\"NewMap=1\"=2\nNewMap=3\n",
         "[Preferences]\n\"NewMap=1\"=2\n"},
        {"a quoted value over two lines goes whole", "[Preferences]\nNewMap=\"a\nb\"\nKeep=1\n",
         "[Preferences]\nKeep=1\n"},
        {"comments after a deleted section's last value stay",
         "[Stars]\nA=1\n\n; the observer's place\n\n[Observer]\n", "; the observer's place\n\n[Observer]\n"},
        {"an empty section", "[Tip]\n[Observer]\nB=2", "[Observer]\nB=2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IniTextWithout(c.file, {"Stars", "Tip"}, {{"Preferences", "NewMap"}}), c.expected)
            << c.what;
}

// ---- Cleanslate ----

Values FullVersion() {
    Values values;
    for (const std::string& section : SettingsResetSections())
        values[{section, "Value"}] = "1";
    for (const std::string& section : ProgramOnlyResetSections())
        values[{section, "State"}] = "2";
    for (const std::string& value : SettingsResetPreferences())
        values[{"Preferences", value}] = "3";
    values[{"Preferences", "CDPath"}] = "/media/cdrom";
    values[{"Recent File List", "File1"}] = "/home/me/m31.cvp";
    values[{"MapKey", "Width"}] = "5";
    return values;
}

std::string ResetDone(int version, const std::string& backup) {
    return "Successfully reset data.\n\nThe settings of Corvex Pro " + std::to_string(version) +
           " as they were before have been kept in the file\n\"" + backup + "\".";
}

TEST_F(SettingsToolsTest, AResetDeletesTheListedSettingsOnly) {
    WriteSettings(10, FullVersion());
    WriteSettings(9, FullVersion());
    const FileState other = FileState::Of(FileOf(9));
    ASSERT_TRUE(ResetVersionSettings(10));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{ResetDone(10, FileOf(10) + ".bak")});
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Information);
    CProfile profile(VersionProfileName(10));
    std::vector<std::string> sections = profile.Sections();
    std::sort(sections.begin(), sections.end());
    EXPECT_EQ(sections, (std::vector<std::string>{"MapKey", "Preferences", "Recent File List"}));
    EXPECT_EQ(profile.Keys("Preferences"), std::vector<std::string>{"CDPath"});
    EXPECT_EQ(profile.GetString("Recent File List", "File1"), "/home/me/m31.cvp");
    EXPECT_EQ(FileState::Of(FileOf(9)), other) << "only the chosen version changes";

    // Resetting again, with nothing left to delete, still succeeds.
    messages.Clear();
    EXPECT_TRUE(ResetVersionSettings(10));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{ResetDone(10, FileOf(10) + ".bak.1")});
}

// Each reset first copies the file beside itself and names the copy; an earlier copy (of a copy
// or a reset before) is never written over, since it may be the only one of the good settings.
TEST_F(SettingsToolsTest, AResetKeepsABackupAndNamesIt) {
    WriteSettings(9, CompleteSource(false));
    WriteSettings(10, FullVersion());
    std::string copyBackup;
    ASSERT_TRUE(CopyOlderSettings(9, copyBackup));
    const FileState beforeCopy = FileState::Of(copyBackup);
    const FileState copied = FileState::Of(FileOf(10));

    messages.Clear();
    ASSERT_TRUE(ResetVersionSettings(10));
    const std::string first = FileOf(10) + ".bak.1";
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{ResetDone(10, first)});
    EXPECT_EQ(FileState::Of(first).bytes, copied.bytes) << "the backup is the file as it was";
    EXPECT_EQ(FileState::Of(copyBackup), beforeCopy);
    EXPECT_TRUE(CProfile(VersionProfileName(10)).Keys("Stars").empty());

    // A version that has never been copied to gets ".bak".
    WriteSettings(7, FullVersion());
    const FileState seven = FileState::Of(FileOf(7));
    messages.Clear();
    ASSERT_TRUE(ResetVersionSettings(7));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{ResetDone(7, FileOf(7) + ".bak")});
    EXPECT_EQ(FileState::Of(FileOf(7) + ".bak").bytes, seven.bytes);
}

TEST_F(SettingsToolsTest, NoBackupNoReset) {
    WriteSettings(10, FullVersion());
    const FileState before = FileState::Of(FileOf(10));
    bool reset = true;
    {
        CScopedFileSizeLimit limit(8);  // smaller than the file to copy
        ASSERT_TRUE(limit.Active());
        reset = ResetVersionSettings(10);
    }
    EXPECT_FALSE(reset);
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{"Unable to make a backup copy of the settings file\n\"" + FileOf(10) +
                                        "\"\n(file too large).\nNothing has been reset."}));
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);
    EXPECT_EQ(FileState::Of(FileOf(10)), before);
    EXPECT_FALSE(fs::exists(FileOf(10) + ".bak")) << "no half backup is left";
}

TEST_F(SettingsToolsTest, AResetOfAMissingVersionCreatesNothing) {
    WriteSettings(10, FullVersion());
    const FileState current = FileState::Of(FileOf(10));
    EXPECT_FALSE(ResetVersionSettings(7));
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{"Unable to open the Corvex settings file\n\"" + FileOf(7) +
                                        "\".\nIs Corvex Pro installed on your computer?"}));
    EXPECT_FALSE(fs::exists(FileOf(7)));
    EXPECT_EQ(FileState::Of(FileOf(10)), current);
}

// A copy of Corvex32 running on version 10's settings, in a child process (the kernel keeps a
// profile's lock for the process that took it): it says "running" and ends when told to.
std::unique_ptr<CTestChild> StartProgramCopy() {
    const std::string lockPath = CProfileLock::PathFor(FileOf(10));
    return std::make_unique<CTestChild>([lockPath](CTestChild& parent) {
        CProfileLock lock(lockPath);
        ProfileLockHolders others;
        if (lock.ShareForProgram(0, others) != CProfileLock::Result::Taken) return 1;
        parent.Say("running");
        parent.Hear();
        return 0;
    });
}

// While Corvex32 runs on the settings (it would write its own values back at its exit), the tools
// say so and change nothing; they read nothing before they hold the lock, so no backup is made.
TEST_F(SettingsToolsTest, WhileTheProgramRunsTheToolsSaySoAndChangeNothing) {
    WriteSettings(9, CompleteSource(false));
    WriteSettings(10, FullVersion());
    const FileState before = FileState::Of(FileOf(10));
    auto program = StartProgramCopy();
    ASSERT_EQ(program->Hear(), "running");

    EXPECT_FALSE(ResetVersionSettings(10));
    std::string backup;
    EXPECT_FALSE(CopyOlderSettings(9, backup));
    ASSERT_EQ(messages.Count(), 2u);
    const std::string process = "process " + std::to_string(program->Pid());
    for (const std::string& text : messages.Texts()) {
        EXPECT_NE(text.find("Corvex Pro 10 is running"), std::string::npos) << text;
        EXPECT_NE(text.find(process), std::string::npos) << text;
    }
    EXPECT_NE(messages.Texts()[0].find("Nothing has been reset."), std::string::npos);
    EXPECT_NE(messages.Texts()[1].find("Nothing has been copied."), std::string::npos);
    EXPECT_EQ(FileState::Of(FileOf(10)), before);
    EXPECT_FALSE(fs::exists(FileOf(10) + ".bak"));

    // Once it has ended, the reset runs.
    program->Say("end");
    ASSERT_EQ(program->Wait(), 0);
    messages.Clear();
    EXPECT_TRUE(ResetVersionSettings(10));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{ResetDone(10, FileOf(10) + ".bak")});
}

// A settings file the user may not change (here for an ordinary user, which root is not): the
// reset says why nothing was reset, and leaves no backup behind, however often it is tried.
TEST_F(SettingsToolsTest, AResetOfAReadOnlySettingsFileSaysWhyAndLeavesNoBackup) {
    WriteSettings(10, FullVersion());
    const FileState before = FileState::Of(FileOf(10));
    const std::string folder = fs::path(FileOf(10)).parent_path().string();
    std::vector<std::string> said;
    {
        CTestOrdinaryUserFolder reach(folder);
        ASSERT_EQ(chmod(FileOf(10).c_str(), 0444), 0);
        CTestChild user(
            [](CTestChild& parent) {
                CMessageRecorder told;
                for (int attempt = 0; attempt < 2; ++attempt)
                    if (ResetVersionSettings(10)) parent.Say("reset");
                for (std::string text : told.Texts()) {
                    std::replace(text.begin(), text.end(), '\n', '|');
                    parent.Say(text);
                }
                parent.Say("done");
                return 0;
            },
            true);
        for (std::string line = user.Hear(); !line.empty() && line != "done"; line = user.Hear())
            said.push_back(line);
        EXPECT_EQ(user.Wait(), 0);
    }
    const std::string why = "The settings file|\"" + FileOf(10) +
                            "\"|cannot be changed (permission denied).|Nothing has been reset.";
    EXPECT_EQ(said, (std::vector<std::string>{why, why}));
    EXPECT_EQ(FileState::Of(FileOf(10)), before);
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find(".bak"), std::string::npos) << entry.path();
}

// One line of a hand-written settings file, with its line end (if it has one), and whether a reset
// keeps it.
struct Line {
    std::string text;
    bool kept;
};

std::string Joined(const std::vector<Line>& lines, bool keptOnly) {
    std::string text;
    for (const Line& line : lines)
        if (line.kept || !keptOnly) text += line.text;
    return text;
}

// A reset deletes the listed sections and values as lines of the file and keeps every other line
// byte for byte, in the files of an older version (CR LF, bare commas, a text the settings class
// cuts at ";", a value over two lines, no line end after the last line) and of version 10 (as the
// settings class writes it, changed by hand: escaped names, blanks inside a heading, a group under
// a listed section). The backup and the message are those of every reset, and a copy from the
// reset older version still carries its texts as written.
TEST_F(SettingsToolsTest, AResetKeepsEveryOtherLineByteForByte) {
    const std::vector<Line> older = {
        {"; Corvex Pro 7 settings, copied from the old computer\r\n", true},
        {"[Observer]\r\n", true},
        {"Latitude=51,28,40N\r\n", true},
        {"Longitude = 0,0,5W ; Greenwich\r\n", true},
        {"\r\n", true},
        {"[Stars]\r\n", false},
        {"MagLimit=650\r\n", false},
        {"; the small refractor's limit\r\n", false},
        {"ShowDoubles=1\r\n", false},
        {"\r\n", false},
        {"; what the map key shows\r\n", true},
        {"[MapKey]\r\n", true},
        {"Title=Night; clear\r\n", true},
        {"Survey=http://example.org/a?b=1,c=2\r\n", true},
        {"Footer=\"Seen from\r\nthe garden\"\r\n", true},
        {"[Planet] ; the older versions' name\r\n", false},
        {"Visible=1\r\n", false},
        {"[Preferences]\r\n", true},
        {"NewMap=1\r\n", false},
        {"ImagePath=/home/me/sky\r\n", true},
        {"PaneUTC=0\r\n", false},
        {"[Track]\r\n", false},
        {"TrackInterval=0 1 \\\r\n", false},  // goes on with the next line
        {"0\r\n", false},
        {"[Tip]\r\n", false},
        {"StartUp=1", false},
    };
    const std::vector<Line> current = {
        {"[%53tars]\n", false},  // "Stars"
        {"MagLimit=725\n", false},
        {"\n", false},
        {"[Observer]\n", true},
        {"Latitude=\"48,51,24N\"\n", true},
        {"Elevation=45 ; metres\n", true},
        {"\n", true},
        {"[ Tip ]\n", false},
        {"StartUp=1\n", false},
        {"\n", false},
        {"[Preferences]\n", true},
        {"NewMap=0\n", false},
        {"CDPath=/media/cdrom\n", true},
        {"Pane%55TC=1\n", false},     // "PaneUTC"
        {"%U0050aneLST=1\n", false},  // "PaneLST"
        {"Survey=http://example.org/a?b=1,c=2\n", true},
        {"WindowPos2 = 1 2 3 4\n", false},
        {"\n", true},
        {"[Stars\\Labels]\n", false},  // the group "Labels" in "Stars"
        {"Bayer=1\n", false},
        {"\n", false},
        {"[Recent File List]\n", true},
        {"File1=/home/me/m31.cvp\n", true},
        {"\n", true},
        {"[MapKey]\n", true},
        {"Title=Night; clear", true},
    };
    for (const auto& [version, lines] : {std::pair{7, older}, std::pair{10, current}}) {
        SCOPED_TRACE("version " + std::to_string(version));
        const std::string before = Joined(lines, false);
        WriteSettingsText(version, before);
        messages.Clear();
        ASSERT_TRUE(ResetVersionSettings(version));
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{ResetDone(version, FileOf(version) + ".bak")});
        const FileState after = FileState::Of(FileOf(version));
        EXPECT_EQ(std::string(after.bytes.begin(), after.bytes.end()), Joined(lines, true));
        const FileState backup = FileState::Of(FileOf(version) + ".bak");
        EXPECT_EQ(std::string(backup.bytes.begin(), backup.bytes.end()), before);
        // The settings class finds the listed names gone and the others as it read them before.
        CProfile profile(VersionProfileName(version));
        for (const char* gone : {"Stars", "Tip", "Track", "Planet"})
            EXPECT_TRUE(profile.Keys(gone).empty()) << gone;
        EXPECT_FALSE(profile.HasKey("Preferences", "NewMap"));
        EXPECT_EQ(profile.GetString("MapKey", "Title"), "Night");
    }

    // Copied from the reset older version, its bare texts arrive as it wrote them.
    std::string copyBackup;
    ASSERT_TRUE(CopyOlderSettings(7, copyBackup));
    CProfile target(VersionProfileName(10));
    EXPECT_EQ(target.GetString("Observer", "Latitude"), "51,28,40N");
    EXPECT_EQ(target.GetString("Observer", "Longitude"), "0,0,5W");
}

// Kept last of the tests on version 5: once its file failed to be written, Qt keeps the unsaved
// changes for that file for the rest of the run. A reset that cannot be saved says why, and
// leaves no backup behind: the file is as it was.
TEST_F(SettingsToolsTest, AResetThatCannotBeSavedSaysWhyAndChangesNothing) {
    // The path is taken before: a settings object made for the file after the failure would
    // write the kept changes when it goes.
    const std::string file = FileOf(5);
    // A small file, and a size limit that lets files of its size be written (its backup) but
    // not the lock file of some 80 bytes (process, program, machine) that every writer of the
    // file takes before it saves: the message gives the system's reason.
    WriteSettingsText(5, "[Stars]\nMagLimit=1\n");
    const FileState before = FileState::Of(file);
    bool reset = true;
    {
        CScopedFileSizeLimit limit(before.bytes.size());
        ASSERT_TRUE(limit.Active());
        reset = ResetVersionSettings(5);
    }
    EXPECT_FALSE(reset);
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{"Unable to save the settings to the file\n\"" + file +
                                        "\"\n(file too large).\nNothing has been reset."}));
    EXPECT_EQ(FileState::Of(file), before);
    EXPECT_FALSE(fs::exists(file + ".bak")) << "no backup of a file that did not change";
}

// ---- What the tools leave beside the files and how long they hold the settings ----

// The names of the files in the settings folder that start with start.
std::vector<std::string> FilesStarting(const std::string& start) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(FileOf(10)).parent_path()))
        if (entry.path().filename().string().rfind(start, 0) == 0)
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Prefcarry only reads the older version's file. One that a text editor saved with a byte-order
// mark, with DEL and a control character in its values and a line that is not UTF-8, is copied
// from (every listed value, as the settings class reads it) and left as it was, with nothing put
// beside it; and version 10's file, which holds those characters now, reads at the next start with
// no word of damage.
TEST_F(SettingsToolsTest, TheOlderVersionsFileIsOnlyRead) {
    const std::string text =
        "\xEF\xBB\xBF[BkImage]\nDataURL=http://example.org/dss\x7F?size=15\nRealSkyCD=/media/\x01"
        "cd\n[Stars]\nMagLimit=725\nNote=caf\xE9\n[SkyColour]\nColour0=0 0 64\n";
    WriteSettingsText(9, text);
    WriteSettings(10, {{{"Stars", "MagLimit"}, "600"}});
    const FileState source = FileState::Of(FileOf(9));
    std::string backup;
    ASSERT_TRUE(CopyOlderSettings(9, backup));
    EXPECT_EQ(FileState::Of(FileOf(9)), source);
    EXPECT_EQ(FilesStarting("Corvex Pro v9"), std::vector<std::string>{"Corvex Pro v9.ini"})
        << "something was put beside the older version's file";

    const CProfile target(VersionProfileName(10));
    EXPECT_FALSE(target.WasDamaged());
    EXPECT_EQ(target.GetString("BkImage", "DataURL"), "http://example.org/dss\x7F?size=15");
    EXPECT_EQ(target.GetString("BkImage", "RealSkyCD"),
              "/media/\x01"
              "cd");
    EXPECT_EQ(target.GetInt("Stars", "MagLimit", 0), 725);
    EXPECT_EQ(target.GetString("SkyColour", "Colour0"), "0 0 64");
    EXPECT_EQ(FilesStarting("Corvex Pro v10"),
              (std::vector<std::string>{"Corvex Pro v10.ini", "Corvex Pro v10.ini.bak"}));
}

// What a copy of Corvex32 started now on the settings of `version` finds: "free" when it shares
// the settings' lock at once, "held" when a settings tool holds it.
std::string ProfileLockAsAStartFindsIt(int version) {
    const std::string lockPath = CProfileLock::PathFor(FileOf(version));
    CTestChild start([lockPath](CTestChild& parent) {
        // The test's stand-in for a full disk is the tool's, not this start's.
        rlimit size{};
        getrlimit(RLIMIT_FSIZE, &size);
        size.rlim_cur = size.rlim_max;
        setrlimit(RLIMIT_FSIZE, &size);
        CProfileLock lock(lockPath);
        ProfileLockHolders holders;
        const CProfileLock::Result result = lock.ShareForProgram(0, holders);
        parent.Say(result == CProfileLock::Result::Taken  ? "free"
                   : result == CProfileLock::Result::Busy ? "held"
                                                          : "no lock file");
        return 0;
    });
    const std::string found = start.Hear();
    start.Wait();
    return found;
}

// Stands in for the user at the tools' messages, and looks at each whether Corvex32 could start
// on the settings of the version the tool changes.
class CLockAtMessages {
public:
    CLockAtMessages() {
        m_Previous = SetMessageHandler([this](const MessageRequest& request) {
            m_Seen.push_back({request.text, ProfileLockAsAStartFindsIt(version)});
            if (whileOpen) whileOpen(request.text);
            return SafeAnswer(request.buttons);
        });
    }
    ~CLockAtMessages() { SetMessageHandler(m_Previous); }
    CLockAtMessages(const CLockAtMessages&) = delete;
    CLockAtMessages& operator=(const CLockAtMessages&) = delete;
    // Each message, and what a start found while it was open.
    std::vector<std::pair<std::string, std::string>> Take() { return std::exchange(m_Seen, {}); }

    int version = 10;
    // What the user does while a message is open.
    std::function<void(const std::string&)> whileOpen;

private:
    MessageHandler m_Previous;
    std::vector<std::pair<std::string, std::string>> m_Seen;
};

// The tools let go of the settings as soon as the file is written, or found not to be changed:
// a copy of Corvex32 started while any of their messages is open starts at once, whether the
// message says they are done, why they did nothing, or (on a disk whose folder cannot be synced)
// that the system could not confirm that the backup and the file reached the disk. A backup that
// is removed again, the file not having changed, is not spoken of.
TEST_F(SettingsToolsTest, TheToolsLetGoOfTheSettingsBeforeTheySaySo) {
    // BackupOnlyUntilTold: until the user, told that the settings could not be saved, makes room.
    enum class Room { Any, NoBackup, BackupOnly, BackupOnlyUntilTold };
    const auto copy = [] {
        std::string backup;
        return CopyOlderSettings(9, backup);
    };
    const auto reset = [] { return ResetVersionSettings(10); };
    const auto resetOlder = [] { return ResetVersionSettings(8); };
    const std::string unconfirmedBackup = "The copy of the settings file was saved to";
    const std::string unconfirmedFile = "The settings file was saved to";
    const struct {
        const char* what;
        std::function<bool()> run;
        int version;  // whose settings the tool changes
        Room room;
        bool syncFails;  // the settings folder cannot be synced
        std::vector<std::string> said;
    } cases[] = {
        {"a copy", copy, 10, Room::Any, false, {"have been copied"}},
        {"a reset", reset, 10, Room::Any, false, {"Successfully reset data."}},
        {"a copy without room for the backup",
         copy,
         10,
         Room::NoBackup,
         false,
         {"Unable to make a backup copy"}},
        {"a reset without room for the backup",
         reset,
         10,
         Room::NoBackup,
         false,
         {"Unable to make a backup copy"}},
        // Room for the backup (the file as it is), not for the file with the copied values.
        {"a copy that cannot be saved", copy, 10, Room::BackupOnly, false, {"Unable to save the settings"}},
        // What could not be saved is dropped: it is never written later, without the lock and
        // after the backup has gone, once the user has made room.
        {"a copy that cannot be saved until the user makes room",
         copy,
         10,
         Room::BackupOnlyUntilTold,
         false,
         {"Unable to save the settings"}},
        // Each file is spoken of once a run: the backup removed is not, so it is the next case's.
        {"a copy that cannot be saved, on a disk that cannot confirm",
         copy,
         10,
         Room::BackupOnly,
         true,
         {"Unable to save the settings"}},
        {"a copy on a disk that cannot confirm",
         copy,
         10,
         Room::Any,
         true,
         {unconfirmedBackup, unconfirmedFile, "have been copied"}},
        {"a reset on a disk that cannot confirm",
         resetOlder,
         8,
         Room::Any,
         true,
         {unconfirmedBackup, unconfirmedFile, "Successfully reset data."}},
    };
    // As in the tools themselves: the settings file's save says what it could not confirm only
    // while the program runs.
    int argc = 1;
    char name[] = "settings_core_tests";
    char* argv[] = {name, nullptr};
    const QCoreApplication application(argc, argv);
    for (const auto& c : cases) {
        RemoveAllSettings();
        WriteSettings(9, CompleteSource(false));
        WriteSettings(8, CompleteSource(false));
        // Larger than the older version's file, so that room for the backup is room enough to read
        // that file.
        WriteSettings(10, {{{"Stars", "MagLimit"}, "600"}, {{"Observer", "Name"}, std::string(8000, 'x')}});
        ASSERT_GT(FileState::Of(FileOf(10)).bytes.size(), FileState::Of(FileOf(9)).bytes.size());
        const rlim_t room = FileState::Of(FileOf(c.room == Room::NoBackup ? 9 : 10)).bytes.size();
        const FileState before = FileState::Of(FileOf(c.version));
        bool done = false;
        std::optional<CScopedFileSizeLimit> full;
        CLockAtMessages seeing;
        seeing.version = c.version;
        if (c.room == Room::BackupOnlyUntilTold)
            seeing.whileOpen = [&full](const std::string& text) {
                if (text.find("Unable to save") != std::string::npos) full.reset();
            };
        {
            const std::string folder = fs::path(FileOf(c.version)).parent_path().string();
            CFileCallFaults disk(folder);
            if (c.syncFails) disk.FailEvery("fsync", folder, EIO);
            if (c.room != Room::Any) {
                full.emplace(room);
                ASSERT_TRUE(full->Active());
            }
            done = c.run();
            full.reset();
        }
        EXPECT_EQ(done, c.room == Room::Any) << c.what;
        const auto seen = seeing.Take();
        EXPECT_EQ(seen.size(), c.said.size()) << c.what << ": " << (seen.empty() ? "" : seen[0].first);
        for (size_t n = 0; n < seen.size(); ++n) {
            if (n < c.said.size()) {
                EXPECT_NE(seen[n].first.find(c.said[n]), std::string::npos)
                    << c.what << ": " << seen[n].first;
            }
            EXPECT_EQ(seen[n].second, "free") << c.what << ": a start while this was open:\n"
                                              << seen[n].first;
        }
        if (!done) {
            const FileState after = FileState::Of(FileOf(c.version));
            EXPECT_TRUE(after == before)
                << c.what << ": the file was written after the tool said it was not:\n"
                << std::string(after.bytes.begin(), after.bytes.end()).substr(0, 200);
            EXPECT_FALSE(fs::exists(FileOf(c.version) + ".bak"))
                << c.what << ": the backup of a file as it was";
        }
    }
}

// With no room in the temporary folder for a working copy of the older version's settings (a full
// disk), they would read as none: the copy says so, instead of saying it copied them.
TEST_F(SettingsToolsTest, ACopyWithNoRoomToReadTheOlderSettingsSaysSo) {
    WriteSettings(9, CompleteSource(false));
    WriteSettings(10, {{{"Stars", "MagLimit"}, "600"}});
    const FileState target = FileState::Of(FileOf(10));
    ASSERT_LT(target.bytes.size(), FileState::Of(FileOf(9)).bytes.size());
    std::string backup = "unset";
    bool copied = true;
    {
        // Room for files of version 10's size, not of the older version's.
        const CScopedFileSizeLimit full(target.bytes.size());
        ASSERT_TRUE(full.Active());
        copied = CopyOlderSettings(9, backup);
    }
    EXPECT_FALSE(copied);
    EXPECT_EQ(
        messages.Texts(),
        (std::vector<std::string>{"Unable to read the settings file\n\"" + FileOf(9) +
                                  "\"\n(no working copy could be made in the temporary folder: file too "
                                  "large).\nNothing has been copied."}));
    EXPECT_EQ(FileState::Of(FileOf(10)), target);
    EXPECT_EQ(FilesStarting("Corvex Pro v10"), std::vector<std::string>{"Corvex Pro v10.ini"});
}

// A settings folder the user may not open (here for an ordinary user, which root is not) is said
// with the system's reason, not taken for a version that is not installed; likewise version 10's
// file when it stands in such a folder (here through a link).
TEST_F(SettingsToolsTest, ASettingsFolderThatCannotBeOpenedIsSaidWithTheReason) {
    WriteSettings(9, CompleteSource(false));
    WriteSettings(10, FullVersion());
    const std::string folder = fs::path(FileOf(10)).parent_path().string();
    const std::string closed = folder + "/closed";
    fs::create_directories(closed);
    fs::copy_file(FileOf(10), closed + "/v10.ini");
    std::vector<std::string> said;
    for (const bool throughLink : {false, true}) {
        if (throughLink) {
            fs::remove(FileOf(10));
            fs::create_symlink(closed + "/v10.ini", FileOf(10));
        }
        const std::string shut = throughLink ? closed : folder;
        CTestOrdinaryUserFolder reach(folder);
        ASSERT_EQ(chmod(shut.c_str(), 0), 0);
        CTestChild user(
            [](CTestChild& parent) {
                CMessageRecorder told;
                std::string backup;
                CopyOlderSettings(9, backup);
                ResetVersionSettings(10);
                for (std::string text : told.Texts()) {
                    std::replace(text.begin(), text.end(), '\n', '|');
                    parent.Say(text);
                }
                parent.Say("done");
                return 0;
            },
            true);
        for (std::string line = user.Hear(); !line.empty() && line != "done"; line = user.Hear())
            said.push_back(line);
        EXPECT_EQ(user.Wait(), 0);
        chmod(shut.c_str(), 0700);
    }
    const auto unreachable = [](int version, const char* nothing) {
        return "Unable to open the settings file|\"" + FileOf(version) + "\"|(permission denied).|" + nothing;
    };
    EXPECT_EQ(said,
              (std::vector<std::string>{
                  unreachable(9, "Nothing has been copied."), unreachable(10, "Nothing has been reset."),
                  unreachable(10, "Nothing has been copied."), unreachable(10, "Nothing has been reset.")}));
}

}  // namespace
