// Prefcarry's copy and Cleanslate's reset on settings files written by the tests in the test run's
// own configuration folder.
#include "ConstellationLayer.h"
#include "FileSizeLimit.h"
#include "FileState.h"
#include "MessageRecorder.h"
#include "Profile.h"
#include "SettingsCopy.h"
#include "SettingsLists.h"
#include "SettingsReset.h"
#include "StarLayer.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {

std::string FileOf(int version) {
    return CProfile(VersionProfileName(version)).FilePath();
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

// Every listed value with a value of its own: numbers 1, 2, 3, ... in list order, texts
// "text N". Sections under the older versions' names or the program's.
Values CompleteSource(bool programNames) {
    Values values;
    int n = 0;
    for (const SettingsCopySection& section : SettingsCopyList()) {
        const std::string name = programNames ? ProgramSectionName(section.name) : section.name;
        for (const SettingsCopyValue& value : section.values) {
            ++n;
            values[{name, value.name}] = value.text ? "text " + std::to_string(n) : std::to_string(n);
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
    EXPECT_EQ(ProgramSectionName("Planet"), "Planets");
    EXPECT_EQ(ProgramSectionName("Constellation"), "Constellations");
    EXPECT_EQ(ProgramSectionName("Compass"), "Compass");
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
        for (const SettingsCopySection& section : SettingsCopyList())
            for (const SettingsCopyValue& value : section.values) {
                const std::string name = ProgramSectionName(section.name);
                const std::string sourceName = programNames ? name : section.name;
                EXPECT_EQ(target.GetString(name, value.name), source.at({sourceName, value.name}))
                    << name << "/" << value.name;
            }
        for (const char* renamed : {"Planet", "Comet", "Asteroid", "Constellation"})
            EXPECT_TRUE(target.Keys(renamed).empty()) << renamed << " is not where the program reads";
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
        target[{c.section, c.key}] = "was";
    }
    WriteSettings(9, source);
    WriteSettings(10, target);
    std::string backup;
    ASSERT_TRUE(CopyOlderSettings(9, backup));
    CProfile profile(VersionProfileName(10));
    for (const Case& c : cases)
        EXPECT_EQ(profile.GetString(c.section, c.key), c.expected)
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
    WriteSettings(10, {{{"Stars", "MagLimit"}, "1"}});
    const FileState before = FileState::Of(FileOf(10));
    std::string backup = "unset";
    bool copied = true;
    {
        CScopedFileSizeLimit limit(8);  // smaller than the file to copy
        ASSERT_TRUE(limit.Active());
        copied = CopyOlderSettings(9, backup);
    }
    EXPECT_FALSE(copied);
    EXPECT_TRUE(backup.empty());
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{"Unable to make a backup copy of the settings file\n\"" + FileOf(10) +
                                        "\".\nNothing has been copied."}));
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

TEST_F(SettingsToolsTest, AResetDeletesTheListedSettingsOnly) {
    WriteSettings(10, FullVersion());
    WriteSettings(9, FullVersion());
    const FileState other = FileState::Of(FileOf(9));
    ASSERT_TRUE(ResetVersionSettings(10));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Successfully reset data."});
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
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Successfully reset data."});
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

// Kept last of the tests on version 5: once its file failed to be written, Qt keeps the unsaved
// changes for that file for the rest of the run.
TEST_F(SettingsToolsTest, AResetThatCannotBeSavedSaysSoAndChangesNothing) {
    // The path is taken before: a settings object made for the file after the failure would
    // write the kept changes when it goes.
    const std::string file = FileOf(5);
    WriteSettings(5, FullVersion());
    const FileState before = FileState::Of(file);
    bool reset = true;
    {
        CScopedFileSizeLimit limit(8);
        ASSERT_TRUE(limit.Active());
        reset = ResetVersionSettings(5);
    }
    EXPECT_FALSE(reset);
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{"Unable to save the settings to the file\n\"" + file + "\""}));
    EXPECT_EQ(FileState::Of(file), before);
}

}  // namespace
