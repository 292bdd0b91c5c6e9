// What a watch on a database file says after each thing that can befall the file: another copy's
// save (a new file renamed onto the name) keeps it in its place; a delete, a rename away, or its
// folder going (deleted, renamed, or a folder above it renamed and a new one made at the path)
// does not, also when a file is made at the name again.
#include "AtomicSave.h"
#include "FileRemovalWatch.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <system_error>
#include <utility>

namespace {

namespace fs = std::filesystem;

// A save as every copy of the program makes one: a new file renamed onto the name.
void Save(const std::string& path, const std::string& text) {
    ASSERT_TRUE(SaveFileAtomically(path, text));
}

// Under root: the folder Profile/Database holding Log.cdb and Notes.cdb.
std::string Folder(const std::string& root) {
    return root + "/Profile/Database";
}

std::string Log(const std::string& root) {
    return Folder(root) + "/Log.cdb";
}

struct Befalls {
    const char* name;
    void (*happen)(const std::string& root);
    bool left;
};

void PrintTo(const Befalls& c, std::ostream* out) {
    *out << c.name;
}

const Befalls kBefalls[] = {
    {"Nothing", [](const std::string&) {}, false},
    {"SavedByAnotherCopy", [](const std::string& root) { Save(Log(root), "later"); }, false},
    {"SavedTwice",
     [](const std::string& root) {
         Save(Log(root), "later");
         Save(Log(root), "later still");
     },
     false},
    {"WrittenInPlace",
     [](const std::string& root) { std::ofstream(Log(root), std::ios::trunc) << "in place"; }, false},
    {"AnotherFileOfTheFolderDeleted",
     [](const std::string& root) { fs::remove(Folder(root) + "/Notes.cdb"); }, false},
    {"Deleted", [](const std::string& root) { fs::remove(Log(root)); }, true},
    {"DeletedAndSavedAgain",
     [](const std::string& root) {
         fs::remove(Log(root));
         Save(Log(root), "made again");
     },
     true},
    {"RenamedAway", [](const std::string& root) { fs::rename(Log(root), Folder(root) + "/Log.old"); }, true},
    {"MovedToTheTrash",
     [](const std::string& root) {
         fs::create_directories(root + "/Trash");
         fs::rename(Log(root), root + "/Trash/Log.cdb");
     },
     true},
    {"FolderDeleted", [](const std::string& root) { fs::remove_all(Folder(root)); }, true},
    {"FolderRenamedAndMadeAgain",
     [](const std::string& root) {
         fs::rename(Folder(root), root + "/Profile/Database.old");
         fs::create_directories(Folder(root));
         Save(Log(root), "made again");
     },
     true},
    {"FolderAboveRenamedAndMadeAgain",
     [](const std::string& root) {
         fs::rename(root + "/Profile", root + "/Profile.old");
         fs::create_directories(Folder(root));
         Save(Log(root), "made again");
     },
     true},
};

class FileRemovalWatchBefalls : public ::testing::TestWithParam<Befalls> {};

// The database folder with its two files, as a profile holds them.
void MakeDatabaseFolder(const std::string& root) {
    fs::create_directories(Folder(root));
    Save(Log(root), "as read");
    Save(Folder(root) + "/Notes.cdb", "notes");
}

}  // namespace

// Also through a link to the file, which a save replaces: the watch is on the file it names.
TEST_P(FileRemovalWatchBefalls, SaysWhetherTheFileLeftItsPlace) {
    const Befalls& c = GetParam();
    for (const bool throughALink : {false, true}) {
        SCOPED_TRACE(throughALink ? "through a link" : "the file itself");
        const std::string root = MakeScratchFolder("removal-watch");
        MakeDatabaseFolder(root);
        const std::string link = root + "/Log.cdb";
        if (throughALink) fs::create_symlink(Log(root), link);

        CFileRemovalWatch watch;
        ASSERT_TRUE(watch.Start(throughALink ? link : Log(root))) << watch.Error();
        EXPECT_EQ(watch.File(), Log(root));
        c.happen(root);
        EXPECT_EQ(watch.Left(), c.left);
        EXPECT_EQ(watch.Left(), c.left) << "asked twice";
    }
}

INSTANTIATE_TEST_SUITE_P(Befalls, FileRemovalWatchBefalls, ::testing::ValuesIn(kBefalls),
                         [](const ::testing::TestParamInfo<Befalls>& info) {
                             return std::string(info.param.name);
                         });

// A save of this process after the file was deleted puts it in its place again: the delete before
// it is forgotten, one after it counts. Taking the file in as it is forgets what came before too.
TEST(FileRemovalWatch, OnlyWhatComesAfterThisProcessesSaveOrReadCounts) {
    const std::string root = MakeScratchFolder("removal-watch-own");
    MakeDatabaseFolder(root);
    CFileRemovalWatch watch;
    ASSERT_TRUE(watch.Start(Log(root)));

    fs::remove(Log(root));
    Save(Log(root), "made again by another");
    EXPECT_TRUE(watch.Left());
    Save(Log(root), "this process's save");
    watch.Arrived();
    EXPECT_FALSE(watch.Left());
    fs::remove(Log(root));
    EXPECT_TRUE(watch.Left());

    Save(Log(root), "read again");
    watch.Forget();
    EXPECT_FALSE(watch.Left());
    fs::rename(Log(root), Folder(root) + "/Log.old");
    EXPECT_TRUE(watch.Left());

    // The folder went: a save into the new folder at its path is watched there.
    fs::rename(Folder(root), root + "/Profile/Database.old");
    fs::create_directories(Folder(root));
    EXPECT_TRUE(watch.Left());
    Save(Log(root), "this process's save");
    watch.Arrived();
    EXPECT_FALSE(watch.Left());
    fs::remove(Log(root));
    EXPECT_TRUE(watch.Left());
}

// Without a folder to watch nobody can tell what befell the file.
TEST(FileRemovalWatch, WithoutAWatchTheFileMayHaveLeft) {
    const std::string root = MakeScratchFolder("removal-watch-none");
    CFileRemovalWatch watch;
    EXPECT_FALSE(watch.Start(Log(root)));
    EXPECT_NE(watch.Error(), 0);
    EXPECT_TRUE(watch.Left());
    CFileRemovalWatch stopped;
    EXPECT_TRUE(stopped.Left());
}

namespace {

// The inotify instances this process holds, as the kernel counts them against the user's limit.
int InotifyInstances() {
    int instances = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (fs::read_symlink(entry.path(), error) == "anon_inode:inotify") ++instances;
    }
    return instances;
}

}  // namespace

// The log, the notes and the target list each keep a watch, and a read or save starts more: they
// all share one instance of the kernel's, which is let go with the last of them. Whichever watch
// reads the reports, each watch answers as if it had read them itself.
TEST(FileRemovalWatch, EveryWatchSharesOneInstanceAndAnswersForItself) {
    const std::string root = MakeScratchFolder("removal-watch-shared");
    const std::string other = root + "/Other";
    MakeDatabaseFolder(root);
    MakeDatabaseFolder(other);
    const std::string notes = Folder(root) + "/Notes.cdb";
    // Whatever else of the process holds one (this process's watches hold none between tests).
    const int others = InotifyInstances();
    {
        // Two watches of the log and one of the notes in one folder, and the same in another folder.
        CFileRemovalWatch log, logToo, notesWatch, otherLog, otherLogToo, otherNotes;
        for (auto [watch, path] : {std::pair{&log, Log(root)},
                                   {&logToo, Log(root)},
                                   {&notesWatch, notes},
                                   {&otherLog, Log(other)},
                                   {&otherLogToo, Log(other)},
                                   {&otherNotes, Folder(other) + "/Notes.cdb"}})
            ASSERT_TRUE(watch->Start(path)) << path << ": " << watch->Error();
        EXPECT_EQ(InotifyInstances(), others + 1);

        // The log deleted and made again: the notes' watch reads the reports first.
        fs::remove(Log(root));
        Save(Log(root), "made again by another");
        EXPECT_FALSE(notesWatch.Left());
        EXPECT_FALSE(otherLog.Left());
        EXPECT_TRUE(log.Left());
        EXPECT_TRUE(logToo.Left());

        // This process's save, then a departure after it, read by another watch before each
        // watch of the log takes its own: for log the save forgets what came before it, for
        // logToo, which was told of no save, the departure stays.
        Save(Log(root), "this process's save");
        EXPECT_FALSE(notesWatch.Left());
        log.Arrived();
        EXPECT_FALSE(log.Left());
        EXPECT_TRUE(logToo.Left());
        Save(Log(root), "this process's save");
        fs::remove(Log(root));
        EXPECT_FALSE(otherNotes.Left());
        log.Arrived();
        EXPECT_TRUE(log.Left()) << "a delete after this process's save";

        // Read again: only what comes after counts, whoever reads the reports of it.
        Save(Log(root), "read again");
        log.Forget();
        EXPECT_FALSE(notesWatch.Left());
        EXPECT_FALSE(log.Left());
        fs::rename(Log(root), Folder(root) + "/Log.old");
        EXPECT_FALSE(otherLogToo.Left());
        EXPECT_TRUE(log.Left());

        // The other folder goes: its watches say so, those of the first folder do not, and a watch
        // of the folder made again at its path is a new one, in the same instance.
        fs::rename(Folder(other), root + "/Gone");
        fs::create_directories(Folder(other));
        EXPECT_FALSE(notesWatch.Left());
        EXPECT_TRUE(otherLog.Left());
        EXPECT_TRUE(otherNotes.Left());
        Save(Log(other), "this process's save");
        otherLog.Arrived();
        EXPECT_FALSE(otherLog.Left());
        EXPECT_TRUE(otherLogToo.Left());
        EXPECT_EQ(InotifyInstances(), others + 1);

        // A watch moved keeps its place.
        CFileRemovalWatch moved = std::move(otherLog);
        fs::remove(Log(other));
        EXPECT_FALSE(notesWatch.Left());
        EXPECT_TRUE(moved.Left());
    }
    EXPECT_EQ(InotifyInstances(), others) << "the instance outlives its watches";
}
