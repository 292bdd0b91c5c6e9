// Switching the log and the notes to other files, with the guards that protect unreadable files,
// and the site angles of the site editor.
#include "DatabaseSettings.h"
#include "FileSizeLimit.h"
#include "LeBytes.h"
#include "LogFixture.h"
#include "MessageRecorder.h"
#include "ObjectNotes.h"
#include "ObservingLog.h"
#include "Profile.h"
#include "SiteAngles.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr double kHalfSecondDeg = 0.5 / 3600.0;

std::vector<uint8_t> EmptyNotesBytes() {
    return LeBytes().raw("CorvexNotesDB").i32(1).i32(0).i32(0).i32(0).i32(0).i32(0).data;
}

// A log and notes loaded from their files in one folder; the log holds one observation.
struct Databases {
    std::string folder = MakeScratchFolder("databases");
    CObservingLog log;
    CObjectNotes notes;

    Databases() {
        LogFixture f;
        f.observations = {{"M 31"}};
        WriteFileBytes(folder + "/Log.cdb", f.Bytes());
        WriteFileBytes(folder + "/Notes.cdb", EmptyNotesBytes());
        log.SetPath(folder + "/Log.cdb");
        notes.SetPath(folder + "/Notes.cdb");
        EXPECT_TRUE(log.Load());
        EXPECT_TRUE(notes.Load());
    }

    DatabaseSettings Settings() const { return CurrentDatabaseSettings(log, notes); }
};

}  // namespace

TEST(DatabaseSettings, OkWithoutChangesWritesWhatChangedAndReadsBothAgain) {
    Databases db;
    ASSERT_TRUE(db.log.AddSite("Garden", 51, 0, 10, ""));
    ASSERT_TRUE(db.notes.AddNote("M 31", 1, "Andromeda"));
    DatabaseSettings settings = db.Settings();
    settings.timeOption = 1;
    CMessageRecorder messages;
    ApplyDatabaseSettings(db.log, db.notes, settings);
    EXPECT_EQ(messages.Count(), 0u);

    // Both were written before they were read again, so nothing was lost.
    EXPECT_TRUE(db.log.IsLoaded());
    EXPECT_EQ(db.log.GetSiteCount(), 1);
    EXPECT_EQ(db.log.GetObservationCount(), 1);
    CObservingLog onDisk;
    onDisk.SetPath(db.folder + "/Log.cdb");
    ASSERT_TRUE(onDisk.Load());
    EXPECT_EQ(onDisk.GetSiteCount(), 1);
    int32_t id = -1;
    EXPECT_STREQ(db.notes.GetNote("M 31", 1, id), "Andromeda");
    EXPECT_EQ(GetProfileInt("ObsLog", "TimeOption", 0), 1);
    EXPECT_EQ(db.log.GetSearchCriteria().timeOption, 1);
    EXPECT_EQ(GetProfileString("ObsLog", "dbLog", ""), db.folder + "/Log.cdb");
    EXPECT_EQ(GetProfileString("ObsLog", "dbNotes", ""), db.folder + "/Notes.cdb");
}

// The disk is full when the settings are confirmed: the evening's first entry, made at a new
// site, and a note cannot be saved. They stay, with the files they belong to: nothing is emptied or
// read over them, and the next entry still has its site. They are saved once the disk has room.
TEST(DatabaseSettings, DatabasesThatCannotBeSavedKeepTheirChangesAndTheirFiles) {
    Databases db;
    ASSERT_TRUE(db.log.AddSite("Hill top", 47.5, -8.2, 600, std::string(400, 'c')));
    ObservationRecord m13;
    m13.SetName("M 13");
    m13.type = 4;
    m13.site = 0;
    ASSERT_GE(db.log.AddObservation(m13), 0);
    db.log.GetEditorDefaults().site = 0;
    ASSERT_TRUE(db.notes.AddNote("M 13", 4, std::string(400, 'n')));
    const std::vector<uint8_t> logBefore = ReadFileBytes(db.folder + "/Log.cdb");
    const std::vector<uint8_t> notesBefore = ReadFileBytes(db.folder + "/Notes.cdb");

    CMessageRecorder messages;
    {
        CScopedFileSizeLimit full(64);
        ASSERT_TRUE(full.Active());
        ApplyDatabaseSettings(db.log, db.notes, db.Settings());
    }
    EXPECT_EQ(ReadFileBytes(db.folder + "/Log.cdb"), logBefore);
    EXPECT_EQ(ReadFileBytes(db.folder + "/Notes.cdb"), notesBefore);
    EXPECT_EQ(db.log.GetObservationCount(), 2);
    EXPECT_TRUE(db.log.IsModified());
    EXPECT_EQ(db.log.GetPath(), db.folder + "/Log.cdb");
    SiteInfo site;
    EXPECT_TRUE(db.log.GetSiteById(db.log.GetEditorDefaults().site, site)) << "the next entry's site";
    EXPECT_EQ(site.name, "Hill top");
    int32_t id = -1;
    EXPECT_NE(db.notes.GetNote("M 13", 4, id), nullptr);
    // Both files are there: what the full disk could not take is a new file beside each.
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{
                                    "Unable to create a new file in the folder\n\"" + db.folder +
                                        "\"\nto save \"Log.cdb\"\nFile too large",
                                    "The observing log keeps its file\n\"" + db.folder +
                                        "/Log.cdb\"\nuntil the changes can be saved there.",
                                    "Unable to create a new file in the folder\n\"" + db.folder +
                                        "\"\nto save \"Notes.cdb\"\nFile too large",
                                    "The notes keep their file\n\"" + db.folder +
                                        "/Notes.cdb\"\nuntil the changes can be saved there.",
                                }));

    EXPECT_TRUE(db.log.SaveIfModified(false));
    EXPECT_TRUE(db.notes.SaveIfModified(false));
    CObservingLog onDisk;
    onDisk.SetPath(db.folder + "/Log.cdb");
    ASSERT_TRUE(onDisk.Load());
    EXPECT_GE(onDisk.FindObservationByName("M 13"), 0);
}

TEST(DatabaseSettings, AnotherValidLogIsTakenAndTheOldOneKeptOnDisk) {
    Databases db;
    LogFixture other;
    other.observations = {{"M 42"}, {"M 43"}};
    const std::string otherPath = db.folder + "/Other.cdb";
    WriteFileBytes(otherPath, other.Bytes());
    DatabaseSettings settings = db.Settings();
    settings.logPath = otherPath;
    ApplyDatabaseSettings(db.log, db.notes, settings);
    EXPECT_TRUE(db.log.IsLoaded());
    EXPECT_EQ(db.log.GetObservationCount(), 2);
    EXPECT_EQ(db.log.GetPath(), otherPath);
}

TEST(DatabaseSettings, AForeignFileIsNeverWrittenOver) {
    Databases db;
    ASSERT_TRUE(db.log.AddSite("Garden", 51, 0, 10, ""));  // a change in this run
    const std::string foreign = db.folder + "/holiday.jpg";
    const std::vector<uint8_t> picture{0xFF, 0xD8, 0xFF, 0xE0, 'J', 'F', 'I', 'F', 0};
    WriteFileBytes(foreign, picture);
    DatabaseSettings settings = db.Settings();
    settings.logPath = foreign;

    CMessageRecorder messages;
    messages.Answer(MsgAnswer::No);  // do not save to a new file beside it
    ApplyDatabaseSettings(db.log, db.notes, settings);
    EXPECT_EQ(ReadFileBytes(foreign), picture);
    // The log keeps what it held, and the user is told that the chosen file could not be opened.
    EXPECT_EQ(db.log.GetSiteCount(), 1);
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Question);
    EXPECT_EQ(messages.Messages()[1].text, "Unable to open database\n\"" + foreign + "\".");
}

TEST(DatabaseSettings, AMissingLogFileGetsACopyOnlyWhenTheUserAgrees) {
    for (const bool agree : {true, false}) {
        Databases db;
        ASSERT_TRUE(db.log.AddSite("Garden", 51, 0, 10, ""));
        const std::string fresh = db.folder + "/New.cdb";
        DatabaseSettings settings = db.Settings();
        settings.logPath = fresh;
        CMessageRecorder messages;
        messages.Answer(agree ? MsgAnswer::Yes : MsgAnswer::No);
        ApplyDatabaseSettings(db.log, db.notes, settings);
        ASSERT_GE(messages.Count(), 1u) << agree;
        EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Question);
        EXPECT_NE(messages.Messages()[0].text.find("does not exist"), std::string::npos);
        EXPECT_EQ(fs::exists(fresh), agree);
        EXPECT_EQ(db.log.GetSiteCount(), 1) << agree;  // in memory either way
        if (agree) {
            EXPECT_EQ(messages.Count(), 1u);
            CObservingLog copy;
            copy.SetPath(fresh);
            ASSERT_TRUE(copy.Load());
            EXPECT_EQ(copy.GetObservationCount(), 1);
            EXPECT_EQ(copy.GetSiteCount(), 1);
        } else {
            ASSERT_EQ(messages.Count(), 2u);
            EXPECT_EQ(messages.Messages()[1].text, "Unable to open database\n\"" + fresh + "\".");
        }
    }
}

TEST(DatabaseSettings, AnUnchangedLogSwitchedToAMissingFileIsLeftEmpty) {
    Databases db;
    DatabaseSettings settings = db.Settings();
    settings.logPath = db.folder + "/Absent.cdb";
    settings.notesPath = db.folder + "/Absent-notes.cdb";
    ASSERT_TRUE(db.notes.AddNote("M 31", 1, "Andromeda"));
    CMessageRecorder messages;
    ApplyDatabaseSettings(db.log, db.notes, settings);
    EXPECT_FALSE(db.log.IsLoaded());
    EXPECT_EQ(db.log.GetObservationCount(), 0);
    EXPECT_FALSE(fs::exists(settings.logPath));
    // The notes were written to their old file first and stay in memory.
    CObjectNotes old;
    old.SetPath(db.folder + "/Notes.cdb");
    ASSERT_TRUE(old.Load());
    EXPECT_EQ(old.GetNoteCount(), 1);
    EXPECT_TRUE(db.notes.IsLoaded());
    EXPECT_EQ(db.notes.GetNoteCount(), 1);
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Messages()[0].text, "Unable to open database\n\"" + settings.logPath + "\".");
    EXPECT_EQ(messages.Messages()[1].text, "Unable to open database\n\"" + settings.notesPath + "\".");
}

TEST(SiteAngles, SplitToTheNearestSecondAndJoinWithinHalfASecond) {
    struct Case {
        double value;
        bool negative;
        int d, m, s;
    };
    const Case cases[] = {
        {51.4778, false, 51, 28, 40},   // 40.08" rounded
        {-33.8568, true, 33, 51, 24},   // 24.48"
        {0.0, false, 0, 0, 0},          // 0 is north (west)
        {179.99999, false, 180, 0, 0},  // rounds up to the whole degree
        {-0.0001, true, 0, 0, 0},      {90.0, false, 90, 0, 0},
    };
    for (const Case& c : cases) {
        const SiteAngleParts p = SplitSiteAngle(c.value);
        EXPECT_EQ(p.negative, c.negative) << c.value;
        EXPECT_EQ(p.degrees * 10000 + p.minutes * 100 + p.seconds, c.d * 10000 + c.m * 100 + c.s) << c.value;
        EXPECT_NEAR(JoinSiteAngle(p), c.value, kHalfSecondDeg) << c.value;
    }
    EXPECT_NEAR(JoinSiteAngle(SplitSiteAngle(51.4778)), 51.0 + 28.0 / 60 + 40.0 / 3600, 1e-12);
    EXPECT_EQ(SplitSiteAngle(std::nan("")).degrees, 0);
}
