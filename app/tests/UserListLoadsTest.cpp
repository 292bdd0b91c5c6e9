// The lists the program keeps for itself (the search histories, the data catalog and overlay lists,
// the keyboard shortcuts, the add-ins) and the observing log and notes, read from a disk that
// fails: a file that could not be read is said once at the start, with the system's reason, before
// the tip of the day; the list is empty because of that, and its file is never written over, neither
// at the exit nor after its dialog's OK. Then the run over every call of each list's load and the
// save after it (LoadFaults.h). This program stands between the reads and the C library's file
// calls (FileCallFaults.h), so that a read fails as a failing disk or a permission fails it, also
// for a test run as root. Last, two copies of the program on one profile, each changing the keyboard
// shortcuts or the add-ins while the other holds them.
#include "AddInListDlg.h"
#include "AddInManager.h"
#include "AppFixture.h"
#include "CommandIds.h"
#include "FileCallFaults.h"
#include "FindObjectDlgs.h"
#include "FindStarDlg.h"
#include "Format.h"
#include "LoadFaults.h"
#include "ObjectNotes.h"
#include "ObservingLog.h"
#include "OverlayFile.h"
#include "SearchHistory.h"
#include "SearchToolBar.h"
#include "ShortcutListDlg.h"
#include "ShortcutTable.h"
#include "TargetList.h"
#include "UserFileLists.h"
#include "Utility.h"

#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The file's bytes; "<none>" when there is no file.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<none>";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The user's data folder, where the program keeps its lists: the root whose calls are failed.
std::string UserFolder() {
    std::string folder = GetUserDataFolder();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// The files directly in the user's data folder and in its folders, emptied between two loads.
void EmptyFolder(const std::string& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        fs::remove_all(entry.path());
}

// How many of the messages say that the file at path could not be read because of error.
int ToldNotRead(const CMessageRecorder& messages, const std::string& path, int error) {
    const std::string said = "\"" + path + "\"\ncould not be read:\n" + ErrorText(error);
    const std::vector<std::string> texts = messages.Texts();
    return static_cast<int>(std::count_if(texts.begin(), texts.end(), [&](const std::string& text) {
        return text.find(said) != std::string::npos;
    }));
}

std::set<std::string> PathsIn(const std::string& listFile) {
    std::vector<FileListRecord> records;
    std::set<std::string> paths;
    if (!ReadFileList(listFile, records)) return {"<not a list>"};
    for (const FileListRecord& r : records)
        paths.insert(r.path);
    return paths;
}

std::string Listed(const std::set<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths)
        text += (text.empty() ? "" : ", ") + path;
    return text;
}

const std::vector<ShortcutEntry> kTwoShortcuts = {{cmd::TZoomIn, 'Z', 0, 0, 0},
                                                  {cmd::TZoomOut, 'Z', 0, 0, 1}};
const std::vector<AddInEntry> kTwoAddIns = {{"Viewer", "viewer <radeg> <decdeg>"},
                                            {"Atlas", "http://atlas/<rah>"}};

std::string ShortcutFileBytes(std::vector<ShortcutEntry> entries) {
    CShortcutTable table;
    table.SetEntries(std::move(entries));
    const std::string path = UserFolder() + "/shortcuts.tmp";
    EXPECT_TRUE(table.SaveTo(path));
    const std::string bytes = Bytes(path);
    fs::remove(path);
    return bytes;
}

std::string AddInFileBytes(std::vector<AddInEntry> entries) {
    CAddInManager manager;
    manager.SetEntries(std::move(entries));
    const std::string path = UserFolder() + "/addins.tmp";
    EXPECT_TRUE(manager.Save(path));
    const std::string bytes = Bytes(path);
    fs::remove(path);
    return bytes;
}

// The program started on lists of the user's own, each of whose files a disk error, a permission
// or a process out of file handles keeps from being read.
class UserListLoadsTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        root = UserFolder();
        fs::create_directories(root);
        ASSERT_EQ(fs::canonical(root).string(), root) << "the fault layer compares paths as they are written";
        // Each test is a run of its own on a user's folder of its own: no list, no new file beside
        // one, and no list kept in one, from a test that ran before.
        EmptyFolder(root);
        BeginListFilesOfRun();
        folder = fs::canonical(MakeScratchFolder("userlists")).string();
    }

    // The lists' files as a user who has used the program for a while has them.
    void WriteLists() {
        WriteBytes(CShortcutTable::FilePath(), ShortcutFileBytes(kTwoShortcuts));
        WriteBytes(CSearchHistory::FilePath(kToolbarHistoryFile), "M 31\nVega\n");
        ASSERT_TRUE(WriteFileList(UserCatalogListPath(), {{folder + "/doubles.cvd", 1, 4}}));
        WriteBytes(folder + "/orion.cvo", "title Orion\n");
        ASSERT_TRUE(WriteFileList(OverlayListPath(), {{folder + "/orion.cvo", 2, 5}}));
        WriteBytes(CAddInManager::FilePath(), AddInFileBytes(kTwoAddIns));
    }

    // Starts the program while every open of each of paths fails with error.
    void StartFailing(const std::vector<std::string>& paths, int error) {
        CFileCallFaults faults(root);
        for (const std::string& path : paths)
            faults.FailEvery("open", path, error);
        const bool started = Start({}, [](CCorvexApp& a) {
            // The catalogues of the list are read as the program reads them: their headers, here
            // always readable.
            a.Hooks().ReadCatalogHeader = [](const std::string& path, std::string& name, std::string& notes) {
                name = fs::path(path).stem().string();
                notes.clear();
                return true;
            };
        });
        faults.StopFailing();
        ASSERT_TRUE(started);
    }

    // Closes the program and lets Qt delete it, so that the next start begins afresh.
    void EndProgram() {
        if (app && app->MainFrame()) app->MainFrame()->close();
        Flush();
        app.reset();
        Flush();
    }

    // What this start said of lists that went to new files beside their own when the program last
    // ran; empty when it said nothing of them.
    std::string ListsKeptMessage() const {
        for (const std::string& text : messages.Texts())
            if (text.rfind("When Corvex last ran, some of your lists could not be saved to their own files",
                           0) == 0)
                return text;
        return std::string();
    }

    std::string root;
    std::string folder;
};

// Every list whose file could not be read at the start is said once, with the system's reason, in
// the order they are read and before the tip of the day; and none of them is written over at the
// exit, also when the user searched meanwhile.
TEST_F(UserListLoadsTest, EachListNotReadAtTheStartIsSaidOnceAndKeptAsItWas) {
    WriteLists();
    // The log and the notes as a first start makes them.
    ASSERT_TRUE(Start());
    EndProgram();
    const std::vector<std::string> files = {
        CShortcutTable::FilePath(), CSearchHistory::FilePath(kToolbarHistoryFile), UserCatalogListPath(),
        OverlayListPath(), CAddInManager::FilePath()};
    std::vector<std::string> before;
    for (const std::string& file : files)
        before.push_back(Bytes(file));

    messages.Clear();
    ASSERT_NO_FATAL_FAILURE(StartFailing(files, EACCES));
    std::vector<size_t> order;
    const std::vector<std::string> texts = messages.Texts();
    for (const std::string& file : files) {
        EXPECT_EQ(ToldNotRead(messages, file, EACCES), 1) << file;
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i].find("\"" + file + "\"\ncould not be read") != std::string::npos) order.push_back(i);
    }
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << "said in the order the lists are read";
    // The lists are empty because of that, and the keys are the program's own.
    EXPECT_EQ(Frame()->Shortcuts.Entries(), DefaultShortcuts());
    EXPECT_TRUE(Frame()->SearchBar->History().Entries().empty());
    EXPECT_TRUE(UserCatalogList.empty());
    EXPECT_TRUE(OverlayList.empty());
    EXPECT_EQ(Frame()->AddIns.Count(), 0);

    // The tip of the day follows start-up; nothing more is said of the files then, nor at the exit.
    const size_t said = messages.Count();
    Frame()->OnTimer(CMainFrame::kSplashTimer);
    Frame()->SearchBar->AddToHistory("NGC 7000");
    EndProgram();
    for (const std::string& file : files)
        EXPECT_EQ(ToldNotRead(messages, file, EACCES), 1) << file;
    EXPECT_EQ(messages.Count(), said);
    for (size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(Bytes(files[i]), before[i]) << files[i] << " was written over";
}

// A log or notes file that is there but cannot be read at the start leaves the log's commands off
// and the notes unavailable: the start says why, once, with the system's reason; nothing else
// changes, and the files stay as they were.
TEST_F(UserListLoadsTest, ALogOrNotesFileNotReadAtTheStartIsSaidWithItsReason) {
    ASSERT_TRUE(Start());
    const std::string log = app->ObservingLog.GetPath();
    const std::string notes = app->Notes.GetPath();
    EndProgram();
    ASSERT_TRUE(fs::exists(log));
    ASSERT_TRUE(fs::exists(notes));
    const std::string logBytes = Bytes(log), notesBytes = Bytes(notes);

    const struct {
        const char* name;
        std::vector<std::string> failing;
        int error;
    } cases[] = {
        {"the log", {log}, EIO},
        {"the notes", {notes}, EACCES},
        {"both", {notes, log}, EMFILE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.Clear();
        ASSERT_NO_FATAL_FAILURE(StartFailing(c.failing, c.error));
        const bool logFails = std::count(c.failing.begin(), c.failing.end(), log) > 0;
        const bool notesFail = std::count(c.failing.begin(), c.failing.end(), notes) > 0;
        EXPECT_EQ(app->ObservingLog.IsLoaded(), !logFails);
        EXPECT_EQ(app->Notes.IsLoaded(), !notesFail);
        EXPECT_EQ(ToldNotRead(messages, log, c.error), logFails ? 1 : 0);
        EXPECT_EQ(ToldNotRead(messages, notes, c.error), notesFail ? 1 : 0);
        if (logFails && notesFail) {
            // In the order the start reads them: the notes first.
            const auto at = [&](const std::string& path) {
                const std::vector<std::string> texts = messages.Texts();
                return std::find_if(texts.begin(), texts.end(),
                                    [&](const std::string& t) { return t.find(path) != std::string::npos; }) -
                       texts.begin();
            };
            EXPECT_LT(at(notes), at(log));
        }
        const size_t said = messages.Count();
        Frame()->OnTimer(CMainFrame::kSplashTimer);
        EndProgram();
        EXPECT_EQ(messages.Count(), said) << "said once, at the start";
        EXPECT_EQ(Bytes(log), logBytes);
        EXPECT_EQ(Bytes(notes), notesBytes);
    }
}

// The target list the profile names, there but unreadable at the start, is said with the start's
// other words and the system's reason; the profile goes on naming it, and the exit writes no new
// Untitled list in its place, nor anything over it.
TEST_F(UserListLoadsTest, ATargetListNotReadAtTheStartIsSaidAndStaysTheProfilesList) {
    const std::string list = CTargetList::FullPath("Spring.tgl");
    fs::create_directories(fs::path(list).parent_path());
    const std::string bytes = "Spring galaxies\r\nM 51                               1 0    0 00 00\r\n";
    WriteBytes(list, bytes);
    WriteProfileString("TargetList", "Path", "Spring.tgl");

    ASSERT_NO_FATAL_FAILURE(StartFailing({list}, EIO));
    EXPECT_EQ(ToldNotRead(messages, list, EIO), 1) << "said at the start";
    const size_t said = messages.Count();
    Frame()->OnTimer(CMainFrame::kSplashTimer);
    EndProgram();
    EXPECT_EQ(messages.Count(), said) << "said once";
    EXPECT_EQ(GetProfileString("TargetList", "Path"), "Spring.tgl");
    EXPECT_FALSE(fs::exists(CTargetList::FullPath("Untitled.tgl")));
    EXPECT_EQ(Bytes(list), bytes);
}

// A list that could not be read is shown empty; the user's change confirmed in its dialog never
// replaces the file: the user is asked about a new file beside it, and No writes nothing. The
// files still cannot be read as the dialogs open (they read them again then).
TEST_F(UserListLoadsTest, ADialogsOkNeverWritesOverAListNotRead) {
    WriteLists();
    const std::string keyboard = CShortcutTable::FilePath(), addIns = CAddInManager::FilePath();
    const std::string keyboardBytes = Bytes(keyboard), addInBytes = Bytes(addIns);
    ASSERT_NO_FATAL_FAILURE(StartFailing({keyboard, addIns}, EIO));
    messages.Clear();
    std::optional<CFileCallFaults> faults(std::in_place, root);
    faults->FailEvery("open", keyboard, EIO);
    faults->FailEvery("open", addIns, EIO);

    // No to the new file: the change stays in the dialog, where Cancel leaves the list as it was.
    bool stayedOpen = false;
    WhenModalOf<CShortcutListDlg>([&](CShortcutListDlg* dialog) {
        dialog->accept();
        stayedOpen = dialog->isVisible();
        if (stayedOpen) dialog->reject();
    });
    EXPECT_FALSE(Frame()->Shortcuts.RunDialog(Frame()));
    EXPECT_TRUE(stayedOpen) << "the keyboard dialog closed on a change that no file took";
    EXPECT_EQ(ToldNotRead(messages, keyboard, EIO), 1);

    stayedOpen = false;
    WhenModalOf<CAddInListDlg>([&](CAddInListDlg* dialog) {
        dialog->EditItem = [](AddInEntry& entry) {
            entry = {"Sky", "sky <radeg>"};
            return true;
        };
        dialog->OnAdd();
        dialog->accept();
        stayedOpen = dialog->isVisible();
        if (stayedOpen) dialog->reject();
    });
    Frame()->AddIns.Configure(Frame());
    EXPECT_TRUE(stayedOpen) << "the add-in dialog closed on a change that no file took";
    EXPECT_EQ(Frame()->AddIns.Count(), 0) << "a change the user did not keep was taken";
    EXPECT_EQ(ToldNotRead(messages, addIns, EIO), 1);
    faults.reset();
    EXPECT_EQ(Bytes(keyboard), keyboardBytes) << "the keyboard shortcuts were written over";
    EXPECT_EQ(Bytes(addIns), addInBytes) << "the add-ins were written over";
    for (const auto& entry : fs::directory_iterator(root))
        EXPECT_TRUE(entry.is_directory() ||
                    entry.path().filename().string().find(" (1)") == std::string::npos)
            << entry.path() << ": the declined new file is given back";
}

// Yes to the new file keeps the confirmed list there; the later OKs of the run write that file
// again, without asking, and the file that could not be read (all through the run) stays as it was.
TEST_F(UserListLoadsTest, AListKeptInANewFileTakesTheRunsLaterChanges) {
    WriteLists();
    const std::string keyboard = CShortcutTable::FilePath(), addIns = CAddInManager::FilePath();
    const std::string keyboardBytes = Bytes(keyboard), addInBytes = Bytes(addIns);
    ASSERT_NO_FATAL_FAILURE(StartFailing({keyboard, addIns}, EACCES));

    std::optional<CFileCallFaults> faults(std::in_place, root);
    faults->FailEvery("open", keyboard, EACCES);
    faults->FailEvery("open", addIns, EACCES);
    for (const int addedKeys : {1, 2}) {
        SCOPED_TRACE(addedKeys);
        messages.Clear();
        if (addedKeys == 1) messages.Answer(MsgAnswer::Yes);
        WhenModalOf<CShortcutListDlg>([](CShortcutListDlg* dialog) { dialog->accept(); });
        std::vector<ShortcutEntry> entries = Frame()->Shortcuts.Entries();
        entries.push_back({cmd::TViewNorth, 'N', 1, 0, static_cast<uint8_t>(addedKeys - 1)});
        Frame()->Shortcuts.SetEntries(entries);
        EXPECT_TRUE(Frame()->Shortcuts.RunDialog(Frame()));
        EXPECT_EQ(messages.Count(), addedKeys == 1 ? 1u : 0u) << "asked once, at the first OK";
        CShortcutTable kept;
        ASSERT_TRUE(kept.LoadFrom(root + "/keyboard (1).dat"));
        EXPECT_EQ(kept.Entries(), entries);

        messages.Clear();
        if (addedKeys == 1) messages.Answer(MsgAnswer::Yes);
        WhenModalOf<CAddInListDlg>([addedKeys](CAddInListDlg* dialog) {
            dialog->EditItem = [addedKeys](AddInEntry& entry) {
                entry = {"Sky " + std::to_string(addedKeys), "sky <radeg>"};
                return true;
            };
            dialog->OnAdd();
            dialog->accept();
        });
        Frame()->AddIns.Configure(Frame());
        EXPECT_EQ(messages.Count(), addedKeys == 1 ? 1u : 0u);
        CAddInManager keptAddIns;
        ASSERT_TRUE(keptAddIns.Load(root + "/AddIns (1).dat"));
        EXPECT_EQ(keptAddIns.Count(), addedKeys);
    }
    faults.reset();
    EXPECT_EQ(Bytes(keyboard), keyboardBytes);
    EXPECT_EQ(Bytes(addIns), addInBytes);
    EXPECT_FALSE(fs::exists(root + "/keyboard (2).dat"));
    EXPECT_FALSE(fs::exists(root + "/AddIns (2).dat"));

    // The next start says where each list went, once; the lists are read from their own files.
    EndProgram();
    messages.Clear();
    ASSERT_NO_FATAL_FAILURE(StartFailing({keyboard, addIns}, EACCES));
    const std::string lastRun = ListsKeptMessage();
    ASSERT_FALSE(lastRun.empty());
    // The new file holds the program's own keys with the change, not the user's keys in the file
    // that could not be read.
    EXPECT_NE(
        lastRun.find("The keyboard shortcut list could not be read from\n\"" + keyboard +
                     "\"\nso the entries you saved after that are in\n\"" + root +
                     "/keyboard (1).dat\".\nThat file holds only those entries. To keep them, add them "
                     "to the list in\n\"" +
                     keyboard + "\"\nrather than putting the new file in the place of the list's own file."),
        std::string::npos)
        << lastRun;
    EXPECT_NE(lastRun.find("\"" + root + "/AddIns (1).dat\""), std::string::npos) << lastRun;
    EndProgram();
    messages.Clear();
    ASSERT_NO_FATAL_FAILURE(StartFailing({}, 0));
    for (const std::string& text : messages.Texts())
        EXPECT_EQ(text.find("could not be saved to their own files"), std::string::npos) << "said once";
}

// The keyboard shortcuts' own file refuses the save (a file made read-only), and the user takes a
// new file for the list; later in the run that new file cannot be read. The keyboard dialog opened
// then says so at once, as the other lists' dialogs say theirs, with the system's reason, and once:
// the keys in use stay, and the dialog's OK offers a further new file, since the one not read is
// never written over. The next start says what each new file holds: the first the whole list, the
// second the keys in use, which hold all the first did, with what was saved after it could not be read.
TEST_F(UserListLoadsTest, TheKeyboardsNewFileNotReadIsSaidAtTheDialogAndTheNextStartSaysWhatEachHolds) {
    EmptyFolder(root);
    WriteLists();
    const std::string keyboard = CShortcutTable::FilePath();
    const std::string first = root + "/keyboard (1).dat", second = root + "/keyboard (2).dat";
    ASSERT_NO_FATAL_FAILURE(StartFailing({}, 0));
    // Opens the keyboard dialog, adds Ctrl+Alt+<i> and presses OK, answering the messages: the
    // messages said as the dialog opened, and the list it showed.
    std::vector<ShortcutEntry> expected = kTwoShortcuts;
    const auto addAndOk = [&](int i, const std::vector<MsgAnswer>& answers) {
        std::pair<size_t, std::vector<ShortcutEntry>> opening;
        for (const MsgAnswer answer : answers)
            messages.Answer(answer);
        WhenModalOf<CShortcutListDlg>([&](CShortcutListDlg* dialog) {
            opening = {messages.Count(), dialog->Entries()};
            dialog->AssignShortcut = [i](ShortcutEntry& e, bool) {
                e = {cmd::TViewNorth + i, '1' + i, 1, 1, 0};
                return true;
            };
            dialog->OnAdd();
            dialog->accept();
            if (dialog->isVisible()) dialog->reject();
        });
        EXPECT_TRUE(Frame()->Shortcuts.RunDialog(Frame())) << i;
        expected.push_back({cmd::TViewNorth + i, '1' + i, 1, 1, 0});
        return opening;
    };
    const auto keysIn = [](const std::string& path) {
        CShortcutTable file;
        return file.LoadFrom(path) ? file.Entries() : std::vector<ShortcutEntry>();
    };

    CFileCallFaults faults(root);
    faults.FailEvery("access", keyboard, EACCES);
    messages.Clear();
    EXPECT_EQ(addAndOk(0, {MsgAnswer::Yes}).first, 0u);
    ASSERT_EQ(messages.Count(), 1u) << "the question for the new file";
    EXPECT_EQ(keysIn(first), expected);

    const std::string firstBytes = Bytes(first);
    faults.FailEvery("open", first, EIO);
    messages.Clear();
    const auto [said, shown] = addAndOk(1, {MsgAnswer::Ok, MsgAnswer::Yes});
    ASSERT_EQ(said, 1u) << "said as the dialog opened";
    EXPECT_EQ(messages.Texts()[0], "The keyboard shortcut list\n\"" + first +
                                       "\"\ncould not be read:\nInput/output error\n\nCorvex keeps the "
                                       "keyboard shortcuts it has been using. The file is left as it is and "
                                       "will not be overwritten.");
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(shown, std::vector<ShortcutEntry>(expected.begin(), expected.end() - 1)) << "the keys in use";
    ASSERT_EQ(messages.Count(), 2u) << "the warning, then the question";
    EXPECT_NE(messages.Texts()[1].find("to the new file\n\"" + second + "\"?"), std::string::npos)
        << messages.Texts()[1];
    EXPECT_EQ(Frame()->Shortcuts.Entries(), expected);

    // The list's file of the run is the second new file now: read, nothing said, saved there.
    messages.Clear();
    EXPECT_EQ(addAndOk(2, {}).first, 0u);
    EXPECT_EQ(messages.Count(), 0u) << messages.Texts()[0];
    faults.StopFailing();
    EXPECT_EQ(keysIn(second), expected);
    EXPECT_EQ(Bytes(first), firstBytes) << "the file that could not be read was written over";

    EndProgram();
    messages.Clear();
    ASSERT_NO_FATAL_FAILURE(StartFailing({}, 0));
    const std::string lastRun = ListsKeptMessage();
    ASSERT_FALSE(lastRun.empty());
    EXPECT_EQ(
        lastRun,
        "When Corvex last ran, some of your lists could not be saved to their own files, so your changes "
        "were saved to new files beside them:\n\nThe keyboard shortcut list could not be saved to\n\"" +
            keyboard + "\".\nYour changes are in\n\"" + first +
            "\".\n\nThe keyboard shortcut list could not be read from\n\"" + first +
            "\"\nso the whole list in use, with the changes you saved after that, is in\n\"" + second +
            "\".\nThat file holds all that the first one did, and more: use it rather than the "
            "first.\n\nCorvex reads each list from its own file again, so those changes are not shown now. "
            "To use them, put the new file in the place of the list's own file.");
}

// The add-ins as the keyboard above: their new file of the run cannot be read when the dialog opens
// again. That is said at once, and once; the add-ins in use stay, OK offers a further new file, and
// the next start says that it holds the whole list in use.
TEST_F(UserListLoadsTest, TheAddInsNewFileNotReadIsSaidAtTheDialogAndKeptWhole) {
    EmptyFolder(root);
    WriteLists();
    const std::string addIns = CAddInManager::FilePath();
    const std::string first = root + "/AddIns (1).dat", second = root + "/AddIns (2).dat";
    ASSERT_NO_FATAL_FAILURE(StartFailing({}, 0));
    const size_t shipped = static_cast<size_t>(Frame()->AddIns.Count());
    // Opens the add-in dialog, adds "Sky <i>" and presses OK: the messages said as it opened, and
    // the number of add-ins it showed.
    const auto addAndOk = [&](int i, const std::vector<MsgAnswer>& answers) {
        std::pair<size_t, size_t> opening;
        for (const MsgAnswer answer : answers)
            messages.Answer(answer);
        WhenModalOf<CAddInListDlg>([&](CAddInListDlg* dialog) {
            opening = {messages.Count(), dialog->Entries().size()};
            dialog->EditItem = [i](AddInEntry& entry) {
                entry = {"Sky " + std::to_string(i), "sky <radeg>"};
                return true;
            };
            dialog->OnAdd();
            dialog->accept();
            if (dialog->isVisible()) dialog->reject();
        });
        Frame()->AddIns.Configure(Frame());
        return opening;
    };
    const auto countIn = [](const std::string& path) {
        CAddInManager file;
        return file.Load(path) ? static_cast<size_t>(file.Count()) : size_t(0);
    };

    CFileCallFaults faults(root);
    faults.FailEvery("access", addIns, EACCES);
    messages.Clear();
    EXPECT_EQ(addAndOk(0, {MsgAnswer::Yes}).first, 0u);
    ASSERT_EQ(countIn(first), shipped + 1);

    faults.FailEvery("open", first, EIO);
    messages.Clear();
    const auto [said, shown] = addAndOk(1, {MsgAnswer::Ok, MsgAnswer::Yes});
    ASSERT_EQ(said, 1u) << "said as the dialog opened";
    EXPECT_EQ(messages.Texts()[0],
              "The add-in list\n\"" + first +
                  "\"\ncould not be read:\nInput/output error\n\nCorvex keeps the add-ins it "
                  "has been using. The file is left as it is and will not be overwritten.");
    EXPECT_EQ(shown, shipped + 1) << "the add-ins in use";
    ASSERT_EQ(messages.Count(), 2u) << "the warning, then the question";
    EXPECT_NE(messages.Texts()[1].find("to the new file\n\"" + second + "\"?"), std::string::npos)
        << messages.Texts()[1];

    // Opened again with the second new file in use: read, and nothing more said.
    messages.Clear();
    EXPECT_EQ(addAndOk(2, {}).first, 0u);
    EXPECT_EQ(messages.Count(), 0u) << messages.Texts()[0];
    faults.StopFailing();
    EXPECT_EQ(countIn(second), shipped + 3);

    EndProgram();
    messages.Clear();
    ASSERT_NO_FATAL_FAILURE(StartFailing({}, 0));
    const std::string lastRun = ListsKeptMessage();
    ASSERT_FALSE(lastRun.empty());
    EXPECT_NE(lastRun.find("The add-in list could not be read from\n\"" + first +
                           "\"\nso the whole list in use, with the changes you saved after that, is in\n\"" +
                           second + "\"."),
              std::string::npos)
        << lastRun;
}

// The catalog and overlay lists are written at the exit when they changed: one that could not be
// read at the start keeps its file as it was, the user is asked about a new file beside it, and
// Yes keeps the changed list there. No is asked again whether to end without the change: here the
// user lets it go (Yes), and the program ends.
TEST_F(UserListLoadsTest, TheExitNeverWritesOverACatalogOrOverlayListNotRead) {
    for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        SCOPED_TRACE(answer == MsgAnswer::Yes ? "Yes" : "No");
        EmptyFolder(root);
        WriteLists();
        const std::string catalogs = UserCatalogListPath(), overlays = OverlayListPath();
        const std::string catalogBytes = Bytes(catalogs), overlayBytes = Bytes(overlays);
        ASSERT_NO_FATAL_FAILURE(StartFailing({catalogs, overlays}, EACCES));
        UserCatalogList.push_back({"Galaxies", "", folder + "/galaxies.cvd", 0, 9});
        Frame()->CatalogListChanged = true;
        OverlayList.push_back({"Lyra", folder + "/lyra.cvo", -1, -1});
        Frame()->OverlayListChanged = true;
        messages.Clear();
        for (int list = 0; list < 2; ++list) {
            messages.Answer(answer);
            if (answer == MsgAnswer::No) messages.Answer(MsgAnswer::Yes);
        }
        EndProgram();
        EXPECT_EQ(Bytes(catalogs), catalogBytes) << "the catalog list was written over";
        EXPECT_EQ(Bytes(overlays), overlayBytes) << "the overlay list was written over";
        EXPECT_EQ(ToldNotRead(messages, catalogs, EACCES), 1);
        EXPECT_EQ(ToldNotRead(messages, overlays, EACCES), 1);
        const std::string keptCatalogs = root + "/usercat (1).dat", keptOverlays = root + "/overlay (1).dat";
        if (answer == MsgAnswer::Yes) {
            EXPECT_EQ(PathsIn(keptCatalogs), std::set<std::string>{folder + "/galaxies.cvd"});
            EXPECT_EQ(PathsIn(keptOverlays), std::set<std::string>{folder + "/lyra.cvo"});
        } else {
            EXPECT_FALSE(fs::exists(keptCatalogs));
            EXPECT_FALSE(fs::exists(keptOverlays));
        }
        const std::vector<std::string> texts = messages.Texts();
        EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                                [](const std::string& text) {
                                    return text.find("If Corvex ends now, they are lost.") !=
                                           std::string::npos;
                                }),
                  answer == MsgAnswer::No ? 2 : 0);
    }
}

// A list file that this version cannot make sense of (a newer Corvex wrote it, or damage left text
// where its version should be) is said at every start as one or the other, with the name under
// which a change keeps it: the list is empty (the keys are the program's own), and the first change
// the user saves keeps the file as it was beside it, then replaces it; the next start says nothing.
TEST_F(UserListLoadsTest, AListOfANewerVersionOrDamagedIsReplacedOnceACopyIsKept) {
    WriteLists();
    const std::string keyboard = CShortcutTable::FilePath(), addIns = CAddInManager::FilePath();
    const std::string catalogs = UserCatalogListPath(), overlays = OverlayListPath();
    // Each file with its version field overwritten: by a newer version (2), or by text.
    const auto overwrite = [](const std::string& path, size_t at, const std::string& with) {
        std::string bytes = Bytes(path);
        ASSERT_GE(bytes.size(), at + with.size());
        bytes.replace(at, with.size(), with);
        WriteBytes(path, bytes);
    };
    overwrite(keyboard, 0, "KEYS");
    overwrite(addIns, 12, std::string("\x02\x00\x00\x00", 4));
    overwrite(catalogs, 0, "  ");
    overwrite(overlays, 0, "  ");
    const std::vector<std::string> files = {keyboard, catalogs, overlays, addIns};
    std::vector<std::string> before;
    for (const std::string& file : files)
        before.push_back(Bytes(file));
    const auto toldOf = [this](const std::string& file) {
        const std::string said = "\"" + file + "\"\nwas written by a newer version of Corvex, or is damaged.";
        const std::vector<std::string> texts = messages.Texts();
        return std::count_if(texts.begin(), texts.end(), [&](const std::string& t) {
            return t.find(said) != std::string::npos &&
                   t.find("first kept as\n\"" + file + ".old\"") != std::string::npos;
        });
    };

    ASSERT_NO_FATAL_FAILURE(StartFailing({}, 0));
    for (const std::string& file : files)
        EXPECT_EQ(toldOf(file), 1) << file;
    EXPECT_EQ(Frame()->Shortcuts.Entries(), DefaultShortcuts());
    EXPECT_EQ(Frame()->AddIns.Count(), 0);
    EXPECT_TRUE(UserCatalogList.empty());
    EXPECT_TRUE(OverlayList.empty());

    messages.Clear();
    WhenModalOf<CShortcutListDlg>([](CShortcutListDlg* dialog) { dialog->accept(); });
    Frame()->Shortcuts.RunDialog(Frame());
    WhenModalOf<CAddInListDlg>([](CAddInListDlg* dialog) {
        dialog->EditItem = [](AddInEntry& entry) {
            entry = {"Sky", "sky <radeg>"};
            return true;
        };
        dialog->OnAdd();
        dialog->accept();
    });
    Frame()->AddIns.Configure(Frame());
    // A second change of the run: the copy is made once.
    WhenModalOf<CShortcutListDlg>([](CShortcutListDlg* dialog) { dialog->accept(); });
    Frame()->Shortcuts.RunDialog(Frame());
    UserCatalogList.push_back({"Galaxies", "", folder + "/galaxies.cvd", 0, 9});
    Frame()->CatalogListChanged = true;
    OverlayList.push_back({"Lyra", folder + "/lyra.cvo", -1, -1});
    Frame()->OverlayListChanged = true;
    EndProgram();
    EXPECT_EQ(messages.Count(), 0u) << messages.Texts()[0];
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(Bytes(files[i] + ".old"), before[i]) << files[i] << " was not kept as it was";
        EXPECT_FALSE(fs::exists(files[i] + ".old.1")) << files[i];
    }
    CShortcutTable keys;
    EXPECT_TRUE(keys.LoadFrom(keyboard));
    EXPECT_EQ(keys.Entries(), DefaultShortcuts());
    CAddInManager tools;
    EXPECT_TRUE(tools.Load(addIns));
    EXPECT_EQ(tools.Count(), 1);
    EXPECT_EQ(PathsIn(catalogs), std::set<std::string>{folder + "/galaxies.cvd"});
    EXPECT_EQ(PathsIn(overlays), std::set<std::string>{folder + "/lyra.cvo"});

    messages.Clear();
    ASSERT_NO_FATAL_FAILURE(StartFailing({}, 0));
    for (const std::string& file : files)
        EXPECT_EQ(toldOf(file), 0) << file;
    EXPECT_EQ(Frame()->AddIns.Count(), 1);
}

// An overlay whose file cannot be read at the start (a disk not mounted, a read that failed) is left
// out of the list and the charts, said at the start with the other files the start could not read,
// in one message with the reasons, and stays in its place in the list's file when the list is next
// written. One whose file is not there at all (its folder is, the file is not) leaves the list
// without a word.
TEST_F(UserListLoadsTest, AnOverlayWhoseFileCannotBeReadStaysInTheList) {
    WriteBytes(folder + "/orion.cvo", "title Orion\n");
    WriteBytes(folder + "/lyra.cvo", "title Lyra\n");
    const std::string unmounted = "/media/nothing-mounted/taurus.cvo";
    const std::string gone = folder + "/gone.cvo";
    ASSERT_TRUE(WriteFileList(
        OverlayListPath(),
        {{folder + "/orion.cvo", 2, 5}, {unmounted, -1, -1}, {gone, 0, 9}, {folder + "/lyra.cvo", 0, 9}}));
    {
        CFileCallFaults faults(folder);
        faults.FailEvery("open", folder + "/orion.cvo", EIO);
        ASSERT_TRUE(Start());
    }
    ASSERT_EQ(OverlayList.size(), 1u);
    EXPECT_EQ(OverlayList[0].title, "Lyra");
    const std::string said =
        "These overlay files could not be read:\n\n\"" + folder + "/orion.cvo\"\nInput/output error\n\n\"" +
        unmounted +
        "\"\nIts folder\n\"/media/nothing-mounted\"\nis not there. Is the drive it is on connected?\n\nThey "
        "are left out of the Overlays list and the charts until Corvex can read them at a later start. The "
        "list keeps their places.";
    const auto told = [&] {
        const std::vector<MessageRequest>& all = messages.Messages();
        return std::count_if(all.begin(), all.end(), [&](const MessageRequest& m) {
            return m.text == said && m.icon == MsgIcon::Warning;
        });
    };
    EXPECT_EQ(told(), 1) << "the start did not say the overlays it could not read";
    const size_t count = messages.Count();
    OverlayList.push_back({"Cygnus", folder + "/cygnus.cvo", 1, 3});
    Frame()->OverlayListChanged = true;
    Frame()->OnTimer(CMainFrame::kSplashTimer);
    EndProgram();
    EXPECT_EQ(messages.Count(), count) << "said once, at the start";
    std::vector<FileListRecord> records;
    ASSERT_TRUE(ReadFileList(OverlayListPath(), records));
    std::vector<std::string> written;
    for (const FileListRecord& r : records)
        written.push_back(StrFormat("%s %d %d", r.path.c_str(), r.LevelLow, r.LevelHigh));
    EXPECT_EQ(written, (std::vector<std::string>{folder + "/orion.cvo 2 5", unmounted + " -1 -1",
                                                 folder + "/lyra.cvo 0 9", folder + "/cygnus.cvo 1 3"}));
}

// The find dialogs read their histories each time they open: a history that could not be read is
// said at that opening, with the reason, and the dialog's OK does not write over it.
TEST_F(UserListLoadsTest, AFindDialogsHistoryNotReadIsSaidAndNotWrittenOver) {
    const auto findDeepSky = [] {
        CFindDeepSkyDlg dialog;
        WhenModalOf<CFindDeepSkyDlg>([](CFindDeepSkyDlg* d) {
            d->NameBox()->setEditText("NGC 7000");
            d->accept();
        });
        dialog.exec();
    };
    const auto findStar = [] {
        CFindStarDlg dialog;
        WhenModalOf<CFindStarDlg>([](CFindStarDlg* d) {
            d->NameBox()->setEditText("ALP LYR");
            d->accept();
        });
        dialog.exec();
    };
    const struct {
        const char* file;
        std::function<void()> find;
    } dialogs[] = {{kDeepSkyHistoryFile, findDeepSky}, {kStarHistoryFile, findStar}};
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.file);
        const std::string path = CSearchHistory::FilePath(d.file);
        WriteBytes(path, "M 31\nVega\n");
        messages.Clear();
        {
            CFileCallFaults faults(root);
            faults.FailEvery("open", path, EACCES);
            d.find();
        }
        EXPECT_EQ(ToldNotRead(messages, path, EACCES), 1);
        EXPECT_EQ(Bytes(path), "M 31\nVega\n");
    }
}

// ---- Each list's load from a disk that fails at one call, and the save after it ----

class UserListLoadFaults : public ::testing::Test {
protected:
    void SetUp() override {
        root = UserFolder();
        fs::create_directories(root);
        ASSERT_EQ(fs::canonical(root).string(), root);
        EmptyFolder(root);
        BeginListFilesOfRun();
    }
    void Prepare() {
        EmptyFolder(root);
        UserCatalogList.clear();
        UnreadCatalogRecords.clear();
        OverlayList.clear();
        UnreadOverlayRecords.clear();
        CatalogListLoad = OverlayListLoad = FileLoad();
    }
    CMessageRecorder messages;
    std::string root;
};

// Each reader of a list the program keeps gives one answer for its load: the file read, none
// there, one that could not be read (its open or its read failing) with the system's reason, or
// one that a newer Corvex wrote.
TEST_F(UserListLoadFaults, EachReaderSaysHowItFoundItsFile) {
    const std::string file = root + "/list.dat";
    std::vector<FileListRecord> records;
    const struct {
        const char* name;
        std::string bytes;
        std::string newer;  // empty: the file has no version
        std::function<FileLoad()> load;
    } readers[] = {
        {"keyboard shortcuts", ShortcutFileBytes(kTwoShortcuts),
         ShortcutFileBytes(kTwoShortcuts).replace(0, 1, "\x02"),
         [&] {
             CShortcutTable table;
             table.LoadFrom(file);
             return table.LastLoad();
         }},
        {"add-ins", AddInFileBytes(kTwoAddIns), AddInFileBytes(kTwoAddIns).replace(12, 1, "\x02"),
         [&] {
             CAddInManager manager;
             manager.Load(file);
             return manager.LastLoad();
         }},
        {"search history", "M 31\n", "",
         [&] {
             CSearchHistory history;
             history.Load(file);
             return history.LastLoad();
         }},
        {"catalog or overlay list", std::string("\x01\x00\x00\x00\x00\x00", 6),
         std::string("\x02\x00\x00\x00\x00\x00", 6), [&] { return LoadFileList(file, records); }},
        {"overlay title", "title Orion\n", "",
         [&] {
             std::string title;
             return LoadOverlayTitle(file, title);
         }},
    };
    for (const auto& r : readers) {
        SCOPED_TRACE(r.name);
        const struct {
            const char* what;
            const char* failing;  // the call that fails, with error
            int error;
            FileLoadState state;
            int code;
        } cases[] = {
            {"read", nullptr, 0, FileLoadState::Read, 0},
            {"an open that fails", "open", EACCES, FileLoadState::Unreadable, EACCES},
            {"a read that fails", "read", EIO, FileLoadState::Unreadable, EIO},
            {"no file handles", "open", EMFILE, FileLoadState::Unreadable, EMFILE},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            WriteBytes(file, r.bytes);
            CFileCallFaults faults(root);
            if (c.failing) faults.FailEvery(c.failing, file, c.error);
            const FileLoad load = r.load();
            EXPECT_EQ(load.state, c.state);
            EXPECT_EQ(load.code, c.code);
            EXPECT_EQ(load.path, file);
        }
        fs::remove(file);
        EXPECT_EQ(r.load().state, FileLoadState::Missing) << "no file";
        if (r.newer.empty()) continue;
        WriteBytes(file, r.newer);
        EXPECT_EQ(r.load().state, FileLoadState::Newer);
    }
}

// The search toolbar's history, as the frame reads it and writes it at its close.
TEST_F(UserListLoadFaults, TheSearchHistory) {
    const std::string path = CSearchHistory::FilePath(kToolbarHistoryFile);
    std::unique_ptr<CSearchToolBar> bar;
    LoadUnderTest test;
    test.name = "search history";
    test.root = root;
    test.file = path;
    test.prepare = [&] {
        Prepare();
        bar.reset();
        WriteBytes(path, "M 31\nVega\n");
    };
    // The frame reads it, and the start says what it could not read.
    test.load = [&] {
        bar = std::make_unique<CSearchToolBar>("Misc");
        bar->LoadHistory();
        bar->History().ReportNotRead();
    };
    test.loadedWhole = [&] { return bar->History().Entries().size() == 2; };
    test.change = [&] { bar->AddToHistory("NGC 7000"); };
    test.save = [&] { bar->SaveHistory(); };
    test.saved = [&]() -> std::string {
        const std::string text = Bytes(path);
        return text == "NGC 7000\nM 31\nVega\n" ? std::string() : "the file holds \"" + text + "\"";
    };
    ExpectEveryLoadFaultKeepsTheFile(test, messages);
}

// The keyboard shortcuts, as the main frame reads them and the shortcut dialog's OK writes them.
TEST_F(UserListLoadFaults, TheKeyboardShortcuts) {
    const std::string path = CShortcutTable::FilePath();
    std::unique_ptr<CShortcutTable> table;
    const ShortcutEntry added{cmd::TViewNorth, 'N', 1, 0, 0};
    LoadUnderTest test;
    test.name = "keyboard shortcut list";
    test.root = root;
    test.file = path;
    test.prepare = [&] {
        Prepare();
        table.reset();
        WriteBytes(path, ShortcutFileBytes(kTwoShortcuts));
    };
    test.load = [&] {
        table = std::make_unique<CShortcutTable>();
        table->ReportNotRead();
    };
    test.loadedWhole = [&] { return table->Entries() == kTwoShortcuts; };
    test.change = [&] {
        std::vector<ShortcutEntry> entries = table->Entries();
        entries.push_back(added);
        table->SetEntries(entries);
    };
    test.save = [&] {
        WhenModalOf<CShortcutListDlg>([](CShortcutListDlg* dialog) {
            dialog->accept();
            // A change that no file took stays in the dialog.
            if (dialog->isVisible()) dialog->reject();
        });
        table->RunDialog(nullptr);
    };
    test.saved = [&]() -> std::string {
        CShortcutTable reread;
        std::vector<ShortcutEntry> expected = kTwoShortcuts;
        expected.push_back(added);
        if (!reread.LoadFrom(path)) return "the file does not read";
        return reread.Entries() == expected
                   ? std::string()
                   : "the file holds " + std::to_string(reread.Entries().size()) + " other shortcuts";
    };
    ExpectEveryLoadFaultKeepsTheFile(test, messages);
}

// The add-ins, as the main frame reads them and the add-in dialog's OK writes them.
TEST_F(UserListLoadFaults, TheAddIns) {
    const std::string path = CAddInManager::FilePath();
    std::unique_ptr<CAddInManager> manager;
    LoadUnderTest test;
    test.name = "add-in list";
    test.root = root;
    test.file = path;
    test.prepare = [&] {
        Prepare();
        manager.reset();
        WriteBytes(path, AddInFileBytes(kTwoAddIns));
    };
    test.load = [&] {
        manager = std::make_unique<CAddInManager>();
        manager->Load();
        manager->ReportNotRead();
    };
    test.loadedWhole = [&] { return manager->Count() == 2; };
    test.change = [&] {
        std::vector<AddInEntry> entries = manager->Entries();
        entries.push_back({"Sky", "sky <radeg>"});
        manager->SetEntries(entries);
    };
    test.save = [&] {
        WhenModalOf<CAddInListDlg>([](CAddInListDlg* dialog) {
            dialog->accept();
            // A change that no file took stays in the dialog.
            if (dialog->isVisible()) dialog->reject();
        });
        manager->Configure(nullptr);
    };
    test.saved = [&]() -> std::string {
        CAddInManager reread;
        if (!reread.Load(path)) return "the file does not read";
        std::vector<std::string> texts;
        for (const AddInEntry& entry : reread.Entries())
            texts.push_back(entry.MenuText);
        return texts == std::vector<std::string>{"Viewer", "Atlas", "Sky"}
                   ? std::string()
                   : "the file holds " + std::to_string(texts.size()) + " other add-ins";
    };
    ExpectEveryLoadFaultKeepsTheFile(test, messages);
}

// The user data catalog list, as the main frame reads it and writes it at its close when it changed.
TEST_F(UserListLoadFaults, TheCatalogList) {
    const std::string path = UserCatalogListPath();
    const std::set<std::string> old = {"/cat/doubles.cvd", "/cat/variables.cvd"};
    LoadUnderTest test;
    test.name = "list of user data catalogs";
    test.root = root;
    test.file = path;
    test.prepare = [&] {
        Prepare();
        ASSERT_TRUE(WriteFileList(path, {{"/cat/doubles.cvd", 1, 4}, {"/cat/variables.cvd", -1, -1}}));
    };
    test.load = [&] {
        LoadCatalogListFile([](const std::string& file, std::string& name, std::string& notes) {
            name = file;
            notes.clear();
            return true;
        });
        ReportListsNotRead();
    };
    test.loadedWhole = [&] { return UserCatalogList.size() == 2; };
    test.change = [&] { UserCatalogList.push_back({"Galaxies", "", "/cat/galaxies.cvd", 0, 9}); };
    test.save = [&] { SaveCatalogListFile(); };
    test.saved = [&]() -> std::string {
        std::set<std::string> expected = old;
        expected.insert("/cat/galaxies.cvd");
        const std::set<std::string> paths = PathsIn(path);
        return paths == expected ? std::string() : "the file holds " + Listed(paths);
    };
    ExpectEveryLoadFaultKeepsTheFile(test, messages);
}

// The overlay list, as the main frame reads it (the list, then the title of each overlay from its
// own file) and writes it at its close when it changed.
TEST_F(UserListLoadFaults, TheOverlayList) {
    const std::string path = OverlayListPath();
    const std::string orion = root + "/orion.cvo", lyra = root + "/lyra.cvo";
    LoadUnderTest test;
    test.name = "list of overlay files";
    test.root = root;
    test.file = path;
    test.prepare = [&] {
        Prepare();
        WriteBytes(orion, "title Orion\n");
        WriteBytes(lyra, "; the Lyre\ntitle Lyra\n");
        ASSERT_TRUE(WriteFileList(path, {{orion, 2, 5}, {lyra, -1, -1}}));
    };
    test.load = [&] {
        LoadOverlayListFile();
        ReportListsNotRead();
    };
    // An overlay whose file could not be read is left out of the list, and kept for the file.
    test.loadedWhole = [&] { return OverlayList.size() + UnreadOverlayRecords.size() == 2; };
    test.change = [&] { OverlayList.push_back({"Cygnus", "/overlays/cygnus.cvo", 1, 3}); };
    test.save = [&] { SaveOverlayListFile(); };
    test.saved = [&]() -> std::string {
        const std::set<std::string> expected = {orion, lyra, "/overlays/cygnus.cvo"};
        const std::set<std::string> paths = PathsIn(path);
        return paths == expected ? std::string() : "the file holds " + Listed(paths);
    };
    ExpectEveryLoadFaultKeepsTheFile(test, messages);
}

// The records of a list file in order, each as "name low high" (name: the path less root's).
std::vector<std::string> RecordsIn(const std::string& listFile, const std::string& root) {
    std::vector<FileListRecord> records;
    if (!ReadFileList(listFile, records)) return {"<not a list>"};
    std::vector<std::string> written;
    for (const FileListRecord& r : records) {
        const std::string name = r.path.rfind(root + "/", 0) == 0 ? r.path.substr(root.size() + 1) : r.path;
        written.push_back(StrFormat("%s %d %d", name.c_str(), r.LevelLow, r.LevelHigh));
    }
    return written;
}

// The overlays the start could not read go back to the list's file each in its place, after the
// record before it as far as the user kept that one, whatever the user did to the list meanwhile;
// an overlay whose file is gone (its folder is there) leaves the file, while one whose folder is
// missing (a drive not mounted) is kept.
TEST_F(UserListLoadFaults, OverlaysLeftOutKeepTheirPlacesInTheFile) {
    const std::string path = OverlayListPath();
    const struct {
        const char* name;
        std::function<void()> edit;  // on the list as read: Orion, Cepheus
        std::vector<std::string> written;
    } cases[] = {
        {"an overlay added",
         [&] {
             OverlayList.push_back({"Draco", root + "/draco.cvo", 0, 9});
         },
         {"orion.cvo 2 5", "lyra.cvo 1 3", "usb/cygnus.cvo -1 -1", "cepheus.cvo 4 6", "draco.cvo 0 9"}},
        {"the overlay before them removed",
         [&] { OverlayList.erase(OverlayList.begin()); },
         {"lyra.cvo 1 3", "usb/cygnus.cvo -1 -1", "cepheus.cvo 4 6"}},
        {"the list in another order",
         [&] { std::swap(OverlayList[0], OverlayList[1]); },
         {"cepheus.cvo 4 6", "orion.cvo 2 5", "lyra.cvo 1 3", "usb/cygnus.cvo -1 -1"}},
        {"one of them named again by the user",
         [&] {
             OverlayList.push_back({"Lyra", root + "/lyra.cvo", 7, 8});
         },
         {"orion.cvo 2 5", "cepheus.cvo 4 6", "lyra.cvo 7 8", "usb/cygnus.cvo -1 -1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare();
        WriteBytes(root + "/orion.cvo", "title Orion\n");
        WriteBytes(root + "/lyra.cvo", "title Lyra\n");
        WriteBytes(root + "/cepheus.cvo", "title Cepheus\n");
        ASSERT_TRUE(WriteFileList(path, {{root + "/orion.cvo", 2, 5},
                                         {root + "/lyra.cvo", 1, 3},
                                         {root + "/gone.cvo", 0, 9},
                                         {root + "/usb/cygnus.cvo", -1, -1},
                                         {root + "/cepheus.cvo", 4, 6}}));
        {
            CFileCallFaults faults(root);
            faults.FailEvery("open", root + "/lyra.cvo", EACCES);
            LoadOverlayListFile();
        }
        ASSERT_EQ(OverlayList.size(), 2u);
        c.edit();
        ASSERT_TRUE(SaveOverlayListFile());
        EXPECT_EQ(RecordsIn(path, root), c.written);
    }
}

// One overlay that the start could not read is said alone, as the start says every file it could
// not read: its name and the system's reason.
TEST_F(UserListLoadFaults, AnOverlayNotReadIsSaidWithItsReason) {
    Prepare();
    WriteBytes(root + "/orion.cvo", "title Orion\n");
    WriteBytes(root + "/lyra.cvo", "title Lyra\n");
    ASSERT_TRUE(WriteFileList(OverlayListPath(), {{root + "/orion.cvo", 2, 5}, {root + "/lyra.cvo", 1, 3}}));
    {
        CFileCallFaults faults(root);
        faults.FailEvery("open", root + "/lyra.cvo", EIO);
        LoadOverlayListFile();
    }
    ReportListsNotRead();
    ReportOverlaysNotRead();
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "The overlay file\n\"" + root +
                  "/lyra.cvo\"\ncould not be read:\nInput/output error\n\nIt is left out of "
                  "the Overlays list and the charts until Corvex can read it at a later "
                  "start. The list keeps its place.");
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Warning);
}

// A data catalog whose header does not read is left out of the list without a word, as ever, and
// goes back to the list's file in its place.
TEST_F(UserListLoadFaults, CataloguesLeftOutKeepTheirPlacesInTheFile) {
    Prepare();
    const std::string path = UserCatalogListPath();
    ASSERT_TRUE(WriteFileList(path, {{"/cat/a.cvd", 0, 9}, {"/cat/b.cvd", 1, 4}, {"/cat/c.cvd", 2, 5}}));
    LoadCatalogListFile([](const std::string& file, std::string& name, std::string& notes) {
        name = file;
        notes.clear();
        return file != "/cat/b.cvd";
    });
    ReportListsNotRead();
    EXPECT_EQ(messages.Count(), 0u);
    ASSERT_EQ(UserCatalogList.size(), 2u);
    UserCatalogList.erase(UserCatalogList.begin());
    UserCatalogList.push_back({"D", "", "/cat/d.cvd", 3, 6});
    ASSERT_TRUE(SaveCatalogListFile());
    EXPECT_EQ(RecordsIn(path, root),
              (std::vector<std::string>{"/cat/b.cvd 1 4", "/cat/c.cvd 2 5", "/cat/d.cvd 3 6"}));
}

// ---- Two copies of the program on one profile ----

// The keyboard shortcuts and the add-ins as a test of two copies meets them: the list read at the
// start (Make), its dialog run with an act while it is open (Open), the i-th entry a test adds
// there (Add), and the list as the test compares it (Names: one text an entry).
struct ShortcutCopies {
    using Owner = CShortcutTable;
    using Dialog = CShortcutListDlg;
    static std::string File() { return CShortcutTable::FilePath(); }
    static std::string StartBytes() { return ShortcutFileBytes(kTwoShortcuts); }
    static std::unique_ptr<Owner> Make() { return std::make_unique<CShortcutTable>(); }
    static void Open(Owner& owner, const std::function<void(Dialog*)>& act) {
        WhenModalOf<Dialog>([act](Dialog* dialog) {
            act(dialog);
            if (dialog->isVisible()) dialog->reject();
        });
        owner.RunDialog(nullptr);
    }
    // Ctrl+Alt+1, Ctrl+Alt+2, ...: keys no list of the test binds yet.
    static ShortcutEntry Entry(int i) { return {cmd::TViewNorth + i, '1' + i, 1, 1, 0}; }
    static void Add(Dialog* dialog, int i) {
        dialog->AssignShortcut = [i](ShortcutEntry& e, bool) {
            e = Entry(i);
            return true;
        };
        dialog->OnAdd();
    }
    // Deletes entry i, answering Yes.
    static void Remove(Dialog* dialog, int i, CMessageRecorder& messages) {
        const std::vector<ShortcutEntry>& entries = dialog->Entries();
        const auto at = std::find(entries.begin(), entries.end(), Entry(i)) - entries.begin();
        const std::vector<int> rows = dialog->RowOrder();
        const auto row = std::find(rows.begin(), rows.end(), static_cast<int>(at)) - rows.begin();
        ASSERT_LT(row, static_cast<ptrdiff_t>(rows.size()));
        dialog->List()->clearSelection();
        dialog->List()->topLevelItem(static_cast<int>(row))->setSelected(true);
        messages.Answer(MsgAnswer::Yes);
        dialog->OnDelete();
    }
    static std::vector<std::string> Names(const std::vector<ShortcutEntry>& entries) {
        std::vector<std::string> names;
        for (const ShortcutEntry& e : entries)
            names.push_back(ShortcutText(e) + " " + std::to_string(e.command));
        return names;
    }
    static std::vector<std::string> InFile() {
        CShortcutTable file;
        return file.LoadFrom(File()) ? Names(file.Entries()) : std::vector<std::string>{"<not read>"};
    }
};

struct AddInCopies {
    using Owner = CAddInManager;
    using Dialog = CAddInListDlg;
    static std::string File() { return CAddInManager::FilePath(); }
    static std::string StartBytes() { return AddInFileBytes(kTwoAddIns); }
    static std::unique_ptr<Owner> Make() {
        auto owner = std::make_unique<CAddInManager>();
        owner->Load();
        return owner;
    }
    static void Open(Owner& owner, const std::function<void(Dialog*)>& act) {
        WhenModalOf<Dialog>([act](Dialog* dialog) {
            act(dialog);
            if (dialog->isVisible()) dialog->reject();
        });
        owner.Configure(nullptr);
    }
    static AddInEntry Entry(int i) {
        return {"Tool " + std::to_string(i), "tool" + std::to_string(i) + " <radeg>"};
    }
    static void Add(Dialog* dialog, int i) {
        dialog->EditItem = [i](AddInEntry& e) {
            e = Entry(i);
            return true;
        };
        dialog->OnAdd();
    }
    static void Remove(Dialog* dialog, int i, CMessageRecorder& messages) {
        const std::vector<AddInEntry>& entries = dialog->Entries();
        const auto row = std::find_if(entries.begin(), entries.end(),
                                      [i](const AddInEntry& e) { return e.MenuText == Entry(i).MenuText; }) -
                         entries.begin();
        ASSERT_LT(row, static_cast<ptrdiff_t>(entries.size()));
        dialog->List()->setCurrentRow(static_cast<int>(row));
        messages.Answer(MsgAnswer::Yes);
        dialog->OnDelete();
    }
    static std::vector<std::string> Names(const std::vector<AddInEntry>& entries) {
        std::vector<std::string> names;
        for (const AddInEntry& e : entries)
            names.push_back(e.MenuText + " " + e.Command);
        return names;
    }
    static std::vector<std::string> InFile() {
        CAddInManager file;
        return file.Load(File()) ? Names(file.Entries()) : std::vector<std::string>{"<not read>"};
    }
};

template <class Copies>
class TwoCopiesOfAList : public ::testing::Test {
protected:
    void SetUp() override {
        root = UserFolder();
        fs::create_directories(root);
        EmptyFolder(root);
        BeginListFilesOfRun();
        WriteBytes(Copies::File(), Copies::StartBytes());
    }
    CMessageRecorder messages;
    std::string root;
};

struct OwnedListNames {
    template <class Copies>
    static std::string GetName(int) {
        return std::is_same_v<Copies, ShortcutCopies> ? "KeyboardShortcuts" : "AddIns";
    }
};
using OwnedLists = ::testing::Types<ShortcutCopies, AddInCopies>;
TYPED_TEST_SUITE(TwoCopiesOfAList, OwnedLists, OwnedListNames);

// Two copies of the program on one profile, each with the search toolbar's history as it read it
// at its start. Each searches (the second also for a name of the history again, in other letters)
// and closes, writing its history: the file keeps the names both copies searched for, the last
// copy's on top, each name once, and nothing is said or kept beside it.
TEST_F(UserListLoadFaults, TwoCopiesThatEachSearchAndExitKeepBothCopiesSearches) {
    const std::string path = CSearchHistory::FilePath(kToolbarHistoryFile);
    WriteBytes(path, "M 31\nVega\n");
    CSearchToolBar first("Misc"), second("Misc");
    first.LoadHistory();
    second.LoadHistory();
    first.AddToHistory("NGC 7000");
    first.AddToHistory("M 42");
    second.AddToHistory("Albireo");
    second.AddToHistory("VEGA");
    EXPECT_TRUE(first.SaveHistory());
    EXPECT_TRUE(second.SaveHistory());
    EXPECT_EQ(Bytes(path), "VEGA\nAlbireo\nM 42\nNGC 7000\nM 31\n");
    EXPECT_EQ(messages.Count(), 0u) << messages.Texts()[0];
    for (const auto& entry : fs::directory_iterator(root))
        EXPECT_EQ(entry.path().filename().string().find(" (1)"), std::string::npos)
            << entry.path() << ": nothing is kept beside the file";
}

// Two copies of the program on one profile, each holding the list from its start. The second
// saves a new entry; the first then opens the dialog and presses OK without a change: the new entry
// is in the dialog and stays in the file. With the first copy's dialog open, the second adds an
// entry and presses OK, then the first adds one and presses OK: the file and the first copy keep
// both, and nothing is said. The first copy alone, changing the list again (the other copy's
// entry deleted, one more added), merges nothing and says nothing.
TYPED_TEST(TwoCopiesOfAList, EachCopyKeepsWhatTheOtherSaved) {
    using Copies = TypeParam;
    using Dialog = typename Copies::Dialog;
    const std::unique_ptr<typename Copies::Owner> first = Copies::Make(), second = Copies::Make();
    std::vector<std::string> expected = Copies::InFile();
    ASSERT_EQ(expected.size(), 2u);
    const auto addAndOk = [](int i) {
        return [i](Dialog* dialog) {
            Copies::Add(dialog, i);
            dialog->accept();
        };
    };

    const auto name = [](int i) { return Copies::Names({Copies::Entry(i)}).front(); };

    Copies::Open(*second, addAndOk(0));
    std::vector<std::string> shown;
    Copies::Open(*first, [&](Dialog* dialog) {
        shown = Copies::Names(dialog->Entries());
        dialog->accept();
    });
    expected.push_back(name(0));
    EXPECT_EQ(shown, expected) << "the dialog starts from the file as it is";
    EXPECT_EQ(Copies::InFile(), expected);

    Copies::Open(*first, [&](Dialog* dialog) {
        Copies::Open(*second, addAndOk(1));
        addAndOk(2)(dialog);
    });
    expected.push_back(name(2));
    expected.push_back(name(1));
    EXPECT_EQ(Copies::InFile(), expected);
    EXPECT_EQ(Copies::Names(first->Entries()), expected) << "the list the first copy holds";
    EXPECT_EQ(this->messages.Count(), 0u) << this->messages.Texts()[0];

    Copies::Open(*first, [&](Dialog* dialog) {
        Copies::Remove(dialog, 1, this->messages);
        this->messages.Clear();  // the question before the delete
        addAndOk(3)(dialog);
    });
    expected.pop_back();
    expected.push_back(name(3));
    EXPECT_EQ(Copies::InFile(), expected);
    EXPECT_EQ(Copies::Names(first->Entries()), expected);
    EXPECT_EQ(this->messages.Count(), 0u) << this->messages.Texts()[0];
    for (const auto& entry : fs::directory_iterator(this->root))
        EXPECT_EQ(entry.path().filename().string().find(" (1)"), std::string::npos)
            << entry.path() << ": nothing is kept beside the file";
}

}  // namespace
