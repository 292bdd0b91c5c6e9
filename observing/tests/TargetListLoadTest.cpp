// The target list whose file cannot be read: at the start (the list the profile names), when the
// user opens one, and when a save looks at the file it replaces. A read that fails is said with the
// system's reason; the list is never taken for an empty or a missing one, never written over, and
// never swapped for an "Untitled" list the user did not ask for.
//
// The failing calls come from the test's disk that fails on cue (FileCallFaults), as a permission,
// a failing drive or a process out of file handles fails them, also for a test run as root.
#include "FileCallFaults.h"
#include "FileLoad.h"
#include "KeptWork.h"
#include "LeBytes.h"
#include "LoadFaults.h"
#include "MessageRecorder.h"
#include "Profile.h"
#include "TargetList.h"
#include "UnattendedMessages.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Stands in for the open dialog (an empty queue is Cancel) and counts the change notices.
class OpenDialog : public CTargetListHost {
public:
    bool ChooseSaveFile(const TargetListFileRequest&, std::string&) override { return false; }
    bool ChooseOpenFile(const TargetListFileRequest&, QWidget*, std::string& path) override {
        if (answers.empty()) return false;
        path = answers.front();
        answers.pop_front();
        return true;
    }
    void TargetListChanged() override { ++notices; }

    std::deque<std::string> answers;
    int notices = 0;
};

std::string Line(const std::string& name, const std::string& numbers) {
    std::string line = name;
    line.resize(32, ' ');
    return line + numbers + "\r\n";
}

const std::string kSpring =
    "Spring\r\n" + Line("M 65", "   1 0    0 00 00") + Line("M 66", "   1 1 2024 04 02");

std::string Text(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void WriteText(const std::string& path, const std::string& text) {
    WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

unsigned ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The "Target" folder, emptied, without the '/' at its end; the profile forgets the last list.
std::string EmptyTargetFolder() {
    std::string folder = CTargetList::TargetFolder();
    for (const auto& entry : fs::directory_iterator(folder))
        fs::remove_all(entry.path());
    AppProfile().DeleteSection("TargetList");
    folder.pop_back();
    return folder;
}

bool FirstEntry(CTargetList& list) {
    std::string name;
    int type = 0, day = 0, month = 0, year = 0;
    bool observed = false;
    return list.GetFirst(name, type, observed, day, month, year);
}

struct UnreadableAtStart {
    const char* name;
    const char* call;  // the call on the list's file that fails
    int error;
    bool addsTarget;  // the user adds a target from a chart (the list is saved at once) before the exit
};

void PrintTo(const UnreadableAtStart& c, std::ostream* out) {
    *out << c.name;
}

class TargetListUnreadableAtStart : public ::testing::TestWithParam<UnreadableAtStart> {};

// The profile names Spring.tgl, which cannot be read when the program first uses the list: the user
// is told why, the list shown is empty because of that, and nothing replaces the user's list: no
// Untitled.tgl at the exit, the profile still names Spring.tgl, the file as it was. A target added
// meanwhile is offered a new file of its own (declined here), never the list's file.
TEST_P(TargetListUnreadableAtStart, TheListIsSaidAndKeptAndNoUntitledListTakesItsPlace) {
    const UnreadableAtStart& c = GetParam();
    const std::string folder = EmptyTargetFolder();
    const std::string path = folder + "/Spring.tgl";
    WriteText(path, kSpring);
    WriteProfileString("TargetList", "Path", "Spring.tgl");

    CMessageRecorder messages;  // answers No
    CTargetList list;
    list.LoadSettings();
    {
        CFileCallFaults disk(folder);
        disk.FailEvery(c.call, path, c.error);
        EXPECT_FALSE(FirstEntry(list));
    }
    ASSERT_EQ(messages.Count(), 1u) << "the list that could not be read was not said";
    EXPECT_EQ(messages.Texts()[0].rfind(
                  "The target list\n\"" + path + "\"\ncould not be read:\n" + ErrorText(c.error) + "\n\n", 0),
              0u)
        << messages.Texts()[0];
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(list.GetPath(), "Spring.tgl") << "the user's list was swapped for a new one";
    EXPECT_TRUE(list.GetEntries().empty());
    EXPECT_FALSE(list.IsModified());

    if (c.addsTarget) {
        ASSERT_TRUE(list.Add("M 13", 4, false, true));
        EXPECT_FALSE(list.Save(true)) << "the list's file was written over";
        ASSERT_EQ(messages.Count(), 2u);
        EXPECT_NE(messages.Texts()[1].find(
                      "Do you want to save the target list as you changed it to the new file\n\"" + folder +
                      "/Spring (1).tgl\"?"),
                  std::string::npos)
            << messages.Texts()[1];
    }
    EXPECT_TRUE(list.OnAppClose());
    EXPECT_EQ(messages.Count(), c.addsTarget ? 2u : 1u) << "asked again after No";
    EXPECT_EQ(Text(path), kSpring);
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"Spring.tgl"});
    EXPECT_EQ(GetProfileString("TargetList", "Path"), "Spring.tgl");
}

INSTANTIATE_TEST_SUITE_P(Reads, TargetListUnreadableAtStart,
                         ::testing::Values(UnreadableAtStart{"the_file_made_unreadable", "open", EACCES,
                                                             true},
                                           UnreadableAtStart{"a_read_error_of_the_disk", "read", EIO, false},
                                           UnreadableAtStart{"no_file_handles_left", "open", EMFILE, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NotReadAtSave {
    const char* name;
    bool atStart;  // the file could not be read at the start already; else only by the save
};

void PrintTo(const NotReadAtSave& c, std::ostream* out) {
    *out << c.name;
}

class TargetListNotReadBySave : public ::testing::TestWithParam<NotReadAtSave> {};

struct FileName {
    const char* name;
    const char* file;   // the list's file in the "Target" folder
    const char* title;  // the title the list then goes by (Windows-1252)
    const char* shown;  // the title as the user reads it
};

void PrintTo(const FileName& c, std::ostream* out) {
    *out << c.name;
}

class TargetListNamedAfterItsFile : public ::testing::TestWithParam<FileName> {};

// A list whose file cannot be read has no title of its own to show (the title is the file's first
// line): it goes by its file's name, in the window's Title field, in the words of an object added
// and in the new file that takes the user's changes, never by "Untitled".
TEST_P(TargetListNamedAfterItsFile, AListNotReadGoesByItsFileName) {
    const FileName& c = GetParam();
    const std::string folder = EmptyTargetFolder();
    const std::string path = folder + "/" + c.file;
    WriteText(path, kSpring);
    WriteProfileString("TargetList", "Path", c.file);

    CMessageRecorder messages;
    CTargetList list;
    list.LoadSettings();
    CFileCallFaults disk(folder);
    disk.FailEvery("open", path, EACCES);
    EXPECT_FALSE(FirstEntry(list));
    EXPECT_EQ(list.GetTitle(), c.title);
    EXPECT_FALSE(list.IsModified()) << "its name is not a change of the list";

    messages.Clear();
    ASSERT_TRUE(list.Add("M 13", 4, true, true));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              std::string("The object \"M 13\" has been added to the\ntarget list \"") + c.shown + "\".");
    messages.Answer(MsgAnswer::Yes);
    EXPECT_TRUE(list.Save(true));
    disk.StopFailing();
    const std::string kept =
        folder + "/" + fs::path(c.file).stem().string() + " (1)" + fs::path(c.file).extension().string();
    EXPECT_EQ(Text(kept), std::string(c.title) + "\r\n" + Line("M 13", "   4 0    0 00 00"));
    EXPECT_EQ(Text(path), kSpring);
}

INSTANTIATE_TEST_SUITE_P(
    Names, TargetListNamedAfterItsFile,
    ::testing::Values(FileName{"plain", "Spring.tgl", "Spring", "Spring"},
                      FileName{"dots_and_blanks", "Spring 2024.v2.tgl", "Spring 2024.v2", "Spring 2024.v2"},
                      // A file name is UTF-8; a title is Windows-1252.
                      FileName{"accented", "Fr\xC3\xBChling.tgl", "Fr\xFChling", "Fr\xC3\xBChling"},
                      FileName{"no_extension", "Spring", "Spring", "Spring"}),
    [](const auto& info) { return std::string(info.param.name); });

// A save whose file cannot be read offers a new file beside it, made for the user alone; Yes puts
// the list there and leaves the file as it was. The list's file stays Spring.tgl, and later saves of
// the run go on to the new file without asking again.
TEST_P(TargetListNotReadBySave, YesPutsTheListInANewFileBesideIt) {
    const NotReadAtSave& c = GetParam();
    const std::string folder = EmptyTargetFolder();
    const std::string path = folder + "/Spring.tgl";
    const std::string newFile = folder + "/Spring (1).tgl";
    WriteText(path, kSpring);
    WriteProfileString("TargetList", "Path", "Spring.tgl");

    CMessageRecorder messages;
    CTargetList list;
    list.LoadSettings();
    CFileCallFaults disk(folder);
    if (c.atStart) disk.FailEvery("open", path, EACCES);
    EXPECT_EQ(FirstEntry(list), !c.atStart);
    disk.FailEvery("open", path, EACCES);
    messages.Clear();
    ASSERT_TRUE(list.Add("M 13", 4, false, true));
    messages.Answer(MsgAnswer::Yes);
    EXPECT_TRUE(list.Save(true));
    disk.StopFailing();
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0].rfind(
                  "The target list\n\"" + path + "\"\ncould not be read:\nPermission denied\n", 0),
              0u)
        << messages.Texts()[0];
    EXPECT_NE(messages.Texts()[0].find("to the new file\n\"" + newFile + "\"?"), std::string::npos)
        << messages.Texts()[0];
    EXPECT_EQ(Text(path), kSpring);
    // A list not read at the start goes by its file's name, its own title being unread.
    const std::string kept = c.atStart ? "Spring\r\n" + Line("M 13", "   4 0    0 00 00")
                                       : kSpring + Line("M 13", "   4 0    0 00 00");
    EXPECT_EQ(Text(newFile), kept);
    EXPECT_EQ(ModeOf(newFile), 0600u) << "others may read the new file";
    EXPECT_FALSE(list.IsModified());
    EXPECT_EQ(list.GetPath(), "Spring.tgl");

    // The next target goes to the same new file, unasked.
    disk.FailEvery("open", path, EACCES);
    ASSERT_TRUE(list.Add("M 92", 4, false, true));
    EXPECT_TRUE(list.Save(true));
    EXPECT_TRUE(list.OnAppClose());
    disk.StopFailing();
    EXPECT_EQ(messages.Count(), 1u);
    EXPECT_EQ(Text(newFile), kept + Line("M 92", "   4 0    0 00 00"));
    EXPECT_EQ(Text(path), kSpring);
    EXPECT_EQ(GetProfileString("TargetList", "Path"), "Spring.tgl");
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"Spring (1).tgl", "Spring.tgl"}));
}

INSTANTIATE_TEST_SUITE_P(Saves, TargetListNotReadBySave,
                         ::testing::Values(NotReadAtSave{"unreadable_from_the_start", true},
                                           NotReadAtSave{"unreadable_since_it_was_read", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A list the user opens that cannot be read is said with the reason, and the list shown stays what
// it was: its entries, its file, no change notice.
TEST(TargetListOpen, AFileThatCannotBeReadLeavesTheListAsItWas) {
    const std::string folder = EmptyTargetFolder();
    WriteText(folder + "/Messier.tgl", "Messier\r\n" + Line("M 1", "   9 0    0 00 00"));
    WriteText(folder + "/Spring.tgl", kSpring);
    WriteProfileString("TargetList", "Path", "Messier.tgl");
    OpenDialog dialog;
    CTargetList list;
    list.SetHost(&dialog);
    list.LoadSettings();
    ASSERT_TRUE(FirstEntry(list));

    CMessageRecorder messages;
    dialog.answers.push_back(folder + "/Spring.tgl");
    {
        CFileCallFaults disk(folder);
        disk.FailEvery("read", folder + "/Spring.tgl", EIO);
        EXPECT_FALSE(list.Open());
    }
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(
        messages.Texts()[0].rfind(
            "The target list\n\"" + folder + "/Spring.tgl\"\ncould not be read:\nInput/output error\n", 0),
        0u)
        << messages.Texts()[0];
    EXPECT_EQ(list.GetPath(), "Messier.tgl");
    EXPECT_EQ(list.GetTitle(), "Messier");
    ASSERT_EQ(list.GetEntries().size(), 1u);
    EXPECT_EQ(list.GetEntries()[0].name, "M 1");
    EXPECT_EQ(dialog.notices, 0);
}

// At the end of a session nobody can answer: the target added to a list that could not be read goes
// to a new file beside it, the next start names that file, and the profile still names the list.
TEST(TargetListUnreadableAtStart, AtTheEndOfASessionTheChangeGoesToANewFileAndTheProfileKeepsTheList) {
    const std::string folder = EmptyTargetFolder();
    const std::string path = folder + "/Spring.tgl";
    WriteText(path, kSpring);
    WriteProfileString("TargetList", "Path", "Spring.tgl");
    CMessageRecorder messages;
    CTargetList list;
    list.LoadSettings();
    CFileCallFaults disk(folder);
    disk.FailEvery("open", path, EIO);
    ASSERT_TRUE(list.Add("M 13", 4, false, true));
    SetMessagesUnattended(true);
    testing::internal::CaptureStderr();
    const bool closed = list.OnAppClose();
    testing::internal::GetCapturedStderr();
    SetMessagesUnattended(false);
    disk.StopFailing();

    EXPECT_TRUE(closed);
    EXPECT_EQ(Text(path), kSpring);
    EXPECT_EQ(Text(folder + "/Spring (1).tgl"), "Spring\r\n" + Line("M 13", "   4 0    0 00 00"));
    EXPECT_EQ(GetProfileString("TargetList", "Path"), "Spring.tgl");
    EXPECT_FALSE(fs::exists(folder + "/Untitled.tgl"));
    const std::vector<KeptElsewhere> kept = WorkKeptElsewhere();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].kind, "target list");
    EXPECT_EQ(kept[0].original, path);
    EXPECT_EQ(kept[0].kept, folder + "/Spring (1).tgl");
    ForgetWorkKeptElsewhere(kept);
}

// The run over every call of the loads of a target list and the exit's save after a target was
// added: the start's load of the list the profile names, and a list the user opens.
TEST(TargetListLoadFaults, EveryFailingReadOfTheListKeepsTheFile) {
    const std::string folder = fs::canonical(EmptyTargetFolder()).string();
    ASSERT_EQ(folder + "/", CTargetList::TargetFolder());
    CMessageRecorder messages;
    OpenDialog dialog;
    std::unique_ptr<CTargetList> list;
    for (const bool open : {false, true}) {
        LoadUnderTest test;
        test.name = open ? "target list (opened)" : "target list (the start)";
        test.root = folder;
        test.file = folder + "/Spring.tgl";
        test.prepare = [&] {
            EmptyTargetFolder();
            WriteText(test.file, kSpring);
            // Before an open, the list shown is another one, which takes the target when the open
            // fails.
            if (open) WriteText(folder + "/Messier.tgl", "Messier\r\n" + Line("M 1", "   9 0    0 00 00"));
            WriteProfileString("TargetList", "Path", open ? "Messier.tgl" : "Spring.tgl");
            list = std::make_unique<CTargetList>();
            list->SetHost(&dialog);
            list->LoadSettings();
            if (open) {
                ASSERT_TRUE(FirstEntry(*list));
            }
        };
        test.load = [&] {
            if (open) {
                dialog.answers = {test.file};
                list->Open();
            } else {
                FirstEntry(*list);
            }
        };
        test.loadedWhole = [&] { return list->HasList() && list->GetEntries().size() == 2; };
        test.change = [&] { list->Add("M 13", 4, false, true); };
        test.save = [&] { list->OnAppClose(); };
        test.saved = [&]() -> std::string {
            const std::string text = Text(test.file);
            return text == kSpring + Line("M 13", "   4 0    0 00 00") ? std::string()
                                                                       : "the file holds \"" + text + "\"";
        };
        test.finish = [&] { list.reset(); };
        ExpectEveryLoadFaultKeepsTheFile(test, messages);
    }
    AppProfile().DeleteSection("TargetList");
}

}  // namespace

namespace {

// A new list takes the first "Untitled" name that nothing holds: a name whose look fails may hide
// an earlier list of the user's, which the new one would then be saved over.
TEST(TargetListNew, AnUntitledNameThatALookCannotReachIsNotTaken) {
    const std::string folder = EmptyTargetFolder();
    CTargetList list;
    {
        CFileCallFaults disk(folder);
        disk.FailEvery("stat", folder + "/Untitled.tgl", EIO);
        ASSERT_TRUE(list.New());
    }
    EXPECT_EQ(list.GetPath(), "Untitled1.tgl");
}

}  // namespace
