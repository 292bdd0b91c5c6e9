// Whole-file saves as the disk sees them. This program stands between the saves and the C
// library's fsync, fdatasync and rename (its own definitions come first in the symbol search and
// hand each call on), and keeps the order of the calls and the files they named, so that a test
// can tell whether the new file's data and its new name were made durable.
#include "AtomicSave.h"
#include "FileSizeLimit.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct DiskCall {
    std::string call;  // "sync" (fsync or fdatasync) or "rename"
    std::string path;  // the file synced, or the new name
};

std::mutex g_CallsMutex;
std::vector<DiskCall>* g_Calls = nullptr;
// A folder whose sync fails with EIO, as a folder that may be written but not read fails to open
// (the tests may run as root, whom no permission stops).
std::string* g_UnsyncableFolder = nullptr;

std::string PathOfFd(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
}

void Record(const char* call, std::string path) {
    const std::lock_guard<std::mutex> lock(g_CallsMutex);
    if (g_Calls) g_Calls->push_back({call, std::move(path)});
}

template <class Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// Records the calls made while it lives.
class CDiskCalls {
public:
    CDiskCalls() {
        const std::lock_guard<std::mutex> lock(g_CallsMutex);
        g_Calls = &m_Calls;
    }
    ~CDiskCalls() {
        const std::lock_guard<std::mutex> lock(g_CallsMutex);
        g_Calls = nullptr;
    }
    // The index of the first call of that kind on path at or after `from`; -1 when none.
    int Find(const std::string& call, const std::string& path, int from = 0) const {
        for (size_t i = static_cast<size_t>(from); i < m_Calls.size(); ++i)
            if (m_Calls[i].call == call && m_Calls[i].path == path) return static_cast<int>(i);
        return -1;
    }
    std::string Listing() const {
        std::string text;
        for (const DiskCall& c : m_Calls)
            text += c.call + " " + c.path + "\n";
        return text;
    }

private:
    std::vector<DiskCall> m_Calls;
};

std::string ReadText(const std::string& path) {
    std::string text;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[256];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, n);
        std::fclose(file);
    }
    return text;
}

}  // namespace

extern "C" {
int fsync(int fd) {
    const std::string path = PathOfFd(fd);
    Record("sync", path);
    {
        const std::lock_guard<std::mutex> lock(g_CallsMutex);
        if (g_UnsyncableFolder && *g_UnsyncableFolder == path) {
            errno = EIO;
            return -1;
        }
    }
    static const auto next = Next<int (*)(int)>("fsync");
    return next(fd);
}
int fdatasync(int fd) {
    Record("sync", PathOfFd(fd));
    static const auto next = Next<int (*)(int)>("fdatasync");
    return next(fd);
}
int rename(const char* from, const char* to) {
    static const auto next = Next<int (*)(const char*, const char*)>("rename");
    const int result = next(from, to);
    if (result == 0) Record("rename", to);
    return result;
}
}

// The new file's bytes reach the disk before it takes the old one's name, and the folder after
// it, so that after a power cut the name holds either the old file or the whole new one.
TEST(AtomicSave, TheNewFileAndItsNameAreSyncedToTheDisk) {
    const std::string folder = fs::canonical(MakeScratchFolder("durable")).string();
    const std::string path = folder + "/Log.cdb";
    ASSERT_TRUE(SaveFileAtomically(path, std::string_view("first")));

    CDiskCalls calls;
    ASSERT_TRUE(SaveFileAtomically(path, std::string_view("second")));
    const std::string listing = calls.Listing();
    const int renamed = calls.Find("rename", path);
    ASSERT_GE(renamed, 0) << listing;
    // The temporary file beside the target is synced before it takes the target's name.
    EXPECT_LT(listing.find("sync " + folder + "/"), listing.find("rename " + path + "\n"))
        << "the new file is synced before the rename:\n"
        << listing;
    EXPECT_GE(calls.Find("sync", folder, renamed), 0) << "the folder is synced after the rename:\n"
                                                      << listing;
    EXPECT_EQ(ReadText(path), "second");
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
    EXPECT_EQ(ReadText(path), "three");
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
    EXPECT_EQ(ReadText(path), "old contents");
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
            {
                const std::lock_guard<std::mutex> lock(g_CallsMutex);
                g_UnsyncableFolder = &folder;
            }
            saved = c.save(path, error);
            const std::lock_guard<std::mutex> lock(g_CallsMutex);
            g_UnsyncableFolder = nullptr;
        }
        EXPECT_TRUE(saved) << error.Reason();
        EXPECT_EQ(error.step, FileSaveError::Step::SyncFolder);
        EXPECT_TRUE(error.Unconfirmed());
        EXPECT_EQ(error.code, EIO);
        EXPECT_EQ(ReadText(path), "new");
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
