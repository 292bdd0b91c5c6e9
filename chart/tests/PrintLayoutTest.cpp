// The printed page without a printer: the margins measured from the paper's edges, the title,
// status and key boxes for every combination of switches, margins that leave no page, the margins
// as the options show them, and the status lines. Expected values are worked by hand from the
// page rules: R = printable area moved to the margins; title box = text height + DY/5 with the
// text DY/10 below the top; status box DY/5 + 2 lines at the bottom; key box DY/5 + 6 lines above
// it; the chart gets the rest.
#include "ObserverFixture.h"
#include "PrintLayout.h"
#include "PrintStatusText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace {

constexpr int kExact = 0;
// A margin shown with two decimals of the unit is that decimal number, up to the double's rounding.
constexpr double kShownRounding = 1e-12;

void ExpectRect(const DeviceRect& r, int left, int top, int right, int bottom) {
    EXPECT_NEAR(r.left, left, kExact);
    EXPECT_NEAR(r.top, top, kExact);
    EXPECT_NEAR(r.right, right, kExact);
    EXPECT_NEAR(r.bottom, bottom, kExact);
}

// A letter-size sheet (8.5 x 11 in) at 100 dpi whose printable area starts 25 pixels from the
// left and 30 from the top and is 800 x 1040 pixels.
DeviceMetrics Letter100() {
    DeviceMetrics dc;
    dc.dpiX = dc.dpiY = 100;
    dc.paper = {0, 0, 850, 1100};
    dc.page = {25, 30, 825, 1070};
    dc.widthPixels = 800;
    dc.heightPixels = 1040;
    dc.isPrinter = true;
    return dc;
}

// Title 300 x 40 pixels (two lines), key and status lines of 18 pixels.
constexpr PrintTextSizes kSizes{300, 40, 18};

TEST(PrintLayoutTest, MarginsAreMeasuredFromThePaperEdges) {
    // Half-inch margins: 50 pixels from every edge of the sheet, so 25 from the printable area's
    // left, 20 from its top, and the far sides at 850 - 50 - 25 and 1100 - 50 - 30.
    ExpectRect(PrintMarginRect(Letter100(), PrintMargins{}), 25, 20, 775, 1020);
    // No offsets and no margins: the whole sheet.
    DeviceMetrics whole = Letter100();
    whole.page = whole.paper;
    ExpectRect(PrintMarginRect(whole, PrintMargins{0, 0, 0, 0}), 0, 0, 850, 1100);
    // Different resolutions across and down.
    DeviceMetrics wide = whole;
    wide.dpiX = 200;
    wide.paper = wide.page = {0, 0, 1700, 1100};
    ExpectRect(PrintMarginRect(wide, PrintMargins{1000, 250, 500, 125}), 100, 100, 1675, 1075);
}

struct BoxCase {
    const char* name;
    PrintBoxes boxes;
    DeviceRect chart;
    bool chartBottomLine;
    DeviceRect status, key;
    bool keyBottomLine;
};

// Inside the margins: 25, 20, 775, 1020. Title box 40 + 20 = 60 high; status box 20 + 36 = 56;
// key box 20 + 108 = 128.
const BoxCase kBoxCases[] = {
    {"nothing", {false, false, false}, {25, 20, 775, 1020}, true, {}, {}, false},
    {"title", {true, false, false}, {25, 80, 775, 1020}, true, {}, {}, false},
    {"status", {false, true, false}, {25, 20, 775, 964}, true, {25, 964, 775, 1020}, {}, false},
    {"key", {false, false, true}, {25, 20, 775, 892}, false, {}, {25, 892, 775, 1020}, true},
    {"title and status", {true, true, false}, {25, 80, 775, 964}, true, {25, 964, 775, 1020}, {}, false},
    {"title and key", {true, false, true}, {25, 80, 775, 892}, false, {}, {25, 892, 775, 1020}, true},
    // The key sits directly on the status box and has no bottom line of its own; the chart's frame
    // has no bottom line either.
    {"status and key",
     {false, true, true},
     {25, 20, 775, 836},
     false,
     {25, 964, 775, 1020},
     {25, 836, 775, 964},
     false},
    {"everything",
     {true, true, true},
     {25, 80, 775, 836},
     false,
     {25, 964, 775, 1020},
     {25, 836, 775, 964},
     false},
};

TEST(PrintLayoutTest, BoxesForEveryCombinationOfSwitches) {
    for (const BoxCase& c : kBoxCases) {
        SCOPED_TRACE(c.name);
        const PrintPageLayout page = LayoutPrintedPage(Letter100(), PrintMargins{}, c.boxes, kSizes);
        ASSERT_TRUE(page.hasArea);
        ExpectRect(page.chart, c.chart.left, c.chart.top, c.chart.right, c.chart.bottom);
        EXPECT_EQ(page.chartBottomLine, c.chartBottomLine);
        if (c.boxes.title) {
            ExpectRect(page.titleBox, 25, 20, 775, 80);
            // 300 wide, centred between 25 and 775, a tenth of an inch below the top.
            ExpectRect(page.titleText, 250, 30, 550, 70);
        }
        if (c.boxes.status) {
            ExpectRect(page.statusBox, c.status.left, c.status.top, c.status.right, c.status.bottom);
            EXPECT_NEAR(page.statusLeft, 35, kExact);
            EXPECT_NEAR(page.statusRight, 765, kExact);
            EXPECT_NEAR(page.statusRow1, c.status.top + 10, kExact);
            EXPECT_NEAR(page.statusRow2, c.status.top + 10 + 18, kExact);
        }
        if (c.boxes.key) {
            ExpectRect(page.keyBox, c.key.left, c.key.top, c.key.right, c.key.bottom);
            EXPECT_EQ(page.keyBottomLine, c.keyBottomLine);
            EXPECT_NEAR(page.keyFrame.left, 35, kExact);
            EXPECT_NEAR(page.keyFrame.headingY, c.key.top + 10, kExact);
            EXPECT_NEAR(page.keyFrame.bottomLimit, c.key.bottom - 10, kExact);
            EXPECT_NEAR(page.notesTop, c.key.top + 10, kExact);
            EXPECT_NEAR(page.notesBottom, c.key.bottom - 10, kExact);
            // Five star rows fit below the headings: the sixth would cross the limit.
            EXPECT_NEAR(page.keyFrame.bottomLimit - (page.keyFrame.headingY + 18), 5 * 18, kExact);
        }
    }
}

TEST(PrintLayoutTest, ATwoLineTitleTakesMoreOfTheChart) {
    PrintTextSizes oneLine = kSizes;
    oneLine.titleHeight = 20;
    const PrintBoxes title{true, false, false};
    const PrintPageLayout one = LayoutPrintedPage(Letter100(), PrintMargins{}, title, oneLine);
    const PrintPageLayout two = LayoutPrintedPage(Letter100(), PrintMargins{}, title, kSizes);
    EXPECT_NEAR(two.titleBox.Height() - one.titleBox.Height(), 20, kExact);
    EXPECT_NEAR(one.chart.Height() - two.chart.Height(), 20, kExact);
}

TEST(PrintLayoutTest, MarginsThatLeaveNoPageAreRefused) {
    // At 100 dpi a thousandth of an inch is a tenth of a pixel; the sheet is 8500 x 11000.
    struct Case {
        PrintMargins margins;  // top, bottom, left, right
        bool area;
    };
    const Case cases[] = {
        {{500, 500, 500, 500}, true},
        {{500, 500, 4249, 4250}, true},   // 424 + 425 pixels of 850: one column left
        {{500, 500, 4250, 4250}, false},  // left + right = the width
        {{500, 500, 6000, 4000}, false},  // wider than the sheet
        {{5500, 5500, 500, 500}, false},  // top + bottom = the height
        {{9000, 3000, 500, 500}, false},
    };
    for (const Case& c : cases) {
        const PrintMargins& m = c.margins;
        SCOPED_TRACE(testing::Message() << m.top << " " << m.bottom << " " << m.left << " " << m.right);
        EXPECT_EQ(MarginsLeaveArea(m, 8500, 11000), c.area);
        const PrintPageLayout page = LayoutPrintedPage(Letter100(), m, PrintBoxes{true, true, true}, kSizes);
        EXPECT_EQ(page.hasArea, c.area);
    }
}

TEST(PrintLayoutTest, MarginsAsTheOptionsShowThem) {
    struct Case {
        int margin, unit;
        double shown;
    };
    const Case cases[] = {
        {500, kMarginCentimetres, 1.27}, {500, kMarginInches, 0.5},  {333, kMarginCentimetres, 0.85},
        {333, kMarginInches, 0.33},      {0, kMarginCentimetres, 0}, {32767, kMarginInches, 32.77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.margin);
        EXPECT_NEAR(MarginToDisplay(c.margin, c.unit), c.shown, kShownRounding);
    }
    EXPECT_EQ(MarginDisplayText(500, kMarginCentimetres), "1.27");
    EXPECT_EQ(MarginDisplayText(500, kMarginInches), "0.5");

    // 500 comes back as 500 in both systems; 333 does not (0.85 cm is 335, 0.33 in 330), which
    // is why the options keep a margin whose text was not touched.
    int16_t back = 0;
    ASSERT_TRUE(MarginFromDisplay(1.27, kMarginCentimetres, back));
    EXPECT_EQ(back, 500);
    ASSERT_TRUE(MarginFromDisplay(0.5, kMarginInches, back));
    EXPECT_EQ(back, 500);
    ASSERT_TRUE(MarginFromDisplay(0.85, kMarginCentimetres, back));
    EXPECT_EQ(back, 335);
    ASSERT_TRUE(MarginFromDisplay(0.33, kMarginInches, back));
    EXPECT_EQ(back, 330);

    // The 16-bit field: 0 to 32767 thousandths; negative, larger and non-numbers are refused.
    ASSERT_TRUE(MarginFromDisplay(32.767, kMarginInches, back));
    EXPECT_EQ(back, 32767);
    EXPECT_FALSE(MarginFromDisplay(32.768, kMarginInches, back));
    EXPECT_FALSE(MarginFromDisplay(83.23, kMarginCentimetres, back));
    EXPECT_FALSE(MarginFromDisplay(-0.01, kMarginInches, back));
    EXPECT_FALSE(MarginFromDisplay(std::numeric_limits<double>::quiet_NaN(), kMarginInches, back));
    EXPECT_FALSE(MarginFromDisplay(std::numeric_limits<double>::infinity(), kMarginInches, back));
}

TEST(PrintStatusTextTest, YearsBeforeOneAreShownWithTheBCText) {
    // Astronomical year -43 is 44 BC, year 0 is 1 BC; year 1 has no suffix.
    EXPECT_EQ(FormatPrintClock("Local time", 1, 2, 3, 15, 3, -43, "BC"), "Local time: 01:02:03 15-Mar-44 BC");
    EXPECT_EQ(FormatPrintClock("Local time", 23, 59, 59, 1, 1, 0, "BC"), "Local time: 23:59:59 1-Jan-1 BC");
    EXPECT_EQ(FormatPrintClock("Universal time", 0, 0, 0, 31, 12, 1, "BC"),
              "Universal time: 00:00:00 31-Dec-1");
    EXPECT_EQ(FormatPrintClock("UT", 12, 0, 0, 4, 7, 2024, "BC"), "UT: 12:00:00 4-Jul-2024");
}

TEST(PrintStatusTextTest, AnglesTimesAndTheCentre) {
    // 1/360000 degree: 51.5 N, 0.12 W (west positive), 33 52' 07.5" S, 151 12' 36" E.
    EXPECT_EQ(FormatPrintAngle(18540000, "North", "South"), "51\u00b030'00\"N");
    EXPECT_EQ(FormatPrintAngle(43200, "West", "East"), "0\u00b007'12\"W");
    EXPECT_EQ(FormatPrintAngle(-(33 * 360000 + 52 * 6000 + 750), "North", "South"), "33\u00b052'07\"S");
    EXPECT_EQ(FormatPrintAngle(-(151 * 360000 + 12 * 6000 + 3600), "West", "East"), "151\u00b012'36\"E");
    // Sidereal time cut to whole seconds.
    EXPECT_EQ(FormatPrintSidereal("LST", 23.99999), "LST: 23:59:59");
    EXPECT_EQ(FormatPrintSidereal("LST", 6.5), "LST: 06:30:00");
    // RA 23h 59m 59.6s rounds to 0h 0m 0s; declination -10 59' 59.6" to -11 00'; field 2 x 22.5.
    const double kHour = std::numbers::pi / 12, kDeg = std::numbers::pi / 180;
    const char* format = "%02dh %02dm %02ds %c%02d %02d' %.1f";
    EXPECT_EQ(FormatPrintCentre(format, (23 + 59 / 60.0 + 59.6 / 3600) * kHour,
                                -(10 + 59 / 60.0 + 59.6 / 3600) * kDeg, 22.5),
              "00h 00m 00s -11 00' 45.0");
    EXPECT_EQ(FormatPrintCentre(format, 6.5 * kHour, 0.0, 0.25), "06h 30m 00s +00 00' 0.5");
}

TEST(PrintStatusTextTest, LinesOfAnObserverBeforeOurEra) {
    ObserverSetting setting;
    setting.year = -43;
    setting.month = 3;
    setting.day = 15;
    setting.hour = 12;
    setting.minute = 0;
    setting.second = 0;
    setting.longitudeDeg = 0.12;
    auto observer = MakeObserver(setting);
    const PrintStatusLines lines = MakePrintStatusLines(*observer, 0, 0, 22.5, PrintStatusLabels{});
    EXPECT_EQ(lines.localTime, "Local: 12:00:00 15-Mar-44 BC");
    // The zone is UT.
    EXPECT_EQ(lines.universalTime, "UT: 12:00:00 15-Mar-44 BC");
    EXPECT_EQ(lines.location, "Site: 51\u00b030'00\"N  0\u00b007'12\"W");
    EXPECT_EQ(lines.centre, "RA 00h00m00s  Dec +00\u00b000'  Field 45.0\u00b0");
    // Meeus ch. 7 (Julian calendar): 44 BC March 15.5 is JD 1705426.0.
    EXPECT_EQ(lines.julianDate, "JD: 1705426.0000");
}

}  // namespace
