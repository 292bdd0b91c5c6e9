// The lock files of the databases: a holder that runs is named; one that has gone holds nothing,
// even when its lock file stays behind in a folder that can no longer be changed.
#include "LockFile.h"
#include "TestChild.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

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
