// A changed target list whose file may not be written, at the program's close: the file made
// read-only, a link to such a file, a folder that takes no new file. The close asks whether to try
// again, to save to another file or to keep Corvex open, and that question says why the write
// failed, naming the file or the folder that refused it (for a link, the file it names): the
// failure is said once, never first in a box of its own.
//
// The refusals come from the test's disk that fails on cue (FileCallFaults), as a permission fails
// them, also for a test run as root.
#include "FileCallFaults.h"
#include "LeBytes.h"
#include "MessageRecorder.h"
#include "Profile.h"
#include "TargetList.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace {

namespace fs = std::filesystem;

// No file dialog is answered: Save As is cancelled.
class NoDialogs : public CTargetListHost {
public:
    bool ChooseSaveFile(const TargetListFileRequest&, std::string&) override { return false; }
    bool ChooseOpenFile(const TargetListFileRequest&, QWidget*, std::string&) override { return false; }
    void TargetListChanged() override {}
};

const std::string kSpring = "Spring\r\nM 65                               1 0    0 00 00\r\n";

std::string Text(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void WriteText(const std::string& path, const std::string& text) {
    WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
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

struct RefusedWrite {
    const char* name;
    // Makes the list's files in the folder and returns the list's file (its name in the folder).
    std::function<std::string(const std::string& folder)> prepare;
    // What refuses the write, once the list is read and changed.
    std::function<void(CFileCallFaults& disk, const std::string& folder)> refuse;
    // What the question says of it.
    std::function<std::string(const std::string& folder)> said;
};

void PrintTo(const RefusedWrite& c, std::ostream* out) {
    *out << c.name;
}

// A folder that takes no new file refuses the lock file and the new file that was to take the
// list's place.
void NoNewFileIn(CFileCallFaults& disk, const std::string& folder, const std::string& name) {
    disk.FailEvery("open", folder + "/" + name + ".lock", EACCES);
    disk.FailEvery("open", folder + "/." + name + ".XXXXXX", EACCES);
}

const RefusedWrite kRefusals[] = {
    {"a_read_only_file",
     [](const std::string& folder) {
         WriteText(folder + "/Spring.tgl", kSpring);
         return std::string("Spring.tgl");
     },
     [](CFileCallFaults& disk, const std::string& folder) {
         disk.FailEvery("access", folder + "/Spring.tgl", EACCES);
     },
     [](const std::string& folder) {
         return "Unable to write file\n\"" + folder + "/Spring.tgl\"\nPermission denied";
     }},
    {"a_link_to_a_read_only_file",
     [](const std::string& folder) {
         fs::create_directories(folder + "/shelf");
         WriteText(folder + "/shelf/Spring.tgl", kSpring);
         fs::create_symlink("shelf/Spring.tgl", folder + "/Spring.tgl");
         return std::string("Spring.tgl");
     },
     [](CFileCallFaults& disk, const std::string& folder) {
         disk.FailEvery("access", folder + "/shelf/Spring.tgl", EACCES);
     },
     // The file that refused is the one the link names.
     [](const std::string& folder) {
         return "Unable to write file\n\"" + folder + "/shelf/Spring.tgl\"\nPermission denied";
     }},
    {"a_folder_that_takes_no_new_file",
     [](const std::string& folder) {
         WriteText(folder + "/Spring.tgl", kSpring);
         return std::string("Spring.tgl");
     },
     [](CFileCallFaults& disk, const std::string& folder) { NoNewFileIn(disk, folder, "Spring.tgl"); },
     // The file is there: what could not be made is a new file in its folder.
     [](const std::string& folder) {
         return "Unable to create a new file in the folder\n\"" + folder +
                "\"\nto save \"Spring.tgl\"\nPermission denied";
     }},
    {"a_new_list_in_a_folder_that_takes_no_new_file", [](const std::string&) { return std::string(); },
     [](CFileCallFaults& disk, const std::string& folder) { NoNewFileIn(disk, folder, "Untitled.tgl"); },
     [](const std::string& folder) {
         return "Unable to create file\n\"" + folder + "/Untitled.tgl\"\nPermission denied";
     }},
};

class TargetListRefusedAtClose : public ::testing::TestWithParam<RefusedWrite> {};

// The list is read, a target added; at the close the write is refused. The user answers Retry, which
// fails again, then Cancel: two questions, each saying the failure, and no other box; Corvex stays
// open with the change, and the file is as it was.
TEST_P(TargetListRefusedAtClose, TheFailureIsSaidOnceInTheQuestion) {
    const RefusedWrite& c = GetParam();
    const std::string folder = fs::canonical(EmptyTargetFolder()).string();
    ASSERT_EQ(folder + "/", CTargetList::TargetFolder());
    const std::string file = c.prepare(folder);
    if (!file.empty()) WriteProfileString("TargetList", "Path", file);

    NoDialogs dialogs;
    CTargetList list;
    list.SetHost(&dialogs);
    list.LoadSettings();
    ASSERT_TRUE(list.Add("M 13", 4, false, true));
    ASSERT_TRUE(list.IsModified());
    const std::string before = file.empty() ? std::string() : Text(folder + "/" + file);

    CMessageRecorder messages;
    messages.Answer(MsgAnswer::Retry);
    messages.Answer(MsgAnswer::Cancel);
    bool closed = true;
    {
        CFileCallFaults disk(folder);
        c.refuse(disk, folder);
        closed = list.OnAppClose();
    }

    EXPECT_FALSE(closed) << "Cancel keeps Corvex open";
    EXPECT_TRUE(list.IsModified());
    const std::string question = "The target list could not be saved:\n" + c.said(folder) +
                                 "\nYour changes are still in Corvex.\n\nRetry: try the same file again.\n"
                                 "Save As: choose another file.\nCancel: keep Corvex open.";
    ASSERT_EQ(messages.Count(), 2u) << "the failure was said besides the question";
    for (const MessageRequest& asked : messages.Messages()) {
        EXPECT_EQ(asked.buttons, MsgButtons::RetrySaveAsCancel);
        EXPECT_EQ(asked.text, question);
    }
    if (!file.empty()) EXPECT_EQ(Text(folder + "/" + file), before);
}

INSTANTIATE_TEST_SUITE_P(Refusals, TargetListRefusedAtClose, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
