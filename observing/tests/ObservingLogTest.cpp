#include "ObservingLog.h"

#include "ClockHolder.h"
#include "LeBytes.h"
#include "MessageRecorder.h"
#include "Profile.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

ObservationRecord Named(const std::string& name, int type = 1) {
    ObservationRecord record;
    record.SetName(name);
    record.type = static_cast<int16_t>(type);
    return record;
}

std::vector<int32_t> ObservationIds(const CObservingLog& log) {
    std::vector<int32_t> ids;
    for (const ObservationRecord& record : log.GetObservations().records)
        ids.push_back(record.id);
    return ids;
}

}  // namespace

TEST(ObservingLog, TypeListsAreAddressedByCode) {
    CObservingLog log;
    ASSERT_TRUE(log.AddTypeEntry(kMountTypes, "Equatorial"));
    ASSERT_TRUE(log.AddTypeEntry(kMountTypes, "Dobsonian"));
    EXPECT_EQ(log.GetTypeCount(kMountTypes), 2);
    EXPECT_EQ(log.GetTypeCount(kInstrumentTypes), 0);
    EXPECT_EQ(log.GetTypeName(kMountTypes, 1), "Dobsonian");
    EXPECT_EQ(log.FindTypeEntry(kMountTypes, 1), 1);

    // Any other code addresses no list.
    EXPECT_EQ(log.GetTypeCount(4), 0);
    EXPECT_EQ(log.NextTypeId(-1), -1);
    EXPECT_FALSE(log.AddTypeEntry(4, "x"));
    int32_t id = 0;
    int32_t nameId = 0;
    EXPECT_FALSE(log.GetTypeEntryAt(7, 0, id, nameId));
    EXPECT_EQ(id, -1);
    EXPECT_EQ(nameId, -1);
    EXPECT_FALSE(log.GetTypeEntryAt(kMountTypes, 2, id, nameId));

    // NextTypeId hands out the id and moves the counter on.
    EXPECT_EQ(log.NextTypeId(kMountTypes), 2);
    ASSERT_TRUE(log.AddTypeEntry(kMountTypes, "Fork"));
    EXPECT_EQ(log.GetTypeTable(kMountTypes)->records.back().id, 3);
}

TEST(ObservingLog, RenamingAndDeletingTypeEntriesKeepsThePoolExact) {
    CObservingLog log;
    ASSERT_TRUE(log.AddTypeEntry(kManufacturers, "Meade"));
    ASSERT_TRUE(log.AddTypeEntry(kManufacturers, "Celestron"));
    ASSERT_TRUE(log.RenameTypeEntry(kManufacturers, 0, "Vixen"));
    EXPECT_EQ(log.GetTypeName(kManufacturers, 0), "Vixen");
    EXPECT_EQ(log.GetStringPool().GetCount(), 2);  // the old name's text is gone

    // Renaming an entry that does not exist changes nothing but still answers true.
    CObservingLog other;
    EXPECT_TRUE(other.RenameTypeEntry(kManufacturers, 9, "x"));
    EXPECT_TRUE(other.IsModified());
    EXPECT_EQ(other.GetStringPool().GetCount(), 0);

    EXPECT_FALSE(log.DeleteTypeEntry(kManufacturers, 9));
    ASSERT_TRUE(log.DeleteTypeEntry(kManufacturers, 1));
    EXPECT_EQ(log.GetStringPool().GetCount(), 1);
    EXPECT_EQ(log.GetTypeName(kManufacturers, 1), "");
}

TEST(ObservingLog, EquipmentEditsReplaceTextsAndFailedLookupsGiveNeutralValues) {
    CObservingLog log;
    ASSERT_TRUE(log.AddInstrument("C8", 0, 1, 2, 203, 10, "SCT"));
    ASSERT_TRUE(log.EditInstrument(0, "C8 EdgeHD", 0, 1, 2, 203, 10, ""));
    InstrumentInfo info;
    ASSERT_TRUE(log.GetInstrumentById(0, info));
    EXPECT_EQ(info.name, "C8 EdgeHD");
    EXPECT_EQ(info.comments, "");
    EXPECT_EQ(log.GetStringPool().GetCount(), 1);  // "C8" and "SCT" removed, "C8 EdgeHD" added
    EXPECT_FALSE(log.EditInstrument(5, "x", 0, 0, 0, 0, 0, ""));

    // Missing ids and indices: -1 refs, empty texts, zeros and a focal ratio of 1.
    EXPECT_FALSE(log.GetInstrumentById(3, info));
    EXPECT_EQ(info.id, -1);
    EXPECT_EQ(info.manufacturer, -1);
    EXPECT_EQ(info.name, "");
    EXPECT_EQ(info.aperture, 0.0f);
    EXPECT_EQ(info.focalRatio, 1.0f);
    InstrumentRecord record;
    EXPECT_FALSE(log.GetInstrumentAt(-1, record));
    EXPECT_EQ(record.focalRatio, 1.0f);
    EXPECT_EQ(record.name, -1);

    ASSERT_TRUE(log.AddBarlow("2x", -1, 2.0f, "short"));
    ASSERT_TRUE(log.DeleteBarlow(0));
    EXPECT_FALSE(log.DeleteBarlow(0));
    EXPECT_EQ(log.GetStringPool().GetCount(), 1);
    BarlowInfo barlow;
    EXPECT_FALSE(log.GetBarlowInfoAt(0, barlow));
    EXPECT_EQ(barlow.power, 0.0f);
}

TEST(ObservingLog, DeletingASiteKeepsTheRefsOfItsObservations) {
    CObservingLog log;
    ASSERT_TRUE(log.AddSite("Dark site", 45.5, -7.25, 1200, "Bortle 2"));
    ObservationRecord record = Named("M 13", 4);
    record.site = 0;
    log.AddObservation(record);
    ASSERT_TRUE(log.DeleteSite(0));
    EXPECT_FALSE(log.DeleteSite(0));

    ObservationRecord stored;
    ASSERT_TRUE(log.GetObservationAt(0, stored));
    EXPECT_EQ(stored.site, 0);
    SiteInfo site;
    EXPECT_FALSE(log.GetSiteById(stored.site, site));
    EXPECT_EQ(site.name, "");
    EXPECT_EQ(site.latitude, 0.0);
    EXPECT_EQ(site.longitude, 0.0);
    EXPECT_EQ(log.GetStringPool().GetCount(), 0);
}

TEST(ObservingLog, ObservationsKeepTheCaseInsensitiveNameOrder) {
    CObservingLog log;
    for (const char* name : {"NGC 224", "M 31", "M 31", "m 31", "IC 434", "\xC9toile"}) {
        ObservationRecord record = Named(name);
        log.AddObservation(record);
    }
    // Equal names stay in the order they were added (ids 1, 2, 3).
    EXPECT_EQ(ObservationIds(log), (std::vector<int32_t>{4, 1, 2, 3, 0, 5}));
    const int found = log.FindObservationByName("M 31");
    EXPECT_GE(found, 1);
    EXPECT_LE(found, 3);
    EXPECT_EQ(log.FindObservationByName("ngc 224"), 4);
    EXPECT_EQ(log.FindObservationByName("\xE9TOILE"), 5);  // Latin-1 letters fold too
    EXPECT_EQ(log.FindObservationByName("M 32"), -1);
}

TEST(ObservingLog, NamesAreCutTo31Characters) {
    CObservingLog log;
    ObservationRecord record = Named(std::string(40, 'x'));
    log.AddObservation(record);
    ObservationRecord stored;
    ASSERT_TRUE(log.GetObservationAt(0, stored));
    EXPECT_EQ(std::string(stored.name), std::string(31, 'x'));
}

TEST(ObservingLog, DeletingAnObservationRemovesItsTextsAndFollowsTheResultSet) {
    CObservingLog log;
    for (const char* name : {"A", "B", "C", "D"}) {
        ObservationRecord record = Named(name);
        record.notes = log.GetStringPool().Add(std::string("notes ") + name);
        record.observer = log.GetStringPool().Add("JS");
        log.AddObservation(record);
    }
    log.GetQueryResults() = {{3, true}, {1, true}, {2, false}, {0, true}};
    log.SetSelectedCount(3);

    ASSERT_TRUE(log.DeleteObservation(1));
    EXPECT_FALSE(log.DeleteObservation(3));
    EXPECT_EQ(log.GetStringPool().GetCount(), 6);
    const std::vector<LogQueryResult>& results = log.GetQueryResults();
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].index, 2);
    EXPECT_EQ(results[1].index, 1);
    EXPECT_FALSE(results[1].selected);
    EXPECT_EQ(results[2].index, 0);
    EXPECT_EQ(log.GetSelectedCount(), 2);
}

TEST(ObservingLog, ARenamedObservationMovesAndTheResultSetFollows) {
    CObservingLog log;
    for (const char* name : {"A", "C", "E", "G"}) {
        ObservationRecord record = Named(name);
        log.AddObservation(record);
    }
    log.GetQueryResults() = {{0, true}, {1, true}, {3, false}};
    log.SetSelectedCount(2);

    ObservationRecord renamed = Named("F");
    renamed.id = 77;  // the stored id is kept
    EXPECT_EQ(log.ReplaceObservation(0, renamed), 2);
    EXPECT_EQ(ObservationIds(log), (std::vector<int32_t>{1, 2, 0, 3}));

    // Entry 0 removed; 1 -> 0 (below the new place); 3 -> 2 -> 3; {2, selected} appended.
    const std::vector<LogQueryResult>& results = log.GetQueryResults();
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].index, 0);
    EXPECT_EQ(results[1].index, 3);
    EXPECT_EQ(results[2].index, 2);
    EXPECT_TRUE(results[2].selected);
    EXPECT_EQ(log.GetSelectedCount(), 2);

    // A change of case only does not move the record.
    EXPECT_EQ(log.ReplaceObservation(2, Named("f")), 2);
    EXPECT_EQ(log.ReplaceObservation(9, Named("x")), -1);
}

TEST(ObservingLog, ASavedLogLeavesNothingForTheExitToWrite) {
    CObservingLog log;
    log.SetPath(MakeScratchFolder("twice") + "/Log.cdb");
    ASSERT_TRUE(log.SaveIfModified(false));
    EXPECT_FALSE(fs::exists(log.GetPath()));  // nothing changed yet

    ASSERT_TRUE(log.AddTypeEntry(kManufacturers, "Zeiss"));
    EXPECT_TRUE(log.IsModified());
    ASSERT_TRUE(log.SaveIfModified(false));
    ASSERT_TRUE(fs::exists(log.GetPath()));
    EXPECT_FALSE(log.IsModified());

    // Another program writes the file afterwards; the exit's save of a log whose changes are all
    // in the file leaves it alone.
    CObservingLog other;
    other.SetPath(log.GetPath());
    ASSERT_TRUE(other.Load());
    ASSERT_TRUE(other.AddTypeEntry(kManufacturers, "Vixen"));
    ASSERT_TRUE(other.Save());
    const std::vector<uint8_t> written = ReadFileBytes(log.GetPath());
    ASSERT_TRUE(log.SaveIfModified(true));
    EXPECT_EQ(ReadFileBytes(log.GetPath()), written);
    EXPECT_FALSE(log.IsLoaded());
    EXPECT_EQ(log.GetTypeCount(kManufacturers), 0);
}

TEST(ObservingLog, SettingsComeFromTheProfileAndTheSearchStartsAYearBack) {
    WriteProfileString("ObsLog", "dbLog", "/somewhere/My Log.cdb");
    WriteProfileInt("ObsLog", "Duration", 30);
    WriteProfileInt("ObsLog", "SiteID", 4);
    WriteProfileInt("ObsLog", "TimeOption", 1);
    WriteProfileString("ObsLog", "ObserverName", "J\xC3\xB6rg");  // UTF-8 in the profile
    // 28 February 2024 noon (the computer's own zone is UTC here): the upper date is the leap day,
    // and a year earlier there is none.
    HoldComputerClock({2024, 2, 28, 12, 34, 56});

    CObservingLog log;
    log.GetEditorDefaults().weather = "cloudy";
    log.LoadSettings();
    ReleaseComputerClock();
    EXPECT_EQ(log.GetPath(), "/somewhere/My Log.cdb");
    EXPECT_EQ(log.GetEditorDefaults().duration, 30);
    EXPECT_EQ(log.GetEditorDefaults().site, 4);
    EXPECT_EQ(log.GetEditorDefaults().seeing, 3);
    EXPECT_EQ(log.GetEditorDefaults().barlow, -1);
    EXPECT_EQ(log.GetEditorDefaults().observer, "J\xF6rg");  // Windows-1252 in memory
    EXPECT_EQ(log.GetEditorDefaults().weather, "");
    EXPECT_EQ(log.GetSearchCriteria().timeOption, 1);
    EXPECT_EQ(log.GetSearchCriteria().upperDate, (LogDateTime{2024, 2, 29, 12, 34, 56}));
    EXPECT_EQ(log.GetSearchCriteria().lowerDate, (LogDateTime{2023, 2, 28, 0, 0, 0}));
    EXPECT_EQ(log.GetSearchCriteria().type, -1);
    EXPECT_FALSE(log.GetSearchCriteria().nameFlag);

    log.GetEditorDefaults().eyepiece = 6;
    log.SaveSettings();
    EXPECT_EQ(GetProfileInt("ObsLog", "EyepieceID", -1), 6);
    EXPECT_EQ(GetProfileString("ObsLog", "ObserverName"), "J\xC3\xB6rg");
    AppProfile().DeleteSection("ObsLog");
}

TEST(ObservingLog, WithoutAStoredPathTheLogLivesInTheUserDataFolder) {
    AppProfile().DeleteSection("ObsLog");
    const std::string path = CObservingLog::DefaultPath();
    fs::remove(path);
    CObservingLog log;
    log.LoadSettings();
    EXPECT_EQ(log.GetPath(), path);
    EXPECT_NE(path.find("/Database/Log.cdb"), std::string::npos);
    // The first start finds a database there that holds what a first observation needs besides a
    // site (which the chart gives): the naked eye, no eyepiece and no Barlow lens, offered by the
    // editor, and type lists to describe new equipment with.
    ASSERT_TRUE(log.Load());
    EXPECT_EQ(log.GetObservationCount(), 0);
    EXPECT_EQ(log.GetSiteCount(), 0);
    InstrumentInfo instrument;
    EyepieceInfo eyepiece;
    BarlowInfo barlow;
    ASSERT_TRUE(log.GetInstrumentById(log.GetEditorDefaults().instrument, instrument));
    ASSERT_TRUE(log.GetEyepieceById(log.GetEditorDefaults().eyepiece, eyepiece));
    ASSERT_TRUE(log.GetBarlowById(log.GetEditorDefaults().barlow, barlow));
    EXPECT_EQ(instrument.name, "Naked eye");
    EXPECT_EQ(eyepiece.name, "None");
    EXPECT_EQ(barlow.name, "None");
    EXPECT_EQ(log.GetInstrumentCount() + log.GetEyepieceCount() + log.GetBarlowCount(), 3);
    for (int code : {kManufacturers, kInstrumentTypes, kMountTypes, kEyepieceTypes})
        EXPECT_GT(log.GetTypeCount(code), 0) << code;

    // Ids remembered from an earlier log mean nothing in a new one: the new log's go to the
    // profile at once, so that a second copy of the program started meanwhile offers them too.
    fs::remove(path);
    WriteProfileInt("ObsLog", "InstrumentID", 7);
    CObservingLog again;
    again.LoadSettings();
    EXPECT_EQ(again.GetEditorDefaults().instrument, instrument.id);
    CObservingLog second;
    second.LoadSettings();
    EXPECT_EQ(second.GetEditorDefaults().instrument, instrument.id);
    EXPECT_EQ(second.GetEditorDefaults().eyepiece, eyepiece.id);
    // A log that exists keeps what the profile remembers.
    WriteProfileInt("ObsLog", "InstrumentID", 7);
    CObservingLog existing;
    existing.LoadSettings();
    EXPECT_EQ(existing.GetEditorDefaults().instrument, 7);
    fs::remove(path);
    AppProfile().DeleteSection("ObsLog");
}

// ---- A log file that could not be read is never written over ----

TEST(ObservingLogFailedLoad, AForeignFileIsNotOverwrittenAndTheUserIsAskedOnce) {
    const std::string folder = MakeScratchFolder("foreign");
    const std::string path = folder + "/Log.cdb";
    const std::vector<uint8_t> foreign = LeBytes().raw("Not a log database at all").data;
    WriteFileBytes(path, foreign);

    CMessageRecorder messages;
    messages.Answer(MsgAnswer::No);
    CObservingLog log;
    log.SetPath(path);
    EXPECT_FALSE(log.Load());
    ObservationRecord record = Named("M 42", 6);
    log.AddObservation(record);
    EXPECT_FALSE(log.SaveIfModified(false));
    EXPECT_FALSE(log.SaveIfModified(false));
    EXPECT_FALSE(log.SaveIfModified(true));  // not cleared: the observation is kept
    EXPECT_EQ(log.GetObservationCount(), 1);
    EXPECT_EQ(ReadFileBytes(path), foreign);
    ASSERT_EQ(messages.Count(), 1u);  // told once
    EXPECT_NE(messages.Texts()[0].find("could not be read"), std::string::npos);
    EXPECT_EQ(messages.Messages()[0].buttons, MsgButtons::YesNo);
}

TEST(ObservingLogFailedLoad, TheUserMayMoveTheLogToANewFileBesideIt) {
    const std::string folder = MakeScratchFolder("foreign-yes");
    const std::string path = folder + "/Log.cdb";
    std::vector<uint8_t> cut = CObservingLog().SaveToBytes();
    cut.resize(50);  // a log cut short
    WriteFileBytes(path, cut);

    CMessageRecorder messages;
    messages.Answer(MsgAnswer::Yes);
    CObservingLog log;
    log.SetPath(path);
    EXPECT_FALSE(log.Load());
    ObservationRecord record = Named("M 42", 6);
    log.AddObservation(record);
    ASSERT_TRUE(log.SaveIfModified(false));
    EXPECT_EQ(log.GetPath(), folder + "/Log (1).cdb");
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_NE(messages.Texts()[0].find(folder + "/Log (1).cdb"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(path), cut);
    EXPECT_TRUE(log.IsLoaded());  // from now on it is the log of the new file

    CObservingLog reloaded;
    reloaded.SetPath(log.GetPath());
    ASSERT_TRUE(reloaded.Load());
    EXPECT_EQ(reloaded.GetObservationCount(), 1);
    EXPECT_EQ(messages.Count(), 1u);
}

TEST(ObservingLogFailedLoad, AMissingFileIsCreatedOnlyWhenTheUserConfirms) {
    const std::string folder = MakeScratchFolder("missing");
    for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        const std::string path = folder + (answer == MsgAnswer::Yes ? "/yes.cdb" : "/no.cdb");
        CMessageRecorder messages;
        messages.Answer(answer);
        CObservingLog log;
        log.SetPath(path);
        EXPECT_FALSE(log.Load());
        ASSERT_TRUE(log.AddSite("Field", 1, 2, 3, ""));
        EXPECT_EQ(log.SaveIfModified(false), answer == MsgAnswer::Yes);
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_NE(messages.Texts()[0].find("does not exist"), std::string::npos);
        EXPECT_EQ(fs::exists(path), answer == MsgAnswer::Yes);
        // A log saved to its new file is loaded: later changes reach the file at exit.
        EXPECT_EQ(log.IsLoaded(), answer == MsgAnswer::Yes);
    }
}

TEST(ObservingLogFailedLoad, ChangingToAnUnreadableFileKeepsTheOldLogAndSparesTheFile) {
    // The database settings switch paths: save the old file, point at the new one, load it.
    const std::string folder = MakeScratchFolder("switch");
    CObservingLog log;
    log.SetPath(folder + "/old.cdb");
    ASSERT_TRUE(log.AddSite("Old site", 1, 2, 3, ""));
    ASSERT_TRUE(log.SaveIfModified(false));
    const std::vector<uint8_t> other = LeBytes().raw("CorvexLogDB").i32(1).i32(-4).data;
    WriteFileBytes(folder + "/other.cdb", other);

    CMessageRecorder messages;
    log.SetPath(folder + "/other.cdb");
    EXPECT_FALSE(log.Load());
    EXPECT_EQ(log.GetSiteCount(), 1);  // read into a copy: the log in memory is whole
    EXPECT_FALSE(log.SaveIfModified(true));
    EXPECT_EQ(ReadFileBytes(folder + "/other.cdb"), other);
    EXPECT_EQ(log.GetSiteCount(), 1);
}

// The program's message, with the system's reason on a line of its own.
TEST(ObservingLogFailedSave, IsReportedWithTheSystemsReasonAndKeepsTheLog) {
    CMessageRecorder messages;
    CObservingLog log;
    log.SetPath(MakeScratchFolder("nosave") + "/no such folder/Log.cdb");
    ASSERT_TRUE(log.AddTypeEntry(kEyepieceTypes, "Plossl"));
    EXPECT_FALSE(log.Save());
    EXPECT_FALSE(log.SaveIfModified(true));
    EXPECT_EQ(log.GetTypeCount(kEyepieceTypes), 1);
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Texts()[0],
              "Unable to create file\n\"" + log.GetPath() + "\"\nNo such file or directory");
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);
}

TEST(ObservingLogFailedSave, ASaveReplacesTheWholeFile) {
    // A shorter log leaves nothing of a longer file behind.
    CObservingLog log;
    log.SetPath(MakeScratchFolder("replace") + "/Log.cdb");
    ASSERT_TRUE(log.AddSite(std::string(500, 's'), 0, 0, 0, ""));
    ASSERT_TRUE(log.Save());
    ASSERT_TRUE(log.DeleteSite(0));
    ASSERT_TRUE(log.Save());
    EXPECT_EQ(ReadFileBytes(log.GetPath()), log.SaveToBytes());
}
