// New files for kept work: a free name beside a file, and the file reserved under it before a
// question names it, which a run that is killed while the question is open leaves behind empty.
// The next start removes it, unless another copy that runs now holds it, or it is no longer the
// empty file the run made.
#include "AtomicSave.h"
#include "Format.h"
#include "KeptWork.h"
#include "Profile.h"
#include "SettingsFileBytes.h"
#include "TestChild.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A file reserved beside path by a copy of the program that is then killed while its question is
// open: it ends without giving the file back.
std::string ReservedByACopyThatWasKilled(const std::string& path) {
    CTestChild copy([&path](CTestChild& parent) {
        parent.Say(ReserveNewFileBeside(path));
        parent.Hear();
        return 0;
    });
    const std::string reserved = copy.Hear();
    EXPECT_FALSE(reserved.empty());
    // As kill -9 ends it: nothing of the copy runs any more.
    ::kill(copy.Pid(), SIGKILL);
    copy.Wait();
    return reserved;
}

// Where reserved files are noted for the next start: a folder of the program's data folder.
std::string NotesFolder() {
    return std::string(std::getenv("XDG_DATA_HOME")) + "/" + kProfileOrganisation + "/" +
           kProfileApplication + "/Reserved";
}

// The permission bits of what is at path, not following a link; -1 when nothing is there.
int ModeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

std::vector<std::string> NotesIn(const std::string& folder) {
    std::vector<std::string> notes;
    for (const std::string& name : Names(folder))
        notes.push_back(folder + "/" + name);
    return notes;
}

// The common umask, under which a folder or file made without a mode of its own is open to
// everyone's reading (rwxr-xr-x, rw-r--r--).
class CommonUmask {
public:
    CommonUmask() : m_Old(::umask(022)) {}
    ~CommonUmask() { ::umask(m_Old); }
    CommonUmask(const CommonUmask&) = delete;
    CommonUmask& operator=(const CommonUmask&) = delete;

private:
    mode_t m_Old;
};

// A copy of the program that reserves a file beside path and holds it (its question stays open)
// until told "release", when it gives it back, or until it is killed.
struct HoldingCopy {
    explicit HoldingCopy(const std::string& path)
        : copy([path](CTestChild& parent) {
              const std::string reserved = ReserveNewFileBeside(path);
              parent.Say(reserved);
              if (parent.Hear() == "release") ReleaseReservedFile(reserved);
              parent.Say("released");
              parent.Hear();
              return 0;
          }),
          reserved(copy.Hear()) {}
    void Release() {
        copy.Say("release");
        EXPECT_EQ(copy.Hear(), "released");
        copy.Say("end");
        EXPECT_EQ(copy.Wait(), 0);
    }
    CTestChild copy;
    std::string reserved;
};

}  // namespace

// A note names a file of the user's and the folder it lies in: it is for the user alone
// (rw-------), in a folder only the user may open (rwx------), whatever the umask would give. The
// folder goes once it holds no note again, but not while another copy's reservation is noted in it.
TEST(KeptWork, TheNotesOfReservedFilesAreTheUsersAloneAndTheirFolderGoesWhenEmpty) {
    const CommonUmask umask;
    const std::string notes = NotesFolder();
    fs::remove_all(notes);
    const std::string folder = fs::canonical(MakeScratchFolder("private-notes")).string();
    const std::string log = folder + "/Log.cdb";
    ASSERT_TRUE(SaveFileAtomically(log, std::string_view("the log")));

    const std::string first = ReserveNewFileBeside(log);
    const std::string second = ReserveNewFileBeside(log);
    ASSERT_EQ(second, folder + "/Log (2).cdb");
    EXPECT_EQ(ModeOf(notes), 0700);
    const std::vector<std::string> noted = NotesIn(notes);
    ASSERT_EQ(noted.size(), 2u);
    for (const std::string& note : noted) {
        EXPECT_EQ(ModeOf(note), 0600) << note;
        EXPECT_NE(WholeFileText(note).find(folder + "/Log ("), std::string::npos)
            << "no note of a reservation";
    }

    // Given back, and written: no note is left, and the folder goes.
    ReleaseReservedFile(first);
    EXPECT_EQ(NotesIn(notes).size(), 1u);
    ASSERT_TRUE(SaveFileAtomically(second, std::string_view("the log, kept")));
    ForgetReservedFile(second);
    EXPECT_FALSE(fs::exists(notes)) << "an empty notes folder was left";

    // Another copy's reservation keeps the folder that this copy's last note leaves.
    HoldingCopy other(log);
    ASSERT_EQ(other.reserved, folder + "/Log (1).cdb");
    const std::string mine = ReserveNewFileBeside(log);
    ReleaseReservedFile(mine);
    RemoveReservedFilesLeftBehind();
    ASSERT_EQ(NotesIn(notes).size(), 1u) << "the other copy's note went";
    EXPECT_EQ(ModeOf(notes), 0700);
    EXPECT_TRUE(fs::exists(other.reserved));
    other.Release();
    EXPECT_FALSE(fs::exists(other.reserved));
    EXPECT_FALSE(fs::exists(notes)) << "the other copy's last note left its folder";
}

// An earlier version made the notes folder and its notes open to everyone's reading (rwxr-xr-x,
// rw-r--r--). The next start closes them, leaving the note of a copy that runs on, and the first
// reservation closes the folder too; a note that a copy killed while writing it began, under a
// name that starts with a dot, goes, so that the folder does once nothing is noted in it.
TEST(KeptWork, NotesThatAnEarlierRunLeftOpenToOthersAreClosed) {
    const CommonUmask umask;
    const std::string notes = NotesFolder();
    const std::string folder = fs::canonical(MakeScratchFolder("open-notes")).string();
    const std::string log = folder + "/Log.cdb";
    ASSERT_TRUE(SaveFileAtomically(log, std::string_view("the log")));
    const struct {
        const char* name;
        std::function<void()> step;
        bool noteClosed;
    } cases[] = {
        {"the next start", [] { RemoveReservedFilesLeftBehind(); }, true},
        {"a reservation of this copy",
         [&log] {
             const std::string mine = ReserveNewFileBeside(log);
             ASSERT_FALSE(mine.empty());
             ReleaseReservedFile(mine);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(notes);
        HoldingCopy other(log);
        ASSERT_FALSE(other.reserved.empty());
        const std::vector<std::string> noted = NotesIn(notes);
        ASSERT_EQ(noted.size(), 1u);
        ASSERT_EQ(::chmod(notes.c_str(), 0755), 0);
        ASSERT_EQ(::chmod(noted[0].c_str(), 0644), 0);
        // Begun by a copy that has ended since: no process has its number any more.
        CTestChild ended([](CTestChild&) { return 0; });
        ASSERT_EQ(ended.Wait(), 0);
        const std::string unfinished = notes + "/." + StrFormat("%014lld-%07d-001", 1LL, ended.Pid());
        ASSERT_TRUE(SaveNewFile(unfinished, "12 34\n", 6, 0600));
        // Begun by a copy that runs (this one): still being written.
        const std::string writing = notes + "/." + StrFormat("%014lld-%07d-001", 2LL, ::getpid());
        ASSERT_TRUE(SaveNewFile(writing, "", 0, 0600));

        c.step();
        EXPECT_EQ(ModeOf(notes), 0700);
        if (c.noteClosed) {
            EXPECT_EQ(ModeOf(noted[0]), 0600);
            EXPECT_FALSE(fs::exists(unfinished)) << "a note begun by a copy that ended stays";
        }
        EXPECT_TRUE(fs::exists(noted[0])) << "the note of a copy that runs went";
        EXPECT_TRUE(fs::exists(writing)) << "a note being written went";
        EXPECT_TRUE(fs::exists(other.reserved));

        // Both copies done: the next start leaves nothing.
        other.Release();
        fs::remove(writing);
        RemoveReservedFilesLeftBehind();
        EXPECT_FALSE(fs::exists(notes)) << "the notes folder stays with nothing noted in it";
    }
}

// A name beside a file is free when neither a file nor a link holds it: a link to nothing holds
// its name as much as a file does (a new file cannot be made there), so the search goes on to the
// next name, and the folder still takes the work.
TEST(KeptWork, AFreeNameIsOneThatNeitherAFileNorALinkHolds) {
    const struct {
        const char* name;
        std::function<void(const std::string& at)> make;
    } cases[] = {
        {"a link to nothing", [](const std::string& at) { fs::create_symlink("gone/Orion.cvp", at); }},
        {"a link to a file", [](const std::string& at) { fs::create_symlink("Orion.cvp", at); }},
        {"a file", [](const std::string& at) { ASSERT_TRUE(SaveFileAtomically(at, std::string_view("x"))); }},
        {"a folder", [](const std::string& at) { fs::create_directory(at); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = fs::canonical(MakeScratchFolder("free-name")).string();
        const std::string chart = folder + "/Orion.cvp";
        ASSERT_TRUE(SaveFileAtomically(chart, std::string_view("the chart")));
        c.make(folder + "/Orion (1).cvp");
        EXPECT_EQ(NewFileNameBeside(chart), folder + "/Orion (2).cvp");

        int error = 0;
        const std::string reserved = ReserveNewFile(folder, "Orion.cvp", false, &error);
        EXPECT_EQ(reserved, folder + "/Orion (2).cvp") << "error " << error;
        ReleaseReservedFile(reserved);

        // Kept work goes to the first folder that takes it: this one.
        const std::string spare = MakeScratchFolder("free-name-spare");
        const std::string kept = KeepWorkInNewFile(
            {{folder, false}, {spare, true}}, "Orion.cvp", true,
            [](const std::string& file) { return SaveFileAtomically(file, std::string_view("marks")); });
        EXPECT_EQ(kept, folder + "/Orion (2).cvp");
        EXPECT_EQ(WholeFileText(chart), "the chart");
    }
}

// What a killed run left at the name it reserved, as the next start finds it: only the empty file
// the run made, for the user alone, is removed. A file written since, a file made anew at the name,
// a file opened to others or given to another user, or a link put in its place is somebody's: it
// stays as it is.
TEST(KeptWork, TheNextStartRemovesAReservedFileThatWasNeverWritten) {
    const bool root = ::geteuid() == 0;
    const struct {
        const char* name;
        std::function<void(const std::string& reserved)> since;
        bool removed;
    } cases[] = {
        {"left as it was reserved", [](const std::string&) {}, true},
        {"written in place",
         [](const std::string& reserved) {
             const int fd = ::open(reserved.c_str(), O_WRONLY | O_APPEND);
             ASSERT_EQ(::write(fd, "M 31\n", 5), 5);
             ::close(fd);
         },
         false},
        {"made anew, empty",
         [](const std::string& reserved) {
             // Made before the old one goes, as a save makes it: another file, not the one reserved.
             ASSERT_TRUE(SaveNewFile(reserved + ".new", "", 0, 0600));
             fs::rename(reserved + ".new", reserved);
         },
         false},
        {"opened to others", [](const std::string& reserved) { ::chmod(reserved.c_str(), 0644); }, false},
        {"a link in its place",
         [](const std::string& reserved) {
             fs::rename(reserved, reserved + ".moved");
             fs::create_symlink(fs::path(reserved + ".moved").filename(), reserved);
         },
         false},
        {"removed by the user", [](const std::string& reserved) { fs::remove(reserved); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = fs::canonical(MakeScratchFolder("left-behind")).string();
        const std::string log = folder + "/Log.cdb";
        ASSERT_TRUE(SaveFileAtomically(log, std::string_view("unreadable for a moment")));
        const std::string reserved = ReservedByACopyThatWasKilled(log);
        ASSERT_EQ(reserved, folder + "/Log (1).cdb");
        c.since(reserved);
        const std::vector<std::string> before = Names(folder);

        RemoveReservedFilesLeftBehind();
        std::vector<std::string> expected = before;
        if (c.removed) std::erase(expected, "Log (1).cdb");
        EXPECT_EQ(Names(folder), expected);
        EXPECT_EQ(WholeFileText(log), "unreadable for a moment");
        // Said once: a file made at the name later is nobody's reservation.
        if (c.removed) {
            ASSERT_TRUE(SaveNewFile(reserved, "", 0, 0600));
            RemoveReservedFilesLeftBehind();
            EXPECT_TRUE(fs::exists(reserved));
        }
    }
    if (root) {
        SCOPED_TRACE("given to another user");
        const std::string folder = fs::canonical(MakeScratchFolder("left-behind-chown")).string();
        const std::string reserved = ReservedByACopyThatWasKilled(folder + "/Log.cdb");
        ASSERT_EQ(::chown(reserved.c_str(), kTestOrdinaryUser, kTestOrdinaryUser), 0);
        RemoveReservedFilesLeftBehind();
        EXPECT_TRUE(fs::exists(reserved));
    }
}

// Two copies on one profile: a copy that starts while another has a question open does not remove
// the file that question names, though it is empty and made for the user alone; once that copy is
// killed with the question open, the next start does. A file given back or written by a copy that
// runs on is no reservation any more.
TEST(KeptWork, ACopyThatStartsLeavesTheFileAnotherCopyHasReservedAlone) {
    const std::string folder = fs::canonical(MakeScratchFolder("two-copies")).string();
    const std::string log = folder + "/Log.cdb";
    ASSERT_TRUE(SaveFileAtomically(log, std::string_view("the log")));
    CTestChild asking([&log](CTestChild& parent) {
        const std::string reserved = ReserveNewFileBeside(log);
        parent.Say(reserved);
        // The question stays open until the test says.
        parent.Hear();
        return 0;
    });
    const std::string reserved = asking.Hear();
    ASSERT_EQ(reserved, folder + "/Log (1).cdb");

    // This copy starts, and reserves a name of its own meanwhile.
    RemoveReservedFilesLeftBehind();
    EXPECT_TRUE(fs::exists(reserved)) << "the other copy's question names a file that is gone";
    const std::string mine = ReserveNewFileBeside(log);
    EXPECT_EQ(mine, folder + "/Log (2).cdb");
    // A third copy starts while both questions are open.
    CTestChild third([](CTestChild& parent) {
        RemoveReservedFilesLeftBehind();
        parent.Say("started");
        return 0;
    });
    EXPECT_EQ(third.Hear(), "started");
    EXPECT_EQ(third.Wait(), 0);
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"Log (1).cdb", "Log (2).cdb", "Log.cdb"}));

    ::kill(asking.Pid(), SIGKILL);
    asking.Wait();
    RemoveReservedFilesLeftBehind();
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"Log (2).cdb", "Log.cdb"}))
        << "the killed copy's file stays, or this copy's live one went";
    // This copy's work goes to its file, which then is the work's own.
    ASSERT_TRUE(SaveFileAtomically(mine, std::string_view("")));
    ForgetReservedFile(mine);
    CTestChild next([](CTestChild& parent) {
        RemoveReservedFilesLeftBehind();
        parent.Say("started");
        return 0;
    });
    EXPECT_EQ(next.Hear(), "started");
    EXPECT_EQ(next.Wait(), 0);
    EXPECT_TRUE(fs::exists(mine)) << "a written file was taken for a reservation";
}

// A reserved file that nothing has been written to is no file of the user's, whoever reserved it:
// this copy, another copy whose question is open (its note names the file, and it holds the file
// locked), one whose note could not be made (the lock alone), or one killed with its question open
// (the note alone). An empty file nobody reserved, a reserved one the work was written to (even work
// that is empty), and one given back are not reservations.
TEST(KeptWork, AReservedFileNothingWasWrittenToIsKnownAsOneByEveryCopy) {
    const std::string folder = fs::canonical(MakeScratchFolder("unwritten")).string();
    const std::string list = folder + "/Evening.rep";
    ASSERT_TRUE(SaveFileAtomically(list, std::string_view("\x01\x00", 2)));

    const std::string mine = ReserveNewFileBeside(list);
    ASSERT_FALSE(mine.empty());
    EXPECT_TRUE(IsUnwrittenReservation(mine)) << "this copy's own";
    {
        SCOPED_TRACE("another copy's, its question open");
        HoldingCopy other(list);
        ASSERT_FALSE(other.reserved.empty());
        EXPECT_TRUE(IsUnwrittenReservation(other.reserved));
        other.Release();
        EXPECT_FALSE(IsUnwrittenReservation(other.reserved)) << "given back";
    }
    {
        SCOPED_TRACE("another copy's whose note could not be made");
        const std::string noNotes = folder + "/no-notes";
        ASSERT_TRUE(SaveFileAtomically(noNotes, std::string_view("a file where a folder would be")));
        CTestChild other([&](CTestChild& parent) {
            ::setenv("XDG_DATA_HOME", noNotes.c_str(), 1);
            parent.Say(ReserveNewFileBeside(list));
            parent.Hear();
            return 0;
        });
        const std::string reserved = other.Hear();
        ASSERT_FALSE(reserved.empty());
        EXPECT_TRUE(IsUnwrittenReservation(reserved));
        // Ended without giving it back, and with no note of it: nothing tells any more.
        ::kill(other.Pid(), SIGKILL);
        other.Wait();
        EXPECT_FALSE(IsUnwrittenReservation(reserved));
        fs::remove(reserved);
    }
    {
        SCOPED_TRACE("a copy killed with its question open");
        const std::string reserved = ReservedByACopyThatWasKilled(list);
        EXPECT_TRUE(IsUnwrittenReservation(reserved));
        RemoveReservedFilesLeftBehind();
        EXPECT_FALSE(fs::exists(reserved));
    }

    const std::string empty = folder + "/Empty.rep";
    ASSERT_TRUE(SaveFileAtomically(empty, std::string_view("")));
    EXPECT_FALSE(IsUnwrittenReservation(empty)) << "an empty file nobody reserved";
    ASSERT_TRUE(SaveFileAtomically(mine, std::string_view("")));
    ForgetReservedFile(mine);
    EXPECT_FALSE(IsUnwrittenReservation(mine)) << "written, though with nothing";
    EXPECT_FALSE(IsUnwrittenReservation(folder + "/none.rep"));
}
