// Two copies of the program share one observing log; the second has saved an observation of its
// own when the first copy's save cannot read the file (a read error of the disk, no file handles
// left, the file made unreadable). A save reads the file first to take in what the other copy
// wrote: when that read fails, the file is not written over, the user hears why in the system's
// words, and the observation waits in memory for a save that can read the file, or goes to a new
// file of the user's own with the user's word (or, with nobody to ask, unasked).
//
// The failing calls come from the test's disk that fails on cue (FileCallFaults); the file made
// unreadable is also made so for real, for a copy that runs as an ordinary user.
#include "AtomicSave.h"
#include "DatabaseCopies.h"
#include "DatabaseFile.h"
#include "FileCallFaults.h"
#include "FileTouches.h"
#include "Format.h"
#include "KeptWork.h"
#include "LeBytes.h"
#include "LockFile.h"
#include "LogFixture.h"
#include "MessageRecorder.h"
#include "ObjectNotes.h"
#include "ObservingLog.h"
#include "Profile.h"
#include "TestChild.h"
#include "TestEnvironment.h"
#include "UnattendedMessages.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

ObservationRecord Observation(const std::string& name) {
    ObservationRecord record;
    record.SetName(name);
    record.type = 8;
    record.julianDate = NextObservationTime();
    return record;
}

// The observations a file holds, as the program reads it back; "(unreadable)" when it does not load.
std::vector<std::string> NamesInFile(const std::string& path) {
    CObservingLog log;
    log.SetPath(path);
    if (!log.Load()) return {"(unreadable)"};
    return ObservationNames(log);
}

unsigned ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// The log as both copies read it at their start: M 31.
std::string FirstLog(const std::string& folder) {
    const std::string path = folder + "/Log.cdb";
    CObservingLog first;
    first.SetPath(path);
    ObservationRecord m31 = Observation("M 31");
    EXPECT_GE(first.AddObservation(m31), 0);
    EXPECT_TRUE(first.Save());
    return path;
}

std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', '|');
    return text;
}

struct FailingRead {
    const char* name;
    const char* call;  // the call on the log file that fails
    int error;
    MsgAnswer answer;  // to the question whether to save the log to a new file
    bool unattended;   // nobody can answer: the session is ending
};

void PrintTo(const FailingRead& c, std::ostream* out) {
    *out << c.name;
}

class TwoCopiesFailingRead : public ::testing::TestWithParam<FailingRead> {};

TEST_P(TwoCopiesFailingRead, ACopyThatCannotReadTheLogNeverWritesOverIt) {
    const FailingRead& c = GetParam();
    const std::string folder = fs::canonical(MakeScratchFolder("failing-read")).string();
    const std::string path = FirstLog(folder);
    const std::string newFile = folder + "/Log (1).cdb";
    CObservingLog a, b;
    a.SetPath(path);
    b.SetPath(path);
    ASSERT_TRUE(a.Load());
    ASSERT_TRUE(b.Load());
    // B logs M 42, which reaches the file at once; then A logs NGC 7000.
    ObservationRecord m42 = Observation("M 42");
    ASSERT_GE(b.AddObservation(m42), 0);
    ASSERT_TRUE(b.SaveIfModified(false));
    ObservationRecord ngc7000 = Observation("NGC 7000");
    ASSERT_GE(a.AddObservation(ngc7000), 0);

    CMessageRecorder messages;
    messages.Answer(c.answer);
    bool saved = false;
    {
        CFileCallFaults disk(folder);
        disk.FailEvery(c.call, path, c.error);
        SetMessagesUnattended(c.unattended);
        testing::internal::CaptureStderr();
        saved = a.SaveIfModified(false);
        testing::internal::GetCapturedStderr();
        SetMessagesUnattended(false);
    }

    EXPECT_EQ(NamesInFile(path), (std::vector<std::string>{"M 31", "M 42"}))
        << "the copy that could not read the log wrote over it: the other copy's M 42 is gone";
    if (c.unattended || c.answer == MsgAnswer::Yes) {
        // The log goes to a new file beside the one that could not be read, for the user alone,
        // and the next start names it, as the file the user chose or as one nobody was asked about.
        EXPECT_TRUE(saved);
        EXPECT_EQ(a.GetPath(), newFile);
        EXPECT_EQ(NamesInFile(newFile), (std::vector<std::string>{"M 31", "NGC 7000"}));
        EXPECT_EQ(ModeOf(newFile), 0600u) << "others may read the new file";
        const std::vector<KeptElsewhere> kept = WorkKeptElsewhere();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].kind, "observing log");
        EXPECT_EQ(kept[0].original, path);
        EXPECT_EQ(kept[0].kept, newFile);
        // Said at the next start as the user's own choice, or as work kept where nobody could be
        // asked.
        EXPECT_EQ(kept[0].chosen, !c.unattended);
        ForgetWorkKeptElsewhere(kept);
        if (!c.unattended) {
            ASSERT_EQ(messages.Count(), 1u);
        } else {
            EXPECT_EQ(messages.Count(), 0u) << "asked while nobody could answer";
        }
        return;
    }
    // Declined: nothing written anywhere, the observation kept, the reason said.
    EXPECT_FALSE(saved);
    ASSERT_EQ(messages.Count(), 1u);
    const std::string said = messages.Texts()[0];
    EXPECT_EQ(said,
              "The observing log database\n\"" + path + "\"\ncould not be read:\n" + ErrorText(c.error) +
                  "\nIt will not be overwritten.\nDo you want to save the observing log to the new file\n\"" +
                  newFile + "\"?");
    EXPECT_FALSE(fs::exists(newFile)) << "the new file named in the question stayed after No";
    EXPECT_TRUE(a.IsModified());
    EXPECT_EQ(ObservationNames(a), (std::vector<std::string>{"M 31", "NGC 7000"}));
    EXPECT_TRUE(WorkKeptElsewhere().empty());

    // The disk well again: the next save takes B's M 42 in and writes A's NGC 7000, unasked.
    messages.Clear();
    ASSERT_TRUE(a.SaveIfModified(false));
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_EQ(a.GetPath(), path);
    EXPECT_EQ(NamesInFile(path), (std::vector<std::string>{"M 31", "M 42", "NGC 7000"}));
    EXPECT_EQ(ObservationNames(a), (std::vector<std::string>{"M 31", "M 42", "NGC 7000"}));
}

INSTANTIATE_TEST_SUITE_P(
    Reads, TwoCopiesFailingRead,
    ::testing::Values(FailingRead{"a_read_error_of_the_disk", "read", EIO, MsgAnswer::No, false},
                      FailingRead{"no_file_handles_left", "open", EMFILE, MsgAnswer::No, false},
                      FailingRead{"a_look_at_the_file_that_fails", "stat", EIO, MsgAnswer::No, false},
                      FailingRead{"the_file_made_unreadable", "open", EACCES, MsgAnswer::No, false},
                      FailingRead{"the_new_file_accepted", "read", EIO, MsgAnswer::Yes, false},
                      FailingRead{"nobody_to_answer", "open", EMFILE, MsgAnswer::No, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The same with the file made unreadable for real while the first copy runs, as an ordinary user:
// write-only (-w-------), so that nothing but the failed read stands between the copy and the file.
// The second copy's observation stays, and when the file can be read again the first copy's next
// save writes both.
TEST(TwoCopiesFailingRead, ALogMadeUnreadableIsNotWrittenOverAndTakesTheOtherCopysObservationLater) {
    const std::string folder = fs::canonical(MakeScratchFolder("made-unreadable")).string();
    const std::string path = FirstLog(folder);
    CTestOrdinaryUserFolder reach(folder);
    CTestChild copyA(
        [&path](CTestChild& parent) {
            CObservingLog a;
            a.SetPath(path);
            if (!a.Load()) return 1;
            parent.Say("loaded");
            if (parent.Hear() != "go") return 2;
            CMessageRecorder messages;  // answers No
            ObservationRecord ngc7000 = Observation("NGC 7000");
            if (a.AddObservation(ngc7000) < 0) return 3;
            parent.Say(StrFormat("saved %d", a.SaveIfModified(false)));
            parent.Say(OneLine(messages.Texts().empty() ? std::string() : messages.Texts()[0]));
            if (parent.Hear() != "readable") return 4;
            parent.Say(StrFormat("saved again %d", a.SaveIfModified(false)));
            return 0;
        },
        true);
    ASSERT_EQ(copyA.Hear(), "loaded");
    {
        CObservingLog b;
        b.SetPath(path);
        ASSERT_TRUE(b.Load());
        ObservationRecord m42 = Observation("M 42");
        ASSERT_GE(b.AddObservation(m42), 0);
        ASSERT_TRUE(b.SaveIfModified(false));
    }
    ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
    copyA.Say("go");
    EXPECT_EQ(copyA.Hear(), "saved 0");
    const std::string said = copyA.Hear();
    EXPECT_NE(said.find("could not be read:|Permission denied|It will not be overwritten."),
              std::string::npos)
        << said;
    EXPECT_EQ(NamesInFile(path), (std::vector<std::string>{"M 31", "M 42"}))
        << "the copy that could not read the log wrote over it";
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    copyA.Say("readable");
    EXPECT_EQ(copyA.Hear(), "saved again 1");
    EXPECT_EQ(copyA.Wait(), 0);
    EXPECT_EQ(NamesInFile(path), (std::vector<std::string>{"M 31", "M 42", "NGC 7000"}));
}

// The log could not be read, and the user accepts the new file the question names; but the save to
// that new file fails (the rename that puts it in place, or another program holds its lock). The
// message names the file that was not written, the new one, not the file that could not be read;
// the log keeps its own path, and the new file is given back.
struct FailedNewFile {
    const char* name;
    bool lockHeld;  // else the rename into the new file fails
};

void PrintTo(const FailedNewFile& c, std::ostream* out) {
    *out << c.name;
}

class NewFileNotWritten : public ::testing::TestWithParam<FailedNewFile> {};

TEST_P(NewFileNotWritten, TheMessageNamesTheNewFile) {
    const FailedNewFile& c = GetParam();
    const std::string folder = fs::canonical(MakeScratchFolder("new-file-failed")).string();
    const std::string path = folder + "/Log.cdb";
    const std::string newFile = folder + "/Log (1).cdb";
    const std::vector<uint8_t> foreign{1, 2, 3};  // not a log this program can read
    WriteFileBytes(path, foreign);
    CObservingLog a;
    a.SetPath(path);
    ASSERT_FALSE(a.Load());
    ObservationRecord ngc7000 = Observation("NGC 7000");
    ASSERT_GE(a.AddObservation(ngc7000), 0);

    // Another copy of the program in the middle of a save to the new file.
    std::unique_ptr<CTestChild> holder;
    if (c.lockHeld) {
        holder = std::make_unique<CTestChild>([&newFile](CTestChild& parent) {
            CLockFile lock(LockFilePathFor(newFile));
            parent.Say(lock.TryLock(0) ? "holding" : "not held");
            parent.Hear();
            return 0;
        });
        ASSERT_EQ(holder->Hear(), "holding");
    }
    const int wait = CDatabaseFileLock::SetWaitMs(100);  // the holder never lets go meanwhile
    CMessageRecorder messages;
    messages.Answer(MsgAnswer::Yes);  // to the new file
    bool saved = true;
    {
        CFileCallFaults disk(folder);
        if (!c.lockHeld) disk.FailEvery("rename", newFile, EIO);
        saved = a.SaveIfModified(false);
    }
    CDatabaseFileLock::SetWaitMs(wait);
    if (holder) holder->Say("end");

    EXPECT_FALSE(saved);
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_NE(messages.Texts()[0].find("to the new file\n\"" + newFile + "\"?"), std::string::npos);
    const std::string expected =
        c.lockHeld
            ? "The observing log\n\"" + newFile + "\"\nwas not saved: another copy of Corvex (process " +
                  std::to_string(holder->Pid()) +
                  ") is saving it\nand did not finish in time. Nothing was written.\nYour changes are "
                  "kept and saved with the next change or when Corvex ends."
            : "Unable to create file\n\"" + newFile + "\"\n" + ErrorText(EIO);
    EXPECT_EQ(messages.Texts()[1], expected);
    EXPECT_EQ(a.GetPath(), path);
    EXPECT_FALSE(fs::exists(newFile)) << "the new file was not given back";
    EXPECT_EQ(ReadFileBytes(path), foreign);
    EXPECT_TRUE(a.IsModified());
}

INSTANTIATE_TEST_SUITE_P(Saves, NewFileNotWritten,
                         ::testing::Values(FailedNewFile{"its_rename_fails", false},
                                           FailedNewFile{"another_copy_holds_its_lock", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A save that took the other copy's records in and then could not write the file (no space for the
// new file): those records are the file's all the same. A site of the other copy, deleted here
// after that save and then edited by the other copy, comes back at the next save, and the list is
// told why, as for any site of the file deleted here.
TEST(TwoCopiesFailedWrite, ARecordTakenInByASaveThatFailedIsToldWhenItComesBack) {
    const std::string folder = fs::canonical(MakeScratchFolder("failed-write")).string();
    const std::string path = FirstLog(folder);
    CObservingLog a, b;
    a.SetPath(path);
    b.SetPath(path);
    ASSERT_TRUE(a.Load());
    ASSERT_TRUE(b.Load());
    ASSERT_TRUE(b.AddSite("Hilltop", 51.5, 0.1, 45.0f, ""));
    ASSERT_TRUE(b.SaveIfModified(false));

    CMessageRecorder messages;
    ObservationRecord m13 = Observation("M 13");
    ASSERT_GE(a.AddObservation(m13), 0);
    {
        CFileCallFaults disk(folder);
        disk.FailEvery("rename", path, ENOSPC);
        EXPECT_FALSE(a.SaveIfModified(false));
    }
    ASSERT_EQ(a.GetSiteCount(), 1) << "the save took the other copy's site in before it failed";
    SiteRecord site;
    ASSERT_TRUE(a.GetSiteAt(0, site));
    ASSERT_TRUE(a.DeleteSite(site.id));

    ASSERT_TRUE(b.EditSite(site.id, "Hilltop (north field)", 51.5, 0.1, 45.0f, ""));
    ASSERT_TRUE(b.SaveIfModified(false));
    ASSERT_TRUE(a.SaveIfModified(false));
    EXPECT_EQ(a.GetSiteCount(), 1) << "the other copy's edit keeps the site";
    EXPECT_EQ(a.TakeRecordsBack(LogRecordTable::Sites),
              (std::vector<LogRecordBack>{{LogRecordTable::Sites, site.id, false}}))
        << "the site deleted here came back and nothing said so";
}

// Both copies edited the note on Jupiter; this copy's save merges the two and then cannot write the
// file. The user hears of the other copy's text once, and that this copy's text is not in the file
// yet: the next save that can write it puts both there, without saying it again.
TEST(TwoCopiesFailedWrite, AnEditAgainstAnEditMergedByASaveThatFailedIsNotSaidToStandInTheFile) {
    const std::string folder = fs::canonical(MakeScratchFolder("failed-note-write")).string();
    const std::string path = folder + "/Notes.cdb";
    ASSERT_NO_FATAL_FAILURE(WriteNotesFile(path, {{"Jupiter", "Two belts"}}, 100));
    CObjectNotes a, b;
    for (CObjectNotes* notes : {&a, &b}) {
        notes->SetPath(path);
        ASSERT_TRUE(notes->Load());
    }
    ASSERT_TRUE(b.EditNote("Jupiter", 100, "Io shadow transit"));
    ASSERT_TRUE(b.Save());

    CMessageRecorder messages;
    ASSERT_TRUE(a.EditNote("Jupiter", 100, "GRS on the meridian at 22:10"));
    {
        CFileCallFaults disk(folder);
        disk.FailEvery("rename", path, ENOSPC);
        EXPECT_FALSE(a.Save());
    }
    const auto said = [&](const std::string& words) {
        const std::vector<std::string> texts = messages.Texts();
        return std::count_if(texts.begin(), texts.end(),
                             [&](const std::string& text) { return text.find(words) != std::string::npos; });
    };
    EXPECT_EQ(said("Io shadow transit"), 0) << "the other copy's text is in the note, not in a message";
    EXPECT_EQ(said("changed the same entries"), 1);
    EXPECT_EQ(said("goes to the file with the next save"), 1);
    EXPECT_EQ(said("What you changed here stands."), 0) << "said to stand in a file that was not written";

    const size_t before = messages.Count();
    ASSERT_TRUE(a.Save());
    EXPECT_EQ(messages.Count(), before) << "the merge was said already";
    CObjectNotes file;
    file.SetPath(path);
    ASSERT_TRUE(file.Load());
    int32_t id = -1;
    const char* jupiter = file.GetNote("Jupiter", 100, id);
    ASSERT_NE(jupiter, nullptr);
    EXPECT_EQ(std::string(jupiter), BothTexts("GRS on the meridian at 22:10", "Io shadow transit"));
}

}  // namespace

// A save looks at the file as every list's save does (FileChangedSince): the file as this copy last
// wrote it, with the same size and times, a while after that write, is not read again; one touched
// since, or rewritten in place with its modification time set back, is read, and only changed bytes
// are another copy's.
TEST(DatabaseFileLook, AFileAsThisCopyWroteItIsNotReadAgainAndChangedBytesAreTakenIn) {
    const std::string folder = fs::canonical(MakeScratchFolder("db-look")).string();
    const std::string file = folder + "/Notes.cdb";
    ASSERT_TRUE(SaveFileAtomically(file, std::string_view("first")));
    DatabaseFileBase base;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadDatabaseFile(file, bytes));
    base.Set(file, bytes);
    std::string contents = "saved";
    int merges = 0;
    const auto save = [&] {
        bool merged = false;
        const SharedFileSave saved = SaveSharedFile(
            file, base, merged,
            [&](const std::vector<uint8_t>&, const std::vector<uint8_t>&, FileSince, SharedFileMergeWords&) {
                ++merges;
                return true;
            },
            [&] { return std::vector<uint8_t>(contents.begin(), contents.end()); });
        return saved == SharedFileSave::Written;
    };
    ASSERT_TRUE(save());
    EXPECT_EQ(merges, 0);

    // A minute after its own write: nothing read before the next write.
    base.seen.takenNs += 60LL * 1000000000LL;
    {
        CFileCallFaults disk(folder);
        contents = "saved again";
        ASSERT_TRUE(save());
        EXPECT_EQ(disk.Find("open", file), -1) << disk.Listing();
    }
    EXPECT_EQ(merges, 0);

    // Touched from outside: read, and the same bytes are no change.
    ASSERT_TRUE(TouchLater(file));
    contents = "third save";
    ASSERT_TRUE(save());
    EXPECT_EQ(merges, 0);

    // Rewritten in place with bytes of the same size, its time set back: another copy's change.
    base.seen.takenNs += 60LL * 1000000000LL;
    ASSERT_TRUE(RewriteInPlaceKeepingTimes(file, "THIRD"));
    ASSERT_TRUE(save());
    EXPECT_EQ(merges, 1);
}
