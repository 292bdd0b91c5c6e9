// The two importers on old databases held in memory: what lands in the new files (compared byte
// for byte with files assembled from the documented layouts), and every way an import stops
// without touching the target.
#include "FileSizeLimit.h"
#include "FileState.h"
#include "ImportSteps.h"
#include "LogFixture.h"
#include "LogImport.h"
#include "MdbOldDatabase.h"
#include "MessageRecorder.h"
#include "NotesImport.h"
#include "ObjectNotes.h"
#include "ObservingLog.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

namespace {

using log_fixture::LogFile;
using log_fixture::Observation;
using log_fixture::ObservationBytes;

constexpr auto kInt = OldColumnKind::Integer;
constexpr auto kReal = OldColumnKind::Real;
constexpr auto kText = OldColumnKind::Text;
constexpr auto kDate = OldColumnKind::Date;
const OldValue kNull = std::monostate{};

OldValue I(int64_t v) {
    return v;
}
OldValue R(double v) {
    return v;
}
OldValue S(const char* v) {
    return std::string(v);
}

OldTable Table(const std::string& name, std::vector<OldColumn> columns,
               std::vector<std::vector<OldValue>> rows) {
    return OldTable{name, std::move(columns), std::move(rows)};
}

// A stored date: days since 1899-12-30 plus the time of day.
double StoredDate(int daysSince1899, int hour, int minute, int second) {
    return daysSince1899 + (hour * 3600 + minute * 60 + second) / 86400.0;
}

const char* const kLongName = "Caldwell 14 Double Cluster in Perseus xx";  // 40 characters
const char* const kCutName = "Caldwell 14 Double Cluster in P";            // its first 31

// The old log: every table, with rows out of id order, Nulls, a Latin-1 letter, a long name, two
// names equal but for case, a date before 1899 and two times that are no dates.
std::vector<OldTable> OldLogTables() {
    std::vector<OldTable> tables;
    tables.push_back(Table("Manufacturer", {{"ID", kInt}, {"Name", kText}},
                           {{I(5), S("Tele Vue")}, {I(2), S("Meade")}, {I(9), S("Zeiss")}}));
    tables.push_back(Table("InstrumentType", {{"ID", kInt}, {"Name", kText}}, {}));
    tables.push_back(Table("MountType", {{"id", kInt}, {"NAME", kText}}, {{I(1), S("Alt-az")}}));
    tables.push_back(Table("EyepieceType", {{"ID", kInt}, {"Name", kText}}, {{I(0), S("Pl\u00F6ssl")}}));
    tables.push_back(Table("Site",
                           {{"ID", kInt},
                            {"Name", kText},
                            {"Latitude", kReal},
                            {"Longitude", kReal},
                            {"Height", kReal},
                            {"Comments", kText}},
                           {{I(3), S("Back garden"), R(51.5), R(0.25), R(35.0), S("dark")},
                            {I(1), S("Club"), R(52.0), R(-1.5), R(100.0), kNull}}));
    tables.push_back(Table("Eyepiece",
                           {{"ID", kInt},
                            {"Name", kText},
                            {"Manufacturer", kInt},
                            {"Type", kInt},
                            {"Focal length", kReal},
                            {"FOV", kReal},
                            {"Barrel diameter", kReal},
                            {"Comments", kText}},
                           {{I(4), S("Nagler 13"), I(5), I(0), R(13.0), R(82.0), R(1.25), S("")},
                            {I(2), S("Pl\u00F6ssl 25"), kNull, I(0), R(25.0), R(52.0), R(1.25), kNull}}));
    tables.push_back(Table("Instrument",
                           {{"ID", kInt},
                            {"Name", kText},
                            {"Manufacturer", kInt},
                            {"Type", kInt},
                            {"Mount", kInt},
                            {"Aperture", kReal},
                            {"Focal ratio", kReal},
                            {"Comments", kText}},
                           {{I(7), S("TV-85"), I(5), kNull, I(1), R(85.0), R(7.0), S("travel")}}));
    tables.push_back(
        Table("Barlow",
              {{"ID", kInt}, {"Name", kText}, {"Manufacturer", kInt}, {"Power", kReal}, {"Comments", kText}},
              {{I(0), S("Powermate"), kNull, R(2.5), kNull}}));
    const std::vector<OldColumn> observationColumns = {{"ID", kInt},
                                                       {"Object", kText},
                                                       {"Object type", kInt},
                                                       {"Time", kDate},
                                                       {"Duration", kInt},
                                                       {"Site", kInt},
                                                       {"Weather", kText},
                                                       {"Seeing", kInt},
                                                       {"Instrument", kInt},
                                                       {"Eyepiece", kInt},
                                                       {"Barlow", kInt},
                                                       {"Aux items", kText},
                                                       {"Magnification", kReal},
                                                       {"Notes", kText},
                                                       {"Altitude", kInt},
                                                       {"Azimuth", kInt},
                                                       {"Dec", kInt},
                                                       {"FOV", kInt},
                                                       {"Image", kText},
                                                       {"Observer", kText},
                                                       {"RA", kInt},
                                                       {"Magnitude", kInt}};
    auto observation = [](OldValue id, OldValue name, OldValue type, OldValue time, OldValue notes) {
        std::vector<OldValue> row(22, kNull);
        row[0] = id;
        row[1] = name;
        row[2] = type;
        row[3] = time;
        row[13] = notes;
        return row;
    };
    std::vector<OldValue> ngc =
        observation(I(100), S("NGC 7000"), I(6), R(StoredDate(36526, 21, 45, 50)), S("Faint"));
    ngc[4] = I(45);
    ngc[5] = I(3);
    ngc[6] = S("Windy");
    ngc[7] = I(3);
    ngc[8] = I(7);
    ngc[9] = I(4);
    ngc[10] = I(0);
    ngc[11] = S("UHC");
    ngc[12] = R(20.5);
    ngc[14] = I(512);
    ngc[15] = I(1805);
    ngc[16] = I(159000);
    ngc[17] = I(120);
    ngc[18] = S("");
    ngc[19] = S("JS");
    ngc[20] = I(75600);
    ngc[21] = I(400);
    tables.push_back(Table(
        "Observation", observationColumns,
        {ngc, observation(I(101), S(kLongName), I(0), kNull, kNull),
         // -1.25: 1899-12-29 06:00; NaN is no date.
         observation(I(102), S("m 31"), I(1), R(-1.25), S("first")),
         observation(I(103), S("M 31"), I(1), R(std::numeric_limits<double>::quiet_NaN()), S("second"))}));
    return tables;
}

// The new log the old one must give, assembled from the layout.
std::vector<uint8_t> ExpectedLogBytes() {
    LogFile f;
    f.texts = {"Tele Vue", "Meade",     "Zeiss",        "Alt-az", "Pl\xF6ssl", "Back garden", "dark",
               "Club",     "Nagler 13", "Pl\xF6ssl 25", "TV-85",  "travel",    "Powermate",   "JS",
               "Windy",    "UHC",       "Faint",        "first",  "second"};
    f.manufacturers = LeBytes().i32(3).i32(2).i32(1).i32(5).i32(0).i32(9).i32(2).i32(10);
    f.instrumentTypes = LeBytes().i32(0).i32(0);
    f.mountTypes = LeBytes().i32(1).i32(1).i32(3).i32(2);
    f.eyepieceTypes = LeBytes().i32(1).i32(0).i32(4).i32(1);
    f.eyepieces = LeBytes().i32(2);
    f.eyepieces.i32(2).i32(9).i32(-1).i32(0).f32(25.0f).f32(52.0f).f32(1.25f).i32(-1);
    f.eyepieces.i32(4).i32(8).i32(5).i32(0).f32(13.0f).f32(82.0f).f32(1.25f).i32(-1).i32(5);
    f.barlows = LeBytes().i32(1).i32(0).i32(12).i32(-1).f32(2.5f).i32(-1).i32(1);
    f.instruments = LeBytes().i32(1).i32(7).i32(10).i32(5).i32(-1).i32(1).f32(85.0f).f32(7.0f).i32(11).i32(8);
    f.sites = LeBytes().i32(2);
    f.sites.i32(1).i32(7).f64(52.0).f64(-1.5).f32(100.0f).i32(-1);
    f.sites.i32(3).i32(5).f64(51.5).f64(0.25).f32(35.0f).i32(6).i32(4);
    // 2000-01-01 21:45 (the seconds dropped) is JD 2451544.5 + 21.75 / 24; 1899-12-29 06:00 is
    // JD 2415017.75.
    const Observation ngc{.id = 0,
                          .name = "NGC 7000",
                          .type = 6,
                          .magnitude = 400,
                          .ra = 75600,
                          .dec = 159000,
                          .altitude = 512,
                          .azimuth = 1805,
                          .observer = 13,
                          .jd = 2451545.40625,
                          .duration = 45,
                          .site = 3,
                          .weather = 14,
                          .seeing = 3,
                          .instrument = 7,
                          .eyepiece = 4,
                          .barlow = 0,
                          .magnification = 20.5f,
                          .fieldOfView = 120,
                          .aids = 15,
                          .notes = 16,
                          .image = -1};
    const Observation caldwell{.id = 1, .name = kCutName, .type = 0, .magnitude = 9999};
    const Observation m31Lower{.id = 2, .name = "m 31", .type = 1, .jd = 2415017.75, .notes = 17};
    const Observation m31{.id = 3, .name = "M 31", .type = 1, .jd = 0, .notes = 18};
    f.observations = LeBytes().i32(4);
    for (const Observation* o : {&caldwell, &m31Lower, &m31, &ngc})
        f.observations.append(ObservationBytes(*o));
    f.observations.i32(4);
    return f.Bytes();
}

const std::string kSummary =
    "Manufacturers: 3\nInstrument types: 0\nMount types: 1\nEyepiece types: 1\nObserving sites: 2\n"
    "Instruments: 1\nEyepieces: 2\nBarlows: 1\nObservations 4\nObservations without a valid time: 2";

// Opens a fresh copy of the given tables, whatever the path.
OldDatabaseOpener MemoryOpener(std::function<std::vector<OldTable>()> tables) {
    return [tables](const std::string&, std::string&) -> std::unique_ptr<COldDatabase> {
        auto database = std::make_unique<CMemoryOldDatabase>();
        for (OldTable& table : tables())
            database->AddTable(std::move(table));
        return database;
    };
}

// A database whose named table cannot be read, as a table with rows missing is.
class CUnreadableTableDatabase : public CMemoryOldDatabase {
public:
    explicit CUnreadableTableDatabase(std::string table) : m_Table(std::move(table)) {}
    std::shared_ptr<const OldTable> ReadTable(std::string_view name, std::string& error) override {
        if (name == m_Table) {
            error = "The table holds 3 rows, but 2 could be read.";
            return nullptr;
        }
        return CMemoryOldDatabase::ReadTable(name, error);
    }

private:
    std::string m_Table;
};

class ImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = MakeScratchFolder("import");
        target = folder + "/Log.cdb";
        CObservingLog empty;
        WriteFileBytes(target, empty.SaveToBytes());
    }
    std::string folder, target;
    const std::string old = "/old/CVPLog.mdb";
    CMessageRecorder messages;
};

TEST_F(ImportTest, TheOldLogBecomesTheExpectedFile) {
    messages.Answer(MsgAnswer::Yes);
    CObservingLog log;
    LogImportCounts counts;
    ASSERT_TRUE(RunLogImport(old, target, MemoryOpener(OldLogTables), log, counts));
    EXPECT_EQ(FileState::Of(target).bytes, ExpectedLogBytes());
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Messages()[0].text,
              "WARNING: This operation will destroy any data currently\nin the database \"" + target +
                  "\".\nProceed with import?");
    EXPECT_EQ(messages.Messages()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(messages.Messages()[1].text, kSummary);
    EXPECT_EQ(messages.Messages()[1].caption, "Data Import Successful");
    EXPECT_EQ(messages.Messages()[1].icon, MsgIcon::Information);
}

TEST_F(ImportTest, ImportReplacesWhatTheTargetHeld) {
    CObservingLog full;
    full.AddSite("Old site", 1, 2, 3, "old");
    ObservationRecord record;
    record.SetName("Old object");
    full.AddObservation(record);
    WriteFileBytes(target, full.SaveToBytes());
    messages.Answer(MsgAnswer::Yes);
    CObservingLog log;
    LogImportCounts counts;
    ASSERT_TRUE(RunLogImport(old, target, MemoryOpener(OldLogTables), log, counts));
    EXPECT_EQ(FileState::Of(target).bytes, ExpectedLogBytes());
}

// One table's rows: old ids 5, 2, 9 sort to 2, 5, 9 with next id 10; an empty table has next id 0.
TEST(ImportOldLog, TablesEndSortedByIdWithTheNextIdAboveTheHighest) {
    CMemoryOldDatabase database;
    for (OldTable& table : OldLogTables())
        database.AddTable(std::move(table));
    CObservingLog log;
    LogImportCounts counts;
    CMessageRecorder messages;
    ASSERT_TRUE(ImportOldLog(database, "old.mdb", log, counts));
    EXPECT_EQ(messages.Count(), 0u);
    const auto* manufacturers = log.GetTypeTable(kManufacturers);
    ASSERT_EQ(manufacturers->records.size(), 3u);
    EXPECT_EQ(manufacturers->records[0].id, 2);
    EXPECT_EQ(manufacturers->records[1].id, 5);
    EXPECT_EQ(manufacturers->records[2].id, 9);
    EXPECT_EQ(manufacturers->nextId, 10);
    EXPECT_EQ(log.GetTypeName(kManufacturers, 9), "Zeiss");
    EXPECT_TRUE(log.GetTypeTable(kInstrumentTypes)->records.empty());
    EXPECT_EQ(log.GetTypeTable(kInstrumentTypes)->nextId, 0);
    EXPECT_EQ(counts.instrumentTypes, 0);
    EXPECT_EQ(log.GetObservations().nextId, 4);
    // The references between old rows still hold.
    InstrumentInfo instrument;
    ASSERT_TRUE(log.GetInstrumentById(7, instrument));
    EXPECT_EQ(log.GetTypeName(kManufacturers, instrument.manufacturer), "Tele Vue");
    EXPECT_EQ(log.GetTypeName(kMountTypes, instrument.mountType), "Alt-az");
}

TEST(ImportOldLog, EqualIdsKeepTheirTableOrder) {
    CMemoryOldDatabase database;
    std::vector<OldTable> tables = OldLogTables();
    tables[0].rows = {{I(4), S("first")}, {I(1), S("one")}, {I(4), S("second")}};
    for (OldTable& table : tables)
        database.AddTable(std::move(table));
    CObservingLog log;
    LogImportCounts counts;
    ASSERT_TRUE(ImportOldLog(database, "old.mdb", log, counts));
    std::vector<std::string> names;
    for (int i = 0; i < log.GetTypeCount(kManufacturers); ++i) {
        int32_t id = 0;
        std::string name;
        log.GetTypeNameAt(kManufacturers, i, id, name);
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"one", "first", "second"}));
    EXPECT_EQ(log.GetTypeTable(kManufacturers)->nextId, 5);
}

// Every stop leaves the target byte for byte as it was, with its modification time, and says why.
TEST_F(ImportTest, EveryStopLeavesTheTargetAsItWas) {
    struct Case {
        std::string why;
        std::function<void(std::vector<OldTable>&)> change;  // applied to the old tables
        std::vector<MsgAnswer> answers;
        std::string lastMessage;  // the full text (%o: old path, %n: target path), or the unreadable table
    };
    const std::string unreadable = "Unable to read the table \"%t\"\nfrom the database\n\"%o\".";
    auto without = [](const char* table) {
        return [table](std::vector<OldTable>& tables) {
            std::erase_if(tables, [table](const OldTable& t) { return t.name == table; });
        };
    };
    const std::vector<Case> cases = {
        {"answered No",
         nullptr,
         {MsgAnswer::No},
         "WARNING: This operation will destroy any data currently\nin the "
         "database \"%n\".\nProceed with import?"},
        {"table missing",
         without("Barlow"),
         {MsgAnswer::Yes},
         "Unable to read the table \"Barlow\"\nfrom the database\n\"%o\".\nThe table does not exist."},
        {"column missing",
         [](std::vector<OldTable>& t) { t[4].columns[4].name = "Elevation"; },
         {MsgAnswer::Yes},
         "Site"},
        {"column of a type that cannot give a date",
         [](std::vector<OldTable>& t) { t[8].columns[3].kind = kText; },
         {MsgAnswer::Yes},
         "Observation"},
        {"text column where a number is needed",
         [](std::vector<OldTable>& t) { t[0].columns[0].kind = kText; },
         {MsgAnswer::Yes},
         "Manufacturer"},
        {"observations table missing",
         without("Observation"),
         {MsgAnswer::Yes},
         "Unable to read the table \"Observation\"\nfrom the database\n\"%o\".\nThe table does not exist."},
        // The new log's file holds each id once and none below 0; a damaged old key would make a
        // file that cannot be opened again.
        {"an id two rows share",
         [](std::vector<OldTable>& t) {
             t[0].rows.push_back({I(5), S("Tele Vue again")});
         },
         {MsgAnswer::Yes},
         "Unable to read the table \"Manufacturer\"\nfrom the database\n\"%o\".\nMore than one of its rows "
         "has "
         "the ID 5."},
        {"a negative id",
         [](std::vector<OldTable>& t) { t[4].rows[1][0] = I(-3); },
         {MsgAnswer::Yes},
         "Unable to read the table \"Site\"\nfrom the database\n\"%o\".\nA row has the ID -3, which the "
         "observing log cannot hold."},
        {"an id whose next id a file cannot hold",
         [](std::vector<OldTable>& t) { t[7].rows[0][0] = I(2147483647); },
         {MsgAnswer::Yes},
         "Unable to read the table \"Barlow\"\nfrom the database\n\"%o\".\nA row has the ID 2147483647, "
         "which "
         "the observing log cannot hold."},
    };
    const FileState before = FileState::Of(target);
    for (const Case& c : cases) {
        messages.Clear();
        for (MsgAnswer answer : c.answers)
            messages.Answer(answer);
        CObservingLog log;
        LogImportCounts counts;
        auto tables = [&c] {
            std::vector<OldTable> t = OldLogTables();
            if (c.change) c.change(t);
            return t;
        };
        EXPECT_FALSE(RunLogImport(old, target, MemoryOpener(tables), log, counts)) << c.why;
        std::string expected = c.lastMessage;
        if (expected.find('\n') == std::string::npos) {
            expected = unreadable;
            expected.replace(expected.find("%t"), 2, c.lastMessage);
        }
        for (auto [token, value] : {std::pair{"%o", old}, std::pair{"%n", target}})
            if (auto at = expected.find(token); at != std::string::npos) expected.replace(at, 2, value);
        ASSERT_FALSE(messages.Texts().empty()) << c.why;
        EXPECT_EQ(messages.Texts().back(), expected) << c.why;
        EXPECT_EQ(messages.Messages().back().icon,
                  c.answers.front() == MsgAnswer::No ? MsgIcon::Question : MsgIcon::Error)
            << c.why;
        EXPECT_EQ(FileState::Of(target), before) << c.why;
    }
}

TEST_F(ImportTest, ATableWithRowsMissingStopsTheImport) {
    const FileState before = FileState::Of(target);
    messages.Answer(MsgAnswer::Yes);
    OldDatabaseOpener opener = [](const std::string&, std::string&) -> std::unique_ptr<COldDatabase> {
        auto database = std::make_unique<CUnreadableTableDatabase>("Instrument");
        for (OldTable& table : OldLogTables())
            database->AddTable(std::move(table));
        return database;
    };
    CObservingLog log;
    LogImportCounts counts;
    EXPECT_FALSE(RunLogImport(old, target, opener, log, counts));
    EXPECT_EQ(messages.Texts().back(), "Unable to read the table \"Instrument\"\nfrom the database\n\"" +
                                           old + "\".\nThe table holds 3 rows, but 2 could be read.");
    EXPECT_EQ(FileState::Of(target), before);
}

TEST_F(ImportTest, PathsDatabasesAndTargetsThatStopTheImport) {
    const std::string notes = folder + "/Notes.cdb";
    WriteFileBytes(notes, log_fixture::NotesBytes({}, {}));
    const std::string missingTarget = folder + "/missing.cdb";
    const std::string missingOld = folder + "/missing.mdb";
    struct Case {
        std::string why, oldPath, newPath;
        OldDatabaseOpener opener;
        std::vector<std::string> messages;
    };
    const std::string warnNotes =
        "WARNING: This operation will destroy any data currently\nin the database \"" + notes +
        "\".\nProceed with import?";
    const std::string warnMissing =
        "WARNING: This operation will destroy any data currently\nin the database \"" + missingTarget +
        "\".\nProceed with import?";
    const std::string warnTarget =
        "WARNING: This operation will destroy any data currently\nin the database \"" + target +
        "\".\nProceed with import?";
    const std::vector<Case> cases = {
        {"no old path",
         "",
         target,
         MemoryOpener(OldLogTables),
         {"Please enter the name of the database file from which information is to be read."}},
        {"no new path",
         old,
         "",
         MemoryOpener(OldLogTables),
         {"Please enter the name of the database file into which information is to be written."}},
        {"old database missing",
         missingOld,
         target,
         &CMdbOldDatabase::Open,
         {warnTarget, "Unable to open database\n\"" + missingOld + "\".\nThe file does not exist."}},
        {"target of another kind",
         old,
         notes,
         MemoryOpener(OldLogTables),
         {warnNotes, "Unable to open database\n\"" + notes +
                         "\".\nThe file is not an observing log database, or it is damaged."}},
        {"target missing",
         old,
         missingTarget,
         MemoryOpener(OldLogTables),
         {warnMissing, "Unable to open database\n\"" + missingTarget + "\".\nNo such file or directory"}},
    };
    const FileState targetBefore = FileState::Of(target);
    const FileState notesBefore = FileState::Of(notes);
    for (const Case& c : cases) {
        messages.Clear();
        messages.Answer(MsgAnswer::Yes);
        CObservingLog log;
        LogImportCounts counts;
        EXPECT_FALSE(RunLogImport(c.oldPath, c.newPath, c.opener, log, counts)) << c.why;
        EXPECT_EQ(messages.Texts(), c.messages) << c.why;
        EXPECT_EQ(FileState::Of(target), targetBefore) << c.why;
        EXPECT_EQ(FileState::Of(notes), notesBefore) << c.why;
        EXPECT_FALSE(std::filesystem::exists(missingTarget))
            << c.why << ": the tools never create a database";
    }
}

TEST_F(ImportTest, ATargetThatCannotBeWrittenGivesNoSummary) {
    const FileState before = FileState::Of(target);
    messages.Answer(MsgAnswer::Yes);
    CObservingLog log;
    LogImportCounts counts;
    bool imported = true;
    {
        CScopedFileSizeLimit limit(64);  // the new log is larger
        ASSERT_TRUE(limit.Active());
        imported = RunLogImport(old, target, MemoryOpener(OldLogTables), log, counts);
    }
    EXPECT_FALSE(imported);
    ASSERT_EQ(messages.Count(), 2u);
    // The target is there: what the full disk could not take is a new file beside it.
    EXPECT_EQ(messages.Texts()[1], "Unable to create a new file in the folder\n\"" +
                                       std::filesystem::path(target).parent_path().string() +
                                       "\"\nto save \"Log.cdb\"\nFile too large");
    EXPECT_EQ(FileState::Of(target), before);
}

// ---- Notes ----

std::vector<OldTable> OldNotesTables() {
    return {Table("Notes", {{"Name", kText}, {"Type", kInt}, {"Notes", kText}},
                  {{S("M 31"), I(1), S("Bright core")},
                   {S("NGC 7000"), I(6), S("")},
                   {S(kLongName), I(3), S("cut")},
                   {S("M 31"), I(1), S("Dust lane")},
                   {S("m 31"), I(1), S("lower case")},
                   {S("M 31"), I(0), S("type zero")},
                   {kNull, kNull, kNull}})};
}

class NotesImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        target = MakeScratchFolder("notes") + "/Notes.cdb";
        WriteFileBytes(target, log_fixture::NotesBytes({{"Old_1", 0}}, {"old note"}));
    }
    std::string target;
    const std::string old = "/old/CVPNotes.mdb";
    CMessageRecorder messages;
};

TEST_F(NotesImportTest, RowsBecomeNotesAndRowsWithOneKeyAreJoined) {
    messages.Answer(MsgAnswer::Yes);
    CObjectNotes notes;
    int rows = 0;
    ASSERT_TRUE(RunNotesImport(old, target, MemoryOpener(OldNotesTables), notes, rows));
    EXPECT_EQ(rows, 7);
    // Keys in byte order; texts in the order the keys were first met.
    EXPECT_EQ(FileState::Of(target).bytes,
              log_fixture::NotesBytes(
                  {{std::string(kCutName) + "_3", 1}, {"M 31_0", 3}, {"M 31_1", 0}, {"m 31_1", 2}},
                  {"Bright core\r\n\r\nDust lane", "cut", "lower case", "type zero"}));
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Messages()[1].text, "Imported 7 object notes.");
    EXPECT_EQ(messages.Messages()[1].caption, "Data Import Successful");
}

TEST_F(NotesImportTest, AnEmptyTableGivesAnEmptyDatabase) {
    messages.Answer(MsgAnswer::Yes);
    CObjectNotes notes;
    int rows = -1;
    ASSERT_TRUE(RunNotesImport(old, target, MemoryOpener([] {
                                   return std::vector<OldTable>{Table(
                                       "notes", {{"NAME", kText}, {"type", kInt}, {"Notes", kText}}, {})};
                               }),
                               notes, rows));
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(FileState::Of(target).bytes, log_fixture::NotesBytes({}, {}));
    EXPECT_EQ(messages.Texts().back(), "Imported 0 object notes.");
}

TEST_F(NotesImportTest, EveryStopLeavesTheTargetAsItWas) {
    const FileState before = FileState::Of(target);
    const std::string logFile = MakeScratchFolder("foreign") + "/Log.cdb";
    WriteFileBytes(logFile, LogFile().Bytes());
    struct Case {
        std::string why;
        std::string newPath;
        MsgAnswer answer;
        OldDatabaseOpener opener;
        std::string lastMessage;
        bool sizeLimit = false;
    };
    const std::vector<Case> cases = {
        {"answered No", target, MsgAnswer::No, MemoryOpener(OldNotesTables),
         "WARNING: This operation will destroy any data currently\nin the database \"" + target +
             "\".\nProceed with import?"},
        {"no notes table", target, MsgAnswer::Yes, MemoryOpener([] { return std::vector<OldTable>{}; }),
         "Unable to read the table \"Notes\"\nfrom the database\n\"" + old +
             "\".\nThe table does not exist."},
        {"no type column", target, MsgAnswer::Yes, MemoryOpener([] {
             std::vector<OldTable> t = OldNotesTables();
             t[0].columns[1].name = "Kind";
             return t;
         }),
         "Unable to read the table \"Notes\"\nfrom the database\n\"" + old + "\"."},
        {"target of another kind", logFile, MsgAnswer::Yes, MemoryOpener(OldNotesTables),
         "Unable to open database\n\"" + logFile +
             "\".\nThe file is not a notes database, or it is damaged."},
        {"target cannot be written", target, MsgAnswer::Yes, MemoryOpener(OldNotesTables),
         "Unable to create a new file in the folder\n\"" +
             std::filesystem::path(target).parent_path().string() +
             "\"\nto save \"Notes.cdb\"\nFile too large",
         true},
        {"a key too long for the new database", target, MsgAnswer::Yes, MemoryOpener([] {
             std::vector<OldTable> t = OldNotesTables();
             t[0].rows.push_back({S(kLongName), I(-32768), S("lost if stored")});
             return t;
         }),
         "Unable to read the table \"Notes\"\nfrom the database\n\"" + old + "\".\nThe note of \"" +
             kCutName + "\" (object type -32768) cannot be stored: its name and type are too long together."},
    };
    for (const Case& c : cases) {
        messages.Clear();
        messages.Answer(c.answer);
        CObjectNotes notes;
        int rows = 0;
        bool imported = true;
        {
            std::unique_ptr<CScopedFileSizeLimit> limit;
            if (c.sizeLimit) limit = std::make_unique<CScopedFileSizeLimit>(32);
            imported = RunNotesImport(old, c.newPath, c.opener, notes, rows);
        }
        EXPECT_FALSE(imported) << c.why;
        ASSERT_FALSE(messages.Texts().empty()) << c.why;
        EXPECT_EQ(messages.Texts().back(), c.lastMessage) << c.why;
        EXPECT_EQ(FileState::Of(target), before) << c.why;
    }
}

// ---- Stored dates ----

// Texts as the new databases store them: what Windows-1252 holds stays (its letters beyond
// Latin-1 among it), each other character becomes one "?", and the texts that lose characters so
// are counted by table with the first two shown, a long one around its first lost character.
TEST(CStoredTexts, KeepWhatTheCodePageHoldsAndCountTheRest) {
    const struct {
        const char* text;
        std::string stored;
    } cases[] = {
        {"", ""},
        {"Pl\u00F6ssl 25", "Pl\xF6ssl 25"},
        {"\u20AC"
         "40 \u2013 Schmidt\u2013Cassegrain",
         "\x80"
         "40 \x96 Schmidt\x96"
         "Cassegrain"},
        {"\u0141ukasz", "?ukasz"},
        {"\u03C9 Centauri", "? Centauri"},
        {"\u041E\u0431\u0441\u0435\u0440\u0432\u0430\u0442\u043E\u0440\u0438\u044F", "????????????"},
        {"M 31 \U0001F52D", "M 31 ?"},
    };
    CStoredTexts texts;
    for (const auto& c : cases)
        EXPECT_EQ(texts.Store("Site", c.text), c.stored) << c.text;
    EXPECT_EQ(texts.Store("Observation",
                          "At 150x the core of NGC 5139 (\u03C9 Cen) breaks into stars,\r\nresolved to the "
                          "centre on a steady night."),
              "At 150x the core of NGC 5139 (? Cen) breaks into stars,\r\nresolved to the centre on a steady "
              "night.");
    EXPECT_EQ(texts.LostCount(), 5);
    EXPECT_EQ(texts.TableLines(),
              "Site: 4 texts\n  \"\u0141ukasz\" as \"?ukasz\"\n  \"\u03C9 Centauri\" as \"? Centauri\"\n"
              "  and 2 more\n"
              "Observation: 1 text\n  \"...C 5139 (\u03C9 Cen) breaks into stars,  resol...\" as "
              "\"...C 5139 (? Cen) breaks into stars,  resol...\"\n");

    // Nothing lost: no question. Else the question, whose Enter answers No.
    CMessageRecorder messages;
    EXPECT_TRUE(ConfirmStoredTexts(CStoredTexts(), "the observing log"));
    EXPECT_EQ(StoredTextsSummary(CStoredTexts(), "the observing log"), "");
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_FALSE(ConfirmStoredTexts(texts, "the observing log"));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Question);
    EXPECT_EQ(messages.Messages()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(messages.Messages()[0].defaultAnswer, MsgAnswer::No);
}

TEST(DecodeOldDate, DaysSince1899WithTheTimeOfDay) {
    struct Case {
        double stored;
        OldDateTime expected;
    };
    // Day 0 is 1899-12-30; for negative values the fraction is the time of day as it stands.
    for (const Case& c : std::vector<Case>{
             {0.0, {1899, 12, 30, 0, 0, 0}},
             {1.5, {1899, 12, 31, 12, 0, 0}},
             {-1.25, {1899, 12, 29, 6, 0, 0}},
             {-1.75, {1899, 12, 29, 18, 0, 0}},
             {36526 + 78350.0 / 86400, {2000, 1, 1, 21, 45, 50}},
             {36526 + 86399.6 / 86400, {2000, 1, 2, 0, 0, 0}},  // rounds into the next day
             {-657434.0, {100, 1, 1, 0, 0, 0}},
             {2958465.5, {9999, 12, 31, 12, 0, 0}},
         }) {
        OldDateTime date;
        ASSERT_TRUE(DecodeOldDate(c.stored, date)) << c.stored;
        EXPECT_EQ(std::tie(date.year, date.month, date.day, date.hour, date.minute, date.second),
                  std::tie(c.expected.year, c.expected.month, c.expected.day, c.expected.hour,
                           c.expected.minute, c.expected.second))
            << c.stored;
    }
    OldDateTime date;
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -657435.0, 2958466.0, 1e300})
        EXPECT_FALSE(DecodeOldDate(bad, date)) << bad;
}

}  // namespace
