// A database reached through a symbolic link (a profile's log kept in a folder of the user's own):
// one save names the file it replaces once, and reads, locks and writes that one file, so that a
// link pointed elsewhere meanwhile cannot make the save take in one file and replace another. The
// calls of the save come from the test's disk (FileCallFaults), which lists them.
#include "DatabaseFile.h"
#include "FileCallFaults.h"
#include "LockFile.h"
#include "LogFixture.h"
#include "MessageRecorder.h"
#include "ObservingLog.h"
#include "TestChild.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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

// A folder with the log in real/Observations.cdb and the ways to it: a link, a relative link to a
// second link. The file is made by the first save when make is false.
struct LinkedLog {
    std::string folder;
    std::string file;
    std::vector<std::string> links;  // every link on the way, the one the program opens first
};

LinkedLog MakeLinkedLog(const std::string& name, bool relative, bool make) {
    LinkedLog log;
    log.folder = fs::canonical(MakeScratchFolder(name)).string();
    fs::create_directories(log.folder + "/real");
    log.file = log.folder + "/real/Observations.cdb";
    if (make) {
        CObservingLog first;
        first.SetPath(log.file);
        ObservationRecord m31 = Observation("M 31");
        EXPECT_GE(first.AddObservation(m31), 0);
        EXPECT_TRUE(first.Save());
    }
    if (relative) {
        fs::create_symlink("Observations.cdb", log.folder + "/real/Current.cdb");
        fs::create_symlink("real/Current.cdb", log.folder + "/Log.cdb");
        log.links = {log.folder + "/Log.cdb", log.folder + "/real/Current.cdb"};
    } else {
        fs::create_symlink(log.file, log.folder + "/Log.cdb");
        log.links = {log.folder + "/Log.cdb"};
    }
    return log;
}

// The calls made from the lock's on that name a link; each as "call path".
std::vector<std::string> CallsThroughLinks(const CFileCallFaults& calls, const LinkedLog& log) {
    std::vector<std::string> through;
    const int locked = calls.Find("open", log.file + ".lock");
    if (locked < 0) return {"no lock of " + log.file};
    const std::vector<FileCall> made = calls.Made();
    for (size_t i = static_cast<size_t>(locked); i < made.size(); ++i)
        if (std::count(log.links.begin(), log.links.end(), made[i].path) != 0)
            through.push_back(made[i].call + " " + made[i].path);
    return through;
}

}  // namespace

TEST(LinkedDatabaseSave, ASaveThroughALinkReadsLocksAndWritesTheOneFileItNames) {
    for (const bool relative : {false, true}) {
        SCOPED_TRACE(relative ? "a relative link to a second link" : "a link");
        const LinkedLog way = MakeLinkedLog("linked-save", relative, true);
        CObservingLog log;
        log.SetPath(way.links.front());
        ASSERT_TRUE(log.Load());
        ObservationRecord m42 = Observation("M 42");
        ASSERT_GE(log.AddObservation(m42), 0);
        // Another copy's change waits in the file, so that the save reads it before it writes.
        {
            CObservingLog other;
            other.SetPath(way.file);
            ASSERT_TRUE(other.Load());
            ObservationRecord ngc7000 = Observation("NGC 7000");
            ASSERT_GE(other.AddObservation(ngc7000), 0);
            ASSERT_TRUE(other.Save());
        }

        CFileCallFaults calls(way.folder);
        ASSERT_TRUE(log.SaveIfModified(false));
        EXPECT_EQ(CallsThroughLinks(calls, way), std::vector<std::string>{}) << calls.Listing();
        EXPECT_GE(calls.Find("read", way.file), 0) << "the other copy's change was not read\n"
                                                   << calls.Listing();
        for (const std::string& link : way.links)
            EXPECT_TRUE(fs::is_symlink(link)) << link;
        CObservingLog onDisk;
        onDisk.SetPath(way.file);
        ASSERT_TRUE(onDisk.Load());
        EXPECT_EQ(onDisk.GetObservationCount(), 3);
    }
}

// The first file of a database, made through a link to where it belongs: the look whether another
// copy made it meanwhile is at the file the lock guards, not through the link again.
TEST(LinkedDatabaseSave, TheFirstFileMadeThroughALinkIsLookedAtAsTheLockNamesIt) {
    for (const bool relative : {false, true}) {
        SCOPED_TRACE(relative ? "a relative link to a second link" : "a link");
        const LinkedLog way = MakeLinkedLog("linked-first", relative, false);
        CFileCallFaults calls(way.folder);
        ASSERT_TRUE(CreateDatabaseFileIfAbsent(way.links.front(), [] {
            return std::vector<uint8_t>{1, 2, 3};
        }));
        EXPECT_EQ(CallsThroughLinks(calls, way), std::vector<std::string>{}) << calls.Listing();
        EXPECT_TRUE(fs::is_regular_file(way.file));
    }
}

// Another copy holds the lock past the wait: the message says whose lock it is. For a log reached
// through a link, that is the lock of the file the link names, which the message names too.
TEST(LinkedDatabaseSave, ALockHeldElsewhereIsSaidOfTheFileWhoseLockItIs) {
    const LinkedLog way = MakeLinkedLog("linked-held", false, true);
    CTestChild otherCopy([&way](CTestChild& parent) {
        CLockFile lock(way.file + ".lock");
        parent.Say(lock.TryLock(0) ? "holding" : "not held");
        parent.Hear();
        return 0;
    });
    ASSERT_EQ(otherCopy.Hear(), "holding");
    const std::string pid = std::to_string(otherCopy.Pid());
    const struct {
        const char* name;
        std::string path;
        std::string holder;
    } cases[] = {
        {"the file itself", way.file, "another copy of Corvex (process " + pid + ") is saving it\n"},
        {"a link to it", way.links.front(),
         "another copy of Corvex (process " + pid + ") is saving the file it links to,\n\"" + way.file +
             "\",\n"},
    };
    const int wait = CDatabaseFileLock::SetWaitMs(100);  // the other copy never lets go meanwhile
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CObservingLog log;
        log.SetPath(c.path);
        ASSERT_TRUE(log.Load());
        ASSERT_TRUE(log.AddSite("Hill top", 47.5, -8.2, 600, ""));
        CMessageRecorder messages;
        EXPECT_FALSE(log.SaveIfModified(false));
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{
                                        "The observing log\n\"" + c.path + "\"\nwas not saved: " + c.holder +
                                        "and did not finish in time. Nothing was written.\nYour changes are "
                                        "kept and saved with the next change or when Corvex ends."});
    }
    CDatabaseFileLock::SetWaitMs(wait);
    otherCopy.Say("end");
    EXPECT_EQ(otherCopy.Wait(), 0);
}
