// Two copies of the program share the log, the notes or a target list, and nothing watched the file
// for the first copy since it read it: the kernel refused it a file watch (the user's limit of
// inotify instances, shared by every program the user runs, was reached just then), or the file's
// folder is on a network file system, where the kernel does not see what another computer does.
// Nobody can tell whether the file was deleted and made again since, or another copy deleted some
// of its records: the save takes the side that loses nothing. What this copy read and the file
// lacks is kept, and the user hears which, unless the file shows it was made again (a table's next
// id, or its texts' ids, went down or apart); a record the other copy edited stays one record.
//
// The refusals and the network folder come from the test's interposer of the C library's calls
// (FileCallFaults): the kernel's answers when the user's limits are reached, and the file system
// type statfs reports for a folder mounted from another computer.
#include "DatabaseCopies.h"
#include "FileCallFaults.h"
#include "FileRemovalWatch.h"
#include "LogFixture.h"
#include "MessageRecorder.h"
#include "ObservingLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr long kNfsType = 0x6969;  // NFS_SUPER_MAGIC, as statfs reports a folder mounted over NFS

std::vector<std::string> Sorted(std::vector<std::string> records) {
    std::sort(records.begin(), records.end());
    return records;
}

// The file holds M 31, M 42 and M 57, observed at one site, as both copies read it.
const DatabaseStart kStart{{"M 31", "M 42", "M 57"}, 1, "Garden"};

// The objects of every record a copy holds, in name order, an object twice when it has two
// records; each followed by " changed" when its record is as an edit left it.
std::vector<std::string> Records(const DatabaseCopy& copy) {
    std::vector<std::string> records;
    for (const std::string& object : copy.Objects())
        records.push_back(object + (copy.Edited(object) ? " changed" : ""));
    return Sorted(records);
}

std::vector<std::string> RecordsInFile(const SharedDatabase& database, const std::string& path) {
    return Records(*database.open(path, kStart));
}

// A copy that reads its file while the kernel refuses it a watch: neither an instance nor a watch
// of the folder, whichever it asks for. Its next save finds the kernel willing again.
std::unique_ptr<DatabaseCopy> OpenUnwatched(const SharedDatabase& database, const std::string& path) {
    CFileCallFaults kernel(fs::path(path).parent_path().string());
    kernel.FailEvery("inotify_init", "", EMFILE);
    kernel.FailEvery("inotify_add_watch", "", ENOSPC);
    std::unique_ptr<DatabaseCopy> copy = database.open(path, kStart);
    EXPECT_GT(kernel.WatchCalls("inotify_init", true) + kernel.WatchCalls("inotify_add_watch", true), 0)
        << "the read asked the kernel for no watch";
    return copy;
}

// Whether a message names every one of the records, and no other of the objects listed.
bool Names(const std::string& text, const std::vector<std::string>& named,
           const std::vector<std::string>& not_) {
    for (const std::string& object : named)
        if (text.find(object) == std::string::npos) return false;
    for (const std::string& object : not_)
        if (text.find(object) != std::string::npos) return false;
    return true;
}

class UnwatchedCopy : public ::testing::TestWithParam<const SharedDatabase*> {};

}  // namespace

// B reads the file without a watch. A (watched) deletes M 42, changes M 57 and saves; B adds M 13
// and saves. B cannot tell A's delete from a file made again: M 42 is kept, and B's user hears
// of it, once, by name; M 57 is one record, as A left it. B's save set its watch: when C, which read
// the file after it, deletes M 13 and the file is deleted and made again from what C holds, B's
// next save sees a file made again, in which M 13 was deleted by nobody, and keeps it unasked.
TEST_P(UnwatchedCopy, WhatTheFileLacksIsKeptAndSaidAndAnEditStaysOneRecord) {
    const SharedDatabase& database = *GetParam();
    const std::string path = database.create("unwatched-copy", kStart);
    CMessageRecorder messages;
    const auto b = OpenUnwatched(database, path);
    const auto a = database.open(path, kStart);

    a->Delete("M 42");
    a->Edit("M 57");
    a->Save();
    b->Add("M 13");
    b->Save();

    const std::vector<std::string> merged{"M 13", "M 31", "M 42", "M 57 changed"};
    EXPECT_EQ(RecordsInFile(database, path), merged);
    EXPECT_EQ(Records(*b), merged);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_TRUE(Names(messages.Texts()[0], {"M 42"}, {"M 13", "M 31", "M 57"})) << messages.Texts()[0];

    const auto c = database.open(path, kStart);
    c->Delete("M 13");
    ASSERT_TRUE(fs::remove(path));
    c->Save();
    b->Add("M 1");
    b->Save();
    EXPECT_EQ(RecordsInFile(database, path),
              (std::vector<std::string>{"M 1", "M 13", "M 31", "M 42", "M 57 changed"}));
    EXPECT_EQ(messages.Count(), 1u) << "a file the watch saw made again is taken in without a word";
}

namespace {

// Why nothing watched copy A's file.
enum class Unwatched { Refused, NetworkFolder };

struct MadeAgainCase {
    const SharedDatabase* database;
    Unwatched why;
};

void PrintTo(const MadeAgainCase& c, std::ostream* out) {
    *out << c.database->name << (c.why == Unwatched::Refused ? ", watch refused" : ", network folder");
}

class UnwatchedFileMadeAgain : public ::testing::TestWithParam<MadeAgainCase> {};

}  // namespace

// A reads the file (M 31, M 42, M 57) without a watch; it is deleted, and B, started after, makes
// it again with a record of M 13; A adds M 92 and saves. Every record of both is in the file and in
// A, once. The log and the notes show they were made again (fewer records ever numbered than in the
// file A read): kept without a word. A target list shows nothing of the kind, so A's user hears
// which of A's targets the file lacked.
TEST_P(UnwatchedFileMadeAgain, EveryRecordOfBothCopiesIsKept) {
    const MadeAgainCase& c = GetParam();
    const SharedDatabase& database = *c.database;
    const std::string path = database.create("unwatched-made-again", kStart);
    CMessageRecorder messages;
    std::optional<CFileCallFaults> network;
    std::unique_ptr<DatabaseCopy> a;
    if (c.why == Unwatched::Refused) {
        a = OpenUnwatched(database, path);
    } else {
        // The folder stays on the network for the whole run: no save sets a watch there either.
        network.emplace(fs::path(path).parent_path().string());
        network->ReportFileSystem(kNfsType);
        a = database.open(path, kStart);
        EXPECT_EQ(network->WatchCalls("inotify_add_watch"), 0) << "a network folder was watched";
    }
    ASSERT_TRUE(fs::remove(path));
    database.makeAgain(path, {{"M 13"}, kStart.type, kStart.site});
    a->Add("M 92");
    a->Save();

    const std::vector<std::string> all{"M 13", "M 31", "M 42", "M 57", "M 92"};
    EXPECT_EQ(RecordsInFile(database, path), all);
    EXPECT_EQ(Records(*a), all);
    if (&database == &kSharedTargetList) {
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_TRUE(Names(messages.Texts()[0], {"M 31", "M 42", "M 57"}, {"M 13", "M 92"}))
            << messages.Texts()[0];
    } else {
        EXPECT_EQ(messages.Count(), 0u) << messages.Texts()[0];
    }
}

INSTANTIATE_TEST_SUITE_P(EachDatabase, UnwatchedCopy,
                         ::testing::Values(&kSharedLog, &kSharedNotes, &kSharedTargetList),
                         [](const ::testing::TestParamInfo<const SharedDatabase*>& info) {
                             return std::string(info.param->name);
                         });

INSTANTIATE_TEST_SUITE_P(EachDatabase, UnwatchedFileMadeAgain,
                         ::testing::Values(MadeAgainCase{&kSharedLog, Unwatched::Refused},
                                           MadeAgainCase{&kSharedNotes, Unwatched::Refused},
                                           MadeAgainCase{&kSharedTargetList, Unwatched::Refused},
                                           MadeAgainCase{&kSharedLog, Unwatched::NetworkFolder},
                                           MadeAgainCase{&kSharedNotes, Unwatched::NetworkFolder},
                                           MadeAgainCase{&kSharedTargetList, Unwatched::NetworkFolder}),
                         [](const ::testing::TestParamInfo<MadeAgainCase>& info) {
                             return std::string(info.param.database->name) +
                                    (info.param.why == Unwatched::Refused ? "_WatchRefused"
                                                                          : "_NetworkFolder");
                         });

// The kernel sees only this computer's changes in a folder mounted from another: no watch is set
// there, and the file may have left its place as far as anyone can tell.
TEST(UnwatchedFolder, AFolderOnTheNetworkIsNotWatched) {
    const std::string folder = fs::canonical(MakeScratchFolder("network-folder")).string();
    const std::string file = folder + "/Notes.cdb";
    WriteFileBytes(file, std::vector<uint8_t>{'x'});
    CFileCallFaults network(folder);
    network.ReportFileSystem(kNfsType);
    CFileRemovalWatch watch;
    EXPECT_FALSE(watch.Start(file));
    EXPECT_EQ(watch.Error(), EREMOTE);
    EXPECT_TRUE(watch.Left());
    network.ReportFileSystem(0);
    EXPECT_TRUE(watch.Start(file)) << "a local folder is watched";
    EXPECT_FALSE(watch.Left());
}

namespace {

// The log both copies read: M 31, M 42 and M 57 observed at the site "Garden" with the eyepiece
// "Plossl 25", each at a time of its own.
LogFixture StartLog() {
    LogFixture log;
    log.sites = {{"Garden", 51.5, 0.1, 20}};
    log.eyepieces = {{"Plossl 25", -1, -1, 25, 52}};
    for (const char* object : {"M 31", "M 42", "M 57"})
        log.observations.push_back({object, 1, NextObservationTime(), 0, -1, 0});
    return log;
}

std::string SaveStartLog(const char* folder) {
    LogFixture start = StartLog();
    const std::string path = MakeScratchFolder(folder) + "/Log.cdb";
    WriteFileBytes(path, start.Bytes());
    return path;
}

// A copy of the program over the log at path, which read it while the kernel refused a watch.
void LoadUnwatched(CObservingLog& log, const std::string& path) {
    CFileCallFaults kernel(fs::path(path).parent_path().string());
    kernel.FailEvery("inotify_init", "", EMFILE);
    kernel.FailEvery("inotify_add_watch", "", ENOSPC);
    log.SetPath(path);
    ASSERT_TRUE(log.Load());
}

ObservationRecord NewObservation(const char* object, int32_t site, int32_t eyepiece) {
    ObservationRecord record;
    record.SetName(object);
    record.type = 1;
    record.site = site;
    record.eyepiece = eyepiece;
    record.julianDate = NextObservationTime();
    return record;
}

// A copy logs an observation of object at its site and with its eyepiece (the first of each), as
// the program does: added, then saved at once.
void LogAndSave(CObservingLog& log, const char* object) {
    ObservationRecord record = NewObservation(object, 0, 0);
    ASSERT_GE(log.AddObservation(record), 0);
    ASSERT_TRUE(log.Save());
}

// The log as the file at path now holds it.
void ReadBack(const std::string& path, CObservingLog& log) {
    log.SetPath(path);
    ASSERT_TRUE(log.Load());
}

std::vector<std::string> EyepieceNames(const CObservingLog& log) {
    std::vector<std::string> names;
    for (int i = 0; i < log.GetEyepieceCount(); ++i) {
        EyepieceInfo eyepiece;
        if (log.GetEyepieceInfoAt(i, eyepiece)) names.push_back(eyepiece.name);
    }
    return Sorted(names);
}

// An ordinary edit in the other copy, and what the log then holds of it.
struct OtherCopysEdit {
    const char* name;
    void (*edit)(CObservingLog& log);
    void (*check)(const CObservingLog& file);
};

void PrintTo(const OtherCopysEdit& e, std::ostream* out) {
    *out << e.name;
}

const OtherCopysEdit kEdits[] = {
    {"ObservationCorrected",
     [](CObservingLog& log) {
         const int index = log.FindObservationByName("M 42");
         ObservationRecord record;
         ASSERT_TRUE(log.GetObservationAt(index, record));
         record.SetName("M 43");
         ASSERT_GE(log.ReplaceObservation(index, record), 0);
     },
     [](const CObservingLog& file) {
         EXPECT_EQ(Sorted(ObservationNames(file)),
                   (std::vector<std::string>{"M 13", "M 31", "M 43", "M 57"}));
     }},
    {"SiteRenamedAndMoved",
     [](CObservingLog& log) { ASSERT_TRUE(log.EditSite(0, "Home", 48.85, -2.35, 35, "")); },
     [](const CObservingLog& file) {
         ASSERT_EQ(file.GetSiteCount(), 1);
         SiteInfo site;
         ASSERT_TRUE(file.GetSiteInfoAt(0, site));
         EXPECT_EQ(site.name, "Home");
         EXPECT_EQ(site.latitude, 48.85);
         for (const ObservationRecord& record : file.GetObservations().records)
             EXPECT_EQ(record.site, site.id) << record.name;
     }},
    {"EyepieceNameAndFocalLengthChanged",
     [](CObservingLog& log) { ASSERT_TRUE(log.EditEyepiece(0, "Plossl 32", -1, -1, 32, 52, 0, "")); },
     [](const CObservingLog& file) {
         EXPECT_EQ(EyepieceNames(file), (std::vector<std::string>{"Plossl 32"}));
     }},
};

class UnwatchedLogEdit : public ::testing::TestWithParam<OtherCopysEdit> {};

}  // namespace

// A reads the log without a watch; B corrects a record and saves; A logs M 13 (with the site and
// eyepiece it knows) and saves. The corrected record is one record, as B left it, and A's new
// observation uses it: an observation is told by its time, and the site and eyepiece by the
// observations made with them, not by a name or a measure that an edit changes.
TEST_P(UnwatchedLogEdit, AnEditInTheOtherCopyStaysOneRecord) {
    const OtherCopysEdit& e = GetParam();
    const std::string path = SaveStartLog("unwatched-edit");
    CMessageRecorder messages;
    CObservingLog a;
    LoadUnwatched(a, path);
    {
        CObservingLog b;
        ReadBack(path, b);
        e.edit(b);
        ASSERT_TRUE(b.Save());
    }
    LogAndSave(a, "M 13");

    CObservingLog file;
    ReadBack(path, file);
    e.check(file);
    EXPECT_EQ(file.GetSiteCount(), 1);
    EXPECT_EQ(file.GetEyepieceCount(), 1);
    const ObservationRecord* added = FindObservation(file, "M 13");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->site, file.GetSites().records[0].id);
    EXPECT_EQ(added->eyepiece, file.GetEyepieces().records[0].id);
    EXPECT_EQ(messages.Count(), 0u) << messages.Texts()[0];
}

INSTANTIATE_TEST_SUITE_P(Edits, UnwatchedLogEdit, ::testing::ValuesIn(kEdits),
                         [](const ::testing::TestParamInfo<OtherCopysEdit>& info) {
                             return std::string(info.param.name);
                         });

// A reads the log without a watch; it is deleted, and B, started after, logs M 42, M 57, M 1, M 2
// and M 3 at the site "Garden" with its own eyepiece "Nagler 25" (the same focal length as A's
// "Plossl 25", under the same id): a log made again that is no smaller than A's in any table. A
// logs M 13. Each copy's observations are there with its own eyepiece: B's M 42 is not A's, and
// the two eyepieces are two.
TEST(UnwatchedLogMadeAgain, EveryObservationAndEyepieceOfBothIsKept) {
    const std::string path = SaveStartLog("unwatched-made-again-bigger");
    CObservingLog a;
    LoadUnwatched(a, path);
    ASSERT_TRUE(fs::remove(path));
    {
        CObservingLog b;
        b.SetPath(path);
        ASSERT_TRUE(b.AddSite("Garden", 51.5, 0.1, 20, ""));
        ASSERT_TRUE(b.AddEyepiece("Nagler 25", -1, -1, 25, 82, 0, ""));
        for (const char* object : {"M 42", "M 57", "M 1", "M 2", "M 3"}) {
            ObservationRecord record = NewObservation(object, 0, 0);
            ASSERT_GE(b.AddObservation(record), 0);
        }
        ASSERT_TRUE(b.Save());
    }
    LogAndSave(a, "M 13");

    CObservingLog file;
    ReadBack(path, file);
    EXPECT_EQ(Sorted(ObservationNames(file)),
              Sorted({"M 1", "M 13", "M 2", "M 3", "M 31", "M 42", "M 42", "M 57", "M 57"}));
    EXPECT_EQ(EyepieceNames(file), (std::vector<std::string>{"Nagler 25", "Plossl 25"}));
    EXPECT_EQ(file.GetSiteCount(), 1) << "the same site in both is one";
    // Every observation with the eyepiece of the copy that logged it.
    const std::vector<std::string> ofA{"M 13", "M 31", "M 42", "M 57"};
    std::vector<std::string> withPlossl;
    for (const ObservationRecord& record : file.GetObservations().records) {
        EyepieceInfo eyepiece;
        ASSERT_TRUE(file.GetEyepieceById(record.eyepiece, eyepiece)) << record.name;
        if (eyepiece.name == "Plossl 25") withPlossl.emplace_back(record.name);
    }
    EXPECT_EQ(Sorted(withPlossl), ofA);
    EXPECT_EQ(Sorted(ObservationNames(a)), Sorted(ObservationNames(file)));
}
