// Two copies of the program share the log, the notes or a target list, and the kernel refused the
// first copy a file watch when it read the file (the user's limit of inotify instances, shared by
// every program the user runs, was reached just then). Nobody can tell whether the file was
// deleted and made again since; what the other copy deleted or changed is neither brought back nor
// doubled, and the watch is set at the next save, so that a file made again after it is seen as
// one.
//
// The refusals come from the test's interposer of the C library's calls (FileCallFaults): the
// kernel's answers when the user's limits are reached.
#include "DatabaseCopies.h"
#include "FileCallFaults.h"
#include "MessageRecorder.h"
#include "ObservingLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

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
// of the folder, whichever it asks for.
std::unique_ptr<DatabaseCopy> OpenUnwatched(const SharedDatabase& database, const std::string& path) {
    CFileCallFaults kernel(fs::path(path).parent_path().string());
    kernel.FailEvery("inotify_init", "", EMFILE);
    kernel.FailEvery("inotify_add_watch", "", ENOSPC);
    std::unique_ptr<DatabaseCopy> copy = database.open(path, kStart);
    EXPECT_GT(kernel.WatchCalls("inotify_init", true) + kernel.WatchCalls("inotify_add_watch", true), 0)
        << "the read asked the kernel for no watch";
    return copy;
}

class UnwatchedCopy : public ::testing::TestWithParam<const SharedDatabase*> {};

}  // namespace

// B reads the file without a watch. A (watched) deletes M 42, changes M 57 and saves; B adds M 13
// and saves: M 42 stays deleted and M 57 is there once, as A left it. B's save set its watch:
// when C, which read the file after it, deletes M 13 and the file is deleted and made again from
// what C holds, B's next save sees a file made again, in which M 13 was deleted by nobody.
TEST_P(UnwatchedCopy, WhatTheOtherCopyDeletedOrChangedIsNeitherBroughtBackNorDoubled) {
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

    const std::vector<std::string> merged{"M 13", "M 31", "M 57 changed"};
    EXPECT_EQ(RecordsInFile(database, path), merged);
    EXPECT_EQ(Records(*b), merged);
    EXPECT_EQ(messages.Count(), 0u);

    const auto c = database.open(path, kStart);
    c->Delete("M 13");
    ASSERT_TRUE(fs::remove(path));
    c->Save();
    b->Add("M 1");
    b->Save();
    EXPECT_EQ(RecordsInFile(database, path),
              (std::vector<std::string>{"M 1", "M 13", "M 31", "M 57 changed"}));
}

INSTANTIATE_TEST_SUITE_P(EachDatabase, UnwatchedCopy,
                         ::testing::Values(&kSharedLog, &kSharedNotes, &kSharedTargetList),
                         [](const ::testing::TestParamInfo<const SharedDatabase*>& info) {
                             return std::string(info.param->name);
                         });

// The log's records are told apart by their ids, which a log made again may give to records of its
// own. Without a watch, its site that the other copy renamed is one site still.
TEST(UnwatchedLog, ASiteTheOtherCopyRenamedStaysOne) {
    const std::string path = LogCopy::Create("unwatched-site", kStart);
    const auto b = OpenUnwatched(kSharedLog, path);
    LogCopy a(path, kStart);
    SiteInfo garden;
    ASSERT_TRUE(a.Log().GetSiteById(0, garden));
    ASSERT_TRUE(a.Log().EditSite(0, "Back garden", garden.latitude, garden.longitude, garden.height, ""));
    a.Save();
    b->Add("M 13");
    b->Save();

    LogCopy file(path, kStart);
    ASSERT_EQ(file.Log().GetSiteCount(), 1);
    SiteInfo site;
    ASSERT_TRUE(file.Log().GetSiteById(0, site));
    EXPECT_EQ(site.name, "Back garden");
}

namespace {

// How a log was made again while the copy that read it had no watch: deleted and saved anew by a
// copy of the program that started on a new log (so that its ids are its own), with these
// observations.
struct MadeAgain {
    const char* name;
    std::vector<const char*> objects;
};

void PrintTo(const MadeAgain& c, std::ostream* out) {
    *out << c.name;
}

const MadeAgain kMadeAgain[] = {
    // Under the ids of M 31 and M 42 in the log read, other objects: those are other records.
    {"IdsGivenToOtherObjects", {"NGC 7000", "NGC 7293", "NGC 6960"}},
    // Fewer observations than the log read had ever held: the observations' next id went down, so the
    // file is no later state of that log, though its records are the same.
    {"NextIdLower", {"M 31", "M 42"}},
};

class UnwatchedLogMadeAgain : public ::testing::TestWithParam<MadeAgain> {};

}  // namespace

// B, unwatched, has read M 31, M 42 and M 57; the file is made again; B logs M 13 and saves.
// Every observation of the file and every one of B's is there once: nothing B held was deleted by
// anyone.
TEST_P(UnwatchedLogMadeAgain, EveryObservationOfBothIsKeptOnce) {
    const MadeAgain& c = GetParam();
    const std::string path = LogCopy::Create("unwatched-made-again", kStart);
    const auto b = OpenUnwatched(kSharedLog, path);
    ASSERT_TRUE(fs::remove(path));
    {
        CObservingLog other;
        other.SetPath(path);
        ASSERT_TRUE(other.AddSite("Garden", 51.5, 0.1, 20, ""));
        for (const char* object : c.objects) {
            ObservationRecord record;
            record.SetName(object);
            record.type = 1;
            record.site = 0;
            record.julianDate = 2451545.0;
            ASSERT_GE(other.AddObservation(record), 0);
        }
        ASSERT_TRUE(other.Save());
    }
    b->Add("M 13");
    b->Save();

    std::vector<std::string> expected{"M 13", "M 31", "M 42", "M 57"};
    for (const char* object : c.objects)
        if (std::find(expected.begin(), expected.end(), object) == expected.end()) expected.push_back(object);
    EXPECT_EQ(RecordsInFile(kSharedLog, path), Sorted(expected));
}

INSTANTIATE_TEST_SUITE_P(Ways, UnwatchedLogMadeAgain, ::testing::ValuesIn(kMadeAgain),
                         [](const ::testing::TestParamInfo<MadeAgain>& info) {
                             return std::string(info.param.name);
                         });
