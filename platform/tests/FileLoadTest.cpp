// The one answer of every load of a user's file (FileLoad.h), and the save of a list whose file
// could not be read: never over that file. This program stands between the reads and the C
// library's file calls (FileCallFaults.h), so that a read can fail as a failing disk, a process out
// of file handles or a permission fails it, also for a test run as root.
#include "FileCallFaults.h"
#include "FileLoad.h"
#include "FileTouches.h"
#include "KeptWork.h"
#include "ListMerge.h"
#include "LoadFaults.h"
#include "LockFile.h"
#include "MessageRecorder.h"
#include "Profile.h"
#include "TestEnvironment.h"
#include "UnattendedMessages.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Text(const std::string& path) {
    std::string text;
    EXPECT_TRUE(ReadUserFileText(path, text).Read()) << path;
    return text;
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// A small list of names, one a line, loaded and saved as the program's lists are.
struct NameList {
    std::string path;
    FileLoad load;
    std::vector<std::string> names;

    void Load() {
        std::string text;
        load = ReadUserFileText(path, text);
        ReportFileNotRead("list of names", load);
        names.clear();
        for (size_t start = 0; start < text.size();) {
            const size_t end = text.find('\n', start);
            names.push_back(text.substr(start, end - start));
            start = end == std::string::npos ? text.size() : end + 1;
        }
    }
    std::string Bytes() const {
        std::string text;
        for (const std::string& name : names)
            text += name + "\n";
        return text;
    }
    const ListWriter Writer() const {
        const std::string text = Bytes();
        return [text](const std::string& file, FileSaveError* error) {
            return SaveFileAtomically(file, std::string_view(text), error);
        };
    }
    void Save() {
        if (load.MayBeWrittenOver())
            SaveFileAtomically(path, std::string_view(Bytes()));
        else
            SaveInsteadOfFileNotRead("list of names", load, Writer());
    }
};

}  // namespace

// Each way a read ends is one answer: the file read, none there, or one that could not be read
// with the system's reason; none is taken for another.
TEST(FileLoad, EachWayAReadEndsIsOneAnswer) {
    const std::string folder = fs::canonical(MakeScratchFolder("answers")).string();
    const std::string file = folder + "/Finder.dat";
    ASSERT_TRUE(SaveFileAtomically(file, std::string_view("M 31\n")));
    ASSERT_TRUE(SaveFileAtomically(folder + "/plain", std::string_view("x")));
    ASSERT_EQ(::mkfifo((folder + "/pipe").c_str(), 0600), 0);
    fs::create_directory(folder + "/folder");

    struct Case {
        const char* what;
        std::string path;
        FileLoadState state;
        int code;
    } const cases[] = {
        {"a file", file, FileLoadState::Read, 0},
        {"an empty name", "", FileLoadState::Missing, ENOENT},
        {"no file", folder + "/none.dat", FileLoadState::Missing, ENOENT},
        {"a file where a folder should be", folder + "/plain/Finder.dat", FileLoadState::Missing, ENOTDIR},
        {"a folder", folder + "/folder", FileLoadState::Unreadable, EISDIR},
        // Opened without blocking: a named pipe never hangs the read.
        {"a named pipe", folder + "/pipe", FileLoadState::Unreadable, EINVAL},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes{1, 2, 3};
        const FileLoad load = ReadUserFile(c.path, bytes);
        EXPECT_EQ(load.state, c.state) << c.what;
        EXPECT_EQ(load.code, c.code) << c.what;
        EXPECT_EQ(load.path, c.path) << c.what;
        EXPECT_EQ(bytes.size(), c.state == FileLoadState::Read ? 5u : 0u) << c.what;
        EXPECT_EQ(load.MayBeWrittenOver(), c.state != FileLoadState::Unreadable) << c.what;
    }

    // A disk that fails at each call of the read: the file could not be read, with the reason.
    for (const int error : {EACCES, EIO, EMFILE, ENOSPC}) {
        CFileCallFaults faults(folder);
        faults.FailCall(0, 0);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadUserFile(file, bytes).Read());
        const int calls = faults.Calls();
        for (int n = 1; n <= calls; ++n) {
            faults.FailCall(n, error);
            const FileLoad load = ReadUserFile(file, bytes);
            const std::string call = faults.FailedCall();
            // A close that fails after the whole file was read loses nothing.
            if (call.rfind("close", 0) == 0) continue;
            EXPECT_EQ(load.state, FileLoadState::Unreadable) << call << ": " << ErrorText(error);
            EXPECT_EQ(load.code, error) << call;
            EXPECT_TRUE(bytes.empty()) << call;
        }
    }
}

// The user is told what was not read and why; a file that was read, or that is not there, is
// nothing to tell.
TEST(FileLoad, AFileNotReadIsSaidWithItsReason) {
    CMessageRecorder messages;
    ReportFileNotRead("finder list", FileLoad::Found("/home/u/Finder.dat"));
    ReportFileNotRead("finder list", FileLoad::Absent("/home/u/Finder.dat", ENOENT));
    EXPECT_EQ(messages.Count(), 0u);

    ReportFileNotRead("finder list", FileLoad::Failed("/home/u/Finder.dat", EACCES));
    ASSERT_EQ(messages.Count(), 1u);
    const std::string text = messages.Texts()[0];
    EXPECT_NE(text.find("The finder list\n\"/home/u/Finder.dat\"\ncould not be read:\nPermission denied"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("empty because of that, not because the file is"), std::string::npos) << text;

    messages.Clear();
    ReportFileNotRead("keyboard shortcuts", FileLoad::NewerVersion("/home/u/keyboard.dat"),
                      "Corvex uses its own shortcuts.");
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(
        messages.Texts()[0],
        "The keyboard shortcuts\n\"/home/u/keyboard.dat\"\nwas written by a newer version of Corvex, or is "
        "damaged.\n\n"
        "Corvex uses its own shortcuts.");
}

// A file that every chart reads again as it is made is said once a run, not at each chart; another
// file, or the same file failing for another reason, is said again.
TEST(FileLoad, AFileEveryChartReadsIsSaidOnceARun) {
    CMessageRecorder messages;
    const FileLoad denied = FileLoad::Failed("/home/u/west.hzn", EACCES);
    for (int chart = 0; chart < 3; ++chart)
        ReportFileNotReadOnce("horizon file", denied);
    EXPECT_EQ(messages.Count(), 1u);
    ReportFileNotReadOnce("horizon file", FileLoad::Failed("/home/u/west.hzn", EIO));
    ReportFileNotReadOnce("horizon file", FileLoad::Failed("/home/u/east.hzn", EACCES));
    ReportFileNotReadOnce("horizon file", FileLoad::Found("/home/u/south.hzn"));
    EXPECT_EQ(messages.Count(), 3u);
}

// A name is free only when a look finds nothing there: a link that names nothing holds it, and a
// look that fails may hide a file of the user's.
TEST(FileLoad, ANameIsFreeOnlyWhenALookFindsNothing) {
    const std::string folder = fs::canonical(MakeScratchFolder("names")).string();
    ASSERT_TRUE(SaveFileAtomically(folder + "/Spring.tgl", std::string_view("M 13\n")));
    fs::create_symlink(folder + "/gone/Autumn.tgl", folder + "/Autumn.tgl");
    EXPECT_TRUE(SomethingMayBeAt(folder + "/Spring.tgl"));
    EXPECT_TRUE(SomethingMayBeAt(folder + "/Autumn.tgl")) << "a link that names nothing";
    EXPECT_FALSE(SomethingMayBeAt(folder + "/Winter.tgl"));
    EXPECT_FALSE(SomethingMayBeAt(folder + "/Spring.tgl/Winter.tgl")) << "a file where a folder should be";
    CFileCallFaults faults(folder);
    faults.FailEvery("stat", folder + "/Summer.tgl", EIO);
    EXPECT_TRUE(SomethingMayBeAt(folder + "/Summer.tgl")) << "a look that fails";
}

// A list whose file could not be read is saved to a new file beside it for the user alone, when
// the user wants it; the file that was not read stays as it was, and a declined new file is given
// back.
TEST(FileLoad, AListWhoseFileWasNotReadGoesToANewFileOnlyWithTheUsersWord) {
    const std::string folder = fs::canonical(MakeScratchFolder("instead")).string();
    const std::string file = folder + "/Finder.dat";
    ASSERT_TRUE(SaveFileAtomically(file, std::string_view("7x50\n8x56\n")));
    const FileLoad load = FileLoad::Failed(file, EIO);
    const ListWriter write = [](const std::string& path, FileSaveError* error) {
        return SaveFileAtomically(path, std::string_view("10x50\n"), error);
    };

    {
        CMessageRecorder messages;
        messages.Answer(MsgAnswer::No);
        EXPECT_EQ(SaveInsteadOfFileNotRead("finder list", load, write), NotReadSave::Declined);
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_NE(messages.Texts()[0].find("Input/output error\nIt will not be overwritten."),
                  std::string::npos)
            << messages.Texts()[0];
        EXPECT_NE(messages.Texts()[0].find("\"" + folder + "/Finder (1).dat\"?"), std::string::npos)
            << messages.Texts()[0];
        EXPECT_FALSE(fs::exists(folder + "/Finder (1).dat")) << "the declined new file is given back";
    }
    {
        CMessageRecorder messages;
        messages.Answer(MsgAnswer::Yes);
        std::string kept;
        EXPECT_EQ(SaveInsteadOfFileNotRead("finder list", load, write, &kept), NotReadSave::KeptInNewFile);
        EXPECT_EQ(kept, folder + "/Finder (1).dat");
        EXPECT_EQ(Text(kept), "10x50\n");
        EXPECT_EQ(ModeOf(kept), 0600u) << "made for the user alone";
    }
    EXPECT_EQ(Text(file), "7x50\n8x56\n");
}

// SaveUserList: once the user has taken a new file for a list whose file was not read, the run's
// later saves of the list go to that new file, never to the one not read; a failure there is said
// in the caller's words with the new file's name.
TEST(FileLoad, AListKeptInANewFileTakesTheLaterSavesThere) {
    const std::string folder = fs::canonical(MakeScratchFolder("kept-later")).string();
    const std::string file = folder + "/keyboard.dat";
    ASSERT_TRUE(SaveFileAtomically(file, std::string_view("mine")));
    // The caller's load: after each save, the list's file as that save left it.
    FileLoad load = FileLoad::Failed(file, EACCES);
    std::string bytes = "first";
    const ListWriter write = [&bytes](const std::string& path, FileSaveError* error) {
        return SaveFileAtomically(path, std::string_view(bytes), error);
    };
    CMessageRecorder messages;
    std::string kept;
    messages.Answer(MsgAnswer::Yes);
    EXPECT_EQ(SaveUserList("keyboard shortcut list", load, file, write, &kept), ListSave::KeptInNewFile);
    EXPECT_EQ(kept, folder + "/keyboard (1).dat");
    messages.Clear();
    bytes = "second";
    EXPECT_EQ(SaveUserList("keyboard shortcut list", load, file, write, &kept), ListSave::Saved);
    EXPECT_EQ(messages.Count(), 0u) << "nothing asked again";
    EXPECT_EQ(Text(kept), "second");
    EXPECT_EQ(Text(file), "mine");
    // The new file refuses the save: said with its name and the caller's words.
    {
        CFileCallFaults faults(folder);
        faults.FailEvery("rename", kept, EROFS);
        EXPECT_EQ(
            SaveUserList("keyboard shortcut list", load, file, write, &kept, "Unable to save the list to"),
            ListSave::Failed);
    }
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0].rfind("Unable to save the list to\n\"" + kept + "\"", 0), 0u)
        << messages.Texts()[0];
    EXPECT_EQ(kept, folder + "/keyboard (1).dat") << "still the list's new file";
    EXPECT_EQ(Text(file), "mine");
}

// At the end of a session nobody answers: the list goes to the new file all the same, the user is
// told where, and the next start names it. A folder that takes no new file loses the change with a
// word, never over the file.
TEST(FileLoad, NobodyToAskKeepsTheListInTheNewFileAndAFolderThatTakesNoneSaysSo) {
    const std::string folder = fs::canonical(MakeScratchFolder("unattended")).string();
    const std::string file = folder + "/usercat.dat";
    ASSERT_TRUE(SaveFileAtomically(file, std::string_view("old")));
    const FileLoad load = FileLoad::Failed(file, EMFILE);
    const ListWriter write = [](const std::string& path, FileSaveError* error) {
        return SaveFileAtomically(path, std::string_view("new"), error);
    };
    {
        CMessageRecorder messages;
        SetMessagesUnattended(true);
        std::string kept;
        const NotReadSave result = SaveInsteadOfFileNotRead("list of user data catalogs", load, write, &kept);
        SetMessagesUnattended(false);
        EXPECT_EQ(result, NotReadSave::KeptInNewFile);
        EXPECT_EQ(Text(kept), "new");
        const std::vector<KeptElsewhere> remembered = WorkKeptElsewhere();
        ASSERT_FALSE(remembered.empty());
        EXPECT_EQ(remembered.back().original, file);
        EXPECT_EQ(remembered.back().kept, kept);
        ForgetWorkKeptElsewhere(remembered);
        fs::remove(kept);
    }
    {
        CMessageRecorder messages;
        CFileCallFaults faults(folder);
        faults.FailEvery("open", "", EACCES);
        EXPECT_EQ(SaveInsteadOfFileNotRead("list of user data catalogs", load, write), NotReadSave::Failed);
        faults.StopFailing();
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_NE(messages.Texts()[0].find("no new file could be made beside it either:\nPermission denied"),
                  std::string::npos)
            << messages.Texts()[0];
    }
    EXPECT_EQ(Text(file), "old");
    EXPECT_EQ(fs::directory_iterator(folder)->path().filename(), "usercat.dat");
}

// The run over every call of a load and the save after it, on a list that loads and saves as the
// program's lists do: a read that fails never leads to a save over the file.
TEST(FileLoad, EveryFailingReadOfALoadKeepsTheFile) {
    CMessageRecorder messages;
    NameList list;
    const std::string folder = fs::canonical(MakeScratchFolder("loadfaults")).string();
    LoadUnderTest test;
    test.name = "list of names";
    test.root = folder;
    test.file = list.path = folder + "/names.txt";
    test.prepare = [&] {
        fs::remove_all(folder);
        fs::create_directories(folder);
        ASSERT_TRUE(SaveFileAtomically(list.path, std::string_view("Caroline\nWilliam\n")));
        list.names.clear();
    };
    test.load = [&] { list.Load(); };
    test.loadedWhole = [&] { return list.names.size() == 2; };
    test.change = [&] { list.names.push_back("Alexander"); };
    test.save = [&] { list.Save(); };
    test.saved = [&]() -> std::string {
        const std::string text = Text(list.path);
        return text == "Caroline\nWilliam\nAlexander\n" ? std::string() : "the file holds \"" + text + "\"";
    };
    ExpectEveryLoadFaultKeepsTheFile(test, messages);
}

// Once the user has taken a new file for a list whose file could not be read, the rest of the run
// reads the list from there and saves it there without asking again, and the next start is told
// where it is, as the user's choice.
TEST(FileLoad, AListKeptInANewFileIsTheListReadForTheRestOfTheRun) {
    const std::string folder = fs::canonical(MakeScratchFolder("kept-read")).string();
    const std::string file = folder + "/comet.cat";
    ASSERT_TRUE(SaveFileAtomically(file, std::string_view("the user's comets")));
    std::string bytes = "C/2026 A1\n";
    const ListWriter write = [&bytes](const std::string& path, FileSaveError* error) {
        return SaveFileAtomically(path, std::string_view(bytes), error);
    };
    CMessageRecorder messages;
    messages.Answer(MsgAnswer::Yes);
    ASSERT_EQ(SaveUserList("comet catalog", FileLoad::Failed(file, EACCES), file, write),
              ListSave::KeptInNewFile);
    const std::string kept = folder + "/comet (1).cat";
    EXPECT_EQ(ListFileOfRun(file), kept);

    // Opened again: the list as kept, not a second warning over an empty list.
    std::string text;
    const FileLoad again = ReadUserListText(file, text);
    EXPECT_TRUE(again.Read());
    EXPECT_EQ(again.path, kept);
    EXPECT_EQ(text, "C/2026 A1\n");

    // A second and a third comet: saved to the same new file, asked nothing.
    messages.Clear();
    FileLoad load = again;
    bytes = "C/2026 A1\nC/2026 B2\n";
    EXPECT_EQ(SaveUserList("comet catalog", load, file, write), ListSave::Saved);
    bytes = "C/2026 A1\nC/2026 B2\nC/2026 C3\n";
    EXPECT_EQ(SaveUserList("comet catalog", load, file, write), ListSave::Saved);
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_EQ(Text(kept), "C/2026 A1\nC/2026 B2\nC/2026 C3\n");
    EXPECT_FALSE(fs::exists(folder + "/comet (2).cat"));
    EXPECT_EQ(Text(file), "the user's comets");

    const std::vector<KeptElsewhere> remembered = WorkKeptElsewhere();
    ASSERT_FALSE(remembered.empty());
    EXPECT_EQ(remembered.back().kind, "comet catalog");
    EXPECT_EQ(remembered.back().original, file);
    EXPECT_EQ(remembered.back().kept, kept);
    EXPECT_TRUE(remembered.back().chosen);
    ForgetWorkKeptElsewhere(remembered);
}

// A list whose file was read but refuses the save (a read-only file, a link into a folder that is
// not there): the failure names what refused, in the system's words, and the change is offered a
// new file beside the list's own, never dropped; taken, it is the list's for the rest of the run.
TEST(FileLoad, AListWhoseFileRefusesTheSaveIsOfferedANewFile) {
    const std::string folder = fs::canonical(MakeScratchFolder("refused")).string();
    const ListWriter write = [](const std::string& path, FileSaveError* error) {
        return SaveFileAtomically(path, std::string_view("7x50 and 10x50"), error);
    };
    {
        // A file made read-only: written by nobody, also not by a test run as root.
        const std::string file = folder + "/Finder.dat";
        ASSERT_TRUE(SaveFileAtomically(file, std::string_view("7x50")));
        CMessageRecorder messages;
        messages.Answer(MsgAnswer::Yes);
        CFileCallFaults faults(folder);
        faults.FailEvery("access", file, EACCES);
        std::vector<uint8_t> read;
        const FileLoad load = ReadUserFile(file, read);
        EXPECT_EQ(SaveUserList("finder list", load, file, write), ListSave::KeptInNewFile);
        faults.StopFailing();
        ASSERT_EQ(messages.Count(), 1u);
        const std::string question = messages.Texts()[0];
        EXPECT_EQ(question.rfind("Unable to write file\n\"" + file + "\"\nPermission denied\n\n", 0), 0u)
            << question;
        EXPECT_NE(question.find("to the new file\n\"" + folder + "/Finder (1).dat\"?"), std::string::npos)
            << question;
        EXPECT_EQ(messages.Messages()[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(Text(folder + "/Finder (1).dat"), "7x50 and 10x50");
        EXPECT_EQ(Text(file), "7x50");
        EXPECT_EQ(ListFileOfRun(file), folder + "/Finder (1).dat");
    }
    {
        // A link into a folder that is not there: the file the link names could not be made.
        const std::string link = folder + "/keyboard.dat";
        const std::string target = folder + "/gone/keyboard.dat";
        fs::create_symlink(target, link);
        CMessageRecorder messages;
        messages.Answer(MsgAnswer::No);
        EXPECT_EQ(SaveUserList("keyboard shortcut list", FileLoad::Absent(link, ENOENT), link, write),
                  ListSave::Declined);
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Texts()[0].rfind(
                      "Unable to create file\n\"" + target + "\"\nNo such file or directory", 0),
                  0u)
            << messages.Texts()[0];
        EXPECT_FALSE(fs::exists(folder + "/keyboard (1).dat")) << "the declined new file is given back";
        EXPECT_EQ(ListFileOfRun(link), link);
    }
}

// A list file the program cannot make sense of (a newer version's, or damaged bytes where the
// version should be) is not a dead end: the message names the copy that a save makes of it, the
// first save keeps it there as it is and replaces it, and later saves of the run just write; an
// earlier copy is never written over.
TEST(FileLoad, AListFileANewerVersionWroteOrThatIsDamagedIsReplacedAfterACopy) {
    const std::string folder = fs::canonical(MakeScratchFolder("newer")).string();
    const std::string file = folder + "/usercat.dat";
    const std::string damaged = "  \x20\x20 forty-seven bytes of something else here...";
    ASSERT_TRUE(SaveFileAtomically(file, std::string_view(damaged)));
    ASSERT_TRUE(SaveFileAtomically(file + ".old", std::string_view("an earlier copy")));
    std::vector<uint8_t> read;
    FileLoad load = ReadUserFile(file, read).AsNewer();

    CMessageRecorder messages;
    ReportFileNotRead("list of user data catalogs", load);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_NE(messages.Texts()[0].find("was written by a newer version of Corvex, or is damaged.\n\n"),
              std::string::npos)
        << messages.Texts()[0];
    EXPECT_NE(messages.Texts()[0].find("first kept as\n\"" + file +
                                       ".old.1\"\nand the list of user data catalogs "
                                       "is saved in its place."),
              std::string::npos)
        << messages.Texts()[0];

    messages.Clear();
    std::string bytes = "first";
    const ListWriter write = [&bytes](const std::string& path, FileSaveError* error) {
        return SaveFileAtomically(path, std::string_view(bytes), error);
    };
    EXPECT_EQ(SaveUserList("list of user data catalogs", load, file, write), ListSave::Saved);
    EXPECT_EQ(Text(file), "first");
    EXPECT_EQ(Text(file + ".old.1"), damaged);
    EXPECT_EQ(Text(file + ".old"), "an earlier copy");
    bytes = "second";
    EXPECT_EQ(SaveUserList("list of user data catalogs", load, file, write), ListSave::Saved);
    EXPECT_EQ(Text(file), "second");
    EXPECT_FALSE(fs::exists(file + ".old.2")) << "kept once";
    EXPECT_EQ(messages.Count(), 0u);
}

// A list's own file that the user chose again in a save dialog, and agreed to replace, holds the
// list once more: the rest of the run reads it there, and the next start has nothing to say.
TEST(FileLoad, AListsOwnFileChosenAgainIsItsFileOnceMore) {
    const std::string folder = fs::canonical(MakeScratchFolder("own-again")).string();
    const std::string file = folder + "/Garden.qct";
    ASSERT_TRUE(SaveFileAtomically(file, std::string_view("as it was")));
    const ListWriter write = [](const std::string& path, FileSaveError* error) {
        return SaveFileAtomically(path, std::string_view("M 13"), error);
    };
    CMessageRecorder messages;
    messages.Answer(MsgAnswer::Yes);
    ASSERT_EQ(SaveUserList("quick catalog", FileLoad::Failed(file, EIO), file, write),
              ListSave::KeptInNewFile);
    const size_t rememberedBefore = WorkKeptElsewhere().size();
    ASSERT_GE(rememberedBefore, 1u);

    ASSERT_TRUE(SaveFileAtomically(file, std::string_view("M 13")));
    ListFileIsItsOwnAgain(file);
    EXPECT_EQ(ListFileOfRun(file), file);
    EXPECT_EQ(WorkKeptElsewhere().size(), rememberedBefore - 1);
    std::vector<uint8_t> read;
    EXPECT_EQ(SaveUserList("quick catalog", ReadUserFile(file, read), file, write), ListSave::Saved);
    EXPECT_EQ(Text(file), "M 13");
    EXPECT_EQ(messages.Count(), 1u);
}

namespace {

// One line a name: the list as a file holds it, and back.
std::vector<std::string> Lines(const std::vector<uint8_t>& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (const uint8_t b : bytes) {
        if (b == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += char(b);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// One copy of the program's hold of a list of finders, one name a line: read as a dialog reads it
// when it opens, changed, and saved on OK as the program's lists are (SaveUserList), with or
// without a merge of what another copy saved meanwhile.
struct CopyOfList {
    std::string path;
    bool merges = true;
    FileLoad load;
    std::vector<std::string> names;

    FileLoad Open() {
        std::vector<uint8_t> bytes;
        load = ReadUserList(path, bytes);
        names = Lines(bytes);
        return load;
    }
    ListSave Save() {
        const ListWriter write = [this](const std::string& file, FileSaveError* error) {
            std::string text;
            for (const std::string& name : names)
                text += name + "\n";
            return SaveFileAtomically(file, std::string_view(text), error);
        };
        const ListMerge merge = [this](const std::vector<uint8_t>& now, const std::vector<uint8_t>& base) {
            names = MergeListRecords(Lines(base), Lines(now), names, [](const std::string& s) { return s; });
            return true;
        };
        return SaveUserList("finder list", load, path, write, nullptr, {}, merges ? merge : ListMerge());
    }
};

}  // namespace

// A second fault in one run: the new file that took the list after its own could not be read, or
// the list's own file that a save replaced after keeping its damaged bytes, cannot be read at a
// later opening. It is never written over: the change is offered a further new file beside the
// list's own, which then holds the list for the run.
TEST(FileLoad, AFileNotReadAtThisOpeningIsNeverWrittenOverWhicheverFileOfTheListItIs) {
    const std::string folder = fs::canonical(MakeScratchFolder("second-fault")).string();
    struct Case {
        const char* what;
        std::string own;
        std::string firstBytes;  // the list's own file at the first opening
        bool firstRead;  // whether that opening reads it (else it fails, and the list goes to a new file)
        std::string secondFile;  // the file the list is read from at the second opening, which fails
        std::string offered;     // the further new file offered for the change
    } const cases[] = {
        {"the new file of the run", folder + "/Finder.dat", "7x50\n", false, folder + "/Finder (1).dat",
         folder + "/Finder (2).dat"},
        {"a damaged file replaced in the run", folder + "/Frame.dat", "\x7f damaged", true,
         folder + "/Frame.dat", folder + "/Frame (1).dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(SaveFileAtomically(c.own, std::string_view(c.firstBytes)));
        CMessageRecorder messages;
        if (!c.firstRead) messages.Answer(MsgAnswer::Yes);
        CopyOfList list{c.own, true, {}, {}};
        {
            CFileCallFaults faults(folder);
            if (!c.firstRead) faults.FailEvery("open", c.own, EACCES);
            list.Open();
            if (c.firstRead) list.load = list.load.AsNewer();
            list.names = {"10x50"};
            ASSERT_TRUE(ListSaved(list.Save()));
        }
        ASSERT_EQ(ListFileOfRun(c.own), c.secondFile);
        std::string before;
        ASSERT_TRUE(ReadUserFileText(c.secondFile, before).Read());
        ASSERT_EQ(before, "10x50\n");

        // Later in the run the file cannot be read (a failing disk, no file handles, mode 0200).
        messages.Clear();
        messages.Answer(MsgAnswer::Yes);
        {
            CFileCallFaults faults(folder);
            faults.FailEvery("open", c.secondFile, EIO);
            EXPECT_EQ(list.Open().state, FileLoadState::Unreadable);
            EXPECT_TRUE(list.names.empty());
            list.names = {"8x56"};
            EXPECT_EQ(list.Save(), ListSave::KeptInNewFile);
        }
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_NE(messages.Texts()[0].find("\"" + c.secondFile +
                                           "\"\ncould not be read:\nInput/output error\nIt "
                                           "will not be overwritten."),
                  std::string::npos)
            << messages.Texts()[0];
        EXPECT_EQ(Text(c.secondFile), before) << "byte for byte as it was";
        EXPECT_EQ(Text(c.offered), "8x56\n");
        EXPECT_EQ(ListFileOfRun(c.own), c.offered);
        // Declined, the change stays with the caller and nothing is written.
        messages.Answer(MsgAnswer::No);
        {
            CFileCallFaults faults(folder);
            faults.FailEvery("open", c.offered, EIO);
            list.Open();
            list.names = {"15x70"};
            EXPECT_EQ(list.Save(), ListSave::Declined);
        }
        EXPECT_EQ(Text(c.offered), "8x56\n");
        ForgetWorkKeptElsewhere(WorkKeptElsewhere());
    }
}

// What each new file of a list holds goes to the next start with it. The list as the user had it:
// its own file, read, refused the save; or the file of the run, read at the opening, changed and
// could not be read when the save looked at it again. Only what the user saved while the list's
// file of the run could not be read at the opening (its own file, or the new file of the run): the
// list shown lacked that file's entries, so the new file belongs in the list there, not in the
// place of the list's own file.
TEST(FileLoad, TheNextStartKnowsWhatEachNewFileOfAListHolds) {
    const std::string folder = fs::canonical(MakeScratchFolder("what-it-holds")).string();
    const std::string finders = folder + "/Finder.dat", frames = folder + "/Frame.dat";
    const auto beside = [&folder](const char* stem, int n) {
        return folder + "/" + stem + " (" + std::to_string(n) + ").dat";
    };
    ASSERT_TRUE(SaveFileAtomically(finders, std::string_view("7x50\n")));
    ASSERT_TRUE(SaveFileAtomically(frames, std::string_view("DSLR\n")));
    ForgetWorkKeptElsewhere(WorkKeptElsewhere());
    CMessageRecorder messages;
    CopyOfList list{finders, true, {}, {}};
    // Each step opens the list with the faults of the disk then, adds a name and saves: Yes to the
    // new file.
    const auto step = [&](CopyOfList& copy, const std::function<void(CFileCallFaults&)>& fail,
                          const std::string& name) {
        CFileCallFaults faults(folder);
        fail(faults);
        copy.Open();
        copy.names.push_back(name);
        messages.Answer(MsgAnswer::Yes);
        EXPECT_EQ(copy.Save(), ListSave::KeptInNewFile) << name;
    };
    step(
        list, [&](CFileCallFaults& f) { f.FailEvery("access", finders, EACCES); }, "10x50");
    step(
        list, [&](CFileCallFaults& f) { f.FailEvery("open", beside("Finder", 1), EIO); }, "8x56");
    // Read at the opening; another copy saves it, and then it cannot be read.
    list.Open();
    ASSERT_TRUE(SaveFileAtomically(beside("Finder", 2), std::string_view("8x56\n20x80\n")));
    list.names.push_back("15x70");
    {
        CFileCallFaults faults(folder);
        faults.FailEvery("open", beside("Finder", 2), EIO);
        messages.Answer(MsgAnswer::Yes);
        EXPECT_EQ(list.Save(), ListSave::KeptInNewFile);
    }
    CopyOfList other{frames, true, {}, {}};
    step(
        other, [&](CFileCallFaults& f) { f.FailEvery("open", frames, EACCES); }, "Webcam");
    EXPECT_EQ(Text(beside("Finder", 1)), "7x50\n10x50\n");
    EXPECT_EQ(Text(beside("Finder", 2)), "8x56\n20x80\n") << "the other copy's save";
    EXPECT_EQ(Text(beside("Finder", 3)), "8x56\n15x70\n");
    EXPECT_EQ(Text(beside("Frame", 1)), "Webcam\n");

    struct Told {
        std::string original, kept, notRead;
        bool operator==(const Told&) const = default;
    };
    std::vector<Told> told;
    for (const KeptElsewhere& k : WorkKeptElsewhere())
        told.push_back({k.original, k.kept, NotReadWhileKept(k)});
    const std::vector<Told> expected = {
        {finders, beside("Finder", 1), ""},
        {finders, beside("Finder", 2), beside("Finder", 1)},
        {finders, beside("Finder", 3), ""},
        {frames, beside("Frame", 1), frames},
    };
    ASSERT_EQ(told.size(), expected.size());
    for (size_t i = 0; i < told.size(); ++i)
        EXPECT_TRUE(told[i] == expected[i])
            << told[i].kept << ": after \"" << told[i].notRead << "\", not \"" << expected[i].notRead << "\"";
    ForgetWorkKeptElsewhere(WorkKeptElsewhere());
    // The words of other kinds of work are no file's.
    EXPECT_EQ(NotReadWhileKept({"chart", "Map 1", folder + "/Map 1 (1).cvp", "", false, "annotations"}), "");
}

// Two copies of the program on one profile, each with the list open: what one saved is not written
// over by the other's save. With a merge, the file holds both copies' changes (the other's
// additions and deletions, this copy's on top) and nothing is said; without one, the other copy's
// list is kept in a new file beside and the user is told where. A list saved again by the same copy
// with nobody else writing merges nothing and says nothing.
TEST(FileLoad, ASaveTakesInWhatAnotherCopySavedSinceTheListWasRead) {
    const std::string folder = fs::canonical(MakeScratchFolder("two-copies")).string();
    for (const bool merges : {true, false}) {
        SCOPED_TRACE(merges ? "merged" : "kept beside");
        const std::string file = folder + (merges ? "/Finder.dat" : "/Frame.dat");
        ASSERT_TRUE(SaveFileAtomically(file, std::string_view("7x50\n8x56\n")));
        CopyOfList one{file, merges, {}, {}};
        CopyOfList two{file, merges, {}, {}};
        one.Open();
        two.Open();
        CMessageRecorder messages;
        two.names = {"7x50", "10x50"};  // deletes 8x56, adds 10x50
        ASSERT_EQ(two.Save(), ListSave::Saved);
        EXPECT_EQ(messages.Count(), 0u);
        one.names.push_back("15x70");
        ASSERT_EQ(one.Save(), ListSave::Saved);
        if (merges) {
            EXPECT_EQ(Text(file), "7x50\n15x70\n10x50\n");
            EXPECT_EQ(one.names, (std::vector<std::string>{"7x50", "15x70", "10x50"})) << "the list shown";
            EXPECT_EQ(messages.Count(), 0u);
        } else {
            const std::string beside = folder + "/Frame (1).dat";
            EXPECT_EQ(Text(file), "7x50\n8x56\n15x70\n");
            EXPECT_EQ(Text(beside), "7x50\n10x50\n") << "the other copy's list, as it saved it";
            ASSERT_EQ(messages.Count(), 1u);
            EXPECT_NE(
                messages.Texts()[0].find("was changed by another copy of Corvex after it was read here"),
                std::string::npos)
                << messages.Texts()[0];
            EXPECT_NE(messages.Texts()[0].find("kept in\n\"" + beside + "\""), std::string::npos)
                << messages.Texts()[0];
        }
        // The same copy again, nobody else writing: its own save is what it read.
        messages.Clear();
        one.names.push_back("20x80");
        ASSERT_EQ(one.Save(), ListSave::Saved);
        EXPECT_EQ(messages.Count(), 0u);
        const std::string after = Text(file);
        EXPECT_EQ(after.substr(after.size() - 6), "20x80\n");
    }

    // A list whose file was not there when it was read, made by another copy since: merged over
    // nothing, both lists are kept.
    const std::string file = folder + "/eyepiece.dat";
    CopyOfList one{file, true, {}, {}};
    CopyOfList two{file, true, {}, {}};
    EXPECT_EQ(one.Open().state, FileLoadState::Missing);
    two.Open();
    two.names = {"Plossl 25"};
    ASSERT_EQ(two.Save(), ListSave::Saved);
    one.names = {"Nagler 13"};
    ASSERT_EQ(one.Save(), ListSave::Saved);
    EXPECT_EQ(Text(file), "Nagler 13\nPlossl 25\n");
}

// The word that another copy's list was kept beside comes once the save is done: the file then
// holds the list as the user changed it, as the word says, and its lock is free for the other copy,
// which need not wait while the user reads.
TEST(FileLoad, TheWordOfAListKeptBesideComesWhenTheSaveIsDone) {
    const std::string folder = fs::canonical(MakeScratchFolder("kept-word")).string();
    const std::string file = folder + "/Frame.dat";
    ASSERT_TRUE(SaveFileAtomically(file, std::string_view("7x50\n")));
    CopyOfList one{file, false, {}, {}};
    CopyOfList two{file, false, {}, {}};
    one.Open();
    two.Open();
    two.names.push_back("10x50");
    ASSERT_EQ(two.Save(), ListSave::Saved);
    one.names.push_back("15x70");
    CMessageRecorder messages;
    std::string fileWhenSaid;
    bool lockFree = false;
    MessageHandler recorded;
    recorded = SetMessageHandler([&](const MessageRequest& m) {
        fileWhenSaid = Text(file);
        const int wait = CDatabaseFileLock::SetWaitMs(0);
        lockFree = CDatabaseFileLock(file).Locked();
        CDatabaseFileLock::SetWaitMs(wait);
        return recorded(m);
    });
    EXPECT_EQ(one.Save(), ListSave::Saved);
    SetMessageHandler(recorded);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_NE(messages.Texts()[0].find("kept in\n\"" + folder + "/Frame (1).dat\"\nand the"),
              std::string::npos)
        << messages.Texts()[0];
    EXPECT_EQ(fileWhenSaid, "7x50\n15x70\n");
    EXPECT_TRUE(lockFree);
}

// Changed means changed. A file whose bytes are those read is the file as read, whatever befell its
// times or its inode (a touch from a backup or sync program, the same bytes restored from a backup),
// and a save writes it without a word. One rewritten in place with other bytes of the same size is
// changed, also with its modification time set back, and what it holds is kept beside.
TEST(FileLoad, AFileIsChangedWhenItsBytesAre) {
    const std::string folder = fs::canonical(MakeScratchFolder("changed-means")).string();
    struct Case {
        const char* what;
        void (*befall)(const std::string& file);
        bool changed;
    } const cases[] = {
        {"touched", [](const std::string& file) { ASSERT_TRUE(TouchLater(file)); }, false},
        {"restored from a backup with the same bytes",
         [](const std::string& file) {
             ASSERT_TRUE(SaveFileAtomically(file + ".bak", std::string_view("7x50\n")));
             fs::rename(file + ".bak", file);
         },
         false},
        {"rewritten in place with its time set back",
         [](const std::string& file) { ASSERT_TRUE(RewriteInPlaceKeepingTimes(file, "8x56\n")); }, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = folder + "/Frame" + std::to_string(++n) + ".dat";
        ASSERT_TRUE(SaveFileAtomically(file, std::string_view("7x50\n")));
        CopyOfList list{file, false, {}, {}};
        list.Open();
        c.befall(file);
        list.names.push_back("10x50");
        CMessageRecorder messages;
        ASSERT_EQ(list.Save(), ListSave::Saved);
        EXPECT_EQ(Text(file), "7x50\n10x50\n");
        const std::string beside = folder + "/Frame" + std::to_string(n) + " (1).dat";
        if (c.changed) {
            ASSERT_EQ(messages.Count(), 1u);
            EXPECT_NE(messages.Texts()[0].find("was changed by another copy of Corvex"), std::string::npos);
            EXPECT_EQ(Text(beside), "8x56\n") << "what the file held, kept";
        } else {
            EXPECT_EQ(messages.Count(), 0u) << messages.Texts()[0];
            EXPECT_FALSE(fs::exists(beside));
        }
    }
}

// A file system that keeps its times to two seconds or coarser gives a rewrite in place, made in
// the moment of the read, the identity of the file read. A read that close to the file's last change
// is checked by the bytes; one long after it takes the identity at its word. An identity nobody
// took is never taken for unchanged but by the bytes.
TEST(FileLoad, AnIdentityTakenInTheTimeGranuleOfTheLastChangeIsCheckedByTheBytes) {
    const std::string folder = fs::canonical(MakeScratchFolder("racy")).string();
    const std::string file = folder + "/Finder.dat";
    ASSERT_TRUE(SaveFileAtomically(file, std::string_view("7x50\n")));
    std::vector<uint8_t> read;
    const FileLoad load = ReadUserFile(file, read);
    const int fd = ::open(file.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, "8x56\n", 5, 0), 5);
    ::close(fd);
    // As a coarse file system shows the file after the rewrite: just as it showed the one read.
    int error = 0;
    FileIdentity seen = FileIdentity::Of(file, error);
    ASSERT_TRUE(seen.known);
    std::vector<uint8_t> now;
    FileIdentity nowIdentity;
    EXPECT_TRUE(seen.Racy());
    EXPECT_EQ(FileChangedSince(seen, load.Bytes(), file, now, nowIdentity, error), FileSinceRead::Changed);
    EXPECT_EQ(std::string(now.begin(), now.end()), "8x56\n");
    seen.takenNs += 60LL * 1000000000LL;
    EXPECT_FALSE(seen.Racy());
    EXPECT_EQ(FileChangedSince(seen, load.Bytes(), file, now, nowIdentity, error), FileSinceRead::AsRead)
        << "a minute after the change: the identity stands";
    EXPECT_EQ(FileChangedSince(FileIdentity(), load.Bytes(), file, now, nowIdentity, error),
              FileSinceRead::Changed);
    const std::vector<uint8_t> rewritten = {'8', 'x', '5', '6', '\n'};
    EXPECT_EQ(FileChangedSince(FileIdentity(), rewritten, file, now, nowIdentity, error),
              FileSinceRead::AsRead);
    EXPECT_EQ(FileChangedSince(seen, load.Bytes(), folder + "/none.dat", now, nowIdentity, error),
              FileSinceRead::Gone);
}

// An identity taken in the time granule of the file's last change tells nothing, and when the
// bytes then cannot be read (a failing disk), nothing else does: the file is unknown, not the file
// as read. A save takes the careful way: the file is left as it is, and the change is offered a new
// file beside it.
TEST(FileLoad, AnIdentityThatDoesNotTellWithBytesThatCannotBeReadIsUnknown) {
    const std::string folder = fs::canonical(MakeScratchFolder("racy-unread")).string();
    const std::string file = folder + "/Finder.dat";
    ASSERT_TRUE(SaveFileAtomically(file, std::string_view("7x50\n")));
    CopyOfList list{file, true, {}, {}};
    ASSERT_TRUE(list.Open().Read());
    ASSERT_TRUE(list.load.seen.Racy()) << "read in the moment of the file's last change";
    CFileCallFaults disk(folder);
    disk.FailEvery("open", file, EIO);
    std::vector<uint8_t> now;
    FileIdentity nowIdentity;
    int error = 0;
    EXPECT_EQ(FileChangedSince(list.load.seen, list.load.Bytes(), file, now, nowIdentity, error),
              FileSinceRead::LookFailed);
    EXPECT_EQ(error, EIO);

    CMessageRecorder messages;  // answers No: nothing written anywhere
    list.names.push_back("10x50");
    EXPECT_EQ(list.Save(), ListSave::Declined);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0].rfind(
                  "The finder list\n\"" + file + "\"\ncould not be read:\n" + ErrorText(EIO), 0),
              0u)
        << messages.Texts()[0];
    EXPECT_NE(messages.Texts()[0].find("to the new file\n\"" + folder + "/Finder (1).dat\"?"),
              std::string::npos)
        << messages.Texts()[0];
    disk.StopFailing();
    EXPECT_EQ(Text(file), "7x50\n");
}

// The merge of two copies' lists against the list as this copy read it, entry by entry, and the
// order: the one a copy changed when the other did not, the other copy's own entries before the
// entry that follows them there (at the end when none does).
TEST(FileLoad, ListRecordsMergeEachCopysAdditionsDeletionsAndOrder) {
    using List = std::vector<std::string>;
    struct Case {
        const char* what;
        List base, theirs, ours, merged;
    } const cases[] = {
        {"each adds one", {"A", "B"}, {"A", "B", "D"}, {"A", "B", "C"}, {"A", "B", "C", "D"}},
        {"they delete one", {"A", "B"}, {"A"}, {"A", "B", "C"}, {"A", "C"}},
        {"we delete one they kept", {"A", "B"}, {"A", "B", "D"}, {"A"}, {"A", "D"}},
        {"we change one", {"A"}, {"A"}, {"A2"}, {"A2"}},
        {"both change one: both kept", {"A"}, {"A3"}, {"A2"}, {"A2", "A3"}},
        {"both add the same: once", {}, {"C"}, {"C"}, {"C"}},
        {"a file made where none was", {}, {"X", "Y"}, {"Z"}, {"Z", "X", "Y"}},
        {"equal entries counted", {"A", "A"}, {"A", "A", "A"}, {"A"}, {"A", "A"}},
        {"they reorder, we do not: theirs",
         {"M", "NGC", "IC"},
         {"NGC", "M", "IC"},
         {"M", "NGC", "IC"},
         {"NGC", "M", "IC"}},
        {"we reorder, they do not: ours", {"A", "B", "C"}, {"A", "B", "C"}, {"C", "A", "B"}, {"C", "A", "B"}},
        {"both reorder: ours", {"A", "B", "C"}, {"B", "A", "C"}, {"A", "C", "B"}, {"A", "C", "B"}},
        {"they change one: in its place",
         {"A", "B", "C"},
         {"A", "B2", "C"},
         {"A", "B", "C"},
         {"A", "B2", "C"}},
        {"they add one at the top", {"A", "B"}, {"Z", "A", "B"}, {"A", "B", "C"}, {"Z", "A", "B", "C"}},
        {"they move one, we add one at the end",
         {"A", "B", "C"},
         {"A", "C", "B"},
         {"A", "B", "C", "D"},
         {"A", "C", "B", "D"}},
        {"we move one, they add one at the end",
         {"A", "B", "C"},
         {"A", "B", "C", "D"},
         {"C", "A", "B"},
         {"C", "A", "B", "D"}},
        {"they move one, we change another",
         {"A", "B", "C", "D"},
         {"A", "B", "D", "C"},
         {"A2", "B", "C", "D"},
         {"A2", "B", "D", "C"}},
        {"they move one, we delete another", {"A", "B", "C"}, {"C", "A", "B"}, {"A", "C"}, {"C", "A"}},
        {"they move one, both add at the end: theirs first",
         {"A", "B", "C"},
         {"B", "A", "C", "D"},
         {"A", "B", "C", "E"},
         {"B", "A", "C", "D", "E"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MergeListRecords(c.base, c.theirs, c.ours, [](const std::string& s) { return s; }),
                  c.merged)
            << c.what;
}

// Shortcuts as "key>command": two that bind one key clash. The other copy's addition that binds a
// key this copy binds goes, and is told (dropped); this copy's own two of one key, or the other's,
// stay.
TEST(FileLoad, ListRecordsMergeKeepThisCopysEntryOfTwoThatClash) {
    using List = std::vector<std::string>;
    ListMergeHooks<std::string> hooks;
    hooks.clashOf = [](const std::string& s) { return s.substr(0, s.find('>')); };
    List dropped = {"left from before"};
    hooks.dropped = &dropped;
    struct Case {
        const char* what;
        List base, theirs, ours, merged, dropped;
    } const cases[] = {
        {"both bind one key", {}, {"F9>north"}, {"F9>south"}, {"F9>south"}, {"F9>north"}},
        {"both bind a key again", {"F2>zoom"}, {"F2>north"}, {"F2>south"}, {"F2>south"}, {"F2>north"}},
        {"they bind a key again",
         {"F2>zoom", "Tab>snap"},
         {"F2>north", "Tab>snap"},
         {"F2>zoom", "Tab>snap"},
         {"F2>north", "Tab>snap"},
         {}},
        {"a key we left free", {"F9>a"}, {"F9>a", "F9>b"}, {}, {"F9>b"}, {}},
        {"our own two of one key", {}, {}, {"F9>a", "F9>b"}, {"F9>a", "F9>b"}, {}},
        {"their own two of one key", {}, {"F9>a", "F9>b"}, {}, {"F9>a", "F9>b"}, {}},
        {"two of theirs against one of ours",
         {},
         {"F9>a", "Tab>b", "F9>c"},
         {"F9>d"},
         {"F9>d", "Tab>b"},
         {"F9>a", "F9>c"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MergeListRecords(
                      c.base, c.theirs, c.ours, [](const std::string& s) { return s; }, hooks),
                  c.merged)
            << c.what;
        EXPECT_EQ(dropped, c.dropped) << c.what;
    }
}

// A key quicker than the entry's line (sameOf) merges as the line does. Here an entry is a word,
// its line the word in lower case, and sameOf the word as it is: "a" and "A" are one entry.
TEST(FileLoad, ListRecordsMergeTheSameWithAQuickerKey) {
    using List = std::vector<std::string>;
    const auto line = [](std::string s) {
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    ListMergeHooks<std::string> quick;
    quick.sameOf = [](const std::string& s) { return s; };
    const auto lines = [&](const List& list) {
        List out;
        for (const std::string& s : list)
            out.push_back(line(s));
        std::sort(out.begin(), out.end());
        return out;
    };
    // Another copy saved "a" again as "A" (the same line): untouched there, so deleted here it goes.
    EXPECT_EQ(MergeListRecords<std::string>({"a", "b"}, {"A", "b"}, {"b"}, line, quick), (List{"b"}));
    EXPECT_EQ(MergeListRecords<std::string>({"a", "b"}, {"A", "c"}, {"a", "b"}, line, quick),
              (List{"a", "c"}));
    // Lists of a few letters, drawn at random (the same draw every run).
    std::mt19937 draw(20240611);
    const auto list = [&] {
        List out(draw() % 7);
        for (std::string& s : out)
            s = std::string(1, static_cast<char>((draw() % 2 ? 'a' : 'A') + draw() % 4));
        return out;
    };
    // The same told by the entries themselves: a hash (one for every entry, so that every entry
    // is compared) and a comparison, with no key made.
    ListMergeHooks<std::string> compared;
    compared.sameHash = [](const std::string&) { return size_t{7}; };
    compared.same = [](const std::string& a, const std::string& b) { return a == b; };
    for (int i = 0; i < 2000; ++i) {
        const List base = list(), theirs = list(), ours = list();
        const List byLines = MergeListRecords(base, theirs, ours, line);
        ASSERT_EQ(lines(MergeListRecords(base, theirs, ours, line, quick)), lines(byLines))
            << ::testing::PrintToString(base) << ::testing::PrintToString(theirs)
            << ::testing::PrintToString(ours);
        ASSERT_EQ(lines(MergeListRecords(base, theirs, ours, line, compared)), lines(byLines))
            << ::testing::PrintToString(base) << ::testing::PrintToString(theirs)
            << ::testing::PrintToString(ours);
    }
}

// A merge shows the caller the records as they were and as merged, before the records take the
// merged list.
TEST(FileLoad, AListMergeShowsTheRecordsBeforeAndAfter) {
    using List = std::vector<std::string>;
    List records = {"a", "b", "mine"}, before, after;
    bool merged = false;
    const auto parse = [](const std::vector<uint8_t>& bytes, List& out) {
        out.clear();
        std::string word;
        for (uint8_t c : bytes)
            if (c == '\n') {
                out.push_back(word);
                word.clear();
            } else {
                word += static_cast<char>(c);
            }
        return true;
    };
    const auto bytes = [](const char* text) { return std::vector<uint8_t>(text, text + std::strlen(text)); };
    const ListMerge merge = ListMergeOf(records, parse, [](const std::string& s) { return s; },
                                        {.merged = &merged, .onMerge = [&](const List& b, const List& a) {
                                             before = b;
                                             after = a;
                                             EXPECT_EQ(&b, &records)
                                                 << "the records still hold the list as it was";
                                         }});
    ASSERT_TRUE(merge(bytes("a\nb\ntheirs\n"), bytes("a\nb\n")));
    EXPECT_TRUE(merged);
    EXPECT_EQ(before, (List{"a", "b", "mine"}));
    EXPECT_EQ(after, (List{"a", "b", "mine", "theirs"}));
    EXPECT_EQ(records, after);
}

// Another copy saving the same list holds its lock past the wait: nothing is looked at or written,
// the user is told, and the change stays with the caller for another try.
TEST(FileLoad, AListWhoseLockAnotherCopyHoldsIsNotWritten) {
    const std::string folder = fs::canonical(MakeScratchFolder("held")).string();
    const std::string file = folder + "/Finder.dat";
    ASSERT_TRUE(SaveFileAtomically(file, std::string_view("7x50\n")));
    CopyOfList list{file, true, {}, {}};
    list.Open();
    list.names.push_back("10x50");
    CLockFile other(LockFilePathFor(file));
    ASSERT_TRUE(other.TryLock());
    const int wait = CDatabaseFileLock::SetWaitMs(0);
    CMessageRecorder messages;
    EXPECT_EQ(list.Save(), ListSave::Failed);
    CDatabaseFileLock::SetWaitMs(wait);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_NE(messages.Texts()[0].find("another copy of Corvex is saving\n\"" + file + "\""),
              std::string::npos)
        << messages.Texts()[0];
    EXPECT_EQ(Text(file), "7x50\n");
    other.Unlock();
    EXPECT_EQ(list.Save(), ListSave::Saved);
    EXPECT_EQ(Text(file), "7x50\n10x50\n");
}
