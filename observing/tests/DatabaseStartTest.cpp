// The observing log's and the notes' files as a start finds them: the default file, missing (the
// first start, or deleted since to begin afresh, or lost with a disk), is made; a file the user
// chose elsewhere that is not there (a drive not mounted, a folder moved, a profile carried from
// another computer or version) is left missing, and nothing is made in its place.
#include "DatabaseFile.h"
#include "LeBytes.h"
#include "ObjectNotes.h"
#include "ObservingLog.h"
#include "Profile.h"
#include "TestEnvironment.h"
#include "Utility.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// ---- Two paths naming one file ----

TEST(NamesSameFile, ComparesTheFolderAsTheFileSystemKnowsItAndTheNameAsWritten) {
    const std::string folder = MakeScratchFolder("same-file");
    fs::create_directories(folder + "/Database");
    fs::create_directory_symlink(folder + "/Database", folder + "/link");
    fs::create_directories(folder + "/deep/inner");
    // "deep/inner/../.." leads back to the folder whatever the text, and "link/.." leads to the
    // folder that holds the link's target: here the same folder.
    const std::string file = folder + "/Database/Log.cdb";
    const struct {
        const char* name;
        std::string other;
        bool same;
    } cases[] = {
        {"the same text", file, true},
        {"with ./ and a doubled /", folder + "/./Database//Log.cdb", true},
        {"through a link to its folder", folder + "/link/Log.cdb", true},
        {"with .. back to it", folder + "/deep/inner/../../Database/Log.cdb", true},
        {"through a folder that is not there and back", folder + "/gone/../Database/Log.cdb", true},
        {"another name in the folder", folder + "/Database/My Log.cdb", false},
        {"the name in another case", folder + "/Database/log.cdb", false},
        {"the same name in another folder", folder + "/deep/Log.cdb", false},
        {"the same name in a folder that is not there", folder + "/media/usb/Database/Log.cdb", false},
        {"the folder itself", folder + "/Database", false},
        {"the folder with a . after it", folder + "/Database/.", false},
        {"nothing", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NamesSameFile(c.other, file), c.same) << c.name;
        EXPECT_EQ(NamesSameFile(file, c.other), c.same) << c.name << ", the other way round";
    }
    // Neither folder there: the written paths decide.
    EXPECT_TRUE(NamesSameFile("/no/such/place/./Log.cdb", "/no/such//place/Log.cdb"));
    EXPECT_FALSE(NamesSameFile("/no/such/place/Log.cdb", "/no/such/other/Log.cdb"));
}

// ---- The start's look at each database's file ----

template <class Database>
struct DatabaseKind;

template <>
struct DatabaseKind<CObservingLog> {
    static constexpr const char* key = "dbLog";
    static constexpr const char* file = "Log.cdb";
};

template <>
struct DatabaseKind<CObjectNotes> {
    static constexpr const char* key = "dbNotes";
    static constexpr const char* file = "Notes.cdb";
};

template <class Database>
class DatabaseAtStart : public ::testing::Test {
protected:
    void SetUp() override { AppProfile().DeleteSection("ObsLog"); }
    void TearDown() override {
        fs::remove(Database::DefaultPath());
        AppProfile().DeleteSection("ObsLog");
    }
};

using Databases = ::testing::Types<CObservingLog, CObjectNotes>;
TYPED_TEST_SUITE(DatabaseAtStart, Databases);

// The profile names the file by the full path the last exit wrote. Whatever way that path takes to
// the default file, a missing default file is made as on the first start; a missing file anywhere
// else is not made, nor its folder, nor the default file in its place.
TYPED_TEST(DatabaseAtStart, AMissingDefaultFileIsMadeAndAMissingChosenOneIsNot) {
    using Kind = DatabaseKind<TypeParam>;
    const std::string defaultPath = TypeParam::DefaultPath();
    const fs::path defaultFolder = fs::path(defaultPath).parent_path();
    const std::string userFolder = GetUserDataFolder();
    const std::string scratch = MakeScratchFolder("at-start");
    fs::create_directory_symlink(defaultFolder, scratch + "/link");

    const struct {
        const char* name;
        std::string stored;  // the profile's path
        bool madeAtDefault;
        std::string folderNotMade;  // for a file elsewhere: a folder the start must not make
    } cases[] = {
        {"the first start", "", true, ""},
        {"as the exit wrote it", defaultPath, true, ""},
        {"spelled with ./ and //", defaultFolder.string() + "/.//" + Kind::file, true, ""},
        {"through a link to the folder", scratch + "/link/" + Kind::file, true, ""},
        {"a drive not mounted", scratch + "/media/usb/" + Kind::file, false, scratch + "/media"},
        {"a folder that holds no such file", scratch + "/" + Kind::file, false, ""},
        {"another version's folder", userFolder + "../Corvex Pro v9/Database/" + Kind::file, false,
         userFolder + "../Corvex Pro v9"},
        {"another name beside the default", defaultFolder.string() + "/Old " + Kind::file, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(defaultPath);
        WriteProfileString("ObsLog", Kind::key, c.stored);
        TypeParam database;
        database.LoadSettings();
        EXPECT_EQ(database.GetPath(), c.stored.empty() ? defaultPath : c.stored);
        EXPECT_EQ(database.AtDefaultPlace(), c.madeAtDefault);
        EXPECT_EQ(database.MakeError(), 0);
        EXPECT_EQ(fs::exists(defaultPath), c.madeAtDefault);
        EXPECT_EQ(database.Load(), c.madeAtDefault);
        if (c.madeAtDefault) continue;
        EXPECT_FALSE(fs::exists(c.stored)) << "made in the user's place";
        EXPECT_EQ(database.LoadError(), ENOENT);
        if (!c.folderNotMade.empty()) {
            EXPECT_FALSE(fs::exists(c.folderNotMade)) << "its folder was made";
        }
    }
}

// A default file that is there is read as it is, never made afresh over it.
TYPED_TEST(DatabaseAtStart, ADefaultFileThatIsThereIsLeftAsItIs) {
    const std::string defaultPath = TypeParam::DefaultPath();
    TypeParam first;
    first.LoadSettings();
    ASSERT_TRUE(first.Load());
    first.SaveSettings();
    WriteFileBytes(defaultPath, {'n', 'o', 't', ' ', 'o', 'n', 'e'});
    TypeParam second;
    second.LoadSettings();
    EXPECT_FALSE(second.Load());
    EXPECT_EQ(ReadFileBytes(defaultPath), (std::vector<uint8_t>{'n', 'o', 't', ' ', 'o', 'n', 'e'}));
}

// The default file that cannot be made (its folder takes no lock file beside it) says why, so that
// the start can tell the user.
TYPED_TEST(DatabaseAtStart, ADefaultFileThatCannotBeMadeSaysWhy) {
    const std::string defaultPath = TypeParam::DefaultPath();
    fs::remove(defaultPath);
    const std::string lock = defaultPath + ".lock";
    fs::remove(lock);
    fs::create_directory(lock);  // no lock file can be opened there, even by root
    TypeParam database;
    database.LoadSettings();
    EXPECT_TRUE(database.AtDefaultPlace());
    EXPECT_EQ(database.MakeError(), EISDIR);
    EXPECT_FALSE(fs::exists(defaultPath));
    EXPECT_FALSE(database.Load());
    EXPECT_EQ(database.LoadError(), ENOENT);
    fs::remove(lock);
}

// A log made again where the old one was deleted holds the first entries, as on the first start,
// and the editor offers its equipment: the ids the profile remembers of the deleted log mean nothing
// in the new one, and the new ones reach the profile at once.
TEST(ObservingLogAtStart, ALogDeletedFromTheDefaultPlaceIsMadeAgainWithTheFirstEntries) {
    AppProfile().DeleteSection("ObsLog");
    const std::string path = CObservingLog::DefaultPath();
    fs::remove(path);
    {
        CObservingLog first;
        first.LoadSettings();
        ASSERT_TRUE(first.Load());
        ASSERT_TRUE(first.AddInstrument("Dobsonian 300", -1, -1, -1, 300, 5, ""));
        ASSERT_TRUE(first.AddSite("Garden", 51.5, 0.1, 20, ""));
        ASSERT_TRUE(first.Save());
        first.SaveSettings();  // as the exit: the full path
    }
    ASSERT_EQ(GetProfileString("ObsLog", "dbLog"), path);
    WriteProfileInt("ObsLog", "InstrumentID", 1);  // the Dobsonian of the deleted log
    WriteProfileInt("ObsLog", "SiteID", 0);
    fs::remove(path);

    CObservingLog log;
    log.LoadSettings();
    ASSERT_TRUE(log.Load());
    EXPECT_EQ(log.GetObservationCount(), 0);
    EXPECT_EQ(log.GetSiteCount(), 0);
    EXPECT_EQ(log.GetInstrumentCount(), 1);
    InstrumentInfo instrument;
    ASSERT_TRUE(log.GetInstrumentById(log.GetEditorDefaults().instrument, instrument));
    EXPECT_EQ(instrument.name, "Naked eye");
    EyepieceInfo eyepiece;
    ASSERT_TRUE(log.GetEyepieceById(log.GetEditorDefaults().eyepiece, eyepiece));
    EXPECT_EQ(eyepiece.name, "None");
    EXPECT_EQ(log.GetEditorDefaults().site, -1);
    EXPECT_EQ(GetProfileInt("ObsLog", "InstrumentID", -9), log.GetEditorDefaults().instrument);
    EXPECT_EQ(GetProfileInt("ObsLog", "EyepieceID", -9), log.GetEditorDefaults().eyepiece);
    EXPECT_EQ(GetProfileInt("ObsLog", "BarlowID", -9), log.GetEditorDefaults().barlow);
    EXPECT_EQ(GetProfileInt("ObsLog", "SiteID", -9), -1);
    fs::remove(path);
    AppProfile().DeleteSection("ObsLog");
}

}  // namespace
