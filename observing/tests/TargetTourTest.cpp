// The target-list tour: stepping through the sorted list without wrapping, going to a target,
// marking with the unobserved-only filter, Info and Query, the stored selection and state, the
// place it opens at, its Alt letters against the menus of the chart window it floats over, and
// its list having the keys each time it opens.
#include "MessageRecorder.h"
#include "Profile.h"
#include "QtTestWaits.h"
#include "TargetList.h"
#include "TargetTourDlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The program's part: the change notice refreshes the tour, as a chart view does.
class NoticeHost : public CTargetListHost {
public:
    bool ChooseSaveFile(const TargetListFileRequest&, std::string&) override { return false; }
    bool ChooseOpenFile(const TargetListFileRequest&, QWidget*, std::string&) override { return false; }
    void TargetListChanged() override {
        if (tour) tour->RefreshTour();
    }
    CTargetTourWindow* tour = nullptr;
};

// Who has the keyboard, for failure messages: the widget's class and name.
std::string KeysHolder() {
    const QWidget* focus = QApplication::focusWidget();
    if (!focus) return "nobody";
    return std::string(focus->metaObject()->className()) + " \"" + focus->objectName().toStdString() + "\"";
}

class TargetTourTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& entry : fs::directory_iterator(CTargetList::TargetFolder()))
            fs::remove_all(entry.path());
        AppProfile().DeleteSection("TargetList");
        list.SetHost(&host);
        ASSERT_TRUE(list.New());
        for (const char* name : {"M 101", "M 13", "M 2", "NGC 224"})
            list.Add(name, 1, false, false);
        CTargetTourDlg::Beep = [this] { ++beeps; };
    }
    void TearDown() override { host.tour = nullptr; }

    std::unique_ptr<CTargetTourDlg> Make(const std::function<void(TargetTourServices&)>& adjust = {},
                                         QWidget* chart = nullptr) {
        TargetTourServices s;
        s.list = &list;
        s.findPosition = [this](const std::string& name, int, double& ra, double& dec) {
            if (name == "NGC 224") return false;
            ra = 1.0;
            dec = 0.5;
            return true;
        };
        s.centreOn = [this](double, double) { ++centred; };
        s.logLoaded = [] { return false; };
        s.askDate = [](int& d, int& m, int& y) {
            d = 20;
            m = 6;
            y = 1999;
            return true;
        };
        if (adjust) adjust(s);
        auto tour = std::make_unique<CTargetTourDlg>(chart, s);
        host.tour = tour.get();
        return tour;
    }
    static std::vector<std::string> Items(const CTargetTourDlg& tour) {
        std::vector<std::string> items;
        for (int i = 0; i < tour.Targets()->count(); ++i)
            items.push_back(tour.Targets()->itemText(i).toStdString());
        return items;
    }

    NoticeHost host;
    CTargetList list;
    int beeps = 0, centred = 0;
};

}  // namespace

TEST_F(TargetTourTest, StepsThroughTheSortedListWithoutWrapping) {
    auto tour = Make();
    EXPECT_EQ(Items(*tour), (std::vector<std::string>{"M 2", "M 13", "M 101", "NGC 224"}));
    EXPECT_EQ(tour->Targets()->currentIndex(), 0);

    QTest::mouseClick(tour->Button(CTargetTourDlg::IDC_BACK), Qt::LeftButton);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(tour->Targets()->currentIndex(), 0);
    EXPECT_EQ(centred, 0);
    QTest::mouseClick(tour->Button(CTargetTourDlg::IDC_NEXT), Qt::LeftButton);
    QTest::mouseClick(tour->Button(CTargetTourDlg::IDC_NEXT), Qt::LeftButton);
    EXPECT_EQ(tour->Targets()->currentIndex(), 2);
    EXPECT_EQ(centred, 2);
    {
        // The last target is not found: the chart stays and a message says why.
        CMessageRecorder messages;
        QTest::mouseClick(tour->Button(CTargetTourDlg::IDC_NEXT), Qt::LeftButton);
        EXPECT_EQ(centred, 2);
        EXPECT_EQ(messages.Count(), 1u);
    }
    QTest::mouseClick(tour->Button(CTargetTourDlg::IDC_NEXT), Qt::LeftButton);
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(tour->Targets()->currentIndex(), 3);

    // With nothing selected Back goes to the last item and centres the chart on it.
    tour->Targets()->setCurrentIndex(-1);
    EXPECT_FALSE(tour->Button(CTargetTourDlg::IDC_MARK)->isEnabled());
    list.Remove("NGC 224", 1, true);
    tour->Targets()->setCurrentIndex(-1);
    QTest::mouseClick(tour->Button(CTargetTourDlg::IDC_BACK), Qt::LeftButton);
    EXPECT_EQ(tour->Targets()->currentText(), "M 101");
    EXPECT_EQ(centred, 3);
}

TEST_F(TargetTourTest, MarkingWithTheFilterSelectsTheFirstRemaining) {
    auto tour = Make();
    if (!tour->Expanded()) tour->ToggleExpanded();
    tour->SetShowOnlyUnobserved(true);
    tour->Targets()->setCurrentIndex(1);  // M 13
    ASSERT_TRUE(tour->Button(CTargetTourDlg::IDC_MARK)->isEnabled());
    QTest::mouseClick(tour->Button(CTargetTourDlg::IDC_MARK), Qt::LeftButton);
    EXPECT_EQ(Items(*tour), (std::vector<std::string>{"M 2", "M 101", "NGC 224"}));
    EXPECT_EQ(tour->Targets()->currentIndex(), 0);
    EXPECT_TRUE(list.GetEntries()[1].observed);
    EXPECT_EQ(GetProfileInt("TargetList", "TourShowOnlyUnobserved", 0), 1);

    // Without the filter the observed target shows with its mark and date; Mark unmarks it.
    tour->SetShowOnlyUnobserved(false);
    tour->Targets()->setCurrentIndex(1);
    EXPECT_EQ(tour->Targets()->currentText(), "M 13 *");
    EXPECT_FALSE(tour->findChild<QLineEdit*>()->text().isEmpty());
    QTest::mouseClick(tour->Button(CTargetTourDlg::IDC_MARK), Qt::LeftButton);
    EXPECT_FALSE(list.GetEntries()[1].observed);
    EXPECT_EQ(tour->Targets()->currentText(), "M 13");
}

TEST_F(TargetTourTest, StoredSelectionAndState) {
    WriteProfileString("TargetList", "TourSelName", "m 101");
    WriteProfileInt("TargetList", "TourSelType", 1);
    {
        auto tour = Make();
        EXPECT_EQ(tour->Targets()->currentText(), "M 101");
        tour->Targets()->setCurrentIndex(3);
        QSignalSpy closing(tour.get(), &CTargetTourDlg::closing);
        tour->show();
        tour->close();
        EXPECT_EQ(closing.count(), 1);
        EXPECT_EQ(GetProfileString("TargetList", "TourSelName"), "NGC 224");
        const std::string pos = GetProfileString("TargetList", "TourDlgPos");
        EXPECT_EQ(pos.back(), tour->Expanded() ? '1' : '0') << pos;
        // The view's going saves it too.
        tour->Targets()->setCurrentIndex(0);
        tour->SaveTourState();
        EXPECT_EQ(GetProfileString("TargetList", "TourSelName"), "M 2");
    }
    // A stored selection no longer in the list falls back to the first; a damaged position is
    // ignored and the window stays collapsed.
    WriteProfileString("TargetList", "TourSelName", "Gone");
    for (const char* pos : {"10 20", "a b 1", "10 20 1 4"}) {
        WriteProfileString("TargetList", "TourDlgPos", pos);
        auto tour = Make();
        EXPECT_EQ(tour->Targets()->currentIndex(), 0) << pos;
        EXPECT_FALSE(tour->Expanded()) << pos;
    }
    WriteProfileString("TargetList", "TourDlgPos", "10 20 1");
    EXPECT_TRUE(Make()->Expanded());
}

TEST_F(TargetTourTest, AnEmptyListThenTargetsAdded) {
    CTargetList empty;
    empty.SetHost(&host);
    ASSERT_TRUE(empty.New());
    TargetTourServices s;
    s.list = &empty;
    CTargetTourDlg tour(nullptr, s);
    host.tour = &tour;
    if (!tour.Expanded()) tour.ToggleExpanded();
    EXPECT_EQ(tour.Targets()->count(), 0);
    EXPECT_FALSE(tour.Button(CTargetTourDlg::IDC_MARK)->isEnabled());
    QTest::mouseClick(tour.Button(CTargetTourDlg::IDC_NEXT), Qt::LeftButton);
    EXPECT_EQ(beeps, 1);
    empty.Add("M 57", 5, false, true);
    EXPECT_EQ(tour.Targets()->currentText(), "M 57");
    EXPECT_TRUE(tour.Button(CTargetTourDlg::IDC_MARK)->isEnabled());
}

// Info shows the selected target under its display name, an unknown type passed as 0. Query works
// only while the log is loaded: a catalogue star is asked as a star, under its names without
// repeats. Without a selection both ask for one.
TEST_F(TargetTourTest, InfoAndQueryOnTheSelectedTarget) {
    list.Add("Polaris", 103, false, false);
    list.Add("Mystery", 9999, false, false);
    bool loaded = false;
    std::vector<std::pair<std::string, int>> infos;
    std::vector<std::pair<std::vector<std::string>, int>> queries;
    std::vector<int> lookedUpAs;
    auto tour = Make([&](TargetTourServices& s) {
        s.displayName = [](const std::string& name, int& type) {
            if (type == 0) type = 9999;  // the name lookup knows no better
            return "<" + name + ">";
        };
        s.showInfo = [&infos](const std::string& name, int type) { infos.emplace_back(name, type); };
        s.logLoaded = [&loaded] { return loaded; };
        s.alternativeNames = [&lookedUpAs](const std::string& name, int& type) {
            lookedUpAs.push_back(type);
            if (type == 8) return std::vector<std::string>{name, "HR 424", name, "HR 424"};
            type = 9999;
            return std::vector<std::string>{name};
        };
        s.queryLog = [&queries](const std::vector<std::string>& names, int type) {
            queries.emplace_back(names, type);
        };
    });
    if (!tour->Expanded()) tour->ToggleExpanded();
    auto select = [&tour](const char* name) {
        const int index = tour->Targets()->findText(name);
        ASSERT_GE(index, 0) << name;
        tour->Targets()->setCurrentIndex(index);
    };

    select("Mystery");
    QTest::mouseClick(tour->Button(CTargetTourDlg::IDC_INFO), Qt::LeftButton);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0], (std::pair<std::string, int>{"<Mystery>", 0}));

    // No log: the button is off and the command does nothing.
    EXPECT_FALSE(tour->Button(CTargetTourDlg::IDC_QUERY)->isEnabled());
    tour->OnQuery();
    EXPECT_TRUE(queries.empty());

    loaded = true;
    tour->ToggleExpanded();
    tour->ToggleExpanded();
    ASSERT_TRUE(tour->Button(CTargetTourDlg::IDC_QUERY)->isEnabled());
    select("Polaris");
    QTest::mouseClick(tour->Button(CTargetTourDlg::IDC_QUERY), Qt::LeftButton);
    select("Mystery");
    QTest::mouseClick(tour->Button(CTargetTourDlg::IDC_QUERY), Qt::LeftButton);
    ASSERT_EQ(queries.size(), 2u);
    EXPECT_EQ(lookedUpAs, (std::vector<int>{8, 9999}));
    EXPECT_EQ(queries[0].first, (std::vector<std::string>{"Polaris", "HR 424"}));
    EXPECT_EQ(queries[0].second, 8);
    EXPECT_EQ(queries[1].first, (std::vector<std::string>{"Mystery"}));
    EXPECT_EQ(queries[1].second, 0);

    CMessageRecorder messages;
    tour->Targets()->setCurrentIndex(-1);
    QTest::mouseClick(tour->Button(CTargetTourDlg::IDC_INFO), Qt::LeftButton);
    QTest::mouseClick(tour->Button(CTargetTourDlg::IDC_QUERY), Qt::LeftButton);
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{
                  "Please select an object from the list\nbefore clicking the \"Info\" button.",
                  "Please select an object from the list\nbefore clicking the \"Query\" button."}));
    EXPECT_EQ(infos.size(), 1u);
    EXPECT_EQ(queries.size(), 2u);
}

// Goto puts each target at the chart's centre: the tour, opened from the chart without a stored
// place, sits beside that centre and not over it, expanded as well as collapsed, on a large chart
// and on one too small to hold it; where the user moves it, it stays.
TEST_F(TargetTourTest, OpensBesideTheChartCentreWhereGotoPutsTheTarget) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QSize size : {QSize(640, 480), QSize(260, 180)}) {
        AppProfile().DeleteSection("TargetList");
        QWidget chart;
        chart.resize(size);
        chart.move(screen.topLeft() + QPoint(40, 40));
        chart.show();
        ASSERT_TRUE(WaitUntil([&chart] { return chart.isVisible() && chart.windowHandle(); }));
        QPoint centre;
        auto tour = Make(
            [&](TargetTourServices& s) {
                s.centreOn = [&](double, double) {
                    ++centred;
                    centre = chart.mapToGlobal(chart.rect().center());
                };
            },
            &chart);
        tour->ShowTour();
        ASSERT_TRUE(WaitUntil([&tour] { return tour->isVisible(); }));
        QTest::mouseClick(tour->Button(CTargetTourDlg::IDC_GOTO), Qt::LeftButton);
        ASSERT_EQ(centred, 1) << size.width();
        centred = 0;
        EXPECT_FALSE(tour->frameGeometry().contains(centre))
            << "chart " << size.width() << "x" << size.height() << ", tour at " << tour->x() << ","
            << tour->y() << " size " << tour->frameGeometry().width() << "x"
            << tour->frameGeometry().height();
        EXPECT_TRUE(screen.contains(tour->frameGeometry())) << size.width();
        QTest::mouseClick(tour->Button(CTargetTourDlg::IDC_EXPAND), Qt::LeftButton);
        ASSERT_TRUE(tour->Expanded());
        EXPECT_FALSE(tour->frameGeometry().contains(centre)) << "expanded, chart " << size.width();

        // Moved by the user, hidden and shown again: it stays where it was put.
        const QPoint put = screen.topLeft() + QPoint(5, 7);
        tour->move(put);
        tour->HideTour();
        tour->ShowTour();
        EXPECT_EQ(tour->pos(), put) << size.width();
    }
}

// The tour floats over a chart window whose menu bar has a menu for every Alt letter of the tour's
// buttons. While the tour has the keyboard each letter presses its button, once, and opens no
// menu; while the chart has it, the letter opens the chart's menu and the tour is left alone.
TEST_F(TargetTourTest, ItsAltLettersAreItsOwnWhileItHasTheKeyboard) {
    struct Letter {
        Qt::Key key;
        int button;
    };
    // In this order: the first row's letters, More (the window grows), the second row's, then Less.
    const Letter letters[] = {
        {Qt::Key_B, CTargetTourDlg::IDC_BACK},    {Qt::Key_G, CTargetTourDlg::IDC_GOTO},
        {Qt::Key_N, CTargetTourDlg::IDC_NEXT},    {Qt::Key_R, CTargetTourDlg::IDC_EXPAND},
        {Qt::Key_M, CTargetTourDlg::IDC_MARK},    {Qt::Key_I, CTargetTourDlg::IDC_INFO},
        {Qt::Key_O, CTargetTourDlg::IDC_OPTIONS}, {Qt::Key_L, CTargetTourDlg::IDC_EXPAND}};
    QMainWindow window;
    auto* chart = new QWidget(&window);
    chart->setFocusPolicy(Qt::StrongFocus);
    window.setCentralWidget(chart);
    std::map<Qt::Key, QMenu*> menus;
    for (const Letter& letter : letters) {
        const QString name = QKeySequence(letter.key).toString();
        menus[letter.key] = window.menuBar()->addMenu("&" + name + " menu");
        menus[letter.key]->addAction("Item " + name);
    }
    window.resize(640, 480);
    window.show();
    auto tour = Make([](TargetTourServices& s) { s.showInfo = [](const std::string&, int) {}; }, chart);
    ASSERT_FALSE(tour->Expanded());
    tour->ShowTour();
    ASSERT_TRUE(WaitUntil([&tour] { return QApplication::activeWindow() == tour.get(); }));

    for (const Letter& letter : letters) {
        const std::string name = QKeySequence(letter.key).toString().toStdString();
        QPushButton* button = tour->Button(letter.button);
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name;
        ASSERT_EQ(QKeySequence::mnemonic(button->text()), QKeySequence(Qt::ALT | letter.key)) << name;
        QSignalSpy clicked(button, &QPushButton::clicked);
        // Options asks in a dialog of its own: answered with Cancel.
        if (letter.button == CTargetTourDlg::IDC_OPTIONS)
            WhenModal([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
        QTest::keyClick(QApplication::focusWidget(), letter.key, Qt::AltModifier);
        EXPECT_TRUE(WaitUntil([&clicked] { return clicked.count() > 0; }))
            << "Alt+" << name << " missed its button";
        FlushEvents();
        EXPECT_EQ(clicked.count(), 1) << "Alt+" << name;
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "Alt+" << name << " opened the chart's menu";
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        // The pressed button has the keys (after the options dialog, once the window system gives
        // them back to the tour, as it does offscreen only when told).
        ASSERT_TRUE(GiveFocus(button)) << name;
    }

    // A greyed button's letter is still the tour's: it presses nothing and opens no menu of the chart.
    QPushButton* back = tour->Button(CTargetTourDlg::IDC_BACK);
    back->setEnabled(false);
    QSignalSpy backClicked(back, &QPushButton::clicked);
    ASSERT_TRUE(GiveFocus(tour->Button(CTargetTourDlg::IDC_NEXT)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);
    FlushEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr)
        << "Alt+B of the greyed Back opened the chart's menu";
    EXPECT_EQ(backClicked.count(), 0);
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    back->setEnabled(true);

    // The chart has the keys: its menu gets the letter.
    ASSERT_TRUE(GiveFocus(chart));
    const bool expanded = tour->Expanded();
    QTest::keyClick(chart, Qt::Key_R, Qt::AltModifier);
    EXPECT_TRUE(WaitUntil([&menus] { return QApplication::activePopupWidget() == menus[Qt::Key_R]; }));
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    FlushEvents();
    EXPECT_EQ(tour->Expanded(), expanded);
}

// Each time it opens, the tour gives the keys to its list: the first time, after it was closed with
// the keys on one of its buttons (More, pressed by its Alt letter), and when it is chosen again while
// open, so that the arrows step through the targets.
TEST_F(TargetTourTest, ItsListHasTheKeysEachTimeItOpens) {
    QMainWindow window;
    auto* chart = new QWidget(&window);
    chart->setFocusPolicy(Qt::StrongFocus);
    window.setCentralWidget(chart);
    window.resize(640, 480);
    window.show();
    auto tour = Make({}, chart);
    QPushButton* more = tour->Button(CTargetTourDlg::IDC_EXPAND);
    const char* openings[] = {"the first opening", "opened again after it closed", "chosen again while open"};
    for (const char* opening : openings) {
        SCOPED_TRACE(opening);
        tour->ShowTour();
        EXPECT_TRUE(WaitUntil([&tour] {
            return QApplication::activeWindow() == tour.get() &&
                   QApplication::focusWidget() == tour->Targets();
        })) << "the keys are with "
            << KeysHolder();
        // The user presses More by its letter: the button has the keys.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
        ASSERT_TRUE(WaitUntil([more] { return QApplication::focusWidget() == more; }));
        if (opening == openings[0]) tour->reject();  // Esc: closed as by its close box
    }
}
