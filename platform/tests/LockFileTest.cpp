// The lock files of the databases: a holder that runs is named; one that has gone holds nothing,
// even when its lock file stays behind in a folder that can no longer be changed, and a lock file
// that nobody holds is taken over without a race between the copies that take it.
#include "LockFile.h"
#include "SettingsFileBytes.h"
#include "TestChild.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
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
    CTestOrdinaryUserFolder reach(folder, TestRoot());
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
