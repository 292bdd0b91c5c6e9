// The lock files of the databases: a holder that runs is named, also one that wrote nothing in the
// file; one that has gone holds nothing, even when its lock file stays behind in a folder that can
// no longer be changed; a lock file that nobody holds is taken over without a race between the
// copies that take it; and a file has one lock however it is reached.
#include "LockFile.h"
#include "ProfileFileText.h"
#include "ProfileLock.h"
#include "SettingsFileBytes.h"
#include "TestChild.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A lock taken in a child process as the user the tests run as, and what TryLock says of it there.
std::string TryInChild(const std::string& path, bool asOrdinaryUser) {
    CTestChild next(
        [&path](CTestChild& parent) {
            CLockFile lock(path);
            const bool locked = lock.TryLock();
            parent.Say(locked ? "locked" : "held by " + std::to_string(lock.HolderPid()));
            return 0;
        },
        asOrdinaryUser);
    const std::string said = next.Hear();
    next.Wait();
    return said;
}

}  // namespace

TEST(LockFile, AHolderThatRunsIsNamed) {
    const std::string path = MakeScratchFolder("lock-held") + "/Log.cdb.lock";
    CTestChild holder([&path](CTestChild& parent) {
        CLockFile lock(path);
        if (!lock.TryLock()) return 1;
        parent.Say("holding");
        parent.Hear();
        return 0;
    });
    ASSERT_EQ(holder.Hear(), "holding");
    EXPECT_EQ(TryInChild(path, false), "held by " + std::to_string(holder.Pid()));
    holder.Say("end");
    EXPECT_EQ(holder.Wait(), 0);
    EXPECT_EQ(TryInChild(path, false), "locked");
}

TEST(LockFile, AHolderThatHasGoneIsNamedAsNone) {
    const std::string folder = MakeScratchFolder("lock-left");
    const std::string path = folder + "/Log.cdb.lock";
    CTestOrdinaryUserFolder reach(folder);
    // A copy that took the lock and ended without releasing it, in a folder that then became
    // read-only: its lock file cannot be removed.
    CTestChild crashed(
        [&path](CTestChild&) {
            auto* lock = new CLockFile(path);  // never released
            _exit(lock->TryLock() ? 0 : 1);
            return 1;
        },
        true);
    ASSERT_EQ(crashed.Wait(), 0);
    ASSERT_TRUE(std::filesystem::exists(path));
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);

    const std::string said = TryInChild(path, true);
    chmod(folder.c_str(), 0755);
    EXPECT_TRUE(said == "locked" || said == "held by 0")
        << said << " (the copy that ended was " << crashed.Pid() << ")";
}

namespace {

// A lock file as a holder leaves it: its process id, program name and host, one a line.
void WriteLockFile(const std::string& path, const std::string& text) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

std::string ProgramName() {
    return std::filesystem::read_symlink("/proc/self/exe").filename().string();
}

}  // namespace

// A lock file that nobody holds locked is taken over at once, whatever process it names: a copy of
// this very program that runs (process ids are reused, and in a sandbox the program has the same
// id at every start: here this process itself), another program that runs, a process that has
// ended, or nobody the file can tell. The file then names this process, and goes with the lock.
TEST(LockFile, ALockFileThatNobodyHoldsIsTakenOverWhateverProcessItNames) {
    const std::string folder = MakeScratchFolder("lock-nobody");
    CTestChild ended([](CTestChild&) { return 0; });
    ASSERT_EQ(ended.Wait(), 0);
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"this program, running", std::to_string(getpid()) + "\n" + ProgramName() + "\nhost\n"},
        {"another program, running", std::to_string(getppid()) + "\nother\nhost\n"},
        {"a process that has ended", std::to_string(ended.Pid()) + "\n" + ProgramName() + "\nhost\n"},
        {"nobody it can tell", ""},
        {"no process id", "not a lock file\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder + "/Log.cdb.lock";
        ASSERT_NO_FATAL_FAILURE(WriteLockFile(path, c.text));
        CLockFile lock(path);
        EXPECT_TRUE(lock.TryLock(0)) << "held by " << lock.HolderPid();
        EXPECT_EQ(WholeFileText(path).substr(0, std::to_string(getpid()).size() + 1),
                  std::to_string(getpid()) + "\n");
        // Another taker meanwhile finds it held, by this process.
        EXPECT_EQ(TryInChild(path, false), "held by " + std::to_string(getpid()));
        lock.Unlock();
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

// Copies that take and release one lock over and over, starting from a lock file that nobody
// holds (it names this process), never hold it at the same time: each makes a mark in the folder
// while it holds the lock, which nobody else's mark may meet.
TEST(LockFile, CopiesTakingOverAndReleasingNeverHoldTheLockTogether) {
    const std::string folder = MakeScratchFolder("lock-turns");
    const std::string path = folder + "/Log.cdb.lock";
    const std::string mark = folder + "/holding";
    ASSERT_NO_FATAL_FAILURE(
        WriteLockFile(path, std::to_string(getpid()) + "\n" + ProgramName() + "\nhost\n"));
    constexpr int kCopies = 4;
    constexpr int kTurns = 200;
    std::vector<std::unique_ptr<CTestChild>> copies;
    for (int n = 0; n < kCopies; ++n)
        copies.push_back(std::make_unique<CTestChild>([&path, &mark](CTestChild& parent) {
            parent.Hear();  // all start together
            for (int turn = 0; turn < kTurns; ++turn) {
                CLockFile lock(path);
                if (!lock.TryLock(CTestChild::kDeadlineMs)) return 2;
                const int fd = ::open(mark.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
                if (fd < 0) return 3;  // another copy holds it too
                ::close(fd);
                ::unlink(mark.c_str());
                lock.Unlock();
            }
            return 0;
        }));
    for (auto& copy : copies)
        copy->Say("go");
    for (auto& copy : copies)
        EXPECT_EQ(copy->Wait(), 0) << "2: no lock in time, 3: two holders at once";
    EXPECT_FALSE(std::filesystem::exists(path));
}

// ---- One lock for one file ----

namespace {

namespace fs = std::filesystem;

// A copy of the program in the middle of a save of the database at path, reached as it names it:
// it holds the database's lock until it is told to end.
std::unique_ptr<CTestChild> SavingCopy(const std::string& path) {
    auto copy = std::make_unique<CTestChild>([&path](CTestChild& parent) {
        CDatabaseFileLock lock(path);
        parent.Say(lock.Locked() ? "holding" : "not locked");
        parent.Hear();
        return 0;
    });
    return copy;
}

}  // namespace

// A save replaces the file that a symbolic link names, so every way to reach that file is one lock:
// a copy that opens the profile's link and one that opens the file itself (or a link to a link, a
// relative link, a folder reached through a link, a link to a file that is not made yet) never
// both hold "their" lock, and the one that waits is told which copy holds it.
TEST(LockFile, EveryWayToReachOneFileIsOneLock) {
    const std::string root = MakeScratchFolder("lock-ways");
    for (const char* folder : {"/real", "/profile", "/deep/sub"})
        fs::create_directories(root + folder);
    const std::string log = root + "/real/Log.cdb";
    WriteLockFile(log, "the log");
    fs::create_symlink(log, root + "/profile/Log.cdb");
    fs::create_symlink("../real/Log.cdb", root + "/profile/Relative.cdb");
    fs::create_symlink(root + "/profile/Log.cdb", root + "/profile/Chain.cdb");
    fs::create_directory_symlink(root + "/real", root + "/linked");
    fs::create_directory_symlink(root + "/deep/sub", root + "/through");
    fs::create_symlink("../../real/Log.cdb", root + "/deep/sub/Up.cdb");
    fs::create_symlink(root + "/real/New.cdb", root + "/profile/New.cdb");
    const struct {
        const char* name;
        std::string file;
        std::string other;
    } ways[] = {
        {"a link to the file", log, root + "/profile/Log.cdb"},
        {"a relative link", log, root + "/profile/Relative.cdb"},
        {"a link to a link", log, root + "/profile/Chain.cdb"},
        {"a folder reached through a link", log, root + "/linked/Log.cdb"},
        {"a relative link in a folder reached through a link", log, root + "/through/Up.cdb"},
        {"a link to a file not made yet", root + "/real/New.cdb", root + "/profile/New.cdb"},
    };
    const int wait = CDatabaseFileLock::SetWaitMs(50);  // the holder never lets go meanwhile
    for (const auto& way : ways) {
        for (const bool linkFirst : {false, true}) {
            SCOPED_TRACE(std::string(way.name) +
                         (linkFirst ? ", the link's copy first" : ", the file's copy first"));
            const std::string& first = linkFirst ? way.other : way.file;
            const std::string& second = linkFirst ? way.file : way.other;
            const std::unique_ptr<CTestChild> holder = SavingCopy(first);
            ASSERT_EQ(holder->Hear(), "holding");
            {
                CDatabaseFileLock lock(second);
                EXPECT_FALSE(lock.Locked()) << "both copies hold the lock of " << way.file;
                EXPECT_TRUE(lock.Held());
                EXPECT_EQ(lock.HolderPid(), holder->Pid());
                EXPECT_TRUE(lock.HolderIsCopy());
            }
            holder->Say("end");
            EXPECT_EQ(holder->Wait(), 0);
            CDatabaseFileLock free(second);
            EXPECT_TRUE(free.Locked()) << "the lock is free once the other copy has let go";
        }
    }
    CDatabaseFileLock::SetWaitMs(wait);
    EXPECT_FALSE(fs::exists(root + "/real/New.cdb")) << "a lock makes no file it guards";
}

// The settings file is locked as the databases are: a copy of the program (or a settings tool)
// that reaches it through a link takes the lock of the file the link names, and the settings tools
// keep off a profile whose copies of the program reach it either way.
TEST(LockFile, TheSettingsFileReachedThroughALinkIsOneLock) {
    const std::string root = fs::canonical(MakeScratchFolder("settings-ways")).string();
    fs::create_directories(root + "/dotfiles");
    fs::create_directories(root + "/config");
    const std::string file = root + "/dotfiles/Corvex Pro v10.ini";
    const std::string link = root + "/config/Corvex Pro v10.ini";
    WriteLockFile(file, "[Preferences]\nNewMap=1\n");
    fs::create_symlink(file, link);

    // The lock a writer of the settings file holds while it writes.
    CTestChild writer([&link](CTestChild& parent) {
        const std::unique_ptr<CLockFile> lock = LockSettingsFile(link);
        parent.Say(lock ? lock->Path() : "not locked");
        parent.Hear();
        return 0;
    });
    ASSERT_EQ(writer.Hear(), file + ".lock");
    CLockFile lock(file + ".lock");
    EXPECT_FALSE(lock.TryLock(0)) << "the settings file's writers hold two locks";
    EXPECT_EQ(lock.HolderPid(), writer.Pid());
    writer.Say("end");
    EXPECT_EQ(writer.Wait(), 0);

    // The profile's lock, shared by the running copies and taken whole by a settings tool.
    EXPECT_EQ(CProfileLock::PathFor(link), CProfileLock::PathFor(file));
    CTestChild copy([&link](CTestChild& parent) {
        CProfileLock profile(CProfileLock::PathFor(link));
        ProfileLockHolders others;
        parent.Say(profile.ShareForProgram(0, others) == CProfileLock::Result::Taken ? "running" : "refused");
        parent.Hear();
        return 0;
    });
    ASSERT_EQ(copy.Hear(), "running");
    CProfileLock tool(CProfileLock::PathFor(file));
    ProfileLockHolders holders;
    EXPECT_EQ(tool.TakeForTool(0, holders), CProfileLock::Result::Busy)
        << "a settings tool changes the settings of a copy that runs";
    EXPECT_EQ(holders.copies, std::vector<int64_t>{copy.Pid()});
    copy.Say("end");
    EXPECT_EQ(copy.Wait(), 0);
}

// Another program that took a lock file with flock, as the program takes it, writes nothing in it:
// the file names nobody, or still names the copy that left it behind. The system's table of locks
// names the holder all the same.
TEST(LockFile, AHolderThatWroteNothingIsNamedFromTheSystemsTableOfLocks) {
    if (!fs::exists("/proc/locks")) GTEST_SKIP() << "no table of locks to read here";
    const std::string folder = MakeScratchFolder("lock-table");
    const std::string database = folder + "/Log.cdb";
    WriteLockFile(database, "the log");
    const std::string path = database + ".lock";
    CTestChild ended([](CTestChild&) { return 0; });
    ASSERT_EQ(ended.Wait(), 0);
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"a lock file that names nobody", ""},
        {"a lock file that names the copy that left it",
         std::to_string(ended.Pid()) + "\n" + ProgramName() + "\nhost\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(WriteLockFile(path, c.text));
        // Another program: it locks the file, writes nothing, and is no copy of this one.
        CTestChild other([&path](CTestChild& parent) {
            const int fd = ::open(path.c_str(), O_RDWR);
            if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) return 1;
            parent.Say("holding");
            ::execl("/bin/sleep", "sleep", "600", static_cast<char*>(nullptr));
            return 1;
        });
        ASSERT_EQ(other.Hear(), "holding");
        const std::string exe = "/proc/" + std::to_string(other.Pid()) + "/exe";
        for (int waited = 0; waited < CTestChild::kDeadlineMs; waited += 10) {
            std::error_code ec;
            if (fs::read_symlink(exe, ec).filename() == "sleep") break;
            ::usleep(10000);
        }

        CLockFile lock(path);
        EXPECT_FALSE(lock.TryLock(0));
        EXPECT_EQ(lock.HolderPid(), other.Pid());
        const int wait = CDatabaseFileLock::SetWaitMs(50);
        CDatabaseFileLock save(database);
        CDatabaseFileLock::SetWaitMs(wait);
        EXPECT_TRUE(save.Held());
        EXPECT_EQ(save.HolderPid(), other.Pid());
        EXPECT_FALSE(save.HolderIsCopy());
        EXPECT_EQ(WholeFileText(path), c.text) << "the other program's file is not written";
    }
}

// The holder as the kernel's table of locks names it. On some file systems (btrfs, overlayfs) the
// table names a file by the device of its file system as a whole, which is not the device that a
// look at the file gives: there a lock taken with flock on the file's inode, the only one the table
// holds on that inode, is the file's.
TEST(LockFile, TheHolderIsFoundInTheTableOfLocks) {
    const uint64_t device = makedev(0xfe, 0x01);  // as a look at the file gives it
    const uint64_t inode = 10953028;
    const struct {
        const char* name;
        std::string table;
        int64_t holder;
    } cases[] = {
        {"a flock on the file", "1: FLOCK  ADVISORY  WRITE 4711 fe:01:10953028 0 EOF\n", 4711},
        {"a record lock on the file, then a flock",
         "1: POSIX  ADVISORY  WRITE 4800 fe:01:10953028 0 EOF\n"
         "2: FLOCK  ADVISORY  WRITE 4711 fe:01:10953028 0 EOF\n",
         4711},
        {"a flock on another file of the same file system",
         "1: FLOCK  ADVISORY  WRITE 4711 fe:01:10953029 0 EOF\n", 0},
        {"a flock on the inode, named by the file system's own device",
         "1: FLOCK  ADVISORY  WRITE 4711 00:2d:10953028 0 EOF\n", 4711},
        {"the same, with a process waiting for it",
         "1: FLOCK  ADVISORY  WRITE 4711 00:2d:10953028 0 EOF\n"
         "1: -> FLOCK  ADVISORY  WRITE 4712 00:2d:10953028 0 EOF\n",
         4711},
        {"flocks on that inode of two other devices: neither is known to be the file's",
         "1: FLOCK  ADVISORY  WRITE 4711 00:2d:10953028 0 EOF\n"
         "2: FLOCK  ADVISORY  WRITE 4712 00:2e:10953028 0 EOF\n",
         0},
        {"a record lock on that inode of another device",
         "1: POSIX  ADVISORY  WRITE 4800 00:2d:10953028 0 EOF\n", 0},
        {"the file's own device before the inode alone",
         "1: FLOCK  ADVISORY  WRITE 4711 00:2d:10953028 0 EOF\n"
         "2: POSIX  ADVISORY  WRITE 4800 fe:01:10953028 0 EOF\n",
         4800},
        {"an inode that only ends as the file's", "1: FLOCK  ADVISORY  WRITE 4711 00:2d:110953028 0 EOF\n",
         0},
        {"no table", "", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HolderInLockTable(c.table, device, inode), c.holder) << c.name;
}
