// The time dialog: the checks on OK (month lengths by the Julian and Gregorian rules, the
// 4713 BC limit), stepping by days across the era and the calendar reform, midnight and now, and
// what OK and Cancel do to the observer.
#include "ClockHolder.h"
#include "DialogTestSupport.h"
#include "MessageRecorder.h"
#include "ObserverDoc.h"
#include "TestClock.h"
#include "TimeDlg.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <ostream>

namespace {

class TimeDialog : public ObserverTest {
protected:
    CMessageRecorder messages;
};

TimeDlgData Date(int day, int month, int year, int ad, int hour = 12, int minute = 0, int second = 0) {
    TimeDlgData d;
    d.day = day;
    d.month = month;
    d.year = year;
    d.ad = ad;
    d.hour = hour;
    d.minute = minute;
    d.second = second;
    return d;
}

void Click(QWidget* dlg, int id) {
    Control<QPushButton>(dlg, id)->click();
}

struct OkCase {
    const char* name;
    TimeDlgData data;
    const char* message;  // null: accepted
};

class TimeDialogOk : public TimeDialog, public ::testing::WithParamInterface<OkCase> {};

TEST_P(TimeDialogOk, ChecksTheDate) {
    const OkCase& c = GetParam();
    CTimeDlg dlg(c.data);
    dlg.show();
    dlg.accept();
    if (!c.message) {
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(messages.Count(), 0u);
        EXPECT_EQ(dlg.Data().day, c.data.day);
        EXPECT_EQ(dlg.Data().year, c.data.year);
        EXPECT_EQ(dlg.Data().ad, c.data.ad);
    } else {
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Messages()[0].text, c.message);
        EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Dates, TimeDialogOk,
    ::testing::Values(
        // Gregorian 1900 is not a leap year; Julian 1500 is.
        OkCase{"Feb29Of1900", Date(29, 2, 1900, 1), "There are only 28 days in\nFebruary 1900"},
        OkCase{"Feb29Of1500", Date(29, 2, 1500, 1), nullptr},
        OkCase{"Feb29Of2000", Date(29, 2, 2000, 1), nullptr},
        // 4 BC is astronomical -3: not a leap year.
        OkCase{"Feb29Of4BC", Date(29, 2, 4, 0), "There are only 28 days in\nFebruary 4 BC"},
        OkCase{"Feb29Of5BC", Date(29, 2, 5, 0), nullptr},
        OkCase{"April31", Date(31, 4, 2021, 1), "There are only 30 days in\nApril 2021"},
        // The earliest date: 1 January 4713 BC (Julian date 0 at noon).
        OkCase{"Jan1Of4713BC", Date(1, 1, 4713, 0), nullptr},
        OkCase{"Dec31Of4714BC", Date(31, 12, 4714, 0), "Please enter a date on or after Jan 1st, 4713 BC"},
        OkCase{"Jan1Of4714BC", Date(1, 1, 4714, 0), "Please enter a date on or after Jan 1st, 4713 BC"},
        // Day 0 passes both checks (the day before the first of the month).
        OkCase{"DayZero", Date(0, 3, 2000, 1), nullptr}, OkCase{"Year9999", Date(31, 12, 9999, 1), nullptr},
        OkCase{"Hour24", Date(1, 1, 2000, 1, 24), "Please enter an integer between 0 and 23."},
        OkCase{"Day32", Date(32, 1, 2000, 1), "Please enter an integer between 0 and 31."},
        OkCase{"Year0", Date(1, 1, 0, 1), "Please enter an integer between 1 and 9999."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimeDialog, ShowsMonthNamesAndEra) {
    CTimeDlg dlg(Date(5, 12, 44, 0, 7, 8, 9));
    EXPECT_EQ(Text(&dlg, IDC_HOUR), "7");
    EXPECT_EQ(Text(&dlg, IDC_MINUTE), "8");
    EXPECT_EQ(Text(&dlg, IDC_SECOND), "9");
    EXPECT_EQ(Text(&dlg, IDC_DAY), "5");
    EXPECT_EQ(Text(&dlg, IDC_MONTH), "Dec");
    EXPECT_EQ(Text(&dlg, IDC_YEAR), "44");
    EXPECT_EQ(Text(&dlg, IDC_ERA), "BC");
    // The month and era spins wrap and show their texts.
    Spin(&dlg, IDC_MONTH_SPIN)->Step(+1);
    EXPECT_EQ(Text(&dlg, IDC_MONTH), "Jan");
    Spin(&dlg, IDC_MONTH_SPIN)->Step(-1);
    EXPECT_EQ(Text(&dlg, IDC_MONTH), "Dec");
    Spin(&dlg, IDC_ERA_SPIN)->Step(+1);
    EXPECT_EQ(Text(&dlg, IDC_ERA), "AD");
}

struct StepCase {
    const char* name;
    TimeDlgData from;
    int button;
    TimeDlgData to;
};

class TimeDialogSteps : public TimeDialog, public ::testing::WithParamInterface<StepCase> {};

TEST_P(TimeDialogSteps, StepByOneDay) {
    const StepCase& c = GetParam();
    CTimeDlg dlg(c.from);
    Click(&dlg, c.button);
    const TimeDlgData& t = c.to;
    EXPECT_EQ(Text(&dlg, IDC_DAY), QString::number(t.day));
    EXPECT_EQ(Spin(&dlg, IDC_MONTH_SPIN)->Position(), t.month - 1);
    EXPECT_EQ(Text(&dlg, IDC_YEAR), QString::number(t.year));
    EXPECT_EQ(Text(&dlg, IDC_ERA), t.ad ? "AD" : "BC");
    EXPECT_EQ(Text(&dlg, IDC_HOUR), QString::number(t.hour));
    EXPECT_EQ(Text(&dlg, IDC_MINUTE), QString::number(t.minute));
    EXPECT_EQ(Text(&dlg, IDC_SECOND), QString::number(t.second));
}

INSTANTIATE_TEST_SUITE_P(
    Days, TimeDialogSteps,
    ::testing::Values(
        // 31 December 1 BC + 1 day = 1 January AD 1, and the era turns to AD.
        StepCase{"IntoAD", Date(31, 12, 1, 0), IDC_PLUS_DAY, Date(1, 1, 1, 1)},
        StepCase{"BackToBC", Date(1, 1, 1, 1), IDC_MINUS_DAY, Date(31, 12, 1, 0)},
        // 15 October 1582 - 1 day = 4 October 1582 (the calendar reform).
        StepCase{"AcrossTheReform", Date(15, 10, 1582, 1), IDC_MINUS_DAY, Date(4, 10, 1582, 1)},
        StepCase{"ForwardOverTheReform", Date(4, 10, 1582, 1), IDC_PLUS_DAY, Date(15, 10, 1582, 1)},
        // The time of day survives the step, even a second before midnight.
        StepCase{"KeepsTheLastSecond", Date(28, 2, 2023, 1, 23, 59, 59), IDC_PLUS_DAY,
                 Date(1, 3, 2023, 1, 23, 59, 59)},
        StepCase{"LeapDay", Date(28, 2, 2024, 1, 0, 0, 0), IDC_PLUS_DAY, Date(29, 2, 2024, 1, 0, 0, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimeDialog, MidnightAndNow) {
    HoldComputerClock({2031, 8, 17, 4, 5, 6});
    CTimeDlg dlg(Date(3, 3, 300, 0, 13, 14, 15));  // zone 0
    Control<QCheckBox>(&dlg, IDC_TIME_DST)->setChecked(true);
    Click(&dlg, IDC_MIDNIGHT);
    EXPECT_EQ(Text(&dlg, IDC_HOUR), "0");
    EXPECT_EQ(Text(&dlg, IDC_MINUTE), "0");
    EXPECT_EQ(Text(&dlg, IDC_SECOND), "0");
    EXPECT_EQ(Text(&dlg, IDC_DAY), "3");
    EXPECT_EQ(Text(&dlg, IDC_ERA), "BC");
    // Now: the computer's UTC with the zone and the daylight saving that is ticked, an hour ahead.
    Click(&dlg, IDC_NOW);
    EXPECT_EQ(Text(&dlg, IDC_HOUR), "5");
    EXPECT_EQ(Text(&dlg, IDC_MINUTE), "5");
    EXPECT_EQ(Text(&dlg, IDC_SECOND), "6");
    EXPECT_EQ(Text(&dlg, IDC_DAY), "17");
    EXPECT_EQ(Text(&dlg, IDC_MONTH), "Aug");
    EXPECT_EQ(Text(&dlg, IDC_YEAR), "2031");
    EXPECT_EQ(Text(&dlg, IDC_ERA), "AD");
    // Daylight saving is not touched by Now.
    EXPECT_TRUE(Control<QCheckBox>(&dlg, IDC_TIME_DST)->isChecked());
}

TEST_F(TimeDialog, StepWithABadFieldReportsIt) {
    CTimeDlg dlg(Date(1, 1, 2000, 1));
    SetText(&dlg, IDC_MINUTE, "61");
    Click(&dlg, IDC_PLUS_DAY);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Please enter an integer between 0 and 59.");
    EXPECT_EQ(Text(&dlg, IDC_DAY), "1");
}

// ---- Through CObserverDoc::TimeDlg ----

TEST_F(TimeDialog, CancelChangesNothing) {
    CObserverDoc observer;
    observer.SetTime(1, 2, 3, 4, 5, 1996);
    observer.LAST();
    const int result = RunModal([&] { return observer.TimeDlg(); },
                                [](QDialog* dlg) {
                                    SetText(dlg, IDC_YEAR, "1066");
                                    Click(dlg, IDC_PLUS_DAY);
                                    dlg->reject();
                                });
    EXPECT_EQ(result, 0);
    int s, mi, h, d, mo, y;
    observer.GetLocalTime(s, mi, h, d, mo, y);
    EXPECT_EQ(y, 1996);
    EXPECT_EQ(d, 4);
    EXPECT_EQ(observer.m_LASTValid, 1);
}

TEST_F(TimeDialog, OkStoresTheClockAndInvalidates) {
    CObserverDoc observer;
    observer.SetTime(0, 0, 12, 1, 1, -99);  // 100 BC
    observer.LAST();
    const int result = RunModal([&] { return observer.TimeDlg(); },
                                [](QDialog* dlg) {
                                    EXPECT_EQ(Text(dlg, IDC_YEAR), "100");
                                    EXPECT_EQ(Text(dlg, IDC_ERA), "BC");
                                    SetText(dlg, IDC_YEAR, "4713");
                                    SetText(dlg, IDC_DAY, "0");
                                    SetText(dlg, IDC_HOUR, "6");
                                    Control<QCheckBox>(dlg, IDC_TIME_DST)->setChecked(true);
                                    dlg->accept();
                                });
    EXPECT_EQ(result, 1);
    int s, mi, h, d, mo, y;
    observer.GetLocalTime(s, mi, h, d, mo, y);
    EXPECT_EQ(y, -4712);
    EXPECT_EQ(mo, 1);
    EXPECT_EQ(d, 0);  // stored unchanged
    EXPECT_EQ(h, 6);
    EXPECT_EQ(observer.IsDST(), 1);
    EXPECT_EQ(observer.m_LASTValid, 0);
    EXPECT_EQ(observer.m_JDValid, 0);
}

TEST_F(TimeDialog, OkWithoutChangesInvalidates) {
    CObserverDoc observer;
    observer.SetTime(30, 20, 10, 9, 8, 2007);
    observer.JulianDate();
    const int result = RunModal([&] { return observer.TimeDlg(); }, [](QDialog* dlg) { dlg->accept(); });
    EXPECT_EQ(result, 1);
    int s, mi, h, d, mo, y;
    observer.GetLocalTime(s, mi, h, d, mo, y);
    EXPECT_EQ(s, 30);
    EXPECT_EQ(mi, 20);
    EXPECT_EQ(h, 10);
    EXPECT_EQ(d, 9);
    EXPECT_EQ(mo, 8);
    EXPECT_EQ(y, 2007);
    EXPECT_EQ(observer.m_JDValid, 0);
}

// Now on a computer whose own zone is not the observer's: the dialog shows the computer's UTC in
// the observer's zone, with daylight saving as its box stands when Now is pressed, so that OK
// leaves the observer's UT at the computer's UTC.
struct NowCase {
    const char* name;
    const char* computerZone;  // the process's TZ, as a POSIX rule
    int observerZone;          // minutes east of UT
    int observerDst;
    bool tickDst;       // the daylight-saving box as the user leaves it before pressing Now
    ClockDateTime utc;  // the computer's clock
    const char* shown;  // hour, minute, second, day and month as the dialog shows them
};

void PrintTo(const NowCase& c, std::ostream* os) {
    *os << c.name;
}

class TimeDialogNow : public TimeDialog, public ::testing::WithParamInterface<NowCase> {};

TEST_P(TimeDialogNow, ShowsTheComputersUTCInTheObserversZone) {
    const NowCase& c = GetParam();
    const CProcessTimeZone zone(c.computerZone);
    HoldComputerClock(c.utc);
    CObserverDoc observer;
    observer.SetTimeDifference(c.observerZone);
    observer.SetDST(c.observerDst);
    observer.SetTime(0, 0, 12, 1, 1, 1990);
    QStringList shown;
    const int result = RunModal([&] { return observer.TimeDlg(); },
                                [&](QDialog* dlg) {
                                    auto* dst = Control<QCheckBox>(dlg, IDC_TIME_DST);
                                    if (dst->isChecked() != c.tickDst) QTest::mouseClick(dst, Qt::LeftButton);
                                    QTest::mouseClick(Control<QPushButton>(dlg, IDC_NOW), Qt::LeftButton);
                                    for (int id : {IDC_HOUR, IDC_MINUTE, IDC_SECOND, IDC_DAY, IDC_MONTH})
                                        shown << Text(dlg, id);
                                    dlg->accept();
                                });
    ASSERT_EQ(result, 1);
    EXPECT_EQ(shown.join(' ').toStdString(), c.shown);
    EXPECT_EQ(observer.IsDST(), c.tickDst ? 1 : 0);
    ClockDateTime ut;
    observer.GetUTC(ut.second, ut.minute, ut.hour, ut.day, ut.month, ut.year);
    EXPECT_EQ(ut, c.utc);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimeDialogNow,
    ::testing::Values(
        // A laptop on UTC, the observer at Madrid in summer time: two hours ahead of the laptop.
        NowCase{
            "utc_computer_madrid_summer", "UTC0", 60, 1, true, {2026, 6, 21, 21, 30, 15}, "23 30 15 21 Jun"},
        // The same, the user clearing daylight saving before pressing Now: one hour ahead.
        NowCase{"utc_computer_madrid_dst_cleared",
                "UTC0",
                60,
                1,
                false,
                {2026, 6, 21, 21, 30, 15},
                "22 30 15 21 Jun"},
        // A computer east of the date line, the observer 11 hours behind UT: still February.
        NowCase{"east_of_the_date_line_computer_west_observer",
                "<+14>-14",
                -660,
                0,
                false,
                {2026, 3, 1, 10, 0, 0},
                "23 0 0 28 Feb"}),
    [](const ::testing::TestParamInfo<NowCase>& info) { return std::string(info.param.name); });

TEST_F(TimeDialog, RefusedDateKeepsTheDialogOpenAndTheObserverUnchanged) {
    CObserverDoc observer;
    observer.SetTime(0, 0, 0, 1, 2, 1900);
    const int result = RunModal([&] { return observer.TimeDlg(); },
                                [this](QDialog* dlg) {
                                    SetText(dlg, IDC_DAY, "29");
                                    dlg->accept();
                                    EXPECT_TRUE(dlg->isVisible());
                                    EXPECT_EQ(messages.Count(), 1u);
                                    dlg->reject();
                                });
    EXPECT_EQ(result, 0);
    int s, mi, h, d, mo, y;
    observer.GetLocalTime(s, mi, h, d, mo, y);
    EXPECT_EQ(d, 1);
}

}  // namespace
