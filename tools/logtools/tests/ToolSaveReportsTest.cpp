// The log tools' saves on a disk whose folder cannot be synced (FileCallFaults.h): Tallyout's CSV
// file and the databases Scriblift and Ledgerhaul fill each say that the system could not confirm
// that the file reached the disk, and why, once a run for each file.
#include "AtomicSave.h"
#include "FileCallFaults.h"
#include "LogCsvExport.h"
#include "LogImport.h"
#include "MessageRecorder.h"
#include "NotesImport.h"
#include "ObjectNotes.h"
#include "ObservingLog.h"
#include "OldDatabase.h"
#include "TestEnvironment.h"
#include "UnconfirmedSaves.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A table of an older version's database: "#" before a column's name makes it a number, "~" a
// date; any other column holds texts.
OldTable Table(const std::string& name, std::vector<std::string> columns,
               std::vector<std::vector<OldValue>> rows) {
    OldTable table{name, {}, std::move(rows)};
    for (std::string& column : columns) {
        OldColumnKind kind = OldColumnKind::Text;
        if (column[0] == '#') kind = OldColumnKind::Integer;
        if (column[0] == '~') kind = OldColumnKind::Date;
        if (kind != OldColumnKind::Text) column.erase(0, 1);
        table.columns.push_back({column, kind});
    }
    return table;
}

// An older version's observing log with one observation, as Ledgerhaul reads it.
std::vector<OldTable> OldLog() {
    std::vector<OldTable> tables;
    for (const char* list : {"Manufacturer", "InstrumentType", "MountType", "EyepieceType"})
        tables.push_back(Table(list, {"#ID", "Name"}, {}));
    tables.push_back(Table("Site", {"#ID", "Name", "#Latitude", "#Longitude", "#Height", "Comments"}, {}));
    tables.push_back(Table(
        "Eyepiece",
        {"#ID", "Name", "#Manufacturer", "#Type", "#Focal length", "#FOV", "#Barrel diameter", "Comments"},
        {}));
    tables.push_back(Table(
        "Instrument",
        {"#ID", "Name", "#Manufacturer", "#Type", "#Mount", "#Aperture", "#Focal ratio", "Comments"}, {}));
    tables.push_back(Table("Barlow", {"#ID", "Name", "#Manufacturer", "#Power", "Comments"}, {}));
    std::vector<OldValue> m42(22);
    m42[0] = int64_t{1};
    m42[1] = std::string("M 42");
    m42[2] = int64_t{6};
    tables.push_back(Table(
        "Observation",
        {"#ID",       "Object",      "#Object type", "~Time",   "#Duration", "#Site",          "Weather",
         "#Seeing",   "#Instrument", "#Eyepiece",    "#Barlow", "Aux items", "#Magnification", "Notes",
         "#Altitude", "#Azimuth",    "#Dec",         "#FOV",    "Image",     "Observer",       "#RA",
         "#Magnitude"},
        {m42}));
    return tables;
}

// An older version's notes, as Scriblift reads them.
std::vector<OldTable> OldNotes() {
    return {Table("Notes", {"Name", "#Type", "Notes"},
                  {{std::string("M 42"), int64_t{6}, std::string("Trapezium")}})};
}

OldDatabaseOpener Opener(std::function<std::vector<OldTable>()> tables) {
    return [tables](const std::string&, std::string&) -> std::unique_ptr<COldDatabase> {
        auto database = std::make_unique<CMemoryOldDatabase>();
        for (OldTable& table : tables())
            database->AddTable(std::move(table));
        return database;
    };
}

ObservationRecord Observation(const std::string& name) {
    ObservationRecord record;
    record.SetName(name);
    record.type = 6;
    return record;
}

TEST(ToolSaveReports, TheLogToolsSayOnceWhatTheSystemCouldNotConfirm) {
    CMessageRecorder messages;
    std::vector<UnconfirmedSaver> savers;

    const std::string tallyout = fs::canonical(MakeScratchFolder("tallyout")).string();
    const std::string tallied = tallyout + "/Log.cdb";
    {
        CObservingLog first;
        first.SetPath(tallied);
        ObservationRecord m42 = Observation("M 42");
        first.AddObservation(m42);
        ASSERT_TRUE(first.Save());
    }
    CObservingLog exported;
    const auto exportLog = [&] {
        return ExportLogToCsv(exported, tallied, tallyout + "/Log.csv", EnglishMonthNames());
    };
    savers.push_back({"Tallyout's CSV file",
                      tallyout,
                      exportLog,
                      {UnconfirmedSaveText("CSV file", tallyout + "/Log.csv")},
                      exportLog,
                      {}});

    const std::string scriblift = fs::canonical(MakeScratchFolder("scriblift")).string();
    ASSERT_TRUE(SaveFileAtomically(scriblift + "/Notes.cdb", CObjectNotes().SaveToBytes()));
    CObjectNotes notes;
    int rows = 0;
    const auto importNotes = [&] {
        messages.Answer(MsgAnswer::Yes);  // the notes in the file are replaced
        return RunNotesImport("/old/CVPNotes.mdb", scriblift + "/Notes.cdb", Opener(OldNotes), notes, rows);
    };
    savers.push_back({"Scriblift's notes",
                      scriblift,
                      importNotes,
                      {UnconfirmedSaveText("notes", scriblift + "/Notes.cdb")},
                      importNotes,
                      {}});

    const std::string ledgerhaul = fs::canonical(MakeScratchFolder("ledgerhaul")).string();
    ASSERT_TRUE(SaveFileAtomically(ledgerhaul + "/Log.cdb", CObservingLog().SaveToBytes()));
    CObservingLog log;
    LogImportCounts counts;
    const auto importLog = [&] {
        messages.Answer(MsgAnswer::Yes);  // the log in the file is replaced
        return RunLogImport("/old/CVPLog.mdb", ledgerhaul + "/Log.cdb", Opener(OldLog), log, counts);
    };
    savers.push_back({"Ledgerhaul's observing log",
                      ledgerhaul,
                      importLog,
                      {UnconfirmedSaveText("observing log", ledgerhaul + "/Log.cdb")},
                      importLog,
                      {}});

    ExpectEverySaverSaysItOnce(savers, messages);
}

// A CSV file that is there already, in a folder that takes no new file: the message names the new
// file the folder refused, not the file that is there, and gives the system's reason; a full disk
// says its own reason. The file that was there stays as it was.
TEST(ToolSaveReports, TallyoutNamesTheFolderThatTookNoNewFile) {
    const std::string folder = fs::canonical(MakeScratchFolder("tallyout-folder")).string();
    const std::string logPath = folder + "/Log.cdb";
    {
        CObservingLog first;
        first.SetPath(logPath);
        ObservationRecord m42 = Observation("M 42");
        first.AddObservation(m42);
        ASSERT_TRUE(first.Save());
    }
    fs::create_directory(folder + "/out");
    const std::string csv = folder + "/out/Log.csv";
    ASSERT_TRUE(SaveFileAtomically(csv, std::string_view("the old export")));

    const struct {
        const char* name;
        int error;
    } cases[] = {
        {"a folder made read-only", EACCES},
        {"a disk that is full", ENOSPC},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMessageRecorder messages;
        CObservingLog log;
        bool exported = true;
        {
            // As a read-only folder or a full disk refuses the new file (the tests may run as
            // root, whom no permission stops).
            CFileCallFaults disk(folder + "/out");
            disk.FailEvery("open", "", c.error);
            exported = ExportLogToCsv(log, logPath, csv, EnglishMonthNames());
        }
        EXPECT_FALSE(exported);
        EXPECT_EQ(messages.Texts(),
                  (std::vector<std::string>{"Unable to create a new file in the folder\n\"" + folder +
                                            "/out\"\nto save \"Log.csv\"\n" + std::strerror(c.error)}));
        std::ifstream kept(csv);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the old export");
    }
}

}  // namespace
