/*
 * Exercises CTargetList from single lines of text up to whole lists kept in files. The line and
 * cache path tests call static functions, while the others use a fixture that empties the target
 * folder and the profile section and then attaches a FakeHost. Queued answers take the place of
 * the file dialogs, and message boxes are recorded or answered by a handler, so a test can follow
 * a save, open or close through its questions to the bytes on disk. The folder and the profile are
 * shared state, so fixture tests running at the same time on the same ones would disturb each
 * other.
 */
#include "TargetList.h"

#include "FileSizeLimit.h"
#include "LeBytes.h"
#include "MessageRecorder.h"
#include "Profile.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

// Stands in for the file dialogs (an empty answer is Cancel) and counts the change notices.
class FakeHost : public CTargetListHost {
public:
    bool ChooseSaveFile(const TargetListFileRequest& request, std::string& path) override {
        // The request is kept before the answer is known, so a cancelled dialog is counted too.
        requests.push_back(request);
        return Answer(saveAnswers, path);
    }
    bool ChooseOpenFile(const TargetListFileRequest& request, QWidget*, std::string& path) override {
        // Goes into the same vector as the save requests, so its size counts both kinds of dialog.
        requests.push_back(request);
        return Answer(openAnswers, path);
    }
    void TargetListChanged() override { ++notices; }

    std::deque<std::string> saveAnswers;
    std::deque<std::string> openAnswers;
    std::vector<TargetListFileRequest> requests;
    int notices = 0;

private:
    // Takes the answers in the order they were queued. A queue that has run out means Cancel as
    // well, and then path is left as it was, so a test gets a Cancel simply by queuing nothing.
    static bool Answer(std::deque<std::string>& answers, std::string& path) {
        if (answers.empty()) return false;
        path = answers.front();
        answers.pop_front();
        return !path.empty();
    }
};

// The bytes are compared as they are on disk, which lets the tests tell "\r\n" from "\n".
std::string FileText(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void WriteText(const std::string& path, const std::string& text) {
    WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// A .tgl entry line written by hand: the name in 32 columns, then the five numbers.
std::string Line(const std::string& name, const std::string& numbers) {
    std::string line = name;
    // Pads a short name with blanks and cuts a longer one, so the numbers start at column 32,
    // counted from 0.
    line.resize(32, ' ');
    return line + numbers;
}

class TargetListTest : public ::testing::Test {
protected:
    // Files and the remembered path outlive a test. A leftover Untitled.tgl would push a new list
    // to another name, and a leftover "Path" would be picked up by LoadSettings, so both are
    // cleared before the list is used.
    void SetUp() override {
        folder = CTargetList::TargetFolder();
        for (const auto& entry : fs::directory_iterator(folder))
            fs::remove_all(entry.path());
        AppProfile().DeleteSection("TargetList");
        list.SetHost(&host);
    }

    // Ends in a separator: the tests append file names to it directly.
    std::string folder;
    // Declared before the list and so destroyed after it, which keeps the pointer handed over in
    // SetUp valid for as long as the list lives.
    FakeHost host;
    CTargetList list;
};

}  // namespace

TEST(TargetListLine, NumbersFollowTheNameInFixedColumns) {
    // The entry holds day, month, year, but the line has them the other way round after type and
    // observed flag: 20, 6, 1999 becomes "1999 06 20". Type and year are padded with blanks to
    // four columns, month and day with zeros to two.
    TargetListEntry galaxy{"NGC 4565", 1, 20, 6, 1999, true};
    EXPECT_EQ(CTargetList::FormatLine(galaxy), Line("NGC 4565", "   1 1 1999 06 20"));
    TargetListEntry cluster{"M 13", 4, 5, 5, 2005, false};  // a date is not written unless observed
    EXPECT_EQ(CTargetList::FormatLine(cluster), Line("M 13", "   4 0    0 00 00"));
    // The name is cut to 32 characters, and a four-digit type fills its columns, so no blank is
    // left between the two.
    TargetListEntry unknown{std::string(40, 'Q'), 9999, 0, 0, 0, false};
    EXPECT_EQ(CTargetList::FormatLine(unknown), std::string(32, 'Q') + "9999 0    0 00 00");

    TargetListEntry parsed;
    ASSERT_TRUE(CTargetList::ParseLine(Line("NGC 4565", "   1 1 1999 06 20"), parsed));
    EXPECT_EQ(parsed.name, "NGC 4565");
    EXPECT_EQ(parsed.type, 1);
    EXPECT_TRUE(parsed.observed);
    EXPECT_EQ(parsed.year, 1999);
    EXPECT_EQ(parsed.month, 6);
    EXPECT_EQ(parsed.day, 20);
    // Reading is looser than writing: month and day need no leading zero here, and the flag is 7
    // instead of 1.
    ASSERT_TRUE(CTargetList::ParseLine(Line("Mira", "104 7 2001 1 2"), parsed));
    EXPECT_TRUE(parsed.observed);  // any non-zero value
}

TEST(TargetListLine, LinesTooShortOrWithoutTheirNumbersAreSkipped) {
    // One entry serves all the lines, since just the return value is checked. Refused are a
    // missing name, fewer than five numbers, a number that is not one, and values outside -32768
    // to 32767.
    TargetListEntry entry;
    for (const std::string& line :
         {std::string(), std::string("M 31"), Line("M 31", ""), Line("M 31", "   1 0 0 0"),
          Line("M 31", "   x 0 0 0 0"), Line("M 31", "   1 0 0 0 99999999999"), std::string(40, ' '),
          // The five numbers are 16-bit fields: a type of 111111 would be saved as another type.
          Line("M 31", "111111 0 0 0 0"), Line("M 31", "   1 1 -32769 01 02")})
        EXPECT_FALSE(CTargetList::ParseLine(line, entry)) << '"' << line << '"';
    // Both ends of the 16-bit range are still accepted, 32767 as the type and -32768 as the year.
    EXPECT_TRUE(CTargetList::ParseLine(Line("M 31", "32767 1 -32768 01 02"), entry));
}

TEST_F(TargetListTest, AFileIsWrittenAndReadLineByLine) {
    ASSERT_TRUE(list.New());
    list.SetTitle("Spring galaxies");
    ASSERT_TRUE(list.Add("NGC 4565", 1, false, false));
    // With the name column full, "9999" follows the last N directly in the file. This is the line
    // that comes back one character shorter below.
    ASSERT_TRUE(list.Add(std::string(32, 'N'), 9999, false, false));  // exactly 32 characters
    ASSERT_TRUE(list.MarkObserved("NGC 4565", 1, 20, 6, 1999, false));
    ASSERT_TRUE(list.Save(true));
    EXPECT_FALSE(list.IsModified());
    const std::string path = folder + "Untitled.tgl";
    EXPECT_EQ(FileText(path), "Spring galaxies\r\n" + Line("NGC 4565", "   1 1 1999 06 20") + "\r\n" +
                                  std::string(32, 'N') + "9999 0    0 00 00\r\n");

    CTargetList reloaded;
    // A bare file name in the profile is looked up in the target folder.
    WriteProfileString("TargetList", "Path", "Untitled.tgl");
    // LoadSettings takes over the path without reading the file; GetFirst below triggers the
    // reading.
    reloaded.LoadSettings();
    EXPECT_FALSE(reloaded.HasList());  // read on first use
    std::string name;
    int type = 0, day = 0, month = 0, year = 0;
    bool observed = false;
    ASSERT_TRUE(reloaded.GetFirst(name, type, observed, day, month, year));
    EXPECT_EQ(reloaded.GetTitle(), "Spring galaxies");
    EXPECT_EQ(name, "NGC 4565");
    EXPECT_TRUE(observed);
    // Packs the date into one number so that a single check covers it: 1999 * 10000 + 6 * 100 + 20
    // = 19990620.
    EXPECT_EQ(year * 10000 + month * 100 + day, 19990620);
    ASSERT_TRUE(reloaded.GetNext(name, type, observed, day, month, year));
    EXPECT_EQ(name, std::string(31, 'N'));  // the 32nd character is not read back
    EXPECT_EQ(type, 9999);
    EXPECT_FALSE(reloaded.GetNext(name, type, observed, day, month, year));
}

TEST_F(TargetListTest, MalformedLinesOfAFileAreSkipped) {
    // Mixes "\n" and "\r\n" on purpose, as both must end a line. The first line is the title; the
    // empty line, M 2 without numbers and M 3 with three of the five are dropped, which leaves M 1
    // and M 4 in file order.
    WriteText(folder + "hand.tgl", "Edited by hand\n" + Line("M 1", "  9 0 0 0 0") + "\n\n" + "M 2\n" +
                                       Line("M 3", "  4 1 2003") + "\r\n" + Line("M 4", "  4 1 2004 04 04") +
                                       "\n");
    WriteProfileString("TargetList", "Path", "hand.tgl");
    list.LoadSettings();
    ASSERT_TRUE(list.Load());
    ASSERT_EQ(list.GetEntries().size(), 2u);
    EXPECT_EQ(list.GetEntries()[0].name, "M 1");
    EXPECT_EQ(list.GetEntries()[1].name, "M 4");
    EXPECT_EQ(list.GetEntries()[1].year, 2004);
}

TEST_F(TargetListTest, DuplicatesIgnoreCaseWithinOneType) {
    CMessageRecorder messages;
    // No New() is needed first: the messages below show that the entry went into a list titled
    // "Untitled". The third argument asks for a message box, so this call adds none to the count
    // of two.
    ASSERT_TRUE(list.Add("m 13", 4, false, true));
    EXPECT_FALSE(list.Add("M 13", 4, true, true));
    // The same name under another type is a different entry.
    EXPECT_TRUE(list.Add("M 13", 3, true, true));
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Texts()[0], "The object \"M 13\" is already in the\ntarget list \"Untitled\".");
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(messages.Texts()[1], "The object \"M 13\" has been added to the\ntarget list \"Untitled\".");
    EXPECT_EQ(messages.Messages()[1].icon, MsgIcon::Information);
    // NGC 6205 is another designation of M 13, yet it is accepted: names are compared as text, not
    // as objects in the sky.
    EXPECT_TRUE(list.AddObject("NGC 6205", 4, false, false));
    EXPECT_EQ(list.GetEntries().size(), 3u);

    // Marking matches the name exactly; removing ignores case.
    EXPECT_FALSE(list.MarkObserved("M 13", 4, 1, 7, 2020, true));
    // The entry was stored as "m 13", so just this spelling finds it. The "M 13" of type 3 does
    // not match either, because the type has to agree.
    EXPECT_TRUE(list.MarkObserved("m 13", 4, 1, 7, 2020, true));
    EXPECT_FALSE(list.MarkNotObserved("M 13", 4, true));
    // Takes out "m 13" of type 4. The second call finds nothing, as "M 13" of type 3 is left
    // alone, and two of the three entries remain.
    EXPECT_TRUE(list.Remove("M 13", 4, true));
    EXPECT_FALSE(list.Remove("M 13", 4, true));
    EXPECT_EQ(list.GetEntries().size(), 2u);
}

TEST_F(TargetListTest, MergeKeepsTheEarlierOrTheLaterDate) {
    const std::string other = folder + "other.tgl";
    // Each line covers one case: observed in both lists, observed there alone, observed here
    // alone, and two objects that are new to this list, one with a date and one without.
    WriteText(other, "Other title\r\n" + Line("ngc 891", "   1 1 1999 06 20") + "\r\n" +
                         Line("M 33", "   1 1 2010 10 10") + "\r\n" + Line("M 81", "   1 0    0 00 00") +
                         "\r\n" + Line("M 82", "   1 1 2012 01 02") + "\r\n" +
                         Line("M 101", "   1 0    0 00 00") + "\r\n");
    // Mode 0 keeps the earlier date and mode 1 the later one. Merging changes the list, so each
    // mode starts from a fresh one.
    for (const int mode : {0, 1}) {
        CTargetList merged;
        merged.SetHost(&host);
        ASSERT_TRUE(merged.New());
        merged.SetTitle("Mine");
        merged.Add("NGC 891", 1, false, false);
        merged.MarkObserved("NGC 891", 1, 4, 3, 2001, false);  // observed later than the other list says
        merged.Add("M 33", 1, false, false);                   // not observed here
        merged.Add("M 81", 1, false, false);
        merged.MarkObserved("M 81", 1, 5, 5, 2005, false);  // observed here, not there
        // New() has already sent a notice, so the count is taken here. The merge then sends a
        // single one, however many entries it touches.
        const int notices = host.notices;
        ASSERT_TRUE(merged.Merge(other, mode));
        EXPECT_EQ(host.notices, notices + 1);
        EXPECT_TRUE(merged.IsModified());

        const std::vector<TargetListEntry>& e = merged.GetEntries();
        // Three entries of its own plus M 82 and M 101, appended in file order. "ngc 891" matched
        // "NGC 891" despite the case, and the spelling already in the list stays.
        ASSERT_EQ(e.size(), 5u);
        EXPECT_EQ(merged.GetTitle(), "Mine");
        EXPECT_EQ(e[0].name, "NGC 891");
        // The file says 20 June 1999 and this list 4 March 2001, so mode 0 takes the file's date
        // and mode 1 keeps its own.
        EXPECT_EQ(e[0].year * 10000 + e[0].month * 100 + e[0].day, mode == 0 ? 19990620 : 20010304);
        EXPECT_TRUE(e[1].observed);
        // With no date here to compare, the one from the file is taken in both modes.
        EXPECT_EQ(e[1].year, 2010);
        EXPECT_TRUE(e[2].observed);  // an unobserved line never clears a date
        EXPECT_EQ(e[2].year, 2005);
        EXPECT_EQ(e[3].name, "M 82");
        EXPECT_TRUE(e[3].observed);
        EXPECT_EQ(e[3].day, 2);
        EXPECT_EQ(e[4].name, "M 101");
        EXPECT_FALSE(e[4].observed);
    }
}

TEST_F(TargetListTest, AMergeFileThatCannotBeOpenedIsReported) {
    CMessageRecorder messages;
    ASSERT_TRUE(list.New());
    EXPECT_FALSE(list.Merge(folder + "none.tgl", 0));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Unable to open file\n\"" + folder + "none.tgl\"");
}

TEST_F(TargetListTest, ANewListGoesToUntitledNotToTheRememberedFile) {
    WriteText(folder + "Messier.tgl", "Messier\r\n" + Line("M 1", "   9 0    0 00 00") + "\r\n");
    WriteProfileString("TargetList", "Path", "Messier.tgl");
    list.LoadSettings();
    // Must drop the remembered path; otherwise the save below would overwrite Messier.tgl with a
    // list holding just M 2.
    ASSERT_TRUE(list.New());
    EXPECT_EQ(list.GetTitle(), "Untitled");
    // A new list counts as modified from the start, although nothing has been put into it.
    EXPECT_TRUE(list.IsModified());
    ASSERT_TRUE(list.Add("M 2", 4, false, true));
    ASSERT_TRUE(list.Save(true));
    EXPECT_TRUE(fs::exists(folder + "Untitled.tgl"));
    EXPECT_EQ(FileText(folder + "Messier.tgl"), "Messier\r\n" + Line("M 1", "   9 0    0 00 00") + "\r\n");
}

TEST_F(TargetListTest, ANewListDoesNotTakeOverAnEarlierUntitledFile) {
    const std::string earlier = "Untitled\r\n" + Line("M 44", "   3 0    0 00 00") + "\r\n";
    WriteText(folder + "Untitled.tgl", earlier);
    ASSERT_TRUE(list.New());
    // The first free name is taken, with the number appended to "Untitled" starting at 1.
    EXPECT_EQ(list.GetPath(), "Untitled1.tgl");
    ASSERT_TRUE(list.Add("M 67", 3, false, true));
    ASSERT_TRUE(list.Save(true));
    EXPECT_EQ(FileText(folder + "Untitled.tgl"), earlier);
    EXPECT_TRUE(fs::exists(folder + "Untitled1.tgl"));
}

// A new list that was never used (no entry, no title of its own) is not written when another
// list is opened or started: there is nothing in it to keep. One the user has put something into
// is kept in its own file.
TEST_F(TargetListTest, ANewListIsWrittenOnOpenOrNewOnlyWhenUsed) {
    // IsModified() is already true after New(), so it cannot tell a used list from an unused one;
    // what the list holds has to decide.
    struct Case {
        const char* what;
        std::function<void(CTargetList&)> use;
        std::string kept;  // the file the new list leaves, "" none
    } const cases[] = {
        {"never used", [](CTargetList&) {}, ""},
        {"an entry added and removed",
         [](CTargetList& l) {
             l.Add("M 3", 4, false, true);
             // Judged by what is left when the list is let go, so an entry that came and went
             // leaves no file.
             l.Remove("M 3", 4, true);
         },
         ""},
        {"titled", [](CTargetList& l) { l.SetTitle("Spring"); }, "Spring\r\n"},
        {"an entry added", [](CTargetList& l) { l.Add("M 3", 4, false, true); },
         "Untitled\r\n" + Line("M 3", "   4 0    0 00 00") + "\r\n"},
    };
    WriteText(folder + "Caldwell.tgl", "Caldwell\r\n");
    for (const Case& c : cases) {
        for (const bool open : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (open ? ", then Open" : ", then New"));
            // The run before may have left this file, and New() would then choose "Untitled1.tgl"
            // and fail the path check below.
            fs::remove(folder + "Untitled.tgl");
            CMessageRecorder messages;
            CTargetList fresh;
            fresh.SetHost(&host);
            ASSERT_TRUE(fresh.New());
            ASSERT_EQ(fresh.GetPath(), "Untitled.tgl");
            c.use(fresh);
            if (open) {
                host.openAnswers.push_back(folder + "Caldwell.tgl");
                EXPECT_TRUE(fresh.Open());
                EXPECT_EQ(fresh.GetPath(), folder + "Caldwell.tgl");
            } else {
                EXPECT_TRUE(fresh.New());
                EXPECT_TRUE(fresh.GetEntries().empty());
            }
            // The list has a file name, so it is kept or dropped without a question.
            EXPECT_EQ(messages.Count(), 0u);
            if (!c.kept.empty())
                EXPECT_EQ(FileText(folder + "Untitled.tgl"), c.kept);
            else
                EXPECT_FALSE(fs::exists(folder + "Untitled.tgl"));
        }
    }
}

TEST_F(TargetListTest, AFailedSaveAsSaysWhyAndKeepsTheListModified) {
    CMessageRecorder messages;
    ASSERT_TRUE(list.New());
    ASSERT_TRUE(list.Add("M 92", 4, false, true));
    // The folder does not exist, so the file cannot be created and the system's reason ends up as
    // the last line of the message.
    host.saveAnswers.push_back(folder + "no such folder/list.tgl");
    EXPECT_FALSE(list.SaveAs());
    EXPECT_TRUE(list.IsModified());
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "Unable to create file\n\"" + folder + "no such folder/list.tgl\"\nNo such file or directory");

    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.requests[0].filter, "Target List Files (*.tgl)|*.tgl|All Files (*.*)|*.*||");
    EXPECT_EQ(host.requests[0].defaultExtension, "tgl");
    EXPECT_EQ(host.requests[0].folder, folder);

    // After the failure the same list can be saved elsewhere, and the modified mark goes once a
    // write has succeeded.
    host.saveAnswers.push_back(folder + "globulars.tgl");
    EXPECT_TRUE(list.SaveAs());
    EXPECT_FALSE(list.IsModified());
    EXPECT_TRUE(fs::exists(folder + "globulars.tgl"));
}

TEST_F(TargetListTest, ChoosingToSaveAndThenCancellingKeepsTheList) {
    // A list without a file name (the untitled names all taken is the only way to get one).
    for (int n = 0; n < 1000; ++n)
        WriteText(folder + (n == 0 ? std::string("Untitled.tgl") : "Untitled" + std::to_string(n) + ".tgl"),
                  "");
    ASSERT_TRUE(list.New());
    ASSERT_FALSE(list.HasPath());
    ASSERT_TRUE(list.Add("M 4", 4, false, true));

    CMessageRecorder messages;
    // No save answer is queued, so the dialog that follows the Yes is cancelled. New, Open and the
    // close must then all give up, or M 4 would be lost.
    messages.Answer(MsgAnswer::Yes);  // save? yes - and then Cancel in the save dialog
    EXPECT_FALSE(list.New());
    EXPECT_EQ(list.GetEntries().size(), 1u);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(
        messages.Texts()[0],
        "The current target list does not have a filename.\nUnless you save the list to file, it will be "
        "lost.\nDo you want to save the list?\n");
    messages.Answer(MsgAnswer::Yes);
    EXPECT_FALSE(list.Open());
    EXPECT_EQ(list.GetEntries().size(), 1u);
    messages.Answer(MsgAnswer::Yes);
    EXPECT_FALSE(list.OnAppClose());
    // One save dialog for each of the three attempts. Open stopped before its own dialog, which
    // would have been recorded as a fourth request.
    EXPECT_EQ(host.requests.size(), 3u);

    // Answering No lets the list go.
    messages.Answer(MsgAnswer::No);
    EXPECT_TRUE(list.New());
    EXPECT_TRUE(list.GetEntries().empty());
}

// At the close, a list whose file cannot be written (the disk is full) is offered a retry or
// another file, in a question that says why (said once: not in a box of its own before it); the
// file chosen then is the list's from now on.
TEST_F(TargetListTest, AListThatCannotBeSavedAtTheCloseIsOfferedAnotherFile) {
    WriteText(folder + "Planets.tgl", "Planets\r\n");
    host.openAnswers.push_back(folder + "Planets.tgl");
    ASSERT_TRUE(list.Open());
    ASSERT_TRUE(list.Add("Mars", 100, false, true));
    host.saveAnswers.push_back(folder + "Elsewhere.tgl");

    // A file size limit plays the full disk, hence the "File too large" expected in the message.
    // The optional lets the handler below lift it in the middle of the call.
    std::optional<CScopedFileSizeLimit> full(std::in_place, 8);
    ASSERT_TRUE(full->Active());
    std::vector<MessageRequest> asked;
    // The handler refers to locals of this test, so the previous one is put back right after the
    // close and before the first check that could leave the function.
    const MessageHandler previous = SetMessageHandler([&](const MessageRequest& request) {
        asked.push_back(request);
        // Lifted before the answer is returned, so the write to Elsewhere.tgl that follows finds
        // room.
        full.reset();  // the other file is on a disk with room
        return request.buttons == MsgButtons::RetrySaveAsCancel ? MsgAnswer::SaveAs
                                                                : SafeAnswer(request.buttons);
    });
    const bool closed = list.OnAppClose();
    SetMessageHandler(previous);

    EXPECT_TRUE(closed);
    ASSERT_EQ(asked.size(), 1u);
    // The list's file is there: what the full disk could not take is a new file beside it.
    EXPECT_EQ(asked[0].buttons, MsgButtons::RetrySaveAsCancel);
    EXPECT_EQ(
        asked[0].text.rfind("The target list could not be saved:\nUnable to create a new file in the "
                            "folder\n\"" +
                                folder.substr(0, folder.size() - 1) +
                                "\"\nto save \"Planets.tgl\"\nFile too large\nYour changes are still in "
                                "Corvex.\n",
                            0),
        0u)
        << asked[0].text;
    EXPECT_EQ(FileText(folder + "Planets.tgl"), "Planets\r\n");
    EXPECT_EQ(FileText(folder + "Elsewhere.tgl"), "Planets\r\n" + Line("Mars", " 100 0    0 00 00") + "\r\n");
    EXPECT_FALSE(list.IsModified());
    // The close stores the path of the file chosen last, so the next start would find Mars there
    // and not in Planets.tgl.
    EXPECT_EQ(GetProfileString("TargetList", "Path"), folder + "Elsewhere.tgl");
}

// The chosen file is read before the list shown is let go (one that cannot be read leaves it as it
// was: TargetListLoadTest.cpp).
TEST_F(TargetListTest, OpenReadsTheChosenFile) {
    WriteText(folder + "Caldwell.tgl", "Caldwell\r\n" + Line("C 14", "   3 0    0 00 00") + "\r\n");
    host.openAnswers.push_back(folder + "Caldwell.tgl");
    ASSERT_TRUE(list.Open());
    EXPECT_EQ(host.notices, 1);
    EXPECT_TRUE(list.HasList());
    EXPECT_FALSE(list.IsModified());
    EXPECT_EQ(host.requests[0].filter, "Target List Files (*.tgl)|*.tgl|All files (*.*)|*.*||");
    ASSERT_TRUE(list.Add("C 41", 3, false, false));
    EXPECT_EQ(list.GetTitle(), "Caldwell");
    EXPECT_EQ(list.GetEntries().size(), 2u);
    // The one queued answer was used up by the first Open, so this dialog is cancelled.
    EXPECT_FALSE(list.Open());  // cancelled
    EXPECT_EQ(list.GetEntries().size(), 2u);

    EXPECT_TRUE(list.OnAppClose());
    // A file picked in the dialog is remembered with its full path, unlike the bare names the
    // other tests write.
    EXPECT_EQ(GetProfileString("TargetList", "Path"), folder + "Caldwell.tgl");
}

TEST_F(TargetListTest, AMissingListFileStartsANewList) {
    WriteProfileString("TargetList", "Path", "gone.tgl");
    list.LoadSettings();
    // The path is known from the settings before anyone has checked that the file exists.
    EXPECT_TRUE(list.HasPath());
    EXPECT_FALSE(list.Load());
    std::string name;
    int type = 0, day = 0, month = 0, year = 0;
    bool observed = false;
    EXPECT_FALSE(list.GetFirst(name, type, observed, day, month, year));
    EXPECT_TRUE(list.HasList());
    EXPECT_EQ(list.GetTitle(), "Untitled");
    // The path of the missing file is given up too, so a later save would not create gone.tgl.
    EXPECT_EQ(list.GetPath(), "Untitled.tgl");
}

TEST_F(TargetListTest, NoticesAndThePositionCache) {
    ASSERT_TRUE(list.New());
    EXPECT_EQ(host.notices, 1);
    // Neither a new title nor an Add with both flags false sends a notice.
    list.SetTitle("Changed");
    list.Add("M 5", 4, false, false);
    EXPECT_EQ(host.notices, 1);

    // The cache has the list's file name with the extension .tgc. It goes out of date when the
    // list changes, so both MarkModified and Save delete it; it is written again in between
    // because the first of them has removed it.
    const std::string cache = folder + "Untitled.tgc";
    WriteText(cache, "positions");
    list.MarkModified();
    EXPECT_EQ(host.notices, 2);
    EXPECT_FALSE(fs::exists(cache));
    WriteText(cache, "positions");
    ASSERT_TRUE(list.Save(false));
    EXPECT_FALSE(fs::exists(cache));
    EXPECT_EQ(host.notices, 2);  // saving sends no notice
}

TEST(TargetListCache, TheCacheReplacesTheFileNameExtensionOnly) {
    EXPECT_EQ(CTargetList::CachePath("/data/lists/spring.tgl"), "/data/lists/spring.tgc");
    // The dot in ".local" belongs to a folder, so it must not be taken for the start of an
    // extension; the name has none, and .tgc is appended.
    EXPECT_EQ(CTargetList::CachePath("/home/u/.local/share/lists/spring"),
              "/home/u/.local/share/lists/spring.tgc");
    EXPECT_EQ(CTargetList::CachePath("winter.tgl"), CTargetList::TargetFolder() + "winter.tgc");
    // Without a path there is no cache, rather than a file named just ".tgc" in the target folder.
    EXPECT_EQ(CTargetList::CachePath(""), "");
}
