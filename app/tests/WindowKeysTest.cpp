// The keyboard between the chart and the windows opened from it, driven by keys alone (offscreen):
// a window opened from the chart takes the keyboard and gives it back to the chart when it
// closes; one Esc closes a menu and gives the keys back, in the chart's menu bar and in those of
// the target list and an information window; the target-list tour's own Alt letters win over the
// chart's menus while the tour has the keyboard, and only then, and each time it opens its list
// has the keys; the print options open on their first field; the key bound to the map key closes
// it from inside too. Every wait is for a condition, with the fixtures' generous deadline.
#include "CommandIds.h"
#include "FindStarDlg.h"
#include "InfoWindows.h"
#include "MapKeyWnd.h"
#include "PrintOptionsDlg.h"
#include "SearchToolBar.h"
#include "SolarSystem.h"
#include "StarChartAppFixture.h"
#include "StarChartFixture.h"
#include "TargetListDlg.h"
#include "TargetTourDlg.h"

#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

namespace {

// Who holds the keyboard, for the messages of failed expectations.
std::string Holder() {
    const QWidget* focus = QApplication::focusWidget();
    const QWidget* active = QApplication::activeWindow();
    auto name = [](const QWidget* w) {
        if (!w) return std::string("nobody");
        return std::string(w->metaObject()->className()) + " \"" + w->objectName().toStdString() + "\"";
    };
    return "the keyboard is with " + name(focus) + " in the window " + name(active);
}

class WindowKeysTest : public StarChartAppTest {
protected:
    void SetUp() override {
        StarChartAppTest::SetUp();
        view = StarChart();
        ASSERT_NE(view, nullptr);
        for (int id : {cmd::GScrollDown, cmd::GScrollRight, cmd::TZoomIn})
            view->OnCommand(id, [this](int id) { ran.push_back(id); });
        ASSERT_TRUE(GiveFocus(view));
    }

    // Keys go to whichever widget has the keyboard, as they come from a keyboard.
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::activePopupWidget();
        if (!target) target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "no widget has the keyboard";
        QTest::keyClick(target, key, modifiers);
    }

    bool ChartHasTheKeys() const {
        return WaitFor([this] {
            return QApplication::activeWindow() == Frame() && QApplication::focusWidget() == view;
        });
    }

    // Whether the menu is open and has the keys. (Offscreen, a popup is made the focus window by a
    // queued event; one that came after the menu closed would make the closed menu the active window.)
    static bool IsOpen(QMenu* menu) {
        return WaitFor([menu] {
            return QApplication::activePopupWidget() == menu && menu->windowHandle() &&
                   QGuiApplication::focusWindow() == menu->windowHandle();
        });
    }

    // A menu of the chart's menu bar, opened by Alt and its letter; null when none opened.
    QMenu* OpenMenu(const QString& title) {
        QMenu* menu = Frame()->Menu(MenuKind::Chart, title);
        if (!menu) return nullptr;
        Press(static_cast<Qt::Key>(QKeySequence::mnemonic(menu->title())[0].key()), Qt::AltModifier);
        return IsOpen(menu) ? menu : nullptr;
    }

    // Planning > Target List Tour, by keys; the tour once it has the keyboard, else null.
    CTargetTourDlg* OpenTourByKeys() {
        if (!OpenMenu("Planning")) return nullptr;
        Press(Qt::Key_O);
        CTargetTourDlg* tour = nullptr;
        WaitFor([&] {
            tour = view->findChild<CTargetTourDlg*>();
            return tour && QApplication::activeWindow() == tour &&
                   tour->isAncestorOf(QApplication::focusWidget());
        });
        return tour && QApplication::activeWindow() == tour ? tour : nullptr;
    }

    CMapView* view = nullptr;
    std::vector<int> ran;
};

}  // namespace

// Opened by keys, the tour takes the keyboard, also when it was open already behind the chart. While
// it has the keyboard its Alt letters are its own (Alt+R is its More button, not the chart's
// Search menu); while the chart has it, they are the chart's menus'. Esc closes the tour and gives
// the keys back to the chart.
TEST_F(WindowKeysTest, TheTourTakesTheKeyboardAndItsAltLettersAreItsOwnWhileItHasIt) {
    CTargetTourDlg* tour = OpenTourByKeys();
    ASSERT_NE(tour, nullptr) << Holder();
    ASSERT_TRUE(tour->Button(CTargetTourDlg::IDC_EXPAND)->text().contains("&r", Qt::CaseInsensitive));
    ASSERT_TRUE(GiveFocus(view));  // the user goes back to the chart; the tour stays open
    ASSERT_TRUE(tour->isVisible());
    EXPECT_EQ(OpenTourByKeys(), tour)
        << "chosen again, the open tour did not take the keyboard: " << Holder();
    ASSERT_TRUE(GiveFocus(tour->Targets()));  // as a click would give it the keys

    const bool expanded = tour->Expanded();
    Press(Qt::Key_R, Qt::AltModifier);
    EXPECT_TRUE(WaitFor([&] { return tour->Expanded() != expanded; })) << "Alt+R did not press More once";
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu of the chart opened over the tour";
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();

    // The chart's turn: Alt+R is its Search menu, and the tour is left as it was.
    ASSERT_TRUE(GiveFocus(view));
    const bool before = tour->Expanded();
    QMenu* search = OpenMenu("Search");
    EXPECT_NE(search, nullptr) << "Alt+R in the chart did not open the Search menu";
    if (search) Press(Qt::Key_Escape);
    FlushEvents();
    EXPECT_EQ(tour->Expanded(), before);

    EXPECT_EQ(OpenTourByKeys(), tour) << Holder();
    ASSERT_TRUE(GiveFocus(tour->Targets()));
    Press(Qt::Key_Escape);
    EXPECT_TRUE(WaitFor([&] { return !tour->isVisible(); })) << "Esc left the tour open";
    EXPECT_TRUE(ChartHasTheKeys()) << Holder();
    EXPECT_FALSE(GetProfileString("TargetList", "TourDlgPos").empty()) << "Esc did not save the tour's place";
}

// Closed with the keys on a button (More, pressed by Alt+R), the tour opened again gives them to its
// list, as at its first opening: the arrows step through the targets, not Space presses More.
TEST_F(WindowKeysTest, TheTourOpenedAgainGivesItsListTheKeys) {
    CTargetTourDlg* tour = OpenTourByKeys();
    ASSERT_NE(tour, nullptr) << Holder();
    EXPECT_EQ(QApplication::focusWidget(), tour->Targets()) << "at its first opening " << Holder();
    const bool expanded = tour->Expanded();
    Press(Qt::Key_R, Qt::AltModifier);
    ASSERT_TRUE(WaitFor([&] { return tour->Expanded() != expanded; }));
    ASSERT_EQ(QApplication::focusWidget(), tour->Button(CTargetTourDlg::IDC_EXPAND)) << Holder();
    Press(Qt::Key_Escape);
    ASSERT_TRUE(WaitFor([&] { return !tour->isVisible(); }));
    ASSERT_TRUE(ChartHasTheKeys()) << Holder();
    EXPECT_EQ(OpenTourByKeys(), tour) << Holder();
    EXPECT_EQ(QApplication::focusWidget(), tour->Targets()) << "opened again, " << Holder();
    Press(Qt::Key_Escape);
    EXPECT_TRUE(WaitFor([&] { return !tour->isVisible(); }));
}

// One Esc closes a menu of the menu bar, opened by its Alt letter or by a click on its title, and the
// chart has the keys again: Down scrolls the chart instead of opening the menu once more.
TEST_F(WindowKeysTest, OneEscClosesAMenuAndTheChartHasTheKeysAgain) {
    struct Opening {
        const char* name;
        bool byClick;
    };
    for (const Opening& opening :
         {Opening{"Alt and the letter", false}, Opening{"a click on the title", true}}) {
        SCOPED_TRACE(opening.name);
        ASSERT_TRUE(GiveFocus(view));
        ran.clear();
        QMenu* search = Frame()->Menu(MenuKind::Chart, "Search");
        ASSERT_NE(search, nullptr);
        if (opening.byClick) {
            QMenuBar* bar = Frame()->menuBar();
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                              bar->actionGeometry(search->menuAction()).center());
            ASSERT_TRUE(IsOpen(search));
        } else {
            ASSERT_EQ(OpenMenu("Search"), search);
        }
        Press(Qt::Key_Escape);
        EXPECT_TRUE(WaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
        EXPECT_TRUE(ChartHasTheKeys()) << Holder();
        Press(Qt::Key_Down);
        FlushEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "Down opened the menu again";
        EXPECT_EQ(ran, std::vector<int>{cmd::GScrollDown});
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
}

// The windows with menus of their own, opened from the chart: the target list (Alt+P, T) and an
// object's information (Jupiter's, from the chart). In each, a menu opened by its Alt letter
// closes at one Esc and leaves the menu bar: the widget that had the keys has them again, and
// Down moves in it instead of opening the menu once more.
TEST_F(WindowKeysTest, OneEscLeavesTheMenuBarOfTheTargetListAndOfAnInformationWindow) {
    struct Case {
        const char* window;
        Qt::Key letter;
    };
    auto leaveByEsc = [this](QWidget* window, Qt::Key letter) {
        QWidget* had = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            had = QApplication::focusWidget();
            return QApplication::activeWindow() == window && had && window->isAncestorOf(had);
        })) << Holder();
        Press(letter, Qt::AltModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(WaitFor([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu != nullptr;
        })) << "Alt and the letter opened no menu";
        ASSERT_TRUE(IsOpen(menu));
        Press(Qt::Key_Escape);
        EXPECT_TRUE(WaitFor([&] {
            return QApplication::activePopupWidget() == nullptr && QApplication::focusWidget() == had;
        })) << "after Esc "
            << Holder();
        Press(Qt::Key_Down);
        FlushEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "Down opened the menu again";
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    };
    for (const Case& c : {Case{"the target list", Qt::Key_F}, Case{"the target list", Qt::Key_E}}) {
        SCOPED_TRACE(std::string(c.window) + ", Alt+" + QKeySequence(c.letter).toString().toStdString());
        ASSERT_TRUE(GiveFocus(view));
        bool walked = false;
        WhenModalOf<CTargetListDlg>([&](CTargetListDlg* dlg) {
            leaveByEsc(dlg, c.letter);
            walked = true;
            dlg->reject();
        });
        ASSERT_NE(OpenMenu("Planning"), nullptr);
        Press(Qt::Key_T);
        ASSERT_TRUE(WaitFor([&] { return walked && !QApplication::activeModalWidget(); }));
    }
    {
        SCOPED_TRACE("an information window, Alt+E");
        ASSERT_TRUE(GiveFocus(view));
        bool walked = false;
        WhenModalOf<CInfoWindow>([&](CInfoWindow* window) {
            leaveByEsc(window, Qt::Key_E);
            walked = true;
            window->reject();
        });
        QMetaObject::invokeMethod(
            view, [this] { view->ShowPlanetInfo(kBodyJupiter, 1); }, Qt::QueuedConnection);
        ASSERT_TRUE(WaitFor([&] { return walked && !QApplication::activeModalWidget(); }));
    }
    EXPECT_TRUE(ChartHasTheKeys()) << Holder();
}

// Find Star (Alt+S), the name typed after Alt+N, Information (Alt+I), then Esc in the star's window:
// the chart has the keys again, so the arrows scroll it.
TEST_F(WindowKeysTest, AfterFindStarAndItsInformationWindowTheChartHasTheKeys) {
    const std::string name = "TYC " + std::to_string(SyntheticRegionOf(84.0, 10.0) + 1) + "-1-1";
    bool typed = false, shown = false;
    WhenModalOf<CFindStarDlg>([&](CFindStarDlg* dlg) {
        Press(Qt::Key_N, Qt::AltModifier);
        typed = WaitFor([dlg] {
            return dlg->NameBox()->isAncestorOf(QApplication::focusWidget()) ||
                   QApplication::focusWidget() == dlg->NameBox();
        });
        QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(name));
        Press(Qt::Key_I, Qt::AltModifier);
    });
    WhenModalOf<CInfoWindow>([&](CInfoWindow* window) {
        shown = window->Name == name;
        Press(Qt::Key_Escape);
    });
    Press(Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(WaitFor([&] { return shown && !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(typed);
    EXPECT_TRUE(ChartHasTheKeys()) << Holder();
    ran.clear();
    Press(Qt::Key_Right);
    FlushEvents();
    EXPECT_EQ(ran, std::vector<int>{cmd::GScrollRight});
    EXPECT_EQ(Frame()->SearchBar->SearchBox()->currentText().toStdString(), name)
        << "a key went into the search box";
}

// Ctrl+P from the chart: the print options open on the General page with the title field taking
// what is typed.
TEST_F(WindowKeysTest, ThePrintOptionsOpenOnTheirFirstField) {
    QString title;
    std::string holder;
    WhenModalOf<CPrintOptionsSheet>([&](CPrintOptionsSheet* sheet) {
        auto* edit = sheet->findChild<QPlainTextEdit*>("edit306");
        if (!WaitFor([edit] { return edit && QApplication::focusWidget() == edit; })) holder = Holder();
        QTest::keyClicks(QApplication::focusWidget(), "Orion tonight");
        title = edit ? edit->toPlainText() : QString();
        sheet->reject();
    });
    Press(Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return !title.isNull() || !holder.empty(); }));
    EXPECT_EQ(holder, "") << "the sheet opened with the focus elsewhere";
    EXPECT_EQ(title.toStdString(), "Orion tonight");
    EXPECT_TRUE(ChartHasTheKeys()) << Holder();
}

// A key given to the map key in the keyboard preferences opens the key from the chart and, typed
// into the key, closes it again; the chart's other keys still do nothing there.
TEST_F(WindowKeysTest, TheMapKeysOwnKeyClosesItFromInside) {
    std::vector<ShortcutEntry> entries = Frame()->Shortcuts.Entries();
    entries.push_back({cmd::MViewMapKey, 'K', 1, 0, 0});
    Frame()->Shortcuts.SetEntries(entries);

    Press(Qt::Key_K, Qt::ControlModifier);
    QPointer<CMapKeyWnd> key;
    ASSERT_TRUE(WaitFor([&] {
        key = view->MapKey();
        return key && QApplication::focusWidget() == key;
    })) << Holder();
    Press(Qt::Key_F2);
    FlushEvents();
    EXPECT_TRUE(ran.empty()) << "the chart zoomed from a key typed into the map key";
    EXPECT_FALSE(key.isNull());
    Press(Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(WaitFor([&] { return key.isNull(); })) << "the key stayed open";
    EXPECT_EQ(view->MapKey(), nullptr);
    EXPECT_TRUE(ChartHasTheKeys()) << Holder();
}
