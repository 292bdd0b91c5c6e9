// The keyboard changes only what the user chose. Every list whose line fills a dialog's fields or
// chooses what its buttons act on is reached with Tab, as a person walks a dialog from the
// keyboard; the list taking the focus makes its first line current but chooses nothing, so the
// dialog's buttons then leave the chart as it was. The arrow keys do choose a line. And the list
// editors' buttons answer their Alt+letter, each letter once in its window.
#include "AddInItemDlg.h"
#include "AddInListDlg.h"
#include "ChartNavigationFixture.h"
#include "CommandIds.h"
#include "ConstellationLayer.h"
#include "ConstellationSheet.h"
#include "Format.h"
#include "LocationDlg.h"
#include "LogListDlg.h"
#include "TargetList.h"
#include "TargetVisibilitySheet.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

// Presses a key on the widget with the keyboard focus, as the keyboard sends it.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Presses Tab until the widget has the focus; whether it got there within a dialog's worth of Tabs.
bool TabTo(QWidget* target) {
    for (int i = 0; i < 60; ++i) {
        // A window that was just shown or clicked has its focus widget once it is active.
        const bool focused = WaitUntil([target] {
            return QApplication::focusWidget() && QApplication::focusWidget()->window() == target->window();
        });
        if (!focused || QApplication::focusWidget() == target) return focused;
        Press(Qt::Key_Tab);
    }
    return QApplication::focusWidget() == target;
}

QAbstractButton* OkOf(QDialog* dialog) {
    auto* box = dialog->findChild<QDialogButtonBox*>();
    return box ? box->button(QDialogButtonBox::Ok) : nullptr;
}

// One list of a chart's dialog: the command that opens it, the page it lies on (a click on the
// page's tab; -1 without pages), the list, the buttons pressed after it (with Tab and Space), and
// what of the chart those buttons change.
struct ListCase {
    const char* name;
    int command;
    int page;
    std::function<QAbstractItemView*(QDialog*)> list;
    std::function<std::vector<QAbstractButton*>(QDialog*)> buttons;
    std::function<std::string(CMapView&)> chart;
};

std::string CentreOf(CMapView& view) {
    return StrFormat("centre %.6f %.6f", view.m_Projection.m_RA2000, view.m_Projection.m_Dec2000);
}

CTargetVisibilitySheet* SheetOf(QDialog* dialog) {
    return qobject_cast<CTargetVisibilitySheet*>(dialog);
}

void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

const ListCase kLists[] = {
    {"LocationPlaces", cmd::TViewObserver, -1,
     [](QDialog* d) { return d->findChild<QListWidget*>("ctl159"); },
     [](QDialog* d) { return std::vector<QAbstractButton*>{OkOf(d)}; },
     [](CMapView& view) {
         const CObserverDoc& o = view.GetDocument().m_Observer;
         return StrFormat("place %d %d zone %d", o.m_Latitude, o.m_Longitude, o.m_TimeDifference);
     }},
    {"BestVisibilityGoTo", cmd::MPlanningTargetVisibility, 0,
     [](QDialog* d) { return SheetOf(d)->BestPage()->List(); },
     [](QDialog* d) { return std::vector<QAbstractButton*>{SheetOf(d)->GoToButton()}; }, CentreOf},
    {"CurrentVisibilityGoTo", cmd::MPlanningTargetVisibility, 1,
     [](QDialog* d) { return SheetOf(d)->CurrentPage()->List(); },
     [](QDialog* d) { return std::vector<QAbstractButton*>{SheetOf(d)->GoToButton()}; }, CentreOf},
    {"ConstellationCornerDown", cmd::TObjectConstellation, 1,
     [](QDialog* d) { return d->findChild<QListWidget*>("list880"); },
     [](QDialog* d) {
         return std::vector<QAbstractButton*>{d->findChild<QPushButton*>("button882"), OkOf(d)};
     },
     [](CMapView& view) {
         const auto& order = view.m_ConstellationLayer.CornerOrder;
         return StrFormat("corners %d %d %d %d", order[0], order[1], order[2], order[3]);
     }},
};

class ListKeys : public ChartNavigationTest, public ::testing::WithParamInterface<ListCase> {
protected:
    void SetUp() override {
        ChartNavigationTest::SetUp();
        LoadShippedPlanetTheories();
        // Two places to choose from.
        std::ofstream places(dataRoot + "/Data/Location.dat", std::ios::binary);
        places << "51.4778\t0.0015\t0\tGreenwich\r\n-33.8688 -151.2093 -10 Sydney\r\n";
        places.close();
        // Three planets, every one listed on both pages whatever its altitude.
        for (const char* key :
             {"AltBestFilter", "AltCurrentFilter", "ShowBestUnobserved", "ShowCurrentUnobserved"})
            WriteProfileInt("ObsPlan", key, 0);
        ASSERT_TRUE(app->TargetList.New());
        for (const char* planet : {"Mars", "Jupiter", "Saturn"})
            ASSERT_TRUE(app->TargetList.Add(planet, 100, false, false));
    }

    // Opens the case's dialog on the chart; in it, Tab to the list, Down there when `choose`,
    // then Tab to each button and Space. What the chart shows of it before and after.
    std::pair<std::string, std::string> Walk(bool choose) {
        const ListCase& c = GetParam();
        CMapView& view = Chart(true);
        const std::string before = c.chart(view);
        bool walked = false;
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            // Whatever fails below, the dialog is left so that the test ends.
            struct Closer {
                QDialog* d;
                ~Closer() {
                    if (d->isVisible()) d->reject();
                }
            } closer{dialog};
            if (c.page >= 0) {
                QTabBar* tabs = dialog->findChild<QTabWidget*>()->tabBar();
                QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(c.page).center());
            }
            QAbstractItemView* list = c.list(dialog);
            ASSERT_NE(list, nullptr);
            ASSERT_GE(list->model()->rowCount(), 2) << "the list needs two lines";
            ASSERT_TRUE(TabTo(list)) << "Tab never reached the list";
            if (choose) Press(Qt::Key_Down);
            for (QAbstractButton* button : c.buttons(dialog)) {
                ASSERT_NE(button, nullptr);
                ASSERT_TRUE(TabTo(button)) << "Tab never reached " << button->text().toStdString();
                Press(Qt::Key_Space);
            }
            walked = !dialog->isVisible();
        });
        EXPECT_TRUE(app->Commands().Dispatch(c.command));
        EXPECT_TRUE(walked) << "the buttons left the dialog open";
        Settle(view);
        return {before, c.chart(view)};
    }
};

TEST_P(ListKeys, TabbingThroughTheListChoosesNothing) {
    const auto [before, after] = Walk(false);
    EXPECT_EQ(after, before);
    EXPECT_EQ(messages.Count(), 0u) << (messages.Count() ? messages.Texts()[0] : std::string());
}

TEST_P(ListKeys, TheArrowKeysChooseALine) {
    const auto [before, after] = Walk(true);
    EXPECT_NE(after, before);
}

INSTANTIATE_TEST_SUITE_P(ChartDialogs, ListKeys, ::testing::ValuesIn(kLists),
                         [](const ::testing::TestParamInfo<ListCase>& info) { return info.param.name; });

// ---- Mnemonics ----

// The Alt+letter of a control's text ("&Add..." gives A); empty without one.
QString MnemonicOf(const QString& text) {
    const QKeySequence key = QKeySequence::mnemonic(text);
    return key.isEmpty() ? QString() : key.toString(QKeySequence::PortableText);
}

// Closes every modal dialog a button opens while it lives, so that a pressed Add or Browse returns.
class ModalCloser {
public:
    explicit ModalCloser(QWidget* owner) : m_Owner(owner) {
        m_Timer.setInterval(5);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog != m_Owner) dialog->reject();
        });
        m_Timer.start();
    }

private:
    QTimer m_Timer;
    QWidget* m_Owner;
};

struct EditorCase {
    const char* name;
    std::function<std::unique_ptr<QDialog>()> open;
};

void PrintTo(const EditorCase& c, std::ostream* os) {
    *os << c.name;
}

const EditorCase kEditors[] = {
    {"EquipmentList",
     [] {
         LogListTable table;
         table.caption = "Barlow Lenses";
         table.columnTitle = "Barlow Name";
         table.count = [] { return 2; };
         table.idAt = [](int i) { return i + 1; };
         table.nameAt = [](int i) { return i == 0 ? std::string("2x") : std::string("3x"); };
         table.add = [](QWidget*) { return false; };
         table.edit = [](QWidget*, int32_t) { return true; };
         table.remove = [](int32_t) { return true; };
         return std::unique_ptr<QDialog>(new CLogListDlg(table));
     }},
    {"AddInList",
     [] {
         auto dialog = std::make_unique<CAddInListDlg>(std::vector<AddInEntry>{{"One", "a"}, {"Two", "b"}});
         dialog->EditItem = [](AddInEntry&) { return false; };
         return std::unique_ptr<QDialog>(dialog.release());
     }},
    {"AddInItem",
     [] {
         auto dialog = std::make_unique<CAddInItemDlg>();
         dialog->ChooseProgram = [](const QString&, QString&) { return false; };
         return std::unique_ptr<QDialog>(dialog.release());
     }},
};

// The buttons' questions get their safe answers from the fixture's recorder.
class EditorMnemonics : public AppFixture, public ::testing::WithParamInterface<EditorCase> {};

// Every button but OK and Cancel has its own letter, which no other button or caption of the
// window uses; Alt with the letter presses the button.
TEST_P(EditorMnemonics, EveryButtonAnswersItsOwnAltLetter) {
    std::unique_ptr<QDialog> dialog = GetParam().open();
    dialog->show();
    ASSERT_TRUE(GiveFocus(dialog->findChild<QAbstractItemView*>()));
    std::map<QString, QString> owners;  // letter -> the text that uses it
    std::vector<std::pair<QAbstractButton*, QString>> buttons;
    const auto claim = [&](const QString& text) {
        const QString letter = MnemonicOf(text);
        if (letter.isEmpty()) return letter;
        const auto [it, fresh] = owners.emplace(letter, text);
        EXPECT_TRUE(fresh) << "\"" << text.toStdString() << "\" and \"" << it->second.toStdString()
                           << "\" share " << letter.toStdString();
        return letter;
    };
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->buddy()) claim(label->text());
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        const QString shown = QString(button->text()).remove('&');
        if (shown == "OK" || shown == "Cancel") continue;
        const QString letter = claim(button->text());
        EXPECT_FALSE(letter.isEmpty()) << "\"" << button->text().toStdString() << "\" has no Alt letter";
        if (!letter.isEmpty()) buttons.emplace_back(button, letter);
    }
    for (const auto& [button, letter] : buttons) {
        int clicks = 0;
        const QMetaObject::Connection counted =
            QObject::connect(button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
        {
            // The letter presses the button as a click shown for a moment: it is clicked once the
            // event loop has run.
            ModalCloser closer(dialog.get());
            Press(static_cast<Qt::Key>(QKeySequence(letter)[0].key()), Qt::AltModifier);
            WaitUntil([&clicks] { return clicks > 0; }, 5000);
            FlushEvents();
        }
        QObject::disconnect(counted);
        EXPECT_EQ(clicks, 1) << letter.toStdString() << " for \"" << button->text().toStdString() << "\"";
        ASSERT_TRUE(dialog->isVisible());
        ASSERT_TRUE(GiveFocus(dialog->findChild<QAbstractItemView*>()));
    }
}

INSTANTIATE_TEST_SUITE_P(ListEditors, EditorMnemonics, ::testing::ValuesIn(kEditors),
                         [](const ::testing::TestParamInfo<EditorCase>& info) { return info.param.name; });

}  // namespace
