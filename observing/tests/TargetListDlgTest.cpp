// The target list window with clicks and menu actions: sorting and the stored column layout,
// import, entry editing, delete, mark and reset with their questions, update from the observing
// log, the text export and Goto, new, open, save as and merge.
#include "ListTable.h"
#include "LogFixture.h"
#include "MessageRecorder.h"
#include "ObjectTypes.h"
#include "Profile.h"
#include "ProgramStrings.h"
#include "QtTestWaits.h"
#include "ReportOptionsDlg.h"
#include "ReportWindows.h"
#include "TargetListDlg.h"
#include "TargetListPromptsQt.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FakeFiles : public CTargetListHost {
public:
    bool ChooseSaveFile(const TargetListFileRequest&, std::string& path) override { return Next(path); }
    bool ChooseOpenFile(const TargetListFileRequest&, QWidget*, std::string& path) override {
        return Next(path);
    }
    void TargetListChanged() override { ++notices; }
    bool Next(std::string& path) {
        if (answers.empty()) return false;
        path = answers.front();
        answers.pop_front();
        return true;
    }
    std::deque<std::string> answers;
    int notices = 0;
};

class TargetListDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& entry : fs::directory_iterator(CTargetList::TargetFolder()))
            fs::remove_all(entry.path());
        AppProfile().DeleteSection("TargetList");
        list.SetHost(&files);
        ASSERT_TRUE(list.New());
        for (const char* name : {"M 101", "M 13", "M 2", "NGC 224", "m 31"})
            list.Add(name, 1, false, false);
        list.MarkObserved("M 13", 1, 5, 7, 2004, false);
        list.MarkObserved("NGC 224", 1, 1, 2, 2010, false);
    }

    std::unique_ptr<CTargetListDlg> Open(const std::function<void(TargetListWindowServices&)>& adjust = {}) {
        TargetListWindowServices s;
        s.list = &list;
        s.files = &files;
        s.log = &log;
        s.identify = [](const std::string& name) { return name.rfind("NGC", 0) == 0 ? 1 : 9999; };
        s.alternativeNames = [](const std::string& name, int&) {
            return std::vector<std::string>{name, name};
        };
        s.findPosition = [this](const std::string& name, int, double& ra, double& dec) {
            ra = 1;
            dec = 0.2;
            return name != "M 2";
        };
        s.askDate = [](int& d, int& m, int& y) {
            d = 20;
            m = 6;
            y = 1999;
            return true;
        };
        s.summarize = [](const std::string& name, int, TargetReportRow& row) {
            row.Magnitude = 500;
            return name != "M 101";  // not found: left out
        };
        if (adjust) adjust(s);
        auto dlg = std::make_unique<CTargetListDlg>(nullptr, s);
        dlg->Start();
        dlg->show();
        return dlg;
    }
    static std::vector<std::string> Column(const CTargetListDlg& dlg, int column) {
        std::vector<std::string> texts;
        for (int i = 0; i < dlg.List()->topLevelItemCount(); ++i)
            texts.push_back(dlg.List()->topLevelItem(i)->text(column).toStdString());
        return texts;
    }
    static void SelectNames(CTargetListDlg& dlg, const std::vector<std::string>& names) {
        dlg.List()->clearSelection();
        for (int i = 0; i < dlg.List()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = dlg.List()->topLevelItem(i);
            for (const std::string& n : names)
                if (item->text(0).toStdString() == n) item->setSelected(true);
        }
    }
    // A menu item of the window by its keys, as a person types them: Alt and the menu's letter
    // to the focused list, then the item's letter to the menu that opened.
    static void ChooseFromMenu(CTargetListDlg& dlg, Qt::Key menu, Qt::Key item) {
        WhenPopup([item](QWidget* popup) { QTest::keyClick(popup, item); });
        ASSERT_TRUE(GiveFocus(dlg.List()));
        QTest::keyClick(QApplication::focusWidget(), menu, Qt::AltModifier);
    }
    static void ClickHeader(CTargetListDlg& dlg, int column) {
        QHeaderView* header = dlg.List()->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    }

    FakeFiles files;
    CTargetList list;
    CObservingLog log;
    CMessageRecorder messages;
};

}  // namespace

TEST_F(TargetListDlgTest, SortsByHeaderClicksAndKeepsItsLayout) {
    auto dlg = Open();
    using V = std::vector<std::string>;
    EXPECT_EQ(Column(*dlg, 0), (V{"M 2", "M 13", "m 31", "M 101", "NGC 224"}));
    ClickHeader(*dlg, 0);
    EXPECT_EQ(Column(*dlg, 0), (V{"NGC 224", "M 101", "m 31", "M 13", "M 2"}));
    ClickHeader(*dlg, 2);  // newest first, unobserved last
    EXPECT_EQ(Column(*dlg, 0)[0], "NGC 224");
    EXPECT_EQ(Column(*dlg, 0)[1], "M 13");
    EXPECT_EQ(Column(*dlg, 2)[1],
              "05 " + QLocale().monthName(7, QLocale::ShortFormat).toStdString() + " 2004");
    EXPECT_EQ(dlg->windowTitle().toStdString(),
              "Target List - " + fs::path(list.GetPath()).filename().string());

    // The layout: widths and order written on OK and read by the next window.
    dlg->List()->header()->resizeSection(1, 150);
    dlg->List()->header()->moveSection(2, 0);
    dlg->accept();
    EXPECT_EQ(GetProfileString("TargetList", "TargetListCol1"), "150 2");
    auto again = Open();
    EXPECT_EQ(again->List()->header()->sectionSize(1), 150);
    EXPECT_EQ(again->List()->header()->visualIndex(2), 0);
    EXPECT_EQ(Column(*again, 0)[0], "M 2") << "each window starts sorted by name";
}

TEST_F(TargetListDlgTest, ImportCountsAddedUnknownAndDuplicates) {
    auto dlg = Open();
    const std::string path = MakeScratchFolder("import") + "/names.txt";
    WriteFileBytes(path, {});
    const std::string text = "  NGC 7000  \n\n" + std::string(40, 'X') + "\r\nNGC 224\n\t\nNGC 891\nnoname\n";
    WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
    files.answers = {path};
    dlg->Action(CTargetListDlg::ID_IMPORT)->trigger();
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(
        messages.Texts()[0],
        "4 objects were added to the target list.\nOf these, 2 objects could not be located in Corvex's "
        "databases\nand have been given an object type of \"(Unknown)\".\n1 object was a duplicate of an "
        "object\nalready in the target list and was not added.\n\nNot added:\n   NGC 224");
    EXPECT_TRUE(dlg->Changed);
    const std::vector<TargetListEntry>& entries = list.GetEntries();
    ASSERT_EQ(entries.size(), 9u);
    EXPECT_EQ(entries[5].name, "NGC 7000");
    EXPECT_EQ(entries[5].type, 1);
    EXPECT_EQ(entries[6].name, std::string(31, 'X'));
    EXPECT_EQ(entries[6].type, 9999);
    EXPECT_EQ(dlg->List()->topLevelItemCount(), 9);

    // Singular forms.
    messages.Clear();
    const std::string one = "NGC 1\nNGC 1\nNGC 1\n";
    WriteFileBytes(path, std::vector<uint8_t>(one.begin(), one.end()));
    ASSERT_TRUE(dlg->Import(path));
    EXPECT_EQ(messages.Texts()[0],
              "1 object was added to the target list.\n2 objects were duplicates of objects\nalready in the "
              "target list and were not added.\n\nNot added:\n   NGC 1\n   NGC 1");
    messages.Clear();
    EXPECT_FALSE(dlg->Import(path + ".missing"));
    EXPECT_EQ(messages.Texts()[0], "Unable to open file\n\"" + path + ".missing\"");
}

// The summary names each line that was not added and, where the list holds its object under
// another name, that entry: a name the catalogues took for another object than the one meant
// ("Leo Triplet" found as NGC 3628, already listed) is seen, not merely counted. A long run of
// duplicates names the first ten and counts the rest.
TEST_F(TargetListDlgTest, ImportNamesTheLinesItDidNotAdd) {
    ASSERT_TRUE(list.Add("NGC 3628", 1, false, false));
    auto dlg = Open([](TargetListWindowServices& s) {
        // The catalogues' lookup: the group's name finds one of its galaxies, and "m 13" is filed
        // as M 13.
        s.lookUpEntry = [](const std::string& name, int) {
            TypedNameMatch match;
            if (name == "Leo Triplet")
                match.Name = "NGC 3628";
            else if (name == "m 13")
                match.Name = "M 13";
            else
                return match;
            match.What = TypedNameMatch::Found;
            match.Type = 1;
            return match;
        };
    });
    const std::string path = MakeScratchFolder("import") + "/names.txt";
    const std::string text = "Leo Triplet\nNGC 3627\nm 13\nNGC 224\n";
    WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
    ASSERT_TRUE(dlg->Import(path));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "1 object was added to the target list.\n3 objects were duplicates of objects\nalready in the "
              "target list and were not added.\n\nNot added:\n   Leo Triplet (listed as NGC 3628)\n"
              "   m 13 (listed as M 13)\n   NGC 224");
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Information);

    std::string again;
    for (int i = 0; i < 13; ++i)
        again += "NGC 224\n";
    WriteFileBytes(path, std::vector<uint8_t>(again.begin(), again.end()));
    messages.Clear();
    ASSERT_TRUE(dlg->Import(path));
    std::string named;
    for (int i = 0; i < 10; ++i)
        named += "\n   NGC 224";
    EXPECT_EQ(messages.Texts()[0],
              "0 object was added to the target list.\n13 objects were duplicates of "
              "objects\nalready in the target list and were not added.\n\nNot added:" +
                  named + "\n   and 3 more");
}

TEST_F(TargetListDlgTest, EditingRefusesDuplicatesAndKeepsTheDate) {
    auto dlg = Open();
    SelectNames(*dlg, {"M 13"});
    WhenModalOf<CTargetEntryDlg>([](CTargetEntryDlg* entry) {
        entry->NameEdit()->setText("m 2");
        entry->accept();
    });
    dlg->Action(CTargetListDlg::ID_EDIT)->trigger();
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "The target list already contains an entry with\nthis name and object type.");
    EXPECT_EQ(list.GetEntries().size(), 5u);

    SelectNames(*dlg, {"M 13"});
    WhenModalOf<CTargetEntryDlg>([](CTargetEntryDlg* entry) {
        entry->NameEdit()->setText("M 13 ");
        entry->TypeBox()->setCurrentIndex(entry->TypeBox()->findData(4));
        entry->accept();
    });
    dlg->Action(CTargetListDlg::ID_EDIT)->trigger();
    const TargetListEntry& edited = list.GetEntries().back();
    EXPECT_EQ(edited.name, "M 13");
    EXPECT_EQ(edited.type, 4);
    EXPECT_TRUE(edited.observed) << "a corrected entry keeps its observation";
    EXPECT_EQ(edited.year, 2004);
    EXPECT_EQ(dlg->List()->selectedItems().size(), 1);
    EXPECT_TRUE(dlg->Changed);
}

TEST_F(TargetListDlgTest, DeleteMarkAndResetAskFirst) {
    auto dlg = Open();
    dlg->Action(CTargetListDlg::ID_DELETE)->trigger();
    EXPECT_EQ(messages.Messages().back().icon, MsgIcon::Error);
    SelectNames(*dlg, {"M 2", "m 31"});
    messages.Answer(MsgAnswer::No);
    dlg->Action(CTargetListDlg::ID_DELETE)->trigger();
    EXPECT_EQ(
        messages.Texts().back(),
        "There are currently 2 items selected in the list.\nDo you want to delete all the selected items?");
    EXPECT_EQ(list.GetEntries().size(), 5u);
    messages.Answer(MsgAnswer::Yes);
    dlg->Action(CTargetListDlg::ID_DELETE)->trigger();
    EXPECT_EQ(list.GetEntries().size(), 3u);
    EXPECT_EQ(dlg->List()->topLevelItemCount(), 3);

    SelectNames(*dlg, {"M 101"});
    messages.Clear();
    dlg->Action(CTargetListDlg::ID_MARK)->trigger();
    EXPECT_EQ(messages.Count(), 0u) << "one item: no question";
    EXPECT_TRUE(list.GetEntries()[0].observed);
    EXPECT_EQ(list.GetEntries()[0].year, 1999);
    EXPECT_NE(Column(*dlg, 2)[0], "");

    messages.Answer(MsgAnswer::No);
    dlg->Action(CTargetListDlg::ID_RESET)->trigger();
    EXPECT_EQ(messages.Texts().back(), "Mark all items in the list as \"not observed\"?");
    EXPECT_TRUE(list.GetEntries()[0].observed);
    messages.Answer(MsgAnswer::Yes);
    dlg->Action(CTargetListDlg::ID_RESET)->trigger();
    for (const TargetListEntry& e : list.GetEntries())
        EXPECT_FALSE(e.observed) << e.name;
    EXPECT_EQ(Column(*dlg, 2), std::vector<std::string>(3, ""));
}

TEST_F(TargetListDlgTest, UpdateFromTheLogAndItsDisabledCommands) {
    {
        auto dlg = Open();
        EXPECT_FALSE(dlg->Action(CTargetListDlg::ID_QUERY)->isEnabled());
        EXPECT_FALSE(dlg->Action(CTargetListDlg::ID_UPDATE)->isEnabled());
    }
    LogFixture fixture;
    fixture.observations = {
        FixtureObservation("M 101", 1, FixtureJulianDate(2001, 3, 4), -1, -1, -1, -1, "Ann"),
        FixtureObservation("M 101", 1, FixtureJulianDate(2008, 9, 10), -1, -1, -1, -1, "Bob"),
        FixtureObservation("M 2", 1, FixtureJulianDate(2005, 5, 6), -1, -1, -1, -1, "Bob"),
    };
    fixture.Load(log, "update");
    auto dlg = Open();
    ASSERT_TRUE(dlg->Action(CTargetListDlg::ID_UPDATE)->isEnabled());
    auto run = [&](int oldest, int one, const char* observer) {
        WhenModalOf<CUpdateFromLogDlg>([=](CUpdateFromLogDlg* u) {
            u->findChild<QRadioButton*>(oldest ? "radio179" : "radio178")->setChecked(true);
            u->findChild<QRadioButton*>(one ? "radio161" : "radio160")->setChecked(true);
            u->findChild<QLineEdit*>("edit717")->setText(observer);
            u->accept();
        });
        dlg->Action(CTargetListDlg::ID_UPDATE)->trigger();
    };
    run(0, 0, "");
    EXPECT_EQ(messages.Texts().back(), "Number of objects observed: 2\nNumber of objects not observed: 3");
    EXPECT_EQ(list.GetEntries()[0].year, 2008);  // the most recent
    EXPECT_FALSE(list.GetEntries()[1].observed) << "M 13's date from the list is cleared: not in the log";
    run(1, 0, "");
    EXPECT_EQ(list.GetEntries()[0].year, 2001);  // the oldest
    run(0, 1, "ann");
    EXPECT_EQ(messages.Texts().back(), "Number of objects observed: 1\nNumber of objects not observed: 4");
    EXPECT_EQ(list.GetEntries()[0].year, 2001);
    EXPECT_FALSE(list.GetEntries()[2].observed);
    EXPECT_EQ(log.GetSearchCriteria().observer, "ann") << "the observer is remembered";
}

TEST_F(TargetListDlgTest, CopySaveAndGoto) {
    auto dlg = Open();
    dlg->Action(CTargetListDlg::ID_COPY)->trigger();
    const QString month = QLocale().monthName(2, QLocale::ShortFormat);
    const QString july = QLocale().monthName(7, QLocale::ShortFormat);
    // Widths: the longest text of each column (titles counted), two blanks between.
    const QString title =
        "Target List - " + QString::fromStdString(fs::path(list.GetPath()).filename().string());
    const QString expected = title + "\r\n\r\n" +
                             "Object   Type    Observed   \r\n"
                             "------   ----    --------   \r\n"
                             "M 2      Galaxy             \r\n"
                             "M 13     Galaxy  05 " +
                             july +
                             " 2004\r\n"
                             "m 31     Galaxy             \r\n"
                             "M 101    Galaxy             \r\n"
                             "NGC 224  Galaxy  01 " +
                             month + " 2010\r\n";
    EXPECT_EQ(QApplication::clipboard()->text(), expected);

    const std::string path = MakeScratchFolder("save") + "/list.txt";
    files.answers = {path};
    dlg->Action(CTargetListDlg::ID_SAVE_TEXT)->trigger();
    const std::vector<uint8_t> saved = ReadFileBytes(path);
    EXPECT_EQ(QString::fromUtf8(reinterpret_cast<const char*>(saved.data()), static_cast<int>(saved.size())),
              QString(expected).replace("\r\n", "\n"));
    files.answers = {MakeScratchFolder("save") + "/missing/list.txt"};
    dlg->Action(CTargetListDlg::ID_SAVE_TEXT)->trigger();
    EXPECT_EQ(messages.Texts().back().rfind("Unable to create file\n\"", 0), 0u);

    // An object the catalogues cannot place keeps the window open; a known one closes it.
    SelectNames(*dlg, {"M 2"});
    dlg->Command(CTargetListDlg::IDC_GOTO);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(dlg->GotoRequested);
    SelectNames(*dlg, {"M 13"});
    dlg->Command(CTargetListDlg::IDC_GOTO);
    EXPECT_TRUE(dlg->GotoRequested);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
}

TEST_F(TargetListDlgTest, ReportOfTheSelectedRowsInDisplayOrder) {
    auto dlg = Open();
    ClickHeader(*dlg, 0);  // NGC 224, M 101, m 31, M 13, M 2
    SelectNames(*dlg, {"M 2", "NGC 224", "M 101"});
    std::vector<std::string> reported;
    WhenModalOf<CTargetReportOptionsDlg>([&](CTargetReportOptionsDlg* options) {
        options->findChild<QRadioButton*>("radio720")->setChecked(true);
        options->Available()->setCurrentItem(options->Available()->topLevelItem(0));
        options->OnAdd();  // no shipped default set in the test's data folder
        WhenModalOf<CTargetReportDlg>([&](CTargetReportDlg* report) {
            // The rows as collected: the window's display order.
            for (const TargetReportRow& row : report->Rows())
                reported.push_back(row.Name);
            report->accept();
        });
        options->accept();
    });
    dlg->Action(CTargetListDlg::ID_REPORT)->trigger();
    EXPECT_EQ(reported, (std::vector<std::string>{"NGC 224", "M 2"}));
    EXPECT_EQ(CTargetListDlg::ReportMode, 1);
    CTargetListDlg::ReportMode = 0;
}

namespace {

// A target-list file written line by line.
void WriteTargetFile(const std::string& path, const std::string& title,
                     const std::vector<TargetListEntry>& entries) {
    std::string text = title + "\r\n";
    for (const TargetListEntry& e : entries)
        text += CTargetList::FormatLine(e) + "\r\n";
    WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

TargetListEntry Observed(const char* name, int year, int month, int day) {
    TargetListEntry e;
    e.name = name;
    e.type = 1;
    e.observed = true;
    e.year = year;
    e.month = month;
    e.day = day;
    return e;
}

}  // namespace

// Save As writes the list to the chosen file and titles the window with its full path; New empties
// the window; Open saves the untitled list to its own file first and shows the chosen one. A file
// dialog cancelled changes nothing.
TEST_F(TargetListDlgTest, NewOpenAndSaveAs) {
    auto dlg = Open();
    const std::string saved = MakeScratchFolder("saveas") + "/evening.tgl";
    const QString before = dlg->windowTitle();
    dlg->Action(CTargetListDlg::ID_SAVE_AS)->trigger();  // no answer: cancelled
    EXPECT_EQ(dlg->windowTitle(), before);
    EXPECT_FALSE(dlg->Changed);
    files.answers = {saved};
    dlg->Action(CTargetListDlg::ID_SAVE_AS)->trigger();
    // The file's name, as the window shows it whenever the list has a file.
    EXPECT_EQ(dlg->windowTitle().toStdString(), "Target List - evening.tgl");
    EXPECT_TRUE(dlg->Changed);
    EXPECT_FALSE(list.IsModified());
    const std::vector<uint8_t> bytes = ReadFileBytes(saved);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.substr(0, text.find("\r\n")), list.GetTitle());
    EXPECT_NE(text.find(CTargetList::FormatLine(Observed("M 13", 2004, 7, 5))), std::string::npos);

    dlg->Action(CTargetListDlg::ID_NEW)->trigger();
    EXPECT_EQ(dlg->List()->topLevelItemCount(), 0);
    EXPECT_TRUE(list.GetEntries().empty());
    EXPECT_EQ(dlg->windowTitle().toStdString(), "Target List - " + list.GetPath());
    ASSERT_TRUE(list.Add("NGC 7000", 1, false, false));
    const std::string untitled = CTargetList::FullPath(list.GetPath());

    dlg->Action(CTargetListDlg::ID_OPEN)->trigger();  // cancelled
    EXPECT_EQ(list.GetEntries().size(), 1u);
    files.answers = {saved};
    dlg->Action(CTargetListDlg::ID_OPEN)->trigger();
    EXPECT_TRUE(fs::exists(untitled)) << "the untitled list is kept in its own file";
    EXPECT_EQ(Column(*dlg, 0), (std::vector<std::string>{"M 2", "M 13", "m 31", "M 101", "NGC 224"}));
    EXPECT_EQ(dlg->windowTitle().toStdString(), "Target List - evening.tgl");
    EXPECT_TRUE(messages.Texts().empty());
}

// The window opened where no list could be read starts a new one; opening a list file from it
// leaves no file behind for the new list that was never used (nor does starting another).
TEST_F(TargetListDlgTest, AnUnusedNewListLeavesNoFileBehind) {
    const std::string folder = CTargetList::TargetFolder();
    TargetListEntry praesepe;
    praesepe.name = "M 44";
    praesepe.type = 3;
    const std::string earlier = "Untitled\r\n" + CTargetList::FormatLine(praesepe) + "\r\n";
    const std::vector<uint8_t> earlierBytes(earlier.begin(), earlier.end());
    WriteFileBytes(folder + "Untitled.tgl", earlierBytes);
    const std::string evening = folder + "evening.tgl";
    ASSERT_TRUE(list.SaveTo(evening));
    WriteProfileString("TargetList", "Path", "gone.tgl");
    list.LoadSettings();

    auto dlg = Open();
    EXPECT_EQ(list.GetPath(), "Untitled1.tgl");
    EXPECT_EQ(dlg->windowTitle().toStdString(), "Target List - Untitled1.tgl");
    files.answers = {evening};
    ChooseFromMenu(*dlg, Qt::Key_F, Qt::Key_O);
    ASSERT_TRUE(WaitUntil([&] { return files.answers.empty() && !QApplication::activePopupWidget(); }));
    EXPECT_EQ(Column(*dlg, 0), (std::vector<std::string>{"M 2", "M 13", "m 31", "M 101", "NGC 224"}));
    EXPECT_FALSE(fs::exists(folder + "Untitled1.tgl"));
    EXPECT_TRUE(messages.Texts().empty());

    dlg->Action(CTargetListDlg::ID_NEW)->trigger();
    dlg->Action(CTargetListDlg::ID_NEW)->trigger();
    EXPECT_EQ(list.GetPath(), "Untitled1.tgl");
    EXPECT_FALSE(fs::exists(folder + "Untitled1.tgl"));
    EXPECT_EQ(ReadFileBytes(folder + "Untitled.tgl"), earlierBytes);
}

// The merge dialog refuses a missing file and stays open, fills the path from Browse and remembers
// the date rule for the next merge; the merge adds new targets with their dates and keeps the
// earlier or the later date of a target in both lists.
TEST_F(TargetListDlgTest, MergeKeepsTheChosenDate) {
    const std::string folder = MakeScratchFolder("merge");
    const std::string other = folder + "/other.tgl";
    WriteTargetFile(other, "Other list",
                    {Observed("M 13", 2008, 1, 2), Observed("ngc 224", 2001, 3, 4),
                     Observed("M 2", 1999, 9, 9), Observed("NGC 7000", 2012, 12, 12)});
    auto dlg = Open();
    struct Case {
        const char* radio;
        int m13Year, ngc224Year;
    };
    const Case cases[] = {{"radio162", 2008, 2010}, {"radio675", 2004, 2001}};
    CTargetListDlg::MergeMode = 0;
    int runs = 0;
    for (const Case& c : cases) {
        // Each run starts from the fixture's dates.
        list.MarkObserved("M 13", 1, 5, 7, 2004, false);
        list.MarkObserved("NGC 224", 1, 1, 2, 2010, false);
        WhenModalOf<CMergeTargetListDlg>([&](CMergeTargetListDlg* merge) {
            EXPECT_TRUE(merge->findChild<QRadioButton*>(runs == 0 ? "radio675" : "radio162")->isChecked())
                << "the rule of the previous merge";
            merge->accept();  // no path
            merge->PathEdit()->setText(QString::fromStdString(folder + "/missing.tgl"));
            merge->accept();
            EXPECT_TRUE(merge->isVisible());
            files.answers = {other};
            QTest::mouseClick(merge->findChild<QPushButton*>("button635"), Qt::LeftButton);
            EXPECT_EQ(merge->PathEdit()->text().toStdString(), other);
            merge->findChild<QRadioButton*>(c.radio)->setChecked(true);
            merge->accept();
        });
        dlg->Action(CTargetListDlg::ID_MERGE)->trigger();
        ++runs;
        ASSERT_EQ(messages.Count(), 2u * runs);
        EXPECT_EQ(messages.Texts().back(), "Please enter a valid filename");
        const std::vector<TargetListEntry>& entries = list.GetEntries();
        ASSERT_EQ(entries.size(), 6u) << "NGC 7000 added once, ngc 224 is NGC 224";
        EXPECT_EQ(entries[1].year, c.m13Year) << c.radio;
        EXPECT_EQ(entries[3].year, c.ngc224Year) << c.radio;
        EXPECT_TRUE(entries[2].observed) << "M 2 takes the other list's date";
        EXPECT_EQ(entries[5].name, "NGC 7000");
        EXPECT_EQ(entries[5].year, 2012);
        EXPECT_EQ(dlg->List()->topLevelItemCount(), 6);
        EXPECT_TRUE(dlg->Changed);
    }
    EXPECT_EQ(CTargetListDlg::MergeMode, 0);
}

// Edit > Add files a name under the spelling of what finds it: typed with the type left unknown,
// it goes on the list as the lookup writes it, with the type of what was found. A name nothing
// knows is not refused: the user is asked, No returns to the dialog with the name selected, Yes
// adds it as typed with the type chosen (Unknown unless the user chose one), as Import does.
TEST_F(TargetListDlgTest, AddFilesTheCataloguesSpellingAndAsksAboutAnUnknownName) {
    AddStringTable(ProgramStringTable());
    std::vector<std::pair<std::string, int>> asked;
    auto dlg = Open([&asked](TargetListWindowServices& s) {
        s.lookUpEntry = [&asked](const std::string& name, int type) {
            asked.emplace_back(name, type);
            TypedNameMatch match;
            if (name != "vega" || (type != 9999 && type != 8)) return match;
            match.What = TypedNameMatch::Found;
            match.Name = "Vega";
            match.Type = 8;
            return match;
        };
    });
    const size_t before = list.GetEntries().size();
    // Types into the focused name box with the type the dialog offers, or the one given, and
    // presses Enter; `then` acts on the dialog after that.
    auto add = [&](const char* typed, int chosenType, const std::function<void(CTargetEntryDlg*)>& then) {
        bool done = false;
        WhenModalOf<CTargetEntryDlg>([&](CTargetEntryDlg* entry) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_EQ(focus, entry->NameEdit());
            EXPECT_EQ(entry->TypeBox()->currentData().toInt(), 9999);
            if (chosenType != 9999) {
                ASSERT_TRUE(GiveFocus(entry->TypeBox()));
                QTest::keyClicks(entry->TypeBox(), QString::fromUtf8(ObjectTypeName(chosenType)));
                EXPECT_EQ(entry->TypeBox()->currentData().toInt(), chosenType);
                ASSERT_TRUE(GiveFocus(entry->NameEdit()));
            }
            QTest::keyClicks(QApplication::focusWidget(), typed);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            if (then) then(entry);
            if (entry->isVisible()) {
                ADD_FAILURE() << "the entry dialog stayed open for " << typed;
                entry->reject();
            }
            done = true;
        });
        ChooseFromMenu(*dlg, Qt::Key_E, Qt::Key_A);
        ASSERT_TRUE(WaitUntil([&] { return done && !QApplication::activeModalWidget(); }));
    };
    auto entry = [this](const std::string& name) -> const TargetListEntry* {
        for (const TargetListEntry& e : list.GetEntries())
            if (e.name == name) return &e;
        return nullptr;
    };

    // Found: filed under the lookup's spelling and type; no question, the notice of the list.
    add("vega ", 9999, {});
    ASSERT_NE(entry("Vega"), nullptr);
    EXPECT_EQ(entry("Vega")->type, 8);
    EXPECT_EQ(entry("vega"), nullptr);
    const QList<QTreeWidgetItem*> selected = dlg->List()->selectedItems();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0]->text(0), "Vega");
    EXPECT_EQ(selected[0]->text(1), "Star");
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Information);
    messages.Clear();

    // Not found: No keeps the dialog open with the name selected for a correction; Yes then adds
    // it as typed, of unknown type.
    messages.Answer(MsgAnswer::No);
    messages.Answer(MsgAnswer::Yes);
    add("My Object", 9999, [this](CTargetEntryDlg* dlg) {
        EXPECT_TRUE(dlg->isVisible()) << "No returns to the dialog";
        EXPECT_EQ(QApplication::focusWidget(), dlg->NameEdit());
        EXPECT_EQ(dlg->NameEdit()->selectedText(), "My Object");
        ASSERT_EQ(messages.Count(), 1u);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    ASSERT_EQ(messages.Count(), 3u);  // the question twice, then the notice of the list
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(messages.Texts()[i],
                  "The object \"My Object\" could not be found\nin the program's catalogs.\nAdd it to the "
                  "list anyway?");
        EXPECT_EQ(messages.Messages()[i].icon, MsgIcon::Question);
        EXPECT_EQ(messages.Messages()[i].buttons, MsgButtons::YesNo);
    }
    ASSERT_NE(entry("My Object"), nullptr);
    EXPECT_EQ(entry("My Object")->type, 9999);
    messages.Clear();

    // A comet newer than the comet file, given its type: Yes keeps the type chosen.
    messages.Answer(MsgAnswer::Yes);
    add("C/2031 A1", 101, {});
    ASSERT_NE(entry("C/2031 A1"), nullptr);
    EXPECT_EQ(entry("C/2031 A1")->type, 101);
    EXPECT_EQ(list.GetEntries().size(), before + 3);
    EXPECT_EQ(asked, (std::vector<std::pair<std::string, int>>{
                         {"vega", 9999}, {"My Object", 9999}, {"My Object", 9999}, {"C/2031 A1", 101}}));
    // The dialog's note says what the lookup forgives.
    CTargetEntryDlg fresh(nullptr, "Add List Entry", std::string(), 9999);
    QStringList notes;
    for (const QLabel* label : fresh.findChildren<QLabel*>())
        notes << label->text();
    EXPECT_TRUE(notes.join(' ').contains("letter case and spaces do not matter"))
        << notes.join(' ').toStdString();
    EXPECT_FALSE(notes.join(' ').contains("exactly")) << notes.join(' ').toStdString();
}

// The object of every name is found once while the window is open: the first Add finds the rows'
// objects, a later Add only the new name's. What an Add compares with is the rows as they are now:
// the object of a deleted row, or of an edited row's old name, is added again; the object of an
// edited row's new name is refused as listed already, under that name.
TEST_F(TargetListDlgTest, AnAddFindsEachNamesObjectOnceAndComparesWithTheRowsAsTheyAreNow) {
    // Deep-sky records by name: "Pinwheel" is M 101, "Andromeda" NGC 224 and m 31, "Globular in
    // Pegasus" M 15.
    const std::map<std::string, int> records = {{"M 101", 101},
                                                {"Pinwheel", 101},
                                                {"M 13", 13},
                                                {"M 2", 2},
                                                {"NGC 224", 31},
                                                {"m 31", 31},
                                                {"Andromeda", 31},
                                                {"M 3", 3},
                                                {"M 5", 5},
                                                {"M 15", 15},
                                                {"Globular in Pegasus", 15}};
    std::map<std::pair<std::string, int>, int> asked;
    auto dlg = Open([&](TargetListWindowServices& s) {
        s.findObject = [&](const std::string& name, int type) {
            ++asked[{name, type}];
            TargetObject object;
            if (const auto found = records.find(name); found != records.end()) {
                object.From = TargetObject::DeepSky;
                object.Record = found->second;
            }
            return object;
        };
    });
    const auto add = [&](const char* name) {
        messages.Clear();
        WhenModalOf<CTargetEntryDlg>([name](CTargetEntryDlg* entry) {
            entry->NameEdit()->setText(name);
            entry->accept();
        });
        dlg->Action(CTargetListDlg::ID_ADD)->trigger();
    };
    const auto refusedAs = [&](const std::string& listed) {
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Texts()[0],
                  "The object \"" + listed + "\" is already in the\ntarget list \"Untitled\".");
        const QList<QTreeWidgetItem*> selected = dlg->List()->selectedItems();
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected[0]->text(0).toStdString(), listed);
    };
    const auto lookups = [&] {
        int n = 0;
        for (const auto& [key, count] : asked)
            n += count;
        return n;
    };

    add("M 3");
    EXPECT_EQ(list.GetEntries().back().name, "M 3");
    EXPECT_EQ(lookups(), 6) << "the new name and the five rows";
    add("M 5");
    EXPECT_EQ(list.GetEntries().back().name, "M 5");
    EXPECT_EQ(lookups(), 7) << "the new name only";
    add("Pinwheel");
    refusedAs("M 101");
    EXPECT_EQ(list.GetEntries().size(), 7u);

    SelectNames(*dlg, {"M 101"});
    messages.Answer(MsgAnswer::Yes);
    dlg->Action(CTargetListDlg::ID_DELETE)->trigger();
    add("Pinwheel");
    EXPECT_EQ(list.GetEntries().back().name, "Pinwheel") << "its row is gone";

    SelectNames(*dlg, {"M 13"});
    WhenModalOf<CTargetEntryDlg>([](CTargetEntryDlg* entry) {
        entry->NameEdit()->setText("M 15");
        entry->accept();
    });
    dlg->Action(CTargetListDlg::ID_EDIT)->trigger();
    add("Globular in Pegasus");
    refusedAs("M 15");
    add("M 13");
    EXPECT_EQ(list.GetEntries().back().name, "M 13") << "its row is M 15 now";

    for (const auto& [key, count] : asked)
        EXPECT_EQ(count, 1) << key.first << " of type " << key.second << " looked up again";
    EXPECT_EQ(Column(*dlg, 0),
              (std::vector<std::string>{"M 2", "M 3", "M 5", "M 13", "M 15", "m 31", "NGC 224", "Pinwheel"}));
}

// An Add shows the rows in the order the window would give them shown anew (FillList) with the
// run's sort, whatever order header clicks left them in before: equal rows in the sorted column in
// the order of the first column, rows equal there too in list order.
TEST_F(TargetListDlgTest, AnAddShowsTheRowsInTheOrderARefillGives) {
    list.Add("M 13", 4, false, false);  // equal to the galaxy "M 13" by name
    list.Add("NGC 7000", 6, false, false);
    list.Add("m 2", 4, false, false);
    list.MarkObserved("m 2", 4, 5, 7, 2004, false);  // the same date as the galaxy "M 13"
    const struct {
        std::vector<int> clicks;  // on the column titles, after the window opened
        const char* added;
    } cases[] = {
        {{}, "M 7"},       {{0}, "m 13"},      {{2, 1}, "M 13 "}, {{2, 1, 1}, "m 7"},
        {{1, 2}, "IC 10"}, {{1, 2, 2}, "M 1"}, {{1, 0}, "M 20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.added);
        auto dlg = Open();
        for (int column : c.clicks)
            ClickHeader(*dlg, column);
        // Twice: first on the rows as the clicks left them, then on rows shown anew.
        for (const char* added : {c.added, "m 101"}) {
            WhenModalOf<CTargetEntryDlg>([added](CTargetEntryDlg* entry) {
                entry->NameEdit()->setText(added);
                entry->accept();
            });
            dlg->Action(CTargetListDlg::ID_ADD)->trigger();
            std::vector<std::vector<std::string>> shown;
            for (int column = 0; column < 3; ++column)
                shown.push_back(Column(*dlg, column));
            const QList<QTreeWidgetItem*> selected = dlg->List()->selectedItems();
            ASSERT_EQ(selected.size(), 1);
            EXPECT_EQ(selected[0], dlg->List()->currentItem());
            EXPECT_EQ(selected[0]->text(0).toStdString(), list.GetEntries().back().name);
            dlg->FillList();
            for (int column = 0; column < 3; ++column)
                EXPECT_EQ(shown[static_cast<size_t>(column)], Column(*dlg, column))
                    << "column " << column << " after adding " << added;
        }
        list.Remove("m 101", kObjectUnknown, false);
        list.Remove(list.GetEntries().back().name, kObjectUnknown, false);
    }
}

// The merge dialog's Browse opens the file dialog under its own title.
TEST_F(TargetListDlgTest, MergeBrowsesUnderItsOwnTitle) {
    CTargetListPromptsQt prompts;
    auto dlg = Open([&prompts](TargetListWindowServices& s) { s.files = &prompts; });
    QString title;
    bool browsed = false;
    WhenModalOf<CMergeTargetListDlg>([&](CMergeTargetListDlg* merge) {
        WhenModalOf<QFileDialog>([&](QFileDialog* browser) {
            title = browser->windowTitle();
            browser->reject();
        });
        QTest::mouseClick(merge->findChild<QPushButton*>("button635"), Qt::LeftButton);
        browsed = true;
        merge->reject();
    });
    ChooseFromMenu(*dlg, Qt::Key_F, Qt::Key_M);
    ASSERT_TRUE(WaitUntil([&] { return browsed && !QApplication::activeModalWidget(); }));
    EXPECT_EQ(title, "File to merge with current target list");
}
