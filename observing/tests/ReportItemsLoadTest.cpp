// Stored report item sets (.rep) that cannot be read: the options dialog says why and keeps the
// items it shows, and its save never writes over a set it could not read. The failing calls come
// from the test's disk that fails on cue (FileCallFaults).
#include "FileCallFaults.h"
#include "LeBytes.h"
#include "LoadFaults.h"
#include "MessageRecorder.h"
#include "ReportItems.h"
#include "ReportOptionsDlg.h"
#include "TestEnvironment.h"
#include "Utility.h"

#include <QComboBox>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The user's folder of target sets, emptied, without the '/' at its end.
std::string EmptySetFolder(ReportKind kind) {
    std::string folder = ReportSetFolder(kind);
    for (const auto& entry : fs::directory_iterator(folder))
        fs::remove_all(entry.path());
    folder.pop_back();
    return folder;
}

void AddAvailable(CReportOptionsDlg& dlg, int row) {
    dlg.Available()->setCurrentItem(dlg.Available()->topLevelItem(row));
    dlg.Available()->topLevelItem(row)->setSelected(true);
    dlg.OnAdd();
}

unsigned ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

const std::vector<uint8_t> kEvening = LeBytes().i16(0).i16(5).i16(11).data;

struct SetLoad {
    const char* name;
    bool present;      // the user's file is there
    const char* call;  // the call on it that fails; null: none
    int error;
    const char* said;  // the message's end; empty: nothing said
};

void PrintTo(const SetLoad& c, std::ostream* out) {
    *out << c.name;
}

class ReportSetLoad : public ::testing::TestWithParam<SetLoad> {};

// Choosing a stored set: read, there is none, or it cannot be read (the file, or the look at it).
// A set that was not read is said with the system's reason, and the items shown stay as they were.
TEST_P(ReportSetLoad, ASetThatWasNotReadIsSaidAndTheItemsShownStay) {
    const SetLoad& c = GetParam();
    const std::string folder = EmptySetFolder(ReportKind::Targets);
    const std::string path = folder + "/Evening.rep";
    if (c.present) WriteFileBytes(path, kEvening);
    CMessageRecorder messages;
    CTargetReportOptionsDlg dlg(nullptr, "", 0, {1});
    {
        CFileCallFaults disk(folder);
        if (c.call) disk.FailEvery(c.call, path, c.error);
        dlg.LoadSet("Evening");
    }
    const bool read = *c.said == '\0';
    EXPECT_EQ(dlg.ChosenItems(), read ? (std::vector<int16_t>{0, 5, 11}) : (std::vector<int16_t>{1}));
    if (read) {
        EXPECT_EQ(messages.Count(), 0u);
        return;
    }
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              std::string("Unable to open the report item file\n\"Evening\"\n") + c.said);
    if (c.present) {
        EXPECT_EQ(ReadFileBytes(path), kEvening);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sets, ReportSetLoad,
    ::testing::Values(SetLoad{"read", true, nullptr, 0, ""},
                      SetLoad{"none_there", false, nullptr, 0, "No such file or directory"},
                      SetLoad{"the_file_made_unreadable", true, "open", EACCES, "Permission denied"},
                      SetLoad{"a_read_error_of_the_disk", true, "read", EIO, "Input/output error"},
                      SetLoad{"a_look_at_it_that_fails", true, "stat", EIO, "Input/output error"}),
    [](const auto& info) { return std::string(info.param.name); });

// An observation set of the user's that a look cannot reach is not taken for "none of the user's":
// the shipped set of the same name is not shown in its place, and saving the list before another
// set is loaded does not write over the user's file.
TEST(ReportSetLoad, TheShippedSetNeverStandsInForTheUsersUnreadOne) {
    const std::string shipped = MakeScratchFolder("shipped-root");
    fs::create_directories(shipped + "/Database");
    WriteFileBytes(shipped + "/Database/Evening.rep", LeBytes().i16(7).data);
    StoreDataRoot(shipped.c_str());
    const std::string folder = EmptySetFolder(ReportKind::Observations);
    const std::string path = folder + "/Evening.rep";
    WriteFileBytes(path, kEvening);
    WriteFileBytes(folder + "/Other.rep", LeBytes().i16(2).data);

    CMessageRecorder messages;
    CObsReportOptionsDlg dlg(nullptr, "", 0, {1});
    {
        CFileCallFaults disk(folder);
        disk.FailEvery("stat", path, EIO);
        disk.FailEvery("open", path, EIO);
        dlg.LoadSet("Evening");
    }
    EXPECT_EQ(dlg.ChosenItems(), std::vector<int16_t>{1}) << "the shipped set stood in for the user's";
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Unable to open the report item file\n\"Evening\"\nInput/output error");
    AddAvailable(dlg, 3);
    messages.Answer(MsgAnswer::Yes);  // save the changed list first? yes, under a name
    dlg.AskSetName = [] { return std::string("Evening"); };
    messages.Answer(MsgAnswer::No);  // to a new file beside the one not read? no
    messages.Answer(MsgAnswer::No);  // save the changed list first? no
    dlg.LoadSet("Other");
    EXPECT_EQ(ReadFileBytes(path), kEvening);
    EXPECT_EQ(dlg.ChosenItems(), std::vector<int16_t>{2});
    StoreDataRoot("");
}

// The save after a set that could not be read: the set's file is never written over; the user's
// Yes puts the list in a new set beside it, for the user alone, which the dialog lists and saves to
// from then on.
TEST(ReportSetSave, ASetThatWasNotReadGoesToANewSetWithTheUsersWord) {
    const std::string folder = EmptySetFolder(ReportKind::Targets);
    const std::string path = folder + "/Evening.rep";
    const std::string newFile = folder + "/Evening (1).rep";
    WriteFileBytes(path, kEvening);
    CMessageRecorder messages;
    CTargetReportOptionsDlg dlg(nullptr, "", 0, {1});
    {
        CFileCallFaults disk(folder);
        disk.FailEvery("open", path, EACCES);
        dlg.Sets()->setEditText("Evening");
        dlg.LoadSet("Evening");
    }
    AddAvailable(dlg, 4);
    // The disk well again: the set could be read now, but what the user chose it for did not
    // happen, so the Save button does not replace it.
    messages.Answer(MsgAnswer::No);
    dlg.OnSave();
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Texts()[1].rfind(
                  "The report item file\n\"" + path + "\"\ncould not be read:\nPermission denied\n", 0),
              0u)
        << messages.Texts()[1];
    EXPECT_NE(messages.Texts()[1].find("to the new file\n\"" + newFile + "\"?"), std::string::npos)
        << messages.Texts()[1];
    EXPECT_EQ(ReadFileBytes(path), kEvening);
    EXPECT_FALSE(fs::exists(newFile));
    EXPECT_TRUE(dlg.Modified());

    messages.Answer(MsgAnswer::Yes);
    dlg.OnSave();
    EXPECT_EQ(ReadFileBytes(path), kEvening);
    EXPECT_EQ(ReadFileBytes(newFile), LeBytes().i16(1).i16(4).data);
    EXPECT_EQ(ModeOf(newFile), 0600u);
    EXPECT_FALSE(dlg.Modified());
    EXPECT_GE(dlg.Sets()->findText("Evening (1)"), 0);
    EXPECT_EQ(dlg.Sets()->currentText(), "Evening (1)");
}

// Save with the name of a set that a look cannot reach: the set may well be there, so the question
// whether to replace it comes, and No keeps it.
TEST(ReportSetSave, ASetALookCannotReachIsAskedAboutBeforeItIsReplaced) {
    const std::string folder = EmptySetFolder(ReportKind::Targets);
    const std::string path = folder + "/Evening.rep";
    WriteFileBytes(path, kEvening);
    CMessageRecorder messages;  // answers No
    CTargetReportOptionsDlg dlg(nullptr, "", 0, {1});
    dlg.Sets()->setEditText("Evening");
    {
        CFileCallFaults disk(folder);
        disk.FailEvery("stat", path, EIO);
        dlg.OnSave();
    }
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "The report item file \"Evening\"\nalready exists. Do you want to overwrite it?");
    EXPECT_EQ(ReadFileBytes(path), kEvening);
}

// The run over every call of the dialog's load of a stored set, then an item added and the Save
// button (the overwrite question answered Yes).
TEST(ReportSetLoadFaults, EveryFailingReadOfASetKeepsTheFile) {
    const std::string folder = fs::canonical(EmptySetFolder(ReportKind::Targets)).string();
    CMessageRecorder messages;
    std::unique_ptr<CTargetReportOptionsDlg> dlg;
    LoadUnderTest test;
    test.name = "report item file";
    test.root = folder;
    test.file = folder + "/Evening.rep";
    test.prepare = [&] {
        EmptySetFolder(ReportKind::Targets);
        WriteFileBytes(test.file, kEvening);
    };
    test.load = [&] {
        dlg = std::make_unique<CTargetReportOptionsDlg>(nullptr, "", 0, std::vector<int16_t>{1});
        dlg->Sets()->setEditText("Evening");
        dlg->LoadSet("Evening");
    };
    test.loadedWhole = [&] { return dlg->ChosenItems() == std::vector<int16_t>{0, 5, 11}; };
    test.change = [&] { AddAvailable(*dlg, 7); };
    test.save = [&] {
        messages.Answer(MsgAnswer::Yes);
        dlg->OnSave();
    };
    test.saved = [&]() -> std::string {
        const std::vector<uint8_t> bytes = ReadFileBytes(test.file);
        return bytes == LeBytes().i16(0).i16(5).i16(11).i16(7).data
                   ? std::string()
                   : "the file holds " + std::to_string(bytes.size()) + " bytes, not the four items";
    };
    test.finish = [&] { dlg.reset(); };
    test.mayStay = [](const std::string& name) { return name == "Evening (1).rep"; };
    ExpectEveryLoadFaultKeepsTheFile(test, messages);
}

}  // namespace
