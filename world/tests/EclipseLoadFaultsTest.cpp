// The eclipse files the program reads and writes again, on a disk that fails on cue: the stored
// eclipse-line lists of the eclipse lines dialog and the eclipse search's results file. A read
// that fails is said with the system's reason and is never taken for "no file": the list shown
// stays the one the user had, and no save replaces the file without the user's word. This program
// stands between the whole process and the C library's file calls (FileCallFaults.h), so that a
// read can fail as a failing disk, a permission or a process out of file handles fails it, also
// for a test run as root.
#include "ChartHost.h"
#include "CommandIds.h"
#include "EclipseCommands.h"
#include "EclipseLineList.h"
#include "EclipseLinesDlg.h"
#include "EclipseSearchResultsDlg.h"
#include "FileCallFaults.h"
#include "FileLoad.h"
#include "LoadFaults.h"
#include "MessageRecorder.h"
#include "QtTestWaits.h"
#include "RecordingChartHost.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

namespace fs = std::filesystem;

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

QStringList Texts(const QTreeWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(0);
    return texts;
}

// The dialog on its stored lists in folder, as a load of one of them finds it.
std::unique_ptr<CEclipseLinesDlg> LinesDialog(const std::string& folder) {
    auto dialog = std::make_unique<CEclipseLinesDlg>();
    dialog->Folder = folder + "/";
    return dialog;
}

// Adds a kind of line from the left list as the ">>" button does.
void AddLine(CEclipseLinesDlg& dialog, int kind) {
    dialog.Available()->setCurrentItem(dialog.Available()->topLevelItem(kind));
    dialog.OnAdd();
}

const std::vector<EclipseLineEntry> kAfrica = {{kLineCentral, 0}, {kLineMagnitude, 50}, {kLineOutlines, 30}};

}  // namespace

// Reading a stored list gives one answer: read, no file, or could not be read with the system's
// reason; a foreign file is read but holds no list.
TEST(EclipseLineFile, EachWayAReadEndsIsOneAnswer) {
    const std::string folder = fs::canonical(MakeScratchFolder("eclipselinefile")).string();
    const std::string africa = folder + "/Africa.EclipseLine";
    ASSERT_TRUE(WriteEclipseLineFile(africa, kAfrica));
    std::ofstream(folder + "/Bad.EclipseLine", std::ios::binary) << "not a list of lines";

    struct Case {
        const char* what;
        std::string path;
        int fail;  // errno of every open of path; 0: none
        bool read;
        FileLoadState state;
        int code;
        size_t lines;
    } const cases[] = {
        {"a stored list", africa, 0, true, FileLoadState::Read, 0, 3},
        {"no file", folder + "/None.EclipseLine", 0, false, FileLoadState::Missing, ENOENT, 0},
        {"a folder", folder, 0, false, FileLoadState::Unreadable, EISDIR, 0},
        {"a permission", africa, EACCES, false, FileLoadState::Unreadable, EACCES, 0},
        {"an I/O error", africa, EIO, false, FileLoadState::Unreadable, EIO, 0},
        {"a foreign file", folder + "/Bad.EclipseLine", 0, false, FileLoadState::Read, 0, 0},
    };
    for (const Case& c : cases) {
        CFileCallFaults faults(folder);
        if (c.fail != 0) faults.FailEvery("open", c.path, c.fail);
        std::vector<EclipseLineEntry> lines;
        FileLoad load;
        EXPECT_EQ(ReadEclipseLineFile(c.path, lines, &load), c.read) << c.what;
        EXPECT_EQ(load.state, c.state) << c.what;
        EXPECT_EQ(load.code, c.code) << c.what;
        EXPECT_EQ(lines.size(), c.lines) << c.what;
    }
}

// A stored list that cannot be read is said with the system's reason; the list shown stays the
// one the user had and the name shown goes back to it. Saving under that name after all asks
// first, in words that say the file could not be read, also when the look at the file fails: a
// look that fails is no proof that nothing is there.
TEST(EclipseLinesDialog, AStoredListThatCannotBeReadIsSaidWithItsReasonAndNotWrittenOverUnasked) {
    CMessageRecorder messages;
    const std::string folder = fs::canonical(MakeScratchFolder("eclipselinesread")).string();
    const std::string africa = folder + "/Africa.EclipseLine";
    ASSERT_TRUE(WriteEclipseLineFile(africa, kAfrica));
    const std::string old = Bytes(africa);
    CEclipseLinesDlg dialog;
    dialog.Folder = folder + "/";
    dialog.Lines = {{kLinePartialLimits, 0}};
    bool seen = false;
    WhenModalOf<CEclipseLinesDlg>([&](CEclipseLinesDlg* d) {
        seen = true;
        {
            CFileCallFaults faults(folder);
            faults.FailEvery("open", africa, EACCES);
            d->OnChooseList("Africa");
        }
        EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Unable to open the eclipse line file\n\"" +
                                                              africa + "\"\nPermission denied"}));
        EXPECT_EQ(Texts(d->Selected()), QStringList{"Limits of partial eclipse"});
        EXPECT_EQ(d->Names()->currentText(), "");
        EXPECT_EQ(d->CurrentName(), "");

        messages.Clear();
        AddLine(*d, kLineCentral);
        d->Names()->setEditText("Africa");
        {
            CFileCallFaults faults(folder);
            faults.FailEvery("stat", africa, EIO);
            faults.FailEvery("access", africa, EIO);
            d->OnSave();  // the question is answered No
        }
        EXPECT_EQ(messages.Texts(),
                  (std::vector<std::string>{"The eclipse line file\n\"" + africa +
                                            "\"\ncould not be read:\nPermission denied\n\n"
                                            "Corvex has not shown you what it holds.\nDo you "
                                            "want to overwrite it?"}));
        d->reject();
    });
    dialog.exec();
    EXPECT_TRUE(seen);
    EXPECT_EQ(Bytes(africa), old);
}

// Save under the name of a stored list that could not be read: the question whether to replace it
// says that it could not be read, and why, as what it holds was never shown; No keeps it, Yes
// replaces it, and nothing more is asked.
TEST(EclipseLinesDialog, AListNotReadIsReplacedOnTheUsersYesToAQuestionThatSaysSo) {
    CMessageRecorder messages;
    const std::string folder = fs::canonical(MakeScratchFolder("eclipselinesreplace")).string();
    const std::string africa = folder + "/Africa.EclipseLine";
    ASSERT_TRUE(WriteEclipseLineFile(africa, kAfrica));
    const std::string old = Bytes(africa);
    const std::unique_ptr<CEclipseLinesDlg> dialog = LinesDialog(folder);
    {
        CFileCallFaults faults(folder);
        faults.FailEvery("open", africa, EACCES);
        dialog->OnChooseList("Africa");
    }
    messages.Clear();
    AddLine(*dialog, kLineCentral);
    dialog->Names()->setEditText("Africa");
    dialog->OnSave();  // answered No
    const std::string question = "The eclipse line file\n\"" + africa +
                                 "\"\ncould not be read:\nPermission denied\n\nCorvex has not shown you what "
                                 "it holds.\nDo you want to overwrite it?";
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{question});
    EXPECT_EQ(Bytes(africa), old);
    EXPECT_TRUE(dialog->IsChanged());

    messages.Answer(MsgAnswer::Yes);
    dialog->OnSave();
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{question, question}));
    std::vector<EclipseLineEntry> lines;
    ASSERT_TRUE(ReadEclipseLineFile(africa, lines));
    EXPECT_EQ(lines, (std::vector<EclipseLineEntry>{{kLineCentral, 0}}));
    EXPECT_FALSE(dialog->IsChanged());
    EXPECT_FALSE(fs::exists(folder + "/Africa (1).EclipseLine"));
}

// Save of a stored list the user may not write (read-only, another user's): said with the file and
// the system's words, without advice about the characters of file names, and the new file beside it
// is offered. Yes puts the list there; chosen again, it is read from there. The save under the
// list's own name before another list is loaded, asked nothing, goes there too.
TEST(EclipseLinesDialog, AListThatRefusesTheSaveIsOfferedTheNewFileBesideIt) {
    CMessageRecorder messages;
    const std::string folder = fs::canonical(MakeScratchFolder("eclipselinesreadonly")).string();
    const std::string sahara = folder + "/Sahara.EclipseLine", kept = folder + "/Sahara (1).EclipseLine";
    ASSERT_TRUE(WriteEclipseLineFile(sahara, kAfrica));
    ASSERT_TRUE(WriteEclipseLineFile(folder + "/Other.EclipseLine", {{kLineTotalLimits, 0}}));
    const std::string old = Bytes(sahara);
    const std::unique_ptr<CEclipseLinesDlg> dialog = LinesDialog(folder);
    CFileCallFaults faults(folder);
    faults.FailEvery("access", sahara, EACCES);
    AddLine(*dialog, kLineCentral);
    dialog->Names()->setEditText("Sahara");
    messages.Answer(MsgAnswer::Yes);  // overwrite it? yes
    messages.Answer(MsgAnswer::Yes);  // to the new file beside it? yes
    dialog->OnSave();
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(
        messages.Texts()[1].rfind("Unable to write file\n\"" + sahara +
                                      "\"\nPermission denied\n\nDo you want to save the eclipse line file "
                                      "as you changed it to the new file\n\"" +
                                      kept + "\"?",
                                  0),
        0u)
        << messages.Texts()[1];
    EXPECT_FALSE(dialog->IsChanged());
    ASSERT_EQ(dialog->CurrentName(), "Sahara");

    messages.Clear();
    AddLine(*dialog, kLineRisingSetting);
    messages.Answer(MsgAnswer::Yes);  // save the changed list first? yes, under its own name
    dialog->OnChooseList("Other");
    EXPECT_EQ(messages.Count(), 1u) << "only that question";
    dialog->OnChooseList("Sahara");
    EXPECT_EQ(Texts(dialog->Selected()), QStringList({"Central line", "Rising/setting curves"}))
        << "the list as the new file holds it";
    faults.StopFailing();
    EXPECT_EQ(Bytes(sahara), old);
}

// Every call of the load of a stored list fails in turn; then a line is added and the list saved
// with the Save button, under the name the dialog shows (the list's own, after the question).
TEST(EclipseLinesDialog, EveryFailingReadOfAStoredListKeepsTheFile) {
    CMessageRecorder messages;
    const std::string folder = fs::canonical(MakeScratchFolder("eclipselinesfaults")).string();
    const std::string africa = folder + "/Africa.EclipseLine";
    std::unique_ptr<CEclipseLinesDlg> dialog;
    LoadUnderTest test;
    test.name = "eclipse line file";
    test.root = folder;
    test.file = africa;
    test.prepare = [&] {
        fs::remove_all(folder);
        fs::create_directories(folder);
        ASSERT_TRUE(WriteEclipseLineFile(africa, kAfrica));
    };
    test.load = [&] {
        dialog = LinesDialog(folder);
        dialog->OnChooseList("Africa");
    };
    test.loadedWhole = [&] {
        return Texts(dialog->Selected()) ==
               QStringList({"Central line", "Magnitude 50%", "Outline curves every 30 min"});
    };
    test.change = [&] { AddLine(*dialog, kLineRisingSetting); };
    test.save = [&] {
        if (!dialog->Names()->currentText().isEmpty()) messages.Answer(MsgAnswer::Yes);
        dialog->OnSave();
    };
    test.saved = [&]() -> std::string {
        std::vector<EclipseLineEntry> lines;
        if (!ReadEclipseLineFile(africa, lines)) return "the file cannot be read back";
        std::vector<EclipseLineEntry> expected = kAfrica;
        expected.push_back({kLineRisingSetting, 0});
        return lines == expected ? std::string()
                                 : "the file holds " + std::to_string(lines.size()) + " lines";
    };
    test.finish = [&] { dialog.reset(); };
    ExpectEveryLoadFaultKeepsTheFile(test, messages);
}

namespace {

// A chart whose eclipse commands are registered; the results window is closed as soon as it
// opens, its rows counted.
class EclipseResultsFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::canonical(MakeScratchFolder("eclipseresults")).string();
        path = folder + "/EclipseSearch.dat";
        closer.setInterval(5);
        QObject::connect(&closer, &QTimer::timeout, [this] {
            auto* window = qobject_cast<CEclipseSearchResultsDlg*>(QApplication::activeModalWidget());
            if (!window || !window->isVisible()) return;
            rows = window->List()->topLevelItemCount();
            window->reject();
        });
        closer.start();
    }

    // The stored results shown as the results command shows them: the number of rows shown, -1
    // when no window opened.
    int Show() {
        rows = -1;
        CEclipseSearch search(host);
        search.Path = path;
        EclipseSearchResult chosen;
        search.ShowResults(chosen);
        return rows;
    }

    static std::vector<EclipseSearchResult> TwoEclipses() {
        EclipseSearchResult solar, lunar;
        solar.entry = {2024, 4, 8, 18, 17, 'T', 0};
        solar.solar = 1;
        solar.greatest = 2460409.26;
        lunar.entry = {2025, 3, 14, 6, 59, 'T', 0};
        lunar.greatest = 2460748.79;
        return {solar, lunar};
    }

    CRecordingChartHost host;
    CMessageRecorder messages;
    std::string folder, path;
    QTimer closer;
    int rows = -1;
};

}  // namespace

// Results that cannot be read, or that a newer version wrote, are said (with the system's reason)
// and shown as nothing; a damaged file shows nothing, as before. The file stays as it is.
TEST_F(EclipseResultsFile, ResultsNotReadAreSaidAndLeftAsTheyAre) {
    ASSERT_TRUE(WriteEclipseSearchFile(path, 2024, 2025, TwoEclipses()));
    EXPECT_EQ(Show(), 2);
    EXPECT_EQ(messages.Count(), 0u);

    std::vector<uint8_t> newer = EncodeEclipseSearchResults(2024, 2025, TwoEclipses());
    newer[13] = 2;  // the version
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int fail;  // errno of every open of the file
        std::string said;
    } const cases[] = {
        {"a permission", EncodeEclipseSearchResults(2024, 2025, TwoEclipses()), EACCES,
         "The eclipse search results file\n\"" + path + "\"\ncould not be read:\nPermission denied"},
        {"no file handles", EncodeEclipseSearchResults(2024, 2025, TwoEclipses()), EMFILE,
         "The eclipse search results file\n\"" + path + "\"\ncould not be read:\nToo many open files"},
        {"a newer version", newer, 0,
         "The eclipse search results file\n\"" + path +
             "\"\nwas written by a newer version of Corvex, or is damaged."},
        {"a damaged file", {'E', 'c', 'l', 'i', 'p', 's', 'e'}, 0, ""},
    };
    for (const Case& c : cases) {
        messages.Clear();
        ASSERT_TRUE(SaveFileAtomically(path, c.bytes));
        {
            CFileCallFaults faults(folder);
            if (c.fail != 0) faults.FailEvery("open", path, c.fail);
            EXPECT_EQ(Show(), -1) << c.what;
        }
        if (c.said.empty()) {
            EXPECT_EQ(messages.Count(), 0u) << c.what;
        } else {
            ASSERT_EQ(messages.Count(), 1u) << c.what;
            EXPECT_EQ(messages.Texts()[0].rfind(c.said, 0), 0u) << c.what << ": " << messages.Texts()[0];
            EXPECT_NE(messages.Texts()[0].find("A new search replaces them."), std::string::npos)
                << messages.Texts()[0];
        }
        EXPECT_EQ(Bytes(path), std::string(c.bytes.begin(), c.bytes.end())) << c.what;
    }
}

// The stored results command is offered while something may be there: a look at the file that
// fails is no proof that there is none, and the command then says why it cannot show them.
TEST_F(EclipseResultsFile, ALookThatFailsStillOffersTheStoredResults) {
    const std::string stored = EclipseSearchFilePath();
    ASSERT_TRUE(WriteEclipseSearchFile(stored, 2024, 2025, TwoEclipses()));
    CFileCallFaults faults(fs::canonical(fs::path(stored).parent_path()).string());
    faults.FailEvery("stat", stored, EACCES);
    faults.FailEvery("access", stored, EACCES);
    EXPECT_TRUE(CEclipseSearch::ResultsFileExists());
    faults.StopFailing();
    fs::remove(stored);
    EXPECT_FALSE(CEclipseSearch::ResultsFileExists());
}

// Every call of the stored results' load fails in turn. The results window changes nothing and
// writes nothing; only a new search replaces the file, whether or not it could be read.
TEST_F(EclipseResultsFile, EveryFailingReadOfTheResultsKeepsTheFile) {
    LoadUnderTest test;
    test.name = "eclipse search results";
    test.root = folder;
    test.file = path;
    test.prepare = [&] {
        fs::remove_all(folder);
        fs::create_directories(folder);
        ASSERT_TRUE(WriteEclipseSearchFile(path, 2024, 2025, TwoEclipses()));
    };
    int shown = -1;
    test.load = [&] { shown = Show(); };
    test.loadedWhole = [&] { return shown == 2; };
    test.change = [] {};
    test.save = [] {};
    const std::vector<uint8_t> stored = EncodeEclipseSearchResults(2024, 2025, TwoEclipses());
    test.saved = [&]() -> std::string {
        return Bytes(path) == std::string(stored.begin(), stored.end()) ? std::string()
                                                                        : "the results file changed";
    };
    ExpectEveryLoadFaultKeepsTheFile(test, messages);
}
