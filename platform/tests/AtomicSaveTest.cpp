// Whole-file saves as the disk sees them. This program stands between the saves and the C
// library's file calls (FileCallFaults.h) and keeps the order of the calls and the files they
// named, so that a test can tell whether the new file's data and its new name were made durable,
// and makes a folder's sync fail.
#include "AtomicSave.h"
#include "FileCallFaults.h"
#include "FileSizeLimit.h"
#include "KeptWork.h"
#include "LockFile.h"
#include "Profile.h"
#include "SaveReports.h"
#include "SettingsFileBytes.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

}  // namespace

// The new file's bytes reach the disk before it takes the old one's name, and the folder after
// it, so that after a power cut the name holds either the old file or the whole new one.
TEST(AtomicSave, TheNewFileAndItsNameAreSyncedToTheDisk) {
    const std::string folder = fs::canonical(MakeScratchFolder("durable")).string();
    const std::string path = folder + "/Log.cdb";
    ASSERT_TRUE(SaveFileAtomically(path, std::string_view("first")));

    CFileCallFaults calls(folder);
    ASSERT_TRUE(SaveFileAtomically(path, std::string_view("second")));
    const std::string listing = calls.Listing();
    const int renamed = calls.Find("rename", path);
    ASSERT_GE(renamed, 0) << listing;
    // The temporary file beside the target is synced before it takes the target's name.
    const std::string temporary = calls.Made()[static_cast<size_t>(renamed)].from;
    EXPECT_EQ(fs::path(temporary).parent_path().string(), folder) << listing;
    const int synced = calls.Find("fsync", temporary);
    EXPECT_TRUE(synced >= 0 && synced < renamed) << "the new file is synced before the rename:\n" << listing;
    EXPECT_GE(calls.Find("fsync", folder, renamed), 0) << "the folder is synced after the rename:\n"
                                                       << listing;
    EXPECT_EQ(WholeFileText(path), "second");
}

// The new file replaces the old one as it was: its mode, and a symbolic link stays a link to the
// file it names, which is the one replaced.
TEST(AtomicSave, TheReplacedFileKeepsItsModeAndLinksKeepTheirTarget) {
    const std::string folder = MakeScratchFolder("keeps");
    const std::string path = folder + "/Notes.cdb";
    ASSERT_TRUE(SaveFileAtomically(path, std::string_view("one")));
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(SaveFileAtomically(path, std::string_view("two")));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // A new file gets what the process's umask leaves of rw-rw-rw-.
    const mode_t mask = ::umask(027);
    ASSERT_TRUE(SaveFileAtomically(folder + "/new.tgl", std::string_view("x")));
    ::umask(mask);
    ASSERT_EQ(::stat((folder + "/new.tgl").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    const std::string link = folder + "/Link.cdb";
    fs::create_symlink(path, link);
    ASSERT_TRUE(SaveFileAtomically(link, std::string_view("three")));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(WholeFileText(path), "three");
}

// A save that fails says why in the system's words and at which step, leaves the old file as it
// was and leaves nothing beside it.
TEST(AtomicSave, AFailedSaveSaysWhyAndLeavesTheOldFile) {
    const std::string folder = MakeScratchFolder("fails");
    const std::string path = folder + "/Log.cdb";
    ASSERT_TRUE(SaveFileAtomically(path, std::string_view("old contents")));
    const std::string notAFolder = folder + "/plain";
    ASSERT_TRUE(SaveFileAtomically(notAFolder, std::string_view("a file")));
    fs::create_directory(folder + "/sub");

    const struct {
        const char* name;
        std::string path;
        bool diskFull;
        FileSaveError::Step step;
        int code;
    } cases[] = {
        {"full disk", path, true, FileSaveError::Step::Write, EFBIG},
        {"a file where its folder should be", notAFolder + "/Log.cdb", false, FileSaveError::Step::Create,
         ENOTDIR},
        {"a folder in its place", folder + "/sub", false, FileSaveError::Step::Create, EISDIR},
        {"no name", "", false, FileSaveError::Step::Create, ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileSaveError error;
        bool saved = true;
        {
            CScopedFileSizeLimit limit(c.diskFull ? 4 : RLIM_INFINITY);
            saved = SaveFileAtomically(c.path, std::string_view("new contents, never complete"), &error);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(error.step, c.step);
        EXPECT_EQ(error.code, c.code);
        EXPECT_EQ(error.Reason(), std::strerror(c.code));
    }
    EXPECT_EQ(WholeFileText(path), "old contents");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Log.cdb", "plain", "sub"}));
}

// A file put in place whose folder then cannot be synced is saved: every look at the name finds the
// new bytes, so the save says it succeeded, and says apart that the system could not confirm that
// the new name reaches the disk, and why. Nothing is left beside it.
TEST(AtomicSave, AFileInPlaceWhoseFolderCannotBeSyncedIsSavedButUnconfirmed) {
    std::string folder = fs::canonical(MakeScratchFolder("unsynced")).string();
    const struct {
        const char* name;
        std::function<bool(const std::string& path, FileSaveError& error)> save;
    } cases[] = {
        {"replacing a file",
         [](const std::string& path, FileSaveError& error) {
             return SaveFileAtomically(path, std::string_view("old"), &error) &&
                    SaveFileAtomically(path, std::string_view("new"), &error);
         }},
        {"a new file", [](const std::string& path,
                          FileSaveError& error) { return SaveNewFile(path, "new", 3, 0600, &error); }},
        {"a file another library wrote",
         [](const std::string& path, FileSaveError& error) {
             const std::string temporary = path + ".part";
             return SaveFileAtomically(temporary, std::string_view("new")) &&
                    MoveFileIntoPlace(temporary, path, &error);
         }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder + "/file" + std::to_string(++n);
        FileSaveError error;
        bool saved = false;
        {
            // As a folder that may be written but not read fails to open (the tests may run as
            // root, whom no permission stops).
            CFileCallFaults disk(folder);
            disk.FailEvery("fsync", folder, EIO);
            saved = c.save(path, error);
        }
        EXPECT_TRUE(saved) << error.Reason();
        EXPECT_EQ(error.step, FileSaveError::Step::SyncFolder);
        EXPECT_TRUE(error.Unconfirmed());
        EXPECT_EQ(error.code, EIO);
        EXPECT_EQ(WholeFileText(path), "new");
    }
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"file1", "file2", "file3"}));

    // A folder that syncs leaves the save confirmed.
    FileSaveError error;
    ASSERT_TRUE(SaveFileAtomically(folder + "/file1", std::string_view("again"), &error));
    EXPECT_EQ(error.step, FileSaveError::Step::None);
    EXPECT_FALSE(error.Unconfirmed());
}

// A link whose file is not there yet names where the file belongs (a profile's link into the
// folder the user keeps the log in, before the first save): the save makes that file and the
// link stays, as it stays for a file that is there. A link's target in a folder that is not there
// is not saved at all: nothing is written in the link's place.
TEST(AtomicSave, ALinkToAFileNotMadeYetMakesTheFileItNames) {
    const std::string folder = fs::canonical(MakeScratchFolder("dangling")).string();
    fs::create_directories(folder + "/kept");
    const struct {
        const char* name;
        std::string link;
        std::string target;
        std::string named;  // what the link holds
    } cases[] = {
        {"a link", folder + "/Log.cdb", folder + "/kept/Log.cdb", folder + "/kept/Log.cdb"},
        {"a relative link", folder + "/Notes.cdb", folder + "/kept/Notes.cdb", "kept/Notes.cdb"},
        {"a link to a link", folder + "/Chain.cdb", folder + "/kept/Chain.cdb", "Chain2.cdb"},
    };
    fs::create_symlink(folder + "/kept/Chain.cdb", folder + "/Chain2.cdb");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_symlink(c.named, c.link);
        ASSERT_TRUE(SaveFileAtomically(c.link, std::string_view("first save")));
        EXPECT_TRUE(fs::is_symlink(c.link)) << "the link was replaced by a file";
        EXPECT_EQ(WholeFileText(c.target), "first save");
    }

    const std::string nowhere = folder + "/Nowhere.cdb";
    fs::create_symlink(folder + "/gone/Log.cdb", nowhere);
    FileSaveError error;
    EXPECT_FALSE(SaveFileAtomically(nowhere, std::string_view("lost"), &error));
    EXPECT_EQ(error.step, FileSaveError::Step::Create);
    EXPECT_EQ(error.code, ENOENT);
    EXPECT_TRUE(fs::is_symlink(nowhere));
}

// A folder that takes no new file fails a save at its first step, a full disk at its writes. For a
// file that is there, what could not be made (whole) is the new file that was to take its place,
// in the folder of the file replaced (for a link, the file it names): the error names that folder,
// so that the message does not say that the file which is there could not be made.
TEST(AtomicSave, AFolderThatTakesNoNewFileIsNamedForAFileThatIsThere) {
    const std::string folder = fs::canonical(MakeScratchFolder("no-new-file")).string();
    fs::create_directories(folder + "/data");
    fs::create_directories(folder + "/profile");
    ASSERT_TRUE(SaveFileAtomically(folder + "/data/Log.cdb", std::string_view("the log")));
    fs::create_symlink(folder + "/data/Log.cdb", folder + "/profile/Log.cdb");
    const struct {
        const char* name;
        std::string path;
        std::string folder;
    } cases[] = {
        {"a file that is there", folder + "/data/Log.cdb", folder + "/data"},
        {"a link to a file that is there", folder + "/profile/Log.cdb", folder + "/data"},
        {"a file not there yet", folder + "/data/Notes.cdb", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileSaveError error;
        bool saved = true;
        {
            // As a folder made read-only fails the new file (the tests may run as root, whom no
            // permission stops).
            CFileCallFaults disk(folder);
            disk.FailEvery("open", "", EACCES);
            saved = SaveFileAtomically(c.path, std::string_view("new"), &error);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(error.step, FileSaveError::Step::Create);
        EXPECT_EQ(error.code, EACCES);
        EXPECT_EQ(error.folder, c.folder);
    }

    // A full disk: the new file is made, but not whole.
    FileSaveError error;
    bool saved = true;
    {
        CScopedFileSizeLimit fullDisk(4);
        saved = SaveFileAtomically(folder + "/profile/Log.cdb", std::string_view("new, never whole"), &error);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(error.step, FileSaveError::Step::Write);
    EXPECT_EQ(error.code, EFBIG);
    EXPECT_EQ(error.folder, folder + "/data");
    EXPECT_EQ(WholeFileText(folder + "/data/Log.cdb"), "the log");
}

// The message of such a failure names the new file as a file of the folder it names: for a link
// named otherwise than the file it names, that file's name, not the link's, which is no name in
// that folder.
TEST(AtomicSave, TheMessageNamesTheFileOfTheFolderItNames) {
    const std::string folder = fs::canonical(MakeScratchFolder("no-new-file-named")).string();
    fs::create_directories(folder + "/data");
    fs::create_directories(folder + "/profile");
    const std::string file = folder + "/data/Observations.cdb";
    ASSERT_TRUE(SaveFileAtomically(file, std::string_view("the log")));
    fs::create_symlink(file, folder + "/profile/Log.cdb");
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"the file itself", file},
        {"a link of another name", folder + "/profile/Log.cdb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileSaveError error;
        {
            CFileCallFaults disk(folder);
            disk.FailEvery("open", "", EACCES);
            ASSERT_FALSE(SaveFileAtomically(c.path, std::string_view("new"), &error));
        }
        EXPECT_EQ(SaveFailureText("Unable to create file\n\"" + c.path + "\"", c.path, error),
                  "Unable to create a new file in the folder\n\"" + folder +
                      "/data\"\nto save \"Observations.cdb\"\nPermission denied");
    }
}

// A look at a link that fails for a moment (an I/O error, no file handles left) cannot tell that it
// is a link: neither the lock nor the save takes the link itself for the file. Else the lock would
// be taken beside the link, where no copy that reaches the file another way looks, while the save
// a moment later replaces the file the link names; or the save would put a file of its own in the
// link's place. Both fail, with the system's reason, and leave the link and its file as they were.
TEST(AtomicSave, ALinkThatALookCannotTellAboutIsNeitherLockedNorReplaced) {
    const struct {
        const char* name;
        int error;
        bool save;  // else the lock
    } cases[] = {
        {"the lock, a read error of the disk", EIO, false},
        {"the lock, no file handles left", ENFILE, false},
        {"the save, a read error of the disk", EIO, true},
        {"the save, no file handles left", ENFILE, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = fs::canonical(MakeScratchFolder("link-unlooked")).string();
        fs::create_directory(folder + "/real");
        const std::string file = folder + "/real/Observations.cdb";
        ASSERT_TRUE(SaveFileAtomically(file, std::string_view("old")));
        const std::string link = folder + "/Log.cdb";
        fs::create_symlink("real/Observations.cdb", link);

        CFileCallFaults disk(folder);
        disk.FailCall(1, c.error);  // the first look, at the link
        if (c.save) {
            FileSaveError error;
            EXPECT_FALSE(SaveFileAtomically(link, std::string_view("new"), &error));
            EXPECT_EQ(error.code, c.error);
        } else {
            CDatabaseFileLock lock(link);
            EXPECT_FALSE(lock.Locked()) << "locked beside the link";
            EXPECT_FALSE(lock.Held());
            EXPECT_EQ(lock.Error(), c.error);
            EXPECT_FALSE(fs::exists(link + ".lock"));
        }
        EXPECT_EQ(disk.FailedCall(), "stat " + link);
        EXPECT_TRUE(fs::is_symlink(link)) << "the link was replaced";
        EXPECT_EQ(WholeFileText(file), "old");
    }
}

// A file system that keeps no modes, or refuses to change one (some network and FUSE mounts),
// fails every fchmod. The new file is made for the user alone before it is given the old file's
// mode, so the save goes on where that leaves it no more open than the old file, and says nothing
// more than any save; where the old file is closed even to its owner in a way the new one is not
// (r-------- or ---------), the save fails with the system's reason and the old file stays. A look
// at the old file that fails is a failed save as ever.
TEST(AtomicSave, AModeTheFileSystemCannotGiveNeverLeavesTheNewFileMoreOpenThanTheOld) {
    const struct {
        const char* name;
        mode_t oldMode;
        const char* failing;  // the call that fails for every file of the folder
        bool saved;
        int code;  // why, when not saved
    } cases[] = {
        {"rw-r----- with fchmod refused", 0640, "fchmod", true, 0},
        {"rw-r--r-- with fchmod refused", 0644, "fchmod", true, 0},
        {"rw------- with fchmod refused", 0600, "fchmod", true, 0},
        {"r-------- with fchmod refused", 0400, "fchmod", false, EPERM},
        {"--------- with fchmod refused", 0000, "fchmod", false, EPERM},
        {"rw-r----- with the look at it failing", 0640, "stat", false, EIO},
    };
    // Root may write a file whatever its mode; any other user may not write r-------- at all.
    const bool root = ::geteuid() == 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = fs::canonical(MakeScratchFolder("mode-refused")).string();
        const std::string path = folder + "/Log.cdb";
        ASSERT_TRUE(SaveFileAtomically(path, std::string_view("old")));
        ASSERT_EQ(::chmod(path.c_str(), c.oldMode), 0);
        FileSaveError error;
        bool saved = false;
        {
            CFileCallFaults disk(folder);
            disk.FailEvery(c.failing, std::string(c.failing) == "stat" ? path : "",
                           std::string(c.failing) == "stat" ? EIO : EPERM);
            saved = SaveFileAtomically(path, std::string_view("new"), &error);
        }
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        const mode_t mode = st.st_mode & 07777;
        if (!root && !c.saved) {
            EXPECT_FALSE(saved);
        } else {
            EXPECT_EQ(saved, c.saved) << error.Reason();
            if (!c.saved) {
                EXPECT_EQ(error.code, c.code);
            }
        }
        EXPECT_EQ(mode & ~c.oldMode, 0u) << "the file is more open than it was: " << std::oct << mode;
        if (saved) {
            EXPECT_EQ(error.step, FileSaveError::Step::None);
            EXPECT_EQ(WholeFileText(path), "new");
            EXPECT_EQ(mode, 0600u & c.oldMode) << "the new file is left as it was made: " << std::oct << mode;
        } else {
            ::chmod(path.c_str(), 0600);
            EXPECT_EQ(WholeFileText(path), "old");
            EXPECT_EQ(mode, c.oldMode);
        }
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(folder))
            left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"Log.cdb"});
    }
}

// A reserved file whose note for the next start cannot be written (the disk full) is still given:
// the folder made for the note does not stay behind empty, then or when the file is given back.
TEST(KeptWorkNotes, ANoteThatCannotBeWrittenLeavesNoEmptyFolder) {
    const std::string data = std::getenv("XDG_DATA_HOME");
    const std::string notes = data + "/" + kProfileOrganisation + "/" + kProfileApplication + "/Reserved";
    fs::remove_all(notes);
    const std::string folder = fs::canonical(MakeScratchFolder("note-on-full-disk")).string();
    const std::string list = folder + "/Finder.dat";
    ASSERT_TRUE(SaveFileAtomically(list, std::string_view("finders")));
    fs::create_directories(fs::path(notes).parent_path());
    const std::string root = fs::canonical(fs::path(notes).parent_path()).string();

    for (const char* call : {"write", "fsync", "rename"}) {
        std::string reserved;
        {
            CFileCallFaults disk(root);
            disk.FailEvery(call, "", ENOSPC);
            reserved = ReserveNewFileBeside(list);
        }
        ASSERT_EQ(reserved, folder + "/Finder (1).dat") << call;
        EXPECT_FALSE(fs::exists(notes)) << "an empty notes folder was left when a " << call << " failed";
        ReleaseReservedFile(reserved);
        EXPECT_FALSE(fs::exists(reserved)) << call;
        EXPECT_FALSE(fs::exists(notes)) << call;
    }
}
