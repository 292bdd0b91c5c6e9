// Stored report item sets (.rep) that cannot be read: the options dialog says why and keeps the
// items it shows, and a save the user did not confirm never writes over a set it could not read;
// one the user named and agreed to replace is replaced. The failing calls come from the test's disk
// that fails on cue (FileCallFaults). The tests share one run, so a set kept in a new file for the
// run has a name of its own.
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
#include <chrono>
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
// A set that was not read is said with its file, folder and all, and the system's reason, and the
// items shown stay as they were.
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
    EXPECT_EQ(messages.Texts()[0], "Unable to open the report item file\n\"" + path + "\"\n" + c.said);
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
    EXPECT_EQ(messages.Texts()[0],
              "Unable to open the report item file\n\"" + path + "\"\nInput/output error");
    AddAvailable(dlg, 3);
    messages.Answer(MsgAnswer::Yes);  // save the changed list first? yes, under a name
    dlg.AskSetName = [] { return std::string("Evening"); };
    messages.Answer(MsgAnswer::No);  // replace the set of that name? no
    messages.Answer(MsgAnswer::No);  // save the changed list first? no
    dlg.LoadSet("Other");
    EXPECT_EQ(ReadFileBytes(path), kEvening);
    EXPECT_EQ(dlg.ChosenItems(), std::vector<int16_t>{2});
    StoreDataRoot("");
}

// Save after a set that could not be read, with that set's name: the question whether to replace
// it comes, and says that the set could not be read, and why, as what it holds was never shown; No
// keeps it, Yes replaces it, and nothing more is asked: no new set beside it, and the set named is
// the current one.
TEST(ReportSetSave, ASetThatWasNotReadIsReplacedOnTheUsersYesToAQuestionThatSaysSo) {
    const std::string folder = EmptySetFolder(ReportKind::Targets);
    const std::string path = folder + "/Evening.rep";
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
    const std::string question = "The report item file\n\"" + path +
                                 "\"\ncould not be read:\nPermission denied\n\nCorvex has not shown you what "
                                 "it holds.\nDo you want to overwrite it?";
    messages.Answer(MsgAnswer::No);
    dlg.OnSave();
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Texts()[1], question);
    EXPECT_EQ(ReadFileBytes(path), kEvening);
    EXPECT_TRUE(dlg.Modified());

    messages.Answer(MsgAnswer::Yes);
    dlg.OnSave();
    ASSERT_EQ(messages.Count(), 3u) << "no question after the user's Yes";
    EXPECT_EQ(messages.Texts()[2], question);
    EXPECT_EQ(ReadFileBytes(path), LeBytes().i16(1).i16(4).data);
    EXPECT_FALSE(fs::exists(folder + "/Evening (1).rep"));
    EXPECT_FALSE(dlg.Modified());
    EXPECT_EQ(dlg.Sets()->currentText(), "Evening");
}

// The current set, saved without a question before another set is loaded, when a later load of it
// failed: never written over; with the user's word the list goes to a new set beside it, which
// holds the set for the rest of the run: chosen again, the set shows the list as kept there, and the
// next save goes there, asked nothing.
TEST(ReportSetSave, TheCurrentSetNotReadGoesToANewFileThatHoldsItForTheRun) {
    const std::string folder = EmptySetFolder(ReportKind::Targets);
    const std::string path = folder + "/Morning.rep", kept = folder + "/Morning (1).rep";
    WriteFileBytes(path, kEvening);
    WriteFileBytes(folder + "/Other.rep", LeBytes().i16(2).data);
    CMessageRecorder messages;
    CTargetReportOptionsDlg dlg(nullptr, "", 0, {1});
    dlg.LoadSet("Morning");
    CFileCallFaults disk(folder);
    disk.FailEvery("open", path, EACCES);
    dlg.LoadSet("Morning");
    ASSERT_EQ(messages.Count(), 1u);
    AddAvailable(dlg, 4);
    messages.Answer(MsgAnswer::Yes);  // save the changed list first? yes, as the current set
    messages.Answer(MsgAnswer::Yes);  // to a new file beside the one not read? yes
    dlg.LoadSet("Other");
    ASSERT_EQ(messages.Count(), 3u);
    EXPECT_EQ(messages.Texts()[2].rfind(
                  "The report item file\n\"" + path + "\"\ncould not be read:\nPermission denied\n", 0),
              0u)
        << messages.Texts()[2];
    EXPECT_EQ(ReadFileBytes(kept), LeBytes().i16(0).i16(5).i16(11).i16(4).data);
    EXPECT_EQ(ModeOf(kept), 0600u);
    EXPECT_EQ(dlg.ChosenItems(), std::vector<int16_t>{2});

    messages.Clear();
    dlg.LoadSet("Morning");
    EXPECT_EQ(messages.Count(), 0u) << "read from the new file, no warning";
    EXPECT_EQ(dlg.ChosenItems(), (std::vector<int16_t>{0, 5, 11, 4}));
    AddAvailable(dlg, 7);
    messages.Answer(MsgAnswer::Yes);  // save the changed list first? yes
    dlg.LoadSet("Other");
    EXPECT_EQ(messages.Count(), 1u) << "only that question";
    EXPECT_EQ(ReadFileBytes(kept), LeBytes().i16(0).i16(5).i16(11).i16(4).i16(7).data);
    EXPECT_FALSE(fs::exists(folder + "/Morning (2).rep"));
    disk.StopFailing();
    EXPECT_EQ(ReadFileBytes(path), kEvening);
}

// Two copies of the program with the same set loaded in their report dialogs: the second copy's
// save, asked nothing before another set is loaded, does not write over what the first saved since
// the set was read. The first copy's set is kept beside it, under the set's name, and the user is
// told where; a save of a set nobody else changed says nothing.
TEST(ReportSetSave, ASetAnotherCopySavedSinceItWasReadIsKeptBeside) {
    const std::string folder = EmptySetFolder(ReportKind::Targets);
    const std::string path = folder + "/Dusk.rep";
    WriteFileBytes(path, kEvening);
    WriteFileBytes(folder + "/Other.rep", LeBytes().i16(2).data);
    CMessageRecorder messages;
    CTargetReportOptionsDlg first(nullptr, "", 0, {1});
    CTargetReportOptionsDlg second(nullptr, "", 0, {1});
    first.LoadSet("Dusk");
    second.LoadSet("Dusk");
    AddAvailable(first, 4);
    messages.Answer(MsgAnswer::Yes);  // save the changed set first? yes
    first.LoadSet("Other");
    ASSERT_EQ(messages.Count(), 1u) << "only that question";
    const std::vector<uint8_t> firstSaved = ReadFileBytes(path);

    messages.Clear();
    AddAvailable(second, 7);
    messages.Answer(MsgAnswer::Yes);
    second.LoadSet("Other");
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_NE(messages.Texts()[1].find("was changed by another copy of Corvex after it was read here"),
              std::string::npos)
        << messages.Texts()[1];
    EXPECT_EQ(ReadFileBytes(folder + "/Dusk (1).rep"), firstSaved) << "the other copy's set, as it saved it";
    EXPECT_EQ(ReadFileBytes(path), LeBytes().i16(0).i16(5).i16(11).i16(7).data);

    // The second copy again: its own save is what it knows, nothing said.
    messages.Clear();
    second.LoadSet("Dusk");
    AddAvailable(second, 4);
    messages.Answer(MsgAnswer::Yes);
    second.LoadSet("Other");
    EXPECT_EQ(messages.Count(), 1u) << "only that question";
    EXPECT_FALSE(fs::exists(folder + "/Dusk (2).rep"));
}

// Two copies with one set loaded. The first saves it under its name into a folder whose new files
// the system cannot confirm (a share that takes no sync), and while the first copy says so, the
// second copy saves the set. The first copy knows the set as its own save wrote it, not as it found
// the file after that word: its next save keeps the second copy's set beside it, and says so.
TEST(ReportSetSave, AnotherCopysSaveWhileASaveIsBeingToldOfIsKeptBeside) {
    const std::string folder = EmptySetFolder(ReportKind::Targets);
    const std::string path = folder + "/Dawn.rep";
    WriteFileBytes(path, kEvening);
    WriteFileBytes(folder + "/Other.rep", LeBytes().i16(2).data);
    CMessageRecorder messages;
    CTargetReportOptionsDlg first(nullptr, "", 0, {1});
    CTargetReportOptionsDlg second(nullptr, "", 0, {1});
    first.LoadSet("Dawn");
    second.LoadSet("Dawn");
    bool secondSaving = false;
    std::vector<uint8_t> secondSaved;
    MessageHandler recorded;
    recorded = SetMessageHandler([&](const MessageRequest& m) {
        if (!secondSaving && m.text.find("could not confirm") != std::string::npos) {
            secondSaving = true;
            AddAvailable(second, 8);
            second.Sets()->setEditText("Dawn");
            messages.Answer(MsgAnswer::Yes);  // the second copy: overwrite the set? yes
            second.OnSave();
            secondSaved = ReadFileBytes(path);
        }
        return recorded(m);
    });
    AddAvailable(first, 4);
    first.Sets()->setEditText("Dawn");
    messages.Answer(MsgAnswer::Yes);  // overwrite the set? yes
    {
        CFileCallFaults disk(folder);
        disk.FailEvery("fsync", folder, EIO);
        first.OnSave();
    }
    ASSERT_EQ(secondSaved, LeBytes().i16(0).i16(5).i16(11).i16(8).data) << "the second copy saved meanwhile";
    EXPECT_EQ(ReadFileBytes(folder + "/Dawn (1).rep"), LeBytes().i16(0).i16(5).i16(11).i16(4).data)
        << "the second copy keeps the first's save beside its own";

    messages.Clear();
    AddAvailable(first, 9);
    messages.Answer(MsgAnswer::Yes);  // save the changed set first? yes
    first.LoadSet("Other");
    SetMessageHandler(recorded);
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_NE(messages.Texts()[1].find("was changed by another copy of Corvex after it was read here"),
              std::string::npos)
        << messages.Texts()[1];
    EXPECT_EQ(ReadFileBytes(folder + "/Dawn (2).rep"), secondSaved);
    EXPECT_EQ(ReadFileBytes(path), LeBytes().i16(0).i16(5).i16(11).i16(4).i16(9).data);
}

// Two copies with one set loaded, each saving it under its name with Save and agreeing to overwrite
// it: the user agreed to replace the set as the dialog shows it, not what the other copy saved since,
// which is kept beside it and said.
TEST(ReportSetSave, ASetOverwrittenUnderItsNameKeepsWhatAnotherCopySavedSince) {
    const std::string folder = EmptySetFolder(ReportKind::Targets);
    const std::string path = folder + "/Zenith.rep";
    WriteFileBytes(path, kEvening);
    CMessageRecorder messages;
    CTargetReportOptionsDlg first(nullptr, "", 0, {1});
    CTargetReportOptionsDlg second(nullptr, "", 0, {1});
    first.LoadSet("Zenith");
    second.LoadSet("Zenith");
    for (CTargetReportOptionsDlg* dlg : {&second, &first}) {
        AddAvailable(*dlg, dlg == &first ? 4 : 8);
        dlg->Sets()->setEditText("Zenith");
        messages.Answer(MsgAnswer::Yes);  // overwrite the set? yes
        dlg->OnSave();
        EXPECT_FALSE(dlg->Modified());
    }
    ASSERT_EQ(messages.Count(), 3u) << "the two questions, and what became of the other copy's set";
    EXPECT_NE(messages.Texts()[2].find("was changed by another copy of Corvex after it was read here"),
              std::string::npos)
        << messages.Texts()[2];
    EXPECT_EQ(ReadFileBytes(folder + "/Zenith (1).rep"), LeBytes().i16(0).i16(5).i16(11).i16(8).data);
    EXPECT_EQ(ReadFileBytes(path), LeBytes().i16(0).i16(5).i16(11).i16(4).data);
}

// A set whose file refuses the save (read-only) goes, with the user's word, to a new file beside
// it. Saved again under its name in the same run, it goes to that file again, asked only whether to
// overwrite the set: the new file is this copy's own, nothing is said of another copy, and no
// further file appears among the stored sets.
TEST(ReportSetSave, ASetKeptInANewFileTakesItsNextSaveOfTheRunWithoutAWord) {
    const std::string folder = EmptySetFolder(ReportKind::Targets);
    const std::string path = folder + "/R1.rep", kept = folder + "/R1 (1).rep";
    WriteFileBytes(path, kEvening);
    CMessageRecorder messages;
    CTargetReportOptionsDlg dlg(nullptr, "", 0, {1});
    CFileCallFaults disk(folder);
    disk.FailEvery("access", path, EACCES);
    AddAvailable(dlg, 4);
    dlg.Sets()->setEditText("R1");
    messages.Answer(MsgAnswer::Yes);  // overwrite the set? yes
    messages.Answer(MsgAnswer::Yes);  // to the new file beside it? yes
    dlg.OnSave();
    ASSERT_EQ(messages.Count(), 2u);
    ASSERT_EQ(ReadFileBytes(kept), LeBytes().i16(1).i16(4).data);

    messages.Clear();
    AddAvailable(dlg, 6);
    messages.Answer(MsgAnswer::Yes);  // overwrite the set? yes
    dlg.OnSave();
    ASSERT_EQ(messages.Count(), 1u) << messages.Texts().back();
    EXPECT_EQ(messages.Texts()[0],
              "The report item file \"R1\"\nalready exists. Do you want to overwrite it?");
    EXPECT_EQ(ReadFileBytes(kept), LeBytes().i16(1).i16(4).i16(6).data);
    EXPECT_FALSE(fs::exists(folder + "/R1 (2).rep"));
    EXPECT_FALSE(dlg.Modified());
    disk.StopFailing();
    EXPECT_EQ(ReadFileBytes(path), kEvening);
    for (const std::string& name : ListReportSets(ReportKind::Targets))
        EXPECT_NE(name, "R1 (2)");
}

// A set whose file refuses the save is offered a new file beside it, made before the question names
// it. While that question is open, a second copy's report options do not take the new file for a
// stored set: it is not listed, and chosen by its name it is said, not loaded as an empty set. The
// second copy saves its own set under that name; the first copy's Yes then keeps the second copy's
// set in a further new file beside the set, says so, and puts its own set in the new file.
TEST(ReportSetSave, ASetSavedToTheNewFileWhileItsQuestionIsOpenIsKeptBeside) {
    const std::string folder = EmptySetFolder(ReportKind::Targets);
    const std::string path = folder + "/RS.rep", offered = folder + "/RS (1).rep",
                      beside = folder + "/RS (2).rep";
    WriteFileBytes(path, kEvening);
    CMessageRecorder messages;
    CTargetReportOptionsDlg first(nullptr, "", 0, {1});
    std::vector<std::string> listedMeanwhile;
    std::vector<std::string> saidAtTheLoad;
    std::vector<int16_t> shownAfterTheLoad;
    std::vector<uint8_t> secondSaved;
    bool asked = false;
    MessageHandler recorded;
    recorded = SetMessageHandler([&](const MessageRequest& m) {
        if (!asked && m.text.find("to the new file\n\"" + offered + "\"?") != std::string::npos) {
            asked = true;
            // The second copy opens its report options while the first copy's question is open.
            CTargetReportOptionsDlg second(nullptr, "", 0, {1});
            for (int i = 0; i < second.Sets()->count(); ++i)
                listedMeanwhile.push_back(second.Sets()->itemText(i).toStdString());
            const size_t before = messages.Count();
            second.LoadSet("RS (1)");
            for (size_t i = before; i < messages.Count(); ++i)
                saidAtTheLoad.push_back(messages.Texts()[i]);
            shownAfterTheLoad = second.ChosenItems();
            AddAvailable(second, 8);
            second.Sets()->setEditText("RS (1)");
            messages.Answer(MsgAnswer::Yes);  // the second copy: overwrite the set? yes
            second.OnSave();
            secondSaved = ReadFileBytes(offered);
            messages.Answer(MsgAnswer::Yes);  // the first copy: to the new file beside it? yes
        }
        return recorded(m);
    });
    AddAvailable(first, 4);
    first.Sets()->setEditText("RS");
    messages.Answer(MsgAnswer::Yes);  // overwrite the set? yes
    {
        CFileCallFaults disk(folder);
        disk.FailEvery("access", path, EACCES);
        first.OnSave();
    }
    SetMessageHandler(recorded);
    ASSERT_TRUE(asked);

    EXPECT_EQ(listedMeanwhile, std::vector<std::string>{"RS"}) << "the new file is no stored set yet";
    EXPECT_EQ(saidAtTheLoad.size(), 1u) << "chosen by its name, it is said";
    for (const std::string& said : saidAtTheLoad)
        EXPECT_EQ(said, "Unable to open the report item file\n\"" + offered + "\"\n" + ErrorText(ENOENT));
    EXPECT_EQ(shownAfterTheLoad, std::vector<int16_t>{1}) << "the items shown stay";
    EXPECT_EQ(secondSaved, LeBytes().i16(1).i16(8).data) << "the second copy saved its set there";

    // Both sets are kept: the second copy's beside, as it saved it, and said.
    EXPECT_EQ(ReadFileBytes(beside), secondSaved);
    EXPECT_EQ(ReadFileBytes(offered), LeBytes().i16(1).i16(4).data);
    EXPECT_EQ(ReadFileBytes(path), kEvening);
    const std::vector<std::string> texts = messages.Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts.back().find("Another copy of Corvex saved to the new file\n\"" + offered + "\""),
              std::string::npos)
        << texts.back();
    EXPECT_NE(texts.back().find("kept in\n\"" + beside +
                                "\"\nand the report item file as you changed it is "
                                "saved to\n\"" +
                                offered + "\"."),
              std::string::npos)
        << texts.back();
    EXPECT_FALSE(first.Modified());
    EXPECT_EQ(ListReportSets(ReportKind::Targets), (std::vector<std::string>{"RS", "RS (1)", "RS (2)"}));
}

// Changed means changed: a set touched from outside since it was read (a backup or sync program
// sets its time; a copy restored from a backup brings the same bytes back as a new file) is the set
// as read. Its save says nothing and makes no new file; one whose bytes did change keeps them beside.
TEST(ReportSetSave, ASetTouchedOrRestoredWithTheSameBytesIsSavedWithoutAWord) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> befall;
        bool changed;
    } const cases[] = {
        {"touched",
         [](const std::string& file) {
             const auto later = fs::last_write_time(file) + std::chrono::hours(1);
             fs::last_write_time(file, later);
         },
         false},
        {"restored with the same bytes",
         [](const std::string& file) {
             const std::vector<uint8_t> bytes = ReadFileBytes(file);
             WriteFileBytes(file + ".restore", bytes);
             fs::rename(file + ".restore", file);
         },
         false},
        {"changed by another copy",
         [](const std::string& file) { WriteFileBytes(file, LeBytes().i16(3).data); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = EmptySetFolder(ReportKind::Targets);
        const std::string path = folder + "/Evening.rep";
        WriteFileBytes(path, kEvening);
        WriteFileBytes(folder + "/Other.rep", LeBytes().i16(2).data);
        CMessageRecorder messages;
        CTargetReportOptionsDlg dlg(nullptr, "", 0, {1});
        dlg.LoadSet("Evening");
        c.befall(path);
        AddAvailable(dlg, 4);
        messages.Answer(MsgAnswer::Yes);  // save the changed set first? yes
        dlg.LoadSet("Other");
        EXPECT_EQ(messages.Count(), c.changed ? 2u : 1u) << messages.Texts().back();
        EXPECT_EQ(fs::exists(folder + "/Evening (1).rep"), c.changed);
        EXPECT_EQ(ReadFileBytes(path), LeBytes().i16(0).i16(5).i16(11).i16(4).data);
        const std::vector<std::string> sets =
            c.changed ? std::vector<std::string>{"Evening", "Evening (1)", "Other"}
                      : std::vector<std::string>{"Evening", "Other"};
        EXPECT_EQ(ListReportSets(ReportKind::Targets), sets) << "no stray set";
    }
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

struct RefusedSave {
    const char* name;
    std::string setName;
    const char* call;  // every such call on the set's file fails with EACCES; null: none
    std::string said;  // the message's first lines, "@" standing for the set's file
    bool offered;      // the new file beside it is offered (and taken)
};

void PrintTo(const RefusedSave& c, std::ostream* out) {
    *out << c.name;
}

class ReportSetRefusedSave : public ::testing::TestWithParam<RefusedSave> {};

// Save of a set that the user may not write (read-only, another user's): said with the file and the
// system's words, without advice about the characters of file names, and the new file beside it is
// offered; Yes puts the set there, where it stays for the run. The advice comes for a name that no
// file can have, and then nothing is offered.
TEST_P(ReportSetRefusedSave, ASaveIsSaidForWhatRefusedIt) {
    const RefusedSave& c = GetParam();
    const std::string folder = EmptySetFolder(ReportKind::Targets);
    const std::string path = folder + "/" + c.setName + ".rep", kept = folder + "/" + c.setName + " (1).rep";
    if (c.call) WriteFileBytes(path, kEvening);
    CMessageRecorder messages;
    CTargetReportOptionsDlg dlg(nullptr, "", 0, {1});
    AddAvailable(dlg, 4);
    dlg.Sets()->setEditText(QString::fromStdString(c.setName));
    messages.Answer(MsgAnswer::Yes);  // replace the set of that name? yes
    messages.Answer(MsgAnswer::Yes);  // to the new file beside it? yes
    {
        CFileCallFaults disk(folder);
        if (c.call) disk.FailEvery(c.call, path, EACCES);
        dlg.OnSave();
    }
    std::string said = c.said;
    if (const size_t at = said.find('@'); at != std::string::npos) said.replace(at, 1, path);
    const std::vector<std::string> texts = messages.Texts();
    ASSERT_EQ(texts.size(), c.call ? 2u : 1u);
    const std::string& text = texts.back();
    EXPECT_EQ(text.rfind(said, 0), 0u) << text;
    EXPECT_EQ(text.find("illegal in a filename") != std::string::npos, !c.offered) << text;
    EXPECT_EQ(text.find("to the new file\n\"" + kept + "\"?") != std::string::npos, c.offered) << text;
    EXPECT_EQ(dlg.Modified(), !c.offered);
    if (c.offered) {
        EXPECT_EQ(ReadFileBytes(path), kEvening);
        EXPECT_EQ(ReadFileBytes(kept), LeBytes().i16(1).i16(4).data);
        // Chosen again, the set is read from the new file.
        std::vector<int16_t> items;
        EXPECT_TRUE(LoadReportSet(ReportKind::Targets, c.setName, items).Read());
        EXPECT_EQ(items, (std::vector<int16_t>{1, 4}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sets, ReportSetRefusedSave,
    ::testing::Values(RefusedSave{"read_only", "Ridge", "access",
                                  "Unable to write file\n\"@\"\nPermission denied\n\n", true},
                      RefusedSave{
                          "name_too_long", std::string(300, 'R'), nullptr,
                          "Unable to create the report item file\n\"" + std::string(300, 'R') +
                              "\". Please make sure that you haven't\nused any character which is "
                              "illegal in a filename,\nsuch as \"/\", \"\\\", \">\", \"<\".\nFile name "
                              "too long",
                          false}),
    [](const auto& info) { return std::string(info.param.name); });

// The run over every call of the dialog's load of a stored set that is the current one (read whole
// once; the file holds more since), then an item added and the save of the current set before
// another is loaded: the save the user did not confirm with a name.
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
        WriteFileBytes(test.file, LeBytes().i16(9).data);
        dlg = std::make_unique<CTargetReportOptionsDlg>(nullptr, "", 0, std::vector<int16_t>{1});
        dlg->LoadSet("Evening");
        WriteFileBytes(test.file, kEvening);
    };
    test.load = [&] { dlg->LoadSet("Evening"); };
    test.loadedWhole = [&] { return dlg->ChosenItems() == std::vector<int16_t>{0, 5, 11}; };
    test.change = [&] { AddAvailable(*dlg, 7); };
    test.save = [&] {
        messages.Answer(MsgAnswer::Yes);  // save the changed list first?
        dlg->LoadSet("Other");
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
