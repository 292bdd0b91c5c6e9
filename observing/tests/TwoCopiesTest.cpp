// Two copies of the program on one profile (a user who started it twice) share the log, the notes
// and the target list files. Each copy here is its own database object over the same file, read
// at its start, changed and saved as the program does, in turn with the other. Whatever either
// copy saved must be in the file at the end.
#include "DatabaseCopies.h"
#include "Format.h"
#include "LogFixture.h"
#include "MessageRecorder.h"
#include "ObjectNotes.h"
#include "ObservingLog.h"
#include "Profile.h"
#include "TargetList.h"
#include "TestEnvironment.h"
#include "UnattendedMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

ObservationRecord Observation(const std::string& name, int32_t site = -1, int32_t instrument = -1) {
    ObservationRecord record;
    record.SetName(name);
    record.type = 8;
    record.site = site;
    record.instrument = instrument;
    record.julianDate = NextObservationTime();
    return record;
}

// A new observation as the program logs it: added, then saved at once.
void LogAndSave(CObservingLog& log, ObservationRecord record) {
    ASSERT_GE(log.AddObservation(record), 0);
    ASSERT_TRUE(log.SaveIfModified(false));
}

// The log as the file now holds it.
void ReadBack(const std::string& path, CObservingLog& log) {
    log.SetPath(path);
    ASSERT_TRUE(log.Load());
}

}  // namespace

TEST(TwoCopiesOfTheLog, EachCopysObservationsAreKeptUpToTheExit) {
    // The log as a new observer's first start made it; both copies read it at their start.
    const std::string path = MakeScratchFolder("two-logs") + "/Log.cdb";
    {
        CObservingLog first;
        first.SetPath(path);
        first.AddFirstEntries();
        ASSERT_TRUE(first.Save());
    }
    CObservingLog a, b;
    ReadBack(path, a);
    ReadBack(path, b);

    // A logs Mizar and Vega at its own new site; B, which has not seen them, logs Deneb at a site
    // of its own, which took the same site id in B as A's site did in A.
    const int32_t siteA = a.AddPlaceSite(48.0, -11.0, 500);
    LogAndSave(a, Observation("Mizar", siteA));
    LogAndSave(a, Observation("Vega", siteA));
    const int32_t siteB = b.AddPlaceSite(51.5, 0.1, 20);
    ASSERT_EQ(siteB, siteA);
    LogAndSave(b, Observation("Deneb", siteB));
    // B now shows A's observations too.
    EXPECT_EQ(ObservationNames(b), (std::vector<std::string>{"Deneb", "Mizar", "Vega"}));
    EXPECT_FALSE(b.IsModified());

    // Both close, A first and then B, each with the exit's save.
    ASSERT_TRUE(a.SaveIfModified(true));
    ASSERT_TRUE(b.SaveIfModified(true));

    CObservingLog file;
    ReadBack(path, file);
    EXPECT_EQ(ObservationNames(file), (std::vector<std::string>{"Deneb", "Mizar", "Vega"}));
    std::vector<int32_t> ids;
    for (const ObservationRecord& record : file.GetObservations().records)
        ids.push_back(record.id);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "observation ids repeat";
    // Each observation keeps its own site, although both sites had one id in their copies.
    ASSERT_EQ(file.GetSiteCount(), 2);
    SiteInfo mizarSite, denebSite;
    ASSERT_TRUE(file.GetSiteById(FindObservation(file, "Mizar")->site, mizarSite));
    ASSERT_TRUE(file.GetSiteById(FindObservation(file, "Deneb")->site, denebSite));
    EXPECT_DOUBLE_EQ(mizarSite.latitude, 48.0);
    EXPECT_DOUBLE_EQ(denebSite.latitude, 51.5);
}

TEST(TwoCopiesOfTheLog, AddedEditedAndDeletedRecordsOfBothCopiesMeet) {
    LogFixture fixture;
    fixture.sites = {{"Garden", 51, 0, 10}};
    fixture.observations = {{"M 31", 1, 2451545.0, 0}, {"M 42", 6, 2451545.0, 0}, {"M 57", 5, 2451545.0, 0}};
    CObservingLog a, b;
    fixture.Load(a, "two-logs-edits");
    const std::string path = a.GetPath();
    ReadBack(path, b);

    // A deletes M 42 and M 57, renames the site and adds an eyepiece of a new maker.
    ASSERT_TRUE(a.DeleteObservation(a.FindObservationByName("M 42")));
    ASSERT_TRUE(a.DeleteObservation(a.FindObservationByName("M 57")));
    ASSERT_TRUE(a.EditSite(0, "Back garden", 51, 0, 10, ""));
    ASSERT_TRUE(a.AddTypeEntry(kManufacturers, "Tele Vue"));
    ASSERT_TRUE(a.AddEyepiece("Nagler 13", 0, -1, 13, 82, 1.25f, ""));
    ASSERT_TRUE(a.SaveIfModified(false));

    // B, unaware, writes notes to M 57, adds the same maker as A and one of its own (which took
    // the id of A's maker) with an instrument of it, and logs M 13 with that instrument, which the
    // editor then remembers.
    ObservationRecord m57;
    ASSERT_TRUE(b.GetObservationAt(b.FindObservationByName("M 57"), m57));
    m57.notes = b.GetStringPool().Add("Ring clearly elongated");
    ASSERT_GE(b.ReplaceObservation(b.FindObservationByName("M 57"), m57), 0);
    ASSERT_TRUE(b.AddTypeEntry(kManufacturers, "Tele Vue"));
    ASSERT_TRUE(b.AddTypeEntry(kManufacturers, "Zeiss"));
    ASSERT_TRUE(b.AddInstrument("Telementor", 1, -1, -1, 63, 13.3f, ""));
    b.GetEditorDefaults().instrument = 0;
    ObservationRecord m13 = Observation("M 13", 0, 0);
    ASSERT_GE(b.AddObservation(m13), 0);
    // B lists every observation it holds, as its results window would, and saves.
    b.QueryByName("", true);
    ASSERT_TRUE(b.SaveIfModified(false));

    CObservingLog file;
    ReadBack(path, file);
    // A's deletion of M 42 holds; B's edit brings back M 57, which A had deleted.
    EXPECT_EQ(ObservationNames(file), (std::vector<std::string>{"M 13", "M 31", "M 57"}));
    EXPECT_EQ(file.GetText(FindObservation(file, "M 57")->notes), "Ring clearly elongated");
    SiteInfo site;
    ASSERT_TRUE(file.GetSiteById(0, site));
    EXPECT_EQ(site.name, "Back garden");
    // Both makers, the one both copies added once, each with its own equipment.
    EXPECT_EQ(file.GetTypeCount(kManufacturers), 2);
    EyepieceInfo eyepiece;
    ASSERT_TRUE(file.GetEyepieceInfoAt(0, eyepiece));
    EXPECT_EQ(file.GetTypeName(kManufacturers, eyepiece.manufacturer), "Tele Vue");
    InstrumentInfo instrument;
    ASSERT_TRUE(file.GetInstrumentInfoAt(0, instrument));
    EXPECT_EQ(file.GetTypeName(kManufacturers, instrument.manufacturer), "Zeiss");
    InstrumentInfo usedForM13;
    ASSERT_TRUE(file.GetInstrumentById(FindObservation(file, "M 13")->instrument, usedForM13));
    EXPECT_EQ(usedForM13.name, "Telementor");
    // B holds what the file holds; its editor and its results still mean the same records.
    EXPECT_EQ(ObservationNames(b), ObservationNames(file));
    EXPECT_EQ(b.GetEditorDefaults().instrument, instrument.id);
    std::vector<std::string> results;
    for (const LogQueryResult& result : b.GetQueryResults())
        results.emplace_back(b.GetObservations().records[static_cast<size_t>(result.index)].name);
    std::sort(results.begin(), results.end());
    EXPECT_EQ(results, (std::vector<std::string>{"M 13", "M 31", "M 57"})) << "M 42 is gone";
    EXPECT_EQ(b.GetSelectedCount(), 3);
}

TEST(TwoCopiesOfTheNotes, EachCopysNotesAreKept) {
    const std::string path = MakeScratchFolder("two-notes") + "/Notes.cdb";
    {
        CObjectNotes first;
        first.SetPath(path);
        ASSERT_TRUE(first.Save());  // a missing file is created without a question when none failed
    }
    CObjectNotes base;
    base.SetPath(path);
    ASSERT_TRUE(base.Load());
    ASSERT_TRUE(base.AddNote("M 1", 1, "Crab"));
    ASSERT_TRUE(base.AddNote("M 57", 5, "Ring"));
    ASSERT_TRUE(base.Save());

    CObjectNotes a, b;
    a.SetPath(path);
    b.SetPath(path);
    ASSERT_TRUE(a.Load());
    ASSERT_TRUE(b.Load());
    ASSERT_TRUE(a.AddNote("M 31", 1, "Andromeda"));
    ASSERT_TRUE(a.EditNote("M 57", 5, "Ring, central star seen"));
    ASSERT_TRUE(a.SaveIfModified(false));
    ASSERT_TRUE(b.AddNote("M 42", 6, "Trapezium"));
    ASSERT_TRUE(b.DeleteNote("M 1", 1));
    ASSERT_TRUE(b.SaveIfModified(false));
    // At the exit neither holds changes that are not in the file.
    ASSERT_TRUE(a.SaveIfModified(true));
    ASSERT_TRUE(b.SaveIfModified(true));

    CObjectNotes file;
    file.SetPath(path);
    ASSERT_TRUE(file.Load());
    std::map<std::string, std::string> notes;
    for (const NoteEntry& entry : file.GetEntries())
        notes[entry.key] = file.GetText(entry.text) ? file.GetText(entry.text) : "";
    EXPECT_EQ(notes,
              (std::map<std::string, std::string>{
                  {"M 31_1", "Andromeda"}, {"M 42_6", "Trapezium"}, {"M 57_5", "Ring, central star seen"}}));
}

TEST(TwoCopiesOfTheTargetList, EachCopysEntriesAreKept) {
    const std::string path = MakeScratchFolder("two-lists") + "/Planets.tgl";
    const std::string empty = "Planets\r\n";
    WriteFileBytes(path, std::vector<uint8_t>(empty.begin(), empty.end()));

    // Two copies with the same list, each adding objects from its chart as the object menu does:
    // add, then save.
    WriteProfileString("TargetList", "Path", path);
    CTargetList a, b;
    a.LoadSettings();
    b.LoadSettings();
    CMessageRecorder messages;
    const auto addAndSave = [](CTargetList& list, const std::string& name) {
        ASSERT_TRUE(list.Add(name, 9999, false, true));
        ASSERT_TRUE(list.Save(true));
    };
    addAndSave(a, "Saturn");
    addAndSave(b, "Mars");
    addAndSave(a, "Neptune");
    ASSERT_TRUE(b.MarkObserved("Mars", 9999, 12, 3, 2025, true));
    ASSERT_TRUE(b.Save(true));
    ASSERT_TRUE(a.OnAppClose());
    ASSERT_TRUE(b.OnAppClose());

    CTargetList file;
    file.LoadSettings();
    ASSERT_TRUE(file.Load());
    std::vector<std::string> names;
    for (const TargetListEntry& entry : file.GetEntries())
        names.push_back(entry.name + (entry.observed ? " observed" : ""));
    EXPECT_EQ(names, (std::vector<std::string>{"Saturn", "Mars observed", "Neptune"}));
    EXPECT_EQ(file.GetTitle(), "Planets");
    // A shows B's Mars from its second save on.
    EXPECT_EQ(a.GetEntries().size(), 3u);
    EXPECT_EQ(messages.Count(), 0u);
    AppProfile().DeleteSection("TargetList");
}

namespace {

// The file holds Deneb and Vega, as both copies read it at their start.
const DatabaseStart kStars{{"Deneb", "Vega"}, 8};

struct EditAgainstDelete {
    const SharedDatabase* database;
    bool deleterSavesFirst;  // A, which deletes Vega, saves before B
    bool editedObject;       // B edits Vega (true) or Deneb (false)
};

// Each database, with Vega or another record edited, saved in either order.
std::vector<EditAgainstDelete> EditAgainstDeleteCases() {
    std::vector<EditAgainstDelete> cases;
    for (const SharedDatabase* database : {&kSharedLog, &kSharedNotes, &kSharedTargetList})
        for (const bool editedObject : {true, false})
            for (const bool deleterSavesFirst : {true, false})
                cases.push_back({database, deleterSavesFirst, editedObject});
    return cases;
}

void PrintTo(const EditAgainstDelete& c, std::ostream* out) {
    *out << c.database->name << (c.editedObject ? ", Vega edited" : ", Deneb edited")
         << (c.deleterSavesFirst ? ", deleter saves first" : ", editor saves first");
}

class TwoCopiesEditAgainstDelete : public ::testing::TestWithParam<EditAgainstDelete> {};

}  // namespace

// Copy A deletes Vega's record; copy B, which has not seen that, edits Vega's record or another.
// Whichever saves first, an edit of the record the other copy deleted keeps it, as edited; a
// record that nobody edited stays deleted.
TEST_P(TwoCopiesEditAgainstDelete, AnEditedRecordOutlivesItsDeletionInEitherOrder) {
    const EditAgainstDelete& c = GetParam();
    const std::string path = c.database->create("edit-against-delete", kStars);
    const auto a = c.database->open(path, kStars);
    const auto b = c.database->open(path, kStars);
    const std::string edited = c.editedObject ? "Vega" : "Deneb";
    const std::string asRead = a->Record(edited);
    a->Delete("Vega");
    b->Edit(edited);
    const std::string asEdited = b->Record(edited);
    ASSERT_NE(asEdited, asRead);

    if (c.deleterSavesFirst) {
        a->Save();
        b->Save();
    } else {
        b->Save();
        a->Save();
    }

    const auto file = c.database->open(path, kStars);
    EXPECT_EQ(file->Record(edited), asEdited);
    if (!c.editedObject) {
        EXPECT_EQ(file->Record("Vega"), "absent");
    }
    // The copy that saved last took the other's changes in and shows what the file holds.
    const DatabaseCopy& last = c.deleterSavesFirst ? *b : *a;
    EXPECT_EQ(last.Record("Vega"), file->Record("Vega"));
}

INSTANTIATE_TEST_SUITE_P(EachDatabaseAndOrder, TwoCopiesEditAgainstDelete,
                         ::testing::ValuesIn(EditAgainstDeleteCases()),
                         [](const ::testing::TestParamInfo<EditAgainstDelete>& info) {
                             return std::string(info.param.database->name) +
                                    (info.param.editedObject ? "_VegaEdited" : "_OtherEdited") +
                                    (info.param.deleterSavesFirst ? "_DeleterSavesFirst"
                                                                  : "_EditorSavesFirst");
                         });

namespace {

// How the shared file leaves its place between two saves.
struct Departure {
    const char* name;
    void (*leave)(const std::string& path);
};

const Departure kDepartures[] = {
    {"Deleted", [](const std::string& path) { ASSERT_TRUE(fs::remove(path)); }},
    // As a file manager moves it to the trash: to another folder.
    {"MovedAway",
     [](const std::string& path) {
         const fs::path trash = fs::path(path).parent_path() / "Trash";
         fs::create_directories(trash);
         fs::rename(path, trash / fs::path(path).filename());
     }},
};

struct MadeAgainCase {
    const SharedDatabase* database;
    const Departure* departure;
};

std::vector<MadeAgainCase> MadeAgainCases() {
    std::vector<MadeAgainCase> cases;
    for (const SharedDatabase* database : {&kSharedLog, &kSharedNotes, &kSharedTargetList})
        for (const Departure& departure : kDepartures)
            cases.push_back({database, &departure});
    return cases;
}

void PrintTo(const MadeAgainCase& c, std::ostream* out) {
    *out << c.database->name << ", " << c.departure->name;
}

class TwoCopiesFileMadeAgain : public ::testing::TestWithParam<MadeAgainCase> {};

}  // namespace

// B adds Altair and saves; the file leaves its place; A, which never saw Altair, adds Albireo and
// saves, which makes the file again from what A holds (in the log, Albireo takes the id Altair has
// in B); B adds Mizar and saves. The file A made is no later state of the one B saved: Altair was
// deleted by nobody, and stays, in the file and in B, once. No message is shown: nothing failed.
TEST_P(TwoCopiesFileMadeAgain, NothingThatNoCopyDeletedIsLost) {
    const MadeAgainCase& c = GetParam();
    const std::string path = c.database->create("made-again", kStars);
    const auto a = c.database->open(path, kStars);
    const auto b = c.database->open(path, kStars);
    CMessageRecorder messages;

    b->Add("Altair");
    b->Save();
    c.departure->leave(path);
    a->Add("Albireo");
    a->Save();
    ASSERT_EQ(c.database->open(path, kStars)->Objects(),
              (std::vector<std::string>{"Albireo", "Deneb", "Vega"}))
        << "A did not make the file again";
    b->Add("Mizar");
    b->Save();

    const std::vector<std::string> all{"Albireo", "Altair", "Deneb", "Mizar", "Vega"};
    EXPECT_EQ(c.database->open(path, kStars)->Objects(), all);
    EXPECT_EQ(b->Objects(), all);
    // A takes B's records in at its next save as from any file another copy wrote.
    a->Add("Polaris");
    a->Save();
    EXPECT_EQ(c.database->open(path, kStars)->Objects(),
              (std::vector<std::string>{"Albireo", "Altair", "Deneb", "Mizar", "Polaris", "Vega"}));
    EXPECT_EQ(messages.Count(), 0u);
}

// The same, but A edits Deneb's record before its save makes the file again. A note or a target
// both copies hold is the same object's, merged as ever: A's edit stays, as B did not change it.
// In the log, A's Deneb is surely B's record (an observation of the same time under the same id):
// one record, as A edited it.
TEST_P(TwoCopiesFileMadeAgain, AnEditOfTheCopyThatMadeItAgainStays) {
    const MadeAgainCase& c = GetParam();
    const std::string path = c.database->create("made-again-edit", kStars);
    const auto a = c.database->open(path, kStars);
    const auto b = c.database->open(path, kStars);

    b->Add("Altair");
    b->Save();
    c.departure->leave(path);
    a->Edit("Deneb");
    const std::string asEdited = a->Record("Deneb");
    a->Save();
    b->Add("Mizar");
    b->Save();

    const auto file = c.database->open(path, kStars);
    EXPECT_EQ(file->Record("Deneb"), asEdited);
    const std::vector<std::string> objects = file->Objects();
    EXPECT_EQ(std::count(objects.begin(), objects.end(), "Deneb"), 1);
    EXPECT_EQ(std::count(objects.begin(), objects.end(), "Altair"), 1);
}

INSTANTIATE_TEST_SUITE_P(EachDatabaseAndDeparture, TwoCopiesFileMadeAgain,
                         ::testing::ValuesIn(MadeAgainCases()),
                         [](const ::testing::TestParamInfo<MadeAgainCase>& info) {
                             return std::string(info.param.database->name) + "_" + info.param.departure->name;
                         });

// The log at the default place is deleted while A runs; B starts, which makes it again with the
// first entries, and logs M 42; A, which had logged M 13 there, logs M 15. Every observation is in
// the file, and the first entries, which both logs hold alike, are there once.
TEST(TwoCopiesOfTheLog, ALogMadeAgainAtAnotherCopysStartKeepsEveryObservationAndNoEntryTwice) {
    const std::string path = CObservingLog::DefaultPath();
    fs::remove(path);
    CObservingLog a, b;
    a.LoadSettings();
    ASSERT_TRUE(a.AtDefaultPlace());
    ASSERT_TRUE(a.Load());
    LogAndSave(a, Observation("M 13"));
    ASSERT_TRUE(fs::remove(path));

    b.LoadSettings();
    ASSERT_TRUE(b.Load());
    LogAndSave(b, Observation("M 42"));
    LogAndSave(a, Observation("M 15"));

    CObservingLog file;
    ReadBack(path, file);
    EXPECT_EQ(ObservationNames(file), (std::vector<std::string>{"M 13", "M 15", "M 42"}));
    EXPECT_EQ(ObservationNames(a), ObservationNames(file));
    CObservingLog first;
    first.AddFirstEntries();
    for (int code : {kManufacturers, kInstrumentTypes, kMountTypes, kEyepieceTypes})
        EXPECT_EQ(file.GetTypeCount(code), first.GetTypeCount(code)) << "type list " << code;
    EXPECT_EQ(file.GetInstrumentCount(), first.GetInstrumentCount());
    EXPECT_EQ(file.GetEyepieceCount(), first.GetEyepieceCount());
    EXPECT_EQ(file.GetBarlowCount(), first.GetBarlowCount());
}

namespace {

// A table of equipment or sites: how a copy adds the same record to it, and its size.
struct EquipmentTable {
    const char* name;
    void (*add)(CObservingLog& log);
    int (*count)(const CObservingLog& log);
};

const EquipmentTable kEyepieces{
    "Eyepieces",
    [](CObservingLog& log) { ASSERT_TRUE(log.AddEyepiece("Ploessl 25", -1, -1, 25, 52, 1.25f, "")); },
    [](const CObservingLog& log) { return log.GetEyepieceCount(); }};
const EquipmentTable kInstruments{
    "Instruments",
    [](CObservingLog& log) { ASSERT_TRUE(log.AddInstrument("Dobson 8", -1, -1, -1, 200, 6, "")); },
    [](const CObservingLog& log) { return log.GetInstrumentCount(); }};
const EquipmentTable kSites{
    "Sites", [](CObservingLog& log) { ASSERT_TRUE(log.AddSite("Star party field", 45.5, -7.25, 1200, "")); },
    [](const CObservingLog& log) { return log.GetSiteCount(); }};

struct AddedInBothCopies {
    const EquipmentTable* table;
    int addedHere;   // identical records the saving copy added
    int addedThere;  // the same record, as many times, added and saved by the other copy first
    int expectedNew;
};

void PrintTo(const AddedInBothCopies& c, std::ostream* out) {
    *out << c.table->name << ", " << c.addedHere << " added here, " << c.addedThere << " there";
}

class TwoCopiesAddTheSameRecord : public ::testing::TestWithParam<AddedInBothCopies> {};

}  // namespace

// A record the other copy added just the same stands for one record of this copy, never two;
// records added in one copy are never taken for one another.
TEST_P(TwoCopiesAddTheSameRecord, EachRecordOfTheOtherCopyStandsForOneOfOurs) {
    const AddedInBothCopies& c = GetParam();
    LogFixture fixture;
    fixture.eyepieces = {{"Kellner 10", -1, -1, 10, 40, 1.25f}};
    fixture.instruments = {{"Refractor 80", -1, -1, -1, 80, 7.5f}};
    fixture.sites = {{"Garden", 51, 0, 10}};
    fixture.observations = {{"M 31", 1}};
    CObservingLog a, b;
    fixture.Load(a, "two-logs-twins");
    const std::string path = a.GetPath();
    ReadBack(path, b);
    const int before = c.table->count(a);

    // B saves first, with the records it added or, without any, an observation.
    for (int i = 0; i < c.addedThere; ++i)
        c.table->add(b);
    if (c.addedThere == 0) {
        ObservationRecord m13 = Observation("M 13");
        ASSERT_GE(b.AddObservation(m13), 0);
    }
    ASSERT_TRUE(b.SaveIfModified(false));
    for (int i = 0; i < c.addedHere; ++i)
        c.table->add(a);
    ASSERT_TRUE(a.SaveIfModified(false));

    CObservingLog file;
    ReadBack(path, file);
    EXPECT_EQ(c.table->count(file), before + c.expectedNew);
    EXPECT_EQ(c.table->count(a), c.table->count(file));
}

INSTANTIATE_TEST_SUITE_P(
    EquipmentAndSites, TwoCopiesAddTheSameRecord,
    ::testing::Values(AddedInBothCopies{&kEyepieces, 2, 0, 2}, AddedInBothCopies{&kEyepieces, 2, 1, 2},
                      AddedInBothCopies{&kEyepieces, 1, 1, 1}, AddedInBothCopies{&kSites, 2, 0, 2},
                      AddedInBothCopies{&kSites, 2, 1, 2}, AddedInBothCopies{&kSites, 1, 1, 1},
                      AddedInBothCopies{&kInstruments, 2, 0, 2}, AddedInBothCopies{&kInstruments, 2, 1, 2},
                      AddedInBothCopies{&kInstruments, 1, 1, 1}),
    [](const ::testing::TestParamInfo<AddedInBothCopies>& info) {
        return StrFormat("%s_%dHere_%dThere", info.param.table->name, info.param.addedHere,
                         info.param.addedThere);
    });

namespace {

const char* const kTableNames[] = {"Manufacturers", "InstrumentTypes", "MountTypes",
                                   "EyepieceTypes", "Eyepieces",       "Barlows",
                                   "Instruments",   "Sites",           "Observations"};

}  // namespace

void PrintTo(const LogRecordBack& back, std::ostream* out) {
    *out << kTableNames[static_cast<int>(back.table)] << " " << back.id
         << (back.inUse ? " in use" : " changed");
}

namespace {

// A log in which each referenced table holds two records: the first in use by M 31's
// observation or by the first eyepiece, Barlow lens and instrument, the second in use by
// nothing yet but the second instrument, which is of the second maker, type and mount.
LogFixture ReferencesFixture() {
    LogFixture f;
    f.manufacturers = {"Orion", "Vixen"};
    f.instrumentTypes = {"Reflector", "Refractor"};
    f.mountTypes = {"Dobsonian", "Equatorial"};
    f.eyepieceTypes = {"Plossl", "Nagler"};
    f.eyepieces = {{"Plossl 25", 0, 0, 25, 52, 1.25f}, {"Nagler 13", -1, -1, 13, 82, 1.25f}};
    f.barlows = {{"Barlow 2x", 0, 2}, {"Barlow 3x", -1, 3}};
    f.instruments = {{"Dobson 8", 0, 0, 0, 200, 6}, {"Refractor 80", 1, 1, 1, 80, 7.5f}};
    f.sites = {{"Garden", 51, 0, 10}, {"Hill", 52, 1, 300}};
    f.observations = {{"M 31", 1, 2451545.0, 0, 0, 0, 0}};
    return f;
}

// A table that records of another refer to: how the other copy makes a new record refer to a
// record of it (an observation made there, equipment of that maker), and the name that new
// record's ref leads to in a log ("" when it leads nowhere).
struct ReferencedTable {
    const char* name;
    LogRecordTable table;
    bool (*remove)(CObservingLog& log, int32_t id);
    void (*refer)(CObservingLog& log, int32_t id);
    std::string (*referred)(const CObservingLog& log);
    bool (*holds)(const CObservingLog& log, int32_t id);
};

// The new observation, M 13, made at a site or with equipment.
void LogM13(CObservingLog& log, int32_t site, int32_t instrument, int32_t eyepiece, int32_t barlow) {
    ObservationRecord m13 = Observation("M 13", site, instrument);
    m13.eyepiece = eyepiece;
    m13.barlow = barlow;
    ASSERT_GE(log.AddObservation(m13), 0);
}

const ObservationRecord& M13(const CObservingLog& log) {
    static const ObservationRecord none;
    const ObservationRecord* record = FindObservation(log, "M 13");
    return record ? *record : none;
}

// The new equipment: an eyepiece or an instrument named "New".
const EyepieceRecord& NewEyepiece(const CObservingLog& log) {
    static const EyepieceRecord none;
    for (const EyepieceRecord& record : log.GetEyepieces().records)
        if (log.GetText(record.name) == "New") return record;
    return none;
}

const InstrumentRecord& NewInstrument(const CObservingLog& log) {
    static const InstrumentRecord none;
    for (const InstrumentRecord& record : log.GetInstruments().records)
        if (log.GetText(record.name) == "New") return record;
    return none;
}

const ReferencedTable kReferencedTables[] = {
    {"Sites", LogRecordTable::Sites, [](CObservingLog& log, int32_t id) { return log.DeleteSite(id); },
     [](CObservingLog& log, int32_t id) { LogM13(log, id, -1, -1, -1); },
     [](const CObservingLog& log) {
         SiteInfo info;
         log.GetSiteById(M13(log).site, info);
         return info.name;
     },
     [](const CObservingLog& log, int32_t id) { return log.FindSite(id) >= 0; }},
    {"Instruments", LogRecordTable::Instruments,
     [](CObservingLog& log, int32_t id) { return log.DeleteInstrument(id); },
     [](CObservingLog& log, int32_t id) { LogM13(log, -1, id, -1, -1); },
     [](const CObservingLog& log) {
         InstrumentInfo info;
         log.GetInstrumentById(M13(log).instrument, info);
         return info.name;
     },
     [](const CObservingLog& log, int32_t id) { return log.FindInstrument(id) >= 0; }},
    {"Eyepieces", LogRecordTable::Eyepieces,
     [](CObservingLog& log, int32_t id) { return log.DeleteEyepiece(id); },
     [](CObservingLog& log, int32_t id) { LogM13(log, -1, -1, id, -1); },
     [](const CObservingLog& log) {
         EyepieceInfo info;
         log.GetEyepieceById(M13(log).eyepiece, info);
         return info.name;
     },
     [](const CObservingLog& log, int32_t id) { return log.FindEyepiece(id) >= 0; }},
    {"Barlows", LogRecordTable::Barlows, [](CObservingLog& log, int32_t id) { return log.DeleteBarlow(id); },
     [](CObservingLog& log, int32_t id) { LogM13(log, -1, -1, -1, id); },
     [](const CObservingLog& log) {
         BarlowInfo info;
         log.GetBarlowById(M13(log).barlow, info);
         return info.name;
     },
     [](const CObservingLog& log, int32_t id) { return log.FindBarlow(id) >= 0; }},
    {"Manufacturers", LogRecordTable::Manufacturers,
     [](CObservingLog& log, int32_t id) { return log.DeleteTypeEntry(kManufacturers, id); },
     [](CObservingLog& log, int32_t id) { ASSERT_TRUE(log.AddEyepiece("New", id, -1, 9, 60, 1.25f, "")); },
     [](const CObservingLog& log) { return log.GetTypeName(kManufacturers, NewEyepiece(log).manufacturer); },
     [](const CObservingLog& log, int32_t id) { return log.FindTypeEntry(kManufacturers, id) >= 0; }},
    {"InstrumentTypes", LogRecordTable::InstrumentTypes,
     [](CObservingLog& log, int32_t id) { return log.DeleteTypeEntry(kInstrumentTypes, id); },
     [](CObservingLog& log, int32_t id) { ASSERT_TRUE(log.AddInstrument("New", -1, id, -1, 90, 11, "")); },
     [](const CObservingLog& log) {
         return log.GetTypeName(kInstrumentTypes, NewInstrument(log).instrumentType);
     },
     [](const CObservingLog& log, int32_t id) { return log.FindTypeEntry(kInstrumentTypes, id) >= 0; }},
    {"MountTypes", LogRecordTable::MountTypes,
     [](CObservingLog& log, int32_t id) { return log.DeleteTypeEntry(kMountTypes, id); },
     [](CObservingLog& log, int32_t id) { ASSERT_TRUE(log.AddInstrument("New", -1, -1, id, 90, 11, "")); },
     [](const CObservingLog& log) { return log.GetTypeName(kMountTypes, NewInstrument(log).mountType); },
     [](const CObservingLog& log, int32_t id) { return log.FindTypeEntry(kMountTypes, id) >= 0; }},
    {"EyepieceTypes", LogRecordTable::EyepieceTypes,
     [](CObservingLog& log, int32_t id) { return log.DeleteTypeEntry(kEyepieceTypes, id); },
     [](CObservingLog& log, int32_t id) { ASSERT_TRUE(log.AddEyepiece("New", -1, id, 9, 60, 1.25f, "")); },
     [](const CObservingLog& log) { return log.GetTypeName(kEyepieceTypes, NewEyepiece(log).eyepieceType); },
     [](const CObservingLog& log, int32_t id) { return log.FindTypeEntry(kEyepieceTypes, id) >= 0; }},
};

// The names of the second records, which the other copy comes to use.
std::string SecondRecordName(LogRecordTable table) {
    switch (table) {
        case LogRecordTable::Sites:
            return "Hill";
        case LogRecordTable::Instruments:
            return "Refractor 80";
        case LogRecordTable::Eyepieces:
            return "Nagler 13";
        case LogRecordTable::Barlows:
            return "Barlow 3x";
        case LogRecordTable::Manufacturers:
            return "Vixen";
        case LogRecordTable::InstrumentTypes:
            return "Refractor";
        case LogRecordTable::MountTypes:
            return "Equatorial";
        default:
            return "Nagler";
    }
}

struct DeleteAgainstReference {
    const ReferencedTable* table;
    bool deleterSavesFirst;  // A, which deletes both records, saves before B
};

std::vector<DeleteAgainstReference> DeleteAgainstReferenceCases() {
    std::vector<DeleteAgainstReference> cases;
    for (const ReferencedTable& table : kReferencedTables)
        for (const bool deleterSavesFirst : {true, false})
            cases.push_back({&table, deleterSavesFirst});
    return cases;
}

void PrintTo(const DeleteAgainstReference& c, std::ostream* out) {
    *out << c.table->name << (c.deleterSavesFirst ? ", deleter saves first" : ", referrer saves first");
}

class TwoCopiesDeleteAgainstReference : public ::testing::TestWithParam<DeleteAgainstReference> {};

}  // namespace

// Copy A deletes both records of a table; copy B, which has not seen that, makes a new record
// refer to the second. Whichever saves first, the second record outlives its deletion, so that
// B's record keeps its site, equipment or type; the first, which only records A knew of refer
// to, stays deleted. A, which deleted it, is told once that it came back and why.
TEST_P(TwoCopiesDeleteAgainstReference, ARecordTheOtherCopyUsesOutlivesItsDeletion) {
    const DeleteAgainstReference& c = GetParam();
    const ReferencedTable& table = *c.table;
    LogFixture fixture = ReferencesFixture();
    CObservingLog a, b;
    fixture.Load(a, "delete-against-reference");
    const std::string path = a.GetPath();
    ReadBack(path, b);
    const std::string second = SecondRecordName(table.table);

    ASSERT_TRUE(table.remove(a, 0));
    ASSERT_TRUE(table.remove(a, 1));
    table.refer(b, 1);
    ASSERT_EQ(table.referred(b), second);
    if (c.deleterSavesFirst) {
        ASSERT_TRUE(a.SaveIfModified(false));
        ASSERT_TRUE(b.SaveIfModified(false));
        // A sees the file again at its next save.
        ObservationRecord m92 = Observation("M 92");
        LogAndSave(a, m92);
    } else {
        ASSERT_TRUE(b.SaveIfModified(false));
        ASSERT_TRUE(a.SaveIfModified(false));
    }

    CObservingLog file;
    ReadBack(path, file);
    EXPECT_EQ(table.referred(file), second);
    EXPECT_TRUE(table.holds(file, 1));
    EXPECT_FALSE(table.holds(file, 0)) << "nothing new refers to the first record";
    // Both copies hold what the file holds.
    EXPECT_EQ(table.referred(a), second);
    EXPECT_TRUE(table.holds(a, 1));
    EXPECT_FALSE(table.holds(a, 0));
    EXPECT_EQ(a.TakeRecordsBack(table.table), (std::vector<LogRecordBack>{{table.table, 1, true}}));
    EXPECT_TRUE(a.TakeRecordsBack(table.table).empty()) << "told once";
    EXPECT_TRUE(b.TakeRecordsBack(table.table).empty()) << "B deleted nothing";
}

INSTANTIATE_TEST_SUITE_P(EachReferencedTableAndOrder, TwoCopiesDeleteAgainstReference,
                         ::testing::ValuesIn(DeleteAgainstReferenceCases()),
                         [](const ::testing::TestParamInfo<DeleteAgainstReference>& info) {
                             return std::string(info.param.table->name) + (info.param.deleterSavesFirst
                                                                               ? "_DeleterSavesFirst"
                                                                               : "_ReferrerSavesFirst");
                         });

// A site added here and deleted again before any save took it to the file was never the file's:
// the other copy may give its id to a site of its own, which is new, not a site that came back.
TEST(TwoCopiesDeletedHere, ARecordAddedAndDeletedBeforeItsSaveIsNotToldAsBack) {
    CObservingLog a, b;
    ReferencesFixture().Load(a, "added-and-deleted-here");
    const std::string path = a.GetPath();
    ReadBack(path, b);

    ASSERT_TRUE(a.AddSite("Car park", 50, 2, 20, ""));
    SiteRecord added;
    ASSERT_TRUE(a.GetSiteAt(a.GetSiteCount() - 1, added));
    ASSERT_TRUE(a.DeleteSite(added.id));
    ASSERT_TRUE(b.AddSite("Observatory", 48, 3, 400, ""));
    SiteRecord theirs;
    ASSERT_TRUE(b.GetSiteAt(b.GetSiteCount() - 1, theirs));
    ASSERT_EQ(theirs.id, added.id) << "both copies gave out the same new id";
    ASSERT_TRUE(b.SaveIfModified(false));
    LogAndSave(a, Observation("M 92"));

    EXPECT_EQ(a.GetSiteCount(), 3);
    EXPECT_TRUE(a.TakeRecordsBack(LogRecordTable::Sites).empty())
        << "the other copy's new site was said to be one deleted here";
}

namespace {

// A table of equipment, sites or names, as a copy adds a new record of its own to it: the id the
// record took, and the name of a table's record by its id ("absent" when there is none).
struct NewRecordTable {
    const ReferencedTable* table;
    int32_t (*add)(CObservingLog& log, const std::string& name);
    std::string (*nameOf)(const CObservingLog& log, int32_t id);
};

template <class Record>
int32_t LastId(const LogTable<Record>& table) {
    return table.records.empty() ? -1 : table.records.back().id;
}

template <class Record>
std::string NameById(const CObservingLog& log, const LogTable<Record>& table, int32_t id) {
    for (const Record& record : table.records)
        if (record.id == id) return log.GetText(record.name);
    return "absent";
}

template <int code>
NewRecordTable TypeListNewRecords(const ReferencedTable* table) {
    return {table,
            [](CObservingLog& log, const std::string& name) {
                return log.AddTypeEntry(code, name) ? LastId(*log.GetTypeTable(code)) : -1;
            },
            [](const CObservingLog& log, int32_t id) { return NameById(log, *log.GetTypeTable(code), id); }};
}

const ReferencedTable* ReferencedTableOf(LogRecordTable table) {
    for (const ReferencedTable& t : kReferencedTables)
        if (t.table == table) return &t;
    return nullptr;
}

const NewRecordTable kNewRecordTables[] = {
    {ReferencedTableOf(LogRecordTable::Sites),
     [](CObservingLog& log, const std::string& name) {
         return log.AddSite(name, 50, 2, 20, "") ? LastId(log.GetSites()) : -1;
     },
     [](const CObservingLog& log, int32_t id) { return NameById(log, log.GetSites(), id); }},
    {ReferencedTableOf(LogRecordTable::Instruments),
     [](CObservingLog& log, const std::string& name) {
         return log.AddInstrument(name, -1, -1, -1, 102, 5, "") ? LastId(log.GetInstruments()) : -1;
     },
     [](const CObservingLog& log, int32_t id) { return NameById(log, log.GetInstruments(), id); }},
    {ReferencedTableOf(LogRecordTable::Eyepieces),
     [](CObservingLog& log, const std::string& name) {
         return log.AddEyepiece(name, -1, -1, 32, 52, 1.25f, "") ? LastId(log.GetEyepieces()) : -1;
     },
     [](const CObservingLog& log, int32_t id) { return NameById(log, log.GetEyepieces(), id); }},
    {ReferencedTableOf(LogRecordTable::Barlows),
     [](CObservingLog& log, const std::string& name) {
         return log.AddBarlow(name, -1, 2.5f, "") ? LastId(log.GetBarlows()) : -1;
     },
     [](const CObservingLog& log, int32_t id) { return NameById(log, log.GetBarlows(), id); }},
    TypeListNewRecords<kManufacturers>(ReferencedTableOf(LogRecordTable::Manufacturers)),
    TypeListNewRecords<kInstrumentTypes>(ReferencedTableOf(LogRecordTable::InstrumentTypes)),
    TypeListNewRecords<kMountTypes>(ReferencedTableOf(LogRecordTable::MountTypes)),
    TypeListNewRecords<kEyepieceTypes>(ReferencedTableOf(LogRecordTable::EyepieceTypes)),
};

void PrintTo(const NewRecordTable& c, std::ostream* out) {
    *out << c.table->name;
}

void PrintTo(const ReferencedTable& c, std::ostream* out) {
    *out << c.name;
}

class TwoCopiesReusedId : public ::testing::TestWithParam<NewRecordTable> {};

class TwoCopiesDeleteRemembered : public ::testing::TestWithParam<ReferencedTable> {};

}  // namespace

// A's record, added and deleted before a save took it to the file (a save that failed, a lock
// another copy held), left its id unused in the file; B gave that id to a record of its own and
// saved first. A's next save took in B's record and took A's delete to the file: from then on the
// id is B's record's, and no later merge may tell that record as one deleted here and back.
TEST_P(TwoCopiesReusedId, AnotherCopysNewRecordUnderADeletedIdIsNeverToldAsBack) {
    const NewRecordTable& c = GetParam();
    const LogRecordTable table = c.table->table;
    CObservingLog a, b;
    ReferencesFixture().Load(a, "reused-id");
    const std::string path = a.GetPath();
    ReadBack(path, b);

    const int32_t ours = c.add(a, "Ours");
    ASSERT_GE(ours, 0);
    ASSERT_TRUE(c.table->remove(a, ours));
    const int32_t theirs = c.add(b, "Theirs");
    ASSERT_EQ(theirs, ours) << "both copies gave out the same new id";
    ASSERT_TRUE(b.SaveIfModified(false));
    // A's save takes B's record in and its own delete to the file.
    LogAndSave(a, Observation("M 92"));
    EXPECT_EQ(c.nameOf(a, ours), "Theirs");
    EXPECT_TRUE(a.TakeRecordsBack(table).empty()) << "at the save that took the delete to the file";

    // Each copy saves again, B first, so that A takes B's file in once more; and once more after.
    for (const char* name : {"M 13", "M 15"}) {
        SCOPED_TRACE(name);
        LogAndSave(b, Observation(name));
        LogAndSave(a, Observation(std::string(name) + " again"));
        EXPECT_EQ(c.nameOf(a, ours), "Theirs");
        EXPECT_TRUE(a.TakeRecordsBack(table).empty())
            << "the other copy's new record was told as one deleted here and back";
    }
    CObservingLog file;
    ReadBack(path, file);
    EXPECT_EQ(file.SaveToBytes(), a.SaveToBytes());
}

INSTANTIATE_TEST_SUITE_P(EachTable, TwoCopiesReusedId, ::testing::ValuesIn(kNewRecordTables),
                         [](const ::testing::TestParamInfo<NewRecordTable>& info) {
                             return std::string(info.param.table->name);
                         });

// A record of the file deleted here may still be held by a copy that read the file before: the
// delete is remembered past the saves that took it to the file and merged other changes in, and
// told when that copy's records bring the record back.
TEST_P(TwoCopiesDeleteRemembered, ARecordDeletedHereIsToldWhenItComesBackSavesLater) {
    const ReferencedTable& table = GetParam();
    CObservingLog a, b, c;
    ReferencesFixture().Load(a, "delete-remembered");
    const std::string path = a.GetPath();
    ReadBack(path, b);
    ReadBack(path, c);

    ASSERT_TRUE(table.remove(a, 1));
    ASSERT_TRUE(a.SaveIfModified(false));
    LogAndSave(a, Observation("M 92"));  // the file unchanged since: no merge
    // C, which changed nothing of the table, saves; A takes that in.
    LogAndSave(c, Observation("M 15"));
    LogAndSave(a, Observation("M 2"));
    EXPECT_FALSE(table.holds(a, 1));
    EXPECT_TRUE(a.TakeRecordsBack(table.table).empty());

    // B had come to use the record before it read A's delete: its save keeps the record.
    table.refer(b, 1);
    ASSERT_TRUE(b.SaveIfModified(false));
    LogAndSave(a, Observation("M 10"));
    EXPECT_TRUE(table.holds(a, 1));
    EXPECT_EQ(table.referred(a), SecondRecordName(table.table));
    EXPECT_EQ(a.TakeRecordsBack(table.table), (std::vector<LogRecordBack>{{table.table, 1, true}}));
}

INSTANTIATE_TEST_SUITE_P(EachReferencedTable, TwoCopiesDeleteRemembered,
                         ::testing::ValuesIn(kReferencedTables),
                         [](const ::testing::TestParamInfo<ReferencedTable>& info) {
                             return std::string(info.param.name);
                         });

namespace {

struct ChainCase {
    const char* name;
    bool deleterSavesFirst;
    // How B comes to keep the second instrument: it logs M 13 with it, or renames it.
    bool logs;
};

void PrintTo(const ChainCase& c, std::ostream* out) {
    *out << c.name;
}

class TwoCopiesDeleteAChain : public ::testing::TestWithParam<ChainCase> {};

}  // namespace

// A deletes the second instrument together with its maker, type and mount; B logs M 13 with that
// instrument, or renames it. The instrument comes back whole: with its maker, type and mount.
TEST_P(TwoCopiesDeleteAChain, ARecordThatComesBackBringsWhatItRefersTo) {
    const ChainCase& c = GetParam();
    CObservingLog a, b;
    ReferencesFixture().Load(a, "delete-a-chain");
    const std::string path = a.GetPath();
    ReadBack(path, b);

    ASSERT_TRUE(a.DeleteInstrument(1));
    ASSERT_TRUE(a.DeleteTypeEntry(kManufacturers, 1));
    ASSERT_TRUE(a.DeleteTypeEntry(kInstrumentTypes, 1));
    ASSERT_TRUE(a.DeleteTypeEntry(kMountTypes, 1));
    // And the first maker, which the first instrument still names: A knew that when it deleted it.
    ASSERT_TRUE(a.DeleteTypeEntry(kManufacturers, 0));
    if (c.logs)
        LogM13(b, -1, 1, -1, -1);
    else
        ASSERT_TRUE(b.EditInstrument(1, "Refractor 80 ED", 1, 1, 1, 80, 7.5f, ""));
    if (c.deleterSavesFirst) {
        ASSERT_TRUE(a.SaveIfModified(false));
        ASSERT_TRUE(b.SaveIfModified(false));
        LogAndSave(a, Observation("M 92"));
    } else {
        ASSERT_TRUE(b.SaveIfModified(false));
        ASSERT_TRUE(a.SaveIfModified(false));
    }

    const std::string name = c.logs ? "Refractor 80" : "Refractor 80 ED";
    // B saw A's deletes only when it saved second.
    std::vector<CObservingLog*> copies{&a};
    if (c.deleterSavesFirst) copies.push_back(&b);
    for (CObservingLog* log : copies) {
        InstrumentInfo instrument;
        ASSERT_TRUE(log->GetInstrumentById(1, instrument)) << (log == &a ? "A" : "B");
        EXPECT_EQ(instrument.name, name);
        EXPECT_EQ(log->GetTypeName(kManufacturers, instrument.manufacturer), "Vixen");
        EXPECT_EQ(log->GetTypeName(kInstrumentTypes, instrument.instrumentType), "Refractor");
        EXPECT_EQ(log->GetTypeName(kMountTypes, instrument.mountType), "Equatorial");
        EXPECT_EQ(log->FindTypeEntry(kManufacturers, 0), -1) << "Orion stays deleted";
        if (c.logs) {
            EXPECT_EQ(M13(*log).instrument, 1);
        }
    }
    CObservingLog file;
    ReadBack(path, file);
    EXPECT_EQ(file.SaveToBytes(), a.SaveToBytes());
    // A is told of each, and why: an edit of B's own, or B's records using it.
    EXPECT_EQ(a.TakeRecordsBack(LogRecordTable::Instruments),
              (std::vector<LogRecordBack>{{LogRecordTable::Instruments, 1, c.logs}}));
    for (const LogRecordTable table :
         {LogRecordTable::Manufacturers, LogRecordTable::InstrumentTypes, LogRecordTable::MountTypes})
        EXPECT_EQ(a.TakeRecordsBack(table), (std::vector<LogRecordBack>{{table, 1, true}}));
}

INSTANTIATE_TEST_SUITE_P(LoggedOrRenamedInEitherOrder, TwoCopiesDeleteAChain,
                         ::testing::Values(ChainCase{"Logged_DeleterSavesFirst", true, true},
                                           ChainCase{"Logged_ReferrerSavesFirst", false, true},
                                           ChainCase{"Renamed_DeleterSavesFirst", true, false},
                                           ChainCase{"Renamed_ReferrerSavesFirst", false, false}),
                         [](const ::testing::TestParamInfo<ChainCase>& info) {
                             return std::string(info.param.name);
                         });

// A copy that never read the log (there was none at its start, or none at the file the database
// settings named) asks whether to create it; while the question is open, the other copy makes the
// file and logs M 42 in it. The first copy's log, made once the user says Yes (or once the session
// ends while the question is open), takes M 42 in rather than writing over it.
struct NeverReadCase {
    const char* name;
    bool otherFileFirst;  // the copy had read another log, and then the settings named this one
    bool sessionEnds;     // the end of the session closes the question (its safe answer is No)
};

void PrintTo(const NeverReadCase& c, std::ostream* out) {
    *out << c.name;
}

class TwoCopiesNeverRead : public ::testing::TestWithParam<NeverReadCase> {};

TEST_P(TwoCopiesNeverRead, TheFileTheOtherCopyMadeMeanwhileIsTakenIn) {
    const NeverReadCase& c = GetParam();
    const std::string folder = MakeScratchFolder("never-read");
    const std::string path = folder + "/Log.cdb";
    CObservingLog a;
    if (c.otherFileFirst) {
        CObservingLog other;
        other.SetPath(folder + "/Other.cdb");
        ASSERT_TRUE(other.Save());
        a.SetPath(other.GetPath());
        ASSERT_TRUE(a.Load());
    }
    a.SetPath(path);
    ASSERT_FALSE(a.Load());
    ObservationRecord ngc7000 = Observation("NGC 7000");
    ASSERT_GE(a.AddObservation(ngc7000), 0);

    std::vector<std::string> asked;
    const MessageHandler previous = SetMessageHandler([&](const MessageRequest& request) {
        asked.push_back(request.text);
        CObservingLog b;  // another copy, which makes the file and logs M 42 in it
        b.SetPath(path);
        ObservationRecord m42 = Observation("M 42");
        EXPECT_GE(b.AddObservation(m42), 0);
        EXPECT_TRUE(b.Save());
        if (!c.sessionEnds) return MsgAnswer::Yes;
        SetMessagesUnattended(true);
        return SafeAnswer(request.buttons);
    });
    testing::internal::CaptureStderr();
    const bool saved = a.SaveIfModified(false);
    testing::internal::GetCapturedStderr();
    SetMessagesUnattended(false);
    SetMessageHandler(previous);

    EXPECT_EQ(asked, std::vector<std::string>{"The observing log database\n\"" + path +
                                              "\"\ndoes not exist.\nDo you want to create it as a new "
                                              "observing log database?"});
    EXPECT_TRUE(saved);
    EXPECT_EQ(a.GetPath(), path);
    CObservingLog file;
    ReadBack(path, file);
    EXPECT_EQ(ObservationNames(file), (std::vector<std::string>{"M 42", "NGC 7000"}))
        << "the copy that never read the log wrote over the other copy's";
    EXPECT_EQ(ObservationNames(a), (std::vector<std::string>{"M 42", "NGC 7000"}));
}

INSTANTIATE_TEST_SUITE_P(
    AskedToCreateTheLog, TwoCopiesNeverRead,
    ::testing::Values(NeverReadCase{"NoLogAtTheStart_Yes", false, false},
                      NeverReadCase{"NoLogAtTheStart_SessionEndsWhileAsked", false, true},
                      NeverReadCase{"SettingsNamedAMissingLog_Yes", true, false}),
    [](const ::testing::TestParamInfo<NeverReadCase>& info) { return std::string(info.param.name); });

// Both copies edit the note on Jupiter; A saves first. B's save keeps both texts in the note, B's
// first, and B's user hears which note holds them. A note only one copy changed takes that copy's
// text without a word.
TEST(TwoCopiesOfTheNotes, ANoteBothCopiesEditedKeepsBothTextsAndSaysSo) {
    const std::string path = MakeScratchFolder("notes-edit-against-edit") + "/Notes.cdb";
    ASSERT_NO_FATAL_FAILURE(WriteNotesFile(path, {{"Jupiter", "Two belts"}, {"Saturn", "Rings open"}}, 100));
    CObjectNotes a, b;
    for (CObjectNotes* notes : {&a, &b}) {
        notes->SetPath(path);
        ASSERT_TRUE(notes->Load());
    }
    CMessageRecorder messages;
    ASSERT_TRUE(a.EditNote("Jupiter", 100, "GRS on the meridian at 22:10"));
    ASSERT_TRUE(a.EditNote("Saturn", 100, "Titan east"));
    ASSERT_TRUE(a.Save());
    ASSERT_TRUE(b.EditNote("Jupiter", 100, "Io shadow transit"));
    ASSERT_TRUE(b.Save());

    CObjectNotes file;
    file.SetPath(path);
    ASSERT_TRUE(file.Load());
    int32_t id = -1;
    const char* jupiter = file.GetNote("Jupiter", 100, id);
    ASSERT_NE(jupiter, nullptr);
    EXPECT_EQ(std::string(jupiter), BothTexts("Io shadow transit", "GRS on the meridian at 22:10"));
    const char* saturn = file.GetNote("Saturn", 100, id);
    ASSERT_NE(saturn, nullptr);
    EXPECT_EQ(std::string(saturn), "Titan east");
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_NE(messages.Texts()[0].find("Jupiter"), std::string::npos) << messages.Texts()[0];
    EXPECT_EQ(messages.Texts()[0].find("Saturn"), std::string::npos) << messages.Texts()[0];
    // B holds what it wrote: its next save, with nothing changed since, leaves the note as it is.
    ASSERT_TRUE(b.AddNote("Mars", 100, "Polar cap"));
    ASSERT_TRUE(b.Save());
    CObjectNotes again;
    again.SetPath(path);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(std::string(again.GetNote("Jupiter", 100, id)), std::string(jupiter));
    EXPECT_EQ(messages.Count(), 1u);
}

namespace {

// One observation, M 42, as both copies read it, with its weather and notes.
std::string SaveOneObservation(const char* folder) {
    LogFixture log;
    FixtureObservation m42("M 42", 6, NextObservationTime());
    m42.weather = "Clear";
    m42.notes = "Trapezium sharp";
    log.observations = {m42};
    const std::string path = MakeScratchFolder(folder) + "/Log.cdb";
    WriteFileBytes(path, log.Bytes());
    return path;
}

// Sets a field of the log's one observation, as the observation editor stores it.
void EditTheObservation(CObservingLog& log, int32_t ObservationRecord::*text, const std::string& value) {
    ObservationRecord record;
    ASSERT_TRUE(log.GetObservationAt(0, record));
    log.GetStringPool().Remove(record.*text);
    record.*text = log.GetStringPool().Add(value);
    ASSERT_GE(log.ReplaceObservation(0, record), 0);
}

struct ObservationEdits {
    const char* name;
    int32_t ObservationRecord::*fieldOfA;
    const char* valueOfA;
    int32_t ObservationRecord::*fieldOfB;
    const char* valueOfB;
    const char* weather;  // what the file then holds
    std::string notes;
    const char* said;  // what B's user hears, or null for nothing
};

void PrintTo(const ObservationEdits& e, std::ostream* out) {
    *out << e.name;
}

const ObservationEdits kObservationEdits[] = {
    // Different fields: each copy's edit stands, and there is nothing to say.
    {"DifferentFields", &ObservationRecord::weather, "Hazy, then clear", &ObservationRecord::notes,
     "Trapezium sharp, E and F seen", "Hazy, then clear", "Trapezium sharp, E and F seen", nullptr},
    // The notes, both: both texts, B's first.
    {"BothTheNotes", &ObservationRecord::notes, "Nebula green", &ObservationRecord::notes, "E star seen",
     "Clear", BothTexts("E star seen", "Nebula green"), "notes: both texts are kept"},
    // The weather, both: B's stands, and B's user hears A's.
    {"BothTheWeather", &ObservationRecord::weather, "Hazy", &ObservationRecord::weather, "Windy", "Windy",
     "Trapezium sharp", "\"Hazy\""},
};

class TwoCopiesEditOneObservation : public ::testing::TestWithParam<ObservationEdits> {};

}  // namespace

// A and B edit the same observation, A saves first, then B: nothing either copy wrote is lost
// without a word.
TEST_P(TwoCopiesEditOneObservation, BothEditsAreKeptOrSaid) {
    const ObservationEdits& e = GetParam();
    const std::string path = SaveOneObservation("log-edit-against-edit");
    CObservingLog a, b;
    ReadBack(path, a);
    ReadBack(path, b);
    CMessageRecorder messages;
    EditTheObservation(a, e.fieldOfA, e.valueOfA);
    ASSERT_TRUE(a.Save());
    EditTheObservation(b, e.fieldOfB, e.valueOfB);
    ASSERT_TRUE(b.Save());

    CObservingLog file;
    ReadBack(path, file);
    ASSERT_EQ(file.GetObservations().records.size(), 1u);
    const ObservationRecord& m42 = file.GetObservations().records[0];
    EXPECT_EQ(file.GetText(m42.weather), e.weather);
    EXPECT_EQ(file.GetText(m42.notes), e.notes);
    if (!e.said) {
        EXPECT_EQ(messages.Count(), 0u) << messages.Texts()[0];
        return;
    }
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_NE(messages.Texts()[0].find("M 42"), std::string::npos) << messages.Texts()[0];
    EXPECT_NE(messages.Texts()[0].find(e.said), std::string::npos) << messages.Texts()[0];
}

INSTANTIATE_TEST_SUITE_P(Fields, TwoCopiesEditOneObservation, ::testing::ValuesIn(kObservationEdits),
                         [](const ::testing::TestParamInfo<ObservationEdits>& info) {
                             return std::string(info.param.name);
                         });
