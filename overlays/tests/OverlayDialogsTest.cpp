// The overlay list (3070) and overlay properties (3071) dialogs offscreen, with real clicks: the
// properties' messages in their order, Add that reads the file's title and adds nothing for a file
// that does not open, Edit that takes only the levels for the same path and moves an entry with
// another path to the end, Delete that asks first, and the browse button's folder.
#include "BkImagePages.h"
#include "MessageRecorder.h"
#include "OverlayListDlg.h"
#include "PictureOptionsPages.h"
#include "Profile.h"
#include "QtTestWaits.h"
#include "SaveDialogInput.h"
#include "TestEnvironment.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <fstream>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// A failed ASSERT returns only from this helper, so the calling test runs on; the null check keeps
// it from dereferencing a missing button box.
void ClickOk(QDialog* dlg) {
    auto* box = dlg->findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

void Type(QDialog* dlg, const char* name, const QString& text) {
    auto* edit = dlg->findChild<QLineEdit*>(name);
    ASSERT_NE(edit, nullptr) << name;
    // Selecting everything first makes the typed keys replace the old value: "3" typed over "11"
    // gives "3", not "113". An empty text would send no keys and leave the old value in place.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

void ClickButton(QDialog* dlg, const char* name) {
    auto* button = dlg->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Clicks a row of the list.
void ClickRow(COverlayListDlg& dlg, int row) {
    QTreeWidget* list = dlg.List();
    // The rectangle is in viewport coordinates, so the click has to go to the viewport and not to
    // the tree widget itself. The row must exist and be laid out.
    const QRect r = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

// The framework builds a new fixture for each test, so recorded messages and queued answers start
// afresh and the tests can run in any order.
class OverlayDialogs : public ::testing::Test {
protected:
    void SetUp() override { folder = MakeScratchFolder("overlay-dialogs"); }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = folder + "/" + name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned. Writing a name again replaces the old content, which the edit test
        // relies on.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    CMessageRecorder messages;
    std::string folder;
};

TEST_F(OverlayDialogs, PropertiesRefuseInTheirOrderAndStayOpen) {
    COverlayPropertiesDlg dlg("Add New Overlay");
    std::vector<std::string> seen;
    // The handler is set before exec(), because exec() blocks until the dialog closes and nothing
    // after it could do the clicking.
    WhenModalOf<COverlayPropertiesDlg>([&](COverlayPropertiesDlg* d) {
        Type(d, "edit463", "11");
        Type(d, "edit464", "12");
        const struct {
            const char* edit;
            const char* text;
        } steps[] = {{"edit184", "/tmp/sky.cvo"}, {"edit463", "3"}, {"edit464", "2"}, {"edit464", "9"}};
        // Each OK is refused for one reason, and the step then mends just that field: the path is
        // empty, then 11 is over 10, then 12 is over 10, then 3 is above 2. Both levels start out
        // of range, so the order of the messages also shows the order of the checks.
        for (const auto& step : steps) {
            ClickOk(d);
            EXPECT_TRUE(d->isVisible()) << "a refused value keeps the dialog open";
            Type(d, step.edit, step.text);
        }
        // With the path set and levels 3 and 9 nothing is left to refuse, so this fifth OK adds no
        // message and closes the dialog.
        ClickOk(d);
    });
    ASSERT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(
        messages.Texts(),
        (std::vector<std::string>{"Please enter the pathname of the Corvex overlay (.cvo) file.",
                                  "The minimum activation level must be\nbetween 0 and 10.",
                                  "The maximum activation level must be\nbetween 0 and 10.",
                                  "The minimum activation level cannot be\nhigher than the maximum level!"}));
    EXPECT_EQ(dlg.windowTitle(), "Add New Overlay");
    EXPECT_EQ(dlg.Path, "/tmp/sky.cvo");
    // The properties dialog hands back the levels as typed; taking one off is left to the list
    // dialog.
    EXPECT_EQ(dlg.LevelLow, 3);
    EXPECT_EQ(dlg.LevelHigh, 9);
}

TEST_F(OverlayDialogs, AddReadsTheTitleAndSkipsAFileThatDoesNotOpen) {
    // The comment line before the title, the double space after the keyword and the space at the
    // end check that the reader skips and trims: the expected title is plain "Orion's belt".
    const std::string orion = Write("orion.cvo", "; Orion\ntitle  Orion's belt \nmove 5 32, 0\n");
    COverlayListDlg dlg;
    dlg.OverlayList = {{"First", "/first.cvo", 0, 9}};
    WhenModalOf<COverlayListDlg>([&](COverlayListDlg* d) {
        for (const std::string& path : {orion, folder + "/missing.cvo"}) {
            // Set for each pass before the Add button is clicked, since that click opens the
            // properties dialog and does not return until it closes. For the same reason the
            // reference to the loop's path stays good.
            WhenModalOf<COverlayPropertiesDlg>([&path](COverlayPropertiesDlg* p) {
                EXPECT_EQ(p->windowTitle(), "Add New Overlay");
                EXPECT_EQ(p->findChild<QLineEdit*>("edit463")->text(), "1");
                EXPECT_EQ(p->findChild<QLineEdit*>("edit464")->text(), "10");
                Type(p, "edit184", QString::fromStdString(path));
                Type(p, "edit463", "2");
                Type(p, "edit464", "6");
                ClickOk(p);
            });
            ClickButton(d, "button274");
        }
        ClickOk(d);
    });
    ASSERT_EQ(dlg.exec(), QDialog::Accepted);
    ASSERT_EQ(dlg.OverlayList.size(), 2u) << "nothing for the file that does not open";
    EXPECT_EQ(dlg.OverlayList[1].title, "Orion's belt");
    EXPECT_EQ(dlg.OverlayList[1].path, orion);
    // Levels are stored one lower than they are typed: 2 and 6 become 1 and 5, and the 1 and 10
    // offered at first stand for 0 and 9.
    EXPECT_EQ(dlg.OverlayList[1].LevelLow, 1);
    EXPECT_EQ(dlg.OverlayList[1].LevelHigh, 5);
    // The missing file is dropped without a message, even though its properties were accepted.
    EXPECT_EQ(messages.Count(), 0u);
    // The rows show the title and the levels one higher than stored.
    QTreeWidgetItem* row = dlg.List()->topLevelItem(1);
    EXPECT_EQ(row->text(0), "Orion's belt");
    EXPECT_EQ(row->text(1), "2");
    EXPECT_EQ(row->text(2), "6");
}

TEST_F(OverlayDialogs, EditTakesLevelsOrMovesARenamedEntryToTheEnd) {
    const std::string a = Write("a.cvo", "title Alpha\n");
    const std::string b = Write("b.cvo", "title Beta\n");
    const std::string c = Write("c.cvo", "title Gamma\n");
    COverlayListDlg dlg;
    // The third title differs from the one in its file, so a title read from disk ("Gamma") can be
    // told from one kept in the list ("Third"). Its levels of -1 would show as 0.
    dlg.OverlayList = {{"Alpha", a, 0, 9}, {"Beta", b, 1, 2}, {"Third", c, -1, -1}};
    // The file's title changes on disk: an edit with the same path does not read it again.
    Write("a.cvo", "title Changed\n");
    WhenModalOf<COverlayListDlg>([&](COverlayListDlg* d) {
        // This click must come before any row is selected; it gives the one message the test
        // expects.
        ClickButton(d, "button275");  // nothing selected
        ClickRow(*d, 0);
        WhenModalOf<COverlayPropertiesDlg>([](COverlayPropertiesDlg* p) {
            EXPECT_EQ(p->windowTitle(), "Edit Overlay");
            EXPECT_EQ(p->findChild<QLineEdit*>("edit463")->text(), "1");
            Type(p, "edit463", "4");
            Type(p, "edit464", "7");
            ClickOk(p);
        });
        ClickButton(d, "button275");
        // Another path for the second: it goes to the end with its new file's title.
        ClickRow(*d, 1);
        // Only the path changes here, so the levels shown go back as they were. The new path is
        // already used by the third entry, and the list takes it a second time.
        WhenModalOf<COverlayPropertiesDlg>([&c](COverlayPropertiesDlg* p) {
            Type(p, "edit184", QString::fromStdString(c));
            ClickOk(p);
        });
        // The row's place is measured after the first edit has finished, so it fits the list as it
        // now stands. A double click opens the same properties dialog as the Edit button.
        const QRect second = d->List()->visualItemRect(d->List()->topLevelItem(1));
        QTest::mouseDClick(d->List()->viewport(), Qt::LeftButton, {}, second.center());
        ClickOk(d);
    });
    ASSERT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{"To edit an overlay, select it by clicking\non its name "
                                        "in the list, and then click\nthe \"Edit\" button."}));
    ASSERT_EQ(dlg.OverlayList.size(), 3u);
    // Still "Alpha", though the file now says "Changed"; the typed 4 and 7 are stored as 3 and 6.
    EXPECT_EQ(dlg.OverlayList[0].title, "Alpha");
    EXPECT_EQ(dlg.OverlayList[0].LevelLow, 3);
    EXPECT_EQ(dlg.OverlayList[0].LevelHigh, 6);
    // Taking the second entry out moves the third up to index 1, and the edited one follows at
    // index 2.
    EXPECT_EQ(dlg.OverlayList[1].title, "Third");
    EXPECT_EQ(dlg.OverlayList[2].title, "Gamma");
    EXPECT_EQ(dlg.OverlayList[2].path, c);
    EXPECT_EQ(dlg.OverlayList[2].LevelLow, 1) << "the levels it had";
    EXPECT_EQ(dlg.List()->topLevelItem(2)->text(0), "Gamma") << "each row shows its own entry";
}

TEST_F(OverlayDialogs, DeleteAsksFirst) {
    COverlayListDlg dlg;
    // The title holds the single byte 0xE6, while the question is expected with U+00E6 as the
    // compiler encodes it, so this also checks the conversion of titles to display text.
    dlg.OverlayList = {{"Messier \xe6", "/m.cvo", 0, 9}, {"Caldwell", "/c.cvo", 0, 9}};
    // Queued in the order the two questions come: the first Delete with a row selected gets No,
    // the second gets Yes.
    messages.Answer(MsgAnswer::No);
    messages.Answer(MsgAnswer::Yes);
    WhenModalOf<COverlayListDlg>([&](COverlayListDlg* d) {
        ClickButton(d, "button276");  // nothing selected
        ClickRow(*d, 0);
        ClickButton(d, "button276");  // No
        // The row is not clicked again, so the selection has to survive the refused deletion.
        ClickButton(d, "button276");  // Yes
        ClickOk(d);
    });
    ASSERT_EQ(dlg.exec(), QDialog::Accepted);
    ASSERT_EQ(messages.Count(), 3u);
    EXPECT_EQ(messages.Texts()[0],
              "To delete an overlay, select it by clicking\non its name in the list, and then click\nthe "
              "\"Delete\" "
              "button.");
    EXPECT_EQ(messages.Texts()[1], "Do you want to delete overlay\n\"Messier \u00e6\"?");
    EXPECT_EQ(messages.Messages()[1].icon, MsgIcon::Warning);
    EXPECT_EQ(messages.Messages()[1].buttons, MsgButtons::YesNo);
    ASSERT_EQ(dlg.OverlayList.size(), 1u);
    EXPECT_EQ(dlg.OverlayList[0].title, "Caldwell");
}

TEST_F(OverlayDialogs, BrowseStartsInTheStoredFolderAndStoresTheChosenOne) {
    const std::string file = Write("chosen.cvo", "title Chosen\n");
    const std::string start = MakeScratchFolder("overlay-start");
    // A different folder from the one holding the chosen file, so the check at the end can tell a
    // newly stored folder from the old setting.
    WriteProfileString("Paths", "Overlay", start + "/");
    COverlayPropertiesDlg dlg("Add New Overlay");
    WhenModalOf<COverlayPropertiesDlg>([&](COverlayPropertiesDlg* d) {
        WhenModalOf<QFileDialog>([&](QFileDialog* files) {
            // The setting ends in a slash but absolutePath() gives none, so the comparison is with
            // the bare folder name.
            EXPECT_EQ(files->directory().absolutePath().toStdString(), start);
            EXPECT_EQ(files->nameFilters().front(), "Corvex overlay files(*.cvo)");
            // The file's name typed into the dialog's name field, then Enter.
            auto* name = files->findChild<QLineEdit*>("fileNameEdit");
            // Inside the lambda a failed ASSERT leaves only the lambda, not the test. The name
            // looked up belongs to Qt's own file dialog, so the test needs that one rather than
            // the system's.
            ASSERT_NE(name, nullptr);
            name->setText(QString::fromStdString(file));
            QTest::keyClick(name, Qt::Key_Return);
        });
        ClickButton(d, "button461");
        // The browse click returns only once the file dialog has closed, so the field can be
        // checked straight away.
        EXPECT_EQ(d->findChild<QLineEdit*>("edit184")->text().toStdString(), file);
        ClickOk(d);
    });
    ASSERT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(dlg.Path, file);
    EXPECT_EQ(GetProfileString("Paths", "Overlay"), folder + "/");
    // The profile outlives this test, so the key is removed to keep the scratch folder from
    // becoming another test's starting folder.
    AppProfile().DeleteKey("Paths", "Overlay");
}

// The overlay file, viewer program, picture folder and image cache dialogs start in the file or
// folder their field names, else in the user's documents folder: never in the folder the program
// was started from.
TEST_F(OverlayDialogs, BrowseDialogsStartInTheUsersOwnFolders) {
    ScratchUserFolders user;
    // Without a stored folder the dialog has to fall back on the documents folder, which is what
    // the first two cases check.
    AppProfile().DeleteKey("Paths", "Overlay");
    const std::string chosen = Write("chosen.cvo", "title Chosen\n");
    const auto overlayBrowse = [](std::string field) {
        // The field is captured by value because the closure runs later, from the table of cases,
        // when the builder's own argument is gone. The inner handler may use a reference, as it
        // runs within exec().
        return [field] {
            COverlayPropertiesDlg dlg("Add New Overlay");
            WhenModalOf<COverlayPropertiesDlg>([&field](COverlayPropertiesDlg* d) {
                d->findChild<QLineEdit*>("edit184")->setText(QString::fromStdString(field));
                ClickButton(d, "button461");
                d->reject();
            });
            dlg.exec();
        };
    };
    const auto pageButton = [](std::function<QWidget*()> make, const char* button, std::string field) {
        return [make, button, field] {
            std::unique_ptr<QWidget> page(make());
            // Every line edit on the page gets the text, so the cases need not name the field. An
            // empty string leaves the values the page set itself.
            if (!field.empty())
                for (QLineEdit* edit : page->findChildren<QLineEdit*>())
                    edit->setText(QString::fromStdString(field));
            // The page is never shown, so the button is triggered directly instead of with a mouse
            // event.
            page->findChild<QPushButton*>(button)->click();
        };
    };
    const auto viewPage = [] { return static_cast<QWidget*>(new CConfigurePicturesViewPage); };
    const auto searchPage = [] { return static_cast<QWidget*>(new CConfigurePicturesSearchPage); };
    const auto cachePage = [] { return static_cast<QWidget*>(new CBkImagePageGeneral); };
    const struct {
        const char* name;
        std::function<void()> open;
        std::string folder, file;
    } cases[] = {
        {"overlay file, nothing in the field", overlayBrowse(""), user.Documents, ""},
        {"overlay file, a name without its folder", overlayBrowse("sky.cvo"), user.Documents, "sky.cvo"},
        {"overlay file, a file in the field", overlayBrowse(chosen), folder, "chosen.cvo"},
        {"viewer program, nothing in the field", pageButton(viewPage, "button348", ""), user.Documents, ""},
        {"picture folder to add", pageButton(searchPage, "button461", ""), user.Documents, ""},
        {"folder of downloaded pictures", pageButton(searchPage, "button370", ""), user.Documents, ""},
        {"image cache folder, nothing in the field", pageButton(cachePage, "button941", ""), user.Documents,
         ""},
        {"image cache folder, a folder in the field", pageButton(cachePage, "button941", folder), folder, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The watch for a file dialog must be in place before the case opens one.
        const auto seen = NoteNextFileDialog();
        c.open();
        // Folder and name mean nothing if no dialog came up, so the test stops here in that case.
        // A path in the field is split in two: the folder to start in and the name offered.
        ASSERT_TRUE(seen->opened);
        EXPECT_EQ(seen->folder.toStdString(), c.folder);
        EXPECT_EQ(seen->name.toStdString(), c.file);
    }
}

}  // namespace
