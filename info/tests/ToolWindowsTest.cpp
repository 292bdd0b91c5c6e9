// The precession and date conversion tools, the day-and-night chart and the visibility report
// window offscreen: fields, buttons and their messages, what Go to and Set chart time hand back,
// and the colours of the day-and-night chart rendered at 96 dpi at known hours.

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include "CalculationTools.h"
#include "ColourTables.h"
#include "DateConversionDlg.h"
#include "DayNightChartDlg.h"
#include "InfoTestSupport.h"
#include "MessageRecorder.h"
#include "PageFiles.h"
#include "PlanetVisReportDlg.h"
#include "PrecessDlg.h"
#include "Profile.h"
#include "QtTestWaits.h"
#include "Screenshots.h"
#include "UpDown.h"

#include <fstream>

namespace {

QLineEdit* EditOf(QWidget& dialog, int id) {
    return dialog.findChild<QLineEdit*>(QStringLiteral("edit%1").arg(id));
}

QPushButton* ButtonOf(QWidget& dialog, int id) {
    return dialog.findChild<QPushButton*>(QStringLiteral("button%1").arg(id));
}

void Type(QLineEdit* edit, const QString& text) {
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void Click(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton);
}

void Show(QDialog& dialog) {
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, kTestDeadlineMs));
}

class ToolWindows : public ::testing::Test {
protected:
    CMessageRecorder messages;
    CObserverDoc observer;
};

TEST_F(ToolWindows, PrecessionTool) {
    AppProfile().DeleteSection("Tools");
    CPrecessDlg dialog(observer);
    Show(dialog);
    QLineEdit* initial = EditOf(dialog, IDC_PRECESS_INITIAL);
    EXPECT_EQ(initial->text(), "B1950.0");
    EXPECT_EQ(EditOf(dialog, IDC_PRECESS_FINAL)->text(), "J2000.0");
    EXPECT_FALSE(dialog.GoToButton()->isEnabled());
    ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == initial; }));
    EXPECT_EQ(initial->selectedText(), "B1950.0");

    // A bad initial equinox leaves the result and Go to as they were; typed letters become capitals.
    Type(initial, "x1950.0");
    EXPECT_EQ(initial->text(), "X1950.0");
    Click(ButtonOf(dialog, IDC_PRECESS_COMPUTE));
    Type(initial, "J");
    Click(ButtonOf(dialog, IDC_PRECESS_COMPUTE));
    Type(initial, "j2000.0");
    Type(EditOf(dialog, IDC_PRECESS_FINAL), "2000.0");
    Click(ButtonOf(dialog, IDC_PRECESS_COMPUTE));
    const char* const badInitial = "Please enter a valid initial equinox such as \"B1950.0\" or \"J2000.0\".";
    EXPECT_EQ(
        messages.Texts(),
        (std::vector<std::string>{badInitial, badInitial,
                                  "Please enter a valid final equinox such as \"B1950.0\" or \"J2000.0\"."}));
    EXPECT_EQ(EditOf(dialog, IDC_PRECESS_RESULT_RA)->text(), "");
    EXPECT_FALSE(dialog.GoToButton()->isEnabled());

    // J2000.0 to J2000.0, 0h 0m 0s, 0 degrees 30 minutes south: unchanged, with a minus sign.
    Type(EditOf(dialog, IDC_PRECESS_FINAL), "J2000.0");
    Type(EditOf(dialog, IDC_PRECESS_DEC_MINUTES), "30");
    dialog.HemisphereSpin()->Step(+1);
    EXPECT_EQ(EditOf(dialog, IDC_PRECESS_HEMISPHERE)->text(), "South");
    Click(ButtonOf(dialog, IDC_PRECESS_COMPUTE));
    EXPECT_EQ(EditOf(dialog, IDC_PRECESS_RESULT_RA)->text(), "00h 00m 00.000s");
    EXPECT_EQ(EditOf(dialog, IDC_PRECESS_RESULT_DEC)->text(), QString::fromUtf8("-00\u00b030' 00.00\""));
    EXPECT_TRUE(dialog.GoToButton()->isEnabled());
    EXPECT_EQ(dialog.FinalJD, 2451545.0);
    EXPECT_NEAR(dialog.ResultDec, -0.5 * kDeg, 1e-15);
    EXPECT_EQ(GetProfileString("Tools", "PrecessInitialEpoch", ""), "J2000.0");

    // A field out of range is refused with the class library's message.
    messages.Clear();
    Type(EditOf(dialog, IDC_PRECESS_RA_HOURS), "24");
    Click(ButtonOf(dialog, IDC_PRECESS_COMPUTE));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Please enter an integer between 0 and 23."});
    Type(EditOf(dialog, IDC_PRECESS_RA_HOURS), "6");
    Type(EditOf(dialog, IDC_PRECESS_FINAL), "B1950.0");
    Click(ButtonOf(dialog, IDC_PRECESS_COMPUTE));
    SaveScreenshot(&dialog, "precession_tool");
    Click(dialog.GoToButton());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_NEAR(dialog.FinalJD, 2433282.4235, 1e-6);
    double ra = 6 * kPi / 12, dec = -0.5 * kDeg;
    PrecessBetweenEpochs(observer, 2451545.0, dialog.FinalJD, ra, dec);
    EXPECT_EQ(dialog.ResultRA, ra);
    EXPECT_EQ(dialog.ResultDec, dec);
}

TEST_F(ToolWindows, DateConversionTool) {
    observer.SetTimeDifference(0);
    observer.SetTime(24, 26, 19, 4, 10, 1957);  // Meeus 7.a
    CDateConversionDlg dialog(observer);
    Show(dialog);
    QLineEdit* jd = dialog.JulianDateEdit();
    CDateEntry* date = dialog.DateEntry();
    CTimeEntry* time = dialog.TimeEntry();
    QPushButton* set = dialog.SetTimeButton();
    EXPECT_EQ(jd->text(), "2436116.31");
    EXPECT_EQ(date->DayEdit()->text(), "4");
    EXPECT_EQ(date->MonthEdit()->text(), "Oct");
    EXPECT_EQ(date->YearEdit()->text(), "1957");
    EXPECT_EQ(time->MinuteEdit()->text(), "26");
    EXPECT_TRUE(set->isEnabled());

    // JD 0 is noon of 1 January 4713 BC; any edit turns Set chart time off.
    Type(jd, "0");
    EXPECT_FALSE(set->isEnabled());
    Click(ButtonOf(dialog, IDC_DATE_TO_CALENDAR));
    EXPECT_TRUE(set->isEnabled());
    EXPECT_EQ(date->YearEdit()->text(), "4713");
    EXPECT_EQ(date->EraEdit()->text(), "BC");
    EXPECT_EQ(date->MonthEdit()->text(), "Jan");
    EXPECT_EQ(time->HourEdit()->text(), "12");
    date->EraSpin()->Step(-1);
    EXPECT_FALSE(set->isEnabled());
    Click(ButtonOf(dialog, IDC_DATE_TO_CALENDAR));
    Click(ButtonOf(dialog, IDC_DATE_MIDNIGHT));
    EXPECT_EQ(time->HourEdit()->text(), "0");
    EXPECT_FALSE(set->isEnabled());

    // 4714 BC, 31 February and an empty Julian date are refused; what was typed stays.
    Type(date->YearEdit(), "4714");
    Click(ButtonOf(dialog, IDC_DATE_TO_JULIAN));
    Type(date->YearEdit(), "2025");
    date->EraSpin()->Step(-1);
    date->MonthSpin()->Step(+1);
    Type(date->DayEdit(), "31");
    Click(ButtonOf(dialog, IDC_DATE_TO_JULIAN));
    Type(jd, "");
    Click(ButtonOf(dialog, IDC_DATE_TO_CALENDAR));
    Type(jd, "1e999");
    Click(ButtonOf(dialog, IDC_DATE_TO_CALENDAR));
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{"Please enter a date on or after Jan 1st, 4713 BC",
                                        "There are only 28 days in\nFebruary 2025",
                                        "Please enter a positive Julian Day Number.",
                                        "Please enter a Julian Day Number such as 2451545.0."}));
    EXPECT_EQ(date->DayEdit()->text(), "31");
    EXPECT_EQ(jd->text(), "1e999");
    EXPECT_FALSE(set->isEnabled());
    Click(set);
    EXPECT_TRUE(dialog.isVisible());

    // Day 0 is the last day of the month before: 0 March 2025 is 28 February.
    Type(date->DayEdit(), "0");
    date->MonthSpin()->Step(+1);
    Click(ButtonOf(dialog, IDC_DATE_TO_JULIAN));
    EXPECT_EQ(jd->text(), "2460734.500000");
    EXPECT_TRUE(set->isEnabled());
    SaveScreenshot(&dialog, "date_conversion_tool");
    Click(set);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.JulianDate, 2460734.5);
}

// Bands at known hours of the chart rendered at 96 dpi: the colour in the middle of the bar.
struct ChartProbe {
    double hour;
    int grey;
};

QImage RenderChart(const DayNightChartData& data) {
    QImage image(960, 300, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    QPainter painter(&image);
    PaintDayNightChart(painter, image.rect(), 96, 96, data, Qt::white, kColourModeNormal);
    return image;
}

void ExpectGreys(const QImage& image, const std::vector<ChartProbe>& probes, const char* name) {
    // The frame: (96/15, 96/2) to (960 - 6 + 1, 300 - 32).
    const int left = 6, right = 955, y = (48 + 268) / 2;
    for (const ChartProbe& p : probes) {
        const int x = left + static_cast<int>((right - left) * p.hour / 24);
        EXPECT_EQ(image.pixelColor(x, y), QColor(p.grey, p.grey, p.grey)) << name << " at " << p.hour << " h";
    }
}

TEST_F(ToolWindows, DayNightChartColours) {
    DayNightChartData ordinary;
    ordinary.rise = 7, ordinary.transit = 12, ordinary.set = 17;
    ordinary.morning[0] = 5.5, ordinary.morning[1] = 6, ordinary.morning[2] = 6.5;
    ordinary.evening[0] = 18.5, ordinary.evening[1] = 18, ordinary.evening[2] = 17.5;
    const QImage image = RenderChart(ordinary);
    ExpectGreys(image,
                {{2, 0},
                 {5.75, 64},
                 {6.25, 128},
                 {6.75, 192},
                 {9, 255},
                 {15, 255},
                 {17.25, 192},
                 {17.75, 128},
                 {18.25, 64},
                 {22, 0}},
                "ordinary");
    EXPECT_EQ(image.pixelColor(6, 100), QColor(Qt::black));  // the frame's left edge
    EXPECT_EQ(image.pixelColor(3, 100), QColor(Qt::white));  // outside it

    DayNightChartData polarDay;
    polarDay.transit = 12, polarDay.sunNeverSets = 1;
    ExpectGreys(RenderChart(polarDay), {{0.5, 255}, {12, 255}, {23.5, 255}}, "polar day");
    DayNightChartData polarNight;
    polarNight.transit = 12;
    ExpectGreys(RenderChart(polarNight), {{0.5, 0}, {12, 0}, {23.5, 0}}, "polar night");
    DayNightChartData summer = ordinary;
    summer.morning[0] = summer.evening[0] = kNoEvent;  // no astronomical darkness
    ExpectGreys(RenderChart(summer), {{2, 64}, {22, 64}, {12, 255}}, "summer night");
}

// In the night (red) scheme the chart, as the dialog shows it, is red on black: no white daylight
// or grey twilight, the bands stepping down from the day to a black night, the frame, scale and
// legend in red.
TEST_F(ToolWindows, DayNightChartIsRedOnBlackInTheNightScheme) {
    DayNightChartData ordinary;
    ordinary.rise = 7, ordinary.transit = 12, ordinary.set = 17;
    ordinary.morning[0] = 5.5, ordinary.morning[1] = 6, ordinary.morning[2] = 6.5;
    ordinary.evening[0] = 18.5, ordinary.evening[1] = 18, ordinary.evening[2] = 17.5;
    SetPageColourModeSource([] { return 2; });
    CDayNightChartDlg dialog(ordinary);
    dialog.resize(960 + 40, 300 + 80);
    dialog.show();
    FlushEvents();
    const QImage image = dialog.ChartArea()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    SetPageColourModeSource(nullptr);
    int other = 0, brightest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.green() > 0 || c.blue() > 0) ++other;
            brightest = std::max(brightest, c.red());
        }
    EXPECT_EQ(other, 0) << "pixels of another hue than red";
    EXPECT_EQ(brightest, 255) << "the frame, scale and legend";
    EXPECT_EQ(image.pixelColor(2, 2).name().toStdString(), "#000000") << "the ground";
    // Across the bar at its middle height: darkness, the twilights, daylight, each brighter.
    const int dpi = dialog.ChartArea()->logicalDpiY();
    const int left = dpi / 15, right = image.width() - dpi / 15 + 1;
    const int y = (dpi / 2 + image.height() - dpi / 3) / 2;
    auto red = [&](double hour) {
        return image.pixelColor(left + static_cast<int>((right - left) * hour / 24), y).red();
    };
    EXPECT_EQ(red(2), 0);
    EXPECT_LT(red(2), red(5.75));
    EXPECT_LT(red(5.75), red(6.25));
    EXPECT_LT(red(6.25), red(6.75));
    EXPECT_LT(red(6.75), red(12));
}

TEST_F(ToolWindows, DayNightChartDialogFromTheSolarSystem) {
    infotest::UseShippedData();
    InstallDayNightChartWindow();
    CSolarSystem ss;
    observer.SetLatitude(69.65);
    observer.SetLongitude(-18.96);
    observer.SetTime(0, 0, 12, 21, 6, 2025);
    QString caption;
    bool polarDay = false;
    WhenModalOf<CDayNightChartDlg>([&](CDayNightChartDlg* dialog) {
        caption = dialog->windowTitle();
        polarDay = dialog->Data().sunNeverSets == 1;
        SaveScreenshot(dialog, "daynight_polar_day");
        dialog->accept();
    });
    ss.ShowDayNightChart(observer);
    CSolarSystem::SetDayNightChartHandler({});
    EXPECT_TRUE(caption.startsWith("Day and Night - ")) << caption.toStdString();
    EXPECT_TRUE(caption.endsWith("21 Jun 2025")) << caption.toStdString();
    EXPECT_TRUE(polarDay);
}

TEST_F(ToolWindows, VisibilityReportWindow) {
    VisibilityInputs inputs;
    inputs.dateText = "Mon 03 Feb 2025";
    for (int i = 0; i < kBodyCount; ++i)
        inputs.bodies[i].name = "Body " + std::to_string(i);
    CPlanetVisReportDlg dialog(inputs);
    EXPECT_EQ(dialog.windowTitle(), "Visibility Report - Mon 03 Feb 2025");
    std::ifstream in(dialog.PagePath(), std::ios::binary);
    const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(page.find("<h1>Visibility Report - Mon 03 Feb 2025</h1>\n<p><b>Body 3</b>."),
              std::string::npos);
    EXPECT_EQ(dialog.WindowPosKey(), "PlanetVisReport");
    for (int id : {IDC_REPORT_COPY, IDC_REPORT_SAVE, IDC_REPORT_PRINT, IDC_REPORT_OK})
        EXPECT_NE(dialog.Button(id), nullptr) << id;
}

}  // namespace
