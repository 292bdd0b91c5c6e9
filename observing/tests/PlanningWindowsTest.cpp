// The planning windows offscreen: the darkness-times table and its date dialog, the night chart.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "ClockHolder.h"
#include "ColourTables.h"
#include "DarkTimeDlg.h"
#include "HtmlBrowserWnd.h"
#include "MessageRecorder.h"
#include "NightChart.h"
#include "ObserverDoc.h"
#include "PageClicks.h"
#include "PageFiles.h"
#include "QtTestWaits.h"
#include "SolarSystem.h"
#include "TargetVisibilitySheet.h"
#include "TheoryTestSupport.h"
#include "WindowFit.h"

#include <array>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class DarkTime : public ::testing::Test {
protected:
    void SetUp() override {
        theorytest::UseShippedData();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        doc.SetLatitude(48.86);
        doc.SetLongitude(-2.35);
        doc.SetTimeDifference(60);
        doc.SetDST(0);
        doc.SetTime(0, 0, 2, 10, 3, 2024);  // 02:00 local on 10 March
    }
    CObserverDoc doc;
    CSolarSystem solar;
    CMessageRecorder messages;
};

TEST_F(DarkTime, OpensOnTheNightBeforeAtTwoInTheMorningAndWritesItsPage) {
    CDarkTimeDlg dlg(doc, solar);
    ASSERT_EQ(dlg.Rows().size(), 1u);
    EXPECT_EQ(dlg.Rows()[0].day, 9);
    EXPECT_EQ(dlg.windowTitle(), "Darkness times: 09 Mar 2024 - 09 Mar 2024");

    dlg.SetRange({2024, 3, 9}, {2024, 3, 10});
    dlg.OnLineLink(1);
    const std::string page = ReadBytes(dlg.PagePath());
    ASSERT_EQ(dlg.Rows().size(), 2u);
    auto row = [&](int n, const char* date) {
        const DarknessRow& r = dlg.Rows()[static_cast<size_t>(n)];
        std::string text =
            n == 1 ? "<tr class=\"TabularReportSelected\">\n" : "<tr class=\"TabularReportBody\">\n";
        text += "<td class=\"TabularReportBody\" nowrap><a name=\"Line" + std::to_string(n) +
                "\" href=\"CVPLine" + std::to_string(n) + "\" style=\"text-decoration:none\">" + date +
                "</a> </td>";
        for (const std::string& cell : {r.sunset, r.twilightEnd, r.dark, r.twilightStart, r.sunrise})
            text += "<td class=\"TabularReportBody\" nowrap>" + cell + " </td>";
        return text + "</tr>\n";
    };
    const std::string expected =
        "<body>\n"
        "<table class=\"TabularReport\">\n"
        "<thead class=\"TabularReport\">\n"
        "<tr class=\"TabularReportHead\">\n"
        "<td class=\"TabularReportHead\">Date </td>"
        "<td class=\"TabularReportHead\">Sunset </td>"
        "<td class=\"TabularReportHead\">Twilight ends </td>"
        "<td class=\"TabularReportHead\">Dark (no Moon) </td>"
        "<td class=\"TabularReportHead\">Twilight begins </td>"
        "<td class=\"TabularReportHead\">Sunrise </td>"
        "</tr>\n"
        "</thead>\n"
        "<tbody class=\"TabularReport\">\n" +
        row(0, "Sat 09 Mar 24") + row(1, "Sun 10 Mar 24") +
        "</tbody>\n"
        "</table>\n"
        "</body>\n"
        "</html>\n";
    ASSERT_NE(page.find("<body>\n"), std::string::npos);
    EXPECT_EQ(page.substr(page.find("<body>\n")), expected);
    EXPECT_NE(page.find("normal.css"), std::string::npos);
    // Near new Moon the whole night is dark.
    EXPECT_EQ(dlg.Rows()[0].dark.substr(0, 5), dlg.Rows()[0].twilightEnd);
}

TEST_F(DarkTime, ClicksOnADateSelectAndDeselectItsRow) {
    CDarkTimeDlg dlg(doc, solar);
    dlg.SetRange({2024, 3, 1}, {2024, 3, 31});
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, kTestDeadlineMs));
    ClickLink(dlg.Browser(), "CVPLine2");
    EXPECT_EQ(dlg.SelectedRow(), 2);
    EXPECT_NE(ReadBytes(dlg.PagePath())
                  .find("<tr class=\"TabularReportSelected\">\n<td class=\"TabularReportBody\" "
                        "nowrap><a name=\"Line2\""),
              std::string::npos);
    ClickLink(dlg.Browser(), "CVPLine2");
    EXPECT_EQ(dlg.SelectedRow(), -1);
    // A row that is not in the table is ignored.
    EXPECT_TRUE(dlg.OnPageLink("file:///pages/CVPLine99"));
    EXPECT_EQ(dlg.SelectedRow(), -1);
    // Selecting a row out of view scrolls to it.
    dlg.OnLineLink(30);
    EXPECT_EQ(dlg.SelectedRow(), 30);
    EXPECT_TRUE(WaitUntil([&] { return dlg.Browser().verticalScrollBar()->value() > 0; }));
}

TEST_F(DarkTime, SetTimeNeedsASelectedNightWithDarkness) {
    CDarkTimeDlg dlg(doc, solar);
    dlg.SetRange({2024, 1, 20}, {2024, 1, 21});
    dlg.Button(IDC_DARK_SET_TIME)->click();
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_FALSE(dlg.TimeChosen());
    // The Moon sets after midnight: the darkness starts at moonset on the next date.
    dlg.OnLineLink(0);
    dlg.Button(IDC_DARK_SET_TIME)->click();
    ASSERT_TRUE(dlg.TimeChosen());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(dlg.ChosenJD(), dlg.Rows()[0].darkStartJD);
    EXPECT_GT(dlg.ChosenJD(), CObserverDoc::JulianDate(2024, 1, 21) - 1.0 / 24);

    // Midnight sun: no darkness to go to.
    doc.SetLatitude(69.65);
    CDarkTimeDlg summer(doc, solar);
    summer.SetRange({2024, 6, 21}, {2024, 6, 21});
    summer.OnLineLink(0);
    messages.Clear();
    summer.Button(IDC_DARK_SET_TIME)->click();
    EXPECT_EQ(messages.Count(), 1u);
    EXPECT_FALSE(summer.TimeChosen());
    EXPECT_NE(ReadBytes(summer.PagePath()).find("nowrap>None </td>"), std::string::npos);
}

// The chart's place is an hour east of UT: the computer's clock (UTC) stands an hour earlier than
// the local times the cases give.
constexpr int kDocZoneSeconds = 3600;

TEST_F(DarkTime, RangeButtonsFromTheComputersDate) {
    struct Case {
        ClockDateTime local;  // now, at the chart's place
        int button;
        DarkDate start, end;
    };
    const Case cases[] = {
        {{2024, 1, 10, 2, 0, 0},
         IDC_DARK_TODAY,
         {2024, 1, 9},
         {2024, 1, 9}},  // before 06:00: the night before
        {{2024, 1, 10, 7, 0, 0}, IDC_DARK_TODAY, {2024, 1, 10}, {2024, 1, 10}},
        {{2024, 1, 10, 12, 0, 0}, IDC_DARK_THIS_WEEK, {2024, 1, 7}, {2024, 1, 13}},  // a Wednesday
        {{2024, 1, 7, 12, 0, 0}, IDC_DARK_THIS_WEEK, {2024, 1, 7}, {2024, 1, 13}},   // a Sunday
        {{2024, 1, 10, 12, 0, 0}, IDC_DARK_NEXT_WEEK, {2024, 1, 14}, {2024, 1, 20}},
        {{2024, 12, 30, 12, 0, 0}, IDC_DARK_NEXT_WEEK, {2025, 1, 5}, {2025, 1, 11}},
        {{2024, 2, 10, 12, 0, 0}, IDC_DARK_THIS_MONTH, {2024, 2, 1}, {2024, 2, 29}},
        {{2024, 12, 10, 12, 0, 0}, IDC_DARK_NEXT_MONTH, {2025, 1, 1}, {2025, 1, 31}},
        {{2024, 12, 10, 12, 0, 0}, IDC_DARK_NEXT_YEAR, {2025, 1, 1}, {2025, 12, 31}},
    };
    CDarkTimeDlg dlg(doc, solar);
    for (const Case& c : cases) {
        const std::time_t utc = UtcMomentOf(c.local) - kDocZoneSeconds;
        SetComputerClock([utc] { return utc; });
        dlg.Button(c.button)->click();
        const DarkDate& s = dlg.RangeStart();
        const DarkDate& e = dlg.RangeEnd();
        EXPECT_EQ((std::array<int, 6>{s.year, s.month, s.day, e.year, e.month, e.day}),
                  (std::array<int, 6>{c.start.year, c.start.month, c.start.day, c.end.year, c.end.month,
                                      c.end.day}))
            << c.button << " " << c.local.day << "/" << c.local.month;
    }
    ReleaseComputerClock();
    EXPECT_EQ(dlg.Rows().size(), 365u);
}

// "Today" is the date at the chart's place, not the computer's own: a computer in New York
// (five hours behind UT in winter) making the table for a place an hour east of UT.
TEST_F(DarkTime, TodayIsTheDateAtTheChartsPlace) {
    const CProcessTimeZone newYork("EST5EDT,M3.2.0,M11.1.0");
    struct Case {
        const char* name;
        ClockDateTime utc;  // the computer's clock
        int button;
        DarkDate start, end;
    };
    const Case cases[] = {
        // 06:30 at the place (00:30 in New York): the day has begun there.
        {"morning_at_the_place", {2024, 1, 10, 5, 30, 0}, IDC_DARK_TODAY, {2024, 1, 10}, {2024, 1, 10}},
        // 00:30 on 1 February at the place (18:30 on 31 January in New York).
        {"new_month_at_the_place",
         {2024, 1, 31, 23, 30, 0},
         IDC_DARK_THIS_MONTH,
         {2024, 2, 1},
         {2024, 2, 29}},
        // 00:30 on 1 January 2025 at the place.
        {"new_year_at_the_place",
         {2024, 12, 31, 23, 30, 0},
         IDC_DARK_THIS_YEAR,
         {2025, 1, 1},
         {2025, 12, 31}},
    };
    CDarkTimeDlg dlg(doc, solar);
    dlg.show();
    for (const Case& c : cases) {
        HoldComputerClock(c.utc);
        QTest::mouseClick(dlg.Button(c.button), Qt::LeftButton);
        const DarkDate& s = dlg.RangeStart();
        const DarkDate& e = dlg.RangeEnd();
        EXPECT_EQ((std::array<int, 6>{s.year, s.month, s.day, e.year, e.month, e.day}),
                  (std::array<int, 6>{c.start.year, c.start.month, c.start.day, c.end.year, c.end.month,
                                      c.end.day}))
            << c.name;
    }
    ReleaseComputerClock();
}

TEST_F(DarkTime, OtherDatesAreCheckedBeforeTheyAreTaken) {
    CDarkTimeOptionsDlg options({2024, 1, 1}, {2024, 1, 31});
    EXPECT_EQ(options.MonthSpin(0)->text(), "Jan");
    EXPECT_EQ(options.EraSpin(0)->text(), "AD");
    options.EraSpin(1)->setValue(1);
    EXPECT_EQ(options.EraSpin(1)->text(), "BC");
    options.MonthSpin(1)->stepBy(1);
    EXPECT_EQ(options.MonthSpin(1)->text(), "Feb");

    // Each case: start and end as day, month and year, a negative year being one BC.
    const struct {
        int s[3], e[3];
        std::string message;
    } cases[] = {
        {{29, 2, -1}, {1, 3, -1}, ""},
        {{29, 2, -2}, {1, 3, -2}, "There are only 28 days in\nFebruary 2 BC"},
        {{1, 1, 2024}, {31, 4, 2024}, "There are only 30 days in\nApril 2024"},
        {{1, 1, -4714}, {1, 1, -4713}, "Please enter a date on or after Jan 1st, 4713 BC"},
        {{1, 1, 2000},
         {1, 1, 1000},
         "The end date lies before the start date.\nPlease enter the dates again."},
        {{1, 1, -4000}, {1, 1, 1}, "Please enter an interval shorter than three years."},
        {{1, 1, 2024}, {31, 12, 2026}, ""},
    };
    for (const auto& c : cases) {
        CDarkTimeOptionsDlg dlg({2024, 1, 1}, {2024, 1, 1});
        messages.Clear();
        auto set = [&](int which, const int* d) {
            dlg.YearSpin(which)->setValue(std::abs(d[2]));
            dlg.EraSpin(which)->setValue(d[2] < 0 ? 1 : 0);
            dlg.MonthSpin(which)->setValue(d[1] - 1);
            dlg.DaySpin(which)->setValue(d[0]);
        };
        set(0, c.s);
        set(1, c.e);
        dlg.accept();
        if (c.message.empty()) {
            EXPECT_EQ(dlg.result(), QDialog::Accepted) << c.s[0] << " " << c.s[2];
            EXPECT_EQ(messages.Count(), 0u);
            EXPECT_EQ(dlg.Start().year, c.s[2] < 0 ? 1 + c.s[2] : c.s[2]);
        } else {
            EXPECT_NE(dlg.result(), QDialog::Accepted) << c.message;
            ASSERT_EQ(messages.Count(), 1u) << c.message;
            EXPECT_EQ(messages.Texts()[0], c.message);
        }
    }
    // Day 0 cannot be entered.
    options.DaySpin(0)->setValue(0);
    EXPECT_EQ(options.DaySpin(0)->value(), 1);
}

// ---- The night chart ----

NightData ChartNight() {
    NightData night;
    night.day1.sunTransit = 12.1;
    night.day1.sunSet = 18;
    night.day1.evening[0] = 19;
    night.day1.evening[1] = 20;
    night.day1.evening[2] = 21;
    night.day2.morning[2] = 27;
    night.day2.morning[1] = 28;
    night.day2.morning[0] = 29;
    night.day2.sunRise = 30;
    night.brightest = 0;
    night.darkest = 4;
    night.moonAltitude.fill(45);
    night.moonFraction = 0.5;
    return night;
}

struct Chart {
    QImage image{480, 160, QImage::Format_RGB32};
    DeviceMetrics metrics;
    int left = 96 / 5, top = 96 / 20, right = 480 - 96 / 15 + 1, bottom = 160 - 96 / 5;
    int w = right - left - 2, x0 = left + 1;

    explicit Chart(const NightChartInputs& inputs) {
        image.fill(QColor(255, 0, 255));
        metrics.dpiX = metrics.dpiY = 96;
        metrics.widthPixels = image.width();
        metrics.heightPixels = image.height();
        QPainter painter(&image);
        DrawNightChart(painter, metrics, 1.0, inputs, kColourModeNormal);
    }
    int X(double hour) const { return x0 + static_cast<int>((hour - 12) * w / 24); }
    int Y(double altitude) const { return static_cast<int>(bottom - (bottom - top) * altitude / 90); }
    QColor At(double hour, double altitude) const { return image.pixelColor(X(hour), Y(altitude)); }
};

TEST(NightChart, BandsCurvesMarkersAndTheMoon) {
    NightData night = ChartNight();
    NightChartInputs inputs;
    inputs.night = &night;
    inputs.target.fill(60);
    inputs.markers = {22.5, 50};
    Chart before(inputs);
    EXPECT_EQ(before.At(15, 20), QColor(255, 255, 255));
    EXPECT_EQ(before.At(18.5, 20), QColor(192, 192, 192));
    EXPECT_EQ(before.At(19.5, 20), QColor(128, 128, 128));
    EXPECT_EQ(before.At(20.5, 20), QColor(64, 64, 64));
    EXPECT_EQ(before.At(25, 20), QColor(0, 0, 0));
    EXPECT_EQ(before.At(33, 20), QColor(255, 255, 255));
    EXPECT_EQ(before.image.pixelColor(before.X(25), before.Y(45)), QColor(255, 0, 0));  // the Moon
    EXPECT_EQ(before.At(25, 60), QColor(0, 0, 0));                                      // no target yet
    EXPECT_EQ(before.image.pixelColor(before.X(22.5) + 1, before.Y(20)), QColor(0, 0, 255));
    // The marker beyond the night stays inside the plot: nothing blue right of it.
    for (int x = before.right; x < before.image.width(); ++x)
        EXPECT_NE(before.image.pixelColor(x, before.Y(20)), QColor(0, 0, 255)) << x;

    inputs.targetCurve = true;
    Chart after(inputs);
    EXPECT_EQ(after.At(25, 60), QColor(255, 255, 0));
}

TEST(NightChart, MoonSymbolAtItsPhases) {
    NightData night = ChartNight();
    night.moonAltitude.fill(-20);
    NightChartInputs inputs;
    inputs.night = &night;
    // The symbol's centre and radius; the limb's points fall on these pixels.
    const int cx = 96 / 5 + 96 / 8, cy = 96 / 20 + 96 / 8;
    const int west = static_cast<int>(cx - 96 / 10.0), east = static_cast<int>(cx + 96 / 10.0);
    const QColor red(255, 0, 0);
    night.moonFraction = 0;
    Chart newMoon(inputs);
    EXPECT_EQ(newMoon.image.pixelColor(west, cy), red);
    EXPECT_NE(newMoon.image.pixelColor(east, cy), red);
    EXPECT_NE(newMoon.image.pixelColor(cx, cy), red);
    night.moonFraction = 0.5;
    Chart half(inputs);
    EXPECT_EQ(half.image.pixelColor(cx, cy), red);
    EXPECT_NE(half.image.pixelColor(east, cy), red);
    night.moonFraction = 1;
    Chart full(inputs);
    EXPECT_EQ(full.image.pixelColor(east, cy), red);
    EXPECT_EQ(full.image.pixelColor(west, cy), red);
    EXPECT_NE(full.image.pixelColor(cx, cy), red);
}

TEST(NightChart, MidnightSunIsWhiteAndPolarNightBlackFromNoonToNoon) {
    NightData night = ChartNight();
    night.moonAltitude.fill(-20);
    NightChartInputs inputs;
    inputs.night = &night;
    night.brightest = night.darkest = 0;
    Chart white(inputs);
    // A polar night has no sunset, sunrise or twilight.
    night = NightData();
    night.moonAltitude.fill(-20);
    night.brightest = night.darkest = 4;
    Chart black(inputs);
    for (double hour : {12.5, 18.0, 24.0, 30.0, 35.5}) {
        EXPECT_EQ(white.At(hour, 20), QColor(255, 255, 255)) << hour;
        EXPECT_EQ(black.At(hour, 20), QColor(0, 0, 0)) << hour;
    }
}

// In the night (red) scheme the chart, as its frame shows it, is red on black: a white day, grey
// twilight, a yellow target and blue markers would dazzle eyes used to the dark. The bands are
// still told apart (the day the brightest, the night black), the Moon's and the target's curves
// and the markers stand out from every band and from each other, and the labels read as the
// scheme's text does.
TEST(NightChart, RedOnBlackInTheNightScheme) {
    NightData night = ChartNight();
    night.moonAltitude.fill(30);
    CNightChartFrame frame;
    frame.Inputs().night = &night;
    frame.Inputs().target.fill(60);
    frame.Inputs().targetCurve = true;
    frame.Inputs().markers = {22.5, 31.5};
    frame.resize(480, 160);
    SetPageColourModeSource([] { return 2; });
    const QImage image = frame.grab().toImage().convertToFormat(QImage::Format_RGB32);
    SetPageColourModeSource(nullptr);
    ASSERT_EQ(image.size(), QSize(480, 160));

    int other = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.green() > 0 || c.blue() > 0) ++other;
        }
    EXPECT_EQ(other, 0) << "pixels of another hue than red";

    const int dpi = frame.logicalDpiY();
    const int left = dpi / 5, top = dpi / 20, right = 480 - dpi / 15 + 1, bottom = 160 - dpi / 5;
    const int w = right - left - 2, x0 = left + 1;
    auto at = [&](double hour, double altitude) {
        return image.pixelColor(x0 + static_cast<int>((hour - 12) * w / 24),
                                static_cast<int>(bottom - (bottom - top) * altitude / 90));
    };
    // The ground around the plot and the night are black; day and twilight step down to it.
    EXPECT_EQ(image.pixelColor(image.width() - 2, 1).name().toStdString(), "#000000");
    EXPECT_EQ(image.pixelColor(1, image.height() - 2).name().toStdString(), "#000000");
    const int day = at(15, 20).red(), civil = at(18.5, 20).red(), nautical = at(19.5, 20).red(),
              astronomical = at(20.5, 20).red(), dark = at(25, 20).red();
    EXPECT_GT(day, civil);
    EXPECT_GT(civil, nautical);
    EXPECT_GT(nautical, astronomical);
    EXPECT_GT(astronomical, dark);
    EXPECT_EQ(dark, 0);
    EXPECT_EQ(at(33, 20).red(), day);
    // The curves and a marker: brighter than the day, and the Moon's apart from the target's.
    const QColor moon = at(15, 30), target = at(15, 60);
    const QColor marker = image.pixelColor(x0 + static_cast<int>((22.5 - 12) * w / 24) + 1,
                                           static_cast<int>(bottom - (bottom - top) * 20.0 / 90));
    for (const QColor& line : {moon, target, marker})
        EXPECT_GE(ContrastRatio(line, at(15, 20)), 2.0) << line.name().toStdString();
    EXPECT_NE(moon, target);
    // The hour and altitude labels below and left of the plot: red as the scheme's text.
    int labelRed = 0;
    for (int y = bottom + 2; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            labelRed = std::max(labelRed, image.pixelColor(x, y).red());
    EXPECT_EQ(labelRed, 255);
}

// The lists' state images in the night scheme: an open red box and a red tick on the row's own
// ground, not a lit white square with a green tick; black on the red of a chosen row.
TEST(VisibilityStateImages, OpenRedBoxesInTheNightScheme) {
    const QPalette normal = QApplication::palette();
    QPalette night = normal;
    night.setColor(QPalette::Window, Qt::black);
    night.setColor(QPalette::ButtonText, Qt::red);
    QApplication::setPalette(night);
    const QImage open =
        VisibilityStateIcon(false).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage ticked =
        VisibilityStateIcon(true).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage chosen = VisibilityStateIcon(true)
                              .pixmap(QSize(16, 16), 1.0, QIcon::Selected)
                              .toImage()
                              .convertToFormat(QImage::Format_ARGB32);
    QApplication::setPalette(normal);
    for (const QImage* image : {&open, &ticked}) {
        int other = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const QRgb p = image->pixel(x, y);
                if (qAlpha(p) > 0 && (qGreen(p) > 0 || qBlue(p) > 0)) ++other;
            }
        EXPECT_EQ(other, 0) << "pixels of another hue than red";
    }
    EXPECT_EQ(qAlpha(open.pixel(8, 8)), 0) << "the box is open";
    EXPECT_GT(qAlpha(open.pixel(2, 8)), 0) << "its edge";
    int tick = 0;
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x)
            if (qAlpha(ticked.pixel(x, y)) > 128) ++tick;
    EXPECT_GT(tick, 5) << "the tick";
    int black = 0, other = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const QRgb p = chosen.pixel(x, y);
            if (qAlpha(p) == 0) continue;
            (qRed(p) == 0 && qGreen(p) == 0 && qBlue(p) == 0 ? black : other)++;
        }
    EXPECT_GT(black, 20) << "the chosen row's box and tick";
    EXPECT_EQ(other, 0);
}

}  // namespace
