// The saves of the lists a user keeps in files the user names (NamedListSave.h): the question before
// a file is replaced says so of one that could not be read, and a save that fails is said for what
// refused it: the name (with the program's advice about file names), the file that is there (with
// the new file beside it offered), or the folder and the disk. This program stands between the
// saves and the C library's file calls (FileCallFaults.h), so that a file can refuse a save as a
// read-only one does, also for a test run as root.
#include "FileCallFaults.h"
#include "MessageRecorder.h"
#include "NamedListSave.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Text(const std::string& path) {
    std::string text;
    EXPECT_TRUE(ReadUserFileText(path, text).Read()) << path;
    return text;
}

ListWriter Writes(const std::string& text) {
    return [text](const std::string& file, FileSaveError* error) {
        return SaveFileAtomically(file, std::string_view(text), error);
    };
}

// The program's words for a name no file can have, as a dialog gives them.
const std::string kNameRefused =
    "Unable to create the list file\n\"Evening\". Please make sure that you haven't\nused any character "
    "which is illegal in a filename,\nsuch as \"/\", \"\\\", \">\", \"<\".";

struct Refusal {
    const char* name;
    bool there;        // the list's file is there, holding "old"
    const char* call;  // every such call fails: on the list's file (onFile) or any file of its folder
    bool onFile;
    int error;
    MsgAnswer answer;  // to the offer of a new file beside it
    ListSave result;
    const char* said;       // the first lines said, "@" standing for the list's file; "" nothing
    bool offered;           // the new file beside it is offered
    bool longName = false;  // the list's name is longer than a file name may be
};

void PrintTo(const Refusal& c, std::ostream* out) {
    *out << c.name;
}

class NamedListSave : public ::testing::TestWithParam<Refusal> {};

// A save of a list to the file the user named, on the user's word: saved; or refused, and said for
// what refused it. The illegal-character advice comes only for a name the system would not take; a
// file that is there but refuses the save is said as one that could not be written, and the new file
// beside it offered; where no file could be made, the system's reason is said of the file.
TEST_P(NamedListSave, ARefusedSaveIsSaidForWhatRefusedIt) {
    const Refusal& c = GetParam();
    const std::string folder = fs::canonical(MakeScratchFolder(std::string("named-") + c.name)).string();
    const std::string name = c.longName ? std::string(300, 'x') : std::string("Evening");
    const std::string path = folder + "/" + name + ".lst";
    const std::string beside = folder + "/Evening (1).lst";
    if (c.there) {
        ASSERT_TRUE(SaveFileAtomically(path, std::string_view("old")));
    }
    CMessageRecorder messages;
    messages.Answer(c.answer);
    std::string kept;
    ListSave saved;
    {
        CFileCallFaults faults(folder);
        if (c.call) faults.FailEvery(c.call, c.onFile ? path : std::string(), c.error);
        FileLoad load = FileLoad::ReplaceAgreed(path);
        saved = SaveNamedListFile("list file", load, path, name, Writes("new"), kNameRefused, &kept);
    }
    EXPECT_EQ(saved, c.result);
    std::string said = c.said;
    for (size_t at = said.find('@'); at != std::string::npos; at = said.find('@', at + path.size()))
        said.replace(at, 1, path);
    if (said.empty()) {
        EXPECT_EQ(messages.Count(), 0u);
    } else {
        ASSERT_EQ(messages.Count(), 1u);
        const std::string text = messages.Texts()[0];
        EXPECT_EQ(text.rfind(said, 0), 0u) << text;
        EXPECT_EQ(text.find("illegal in a filename") != std::string::npos, said.rfind(kNameRefused, 0) == 0)
            << "the advice, only for the name";
        EXPECT_EQ(text.find("to the new file\n\"" + beside + "\"?") != std::string::npos, c.offered) << text;
    }
    if (c.there) {
        EXPECT_EQ(Text(path), c.result == ListSave::Saved ? "new" : "old");
    }
    if (c.result == ListSave::KeptInNewFile) {
        EXPECT_EQ(kept, beside);
        EXPECT_EQ(Text(beside), "new");
        EXPECT_EQ(ListFileOfRun(path), beside) << "the list's file for the rest of the run";
    } else {
        EXPECT_TRUE(kept.empty());
        EXPECT_FALSE(fs::exists(beside)) << "a new file only with the user's word";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Saves, NamedListSave,
    ::testing::Values(
        Refusal{"saved", true, nullptr, false, 0, MsgAnswer::No, ListSave::Saved, "", false},
        Refusal{"read_only_file_new_file_taken", true, "access", true, EACCES, MsgAnswer::Yes,
                ListSave::KeptInNewFile, "Unable to write file\n\"@\"\nPermission denied\n\n", true},
        Refusal{"read_only_file_new_file_declined", true, "access", true, EACCES, MsgAnswer::No,
                ListSave::Declined, "Unable to write file\n\"@\"\nPermission denied\n\n", true},
        Refusal{"name_too_long", false, nullptr, false, 0, MsgAnswer::No, ListSave::Failed,
                "Unable to create the list file\n\"Evening\". Please make sure that you haven't\nused any "
                "character which is illegal in a filename,\nsuch as \"/\", \"\\\", \">\", \"<\".\nFile name "
                "too long",
                false, true},
        Refusal{"characters_the_file_system_refuses", false, "open", false, EINVAL, MsgAnswer::No,
                ListSave::Failed,
                "Unable to create the list file\n\"Evening\". Please make sure that you haven't\nused any "
                "character which is illegal in a filename,\nsuch as \"/\", \"\\\", \">\", \"<\".\nInvalid "
                "argument",
                false},
        Refusal{"bytes_that_are_no_name", false, "open", false, EILSEQ, MsgAnswer::No, ListSave::Failed,
                "Unable to create the list file\n\"Evening\". Please make sure that you haven't\nused any "
                "character which is illegal in a filename,\nsuch as \"/\", \"\\\", \">\", \"<\".\nInvalid or "
                "incomplete multibyte or wide character",
                false},
        Refusal{"folder_takes_no_new_file", false, "open", false, EACCES, MsgAnswer::No, ListSave::Failed,
                "Unable to create file\n\"@\"\nPermission denied", false},
        Refusal{"disk_full", false, "write", false, ENOSPC, MsgAnswer::No, ListSave::Failed,
                "Unable to create file\n\"@\"\nNo space left on device", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A list the user named, whose file refuses the save, goes with the user's word to a new file beside
// it. The next save of the list in the run, as the dialog knows it, goes there as well, with no word
// of another copy: that file is this copy's own.
TEST(NamedListSave, TheNewFileOfTheRunIsThisCopysOwn) {
    const std::string folder = fs::canonical(MakeScratchFolder("named-own-new-file")).string();
    const std::string path = folder + "/Evening.lst", beside = folder + "/Evening (1).lst";
    ASSERT_TRUE(SaveFileAtomically(path, std::string_view("old")));
    CMessageRecorder messages;
    messages.Answer(MsgAnswer::Yes);  // to the new file beside it? yes
    CFileCallFaults faults(folder);
    faults.FailEvery("access", path, EACCES);
    CFilesRead files;
    for (const char* text : {"first", "second"}) {
        SCOPED_TRACE(text);
        FileLoad& load = files.LoadOf(path);
        EXPECT_EQ(SaveNamedListFile("list file", load, path, "Evening", Writes(text)),
                  ListSave::KeptInNewFile);
        files.Saved(load);
        EXPECT_EQ(Text(beside), text);
    }
    ASSERT_EQ(messages.Count(), 1u) << "only the offer";
    EXPECT_FALSE(fs::exists(folder + "/Evening (2).lst"));
    faults.StopFailing();
    EXPECT_EQ(Text(path), "old");
}

// Which reasons a save is refused for are about the name the file was to have: only those of making
// the file or putting it in its place, and of those only the name's length, its characters, and a
// folder that is not there for a name with a folder in it.
TEST(NamedListSave, OnlyReasonsAboutTheNameAreTheName) {
    using Step = FileSaveError::Step;
    struct Case {
        const char* name;
        Step step;
        int code;
        bool aboutTheName;
    } const cases[] = {
        {"Evening", Step::Create, ENAMETOOLONG, true},  {"Evening", Step::Create, EINVAL, true},
        {"Evening", Step::Replace, EINVAL, true},       {"Evening", Step::Create, EILSEQ, true},
        {"Spring/Evening", Step::Create, ENOENT, true}, {"Evening", Step::Create, ENOENT, false},
        {"Evening", Step::Write, EINVAL, false},        {"Evening", Step::Create, EACCES, false},
        {"Evening", Step::Create, EPERM, false},        {"Evening", Step::Replace, EROFS, false},
        {"Evening", Step::Write, ENOSPC, false},        {"Evening", Step::Create, EISDIR, false},
    };
    for (const Case& c : cases) {
        FileSaveError error;
        error.step = c.step;
        error.code = c.code;
        EXPECT_EQ(SaveRefusedTheName(c.name, error), c.aboutTheName) << c.name << ": " << ErrorText(c.code);
    }
}

// The question before a save replaces a file: the program's own words for a file that was read or
// that the dialog never tried; for one it could not read, words that say so and why, as what it
// holds was never shown. Nothing is asked where nothing is. The word on a file is its last read's,
// under any name of the file.
TEST(NamedListSave, TheQuestionSaysSoOfAFileThatCouldNotBeRead) {
    const std::string folder = fs::canonical(MakeScratchFolder("named-question")).string();
    const std::string file = folder + "/Evening.lst", other = folder + "/Morning.lst";
    ASSERT_TRUE(SaveFileAtomically(file, std::string_view("old")));
    ASSERT_TRUE(SaveFileAtomically(other, std::string_view("old")));
    const std::string question = "The list file \"Evening\"\nalready exists. Do you want to overwrite it?";
    CFilesRead files;
    files.Note(FileLoad::Found(other));
    files.Note(FileLoad::Failed(file, EACCES));
    CMessageRecorder messages;
    messages.Answer(MsgAnswer::Yes);
    EXPECT_TRUE(files.MayReplace(
        "list file", folder + "/../" + fs::path(folder).filename().string() + "/Evening.lst", question));
    EXPECT_FALSE(files.MayReplace("list file", other, question));
    EXPECT_TRUE(files.MayReplace("list file", folder + "/None.lst", question)) << "nothing there";
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{
                                    "The list file\n\"" + file +
                                        "\"\ncould not be read:\nPermission denied\n\nCorvex has not shown "
                                        "you what it holds.\nDo you want to overwrite it?",
                                    question}));
    EXPECT_EQ(files.LoadOf(file).state, FileLoadState::Unreadable) << "a save asked nothing keeps off it";

    messages.Clear();
    files.Note(FileLoad::Found(file));
    EXPECT_EQ(files.NotReadAt(file), nullptr);
    EXPECT_EQ(files.LoadOf(file).state, FileLoadState::Read);
    EXPECT_FALSE(files.MayReplace("list file", file, question));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{question}) << "read since: the program's question";
}

}  // namespace
