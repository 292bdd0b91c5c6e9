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
#include <QTest>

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

}  // namespace
