// A changed target list whose file may not be written, at the program's close: the file made
// read-only, a link to such a file, a folder that takes no new file. The close asks whether to save
// to a new file beside it (where its folder takes one; else to try again), to save to another file
// or to keep Corvex open, and that question says why the write failed, naming the file or the
// folder that refused it (for a link, the file it names): the failure is said once, never first in
// a box of its own.
//
// The refusals come from the test's disk that fails on cue (FileCallFaults), as a permission fails
// them, also for a test run as root.
#include "FileCallFaults.h"
#include "KeptWork.h"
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
#include <vector>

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
    // The new file beside the list's file that the question offers in place of a retry (its name
    // in the folder); empty where the folder takes no new file.
    std::string offered;
};

void PrintTo(const RefusedWrite& c, std::ostream* out) {
    *out << c.name;
}

// A folder that takes no new file refuses the lock file, the new file that was to take the
// list's place, and a new file beside the list ("Spring (1).tgl").
void NoNewFileIn(CFileCallFaults& disk, const std::string& folder, const std::string& name) {
    disk.FailEvery("open", folder + "/" + name + ".lock", EACCES);
    disk.FailEvery("open", folder + "/." + name + ".XXXXXX", EACCES);
    const fs::path file(name);
    disk.FailEvery("open", folder + "/" + file.stem().string() + " (1)" + file.extension().string(), EACCES);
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
     },
     "Spring (1).tgl"},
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
     },
     // Beside the link, the list's own file, as the program's other lists put it.
     "Spring (1).tgl"},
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
     },
     ""},
    {"a_new_list_in_a_folder_that_takes_no_new_file", [](const std::string&) { return std::string(); },
     [](CFileCallFaults& disk, const std::string& folder) { NoNewFileIn(disk, folder, "Untitled.tgl"); },
     [](const std::string& folder) {
         return "Unable to create file\n\"" + folder + "/Untitled.tgl\"\nPermission denied";
     },
     ""},
};

class TargetListRefusedAtClose : public ::testing::TestWithParam<RefusedWrite> {};

// The question at the close: what it says first (the failure), then what it offers.
std::string CloseQuestion(const std::string& head, const std::string& offer) {
    return head + "\nYour changes are still in Corvex.\n\n" +
           (offer.empty() ? std::string("Retry: try the same file again.\n") : offer) +
           "Save As: choose another file.\nCancel: keep Corvex open.";
}

// The list is read, a target added; at the close the write is refused. The user answers Retry
// (where no new file is offered), which fails again, then Cancel; where a new file is offered,
// Save As, whose file dialog is cancelled, then Cancel. Each question says the failure once (Retry
// met it anew), with no other box; Corvex stays open with the change; the file is as it was, and the
// new file offered is not left behind.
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
    messages.Answer(c.offered.empty() ? MsgAnswer::Retry : MsgAnswer::SaveAs);
    messages.Answer(MsgAnswer::Cancel);
    bool closed = true;
    {
        CFileCallFaults disk(folder);
        c.refuse(disk, folder);
        closed = list.OnAppClose();
    }

    EXPECT_FALSE(closed) << "Cancel keeps Corvex open";
    EXPECT_TRUE(list.IsModified());
    const std::string failure = "The target list could not be saved:\n" + c.said(folder);
    const std::string offer =
        c.offered.empty()
            ? std::string()
            : "Save to New File: save the target list as you changed it to the new file\n\"" + folder + "/" +
                  c.offered +
                  "\".\n(Corvex keeps the target list there until it ends. At its next start it reads\n\"" +
                  folder + "/" + file + "\"\nagain, and tells you where the new file is.)\n";
    const MsgButtons buttons =
        c.offered.empty() ? MsgButtons::RetrySaveAsCancel : MsgButtons::NewFileSaveAsCancel;
    ASSERT_EQ(messages.Count(), 2u) << "the failure was said besides the question";
    EXPECT_EQ(messages.Messages()[0].text, CloseQuestion(failure, offer));
    // Save As took the file dialog, which met no failure; a retry met the failure anew.
    EXPECT_EQ(messages.Messages()[1].text,
              CloseQuestion(c.offered.empty()
                                ? failure
                                : "The target list could not be saved to\n\"" + folder + "/" + file + "\".",
                            offer));
    for (const MessageRequest& asked : messages.Messages())
        EXPECT_EQ(asked.buttons, buttons);
    if (!file.empty()) {
        EXPECT_EQ(Text(folder + "/" + file), before);
    }
    if (!c.offered.empty()) {
        EXPECT_FALSE(fs::exists(folder + "/" + c.offered)) << "the new file was left behind";
    }
}

INSTANTIATE_TEST_SUITE_P(Refusals, TargetListRefusedAtClose, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The entries of the profile's record of work kept elsewhere whose own file is original.
std::vector<KeptElsewhere> KeptFrom(const std::string& original) {
    std::vector<KeptElsewhere> kept = WorkKeptElsewhere();
    std::erase_if(kept, [&original](const KeptElsewhere& k) { return k.original != original; });
    return kept;
}

}  // namespace

// Summer.tgl may not be written (owned by another user), a target was added; at the close the user
// takes the new file the question offers: "Summer (1).tgl" holds the list, Summer.tgl is as it was
// and stays the list's own (the next start reads it, and says where the changes are), and the
// list's later saves of the run go to the new file without a question.
TEST(TargetListRefusedAtClose, TheNewFileBesideItTakesTheListForTheRestOfTheRun) {
    const std::string folder = fs::canonical(EmptyTargetFolder()).string();
    const std::string own = folder + "/Summer.tgl";
    const std::string beside = folder + "/Summer (1).tgl";
    const std::string summer = "Summer\r\n" + CTargetList::FormatLine({"M 13", 4, 0, 0, 0, false}) + "\r\n";
    WriteText(own, summer);
    WriteProfileString("TargetList", "Path", "Summer.tgl");

    NoDialogs dialogs;
    CTargetList list;
    list.SetHost(&dialogs);
    list.LoadSettings();
    ASSERT_TRUE(list.Add("M 92", 4, false, true));

    CMessageRecorder messages;
    messages.Answer(MsgAnswer::NewFile);
    bool closed = false;
    {
        CFileCallFaults disk(folder);
        disk.FailEvery("access", own, EACCES);
        closed = list.OnAppClose();

        ASSERT_EQ(messages.Count(), 1u) << ::testing::PrintToString(messages.Texts());
        const MessageRequest& asked = messages.Messages()[0];
        EXPECT_EQ(asked.buttons, MsgButtons::NewFileSaveAsCancel);
        EXPECT_EQ(asked.defaultAnswer, MsgAnswer::NewFile);
        EXPECT_NE(asked.text.find("the new file\n\"" + beside + "\""), std::string::npos) << asked.text;
        EXPECT_TRUE(closed);
        EXPECT_FALSE(list.IsModified());
        const std::string withM92 = summer + CTargetList::FormatLine({"M 92", 4, 0, 0, 0, false}) + "\r\n";
        EXPECT_EQ(Text(beside), withM92);
        EXPECT_EQ(Text(own), summer);
        EXPECT_EQ(GetProfileString("TargetList", "Path", ""), "Summer.tgl");
        const std::vector<KeptElsewhere> kept = KeptFrom(own);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].kind, "target list");
        EXPECT_EQ(kept[0].kept, beside);
        EXPECT_TRUE(kept[0].chosen);
        ForgetWorkKeptElsewhere(kept);

        // Summer.tgl still refuses; the list goes where it went.
        ASSERT_TRUE(list.Add("M 5", 4, false, true));
        EXPECT_TRUE(list.Save(true));
        EXPECT_EQ(Text(beside), withM92 + CTargetList::FormatLine({"M 5", 4, 0, 0, 0, false}) + "\r\n");
        EXPECT_EQ(Text(own), summer);
        EXPECT_EQ(messages.Count(), 1u) << ::testing::PrintToString(messages.Texts());
    }
    AppProfile().DeleteSection("TargetList");
}
