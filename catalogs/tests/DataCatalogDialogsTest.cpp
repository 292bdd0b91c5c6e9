// The user catalogues' dialogs offscreen, driven with real clicks and keys: the catalog list
// (259) with its entry (258) and information (323) dialogs, and the chart's catalogue levels
// dialog (256).
#include "DataCatalogEntryDlg.h"
#include "DataCatalogFixtures.h"
#include "DataCatalogInfoDlg.h"
#include "DataCatalogLevelDlg.h"
#include "DataCatalogListDlg.h"
#include "ItemCheckBoxes.h"
#include "LevelRangeDlg.h"
#include "MessageRecorder.h"
#include "Profile.h"
#include "QtTestWaits.h"
#include "SaveDialogInput.h"
#include "TestEnvironment.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Sends a real mouse click, so the dialog's own connections run as they would for a user. A name
// that isn't found fails here before the null pointer is used, but the assertion returns only from
// this helper: the calling test carries on.
void ClickButton(QWidget* dialog, const char* name) {
    auto* button = dialog->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

// OK is reached through the dialog's button box and not by calling accept(), so whatever checks
// the dialog makes on OK run first and can keep it open.
void ClickOk(QWidget* dialog) {
    auto* box = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

void ClickCancel(QWidget* dialog) {
    auto* box = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box->button(QDialogButtonBox::Cancel), Qt::LeftButton);
}

// visualItemRect is in viewport coordinates, so the click has to go to the viewport and not to the
// tree itself. The middle of the row is away from the check box in column 0: this selects a row
// without switching it on or off, which the levels dialog tests rely on.
void ClickRow(QTreeWidget* list, QTreeWidgetItem* row) {
    const QRect rect = list->visualItemRect(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(rect.center().x(), rect.center().y()));
}

// One row as the list shows it, with data being the index of its entry in CatalogList. The
// defaulted comparison lets whole lists be compared in one expectation.
struct RowText {
    std::string name, low, high;
    int data;
    bool operator==(const RowText&) const = default;
};

// Reads the rows from top to bottom as displayed, so a comparison checks the sorted order as well
// as the texts and the entry indexes.
std::vector<RowText> Rows(QTreeWidget* list) {
    std::vector<RowText> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        rows.push_back({item->text(0).toStdString(), item->text(1).toStdString(), item->text(2).toStdString(),
                        item->data(0, Qt::UserRole).toInt()});
    }
    return rows;
}

class DataCatalogDialogs : public ::testing::Test {
protected:
    // Compiles four small catalogues with the same records but their own titles and notes. The
    // titles are deliberately out of alphabetical order, so a row's place in a sorted list differs
    // from its index in paths. The profile is emptied before and after, so a folder remembered by
    // one test can't reach the next.
    void SetUp() override {
        AppProfile().DeleteAll();
        for (const char* title : {"Beta", "Alpha", "Gamma", "Zulu"}) {
            CatalogDefinition d = NgcDefinition();
            d.Title = std::string(title) + " catalogue";
            d.Notes = std::string("Notes of ") + title + "\r\nsecond line";
            std::vector<std::string> lines(kNgcLines, kNgcLines + kNgcCount);
            paths.push_back(CompileDataCatalog(d, lines, folder, std::string(title) + ".cvd"));
            ASSERT_FALSE(paths.back().empty());
        }
        // Compiling leaves its own messages in the recorder; without this the counts expected by
        // the tests would be off.
        messages.Clear();
    }
    void TearDown() override { AppProfile().DeleteAll(); }

    // The entry dialog, next time one opens: path and levels typed in, then OK clicked.
    void NextEntry(const std::string& path, const char* low, const char* high,
                   const char* caption = nullptr) {
        // Must be set up before the click that opens the dialog, since that click doesn't return
        // until the dialog has closed. The handler runs after NextEntry has returned, so
        // everything is captured by value; low, high and caption are copied only as pointers and
        // must outlive the dialog, as string literals do.
        WhenModalOf<CDataCatalogEntryDlg>([=](CDataCatalogEntryDlg* dlg) {
            if (caption) {
                EXPECT_EQ(dlg->windowTitle().toStdString(), caption);
            }
            dlg->findChild<QLineEdit*>("edit184")->setText(QString::fromStdString(path));
            dlg->findChild<QLineEdit*>("edit463")->setText(low);
            dlg->findChild<QLineEdit*>("edit464")->setText(high);
            ClickOk(dlg);
        });
    }

    std::string folder = MakeScratchFolder("datacat-dialogs");
    std::vector<std::string> paths;  // Beta, Alpha, Gamma, Zulu
    CMessageRecorder messages;
};

TEST_F(DataCatalogDialogs, ListAddsEditsAndDeletesCatalogues) {
    CDataCatalogListDlg dlg;
    // Stored levels count from 0 and the dialogs show them from 1, so 1 and 4 appear as 2 and 5,
    // and -1 appears as 0. The description of Beta is shorter than the notes in its file, which
    // tells a stored text from one read again.
    dlg.CatalogList = {{"Beta catalogue", "Notes of Beta", paths[0], 1, 4},
                       {"Alpha catalogue", "Notes of Alpha", paths[1], -1, -1}};
    // All the steps below run inside dlg.exec() at the end of the test, and d is the same dialog
    // as dlg.
    WhenModalOf<CDataCatalogListDlg>([&](CDataCatalogListDlg* d) {
        QTreeWidget* list = d->List();
        // Sorted by name; each row's data its entry; levels from 1, -1 as 0.
        EXPECT_EQ(Rows(list),
                  (std::vector<RowText>{{"Alpha catalogue", "0", "0", 1}, {"Beta catalogue", "2", "5", 0}}));

        // Added with levels 0 and 0: stored -1 and -1, placed by its name.
        NextEntry(paths[2], "0", "0", "Add New Catalog");
        ClickButton(d, "button274");
        ASSERT_EQ(d->CatalogList.size(), 3u);
        // The name was never typed: it is the title found in the chosen file. The entry goes to
        // the end of CatalogList whatever its row's place in the list.
        EXPECT_EQ(d->CatalogList[2].Name, "Gamma catalogue");
        EXPECT_EQ(d->CatalogList[2].LevelLow, -1);
        EXPECT_EQ(d->CatalogList[2].LevelHigh, -1);
        EXPECT_EQ(Rows(list).back(), (RowText{"Gamma catalogue", "0", "0", 2}));

        // Only the levels of Alpha: its row stays where it is with its name.
        ClickRow(list, list->topLevelItem(0));
        NextEntry(paths[1], "3", "6", "Edit Catalog");
        ClickButton(d, "button275");
        EXPECT_EQ(Rows(list)[0], (RowText{"Alpha catalogue", "3", "6", 1}));
        // 3 was typed and 2 is stored, one less, as for all levels kept in the list.
        EXPECT_EQ(d->CatalogList[1].LevelLow, 2);

        // Another file for Alpha: the row takes the new title and its sorted place, and the same entry.
        ClickRow(list, list->topLevelItem(0));
        // Alpha is entry 1 and its row is first. With the title Zulu the row moves to the end but
        // its data stays 1, so row positions can't be used as indexes into CatalogList. Levels 1
        // and 10 are stored as 0 and 9.
        NextEntry(paths[3], "1", "10");
        ClickButton(d, "button275");
        EXPECT_EQ(Rows(list), (std::vector<RowText>{{"Beta catalogue", "2", "5", 0},
                                                    {"Gamma catalogue", "0", "0", 2},
                                                    {"Zulu catalogue", "1", "10", 1}}));
        EXPECT_EQ(d->CatalogList[1].Path, paths[3]);
        // The description comes from the new file too, with its line break kept as CR LF.
        EXPECT_EQ(d->CatalogList[1].Description, "Notes of Zulu\r\nsecond line");

        // A file that is no data catalog: the header's message, and nothing changes.
        const std::string notCatalogue = paths[3] + ".dat";
        ClickRow(list, list->topLevelItem(0));
        NextEntry(notCatalogue, "1", "10");
        ClickButton(d, "button275");
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Texts()[0],
                  "File \"" + notCatalogue + "\"\nis not a valid Corvex data catalog file.");
        EXPECT_EQ(d->CatalogList[0].Path, paths[0]);
        messages.Clear();

        // The information dialog of the selected catalogue.
        WhenModalOf<CDataCatalogInfoDlg>([](CDataCatalogInfoDlg* info) {
            EXPECT_EQ(info->findChild<QLabel*>("static253")->text(), "Beta catalogue");
            EXPECT_EQ(info->findChild<QPlainTextEdit*>("edit183")->toPlainText(), "Notes of Beta");
            EXPECT_TRUE(info->findChild<QPlainTextEdit*>("edit183")->isReadOnly());
            info->accept();
        });
        ClickButton(d, "button324");

        // Deleting the first of the three: the others' data are 0 and 1.
        ClickRow(list, list->topLevelItem(0));  // Beta, entry 0
        // The answer is set before the click, because the question is asked and answered while the
        // click is being handled.
        messages.Answer(MsgAnswer::Yes);
        ClickButton(d, "button276");
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Texts()[0], "Do you want to delete catalog\n\"Beta catalogue\"?");
        // Removing entry 0 moves the later entries down by one, so the rows' data must follow:
        // Zulu goes from 1 to 0 and Gamma from 2 to 1. An index left as it was would make Gamma
        // point past the end of the two remaining entries.
        EXPECT_EQ(Rows(list),
                  (std::vector<RowText>{{"Gamma catalogue", "0", "0", 1}, {"Zulu catalogue", "1", "10", 0}}));
        ASSERT_EQ(d->CatalogList.size(), 2u);
        EXPECT_EQ(d->CatalogList[0].Name, "Zulu catalogue");
        ClickOk(d);
    });
    ASSERT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(dlg.CatalogList.size(), 2u);
}

TEST_F(DataCatalogDialogs, ListWithoutASelection) {
    CDataCatalogListDlg dlg;
    dlg.CatalogList = {{"Beta catalogue", "", paths[0], 1, 4}};
    WhenModalOf<CDataCatalogListDlg>([&](CDataCatalogListDlg* d) {
        // Makes sure no row is selected, whatever the dialog selected on opening.
        d->List()->clearSelection();
        for (const char* button : {"button275", "button276", "button324"})
            ClickButton(d, button);
        ClickCancel(d);
    });
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    // One message for each button, in the order clicked. A question about deleting would show up
    // here as an extra text.
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{"To edit a catalog, select it by clicking\non its name in the list, "
                                        "and then click\nthe \"Edit\" button.",
                                        "To delete a catalog, select it by clicking\non its name in the "
                                        "list, and then click\nthe \"Delete\" "
                                        "button.",
                                        "Please select a catalog from the list."}));
}

TEST_F(DataCatalogDialogs, EntryDialogRefusesWhatTheListCannotKeep) {
    struct Case {
        std::string path;
        const char *low, *high, *message;
    };
    // One byte over the limit of 259: the slash and 259 more.
    const std::string longPath = "/" + std::string(259, 'x');  // 260 bytes
    // Each case breaks a single rule and keeps the others, so the message expected can come only
    // from that rule. The level cases cover above the range, below it, and a minimum of 6 over a
    // maximum of 5.
    const Case cases[] = {
        {"", "1", "10", "Please enter the pathname of the Corvex Data Catalog (CVD) file."},
        {longPath, "1", "10",
         "Please choose a file whose pathname is at most 259 bytes long:\nthe catalog list cannot keep a "
         "longer one."},
        {"/a.cvd", "11", "10", "The minimum activation level must be\nbetween 0 and 10."},
        {"/a.cvd", "1", "-1", "The maximum activation level must be\nbetween 0 and 10."},
        {"/a.cvd", "6", "5", "The minimum activation level cannot be\nhigher than the maximum level!"},
    };
    for (const Case& c : cases) {
        // The recorder is shared by the cases, and the check at the end of the loop allows exactly
        // one message.
        messages.Clear();
        CDataCatalogEntryDlg dlg("Add New Catalog");
        WhenModalOf<CDataCatalogEntryDlg>([&](CDataCatalogEntryDlg* d) {
            d->findChild<QLineEdit*>("edit184")->setText(QString::fromStdString(c.path));
            d->findChild<QLineEdit*>("edit463")->setText(c.low);
            d->findChild<QLineEdit*>("edit464")->setText(c.high);
            ClickOk(d);
            EXPECT_TRUE(d->isVisible()) << "the dialog stays open";
            // The path is kept as typed, never cut.
            EXPECT_EQ(d->findChild<QLineEdit*>("edit184")->text().toStdString(), c.path);
            // After a refusal the dialog is still running, so it must be cancelled for exec() to
            // return.
            ClickCancel(d);
        });
        EXPECT_EQ(dlg.exec(), QDialog::Rejected);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.message});
    }
    // 259 bytes fit.
    CDataCatalogEntryDlg dlg("Add New Catalog");
    // Exactly at the limit: the slash and 258 more. No file is made at this path, and OK still
    // accepts it; the entry dialog checks the length and the levels, not the file.
    const std::string fits = "/" + std::string(258, 'y');
    WhenModalOf<CDataCatalogEntryDlg>([&](CDataCatalogEntryDlg* d) {
        d->findChild<QLineEdit*>("edit184")->setText(QString::fromStdString(fits));
        ClickOk(d);
    });
    ASSERT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(dlg.Path, fits);
    // No levels were typed, so these are the ones a new entry starts with. They are on the scale
    // shown to the user, 0 to 10; the list dialog takes one off when it stores them.
    EXPECT_EQ(dlg.MinLevel, 1);
    EXPECT_EQ(dlg.MaxLevel, 10);
}

TEST_F(DataCatalogDialogs, BrowseStartsInTheStoredFolderAndStoresTheNewOne) {
    WriteProfileString("Paths", "DataCatalog", "/stored/folder");
    CDataCatalogEntryDlg dlg("Add New Catalog");
    QString startedIn;
    // Stands in for the file dialog: start receives the folder to open in, path returns the
    // choice, and true means a file was chosen.
    dlg.ChooseFile = [&](const QString& start, QString& path) {
        startedIn = start;
        path = QString::fromStdString(paths[1]);
        return true;
    };
    WhenModalOf<CDataCatalogEntryDlg>([&](CDataCatalogEntryDlg* d) {
        ClickButton(d, "button461");
        ClickOk(d);
    });
    ASSERT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(startedIn, "/stored/folder");
    EXPECT_EQ(dlg.Path, paths[1]);
    // The folder of the chosen file replaces the stored one, so the next Browse would start there.
    EXPECT_EQ(GetProfileString("Paths", "DataCatalog", ""), folder);
}

// Browse starts at the catalogue in the field, else in the folder last used, else in the user's
// documents folder: never in the folder the program was started from.
TEST_F(DataCatalogDialogs, BrowseStartsInTheUsersOwnFolders) {
    ScratchUserFolders user;
    const std::string parent = std::filesystem::path(paths[1]).parent_path().string();
    // The first two strings are what the dialog is given, the last two what the file dialog should
    // open with: its folder and the file name already filled in.
    const struct {
        const char* name;
        std::string field, remembered, folder, file;
    } cases[] = {
        {"nothing", "", "", user.Documents, ""},
        {"a folder remembered", "", folder, folder, ""},
        {"a catalogue in the field", paths[1], "", parent,
         std::filesystem::path(paths[1]).filename().string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written even when empty, so that the folder remembered in the second case is gone by the
        // third.
        WriteProfileString("Paths", "DataCatalog", c.remembered);
        CDataCatalogEntryDlg dlg("Add New Catalog");
        // Set before exec(), as when an existing entry is edited, so the path is in the field when
        // Browse is clicked.
        dlg.Path = c.field;
        // Shared and declared outside the handler because it is read after the dialog has closed.
        std::shared_ptr<FileDialogSeen> seen;
        WhenModalOf<CDataCatalogEntryDlg>([&seen](CDataCatalogEntryDlg* d) {
            // Has to come before the click, which opens the file dialog and returns only once that
            // has closed.
            seen = NoteNextFileDialog();
            ClickButton(d, "button461");
            d->reject();
        });
        dlg.exec();
        // seen stays null if the handler never ran, so it is tested before opened.
        ASSERT_TRUE(seen && seen->opened);
        EXPECT_EQ(seen->folder.toStdString(), c.folder);
        EXPECT_EQ(seen->name.toStdString(), c.file);
    }
}

// ---- The catalogue levels dialog ----

std::vector<CatalogLevelRow> ChartRows() {
    return {{"GSC", 4, 9, 0, 0},        {"GCVS", -1, -1, 1, 0},       {"WDS", 2, 9, 0, 0},
            {"Deep Sky", 2, 9, 1, 0},   {"NGC sample", -1, -1, 0, 0}, {"Quick Catalog", 0, 9, 1, 0},
            {"Target List", 1, 3, 0, 1}};
}

TEST_F(DataCatalogDialogs, LevelsDialogTogglesRowsByIconAndSpaceAndHandsThemBackInOrder) {
    CDataCatalogLevelDlg dlg;
    dlg.Rows = ChartRows();
    // Not zero, so that an option lost on the way through the range dialog would show at the end.
    dlg.TargetListOption = 1;
    WhenModalOf<CDataCatalogLevelDlg>([&](CDataCatalogLevelDlg* d) {
        QTreeWidget* list = d->List();
        ASSERT_EQ(list->topLevelItemCount(), 7);
        // Row 1 is stored as -1 and shown as 0; row 6 has a high level stored as 3 and shown as 4.
        EXPECT_EQ(list->topLevelItem(1)->text(1), "0");
        EXPECT_EQ(list->topLevelItem(6)->text(2), "4");
        EXPECT_EQ(list->topLevelItem(3)->checkState(0), Qt::Checked);
        // The first row is selected and the list has the focus.
        EXPECT_TRUE(list->topLevelItem(0)->isSelected());
        ASSERT_TRUE(GiveFocus(list));

        // A click on the user catalogue's check box switches it on.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          CheckBoxPoint(list, list->topLevelItem(4)));
        EXPECT_EQ(list->topLevelItem(4)->checkState(0), Qt::Checked);
        // The space key on the selected quick catalog row switches it off.
        ClickRow(list, list->topLevelItem(5));
        ASSERT_TRUE(list->topLevelItem(5)->isSelected());
        QTest::keyClick(list, Qt::Key_Space);
        EXPECT_EQ(list->topLevelItem(5)->checkState(0), Qt::Unchecked);

        // Edit on the target list's row: its levels through the range dialog.
        ClickRow(list, list->topLevelItem(6));
        // A third dialog in the nest: this handler must be waiting before Edit is clicked. The low
        // level stored as 1 is offered as 2, and 0 typed in both fields is handed back as -1 and
        // -1.
        WhenModalOf<CLevelRangeDlg>([](CLevelRangeDlg* range) {
            EXPECT_EQ(range->findChild<QLineEdit*>("edit463")->text(), "2");
            range->findChild<QLineEdit*>("edit463")->setText("0");
            range->findChild<QLineEdit*>("edit464")->setText("0");
            range->accept();
        });
        ClickButton(d, "button275");
        EXPECT_EQ(list->topLevelItem(6)->text(1), "0");
        ClickOk(d);
    });
    ASSERT_EQ(dlg.exec(), QDialog::Accepted);
    // Starts from the original rows and applies just the three edits made above, so the loop also
    // proves that the untouched rows, their order and their kinds come back unchanged.
    std::vector<CatalogLevelRow> expected = ChartRows();
    expected[4].Enabled = 1;
    expected[5].Enabled = 0;
    expected[6].LevelLow = expected[6].LevelHigh = -1;
    ASSERT_EQ(dlg.Rows.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(dlg.Rows[i].Name, expected[i].Name) << i;
        EXPECT_EQ(dlg.Rows[i].Enabled, expected[i].Enabled) << i;
        EXPECT_EQ(dlg.Rows[i].LevelLow, expected[i].LevelLow) << i;
        EXPECT_EQ(dlg.Rows[i].LevelHigh, expected[i].LevelHigh) << i;
        EXPECT_EQ(dlg.Rows[i].Kind, expected[i].Kind) << i;
    }
    EXPECT_EQ(dlg.TargetListOption, 1) << "the range dialog keeps the target list's option";
}

TEST_F(DataCatalogDialogs, LevelsDialogCancelAppliesNothing) {
    CDataCatalogLevelDlg dlg;
    dlg.Rows = ChartRows();
    WhenModalOf<CDataCatalogLevelDlg>([&](CDataCatalogLevelDlg* d) {
        QTreeWidget* list = d->List();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          CheckBoxPoint(list, list->topLevelItem(0)));
        // Shows that the click really took effect in the list; otherwise the check after Cancel
        // would pass without testing anything.
        EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Checked);
        ClickCancel(d);
    });
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    // The dialog's changes reach Rows only through OK: the box was ticked, yet the row is still
    // off.
    EXPECT_EQ(dlg.Rows[0].Enabled, 0);
}

}  // namespace
