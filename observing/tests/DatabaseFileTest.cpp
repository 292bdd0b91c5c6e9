#include "DatabaseFile.h"

#include "AtomicSave.h"
#include "BusyCursor.h"
#include "Format.h"
#include "KeptWork.h"
#include "LeBytes.h"
#include "LockFile.h"
#include "LogFixture.h"
#include "MessageRecorder.h"
#include "ObservingLog.h"
#include "Profile.h"
#include "TempFile.h"
#include "TestChild.h"
#include "TestEnvironment.h"
#include "UnattendedMessages.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

TEST(DatabaseFile, NewFileNamesSkipFilesThatExist) {
    const std::string folder = MakeScratchFolder("beside");
    EXPECT_EQ(NewFileNameBeside(folder + "/Log.cdb"), folder + "/Log (1).cdb");
    WriteFileBytes(folder + "/Log (1).cdb", {1});
    EXPECT_EQ(NewFileNameBeside(folder + "/Log.cdb"), folder + "/Log (2).cdb");
    EXPECT_EQ(NewFileNameBeside(folder + "/Notes"), folder + "/Notes (1)");
}

TEST(DatabaseFile, OnlyRegularFilesAreRead) {
    const std::string folder = MakeScratchFolder("regular");
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(ReadDatabaseFile(folder, bytes));  // a folder
    EXPECT_FALSE(ReadDatabaseFile(folder + "/none.cdb", bytes));
    EXPECT_FALSE(ReadDatabaseFile("", bytes));
    WriteFileBytes(folder + "/one.cdb", {7, 8});
    ASSERT_TRUE(ReadDatabaseFile(folder + "/one.cdb", bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{7, 8}));
}

// While nobody can answer (the session is ending), the guard of a database that could not be read
// takes the way that keeps the data, where the question's safe answer (No) would drop it: a missing
// file is created, an unreadable one is left alone and the data goes to a new file beside it.
TEST(DatabaseFile, WhileNobodyCanAnswerTheDataIsKeptAndNothingUnreadableOverwritten) {
    const std::string folder = MakeScratchFolder("unattended");
    WriteFileBytes(folder + "/Spoilt.cdb", {1, 2, 3});
    struct Case {
        std::string path;
        std::string written;
    } const cases[] = {
        {folder + "/Missing.cdb", folder + "/Missing.cdb"},
        {folder + "/Spoilt.cdb", folder + "/Spoilt (1).cdb"},
    };
    SetMessagesUnattended(true);
    for (const Case& c : cases) {
        CDatabaseFileGuard guard("observing log");
        guard.LoadFailed(c.path);
        std::string path = c.path;
        EXPECT_TRUE(guard.MayWrite(path)) << c.path;
        EXPECT_EQ(path, c.written);
    }
    SetMessagesUnattended(false);
    EXPECT_EQ(ReadFileBytes(folder + "/Spoilt.cdb"), (std::vector<uint8_t>{1, 2, 3}));
}

namespace {

namespace fs = std::filesystem;

// Another copy of the program in the middle of a save: a child process that takes the lock of a
// database file, says so through a pipe, and holds it until Release.
class CLockHolder {
public:
    explicit CLockHolder(const std::string& databasePath) {
        int locked[2], release[2];
        if (::pipe(locked) != 0 || ::pipe(release) != 0) return;
        m_Pid = ::fork();
        if (m_Pid == 0) {
            ::close(locked[0]);
            ::close(release[1]);
            CLockFile lock(databasePath + ".lock");
            const char held = lock.TryLock(0) ? '1' : '0';
            if (::write(locked[1], &held, 1) != 1) ::_exit(1);
            char byte = 0;
            while (::read(release[0], &byte, 1) < 0 && errno == EINTR) {
            }
            lock.Unlock();
            ::_exit(0);
        }
        ::close(locked[1]);
        ::close(release[0]);
        m_Release = release[1];
        char held = '0';
        while (::read(locked[0], &held, 1) < 0 && errno == EINTR) {
        }
        ::close(locked[0]);
        m_Held = held == '1';
    }
    ~CLockHolder() { Release(); }
    CLockHolder(const CLockHolder&) = delete;
    CLockHolder& operator=(const CLockHolder&) = delete;

    bool Held() const { return m_Held; }
    pid_t Pid() const { return m_Pid; }
    // The child lets the lock go and ends; back when it has ended.
    void Release() {
        if (m_Release >= 0) ::close(m_Release);
        m_Release = -1;
        if (m_Pid > 0) ::waitpid(m_Pid, nullptr, 0);
        m_Held = false;
    }

private:
    pid_t m_Pid = -1;
    int m_Release = -1;
    bool m_Held = false;
};

// A log file as a first start makes it, with a site of a long comment (so that it is larger than
// a lock file).
std::string WriteFirstLog(const std::string& folder) {
    const std::string path = folder + "/Log.cdb";
    CObservingLog first;
    first.SetPath(path);
    first.AddFirstEntries();
    first.AddSite("Garden", 51.5, 0.1, 20, std::string(1500, 'c'));
    EXPECT_TRUE(first.Save());
    return path;
}

bool HasSite(const std::string& path, const std::string& name) {
    CObservingLog log;
    log.SetPath(path);
    if (!log.Load()) return false;
    for (int i = 0; i < log.GetSiteCount(); ++i) {
        SiteInfo site;
        if (log.GetSiteInfoAt(i, site) && site.name == name) return true;
    }
    return false;
}

}  // namespace

// Another copy holds the log's lock past the wait: nothing is written, the user hears which copy
// holds it, the pointer shows the wait, and the change is saved by the next save.
TEST(DatabaseFileLock, ASaveThatCannotHaveTheLockWritesNothingAndSaysWhichCopyHoldsIt) {
    const std::string path = WriteFirstLog(MakeScratchFolder("locked"));
    const std::vector<uint8_t> before = ReadFileBytes(path);
    CObservingLog log;
    log.SetPath(path);
    ASSERT_TRUE(log.Load());
    ASSERT_TRUE(log.AddSite("Hill top", 47.5, -8.2, 600, ""));

    CLockHolder otherCopy(path);
    ASSERT_TRUE(otherCopy.Held());
    const int wait = CDatabaseFileLock::SetWaitMs(100);  // the other copy never lets go meanwhile
    std::vector<bool> pointer;
    const BusyCursorHandler cursor = SetBusyCursorHandler([&pointer](bool busy) { pointer.push_back(busy); });
    CMessageRecorder messages;
    EXPECT_FALSE(log.SaveIfModified(false));

    EXPECT_EQ(ReadFileBytes(path), before) << "written without the lock";
    EXPECT_TRUE(log.IsModified()) << "the change waits for the next save";
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(
        messages.Texts()[0],
        "The observing log\n\"" + path + "\"\nwas not saved: another copy of Corvex (process " +
            std::to_string(otherCopy.Pid()) +
            ") is saving it\nand did not finish in time. Nothing was written.\nYour changes are kept and "
            "saved with the next change or when Corvex ends.");
    EXPECT_EQ(pointer, (std::vector<bool>{true, false}));

    otherCopy.Release();
    pointer.clear();
    EXPECT_TRUE(log.SaveIfModified(false));
    EXPECT_TRUE(pointer.empty()) << "a free lock is taken without a wait";
    EXPECT_TRUE(HasSite(path, "Hill top"));
    EXPECT_EQ(messages.Count(), 1u);
    SetBusyCursorHandler(cursor);
    CDatabaseFileLock::SetWaitMs(wait);
}

// The end of the run with a log whose folder cannot take its file (a file stands where the folder
// should be): the user may try again, choose another file or keep the program open; with nobody
// to ask, the log goes to a new file in the user's data folder and stderr says where.
TEST(DatabaseEndOfRun, ALogThatCannotBeSavedIsOfferedARetryOrAnotherFileOrKeptInANewOne) {
    struct Case {
        const char* name;
        MsgAnswer answer;  // to the question; Cancel also when nobody is asked
        bool unattended;
        bool kept;                                                      // SaveAtEndOfRun's answer
        std::function<std::string(const std::string& folder)> savedTo;  // empty: nowhere
    };
    const Case cases[] = {
        {"retry once the folder is there", MsgAnswer::Retry, false, true,
         [](const std::string& folder) { return folder + "/Database/Log.cdb"; }},
        {"save as another file", MsgAnswer::SaveAs, false, true,
         [](const std::string& folder) { return folder + "/Elsewhere.cdb"; }},
        {"cancel keeps the program open", MsgAnswer::Cancel, false, false, nullptr},
        {"nobody to ask", MsgAnswer::Cancel, true, true,
         [](const std::string&) {
             return (fs::path(CObservingLog::DefaultPath()).parent_path() / "Log (1).cdb").string();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = MakeScratchFolder("end-of-run");
        const std::string blocked = folder + "/Database";  // a plain file, not a folder
        WriteFileBytes(blocked, {1});
        const std::string path = blocked + "/Log.cdb";
        fs::remove(fs::path(CObservingLog::DefaultPath()).parent_path() / "Log (1).cdb");

        CObservingLog log;
        log.SetPath(path);
        ASSERT_TRUE(log.AddSite("Hill top", 47.5, -8.2, 600, ""));
        std::vector<MessageRequest> asked;
        const MessageHandler previous = SetMessageHandler([&](const MessageRequest& request) {
            asked.push_back(request);
            if (request.buttons != MsgButtons::RetrySaveAsCancel) return SafeAnswer(request.buttons);
            if (c.answer == MsgAnswer::Retry) {
                fs::remove(blocked);
                fs::create_directory(blocked);
            }
            return c.answer;
        });
        SetMessagesUnattended(c.unattended);
        testing::internal::CaptureStderr();
        const bool kept = log.SaveAtEndOfRun([&] { return folder + "/Elsewhere.cdb"; });
        const std::string said = testing::internal::GetCapturedStderr();
        SetMessagesUnattended(false);
        SetMessageHandler(previous);

        EXPECT_EQ(kept, c.kept);
        if (c.unattended) {
            EXPECT_TRUE(asked.empty());
            EXPECT_NE(said.find(c.savedTo(folder)), std::string::npos) << said;
        } else {
            // The failure with its reason, then the question.
            ASSERT_GE(asked.size(), 2u);
            EXPECT_EQ(asked[0].text, "Unable to create file\n\"" + path + "\"\nNot a directory");
            EXPECT_EQ(asked[1].buttons, MsgButtons::RetrySaveAsCancel);
            EXPECT_EQ(asked[1].text, "The observing log could not be saved to\n\"" + path +
                                         "\".\nYour changes are still in Corvex.\n\nRetry: try the same file "
                                         "again.\nSave As: choose another file.\nCancel: keep Corvex open.");
        }
        if (c.savedTo) {
            EXPECT_TRUE(HasSite(c.savedTo(folder), "Hill top"));
            EXPECT_EQ(log.GetPath(), c.savedTo(folder)) << "the log's file from now on";
            EXPECT_FALSE(log.IsModified());
        } else {
            EXPECT_TRUE(log.IsModified());
            EXPECT_EQ(log.GetPath(), path);
        }
    }
}

namespace {

// A message on one line, for a child to say to the test.
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', '|');
    return text;
}

int CountObservations(const CObservingLog& log, const std::string& name) {
    int count = 0;
    for (const ObservationRecord& record : log.GetObservations().records)
        count += name == record.name ? 1 : 0;
    return count;
}

ObservationRecord NamedObservation(const std::string& name) {
    ObservationRecord record;
    record.SetName(name);
    record.type = 8;
    record.julianDate = NextObservationTime();
    return record;
}

}  // namespace

// A save whose new file is in place but whose folder cannot be synced (a folder that may be
// written but not listed) has written the file: it succeeds and says what the system could not
// confirm, and the next save does not take this copy's own observations for another copy's.
TEST(DatabaseFile, ASaveInPlaceWhoseFolderCannotBeSyncedCountsOnce) {
    const std::string folder = MakeScratchFolder("unlisted");
    const std::string path = WriteFirstLog(folder);
    CTestOrdinaryUserFolder reach(folder);
    // Root opens any folder: the save runs as an ordinary user.
    CTestChild copy(
        [&folder, &path](CTestChild& parent) {
            CMessageRecorder messages;
            CObservingLog log;
            log.SetPath(path);
            if (!log.Load() || ::chmod(folder.c_str(), 0300) != 0) return 1;
            ObservationRecord m42 = NamedObservation("M 42");
            const bool first = log.AddObservation(m42) >= 0 && log.SaveIfModified(false);
            ObservationRecord m43 = NamedObservation("M 43");
            const bool second = log.AddObservation(m43) >= 0 && log.SaveIfModified(false);
            ::chmod(folder.c_str(), 0755);
            CObservingLog onDisk;
            onDisk.SetPath(path);
            const bool read = onDisk.Load();
            parent.Say(StrFormat("saved %d %d, M 42 in memory %d, in the file %d", first, second,
                                 CountObservations(log, "M 42"),
                                 read ? CountObservations(onDisk, "M 42") : -1));
            for (const std::string& text : messages.Texts())
                parent.Say(OneLine(text));
            parent.Say("end");
            return 0;
        },
        true);
    EXPECT_EQ(copy.Hear(), "saved 1 1, M 42 in memory 1, in the file 1");
    std::vector<std::string> said;
    for (std::string line = copy.Hear(); !line.empty() && line != "end"; line = copy.Hear())
        said.push_back(line);
    EXPECT_EQ(copy.Wait(), 0);
    // Said once for the file: every change is saved at once, and each save would say the same.
    const std::string unconfirmed =
        OneLine("The observing log was saved to\n\"" + path +
                "\",\nbut the system could not confirm that it reached the disk:\nPermission denied\n\n"
                "A power cut now may bring back the file as it was before.");
    EXPECT_EQ(said, (std::vector<std::string>{unconfirmed}));
}

namespace {

void WriteText(const std::string& path, const std::string& text) {
    WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::string OwnProgramName() {
    return fs::read_symlink("/proc/self/exe").filename().string();
}

// Waits, with a generous deadline, until the condition holds.
bool WaitUntilTrue(const std::function<bool()>& condition) {
    for (int waited = 0; waited < CTestChild::kDeadlineMs; waited += 10) {
        if (condition()) return true;
        ::usleep(10000);
    }
    return condition();
}

}  // namespace

// A lock file that nobody holds names a running copy of Corvex (this very process: in a sandbox
// the program has the same process id at every start): the save takes the lock over and goes
// through, without a word, and leaves no lock file behind.
TEST(DatabaseFileLock, ALockFileThatNobodyHoldsIsTakenOverThoughItNamesARunningCopy) {
    const std::string path = WriteFirstLog(MakeScratchFolder("stale-lock"));
    CObservingLog log;
    log.SetPath(path);
    ASSERT_TRUE(log.Load());
    WriteText(path + ".lock", std::to_string(::getpid()) + "\n" + OwnProgramName() + "\nhost\n");
    ASSERT_TRUE(log.AddSite("Hill top", 47.5, -8.2, 600, ""));

    CMessageRecorder messages;
    EXPECT_TRUE(log.SaveIfModified(false));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>());
    EXPECT_TRUE(HasSite(path, "Hill top"));
    EXPECT_FALSE(fs::exists(path + ".lock"));
}

// A lock held by a process that is not Corvex is not said to be another copy of Corvex.
TEST(DatabaseFileLock, AHolderThatIsAnotherProgramIsNamedAsOne) {
    const std::string path = WriteFirstLog(MakeScratchFolder("other-holder"));
    CObservingLog log;
    log.SetPath(path);
    ASSERT_TRUE(log.Load());
    ASSERT_TRUE(log.AddSite("Hill top", 47.5, -8.2, 600, ""));
    // A process that locks the file as the program does, names itself in it and then becomes
    // another program, which keeps the lock.
    const std::string lockPath = path + ".lock";
    CTestChild other([&lockPath](CTestChild& parent) {
        const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0644);
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) return 1;
        const std::string text = std::to_string(::getpid()) + "\nsleep\nhost\n";
        if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return 1;
        parent.Say("holding");
        ::execl("/bin/sleep", "sleep", "600", static_cast<char*>(nullptr));
        return 1;
    });
    ASSERT_EQ(other.Hear(), "holding");
    const std::string exe = "/proc/" + std::to_string(other.Pid()) + "/exe";
    ASSERT_TRUE(WaitUntilTrue([&exe] { return fs::read_symlink(exe).filename() == "sleep"; }));

    const int wait = CDatabaseFileLock::SetWaitMs(100);  // the other program never lets go
    CMessageRecorder messages;
    EXPECT_FALSE(log.SaveIfModified(false));
    CDatabaseFileLock::SetWaitMs(wait);
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{
                  "The observing log\n\"" + path + "\"\nwas not saved: another program (process " +
                  std::to_string(other.Pid()) +
                  ") holds its lock file\nand did not let it go in time. Nothing was written.\n"
                  "Your changes are kept and saved with the next change or when Corvex ends."});
    EXPECT_FALSE(HasSite(path, "Hill top"));
}

// The first log of a fresh profile is made under the log's lock, as every later save is: a copy
// that starts while another copy is making it waits, and keeps the other copy's log instead of
// replacing it with its own.
TEST(DatabaseFileLock, TheFirstLogOfAFreshProfileIsMadeUnderTheLock) {
    const std::string path = CObservingLog::DefaultPath();
    fs::remove(path);
    WriteProfileString("ObsLog", "dbLog", "");
    // The other copy's first log, with a site of its own.
    const std::string prepared = WriteFirstLog(MakeScratchFolder("first-log"));
    const std::vector<uint8_t> otherLog = ReadFileBytes(prepared);
    CTestChild otherCopy([&path, &otherLog](CTestChild& parent) {
        CLockFile lock(path + ".lock");
        if (!lock.TryLock(0)) return 1;
        parent.Say("holding");
        parent.Hear();  // until this copy waits for the lock
        return SaveFileAtomically(path, otherLog) ? 0 : 1;
    });
    ASSERT_EQ(otherCopy.Hear(), "holding");

    bool told = false;
    const BusyCursorHandler cursor = SetBusyCursorHandler([&](bool busy) {
        if (busy && !told) otherCopy.Say("go");
        told = told || busy;
    });
    const int wait = CDatabaseFileLock::SetWaitMs(CTestChild::kDeadlineMs);
    CObservingLog log;
    log.LoadSettings();
    const bool loaded = log.Load();
    const bool othersSite = HasSite(log.GetPath(), "Garden");
    CDatabaseFileLock::SetWaitMs(wait);
    SetBusyCursorHandler(cursor);
    if (!told) otherCopy.Say("go");
    EXPECT_EQ(otherCopy.Wait(), 0);

    EXPECT_TRUE(told) << "the start did not wait for the lock";
    EXPECT_TRUE(loaded);
    EXPECT_EQ(log.GetPath(), path);
    EXPECT_TRUE(othersSite) << "the other copy's first log was replaced";
    EXPECT_EQ(ReadFileBytes(path), otherLog);
    fs::remove(path);
}

// The work's own folder, not made when it is missing, is often the first spare folder too, which
// is made: named the second time, it is tried again and made.
// Two copies of the program that could not read their log both keep their work in a new file
// beside it at the same moment: the first names its new file in its question; while the question is
// open, the second copy's session ends and it keeps its observation unasked; then the first user
// answers Yes. Each observation is in a file of its own, made for the user alone, and the next start
// names both; the file that could not be read is as it was.
TEST(DatabaseFile, TwoCopiesKeepingTheirWorkAtOnceTakeTwoNewFilesForTheUserAlone) {
    const std::string folder = MakeScratchFolder("kept-at-once");
    const std::string path = folder + "/Log.cdb";
    WriteFileBytes(path, {1, 2, 3});  // not a log this program can read
    CObservingLog a, b;
    a.SetPath(path);
    b.SetPath(path);
    ASSERT_FALSE(a.Load());
    ASSERT_FALSE(b.Load());
    ObservationRecord m13 = NamedObservation("M 13"), m92 = NamedObservation("M 92");
    ASSERT_GE(a.AddObservation(m13), 0);
    ASSERT_GE(b.AddObservation(m92), 0);

    std::vector<std::string> asked;
    bool secondKept = false;
    const MessageHandler previous = SetMessageHandler([&](const MessageRequest& request) {
        asked.push_back(request.text);
        SetMessagesUnattended(true);
        testing::internal::CaptureStderr();
        secondKept = b.SaveIfModified(false);
        testing::internal::GetCapturedStderr();
        SetMessagesUnattended(false);
        return MsgAnswer::Yes;
    });
    const bool firstKept = a.SaveIfModified(false);
    SetMessageHandler(previous);

    const std::string first = folder + "/Log (1).cdb", second = folder + "/Log (2).cdb";
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("to the new file\n\"" + first + "\"?"), std::string::npos) << asked[0];
    EXPECT_TRUE(firstKept);
    EXPECT_TRUE(secondKept);
    EXPECT_EQ(a.GetPath(), first);
    EXPECT_EQ(b.GetPath(), second) << "both copies took the new file the first one named";
    for (const auto& [file, name] : {std::pair{first, "M 13"}, std::pair{second, "M 92"}}) {
        CObservingLog kept;
        kept.SetPath(file);
        ASSERT_TRUE(kept.Load()) << file;
        EXPECT_EQ(CountObservations(kept, name), 1) << file << ": one copy's observation was written over";
        EXPECT_EQ(kept.GetObservationCount(), 1) << file;
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << file << " may be read by others";
    }
    EXPECT_EQ(ReadFileBytes(path), (std::vector<uint8_t>{1, 2, 3}));
    std::vector<KeptElsewhere> remembered = WorkKeptElsewhere();
    std::erase_if(remembered, [&path](const KeptElsewhere& k) { return k.original != path; });
    std::vector<std::string> keptFiles;
    for (const KeptElsewhere& k : remembered) {
        keptFiles.push_back(k.kept);
        // The first copy's user chose the file; the second copy's session kept its work unasked.
        EXPECT_EQ(k.chosen, k.kept == first) << k.kept;
    }
    std::sort(keptFiles.begin(), keptFiles.end());
    EXPECT_EQ(keptFiles, (std::vector<std::string>{first, second})) << "not named at the next start";
    ForgetWorkKeptElsewhere(remembered);
}

// The log cannot be read; its save offers the new file "Log (1).cdb", made empty before the
// question names it. While the question is open, another copy saves a log of its own there (it was
// pointed at that file). The Yes takes that log in rather than writing over it: both copies'
// observations are in the new file.
TEST(DatabaseFile, ALogSavedToTheNewFileWhileItsQuestionIsOpenIsTakenIn) {
    const std::string folder = MakeScratchFolder("reserved-taken-in");
    const std::string path = folder + "/Log.cdb";
    WriteFileBytes(path, {1, 2, 3});  // not a log this program can read
    CObservingLog a;
    a.SetPath(path);
    ASSERT_FALSE(a.Load());
    ObservationRecord m13 = NamedObservation("M 13");
    ASSERT_GE(a.AddObservation(m13), 0);

    const std::string reserved = folder + "/Log (1).cdb";
    bool sawReservation = false;
    const MessageHandler previous = SetMessageHandler([&](const MessageRequest& request) {
        if (request.text.find(reserved) == std::string::npos) return MsgAnswer::Yes;
        sawReservation = fs::exists(reserved) && fs::file_size(reserved) == 0;
        CObservingLog other;
        other.SetPath(reserved);
        ObservationRecord m92 = NamedObservation("M 92");
        EXPECT_GE(other.AddObservation(m92), 0);
        EXPECT_TRUE(other.Save());
        return MsgAnswer::Yes;
    });
    const bool saved = a.SaveIfModified(false);
    SetMessageHandler(previous);

    EXPECT_TRUE(sawReservation) << "the question named a file that was not made for it";
    EXPECT_TRUE(saved);
    EXPECT_EQ(a.GetPath(), reserved);
    CObservingLog kept;
    kept.SetPath(reserved);
    ASSERT_TRUE(kept.Load());
    EXPECT_EQ(CountObservations(kept, "M 13"), 1);
    EXPECT_EQ(CountObservations(kept, "M 92"), 1) << "the other copy's log was written over";
    EXPECT_EQ(ReadFileBytes(path), (std::vector<uint8_t>{1, 2, 3}));
    std::vector<KeptElsewhere> remembered = WorkKeptElsewhere();
    std::erase_if(remembered, [&path](const KeptElsewhere& k) { return k.original != path; });
    ForgetWorkKeptElsewhere(remembered);
}

TEST(DatabaseEndOfRun, AFolderNamedAgainAsOneToMakeIsMade) {
    const std::string folder = MakeScratchFolder("kept-in-a-folder-to-make") + "/Database";
    const std::string kept =
        KeepWorkInNewFile({{folder, false}, {folder, true}}, "Log.cdb", false,
                          [](const std::string& path) { return SaveFileAtomically(path, {1}); });
    EXPECT_EQ(kept, folder + "/Log (1).cdb");
}

// With nobody to ask, work that its own folder cannot take goes to a folder of the user's own (the
// program's data folder, then the home folder), never to the system's temporary folder, which
// others may read and the next boot may clear; and in a file that only the user may read.
TEST(DatabaseEndOfRun, WorkKeptElsewhereGoesToTheUsersOwnFoldersForTheUserAlone) {
    const std::string program = "data/Corvex Software/Corvex Pro v10";
    const struct {
        const char* name;
        std::vector<std::string> readOnly;  // folders under the case's root
        const char* keptIn;                 // the folder of the new file; null: nowhere
    } cases[] = {
        {"its own folder read-only", {program + "/Database"}, "data/Corvex Software/Corvex Pro v10"},
        {"the data folder read-only too", {program + "/Database", program}, "home"},
        {"every folder read-only", {program + "/Database", program, "home"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string root = MakeScratchFolder("kept-elsewhere");
        fs::create_directories(root + "/" + program + "/Database");
        fs::create_directories(root + "/home");
        const std::string path = WriteFirstLog(root + "/" + program + "/Database");
        CTestOrdinaryUserFolder reach(root);
        // Root writes in any folder: the user's run is a child as an ordinary user.
        CTestChild run(
            [&root, &path, &c](CTestChild& parent) {
                setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
                setenv("HOME", (root + "/home").c_str(), 1);
                const auto inTemp = [] {
                    std::vector<std::string> names;
                    std::error_code ec;
                    for (const auto& entry : fs::directory_iterator(TempFolder(), ec))
                        if (entry.path().filename().string().rfind("Log (", 0) == 0)
                            names.push_back(entry.path().string());
                    std::sort(names.begin(), names.end());
                    return names;
                };
                const std::vector<std::string> before = inTemp();
                CObservingLog log;
                log.SetPath(path);
                if (!log.Load() || !log.AddSite("Hill top", 47.5, -8.2, 600, "")) return 1;
                for (const std::string& folder : c.readOnly)
                    ::chmod((root + "/" + folder).c_str(), 0555);
                SetMessagesUnattended(true);
                const bool kept = log.SaveAtEndOfRun(nullptr);
                SetMessagesUnattended(false);
                for (const std::string& folder : c.readOnly)
                    ::chmod((root + "/" + folder).c_str(), 0755);
                struct stat st {};
                ::stat(log.GetPath().c_str(), &st);
                parent.Say(StrFormat("kept %d", kept));
                parent.Say("in " + log.GetPath());
                parent.Say(StrFormat("mode %o", st.st_mode & 0777));
                int leftInTemp = 0;
                for (const std::string& name : inTemp())
                    if (std::find(before.begin(), before.end(), name) == before.end()) {
                        ++leftInTemp;
                        fs::remove(name);
                    }
                parent.Say(StrFormat("in the temporary folder %d", leftInTemp));
                return 0;
            },
            true);
        const std::string kept = run.Hear();
        const std::string in = run.Hear();
        const std::string mode = run.Hear();
        const std::string temporary = run.Hear();
        EXPECT_EQ(run.Wait(), 0);
        EXPECT_EQ(temporary, "in the temporary folder 0");
        if (c.keptIn) {
            EXPECT_EQ(kept, "kept 1");
            EXPECT_EQ(in, "in " + root + "/" + c.keptIn + "/Log (1).cdb");
            EXPECT_EQ(mode, "mode 600") << "readable by others";
            EXPECT_TRUE(HasSite(in.substr(3), "Hill top"));
        } else {
            EXPECT_EQ(kept, "kept 0");
            EXPECT_EQ(in, "in " + path);
        }
    }
}
