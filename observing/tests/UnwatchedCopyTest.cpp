// Two copies of the program share the log, the notes or a target list, and the kernel refused the
// first copy a file watch when it read the file (the user's limit of inotify instances, shared by
// every program the user runs, was reached just then). Nobody can tell whether the file was
// deleted and made again since; what the other copy deleted or changed is neither brought back nor
// doubled, and the watch is set at the next save, so that a file made again after it is seen as
// one.
//
// The refusals come from the test's interposer of the C library's calls (FileCallFaults): the
// kernel's answers when the user's limits are reached.
#include "FileCallFaults.h"
#include "LeBytes.h"
#include "LogFixture.h"
#include "MessageRecorder.h"
#include "ObjectNotes.h"
#include "ObservingLog.h"
#include "Profile.h"
#include "TargetList.h"
#include "TestEnvironment.h"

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

// One copy of the program over the shared file: records of objects, added, changed (an observation's
// notes, an object's note, a target marked observed) and deleted as the program does, then saved.
class Copy {
public:
    virtual ~Copy() = default;
    virtual void Add(const std::string& object) = 0;
    virtual void Change(const std::string& object) = 0;
    virtual void Delete(const std::string& object) = 0;
    virtual void Save() = 0;
    // The objects of every record, in name order, an object twice when it has two records; each
    // followed by " changed" when its record is as Change left it.
    virtual std::vector<std::string> Records() const = 0;
};

// A database: its file holding M 31, M 42 and M 57, as both copies read it, and a copy over a file.
struct Database {
    const char* name;
    std::string (*create)(const std::string& folder);
    std::unique_ptr<Copy> (*open)(const std::string& path);
};

std::vector<std::string> Sorted(std::vector<std::string> records) {
    std::sort(records.begin(), records.end());
    return records;
}

const char* const kObjects[] = {"M 31", "M 42", "M 57"};
const std::string kChanged = "Ring clear at 150x";

class LogCopy : public Copy {
public:
    static std::string Create(const std::string& folder) {
        LogFixture fixture;
        fixture.sites = {{"Garden", 51.5, 0.1, 20}};
        for (const char* object : kObjects)
            fixture.observations.push_back({object, 1, 2451545.0, 0});
        const std::string path = MakeScratchFolder(folder) + "/Log.cdb";
        WriteFileBytes(path, fixture.Bytes());
        return path;
    }
    static std::unique_ptr<Copy> Open(const std::string& path) { return std::make_unique<LogCopy>(path); }

    explicit LogCopy(const std::string& path) {
        m_Log.SetPath(path);
        EXPECT_TRUE(m_Log.Load());
    }
    void Add(const std::string& object) override {
        ObservationRecord record;
        record.SetName(object);
        record.type = 1;
        record.site = 0;
        ASSERT_GE(m_Log.AddObservation(record), 0);
    }
    void Change(const std::string& object) override {
        const int index = m_Log.FindObservationByName(object);
        ObservationRecord record;
        ASSERT_TRUE(m_Log.GetObservationAt(index, record));
        m_Log.GetStringPool().Remove(record.notes);
        record.notes = m_Log.GetStringPool().Add(kChanged);
        ASSERT_GE(m_Log.ReplaceObservation(index, record), 0);
    }
    void Delete(const std::string& object) override {
        ASSERT_TRUE(m_Log.DeleteObservation(m_Log.FindObservationByName(object)));
    }
    void Save() override { ASSERT_TRUE(m_Log.SaveIfModified(false)); }
    std::vector<std::string> Records() const override {
        std::vector<std::string> records;
        for (const ObservationRecord& record : m_Log.GetObservations().records)
            records.push_back(record.name +
                              std::string(m_Log.GetText(record.notes) == kChanged ? " changed" : ""));
        return Sorted(records);
    }
    CObservingLog& Log() { return m_Log; }

private:
    CObservingLog m_Log;
};

class NotesCopy : public Copy {
public:
    static std::string Create(const std::string& folder) {
        const std::string path = MakeScratchFolder(folder) + "/Notes.cdb";
        CObjectNotes notes;
        notes.SetPath(path);
        EXPECT_TRUE(notes.Save());
        EXPECT_TRUE(notes.Load());
        for (const char* object : kObjects)
            EXPECT_TRUE(notes.AddNote(object, 1, "First look"));
        EXPECT_TRUE(notes.Save());
        return path;
    }
    static std::unique_ptr<Copy> Open(const std::string& path) { return std::make_unique<NotesCopy>(path); }

    explicit NotesCopy(const std::string& path) {
        m_Notes.SetPath(path);
        EXPECT_TRUE(m_Notes.Load());
    }
    void Add(const std::string& object) override { ASSERT_TRUE(m_Notes.AddNote(object, 1, "First look")); }
    void Change(const std::string& object) override { ASSERT_TRUE(m_Notes.EditNote(object, 1, kChanged)); }
    void Delete(const std::string& object) override { ASSERT_TRUE(m_Notes.DeleteNote(object, 1)); }
    void Save() override { ASSERT_TRUE(m_Notes.SaveIfModified(false)); }
    std::vector<std::string> Records() const override {
        std::vector<std::string> records;
        for (const NoteEntry& entry : m_Notes.GetEntries()) {
            const std::string key = entry.key;
            const char* text = m_Notes.GetText(entry.text);
            records.push_back(key.substr(0, key.rfind('_')) + (text && text == kChanged ? " changed" : ""));
        }
        return Sorted(records);
    }

private:
    CObjectNotes m_Notes;
};

class TargetListCopy : public Copy {
public:
    static std::string Create(const std::string& folder) {
        const std::string path = MakeScratchFolder(folder) + "/Winter.tgl";
        std::string text = "Winter\r\n";
        for (const char* object : kObjects)
            text += CTargetList::FormatLine({object, 1, 0, 0, 0, false}) + "\r\n";
        WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
        return path;
    }
    static std::unique_ptr<Copy> Open(const std::string& path) {
        return std::make_unique<TargetListCopy>(path);
    }

    explicit TargetListCopy(const std::string& path) {
        WriteProfileString("TargetList", "Path", path);
        m_List.LoadSettings();
        AppProfile().DeleteSection("TargetList");
        EXPECT_TRUE(m_List.Load());
    }
    void Add(const std::string& object) override { ASSERT_TRUE(m_List.Add(object, 1, false, true)); }
    void Change(const std::string& object) override {
        ASSERT_TRUE(m_List.MarkObserved(object, 1, 14, 1, 2026, true));
    }
    void Delete(const std::string& object) override { ASSERT_TRUE(m_List.Remove(object, 1, true)); }
    void Save() override { ASSERT_TRUE(m_List.Save(true)); }
    std::vector<std::string> Records() const override {
        std::vector<std::string> records;
        for (const TargetListEntry& entry : m_List.GetEntries())
            records.push_back(entry.name + (entry.observed ? " changed" : ""));
        return Sorted(records);
    }

private:
    CTargetList m_List;
};

const Database kLog{"Log", &LogCopy::Create, &LogCopy::Open};
const Database kNotes{"Notes", &NotesCopy::Create, &NotesCopy::Open};
const Database kTargetList{"TargetList", &TargetListCopy::Create, &TargetListCopy::Open};

void PrintTo(const Database* database, std::ostream* out) {
    *out << database->name;
}

// A copy that reads its file while the kernel refuses it a watch: neither an instance nor a watch
// of the folder, whichever it asks for.
std::unique_ptr<Copy> OpenUnwatched(const Database& database, const std::string& path) {
    CFileCallFaults kernel(fs::path(path).parent_path().string());
    kernel.FailEvery("inotify_init", "", EMFILE);
    kernel.FailEvery("inotify_add_watch", "", ENOSPC);
    std::unique_ptr<Copy> copy = database.open(path);
    EXPECT_GT(kernel.WatchCalls("inotify_init", true) + kernel.WatchCalls("inotify_add_watch", true), 0)
        << "the read asked the kernel for no watch";
    return copy;
}

class UnwatchedCopy : public ::testing::TestWithParam<const Database*> {};

}  // namespace

// B reads the file without a watch. A (watched) deletes M 42, changes M 57 and saves; B adds M 13
// and saves: M 42 stays deleted and M 57 is there once, as A left it. B's save set its watch:
// when C, which read the file after it, deletes M 13 and the file is deleted and made again from
// what C holds, B's next save sees a file made again, in which M 13 was deleted by nobody.
TEST_P(UnwatchedCopy, WhatTheOtherCopyDeletedOrChangedIsNeitherBroughtBackNorDoubled) {
    const Database& database = *GetParam();
    const std::string path = database.create("unwatched-copy");
    CMessageRecorder messages;
    const auto b = OpenUnwatched(database, path);
    const auto a = database.open(path);

    a->Delete("M 42");
    a->Change("M 57");
    a->Save();
    b->Add("M 13");
    b->Save();

    const std::vector<std::string> merged{"M 13", "M 31", "M 57 changed"};
    EXPECT_EQ(database.open(path)->Records(), merged);
    EXPECT_EQ(b->Records(), merged);
    EXPECT_EQ(messages.Count(), 0u);

    const auto c = database.open(path);
    c->Delete("M 13");
    ASSERT_TRUE(fs::remove(path));
    c->Save();
    b->Add("M 1");
    b->Save();
    EXPECT_EQ(database.open(path)->Records(),
              (std::vector<std::string>{"M 1", "M 13", "M 31", "M 57 changed"}));
}

INSTANTIATE_TEST_SUITE_P(EachDatabase, UnwatchedCopy, ::testing::Values(&kLog, &kNotes, &kTargetList),
                         [](const ::testing::TestParamInfo<const Database*>& info) {
                             return std::string(info.param->name);
                         });

// The log's records are told apart by their ids, which a log made again may give to records of its
// own. Without a watch, its site that the other copy renamed is one site still.
TEST(UnwatchedLog, ASiteTheOtherCopyRenamedStaysOne) {
    const std::string path = LogCopy::Create("unwatched-site");
    const auto b = OpenUnwatched(kLog, path);
    LogCopy a(path);
    SiteInfo garden;
    ASSERT_TRUE(a.Log().GetSiteById(0, garden));
    ASSERT_TRUE(a.Log().EditSite(0, "Back garden", garden.latitude, garden.longitude, garden.height, ""));
    a.Save();
    b->Add("M 13");
    b->Save();

    LogCopy file(path);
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
    const std::string path = LogCopy::Create("unwatched-made-again");
    const auto b = OpenUnwatched(kLog, path);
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
    EXPECT_EQ(LogCopy(path).Records(), Sorted(expected));
}

INSTANTIATE_TEST_SUITE_P(Ways, UnwatchedLogMadeAgain, ::testing::ValuesIn(kMadeAgain),
                         [](const ::testing::TestParamInfo<MadeAgain>& info) {
                             return std::string(info.param.name);
                         });
