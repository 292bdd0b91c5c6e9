// The quick catalog dialog (329) and its entry dialog (331) offscreen with real clicks: what is
// typed comes back as typed, sorting, check boxes, deleting, the files it opens and saves, and
// Goto through the chart's entry to it.
#include "AstroHelpers.h"
#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "ItemCheckBoxes.h"
#include "MessageRecorder.h"
#include "Profile.h"
#include "QtTestWaits.h"
#include "QuickCatalog.h"
#include "QuickCatalogDlg.h"
#include "QuickCatalogEntryDlg.h"
#include "SaveDialogInput.h"
#include "StarChartFixture.h"
#include "TestEnvironment.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Presses the button with a real click, so OK goes through the same checks and prompts as for a
// user. The window must own a QDialogButtonBox with an OK button, since the lookups are used
// without a null check. It may still be open afterwards, when its checks refuse the input.
void ClickOk(QWidget* dialog) {
    QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

void ClickCancel(QWidget* dialog) {
    QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel),
                      Qt::LeftButton);
}

// Looks the action up by its object name, "menu" plus the command id, so 33109 finds "menu33109".
// trigger() runs the handler before it returns: a dialog the command opens has come and gone by
// then, so the WhenModalOf or the message answer meant for it must be set up before the call. The
// ASSERT leaves just this helper; the calling test runs on.
void Menu(QWidget* dialog, int id) {
    auto* action = dialog->findChild<QAction*>(QStringLiteral("menu%1").arg(id));
    ASSERT_NE(action, nullptr) << id;
    action->trigger();
}

// Clicks near the right end of the row, away from the check box in column 0, so the click selects
// without switching the entry's Show. Without modifiers it replaces the selection; with Ctrl it
// adds to it.
void ClickRow(QTreeWidget* list, QTreeWidgetItem* row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QRect rect = list->visualItemRect(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                      QPoint(rect.right() - 4, rect.center().y()));
}

// The id must belong to an existing "edit" field, because the result of findChild is dereferenced
// at once.
QString Edit(QWidget* dialog, int id) {
    return dialog->findChild<QLineEdit*>(QStringLiteral("edit%1").arg(id))->text();
}

// Replaces the whole text in one step, without focus or key events. QLineEdit then emits
// textChanged but not textEdited; TypeKeys is the helper for tests that need real typing.
void Type(QWidget* dialog, int id, const QString& text) {
    dialog->findChild<QLineEdit*>(QStringLiteral("edit%1").arg(id))->setText(text);
}

// Types into a field as a person does: a click into it, Ctrl+A, then the keys.
void TypeKeys(QWidget* dialog, int id, const char* text) {
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("edit%1").arg(id));
    ASSERT_NE(edit, nullptr) << id;
    QTest::mouseClick(edit, Qt::LeftButton);
    // Selects what the field already holds, so that the keys replace it. Without this, a "6" would
    // be added to the default text.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

// Column 0 in the order shown, which is the sort order and need not be the order of the dialog's
// Entries.
std::vector<std::string> Names(QTreeWidget* list) {
    std::vector<std::string> names;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        names.push_back(list->topLevelItem(i)->text(0).toStdString());
    return names;
}

// The number each row carries under Qt::UserRole, from top to bottom. It is the index of the row's
// entry in Entries, which ties a row to its entry however the list is sorted, so it has to be
// renumbered when entries are deleted.
std::vector<int> Data(QTreeWidget* list) {
    std::vector<int> data;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        data.push_back(list->topLevelItem(i)->data(0, Qt::UserRole).toInt());
    return data;
}

// Builds a test entry of type 3, which the list shows as "Open Cluster". The size is in
// arcseconds: 120 is listed as 2.0'. A magnitude of 9999 stands for unknown and is listed as
// "---". The magnitude is narrowed to 16 bits, so it has to fit.
QuickCatalogEntry Entry(const char* name, int magnitude, int major = 0) {
    QuickCatalogEntry e;
    e.Name = name;
    e.Magnitude = static_cast<int16_t>(magnitude);
    e.MajorSize = major;
    e.Type = 3;
    return e;
}

// Gives each test a file of three entries, an empty profile and a recorder for the messages. The
// file order is bravo 0, Alpha 1, charlie 2, while the list sorts by name to Alpha, bravo,
// charlie; a test can therefore tell a row number from an entry index.
class QuickCatalogDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // The dialog keeps its last folder and file in the profile. Clearing it here and in
        // TearDown keeps the paths of one test from steering the next.
        AppProfile().DeleteAll();
        path = folder + "/three.qct";
        ASSERT_TRUE(WriteQuickCatalogFile(
            path, {Entry("bravo", 9999, 120), Entry("Alpha", 500), Entry("charlie", 1200, 30)}));
    }
    void TearDown() override { AppProfile().DeleteAll(); }

    // Member initializers run before SetUp, which builds the path from this folder.
    std::string folder = MakeScratchFolder("qct-dialog");
    std::string path;
    CMessageRecorder messages;
};

// Adds an entry, then opens it again with Edit, for an ordinary position and for one that rounds
// over midnight. Add must leave the new entry selected, because Edit works on the selection.
TEST_F(QuickCatalogDialog, TypedPositionsComeBackAsTyped) {
    CQuickCatalogDlg dlg;
    // The first three texts are typed into the hours, minutes and seconds; the last three are what
    // the fields must hold when the entry is opened again.
    struct Typed {
        const char *h, *m, *s;
        const char *shownH, *shownM, *shownS;
    };
    // Registered before exec(), which does not return until the dialog closes; the lambda works
    // the dialog from within that call and has to close it. The other dialog tests follow the same
    // pattern.
    WhenModalOf<CQuickCatalogDlg>([&](CQuickCatalogDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Quick Catalog - Untitled");
        // In the second case 59.996 seconds comes to 60.00 at two decimals. That carries into the
        // minutes and the hours, and 24h wraps to 0h, so the fields show 0, 0, 0 and not 23, 59,
        // 60.
        for (const Typed& t :
             {Typed{"12", "30", "15.25", "12", "30", "15.25"}, Typed{"23", "59", "59.996", "0", "0", "0"}}) {
            // Add: the defaults, then the position typed in.
            WhenModalOf<CQuickCatalogEntryDlg>([&](CQuickCatalogEntryDlg* entry) {
                EXPECT_EQ(Edit(entry, 253), "New object");
                EXPECT_EQ(Edit(entry, 496), "J2000.0");
                EXPECT_EQ(Edit(entry, 596), "10");
                EXPECT_TRUE(entry->findChild<QRadioButton*>("radio162")->isChecked()) << "size unknown";
                Type(entry, 253, QString("RA %1h").arg(t.h));
                Type(entry, 788, t.h);
                Type(entry, 184, t.m);
                Type(entry, 185, t.s);
                ClickOk(entry);
            });
            Menu(d, 33109);
            // Edit the new (selected) entry: the fields as the dialog shows them again.
            WhenModalOf<CQuickCatalogEntryDlg>([&](CQuickCatalogEntryDlg* entry) {
                EXPECT_EQ(Edit(entry, 788), t.shownH);
                EXPECT_EQ(Edit(entry, 184), t.shownM);
                EXPECT_EQ(Edit(entry, 185), t.shownS);
                ClickCancel(entry);
            });
            Menu(d, 33110);
        }
        EXPECT_EQ(d->Modified, 1);
        ASSERT_EQ(d->Entries.size(), 2u);
        // Right ascension is stored in hundredths of an arcsecond, 1500 to a second of time: 12h
        // 30m 15.25s is 45015.25 seconds, and times 1500 that gives 67522875.
        EXPECT_EQ(d->Entries[0].RA, 67522875);
        EXPECT_EQ(d->Entries[0].Show, 1);
        // Cancel drops both new entries without a question, as the message count of 0 below
        // confirms, although Modified is 1.
        ClickCancel(d);
    });
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    EXPECT_EQ(messages.Count(), 0u);
}

// Each case spoils one field of an otherwise acceptable entry. OK must then give exactly one
// message and leave the dialog open, and Cancel ends it.
TEST_F(QuickCatalogDialog, EntryDialogRefusals) {
    struct Case {
        int field;
        const char* text;
        const char* message;
    };
    // The numbers lie just past their ranges: 24 for hours up to 23, 60 for seconds up to 59.999,
    // 91 for degrees up to 90. The two bad epochs are an unknown letter before a year and a letter
    // with no year.
    const Case cases[] = {
        {788, "24", "Please enter an integer between 0 and 23."},
        {185, "60", "Please enter a number between 0 and 59.999."},
        {789, "91", "Please enter an integer between 0 and 90."},
        {253, "", "Please enter the name of the object."},
        {496, "X2000",
         "Please enter a valid epoch for the coordinates,\nsuch as \"J2000.0\" or \"B1950.0\"."},
        {496, "J", "Please enter a valid epoch for the coordinates,\nsuch as \"J2000.0\" or \"B1950.0\"."},
    };
    for (const Case& c : cases) {
        messages.Clear();
        CQuickCatalogEntryDlg dlg;
        // The dialog is opened directly and not through Add, so the name is filled in here;
        // otherwise the check for an empty name could answer in place of the one under test.
        dlg.Fields.Name = "Object";
        WhenModalOf<CQuickCatalogEntryDlg>([&](CQuickCatalogEntryDlg* d) {
            Type(d, c.field, c.text);
            ClickOk(d);
            EXPECT_TRUE(d->isVisible());
            ClickCancel(d);
        });
        EXPECT_EQ(dlg.exec(), QDialog::Rejected);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.message}) << c.field << " " << c.text;
    }
    // A size said to be given must be one.
    messages.Clear();
    CQuickCatalogEntryDlg dlg;
    dlg.Fields.Name = "Object";
    WhenModalOf<CQuickCatalogEntryDlg>([&](CQuickCatalogEntryDlg* d) {
        QTest::mouseClick(d->findChild<QRadioButton*>("radio796"), Qt::LeftButton);
        Type(d, 797, "0");
        Type(d, 798, "0");
        ClickOk(d);
        ASSERT_EQ(messages.Count(), 1u);
        // One positive value is enough: field 798 still holds 0 when the second OK is accepted,
        // and 2.5 comes back as MajorSize.
        Type(d, 797, "2.5");
        ClickOk(d);
    });
    ASSERT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(dlg.Fields.MajorSize, 2.5);
    EXPECT_TRUE(dlg.Fields.SizeKnown);
}

// Runs as one long session on the same dialog, so each step builds on the order, selection and
// message count left by the one before.
TEST_F(QuickCatalogDialog, SortsTogglesAndDeletes) {
    CQuickCatalogDlg dlg;
    dlg.Path = path;
    WhenModalOf<CQuickCatalogDlg>([&](CQuickCatalogDlg* d) {
        QTreeWidget* list = d->List();
        EXPECT_EQ(d->windowTitle(), "Quick Catalog - three.qct");
        // By name, without regard to case.
        EXPECT_EQ(Names(list), (std::vector<std::string>{"Alpha", "bravo", "charlie"}));
        // Row 1 is bravo, with magnitude 9999 and size 120; row 2 is charlie, whose size of 30 is
        // below an arcminute and stays in arcseconds.
        EXPECT_EQ(list->topLevelItem(1)->text(2), "---");
        EXPECT_EQ(list->topLevelItem(1)->text(3), "2.0'");
        EXPECT_EQ(list->topLevelItem(2)->text(3), "30.0\"");
        EXPECT_EQ(list->topLevelItem(0)->text(1), "Open Cluster");

        // By magnitude: unknown ones last; the same title again turns the order round.
        QHeaderView* header = list->header();
        // A few pixels inside the left edge of the magnitude column, so that the press lands on
        // the title and not on the border, where it would start a resize.
        const int magColumn = header->sectionViewportPosition(2) + 5;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(magColumn, header->height() / 2));
        EXPECT_EQ(Names(list), (std::vector<std::string>{"Alpha", "charlie", "bravo"}));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(magColumn, header->height() / 2));
        // The turned order is a plain reversal, so the unknown magnitude, 9999, now comes first.
        EXPECT_EQ(Names(list), (std::vector<std::string>{"bravo", "charlie", "Alpha"}));
        // Sort column and direction are static, shared by every dialog of the program.
        // SortByColumn turns the direction when given the current column, so starting from -1 on
        // column 0 ends in ascending names. Without this, the magnitude order would carry over
        // into later dialogs, whose tests count on rows sorted by name.
        CQuickCatalogDlg::SortColumn = 0;
        CQuickCatalogDlg::SortDirection = -1;
        d->SortByColumn(0);  // ascending names again
        EXPECT_EQ(d->Modified, 0) << "sorting changes nothing";

        // The check box of a row is its Show; the toggled row alone is selected.
        ClickRow(list, list->topLevelItem(2));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          CheckBoxPoint(list, list->topLevelItem(1)));
        EXPECT_EQ(d->Entries[0].Show, 0) << "bravo, entry 0";
        EXPECT_EQ(d->Modified, 1);
        EXPECT_TRUE(list->topLevelItem(1)->isSelected());
        EXPECT_FALSE(list->topLevelItem(2)->isSelected());
        // Space goes to the list's current row, which the click on the check box made bravo, and
        // switches its Show back on.
        ASSERT_TRUE(GiveFocus(list));
        QTest::keyClick(list, Qt::Key_Space);
        EXPECT_EQ(d->Entries[0].Show, 1);

        // Delete the second of three (bravo, entry 0 of the file... here row 1): the others' data
        // are 0 and 1.
        ClickRow(list, list->topLevelItem(1));
        messages.Answer(MsgAnswer::Yes);
        Menu(d, 33111);
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Texts()[0], "Delete \"bravo\" from the catalog?");
        EXPECT_EQ(Names(list), (std::vector<std::string>{"Alpha", "charlie"}));
        // Alpha was entry 1 and charlie entry 2; with entry 0 gone they move down to 0 and 1, and
        // the rows must follow, or a later edit would reach the wrong entry.
        EXPECT_EQ(Data(list), (std::vector<int>{0, 1}));
        EXPECT_EQ(d->Entries[0].Name, "Alpha");

        // Several selected: one question for all, No by default.
        ClickRow(list, list->topLevelItem(0));
        ClickRow(list, list->topLevelItem(1), Qt::ControlModifier);
        messages.Answer(MsgAnswer::No);
        Menu(d, 33111);
        // The recorder has not been cleared since the first deletion, so this question is the
        // second message, at index 1.
        EXPECT_EQ(messages.Texts()[1],
                  "There are currently 2 items selected in the catalog.\nDo you want to delete all the "
                  "selected items?");
        EXPECT_EQ(messages.Messages()[1].defaultAnswer, MsgAnswer::No);
        EXPECT_EQ(list->topLevelItemCount(), 2);
        // Edit and Goto want one row.
        Menu(d, 33110);
        QTest::mouseClick(d->findChild<QPushButton*>("button455"), Qt::LeftButton);
        // Two questions about deleting, then one refusal each from Edit and Goto, because both
        // rows are still selected.
        EXPECT_EQ(messages.Count(), 4u);
        ClickCancel(d);
    });
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    std::vector<QuickCatalogEntry> onDisk;
    ASSERT_EQ(ReadQuickCatalogFile(path, onDisk), QuickCatalogStatus::Ok);
    EXPECT_EQ(onDisk.size(), 3u) << "Cancel saves nothing";
}

// A file of another kind, opened: the list and its file stay. A quick catalog this program cannot
// make sense of (a newer version's, or damaged) is said with the name of the copy a save makes of
// it, and becomes the dialog's file, shown empty: OK keeps the file as it was in that copy and
// replaces it, asked nothing.
TEST_F(QuickCatalogDialog, FilesThatDoNotReadLoseNothing) {
    const std::string other = folder + "/notes.qct";
    ASSERT_TRUE(SaveFileAtomically(other, std::string_view("Observing notes, not a quick catalog")));
    const std::string newer = folder + "/newer.qct";
    std::vector<uint8_t> newerBytes = EncodeQuickCatalog({Entry("x", 100)});
    // The byte right after the magic is the one the reader takes for the version. Raising it to 2
    // makes an otherwise well-formed file count as written by a newer program.
    newerBytes[kQuickCatalogMagicSize] = 2;
    ASSERT_TRUE(SaveFileAtomically(newer, newerBytes));
    const std::string damaged = folder + "/damaged.qct";
    std::vector<uint8_t> bytes = EncodeQuickCatalog({Entry("x", 100)});
    // Cutting three bytes off the end leaves the header intact but the data incomplete, which is
    // reported as damage and not as a foreign file.
    bytes.resize(bytes.size() - 3);
    ASSERT_TRUE(SaveFileAtomically(damaged, bytes));
    CQuickCatalogDlg dlg;
    dlg.Path = path;
    std::string chosen = other;
    // Stands in for the file dialog. It reads the variable "chosen" by reference at each call, so
    // the same hook serves both Opens with different files.
    dlg.ChooseOpenFile = [&](const QString&, QString& file) {
        file = QString::fromStdString(chosen);
        return true;
    };
    WhenModalOf<CQuickCatalogDlg>([&](CQuickCatalogDlg* d) {
        Menu(d, 33107);
        EXPECT_EQ(messages.Texts(),
                  std::vector<std::string>{"\"" + other + "\" is not a Quick Catalog file"});
        EXPECT_EQ(d->List()->topLevelItemCount(), 3) << "the list stays";
        EXPECT_EQ(d->Path, path) << "and so does the file it belongs to";
        EXPECT_EQ(d->windowTitle(), "Quick Catalog - three.qct");
        chosen = newer;
        Menu(d, 33107);
        EXPECT_EQ(messages.Count() ? messages.Texts().back() : std::string(),
                  "\"" + newer +
                      "\" has been created by a more recent\nversion of Corvex than this "
                      "version.\nI don't know how to read this file!\n\nIf you change the "
                      "quick catalog, the file as it is now is first kept as\n\"" +
                      newer + ".old\"\nand the quick catalog is saved in its place.");
        EXPECT_EQ(d->List()->topLevelItemCount(), 0);
        EXPECT_EQ(d->Path, newer);
        EXPECT_EQ(d->windowTitle(), "Quick Catalog - newer.qct");
        ClickCancel(d);
    });
    ASSERT_EQ(dlg.exec(), QDialog::Rejected);
    // Open remembers the folder of the file even though the dialog was cancelled afterwards.
    EXPECT_EQ(GetProfileString("Paths", "QuickCat", ""), folder);
    std::vector<uint8_t> after;
    ASSERT_TRUE(ReadWholeFile(newer, after));
    // Making the unreadable file the dialog's own writes nothing yet; without a change and an OK
    // its bytes stay as they were.
    EXPECT_EQ(after, newerBytes);

    // Opened on a damaged quick catalog.
    messages.Clear();
    CQuickCatalogDlg onDamaged;
    onDamaged.Path = damaged;
    // Answers as a user who cancels. Should OK wrongly ask for a file name, the save would be
    // given up and the dialog stay open, which the visibility check below catches.
    onDamaged.ChooseSaveFile = [](const QString&, QString&) { return false; };
    WhenModalOf<CQuickCatalogDlg>([&](CQuickCatalogDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Quick Catalog - damaged.qct");
        const std::string said = messages.Count() == 1 ? messages.Texts()[0] : std::string();
        EXPECT_EQ(said.rfind("The quick catalog\n\"" + damaged +
                                 "\"\nwas written by a newer version of Corvex, or is damaged.",
                             0),
                  0u)
            << said;
        // The added entry is the change that gives OK something to save; it is also the single
        // entry found in the new file at the end.
        WhenModalOf<CQuickCatalogEntryDlg>([](CQuickCatalogEntryDlg* entry) { ClickOk(entry); });
        Menu(d, 33109);
        ClickOk(d);
        EXPECT_FALSE(d->isVisible()) << "OK closes it, asked nothing";
        // Closes the dialog if the check above failed, so that exec() can return and the test can
        // end with a failure.
        if (d->isVisible()) ClickCancel(d);
    });
    ASSERT_EQ(onDamaged.exec(), QDialog::Accepted);
    ASSERT_TRUE(ReadWholeFile(damaged + ".old", after));
    EXPECT_EQ(after, bytes) << "the file as it was, kept beside it";
    std::vector<QuickCatalogEntry> entries;
    ASSERT_EQ(ReadQuickCatalogFile(damaged, entries), QuickCatalogStatus::Ok);
    EXPECT_EQ(entries.size(), 1u);
    EXPECT_EQ(messages.Count(), 1u) << "asked nothing";
    EXPECT_EQ(GetProfileString("QuickCat", "Path", ""), damaged);
}

// The chosen path lies in a folder that does not exist, so creating the file fails, and so does
// the second attempt to make a new file beside it. The message carries both reasons, and the
// catalogue stays changed and untitled.
TEST_F(QuickCatalogDialog, AFailedSaveKeepsTheCatalogueChanged) {
    CQuickCatalogDlg dlg;
    dlg.ChooseSaveFile = [&](const QString&, QString& chosen) {
        chosen = QString::fromStdString(folder + "/missing/where.qct");
        return true;
    };
    WhenModalOf<CQuickCatalogDlg>([&](CQuickCatalogDlg* d) {
        WhenModalOf<CQuickCatalogEntryDlg>([](CQuickCatalogEntryDlg* entry) { ClickOk(entry); });
        Menu(d, 33109);
        Menu(d, 33108);
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(
            messages.Texts()[0],
            "Unable to create file\n\"" + folder +
                "/missing/where.qct\"\nNo such file or directory\n\nAnd no new file could be made beside "
                "it either:\nNo such file or directory\nYour changes to the quick catalog are not saved.");
        EXPECT_EQ(d->Modified, 1);
        EXPECT_TRUE(d->Path.empty());
        // New on a changed untitled catalogue asks first; Cancel keeps it.
        messages.Answer(MsgAnswer::Cancel);
        Menu(d, 33106);
        EXPECT_EQ(d->Entries.size(), 1u);
        ClickCancel(d);
    });
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
}

// Open and Save start in the user's documents folder until a folder is remembered; Save gives a
// typed name its ".qct" before it asks whether to replace the file, also when a folder of that
// name is where the program was started.
TEST_F(QuickCatalogDialog, FileDialogsStartInTheUsersFoldersAndSaveAsksAboutTheFile) {
    ScratchUserFolders user;
    // A directory with the bare name in the working folder: a check of "three" as typed, relative
    // to that folder, would find this instead of the file the save is really about.
    std::filesystem::create_directory(user.Working + "/three");
    CQuickCatalogDlg dlg;
    auto seen = NoteNextFileDialog();
    dlg.OnOpen();
    EXPECT_TRUE(seen->opened);
    EXPECT_EQ(seen->folder.toStdString(), user.Documents);
    // Each call notes one file dialog, so it is made again before the save. That dialog yields no
    // file, hence OnSave returns false.
    seen = NoteNextFileDialog();
    EXPECT_FALSE(dlg.OnSave());
    EXPECT_TRUE(seen->opened);
    EXPECT_EQ(seen->folder.toStdString(), user.Documents);

    WriteProfileString("Paths", "QuickCat", folder);
    // "three" typed in this folder becomes three.qct, the file SetUp wrote, which is why the
    // question about replacing it must come up.
    const auto run = TypeIntoNextSaveDialog(QString::fromStdString(folder), "three", QMessageBox::Yes);
    EXPECT_TRUE(dlg.OnSave());
    EXPECT_TRUE(run->qtDialog);
    EXPECT_EQ(run->question.toStdString(), "three.qct already exists.\nDo you want to replace it?");
    EXPECT_EQ(dlg.Path, path);
    EXPECT_FALSE(std::filesystem::exists(folder + "/three")) << "no file under the name as typed";
}

// ---- Goto through the chart's entry ----

TEST_F(QuickCatalogDialog, GotoSavesANamedCatalogueFirst) {
    // Edits an entry of a catalogue that has a file and presses Goto at once. The edit must be
    // written to that file, and the chart must get the edited position.
    std::unique_ptr<CObserverDoc> observer = ObserverAt(2010, 6, 1);
    CQuickCatalog catalog;
    catalog.Path = path;
    WhenModalOf<CQuickCatalogDlg>([&](CQuickCatalogDlg* d) {
        QTreeWidget* list = d->List();
        // A change, then Goto on charlie (row 2, entry 2 of the file).
        WhenModalOf<CQuickCatalogEntryDlg>([](CQuickCatalogEntryDlg* entry) {
            Type(entry, 788, "6");
            Type(entry, 789, "20");
            ClickOk(entry);
        });
        ClickRow(list, list->topLevelItem(2));
        Menu(d, 33110);
        // Selects charlie once more after the edit, since Goto wants exactly one row. The name is
        // unchanged, so it is still row 2.
        ClickRow(list, list->topLevelItem(2));
        QTest::mouseClick(d->findChild<QPushButton*>("button455"), Qt::LeftButton);
    });
    int gotoRequested = 0;
    double ra = 0, dec = 0;
    ASSERT_TRUE(catalog.ShowDialog(nullptr, FontTable{}, *observer, nullptr, gotoRequested, ra, dec));
    ASSERT_EQ(gotoRequested, 1);
    // The saved file's entry 2, at its apparent place of date.
    double expectedRA = 6 * 15.0 * std::numbers::pi / 180.0, expectedDec = 20 * std::numbers::pi / 180.0;
    MeanToApparent(*observer, nullptr, expectedRA, expectedDec, 0);
    EXPECT_NEAR(ra, expectedRA, 1e-9);
    EXPECT_NEAR(dec, expectedDec, 1e-9);
    EXPECT_TRUE(catalog.Entries.empty());
    EXPECT_EQ(GetProfileString("QuickCat", "Path", ""), path);
}

// Goto in an untitled catalogue asks whether to save it first; whatever the answer, the chart goes
// to the entry the user picked, which need not be in any file: after No the catalogue is gone
// with the dialog, after Yes it is saved where the user chose.
struct UntitledGoto {
    const char* name;
    MsgAnswer answer;
    bool saved;
};

// GoogleTest finds this by argument-dependent lookup and prints the case by name. Its fallback
// dumps the bytes of the struct, which include a pointer that can differ between runs.
void PrintTo(const UntitledGoto& c, std::ostream* os) {
    *os << c.name;
}

class QuickCatalogUntitledGoto : public QuickCatalogDialog,
                                 public ::testing::WithParamInterface<UntitledGoto> {};

TEST_P(QuickCatalogUntitledGoto, GoesToTheEntryWhetherSavedOrNot) {
    const UntitledGoto& c = GetParam();
    std::unique_ptr<CObserverDoc> observer = ObserverAt(2010, 6, 1);
    const std::string savedPath = folder + "/kept.qct";
    CQuickCatalog catalog;
    WhenModalOf<CQuickCatalogDlg>([&](CQuickCatalogDlg* d) {
        // ShowDialog creates the dialog itself, so the hook can be set no earlier than here, once
        // the dialog is open.
        d->ChooseSaveFile = [&](const QString&, QString& chosen) {
            chosen = QString::fromStdString(savedPath);
            return true;
        };
        // A new entry at 6h 30m, +20 degrees, typed into its fields.
        WhenModalOf<CQuickCatalogEntryDlg>([](CQuickCatalogEntryDlg* entry) {
            TypeKeys(entry, 788, "6");
            TypeKeys(entry, 184, "30");
            TypeKeys(entry, 789, "20");
            ClickOk(entry);
        });
        Menu(d, 33109);
        ClickRow(d->List(), d->List()->topLevelItem(0));
        // The answer has to be in place before the click, because the question is asked while the
        // click is being handled.
        messages.Answer(c.answer);
        QTest::mouseClick(d->findChild<QPushButton*>("button455"), Qt::LeftButton);
        EXPECT_FALSE(d->isVisible()) << "Goto left the dialog open";
        if (d->isVisible()) ClickCancel(d);
    });
    int gotoRequested = 0;
    // Starting values far from the expected 1.70 and 0.35 radians, so outputs left unwritten would
    // fail the comparison.
    double ra = 1, dec = 1;
    ASSERT_TRUE(catalog.ShowDialog(nullptr, FontTable{}, *observer, nullptr, gotoRequested, ra, dec));
    ASSERT_EQ(gotoRequested, 1);
    double expectedRA = 6.5 * 15.0 * std::numbers::pi / 180.0, expectedDec = 20 * std::numbers::pi / 180.0;
    MeanToApparent(*observer, nullptr, expectedRA, expectedDec, 0);
    EXPECT_NEAR(ra, expectedRA, 1e-9);
    EXPECT_NEAR(dec, expectedDec, 1e-9);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "The current catalog does not currently have a name.\nUnless you save the catalog to file, it "
              "will be "
              "lost when\nyou exit this dialog. Do you want to save the catalog\nbefore exiting?");
    // After Yes the catalogue takes on the chosen path; after No it stays untitled and no file
    // appears.
    EXPECT_EQ(catalog.Path, c.saved ? savedPath : std::string());
    EXPECT_EQ(std::filesystem::exists(savedPath), c.saved);
    EXPECT_TRUE(catalog.Entries.empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, QuickCatalogUntitledGoto,
                         ::testing::Values(UntitledGoto{"No", MsgAnswer::No, false},
                                           UntitledGoto{"Yes", MsgAnswer::Yes, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A save the user cancels keeps the dialog and the catalogue; OK afterwards is no Goto.
TEST_F(QuickCatalogDialog, GotoWhoseSaveIsCancelledStaysAndALaterOkGoesNowhere) {
    std::unique_ptr<CObserverDoc> observer = ObserverAt(2010, 6, 1);
    CQuickCatalog catalog;
    WhenModalOf<CQuickCatalogDlg>([&](CQuickCatalogDlg* d) {
        // Returning false is how the hook reports that the user cancelled the choice of a file.
        d->ChooseSaveFile = [](const QString&, QString&) { return false; };
        WhenModalOf<CQuickCatalogEntryDlg>([](CQuickCatalogEntryDlg* entry) { ClickOk(entry); });
        Menu(d, 33109);
        ClickRow(d->List(), d->List()->topLevelItem(0));
        messages.Answer(MsgAnswer::Yes);
        QTest::mouseClick(d->findChild<QPushButton*>("button455"), Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->Entries.size(), 1u);
        // The catalogue is still changed and untitled, so OK asks the same question again; No lets
        // the dialog close.
        messages.Answer(MsgAnswer::No);
        ClickOk(d);
    });
    int gotoRequested = 0;
    double ra = 1, dec = 1;
    ASSERT_TRUE(catalog.ShowDialog(nullptr, FontTable{}, *observer, nullptr, gotoRequested, ra, dec));
    // The abandoned Goto must be forgotten: if its request outlived the cancelled save, this OK
    // would move the chart. The two messages are one question from Goto and one from OK.
    EXPECT_EQ(gotoRequested, 0);
    EXPECT_EQ(messages.Count(), 2u);
}

// One name for one type: the type picked in the entry dialog, with the keys, is the name the list
// then gives the entry, for every type the dialog offers; the file keeps the type's code.
TEST_F(QuickCatalogDialog, EveryTypeIsListedByTheNameItWasPickedBy) {
    CQuickCatalogDlg dlg;
    WhenModalOf<CQuickCatalogDlg>([&](CQuickCatalogDlg* d) {
        // The position in the combo box equals the type code, 0 to 12, and the list grows by one
        // entry per round.
        for (int type = 0; type <= 12; ++type) {
            SCOPED_TRACE(type);
            QString picked;
            WhenModalOf<CQuickCatalogEntryDlg>([&](CQuickCatalogEntryDlg* entry) {
                auto* combo = entry->findChild<QComboBox*>("combo672");
                ASSERT_NE(combo, nullptr);
                ASSERT_EQ(combo->count(), 13);
                combo->setFocus(Qt::TabFocusReason);
                // Home goes to the first type whatever the dialog preselects, and each Down moves
                // on by one, so type 3 takes three presses.
                QTest::keyClick(combo, Qt::Key_Home);
                for (int n = 0; n < type; ++n)
                    QTest::keyClick(combo, Qt::Key_Down);
                picked = combo->currentText();
                ClickOk(entry);
            });
            Menu(d, 33109);
            ASSERT_EQ(d->Entries.size(), static_cast<size_t>(type + 1));
            // Add appends, so the newest entry is the last in Entries wherever its row is sorted.
            EXPECT_EQ(d->Entries.back().Type, type);
            // The new entry's row is the one selected.
            const QList<QTreeWidgetItem*> rows = d->List()->selectedItems();
            ASSERT_EQ(rows.size(), 1);
            EXPECT_EQ(rows[0]->text(1).toStdString(), picked.toStdString());
        }
        ClickCancel(d);
    });
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    EXPECT_EQ(messages.Count(), 0u);
}

}  // namespace
