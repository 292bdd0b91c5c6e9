// Why an import stops at its start, in the system's words (FileCallFaults.h stands in for what
// permissions cannot show to a test that runs as root): an old database that cannot be looked at
// or read is not said to be missing, and a target that cannot be written is said before the user
// is asked anything, with the words the save would use.
#include "FileCallFaults.h"
#include "FileState.h"
#include "LeBytes.h"
#include "LogImport.h"
#include "MdbOldDatabase.h"
#include "MessageRecorder.h"
#include "NotesImport.h"
#include "ObjectNotes.h"
#include "ObservingLog.h"
#include "OldDatabase.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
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

// The old notes, one of them on an object whose name the new database's code page cannot hold, so
// that the import asks a second question before it writes.
std::vector<OldTable> OldNotes() {
    return {Table("Notes", {"Name", "#Type", "Notes"},
                  {{std::string("M 42"), int64_t{6}, std::string("Trapezium")},
                   {std::string("\u041C 1"), int64_t{9}, std::string("Crab")}})};
}

// An older version's observing log with a site whose name the new log cannot hold.
std::vector<OldTable> OldLog() {
    std::vector<OldTable> tables;
    for (const char* list : {"Manufacturer", "InstrumentType", "MountType", "EyepieceType"})
        tables.push_back(Table(list, {"#ID", "Name"}, {}));
    tables.push_back(Table("Site", {"#ID", "Name", "#Latitude", "#Longitude", "#Height", "Comments"},
                           {{int64_t{1}, std::string("\u041F\u0443\u043B\u043A\u043E\u0432\u043E"),
                             int64_t{60}, int64_t{-30}, int64_t{75}, std::string()}}));
    tables.push_back(Table(
        "Eyepiece",
        {"#ID", "Name", "#Manufacturer", "#Type", "#Focal length", "#FOV", "#Barrel diameter", "Comments"},
        {}));
    tables.push_back(Table(
        "Instrument",
        {"#ID", "Name", "#Manufacturer", "#Type", "#Mount", "#Aperture", "#Focal ratio", "Comments"}, {}));
    tables.push_back(Table("Barlow", {"#ID", "Name", "#Manufacturer", "#Power", "Comments"}, {}));
    tables.push_back(Table(
        "Observation",
        {"#ID",       "Object",      "#Object type", "~Time",   "#Duration", "#Site",          "Weather",
         "#Seeing",   "#Instrument", "#Eyepiece",    "#Barlow", "Aux items", "#Magnification", "Notes",
         "#Altitude", "#Azimuth",    "#Dec",         "#FOV",    "Image",     "Observer",       "#RA",
         "#Magnitude"},
        {}));
    return tables;
}

OldDatabaseOpener Opener(std::vector<OldTable> (*tables)()) {
    return [tables](const std::string&, std::string&) -> std::unique_ptr<COldDatabase> {
        auto database = std::make_unique<CMemoryOldDatabase>();
        for (OldTable& table : tables())
            database->AddTable(std::move(table));
        return database;
    };
}

// One importer run from its start: the notes import or the observing-log import, with its old
// database held in memory (`old`); true when the target was written.
struct Importer {
    const char* name;
    const char* targetName;
    std::vector<uint8_t> (*emptyFile)();
    OldDatabaseOpener old;
    std::function<bool(const std::string& old, const std::string& target, const OldDatabaseOpener&)> run;
};

std::vector<Importer> Importers() {
    return {
        {"notes import", "Notes.cdb", [] { return CObjectNotes().SaveToBytes(); }, Opener(OldNotes),
         [](const std::string& old, const std::string& target, const OldDatabaseOpener& open) {
             CObjectNotes notes;
             int rows = 0;
             return RunNotesImport(old, target, open, notes, rows);
         }},
        {"observing-log import", "Log.cdb", [] { return CObservingLog().SaveToBytes(); }, Opener(OldLog),
         [](const std::string& old, const std::string& target, const OldDatabaseOpener& open) {
             CObservingLog log;
             LogImportCounts counts;
             return RunLogImport(old, target, open, log, counts);
         }},
    };
}

std::string Warning(const std::string& target) {
    return "WARNING: This operation will destroy any data currently\nin the database \"" + target +
           "\".\nProceed with import?";
}

// An old database the system will not let the tools read: its reason comes with the message, and
// only a file that is not there is said not to exist.
TEST(ImportReasons, AnOldDatabaseThatCannotBeReadIsSaidWithTheSystemsReason) {
    const std::string folder = fs::canonical(MakeScratchFolder("old-reasons")).string();
    fs::create_directory(folder + "/locked");
    fs::create_directory(folder + "/CVPFolder.mdb");
    const std::string locked = folder + "/locked/CVPNotes.mdb";
    const std::string plain = folder + "/CVPNotes.mdb";
    for (const std::string& file : {locked, plain})
        WriteFileBytes(file, std::vector<uint8_t>(4096, 0));
    const struct {
        const char* name;
        std::string old;
        std::vector<std::pair<const char*, int>> failing;  // every such call on the old file fails so
        std::string reason;
    } cases[] = {
        // (a folder that may not be searched refuses every look into it, and every open)
        {"in a folder that may not be searched",
         locked,
         {{"stat", EACCES}, {"access", EACCES}, {"open", EACCES}},
         std::strerror(EACCES)},
        {"a file that may not be read", plain, {{"access", EACCES}, {"open", EACCES}}, std::strerror(EACCES)},
        {"a disk that fails to read it", plain, {{"read", EIO}}, std::strerror(EIO)},
        {"a folder in its place", folder + "/CVPFolder.mdb", {}, std::strerror(EISDIR)},
        {"nothing there", folder + "/missing.mdb", {}, "The file does not exist."},
    };
    for (const Importer& importer : Importers()) {
        const std::string target =
            fs::canonical(MakeScratchFolder("old-reasons-target")).string() + "/" + importer.targetName;
        WriteFileBytes(target, importer.emptyFile());
        const FileState before = FileState::Of(target);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(importer.name) + ": " + c.name);
            CMessageRecorder messages;
            messages.Answer(MsgAnswer::Yes);
            bool imported = true;
            {
                CFileCallFaults disk(c.old);
                for (const auto& [call, error] : c.failing)
                    disk.FailEvery(call, c.old, error);
                imported = importer.run(c.old, target, &CMdbOldDatabase::Open);
            }
            EXPECT_FALSE(imported);
            EXPECT_EQ(messages.Texts(),
                      (std::vector<std::string>{Warning(target),
                                                "Unable to open database\n\"" + c.old + "\".\n" + c.reason}));
            EXPECT_EQ(FileState::Of(target), before);
        }
    }
}

// A target database that cannot be written over is said at once, before the warning and before the
// question about characters the new database cannot store, in the words of a file that cannot be
// written; the file stays as it was. A target that can be written is asked about as before.
TEST(ImportReasons, ATargetThatCannotBeWrittenIsSaidBeforeTheQuestions) {
    for (const Importer& importer : Importers()) {
        const std::string folder = fs::canonical(MakeScratchFolder("target-reasons")).string();
        const std::string target = folder + "/" + importer.targetName;
        WriteFileBytes(target, importer.emptyFile());
        const FileState before = FileState::Of(target);
        const struct {
            const char* name;
            std::vector<std::tuple<const char*, std::string, int>> failing;  // call, path, error
            std::string message;
        } cases[] = {
            // (as the system answers for a file made read-only; the tests may run as root)
            {"a file made read-only",
             {{"access", target, EACCES}},
             "Unable to write the file\n\"" + target + "\"\n" + std::strerror(EACCES)},
            // (a disk mounted read-only: nothing new can be made in the folder)
            {"a folder on a disk mounted read-only",
             {{"access", folder, EROFS}, {"open", target + ".lock", EROFS}},
             "Unable to create a new file in the folder\n\"" + folder + "\"\nto save \"" +
                 importer.targetName + "\"\n" + std::strerror(EROFS)},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(importer.name) + ": " + c.name);
            CMessageRecorder messages;
            messages.Answer(MsgAnswer::Yes);
            messages.Answer(MsgAnswer::Yes);
            bool imported = true;
            {
                CFileCallFaults disk(folder);
                for (const auto& [call, path, error] : c.failing)
                    disk.FailEvery(call, path, error);
                imported = importer.run("/old/CVPLog.mdb", target, importer.old);
            }
            EXPECT_FALSE(imported);
            EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.message});
            EXPECT_EQ(FileState::Of(target), before);
        }
    }
}

}  // namespace
