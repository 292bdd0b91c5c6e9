// The time and location dialogs from the keyboard, as a person fills them in: a click into the
// first field, then in every field Ctrl+A, the text typed over it, Up or Down to step it and Tab
// to the next; Enter presses OK and the observer takes what the fields show.
#include "DialogTestSupport.h"
#include "LocationDlg.h"
#include "MessageRecorder.h"
#include "ObserverDoc.h"
#include "QtTestWaits.h"
#include "TestClock.h"
#include "TestEnvironment.h"
#include "TimeDlg.h"
#include "Utility.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <functional>

#include <span>

namespace {

// One field of a walk through a dialog, in Tab order.
struct FieldKeys {
    int id;
    const char* typed;  // typed after Ctrl+A (a check box takes the Space as a tick)
    int steps;          // Up presses (negative: Down presses) after the typing
    const char* shown;  // the field's text once the focus has left it; null for a check box
};

// Keys go to the focus widget, as the keyboard sends them.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Clicks into the first field, then fills every field from the keyboard and moves on with Tab;
// Enter in the last field presses OK.
void Walk(QDialog* dlg, std::span<const FieldKeys> fields) {
    QWidget* first = Control<QWidget>(dlg, fields.front().id);
    ASSERT_NE(first, nullptr);
    QTest::mouseClick(first, Qt::LeftButton);
    for (size_t i = 0; i < fields.size(); ++i) {
        const FieldKeys& f = fields[i];
        QWidget* field = Control<QWidget>(dlg, f.id);
        ASSERT_EQ(QApplication::focusWidget(), field)
            << "field " << f.id << " does not have the focus; "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                            : "none")
            << " has it";
        if (qobject_cast<QLineEdit*>(field)) Press(Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), f.typed);
        for (int n = 0; n < std::abs(f.steps); ++n)
            Press(f.steps > 0 ? Qt::Key_Up : Qt::Key_Down);
        Press(i + 1 < fields.size() ? Qt::Key_Tab : Qt::Key_Return);
        if (f.shown) {
            EXPECT_EQ(Text(dlg, f.id).toStdString(), f.shown)
                << "field " << f.id << " after \"" << f.typed << "\"";
        }
    }
}

// A walk that fails leaves the dialog open: it is cancelled, so that the test ends.
void WalkAndClose(QDialog* dlg, std::span<const FieldKeys> fields) {
    Walk(dlg, fields);
    if (dlg->isVisible()) dlg->reject();
}

class DialogKeys : public ObserverTest {
protected:
    CMessageRecorder messages;
};

// ---- The time dialog ----

constexpr FieldKeys kTimeWalk[] = {
    {IDC_HOUR, "7", +1, "8"},        {IDC_MINUTE, "58", +2, "59"},  // the arrows stop at the end of the range
    {IDC_SECOND, "30", -1, "29"},    {IDC_DAY, "15", -1, "14"},
    {IDC_MONTH, "mar", +1, "Apr"},                               // the start of a month's name, in any case
    {IDC_YEAR, "1998", +1, "1999"},  {IDC_ERA, "bc", +1, "AD"},  // the era wraps round
    {IDC_TIME_DST, " ", 0, nullptr},
};

TEST_F(DialogKeys, TimeDialogFieldsTakeTypingArrowsAndTab) {
    CObserverDoc observer;
    observer.SetTime(0, 0, 12, 1, 12, 2000);
    WhenModalOf<CTimeDlg>([](CTimeDlg* dlg) { WalkAndClose(dlg, kTimeWalk); });
    EXPECT_EQ(observer.TimeDlg(), 1);
    int s, mi, h, d, mo, y;
    observer.GetLocalTime(s, mi, h, d, mo, y);
    EXPECT_EQ(h, 8);
    EXPECT_EQ(mi, 59);
    EXPECT_EQ(s, 29);
    EXPECT_EQ(d, 14);
    EXPECT_EQ(mo, 4);
    EXPECT_EQ(y, 1999);
    EXPECT_EQ(observer.IsDST(), 1);
    EXPECT_EQ(messages.Count(), 0u);
}

struct MonthKeys {
    const char* name;
    const char* typed;
    int steps;
    const char* shown;
    int month;
};

void PrintTo(const MonthKeys& c, std::ostream* os) {
    *os << '"' << c.typed << "\" and " << c.steps << " steps";
}

class TimeDialogMonth : public DialogKeys, public ::testing::WithParamInterface<MonthKeys> {};

// The month field takes a month as it shows it, by name or by number, and its arrows wrap round
// the year.
TEST_P(TimeDialogMonth, TakesANameOrANumber) {
    const MonthKeys& c = GetParam();
    TimeDlgData data;
    data.day = 1;
    data.month = 3;
    data.year = 2001;
    CTimeDlg dlg(data);
    dlg.show();
    ASSERT_TRUE(GiveFocus(Edit(&dlg, IDC_DAY)));
    Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Edit(&dlg, IDC_MONTH));
    // Tab selects the field's text, so what is typed replaces it.
    QTest::keyClicks(QApplication::focusWidget(), c.typed);
    for (int n = 0; n < std::abs(c.steps); ++n)
        Press(c.steps > 0 ? Qt::Key_Up : Qt::Key_Down);
    Press(Qt::Key_Tab);
    EXPECT_EQ(Text(&dlg, IDC_MONTH).toStdString(), c.shown);
    Press(Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Data().month, c.month);
}

INSTANTIATE_TEST_SUITE_P(Months, TimeDialogMonth,
                         ::testing::Values(MonthKeys{"Name", "Sep", 0, "Sep", 9},
                                           MonthKeys{"LowerCase", "oct", 0, "Oct", 10},
                                           MonthKeys{"WholeName", "november", 0, "Nov", 11},
                                           // "Ju" could be June or July: the first that fits.
                                           MonthKeys{"Start", "ju", 0, "Jun", 6},
                                           MonthKeys{"StartOfTheSecond", "jul", 0, "Jul", 7},
                                           MonthKeys{"Number", "12", 0, "Dec", 12},
                                           MonthKeys{"NumberAndUp", "12", +1, "Jan", 1},
                                           MonthKeys{"NameAndDown", "jan", -1, "Dec", 12},
                                           MonthKeys{"ArrowsAlone", "", -2, "Jan", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A month or an era that is no such thing is refused on OK, and the date is not taken.
TEST_F(DialogKeys, TimeDialogRefusesAMonthItDoesNotKnow) {
    for (const auto& [id, typed, message] :
         {std::tuple{IDC_MONTH, "13", "Please enter a month: Jan to Dec, or its number from 1 to 12."},
          std::tuple{IDC_MONTH, "Mya", "Please enter a month: Jan to Dec, or its number from 1 to 12."},
          std::tuple{IDC_ERA, "CE", "Please enter AD or BC."}}) {
        messages.Clear();
        CTimeDlg dlg(TimeDlgData{});
        dlg.show();
        ASSERT_TRUE(GiveFocus(Edit(&dlg, id)));
        Press(Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), typed);
        Press(Qt::Key_Return);
        EXPECT_TRUE(dlg.isVisible()) << typed;
        EXPECT_NE(dlg.result(), QDialog::Accepted) << typed;
        ASSERT_EQ(messages.Count(), 1u) << typed;
        EXPECT_EQ(messages.Texts()[0], message);
        EXPECT_EQ(QApplication::focusWidget(), Edit(&dlg, id)) << "the refused field gets the focus";
    }
}

// ---- The location dialog ----

constexpr FieldKeys kLocationWalk[] = {
    {IDC_LAT_DEGREES, "51", +1, "52"},  {IDC_LAT_MINUTES, "28", -1, "27"},
    {IDC_LAT_SECONDS, "40", +1, "41"},  {IDC_HEMISPHERE, "n", +1, "South"},
    {IDC_LON_DEGREES, "0", +1, "1"},    {IDC_LON_MINUTES, "5", -1, "4"},
    {IDC_LON_SECONDS, "5", +1, "6"},    {IDC_SIDE, "E", 0, "East"},
    {IDC_ZONE_MINUTES, "60", +1, "61"}, {IDC_ZONE_DIRECTION, "be", 0, "Behind UT"},
    {IDC_DST, " ", 0, nullptr},         {IDC_TEMPERATURE, "-5", -1, "-6"},
    {IDC_PRESSURE, "1000", +1, "1001"}, {IDC_HEIGHT, "120", -1, "119"},
};

TEST_F(DialogKeys, LocationDialogFieldsTakeTypingArrowsAndTab) {
    StoreDataRoot(MakeScratchFolder("empty").c_str());  // no place list
    CObserverDoc observer;
    WhenModalOf<CLocationDlg>([](CLocationDlg* dlg) { WalkAndClose(dlg, kLocationWalk); });
    EXPECT_EQ(observer.LocationDlg(), 1);
    StoreDataRoot("");
    EXPECT_EQ(observer.m_Latitude, -(52 * 360000 + 27 * 6000 + 41 * 100));
    EXPECT_EQ(observer.m_Longitude, -(1 * 360000 + 4 * 6000 + 6 * 100));  // east is negative
    EXPECT_EQ(observer.GetTimeDifference(), -61);
    EXPECT_EQ(observer.IsDST(), 1);
    EXPECT_EQ(observer.m_Temperature, 273 - 6);
    EXPECT_EQ(observer.m_Pressure, 1001);
    EXPECT_EQ(observer.GetHeight(), 119);
    EXPECT_EQ(messages.Count(), 0u);
}

// The number fields without arrows beside them step within their ranges too.
TEST_F(DialogKeys, LocationDialogArrowsStopAtTheEndsOfTheRanges) {
    LocationDlgData data;
    data.latDegrees = 90;
    data.zoneMinutes = 0;
    data.pressure = 1200;
    data.height = -32000;
    CLocationDlg dlg(data);
    dlg.show();
    for (const auto& [id, key, shown] :
         {std::tuple{IDC_LAT_DEGREES, Qt::Key_Up, "90"}, std::tuple{IDC_ZONE_MINUTES, Qt::Key_Down, "0"},
          std::tuple{IDC_PRESSURE, Qt::Key_Up, "1200"}, std::tuple{IDC_HEIGHT, Qt::Key_Down, "-32000"},
          std::tuple{IDC_HEIGHT, Qt::Key_Up, "-31999"}}) {
        ASSERT_TRUE(GiveFocus(Edit(&dlg, id)));
        Press(key);
        EXPECT_EQ(Text(&dlg, id).toStdString(), shown) << id;
    }
}

// ---- The location dialog's place list ----

// A person reaches the place list with Tab and does something there (or nothing), then, while the
// dialog is open, Tabs on to OK and presses Space; the observer keeps the place chosen, or its
// own when none was.
struct PlaceKeys {
    const char* name;
    std::function<void(QListWidget*)> act;
    int place;  // the line of the fixture's list the observer ends at; -1 its own place
};

struct PlaceValues {
    int32_t latitude, longitude, zoneMinutes;
};

// The fixture's places as the observer stores them (1/360000 degree, north and west positive;
// minutes ahead of UT): whole seconds of the file's decimal degrees.
constexpr PlaceValues kPlaces[] = {
    {51 * 360000 + 28 * 6000 + 40 * 100, 5 * 100, 0},                                     // Greenwich
    {-(33 * 360000 + 52 * 6000 + 7 * 100), -(151 * 360000 + 12 * 6000 + 33 * 100), 600},  // Sydney
    {40 * 360000 + 42 * 6000 + 51 * 100, 74 * 360000 + 23 * 100, -300},                   // New York
};

void PrintTo(const PlaceKeys& keys, std::ostream* os) {
    *os << keys.name;
}

const PlaceKeys kPlaceKeys[] = {
    {"NothingChosen", [](QListWidget*) {}, -1},
    {"DownArrow", [](QListWidget*) { Press(Qt::Key_Down); }, 1},
    {"TypedName", [](QListWidget*) { QTest::keyClicks(QApplication::focusWidget(), "New"); }, 2},
    {"EnterOnTheFocusedLine", [](QListWidget*) { Press(Qt::Key_Return); }, 0},  // Enter is also OK
    {"Click",
     [](QListWidget* list) {
         QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                           list->visualItemRect(list->item(2)).center());
     },
     2},
};

class LocationPlaceKeys : public DialogKeys, public ::testing::WithParamInterface<PlaceKeys> {
protected:
    void SetUp() override {
        DialogKeys::SetUp();
        const std::string root = MakeScratchFolder("places");
        std::filesystem::create_directories(root + "/Data");
        std::ofstream f(root + "/Data/Location.dat", std::ios::binary);
        f << "51.4778\t0.0015\t0\tGreenwich\r\n"
          << "-33.8688 -151.2093 -10 Sydney\r\n"
          << "40.7142 74.0064 5 New York\r\n";
        f.close();
        StoreDataRoot(root.c_str());
    }
    void TearDown() override {
        StoreDataRoot("");
        DialogKeys::TearDown();
    }
};

// Presses Tab until the widget has the focus; whether it got there within a dialog's worth of Tabs.
bool TabTo(QWidget* target) {
    for (int i = 0; i < 40; ++i) {
        // A window that was just shown or clicked has its focus widget once it is active.
        const bool focused = WaitUntil([target] {
            return QApplication::focusWidget() && QApplication::focusWidget()->window() == target->window();
        });
        if (!focused || QApplication::focusWidget() == target) return focused;
        Press(Qt::Key_Tab);
    }
    return QApplication::focusWidget() == target;
}

TEST_P(LocationPlaceKeys, TheObserverTakesOnlyAChosenPlace) {
    CObserverDoc observer;
    const PlaceValues own{observer.m_Latitude, observer.m_Longitude, observer.GetTimeDifference()};
    ASSERT_NE(own.latitude, kPlaces[0].latitude);
    WhenModalOf<CLocationDlg>([this](CLocationDlg* dlg) {
        auto* list = Control<QListWidget>(dlg, IDC_PLACES);
        ASSERT_EQ(list->count(), 3);
        ASSERT_TRUE(TabTo(list)) << "Tab never reached the place list";
        GetParam().act(list);
        if (dlg->isVisible()) {
            QAbstractButton* ok = dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            ASSERT_TRUE(TabTo(ok)) << "Tab never reached OK";
            Press(Qt::Key_Space);
        }
    });
    EXPECT_EQ(observer.LocationDlg(), 1);
    const PlaceValues expected = GetParam().place < 0 ? own : kPlaces[GetParam().place];
    EXPECT_EQ(observer.m_Latitude, expected.latitude);
    EXPECT_EQ(observer.m_Longitude, expected.longitude);
    EXPECT_EQ(observer.GetTimeDifference(), expected.zoneMinutes);
    EXPECT_EQ(messages.Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(PlaceList, LocationPlaceKeys, ::testing::ValuesIn(kPlaceKeys),
                         [](const ::testing::TestParamInfo<PlaceKeys>& info) { return info.param.name; });

}  // namespace
