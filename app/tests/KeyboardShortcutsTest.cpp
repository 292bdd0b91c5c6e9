// Keys pressed in the running program (offscreen): a bound key runs its command through the
// command table, before Qt's focus and menu handling; a disabled command does not run; keys typed
// into a dialog or a text field stay there; menus show the keys after a tab.
#include "AppFixture.h"
#include "CommandIds.h"
#include "MapChildFrame.h"
#include "MapView.h"
#include "SearchBoxInput.h"
#include "SearchToolBar.h"
#include "ShortcutListDlg.h"
#include "TimeToolBar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QTest>

#include <filesystem>
#include <map>

namespace {

class KeyboardTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        std::filesystem::remove_all(CShortcutTable::FilePath());
        ASSERT_TRUE(Start());
        Frame()->OnTimer(CMainFrame::kSplashTimer);
        auto* child = qobject_cast<CMapChildFrame*>(Frame()->ActiveChild());
        ASSERT_NE(child, nullptr);
        view = &child->View();
        for (int id : {cmd::TZoomIn, cmd::GSnapToForward, cmd::GLevel05, cmd::MSearchStar, cmd::TTimeForward})
            view->OnCommand(id, [this](int id) { ran.push_back(id); });
    }
    void TearDown() override {
        AppFixture::TearDown();
        std::filesystem::remove_all(CShortcutTable::FilePath());
    }
    // A key typed into a widget that has the keyboard focus; then the posted command may run.
    void Type(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        ASSERT_TRUE(GiveFocus(widget));
        QTest::keyClick(widget, key, modifiers);
        Flush();
    }

    CMapView* view = nullptr;
    std::vector<int> ran;
};

TEST_F(KeyboardTest, AKeyInTheChartRunsItsCommandBeforeFocusAndMenus) {
    Type(view, Qt::Key_F2);
    Type(view, Qt::Key_5);
    Type(view, Qt::Key_Period);
    // Tab is the chart's snap, not a move of the focus.
    Type(view, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), view);
    // Alt+S searches for a star instead of opening the Search menu.
    Type(view, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // Unbound combinations do nothing.
    Type(view, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    Type(view, Qt::Key_Q);
    EXPECT_EQ(ran, (std::vector<int>{cmd::TZoomIn, cmd::GLevel05, cmd::TTimeForward, cmd::GSnapToForward,
                                     cmd::MSearchStar}));

    // On the frame's bars too: the time toolbar's unit list holds the focus.
    ran.clear();
    QComboBox* unit = Frame()->TimeBar->UnitBox();
    ASSERT_NE(unit, nullptr);
    Frame()->resize(2400, 1200);  // room for every button of the toolbars
    Flush();
    ASSERT_TRUE(unit->isVisible());
    const int before = unit->currentIndex();
    Type(unit, Qt::Key_F2);
    EXPECT_EQ(QApplication::focusWidget(), unit);
    EXPECT_EQ(ran, (std::vector<int>{cmd::TZoomIn}));
    EXPECT_EQ(unit->currentIndex(), before);
}

TEST_F(KeyboardTest, ADisabledCommandDoesNotRunFromItsKey) {
    bool enabled = false;
    view->OnUpdate(cmd::TZoomIn, [&enabled](CCmdUI& ui) { ui.Enable(enabled); });
    Type(view, Qt::Key_F2);
    EXPECT_TRUE(ran.empty());
    // Disabled only after the key was looked up, before its posted command runs: still refused.
    enabled = true;
    ASSERT_TRUE(Frame()->TranslateShortcut(Qt::Key_F2, Qt::NoModifier, view));
    enabled = false;
    Flush();
    EXPECT_TRUE(ran.empty());
    enabled = true;
    Type(view, Qt::Key_F2);
    EXPECT_EQ(ran, (std::vector<int>{cmd::TZoomIn}));
}

TEST_F(KeyboardTest, KeysTypedInADialogOrATextFieldStayThere) {
    // A dialog of the program has the focus: F2 and Tab are the dialog's.
    bool checked = false;
    bool focusInDialog = false;
    WhenModal([&](QWidget* dialog) {
        auto* box = dialog->findChild<QCheckBox*>("check288");
        ASSERT_NE(box, nullptr);
        focusInDialog = GiveFocus(box);
        QTest::keyClick(box, Qt::Key_F2);
        QTest::keyClick(box, Qt::Key_5);
        QTest::keyClick(box, Qt::Key_Space);
        checked = box->isChecked();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Flush();
        qobject_cast<QDialog*>(dialog)->reject();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFilePrefGeneral));
    EXPECT_TRUE(focusInDialog);
    EXPECT_FALSE(checked) << "MaximizeMap starts ticked; Space unticked it, in the dialog";
    EXPECT_TRUE(ran.empty());
    // Nor does the frame take keys for a widget of another window, even one it is asked about.
    QWidget other;
    EXPECT_FALSE(Frame()->TranslateShortcut(Qt::Key_F2, Qt::NoModifier, &other));

    // Fields of the frame that take text: the search box and the time step count.
    QSpinBox* count = Frame()->TimeBar->CountBox();
    ASSERT_NE(count, nullptr);
    Frame()->resize(2400, 1200);  // room for every field of the toolbars: a hidden one takes no focus
    Flush();
    ASSERT_TRUE(count->isVisible());
    count->setValue(1);
    Type(count, Qt::Key_End);
    Type(count, Qt::Key_5);
    EXPECT_EQ(count->text(), "15");
    QWidget* box = ClickIntoSearchBox(*Frame());
    ASSERT_NE(box, nullptr);
    Type(box, Qt::Key_5);
    EXPECT_EQ(Frame()->SearchBar->Edit()->text(), "5");
    EXPECT_TRUE(ran.empty());
}

// Alt with a letter is a menu's mnemonic and a key of the table at once only by mistake: where
// the table reads keys the menu could not be opened with it, elsewhere the key would open the menu.
// Every menu bar of the program is checked against the default keys, and within a bar no two
// menus share a letter (Alt would open only the first).
TEST_F(KeyboardTest, MenuTitleMnemonicsMeetNoDefaultKeyAndNoOtherTitle) {
    std::map<int, std::string> altKeys;  // virtual-key code -> the key's text
    for (const ShortcutEntry& e : DefaultShortcuts())
        if (e.alt && !e.ctrl && !e.shift) altKeys[e.key] = ShortcutText(e);
    ASSERT_EQ(altKeys.size(), 2u) << "Alt+D and Alt+S";
    const MenuKind shown = Frame()->CurrentMenuKind();
    for (MenuKind kind : {MenuKind::Frame, MenuKind::Chart, MenuKind::World}) {
        Frame()->ShowMenu(kind);
        std::map<int, std::string> titles;  // virtual-key code -> the title that has it
        for (QAction* menu : Frame()->menuBar()->actions()) {
            const std::string title = menu->text().toStdString();
            const QKeySequence mnemonic = QKeySequence::mnemonic(menu->text());
            EXPECT_FALSE(mnemonic.isEmpty()) << title << " has no mnemonic";
            if (mnemonic.isEmpty()) continue;
            const int vk = VirtualKeyFromQt(mnemonic[0].key(), false);
            EXPECT_FALSE(altKeys.contains(vk))
                << title << ": its mnemonic is the default key " << altKeys[vk];
            const auto [other, fresh] = titles.emplace(vk, title);
            EXPECT_TRUE(fresh) << title << " and " << other->second << " share a mnemonic";
        }
    }
    Frame()->ShowMenu(shown);
}

TEST_F(KeyboardTest, AltAndTheSearchMenusLetterOpensItFromTheChart) {
    QMenu* search = Frame()->Menu(MenuKind::Chart, "Search");
    ASSERT_NE(search, nullptr);
    const QKeySequence mnemonic = QKeySequence::mnemonic(search->title());
    ASSERT_FALSE(mnemonic.isEmpty());
    Type(view, mnemonic[0].key(), Qt::AltModifier);
    EXPECT_TRUE(WaitFor([search] { return QApplication::activePopupWidget() == search; }))
        << "Alt+" << QKeySequence(mnemonic[0].key()).toString().toStdString() << " did not open the menu";
    EXPECT_TRUE(ran.empty()) << "the key ran a command instead";
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    Flush();
    // Alt+S stays the key of the star search.
    ran.clear();
    Type(view, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(ran, (std::vector<int>{cmd::MSearchStar}));
}

// While a menu is open, or the keyboard walks the menu bar, the arrows are the menus': Left and
// Right go to the neighbouring menu and the chart does not scroll.
TEST_F(KeyboardTest, WithAMenuOpenTheArrowsWalkTheMenusAndLeaveTheChart) {
    for (int id : {cmd::GScrollLeft, cmd::GScrollRight, cmd::GScrollUp, cmd::GScrollDown})
        view->OnCommand(id, [this](int id) { ran.push_back(id); });
    QMenu* viewMenu = Frame()->Menu(MenuKind::Chart, "View");
    QMenu* searchMenu = Frame()->Menu(MenuKind::Chart, "Search");
    ASSERT_NE(viewMenu, nullptr);
    ASSERT_NE(searchMenu, nullptr);
    const auto popupIs = [](QMenu* menu) {
        return WaitFor([menu] { return QApplication::activePopupWidget() == menu; });
    };
    // Opened from the keyboard, as Alt and the View menu's letter open it.
    const QKeySequence letter = QKeySequence::mnemonic(viewMenu->title());
    ASSERT_FALSE(letter.isEmpty());
    Type(view, letter[0].key(), Qt::AltModifier);
    ASSERT_TRUE(popupIs(viewMenu));
    QTest::keyClick(viewMenu, Qt::Key_Right);
    EXPECT_TRUE(popupIs(searchMenu)) << "Right did not open the next menu";
    if (QApplication::activePopupWidget() == searchMenu) {
        QTest::keyClick(searchMenu, Qt::Key_Left);
        EXPECT_TRUE(popupIs(viewMenu)) << "Left did not go back";
    }
    if (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Down);
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    Flush();
    EXPECT_TRUE(ran.empty()) << "the arrows ran " << ran.size() << " chart commands, the first " << ran[0];
}

TEST_F(KeyboardTest, MenusShowTheKeyAfterATabWithoutAShortcutOfTheirOwn) {
    QMenu* file = Frame()->Menu(MenuKind::Chart, "File");
    ASSERT_NE(file, nullptr);
    QAction* open = app->Commands().Action(cmd::MFileOpen);
    emit file->aboutToShow();
    EXPECT_EQ(open->text(), "&Open...\tCtrl+O");
    // The key is only text: Qt has no shortcut of its own that could run the command past the table.
    for (int id = 0; id < 60000; ++id) {
        if (app->Commands().HasAction(id)) {
            EXPECT_TRUE(app->Commands().Action(id)->shortcut().isEmpty()) << id;
        }
    }

    // Bound elsewhere through the keyboard dialog: the menu follows, the old key text replaced.
    WhenModal([](QWidget* w) {
        auto* dlg = qobject_cast<CShortcutListDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->AssignShortcut = [](ShortcutEntry& entry, bool) {
            entry = {cmd::MFileOpen, 'K', 1, 1, 0};
            return true;
        };
        dlg->OnAdd();
        dlg->accept();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFilePrefKeyboard));
    // The first binding of the command is the one the menu shows; the list gained one.
    EXPECT_EQ(Frame()->Shortcuts.Entries().size(), 72u);
    std::vector<ShortcutEntry> entries = Frame()->Shortcuts.Entries();
    std::erase(entries, ShortcutEntry{cmd::MFileOpen, 'O', 1, 0, 0});
    Frame()->Shortcuts.SetEntries(entries);
    emit file->aboutToShow();
    EXPECT_EQ(open->text(), "&Open...\tCtrl+Alt+K");
    EXPECT_TRUE(std::filesystem::exists(CShortcutTable::FilePath())) << "saved when the dialog was confirmed";
}

}  // namespace
