// The keyboard dialogs: the shortcut list with its sorting, adding, editing, deleting and the
// defaults; the assign dialog's checks; the key-capture dialog; and the dialog run on the table,
// which saves keyboard.dat at once and says so when it cannot.
#include "AppFixture.h"
#include "CommandIds.h"
#include "FileLoad.h"
#include "Format.h"
#include "KeyCaptureDlg.h"
#include "ShortcutAssignDlg.h"
#include "ShortcutListDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>

namespace {

constexpr int VK_F2 = 113, VK_TAB = 9;

class ShortcutDialogsTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::remove_all(CShortcutTable::FilePath()); }
    void TearDown() override { std::filesystem::remove_all(CShortcutTable::FilePath()); }

    // Each row's entry, as the row says, must be the entry at the position the row keeps.
    static void ExpectRowsMatchEntries(const CShortcutListDlg& dlg) {
        const std::vector<int> order = dlg.RowOrder();
        ASSERT_EQ(order.size(), dlg.Entries().size());
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        for (size_t i = 0; i < sorted.size(); ++i)
            ASSERT_EQ(sorted[i], static_cast<int>(i)) << "every entry has exactly one row";
        for (int row = 0; row < static_cast<int>(order.size()); ++row) {
            const ShortcutEntry& e = dlg.Entries()[static_cast<size_t>(order[static_cast<size_t>(row)])];
            EXPECT_EQ(dlg.List()->topLevelItem(row)->text(0).toStdString(), ShortcutText(e));
            EXPECT_EQ(dlg.List()->topLevelItem(row)->text(1).toStdString(), ShortcutCommandName(e.command));
        }
    }
    static std::vector<std::string> Column(const CShortcutListDlg& dlg, int column) {
        std::vector<std::string> texts;
        for (int row = 0; row < dlg.List()->topLevelItemCount(); ++row)
            texts.push_back(dlg.List()->topLevelItem(row)->text(column).toStdString());
        return texts;
    }
    static void Select(CShortcutListDlg& dlg, std::initializer_list<int> entries) {
        dlg.List()->clearSelection();
        const std::vector<int> order = dlg.RowOrder();
        for (int entry : entries) {
            const auto row = std::find(order.begin(), order.end(), entry) - order.begin();
            dlg.List()->topLevelItem(static_cast<int>(row))->setSelected(true);
        }
    }

    CMessageRecorder messages;
};

TEST_F(ShortcutDialogsTest, TheListSortsByKeyOrByNameAndTurnsRound) {
    // An entry whose command has no name shows "<Unknown>" and sorts after every name.
    std::vector<ShortcutEntry> entries = {
        {cmd::TZoomIn, VK_F2, 0, 0, 0}, {cmd::GSnapToBack, VK_TAB, 0, 0, 1},
        {4711, 'Q', 0, 0, 0},           {cmd::GSnapToForward, VK_TAB, 0, 0, 0},
        {cmd::MFileOpen, 'O', 1, 0, 0}, {cmd::GLevel01, '1', 0, 0, 0}};
    CShortcutListDlg dlg(entries);
    ExpectRowsMatchEntries(dlg);
    // Opened sorted by the shortcut: key code, then Ctrl 1, Alt 2, Shift 4.
    EXPECT_EQ(Column(dlg, 0), (std::vector<std::string>{"Tab", "Shift+Tab", "1", "Ctrl+O", "Q", "F2"}));
    EXPECT_EQ(dlg.List()->topLevelItem(4)->text(1), "<Unknown>");

    dlg.OnColumnClick(1);
    EXPECT_TRUE(dlg.SortAscending());
    EXPECT_EQ(Column(dlg, 1), (std::vector<std::string>{"GLevel01", "GSnapToBack", "GSnapToForward",
                                                        "MFileOpen", "TZoomIn", "<Unknown>"}));
    dlg.OnColumnClick(1);
    EXPECT_FALSE(dlg.SortAscending());
    EXPECT_EQ(Column(dlg, 1).front(), "<Unknown>");
    // Another column starts ascending again.
    dlg.OnColumnClick(0);
    EXPECT_TRUE(dlg.SortAscending());
    EXPECT_EQ(Column(dlg, 0).front(), "Tab");
    ExpectRowsMatchEntries(dlg);
}

TEST_F(ShortcutDialogsTest, AddingAKeyThatIsTakenAsksFirst) {
    CShortcutListDlg dlg(DefaultShortcuts());
    ShortcutEntry wanted{cmd::MFileNew, VK_F2, 0, 0, 0};
    dlg.AssignShortcut = [&wanted](ShortcutEntry& entry, bool hasKey) {
        EXPECT_FALSE(hasKey) << "Add starts with no key";
        EXPECT_EQ(entry.command, -1);
        entry = wanted;
        return true;
    };
    // F2 already zooms in: No leaves the list as it was.
    messages.Answer(MsgAnswer::No);
    dlg.OnAdd();
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(
        messages.Messages()[0].text,
        "The keyboard shortcut \"F2\" is already\nassigned to the command \"TZoomIn\".\n"
        "Do you want to delete that shortcut from the list\nand reassign it to the command \"MFileNew\"?");
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Question);
    EXPECT_EQ(messages.Messages()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(dlg.Entries(), DefaultShortcuts());

    // Yes moves it: the old binding goes, the new one is last, its row selected alone.
    messages.Answer(MsgAnswer::Yes);
    dlg.OnAdd();
    ASSERT_EQ(dlg.Entries().size(), 71u);
    EXPECT_EQ(dlg.Entries().back(), wanted);
    EXPECT_EQ(std::count_if(dlg.Entries().begin(), dlg.Entries().end(),
                            [](const ShortcutEntry& e) { return e.command == cmd::TZoomIn; }),
              0);
    ExpectRowsMatchEntries(dlg);
    const QList<QTreeWidgetItem*> selected = dlg.List()->selectedItems();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0]->text(1), "MFileNew");

    // A free key is added without a question; Cancel in the assign dialog adds nothing.
    messages.Clear();
    wanted = {cmd::MFileSave, 'S', 1, 1, 0};
    dlg.OnAdd();
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_EQ(dlg.Entries().size(), 72u);
    dlg.AssignShortcut = [](ShortcutEntry&, bool) { return false; };
    dlg.OnAdd();
    EXPECT_EQ(dlg.Entries().size(), 72u);
}

TEST_F(ShortcutDialogsTest, EditNeedsOneRowAndDeleteAsksForTheCount) {
    CShortcutListDlg dlg(DefaultShortcuts());
    int assigned = 0;
    dlg.AssignShortcut = [&assigned](ShortcutEntry& entry, bool hasKey) {
        EXPECT_TRUE(hasKey);
        ++assigned;
        entry.key = 'Y';
        entry.ctrl = 1;
        return true;
    };
    // Edit with no row, and with two rows, selected.
    for (auto selection : {std::initializer_list<int>{}, std::initializer_list<int>{3, 4}}) {
        Select(dlg, selection);
        messages.Clear();
        dlg.OnEdit();
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Messages()[0].text,
                  "Please select a single item from the list\nbefore clicking the \"Edit\" button.");
        EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);
    }
    EXPECT_EQ(assigned, 0);
    Select(dlg, {70});  // F6
    dlg.OnEdit();
    EXPECT_EQ(dlg.Entries()[70], (ShortcutEntry{cmd::GSearchGeneral, 'Y', 1, 0, 0}));
    ExpectRowsMatchEntries(dlg);

    // Delete: nothing selected; then two rows, refused and accepted.
    dlg.List()->clearSelection();
    messages.Clear();
    dlg.OnDelete();
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{"Please select the items to be deleted from the list\n"
                                        "before clicking the \"Delete\" button."}));
    Select(dlg, {0, 40});
    messages.Clear();
    messages.Answer(MsgAnswer::No);
    dlg.OnDelete();
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{"Do you really want to delete the 2 selected shortcuts?"}));
    EXPECT_EQ(dlg.Entries().size(), 71u);
    messages.Answer(MsgAnswer::Yes);
    dlg.OnDelete();
    ASSERT_EQ(dlg.Entries().size(), 69u);
    EXPECT_EQ(dlg.Entries()[0].key, 97) << "'1' went, NumPad1 moved up";
    ExpectRowsMatchEntries(dlg);
    Select(dlg, {5});
    messages.Clear();
    messages.Answer(MsgAnswer::Yes);
    dlg.OnDelete();
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{"Do you really want to delete the selected shortcut?"}));
    EXPECT_EQ(dlg.Entries().size(), 68u);

    // Default: No keeps the list; Yes brings back the 71, sorted as the list is sorted now.
    dlg.OnColumnClick(1);
    messages.Clear();
    dlg.OnDefault();  // no answer queued: the safe answer, No
    EXPECT_EQ(dlg.Entries().size(), 68u);
    messages.Answer(MsgAnswer::Yes);
    dlg.OnDefault();
    EXPECT_EQ(dlg.Entries(), DefaultShortcuts());
    EXPECT_EQ(dlg.SortColumn(), 1);
    EXPECT_EQ(Column(dlg, 1).front(), "GConstellationBoundary");
    ExpectRowsMatchEntries(dlg);
}

TEST_F(ShortcutDialogsTest, TheAssignDialogWantsAFunctionAndAKey) {
    CShortcutAssignDlg dlg;
    // The 190 names, sorted, each with its id.
    QComboBox* list = dlg.CommandList();
    ASSERT_EQ(list->count(), 190);
    for (int i = 1; i < list->count(); ++i)
        EXPECT_LT(list->itemText(i - 1), list->itemText(i));
    EXPECT_EQ(list->itemData(list->findText("MHelpAbout")).toInt(), 57664);
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_EQ(dlg.KeyLabel()->text(), "<None>");

    dlg.accept();
    dlg.CommandList()->setCurrentIndex(list->findText("MPlanningLog"));
    dlg.accept();
    EXPECT_EQ(
        messages.Texts(),
        (std::vector<std::string>{"Please select a function from the drop-down list.",
                                  "Please enter a keyboard shortcut by\nclicking the \"Shortcut\" button."}));
    EXPECT_EQ(dlg.result(), 0) << "the dialog stays open";

    dlg.CaptureKey = [](ShortcutEntry& entry) {
        entry.key = 'L';
        entry.ctrl = 1;
        entry.shift = 1;
        return true;
    };
    dlg.OnShortcut();
    EXPECT_EQ(dlg.KeyLabel()->text(), "Ctrl+Shift+L");
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Entry(), (ShortcutEntry{cmd::MPlanningLog, 'L', 1, 0, 1}));
    EXPECT_EQ(dlg.CommandName(), "MPlanningLog");

    // Opened on an entry: its command chosen and its key shown.
    CShortcutAssignDlg edit;
    edit.SetEntry({cmd::TZoomIn, VK_F2, 0, 0, 1}, true);
    EXPECT_EQ(edit.CommandList()->currentText(), "TZoomIn");
    EXPECT_EQ(edit.KeyLabel()->text(), "Shift+F2");
}

TEST_F(ShortcutDialogsTest, KeyCaptureTakesTheFirstRealKeyAndEscCancels) {
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int vk;
        bool ctrl, alt, shift;
    } cases[] = {
        // Tab, Enter and Alt+letter are captured, not used by the dialog.
        {Qt::Key_Backtab, Qt::ShiftModifier, VK_TAB, false, false, true},
        {Qt::Key_Return, Qt::NoModifier, 13, false, false, false},
        {Qt::Key_S, Qt::AltModifier, 'S', false, true, false},
        {Qt::Key_PageDown, Qt::ControlModifier, 34, true, false, false},
        {Qt::Key_7, Qt::KeypadModifier, 103, false, false, false},
    };
    for (auto c : cases) {
        CKeyCaptureDlg dlg;
        dlg.show();
        // The modifier keys alone are not taken.
        QTest::keyPress(&dlg, Qt::Key_Shift, Qt::ShiftModifier);
        QTest::keyPress(&dlg, Qt::Key_Control, Qt::ControlModifier);
        EXPECT_FALSE(dlg.Captured());
        QTest::keyClick(&dlg, c.key, c.modifiers);
        ASSERT_TRUE(dlg.Captured()) << c.vk;
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.Key(), c.vk);
        EXPECT_EQ(dlg.Ctrl(), c.ctrl);
        EXPECT_EQ(dlg.Alt(), c.alt);
        EXPECT_EQ(dlg.Shift(), c.shift);
    }
    CKeyCaptureDlg dlg;
    dlg.show();
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.Captured());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

TEST_F(ShortcutDialogsTest, ConfirmingWritesTheFileAtOnceAndAFailureIsReported) {
    // A first start: the defaults. Confirming without a change writes them.
    CShortcutTable table;
    ASSERT_FALSE(std::filesystem::exists(CShortcutTable::FilePath()));
    WhenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); });
    EXPECT_TRUE(table.RunDialog(nullptr));
    CShortcutTable reread;
    EXPECT_TRUE(reread.Load());
    EXPECT_EQ(reread.Entries(), DefaultShortcuts());

    // Cancel keeps the table and the file as they were.
    WhenModal([](QWidget* w) {
        auto* dlg = qobject_cast<CShortcutListDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->List()->selectAll();
        dlg->OnDelete();
        dlg->reject();
    });
    messages.Answer(MsgAnswer::Yes);
    EXPECT_FALSE(table.RunDialog(nullptr));
    EXPECT_EQ(table.Entries().size(), 71u);
    EXPECT_TRUE(reread.Load());
    EXPECT_EQ(reread.Entries().size(), 71u);
    messages.Clear();

    // A file that cannot be written (a folder took its place while the dialog was open) is
    // reported; the table still takes the dialog's list, and the user may keep it in a new file
    // beside the folder.
    WhenModal([](QWidget* w) {
        auto* dlg = qobject_cast<CShortcutListDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        std::filesystem::remove(CShortcutTable::FilePath());
        std::filesystem::create_directories(CShortcutTable::FilePath());
        dlg->List()->clearSelection();
        dlg->List()->topLevelItem(0)->setSelected(true);
        dlg->OnDelete();
        dlg->accept();
    });
    messages.Answer(MsgAnswer::Yes);
    messages.Answer(MsgAnswer::Yes);
    EXPECT_TRUE(table.RunDialog(nullptr));
    EXPECT_EQ(table.Entries().size(), 70u);
    ASSERT_EQ(messages.Count(), 2u);
    const std::string kept =
        std::filesystem::path(CShortcutTable::FilePath()).replace_filename("keyboard (1).dat");
    EXPECT_EQ(messages.Messages()[1].text.rfind("Unable to create file\n\"" + CShortcutTable::FilePath() +
                                                    "\"\nIs a directory\n\nDo you want to save the keyboard "
                                                    "shortcut list as you changed it to the new file\n\"" +
                                                    kept + "\"?",
                                                0),
              0u)
        << messages.Messages()[1].text;
    EXPECT_EQ(messages.Messages()[1].icon, MsgIcon::Question);
    CShortcutTable keptTable;
    ASSERT_TRUE(keptTable.LoadFrom(kept));
    EXPECT_EQ(keptTable.Entries().size(), 70u);
    std::filesystem::remove(kept);
    // The next test is another run of the program.
    BeginListFilesOfRun();
}

// Two copies of the program on a profile without keyboard.dat both hold the default shortcuts.
// While the first copy's dialog is open, the second deletes a default shortcut and presses OK
// (which makes the file); then the first adds one and presses OK. The defaults are what the first
// copy's list came from, so the shortcut the second deleted stays deleted, the one the first added
// is kept, and nothing is said.
TEST_F(ShortcutDialogsTest, TwoCopiesWithoutAFileMergeTheirChangesToTheDefaults) {
    BeginListFilesOfRun();
    CShortcutTable first, second;
    ASSERT_EQ(first.LastLoad().state, FileLoadState::Missing);
    const ShortcutEntry added{cmd::TViewNorth, '1', 1, 1, 0};
    WhenModalOf<CShortcutListDlg>([&](CShortcutListDlg* dlg) {
        WhenModalOf<CShortcutListDlg>([&](CShortcutListDlg* other) {
            Select(*other, {0});
            messages.Answer(MsgAnswer::Yes);
            other->OnDelete();
            other->accept();
            if (other->isVisible()) other->reject();
        });
        EXPECT_TRUE(second.RunDialog(nullptr));
        dlg->AssignShortcut = [&](ShortcutEntry& entry, bool) {
            entry = added;
            return true;
        };
        dlg->OnAdd();
        dlg->accept();
        if (dlg->isVisible()) dlg->reject();
    });
    EXPECT_TRUE(first.RunDialog(nullptr));
    std::vector<ShortcutEntry> expected = DefaultShortcuts();
    expected.erase(expected.begin());
    expected.push_back(added);
    CShortcutTable file;
    ASSERT_TRUE(file.Load());
    EXPECT_EQ(file.Entries(), expected);
    EXPECT_EQ(first.Entries(), expected);
    EXPECT_EQ(messages.Count(), 1u) << "nothing but the question before the delete";
}

// Two copies bind one key to two commands while both dialogs are open: the second presses OK
// first, then the first. Of two entries of one key only the first in the table acts, so one binding
// is left, the first copy's (its changes on top), where both had added one (F9) and where both had
// moved a default key to another command (F2, asked and answered Yes). The first copy's save says
// which of the other copy's shortcuts were left out, each with its key and command, and what the key
// runs now; nothing else is said.
TEST_F(ShortcutDialogsTest, TwoCopiesBindingOneKeyLeaveOneBindingThatActs) {
    constexpr int VK_F9 = 120;
    BeginListFilesOfRun();
    CShortcutTable first, second;
    const auto add = [&](CShortcutListDlg* dlg, ShortcutEntry entry) {
        dlg->AssignShortcut = [entry](ShortcutEntry& e, bool) {
            e = entry;
            return true;
        };
        if (entry.key == VK_F2) messages.Answer(MsgAnswer::Yes);
        dlg->OnAdd();
    };
    WhenModalOf<CShortcutListDlg>([&](CShortcutListDlg* dlg) {
        WhenModalOf<CShortcutListDlg>([&](CShortcutListDlg* other) {
            add(other, {cmd::TViewSouth, VK_F9, 0, 0, 0});
            add(other, {cmd::TViewWest, VK_F2, 0, 0, 0});
            other->accept();
            if (other->isVisible()) other->reject();
        });
        EXPECT_TRUE(second.RunDialog(nullptr));
        add(dlg, {cmd::TViewNorth, VK_F9, 0, 0, 0});
        add(dlg, {cmd::TViewEast, VK_F2, 0, 0, 0});
        dlg->accept();
        if (dlg->isVisible()) dlg->reject();
    });
    EXPECT_TRUE(first.RunDialog(nullptr));
    CShortcutTable file;
    ASSERT_TRUE(file.Load());
    for (const CShortcutTable* table : {&file, &first}) {
        for (const auto& binding : {std::pair{VK_F9, cmd::TViewNorth}, std::pair{VK_F2, cmd::TViewEast}}) {
            // Named, not bound: a lambda takes no structured binding in clang 14.
            const int key = binding.first;
            const int command = binding.second;
            SCOPED_TRACE(ShortcutText({0, key, 0, 0, 0}));
            EXPECT_EQ(std::count_if(table->Entries().begin(), table->Entries().end(),
                                    [key](const ShortcutEntry& e) {
                                        return e.key == key && !e.ctrl && !e.alt && !e.shift;
                                    }),
                      1);
            int bound = 0;
            EXPECT_TRUE(table->Lookup(key, false, false, false, bound));
            EXPECT_EQ(bound, command);
        }
        EXPECT_EQ(table->Entries().size(), 72u);
    }
    ASSERT_EQ(messages.Count(), 3u) << "the two questions before F2 moves, and the word of the save";
    const MessageRequest& said = messages.Messages()[2];
    EXPECT_EQ(said.icon, MsgIcon::Warning);
    EXPECT_EQ(
        said.text.rfind("Another copy of Corvex saved keyboard shortcuts while you changed them here", 0), 0u)
        << said.text;
    const auto line = [](const char* key, int dropped, int kept) {
        return StrFormat("\n%s for \"%s\" (%s runs \"%s\")", key, ShortcutCommandName(dropped).c_str(), key,
                         ShortcutCommandName(kept).c_str());
    };
    EXPECT_NE(said.text.find(line("F9", cmd::TViewSouth, cmd::TViewNorth)), std::string::npos) << said.text;
    EXPECT_NE(said.text.find(line("F2", cmd::TViewWest, cmd::TViewEast)), std::string::npos) << said.text;
}

}  // namespace
